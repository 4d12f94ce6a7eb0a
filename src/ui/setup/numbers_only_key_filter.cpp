/*
 * Keeps number boxes to digits and points as the user types, selects a box's text when it gains
 * focus, and tests finished text for a plain unsigned number.
 */
#include "ui/setup/numbers_only_key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "core/convert.h"
#include "core/prompt.h"

namespace quillary::ui {

NumbersOnlyKeyFilter::NumbersOnlyKeyFilter(Prompt& prompt, QObject* parent) : QObject(parent), prompt_(prompt) {}

void NumbersOnlyKeyFilter::ShowMessage(Prompt& prompt) {
    prompt.Show({kNumbersOnlyMessage, kNumbersOnlyTitle, Buttons::Ok, Icon::Exclamation, true});
}

bool NumbersOnlyKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & Qt::ControlModifier) {
        switch (key->key()) {
            case Qt::Key_Z:
            case Qt::Key_X:
            case Qt::Key_C:
            case Qt::Key_V:
            case Qt::Key_A: return false;
            default: break;
        }
    }
    switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Delete: return false;
        default: break;
    }
    const QString text = key->text();
    if (text.isEmpty()) return false;  // arrows, Home, End, function keys, modifiers
    // isDigit also accepts digits of other scripts, such as U+0663 (1635), so the limit of 128
    // narrows it to 0 to 9.
    if (text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('.')) && text[0].unicode() < 128) {
        return false;
    }
    prompt_.Beep();
    ShowMessage(prompt_);
    // True stops the event here, so the box does not get the key.
    return true;
}

bool TextBoxFocusWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            last_ = box;
            emit focused(box);
            QPointer<QLineEdit> guard(box);
            // A mouse click gives focus first and then places the cursor, which drops the
            // selection made below; this second one runs once the event loop is reached again, if
            // the box still has focus.
            QTimer::singleShot(0, box, [guard] {
                if (guard && guard->hasFocus()) guard->selectAll();
            });
            box->selectAll();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool IsNumericBoxText(const QString& text) {
    const std::string s = text.toStdString();
    if (TrimBlanks(s).empty()) return true;
    auto value = TryStrictNumber(s);
    if (!value || *value < 0) return false;
    const auto trimmed = TrimBlanks(s);
    // "-0" is not below zero and "+5" is 5, so the value test alone would not stop either sign.
    return trimmed.front() != '-' && trimmed.front() != '+';
}

}  // namespace quillary::ui
