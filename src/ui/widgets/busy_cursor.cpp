/*
 * Pairs one push of Qt's application-wide override cursor with one pop, with shown_ preventing a
 * second pop.
 */
#include "ui/widgets/busy_cursor.h"

#include <QApplication>

namespace quillary::ui {

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

BusyCursor::~BusyCursor() { Release(); }

void BusyCursor::Release() {
    if (!shown_) return;
    shown_ = false;
    QApplication::restoreOverrideCursor();
}

}  // namespace quillary::ui
