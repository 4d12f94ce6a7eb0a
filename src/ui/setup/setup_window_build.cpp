// The set-up window's construction: its actions, menus and toolbar, and the tabs with
// the set-up fields' controls (named and captioned by the set-up fields' table), the
// state panels and the Pay Now frame. What the window does with them is in
// setup_window.cpp.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/convert.h"
#include "core/setup_entries.h"
#include "core/error.h"
#include "core/prompt.h"
#include "settings/state_options.h"
#include "ui/widgets/grow_to_content.h"
#include "ui/widgets/numbers_only_key_filter.h"
#include "ui/widgets/screen_units.h"
#include "ui/setup/setup_binder.h"
#include "ui/setup/setup_window.h"
#include "ui/setup/state_panel.h"
#include "ui/setup/text_box_focus.h"
#include "ui/widgets/toolbar_icon.h"

namespace quillary::ui {

namespace {

// A frame with its name; its title is its accessible name.
QGroupBox* Frame(const char* name, const QString& title) {
    auto* frame = new QGroupBox(title);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setAccessibleName(title);
    return frame;
}

// A labelled row: the label names the box for the access key and for accessibility.
void AddRow(QFormLayout* form, const QString& text, QWidget* box) {
    auto* label = new QLabel(text);
    label->setBuddy(box);
    label->setAccessibleName(text);
    form->addRow(label, box);
}

// A field's caption in this window.
QString Caption(const char* name) { return QObject::tr(FindSetupField(QString::fromLatin1(name))->windowCaption); }

}  // namespace

// Looks the action up among the window's descendants by the object name given in BuildActions, not
// by its menu text. Pay Now, for instance, is found as "Calculate" and Quit as "Exit". A name that
// matches nothing gives a null pointer.
QAction* SetupWindow::Action(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

// Creates each command once and puts the same QAction in the menus and on the toolbar, so a change
// to its text, shortcut or enabled state shows in both. Help is on the toolbar only; the wizard,
// guide, contents, search, about and licence commands are in the menus only.
void SetupWindow::BuildActions() {
    // The window becomes the action's parent and so owns it. An empty shortcut, tip or icon name
    // is skipped instead of being set. The slot is an auto parameter because each lambda passed in
    // has a type of its own.
    auto make = [this](const char* name, const QString& text, const QKeySequence& shortcut, const QString& tip,
                       const char* icon, auto slot) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) action->setShortcut(shortcut);
        if (!tip.isEmpty()) action->setToolTip(tip);
        if (*icon) action->setIcon(ToolbarIcon(QString::fromLatin1(icon)));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Has to be an empty string and not a null pointer, because make reads the first character of
    // the icon name to decide whether there is an icon.
    constexpr const char* none = "";
    auto* aNew = make("New", tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), tr("Create New File"),
                      "new", [this] { FileNew(); });
    auto* aOpen = make("Open", tr("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), tr("Open File"),
                       "open", [this] { FileOpen(); });
    auto* aSaveAs = make("SaveAs", tr("Save &As"), QKeySequence(Qt::CTRL | Qt::Key_A), tr("Save As"),
                         "save as", [this] { FileSaveAs(); });
    auto* aQuit = make("Exit", tr("&Quit"), {}, tr("Save and Exit"), "exit",
                       [this] { FileQuit(); });
    // The four edit actions differ only in the QLineEdit call they hand over; EditCommand supplies
    // the box it runs on.
    auto* aCut = make("Cut", tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), tr("Cut"), "cut",
                      [this] { EditCommand([](QLineEdit* b) { b->cut(); }); });
    auto* aCopy = make("Copy", tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), tr("Copy"), "copy",
                       [this] { EditCommand([](QLineEdit* b) { b->copy(); }); });
    auto* aPaste = make("Paste", tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), tr("Paste"),
                        "paste", [this] { EditCommand([](QLineEdit* b) { b->paste(); }); });
    auto* aUndo = make("Undo", tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), tr("Undo"),
                       "undo", [this] { EditCommand([](QLineEdit* b) { b->undo(); }); });
    auto* aWizard = make("SetUpWizard", tr("Set Up &Wizard"), {}, {}, none, [this] { SetUpWizard(); });
    auto* aPayNow = make("Calculate", tr("&Pay Now"), QKeySequence(Qt::Key_F4), tr("Pay Now"),
                         "calculate", [this] { PayNow(); });
    auto* aHelp = make("Help", tr("Help"), {}, tr("Help"), "help",
                       [this] { host_.ShowHelp(HelpRequest::Window); });
    auto* aGuide = make("HelpGuide", tr("The &Quillary Employer's Guide"), {}, {}, none,
                        [this] { host_.ShowHelp(HelpRequest::Guide); });
    auto* aContents = make("HelpContents", tr(kContentsMenuText), {}, {}, none,
                           [this] { host_.ShowHelp(HelpRequest::Contents); });
    auto* aSearch = make("HelpSearch", tr(kSearchContentsMenuText), {}, {}, none,
                         [this] { host_.ShowHelp(HelpRequest::Search); });
    auto* aAbout = make("About", tr(kAboutMenuText), {}, {}, none, [this] { host_.ShowAbout(); });
    auto* aLicense = make("License", tr(kLicenseMenuText), {}, {}, none, [this] { host_.ShowDisclaimer(); });

    auto* file = menuBar()->addMenu(tr("&File"));
    file->addActions({aNew, aOpen, aSaveAs});
    file->addSeparator();
    file->addAction(aQuit);
    auto* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addActions({aCut, aCopy, aPaste, aUndo});
    edit->addSeparator();
    edit->addAction(aWizard);
    auto* window = menuBar()->addMenu(tr("&Window"));
    window->addAction(aPayNow);
    auto* help = menuBar()->addMenu(tr("&Help"));
    help->addActions({aGuide, aContents, aSearch});
    help->addSeparator();
    help->addActions({aAbout, aLicense});
    // title() returns a copy, so removing the ampersand turns "&File" into "File" for
    // accessibility while the menu keeps its access key.
    for (auto* menu : {file, edit, window, help}) menu->setAccessibleName(menu->title().remove(QLatin1Char('&')));

    auto* toolbar = addToolBar(tr("Toolbar"));
    toolbar->setObjectName(QStringLiteral("Toolbar2"));
    toolbar->setAccessibleName(tr("Toolbar"));
    toolbar->setMovable(false);
    toolbar->addActions({aNew, aOpen, aSaveAs});
    toolbar->addSeparator();
    toolbar->addActions({aCut, aCopy, aPaste, aUndo});
    toolbar->addSeparator();
    toolbar->addAction(aPayNow);
    toolbar->addSeparator();
    toolbar->addAction(aHelp);
    toolbar->addSeparator();
    toolbar->addAction(aQuit);
    // Toolbar buttons take their accessible name from the tool tip, so the Quit button is
    // announced as "Save and Exit". An action put on the toolbar without a tip of its own would be
    // named by the text Qt falls back on.
    for (auto* action : toolbar->actions()) {
        if (auto* button = toolbar->widgetForAction(action)) button->setAccessibleName(action->toolTip());
    }
}

