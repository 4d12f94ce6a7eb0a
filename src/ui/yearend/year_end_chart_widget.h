#pragma once
// The year's quarters as a small bar chart in the year-end window; the same drawing as
// the printed summary's (print/year_end_chart.h).
#include <QWidget>

#include "print/year_end_chart.h"

namespace quillary::ui {

class YearEndChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit YearEndChartWidget(QWidget* parent = nullptr);

    void SetData(print::YearEndChartData chart);
    const print::YearEndChartData& Data() const { return data_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    print::YearEndChartData data_;
};

}  // namespace quillary::ui
