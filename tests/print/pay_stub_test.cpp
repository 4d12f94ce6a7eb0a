// The pay stub as drawn: where each item lands, in which font, and what it says.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/format.h"
#include "page_test_support.h"
#include "payroll/payroll.h"
#include "../support/payroll_test_access.h"
#include "../support/register_fixture.h"

namespace quillary::print {
namespace {

using testing::Draw;
using testing::Drawing;
using testing::DrawnText;
using testing::LineSpacing;
using testing::Width;

// Text lands on the painter's grid of 1/64 point.
using testing::kTol;

// Fills a stub by hand, past GatherPayStub, so the drawing tests need no register. Nothing adds
// the totals up: they are typed in to match the cells. For the current row, 24.80 + 5.80 + 44.56 +
// 10.57 + 1.71 + 1.59 + 2.10 gives 91.13, and 400.00 less 91.13 gives the net of 308.87. Whoever
// changes a cell has to change these texts too.
PayStubData SampleStub() {
    PayStubData s;
    s.parties = PartyLinesOf(testing::SampleParticulars());
    s.periodEnding = "1/16/98";
    s.checkNumber = "102";
    s.checkDate = "01/17/98";
    s.rate = "$10.00";
    const std::pair<int, const char*> current[] = {{kColDate, "1/16/98"}, {kColGross, "400.00"},
        {kColSocialSecurity, "24.80"}, {kColMedicare, "5.80"}, {kColFederal, "44.56"}, {kColState, "10.57"},
        {kColLocal, "1.71"}, {kColLocal1, "1.59"}, {kColUc, "2.10"}, {kColEic, "0.00"}, {kColOther, "0.00"},
        {kColNet, "308.87"}, {kColRegularHours, "40.00"}, {kColOvertimeHours, "0.00"}};
    const std::pair<int, const char*> ytd[] = {{kColDate, "1/16/98"}, {kColGross, "830.00"},
        {kColSocialSecurity, "51.46"}, {kColMedicare, "12.04"}, {kColFederal, "93.62"}, {kColState, "22.91"},
        {kColLocal, "3.56"}, {kColLocal1, "3.44"}, {kColUc, "4.15"}, {kColEic, "0.00"}, {kColOther, "0.00"},
        {kColNet, "638.83"}, {kColRegularHours, "80.00"}, {kColOvertimeHours, "2.00"}};
    // Columns the lists leave out, such as the check number, keep an empty text. The payment lines
    // still print "102", because they are drawn from the stub's own checkNumber and not from the
    // cell.
    for (auto [c, t] : current) s.current[c] = t;
    for (auto [c, t] : ytd) s.ytd[c] = t;
    s.totalDeductions = "91.13";
    s.ytdTotalDeductions = "191.18";
    return s;
}

// Finds a text that a test cannot do without. ASSERT macros cannot be used in a function that
// returns a value, so a missing text is recorded as a failure and an empty DrawnText goes back.
// The caller then runs on and fails its own comparisons instead of reading an empty optional.
DrawnText Must(const Drawing& d, const char* text) {
    auto t = d.Text(QString::fromUtf8(text));
    EXPECT_TRUE(t.has_value()) << "no single text \"" << text << "\"";
    return t.value_or(DrawnText{});
}

// Sizes are compared in pixels. Qt reports a pixel size of -1 for a font set in points, so a page
// font switched to point sizes fails here even if it looks the same.
void ExpectFont(const DrawnText& t, const char* family, int size, bool bold, bool italic = false) {
    EXPECT_EQ(t.font.family(), QString::fromLatin1(family)) << t.text.toStdString();
    EXPECT_EQ(t.font.pixelSize(), size) << t.text.toStdString();
    EXPECT_EQ(t.font.bold(), bold) << t.text.toStdString();
    EXPECT_EQ(t.font.italic(), italic) << t.text.toStdString();
}

// Left edge of a text centred on the printable width: half the page less half the text. It
// measures in bold only, so it suits the employer lines and not the amounts. The halves are taken
// in float, and callers widen the result before comparing within kTol.
float CentredX(const QString& text, const char* family, int size) {
    return static_cast<float>(testing::kPrintableWidth) / 2.0f -
           static_cast<float>(Width(text, family, size, true)) / 2.0f;
}

// Shapes are checked by their index, so the order of drawing is part of what is fixed here: frame,
// earnings box, deductions box, totals box. The two size assertions stop the test before an index
// could run past the end.
TEST(PayStub, FrameBoxesAndRulesWithTheirPens) {
    const Drawing d = Draw(SampleStub());
    ASSERT_EQ(d.rects.size(), 4u);
    EXPECT_EQ(d.rects[0].rect, QRectF(QPointF(68, 72), QPointF(500, 702)));
    EXPECT_EQ(d.rects[0].pen, 5);
    EXPECT_EQ(d.rects[1].rect, QRectF(QPointF(83, 425), QPointF(485, 472)));
    // The deductions box ends at 616 for this stub. PayStubLocalLines checks the same rectangle
    // again, with the bottom at 625 when two local taxes are listed.
    EXPECT_EQ(d.rects[2].rect, QRectF(QPointF(83, 482), QPointF(485, 616)));
    EXPECT_EQ(d.rects[3].rect, QRectF(QPointF(83, 635), QPointF(485, 670)));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(d.rects[i].pen, 2);
    ASSERT_EQ(d.lines.size(), 3u);
    EXPECT_EQ(d.lines[0].line, QLineF(68, 207, 500, 207));
    // The second and third lines make a double rule, two points apart, starting at the left edge
    // of the employee and payment texts, 108.
    EXPECT_EQ(d.lines[1].line, QLineF(108, 403, 234, 403));
    EXPECT_EQ(d.lines[2].line, QLineF(108, 405, 234, 405));
    for (const auto& l : d.lines) EXPECT_EQ(l.pen, 1);
}

TEST(PayStub, ParticularsAndPaymentLines) {
    const Drawing d = Draw(SampleStub());
    const double arial = LineSpacing("Arial", 12, true);
    const double times = LineSpacing("Times New Roman", 12, true);
    // The sample name and number carry spaces at both ends, and the expected texts have none, so
    // this also checks that PartyLinesOf trims them before adding "EIN:  ".
    const char* employer[] = {"Pat Employer", "1 Main St", "Albany, NY 12207", "518-555-0100", "EIN:  14-1234567"};
    for (int i = 0; i < 5; ++i) {
        const DrawnText t = Must(d, employer[i]);
        ExpectFont(t, "Arial", 12, true);
        EXPECT_NEAR(t.top, 110 + i * arial, kTol) << employer[i];
        EXPECT_NEAR(t.x, static_cast<double>(CentredX(t.text, "Arial", 12)), kTol) << employer[i];
    }
    // A blank Arial line and three blank Times lines after the employer.
    const double employeeTop = 110 + 6 * arial + 3 * times;
    const char* employee[] = {"Chris Nanny", "2 Elm St", "New York, NY 10001", "212-555-0199", "SSN:  123-45-6789"};
    for (int i = 0; i < 5; ++i) {
        const DrawnText t = Must(d, employee[i]);
        ExpectFont(t, "Times New Roman", 12, true);
        EXPECT_NEAR(t.top, employeeTop + i * times, kTol) << employee[i];
        EXPECT_EQ(t.x, 108);
    }
    const char* payment[] = {"For Pay Period Ending: 1/16/98", "Check Number: 102", "Check Date: 01/17/98",
                             "Rate: $10.00"};
    // Rows are counted from the employee's first line. The employee takes rows 0 to 4 and rows 5
    // to 7 stay blank, so the pay period stands on row 8 and the rate on row 11.
    for (int i = 0; i < 4; ++i) {
        const DrawnText t = Must(d, payment[i]);
        EXPECT_NEAR(t.top, employeeTop + (8 + i) * times, kTol) << payment[i];
        EXPECT_EQ(t.x, 108);
        ExpectFont(t, "Times New Roman", 12, true);
    }
}

TEST(PayStub, EarningsAndTotalsLinesLineUpInPrintZones) {
    const Drawing d = Draw(SampleStub());
    const double line = LineSpacing("Times New Roman", 10, true);
    struct Row {
        const char* current;
        const char* ytd;
        double top;
    };
    // The first three rows stand in the earnings box, counted down from 432, and the last two in
    // the totals box, counted from 639. The step is the line spacing of the bold 10 pixel label
    // font.
    const Row rows[] = {{"Current Gross Earnings", "Y-T-D Gross Earnings", 432},
                        {"Current Hours", "Y-T-D Hours", 432 + line},
                        {"Current OT Hours", "Y-T-D OT Hours", 432 + 2 * line},
                        {"Total Current Deductions", "Total Y-T-D Deductions", 639},
                        {"Current Net Pay", "Y-T-D Net Pay", 639 + line}};
    // The first label sets the zone for the others. Comparing against it, and not against a fixed
    // number, leaves the exact start free as long as the labels agree and keep within the two
    // limits below.
    const double ytdX = Must(d, "Y-T-D Gross Earnings").x;
    for (const Row& r : rows) {
        const DrawnText current = Must(d, r.current);
        const DrawnText ytd = Must(d, r.ytd);
        ExpectFont(current, "Times New Roman", 10, true);
        ExpectFont(ytd, "Times New Roman", 10, true);
        EXPECT_EQ(current.x, 108);
        EXPECT_NEAR(current.top, r.top, kTol);
        EXPECT_NEAR(ytd.top, r.top, kTol);
        // Every year-to-date label starts in the same zone, clear of the current amounts
        // (right edge 270 at most) and of its own amount.
        EXPECT_NEAR(ytd.x, ytdX, kTol) << r.ytd;
        EXPECT_GT(ytd.x, 270.0) << r.ytd;
        // 468 is the right edge of the year-to-date earnings amounts. An amount as wide as
        // "88888.88" would start at 468 less its width, and the label has to end before that.
        EXPECT_LT(ytd.Right(), 468.0 - Width("88888.88", "Times New Roman", 10, false)) << r.ytd;
    }
}

TEST(PayStub, AmountsRightAlignedInRegularType) {
    const Drawing d = Draw(SampleStub());
    const double line = LineSpacing("Times New Roman", 10, false);
    struct Amount {
        const char* text;
        double right;
        double top;
    };
    // Each box has its own pair of right edges: 256 and 468 for earnings, 252 and 396 for
    // deductions, 270 and 459 for totals. The current overtime is not listed, since its "0.00"
    // also stands on the EIC and Other lines and cannot be told apart by text.
    const Amount amounts[] = {{"400.00", 256, 432}, {"40.00", 256, 432 + line},
                              {"830.00", 468, 432}, {"80.00", 468, 432 + line}, {"2.00", 468, 432 + 2 * line},
                              {"24.80", 252, 513}, {"51.46", 396, 513}, {"308.87", 270, 639 + line},
                              {"638.83", 459, 639 + line}, {"91.13", 270, 639}, {"191.18", 459, 639}};
    for (const Amount& a : amounts) {
        const DrawnText t = Must(d, a.text);
        ExpectFont(t, "Times New Roman", 10, false);
        EXPECT_NEAR(t.Right(), a.right, kTol) << a.text;
        EXPECT_NEAR(t.top, a.top, kTol) << a.text;
    }
    const DrawnText heading = Must(d, "Current Deductions");
    // The heading is centred on 252, the same position at which the amounts below it end, so its
    // middle and not its edge is measured. The year-to-date heading does the same at 396.
    EXPECT_NEAR(heading.x + heading.width / 2, 252, kTol);
    EXPECT_NEAR(heading.top, 490, kTol);
    const DrawnText ytdHeading = Must(d, "Y-T-D Deductions");
    EXPECT_NEAR(ytdHeading.x + ytdHeading.width / 2, 396, kTol);
    EXPECT_NEAR(ytdHeading.top, 490, kTol);
}

// The deduction lines by state and New York's residence choices.
struct LocalCase {
    const char* name;
    // Three switches, which the cases below set in the order New York, the city, Yonkers. With all
    // three off, the general local tax line is expected.
    LocalLines local;
    std::vector<std::pair<const char*, int>> localLines;  // label and the column shown
    // The bottom edge of the box. Seven or eight lines share 616; only the case with nine lines,
    // where both local taxes appear, moves it down to 625.
    double deductionsBottom;
};

class PayStubLocalLines : public ::testing::TestWithParam<LocalCase> {};

// Builds the full list of lines for one case and walks down the page with it. The local lines go
// in between the state tax and SDI/UC, so whatever follows them moves with their number: SDI/UC is
// row 4 with no local line, row 5 with one and row 6 with two.
TEST_P(PayStubLocalLines, LabelsColumnsAndBox) {
    const LocalCase& c = GetParam();
    PayStubData s = SampleStub();
    s.local = c.local;
    const Drawing d = Draw(s);
    std::vector<std::pair<std::string, int>> expected = {{"Social Security Tax", kColSocialSecurity},
        {"Medicare Tax", kColMedicare}, {"Federal Income Tax", kColFederal}, {"State Income Tax", kColState}};
    for (auto [label, column] : c.localLines) expected.emplace_back(label, column);
    expected.insert(expected.end(), {{"SDI/UC Tax", kColUc}, {"EIC Payments", kColEic}, {"Other", kColOther}});

    const double line = LineSpacing("Times New Roman", 10, true);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const double top = 513 + static_cast<double>(i) * line;
        // Reading the whole line, and not searching for the label, also catches a stray text at
        // that height. Exactly three texts are asserted before they are indexed as label, current
        // amount and year-to-date amount.
        std::vector<DrawnText> onLine = d.TextsAtTop(top);
        ASSERT_EQ(onLine.size(), 3u) << expected[i].first;  // the label and two amounts
        EXPECT_EQ(onLine[0].text.toStdString(), expected[i].first);
        EXPECT_EQ(onLine[0].x, 108);
        EXPECT_EQ(onLine[1].text.toStdString(), s.current[expected[i].second]) << expected[i].first;
        EXPECT_NEAR(onLine[1].Right(), 252, kTol);
        EXPECT_EQ(onLine[2].text.toStdString(), s.ytd[expected[i].second]) << expected[i].first;
        EXPECT_NEAR(onLine[2].Right(), 396, kTol);
    }
    // The loop looks only at the rows it expects. This looks one row further, so a local line
    // drawn where the case has none is noticed as an extra last row.
    EXPECT_TRUE(d.TextsAtTop(513 + static_cast<double>(expected.size()) * line).empty());
    EXPECT_EQ(d.rects[2].rect, QRectF(QPointF(83, 482), QPointF(485, c.deductionsBottom)));
}

// The last argument turns each case's name into part of the test's name, so names have to be
// unique and hold only letters, digits or underscores. A lone Yonkers tax is read from kColLocal;
// only beside the city tax does it come from kColLocal1.
INSTANTIATE_TEST_SUITE_P(
    States, PayStubLocalLines,
    ::testing::Values(
        LocalCase{"OtherState", {false, false, false}, {{"Local Wage Tax", kColLocal}}, 616},
        LocalCase{"NewYorkNoCity", {true, false, false}, {}, 616},
        LocalCase{"NewYorkCity", {true, true, false}, {{"NYC Wage Tax", kColLocal}}, 616},
        LocalCase{"Yonkers", {true, false, true}, {{"Yonkers Wage Tax", kColLocal}}, 616},
        LocalCase{"CityAndYonkers", {true, true, true},
                  {{"NYC Wage Tax", kColLocal}, {"Yonkers Wage Tax", kColLocal1}}, 625}),
    [](const ::testing::TestParamInfo<LocalCase>& c) { return std::string(c.param.name); });

TEST(PayStubGathering, TotalDeductionsAddTheDeductionColumnsOnly) {
    struct Case {
        std::vector<std::pair<int, const char*>> cells;
        const char* total;
    };
    // Totals are expected without trailing zeros: 10.00 + 2.00 + 5.00 + 3.00 is "20" and 40.00 +
    // 5.70 is "45.7". In the fourth case 10.00 + 0.10 + 0.20 gives "10.3"; taking the bracketed
    // 3.50 off would have given "6.8".
    const Case cases[] = {
        {{{kColSocialSecurity, "10.00"}, {kColMedicare, "2.00"}, {kColFederal, "5.00"}, {kColState, "3.00"}}, "20"},
        {{{kColSocialSecurity, "40.00"}, {kColOther, "5.70"}}, "45.7"},
        // EIC is a payment, the hours and the net are no deductions.
        {{{kColFederal, "1.25"}, {kColEic, "9.00"}, {kColNet, "100.00"}, {kColRegularHours, "40.00"}}, "1.25"},
        // A negative amount counts as nothing.
        {{{kColSocialSecurity, "10.00"}, {kColFederal, "($3.50)"}, {kColLocal, "0.10"}, {kColLocal1, "0.20"}},
         "10.3"},
        {{{kColUc, "0.00"}}, "0"},
        {{{kColState, "1234.56"}, {kColLocal1, "0.01"}}, "1234.57"},
    };
    for (const Case& c : cases) {
        Payroll p;
        PayrollTestAccess::SetEntryCount(p, 1);
        p.ShowRegister();
        test_support::PutEntry(p, 1, kColDate, "1/09/98");
        for (auto [col, text] : c.cells) {
            // The same texts go into the entry's row and its year-to-date row, so one expected
            // total serves for both sums.
            test_support::PutEntry(p, 1, col, text);
            test_support::PutYtd(p, 1, col, text);
        }
        const PayStubData stub = GatherPayStub(p, 1, CheckDetailsOfRow(p, 1));
        EXPECT_EQ(stub.totalDeductions, c.total);
        EXPECT_EQ(stub.ytdTotalDeductions, c.total);
    }
}

TEST(PayStub, PrintsTheTotalsOfBothRows) {
    PayStubData s = SampleStub();
    // The cells still add up to 91.13. Finding "20" in the total's place shows that the drawing
    // prints the text it is given and does no sum of its own.
    s.totalDeductions = "20";
    const Drawing d = Draw(s);
    EXPECT_NEAR(Must(d, "20").Right(), 270, kTol);
    EXPECT_NEAR(Must(d, "20").top, 639, kTol);
    EXPECT_NEAR(Must(d, "191.18").Right(), 459, kTol);
    EXPECT_NEAR(Must(d, "191.18").top, 639, kTol);
}

TEST(PayStub, FooterInSmallBoldItalic) {
    const Drawing d = Draw(SampleStub());
    const DrawnText title = Must(d, "Quillary 98");
    ExpectFont(title, "Times New Roman", 6, true, true);
    EXPECT_NEAR(title.x, 72.1, kTol);
    EXPECT_NEAR(title.top, 685, kTol);
    const DrawnText notice = Must(d, kMakersNotice);
    ExpectFont(notice, "Times New Roman", 6, true, true);
    EXPECT_NEAR(notice.x, 72.1, kTol);
    // The notice stands one line under the title. The spacing is measured on the upright bold
    // font, so this relies on the italic having the same line spacing to within kTol.
    EXPECT_NEAR(notice.top, 685 + LineSpacing("Times New Roman", 6, true), kTol);
}

TEST(PayStub, LongNamesStayInsideTheFrame) {
    std::array<std::string, 10> p = testing::SampleParticulars();
    p[kEmployerName] = "Åsa Þórdís Müller-Øvergaard née Ñúñez de la Peña y Château-Brézé, Esq., Ph.D., "
                       "Trustee of the Ærø Family Household Employment Trust";
    p[kEmployeeName] = "Zoë Ægidius Łukasiewicz-Ødegård, Ingrid Björk-Sørensen et Frères";
    PayStubData s = SampleStub();
    s.parties = PartyLinesOf(p);
    const Drawing d = Draw(s);
    struct Name {
        std::string text;
        double left;
        // Whether the name is too wide at 12 pixels and has to be drawn in a smaller font.
        bool shrunk;
    };
    // The employer name may use the full width between kTextLeft and kTextRight and still has to
    // shrink. The employee name starts at 108 and fits at its normal size, which shows that
    // fitting names are left alone.
    for (const auto& [name, left, shrunk] : {Name{p[kEmployerName], kTextLeft, true}, Name{p[kEmployeeName], 108, false}}) {
        // The name stays between the frame and its start, smaller where it has to be.
        const QString start = QString::fromStdString(name).left(3);
        const auto drawn = std::find_if(d.texts.begin(), d.texts.end(),
                                        [&](const DrawnText& t) { return t.text.startsWith(start); });
        // Keeps the lines below from reading through the end iterator when no text starts with
        // those three characters.
        ASSERT_NE(drawn, d.texts.end());
        EXPECT_GE(drawn->x, left - kTol) << name;
        EXPECT_LE(drawn->Right(), kTextRight + kTol) << name;
        EXPECT_EQ(drawn->font.pixelSize() < 12, shrunk) << name;
    }
}

TEST(PayStubGathering, ReadsTheEntryRowItsTotalsAndTheCheckBoxes) {
    Payroll p;
    ChangeSetup(p, [&](SetupRecord& s) {
        s.Particulars = testing::SampleParticulars();
        s.StateName = "New York";
        // Set far from the rate the sample payment works out at, so a stub that took its rate from
        // the set-up would show $0.50 and fail.
        s.HourlyRate = Money::FromCents(50);
    });
    ChangeOptions(p, [&](StateOptions& o) {
        o.NY_EmployerNYCResidence = true;
        o.NY_NannyYonkersResidence = true;
    });
    PayrollTestAccess::SetEntryCount(p, 2);
    p.ShowRegister();
    test_support::PutEntry(p, 1, kColDate, "1/09/98");
    test_support::PutEntry(p, 2, kColDate, "1/16/98");
    test_support::PutEntry(p, 2, kColGross, "400.00");
    test_support::PutEntry(p, 2, kColRegularHours, "32.00");
    test_support::PutEntry(p, 2, kColOvertimeHours, "4.00");
    test_support::PutEntry(p, 2, kColCheckDate, "1/17/98");
    // The cell holds the number with decimals, and the details are expected to give it as "102".
    // The check date likewise gains its leading zero, from "1/17/98" to "01/17/98", while the pay
    // period is shown as the cell has it.
    test_support::PutEntry(p, 2, kColCheckNumber, "102.00");
    test_support::PutEntry(p, 2, kColEntryKind, "0.00");
    test_support::PutYtd(p, 2, kColGross, "830.00");

    const CheckDetails check = CheckDetailsOfRow(p, 2);
    EXPECT_EQ(check.checkNumber, "102");
    EXPECT_EQ(check.checkDate, "01/17/98");
    const PayStubData s = GatherPayStub(p, 2, check);
    EXPECT_EQ(s.parties.employer[0], "Pat Employer");
    EXPECT_EQ(s.parties.employer[4], "EIN:  14-1234567");
    // The gathered stub shows only the last four digits. PartyLinesOf called directly, as in
    // SampleStub, keeps the number whole.
    EXPECT_EQ(s.parties.employee[4], "SSN:  XXX-XX-6789");
    EXPECT_EQ(s.periodEnding, "1/16/98");
    EXPECT_EQ(s.current[kColGross], "400.00");
    EXPECT_EQ(s.ytd[kColGross], "830.00");
    // The rate the payment was made at: 400.00 over 32 hours and 4 at time and a half.
    EXPECT_EQ(s.rate, "$10.53");
    // 400.00 / (32 + 1.5 * 4) is 400.00 / 38, or 10.526, which rounds to $10.53.
    EXPECT_TRUE(s.local.Crossed());
    EXPECT_EQ(s.checkNumber, "102");
    EXPECT_EQ(s.checkDate, "01/17/98");

    // A row paid in cash prints "Cash" whatever the boxes hold; a box with only its
    // mask prints no date.
    test_support::PutEntry(p, 2, kColEntryKind, "2.00");
    const PayStubData cash = GatherPayStub(p, 2, CheckDetails{false, "102", "__/__/__"});
    EXPECT_EQ(cash.checkNumber, "Cash");
    EXPECT_EQ(cash.checkDate, "");
    const Drawing d = Draw(cash);
    EXPECT_TRUE(d.HasText("Check Number: Cash"));
    // With no date to print, the label stays on the page with nothing after it.
    EXPECT_TRUE(d.HasText("Check Date: "));
    EXPECT_TRUE(d.HasText("Rate: $10.53"));

    // An entry paid in cash, and one without a check date.
    test_support::PutEntry(p, 1, kColEntryKind, "2.00");
    test_support::PutEntry(p, 1, kColCheckNumber, "0.00");
    // Here the details already say "Cash", taken from the row's kind and not from its number of
    // 0.00. Above, GatherPayStub had to replace the "102" it was handed.
    const CheckDetails first = CheckDetailsOfRow(p, 1);
    EXPECT_EQ(first.checkNumber, "Cash");
    EXPECT_EQ(first.checkDate, "");
    // A raise in the set-up changes no earlier stub; an entry without hours shows no rate.
    ChangeSetup(p, [&](SetupRecord& setup) { setup.HourlyRate = Money::FromDollars(12); });
    EXPECT_EQ(GatherPayStub(p, 2, check).rate, "$10.53");
    EXPECT_EQ(GatherPayStub(p, 1, first).rate, "");
    EXPECT_TRUE(Draw(GatherPayStub(p, 1, first)).HasText("Rate: "));
}

}  // namespace
}  // namespace quillary::print
