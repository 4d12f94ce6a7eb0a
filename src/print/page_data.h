#pragma once
// What a printed page shows, gathered from the payroll's typed register (each figure
// written as its register cell writes it), the set-up record's particulars and the
// check details. The drawing takes only these plain values, so a page can be drawn
// without a window.
#include <array>
#include <optional>
#include <string>

#include "core/payroll_register.h"
#include "core/register_grids.h"

namespace quillary {

class Payroll;

namespace print {

// The five lines of each block: name, street, city/state/zip, telephone and the
// "EIN:  " or "SSN:  " line, each trimmed.
struct PartyLines {
    std::array<std::string, 5> employer;
    std::array<std::string, 5> employee;
};

// Which local-tax lines a page shows. Outside New York one general line; in New York a
// New York City line and a Yonkers line as the residence options say, or none.
struct LocalLines {
    bool newYork = false;
    bool nyc = false;
    bool yonkers = false;

    // Both cities: the second line shows the Local1 column and the boxes grow.
    bool Crossed() const { return newYork && nyc && yonkers; }
};

// The check-number and check-date boxes of the register window, and its payment method.
struct CheckDetails {
    bool cashOption = false;
    std::string checkNumber;  // txtChkNo as it reads
    std::string checkDate;    // txtCheckDate as it reads; "__/__/__" or empty for none
};

inline constexpr int kPageColumns = kCurrentGridColumns;

struct PayStubData {
    PartyLines parties;
    std::string periodEnding;
    std::string checkNumber;  // "Cash" with the Cash option on
    std::string checkDate;    // empty when the box holds only its mask
    // "$###.00": the rate the payment was made at, its gross over its hours (overtime
    // at one and a half); empty for a payment without hours.
    std::string rate;
    std::array<std::string, kPageColumns> current;  // the entry's row, by register column
    std::array<std::string, kPageColumns> ytd;      // its year-to-date row
    // The deduction columns' totals of the two rows (EIC left out, a negative amount
    // counting as nothing), as the shortest decimal: "20", "45.7".
    std::string totalDeductions = "0";
    std::string ytdTotalDeductions = "0";
    LocalLines local;
};

struct QuarterlyReportData {
    PartyLines parties;
    int quarter = 1;                                  // 1 to 4
    std::optional<int> year;                          // none when the register has no entry
    std::array<std::string, kQuarterGridColumns> figures;  // the quarter's row, by column
    LocalLines local;
};

// A Social Security number as the stub and the quarterly report show it: only its last
// four digits ("XXX-XX-6789"). A text without digits is shown as it stands.
std::string MaskedSsn(std::string_view ssn);
std::string MaskedSsnLine(std::string_view ssn);  // "SSN:  XXX-XX-6789"

// The lines of the two blocks from the particulars (the full number: the year-end
// worksheet needs it).
PartyLines PartyLinesOf(const std::array<std::string, 10>& particulars);

// The local lines for a state name and the New York residence choices.
LocalLines LocalLinesFor(std::string_view stateName, LocalTaxColumns columns);

// What the check boxes show after the user selects entry row (1 to n) in the register:
// "Cash" for an entry paid in cash, the stored check number otherwise (empty for 0), and
// the check date as mm/dd/yy (empty when there is none).
CheckDetails CheckDetailsOfRow(const Payroll& payroll, int row);

// The pay stub of entry row (1 to n) with the window's check boxes. A row outside the
// grids gives empty amount texts.
PayStubData GatherPayStub(const Payroll& payroll, int row, const CheckDetails& check);

// The report of quarter q (1 to 4).
QuarterlyReportData GatherQuarterlyReport(const Payroll& payroll, int quarter);

}  // namespace print
}  // namespace quillary
