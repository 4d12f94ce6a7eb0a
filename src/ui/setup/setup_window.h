#pragma once
// SetupWindow: the set-up window of the current data file. Reads the payroll's set-up
// record, hands every change to its host (which has the engine write the whole pair),
// keeps the state options in the settings store, and hands over to the register window
// with Pay Now.
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/messages.h"
#include "ui/setup/setup_binder.h"
#include "ui/setup/setup_window_host.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace quillary {
class Payroll;
struct SetupRecord;
class Prompt;
class SettingsStore;
}  // namespace quillary

namespace quillary::ui {

class NumbersOnlyKeyFilter;
class StatePanel;
class TextBoxFocusWatcher;

inline constexpr const char* kNanniesNameRequired = "Your nanny's name is required!";
inline constexpr const char* kStateRequired = "You must enter a state!";
inline constexpr const char* kHourlyRateRequired = "You must enter an hourly rate!";
inline constexpr const char* kIdahoCaption = "Idaho requires you to withhold your Nanny's Income Tax.";

enum SetupTab : int { kTabEmployer = 0, kTabEmployee, kTabFederal, kTabState, kTabStateOptions, kTabPayment };

class SetupWindow : public QMainWindow {
    Q_OBJECT
public:
    SetupWindow(const Payroll& payroll, SettingsStore& store, Prompt& prompt, SetupWindowHost& host,
                QWidget* parent = nullptr);
    ~SetupWindow() override;

    // The window's operations.
    void CollectSetupFields();
    void ShowSetupFields();
    void ClearSetupFields();
    bool ValidateSetupTab();
    void WriteSetupRecord();
    void LoadStateOptions();
    void SaveStateOptions();
    void PlaceStatePanel();
    void FillStatePanel();
    void WriteCaption();

    // The commands.
    void PayNow();
    void FileNew();
    void FileOpen();
    void FileSaveAs();
    void FileQuit();
    void SetUpWizard();
    // Each time the window is shown again by the program.
    void Activate();

    QTabWidget* Tabs() const { return tabs_; }
    StatePanel* Panel(int position) const { return panels_.at(static_cast<std::size_t>(position)); }
    StatePanel* CurrentPanel() const;
    QLineEdit* LastTextBox() const;
    bool TabValid() const { return tabValid_; }
    QString StatusText() const;
    QString PanelState() const { return panelState_; }
    QPushButton* BackButton() const { return backButton_; }
    QPushButton* NextButton() const { return nextButton_; }
    QAction* Action(const char* name) const;

signals:
    // Pay Now passed and the register window was asked for.
    void payNowAccepted();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildActions();
    void BuildPages();
    QWidget* BuildParticularsPage(int first);
    QWidget* BuildFederalPage();
    QWidget* BuildStatePage();
    QWidget* BuildPaymentPage();
    QLineEdit* NumericBox(const char* name);
    void WatchTextBox(QLineEdit* box, bool numeric);

    bool ValidateTab(int tab);
    // The numeric boxes of the tab, and those of them that hold counts.
    std::vector<QLineEdit*> NumberBoxes(int tab) const;
    std::vector<QLineEdit*> CountBoxes(int tab) const;
    // The count boxes of the tab hold counts; the first that does not is named.
    bool CheckCountBoxes(int tab);
    void ShowStatusMessage(const QString& text);
    void ShowStatusTitle();
    void TakeFederalChoices();
    void OnTabChanged(int index);
    void AfterTabChange();
    void OnStateChosen(int position);
    void ApplyIdahoRule();
    void SetStateTabCaption();
    void SaveStartupSettingsNow();
    void SaveStore();
    void EditCommand(const std::function<void(QLineEdit*)>& command);
    void TakeStateNameFromList();
    int PositionForShow() const;

    // Read only: every change goes to the payroll through the host.
    void EditRecord(const std::function<void(SetupRecord&)>& change);
    void CollectInto(SetupRecord& s);

    const Payroll& payroll_;
    SettingsStore& store_;
    Prompt& prompt_;
    SetupWindowHost& host_;

    NumbersOnlyKeyFilter* numbersOnly_ = nullptr;
    TextBoxFocusWatcher* focusWatcher_ = nullptr;

    QTabWidget* tabs_ = nullptr;
    // The set-up fields' controls; the window keeps its own names for those it treats
    // by rules of its own.
    std::unique_ptr<SetupBinder> binder_;
    QCheckBox* advanceEicCheck_ = nullptr;
    QRadioButton* eicSingleOption_ = nullptr;
    QRadioButton* eicMarriedOneFilingOption_ = nullptr;
    QCheckBox* withholdStateCheck_ = nullptr;
    QComboBox* stateList_ = nullptr;
    QLineEdit* unemploymentRateBox_ = nullptr;
    QStackedWidget* panelStack_ = nullptr;
    std::vector<StatePanel*> panels_;
    std::vector<bool> panelFilled_;
    QLabel* aboutPicture_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QPushButton* payNowButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;

    bool tabValid_ = false;
    int currentTab_ = 0;
    bool switchingTabs_ = false;
    bool loading_ = true;
    QString panelState_;
};

}  // namespace quillary::ui
