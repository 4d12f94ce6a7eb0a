#pragma once
// The file session of a run: the payroll of the open pair, the settings store, the values
// that live for the whole run, and the commands on the data files (open, new, save, back
// up, restore) and on leaving. Every window of the program works through one Session;
// the item models listen to its signals. Questions go through its Prompt, file dialogs
// through its FileDialogs. Moving between windows, the program's dialogs and the printer
// are the Navigation's (ui/session/navigation.h).
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/prompt.h"
#include "payroll/manual_entry.h"
#include "payroll/payroll.h"
#include "settings/settings_store.h"
#include "ui/session/load_errors.h"

class QWidget;

namespace quillary {
struct History;
}

namespace quillary::ui {

class FileDialogs;

// The values that live for the whole run (the current data file is the payroll's
// dataFilePath; CashOption is the set-up record's).
struct RunValues {
    QString PreviousDataFilePath;
    bool FirstRun = false;
    bool SampleMode = false;
    bool NewFileMode = false;
    bool DataFileMissing = false;
    bool QuitCancelled = false;
    bool OpenCancelled = false;
    bool ShowWageGrids = false;
    std::int16_t StateRateIndex = 0;
    // The user chose to end the program at once, saving nothing (the moved-file
    // dialog's Exit, or leaving before the first set-up was saved).
    bool EndRequested = false;
};

// Why Quit's question did not lead to leaving: the user said No, or (with the sample
// open) chose to go back to the set-up wizard.
enum class QuitStop { None, Stay, BackToWizard };

class Session : public QObject {
    Q_OBJECT
public:
    Session(Prompt& prompt, SettingsStore settings, FileDialogs& files, QObject* parent = nullptr);
    ~Session() override;

    // Windows read the payroll; they change it only through the session's commands.
    const Payroll& payroll() const { return payroll_; }
    SettingsStore& settings() { return settings_; }
    Prompt& prompt() { return *prompt_; }
    FileDialogs& files() { return *files_; }
    // The run's values are read here and changed only through the session's commands
    // and the setters below.
    const RunValues& values() const { return values_; }
    void SetFirstRun(bool firstRun) { values_.FirstRun = firstRun; }
    void LeaveSampleMode() { values_.SampleMode = false; }
    void SetShowWageGrids(bool show) { values_.ShowWageGrids = show; }
    void SetStateRateIndex(std::int16_t position) { values_.StateRateIndex = position; }
    // The moved-file dialog found or made a pair.
    void ClearDataFileMissing() { values_.DataFileMissing = false; }
    // The user chose to end the program at once.
    void RequestEnd() { values_.EndRequested = true; }
    // The moved-or-deleted dialog, opened when the pair to load is not there; it runs Find
    // and New on the session and returns when it closes (EndRequested is set when the
    // user chose Exit). Without one, the pair is just missing.
    void SetMissingFileSearch(std::function<void()> search) { missingFileSearch_ = std::move(search); }

    QString DataFilePath() const;
    void SetDataFilePath(const QString& path);
    bool CashOption() const { return payroll_.Setup().CashOption; }
    void SetCashOption(bool cash);

    // Start-up settings: "Cash Option", "Wage Grids", "StateRateIndex" into the run's
    // values; Save writes "Directory" (empty while the sample is open), "StateRateIndex",
    // "Cash Option", "Wage Grids" and "Version" and stores the file (raises QuillaryError).
    void ReadStartupSettings();
    void SaveStartupSettings();
    // Saves the settings file (raises QuillaryError).
    void SaveSettings();

    // The employee's name, the state and the hourly rate are there.
    bool CheckSetupComplete();
    bool SetupIncomplete() const { return payroll_.SetupIncomplete(); }

    // --- The data-file commands. Each raises QuillaryError on a failure after putting
    // --- the previous path back; a cancel sets OpenCancelled.
    // Loads the current pair (the sample's working copy in sample mode). A missing file
    // sets DataFileMissing (after the moved-file dialog) and loads nothing.
    void LoadDataFiles();
    void CheckDataFileExists();
    // Open: asks for a .qdf file over the window and loads it; nothing changes when the
    // pair cannot be read. A failure is put to the user, and Retry asks for the file again.
    // Refused when the user cancelled (OpenCancelled) or the file was gone (DataFileMissing).
    CommandResult OpenDataFile(QWidget* over);
    // Loads the chosen pair as the current one (the second half of Open).
    void OpenChosenDataFile(const QString& path);
    // New: asks for a name, replaces that pair with a blank one and loads it. Reports its
    // own failures through the error table; Refused when the user cancelled, and either
    // way OpenCancelled says nothing new was made.
    CommandResult NewDataFile(QWidget* over);
    // The second half of New: not Done (after saying why) when the pair could not be made.
    CommandResult CreateNewDataFile(const QString& path);
    // Save As: asks for a name. Returns the chosen path, empty when cancelled.
    QString ChooseSaveAsPath(QWidget* over);
    // Writes the pair under the path, makes it the current file and stores the settings,
    // asking through the error table while the user says retry; on a failure the open
    // pair stays the one it was.
    CommandResult SaveDataFileAs(const QString& path);
    // The copy of the pair in the per-user data folder; never reports anything.
    void WriteBackupFiles() noexcept;
    // Puts the backup pair there in the place of the current (damaged) pair and opens it
    // (Payroll::RestoreBackup), asking through the error table while the user says retry;
    // the detail names the copies of the damaged files kept beside it. A failure names the
    // file that failed; the current pair is then as it was.
    Result<QStringList> RestoreBackup(const QString& backupDataFile);
    // The sample pair: copied the first time from the delivered pair into the per-user
    // data folder, then opened in sample mode. False when it is missing (after saying so).
    bool OpenSampleFile();

