/*
 * Turns a year-end summary into chart data and paints it as four pairs of stacked bars with a
 * legend, a value axis and a caption. GatherYearEndChart drops the series that are zero all year
 * and fixes colours and order; DrawYearEndChart goes over the remaining segments twice, first to
 * find the highest bar and so the axis scale, then to stack them. Both passes count negative
 * amounts as zero and must go on agreeing, or bars could outgrow the plot. Distances follow the
 * font's line height.
 */
#include "print/year_end_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quillary::print {

namespace {

// Colours that stay apart when printed in grey: light for net pay, darker for taxes.
QColor ColorOf(const std::string& key) {
    static const std::pair<const char*, QColor> kColors[] = {
        {"net", QColor(0xa5, 0xd6, 0xa7)},           {"socialSecurity", QColor(0x42, 0xa5, 0xf5)},
        {"medicare", QColor(0x9f, 0xa8, 0xda)},      {"federal", QColor(0xef, 0x53, 0x50)},
        {"state", QColor(0xff, 0xb7, 0x4d)},         {"local", QColor(0xa1, 0x88, 0x7f)},
        {"uc", QColor(0x4d, 0xb6, 0xac)},            {"other", QColor(0xbd, 0xbd, 0xbd)},
        {"employerSocialSecurity", QColor(0x15, 0x65, 0xc0)}, {"employerMedicare", QColor(0x45, 0x27, 0xa0)},
        {"employerFuta", QColor(0x54, 0x6e, 0x7a)},
    };
    for (const auto& [key2, color] : kColors) {
        if (key == key2) return color;
    }
    return QColor(Qt::gray);
}

// Raw counts ten-thousandths of a dollar, so 12500 gives 1.25.
double Dollars(Money m) { return static_cast<double>(m.Raw()) / 10000.0; }

QString Text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A round step for the value axis: 1, 2 or 5 times a power of ten, about max / 4.
double AxisStep(double max) {
    // log10 needs a positive number. For a max of 9000, raw is 2250 and power 1000; 1000 and 2000
    // are too small, so the step is 5000.
    if (max <= 0) return 1;
    const double raw = max / 4;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw) return m * power;
    }
    return 10 * power;
}

QString AxisLabel(double value) {
    return QString::fromStdString(FormatWorksheetAmount(ToMoney(value))).chopped(3);  // whole dollars
}

}  // namespace

bool YearEndChartData::Empty() const {
    return std::all_of(gross.begin(), gross.end(), [](Money m) { return m.IsZero(); }) && segments.empty();
}

YearEndChartData GatherYearEndChart(const YearEndSummary& summary) {
    const QuarterChart chart = YearEndQuarterChart(summary);
    YearEndChartData data;
    data.gross = chart.gross;
    for (const QuarterSeries& series : chart.series) {
        // A series of zeros would only take up a legend line; one with a negative quarter is kept,
        // though that quarter draws no bar.
        if (std::all_of(series.amounts.begin(), series.amounts.end(), [](Money m) { return m.IsZero(); })) continue;
        data.segments.push_back({Text(series.label), ColorOf(series.key), series.employer, series.amounts});
    }
    return data;
}

