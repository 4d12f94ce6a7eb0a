// The year-end summary pages as drawn: where the figures stand, the page breaks, and
// that nothing runs into the footer.
#include <gtest/gtest.h>

#include "page_test_support.h"
#include "payroll/year_end.h"
#include "print/year_end_page.h"

namespace quillary::print {
namespace {

using testing::Drawing;
using testing::DrawnText;
using testing::RecordingDevice;

using testing::kTol;

// A summary of a New York City and Yonkers year, built from register tables by hand.
YearEndSummary SampleSummary() {
    SetupRecord setup;
    setup.StateName = "New York";
    setup.EntryCount = 2;
    StateOptions options;
    options.NY_EmployerNYCResidence = options.NY_NannyYonkersResidence = true;
    PayrollRegister reg;
    reg.CurrentTable.assign(2, {});
    reg.YtdTable.assign(2, {});
    for (int e = 0; e < 2; ++e) {
        auto& row = reg.CurrentTable[static_cast<std::size_t>(e)];
        row[kColDate] = Money::FromDollars(35797 + 7 * e);  // January 1998
        row[kColGross] = Money::FromDollars(600);
        row[kColSocialSecurity] = ToMoney(37.20);
        row[kColMedicare] = ToMoney(8.70);
        row[kColLocal] = ToMoney(2.61);
        row[kColLocal1] = ToMoney(2.25);
        row[kColNet] = ToMoney(549.24);
        for (int c : kSummedColumns) {
            reg.YtdTable[1][c] += row[c];
            reg.QuarterTable[0][c - 1] += row[c];
        }
    }
    reg.YtdTable[0] = {};
    for (int c : kSummedColumns) reg.YtdTable[0][c] = reg.CurrentTable[0][c];
    return BuildYearEndSummary(setup, reg, options);
}

struct Pages {
    Drawing drawing;
    int count = 0;
    std::vector<std::size_t> firstTextOfPage;  // index into drawing.texts where each page begins
};

Pages DrawAll(const YearEndPageData& data, bool deviceTakesPages = true) {
    RecordingDevice device;
    QPainter painter(&device);
    Pages pages;
    pages.firstTextOfPage.push_back(0);
    pages.count = DrawYearEndSummary(painter, data, [&] {
        pages.firstTextOfPage.push_back(device.drawing().texts.size());
        return deviceTakesPages;
    });
    painter.end();
    pages.drawing = device.drawing();
    return pages;
}

std::size_t CountText(const Drawing& d, const QString& text) {
    return static_cast<std::size_t>(
        std::count_if(d.texts.begin(), d.texts.end(), [&](const DrawnText& t) { return t.text == text; }));
}

TEST(YearEndPage, FiguresStandInTheirColumnsOverFramedPages) {
    const YearEndSummary s = SampleSummary();
    const YearEndPageData data = GatherYearEndPage(s, testing::SampleParticulars());
    const Pages pages = DrawAll(data);
    const Drawing& d = pages.drawing;

    // The W-2 and the shares; Schedule H and the notes; the chart of the quarters.
    EXPECT_EQ(pages.count, 3);
    EXPECT_EQ(CountText(d, QStringLiteral("Quillary 98")), 3u);  // a footer on each page
    EXPECT_EQ(std::count_if(d.rects.begin(), d.rects.end(), [](const auto& r) { return r.pen == 5; }), 3);
    ASSERT_TRUE(d.Text(QStringLiteral("YEAR-END SUMMARY 1998")));
    EXPECT_TRUE(d.HasText(QStringLiteral("Pat Employer")));
    EXPECT_TRUE(d.HasText(QStringLiteral("SSN:  123-45-6789")));
    // The second page opens with the schedule.
    EXPECT_EQ(d.texts[pages.firstTextOfPage[1]].text, QStringLiteral("YEAR-END SUMMARY 1998, SCHEDULE H"));

    // Each line: its box or line at the left margin, the figure ending at the right one.
    auto lineOf = [&](const char* label) -> std::optional<std::pair<DrawnText, DrawnText>> {
        auto l = d.Text(QString::fromLatin1(label));
        if (!l) return std::nullopt;
        const auto row = d.TextsAtTop(l->top);
        if (row.size() < 3) return std::nullopt;
        return std::make_pair(row.front(), row.back());
    };
    const std::pair<const char*, const char*> figures[] = {
        {"Wages, tips, other compensation", "1,200.00"},
        {"Social security tax withheld", "74.40"},
        {"Local income tax, New York City (nonresident earnings tax)", "5.22"},
        {"Local income tax, Yonkers (resident surcharge)", "4.50"},
        {"Social security taxes. Multiply line 1 by 12.4% (.124)", "148.80"},
        {"Medicare taxes. Multiply line 3 by 2.9% (.029)", "34.80"},
        {"FUTA tax. Multiply line 16 by .008", "9.60"},
        {"Add line 17 (or line 24) and line 25", "193.20"},
    };
    for (const auto& [label, value] : figures) {
        auto line = lineOf(label);
        ASSERT_TRUE(line) << label;
        EXPECT_NEAR(line->first.x, 84, kTol) << label;
        EXPECT_EQ(line->second.text, QString::fromLatin1(value)) << label;
        EXPECT_NEAR(line->second.Right(), 484, kTol) << label;
    }
    // The notice that the employer files: on the first page, after the shares.
    auto responsible = std::find_if(d.texts.begin(), d.texts.end(),
                                    [](const DrawnText& t) { return t.text.contains(QStringLiteral("remain")); });
    ASSERT_NE(responsible, d.texts.end());
    EXPECT_LT(static_cast<std::size_t>(responsible - d.texts.begin()), pages.firstTextOfPage[1]);
}

TEST(YearEndPage, LongNotesGoOnAFurtherPageAndNothingRunsIntoTheFooter) {
    YearEndPageData data = GatherYearEndPage(SampleSummary(), testing::SampleParticulars());
    for (int i = 0; i < 20; ++i) {
        data.notes.push_back("A note long enough to be broken over two lines of the page, number " +
                             std::to_string(i) + ", so that the notes need more room than one page has left.");
    }
    const Pages pages = DrawAll(data);
    EXPECT_EQ(pages.count, 3);
    const double footerTop = 685;
    for (const DrawnText& t : pages.drawing.texts) {
        if (t.top >= footerTop - kTol) continue;  // the footer itself
        EXPECT_LE(t.top + QFontMetricsF(t.font).lineSpacing(), 672 + kTol) << t.text.toStdString();
    }
    EXPECT_TRUE(std::any_of(pages.drawing.texts.begin(), pages.drawing.texts.end(),
                            [](const DrawnText& t) { return t.text.contains(QStringLiteral("number 19,")); }));

    // A device that takes no further page still gets every line, on its one page.
    const Pages one = DrawAll(data, false);
    EXPECT_EQ(one.count, 1);
    EXPECT_EQ(one.drawing.texts.size(), pages.drawing.texts.size() - 4);  // one footer of two lines, not three
}

// No two texts of a row come closer than a few points, however long a caption: the
// share headings ("Schedule H", "Nanny's share") and a wrapped question with its answer.
TEST(YearEndPage, NoTextsOfARowTouch) {
    const YearEndPageData data = GatherYearEndPage(SampleSummary(), testing::SampleParticulars());
    const Pages pages = DrawAll(data);
    const Drawing& d = pages.drawing;
    constexpr double kMinGap = 6;
    auto pageOf = [&](std::size_t i) {
        return std::upper_bound(pages.firstTextOfPage.begin(), pages.firstTextOfPage.end(), i) -
               pages.firstTextOfPage.begin();
    };
    for (std::size_t i = 0; i < d.texts.size(); ++i) {
        for (std::size_t j = 0; j < d.texts.size(); ++j) {
            const DrawnText& t = d.texts[i];
            const DrawnText& other = d.texts[j];
            if (pageOf(i) != pageOf(j) || std::abs(other.top - t.top) > 2.0 || other.x <= t.x) continue;
            EXPECT_GE(other.x - t.Right(), kMinGap) << t.text.toStdString() << " | " << other.text.toStdString();
        }
    }
    // Line 9's question is longer than the room beside its answer: the answer stands on the
    // caption's last line, inside the frame.
    const auto answer = std::find_if(d.texts.begin(), d.texts.end(), [&](const DrawnText& t) {
        return t.text == QStringLiteral("Yes") && t.top > d.Text(QStringLiteral("Line 9"))->top;
    });
    ASSERT_NE(answer, d.texts.end());
    EXPECT_GT(answer->top, d.Text(QStringLiteral("Line 9"))->top);
    EXPECT_NEAR(answer->Right(), 484, kTol);
    EXPECT_TRUE(d.HasText(QStringLiteral("Stop. Enter the amount from line 26 on Form 1040 (household employment "
                                         "taxes).")));
}

// The chart prints with the summary: its title, the quarters, the legend of what was
// paid (only series with an amount) and the employer's taxes.
TEST(YearEndPage, TheChartOfTheQuartersPrintsWithTheSummary) {
    const YearEndPageData data = GatherYearEndPage(SampleSummary(), testing::SampleParticulars());
    ASSERT_FALSE(data.chart.Empty());
    EXPECT_EQ(data.chart.gross[0], Money::FromDollars(1200));
    const Pages pages = DrawAll(data);
    const Drawing& d = pages.drawing;
    for (const char* text : {"The year by quarter", "Q1", "Q4", "Net pay", "Social Security", "Local income tax",
                             "Your Social Security", "FUTA", "1,200.00", kYearEndChartCaption}) {
        EXPECT_TRUE(d.HasText(QString::fromLatin1(text))) << text;
    }
    EXPECT_FALSE(d.HasText(QStringLiteral("Federal income tax withheld, if any")) &&
                 d.HasText(QStringLiteral("Other deductions")));  // no series without an amount
    // Bars are filled rectangles inside the frame.
    EXPECT_GT(d.rects.size(), 10u);
    for (const auto& r : d.rects) {
        EXPECT_GE(r.rect.left(), 68 - kTol);
        EXPECT_LE(r.rect.right(), 500 + kTol);
    }
}

TEST(YearEndPage, GatheredTextsFollowTheSummary) {
    const YearEndSummary s = SampleSummary();
    const YearEndPageData data = GatherYearEndPage(s, testing::SampleParticulars());
    EXPECT_EQ(data.title, "YEAR-END SUMMARY 1998");
    ASSERT_EQ(data.w2.size(), 1u);
    // Lines A to C, Part I, Part II and Part III: a quarter reached $1,000.
    ASSERT_EQ(data.scheduleH.size(), 4u);
    EXPECT_EQ(data.scheduleH[0].lines[0].value, "Yes");  // line A is a question
    EXPECT_EQ(data.scheduleH[0].lines[0].outcome, "Skip lines B and C and go to line 1.");
    EXPECT_EQ(data.dueLine,
              "Form W-2 due: Yes.  Schedule H due: Yes.  Household employment taxes for Form 1040: 193.20");
    ASSERT_EQ(data.shares.size(), 5u);
    EXPECT_EQ(data.shares[0].amounts[5], "74.40");  // the employer's Social Security
    EXPECT_EQ(data.notes, s.notes);
    EXPECT_EQ(data.notice, kYearEndWorksheetNotice);
}

}  // namespace
}  // namespace quillary::print
