#pragma once
// The year's quarters as a bar chart, drawn with any painter: in the year-end window and
// on the printed summary alike. Each quarter has a wide bar, its gross pay split into net
// pay and each withholding, and a narrow bar beside it, the employer's own taxes.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

#include "payroll/year_end.h"

class QPainter;

namespace quillary::print {

struct YearEndChartSegment {
    QString label;  // "Net pay", "Social Security", ...
    QColor color;
    bool employer = false;
    std::array<Money, 4> amounts{};
};

// What the chart draws: only the series with an amount in some quarter.
struct YearEndChartData {
    std::array<Money, 4> gross{};
    std::vector<YearEndChartSegment> segments;
    bool Empty() const;
};

inline constexpr const char* kYearEndChartTitle = "The year by quarter";
inline constexpr const char* kYearEndChartCaption =
    "Wide bars: gross pay, split into net pay and what was withheld. Narrow bars: your own taxes.";

YearEndChartData GatherYearEndChart(const YearEndSummary& summary);

// Draws the chart inside area with texts in font (its size sets the chart's scale).
// The painter's pen, brush and font are left as they were.
void DrawYearEndChart(QPainter& painter, const QRectF& area, const YearEndChartData& data, const QFont& font);

}  // namespace quillary::print
