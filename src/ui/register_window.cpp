/*
 * Runs the payroll register window: it takes a pay period's hours, date and payment method, has
 * the session calculate and store the entry, and shows the result in linked grids. The constructor
 * builds actions, menus, toolbar and body in that order, then LoadFromSession fills them. Commands
 * read the boxes, call the session and act on its outcome by moving the focus, the selection or
 * the status line. Session signals bring the layout and caption up to date. Grid models count rows
 * from 0, while register rows passed to the session count from 1. Leaving goes through
 * LeaveProgram, which sets leaving_.
 */
#include "ui/register_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <set>

#include "core/convert.h"
#include "core/dates.h"
#include "core/error.h"
#include "core/error_report.h"
#include "core/format.h"
#include "ui/about_dialog.h"
#include "ui/agreed_net_pay_dialog.h"
#include "ui/busy_cursor.h"
#include "ui/caption_header_view.h"
#include "ui/edit_commands.h"
#include "ui/data_file_dialogs.h"
#include "ui/license_dialog.h"
#include "ui/help/help_guide.h"
#include "ui/help/help_viewer.h"
#include "ui/manual_update_window.h"
#include "ui/numbers_only_key_filter.h"
#include "ui/print_commands.h"
#include "ui/register_csv_export.h"
#include "ui/register_models.h"
#include "ui/session.h"
#include "ui/unsaved_state.h"
#include "ui/screen_units.h"
#include "ui/toolbar_icon.h"
#include "ui/year_end_window.h"

namespace quillary::ui {

namespace {

constexpr int kWindowWidth = 9480;
constexpr const char* kInstructions =
    "Enter the following information and then calculate your nanny's withholding taxes:";
constexpr const char* kStateSettingsReminder =
    "Before making additional calculations, please restore your state settings (Quillary Set Up Window).";
// Each 9 stands for a digit, the slashes are fixed, and the part after the semicolon makes "_" the
// sign for an unfilled place. A box with this mask never gives an empty text: unfilled, it still
// returns its slashes, which is why IsEmptyDateBox is asked instead of isEmpty().
constexpr const char* kDateMask = "99/99/99;_";

QString Text(const std::string& s) { return QString::fromStdString(s); }

QFont Arial(double points, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The current register. A row's details fill the entry boxes only when the user picks
// the row (a click, or a key that moves to another row); focus arriving by Tab or the
// register being renewed leaves what the user typed alone.
class CurrentRegisterView : public QTableView {
public:
    using QTableView::QTableView;
    // Called with the row the user picked. It may be unset, so both callers test it first. The
    // window assigns it in BuildBody.
    std::function<void(int)> rowPicked;  // model row

protected:
    // Tells which keys move between rows. Home and End on their own move within a row, so they
    // count only together with Ctrl, when they go to the first or last row.
    static bool PicksRow(const QKeyEvent* e) {
        switch (e->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: return true;
            case Qt::Key_Home:
            case Qt::Key_End: return (e->modifiers() & Qt::ControlModifier) != 0;
            default: return false;
        }
    }
    // The base class handles the key first, so currentIndex() is already the row moved to. A key
    // that cannot move further still reports: Up on the first row picks row 0 again.
    void keyPressEvent(QKeyEvent* e) override {
        QTableView::keyPressEvent(e);
        if (PicksRow(e) && currentIndex().isValid() && rowPicked) rowPicked(currentIndex().row());
    }
    // Only the left button picks a row. A right click opens the context menu and must not
    // overwrite what is typed in the entry boxes, and a click below the last row has no valid
    // index.
    void mousePressEvent(QMouseEvent* e) override {
        QTableView::mousePressEvent(e);
        const QModelIndex at = indexAt(e->position().toPoint());
        if (at.isValid() && e->button() == Qt::LeftButton && rowPicked) rowPicked(at.row());
    }
    // Ctrl+End goes to the newest entry, not to the empty rows kept below it.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        QModelIndex to = QTableView::moveCursor(action, modifiers);
        if (action == MoveEnd && (modifiers & Qt::ControlModifier) && to.isValid()) {
            // Walks up from the last row until column 0 holds text. With 20 rows in the model and
            // 7 entries it goes from row 19 to row 6. If no row has text it stops at row 0, and
            // the column chosen by the base class is kept.
            int row = to.row();
            while (row > 0 && model()->index(row, 0).data().toString().isEmpty()) --row;
            to = model()->index(row, to.column());
        }
        return to;
    }
    // Ctrl+Home and Ctrl+End pick the first or last row as the other moving keys do: a
    // moved-to row is a selected row, ready for Print Pay Stub.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override {
        // Qt may ask without an event, so the pointer is tested before its type, and the cast is
        // made only for a key press.
        const auto* key = event && event->type() == QEvent::KeyPress ? static_cast<const QKeyEvent*>(event) : nullptr;
        // The modifiers are compared for equality: Ctrl+Shift+End does not match and keeps the
        // table's usual extending of the selection.
        if (key && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
            key->modifiers() == Qt::ControlModifier) {
            // In an extended selection Ctrl with a moving key normally moves the current cell and
            // leaves the selection as it was. These flags replace the selection with the whole row
            // moved to.
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        }
        return QTableView::selectionCommand(index, event);
    }
};

// A date box's text as "mm/dd/yy", or empty when the cell holds no date.
QString CheckDateText(const std::string& cell) {
    // Blank cells are sorted out before parsing. A cell that does not parse also gives an empty
    // text, so the caller can put the result straight into the box.
    if (TrimBlanks(cell).empty()) return {};
    auto serial = ParseDate(cell);
    if (!serial) return {};
    const std::string text = FormatDateLong(*serial);
    return text == "12/30/99" ? QString() : Text(text);
}

}  // namespace

// The order of the calls is a rule. BuildBody hands the number boxes to numbersOnly_ and connects
// the About button to an action, menus and toolbar need the actions, and LoadFromSession needs all
// the widgets. The session is held by reference and has to outlive the window.
RegisterWindow::RegisterWindow(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("registerWindow"));
    setAccessibleName(QStringLiteral("Quillary 98"));
    // The window's size is fixed to its contents in BuildBody, so there is nothing for a maximize
    // button to do.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFont(Arial(8));
    setAutoFillBackground(true);
    numbersOnly_ = new NumbersOnlyKeyFilter(session.prompt(), this);
    BuildActions();
    BuildMenus();
    BuildToolbar();
    BuildBody();
    statusBar()->setSizeGripEnabled(false);
    // A changed register can change which columns are shown, so the grids are measured again each
    // time. Slots run in the order they were connected: the layout comes first, then the save
    // state.
    connect(&session_, &Session::registerChanged, this, &RegisterWindow::LayOutGrids);
    connect(&session_, &Session::registerChanged, this, [this] { ShowSaveState(this, session_); });
    connect(&session_, &Session::fileChanged, this, [this] {
        WriteCaption(this, session_);
        // Open and Save As are not offered while the sample is open.
        actions_.open->setEnabled(!session_.values().SampleMode);
        actions_.saveAs->setEnabled(!session_.values().SampleMode);
    });
    // Done last, and directly: the signals connected above cannot have reached this window for a
    // file that was already open before it was made.
    LoadFromSession();
}

// Actions, models, views and helpers are children of the window or of its body, so Qt frees them
// and nothing needs deleting here.
RegisterWindow::~RegisterWindow() = default;

