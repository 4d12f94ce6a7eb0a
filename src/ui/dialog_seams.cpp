/*
 * Builds the program's small dialogs, runs them and turns their outcome into return values or
 * session flags. The splash is handed to the caller as an owned window, while the warning and the
 * file search run modally and are gone on return. InstallProgramDialogs links the session to the
 * functions here through its dialog slots.
 */
#include "ui/dialog_seams.h"

#include <QApplication>

#include "core/dates.h"
#include "core/error_report.h"
#include "ui/frm_eic_overpay.h"
#include "ui/frm_file_search.h"
#include "ui/frm_license.h"
#include "ui/frm_splash.h"
#include "ui/frm_warning.h"
#include "ui/session.h"

namespace quillary::ui {

std::unique_ptr<QWidget> ShowSplashWindow() {
    const int ms = SplashMilliseconds();
    if (ms <= 0) return nullptr;
    auto splash = std::make_unique<frmSplash>();
    splash->ShowFor(ms);
    return splash;
}

void ShowOutOfDateWarning(QWidget* parent) {
    frmWarning warning(CivilFromSerial(Today()).year, parent);
    warning.exec();
}

bool ShowDisclaimerWindow(QWidget* parent, Session& session) {
    frmLicense license(session.settings(), session.values().FirstRun, parent);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return license.exec() == QDialog::Accepted;
}

void ShowFileSearchDialog(Session& session) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    frmFileSearch search(session.DataFilePath(), session.files(), session.prompt());
    // Find: the chosen pair becomes the current one when it reads; otherwise the error
    // table says why and the dialog stays.
    search.SetOpenHandler([&session](const QString& path) {
        int number = 0;
        const StepResult result =
            RunReportingErrors(session.prompt(), [&] { session.OpenChosenDataFile(path); }, &number);
        if (result == StepResult::Unrecognized) ShowUnrecognizedError(session.prompt(), number);
        // Both conditions are needed: the step may finish without an error and still leave the
        // file marked missing, and then the dialog stays open.
        return result == StepResult::Done && !session.values().DataFileMissing;
    });
    search.SetNewHandler([&session](const QString& path) {
        session.values().DataFileMissing = false;
        return session.CreateNewDataFile(path);
    });
    search.exec();
    // Exit leaves DataFileMissing as it is and asks the program to end; every other outcome clears
    // the flag.
    if (search.outcome() == frmFileSearch::Outcome::Exit) {
        session.values().EndRequested = true;
        return;
    }
    session.values().DataFileMissing = false;
}

std::optional<bool> AskEicOverpaymentChoice(QWidget* parent) { return frmEIC_Overpay::Ask(parent); }

void InstallProgramDialogs(Session& session) {
    // The slots belong to the session and refer back to it, so the session must stay at the same
    // address while they are in use.
    session.dialogs.fileSearch = [&session] { ShowFileSearchDialog(session); };
    session.dialogs.disclaimer = [&session](QWidget* parent) { return ShowDisclaimerWindow(parent, session); };
}

}  // namespace quillary::ui
