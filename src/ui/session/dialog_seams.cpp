/*
 * Builds each dialog on the stack or for its caller, connects it to the session through handlers,
 * and turns the way it closed into a result or a request to end the program. The two data-file
 * dialogs share one Find handler, which opens the chosen pair while the dialog is still up; they
 * differ in offering either a backup or a new file. Handlers hold references, so the session and
 * the dialog must outlive them.
 */
#include "ui/session/dialog_seams.h"

#include <QApplication>
#include <QStringList>

#include "core/data_files.h"
#include "core/dates.h"
#include "core/error.h"
#include "core/error_report.h"
#include "payroll/backup.h"
#include "ui/dialogs/eic_overpayment_dialog.h"
#include "ui/dialogs/file_search_dialog.h"
#include "ui/dialogs/license_dialog.h"
#include "ui/dialogs/splash_screen.h"
#include "ui/dialogs/out_of_date_warning.h"
#include "ui/session/navigation.h"
#include "ui/session/data_file_dialogs.h"
#include "ui/session/session.h"

namespace quillary::ui {

std::unique_ptr<QWidget> ShowSplashWindow() {
    const int ms = SplashMilliseconds();
    // The caller must accept a null pointer: with no wait, no window is built at all.
    if (ms <= 0) return nullptr;
    auto splash = std::make_unique<SplashScreen>();
    splash->ShowFor(ms);
    return splash;
}

void ShowOutOfDateWarning(QWidget* parent) {
    OutOfDateWarning warning(CivilFromSerial(Today()).year, parent);
    warning.exec();
}

// Override cursors form a stack, so they are popped until none is left; one pop could leave a busy
// pointer over the dialog. They are not put back afterwards.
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
        // The step reads path by reference, so a name chosen before a retry is the one opened
        // next.
        QString path = first;
        RetryingStep open;
        open.run = [&] { session.OpenChosenDataFile(path); };
        open.file = first.toStdString();
        open.beforeRetry = [&] {
            path = ChooseDataFileToOpen(&search, session.files(), session.prompt(), false, path);
            // Cancelling the file dialog leaves path empty; false reports that, so there is no
            // name to try again with.
            return !path.isEmpty();
        };
        // Finishing without an error is not enough: the session may still have the data file
        // marked as missing, and then the search has not succeeded.
        return RunRetrying(session.prompt(), open).Done() && !session.values().DataFileMissing;
    });
}

// Restores the backup pair in the place of the damaged one; the engine keeps the damaged
// files beside it first. False (after saying why) when it could not.
bool RestoreBackup(Session& session, const QString& backup) {
    const QString target = session.DataFilePath();
    Prompt& prompt = session.prompt();
    const Result<QStringList> result = session.RestoreBackup(backup);
    const QStringList& kept = result.detail;
    if (!result) {
        const std::string text = "The backup copy was not restored to '" + target.toStdString() + "' (" +
                                 result.reason + ").  The damaged files are still in their place, and every copy "
                                 "kept of them before is still there.";
        prompt.Show({text, kDiskErrorTitle, Buttons::Ok, Icon::Exclamation, true});
        return false;
    }
    std::string done = "The backup copy has been restored to '" + target.toStdString() + "'.";
    // The separator closes one quote and opens the next: two names a and b read as 'a' and 'b',
    // with the outer quotes coming from the text around the join.
    if (!kept.isEmpty()) {
        done += "  The damaged files were kept beside it as '" + kept.join(QStringLiteral("' and '")).toStdString() +
                "'.";
    }
    prompt.Show({done, kProgramTitle, Buttons::Ok, Icon::None, true});
    return true;
}

// "the backup copy of 'house.qdf' saved on 6/15/98", and whether it is older than the
// last save of the damaged file.
QString BackupOffer(const BackupInfo& backup, const QString& dataFilePath) {
    const QString of = backup.ofFile.empty() ? QStringLiteral("a file Quillary did not record")
                                             : QStringLiteral("'%1'").arg(QString::fromStdString(backup.ofFile.string()));
    QString offer = QStringLiteral("the backup copy of %1").arg(of);
    // A date of zero or less counts as unknown and is left out of the sentence.
    if (backup.date > 0) offer += QStringLiteral(" saved on %1").arg(QString::fromStdString(FormatDateShort(backup.date)));
    if (SavedSinceBackup(backup, dataFilePath.toStdString())) {
        offer += QStringLiteral(", which is older than the last save of this file");
    }
    return offer;
}

}  // namespace

void ShowDamagedFileDialog(Session& session, const QString& problem) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    FileSearchDialog search(session.DataFilePath(), session.files(), session.prompt());
    // This one optional decides whether a backup is offered, how it is described and which file
    // the handler restores, so the three cannot disagree.
    const auto backup = BackupToOffer(Session::BackupDataFile().toStdString(), session.DataFilePath().toStdString());
    search.ShowAsDamaged(problem, backup.has_value(), backup ? BackupOffer(*backup, session.DataFilePath()) : QString());
    SetFindHandler(search, session);
    const QString backupFile = backup ? QString::fromStdString(backup->dataFile.string()) : QString();
    // backupFile is captured by value; it is empty when there is no backup, in which case the
    // dialog was told not to offer one.
    search.SetBackupHandler([&session, backupFile] { return RestoreBackup(session, backupFile); });
    search.exec();
    // Exit only asks the session to end; the caller gets control back first.
    if (search.outcome() == FileSearchDialog::Outcome::Exit) session.RequestEnd();
}

// These numbers choose the wording in DamagedFileProblem; an error outside the list is reported as
// unreadable, without calling the file damaged.
bool IsDamagedPairError(int number) {
    return number == kErrUnrecognizedFile || number == kErrRegisterFileMissing || number == kErrPastEndOfFile ||
           number == kErrTypeMismatch || number == kErrOverflow;
}

QString DamagedFileProblem(const QuillaryError& error) {
    const QString what = QString::fromStdString(error.what());
    // This test must come first: the missing register file is also in IsDamagedPairError's list
    // and would otherwise be described as damage.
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
        return session.CreateNewDataFile(path).Done();
    });
    search.exec();
    // Leaving by Exit returns before the missing mark is cleared, so the mark stays as it was
    // while the program ends; closing in any other way clears it.
    if (search.outcome() == FileSearchDialog::Outcome::Exit) {
        session.RequestEnd();
        return;
    }
    session.ClearDataFileMissing();
}

std::optional<bool> AskEicOverpaymentChoice(QWidget* parent) { return EicOverpaymentDialog::Ask(parent); }

// Both slots keep a reference to the session, so it must live as long as either can be called.
void InstallProgramDialogs(Session& session, Navigation& navigation) {
    session.SetMissingFileSearch([&session] { ShowFileSearchDialog(session); });
    navigation.disclaimer = [&session](QWidget* parent) { return ShowDisclaimerWindow(parent, session); };
}

}  // namespace quillary::ui