// Fills actions_ and connects each command. Commands with steps of their own are member functions;
// short ones are lambdas with the window as context, so they are disconnected when the window
// goes.
void RegisterWindow::BuildActions() {
    auto make = [this](const QString& text, const char* iconName, const QString& iconText, const QString& tip,
                       const QKeySequence& key = {}) {
        auto* a = new QAction(ToolbarIcon(QString::fromLatin1(iconName)), text, this);
        if (!iconText.isEmpty()) a->setIconText(iconText);
        a->setToolTip(tip.isEmpty() ? QString(text).remove(QLatin1Char('&')) : tip);
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    Actions& a = actions_;
    a.open = make(QStringLiteral("&Open"), "open", QStringLiteral("Open"), QStringLiteral("Open File"),
                  QKeySequence(Qt::CTRL | Qt::Key_O));
    a.saveAs = make(QStringLiteral("&Save As"), "save", QStringLiteral("Save As"), QStringLiteral("Save As"));
    a.printPayStub = make(QStringLiteral("&Print Pay Stub"), "print", QStringLiteral("Print"),
                          QStringLiteral("Print Pay Stub"), QKeySequence(Qt::CTRL | Qt::Key_P));
    a.printQuarterly = make(QStringLiteral("P&rint Quarterly Report"), "print", {}, {});
    // The first letter of the shared text is replaced by "&Y" to give it an access key. The text
    // therefore has to start with Y.
    a.yearEnd = make(QStringLiteral("&Y") + QString::fromLatin1(kYearEndMenuText).mid(1), "", {}, {});
    a.exportPayStub = make(QStringLiteral("&Export Pay Stub as PDF..."), "", {}, {});
    a.exportQuarterly = make(QStringLiteral("Export Quarterly Report as P&DF..."), "", {}, {});
    a.quit = make(QStringLiteral("&Quit"), "exit", QStringLiteral("Exit"), QStringLiteral("Save and Exit"));
    // The clipboard commands act on the focused box.
    editCommands_ = new EditCommands(this);
    auto decorate = [](QAction* action, const char* iconName, const QString& iconText) {
        action->setIcon(ToolbarIcon(QString::fromLatin1(iconName)));
        action->setIconText(iconText);
        action->setToolTip(iconText);
        return action;
    };
    // These actions act on whichever box has the focus, so their toolbar buttons need the focus to
    // be in a box before they run. BuildToolbar takes care of that.
    a.cut = decorate(editCommands_->CutAction(), "cut", QStringLiteral("Cut"));
    a.copy = decorate(editCommands_->CopyAction(), "copy", QStringLiteral("Copy"));
    a.paste = decorate(editCommands_->PasteAction(), "paste", QStringLiteral("Paste"));
    a.undo = decorate(editCommands_->UndoAction(), "undo", QStringLiteral("Undo"));
    // Every menu item has its own access key.
    a.cut->setText(QStringLiteral("Cu&t"));
    a.copy->setText(QStringLiteral("&Copy"));
    a.paste->setText(QStringLiteral("&Paste"));
    a.undo->setText(QStringLiteral("&Undo"));
    a.updateRegisters = make(QStringLiteral("Update &Registers"), "", {}, {});
    a.deleteEntry = make(QStringLiteral("&Delete Entry"), "delete", QStringLiteral("Delete"),
                         QStringLiteral("Delete Entry"));
    a.calculate = make(QStringLiteral("Calculate &Withholding"), "calculate", QStringLiteral("Calculate"),
                       QStringLiteral("Calculate Withholding"), QKeySequence(Qt::CTRL | Qt::Key_L));
    a.agreedNetPay = make(QString::fromUtf8(kAgreedNetPayMenuText), "", {}, {});
    a.showCurrent = make(QStringLiteral("Show &Current Register Only"), "", {}, {});
    a.showYtd = make(QStringLiteral("Show &YTD and Quarterly Registers"), "", {}, {});
    a.showSetUp = make(QStringLiteral("Show &Set Up"), "setup", QStringLiteral("Set Up"),
                       QStringLiteral("Show Set Up"));
    a.guide = make(QStringLiteral("&The Quillary Employer's Guide"), "", {}, {});
    a.contents = make(QStringLiteral("&Contents"), "", {}, {});
    a.searchContents = make(QStringLiteral("&Search Contents"), "", {}, {});
    a.about = make(QStringLiteral("&About Quillary"), "", {}, {});
    a.license = make(QStringLiteral("Corvane &License"), "", {}, {});
    a.help = make(QStringLiteral("Help"), "help", QStringLiteral("Help"), {});
    // Edit shortcuts belong to the focused box while one has the focus.
    for (QAction* edit : {a.cut, a.copy, a.paste, a.undo}) edit->setShortcutContext(Qt::WidgetShortcut);

    connect(a.open, &QAction::triggered, this, &RegisterWindow::OpenCommand);
    connect(a.saveAs, &QAction::triggered, this, &RegisterWindow::SaveAsCommand);
    connect(a.printPayStub, &QAction::triggered, this, &RegisterWindow::PrintPayStubCommand);
    connect(a.yearEnd, &QAction::triggered, this, &RegisterWindow::YearEndSummaryCommand);
    // Holds the pay stub and quarterly report commands. The window passes in the selected rows and
    // the check details, because it alone knows the grid and the boxes.
    printCommands_ = new PrintCommands(session_.payroll(), session_.prompt(), this);
    connect(a.printQuarterly, &QAction::triggered, this, [this] { printCommands_->ShowQuarterlyReportDialog(); });
    connect(a.exportPayStub, &QAction::triggered, this,
            [this] { printCommands_->ExportPayStub(SelectedRows(), CheckBoxes()); });
    connect(a.exportQuarterly, &QAction::triggered, this,
            [this] { printCommands_->ShowExportQuarterlyReportDialog(); });
    connect(a.quit, &QAction::triggered, this, &RegisterWindow::QuitCommand);
    connect(a.updateRegisters, &QAction::triggered, this, &RegisterWindow::ShowManualUpdate);
    connect(a.deleteEntry, &QAction::triggered, this, [this] {
        FocusLastEntryBox();
        DeleteSelectedRows();
    });
    connect(a.calculate, &QAction::triggered, this, &RegisterWindow::CalculateWithholding);
    connect(a.agreedNetPay, &QAction::triggered, this, [this] {
        // A second command brings the open dialog to the front. It is found among the window's
        // children, so no member has to be kept or cleared when it closes.
        if (auto* open = findChild<AgreedNetPayDialog*>()) {
            open->raise();
            open->activateWindow();
            return;
        }
        // Handed to the dialog, which calls it when the user accepts a rate. It captures the
        // window, which is safe to use for as long as the dialog lives because the dialog is its
        // child.
        auto post = [this](const AgreedRate& agreed) {
            if (IsEmptyDateBox(payPeriodBox_->text().toStdString())) {
                session_.prompt().Show({kInvalidDateMessage, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
                activateWindow();
                payPeriodBox_->setFocus();
                return false;
            }
            // True for both posted outcomes: an entry that is in the register but could not be
            // saved still counts as posted, and reporting false would invite posting the same pay
            // period twice.
            const CalcOutcome outcome = PostPayPeriod(&agreed);
            return outcome == CalcOutcome::Posted || outcome == CalcOutcome::PostedNotSaved;
        };
        // The dialog starts from copies of the hours now in the boxes. The hours it settles on
        // come back in AgreedRate, and PostPayPeriod writes them into the boxes.
        auto* dialog = new AgreedNetPayDialog(session_, regularHoursBox_->text(), overtimeHoursBox_->text(), post, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The entry boxes stay in view: the date and the check are typed there.
        const QRect boxes(payPeriodBox_->mapToGlobal(QPoint(0, 0)),
                          checkNumberBox_->mapToGlobal(QPoint(checkNumberBox_->width(), checkNumberBox_->height())));
        dialog->ShowBesideOwner(boxes.normalized());
    });
    connect(a.showCurrent, &QAction::triggered, this, [this] { ShowRegisters(false); });
    connect(a.showYtd, &QAction::triggered, this, [this] { ShowRegisters(true); });
    connect(a.showSetUp, &QAction::triggered, this, &RegisterWindow::SetUpCommand);
    connect(a.guide, &QAction::triggered, this, [] { HelpViewer::ShowTopic(kGuideStartTopic); });
    connect(a.contents, &QAction::triggered, this, [] { HelpViewer::ShowContents(); });
    connect(a.searchContents, &QAction::triggered, this, [] { HelpViewer::SearchContents(); });
    // The toolbar's Help button and F1: the guide's page on the everyday work of this window.
    a.help->setShortcut(QKeySequence::HelpContents);
    connect(a.help, &QAction::triggered, this, [] { HelpViewer::ShowTopic(kTopicPayPeriod); });
    connect(a.about, &QAction::triggered, this, [this] {
        AboutDialog* box = AboutDialog::ShowAbout(this);
        connect(box, &AboutDialog::closed, this, [this] { update(); }, Qt::UniqueConnection);
    });
    connect(a.license, &QAction::triggered, this, [this] {
        // Shown without waiting; not agreeing ends the program at once, saving nothing.
        LicenseDialog* license = LicenseDialog::ShowModeless(session_.settings(), this);
        // EndRequested and leaving_ are both set before close(), since close() calls closeEvent at
        // once. With leaving_ still false that would ask about quitting and save.
        connect(license, &LicenseDialog::declined, this, [this] {
            session_.values().EndRequested = true;
            leaving_ = true;
            close();
            emit leaving();
        });
    });
}

// Lays out the menu bar and the grid's context menu from actions that already exist. Two menus or
// the toolbar may show the same action, so a change to its text or state here would be seen in all
// of them.
void RegisterWindow::BuildMenus() {
    const Actions& a = actions_;
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addActions({a.open, a.saveAs});
    file->addSeparator();
    file->addActions({a.printPayStub, a.printQuarterly});
    file->addActions({a.exportPayStub, a.exportQuarterly, a.yearEnd});
    file->addAction(CreateExportCsvAction(session_, this));
    file->addSeparator();
    file->addAction(a.quit);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addActions({a.cut, a.copy, a.paste, a.undo});
    edit->addSeparator();
    edit->addActions({a.updateRegisters, a.deleteEntry});
    QMenu* calculate = menuBar()->addMenu(QStringLiteral("&Calculate"));
    calculate->addAction(a.calculate);
    calculate->addAction(a.agreedNetPay);
    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    window->addActions({a.showCurrent, a.showYtd, a.showSetUp});
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addActions({a.guide, a.contents, a.searchContents, a.about});
    help->addSeparator();
    help->addAction(a.license);
    // The access-key mark is taken from a copy of the title: "&File" is announced as "File" and
    // still opens with Alt+F.
    for (QMenu* menu : {file, edit, calculate, window, help}) {
        menu->setAccessibleName(menu->title().remove(QLatin1Char('&')));
    }
    // The right-click menu of the current grid.
    contextMenu_ = new QMenu(QStringLiteral("Delete & Print"), this);
    contextMenu_->setAccessibleName(QStringLiteral("Delete & Print"));
    contextMenu_->addActions({a.calculate, a.printPayStub, a.deleteEntry});
}

// Has to follow BuildActions. The buttons are made by QToolBar when the actions are added, so
// names, focus policy and connections are set on them afterwards through widgetForAction.
void RegisterWindow::BuildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("tbfrmRegisters"));
    toolbar_->setObjectName(QStringLiteral("tbfrmRegisters"));
    toolbar_->setAccessibleName(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(16, 16));
    const Actions& a = actions_;
    toolbar_->addActions({a.open, a.saveAs});
    toolbar_->addSeparator();
    toolbar_->addActions({a.copy, a.cut, a.paste, a.undo});
    toolbar_->addSeparator();
    toolbar_->addActions({a.printPayStub, a.calculate, a.deleteEntry, a.showSetUp});
    toolbar_->addSeparator();
    toolbar_->addActions({a.help, a.quit});
    // The accessible name is the short icon text, the same word that is printed under the icon.
    // The buttons never take the focus themselves.
    for (QAction* action : toolbar_->actions()) {
        if (QWidget* button = toolbar_->widgetForAction(action)) {
            button->setAccessibleName(action->iconText());
            button->setFocusPolicy(Qt::NoFocus);
        }
    }
    // The edit buttons act on the last entry box: it gets the focus back before the command.
    for (QAction* edit : {a.copy, a.cut, a.paste, a.undo}) {
        // pressed is emitted when the mouse button goes down, before the action is triggered on
        // release. By the time Copy or Paste runs, the entry box has the focus again.
        if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(edit))) {
            connect(button, &QToolButton::pressed, this, &RegisterWindow::FocusLastEntryBox);
        }
    }
    // A click on the toolbar gives the focus back to the last entry box.
    connect(toolbar_, &QToolBar::actionTriggered, this, [this] { FocusLastEntryBox(); });
}

