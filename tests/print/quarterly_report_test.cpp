// The quarterly report as drawn: title, year, the figures and their labels.
#include <gtest/gtest.h>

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

// Text lands on the painter's grid of 1/64 point.
using testing::kTol;

// The figures do not depend on the quarter asked for: column 0 says "First" even when the tests
// draw the second or fourth quarter. The texts follow the quarter grid's column order, so the kCol
// constants that index a stub's cells also find them here, and a new column needs its text at the
// matching place.
QuarterlyReportData SampleReport(int quarter) {
    QuarterlyReportData r;
    r.parties = PartyLinesOf(testing::SampleParticulars());
    r.quarter = quarter;
    r.year = 1998;
    const char* figures[kQuarterGridColumns] = {"First", "830.00", "51.46", "12.04", "93.62", "22.91", "3.56",
                                                "3.44",  "",       "",      "4.15",  "0.50",  "0.00", "638.83"};
    for (int c = 0; c < kQuarterGridColumns; ++c) r.figures[c] = figures[c];
    return r;
}

// The quarter picks the title, and the places have to be the same for all four. Unlike the stub,
// which leaves one blank Arial line after the employer, the gap here is four Times lines. That
// puts the employee at 4 Times lines, and 5 more plus 3 blank ones put the title at 12.
TEST(QuarterlyReport, TitleYearAndTheirPlaces) {
    const char* titles[] = {"FIRST QUARTER REPORT", "SECOND QUARTER REPORT", "THIRD QUARTER REPORT",
                            "FOURTH QUARTER REPORT"};
    const double arial = LineSpacing("Arial", 12, true);
    const double times = LineSpacing("Times New Roman", 12, true);
    for (int q = 1; q <= 4; ++q) {
        const Drawing d = Draw(SampleReport(q));
        auto title = d.Text(QString::fromLatin1(titles[q - 1]));
        ASSERT_TRUE(title) << q;
        EXPECT_EQ(title->font.family(), "Times New Roman");
        EXPECT_EQ(title->font.pixelSize(), 18);
        EXPECT_TRUE(title->font.bold());
        // Employer (5 lines), four blank lines, employee (5), three blank lines.
        EXPECT_NEAR(title->top, 110 + 5 * arial + 12 * times, kTol);
        // Centred like the stub's employer lines, but worked out from the width recorded with the
        // drawn title instead of a fresh measurement.
        EXPECT_NEAR(title->x,
                    static_cast<double>(static_cast<float>(testing::kPrintableWidth) / 2.0f -
                                        static_cast<float>(title->width) / 2.0f),
                    kTol);
        auto year = d.Text("1998");
        ASSERT_TRUE(year);
        EXPECT_EQ(year->font.pixelSize(), 14);
        // The year's font is smaller than the title's, yet its distance is one line of the title's
        // 18 pixel font, because the title is the line being stepped over.
        EXPECT_NEAR(year->top, title->top + LineSpacing("Times New Roman", 18, true), kTol);
        auto employee = d.Text("Chris Nanny");
        ASSERT_TRUE(employee);
        EXPECT_NEAR(employee->top, 110 + 5 * arial + 4 * times, kTol);
        EXPECT_EQ(employee->x, 108);
    }
}

// The frame and the rule at 207 match the stub's. The figures box has a pen of 1 where the stub's
// inner boxes have 2, and there is no double rule, so exactly one line is expected.
TEST(QuarterlyReport, FrameBoxAndRule) {
    const Drawing d = Draw(SampleReport(1));
    ASSERT_EQ(d.rects.size(), 2u);
    EXPECT_EQ(d.rects[0].rect, QRectF(QPointF(68, 72), QPointF(500, 702)));
    EXPECT_EQ(d.rects[0].pen, 5);
    EXPECT_EQ(d.rects[1].rect, QRectF(QPointF(117, 412), QPointF(450, 560)));
    EXPECT_EQ(d.rects[1].pen, 1);
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0].line, QLineF(68, 207, 500, 207));
    EXPECT_EQ(d.lines[0].pen, 1);
}

struct ReportCase {
    const char* name;
    LocalLines local;
    std::vector<std::pair<const char*, int>> localLines;
    // The bottom of the figures box: 560 for nine or ten lines, 575 when both local taxes make
    // eleven.
    double boxBottom;
};

class QuarterlyReportLines : public ::testing::TestWithParam<ReportCase> {};

