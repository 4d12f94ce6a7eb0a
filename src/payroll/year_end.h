#pragma once
// The year-end summary: the figures of the employee's W-2 and of the employer's
// Schedule H (Form 1040) for 1998, added up from the register's posted entries
// (manual entries included; deleted entries are gone from the register), with the
// employer's own share of each tax and the difference between what was withheld and
// what the schedule computes. Every figure is a sum of register columns or a rate
// applied to such a sum and rounded to cents, so it can be checked against the
// year-to-date row and the quarter rows.
//
// The rules the figures follow (the 1998 Schedule H, its instructions and those of the
// 1998 Form W-2):
// - Every register amount counts as its pay stub showed it, rounded to the cent in its
//   pay period; the W-2 boxes add up these cents. The schedule's taxes are the rates
//   applied once to the year's wages, rounded to the cent. A difference between the two
//   no larger than half a cent per pay period is rounding and draws no note.
// - Cash wages are the register's gross pay, every entry alike (check, cash or entered
//   by hand), counted by the period-ending date as the register counts them.
// - The household test ($1,100 in the year, line A) decides whether Social Security and
//   Medicare are due at all. Under it boxes 3 to 6 are 0 and what was withheld is repaid;
//   over it all cash wages are Medicare wages and the first $68,400 Social Security
//   wages. Box 4 never exceeds $4,240.80; more withheld is refunded.
// - The schedule follows the form's flow: line A Yes skips B and C; B Yes skips C and
//   lines 1 to 4; C No stops (no schedule), C Yes skips Part I. Line 9 or line C decides
//   Part II; Part III adds it to line 8. Lines the employer alone can fill (10 to 12, 14,
//   15) are left out with a note. Line 7 never takes line 8 below zero.
// - Line C and line 9 read the quarter rows; the register holds one year, so 1997 is
//   not known.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/money.h"
#include "core/payroll_register.h"
#include "core/setup_record.h"
#include "settings/state_options.h"

