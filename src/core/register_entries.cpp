/*
 * Posts and removes entries of a payroll register held in typed tables, and keeps its year-to-date
 * rows and quarter totals in step. Entry e is row e - 1 of both tables, and its check-date lead
 * sits at the same index in the tally, so the tally has to travel with its register. While the
 * tally is unsettled, the reading functions convert values on the fly; the first change settles
 * the tables before it touches them. AppendEntry and RemoveEntries then change row, lead, quarter
 * and year-to-date figures together.
 */
#include "core/register_entries.h"

#include <algorithm>

#include "core/dates.h"

namespace quillary {

namespace {

// Money counts in ten-thousandths, so day 45000 is held as raw 450000000; the division drops any
// part of a day.
int SerialOf(Money serial) { return static_cast<int>(serial.Raw() / 10000); }

// What a column adds to the totals: its stored value, but for the check date the number
// its cell starts with.
Money Addend(const PayrollRegister::CurrentRow& row, Money checkDateLead, int column) {
    return column == kColCheckDate ? checkDateLead : row[column];
}

// The result indexes the quarter arrays with no range check, so callers rule out a zero date
// first.
int QuarterIndexOf(Money date) { return QuarterOf(SerialOf(date)) - 1; }

// A whole day of the two-digit years reads back as itself: the date cell's text is needed
// only for the others.
bool IsShownAsIs(Money serial) {
    const int s = SerialOf(serial);
    return s >= kFirstTwoDigitYearSerial && s <= kLastTwoDigitYearSerial && serial.Raw() % 10000 == 0;
}

void CountInQuarter(RegisterTally& t, const PayrollRegister::CurrentRow& row, Money lead, int sign) {
    if (row[kColDate].IsZero()) return;  // a cell that reads as no date counts in no quarter
    const int q = QuarterIndexOf(row[kColDate]);
    for (int c = 1; c < kQuarterGridColumns; ++c) {
        const Money a = Addend(row, lead, c);
        // These sums stay unrounded, so removing an entry takes out exactly what posting it put
        // in.
        t.quarterSums[q][c] = sign > 0 ? t.quarterSums[q][c] + a : t.quarterSums[q][c] - a;
    }
    t.quarterEntries[q] += sign;
}

// Entry r's year-to-date row (0-based) from the one before it; a lone entry's row is its
// own figures as they stand.
void SetYtdRow(PayrollRegister& reg, int n, int r, const RegisterTally& t) {
    const auto& row = reg.CurrentTable[static_cast<std::size_t>(r)];
    const Money lead = t.checkDateLeads[static_cast<std::size_t>(r)];
    auto& ytd = reg.YtdTable[static_cast<std::size_t>(r)];
    ytd = {};
    ytd[kColDate] = row[kColDate];
    for (int c = 1; c < kYtdGridColumns; ++c) {
        const Money a = Addend(row, lead, c);
        if (n == 1) {
            ytd[c] = a;
        } else {
            const Money before = r > 0 ? reg.YtdTable[static_cast<std::size_t>(r - 1)][c] : Money();
            // Rounding happens at every row, not once at the end: three entries of 1.004 give
            // 1.00, 2.00 and 3.00, where rounding their plain sum of 3.012 would give 3.01.
            // RebuildYtd has to round in the same places, or an appended row would not match a
            // rebuilt one.
            ytd[c] = ThroughAmountCell(a + before);
        }
    }
}

// Every year-to-date row from the current table, as SetYtdRow makes them one by one: the
// running totals are kept at hand and the tables walked in order (a register of thousands
// of entries is rebuilt by the first change after it is read).
void RebuildYtd(PayrollRegister& reg, int n, RegisterTally& t) {
    reg.YtdTable.assign(static_cast<std::size_t>(std::max(n, 1)), {});
    if (n == 1) SetYtdRow(reg, n, 0, t);
    if (n >= 2) {
        PayrollRegister::YtdRow before{};
        auto ytd = reg.YtdTable.begin();
        auto row = reg.CurrentTable.cbegin();
        for (int r = 0; r < n; ++r, ++ytd, ++row) {
            // A copy of the row with the lead in place of the check date lets the loop below treat
            // all columns alike.
            PayrollRegister::CurrentRow addends = *row;
            addends[kColCheckDate] = t.checkDateLeads[static_cast<std::size_t>(r)];
            for (int c = 1; c < kYtdGridColumns; ++c) before[c] = ThroughAmountCell(addends[c] + before[c]);
            *ytd = before;
            (*ytd)[kColDate] = (*row)[kColDate];
        }
    }
    // From here AppendEntry may extend the table by one row instead of rebuilding it.
    t.ytdFollows = true;
    t.ytdRowsKept = 0;
}

void Resize(PayrollRegister& reg, int n, RegisterTally& t) {
    const auto rows = static_cast<std::size_t>(std::max(n, 1));
    // The kept counts are measured against the sizes before the resize, so neither rows cut off
    // nor rows just added pass as unchanged. The tables keep one row even for n = 0, while the
    // leads then hold none.
    t.currentRowsKept = std::min({t.currentRowsKept, reg.CurrentTable.size(), rows});
    t.ytdRowsKept = std::min({t.ytdRowsKept, reg.YtdTable.size(), rows});
    reg.CurrentTable.resize(rows);
    reg.YtdTable.resize(rows);
    t.checkDateLeads.resize(static_cast<std::size_t>(std::max(n, 0)));
}

}  // namespace

std::string DateCellText(Money serial) { return FormatDateShort(SerialOf(serial)); }

Money ThroughAmountCell(Money amount) { return RoundToCents(amount); }

// A day outside the two-digit years moves by whole centuries: one in 2035 shows the year 35 and
// comes back as 1935.
Money ThroughDateCell(Money serial) {
    if (IsShownAsIs(serial)) return serial;
    if (auto read = ParseDate(FormatDateShort(SerialOf(serial)))) return Money::FromDollars(*read);
    return Money();
}

// The zero test has to come first: day 0 would print as 12/30/99 and read back as a day in 1999.
Money ThroughCheckDateCell(Money serial) { return serial.IsZero() ? Money() : ThroughDateCell(serial); }

// A check dated in March adds 3.00 to the totals of its column, and a missing one adds nothing.
Money CheckDateCellLead(Money serial) {
    if (serial.IsZero()) return Money();
    return Money::FromDollars(CivilFromSerial(SerialOf(serial)).month);
}

std::string CheckDateBoxText(Money serial) {
    const Money shown = ThroughCheckDateCell(serial);
    if (shown.IsZero()) return {};
    std::string text = FormatDateLong(SerialOf(shown));
    // An absent date that has been through a cell is no longer zero, so the test above misses it
    // and only its text gives it away.
    return text == "12/30/99" ? std::string() : text;
}

namespace {

}  // namespace

bool SettleUnchanged(const PayrollRegister& reg, int n, RegisterTally& t) {
    if (t.settled) return true;
    const auto rows = static_cast<std::size_t>(n);
    // An empty register fails here too and is left to Settle, which writes its single zero row.
    if (n < 1 || reg.CurrentTable.size() != rows || reg.YtdTable.size() != rows) return false;
    for (int q = 0; q < 4; ++q) {
        for (int c = 0; c + 1 < kQuarterGridColumns; ++c) {
            if (reg.QuarterTable[q][c].Raw() % 100 != 0) return false;
        }
    }
    // Everything is worked out in locals and handed to the tally only at the end, so an early
    // return leaves the tally as it was.
    std::vector<Money> leads(rows);
    std::array<std::array<Money, kQuarterGridColumns>, 4> sums{};
    std::array<int, 4> counts{};
    std::array<std::int64_t, kYtdGridColumns> total{};
    auto row = reg.CurrentTable.cbegin();
    auto ytd = reg.YtdTable.cbegin();
    for (std::size_t r = 0; r < rows; ++r, ++row, ++ytd) {
        const auto& e = *row;
        const auto& y = *ytd;
        const Money check = e[kColCheckDate];
        // A zero entry date fails this test, which is why the quarter index below needs no zero
        // check of its own.
        if (!IsShownAsIs(e[kColDate]) || !(check.IsZero() || IsShownAsIs(check))) return false;
        // Any part of a cent, and the columns no cell shows, which settling clears.
        std::int64_t stray = e[kCurrentGridColumns].Raw() | y[kYtdGridColumns].Raw() |
                             (y[kColDate].Raw() ^ e[kColDate].Raw());
        // A remainder or an XOR is zero only for whole cents or equal values. OR keeps any nonzero
        // bit, so one test at the end of the row covers all its columns.
        for (int c = kColGross; c < kCurrentGridColumns; ++c) stray |= e[c].Raw() % 100;
        const Money lead = CheckDateCellLead(check);
        leads[r] = lead;
        for (int c = 1; c < kYtdGridColumns; ++c) {
            const std::int64_t add = c == kColCheckDate ? lead.Raw() : e[c].Raw();
            // A total too large for 64 bits counts as not provable here, and the register goes the
            // long way through Settle.
            if (__builtin_add_overflow(total[static_cast<std::size_t>(c)], add, &total[static_cast<std::size_t>(c)])) {
                return false;
            }
            // Plain sums can stand in for the rounded totals of a rebuild because the amounts are
            // whole cents: 100.00 and 50.25 must give 150.25 in the second row, raw 1502500.
            stray |= y[c].Raw() ^ total[static_cast<std::size_t>(c)];
        }
        if (stray != 0) return false;
        const int q = QuarterIndexOf(e[kColDate]);
        for (int c = 1; c < kQuarterGridColumns; ++c) sums[q][c] = sums[q][c] + Addend(e, lead, c);
        ++counts[q];
    }
    t.checkDateLeads = std::move(leads);
    t.quarterSums = sums;
    t.quarterEntries = counts;
    t.ytdFollows = true;
    t.settled = true;
    return true;
}

namespace {

// SettleRegister; a change that rebuilds the year-to-date table next (every change after
// a settle does) leaves its rows alone instead of taking them through their cells.
void Settle(PayrollRegister& reg, int n, RegisterTally& t, bool ytdRebuiltNext) {
    // With ytdRebuiltNext the caller takes on the duty to rebuild: the year-to-date rows may be
    // left unconverted, and ytdFollows ends up false.
    if (t.settled || SettleUnchanged(reg, n, t)) return;
    MarkRegisterChanged(t);
    // A count larger than either table is cut down to the rows both of them have.
    n = std::max(0, std::min({n, static_cast<int>(reg.CurrentTable.size()), static_cast<int>(reg.YtdTable.size())}));
    const auto rows = static_cast<std::size_t>(std::max(n, 1));
    reg.CurrentTable.resize(rows);
    reg.YtdTable.resize(rows);
    t.checkDateLeads.assign(static_cast<std::size_t>(n), Money());
    t.quarterSums = {};
    t.quarterEntries = {};
    if (n == 0) {
        reg.CurrentTable[0] = {};
        reg.YtdTable[0] = {};
    }
    auto row = reg.CurrentTable.begin();
    auto ytd = reg.YtdTable.begin();
    for (int r = 0; r < n; ++r, ++row, ++ytd) {
        // The lead is read before the row is converted, because ThroughCells can replace the check
        // date, even with 0 when its text reads as no date.
        const Money lead = CheckDateCellLead((*row)[kColCheckDate]);
        t.checkDateLeads[static_cast<std::size_t>(r)] = lead;
        *row = ThroughCells(*row);
        if (!ytdRebuiltNext) {
            for (int c = 0; c < kYtdGridColumns; ++c) {
                (*ytd)[c] = c == kColDate ? ThroughDateCell((*ytd)[c]) : ThroughAmountCell((*ytd)[c]);
            }
            for (int c = kYtdGridColumns; c < kYtdColumns; ++c) (*ytd)[c] = Money();
        }
        // The converted row is counted, so the sums hold the amounts and the quarter that the grid
        // shows.
        CountInQuarter(t, *row, lead, +1);
    }
    for (int q = 0; q < 4; ++q) {
        // Quarter totals are only rounded, not recomputed from the sums just made. A total that
        // differs from its entries therefore stands until a posting in that quarter replaces it.
        for (int c = 0; c + 1 < kQuarterGridColumns; ++c) reg.QuarterTable[q][c] = ThroughAmountCell(reg.QuarterTable[q][c]);
    }
    // The year-to-date rows stand as read until a change rebuilds them.
    t.ytdFollows = false;
    t.settled = true;
}

}  // namespace

void SettleRegister(PayrollRegister& reg, int n, RegisterTally& t) { Settle(reg, n, t, false); }

void MarkRegisterRecorded(const PayrollRegister& reg, RegisterTally& t) {
    t.currentRowsKept = reg.CurrentTable.size();
    t.ytdRowsKept = reg.YtdTable.size();
}

PayrollRegister::CurrentRow ThroughCells(const PayrollRegister::CurrentRow& row) {
    // Starting from zeros clears the stored columns beyond those of the grid.
    PayrollRegister::CurrentRow out{};
    for (int c = 0; c < kCurrentGridColumns; ++c) out[c] = ThroughAmountCell(row[c]);
    // The dates as they usually are need no text; the amounts' rounding left them alone.
    out[kColDate] = IsShownAsIs(row[kColDate]) ? row[kColDate] : ThroughDateCell(row[kColDate]);
    const Money check = row[kColCheckDate];
    // The loop above rounded the dates as if they were amounts, so both are set again from the
    // original row.
    out[kColCheckDate] = check.IsZero() || IsShownAsIs(check) ? check : ThroughDateCell(check);
    return out;
}

PayrollRegister::CurrentRow ShownEntry(const PayrollRegister& reg, int n, int entry, const RegisterTally& t) {
    if (entry < 1 || entry > n || entry > static_cast<int>(reg.CurrentTable.size())) return {};
    const auto& row = reg.CurrentTable[static_cast<std::size_t>(entry - 1)];
    return t.settled ? row : ThroughCells(row);
}

int ShownEntryDate(const PayrollRegister& reg, int entry, const RegisterTally& t) {
    if (entry < 1 || entry > static_cast<int>(reg.CurrentTable.size())) return 0;
    const Money date = reg.CurrentTable[static_cast<std::size_t>(entry - 1)][kColDate];
    return SerialOf(t.settled || IsShownAsIs(date) ? date : ThroughDateCell(date));
}

// The search compares shown dates, so a day stored in 2035 is found under its 1935 serial. Among
// equal dates the lowest entry wins.
int FindShownEntryDate(const PayrollRegister& reg, int n, int serial, const RegisterTally& t) {
    n = std::min(n, static_cast<int>(reg.CurrentTable.size()));
    auto row = reg.CurrentTable.cbegin();
    for (int entry = 1; entry <= n; ++entry, ++row) {
        const Money date = (*row)[kColDate];
        const Money shown = t.settled || IsShownAsIs(date) ? date : ThroughDateCell(date);
        if (SerialOf(shown) == serial) return entry;
    }
    return 0;
}

double ShownYtdBefore(const PayrollRegister& reg, int entry, int column) {
    // The totals after entry e - 1 are in row e - 2: entry 3 reads YtdTable[1].
    if (entry < 2 || entry - 2 >= static_cast<int>(reg.YtdTable.size())) return 0.0;
    return ToDouble(ThroughAmountCell(reg.YtdTable[static_cast<std::size_t>(entry - 2)][column]));
}

void AppendEntry(PayrollRegister& reg, int n, const PayrollRegister::CurrentRow& row, Money checkDateLead,
                 RegisterTally& t) {
    // The settle runs with the old count and before the resize, since SettleUnchanged wants tables
    // of exactly that many rows. If it leaves ytdFollows false, the rebuild below is forced.
    Settle(reg, n - 1, t, true);
    Resize(reg, n, t);
    const auto at = static_cast<std::size_t>(n - 1);
    t.currentRowsKept = std::min(t.currentRowsKept, at);
    t.ytdRowsKept = std::min(t.ytdRowsKept, at);
    // The row goes in as given, without passing through its cells, and ShownEntry returns it that
    // way while the tally is settled.
    reg.CurrentTable[at] = row;
    t.checkDateLeads[static_cast<std::size_t>(n - 1)] = checkDateLead;
    // The second entry turns the first's year-to-date row from its own figures into a total.
    if (!t.ytdFollows || n <= 2) RebuildYtd(reg, n, t);
    else SetYtdRow(reg, n, n - 1, t);
    CountInQuarter(t, row, checkDateLead, +1);
    if (!row[kColDate].IsZero()) {
        const int q = QuarterIndexOf(row[kColDate]);
        // The total is made afresh from the unrounded sums and rounded once: two entries of 1.004
        // give 2.01 here. QuarterTable has no date column, hence c - 1.
        for (int c = 1; c < kQuarterGridColumns; ++c) reg.QuarterTable[q][c - 1] = ThroughAmountCell(t.quarterSums[q][c]);
        t.quarterShown[static_cast<std::size_t>(q)] = true;
    }
}

int RemoveEntries(PayrollRegister& reg, int n, const std::vector<int>& entries, RegisterTally& t) {
    Settle(reg, n, t, true);
    // Entries below a removed one move up by one.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        // For entries 2 and 3, the second pass looks at 3 - 1 = 2, where the old entry 3 now
        // stands.
        const int p = entries[k] - static_cast<int>(k);
        if (p < 1 || p > n) continue;
        const auto at = static_cast<std::size_t>(p - 1);
        t.currentRowsKept = std::min(t.currentRowsKept, at);
        // This is a reference into the table, so all uses of the row and its lead come before the
        // erase below.
        const auto& row = reg.CurrentTable[at];
        const Money lead = t.checkDateLeads[at];
        if (!row[kColDate].IsZero()) {
            const int q = QuarterIndexOf(row[kColDate]);
            for (int c = 1; c < kQuarterGridColumns; ++c) {
                // The figures come off the total as shown, unlike in AppendEntry, so a difference
                // between a loaded total and its entries survives a removal.
                reg.QuarterTable[q][c - 1] = ThroughAmountCell(reg.QuarterTable[q][c - 1] - Addend(row, lead, c));
            }
            t.quarterShown[static_cast<std::size_t>(q)] = true;
        }
        CountInQuarter(t, row, lead, -1);
        reg.CurrentTable.erase(reg.CurrentTable.begin() + static_cast<std::ptrdiff_t>(at));
        t.checkDateLeads.erase(t.checkDateLeads.begin() + static_cast<std::ptrdiff_t>(at));
        --n;
    }
    reg.CurrentTable.resize(static_cast<std::size_t>(std::max(n, 1)));
    if (n == 0) reg.CurrentTable[0] = {};
    // Every total from the first removed row on has changed, and Settle may have left the old rows
    // unconverted.
    RebuildYtd(reg, n, t);
    return n;
}

}  // namespace quillary
