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

constexpr double kTol = 1.0 / 64 + 1e-9;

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

TEST(YearEndPage, FiguresStandInTheirColumnsOverTwoFramedPages) {
    const YearEndSummary s = SampleSummary();
    const YearEndPageData data = GatherYearEndPage(s, testing::SampleParticulars());
    const Pages pages = DrawAll(data);
    const Drawing& d = pages.drawing;

    EXPECT_EQ(pages.count, 2);
    EXPECT_EQ(CountText(d, QStringLiteral("Quillary 98")), 2u);  // a footer on each page
    EXPECT_EQ(std::count_if(d.rects.begin(), d.rects.end(), [](const auto& r) { return r.pen == 5; }), 2);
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
        {"Wages subject to federal income tax", "1,200.00"},
        {"Social Security tax withheld", "74.40"},
        {"Local tax, New York City (nonresident earnings tax)", "5.22"},
        {"Local tax, Yonkers (resident surcharge)", "4.50"},
        {"Social Security taxes (line 1 x 12.4%)", "148.80"},
        {"Medicare taxes (line 3 x 2.9%)", "34.80"},
        {"FUTA tax (line 16 x 0.8%)", "9.60"},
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

TEST(YearEndPage, GatheredTextsFollowTheSummary) {
    const YearEndSummary s = SampleSummary();
    const YearEndPageData data = GatherYearEndPage(s, testing::SampleParticulars());
    EXPECT_EQ(data.title, "YEAR-END SUMMARY 1998");
    ASSERT_EQ(data.w2.size(), 1u);
    ASSERT_EQ(data.scheduleH.size(), 2u);
    EXPECT_EQ(data.scheduleH[0].lines[0].value, "Yes   1,200.00");  // line A: the answer and the wages
    ASSERT_EQ(data.shares.size(), 5u);
    EXPECT_EQ(data.shares[0].amounts[5], "74.40");  // the employer's Social Security
    EXPECT_EQ(data.notes, s.notes);
    EXPECT_EQ(data.notice, kYearEndWorksheetNotice);
}

}  // namespace
}  // namespace quillary::print
