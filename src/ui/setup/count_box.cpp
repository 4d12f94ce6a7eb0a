#include "ui/setup/count_box.h"

#include <QLineEdit>

#include "core/error_report.h"
#include "core/prompt.h"

namespace quillary::ui {

bool IsCountBoxText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return true;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    // Leading zeros may make the text long; its value must still fit.
    bool ok = false;
    const qlonglong value = t.size() <= 18 ? t.toLongLong(&ok) : 0;
    return ok && value <= 32767;
}

bool CheckCountBox(QLineEdit* box, Prompt& prompt) {
    if (!box || IsCountBoxText(box->text())) return true;
    prompt.Beep();
    prompt.Show({kCountBoxMessage, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
    box->setFocus();
    box->selectAll();
    return false;
}

}  // namespace quillary::ui