// Creates every widget below the toolbar and connects it, but leaves dates, hours and grid sizes
// that depend on the session to LoadFromSession and LayOutGrids. The overtime box starts at 0
// here, and loading a file does not touch it.
void RegisterWindow::BuildBody() {
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(Twips(120, this), Twips(60, this), Twips(120, this), Twips(60, this));
    column->setSpacing(Twips(60, this));

    auto* instructions = new QLabel(QString::fromLatin1(kInstructions), body);
    instructions->setFont(Arial(8, true));
    instructions->setAccessibleName(instructions->text());
    column->addWidget(instructions);

    auto label = [](const QString& text, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setAccessibleName(text);
        return l;
    };
    // Each entry box sends its events through the window's eventFilter, which remembers the last
    // box used, selects its text on entry and checks the check date on leaving.
    auto box = [this](const QString& name, QWidget* parent) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        e->installEventFilter(this);
        return e;
    };

    auto* entries = new QHBoxLayout;
    // Hours worked.
    auto* hours = new QGroupBox(QStringLiteral("Hours Worked"), body);
    hours->setAccessibleName(hours->title());
    auto* hoursGrid = new QGridLayout(hours);
    regularHoursBox_ = box(QStringLiteral("txtRegHrs"), hours);
    regularHoursBox_->setMaxLength(5);
    regularHoursBox_->setAccessibleName(QStringLiteral("Regular:"));
    overtimeHoursBox_ = box(QStringLiteral("txtOtHrs"), hours);
    overtimeHoursBox_->setMaxLength(5);
    overtimeHoursBox_->setText(QStringLiteral("0"));
    overtimeHoursBox_->setAccessibleName(QStringLiteral("Overtime:"));
    for (QLineEdit* e : {regularHoursBox_, overtimeHoursBox_}) e->setFixedWidth(Twips(600, this));
    hoursGrid->addWidget(label(QStringLiteral("Regular:"), hours), 0, 0);
    hoursGrid->addWidget(regularHoursBox_, 0, 1);
    hoursGrid->addWidget(label(QStringLiteral("Overtime:"), hours), 1, 0);
    hoursGrid->addWidget(overtimeHoursBox_, 1, 1);
    entries->addWidget(hours);

    // Pay period ending.
    auto* period = new QGroupBox(QStringLiteral("Pay Period Ending"), body);
    period->setAccessibleName(period->title());
    auto* periodColumn = new QVBoxLayout(period);
    payPeriodBox_ = box(QStringLiteral("MaskEdBoxPayPeriod"), period);
    payPeriodBox_->setInputMask(QString::fromLatin1(kDateMask));
    payPeriodBox_->setAccessibleName(QStringLiteral("Pay Period Ending"));
    payPeriodBox_->setFixedWidth(Twips(1000, this));
    auto* format = label(QStringLiteral("(mm/dd/yy)"), period);
    format->setStyleSheet(QStringLiteral("color: blue"));
    periodColumn->addWidget(payPeriodBox_, 0, Qt::AlignHCenter);
    periodColumn->addWidget(format, 0, Qt::AlignHCenter);
    entries->addWidget(period);

    // Payment method.
    auto* method = new QGroupBox(QStringLiteral("Payment Method"), body);
    method->setAccessibleName(method->title());
    auto* methodGrid = new QGridLayout(method);
    // Both buttons have the same parent, which makes them exclude each other. Alt+C already opens
    // the Calculate menu, so Cash answers to A and Check to K.
    payInCashOption_ = new QRadioButton(QStringLiteral("C&ash"), method);
    payInCashOption_->setObjectName(QStringLiteral("optCash"));
    payInCashOption_->setAccessibleName(QStringLiteral("Cash"));
    payByCheckOption_ = new QRadioButton(QStringLiteral("Chec&k"), method);
    payByCheckOption_->setObjectName(QStringLiteral("optCheck"));
    payByCheckOption_->setAccessibleName(QStringLiteral("Check"));
    payByCheckOption_->setChecked(true);
    checkDateLabel_ = label(QStringLiteral("Check Date:"), method);
    checkDateLabel_->setObjectName(QStringLiteral("checkDateLabel"));
    checkDateBox_ = box(QStringLiteral("txtCheckDate"), method);
    checkDateBox_->setInputMask(QString::fromLatin1(kDateMask));
    checkDateBox_->setAccessibleName(QStringLiteral("Check Date:"));
    checkDateBox_->setFixedWidth(Twips(1000, this));
    checkNumberLabel_ = label(QStringLiteral("Check Number:"), method);
    checkNumberLabel_->setObjectName(QStringLiteral("checkNumberLabel"));
    checkNumberBox_ = box(QStringLiteral("txtChkNo"), method);
    checkNumberBox_->setAccessibleName(QStringLiteral("Check Number:"));
    checkNumberBox_->setFixedWidth(Twips(1000, this));
    methodGrid->addWidget(payInCashOption_, 0, 0);
    methodGrid->addWidget(payByCheckOption_, 1, 0);
    methodGrid->addWidget(checkDateLabel_, 0, 1, Qt::AlignRight);
    methodGrid->addWidget(checkDateBox_, 0, 2);
    methodGrid->addWidget(checkNumberLabel_, 1, 1, Qt::AlignRight);
    methodGrid->addWidget(checkNumberBox_, 1, 2);
    entries->addWidget(method, 1);
    column->addLayout(entries);

    // The two date boxes are not watched, as their input mask already limits them to digits.
    for (QLineEdit* e : {regularHoursBox_, overtimeHoursBox_, checkNumberBox_}) numbersOnly_->Watch(e);
    // clicked is emitted for the user's clicks and not for setChecked(). SetPaymentMethod calls
    // setChecked() on both buttons, so with toggled it would call itself again.
    connect(payByCheckOption_, &QRadioButton::clicked, this, [this] { SetPaymentMethod(false); });
    connect(payInCashOption_, &QRadioButton::clicked, this, [this] { SetPaymentMethod(true); });

    // The grids.
    auto grid = [this, body](const QString& name, QAbstractItemModel* model, QHeaderView* header) {
        // The current register needs its own class for row picking and for Ctrl+End; the other
        // three are plain tables. The name is the switch, so it has to match the literal used when
        // the grid is made.
        auto* view = name == QLatin1String("vsCurrent") ? new CurrentRegisterView(body) : new QTableView(body);
        view->setObjectName(name);
        view->setAccessibleName(name);
        // The header comes without a parent and becomes the view's own here. It is installed
        // before the sizes below, which apply to the header in place at that moment.
        if (header) view->setHorizontalHeader(header);
        view->setModel(model);
        view->verticalHeader()->hide();
        view->verticalHeader()->setMinimumSectionSize(1);
        view->verticalHeader()->setDefaultSectionSize(Twips(240, this));
        view->horizontalHeader()->setMinimumSectionSize(1);
        view->horizontalHeader()->setDefaultSectionSize(Twips(240, this));
        view->setFont(Arial(8));
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setWordWrap(false);
        view->setCornerButtonEnabled(false);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        return view;
    };
    captionModel_ = new CaptionGridModel(session_, this);
    currentModel_ = new RegisterGridModel(session_, RegisterGrid::Current, this);
    ytdModel_ = new RegisterGridModel(session_, RegisterGrid::Ytd, this);
    quarterModel_ = new RegisterGridModel(session_, RegisterGrid::Quarter, this);
    captionGrid_ = grid(QStringLiteral("vsCapGrid"), captionModel_, nullptr);
    captionGrid_->horizontalHeader()->hide();
    captionGrid_->setShowGrid(false);
    captionGrid_->setFocusPolicy(Qt::NoFocus);
    captionGrid_->setSelectionMode(QAbstractItemView::NoSelection);
    captionGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    captionGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    captionGrid_->setAccessibleName(QStringLiteral("Current Payments and Withholding"));
    currentGrid_ = grid(QStringLiteral("vsCurrent"), currentModel_, nullptr);
    currentGrid_->setAccessibleName(QStringLiteral("Current Register"));
    currentGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    currentGrid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    currentGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Tab enters and leaves the grid; the arrow keys move within it.
    currentGrid_->setTabKeyNavigation(false);
    // The cast holds because grid() makes this class for the name "vsCurrent". Adding 1 turns the
    // model row into the register row that ShowRowDetails expects.
    static_cast<CurrentRegisterView*>(currentGrid_)->rowPicked = [this](int row) { ShowRowDetails(row + 1); };
    // Lets the window's eventFilter see the Delete key before the table does.
    currentGrid_->installEventFilter(this);
    yearToDateGrid_ = grid(QStringLiteral("vsYTD"), ytdModel_, new CaptionHeaderView);
    yearToDateGrid_->setAccessibleName(QStringLiteral("Year-To-Date Register"));
    quarterGrid_ = grid(QStringLiteral("vsQuarter"), quarterModel_, new CaptionHeaderView);
    quarterGrid_->setAccessibleName(QStringLiteral("Quarterly Register"));
    for (QTableView* v : {yearToDateGrid_, quarterGrid_}) {
        v->setSelectionMode(QAbstractItemView::NoSelection);
        v->setFocusPolicy(Qt::NoFocus);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The YTD grid follows the current grid's row; neither lower grid scrolls by itself.
    yearToDateGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    quarterGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QTableView* v : {captionGrid_, currentGrid_, yearToDateGrid_, quarterGrid_}) column->addWidget(v, 0, Qt::AlignHCenter);

    // The position comes in viewport coordinates, so the viewport maps it to the screen. Mapping
    // from the grid itself would be off by its header. popup() returns at once, and the chosen
    // action runs by its own connection.
    connect(currentGrid_, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { contextMenu_->popup(currentGrid_->viewport()->mapToGlobal(at)); });
    // The bars count pixels, as per-pixel scrolling is set in grid(), so one value fits all four
    // grids. At 120 each grid has moved 120 pixels and the columns stay under one another.
    connect(currentGrid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        captionGrid_->horizontalScrollBar()->setValue(value);
        yearToDateGrid_->horizontalScrollBar()->setValue(value);
        quarterGrid_->horizontalScrollBar()->setValue(value);
    });

    // The lower frames.
    auto* lower = new QHBoxLayout;
    auto* left = new QFrame(body);
    left->setObjectName(QStringLiteral("lowerLeftFrame"));
    left->setAccessibleName(QStringLiteral("Registers"));
    left->setFrameShape(QFrame::StyledPanel);
    auto* leftGrid = new QGridLayout(left);
    showYearToDateButton_ = new QPushButton(left);
    showYearToDateButton_->setObjectName(QStringLiteral("cmdShowYTD"));
    showYearToDateButton_->setAccessibleName(QStringLiteral("Show YTD and Quarterly Registers"));
    showCurrentButton_ = new QPushButton(left);
    showCurrentButton_->setObjectName(QStringLiteral("cmdShowCurrent"));
    showCurrentButton_->setAccessibleName(QStringLiteral("Show Current Register Only"));
    for (QPushButton* b : {showYearToDateButton_, showCurrentButton_}) b->setFixedSize(TwipsSize(240, 240, this));
    showYearToDateLabel_ = label(QStringLiteral("Show YTD and Quarterly Registers"), left);
    showCurrentLabel_ = label(QStringLiteral("Show Current Register Only"), left);
    leftGrid->addWidget(showYearToDateButton_, 0, 0);
    leftGrid->addWidget(showYearToDateLabel_, 0, 1);
    leftGrid->addWidget(showCurrentButton_, 1, 0);
    leftGrid->addWidget(showCurrentLabel_, 1, 1);
    connect(showYearToDateButton_, &QPushButton::clicked, this, [this] { ShowRegisters(true); });
    connect(showCurrentButton_, &QPushButton::clicked, this, [this] { ShowRegisters(false); });

    auto* right = new QFrame(body);
    right->setObjectName(QStringLiteral("lowerRightFrame"));
    right->setAccessibleName(QStringLiteral("Calculate Withholding"));
    right->setFrameShape(QFrame::StyledPanel);
    auto* rightRow = new QHBoxLayout(right);
    aboutButton_ = new QToolButton(right);
    aboutButton_->setObjectName(QStringLiteral("aboutButton"));
    aboutButton_->setAccessibleName(QStringLiteral("About Quillary"));
    aboutButton_->setAutoRaise(true);
    aboutButton_->setIcon(ProgramIcon());
    aboutButton_->setIconSize(TwipsSize(480, 480, this));
    connect(aboutButton_, &QToolButton::clicked, actions_.about, &QAction::trigger);
    programTitleLabel_ = new QLabel(QStringLiteral("Quillary 98"), right);
    programTitleLabel_->setObjectName(QStringLiteral("lblQuillary"));
    programTitleLabel_->setFont(Arial(14.25));
    programTitleLabel_->setStyleSheet(QStringLiteral("color: #000080"));
    quarterlyWarningLabel_ = new QLabel(right);
    quarterlyWarningLabel_->setObjectName(QStringLiteral("lblQuarterlyWarning"));
    quarterlyWarningLabel_->setWordWrap(true);
    quarterlyWarningLabel_->setFont(Arial(7));
    quarterlyWarningLabel_->setStyleSheet(QStringLiteral("color: red"));
    quarterlyWarningLabel_->setFixedWidth(Twips(2400, this));
    calculateButton_ = new QPushButton(QStringLiteral("Calculate"), right);
    calculateButton_->setObjectName(QStringLiteral("cmdCalculate"));
    calculateButton_->setAccessibleName(QStringLiteral("Calculate"));
    calculateButton_->setFont(Arial(8, true));
    connect(calculateButton_, &QPushButton::clicked, this, &RegisterWindow::CalculateWithholding);
    rightRow->addWidget(aboutButton_);
    rightRow->addWidget(programTitleLabel_, 1);
    rightRow->addWidget(quarterlyWarningLabel_, 1);
    rightRow->addWidget(calculateButton_);
    lower->addWidget(left);
    lower->addWidget(right, 1);
    column->addLayout(lower);

    // The weekly routine in reading order: hours, pay period, payment, Calculate; then
    // the register switches and the register itself.
    QWidget* order[] = {regularHoursBox_, overtimeHoursBox_,      payPeriodBox_,  payInCashOption_,       payByCheckOption_, checkDateBox_,
                        checkNumberBox_,  calculateButton_, showYearToDateButton_,     showCurrentButton_, currentGrid_, aboutButton_};
    // Linking neighbours gives one chain through all the widgets listed. A widget left out of the
    // list would keep the place it got when it was created.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    setCentralWidget(body);
    // From here the window follows the size hint of its contents. Hiding the YTD and quarterly
    // grids makes it shorter, while the body's fixed width keeps it equally wide.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    body->setFixedWidth(Twips(kWindowWidth, this));
}

