#pragma once
// The year-end summary: the figures of the employee's W-2 and of the employer's
// Schedule H (Form 1040) for 1998, added up from the register's posted entries
// (manual entries included; deleted entries are gone from the register), with the
// employer's own share of each tax and the difference between what was withheld and
// what the schedule computes. Every figure is a sum of register columns or a rate
// applied to such a sum and rounded to cents, so it can be checked against the
// year-to-date row and the quarter rows.
//
// The rules the figures follow:
// - Cash wages are the register's gross pay, every entry alike (check, cash or entered
//   by hand), counted by the period-ending date as the register counts them.
// - The household test ($1,100 in the year) decides whether Social Security and Medicare
//   are due at all; when it is met, all cash wages are Medicare wages and the first
//   $68,400 are Social Security wages, whatever the set-up's "too little for Social
//   Security" choice said (what that choice left unwithheld shows as a shortfall).
// - W-2 boxes 4 and 6 are what was withheld; the schedule's lines are computed from the
//   wages. The employee's share is 6.2% / 1.45% of the wages, the employer's share the
//   rest of line 2 / line 4, and the difference is withheld less the employee's share.
// - Line 9 reads the quarter rows; the register holds one year, so 1997 is not known.
// - Part II, section A: line 15 is the SDI/UC column, line 16 the first $7,000.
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
    Money wages;                   // box 1: wages subject to federal income tax
    Money federalWithheld;         // box 2
    Money socialSecurityWages;     // box 3
    Money socialSecurityWithheld;  // box 4
    Money medicareWages;           // box 5
    Money medicareWithheld;        // box 6
    Money advanceEic;              // box 9
    Money sdiUcWithheld;           // box 14, where the state asks for it
    std::string stateName;         // box 16
    Money stateWages;              // box 17
    Money stateWithheld;           // box 18
    std::vector<LocalTaxLine> locals;
    bool required = false;  // cash wages reached the household test, or income tax was withheld
};

struct ScheduleHFigures {
    Money cashWages;
    bool lineA = false;  // $1,100 or more of cash wages to the employee
    bool lineB = false;  // federal income tax withheld
    Money line1;         // cash wages subject to Social Security
    Money line2;         // line 1 x 12.4 %
    Money line3;         // cash wages subject to Medicare
    Money line4;         // line 3 x 2.9 %
    Money line5;         // federal income tax withheld
    Money line6;         // lines 2 + 4 + 5
    Money line7;         // advance EIC payments
    Money line8;         // line 6 - line 7
    std::array<Money, 4> quarterCashWages{};
    bool line9 = false;  // $1,000 or more of cash wages in a quarter of the year
    // Part II, section A.
    std::string line13State;
    Money line15;  // state unemployment contributions (the SDI/UC column)
    Money line16;  // cash wages subject to FUTA: the first 7,000
    Money line17;  // line 16 x 0.8 %
    bool partIIDue = false;  // line 9
    Money totalTaxes;        // line 8, plus line 17 when Part II is due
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
    std::string label;  // what the figure is
    std::optional<Money> amount;
    std::string answer;  // "Yes" or "No" for the tests
};
struct YearEndSection {
    std::string key;
    std::string title;
    std::vector<YearEndLine> lines;
};
std::vector<YearEndSection> YearEndSections(const YearEndSummary& s);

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

// "68,400.00", "-223.20": cents with thousands separators.
std::string FormatWorksheetAmount(Money m);
// The state's name as people write it ("District of Columbia" for "District of Col").
std::string StateDisplayName(std::string_view stored);

}  // namespace quillary