void DrawYearEndChart(QPainter& painter, const QRectF& area, const YearEndChartData& data, const QFont& font) {
    painter.save();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double line = metrics.height();
    const QPen textPen(Qt::black);
    const QPen gridPen(QColor(0xc8, 0xc8, 0xc8), 0);

    // The legend on the right, one series a line.
    double legendWidth = 0;
    for (const auto& s : data.segments) legendWidth = std::max(legendWidth, metrics.horizontalAdvance(s.label));
    // The label starts 1.2 lines in, past the swatch of 0.8, which leaves 0.4 of a line free at
    // the right edge.
    legendWidth += line * 1.6;
    const double legendX = area.right() - legendWidth;
    double legendY = area.top();
    for (const auto& s : data.segments) {
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(s.color);
        painter.drawRect(QRectF(legendX, legendY + line * 0.2, line * 0.8, line * 0.6));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(textPen);
        painter.drawText(QPointF(legendX + line * 1.2, legendY + metrics.ascent()), s.label);
        legendY += line;
    }

    // The plot: room on the left for the axis labels, below for the quarters.
    double max = 0;
    std::array<double, 4> employerTotals{};
    for (int q = 0; q < 4; ++q) {
        double employee = 0;
        for (const auto& s : data.segments) {
            const double v = std::max(Dollars(s.amounts[q]), 0.0);
            (s.employer ? employerTotals[q] : employee) += v;
        }
        max = std::max({max, employee, employerTotals[q], Dollars(data.gross[q])});
    }
    const double step = AxisStep(max);
    // Rounded up to whole steps: 9000 with a step of 5000 gives 10000. It is at least one step, so
    // that yOf does not divide by zero.
    const double top = std::max(step * std::ceil(max / step), step);
    const double axisWidth = metrics.horizontalAdvance(AxisLabel(top)) + line * 0.5;
    // The caption below the quarters, wrapped to the chart's width.
    const QString caption = QString::fromLatin1(kYearEndChartCaption);
    const QRectF captionBox = metrics.boundingRect(QRectF(0, 0, area.width(), 10 * line), Qt::TextWordWrap, caption);
    // The plot starts half a line below the top and the caption 1.4 lines below the plot, so of
    // the 2.2 lines taken off, 0.3 stay free under the caption.
    const QRectF plot(area.left() + axisWidth, area.top() + line * 0.5, legendX - line - area.left() - axisWidth,
                      area.height() - line * 2.2 - captionBox.height());
    // The legend is already painted by now, and the saved painter state has to be restored on this
    // way out too.
    if (plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    auto yOf = [&](double value) { return plot.bottom() - value / top * plot.height(); };
    // The half step of slack keeps rounding in v from losing the topmost line.
    for (double v = 0; v <= top + step / 2; v += step) {
        painter.setPen(gridPen);
        painter.drawLine(QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)));
        painter.setPen(textPen);
        const QString label = AxisLabel(v);
        painter.drawText(QPointF(plot.left() - metrics.horizontalAdvance(label) - line * 0.3,
                                 yOf(v) + metrics.ascent() / 2 - metrics.descent() / 2),
                         label);
    }

    // Four groups: the employee's bar (three fifths) and the employer's (one fifth).
    const double group = plot.width() / 4;
    for (int q = 0; q < 4; ++q) {
        // In parts of the group, the wide bar runs from 0.1 to 0.6 and the narrow one from 0.66 to
        // 0.88, which leaves a gap before the next quarter.
        const double x = plot.left() + group * q + group * 0.1;
        const double wide = group * 0.5;
        const double narrow = group * 0.22;
        double employee = 0, employer = 0;
        for (const auto& s : data.segments) {
            const double v = std::max(Dollars(s.amounts[q]), 0.0);
            if (v <= 0) continue;
            // base refers to the running height of the stack this series belongs to, so the
            // addition below raises only that stack: 700 and then 300 give bars from 0 to 700 and
            // from 700 to 1000.
            double& base = s.employer ? employer : employee;
            const double barX = s.employer ? x + wide + group * 0.06 : x;
            const QRectF bar(QPointF(barX, yOf(base + v)), QPointF(barX + (s.employer ? narrow : wide), yOf(base)));
            painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 0));
            painter.setBrush(s.color);
            painter.drawRect(bar);
            base += v;
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(textPen);
        const QString quarter = QStringLiteral("Q%1").arg(q + 1);
        painter.drawText(QPointF(x + wide / 2 - metrics.horizontalAdvance(quarter) / 2,
                                 plot.bottom() + metrics.ascent() + line * 0.2),
                         quarter);
        if (!data.gross[q].IsZero()) {
            const QString gross = QString::fromStdString(FormatWorksheetAmount(data.gross[q]));
            const double gx = x + wide / 2 - metrics.horizontalAdvance(gross) / 2;
            // The figure stands above whichever is higher, the stack or the gross pay, and starts
            // no further left than the plot, so that a long amount does not run into the axis
            // labels.
            painter.drawText(QPointF(std::max(gx, plot.left()), yOf(std::max(employee, Dollars(data.gross[q]))) -
                                                                     metrics.descent() - 1),
                             gross);
        }
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    painter.drawText(QRectF(area.left(), plot.bottom() + line * 1.4, area.width(), captionBox.height() + 1),
                     Qt::TextWordWrap, caption);
    painter.restore();
}

}  // namespace quillary::print
