/*
 * Carries out the commands on the data-file pair and on leaving, between the windows and the
 * payroll engine. The engine holds the current path; a command that opens another file notes the
 * old path in values_, sets the new one and loads, and flags in values_ tell the caller how it
 * went. Failures of the main commands are put to the user by retrying helpers. Changes come back
 * through one listener and leave as Qt signals. LoadDataFiles reads the mode flags, so they must
 * be set before it runs.
 */
#include "ui/session/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

#include "core/data_files.h"
#include "core/error.h"
#include "core/error_report.h"
#include "core/product.h"
#include "payroll/journal_history.h"
#include "payroll/gross_up.h"
#include "payroll/payroll_settings.h"
#include "settings/startup_settings.h"
#include "settings/state_options.h"
#include "ui/session/data_file_dialogs.h"
#include "ui/session/delivered_files.h"
#include "ui/widgets/screen_units.h"

namespace quillary::ui {

namespace {

constexpr const char* kSampleMissing =
    "Your sample files (SampleFile.qdf and SampleFile.qrf) have been moved or renamed.  Please make sure that "
    "they are named correctly and located in your Quillary Application Directory.";
constexpr const char* kFirstSetupUnsaved = "You haven't saved your first 'setup'! Do you still wish to exit?";

std::filesystem::path ToPath(const QString& s) { return std::filesystem::path(s.toStdString()); }
QString FromPath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// A folder the user's data files can live in: created readable by its owner only. A
// folder that is already there is the user's and keeps the permissions it has.
void MakeOwnerOnlyFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace

// The prompt and the file dialogs are held by pointer and not owned, so both must outlive the
// session. The settings store is moved in and belongs to it.
Session::Session(Prompt& prompt, SettingsStore settings, FileDialogs& files, QObject* parent)
    : QObject(parent), prompt_(&prompt), files_(&files), settings_(std::move(settings)) {
    // The engine says what changed; the windows hear it as the session's signals.
    payroll_.AddListener([this](PayrollChange change) { Announce(change); });
}

Session::~Session() = default;

// One change can carry several flags, and each signal is tested on its own: Register with File
// emits registerChanged and then fileChanged, in that order.
void Session::Announce(PayrollChange change) {
    if (Has(change, PayrollChange::Setup | PayrollChange::Options)) emit setupChanged();
    if (Has(change, PayrollChange::Register)) emit registerChanged();
    if (Has(change, PayrollChange::File)) emit fileChanged();
}

QString Session::DataFilePath() const { return FromPath(payroll_.DataFilePath()); }

void Session::SetDataFilePath(const QString& path) { payroll_.SetDataFilePath(ToPath(path)); }

void Session::SetCashOption(bool cash) {
    SetupRecord record = payroll_.Setup();
    record.CashOption = cash;
    payroll_.ApplySetupRecord(record);
}

void Session::ReadStartupSettings() {
    StartupSettings s{DataFilePath().toStdString(), payroll_.Setup().CashOption, values_.ShowWageGrids,
                      values_.StateRateIndex};
    // The prefix is needed: inside the class the plain name finds the member, which takes no
    // arguments. The path in s is not used afterwards, so the current file stays the same.
    quillary::ReadStartupSettings(settings_, s);
    SetCashOption(s.CashOption);
    values_.ShowWageGrids = s.ShowWageGrids;
    values_.StateRateIndex = s.StateRateIndex;
}

void Session::SaveStartupSettings() {
    // The sample is never named as the current file.
    StartupSettings s{values_.SampleMode ? std::string() : DataFilePath().toStdString(), payroll_.Setup().CashOption,
                      values_.ShowWageGrids, values_.StateRateIndex};
    // Fills the store first and writes its file second; the other way round the file would hold
    // the old values.
    quillary::SaveStartupSettings(settings_, s);
    SaveSettings();
}

void Session::SaveSettings() {
    if (!settings_.File().empty()) MakeOwnerOnlyFolder(FromPath(settings_.File().parent_path()));
    settings_.Save();
}

bool Session::CheckSetupComplete() { return payroll_.CheckSetupComplete(); }

void Session::RefreshRegister(bool captionAfterOpen) {
    Payroll::ChangeBatch batch(payroll_);
    payroll_.ShowRegister(captionAfterOpen);  // announced by the engine
}

void Session::CheckDataFileExists() {
    values_.DataFileMissing = false;
    if (!DataFilePath().isEmpty() && QFileInfo::exists(DataFilePath())) return;
    // Raised before the search runs, because the search lowers it again (ClearDataFileMissing or
    // CreateNewDataFile) once there is a pair. Raised afterwards, it would make LoadDataFiles stop
    // on a pair that was found.
    values_.DataFileMissing = true;
    if (values_.SampleMode) {
        prompt_->Show({kSampleMissing, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
        SetDataFilePath({});
        return;
    }
    if (missingFileSearch_) missingFileSearch_();
}

void Session::LoadDataFiles() {
    Payroll::ChangeBatch batch(payroll_);
    if (values_.SampleMode) SetDataFilePath(SampleWorkingFile());
    if (!values_.NewFileMode) {
        CheckDataFileExists();
        if (values_.DataFileMissing || values_.EndRequested) return;
    }
    // The path is read again here, since the search in CheckDataFileExists may have switched to
    // another pair.
    payroll_.LoadDataFiles(payroll_.DataFilePath());  // nothing changes when it fails
    // A journal that could not be used is said once; the file itself opened.
    if (const std::string notice = payroll_.TakeJournalNotice(); !notice.empty()) {
        prompt_->Show({notice, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
    }
    LoadStateOptionsFrom(settings_, payroll_);  // the local columns follow the state's options
    if (values_.NewFileMode) CheckSetupComplete();
}

CommandResult Session::OpenDataFile(QWidget* over) {
    const CommandResult opened = RunReportingErrors(*prompt_, [&] {
        // Inside the step, so that each retry starts with the flag down.
        values_.OpenCancelled = false;
        values_.PreviousDataFilePath = DataFilePath();
        const QString chosen = ChooseDataFileToOpen(over, *files_, *prompt_, values_.SampleMode, DataFilePath());
        if (chosen.isEmpty()) {
            values_.OpenCancelled = true;
            return;
        }
        OpenChosenDataFile(chosen);
    });
    // A cancel and a missing file both end the step without an exception, so the helper calls it
    // done; here that becomes a refusal. On a cancel, chosen is empty, OpenCancelled goes up,
    // opened is true and the result is Refusal.
    if (opened && (values_.OpenCancelled || values_.DataFileMissing)) return CommandResult::Refusal();
    return opened;
}

void Session::OpenChosenDataFile(const QString& chosen) {
    Payroll::ChangeBatch batch(payroll_);
    values_.PreviousDataFilePath = DataFilePath();
    // The grids are not emptied first: the load replaces the payroll only when the whole
    // pair reads, so a damaged file leaves the open one as it was.
    SetDataFilePath(chosen);
    try {
        LoadDataFiles();
    } catch (...) {
        // The path was switched before the load, so a failed load has to switch it back; the
        // exception then goes on to the caller.
        SetDataFilePath(values_.PreviousDataFilePath);
        throw;
    }
    // A missing file raises nothing, so the catch above does not see it and the old path goes back
    // here.
    if (values_.DataFileMissing) SetDataFilePath(values_.PreviousDataFilePath);
}

CommandResult Session::NewDataFile(QWidget* over) {
    values_.NewFileMode = true;
    values_.OpenCancelled = false;
    const QString chosen = ChooseNewDataFile(over, *files_, *prompt_, DataFilePath());
    const CommandResult made = chosen.isEmpty() ? CommandResult::Refusal() : CreateNewDataFile(chosen);
    if (!made) values_.OpenCancelled = true;
    return made;
}

CommandResult Session::CreateNewDataFile(const QString& chosen) {
    Payroll::ChangeBatch batch(payroll_);
    values_.NewFileMode = true;
    values_.PreviousDataFilePath = DataFilePath();
    RetryingStep make;
    make.run = [&] { payroll_.NewFile(ToPath(chosen)); };
    make.file = ToPath(chosen);
    make.ask = [this](const QuillaryError& e) {
        const int number = e.Number();
        if (number == kErrPathNotFound) return Answer::Cancel;  // passed to the caller as a cancel
        const Answer answer = AskAboutFailure(*prompt_, e);
        // Without the pair there is nothing to go on with.
        const bool tableError = number != kErrFileAlreadyOpen && LookUpFileError(number).has_value();
        // A second message for numbers in the error table, shown when the user neither retries nor
        // ignores. Cancel on such a number gives both messages; kErrFileAlreadyOpen gives the
        // question alone, and so does Retry.
        if (tableError && answer != Answer::Retry && answer != Answer::Ignore) ShowUnrecoverableError(*prompt_, number);
        return answer;
    };
    const CommandResult made = RunRetrying(*prompt_, make);
    if (!made) return made;
    LoadStateOptionsFrom(settings_, payroll_);
    // Lets LoadDataFiles go on when this pair was made from the moved-file search: it tests the
    // flag as soon as the search returns.
    values_.DataFileMissing = false;
    CheckSetupComplete();
    return made;
}

QString Session::ChooseSaveAsPath(QWidget* over) {
    return ChooseSaveAsFile(over, *files_, *prompt_, DataFilePath());
}

CommandResult Session::SaveDataFileAs(const QString& path) {
    return RunReportingErrors(*prompt_, [&] {
        values_.PreviousDataFilePath = DataFilePath();
        payroll_.SaveAs(ToPath(path));  // the open pair stays when it fails; announced by the engine
        // Comes after SaveAs, since it stores the path that is current by then, the new one. A
        // retry repeats both steps, even when only the settings failed.
        SaveStartupSettings();
    });
}

// The catch-all is required by noexcept: an exception leaving this function would end the program.
void Session::WriteBackupFiles() noexcept {
    try {
        MakeOwnerOnlyFolder(DataFolder());
        payroll_.WriteBackup(ToPath(BackupDataFile()));
    } catch (...) {
        // The backup never reports anything.
    }
}

Result<QStringList> Session::RestoreBackup(const QString& backupDataFile) {
    Payroll::ChangeBatch batch(payroll_);
    QStringList names;
    const CommandResult restored = RunReportingErrors(*prompt_, [&] {
        // A retry runs the step again; without this the list could carry names from an earlier
        // attempt.
        names.clear();
        for (const auto& path : payroll_.RestoreBackup(ToPath(DataFilePath()), ToPath(backupDataFile))) {
            names << FromPath(path);
        }
    });
    if (restored) {
        LoadStateOptionsFrom(settings_, payroll_);  // the local columns follow the state's options
        CheckSetupComplete();
    }
    return {restored, names};
}

bool Session::OpenSampleFile() {
    const QString working = SampleWorkingFile();
    // The delivered pair is copied only when there is no working copy, so changes saved in the
    // sample are still there next time.
    if (!QFileInfo::exists(working)) {
        const QString delivered = DeliveredSampleFile();
        if (!delivered.isEmpty()) {
            MakeOwnerOnlyFolder(DataFolder());
            try {
                CopyDataFilePair(ToPath(delivered), ToPath(working));
            } catch (const QuillaryError&) {
                // Reported as missing by the load below.
            }
        }
    }
    // Set before the load, which reads it to pick the sample's path and, if the file is missing,
    // the sample's message.
    values_.SampleMode = true;
    values_.PreviousDataFilePath = DataFilePath();
    LoadDataFiles();
    if (values_.DataFileMissing) {
        values_.SampleMode = false;
        return false;
    }
    return true;
}

// The mode picks the question and then what Yes means. With the sample open, Yes leaves sample
// mode, empties the path and returns BackToWizard; otherwise Yes returns the default result and
// leaving goes on. An answer other than Yes returns Stay.
Result<QuitStop> Session::ConfirmQuit() {
    values_.QuitCancelled = false;
    const char* question = values_.SampleMode ? kReturnToWizardQuestion : kQuitQuestion;
    if (prompt_->Show({question, kProgramTitle, Buttons::YesNo, Icon::Question, true}) != Answer::Yes) {
        values_.QuitCancelled = true;
        return Result<QuitStop>::Refusal(QuitStop::Stay);
    }
    if (values_.SampleMode) {
        values_.QuitCancelled = true;
        values_.SampleMode = false;
        SetDataFilePath({});
        return Result<QuitStop>::Refusal(QuitStop::BackToWizard);
    }
    return {};
}

CommandResult Session::SaveAndExit() {
    // No path outside sample mode means the set-up has no file yet, so there is nothing to write
    // to: the user either stays or ends the program with nothing saved.
    if (!values_.SampleMode && DataFilePath().isEmpty()) {
        const MessageRequest ask{kFirstSetupUnsaved, std::string(kProgramTitle) + ":  Please Read This!",
                                 Buttons::YesNo, Icon::Question, true};
        if (prompt_->Show(ask) != Answer::Yes) return CommandResult::Refusal();
        values_.EndRequested = true;
        CommandResult unsaved;
        unsaved.status = Status::NotSaved;
        return unsaved;
    }
    const bool sample = values_.SampleMode;
    // 1. The pair. Giving up leaves the choice to the user: back to the program (where
    // Save As can put the pair elsewhere), or leave without the latest changes.
    CommandResult pair = RunReportingErrors(*prompt_, [this] { payroll_.SaveForLeaving(); });
    if (!pair) {
        if (!LeaveWithoutSaving()) return CommandResult::Refusal();
        // NotSaved still lets the program leave, and the steps below still run. Save given up,
        // then Yes, then settings written: the caller gets NotSaved from the last line.
        pair.status = Status::NotSaved;
    }
    // 2. The window settings. They are not the user's data: Ignore leaves without them.
    const CommandResult settings = SaveSettingsWhenLeaving(sample, pair.Done());
    if (!settings) return settings;
    // 3. The user's own backup is not replaced by the sample's; it never reports.
    if (!sample) WriteBackupFiles();
    return pair;
}

bool Session::LeaveWithoutSaving() {
    const std::string question = "Your latest changes could not be saved in '" + DataFilePath().toStdString() +
                                 "'.  Do you want to quit without saving them?";
    return prompt_->Show({question, kProgramTitle, Buttons::YesNo, Icon::Exclamation, true}) == Answer::Yes;
}

CommandResult Session::SaveSettingsWhenLeaving(bool sample, bool pairSaved) {
    RetryingStep save;
    save.run = [&] {
        // The next start is a first run again.
        if (sample) SetDataFilePath({});
        SaveStartupSettings();
    };
    save.file = settings_.File();
    // The window settings are not the user's data: Ignore leaves without them.
    save.ignorable = true;
    // Replaces the usual error question with one that fits leaving. If what() is "Disk full" and
    // pairSaved is true, the text is "Disk full.", a blank line, the sentence that the data files
    // have been saved, then the advice; with pairSaved false that sentence is left out.
    save.ask = [&](const QuillaryError& e) {
        const std::string text = std::string(e.what()) + ".\n\n" +
                                 (pairSaved ? "Your data files have been saved.  " : "") + kSettingsNotSavedAdvice;
        return prompt_->Show({text, kDiskErrorTitle, Buttons::AbortRetryIgnore, Icon::Exclamation, true});
    };
    return RunRetrying(*prompt_, save);
}

void Session::LoadStateOptions() {
    StateOptions options = payroll_.Options();
    quillary::LoadStateOptions(settings_, payroll_.Setup().StateName, options);
    payroll_.ApplyStateOptions(options);
}

void Session::StartBlankPayroll() { payroll_.StartBlank(); }

CommandResult Session::SaveDataFiles() {
    // A pair changed on disk may have been reloaded instead; the engine says so.
    return payroll_.SaveDataFilesReporting(*prompt_);
}

CalcResult Session::Calculate(const PaymentEntry& entry) { return payroll_.CalculateWithholding(entry, *prompt_); }

CalcResult Session::CalculateAtRate(const PaymentEntry& entry, Money rate, bool storeRate) {
    return CalculateWithholdingAtRate(payroll_, entry, rate, storeRate, *prompt_);
}

CommandResult Session::DeleteSelectedRows(std::vector<int> rows) {
    return payroll_.DeleteSelectedRows(std::move(rows), *prompt_);
}

ManualResult Session::PostManualEntry(const ManualEntry& entry) {
    return quillary::PostManualEntry(payroll_, entry, *prompt_);
}

ManualResult Session::RestoreDeletedPayment(const History& history, int seq, int index) {
    return quillary::RestoreDeletedPayment(payroll_, history, seq, index, *prompt_);
}

// Makes the folder on a call that finds it absent, so the path helpers that build on it can touch
// the disk too. The fallback under the home folder is used when Qt can name no place.
QString Session::DataFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.local/share/Quillary");
    MakeOwnerOnlyFolder(folder);
    return folder;
}

QString Session::BackupDataFile() { return DataFolder() + QStringLiteral("/backup.qdf"); }

QString Session::SampleWorkingFile() { return DataFolder() + QStringLiteral("/SampleFile.qdf"); }

QString Session::DeliveredSampleFile() {
    const QString sample = DeliveredFilesFolder() + QStringLiteral("/SampleFile.qdf");
    return QFileInfo::exists(sample) ? QFileInfo(sample).absoluteFilePath() : QString();
}

// With /data/pay.qdf open and its last save given up, the caption is the product name, a colon, a
// space, then "/data/pay.qdf (not saved)". The product macro must be a string literal, as it is
// joined to the literal after it when compiled.
void WriteCaption(QWidget* window, const Session& session) {
    QString caption = QStringLiteral(QUILLARY_PRODUCT_NAME ": ") + session.DataFilePath();
    if (session.HasUnsavedChanges()) caption += QLatin1String(kUnsavedCaptionMark);
    window->setWindowTitle(caption);
}

void CenterOnScreen(QWidget* window) { CenterWindowOnScreen(window); }

}  // namespace quillary::ui
