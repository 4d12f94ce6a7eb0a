/*
 * Sets the font, alignment and text colour of a register cell just before it is painted. The base
 * class fills the option from the model first, so the settings made here win. The model's type
 * tells the caption grid from the register grids.
 */
#include "ui/register/register_cell_delegate.h"

#include "core/payroll_register.h"
#include "ui/register/register_models.h"

namespace quillary::ui {

void RegisterCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    QFont font(QStringLiteral("Arial"), 8);
    const auto* grid = qobject_cast<const RegisterGridModel*>(index.model());
    if (!grid) {
        // The caption grid above the current register.
        font.setBold(true);
        option->font = font;
        option->displayAlignment = Qt::AlignCenter;
        return;
    }
    const bool nameColumn = grid->Grid() == RegisterGrid::Quarter && index.column() == kQuarterNameColumn;
    font.setBold(nameColumn);
    option->font = font;
    if (nameColumn) option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    else if (index.column() == kColDate && grid->Grid() != RegisterGrid::Quarter)
        option->displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    else option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    // A row without a kind gives an invalid QVariant, which does not match. Selected cells are
    // normally painted in the palette's HighlightedText, not in this blue.
    if (index.data(EntryKindRole) == QVariant(static_cast<int>(kManualEntry))) {
        option->palette.setColor(QPalette::Text, Qt::blue);
    }
}

}  // namespace quillary::ui