// Sets the column widths and the grid sizes from the session's register. It may be called any
// number of times, and each call starts again from the model's widths, so nothing adds up. Widths
// come before heights, because the lower grids' heights include their headers, which are measured
// after the columns.
void RegisterWindow::LayOutGrids() {
    const RegisterGrids& g = session_.payroll().grids;
    // The second local column counts as in use when it has a width. The size is checked first, so
    // a shorter list of widths is read as one city instead of being indexed past its end.
    const bool twoCities = g.currentWidths.size() > kColLocal1 && g.currentWidths[kColLocal1] > 0;
    const int rowHeight = Twips(240, this);
    // A width of 0 in the model means the column is hidden. Hidden columns get no width, and the
    // header's height is fixed last, once the shown columns have theirs.
    auto widths = [this](QTableView* view, const RegisterGridModel* model) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const int twips = model->ColumnTwips(c);
            view->setColumnHidden(c, twips == 0);
            if (twips > 0) view->setColumnWidth(c, Twips(twips, this));
        }
        view->horizontalHeader()->setFixedHeight(view->horizontalHeader()->sizeHint().height());
    };
    widths(currentGrid_, currentModel_);
    widths(yearToDateGrid_, ytdModel_);
    widths(quarterGrid_, quarterModel_);
    // The caption grid has the current grid's columns; its last one also covers the
    // current grid's scroll bar, so that the merged caption spans the whole width.
    int lastShown = 0;
    for (int c = 0; c < captionModel_->columnCount(); ++c) {
        // Assumes that the current model has at least as many columns as the caption model, in the
        // same order. max(1, ...) keeps a hidden column from being given a width of 0.
        captionGrid_->setColumnHidden(c, currentModel_->ColumnTwips(c) == 0);
        captionGrid_->setColumnWidth(c, Twips(std::max(1, currentModel_->ColumnTwips(c)), this));
        if (currentModel_->ColumnTwips(c) > 0) lastShown = c;
    }
    // Added once, after the loop. The loop has just reset the column to its plain width, so a
    // repeated call does not widen it again.
    captionGrid_->setColumnWidth(lastShown, captionGrid_->columnWidth(lastShown) +
                                              currentGrid_->verticalScrollBar()->sizeHint().width());
    // The old span is cleared first, because the number of columns it covered may no longer be
    // right.
    captionGrid_->clearSpans();
    captionGrid_->setSpan(0, 0, 1, captionModel_->columnCount());

    // In twips: 11 * 800 + 350 is 9150 with one city and 9150 - 382 = 8768 with two. With two the
    // columns do not all fit, and the horizontal scroll bar is switched on below.
    const int currentWidth = 11 * 800 + 350 - (twoCities ? 382 : 0);
    currentGrid_->setFixedSize(TwipsSize(currentWidth, twoCities ? 1268 : 1270, this));
    currentGrid_->setHorizontalScrollBarPolicy(twoCities ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    currentGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    captionGrid_->setFixedSize(Twips(currentWidth, this), rowHeight + 2);
    // Narrower than the current grid, which also has a vertical scroll bar: 9150 - 200 = 8950
    // twips with one city, 8768 - 220 = 8548 with two.
    const int ytdWidth = Twips(currentWidth - (twoCities ? 220 : 200), this);
    // The YTD grid is tall enough for its header and a single row, the one that belongs to the
    // chosen entry. The quarterly grid below has room for four rows, so neither needs a scroll
    // bar.
    yearToDateGrid_->setFixedSize(ytdWidth, yearToDateGrid_->horizontalHeader()->height() + rowHeight + Twips(25, this) + 2);
    quarterGrid_->setFixedSize(ytdWidth, quarterGrid_->horizontalHeader()->height() + 4 * rowHeight + Twips(25, this) + 2);
}

