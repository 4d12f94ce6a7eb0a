/*
 * Holds the printer shared by the windows and carries out the quit question's answer.
 */
#include "ui/session/navigation.h"

#include <QPrinter>

#include "ui/session/session.h"

namespace quillary::ui {

Navigation::Navigation() = default;

Navigation::~Navigation() = default;

QPrinter& Navigation::printer() {
    // Built on first use; later calls return the same printer with its settings.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool ConfirmQuit(Session& session, const Navigation& navigation) {
    const Result<QuitStop> answer = session.ConfirmQuit();
    // Going back to the wizard does not itself decide the result returned.
    if (answer.detail == QuitStop::BackToWizard) navigation.ShowWizard();
    return answer.Done();
}

}  // namespace quillary::ui
