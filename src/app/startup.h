#pragma once
// The program from start to end: the start-up in its fixed order (settings, splash,
// single copy, tax year, disclaimer, load, first window) and the windows it creates.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "settings/settings_store.h"

class QLockFile;
class QWidget;

namespace quillary {
class Prompt;
}

namespace quillary::ui {
class FileDialogs;
class HelpDesk;
class Navigation;
class Session;
class SetupWindow;
class SetupWizard;
class RegisterWindow;
}  // namespace quillary::ui

namespace quillary::app {

inline constexpr const char* kAlreadyLoaded = "Sorry, Quillary is already loaded!";
inline constexpr const char* kAlreadyLoadedTitle = "The requested application is already open";

// The program's name for its settings and desktop entry. No display name is set: Qt would
// append it to every window title ("Quillary 98: file — Quillary 98"), and each window
// already carries the whole title it is meant to show.
void SetApplicationNames();

// The windows the start-up shows; the program's own by default, recorders in tests.
struct StartupDialogs {
    std::function<std::unique_ptr<QWidget>()> splash;
    std::function<void(QWidget* parent)> outOfDateWarning;
    // The data file is there but cannot be read; the words after its name in the message.
    // Sets the session's EndRequested when the user chose Exit.
    std::function<void(const QString& problem)> damagedFile;
};

class Program : public QObject {
    Q_OBJECT
public:
    Program(Prompt& prompt, ui::FileDialogs& files, SettingsStore settings, QObject* parent = nullptr);
    ~Program() override;

    ui::Session& session() { return *session_; }
    // Moving between this run's windows, its dialogs and its printer.
    ui::Navigation& navigation() { return *navigation_; }
    // The Help menus' windows (the guide's viewer, the About box) of this run.
    ui::HelpDesk& help() { return *help_; }
    ui::RegisterWindow* registers() const { return registers_.get(); }
    ui::SetupWindow* setUp() const { return setup_.get(); }
    ui::SetupWizard* wizard() const { return wizard_.get(); }
    StartupDialogs dialogs;

    // Runs the start-up. Returns the exit code when the program ended during it (second
    // copy, Exit in the moved-file dialog, a window that is not there), nullopt when a
    // window is showing and the event loop should run.
    std::optional<int> Start();

    // The lock that keeps a second copy from running, in the per-user runtime folder.
    static QString LockFilePath();

signals:
    // The program has ended (Quit completed, or ended at once).
    void finished(int exitCode);

private:
    std::optional<int> LoadAndShow();
    void CreateRegisters();
    void HideSplash();
    // The set-up window, made when first asked for and kept while the program runs.
    bool ShowSetUp();
    void ShowRegistersFromSetUp();
    void End(int exitCode);
    // The set-up window, made when first asked for, without showing it.
    ui::SetupWindow* LoadSetUp();
    bool ShowWizard();
    void OpenWizard();
    // Drops a window that may be on the call stack: it goes once its event is handled.
    template <typename W>
    static void Unload(std::unique_ptr<W>& window);

    // Made first and ended last: every window reaches it until the window goes.
    std::unique_ptr<ui::HelpDesk> help_;
    std::unique_ptr<ui::Session> session_;
    std::unique_ptr<ui::Navigation> navigation_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QWidget> splash_;
    std::unique_ptr<ui::RegisterWindow> registers_;
    class SetupHost;
    std::unique_ptr<SetupHost> setupHost_;
    std::unique_ptr<ui::SetupWindow> setup_;  // destroyed before the session it edits
    // The set-up changed the state or opened another file: the register window renews
    // itself from the session before it is shown again.
    bool registersStale_ = false;
    std::unique_ptr<ui::SetupWizard> wizard_;
};

}  // namespace quillary::app
