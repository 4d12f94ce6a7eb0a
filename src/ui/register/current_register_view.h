#pragma once
// CurrentRegisterView: the register window's view of the current register.
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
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
    // The last row at or above `row` that holds an entry (the grid keeps empty rows below).
    int EntryRowAtOrAbove(int row) const {
        while (row > 0 && !model()->index(row, 0).data(HoldsFiguresRole).toBool()) --row;
        return row;
    }
    // Tab into the register: the keyboard's place shows as a frame around the grid and a
    // current row (the newest entry) that the arrow keys move from. Nothing is selected
    // and the boxes keep what was typed.
    void focusInEvent(QFocusEvent* e) override {
        // (The base class makes the top-left cell current when none is.)
        const bool tabbed = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
        const bool noneCurrent = !currentIndex().isValid();
        QTableView::focusInEvent(e);
        if (tabbed && noneCurrent && model() && model()->rowCount() > 0) {
            const QModelIndex newest = model()->index(EntryRowAtOrAbove(model()->rowCount() - 1), 0);
            selectionModel()->setCurrentIndex(newest, QItemSelectionModel::NoUpdate);
        }
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QTableView::focusOutEvent(e);
        viewport()->update();
    }
    void paintEvent(QPaintEvent* e) override {
        QTableView::paintEvent(e);
        if (!hasFocus()) return;
        QPainter painter(viewport());
        QPen pen(palette().color(QPalette::Highlight));
        pen.setWidth(2);
        painter.setPen(pen);
        painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
    }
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
            to = model()->index(EntryRowAtOrAbove(to.row()), to.column());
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