    // --- Leaving the program.
    // Asks whether to quit (or, with the sample open, to go back to the wizard, which the
    // caller then shows). Done when the program should go on leaving; otherwise Refused,
    // with QuitCancelled set and the detail saying where to go.
    Result<QuitStop> ConfirmQuit();
    // Saves the pair, the settings and the backup. A failing save of the pair is reported
    // through the error table (Retry and Ignore run it again: the pair must be written);
    // giving up asks whether to leave without the latest changes (No: Refused, the
    // program stays). A failing save of the settings names the file and why: Retry,
    // Ignore (leave without them) or Abort (Failed: stay). The program leaves when the
    // result is Made(): Done, or NotSaved when it leaves without the pair written (also
    // before a first set-up was saved, with EndRequested).
    CommandResult SaveAndExit();
    // The last save of the pair was given up: the files do not hold what is shown.
    bool HasUnsavedChanges() const { return payroll_.SaveGivenUp(); }

    // Set-up changes from the set-up window and the wizard, kept in memory until the
    // next write of the pair.
    void ApplySetupRecord(const SetupRecord& record) { payroll_.ApplySetupRecord(record); }
    void ApplyStateOptions(const StateOptions& options) { payroll_.ApplyStateOptions(options); }
    // Loads the state options of the record's state from the settings store.
    void LoadStateOptions();
    // The wizard's first set-up: a blank record and register, no file yet.
    void StartBlankPayroll();

    // Writes the whole pair through the engine, reporting failures; not Done when it
    // was not written (given up, or refused and perhaps reloaded).
    CommandResult SaveDataFiles();

    // --- The register commands, announced to the windows. They move to no other window:
    // the caller shows the set-up window when the set-up is incomplete.
    CalcResult Calculate(const PaymentEntry& entry);
    // The same at the given hourly rate (an agreed net pay's); the set-up keeps its own
    // rate unless storeRate.
    CalcResult CalculateAtRate(const PaymentEntry& entry, Money rate, bool storeRate);
    CommandResult DeleteSelectedRows(std::vector<int> rows);
    // The manual update facility's entry, posted and saved by the engine.
    ManualResult PostManualEntry(const ManualEntry& entry);
    // Posts a payment the journal says was deleted again, as a manual entry.
    ManualResult RestoreDeletedPayment(const History& history, int seq, int index);
    // Lays the grids out again (headings, local columns, caption) from the record.
    void RefreshRegister(bool captionAfterOpen = false);

    // --- Where the files are.
    static QString DataFolder();                // per-user data folder, created owner-only
    static QString BackupDataFile();            // backup.qdf in the data folder
    static QString SampleWorkingFile();         // SampleFile.qdf in the data folder
    static QString DeliveredSampleFile();       // the sample pair delivered with the program

signals:
    // The register's rows, totals, headings or caption changed (the models reset).
    void registerChanged();
    // The current file changed (path or content): captions and entry boxes are renewed.
    void fileChanged();
    // The set-up record or the state options changed.
    void setupChanged();

private:
    void Announce(PayrollChange change);

    bool LeaveWithoutSaving();
    CommandResult SaveSettingsWhenLeaving(bool sample, bool pairSaved);

    Prompt* prompt_;
    FileDialogs* files_;
    SettingsStore settings_;
    Payroll payroll_;
    RunValues values_;
    std::function<void()> missingFileSearch_;
};

// "Quillary 98: " and the current data file.
void WriteCaption(QWidget* window, const Session& session);
// The window's middle on the screen's middle.
void CenterOnScreen(QWidget* window);

inline constexpr const char* kSettingsNotSavedAdvice =
    "Click Retry to try again, Ignore to quit without saving the window settings, or Abort to return to "
    "Quillary.";
// Follows the caption while the last save of the pair was given up.
inline constexpr const char* kUnsavedCaptionMark = " (not saved)";

inline constexpr const char* kQuitQuestion = "Are you sure you wish to quit Quillary?";
inline constexpr const char* kReturnToWizardQuestion = "Do you wish to return to the Set Up Wizard?";

}  // namespace quillary::ui