// Both filters must exist before the pages are built, since Qt silently ignores a null filter and
// the box would then go unwatched. Qt runs the filter installed last first, so in a numeric box
// numbersOnly_ sees an event before focusWatcher_ does.
void SetupWindow::WatchTextBox(QLineEdit* box, bool numeric) {
    box->installEventFilter(focusWatcher_);
    if (numeric) box->installEventFilter(numbersOnly_);
}

// The name must be one from the set-up fields' table, because the entry found supplies both
// caption and length and is used without a test for null. The box comes back without a parent; the
// caller has to put it in a layout, which gives it an owner.
QLineEdit* SetupWindow::NumericBox(const char* name) {
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(Caption(name));
    // A length of 0 in the table means no limit of its own: the box keeps Qt's default. Passing
    // the 0 on would leave a box that accepts no characters.
    if (const int maxLength = FindSetupField(QString::fromLatin1(name))->maxLength) box->setMaxLength(maxLength);
    box->setMaximumWidth(Twips(1500, this));
    WatchTextBox(box, true);
    return box;
}

// Builds the employer's or the employee's page from the same table, depending on the particular it
// starts from. Rows appear in the order of the table, not sorted by their particular number.
QWidget* SetupWindow::BuildParticularsPage(int first) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    for (const SetupFieldDescription& field : SetupFields()) {
        // Takes the five particulars from first up to, but not including, first + 5. If first were
        // 5, numbers 5 to 9 would be taken and 10 left out, so the particulars of one person must
        // be numbered consecutively.
        if (field.kind != SetupFieldKind::Particular || field.particular < first || field.particular >= first + 5) {
            continue;
        }
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(field.name));
        // Set without the test for 0 that NumericBox makes, so each particular needs a real length
        // in the table or its box would take no text.
        box->setMaxLength(field.maxLength);
        box->setAccessibleName(Caption(field.name));
        WatchTextBox(box, false);
        AddRow(form, Caption(field.name), box);
    }
    return page;
}

