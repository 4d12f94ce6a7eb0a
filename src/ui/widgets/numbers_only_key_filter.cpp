/*
 * Checks the first character a key press would type into a watched box and swallows the key, with
 * a beep and a message, unless that character is on a short list.
 */
#include "ui/widgets/numbers_only_key_filter.h"

#include <QKeyEvent>

#include "core/prompt.h"

namespace quillary::ui {

NumbersOnlyKeyFilter::NumbersOnlyKeyFilter(Prompt& prompt, QObject* parent) : QObject(parent), prompt_(&prompt) {}

bool NumbersOnlyKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Shortcuts and keys that type nothing are not characters.
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return false;
    }
    const QChar c = text.front();
    // isDigit() also accepts digits of other scripts; the limit of 128 leaves only 0 to 9.
    if (c.isDigit() && c.unicode() < 128) return false;
    if (c == QLatin1Char('.') || c == QLatin1Char('\b') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
        c == QLatin1Char('\n') || c == QChar(27)) {
        return false;
    }
    prompt_->Beep();
    ShowNumbersOnlyMessage(*prompt_);
    // True ends the event here, so the box does not receive the key.
    return true;
}

void ShowNumbersOnlyMessage(Prompt& prompt) {
    prompt.Show({kNumbersOnlyMessage, kNumbersOnlyTitle, Buttons::Ok, Icon::Exclamation, true});
}

}  // namespace quillary::ui