namespace quillary {

// The 1998 amounts of the forms. Rates are exact ten-thousandths.
inline constexpr int kYearEndFormYear = 1998;
inline constexpr Money kHouseholdWageTest = Money::FromDollars(1100);  // Schedule H line A
inline constexpr Money kQuarterWageTest = Money::FromDollars(1000);    // Schedule H line 9
inline constexpr Money kFutaWageBase = Money::FromDollars(7000);
inline constexpr Money kSocialSecurityEmployeeRate = Money::FromRaw(620);  // 6.2 %
inline constexpr Money kSocialSecurityCombinedRate = Money::FromRaw(1240);  // 12.4 %
inline constexpr Money kMedicareEmployeeRate = Money::FromRaw(145);         // 1.45 %
inline constexpr Money kMedicareCombinedRate = Money::FromRaw(290);         // 2.9 %
inline constexpr Money kFutaRate = Money::FromRaw(80);                      // 0.8 %
// The most Social Security tax that can be withheld in 1998: 6.2 % of $68,400.
inline constexpr Money kSocialSecurityMaxWithheld = Money::FromCents(424080);
// Per-period rounding can move a sum by at most half a cent per period.
inline constexpr Money kRoundingPerPeriod = Money::FromRaw(50);

// Sums of register columns, indexed by register column (1 to 13; 0, 8 and 9 hold no
// meaningful sum and stay 0).
using ColumnSums = std::array<Money, 14>;
// The register columns the summary adds up.
inline constexpr std::array<int, 11> kSummedColumns = {kColGross, kColSocialSecurity, kColMedicare, kColFederal,
                                                       kColState, kColLocal,          kColLocal1,   kColUc,
                                                       kColEic,   kColOther,          kColNet};

// The register's totals three ways: from the posted entries (what the summary uses),
// from the last year-to-date row and from the four quarter rows.
struct YearEndTotals {
    ColumnSums entries{};
    ColumnSums ytdRow{};
    std::array<ColumnSums, 4> quarters{};
    ColumnSums quarterSum{};
    // The entries' cents by the calendar quarter their pay period ended in.
    std::array<ColumnSums, 4> entryQuarters{};
    // Columns of kSummedColumns where the year-to-date row or the quarters disagree
    // with the entries.
    std::vector<int> disagreeing;
};

// One local wage tax of the W-2 (boxes 19 to 21).
struct LocalTaxLine {
    std::string locality;     // "New York City", "Yonkers", "Montgomery County", "Philadelphia", ...
    std::string description;  // which tax it is, e.g. "resident income tax"
    int column = kColLocal;   // the register column it is kept in
    Money wages;
    Money tax;
};

struct W2Figures {
    Money wages;                   // box 1: wages, tips, other compensation
    Money federalWithheld;         // box 2
    Money socialSecurityWages;     // box 3
    Money socialSecurityWithheld;  // box 4: at most kSocialSecurityMaxWithheld; 0 under the household test
    Money medicareWages;           // box 5
    Money medicareWithheld;        // box 6: 0 under the household test
    Money advanceEic;              // box 9
    Money sdiUcWithheld;           // box 14, where the state asks for it
    std::string stateName;         // box 16
    Money stateWages;              // box 17
    Money stateWithheld;           // box 18
    std::vector<LocalTaxLine> locals;
    // Withheld but not due, to be repaid to the employee: all of it under the household
    // test, the part of Social Security above the year's maximum.
    Money socialSecurityToRepay;
    Money medicareToRepay;
    bool required = false;  // wages reached the household test, income tax was withheld or advance EIC paid
};

struct ScheduleHFigures {
    Money cashWages;
    std::array<Money, 4> quarterCashWages{};
    bool lineA = false;  // $1,100 or more of cash wages to the employee
    bool lineB = false;  // federal income tax withheld (asked when line A is No)
    bool lineC = false;  // $1,000 or more of cash wages in a quarter (asked when A and B are No)
    bool askB = false;
    bool askC = false;
    bool linesOneToFour = false;  // line A Yes
    bool linesFiveToNine = false;  // line A or line B Yes
    bool due = false;              // the schedule is filed at all
    Money line1;                   // cash wages subject to Social Security
    Money line2;                   // line 1 x 12.4 %
    Money line3;                   // cash wages subject to Medicare
    Money line4;                   // line 3 x 2.9 %
    Money line5;                   // federal income tax withheld
    Money line6;                   // lines 2 + 4 + 5
    Money line7;                   // advance EIC payments, at most line 6
    Money line8;                   // line 6 - line 7
    Money advanceEicPaid;          // the register's EIC column
    Money advanceEicExcess;        // paid but not on line 7
    bool line9 = false;            // $1,000 or more of cash wages in a quarter of the year
    // Part II, section A: lines 10 to 12, 14 and 15 are the employer's to fill.
    bool partIIDue = false;  // line 9 or line C Yes
    std::string line13State;
    Money uncountedUcWithheld;  // the SDI/UC column: withheld from the employee, not line 15
    Money line16;               // cash wages subject to FUTA: the first 7,000
    Money line17;               // line 16 x 0.8 %
    // Part III, when Part II is due.
    Money line25;  // line 8
    Money line26;  // line 17 + line 25
    bool line27 = true;  // assumed: the employer files Form 1040
    // What goes on the "Household employment taxes" line of Form 1040: line 26 with
    // Part II, line 8 without, 0 when the schedule is not filed.
    Money totalTaxes;
};

// Social Security or Medicare: the schedule's tax split into the employee's share
// (what should have been withheld) and the employer's own share.
struct TaxShare {
    Money wages;
    Money scheduleTax;    // Schedule H line 2 or 4
    Money employeeShare;  // wages x the employee's rate, rounded to cents
    Money employerShare;  // scheduleTax - employeeShare
    Money withheld;       // the register's column
    Money difference;     // withheld - employeeShare: below zero a shortfall, above zero withheld too much
};

struct YearEndSummary {
    int year = kYearEndFormYear;  // the year of the register's first entry
    int entries = 0;
    int manualEntries = 0;
    std::string employerName, employerEin, employeeName, employeeSsn;
    YearEndTotals totals;
    W2Figures w2;
    ScheduleHFigures scheduleH;
    TaxShare socialSecurity;
    TaxShare medicare;
    // Plain sentences for the employer: an empty register, the tests' outcomes,
    // shortfalls and the assumptions of Part II.
    std::vector<std::string> notes;
};

inline constexpr const char* kYearEndEmptyMessage =
    "The register holds no entry yet, so every figure of the year-end summary is 0.00.";
inline constexpr const char* kYearEndWorksheetNotice =
    "This summary is a worksheet for the 1998 Form W-2 and Schedule H (Form 1040). It does not file anything: "
    "you, the employer, remain responsible for checking the figures and for filing the forms on time.";
inline constexpr const char* kSectionANote =
    "Part II, section A assumes that you paid unemployment contributions to one state only, paid them all by "
    "April 15, 1999, and that all wages taxable for FUTA were taxable for your state's unemployment tax; "
    "otherwise use section B of the schedule.";

// Adds up the register of a data file. n is the setup's EntryCount; options are the
// state's options, which name the local taxes.
YearEndSummary BuildYearEndSummary(const SetupRecord& setup, const PayrollRegister& reg, const StateOptions& options);

// The local wage taxes the register's two local columns hold, named after the state's
// options; a column with an amount that no option names is kept as "Local" / "Local1".
std::vector<LocalTaxLine> LocalTaxLinesFor(const SetupRecord& setup, const StateOptions& options, Money wages,
                                           Money local, Money local1);

// The summary as labelled lines, in the order the forms give them; the same lines feed
// the text, CSV, page and window views.
struct YearEndLine {
    std::string key;    // stable name, e.g. "w2.box1"
    std::string form;   // "Box 1", "Line 2"
    std::string label;  // the form's caption
    std::optional<Money> amount;
    std::string answer;   // "Yes" or "No" for the questions, or a text
    std::string outcome;  // where the form sends this employer next, e.g. "Stop. Do not file this schedule."
    bool formLine = true;  // false: a figure that supports the form's lines (the quarters)
};
struct YearEndSection {
    std::string key;
    std::string title;
    std::vector<YearEndLine> lines;
};
std::vector<YearEndSection> YearEndSections(const YearEndSummary& s);

// "Form W-2 due: Yes.  Schedule H due: Yes.  Household employment taxes for Form 1040: 193.20"
std::string YearEndDueLine(const YearEndSummary& s);

// The table of shares: Social Security and Medicare with the employer's share and the
// difference, the income tax and FUTA.
struct ShareRow {
    std::string key;
    std::string tax;
    Money wages;
    Money scheduleTax;
    Money employeeShare;
    Money withheld;
    Money difference;
    Money employerShare;
};
std::vector<ShareRow> YearEndShareRows(const YearEndSummary& s);

// The year's quarters for a chart: the gross pay of each quarter split into net pay
// (without the advance EIC) and each withholding, and the employer's own taxes of the
// quarter. Each series adds up, over the four quarters, to the summary's figure for the
// year: the employer's shares are the year-to-date shares' growth in each quarter.
struct QuarterSeries {
    std::string key;    // "net", "socialSecurity", ..., "employerFuta"
    std::string label;  // "Net pay", "Social Security", ..., "FUTA"
    bool employer = false;  // one of the employer's own taxes
    std::array<Money, 4> amounts{};
};
struct QuarterChart {
    std::array<Money, 4> gross{};
    std::vector<QuarterSeries> series;  // the employee's split first, then the employer's taxes
};
QuarterChart YearEndQuarterChart(const YearEndSummary& s);

// "68,400.00", "-223.20": cents with thousands separators.
std::string FormatWorksheetAmount(Money m);
// The state's name as people write it ("District of Columbia" for "District of Col").
std::string StateDisplayName(std::string_view stored);

}  // namespace quillary
