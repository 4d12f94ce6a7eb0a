#pragma once
// What the set-up window asks of the program around it: the run-wide flags, the
// data-file commands that choose or create files, the other windows, help and leaving.
// The program's session implements it; tests record the calls.

#include <cstdint>

namespace quillary {
struct SetupRecord;
struct StateOptions;
}  // namespace quillary

namespace quillary::ui {

enum class HelpRequest { Guide, Contents, Search, Window };

class SetupWindowHost {
public:
    virtual ~SetupWindowHost() = default;

    virtual bool FirstRun() const { return false; }
    virtual bool SampleMode() const { return false; }

    // The start-up settings of the run: the state list's remembered position, and
    // reading and writing the start-up section (written to the settings file at once).
    virtual std::int16_t StateRateIndex() const = 0;
    virtual void SetStateRateIndex(std::int16_t position) = 0;
    virtual void ReadStartupSettings() = 0;
    virtual void SaveStartupSettings() = 0;

    // File New: sets NewFileMode and creates the new pair, asking for its name; false
    // when cancelled or failed (the current file stays).
    virtual bool NewDataFile() { return false; }
    // File Open: asks for and loads a pair; false when cancelled or refused, with the
    // previous data file current again.
    virtual bool OpenDataFile() { return false; }
    virtual void SaveDataFileAs() {}
    // SaveDataFiles, reporting failures; false when the user gave up.
    virtual bool SaveDataFiles() { return true; }
    // The window's edits reach the payroll only through these (in memory; see WriteDataFiles).
    virtual void ApplySetupRecord(const SetupRecord& record) = 0;
    virtual void ApplyStateOptions(const StateOptions& options) = 0;
    // The employee's name, the state and the hourly rate are there.
    virtual bool CheckSetupComplete() = 0;
    // The set-up record changed: the engine writes the whole pair; false when it was not
    // written (the change stays in memory and goes with the next save).
    virtual bool WriteDataFiles() = 0;

    // "Are you sure you wish to quit Quillary?" (or the sample-mode question and its
    // return to the wizard); false when the program stays.
    virtual bool ConfirmQuit() { return false; }
    // Saves everything and ends the program; false when the program stays.
    virtual bool SaveAndExit() { return false; }

    virtual void ShowRegisterWindow() {}
    // Drops the register window so that it is built again from the new set-up.
    virtual void UnloadRegisterWindow() {}
    // False when the wizard could not be shown.
    virtual bool ShowWizard() { return false; }
    // While the sample file is open the Set Up Wizard empties DataFilePath.
    virtual void ForgetSampleFile() {}
    virtual void ShowAbout() {}
    virtual void ShowDisclaimer() {}
    virtual void ShowHelp(HelpRequest) {}
    virtual void CloseHelp() {}
};

}  // namespace quillary::ui