// Works as the stub's line test does, with one amount on each line instead of two. Local lines
// follow the state tax, so SDI/UC is row 5 without one, row 6 with one and row 7 with both.
TEST_P(QuarterlyReportLines, LabelsAndFiguresSideBySide) {
    const ReportCase& c = GetParam();
    QuarterlyReportData r = SampleReport(2);
    r.local = c.local;
    const Drawing d = Draw(r);
    std::vector<std::pair<std::string, int>> expected = {{"Gross Income", kColGross}, {"SSA", kColSocialSecurity},
        {"Medicare", kColMedicare}, {"Federal", kColFederal}, {"State", kColState}};
    for (auto [label, column] : c.localLines) expected.emplace_back(label, column);
    expected.insert(expected.end(),
                    {{"SDI/UC", kColUc}, {"EIC Payments", kColEic}, {"Other", kColOther}, {"Net Pay", kColNet}});
    const double line = LineSpacing("Times New Roman", 12, true);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::vector<DrawnText> onLine = d.TextsAtTop(414 + static_cast<double>(i) * line);
        // Has to stop the test on a wrong count, since both entries are indexed below: the bold
        // label at 202, then the regular figure ending at 369.
        ASSERT_EQ(onLine.size(), 2u) << expected[i].first;
        EXPECT_EQ(onLine[0].text.toStdString(), expected[i].first);
        EXPECT_EQ(onLine[0].x, 202);
        EXPECT_TRUE(onLine[0].font.bold());
        EXPECT_EQ(onLine[1].text.toStdString(), r.figures[expected[i].second]);
        EXPECT_NEAR(onLine[1].Right(), 369, kTol);
        EXPECT_FALSE(onLine[1].font.bold());
        EXPECT_EQ(onLine[1].font.pixelSize(), 12);
    }
    // Net pay has to be the last line, so the row after it is looked at for leftovers.
    EXPECT_TRUE(d.TextsAtTop(414 + static_cast<double>(expected.size()) * line).empty());
    EXPECT_EQ(d.rects[1].rect, QRectF(QPointF(117, 412), QPointF(450, c.boxBottom)));
}

// The labels are not all the stub's: outside New York the line reads "Local Tax" here and "Local
// Wage Tax" there. The names become test names and have to stay unique.
INSTANTIATE_TEST_SUITE_P(
    States, QuarterlyReportLines,
    ::testing::Values(ReportCase{"OtherState", {false, false, false}, {{"Local Tax", kColLocal}}, 560},
                      ReportCase{"NewYorkNoCity", {true, false, false}, {}, 560},
                      ReportCase{"NewYorkCity", {true, true, false}, {{"NYC Wage Tax", kColLocal}}, 560},
                      ReportCase{"Yonkers", {true, false, true}, {{"Yonkers Wage Tax", kColLocal}}, 560},
                      ReportCase{"CityAndYonkers", {true, true, true},
                                 {{"NYC Wage Tax", kColLocal}, {"Yonkers Wage Tax", kColLocal1}}, 575}),
    [](const ::testing::TestParamInfo<ReportCase>& c) { return std::string(c.param.name); });

TEST(QuarterlyReportGathering, YearOfTheFirstEntryAndTheQuarterRow) {
    Payroll p;
    ChangeSetup(p, [&](SetupRecord& s) {
        s.Particulars = testing::SampleParticulars();
        s.StateName = "Pennsylvania";
    });
    PayrollTestAccess::SetEntryCount(p, 1);
    p.ShowRegister();
    test_support::PutEntry(p, 1, kColDate, "2/06/98");
    // Quarters are numbered from 1, and two rows get different amounts, so the checks below fail
    // if the gathering reads the same row for both quarters.
    test_support::PutQuarter(p, 1, kColGross, "400.00");  // the first quarter
    test_support::PutQuarter(p, 3, kColGross, "0.00");    // the third, with no payment

    const QuarterlyReportData third = GatherQuarterlyReport(p, 3);
    EXPECT_EQ(third.quarter, 3);
    ASSERT_TRUE(third.year);
    EXPECT_EQ(*third.year, 1998);  // from the first entry, though the third quarter has none
    EXPECT_EQ(third.figures[kColGross], "0.00");
    EXPECT_FALSE(third.local.newYork);
    EXPECT_EQ(GatherQuarterlyReport(p, 1).figures[kColGross], "400.00");
    EXPECT_EQ(third.parties.employer[0], "Pat Employer");
}

// No entry count is set, so there is no first date to take a year from, and the optional year has
// to come back empty instead of as some default number.
TEST(QuarterlyReport, EmptyRegisterLeavesTheYearOut) {
    Payroll p;
    ChangeSetup(p, [&](SetupRecord& s) { s.Particulars = testing::SampleParticulars(); });
    p.ShowRegister();
    const QuarterlyReportData r = GatherQuarterlyReport(p, 4);
    EXPECT_FALSE(r.year);
    const Drawing d = Draw(r);
    ASSERT_TRUE(d.Text("FOURTH QUARTER REPORT"));
    // Nothing on the year's line, and the figures keep their places.
    const double yearTop = d.Text("FOURTH QUARTER REPORT")->top + LineSpacing("Times New Roman", 18, true);
    EXPECT_TRUE(d.TextsAtTop(yearTop, 0.5).empty());
    auto gross = d.Text("Gross Income");
    ASSERT_TRUE(gross);
    // 414 is also where the first figure stands on a report with a year, so leaving the year out
    // must not pull the figures up.
    EXPECT_NEAR(gross->top, 414, kTol);
}

}  // namespace
}  // namespace quillary::print