QWidget* SetupWindow::BuildFederalPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Adds the box to the page at once, so the order of the calls below is the order on the
    // screen.
    auto check = [&](const char* name) {
        const QString caption = Caption(name);
        auto* box = new QCheckBox(caption);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(StripAccessKey(caption.toStdString()));
        layout->addWidget(box);
        return box;
    };
    // Unlike check, leaves placing the button to the caller, because the options go into two
    // separate frames. Qt makes radio buttons exclusive among those with the same parent, so the
    // frames keep the filing status and the EIC choice independent of each other.
    auto option = [](const char* name) {
        const QString caption = Caption(name);
        auto* button = new QRadioButton(caption);
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(StripAccessKey(caption.toStdString()));
        return button;
    };
    check("chkFedNo");
    check("chkSSno");
    // Only this check box is kept in a member, as its state governs the EIC options further down.
    advanceEicCheck_ = check("chkEIC");

    auto* row = new QHBoxLayout;
    auto* allowances = Frame("fraFedAllowances", tr("Federal Allowances"));
    auto* allowLayout = new QHBoxLayout(allowances);
    auto* allowLabel = new QLabel(Caption("TxtExemptions_Fed"));
    allowLabel->setAccessibleName(allowLabel->text());
    QLineEdit* allowancesBox = NumericBox("TxtExemptions_Fed");
    allowLabel->setBuddy(allowancesBox);
    allowLayout->addWidget(allowLabel);
    allowLayout->addWidget(allowancesBox);
    row->addWidget(allowances);

    auto* status = Frame("fraFedStatus", tr("Emplyoyee Filing Status"));
    auto* statusLayout = new QHBoxLayout(status);
    QRadioButton* marriedOption = option("OptionStatus_Married");
    // Gives the pair a choice from the start; a click can then move it to the other button but not
    // clear it. The EIC pair below starts with neither button chosen.
    marriedOption->setChecked(true);
    statusLayout->addWidget(marriedOption);
    statusLayout->addWidget(option("OptionStatus_Single"));
    row->addWidget(status);
    layout->addLayout(row);

    auto* eic = Frame("fraEICOptions", tr("EIC Options"));
    auto* eicLayout = new QVBoxLayout(eic);
    eicSingleOption_ = option("optEICSingle");
    eicMarriedOneFilingOption_ = option("optEICMarriedOneFiling");
    eicLayout->addWidget(eicSingleOption_);
    eicLayout->addWidget(eicMarriedOneFilingOption_);
    layout->addWidget(eic);
    layout->addStretch(1);

    // clicked comes from the user's action and not from setChecked, so showing a record in the box
    // does not write it back through the host. For the same reason, code that sets the box must
    // set the enabled state of the two options itself. Unchecking disables the options but leaves
    // their selection as it was.
    connect(advanceEicCheck_, &QCheckBox::clicked, this, [this](bool checked) {
        EditRecord([&](SetupRecord& s) { s.AdvanceEic = checked; });
        eicSingleOption_->setEnabled(checked);
        eicMarriedOneFilingOption_->setEnabled(checked);
    });
    // Matches the check box, which starts unchecked; no signal has run yet to do it.
    eicSingleOption_->setEnabled(false);
    eicMarriedOneFilingOption_->setEnabled(false);
    return page;
}