// Brings the whole window in line with the session; used at construction and after another file is
// opened. The startup settings are read before the payment method and the choice of registers are
// taken from the session. Scrolling comes last, when the grids have their sizes and visibility.
void RegisterWindow::LoadFromSession() {
    BusyCursor busy;
    LayOutGrids();
    session_.ReadStartupSettings();
    const bool sample = session_.values().SampleMode;
    actions_.open->setEnabled(!sample);
    actions_.saveAs->setEnabled(!sample);
    SetPaymentMethod(session_.CashOption());
    const QString today = Text(FormatDateLong(Today()));
    checkDateBox_->setText(today);
    payPeriodBox_->setText(today);
    // This week's payment starts from today's date and no check number: last week's
    // values would be stamped on this week's stub.
    ShowRegisters(session_.values().ShowWageGrids);
    ShowQuarterReminder();
    // A starting value for the regular hours: two weeks of 40 when the setup pays biweekly,
    // otherwise one week.
    regularHoursBox_->setText(session_.payroll().Setup().PaysBiweekly ? QStringLiteral("80") : QStringLiteral("40"));
    WriteCaption(this, session_);
    ScrollAfterPosting();
}

// Also runs when the window comes back after Set Up had hidden it, so grids and caption are
// renewed in case something changed meanwhile. The pay period starts from today's date at each
// show.
void RegisterWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    LayOutGrids();
    WriteCaption(this, session_);
    payPeriodBox_->setText(Text(FormatDateLong(Today())));
}

