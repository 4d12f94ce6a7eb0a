/*
 * Tests a count box's text and, when it fails, sends the user back to the box.
 */
#include "ui/setup/count_box.h"

#include <QLineEdit>

#include "core/error_report.h"
#include "core/setup_entries.h"
#include "core/prompt.h"

namespace quillary::ui {

bool IsCountBoxText(const QString& text) { return IsCountText(text.trimmed().toStdString()); }

bool CheckCountBox(QLineEdit* box, Prompt& prompt) {
    // A null box has nothing to check and passes.
    if (!box || IsCountBoxText(box->text())) return true;
    prompt.Beep();
    prompt.Show({kCountBoxMessage, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
    box->setFocus();
    box->selectAll();
    return false;
}

}  // namespace quillary::ui
