/*
 * Passes the set-up window's requests on to a Session, or to a Navigation for the register window
 * and the wizard. It holds no values of its own, so a change made through the host is read back
 * from the Session. Where the Session returns a result object, Done() or Made() reduces it to the
 * bool the window expects.
 */
#pragma once
// A set-up window host on a Session alone, for driving the set-up window and the wizard
// together in tests: the run-wide values, the data-file
// commands of the Session and the other windows of a Navigation.
#include <QApplication>

#include "core/error_report.h"
#include "ui/session/navigation.h"
#include "ui/session/session.h"
#include "ui/setup/setup_window_host.h"

namespace quillary::ui {

// Owns neither object: the Session and the Navigation must both outlive the host.
class SessionSetupHost : public SetupWindowHost {
public:
    SessionSetupHost(Session& session, Navigation& navigation) : session_(session), navigation_(navigation) {}

    bool FirstRun() const override { return session_.values().FirstRun; }
    bool SampleMode() const override { return session_.values().SampleMode; }
    std::int16_t StateRateIndex() const override { return session_.values().StateRateIndex; }
    void SetStateRateIndex(std::int16_t position) override { session_.SetStateRateIndex(position); }
    void ReadStartupSettings() override { session_.ReadStartupSettings(); }
    void SaveStartupSettings() override { session_.SaveStartupSettings(); }

    bool NewDataFile() override {
        // The window active at the time of the call is passed along, which is null when the
        // application has none active.
        return session_.NewDataFile(QApplication::activeWindow()).Done();
    }
    bool OpenDataFile() override {
        return session_.OpenDataFile(QApplication::activeWindow()).Done();
    }
    void SaveDataFileAs() override {
        const QString path = session_.ChooseSaveAsPath(QApplication::activeWindow());
        // An empty path means no file was chosen, so nothing is saved.
        if (path.isEmpty()) return;
        session_.SaveDataFileAs(path);
    }
    bool SaveDataFiles() override { return session_.SaveDataFiles().Done(); }
    // Ends in the same Session call as SaveDataFiles; the two requests do not differ here.
    bool WriteDataFiles() override { return session_.SaveDataFiles().Done(); }
    void ApplySetupRecord(const SetupRecord& record) override { session_.ApplySetupRecord(record); }
    void ApplyStateOptions(const StateOptions& options) override { session_.ApplyStateOptions(options); }
    bool CheckSetupComplete() override { return session_.CheckSetupComplete(); }
    // The ui:: is needed: the bare name would find this member, which takes no arguments, and hide
    // the free function.
    bool ConfirmQuit() override { return ui::ConfirmQuit(session_, navigation_); }
    bool SaveAndExit() override { return session_.SaveAndExit().Made(); }
    void ShowRegisterWindow() override { navigation_.ShowRegisters(); }
    bool ShowWizard() override { return navigation_.ShowWizard(); }
    void ForgetSampleFile() override { session_.SetDataFilePath({}); }

private:
    Session& session_;
    Navigation& navigation_;
};

}  // namespace quillary::ui