// Scrolls the current grid so that its newest entries are in view and the YTD grid to its last
// row. It reads the scroll bar policy, so LayOutGrids has to have run.
void RegisterWindow::ScrollAfterPosting() {
    const int n = session_.payroll().EntryCount();
    // The views lay their rows out later; scrolling before that stops at the old end.
    currentGrid_->doItemsLayout();
    yearToDateGrid_->doItemsLayout();
    const bool bothBars = currentGrid_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    // Counts from 1, with 0 for no scrolling. The horizontal bar costs a row of space, so
    // scrolling starts one entry earlier. With 5 entries and no such bar, top is 2, model row 1
    // goes to the top and entries 2 to 5 follow. With 4 entries and the bar, top is also 2 and
    // entries 2 to 4 follow.
    int top = 0;  // grid row
    if (n > 3 && bothBars) top = n - 2;
    else if (n > 4) top = n - 3;
    if (top > 0) currentGrid_->scrollTo(currentModel_->index(top - 1, 0), QAbstractItemView::PositionAtTop);
    else currentGrid_->scrollToTop();
    if (ytdModel_->rowCount() > 0) {
        yearToDateGrid_->scrollTo(ytdModel_->index(ytdModel_->rowCount() - 1, 0), QAbstractItemView::PositionAtTop);
    }
}

// The one place where the method of payment changes: the session, both buttons, the label and the
// check number box are set together. It replaces the check number, so callers that want to keep a
// typed one must not call it without need.
void RegisterWindow::SetPaymentMethod(bool cash) {
    session_.SetCashOption(cash);
    // Both calls are needed. A checked radio button ignores setChecked(false) while it excludes
    // others, so going from Cash to Check takes effect through the second call, which then clears
    // the first button.
    payInCashOption_->setChecked(cash);
    payByCheckOption_->setChecked(!cash);
    checkDateLabel_->setText(cash ? QStringLiteral("Date Paid:") : QStringLiteral("Check Date:"));
    // The box is announced by its label, so its name has to follow whenever the label's text
    // changes.
    checkDateBox_->setAccessibleName(checkDateLabel_->text());
    checkDateBox_->setEnabled(true);
    checkNumberBox_->setText(cash ? QStringLiteral("Cash") : QString());
    checkNumberBox_->setEnabled(!cash);
}

// Remembers the choice in the session, so LoadFromSession can bring it back. Of each pair of
// buttons and menu items only the one that would change something stays enabled.
void RegisterWindow::ShowRegisters(bool withWageGrids) {
    session_.values().ShowWageGrids = withWageGrids;
    showYearToDateButton_->setEnabled(!withWageGrids);
    showCurrentButton_->setEnabled(withWageGrids);
    actions_.showCurrent->setEnabled(withWageGrids);
    actions_.showYtd->setEnabled(!withWageGrids);
    yearToDateGrid_->setVisible(withWageGrids);
    quarterGrid_->setVisible(withWageGrids);
    // The layout is worked out again before adjustSize(), which would otherwise use the size from
    // before the grids were hidden or shown. Centering comes last, as it depends on the final
    // size.
    if (centralWidget() && centralWidget()->layout()) centralWidget()->layout()->activate();
    adjustSize();
    CenterOnScreen(this);
}

// Shows the reminder in the last two weeks of a quarter and the program's title otherwise; the two
// share one place in the frame. Days are counted to the first day of the next quarter.
void RegisterWindow::ShowQuarterReminder() {
    const CivilDate today = CivilFromSerial(Today());
    int days = 0;
    // Quarters ending on the 31st: March 18 gives 32 - 18 = 14 and March 31 gives 1.
    if ((today.month == 3 || today.month == 12) && today.day >= 18 && today.day <= 31) days = 32 - today.day;
    // Quarters ending on the 30th: June 17 gives 31 - 17 = 14 and June 30 gives 1. In both cases
    // the last day counts as one, so 0 is left to mean no reminder.
    if ((today.month == 6 || today.month == 9) && today.day >= 17 && today.day <= 30) days = 31 - today.day;
    if (days > 0) {
        quarterlyWarningLabel_->setText(QStringLiteral("Remember, the quarter ends in just %1 day(s). You may have "
                                                     "quarterly payment and reporting responsibilities following the "
                                                     "end of the quarter.")
                                          .arg(days));
    }
    quarterlyWarningLabel_->setAccessibleName(quarterlyWarningLabel_->text());
    programTitleLabel_->setAccessibleName(programTitleLabel_->text());
    quarterlyWarningLabel_->setVisible(days > 0);
    programTitleLabel_->setVisible(days == 0);
}

// Returns the selected register rows, counted from 1, in rising order and without repeats. A
// selected row yields an index for each of its cells, and the set reduces these to one. Blank rows
// below the entries are dropped: with 4 entries and model rows 2 and 6 selected, the result holds
// just 3.
std::vector<int> RegisterWindow::SelectedRows() const {
    std::set<int> rows;
    for (const QModelIndex& index : currentGrid_->selectionModel()->selectedIndexes()) rows.insert(index.row() + 1);
    const int n = session_.payroll().EntryCount();
    std::vector<int> out;
    for (int r : rows) {
        if (r >= 1 && r <= n) out.push_back(r);
    }
    return out;
}

// A null rate means the ordinary calculation, without an agreed net pay.
void RegisterWindow::CalculateWithholding() { PostPayPeriod(nullptr); }

