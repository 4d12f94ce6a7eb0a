#pragma once
// SetupWizard: leads the employer through the set-up one question at a time. It edits
// the payroll's set-up record only on Finish, which saves the data files (naming a new
// pair on the first run) and hands over to the register window. For a state with
// options it borrows the set-up window's state tab as a dialog.
#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/product.h"
#include "core/setup_record.h"
#include "settings/settings_store.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace quillary::ui {

class Session;
class SetupBinder;
class SetupWindow;
class WizardPage;
class NumbersOnlyKeyFilter;
class TextBoxFocusWatcher;

inline constexpr const char* kWizardTitle = QUILLARY_PRODUCT_NAME " Set Up Wizard";
inline constexpr const char* kWizardNameRequired = "Your Nanny's name is required!";
inline constexpr const char* kWizardIdahoNote = "Idaho requires you to withhold state income tax.";
inline constexpr const char* kWizardExitFirstRun =
    "To run Quillary, you must complete the set up process.  Are you sure you wish to exit?";
inline constexpr const char* kWizardExitEditing =
    "If you have made any changes to your settings, they will not be saved!.  Do you still wish to exit?";

// What the wizard asks of the program around it.
struct WizardHooks {
    // The set-up window, loaded when it is not (for the state dialog and after Finish);
    // null when the program has none.
    std::function<SetupWindow*()> setUpWindow;
    // Unloads the set-up and register windows (they are made afresh from the new file).
    std::function<void()> unloadSetUpAndRegisters;
    // The employer's guide at a topic number. The help viewer plugs in here; until it
    // does, the program says the guide is not there.
    std::function<void(int context)> showHelp;
    // Ends the program (Exit on the first run).
    std::function<void()> endProgram;
    // Shows the register window (after Finish, Exit while editing, and the sample file).
    std::function<void()> showRegisters;
};

enum class WizardButton { Exit = 0, Back, Next, Finish };

class SetupWizard : public QDialog {
    Q_OBJECT
public:
    SetupWizard(Session& session, WizardHooks hooks, QWidget* parent = nullptr);
    ~SetupWizard() override;

    // The window's operations.
    void ShowWizardStep();
    bool StepIsShown(int step) const;
    bool ValidateWizardStep(int step);
    void EnterWizardStep(int step);
    void CollectWizardFields();
    void CollectInto(SetupRecord& s);
    void ShowWizardFields();

    // The commands of the buttons.
    void Next();
    void Back();
    void Finish();
    void Exit();
    void SampleFile();
    void Guide();

    int WizardStep() const { return wizardStep_; }
    bool EditingSetup() const { return editingSetup_; }
    int HelpContext() const { return helpContext_; }
    QPushButton* Button(WizardButton which) const { return stepButtons_[static_cast<std::size_t>(which)]; }
    QPushButton* GuideButton() const { return guideButton_; }
    // A control of the pages by name ("txtinfo5", "chkEIC", "cmbState", ...).
    QWidget* Control(const QString& name) const;
    QWidget* Page(int step) const;
    // What is drawn on a step's page (the red messages), empty when nothing.
    QString DrawnText(int step) const;

signals:
    // The wizard has been unloaded (Finish, or Exit while editing); the owner deletes it.
    void unloaded();

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    WizardPage* BuildPage(int step);
    WizardPage* StepPage(int step) const;
    void BuildButtons();
    void Draw(int step, const QString& text, int xTwips, int yTwips, bool bold);
    void ClearDrawing(int step);
    void OnParticularEdited();
    // Finish is offered by one rule, whatever the step (see FinishAllowed).
    bool FinishAllowed() const;
    void UpdateFinish();
    void OnStateChosen();
    void TakeStateName();
    bool CheckNumberBoxes(int step);
    void Unload();

    template <typename T>
    T* Find(const char* name) const {
        return qobject_cast<T*>(Control(QString::fromLatin1(name)));
    }

    Session& session_;
    WizardHooks hooks_;
    NumbersOnlyKeyFilter* numbersOnly_ = nullptr;
    TextBoxFocusWatcher* focusWatcher_ = nullptr;

    QStackedWidget* pages_ = nullptr;
    std::map<QString, QWidget*> controls_;
    std::unique_ptr<SetupBinder> binder_;  // the set-up fields of the pages
    std::array<QPushButton*, 4> stepButtons_{};
    QPushButton* guideButton_ = nullptr;
    QLabel* welcome_ = nullptr;
    QWidget* sampleBox_ = nullptr;

    int wizardStep_ = 1;
    bool editingSetup_ = false;
    int helpContext_ = 10;
    bool shownOnce_ = false;
    bool stateSeen_ = false;  // the state step was shown
    int keptStatePosition_ = -1;
    // What an Exit while editing puts back: the record and the settings as they were.
    SetupRecord keptSetup_;
    SettingsStore keptSettings_;
};

}  // namespace quillary::ui
