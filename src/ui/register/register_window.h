#pragma once
// The register window: the entry boxes of one pay period, the current, year-to-date
// and quarterly registers, and the commands on them. Thin: the payroll calculates,
// posts, deletes and saves; this window shows the grids and passes the commands on.
#include <QMainWindow>
#include <QPointer>

#include "ui/register/payment_entry_widget.h"
#include "ui/yearend/year_end_window.h"
#include "print/page_data.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolBar;
class QToolButton;

namespace quillary {
}

namespace quillary::ui {

class Navigation;

// The status line when a calculation's save found the file changed by another program
// and the user had it reloaded: the payment typed is not in the register.
inline constexpr const char* kNotPostedStatus =
    "The payment for %1 was not posted: %2 was changed by another program and has been reloaded";

class CaptionGridModel;
class EditCommands;
class HelpDesk;
class ManualUpdateWindow;
class PrintCommands;
class RegisterGridModel;
class Session;
struct AgreedRate;

class RegisterWindow : public QMainWindow {
    Q_OBJECT
public:
    // help: the program's help windows, which the Help menu, F1 and Quit reach.
    RegisterWindow(Session& session, HelpDesk& help, Navigation& navigation, QWidget* parent = nullptr);
    ~RegisterWindow() override;

    // The commands, one action each (menus, toolbar and right-click menu share them).
    struct Actions {
        QAction* open;
        QAction* saveAs;
        QAction* printPayStub;
        QAction* printQuarterly;
        QAction* previewPayStub;   // the stub in the print preview first
        QAction* previewQuarterly;
        QAction* yearEnd;  // "Year-End Summary..."
        QAction* exportPayStub;    // "Export Pay Stub as PDF..."
        QAction* exportQuarterly;  // "Export Quarterly Report as PDF..."
        QAction* quit;
        QAction* cut;
        QAction* copy;
        QAction* paste;
        QAction* undo;
        QAction* updateRegisters;
        QAction* deleteEntry;
        QAction* history;  // "History..."
        QAction* calculate;
        QAction* agreedNetPay;  // "Agreed Net Pay…"
        QAction* showCurrent;
        QAction* showYtd;
        QAction* showSetUp;
        QAction* guide;
        QAction* contents;
        QAction* searchContents;
        QAction* about;
        QAction* license;
        QAction* help;  // the toolbar's Help button
    };
    const Actions& actions() const { return actions_; }

    // The controls that printing and the other windows read.
    PaymentEntryWidget* paymentEntry() const { return paymentEntry_; }
    QLineEdit* regularHoursBox() const { return paymentEntry_->regularHoursBox(); }
    QLineEdit* overtimeHoursBox() const { return paymentEntry_->overtimeHoursBox(); }
    QLineEdit* payPeriodBox() const { return paymentEntry_->payPeriodBox(); }
    QLineEdit* checkDateBox() const { return paymentEntry_->checkDateBox(); }
    QLineEdit* checkNumberBox() const { return paymentEntry_->checkNumberBox(); }
    QRadioButton* payInCashOption() const { return paymentEntry_->payInCashOption(); }
    QRadioButton* payByCheckOption() const { return paymentEntry_->payByCheckOption(); }
    QLabel* checkDateLabel() const { return paymentEntry_->checkDateLabel(); }
    QLabel* programTitleLabel() const { return programTitleLabel_; }
    QLabel* quarterlyWarningLabel() const { return quarterlyWarningLabel_; }
    QPushButton* calculateButton() const { return calculateButton_; }
    QTableView* captionGrid() const { return captionGrid_; }
    QTableView* currentGrid() const { return currentGrid_; }
    QTableView* yearToDateGrid() const { return yearToDateGrid_; }
    QTableView* quarterGrid() const { return quarterGrid_; }
    QMenu* contextMenu() const { return contextMenu_; }
    QToolBar* toolbar() const { return toolbar_; }
    // The current grid rows (1 to n) the user selected.
    std::vector<int> SelectedRows() const;

    // Commands.
    void CalculateWithholding();
    void DeleteSelectedRows();
    void ShowRowDetails(int row);  // current grid row 1 to n
    void ShowQuarterReminder();
    void ShowRegisters(bool withWageGrids);
    void OpenCommand();
    void SaveAsCommand();
    void PrintPayStubCommand();
    // Opens the year-end summary window (or brings it to the front).
    void YearEndSummaryCommand();
    YearEndWindow* yearEndWindow() const { return yearEndWindow_; }
    // The printing and export commands (their dialogs can be answered by tests).
    PrintCommands& printCommands() { return *printCommands_; }
    // The Quit command: true when the program is being left.
    bool QuitCommand();
    // Renews everything that shows the current file (after a load).
    void LoadFromSession();

signals:
    // The program is to end (after a completed Quit); endAtOnce: nothing was saved.
    void leaving();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where a posting left the register: the payment is in it (saved or not), or it is not.
    enum class PostingResult { Posted, NotPosted };
    // Calculate Withholding, at the set-up's rate or at an agreed net pay's; the focus
    // goes where retyping mends a refusal.
    PostingResult PostPayPeriod(const AgreedRate* agreed);
    void BuildActions();
    void BuildMenus();
    void BuildToolbar();
    void BuildBody();
    void LayOutGrids();
    void ScrollAfterPosting();
    // After a posting: the new row in view, current and selected; the save confirmed.
    void ShowNewestRow();
    // The posting was dropped by a reload of the file: said so, and nothing chosen.
    void ShowNotPosted(const std::string& payPeriod);
    // The status line after a change was written: what was done, and to which file.
    void ShowStatus(const QString& done);
    // "the payment for 1/30/98 (check 104)": what row r (1 to n) of the register holds.
    QString DescribeEntry(int row) const;
    void SetPaymentMethod(bool cash);
    void FocusLastEntryBox();
    void ShowManualUpdate();
    void SetUpCommand();
    bool LeaveProgram();

    Session& session_;
    HelpDesk& help_;
    Navigation& navigation_;
    Actions actions_{};
    QToolBar* toolbar_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    PaymentEntryWidget* paymentEntry_ = nullptr;
    QLabel* showYearToDateLabel_ = nullptr;
    QLabel* showCurrentLabel_ = nullptr;
    QPushButton* showYearToDateButton_ = nullptr;
    QPushButton* showCurrentButton_ = nullptr;
    QToolButton* aboutButton_ = nullptr;
    QLabel* programTitleLabel_ = nullptr;
    QLabel* quarterlyWarningLabel_ = nullptr;
    QPushButton* calculateButton_ = nullptr;
    QTableView* captionGrid_ = nullptr;
    QTableView* currentGrid_ = nullptr;
    QTableView* yearToDateGrid_ = nullptr;
    QTableView* quarterGrid_ = nullptr;
    CaptionGridModel* captionModel_ = nullptr;
    RegisterGridModel* currentModel_ = nullptr;
    RegisterGridModel* ytdModel_ = nullptr;
    RegisterGridModel* quarterModel_ = nullptr;
    PrintCommands* printCommands_ = nullptr;
    EditCommands* editCommands_ = nullptr;
    QPointer<ManualUpdateWindow> manualUpdate_;
    QPointer<YearEndWindow> yearEndWindow_;
    bool leaving_ = false;
};

}  // namespace quillary::ui
