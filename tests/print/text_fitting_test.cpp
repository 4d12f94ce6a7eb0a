// Texts the user typed stay inside the pages' frame however wide they are: a text too
// wide for its box is drawn smaller, down to the smallest size, and then cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/setup_record.h"
#include "page_test_support.h"
#include "payroll/year_end.h"
#include "print/year_end_page.h"

namespace quillary::print {
namespace {

using testing::Drawing;
using testing::DrawnText;
using testing::RecordingDevice;

using testing::kTol;

// Every particular as long as its field takes, of one letter.
std::array<std::string, 10> WidestParticulars(char letter) {
    std::array<std::string, 10> p;
    p.fill(std::string(kParticularWidth, letter));
    return p;
}

void ExpectInsideTheFrame(const Drawing& d, const char* page) {
    for (const DrawnText& t : d.texts) {
        EXPECT_GE(t.x, kTextLeft - kTol) << page << ": " << t.text.toStdString();
        EXPECT_LE(t.Right(), kTextRight + kTol) << page << ": " << t.text.toStdString();
        // The footer's small print is drawn smaller by design.
        const bool footer = t.text == QString::fromLatin1(kFooterTitle) || t.text == QString::fromUtf8(kMakersNotice);
        if (!footer) {
            EXPECT_GE(t.font.pixelSize(), kSmallestFittedSize) << page << ": " << t.text.toStdString();
        }
    }
}

Drawing DrawYearEnd(const YearEndPageData& data) {
    RecordingDevice device;
    QPainter painter(&device);
    DrawYearEndSummary(painter, data, [] { return true; });
    painter.end();
    return device.drawing();
}

TEST(TextFitting, TheWidestParticularsStayInsideEveryPage) {
    // W is the widest letter of the page fonts' names and addresses; @ is wider still.
    for (const char letter : {'W', '@', 'm'}) {
        SCOPED_TRACE(std::string(1, letter));
        const auto particulars = WidestParticulars(letter);
        PayStubData stub;
        stub.parties = PartyLinesOf(particulars);
        stub.periodEnding = "12/31/98";
        stub.checkNumber = std::string(40, letter);  // the check box holds what is typed
        stub.checkDate = "12/31/98";
        stub.rate = "$999.99";
        ExpectInsideTheFrame(testing::Draw(stub), "pay stub");

        QuarterlyReportData report;
        report.parties = PartyLinesOf(particulars);
        report.quarter = 4;
        report.year = 1998;
        ExpectInsideTheFrame(testing::Draw(report), "quarterly report");

        YearEndSummary summary;
        summary.year = 1998;
        summary.employeeName = particulars[5];
        ExpectInsideTheFrame(DrawYearEnd(GatherYearEndPage(summary, particulars)), "year-end pages");
    }
}

// A text that fits keeps its size; one a little too wide is drawn whole in a smaller
// size; one too wide even at the smallest size is cut short with an ellipsis.
TEST(TextFitting, ShrinksThenCutsShort) {
    struct Case {
        std::string name;
        int size;
        bool whole;
    };
    const Case cases[] = {{"Chris Nanny", 12, true},
                          {std::string(36, 'W'), 10, true},
                          {std::string(kParticularWidth, 'W'), 8, true},  // the widest name the field takes
                          {std::string(2 * kParticularWidth, 'W'), kSmallestFittedSize, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto particulars = testing::SampleParticulars();
        particulars[5] = c.name;
        QuarterlyReportData report;
        report.parties = PartyLinesOf(particulars);
        const Drawing d = testing::Draw(report);
        // The employee's name is the first text at x = 108.
        const auto line = std::find_if(d.texts.begin(), d.texts.end(),
                                       [](const DrawnText& t) { return std::abs(t.x - 108) < kTol; });
        ASSERT_NE(line, d.texts.end());
        EXPECT_EQ(line->font.pixelSize(), c.size);
        EXPECT_EQ(line->text == QString::fromStdString(c.name), c.whole) << line->text.toStdString();
        if (!c.whole) {
            EXPECT_TRUE(line->text.endsWith(QChar(0x2026))) << line->text.toStdString();
        }
        // The next line stands where it would after a line of the full size.
        const auto next = std::find_if(d.texts.begin(), d.texts.end(), [](const DrawnText& t) {
            return t.text == QStringLiteral("2 Elm St");
        });
        ASSERT_NE(next, d.texts.end());
        EXPECT_NEAR(next->top - line->top, testing::LineSpacing("Times New Roman", 12, true), kTol);
    }
}

}  // namespace
}  // namespace quillary::print