// Reads the boxes into a PaymentEntry, has the session calculate and store it, and moves the
// window on according to the outcome, which is also returned for the agreed net pay dialog. agreed
// may be null and is not kept after the call.
CalcOutcome RegisterWindow::PostPayPeriod(const AgreedRate* agreed) {
    if (agreed) {
        // The rate was found for these hours.
        regularHoursBox_->setText(agreed->regularHours);
        // Both hour boxes are written before they are read back below. The entry must carry the
        // hours the rate belongs to, even if the user has changed the boxes since the dialog was
        // opened.
        overtimeHoursBox_->setText(agreed->overtimeHours);
    }
    PaymentEntry entry;
    entry.payPeriod = payPeriodBox_->text().toStdString();
    entry.regularHours = regularHoursBox_->text().toStdString();
    entry.overtimeHours = overtimeHoursBox_->text().toStdString();
    entry.checkDate = checkDateBox_->text().toStdString();
    entry.checkNumber = checkNumberBox_->text().toStdString();
    entry.cash = payInCashOption_->isChecked();
    BusyCursor busy;
    const CalcOutcome outcome =
        agreed ? session_.CalculateAtRate(entry, agreed->rate, agreed->storeRate) : session_.Calculate(entry);
    // The waiting cursor ends here and not at the end of the method, because the next step may
    // bring up the Set Up window.
    busy.Release();
    switch (outcome) {
        case CalcOutcome::SetupIncomplete:
            // The callback may be unset, and it returns whether Set Up came up. The register hides
            // only then, so the user is never left without a window.
            if (session_.windows.showSetUp && session_.windows.showSetUp()) hide();
            break;
        case CalcOutcome::InvalidDate:
        // Both outcomes send the user back to the pay period; the other boxes keep what was typed.
        case CalcOutcome::Refused: payPeriodBox_->setFocus(); break;
        case CalcOutcome::Posted:
        case CalcOutcome::PostedNotSaved: ShowNewestRow(); break;
        default: break;
    }
    return outcome;
}

// Used by the Delete key and by the Delete Entry command. The rows are collected first, since
// deleting changes the register that the selection refers to.
void RegisterWindow::DeleteSelectedRows() {
    const std::vector<int> rows = SelectedRows();
    BusyCursor busy;
    const bool deleted = session_.DeleteSelectedRows(rows);
    busy.Release();
    if (!deleted) {
        // Rows were selected but not deleted: the selection is dropped and the focus goes to
        // Calculate, so another press of Delete does not repeat the request. With nothing
        // selected, focus and selection stay as they are.
        if (!rows.empty()) {
            calculateButton_->setFocus();
            currentGrid_->clearSelection();
        }
        return;
    }
    ScrollAfterPosting();
    currentGrid_->setFocus();
    // The status line claims a save only when saving has not been given up. The same test guards
    // it in ShowNewestRow.
    if (!session_.payroll().SaveGivenUp()) ShowSaved();
}

// Copies a stored entry into the boxes. row counts from 1, and valid rows end at Rows() - 1;
// anything else is ignored. The pay period box and the Cash and Check buttons are left alone, so
// looking at an old entry does not change how the next one is paid.
void RegisterWindow::ShowRowDetails(int row) {
    const TextGrid& current = session_.payroll().grids.current;
    if (row < 1 || row >= current.Rows()) return;
    // The entry's kind picks the label for its date: "Updated On:" for a manual entry, "Date
    // Paid:" for cash, "Check Date:" for the rest.
    const int kind = static_cast<int>(CellValue(current.Cell(row, kColEntryKind)));
    if (kind == kManualEntry) {
        checkDateLabel_->setText(QStringLiteral("Updated On:"));
        checkNumberBox_->clear();
    } else if (kind == kPaidInCash) {
        checkNumberBox_->setText(QStringLiteral("Cash"));
        checkDateLabel_->setText(QStringLiteral("Date Paid:"));
    } else {
        checkDateLabel_->setText(QStringLiteral("Check Date:"));
        checkNumberBox_->clear();
    }
    checkDateBox_->setAccessibleName(checkDateLabel_->text());
    checkDateBox_->setText(CheckDateText(current.Cell(row, kColCheckDate)));
    // The stored number is shown only while Check is the chosen method and the entry was not paid
    // in cash. With Cash chosen, an entry paid by check leaves the box empty.
    if (!session_.CashOption() && kind != kPaidInCash) {
        checkNumberBox_->setText(Text(FormatWhole(CellMoney(current.Cell(row, kColCheckNumber)))));
    }
    regularHoursBox_->setText(Text(FormatHours(CellMoney(current.Cell(row, kColRegularHours)))));
    overtimeHoursBox_->setText(Text(FormatHours(CellMoney(current.Cell(row, kColOvertimeHours)))));
    // The YTD grid shows the totals after this row.
    if (row - 1 < ytdModel_->rowCount()) {
        yearToDateGrid_->scrollTo(ytdModel_->index(row - 1, 0), QAbstractItemView::PositionAtTop);
    }
}

// Opens the manual update window, or brings the open one forward. It is deleted when closed, so
// the null test relies on manualUpdate_ clearing itself at that point. Connections are made only
// for a new window, so none is doubled.
void RegisterWindow::ShowManualUpdate() {
    if (!manualUpdate_) {
        manualUpdate_ = new ManualUpdateWindow([this](const ManualEntry& e) { return session_.PostManualEntry(e); },
                                      session_.prompt(), this);
        manualUpdate_->setAttribute(Qt::WA_DeleteOnClose);
        // An entry is posted by check: Cash gives way to Check with its effects first.
        manualUpdate_->SetChoosePayment([this] {
            // SetPaymentMethod empties the check number, so it is called only when Cash is chosen.
            // A number already typed for a check is kept and returned.
            if (payInCashOption_->isChecked()) SetPaymentMethod(false);
            return checkNumberBox_->text();
        });
        connect(manualUpdate_, &ManualUpdateWindow::payPeriodChosen, payPeriodBox_, &QLineEdit::setText);
        connect(manualUpdate_, &ManualUpdateWindow::registersPosted, this, &RegisterWindow::ShowNewestRow);
        connect(manualUpdate_, &ManualUpdateWindow::licenseRequested, actions_.license, &QAction::trigger);
    }
    manualUpdate_->show();
    manualUpdate_->raise();
    manualUpdate_->activateWindow();
}

// lastEntryBox_ is set by eventFilter and is null until a box has had the focus. It may also be
// disabled since, as the check number box is when Cash is chosen; then the focus stays where it
// is.
void RegisterWindow::FocusLastEntryBox() {
    if (lastEntryBox_ && lastEntryBox_->isEnabled()) lastEntryBox_->setFocus();
}

// Stores the payment choice and the startup settings before handing over to Set Up. An
// unrecognized error is shown and ends the command here; other results go on. The register hides
// only if Set Up reports that it was shown.
void RegisterWindow::SetUpCommand() {
    session_.SetCashOption(payInCashOption_->isChecked());
    int number = 0;
    if (RunReportingErrors(session_.prompt(), [this] { session_.SaveStartupSettings(); }, &number) ==
        StepResult::Unrecognized) {
        ShowUnrecognizedError(session_.prompt(), number);
        return;
    }
    if (session_.windows.showSetUp && session_.windows.showSetUp()) hide();
}

