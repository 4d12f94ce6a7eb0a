// The register window's construction: its actions, menus and toolbar, and the body with
// the payment-entry boxes, the registers and the frames below them. What the window does
// with them is in register_window.cpp.
#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/error_report.h"
#include "core/product.h"
#include "ui/session/navigation.h"
#include "ui/dialogs/history_dialog.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/agreed_net_pay_dialog.h"
#include "ui/register/caption_header_view.h"
#include "ui/register/edit_commands.h"
#include "ui/help/help_guide.h"
#include "ui/help/help_desk.h"
#include "ui/dialogs/license_dialog.h"
#include "ui/messages.h"
#include "ui/register/print_commands.h"
#include "ui/register/current_register_view.h"
#include "ui/register/register_fonts.h"
#include "ui/register/register_csv_export.h"
#include "ui/register/register_cell_delegate.h"
#include "ui/register/register_models.h"
#include "ui/register/register_window.h"
#include "ui/widgets/screen_units.h"
#include "ui/session/session.h"
#include "ui/widgets/toolbar_icon.h"
#include "ui/yearend/year_end_window.h"

namespace quillary::ui {

namespace {

// A width in twips, 1440 to the inch, so about 6.6 inches. BuildBody passes it through Twips
// before fixing the body's width; it must not be used as a pixel count.
constexpr int kWindowWidth = 9480;
constexpr const char* kInstructions =
    "Enter the following information and then calculate your nanny's withholding taxes:";

}  // namespace

// Makes the actions that BuildMenus and BuildToolbar put in place, so it has to run before both.
// One QAction stands behind a menu item, its toolbar button and its shortcut, and enabling or
// disabling it reaches all of them. The lambdas connected here read members such as paymentEntry_
// when the command is triggered, not when it is connected, which is why they may use widgets that
// BuildBody makes later.
void RegisterWindow::BuildActions() {
    // Each action is a child of the window and is freed with it. An empty iconText leaves QAction
    // to derive the short text from the menu text. An empty tip falls back to the menu text
    // without its access-key mark: "&Update Registers" gives the tip "Update Registers".
    auto make = [this](const QString& text, const char* iconName, const QString& iconText, const QString& tip,
                       const QKeySequence& key = {}) {
        auto* a = new QAction(ToolbarIcon(QString::fromLatin1(iconName)), text, this);
        if (!iconText.isEmpty()) a->setIconText(iconText);
        // QString(text) makes a copy because remove() changes the string it is called on, and the
        // caller's text must keep its "&" for the menu.
        a->setToolTip(tip.isEmpty() ? QString(text).remove(QLatin1Char('&')) : tip);
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    Actions& a = actions_;
    a.open = make(QStringLiteral("&Open"), "open", QStringLiteral("Open"), QStringLiteral("Open File"),
                  QKeySequence(Qt::CTRL | Qt::Key_O));
    a.saveAs = make(QStringLiteral("&Save As"), "save", QStringLiteral("Save As"), QStringLiteral("Save As"));
    a.printPayStub = make(QString::fromLatin1(kPrintPayStubMenuText), "print", QStringLiteral("Print"),
                          QString::fromLatin1(kPrintPayStubTip), QKeySequence(Qt::CTRL | Qt::Key_P));
    a.printQuarterly = make(QString::fromLatin1(kPrintQuarterlyMenuText), "print", {}, {});
    a.previewPayStub = make(QString::fromLatin1(kPreviewPayStubMenuText), "", {}, {});
    a.previewQuarterly = make(QString::fromLatin1(kPreviewQuarterlyMenuText), "", {}, {});
    // mid(1) drops the first character of the shared text and "&Y" takes its place, so a text
    // "Year..." becomes "&Year...". This holds only while kYearEndMenuText begins with a Y; any
    // other first letter would be lost.
    a.yearEnd = make(QStringLiteral("&Y") + QString::fromLatin1(kYearEndMenuText).mid(1), "", {}, {});
    a.exportPayStub = make(QStringLiteral("&Export Pay Stub as PDF..."), "", {}, {});
    a.exportQuarterly = make(QStringLiteral("Export Quarterly Report as P&DF..."), "", {}, {});
    a.quit = make(QStringLiteral("&Quit"), "exit", QStringLiteral("Exit"), QStringLiteral("Save and Exit"));
    // The clipboard commands act on the focused box.
    editCommands_ = new EditCommands(this);
    // EditCommands supplies these four actions, and no new ones are made here. The lambda sets
    // their icon and texts and hands the same pointer back, so that actions_ can list them beside
    // the window's own.
    auto decorate = [](QAction* action, const char* iconName, const QString& iconText) {
        action->setIcon(ToolbarIcon(QString::fromLatin1(iconName)));
        action->setIconText(iconText);
        action->setToolTip(iconText);
        return action;
    };
    a.cut = decorate(editCommands_->CutAction(), "cut", QStringLiteral("Cut"));
    a.copy = decorate(editCommands_->CopyAction(), "copy", QStringLiteral("Copy"));
    a.paste = decorate(editCommands_->PasteAction(), "paste", QStringLiteral("Paste"));
    a.undo = decorate(editCommands_->UndoAction(), "undo", QStringLiteral("Undo"));
    // Every menu item has its own access key.
    // Every menu item has its own access key; "&Update Registers" keeps the U.
    a.cut->setText(QStringLiteral("Cu&t"));
    a.copy->setText(QStringLiteral("&Copy"));
    a.paste->setText(QStringLiteral("&Paste"));
    a.undo->setText(QStringLiteral("U&ndo"));
    a.updateRegisters = make(QStringLiteral("&Update Registers"), "", {}, {});
    a.deleteEntry = make(QStringLiteral("&Delete Entry"), "delete", QStringLiteral("Delete"),
                         QStringLiteral("Delete Entry"));
    a.history = make(QStringLiteral("&History..."), "", {}, {});
    a.calculate = make(QStringLiteral("Calculate &Withholding"), "calculate", QStringLiteral("Calculate"),
                       QStringLiteral("Calculate Withholding"), QKeySequence(Qt::CTRL | Qt::Key_L));
    // This text is read as UTF-8, while the other shared texts are read as Latin-1. A character
    // outside ASCII in one of those would need the same call as here.
    a.agreedNetPay = make(QString::fromUtf8(kAgreedNetPayMenuText), "", {}, {});
    a.showCurrent = make(QStringLiteral("Show &Current Register Only"), "", {}, {});
    a.showYtd = make(QStringLiteral("Show &YTD and Quarterly Registers"), "", {}, {});
    a.showSetUp = make(QStringLiteral("Show &Set Up"), "setup", QStringLiteral("Set Up"),
                       QStringLiteral("Show Set Up"));
    a.guide = make(QString::fromLatin1(kGuideMenuText), "", {}, {});
    a.contents = make(QString::fromLatin1(kContentsMenuText), "", {}, {});
    a.searchContents = make(QString::fromLatin1(kSearchContentsMenuText), "", {}, {});
    a.about = make(QString::fromLatin1(kAboutMenuText), "", {}, {});
    a.license = make(QString::fromLatin1(kLicenseMenuText), "", {}, {});
    a.help = make(QStringLiteral("Help"), "help", QStringLiteral("Help"), {});
    // Edit shortcuts belong to the focused box while one has the focus.
    for (QAction* edit : {a.cut, a.copy, a.paste, a.undo}) edit->setShortcutContext(Qt::WidgetShortcut);

    connect(a.open, &QAction::triggered, this, &RegisterWindow::OpenCommand);
    connect(a.saveAs, &QAction::triggered, this, &RegisterWindow::SaveAsCommand);
    connect(a.printPayStub, &QAction::triggered, this, &RegisterWindow::PrintPayStubCommand);
    connect(a.yearEnd, &QAction::triggered, this, &RegisterWindow::YearEndSummaryCommand);
    // Has to exist before the printed signal is connected below, since connect needs the sender
    // itself. The print lambdas read the member only when they run.
    printCommands_ = new PrintCommands(session_.payroll(), session_.prompt(), navigation_.printer(), this);
    connect(a.printQuarterly, &QAction::triggered, this, [this] { printCommands_->ShowQuarterlyReportDialog(); });
    // The selected rows and the check details are gathered at the moment of the command, so the
    // preview shows what is chosen and typed then.
    connect(a.previewPayStub, &QAction::triggered, this,
            [this] { printCommands_->PreviewPayStub(SelectedRows(), paymentEntry_->CheckDetails()); });
    connect(a.previewQuarterly, &QAction::triggered, this,
            [this] { printCommands_->ShowPreviewQuarterlyReportDialog(); });
    connect(printCommands_, &PrintCommands::printed, this, [this](const QString& status) {
        statusBar()->showMessage(status);
    });
    connect(a.exportPayStub, &QAction::triggered, this,
            [this] { printCommands_->ExportPayStub(SelectedRows(), paymentEntry_->CheckDetails()); });
    connect(a.exportQuarterly, &QAction::triggered, this,
            [this] { printCommands_->ShowExportQuarterlyReportDialog(); });
    connect(a.quit, &QAction::triggered, this, &RegisterWindow::QuitCommand);
    connect(a.updateRegisters, &QAction::triggered, this, &RegisterWindow::ShowManualUpdate);
    connect(a.history, &QAction::triggered, this, [this] { ShowHistory(session_, this); });
    // The order matters: DeleteSelectedRows may move the focus to the grid or to Calculate, and
    // that move has to come last. With the calls swapped the entry box would take the focus away
    // again.
    connect(a.deleteEntry, &QAction::triggered, this, [this] {
        FocusLastEntryBox();
        DeleteSelectedRows();
    });
    connect(a.calculate, &QAction::triggered, this, &RegisterWindow::CalculateWithholding);
    connect(a.agreedNetPay, &QAction::triggered, this, [this] {
        // At most one of these dialogs is open at a time. The search works because the dialog is
        // given this window as its parent, and WA_DeleteOnClose below removes it once it is
        // closed, so the next command makes a fresh one with the hours then in the boxes.
        if (auto* open = findChild<AgreedNetPayDialog*>()) {
            open->raise();
            open->activateWindow();
            return;
        }
        // The dialog calls this back to post the pay period at the rate it found. The result tells
        // it whether the entry reached the register: an empty pay period gives false before
        // anything is calculated, and so does any result of PostPayPeriod but Posted.
        auto post = [this](const AgreedRate& agreed) {
            if (IsEmptyDateBox(payPeriodBox()->text().toStdString())) {
                session_.prompt().Show({kInvalidDateMessage, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
                // The dialog is the active window at this point. Without activating the register
                // window first, the focus set on its pay period box would not bring the keyboard
                // there.
                activateWindow();
                paymentEntry_->FocusToRetype(payPeriodBox());
                return false;
            }
            return PostPayPeriod(&agreed) == PostingResult::Posted;
        };
        auto* dialog =
            new AgreedNetPayDialog(session_, help_, regularHoursBox()->text(), overtimeHoursBox()->text(), post, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The entry boxes stay in view: the date and the check are typed there.
        const QRect boxes(payPeriodBox()->mapToGlobal(QPoint(0, 0)),
                          checkNumberBox()->mapToGlobal(QPoint(checkNumberBox()->width(), checkNumberBox()->height())));
        // The rectangle runs from the top left of the pay period box to the bottom right of the
        // check number box, in screen coordinates. normalized() keeps its width and height
        // positive even if the layout puts the second box to the left of or above the first.
        dialog->ShowBesideOwner(boxes.normalized());
    });
    connect(a.showCurrent, &QAction::triggered, this, [this] { ShowRegisters(false); });
    connect(a.showYtd, &QAction::triggered, this, [this] { ShowRegisters(true); });
    connect(a.showSetUp, &QAction::triggered, this, &RegisterWindow::SetUpCommand);
    connect(a.guide, &QAction::triggered, this, [this] { help_.ShowTopic(kGuideStartTopic); });
    connect(a.contents, &QAction::triggered, this, [this] { help_.ShowContents(); });
    connect(a.searchContents, &QAction::triggered, this, [this] { help_.SearchContents(); });
    // The toolbar's Help button and F1: the guide's page on the everyday work of this window.
    a.help->setShortcut(QKeySequence::HelpContents);
    connect(a.help, &QAction::triggered, this, [this] { help_.ShowTopic(kTopicPayPeriod); });
    connect(a.about, &QAction::triggered, this, [this] {
        AboutDialog* box = help_.ShowAbout(this);
        connect(box, &AboutDialog::closed, this, [this] { update(); }, Qt::UniqueConnection);
    });
    connect(a.license, &QAction::triggered, this, [this] {
        // Shown without waiting; not agreeing ends the program at once, saving nothing.
        LicenseDialog* license = LicenseDialog::ShowModeless(session_.settings(), this);
        connect(license, &LicenseDialog::declined, this, [this] {
            session_.RequestEnd();
            // Must be set before close(): closeEvent looks at leaving_ and, finding it set,
            // accepts without calling LeaveProgram. That is how the question about quitting and
            // the saving are passed over here.
            leaving_ = true;
            close();
            emit leaving();
        });
    });
}

// Needs the actions from BuildActions. The Help action is left out of the menus and is reached
// from the toolbar and by its shortcut, so taking it off the toolbar would also leave its shortcut
// without a widget in this window.
void RegisterWindow::BuildMenus() {
    const Actions& a = actions_;
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addActions({a.open, a.saveAs});
    file->addSeparator();
    file->addActions({a.printPayStub, a.previewPayStub, a.printQuarterly, a.previewQuarterly});
    file->addActions({a.exportPayStub, a.exportQuarterly, a.yearEnd});
    file->addActions(CreateExportActions(session_, this));
    file->addSeparator();
    file->addAction(a.quit);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addActions({a.cut, a.copy, a.paste, a.undo});
    edit->addSeparator();
    edit->addActions({a.updateRegisters, a.deleteEntry, a.history});
    QMenu* calculate = menuBar()->addMenu(QStringLiteral("&Calculate"));
    calculate->addAction(a.calculate);
    calculate->addAction(a.agreedNetPay);
    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    window->addActions({a.showCurrent, a.showYtd, a.showSetUp});
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addActions({a.guide, a.contents, a.searchContents, a.about});
    help->addSeparator();
    help->addAction(a.license);
    for (QMenu* menu : {file, edit, calculate, window, help}) {
        // title() returns a copy, so removing the "&" gives a plain name for screen readers while
        // the menu itself keeps its access key.
        menu->setAccessibleName(menu->title().remove(QLatin1Char('&')));
    }
    // The right-click menu of the current grid.
    contextMenu_ = new QMenu(QStringLiteral("Delete & Print"), this);
    contextMenu_->setAccessibleName(QStringLiteral("Delete & Print"));
    // These are the same actions as in the menu bar, so their shortcuts, enabled state and
    // handlers need no second setting here.
    contextMenu_->addActions({a.calculate, a.printPayStub, a.deleteEntry});
}

void RegisterWindow::BuildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar"));
    toolbar_->setObjectName(QStringLiteral("registerToolBar"));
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
    for (QAction* action : toolbar_->actions()) {
        if (QWidget* button = toolbar_->widgetForAction(action)) {
            button->setAccessibleName(action->iconText());
            // With NoFocus a click on a button does not take the keyboard focus, so an entry box
            // that has it keeps its selection for Cut and Copy.
            button->setFocusPolicy(Qt::NoFocus);
        }
    }
    // A click on the toolbar gives the focus back to the last entry box, before the
    // command: the edit commands act on that box, and a command that puts the focus
    // somewhere (a refusal on the pay period) keeps the last word. The same commands
    // from their shortcuts leave the focus alone.
    for (QAction* action : toolbar_->actions()) {
        // toolbar_->actions() also lists the separators. Their widgets are not tool buttons, so
        // the cast gives null and they are passed over. The signal is pressed because it comes
        // when the mouse button goes down, while the action is triggered on release.
        if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action))) {
            connect(button, &QToolButton::pressed, this, &RegisterWindow::FocusLastEntryBox);
        }
    }
}

// Builds the column from top to bottom: instructions, payment entry, four grids, lower frames. It
// runs after BuildActions because the About button is connected to an action, and the grids get
// only their fixed properties here. Their column widths and sizes depend on the open file and are
// set in LayOutGrids.
void RegisterWindow::BuildBody() {
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(Twips(120, this), Twips(60, this), Twips(120, this), Twips(60, this));
    column->setSpacing(Twips(60, this));

    auto* instructions = new QLabel(QString::fromLatin1(kInstructions), body);
    instructions->setFont(ArialFont(8, true));
    instructions->setAccessibleName(instructions->text());
    column->addWidget(instructions);

    auto label = [](const QString& text, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setAccessibleName(text);
        return l;
    };

    // The widget holds the entry boxes and the Cash and Check choice. It reports a choice by
    // signal, and SetPaymentMethod carries it out; its boxes are reached through accessors such as
    // payPeriodBox().
    paymentEntry_ = new PaymentEntryWidget(session_.prompt(), body);
    column->addWidget(paymentEntry_);
    connect(paymentEntry_, &PaymentEntryWidget::paymentMethodChosen, this, &RegisterWindow::SetPaymentMethod);

    // The grids.
    auto grid = [this, body](const QString& name, QAbstractItemModel* model, QHeaderView* header) {
        // The name decides the class. Only "vsCurrent" becomes a CurrentRegisterView, and the
        // static_cast further down relies on it: changing the name in one place alone would make
        // that cast invalid.
        auto* view = name == QLatin1String("vsCurrent") ? new CurrentRegisterView(body) : new QTableView(body);
        view->setObjectName(name);
        view->setAccessibleName(name);
        // The view takes over the header passed in and drops its default one. This has to come
        // before the section sizes are set below, or they would be lost with the replaced header.
        if (header) view->setHorizontalHeader(header);
        view->setModel(model);
        // A view does not own its delegate, so the delegate is made a child of the view and is
        // freed with it.
        view->setItemDelegate(new RegisterCellDelegate(view));
        view->verticalHeader()->hide();
        // The minimum of 1 lets rows and columns be as small as the layout asks. The style's own
        // minimum could otherwise override a narrow width.
        view->verticalHeader()->setMinimumSectionSize(1);
        view->verticalHeader()->setDefaultSectionSize(Twips(240, this));
        view->horizontalHeader()->setMinimumSectionSize(1);
        view->horizontalHeader()->setDefaultSectionSize(Twips(240, this));
        view->setFont(ArialFont(8));
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setWordWrap(false);
        view->setCornerButtonEnabled(false);
        // Per-pixel scrolling makes the scroll bar's value a pixel offset. The grids are kept in
        // step by copying that value from one to the others, which would not line up if it counted
        // columns.
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        return view;
    };
    // The models belong to the window, since setModel does not hand them to the views. The three
    // register models are one class, told apart by the RegisterGrid value.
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
    // The view reports model rows, which count from 0, while ShowRowDetails counts register rows
    // from 1. The first row on screen is model row 0 and register row 1.
    static_cast<CurrentRegisterView*>(currentGrid_)->rowPicked = [this](int row) { ShowRowDetails(row + 1); };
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

    connect(currentGrid_, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { contextMenu_->popup(currentGrid_->viewport()->mapToGlobal(at)); });
    // The current grid leads and the other three follow; nothing flows back, so there is no loop.
    // Their own scroll bars are switched off but still hold a value and a range, and setting them
    // moves the columns.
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
    aboutButton_->setAccessibleName(QString::fromLatin1(kAboutButtonName));
    aboutButton_->setAutoRaise(true);
    aboutButton_->setIcon(ProgramIcon());
    aboutButton_->setIconSize(TwipsSize(480, 480, this));
    // The button triggers the action instead of opening the box itself, so both ways run the same
    // handler.
    connect(aboutButton_, &QToolButton::clicked, actions_.about, &QAction::trigger);
    programTitleLabel_ = new QLabel(QStringLiteral(QUILLARY_PRODUCT_NAME), right);
    programTitleLabel_->setObjectName(QStringLiteral("lblQuillary"));
    programTitleLabel_->setFont(ArialFont(14.25));
    programTitleLabel_->setStyleSheet(QStringLiteral("color: #000080"));
    quarterlyWarningLabel_ = new QLabel(right);
    quarterlyWarningLabel_->setObjectName(QStringLiteral("lblQuarterlyWarning"));
    quarterlyWarningLabel_->setWordWrap(true);
    quarterlyWarningLabel_->setFont(ArialFont(7));
    quarterlyWarningLabel_->setStyleSheet(QStringLiteral("color: red"));
    quarterlyWarningLabel_->setFixedWidth(Twips(2400, this));
    calculateButton_ = new QPushButton(QStringLiteral("Calculate"), right);
    calculateButton_->setObjectName(QStringLiteral("cmdCalculate"));
    calculateButton_->setAccessibleName(QStringLiteral("Calculate"));
    calculateButton_->setFont(ArialFont(8, true));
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
    std::vector<QWidget*> order = paymentEntry_->TabOrder();
    order.insert(order.end(), {calculateButton_, showYearToDateButton_, showCurrentButton_, currentGrid_, aboutButton_});
    // setTabOrder links two neighbours at a time, so the chain is built from consecutive pairs.
    // Starting at 1 keeps order[i - 1] in range.
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    setCentralWidget(body);
    // The window's size is now fixed to its layout's size hint: it shrinks and grows as
    // ShowRegisters hides or shows the lower grids, and the user cannot resize it. The fixed body
    // width below keeps it from becoming narrower when those grids are hidden.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    body->setFixedWidth(Twips(kWindowWidth, this));
}

}  // namespace quillary::ui
