#include "ui/setup/text_box_focus.h"

#include <QEvent>
#include <QTimer>

#include "core/convert.h"
#include "core/prompt.h"
#include "ui/widgets/numbers_only_key_filter.h"

namespace quillary::ui {

bool TextBoxFocusWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            last_ = box;
            emit focused(box);
            QPointer<QLineEdit> guard(box);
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
    return trimmed.front() != '-' && trimmed.front() != '+';
}

}  // namespace quillary::ui
