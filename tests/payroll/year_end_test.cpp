// The year-end summary against hand-computed years: registers are built through the
// Calculate command and the posting steps of manual entries, then added up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/dates.h"
#include "payroll/payroll.h"
#include "payroll/year_end.h"
#include "../core/register_test_support.h"
#include "../support/household_setup.h"
#include "../support/payroll_test_access.h"

namespace quillary {

// Failures show amounts as amounts.
inline void PrintTo(const Money& m, std::ostream* os) { *os << FormatWorksheetAmount(m) << " (raw " << m.Raw() << ")"; }

namespace {

using test::ScriptedPrompt;
using test::TempFolder;

Money D(double d) { return ToMoney(d); }

SetupRecord TexasSetup() {
    SetupRecord s = test_support::WeeklyTexasSetup();
    s.Particulars[kEmployerName] = "  Eleanor Whitby ";  // the summary trims it
    return s;
}

// The Fridays of 1998 from 2 January, as "mm/dd/yy".
std::string Friday(int week) {
    return FormatDateLong(SerialFromCivil({1998, 1, 2}) + 7 * week);
}

class YearEndTest : public ::testing::Test {
protected:
    void SetUp() override { Use(TexasSetup()); }

    void Use(const SetupRecord& s) {
        p.ApplySetupRecord(s);
        PayrollTestAccess::SetEntryCount(p, s.EntryCount);  // the record's count, as a load takes it
        p.SetDataFilePath(dir.Path() / "payroll.qdf");
        p.ShowRegister();
    }

    void Post(const std::string& date, const char* regular, const char* overtime = "0") {
        ScriptedPrompt quiet;
        ASSERT_EQ(p.CalculateWithholding({date, regular, overtime, date, "100"}, quiet).status, Status::Done) << date;
    }
    // Weeks first to last (counted from 0), each with the same hours.
    void PostWeeks(int first, int last, const char* regular) {
        for (int w = first; w <= last; ++w) Post(Friday(w), regular);
    }

    // A row typed by hand: posted by the same steps as the manual update window uses.
    struct ManualRow {
        double gross, ssa = 0, med = 0, local = 0;
    };
    void PostManual(const char* date, ManualRow row) {
        PayrollTestAccess::Row r;
        r.payPeriod = date;
        r.amounts.Gross = D(row.gross);
        r.amounts.SocialSecurity = D(row.ssa);
        r.amounts.Medicare = D(row.med);
        r.amounts.LocalTax = D(row.local);
        r.amounts.NetPay = D(row.gross - row.ssa - row.med - row.local);
        r.paymentKind = kManualEntry;
        r.checkDate = "06/15/98";
        r.entry.payPeriod = date;
        PayrollTestAccess::AddRow(p, r);
    }

    YearEndSummary Summary() const { return BuildYearEndSummary(p.Setup(), p.Register(), p.Options()); }

    static bool HasNoteStarting(const YearEndSummary& s, const std::string& start) {
        for (const auto& n : s.notes) {
            if (n.rfind(start, 0) == 0) return true;
        }
        return false;
    }

