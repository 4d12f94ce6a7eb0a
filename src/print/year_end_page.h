#pragma once
// The year-end summary as printed pages: US letter, portrait, in the frame and fonts of
// the pay stub and the quarterly report. The first page holds the W-2 figures and the
// shares of the taxes, the second Schedule H and the notes; notes that do not fit go on
// a further page.
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "payroll/year_end.h"
#include "print/page_data.h"
#include "print/year_end_chart.h"
#include "print/pages.h"

class QPainter;
class QPrinter;

namespace quillary::print {

struct YearEndPageLine {
    std::string form;   // "Box 1", "Line 2"
    std::string label;
    std::string value;  // the amount, the answer, or both
    std::string outcome;  // where the form sends the employer next
};

struct YearEndPageSection {
    std::string title;
    std::vector<YearEndPageLine> lines;
};

struct YearEndShareLine {
    std::string tax;
    std::array<std::string, 6> amounts;  // wages, schedule, employee's share, withheld, difference, employer's share
};

// Everything the pages show, as texts.
struct YearEndPageData {
    PartyLines parties;
    std::string title;     // "YEAR-END SUMMARY 1998"
    std::string subtitle;  // what the worksheet is for
    std::vector<YearEndPageSection> w2;
    std::vector<YearEndShareLine> shares;
    std::vector<YearEndPageSection> scheduleH;
    std::string dueLine;  // which forms are due and the tax for Form 1040
    YearEndChartData chart;
    std::vector<std::string> notes;
    std::string notice;  // the employer stays responsible for the filing
};

inline constexpr const char* kYearEndShareHeadings[6] = {"Wages",    "Schedule H", "Nanny's share",
                                                         "Withheld", "Difference", "Your share"};

YearEndPageData GatherYearEndPage(const YearEndSummary& summary, const std::array<std::string, 10>& particulars);

// Draws the pages with the painter active on its device; newPage moves the device on to
// a fresh page and returns false when it cannot. Returns the number of pages drawn.
int DrawYearEndSummary(QPainter& painter, const YearEndPageData& data, const std::function<bool()>& newPage);

PageOutcome PrintYearEndSummary(QPrinter& printer, const YearEndPageData& data);
// Writes the pages as a PDF file that appears whole or not at all; the reason of a
// failure goes to *error.
bool WriteYearEndPdf(const QString& path, const YearEndPageData& data, QString* error = nullptr);

}  // namespace quillary::print
