/*
 * Selects a box's text at once on focus and again from the event loop, because the mouse press
 * that gave the focus would clear the first selection.
 */
#include "ui/setup/text_box_focus.h"

#include <QEvent>
#include <QTimer>

#include "core/setup_entries.h"
#include "core/prompt.h"
#include "ui/widgets/numbers_only_key_filter.h"

namespace quillary::ui {

bool TextBoxFocusWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            last_ = box;
            emit focused(box);
            QPointer<QLineEdit> guard(box);
            // The focus check leaves alone a box that lost the focus before the timer fired.
            QTimer::singleShot(0, box, [guard] {
                if (guard && guard->hasFocus()) guard->selectAll();
            });
            box->selectAll();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool IsNumericBoxText(const QString& text) { return IsPlainPositiveNumber(text.toStdString()); }

}  // namespace quillary::ui
