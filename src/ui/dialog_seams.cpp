#include "ui/dialog_seams.h"

#include <QMessageBox>

#include "ui/session.h"

namespace quillary::ui {

namespace {

// Until a dialog is part of the program, its place says so plainly.
void ShowMissing(QWidget* parent, const QString& what) {
    QMessageBox::information(parent, QStringLiteral("Quillary 98"),
                             what + QStringLiteral(" is not part of this build of Quillary yet."));
}

}  // namespace

std::unique_ptr<QWidget> ShowSplashWindow() { return nullptr; }

void ShowOutOfDateWarning(QWidget* parent) { ShowMissing(parent, QStringLiteral("The out-of-date warning")); }

void ShowDisclaimerWindow(QWidget* parent, Session&) { ShowMissing(parent, QStringLiteral("The disclaimer window")); }

void ShowFileSearchDialog(Session& session) {
    ShowMissing(nullptr, QStringLiteral("The dialog for a moved or deleted data file (") + session.DataFilePath() +
                             QStringLiteral(")"));
    session.values().EndRequested = true;
}

std::optional<bool> AskEicOverpaymentChoice(QWidget* parent) {
    ShowMissing(parent, QStringLiteral("The advance EIC overpayment dialog"));
    return std::nullopt;
}

void InstallProgramDialogs(Session& session) {
    session.dialogs.fileSearch = [&session] { ShowFileSearchDialog(session); };
    session.dialogs.disclaimer = [&session](QWidget* parent) { ShowDisclaimerWindow(parent, session); };
}

}  // namespace quillary::ui