    TempFolder dir;
    Payroll p;
};

// The figures of Part I and the shares, in one line per expectation so that a failure
// names the figure.
struct PartI {
    Money cash, line1, line2, line3, line4, line5, line6, line7, line8;
};
void ExpectPartI(const YearEndSummary& s, const PartI& e) {
    const ScheduleHFigures& h = s.scheduleH;
    EXPECT_EQ(h.cashWages, e.cash);
    EXPECT_EQ(h.line1, e.line1);
    EXPECT_EQ(h.line2, e.line2);
    EXPECT_EQ(h.line3, e.line3);
    EXPECT_EQ(h.line4, e.line4);
    EXPECT_EQ(h.line5, e.line5);
    EXPECT_EQ(h.line6, e.line6);
    EXPECT_EQ(h.line7, e.line7);
    EXPECT_EQ(h.line8, e.line8);
    // The W-2 carries the same wages and the schedule's withholding.
    EXPECT_EQ(s.w2.wages, e.cash);
    EXPECT_EQ(s.w2.socialSecurityWages, e.line1);
    EXPECT_EQ(s.w2.medicareWages, e.line3);
    EXPECT_EQ(s.w2.federalWithheld, e.line5);
    EXPECT_EQ(s.w2.advanceEic, e.line7);
}

// ---------------------------------------------------------------------------------------

TEST_F(YearEndTest, AYearUnderTheWageBase) {
    // 475.00 (40 + 5 hours), 400.00 and 300.00: withheld SSA 29.45 + 24.80 + 18.60,
    // Med 6.89 + 5.80 + 4.35, UC 2.38 + 2.00 + 1.50.
    Post("03/27/98", "40", "5");
    Post("04/03/98", "40");
    Post("04/10/98", "30");
    const YearEndSummary s = Summary();

    EXPECT_EQ(s.year, 1998);
    EXPECT_EQ(s.entries, 3);
    EXPECT_EQ(s.employerName, "Eleanor Whitby");
    EXPECT_TRUE(s.scheduleH.lineA);
    EXPECT_FALSE(s.scheduleH.lineB);
    // 1,175 x 12.4% = 145.70; x 2.9% = 34.075, half a cent away from zero: 34.08.
    ExpectPartI(s, {D(1175), D(1175), D(145.70), D(1175), D(34.08), D(0), D(179.78), D(0), D(179.78)});
    // Each share is 6.2% / 1.45% of the wages; the employer's share is the rest of the tax.
    EXPECT_EQ(s.socialSecurity.employeeShare, D(72.85));
    EXPECT_EQ(s.socialSecurity.employerShare, D(72.85));
    EXPECT_EQ(s.socialSecurity.withheld, D(72.85));
    EXPECT_EQ(s.socialSecurity.difference, D(0));
    EXPECT_EQ(s.medicare.employeeShare, D(17.04));  // 17.0375
    EXPECT_EQ(s.medicare.employerShare, D(17.04));
    EXPECT_EQ(s.medicare.withheld, D(17.04));
    EXPECT_EQ(s.medicare.difference, D(0));

    // Quarters: 475 in the first, 700 in the second; no quarter reaches 1,000.
    EXPECT_EQ(s.scheduleH.quarterCashWages, (std::array<Money, 4>{D(475), D(700), D(0), D(0)}));
    EXPECT_FALSE(s.scheduleH.line9);
    EXPECT_FALSE(s.scheduleH.partIIDue);
    EXPECT_EQ(s.scheduleH.uncountedUcWithheld, D(5.88));
    EXPECT_EQ(s.scheduleH.line16, D(0));  // Part II is not filled
    EXPECT_EQ(s.scheduleH.line17, D(0));
    EXPECT_EQ(s.scheduleH.totalTaxes, D(179.78));  // FUTA is not due
    EXPECT_TRUE(HasNoteStarting(s, "No quarter of the year had cash wages of $1,000.00"));

    EXPECT_TRUE(s.w2.required);
    EXPECT_EQ(s.w2.stateName, "Texas");
    EXPECT_EQ(s.w2.stateWages, D(1175));
    EXPECT_EQ(s.w2.stateWithheld, D(0));
    EXPECT_TRUE(s.w2.locals.empty());
    EXPECT_EQ(s.w2.sdiUcWithheld, D(5.88));
    EXPECT_TRUE(s.totals.disagreeing.empty());
}

TEST_F(YearEndTest, AYearCrossingTheWageBase) {
    // 4,000.00 a week for 19 weeks (2 January to 8 May). The register withholds 248.00 of
    // Social Security in every week that starts at or below 68,400 (weeks 1 to 18) and
    // none after, so it withholds 4,464.00 where 6.2% of 68,400 is 4,240.80.
    ChangeSetup(p, [&](SetupRecord& s) { s.HourlyRate = Money::FromDollars(100); });
    PostWeeks(0, 18, "40");
    const YearEndSummary s = Summary();

    ExpectPartI(s, {D(76000), D(68400), D(8481.60), D(76000), D(2204.00), D(0), D(10685.60), D(0), D(10685.60)});
    EXPECT_EQ(s.socialSecurity.withheld, D(4464));
    EXPECT_EQ(s.socialSecurity.employeeShare, D(4240.80));
    EXPECT_EQ(s.socialSecurity.employerShare, D(4240.80));
    EXPECT_EQ(s.socialSecurity.difference, D(223.20));
    EXPECT_EQ(s.medicare.withheld, D(1102));
    EXPECT_EQ(s.medicare.difference, D(0));
    EXPECT_EQ(s.medicare.employerShare, D(1102));
    EXPECT_TRUE(HasNoteStarting(s, "The cash wages passed the Social Security wage base"));
    EXPECT_EQ(s.w2.socialSecurityWithheld, D(4240.80));
    EXPECT_EQ(s.w2.socialSecurityToRepay, D(223.20));

    // 13 weeks in the first quarter, 6 in the second: Part II is due on the first 7,000.
    EXPECT_EQ(s.scheduleH.quarterCashWages, (std::array<Money, 4>{D(52000), D(24000), D(0), D(0)}));
    EXPECT_TRUE(s.scheduleH.line9);
    EXPECT_TRUE(s.scheduleH.partIIDue);
    EXPECT_EQ(s.scheduleH.uncountedUcWithheld, D(380));
    EXPECT_EQ(s.scheduleH.line16, D(7000));
    EXPECT_EQ(s.scheduleH.line17, D(56));
    EXPECT_EQ(s.scheduleH.totalTaxes, D(10741.60));
    EXPECT_TRUE(HasNoteStarting(s, kSectionANote));

    // Every figure can be read back from the year-to-date row and the quarter rows.
    for (int c : kSummedColumns) {
        EXPECT_EQ(s.totals.ytdRow[c], s.totals.entries[c]) << c;
        EXPECT_EQ(s.totals.quarterSum[c], s.totals.entries[c]) << c;
    }
    EXPECT_EQ(s.totals.ytdRow[kColGross], p.Register().YtdTable[18][kColGross]);
}

TEST_F(YearEndTest, AYearBelowTheHouseholdTest) {
    // 400 + 300 = 700 in cash wages: no Social Security or Medicare tax is due, so what was
    // withheld (43.40 and 10.15) is to be repaid; no W-2 is due without income tax.
    Post("04/03/98", "40");
    Post("04/10/98", "30");
    const YearEndSummary s = Summary();

    EXPECT_FALSE(s.scheduleH.lineA);
    ExpectPartI(s, {D(700), D(0), D(0), D(0), D(0), D(0), D(0), D(0), D(0)});
    EXPECT_EQ(s.socialSecurity.withheld, D(43.40));
    EXPECT_EQ(s.socialSecurity.difference, D(43.40));
    EXPECT_EQ(s.socialSecurity.employerShare, D(0));
    EXPECT_EQ(s.medicare.difference, D(10.15));
    EXPECT_EQ(s.w2.socialSecurityWithheld, D(0));  // none was due: it goes back to the employee
    EXPECT_EQ(s.w2.socialSecurityToRepay, D(43.40));
    EXPECT_EQ(s.w2.medicareToRepay, D(10.15));
    EXPECT_FALSE(s.w2.required);
    EXPECT_TRUE(HasNoteStarting(s, "The cash wages of the year, $700.00, are below $1,100.00"));
    EXPECT_TRUE(HasNoteStarting(s, "Repay your Nanny the $53.55 withheld"));
    EXPECT_TRUE(HasNoteStarting(s, "No W-2 is due"));
    EXPECT_EQ(s.scheduleH.totalTaxes, D(0));
}

TEST_F(YearEndTest, TheHouseholdTestAndTheRatesAtTheirEdges) {
    // Manual rows of one gross each, so that the edge amounts are exact. 1,101.55 x 2.9%
    // is 31.94495: rounding the product to ten-thousandths first would give 31.95.
    struct Case {
        double gross;
        bool lineA;
        double line2, line4, mediShare;
    };
    const Case cases[] = {
        {1099.99, false, 0, 0, 0},
        {1100.00, true, 136.40, 31.90, 15.95},
        {1101.55, true, 136.59, 31.94, 15.97},  // 136.5922; 15.972475
    };
    for (const Case& c : cases) {
        Use(TexasSetup());
        PayrollTestAccess::Tables(p) = PayrollRegister{};
        PostManual("05/01/98", {c.gross});
        const YearEndSummary s = Summary();
        EXPECT_EQ(s.scheduleH.lineA, c.lineA) << c.gross;
        EXPECT_EQ(s.scheduleH.line2, D(c.line2)) << c.gross;
        EXPECT_EQ(s.scheduleH.line4, D(c.line4)) << c.gross;
        EXPECT_EQ(s.medicare.employeeShare, D(c.mediShare)) << c.gross;
        EXPECT_EQ(s.medicare.employerShare, D(c.line4) - D(c.mediShare)) << c.gross;
        // Nothing was withheld: the whole share is a shortfall.
        EXPECT_EQ(s.medicare.difference, -D(c.mediShare)) << c.gross;
        // One quarter of more than 1,000 makes Part II due.
        EXPECT_EQ(s.scheduleH.line9, c.gross >= 1000) << c.gross;
    }
}

TEST_F(YearEndTest, SkippingSocialSecurityLeavesAShortfallOnceTheTestIsMet) {
    // The set-up said the employee would earn too little, but 1,175.00 was paid.
    ChangeSetup(p, [&](SetupRecord& s) { s.SkipSocialSecurity = true; });
    Post("03/27/98", "40", "5");
    Post("04/03/98", "40");
    Post("04/10/98", "30");
    const YearEndSummary s = Summary();

    EXPECT_EQ(s.w2.socialSecurityWages, D(1175));
    EXPECT_EQ(s.w2.socialSecurityWithheld, D(0));
    EXPECT_EQ(s.socialSecurity.difference, D(-72.85));
    EXPECT_TRUE(HasNoteStarting(s, "The set-up says your Nanny would earn too little"));
    EXPECT_TRUE(HasNoteStarting(s, "Social Security withheld is $72.85 less than your Nanny's share"));
}

TEST_F(YearEndTest, AYearWithAdvanceEicAndIncomeTax) {
    // Weekly single, 0 allowances, 20 hours: gross 200.00, income tax 0.15 x 149 = 22.35,
    // SSA 12.40, Med 2.90, and the flat advance EIC of 26.00 (below the limit of 50.05).
    SetupRecord s0 = TexasSetup();
    s0.WithholdFederal = true;
    s0.AdvanceEic = true;
    s0.EicSingleOrOneFiled = true;
    Use(s0);
    PostWeeks(0, 5, "20");
    const YearEndSummary s = Summary();

    // Line A is Yes, so the form skips line B even though income tax was withheld.
    EXPECT_FALSE(s.scheduleH.askB);
    EXPECT_FALSE(s.scheduleH.lineB);
    // 1,200: line 2 148.80, line 4 34.80, line 5 6 x 22.35, line 7 6 x 26.
    ExpectPartI(s, {D(1200), D(1200), D(148.80), D(1200), D(34.80), D(134.10), D(317.70), D(156), D(161.70)});
    EXPECT_EQ(s.socialSecurity.difference, D(0));
    EXPECT_EQ(s.medicare.difference, D(0));
    EXPECT_EQ(s.scheduleH.quarterCashWages[0], D(1200));
    EXPECT_TRUE(s.scheduleH.line9);
    EXPECT_EQ(s.scheduleH.totalTaxes, D(161.70) + D(9.60));  // 1,200 x 0.8%
}

TEST_F(YearEndTest, ANewYorkCityAndYonkersYear) {
    // Employer in New York City, employee of Yonkers, single, 1 allowance, 400.00 a week:
    // state tax 10.5665 (10.57), the city's nonresident tax (400 - 19) x 0.45% = 1.7145
    // (1.71) and the Yonkers surcharge 15% of the state tax, 1.5850 (1.59).
    SetupRecord s0 = TexasSetup();
    s0.StateName = "New York";
    s0.WithholdState = true;
    ChangeOptions(p, [&](StateOptions& o) {
        o.NY_EmployerNYCResidence = true;
        o.NY_NannyYonkersResidence = true;
        o.NY_StateAllowances = "1";
    });
    Use(s0);
    PostWeeks(0, 2, "40");
    const YearEndSummary s = Summary();

    EXPECT_EQ(s.w2.stateName, "New York");
    EXPECT_EQ(s.w2.stateWages, D(1200));
    EXPECT_EQ(s.w2.stateWithheld, D(31.71));
    ASSERT_EQ(s.w2.locals.size(), 2u);
    EXPECT_EQ(s.w2.locals[0].locality, "New York City");
    EXPECT_EQ(s.w2.locals[0].description, "nonresident earnings tax");
    EXPECT_EQ(s.w2.locals[0].column, kColLocal);
    EXPECT_EQ(s.w2.locals[0].wages, D(1200));
    EXPECT_EQ(s.w2.locals[0].tax, D(5.13));
    EXPECT_EQ(s.w2.locals[1].locality, "Yonkers");
    EXPECT_EQ(s.w2.locals[1].description, "resident surcharge");
    EXPECT_EQ(s.w2.locals[1].column, kColLocal1);
    EXPECT_EQ(s.w2.locals[1].tax, D(4.77));
}

TEST(YearEndLocalities, EachStatesLocalTaxIsNamedFromItsOptions) {
    struct Case {
        const char* what;
        const char* state;
        void (*set)(StateOptions&);
        std::vector<std::string> expected;  // "locality|description|column"
    };
    const Case cases[] = {
        {"NYC resident", "New York", [](StateOptions& o) { o.NY_NannyNYCResidence = true; },
         {"New York City|resident income tax|6"}},
        {"Yonkers only: first column", "New York",
         [](StateOptions& o) { o.NY_EmployerYonkersResidence = o.NY_NannyOtherResidence = true; },
         {"Yonkers|nonresident earnings tax|6"}},
        {"Yonkers employer, NYC employee", "New York",
         [](StateOptions& o) { o.NY_EmployerYonkersResidence = o.NY_NannyNYCResidence = true; },
         {"New York City|resident income tax|6", "Yonkers|nonresident earnings tax|7"}},
        {"New York elsewhere", "New York",
         [](StateOptions& o) { o.NY_EmployerOtherResidence = o.NY_NannyOtherResidence = true; }, {}},
        {"Maryland county", "Maryland", [](StateOptions& o) { o.MD_Residency = "Montgomery County"; },
         {"Montgomery County|county income tax|6"}},
        {"Maryland non-resident", "Maryland", [](StateOptions& o) { o.MD_Residency = "Non-Resident"; },
         {"Maryland nonresident|nonresident tax in place of a county tax|6"}},
        {"Maryland unknown county", "Maryland", [](StateOptions& o) { o.MD_Residency = "Atlantis"; }, {}},
        {"Indiana resident", "Indiana", [](StateOptions& o) { o.IN_County = "Marion", o.IN_NannyRes = true; },
         {"Marion County|county tax, resident|6"}},
        {"Indiana non-resident", "Indiana", [](StateOptions& o) { o.IN_County = "St.Joseph"; },
         {"St.Joseph County|county tax, nonresident|6"}},
        {"Philadelphia resident", "Pennsylvania",
         [](StateOptions& o) { o.PA_PhilaRes = o.PA_NannyPhilaRes = true; }, {"Philadelphia|wage tax, resident|6"}},
        {"Philadelphia non-resident", "Pennsylvania", [](StateOptions& o) { o.PA_PhilaRes = true; },
         {"Philadelphia|wage tax, nonresident|6"}},
        {"Pennsylvania outside Philadelphia", "Pennsylvania", [](StateOptions&) {}, {}},
        {"Texas", "Texas", [](StateOptions&) {}, {}},
    };
    for (const Case& c : cases) {
        SetupRecord setup;
        setup.StateName = c.state;
        StateOptions o;
        c.set(o);
        std::vector<std::string> got;
        for (const auto& l : LocalTaxLinesFor(setup, o, D(100), D(0), D(0))) {
            got.push_back(l.locality + "|" + l.description + "|" + std::to_string(l.column));
            EXPECT_EQ(l.wages, D(100)) << c.what;
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // An amount no option names is still reported, under its column's heading.
    SetupRecord texas;
    texas.StateName = "Texas";
    const auto lines = LocalTaxLinesFor(texas, StateOptions{}, D(100), D(3), D(1));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].locality, "Local");
    EXPECT_EQ(lines[0].tax, D(3));
    EXPECT_EQ(lines[1].locality, "Local1");
    EXPECT_EQ(lines[1].tax, D(1));
    // Pennsylvania's table knows one local tax only: it is named without the options.
    SetupRecord pennsylvania;
    pennsylvania.StateName = "Pennsylvania";
    const auto philadelphia = LocalTaxLinesFor(pennsylvania, StateOptions{}, D(100), D(3), D(0));
    ASSERT_EQ(philadelphia.size(), 1u);
    EXPECT_EQ(philadelphia[0].locality, "Philadelphia");
    EXPECT_EQ(philadelphia[0].tax, D(3));
}

TEST_F(YearEndTest, ManualRowsCountAndDeletedRowsDoNot) {
    // Two calculated weeks (400 and 300), one manual row of 500 in January with a local
    // tax typed in, and a week of 475 that is posted and deleted again.
    Post("04/03/98", "40");
    PostManual("01/10/98", {500, 31, 7.25, 3});
    Post("04/10/98", "30");
    Post("05/01/98", "40", "5");
    ScriptedPrompt ok{Answer::Ok};
    ASSERT_TRUE(p.DeleteSelectedRows({4}, ok));
    const YearEndSummary s = Summary();

    EXPECT_EQ(s.entries, 3);
    EXPECT_EQ(s.manualEntries, 1);
    ExpectPartI(s, {D(1200), D(1200), D(148.80), D(1200), D(34.80), D(0), D(183.60), D(0), D(183.60)});
    EXPECT_EQ(s.socialSecurity.withheld, D(74.40));  // 24.80 + 31.00 + 18.60
    EXPECT_EQ(s.medicare.withheld, D(17.40));        // 5.80 + 7.25 + 4.35
    EXPECT_EQ(s.socialSecurity.difference, D(0));
    EXPECT_EQ(s.medicare.difference, D(0));
    EXPECT_EQ(s.scheduleH.quarterCashWages, (std::array<Money, 4>{D(500), D(700), D(0), D(0)}));
    EXPECT_EQ(s.scheduleH.uncountedUcWithheld, D(3.50));  // the manual row has no UC
    ASSERT_EQ(s.w2.locals.size(), 1u);
    EXPECT_EQ(s.w2.locals[0].locality, "Local");
    EXPECT_EQ(s.w2.locals[0].tax, D(3));
    EXPECT_TRUE(s.totals.disagreeing.empty());
    EXPECT_TRUE(HasNoteStarting(s, "The figures include 1 entry recorded by hand."));
}

TEST_F(YearEndTest, AnEmptyRegisterIsAnEmptySummaryWithAMessage) {
    const YearEndSummary s = Summary();
    EXPECT_EQ(s.entries, 0);
    EXPECT_EQ(s.year, 1998);
    EXPECT_EQ(s.notes, std::vector<std::string>{kYearEndEmptyMessage});
    EXPECT_EQ(s.scheduleH.line8, D(0));
    EXPECT_EQ(s.scheduleH.totalTaxes, D(0));
    EXPECT_FALSE(s.w2.required);
    for (const auto& section : YearEndSections(s)) {
        for (const auto& line : section.lines) {
            if (line.amount) {
                EXPECT_EQ(*line.amount, D(0)) << line.key;
            }
        }
    }
}

TEST_F(YearEndTest, TotalsThatDisagreeWithTheEntriesAreNamed) {
    Post("04/03/98", "40");
    Post("04/10/98", "30");
    PayrollTestAccess::Tables(p).QuarterTable[1][kColGross - 1] += D(100);  // a quarter row that no longer adds up
    PayrollTestAccess::Tables(p).YtdTable[1][kColFederal] = D(5);
    const YearEndSummary s = Summary();
    EXPECT_EQ(s.totals.disagreeing, (std::vector<int>{kColGross, kColFederal}));
    EXPECT_EQ(s.scheduleH.cashWages, D(700));  // from the entries
    EXPECT_TRUE(HasNoteStarting(s, "The register's year-to-date row or quarter rows disagree with its entries in "
                                   "Gross, Fed;"));
}

TEST_F(YearEndTest, EntriesPaidInTheNextYearAreNoted) {
    Post("12/31/98", "40");
    PayrollTestAccess::Tables(p).CurrentTable[0][kColCheckDate] = Money::FromDollars(SerialFromCivil({1999, 1, 4}));
    EXPECT_TRUE(HasNoteStarting(Summary(), "1 entry was paid in another year"));
}

// The figures the forms ask of this employer, as the JSON and the views show them: an
// amount as "1,234.56", a question or text by its answer. Lines the forms skip are absent.
std::map<std::string, std::string> FormFigures(const YearEndSummary& s) {
    std::map<std::string, std::string> figures;
    for (const auto& section : YearEndSections(s)) {
        for (const auto& line : section.lines) {
            if (!line.formLine) continue;
            figures[line.key] = line.amount ? FormatWorksheetAmount(*line.amount) : line.answer;
        }
    }
    return figures;
}

constexpr const char* kAbsent = "-";

// One year per case, each built as a user would (posted weeks, a deleted row, a file with
// amounts of four decimals), against the 1998 Schedule H, its instructions and the 1998
// Form W-2: which lines are asked, their amounts, whether each form is due, the notes.
TEST_F(YearEndTest, EachYearFollowsTheFormsLineByLine) {
    struct Case {
        const char* what;
        std::function<void()> build;
        std::map<std::string, std::string> figures;  // kAbsent: the line is skipped
        bool w2Due, scheduleHDue;
        double total;                       // for the "Household employment taxes" line of Form 1040
        std::vector<std::string> notes;     // notes starting so
        std::vector<std::string> noNotes;   // no note starts so
    };
    auto eicSetup = [this](bool federal) {
        SetupRecord s0 = TexasSetup();
        s0.AdvanceEic = true;
        s0.EicSingleOrOneFiled = true;
        s0.WithholdFederal = federal;
        Use(s0);
    };
    const Case cases[] = {
        {"crossing the wage base: box 4 at the legal maximum, the excess refunded",
         [this] {
             ChangeSetup(p, [&](SetupRecord& s) { s.HourlyRate = Money::FromDollars(100); });
             PostWeeks(0, 18, "40");
         },
         {{"w2.box1", "76,000.00"}, {"w2.box3", "68,400.00"}, {"w2.box4", "4,240.80"}, {"w2.box5", "76,000.00"},
          {"w2.box6", "1,102.00"}, {"scheduleH.lineA", "Yes"}, {"scheduleH.lineB", kAbsent},
          {"scheduleH.lineC", kAbsent}, {"scheduleH.line1", "68,400.00"}, {"scheduleH.line2", "8,481.60"},
          {"scheduleH.line8", "10,685.60"}, {"scheduleH.line9", "Yes"}, {"scheduleH.line16", "7,000.00"},
          {"scheduleH.line17", "56.00"}, {"scheduleH.line25", "10,685.60"}, {"scheduleH.line26", "10,741.60"},
          {"scheduleH.line27", "Yes"}},
         true, true, 10741.60,
         {"Social Security tax withheld, $4,464.00, is more than the 1998 maximum of $4,240.80: box 4 shows "
          "$4,240.80; refund the excess of $223.20 to your Nanny."},
         {"Social Security withheld is"}},
        {"under $1,100: boxes 3 to 6 agree at 0, the withholding is repaid, line C stops",
         [this] {
             Post("04/03/98", "40");
             Post("04/10/98", "30");
         },
         {{"w2.box1", "700.00"}, {"w2.box3", "0.00"}, {"w2.box4", "0.00"}, {"w2.box5", "0.00"}, {"w2.box6", "0.00"},
          {"scheduleH.lineA", "No"}, {"scheduleH.lineB", "No"}, {"scheduleH.lineC", "No"},
          {"scheduleH.line1", kAbsent}, {"scheduleH.line5", kAbsent}, {"scheduleH.line8", kAbsent},
          {"scheduleH.line9", kAbsent}, {"scheduleH.line16", kAbsent}, {"scheduleH.line26", kAbsent}},
         false, false, 0,
         {"Repay your Nanny the $53.55 withheld as Social Security ($43.40) and Medicare ($10.15)", "No W-2 is due",
          "Schedule H is not due"},
         {"Medicare withheld is", "Social Security withheld is"}},
        {"under $1,100 with advance EIC: a W-2 is due, no negative tax",
         [&] {
             eicSetup(false);
             PostWeeks(0, 1, "20");
         },
         {{"w2.box1", "400.00"}, {"w2.box9", "52.00"}, {"w2.box4", "0.00"}, {"scheduleH.lineA", "No"},
          {"scheduleH.lineB", "No"}, {"scheduleH.lineC", "No"}, {"scheduleH.line7", kAbsent},
          {"scheduleH.line8", kAbsent}},
         true, false, 0, {"The advance EIC paid, $52.00, has no taxes to come out of"}, {"No W-2 is due"}},
        {"federal tax withheld under $1,100: line B Yes skips C and lines 1 to 4",
         [&] {
             SetupRecord s0 = TexasSetup();
             s0.WithholdFederal = true;
             Use(s0);
             PostWeeks(0, 1, "20");
         },
         {{"w2.box2", "44.70"}, {"w2.box3", "0.00"}, {"w2.box4", "0.00"}, {"scheduleH.lineA", "No"},
          {"scheduleH.lineB", "Yes"}, {"scheduleH.lineC", kAbsent}, {"scheduleH.line1", kAbsent},
          {"scheduleH.line4", kAbsent}, {"scheduleH.line5", "44.70"}, {"scheduleH.line6", "44.70"},
          {"scheduleH.line7", "0.00"}, {"scheduleH.line8", "44.70"}, {"scheduleH.line9", "No"},
          {"scheduleH.line16", kAbsent}, {"scheduleH.line25", kAbsent}},
         true, true, 44.70, {"Repay your Nanny the $", "No quarter of the year had cash wages"}, {}},
        {"advance EIC more than the taxes: line 7 stops at line 6, line 8 is 0",
         [&] {
             eicSetup(true);
             PostWeeks(0, 1, "20");
         },
         {{"w2.box2", "44.70"}, {"w2.box9", "52.00"}, {"scheduleH.lineB", "Yes"}, {"scheduleH.line6", "44.70"},
          {"scheduleH.line7", "44.70"}, {"scheduleH.line8", "0.00"}},
         true, true, 0, {"The advance EIC paid, $52.00, is more than the taxes of line 6, $44.70"}, {}},
        {"no quarter reaching $1,000: Part II and Part III are not filled",
         [this] {
             Post("03/27/98", "40", "5");
             Post("04/03/98", "40");
             Post("04/10/98", "30");
         },
         {{"scheduleH.lineA", "Yes"}, {"scheduleH.line8", "179.78"}, {"scheduleH.line9", "No"},
          {"scheduleH.line13", kAbsent}, {"scheduleH.line16", kAbsent}, {"scheduleH.line17", kAbsent},
          {"scheduleH.line25", kAbsent}, {"scheduleH.line26", kAbsent}, {"scheduleH.line27", kAbsent}},
         true, true, 179.78, {"No quarter of the year had cash wages of $1,000.00 or more"}, {kSectionANote}},
        {"New Jersey with UC/SDI withheld: line 15 is the employer's, box 14 the employee's",
         [this] {
             SetupRecord s0 = TexasSetup();
             s0.StateName = "New Jersey";
             s0.UcRate = 0.0095;
             Use(s0);
             PostWeeks(0, 2, "40");
         },
         {{"w2.box14", "11.40"}, {"w2.box16", "New Jersey"}, {"scheduleH.line13", "New Jersey"},
          {"scheduleH.line16", "1,200.00"}, {"scheduleH.line17", "9.60"}, {"scheduleH.line25", "183.60"},
          {"scheduleH.line26", "193.20"}, {"scheduleH.line27", "Yes"}},
         true, true, 193.20,
         {"Lines 10 to 12 and 14 are yours to fill. Line 15 asks for the contributions you paid",
          kSectionANote},
         {}},
        {"a deleted row counts no more",
         [this] {
             PostWeeks(0, 3, "40");
             ScriptedPrompt ok{Answer::Ok};
             ASSERT_TRUE(p.DeleteSelectedRows({2}, ok));
         },
         {{"w2.box1", "1,200.00"}, {"w2.box4", "74.40"}, {"scheduleH.line2", "148.80"},
          {"scheduleH.line26", "193.20"}},
         true, true, 193.20, {}, {"The register's year-to-date row"}},
        {"four-decimal amounts: the boxes add the stubs' cents, rounding draws no note",
         [this] {
             // Twelve weeks of 100.05 whose Social Security a file kept as 6.2031 (the stub
             // showed 6.20) and the running rows that go with it.
             for (int week = 0; week < 12; ++week) PostManual(Friday(week).c_str(), {100.05, 6.20, 1.45});
             for (int e = 0; e < 12; ++e) {
                 PayrollTestAccess::Tables(p).CurrentTable[e][kColSocialSecurity] += Money::FromRaw(31);
                 PayrollTestAccess::Tables(p).YtdTable[e][kColSocialSecurity] += Money::FromRaw(31) * (e + 1);
             }
             PayrollTestAccess::Tables(p).QuarterTable[0][kColSocialSecurity - 1] += Money::FromRaw(31) * 12;
         },
         // 1,200.60 x 6.2% = 74.4372: line 2's employee half is 74.44; the stubs withheld 74.40.
         {{"w2.box1", "1,200.60"}, {"w2.box4", "74.40"}, {"w2.box6", "17.40"}},
         true, true, 193.29, {},
         {"Social Security withheld is", "Medicare withheld is", "The register's year-to-date row"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(TexasSetup());
        PayrollTestAccess::Tables(p) = PayrollRegister{};
        c.build();
        const YearEndSummary s = Summary();
        const auto figures = FormFigures(s);
        for (const auto& [key, value] : c.figures) {
            const auto it = figures.find(key);
            EXPECT_EQ(it == figures.end() ? std::string(kAbsent) : it->second, value) << key;
        }
        // Never a negative line, never the employer's line 15 from the employee's pay, and
        // no total without its line number.
        for (const auto& [key, value] : figures) EXPECT_NE(value.front(), '-') << key << " " << value;
        EXPECT_EQ(figures.count("scheduleH.line15"), 0u);
        EXPECT_EQ(figures.count("scheduleH.total"), 0u);
        EXPECT_EQ(s.w2.required, c.w2Due);
        EXPECT_EQ(s.scheduleH.due, c.scheduleHDue);
        EXPECT_EQ(s.scheduleH.totalTaxes, D(c.total));
        for (const auto& note : c.notes) EXPECT_TRUE(HasNoteStarting(s, note)) << note;
        for (const auto& note : c.noNotes) EXPECT_FALSE(HasNoteStarting(s, note)) << note;
    }
}

// The chart's inputs: each quarter's gross pay is its net pay (without advance EIC) and
// its withholding, and each series adds up to the year's figure over the quarters.
TEST_F(YearEndTest, TheQuarterChartSplitsEachQuarterAndAddsUpToTheYear) {
    SetupRecord s0 = TexasSetup();
    s0.HourlyRate = Money::FromDollars(100);
    Use(s0);
    PostWeeks(0, 18, "40");  // 13 weeks in the first quarter, 6 in the second; past the wage base in May
    const YearEndSummary s = Summary();
    const QuarterChart chart = YearEndQuarterChart(s);
    EXPECT_EQ(chart.gross, (std::array<Money, 4>{D(52000), D(24000), D(0), D(0)}));
    std::map<std::string, Money> year;
    std::array<Money, 4> split{};
    for (const QuarterSeries& series : chart.series) {
        for (int q = 0; q < 4; ++q) {
            year[series.key] += series.amounts[q];
            if (!series.employer) split[q] += series.amounts[q];
        }
    }
    EXPECT_EQ(split, chart.gross);
    EXPECT_EQ(year["socialSecurity"], D(4464));  // what was withheld, quarter by quarter
    EXPECT_EQ(year["employerSocialSecurity"], s.socialSecurity.employerShare);
    EXPECT_EQ(year["employerMedicare"], s.medicare.employerShare);
    EXPECT_EQ(year["employerFuta"], s.scheduleH.line17);
    const auto employerSs = std::find_if(chart.series.begin(), chart.series.end(),
                                         [](const QuarterSeries& q) { return q.key == "employerSocialSecurity"; });
    ASSERT_NE(employerSs, chart.series.end());
    // 6.2% of the first quarter's 52,000, then of the 16,400 left under the wage base.
    EXPECT_EQ(employerSs->amounts, (std::array<Money, 4>{D(3224), D(1016.80), D(0), D(0)}));
}

TEST_F(YearEndTest, TheW2CarriesThe1998FormsCaptions) {
    Post("04/03/98", "40");
    std::map<std::string, std::pair<std::string, std::string>> lines;  // key: form, caption
    std::map<std::string, std::string> outcomes;
    for (const auto& section : YearEndSections(Summary())) {
        for (const auto& line : section.lines) {
            lines[line.key] = {line.form, line.label};
            outcomes[line.key] = line.outcome;
        }
    }
    const std::pair<const char*, const char*> captions[] = {
        {"w2.box1", "Wages, tips, other compensation"},
        {"w2.box3", "Social security wages"},
        {"w2.box5", "Medicare wages and tips"},
        {"w2.box9", "Advance EIC payment"},
        {"w2.box15", "Hshld. emp. (household employee)"},
        {"w2.box16", "State / Employer's state I.D. No."},
        {"w2.box17", "State wages, tips, etc."},
        {"scheduleH.lineC",
         "Did you pay total cash wages of $1,000 or more in any calendar quarter of 1997 or 1998 to household "
         "employees?"},
    };
    for (const auto& [key, caption] : captions) EXPECT_EQ(lines[key].second, caption) << key;
    EXPECT_EQ(lines["w2.box1"].first, "Box 1");
    EXPECT_EQ(outcomes["scheduleH.lineC"], "Stop. Do not file this schedule.");
}

TEST(YearEndFormat, WorksheetAmounts) {
    const std::pair<double, const char*> cases[] = {
        {0, "0.00"},          {68400, "68,400.00"}, {-223.2, "-223.20"}, {1234567.891, "1,234,567.89"},
        {999.995, "1,000.00"}, {-0.004, "0.00"},     {0.005, "0.01"},     {100, "100.00"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(FormatWorksheetAmount(D(amount)), text) << amount;
    EXPECT_EQ(StateDisplayName("District of Col "), "District of Columbia");
}

}  // namespace
}  // namespace quillary
