#pragma once
// How the register grids draw their cells: the grid's 8-point face, dates centred,
// amounts to the right, the quarter names bold on the left, entries made by hand in
// blue, the caption grid bold and centred. The models give the figures; this gives the
// look.
#include <QStyledItemDelegate>

namespace quillary::ui {

class RegisterCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Public so that a test sees the option a cell is drawn with.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace quillary::ui
