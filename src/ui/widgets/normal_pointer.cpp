/*
 * Pushes an arrow on Qt's stack of override cursors when a watched dialog shows while an override
 * is up, and pops it when the dialog hides or the filter is destroyed.
 */
#include "ui/widgets/normal_pointer.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace quillary::ui {

namespace {

class NormalPointer : public QObject {
public:
    explicit NormalPointer(QWidget* dialog) : QObject(dialog) { dialog->installEventFilter(this); }
    ~NormalPointer() override { Restore(); }

    bool eventFilter(QObject*, QEvent* event) override {
        // pushed_ stops a second Show from adding another arrow, as only one is popped.
        if (event->type() == QEvent::Show && !pushed_ && QApplication::overrideCursor()) {
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            pushed_ = true;
        } else if (event->type() == QEvent::Hide) {
            Restore();
        }
        return false;
    }

private:
    void Restore() {
        if (!pushed_) return;
        QApplication::restoreOverrideCursor();
        pushed_ = false;
    }
    bool pushed_ = false;
};

}  // namespace

void KeepNormalPointer(QWidget* dialog) { new NormalPointer(dialog); }

}  // namespace quillary::ui
