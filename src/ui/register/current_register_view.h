#pragma once
// CurrentRegisterView: the register window's view of the current register.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <functional>

#include "ui/register/register_models.h"

namespace quillary::ui {

// The current register. A row's details fill the entry boxes only when the user picks
// the row (a click, or a key that moves to another row); focus arriving by Tab or the
// register being renewed leaves what the user typed alone.
class CurrentRegisterView : public QTableView {
public:
    using QTableView::QTableView;
    std::function<void(int)> rowPicked;  // model row

protected:
    static bool PicksRow(const QKeyEvent* e) {
        switch (e->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: return true;
            case Qt::Key_Home:
            case Qt::Key_End: return (e->modifiers() & Qt::ControlModifier) != 0;
            default: return false;
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        QTableView::keyPressEvent(e);
        if (PicksRow(e) && currentIndex().isValid() && rowPicked) rowPicked(currentIndex().row());
    }
    void mousePressEvent(QMouseEvent* e) override {
        QTableView::mousePressEvent(e);
        const QModelIndex at = indexAt(e->position().toPoint());
        if (at.isValid() && e->button() == Qt::LeftButton && rowPicked) rowPicked(at.row());
    }
    // Ctrl+End goes to the newest entry, not to the empty rows kept below it.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        QModelIndex to = QTableView::moveCursor(action, modifiers);
        if (action == MoveEnd && (modifiers & Qt::ControlModifier) && to.isValid()) {
            int row = to.row();
            while (row > 0 && !model()->index(row, 0).data(HoldsFiguresRole).toBool()) --row;
            to = model()->index(row, to.column());
        }
        return to;
    }
    // Ctrl+Home and Ctrl+End pick the first or last row as the other moving keys do: a
    // moved-to row is a selected row, ready for Print Pay Stub.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override {
        const auto* key = event && event->type() == QEvent::KeyPress ? static_cast<const QKeyEvent*>(event) : nullptr;
        if (key && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
            key->modifiers() == Qt::ControlModifier) {
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        }
        return QTableView::selectionCommand(index, event);
    }
};
}  // namespace quillary::ui
