#pragma once
// Moving between the program's windows, the program's own dialogs, and the printer of the
// run. The program (app::Program) fills the slots with its windows and dialogs; the
// windows call them; a test puts recorders in their place. The file session
// (ui::Session) knows nothing of windows: it opens, saves, backs up and restores.
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace quillary::ui {

class Session;

class Navigation {
public:
    Navigation();
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // The other windows. Each show returns false when it could not show its window (the
    // caller then stays where it is).
    std::function<bool()> showSetUp;
    std::function<void()> closeSetUp;  // drop the set-up window (it is made afresh when next shown)
    std::function<bool()> showWizard;
    std::function<void()> showRegisters;
    // The disclaimer, modal; it writes the "License" choice into the settings itself.
    // False when the user did not agree (the program then ends at once).
    std::function<bool(QWidget* parent)> disclaimer;

    bool ShowSetUp() const { return showSetUp && showSetUp(); }
    void CloseSetUp() const {
        if (closeSetUp) closeSetUp();
    }
    bool ShowWizard() const { return showWizard && showWizard(); }
    void ShowRegisters() const {
        if (showRegisters) showRegisters();
    }
    // True when the user agreed, or when there is no disclaimer to show.
    bool Agreed(QWidget* parent) const { return !disclaimer || disclaimer(parent); }

    // The printer of this run, made when first asked for: the printer dialog's choice stays
    // for every later stub and report, whichever window prints them.
    QPrinter& printer();

private:
    std::unique_ptr<QPrinter> printer_;
};

// Quit's question, and where it leads: true when the program should go on leaving. With
// the sample open, Yes goes back to the set-up wizard instead.
bool ConfirmQuit(Session& session, const Navigation& navigation);

}  // namespace quillary::ui
