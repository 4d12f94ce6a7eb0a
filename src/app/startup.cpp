#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

#include "core/dates.h"
#include "core/error.h"
#include "core/error_report.h"
#include "settings/startup_settings.h"
#include "ui/widgets/busy_cursor.h"
#include "ui/session/dialog_seams.h"
#include "ui/messages.h"
#include "ui/register/register_window.h"
#include "ui/help/help_guide.h"
#include "ui/help/help_desk.h"
#include "ui/session/navigation.h"
#include "ui/session/session.h"
#include "ui/setup/setup_window.h"
#include "ui/setup/setup_window_host.h"
#include "ui/wizard/setup_wizard.h"

namespace quillary::app {

void SetApplicationNames() { QCoreApplication::setApplicationName(QStringLiteral("Quillary")); }

// The set-up window's way to the session, the register window and the end of the program.
class Program::SetupHost : public ui::SetupWindowHost {
public:
    explicit SetupHost(Program& program) : p_(program) {}

    bool FirstRun() const override { return S().values().FirstRun; }
    bool SampleMode() const override { return S().values().SampleMode; }
    std::int16_t StateRateIndex() const override { return S().values().StateRateIndex; }
    void SetStateRateIndex(std::int16_t position) override { S().SetStateRateIndex(position); }
    void ReadStartupSettings() override { S().ReadStartupSettings(); }
    void SaveStartupSettings() override { S().SaveStartupSettings(); }

    bool NewDataFile() override {
        if (!S().NewDataFile(p_.setup_.get())) return false;
        p_.registersStale_ = true;
        return true;
    }
    bool OpenDataFile() override { return S().OpenDataFile(p_.setup_.get()).Done(); }
    void SaveDataFileAs() override {
        const QString path = S().ChooseSaveAsPath(p_.setup_.get());
        if (path.isEmpty()) return;
        ui::BusyCursor busy;
        S().SaveDataFileAs(path);
    }
    bool SaveDataFiles() override { return S().SaveDataFiles().Done(); }
    bool WriteDataFiles() override { return S().SaveDataFiles().Done(); }
    void ApplySetupRecord(const SetupRecord& record) override { S().ApplySetupRecord(record); }
    void ApplyStateOptions(const StateOptions& options) override { S().ApplyStateOptions(options); }
    bool CheckSetupComplete() override { return S().CheckSetupComplete(); }
    bool ConfirmQuit() override { return ui::ConfirmQuit(S(), *p_.navigation_); }
    bool SaveAndExit() override {
        if (!S().SaveAndExit().Made()) return false;
        p_.End(0);
        return true;
    }
    void ShowRegisterWindow() override { p_.ShowRegistersFromSetUp(); }
    void UnloadRegisterWindow() override { p_.registersStale_ = true; }
    bool ShowWizard() override { return p_.navigation_->ShowWizard(); }
    void ForgetSampleFile() override { S().SetDataFilePath({}); }
    void ShowAbout() override { p_.help_->ShowAbout(p_.setup_.get()); }
    void ShowDisclaimer() override {
        // Not agreeing ends the program at once, saving nothing, as from the register window.
        if (!p_.navigation_->Agreed(p_.setup_.get())) {
            S().RequestEnd();
            if (p_.setup_) p_.setup_->hide();
            p_.End(0);
        }
    }
    void ShowHelp(ui::HelpRequest request) override {
        switch (request) {
            case ui::HelpRequest::Guide: p_.help_->ShowTopic(ui::kGuideStartTopic); break;
            case ui::HelpRequest::Contents: p_.help_->ShowContents(); break;
            case ui::HelpRequest::Search: p_.help_->SearchContents(); break;
            case ui::HelpRequest::Window: p_.help_->ShowTopic(ui::kTopicSetupWindow); break;
        }
    }
    void CloseHelp() override { p_.help_->CloseHelp(); }

private:
    ui::Session& S() const { return *p_.session_; }

