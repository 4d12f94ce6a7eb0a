/*
 * Keeps one year's quarterly figures and draws them on demand: SetData stores them, puts the gross
 * pay into words for assistive tools and schedules a repaint, and paintEvent hands the stored
 * figures to the shared chart drawing.
 */
#include "ui/yearend/year_end_chart_widget.h"

#include <QPainter>

namespace quillary::ui {

YearEndChartWidget::YearEndChartWidget(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QString::fromLatin1(print::kYearEndChartTitle));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void YearEndChartWidget::SetData(print::YearEndChartData chart) {
    data_ = std::move(chart);
    // What the bars show, for those who cannot see them.
    QStringList quarters;
    // q counts from 0 to match the array and the text from 1: q = 2 reads gross[2] and says Q3.
    for (int q = 0; q < 4; ++q) {
        quarters << QStringLiteral("Q%1 gross pay %2").arg(q + 1).arg(
                        QString::fromStdString(FormatWorksheetAmount(data_.gross[static_cast<std::size_t>(q)])));
    }
    setAccessibleDescription(quarters.join(QStringLiteral("; ")));
    update();
}

QSize YearEndChartWidget::sizeHint() const { return {420, 220}; }

QSize YearEndChartWidget::minimumSizeHint() const {
    // Follows the font: a 16-pixel line gives 384 by 160.
    const int line = fontMetrics().height();
    return {line * 24, line * 10};
}

void YearEndChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), palette().base());
    const int margin = fontMetrics().height() / 2;
    print::DrawYearEndChart(painter, QRectF(rect().adjusted(margin, margin, -margin, -margin)), data_, font());
}

}  // namespace quillary::ui
