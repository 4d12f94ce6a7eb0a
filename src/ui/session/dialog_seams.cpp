#include "ui/session/dialog_seams.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "core/data_files.h"
#include "core/dates.h"
#include "core/error.h"
#include "core/error_report.h"
#include "ui/dialogs/eic_overpayment_dialog.h"
#include "ui/dialogs/file_search_dialog.h"
#include "ui/dialogs/license_dialog.h"
#include "ui/dialogs/splash_screen.h"
#include "ui/dialogs/out_of_date_warning.h"
#include "ui/session/data_file_dialogs.h"
#include "ui/session/session.h"

namespace quillary::ui {

std::unique_ptr<QWidget> ShowSplashWindow() {
    const int ms = SplashMilliseconds();
    if (ms <= 0) return nullptr;
    auto splash = std::make_unique<SplashScreen>();
    splash->ShowFor(ms);
    return splash;
}

void ShowOutOfDateWarning(QWidget* parent) {
    OutOfDateWarning warning(CivilFromSerial(Today()).year, parent);
    warning.exec();
}

bool ShowDisclaimerWindow(QWidget* parent, Session& session) {
    LicenseDialog license(session.settings(), session.values().FirstRun, parent);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return license.exec() == QDialog::Accepted;
}

namespace {

// Find: the chosen pair becomes the current one when it reads. Otherwise the error says
// why and Retry lets the user choose again (the same file would fail the same way);
// giving up leaves the dialog open.
void SetFindHandler(FileSearchDialog& search, Session& session) {
    search.SetOpenHandler([&search, &session](const QString& first) {
        QString path = first;
        RetryingStep open;
        open.run = [&] { session.OpenChosenDataFile(path); };
        open.file = first.toStdString();
        open.beforeRetry = [&] {
            path = ChooseDataFileToOpen(&search, session.files(), session.prompt(), false, path);
            return !path.isEmpty();
        };
        return RunRetrying(session.prompt(), open).Done() && !session.values().DataFileMissing;
    });
}

// Keeps a copy of a file beside it, named with ".damaged" added; true when there was
// nothing to keep or the copy is there.
bool KeepDamagedCopy(const QString& path) {
    if (!QFileInfo::exists(path)) return true;
    const QString kept = path + QStringLiteral(".damaged");
    QFile::remove(kept);
    return QFile::copy(path, kept);
}

// Restores the backup pair in the place of the damaged one, after keeping the damaged
// files beside it. False (after saying why) when it could not.
bool RestoreBackup(Session& session) {
    const QString target = session.DataFilePath();
    const QString targetRegister = QString::fromStdString(RegisterFilePath(target.toStdString()).string());
    Prompt& prompt = session.prompt();
    if (!KeepDamagedCopy(target) || !KeepDamagedCopy(targetRegister)) {
        const std::string text = "Quillary could not keep a copy of the damaged file beside it ('" +
                                 target.toStdString() + ".damaged'), so the backup was not restored.  Nothing "
                                 "was changed.";
        prompt.Show({text, kDiskErrorTitle, Buttons::Ok, Icon::Exclamation, true});
        return false;
    }
    CommandResult result = RunReportingErrors(prompt, [&] { session.OpenChosenDataFile(Session::BackupDataFile()); });
    if (result) result = RunReportingErrors(prompt, [&] { session.SaveDataFileAs(target); });
    if (!result) {
        session.SetDataFilePath(target);
        return false;
    }
    const std::string done = "The backup copy has been restored to '" + target.toStdString() +
                             "'.  The damaged files were kept beside it with '.damaged' added to their names.";
    prompt.Show({done, kProgramTitle, Buttons::Ok, Icon::None, true});
    return true;
}

}  // namespace

void ShowDamagedFileDialog(Session& session, const QString& problem) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    FileSearchDialog search(session.DataFilePath(), session.files(), session.prompt());
    const bool withBackup = QFileInfo::exists(Session::BackupDataFile()) &&
                            QFileInfo(Session::BackupDataFile()) != QFileInfo(session.DataFilePath());
    search.ShowAsDamaged(problem, withBackup);
    SetFindHandler(search, session);
    search.SetBackupHandler([&session] { return RestoreBackup(session); });
    search.exec();
    if (search.outcome() == FileSearchDialog::Outcome::Exit) session.RequestEnd();
}

bool IsDamagedPairError(int number) {
    return number == kErrUnrecognizedFile || number == kErrRegisterFileMissing || number == kErrPastEndOfFile ||
           number == kErrTypeMismatch || number == kErrOverflow;
}

QString DamagedFileProblem(const QuillaryError& error) {
    const QString what = QString::fromStdString(error.what());
    if (error.Number() == kErrRegisterFileMissing) return QStringLiteral("cannot be opened: %1").arg(what);
    if (!IsDamagedPairError(error.Number())) return QStringLiteral("cannot be read (%1).").arg(what);
    return QStringLiteral("is damaged and cannot be read (%1).").arg(what);
}

void ShowFileSearchDialog(Session& session) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    FileSearchDialog search(session.DataFilePath(), session.files(), session.prompt());
    SetFindHandler(search, session);
    search.SetNewHandler([&session](const QString& path) {
        session.ClearDataFileMissing();
        return session.CreateNewDataFile(path);
    });
    search.exec();
    if (search.outcome() == FileSearchDialog::Outcome::Exit) {
        session.RequestEnd();
        return;
    }
    session.ClearDataFileMissing();
}

std::optional<bool> AskEicOverpaymentChoice(QWidget* parent) { return EicOverpaymentDialog::Ask(parent); }

void InstallProgramDialogs(Session& session) {
    session.dialogs.fileSearch = [&session] { ShowFileSearchDialog(session); };
    session.dialogs.disclaimer = [&session](QWidget* parent) { return ShowDisclaimerWindow(parent, session); };
}

}  // namespace quillary::ui