    Program& p_;
};

Program::Program(Prompt& prompt, ui::FileDialogs& files, SettingsStore settings, QObject* parent)
    : QObject(parent),
      help_(std::make_unique<ui::HelpDesk>()),
      session_(std::make_unique<ui::Session>(prompt, std::move(settings), files)),
      navigation_(std::make_unique<ui::Navigation>()) {
    dialogs.splash = &ui::ShowSplashWindow;
    dialogs.outOfDateWarning = &ui::ShowOutOfDateWarning;
    dialogs.damagedFile = [this](const QString& problem) { ui::ShowDamagedFileDialog(*session_, problem); };
    ui::InstallProgramDialogs(*session_, *navigation_);
    navigation_->showSetUp = [this] { return ShowSetUp(); };
    navigation_->showWizard = [this] { return ShowWizard(); };
    // After the register window opened another file the set-up window is made afresh.
    navigation_->closeSetUp = [this] {
        if (setup_ && !setup_->isVisible()) setup_.reset();
    };
    navigation_->showRegisters = [this] {
        if (!registers_) CreateRegisters();
        registers_->show();
    };
}

Program::~Program() = default;

ui::SetupWindow* Program::LoadSetUp() {
    ui::Session& s = *session_;
    if (!setupHost_) setupHost_ = std::make_unique<SetupHost>(*this);
    if (!setup_) setup_ = std::make_unique<ui::SetupWindow>(s.payroll(), s.settings(), s.prompt(), *setupHost_);
    return setup_.get();
}

template <typename W>
void Program::Unload(std::unique_ptr<W>& window) {
    if (!window) return;
    window->hide();
    window.release()->deleteLater();
}

void Program::OpenWizard() {
    Unload(wizard_);
    ui::WizardHooks hooks;
    hooks.setUpWindow = [this] { return LoadSetUp(); };
    hooks.unloadSetUpAndRegisters = [this] {
        Unload(setup_);
        Unload(registers_);
        registersStale_ = false;
    };
    hooks.showHelp = [this](int context) { help_->ShowTopic(context); };
    hooks.endProgram = [this] { End(0); };
    hooks.showRegisters = [this] { navigation_->ShowRegisters(); };
    wizard_ = std::make_unique<ui::SetupWizard>(*session_, std::move(hooks));
    connect(wizard_.get(), &ui::SetupWizard::unloaded, this, [this] { Unload(wizard_); });
}

bool Program::ShowWizard() {
    if (session_->values().FirstRun) {
        // Back from the sample: its windows go, and the wizard the user left is shown
        // again with what was typed.
        Unload(setup_);
        Unload(registers_);
        registersStale_ = false;
        if (!wizard_) OpenWizard();
    } else {
        if (registers_) registers_->hide();
        if (setup_) setup_->hide();
        OpenWizard();
    }
    HideSplash();
    wizard_->show();
    wizard_->raise();
    wizard_->activateWindow();
    return true;
}

bool Program::ShowSetUp() {
    const bool made = !setup_;
    LoadSetUp();
    const bool wasHidden = !setup_->isVisible();
    setup_->show();
    setup_->raise();
    setup_->activateWindow();
    if (wasHidden && !made) setup_->Activate();
    return true;
}

void Program::ShowRegistersFromSetUp() {
    // The register lays itself out again from the set-up (local columns, caption).
    session_->RefreshRegister();
    if (registers_ && registersStale_) registers_->LoadFromSession();
    registersStale_ = false;
    navigation_->ShowRegisters();
}

void Program::End(int exitCode) {
    emit finished(exitCode);
    QCoreApplication::exit(exitCode);
}

QString Program::LockFilePath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QStringLiteral("/quillary.lock");
}

void Program::HideSplash() {
    if (splash_) splash_->hide();
}

void Program::CreateRegisters() {
    registers_ = std::make_unique<ui::RegisterWindow>(*session_, *help_, *navigation_);
    connect(registers_.get(), &ui::RegisterWindow::leaving, this, [this] { End(0); });
}