QWidget* SetupWindow::BuildStatePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    withholdStateCheck_ = new QCheckBox(Caption("chkStateOption"));
    withholdStateCheck_->setObjectName(QStringLiteral("chkStateOption"));
    withholdStateCheck_->setAccessibleName(StripAccessKey(kStateAgreementCaption));
    layout->addWidget(withholdStateCheck_);
    // Releasing the mouse button on the box reloads the options of the state.
    connect(withholdStateCheck_, &QCheckBox::clicked, this, [this] { LoadStateOptions(); });

    auto* form = new QFormLayout;
    stateList_ = new QComboBox;
    stateList_->setObjectName(QStringLiteral("cmbState"));
    stateList_->setAccessibleName(tr("State"));
    // The position in this list is what OnStateChosen receives, so the order of the names matters.
    // Text is taken by pointer and length, so no terminating null is relied on.
    for (auto name : StateListNames()) stateList_->addItem(QString::fromUtf8(name.data(), qsizetype(name.size())));
    // Adding the first item to an empty combo box selects it, so the selection is cleared here to
    // start with no state chosen. This comes before the connections below, which keeps filling and
    // clearing the list from calling OnStateChosen.
    stateList_->setCurrentIndex(-1);
    AddRow(form, tr("State"), stateList_);
    unemploymentRateBox_ = NumericBox("txtUCRate");
    AddRow(form, Caption("txtUCRate"), unemploymentRateBox_);
    AddRow(form, Caption("txtOtherDeductions"), NumericBox("txtOtherDeductions"));
    layout->addLayout(form);
    layout->addStretch(1);

    // currentIndexChanged reports changes made by code as well as by the user, and gives -1 when
    // the selection is cleared, so OnStateChosen has to cope with that value.
    connect(stateList_, &QComboBox::currentIndexChanged, this, [this](int position) { OnStateChosen(position); });
    // activated comes only when the user picks an item, even the one already selected. Selecting a
    // state from code therefore leaves the register window alone.
    connect(stateList_, &QComboBox::activated, this, [this] { host_.UnloadRegisterWindow(); });
    // textEdited follows the user's typing and not setText, so loading a rate raises no message.
    // The test runs at each edit, on text that may be half typed, and the message leaves the text
    // unchanged.
    connect(unemploymentRateBox_, &QLineEdit::textEdited, this, [this] {
        if (IsRateAboveOne(unemploymentRateBox_->text().toStdString())) {
            prompt_.Beep();
            prompt_.Show({kFormatMessage, kFormatTitle, Buttons::Ok, Icon::Exclamation, true});
        }
    });
    return page;
}

// Both pay period buttons have the page as their parent, which makes them one exclusive pair, with
// weekly chosen at first.
QWidget* SetupWindow::BuildPaymentPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* weeklyOption = new QRadioButton(Caption("optPayWeekly"));
    weeklyOption->setObjectName(QStringLiteral("optPayWeekly"));
    auto* biweeklyOption = new QRadioButton(Caption("optPayBiweekly"));
    biweeklyOption->setObjectName(QStringLiteral("optPayBiweekly"));
    for (auto* b : {weeklyOption, biweeklyOption}) {
        b->setAccessibleName(StripAccessKey(b->text().toStdString()));
        layout->addWidget(b);
    }
    weeklyOption->setChecked(true);
    auto* form = new QFormLayout;
    AddRow(form, Caption("txtEmployee_Rate"), NumericBox("txtEmployee_Rate"));
    layout->addLayout(form);
    layout->addStretch(1);
    return page;
}

