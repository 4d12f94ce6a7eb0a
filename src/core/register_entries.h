#pragma once
// The typed register's changes: posting an entry, removing entries, and the totals they
// keep. The values stored are those a register kept as text has always stored: each went
// through its cell's text and back, and the named steps below are that round trip.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/money.h"
#include "core/payroll_register.h"
#include "core/register_grids.h"

namespace quillary {

// "m/dd/yy": the text a register cell shows for a date kept as a serial day in Money form.
std::string DateCellText(Money serial);

// An amount through its cell ("1234.50", "($1,234.50)") and back: rounded to cents.
Money ThroughAmountCell(Money amount);
// A date through "m/dd/yy" and back: its two-digit year read in 1930 to 2029; 0 when the
// text reads as no date.
Money ThroughDateCell(Money serial);
// The same for a check date, where 0 (none) shows as an empty cell and stays 0.
Money ThroughCheckDateCell(Money serial);
// The number a check-date cell's text starts with (its month; 0 for an empty cell). The
// totals add it up like any other column.
Money CheckDateCellLead(Money serial);

// A check date as the check-date box shows it, "mm/dd/yy"; empty when there is none. An
// absent date that went through a two-digit year shows as 12/30/99 and counts as none.
std::string CheckDateBoxText(Money serial);

// What the register keeps besides its tables so that a change costs what it changes.
struct RegisterTally {
    // False after the tables were read or shown afresh: until the next change they stay
    // as read, and that change first takes the values the grids show (SettleRegister).
    bool settled = true;
    // The year-to-date table follows the current one by the running-total rule.
    bool ytdFollows = true;
    // Per entry, CheckDateCellLead of the check date as posted.
    std::vector<Money> checkDateLeads;
    // Per quarter (0 to 3): the sums of the columns 1 to 13 of its entries, and their count.
    std::array<std::array<Money, kQuarterGridColumns>, 4> quarterSums{};
    std::array<int, 4> quarterEntries{};
    // Which quarter rows show figures: a register shown with no entries shows none until
    // a posting or a deletion gives its quarter a total.
    QuarterRowsShown quarterShown{true, true, true, true};
    // The rows of each table, from the first, that are as they were when the register was
    // last read or written (MarkRegisterRecorded): a save's journal record compares only
    // the rows after them. Every change of a row lowers the count to that row.
    std::size_t currentRowsKept = 0;
    std::size_t ytdRowsKept = 0;
};

// The register as it stands is what was last read or written.
void MarkRegisterRecorded(const PayrollRegister& reg, RegisterTally& tally);
// Any row may have changed (tables changed from outside these functions).
inline void MarkRegisterChanged(RegisterTally& tally) { tally.currentRowsKept = tally.ytdRowsKept = 0; }

// The tables take the values the grids show for n entries: each value through its cell,
// the tables cut to the n entries (one zero row when there are none). Once per load.
void SettleRegister(PayrollRegister& reg, int n, RegisterTally& tally);

// SettleRegister when it would change nothing: every value of an entry is what its cell
// reads back (dates the two-digit years show, amounts in whole cents), every year-to-date
// row is the running total of the entries as a rebuild makes it, and the quarter totals
// are whole cents. A register this program wrote is so: then only the tally is worked
// out, in one pass without texts or rounding, no row is rewritten, and the year-to-date
// table follows as it stands. False, with nothing changed, for a register that settling
// would change (a file may hold values no grid shows): its first change settles it whole.
bool SettleUnchanged(const PayrollRegister& reg, int n, RegisterTally& tally);

// A row of the current table with each value through its cell (what a reload reads).
PayrollRegister::CurrentRow ThroughCells(const PayrollRegister::CurrentRow& row);
// Entry e (1 to n) with the values its cells show; a zero row for a row below the entries.
PayrollRegister::CurrentRow ShownEntry(const PayrollRegister& reg, int n, int entry, const RegisterTally& tally);

// The date entry e (1 to n) shows, as a serial; 0 when its cell reads as no date.
int ShownEntryDate(const PayrollRegister& reg, int entry, const RegisterTally& tally);

// The first of entries 1 to n whose date shows as the given serial; 0 when none does.
int FindShownEntryDate(const PayrollRegister& reg, int n, int serial, const RegisterTally& tally);

// The year-to-date figure the row before entry e shows in a column (0 for the first
// entry), as the calculation reads it.
double ShownYtdBefore(const PayrollRegister& reg, int entry, int column);

// Posts entry n (n - 1 entries before it; the register is settled first): the row, its year-to-date
// row from the one before, and the total of its quarter.
void AppendEntry(PayrollRegister& reg, int n, const PayrollRegister::CurrentRow& row, Money checkDateLead,
                 RegisterTally& tally);

// Removes the entries (1 to n, ascending, no repeats), the register settled first; each leaves
// its quarter's total less its figures, and the year-to-date table is rebuilt. Returns the
// new entry count.
int RemoveEntries(PayrollRegister& reg, int n, const std::vector<int>& entries, RegisterTally& tally);

}  // namespace quillary