std::optional<int> Program::Start() {
    ui::Session& s = *session_;
    // 1. The data file of the last run.
    s.SetDataFilePath(QString::fromStdString(ReadDataFilePath(s.settings())));
    // 2. The splash window, drawn while it waits.
    if (dialogs.splash) splash_ = dialogs.splash();
    // 3. Hourglass.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct NormalPointer {
        ~NormalPointer() {
            while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        }
    } normalPointerAtEnd;
    // 4. One copy at a time. The lock names its process, so a lock left by a crash is
    // taken over; it never goes stale by age while its copy runs.
    lock_ = std::make_unique<QLockFile>(LockFilePath());
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        if (lock_->error() == QLockFile::LockFailedError) {
            HideSplash();
            s.prompt().Show({kAlreadyLoaded, kAlreadyLoadedTitle, Buttons::Ok, Icon::Exclamation, true});
            lock_.reset();
            return 0;
        }
        // A runtime folder that cannot hold the lock does not stop the program.
    }
    // 5. The tax year.
    // The splash goes before each dialog of the start-up: it must never stand in front
    // of one, and a hidden window is no owner for it.
    if (CivilFromSerial(Today()).year != 1998 && dialogs.outOfDateWarning) {
        HideSplash();
        dialogs.outOfDateWarning(nullptr);
    }
    // 6.
    s.SetFirstRun(false);
    if (!s.DataFilePath().isEmpty()) return LoadAndShow();
    // 8. The first run: the disclaimer, then the wizard.
    s.SetFirstRun(true);
    HideSplash();
    if (!navigation_->Agreed(nullptr)) return 0;
    if (navigation_->ShowWizard()) return std::nullopt;
    HideSplash();
    return 0;
}

std::optional<int> Program::LoadAndShow() {
    ui::Session& s = *session_;
    // 7.1 The disclaimer unless the user asked not to see it again.
    if (ReadLicenseAccepted(s.settings()) == false && navigation_->disclaimer) {
        HideSplash();
        if (!navigation_->Agreed(nullptr)) return 0;  // not agreed: the program ends at once
    }
    // 7.2 The load. A file that is gone gets the moved-file dialog (inside the load). A
    // file that is there but cannot be read is never called gone: the damaged-file dialog
    // names it and offers the backup, another file or Exit, rather than running on an
    // empty register that the next save would write over it. Errors of access go
    // through the error table first, where Retry reads again.
    RetryingStep load;
    load.run = [&s] { s.LoadDataFiles(); };
    load.ask = [&](const QuillaryError& e) {
        if (ui::IsDamagedPairError(e.Number())) return Answer::Cancel;  // the dialog below says so
        HideSplash();
        return AskAboutFailure(s.prompt(), e);
    };
    const CommandResult loaded = RunRetrying(s.prompt(), load);
    if (s.values().EndRequested) return 0;
    if (!loaded) {
        HideSplash();
        QApplication::restoreOverrideCursor();
        if (!dialogs.damagedFile) return 0;
        dialogs.damagedFile(ui::DamagedFileProblem(QuillaryError(loaded.error, loaded.reason)));
        if (s.values().EndRequested) return 0;
    }
    if (s.values().EndRequested || s.DataFilePath().isEmpty()) return 0;
    // 7.3 - 7.5
    s.CheckSetupComplete();
    CreateRegisters();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // 7.6 An incomplete set-up goes to the set-up window first.
    if (s.SetupIncomplete()) {
        const bool shown = navigation_->ShowSetUp();
        HideSplash();
        s.prompt().Show({ui::kSetupIncompleteMessage, kProgramTitle, Buttons::Ok, Icon::Stop, true});
        if (!shown) return 0;
        return std::nullopt;
    }
    // 7.7
    registers_->show();
    HideSplash();
    registers_->update();
    return std::nullopt;
}

}  // namespace quillary::app
