#pragma once
// A grid heading with a merged caption band above the column headings, as the
// year-to-date and quarterly registers show them.
#include <QHeaderView>

namespace quillary::ui {

class RegisterGridModel;

class CaptionHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit CaptionHeaderView(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    const RegisterGridModel* GridModel() const;
    int BandHeight() const;
};

}  // namespace quillary::ui
