/*
 * Draws a horizontal header with an extra band above the column titles for the model's caption.
 * BandHeight steers the rest: it is one ordinary header height when the model is a
 * RegisterGridModel with a caption, and otherwise 0, which leaves a plain header. sizeHint adds
 * the band, paintSection keeps the titles below it, and paintEvent draws the caption into it last.
 */
#include "ui/register/caption_header_view.h"

#include <QPainter>
#include <QStyleOptionHeader>

#include "ui/register/register_models.h"

namespace quillary::ui {

CaptionHeaderView::CaptionHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
}

const RegisterGridModel* CaptionHeaderView::GridModel() const {
    return qobject_cast<const RegisterGridModel*>(model());
}

int CaptionHeaderView::BandHeight() const {
    const RegisterGridModel* m = GridModel();
    // This must ask the base class, since this class's sizeHint calls BandHeight and the two would
    // recurse without end. A base height of 24 gives a band of 24 and a header of 48.
    return m && !m->Caption().isEmpty() ? QHeaderView::sizeHint().height() : 0;
}

QSize CaptionHeaderView::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() + BandHeight());
    return size;
}

void CaptionHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QHeaderView::paintSection(painter, rect.adjusted(0, BandHeight(), 0, 0), logicalIndex);
}

void CaptionHeaderView::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    const RegisterGridModel* m = GridModel();
    const int band = BandHeight();
    if (!m || band == 0) return;
    // The caption spans every shown column from its first one.
    int left = -1, right = -1;
    for (int c = m->CaptionFirstColumn(); c < count(); ++c) {
        if (isSectionHidden(c) || sectionSize(c) == 0) continue;
        const int x = sectionViewportPosition(c);
        if (left < 0) left = x;
        right = x + sectionSize(c);
    }
    if (left < 0) return;
    QPainter painter(viewport());
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(left, 0, right - left, band);
    option.section = 0;
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.textAlignment = Qt::AlignCenter;
    style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
    QFont font = painter.font();
    // The caption takes the model's header font when there is one, otherwise the painter's.
    if (QVariant f = m->headerData(0, Qt::Horizontal, Qt::FontRole); f.canConvert<QFont>()) font = f.value<QFont>();
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(option.rect, Qt::AlignCenter, m->Caption());
}

}  // namespace quillary::ui