// Builds the central widget from the top down: tabs, then the bottom row. Call it after the two
// event filters are created, because the pages and state panels install them on their boxes.
void SetupWindow::BuildPages() {
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("SetupCentral"));
    auto* layout = new QVBoxLayout(central);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    tabs_->setAccessibleName(tr("Set-up tabs"));
    struct TabDescription {
        const char* caption;
        const char* key;
    };
    // The order must follow SetupTab, since tabs are addressed by number: entry 4, "State (2)", is
    // kTabStateOptions. An added tab needs an entry here, one in pages and one in the enum, all at
    // the same position.
    static constexpr std::array<TabDescription, 6> kTabs = {{{"Employer", "Employer"},
                                                      {"Employee", "Employee"},
                                                      {"Federal", "FedOptions"},
                                                      {"State", "StateOptions"},
                                                      {"State (2)", ""},
                                                      {"Payment ", "PaymentOptions"}}};
    // Position 4 stays null until the scroll area with the state panels is put there; that has to
    // happen before the loop that names the pages, which uses each pointer.
    std::array<QWidget*, 6> pages = {
        BuildParticularsPage(kEmployerName), BuildParticularsPage(kEmployeeName),
        BuildFederalPage(), BuildStatePage(), nullptr, BuildPaymentPage()};

    panelStack_ = new QStackedWidget;
    panelStack_->setObjectName(QStringLiteral("StatePanels"));
    // panels_ and panelStack_ grow together, so one position means the same state panel in both,
    // and panelFilled_ gets a matching flag for each.
    for (const auto& description : StatePanelDescriptions()) {
        auto* panel = new StatePanel(description, prompt_);
        for (auto* box : panel->TextBoxes()) WatchTextBox(box, true);
        panels_.push_back(panel);
        panelStack_->addWidget(panel);
    }
    panelFilled_.assign(panels_.size(), false);
    // The page is sized by the panel it shows, not by the largest of the 51.
    auto sizeByCurrent = [this](int current) {
        for (int i = 0; i < panelStack_->count(); ++i) {
            panelStack_->widget(i)->setSizePolicy(i == current ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                                  i == current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        }
        panelStack_->updateGeometry();
    };
    connect(panelStack_, &QStackedWidget::currentChanged, this, sizeByCurrent);
    // The first panel became current when it was added, before the signal was connected, so the
    // sizing is run once by hand for position 0.
    sizeByCurrent(0);
    auto* scroll = new QScrollArea;
    scroll->setWidget(panelStack_);
    scroll->setWidgetResizable(true);
    // With no horizontal bar, a panel's width has to fit in the window; only its height can be
    // scrolled.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    GrowWindowToShowContent(scroll);
    pages[kTabStateOptions] = scroll;

    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i]->setObjectName(QStringLiteral("tabPage_%1").arg(i));
        // The caption "Payment " ends in a blank, which is trimmed from the accessible name but
        // kept on the tab.
        pages[i]->setAccessibleName(tr(kTabs[i].caption).trimmed());
        pages[i]->setProperty("tabKey", QString::fromLatin1(kTabs[i].key));
        tabs_->addTab(pages[i], tr(kTabs[i].caption));
    }
    // Connected only after the tabs are added, because adding the first one already changes the
    // current index. An earlier connection would call OnTabChanged while the status label and the
    // buttons below are still null.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
    layout->addWidget(tabs_, 1);

    // Bottom row: the wizard's buttons (hidden) and the frame with the logo, the status
    // line and Pay Now.
    auto* bottom = new QHBoxLayout;
    backButton_ = new QPushButton(tr("&Back"));
    backButton_->setObjectName(QStringLiteral("cmdBack"));
    backButton_->setAccessibleName(tr("Back"));
    nextButton_ = new QPushButton(tr("&Next"));
    nextButton_->setObjectName(QStringLiteral("cmdNext"));
    nextButton_->setAccessibleName(tr("Next"));
    // An explicit hide lasts when the parent window is shown, so the buttons stay out of sight
    // until something shows them through BackButton and NextButton or the members.
    backButton_->hide();
    nextButton_->hide();
    bottom->addWidget(backButton_, 0, Qt::AlignBottom);
    bottom->addWidget(nextButton_, 0, Qt::AlignBottom);
    bottom->addStretch(1);

    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("fraPayNow"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAccessibleName(tr("Pay Now"));
    auto* frameLayout = new QHBoxLayout(frame);
    aboutPicture_ = new QLabel;
    aboutPicture_->setObjectName(QStringLiteral("aboutPicture"));
    aboutPicture_->setAccessibleName(tr(kAboutButtonName));
    aboutPicture_->setPixmap(ProgramIcon().pixmap(Twips(600, this), Twips(600, this)));
    // A QLabel has no clicked signal, so the picture's events, like those of the status label
    // below, are passed to the window's own eventFilter.
    aboutPicture_->installEventFilter(this);
    statusLabel_ = new QLabel;
    statusLabel_->setObjectName(QStringLiteral("statusLabel"));
    statusLabel_->setAccessibleName(tr("Status"));
    // The two limits keep a short or long status text from shifting Pay Now beside it by more than
    // their difference.
    statusLabel_->setMinimumWidth(Twips(2600, this));
    statusLabel_->setMaximumWidth(Twips(3200, this));
    statusLabel_->installEventFilter(this);
    auto* payColumn = new QVBoxLayout;
    auto* payLabel = new QLabel(tr("Pay Now"));
    payLabel->setAlignment(Qt::AlignCenter);
    payLabel->setAccessibleName(payLabel->text());
    payNowButton_ = new QPushButton;
    payNowButton_->setObjectName(QStringLiteral("cmdPayNow"));
    payNowButton_->setAccessibleName(tr("Pay Now"));
    payNowButton_->setIcon(ToolbarIcon(QStringLiteral("calculate")));
    payNowButton_->setToolTip(tr("Pay Now"));
    payLabel->setBuddy(payNowButton_);
    // Calls the same PayNow as the menu and toolbar action, so its checks belong there and not in
    // this handler. The button is separate from that action: disabling one does not disable the
    // other.
    connect(payNowButton_, &QPushButton::clicked, this, [this] { PayNow(); });
    payColumn->addWidget(payLabel);
    payColumn->addWidget(payNowButton_);
    frameLayout->addWidget(aboutPicture_);
    frameLayout->addWidget(statusLabel_, 1);
    frameLayout->addLayout(payColumn);
    bottom->addWidget(frame);
    layout->addLayout(bottom);
    // The window takes ownership of the central widget here, and with it of the tabs, panels and
    // buttons laid out inside.
    setCentralWidget(central);
}

}  // namespace quillary::ui
