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
#include "ui/dialog_seams.h"
#include "ui/frm_registers.h"
#include "ui/session.h"
#include "ui/session_setup_host.h"
#include "ui/setup/setup_window.h"
#include "ui/wizard/frm_ql_wizard.h"

namespace quillary::app {

Program::Program(Prompt& prompt, ui::FileDialogs& files, SettingsStore settings, QObject* parent)
    : QObject(parent), session_(std::make_unique<ui::Session>(prompt, std::move(settings), files)) {
    dialogs.splash = &ui::ShowSplashWindow;
    dialogs.outOfDateWarning = &ui::ShowOutOfDateWarning;
    ui::InstallProgramDialogs(*session_);
    setUpHost_ = std::make_unique<ui::SessionSetupHost>(*session_);
    session_->windows.showSetUp = [this] {
        ui::SetupWindow* setUp = LoadSetUpWindow();
        setUp->Activate();
        setUp->show();
        setUp->raise();
        return true;
    };
    session_->windows.showWizard = [this] { return ShowWizard(); };
    session_->windows.closeSetUp = [this] { Unload(setUp_); };
    session_->windows.showRegisters = [this] {
        if (!registers_) CreateRegisters();
        registers_->show();
    };
}

Program::~Program() = default;

template <typename W>
void Program::Unload(std::unique_ptr<W>& window) {
    if (!window) return;
    window->hide();
    window.release()->deleteLater();
}

ui::SetupWindow* Program::LoadSetUpWindow() {
    if (!setUp_) {
        setUp_ = std::make_unique<ui::SetupWindow>(session_->payroll(), session_->settings(), session_->prompt(),
                                                   *setUpHost_);
    }
    return setUp_.get();
}

void Program::OpenWizard() {
    Unload(wizard_);
    ui::WizardHooks hooks;
    hooks.setUpWindow = [this] { return LoadSetUpWindow(); };
    hooks.unloadSetUpAndRegisters = [this] {
        Unload(setUp_);
        Unload(registers_);
    };
    // hooks.showHelp: the employer's guide plugs in here once the program has it.
    hooks.endProgram = [this] {
        const int code = 0;
        emit finished(code);
        QCoreApplication::exit(code);
    };
    wizard_ = std::make_unique<ui::frmQLWizard>(*session_, std::move(hooks));
    connect(wizard_.get(), &ui::frmQLWizard::unloaded, this, [this] { Unload(wizard_); });
}

bool Program::ShowWizard() {
    if (session_->values().FirstRun) {
        // Back from the sample: its windows go, and the wizard the user left is shown
        // again with what was typed.
        Unload(setUp_);
        Unload(registers_);
        if (!wizard_) OpenWizard();
    } else {
        if (registers_) registers_->hide();
        if (setUp_) setUp_->hide();
        OpenWizard();
    }
    HideSplash();
    wizard_->show();
    wizard_->raise();
    wizard_->activateWindow();
    return true;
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
    registers_ = std::make_unique<ui::frmRegisters>(*session_);
    connect(registers_.get(), &ui::frmRegisters::leaving, this, [this] {
        const int code = 0;
        emit finished(code);
        QCoreApplication::exit(code);
    });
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
    if (CivilFromSerial(Today()).year != 1998 && dialogs.outOfDateWarning) dialogs.outOfDateWarning(splash_.get());
    // 6.
    s.values().FirstRun = false;
    if (!s.DataFilePath().isEmpty()) return LoadAndShow();
    // 8. The first run: the disclaimer, then the wizard.
    s.values().FirstRun = true;
    if (s.dialogs.disclaimer && !s.dialogs.disclaimer(splash_.get())) return 0;
    if (s.windows.showWizard && s.windows.showWizard()) return std::nullopt;
    HideSplash();
    return 0;
}

std::optional<int> Program::LoadAndShow() {
    ui::Session& s = *session_;
    // 7.1 The disclaimer unless the user asked not to see it again.
    if (ReadLicenseAccepted(s.settings()) == false && s.dialogs.disclaimer && !s.dialogs.disclaimer(splash_.get())) {
        return 0;  // not agreed: the program ends at once
    }
    // 7.2 The load. A pair that cannot be read is reported; giving up offers the
    // moved-file dialog (Find, New, Exit) rather than running on an empty register that
    // the next save would write over the damaged file.
    for (;;) {
        int number = 0;
        const ui::StepResult result = ui::RunReportingErrors(s.prompt(), [&s] { s.LoadDataFiles(); }, &number);
        if (s.values().EndRequested) return 0;
        if (result == ui::StepResult::Done) break;
        if (result == ui::StepResult::Unrecognized) ShowUnrecognizedError(s.prompt(), number);
        if (!s.dialogs.fileSearch) return 0;
        QApplication::restoreOverrideCursor();
        s.dialogs.fileSearch();
        if (s.values().EndRequested) return 0;
        if (!s.values().DataFileMissing && !s.values().OpenCancelled) break;
    }
    if (s.values().EndRequested || s.DataFilePath().isEmpty()) return 0;
    // 7.3 - 7.5
    s.CheckSetupComplete();
    CreateRegisters();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // 7.6 An incomplete set-up goes to the set-up window first.
    if (s.SetupIncomplete()) {
        const bool shown = s.windows.showSetUp && s.windows.showSetUp();
        HideSplash();
        s.prompt().Show({kSetupIncompleteMessage, kProgramTitle, Buttons::Ok, Icon::Stop, true});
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