// Opens another data file and rebuilds the window from it. Painting of the grid is off while the
// data is being exchanged, and each way out of the loop turns it on again; an early return without
// that would leave the grid frozen.
void RegisterWindow::OpenCommand() {
    if (session_.values().SampleMode) return;
    currentGrid_->setUpdatesEnabled(false);
    for (;;) {
        int number = 0;
        const StepResult result = RunReportingErrors(
            session_.prompt(), [this] { session_.OpenDataFile(this); }, &number);
        if (result == StepResult::Done) break;
        currentGrid_->setUpdatesEnabled(true);
        // Nothing was opened: the open file stays as it was.
        if (result == StepResult::Unrecognized) ShowUnrecognizedError(session_.prompt(), number);
        return;
    }
    currentGrid_->setUpdatesEnabled(true);
    // Finishing without an error does not mean a file was opened: the user may have cancelled, or
    // the file may be missing. In both cases the window keeps what it shows.
    if (session_.values().OpenCancelled || session_.values().DataFileMissing) return;
    // Set Up is closed before the register is renewed, so it does not stay open with the settings
    // of the file just left.
    if (session_.windows.closeSetUp) session_.windows.closeSetUp();
    session_.RefreshRegister(/*captionAfterOpen=*/true);
    LoadFromSession();
    session_.prompt().Show({kStateSettingsReminder, kProgramTitle, Buttons::Ok, Icon::Exclamation, false});
}

// The path is chosen before the waiting cursor starts, since the file dialog needs the normal one.
// The caption is rewritten after a failure too, so that it matches whatever the session then
// holds.
void RegisterWindow::SaveAsCommand() {
    if (session_.values().SampleMode) return;
    const QString path = session_.ChooseSaveAsPath(this);
    if (path.isEmpty()) return;
    int number = 0;
    BusyCursor busy;
    const StepResult result = RunReportingErrors(
        session_.prompt(), [this, &path] { session_.SaveDataFileAs(path); }, &number);
    busy.Release();
    if (result == StepResult::Unrecognized) ShowUnrecognizedError(session_.prompt(), number);
    if (result == StepResult::Done) ShowSaved();
    WriteCaption(this, session_);
}

void RegisterWindow::PrintPayStubCommand() { printCommands_->PrintPayStub(SelectedRows(), CheckBoxes()); }

// The values are given by position: cash, number, date. Their order has to match the members of
// print::CheckDetails; number and date are both strings, and swapping them would still compile.
print::CheckDetails RegisterWindow::CheckBoxes() const {
    return {payInCashOption_->isChecked(), checkNumberBox_->text().toStdString(), checkDateBox_->text().toStdString()};
}

// Asks whether to quit, then saves. Either step can keep the program running, and then leaving_
// stays false and the next attempt asks again. Returning true means that leaving_ is set and a
// following close() asks nothing more.
bool RegisterWindow::LeaveProgram() {
    session_.ConfirmQuit();
    if (session_.values().QuitCancelled) return false;
    switch (session_.SaveAndExit()) {
        case Session::ExitDecision::Stay: return false;
        case Session::ExitDecision::EndAtOnce:
        case Session::ExitDecision::GoOn: break;
    }
    leaving_ = true;
    return true;
}

bool RegisterWindow::QuitCommand() {
    // Help is closed only once leaving is settled, so a user who decides to stay keeps the page
    // open.
    if (!LeaveProgram()) return false;
    HelpViewer::CloseHelp();
    close();
    emit leaving();
    return true;
}

void RegisterWindow::closeEvent(QCloseEvent* event) {
    // leaving_ is already set when Quit or a declined license closes the window. When the window's
    // own close button is used it is still false, and LeaveProgram asks and saves from here.
    if (leaving_ || LeaveProgram()) {
        event->accept();
        if (!leaving_) return;
        // Put off until control returns to the event loop, so that receivers of leaving act after
        // the close event is finished and not in the middle of it.
        QTimer::singleShot(0, this, [this] { emit leaving(); });
        return;
    }
    // The program stays, and so does the window.
    event->ignore();
}

bool RegisterWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == currentGrid_ && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            DeleteSelectedRows();
            // The key is used up here. Returning false would pass it on to the table as well.
            return true;
        }
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        // The pay period box is not remembered, so a toolbar click brings the user back to the
        // last of the other boxes.
        if (box != payPeriodBox_) lastEntryBox_ = box;
        // ShowRowDetails may have left a label that belongs to a stored entry, such as "Updated
        // On:". Entering the box to type brings back the label for the method now chosen.
        if (box == checkDateBox_) {
            checkDateLabel_->setText(payInCashOption_->isChecked() ? QStringLiteral("Date Paid:") : QStringLiteral("Check Date:"));
            checkDateBox_->setAccessibleName(checkDateLabel_->text());
        }
        // On a mouse click the press is handled after FocusIn and would clear a selection made
        // now. The zero timer selects once that is over, and with the box as its context it does
        // not fire after the box is gone.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    // An unreadable check date is refused as soon as the box is left, while an empty one is let
    // through. The message itself moves the focus and could bring a second FocusOut; checkingDate_
    // keeps that from showing the message again.
    if (box == checkDateBox_ && event->type() == QEvent::FocusOut && !checkingDate_) {
        const std::string text = box->text().toStdString();
        if (!IsEmptyDateBox(text) && !ParseDate(text)) {
            checkingDate_ = true;
            session_.prompt().Show({kInvalidDateMessage, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
            box->setFocus();
            box->selectAll();
            checkingDate_ = false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Works like ShowManualUpdate: one window, made when needed and deleted when closed, so
// yearEndWindow_ has to clear itself then. Closing it also ends the session connections made
// below.
void RegisterWindow::YearEndSummaryCommand() {
    if (!yearEndWindow_) {
        yearEndWindow_ = new YearEndWindow(session_.payroll(), session_.prompt(), this);
        yearEndWindow_->setAttribute(Qt::WA_DeleteOnClose);
        // The session's file chooser is passed in as a callback, so the year-end window needs no
        // session of its own. The dialog opens over the widget the caller names.
        yearEndWindow_->chooseExportPath = [this](QWidget* over, const QString& suggested) {
            return session_.files().SaveFile(over, QString::fromLatin1(kExportPdfText), suggested,
                                             QStringLiteral("PDF files (*.pdf)"));
        };
        // It follows the register while it is open.
        connect(&session_, &Session::registerChanged, yearEndWindow_, &YearEndWindow::Refresh);
        connect(&session_, &Session::fileChanged, yearEndWindow_, &YearEndWindow::Refresh);
        connect(&session_, &Session::setupChanged, yearEndWindow_, &YearEndWindow::Refresh);
    }
    yearEndWindow_->show();
    yearEndWindow_->raise();
    yearEndWindow_->activateWindow();
}

// Runs after an entry is posted, from the boxes or from the manual update window. The row is
// selected through the selection model and not by a click or key, so rowPicked is not called and
// the entry boxes keep their contents.
void RegisterWindow::ShowNewestRow() {
    ScrollAfterPosting();
    // The new row is the chosen one: Print Pay Stub prints it without another click.
    const int n = session_.payroll().EntryCount();
    // Guards against an empty register and against a model with fewer rows than there are entries.
    // With 7 entries the row chosen below is model row 6.
    if (n < 1 || n > currentModel_->rowCount()) return;
    const QModelIndex newest = currentModel_->index(n - 1, 0);
    currentGrid_->selectionModel()->setCurrentIndex(newest, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    currentGrid_->scrollTo(newest);
    if (!session_.payroll().SaveGivenUp()) ShowSaved();
}

// Names the file without its folder and adds today's date. Without a data file there is nothing to
// name, and the status line stays as it is.
void RegisterWindow::ShowSaved() {
    const QString file = QFileInfo(session_.DataFilePath()).fileName();
    if (file.isEmpty()) return;
    // Both values go into a single arg() call, which replaces the markers in one pass. A file name
    // that itself contains "%1" is therefore shown as it is.
    statusBar()->showMessage(
        QStringLiteral("Saved %1 to %2").arg(Text(FormatDateShort(Today())), file));
}

}  // namespace quillary::ui
