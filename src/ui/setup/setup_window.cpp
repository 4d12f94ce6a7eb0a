#include "ui/setup/setup_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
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
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/atomic_file.h"
#include "core/convert.h"
#include "core/data_files.h"
#include "core/error.h"
#include "core/format.h"
#include "payroll/payroll.h"
#include "settings/settings_store.h"
#include "settings/startup_settings.h"
#include "settings/state_options.h"
#include "ui/busy_cursor.h"
#include "ui/grow_to_content.h"
#include "ui/numbers_only_key_filter.h"
#include "ui/setup/count_box.h"
#include "ui/setup/text_box_focus.h"
#include "ui/setup/state_panel.h"
#include "ui/screen_units.h"
#include "ui/toolbar_icon.h"

namespace quillary::ui {

namespace {

constexpr const char* kProgramTitle = "Quillary 98";

// Text cut to width characters, trailing blanks removed (the record pads it on disk).
std::string LeftAligned(const QString& text, int width) {
    std::string s = text.left(width).toStdString();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The amount of a box: exact when the box holds a plain number, else its leading number.
Money BoxMoney(const QLineEdit* box) {
    const std::string text = box->text().toStdString();
    if (auto exact = TryStrictMoney(text)) return *exact;
    return ToMoney(LeadingNumber(text));
}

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

QString Shortest(double d) { return QString::fromStdString(ShortestDecimal(d)); }

void WithWaitCursor(const std::function<void()>& work) {
    BusyCursor busy;
    work();
}

}  // namespace

SetupWindow::SetupWindow(const Payroll& payroll, SettingsStore& store, Prompt& prompt, SetupWindowHost& host,
                         QWidget* parent)
    : QMainWindow(parent), payroll_(payroll), store_(store), prompt_(prompt), host_(host) {
    setObjectName(QStringLiteral("setupWindow"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    numbersOnly_ = new NumbersOnlyKeyFilter(prompt_, this);
    focusWatcher_ = new TextBoxFocusWatcher(this);

    BusyCursor busy;
    BuildActions();
    BuildPages();
    resize(Twips(8760, this), Twips(6495, this));
    CenterWindowOnScreen(this);
    ShowStatusTitle();
    SetStateTabCaption();
    if (!host_.FirstRun()) {
        host_.ReadStartupSettings();
        LoadStateOptions();
        ShowSetupFields();
        FillStatePanel();
    }
    if (host_.SampleMode()) {
        stateList_->setCurrentIndex(StateListPosition("Pennsylvania"));
        for (const char* name : {"New", "Open", "SaveAs"}) Action(name)->setEnabled(false);
    }
    WriteCaption();
    busy.Release();
    ApplyIdahoRule();
    loading_ = false;
}

SetupWindow::~SetupWindow() = default;

// ---- Construction ------------------------------------------------------------------

QAction* SetupWindow::Action(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

void SetupWindow::BuildActions() {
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
    constexpr const char* none = "";
    auto* aNew = make("New", tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), tr("Create New File"),
                      "new", [this] { FileNew(); });
    auto* aOpen = make("Open", tr("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), tr("Open File"),
                       "open", [this] { FileOpen(); });
    auto* aSaveAs = make("SaveAs", tr("Save &As"), QKeySequence(Qt::CTRL | Qt::Key_A), tr("Save As"),
                         "save as", [this] { FileSaveAs(); });
    auto* aQuit = make("Exit", tr("&Quit"), {}, tr("Save and Exit"), "exit",
                       [this] { FileQuit(); });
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
    auto* aContents = make("HelpContents", tr("&Contents"), {}, {}, none,
                           [this] { host_.ShowHelp(HelpRequest::Contents); });
    auto* aSearch = make("HelpSearch", tr("&Search Contents"), {}, {}, none,
                         [this] { host_.ShowHelp(HelpRequest::Search); });
    auto* aAbout = make("About", tr("&About Quillary"), {}, {}, none, [this] { host_.ShowAbout(); });
    auto* aLicense = make("License", tr("Corvane &License"), {}, {}, none, [this] { host_.ShowDisclaimer(); });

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
    for (auto* action : toolbar->actions()) {
        if (auto* button = toolbar->widgetForAction(action)) button->setAccessibleName(action->toolTip());
    }
}

void SetupWindow::WatchTextBox(QLineEdit* box, bool numeric) {
    box->installEventFilter(focusWatcher_);
    if (numeric) box->installEventFilter(numbersOnly_);
}

QLineEdit* SetupWindow::NumericBox(const char* name, const QString& accessibleName) {
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessibleName);
    box->setMaximumWidth(Twips(1500, this));
    WatchTextBox(box, true);
    return box;
}

QWidget* SetupWindow::BuildParticularsPage(int first, const std::array<const char*, 5>& labels) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    for (int i = 0; i < 5; ++i) {
        auto* box = new QLineEdit;
        box->setObjectName(QStringLiteral("txtinfo%1").arg(first + i));
        box->setMaxLength(static_cast<int>(kParticularWidth));
        box->setAccessibleName(tr(labels[static_cast<std::size_t>(i)]));
        WatchTextBox(box, false);
        infoBoxes_[static_cast<std::size_t>(first + i)] = box;
        AddRow(form, tr(labels[static_cast<std::size_t>(i)]), box);
    }
    return page;
}

QWidget* SetupWindow::BuildFederalPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto check = [&](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(StripAccessKey(caption.toStdString()));
        layout->addWidget(box);
        return box;
    };
    auto option = [](const char* name, const QString& caption) {
        auto* button = new QRadioButton(caption);
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(StripAccessKey(caption.toStdString()));
        return button;
    };
    withholdFederalCheck_ = check("chkFedNo", tr("&I have a voluntary agreement with my Nanny to withhold federal income tax."));
    skipSocialSecurityCheck_ = check("chkSSno", tr("&My Nanny will earn less than $1100 this year so I choose not to withhold "
                                   "social security tax."));
    advanceEicCheck_ = check("chkEIC", tr("My &Nanny is eligible for Advance EIC Payments."));
    for (auto* box : {skipSocialSecurityCheck_, withholdFederalCheck_}) box->setStyleSheet(QString());

    auto* row = new QHBoxLayout;
    auto* allowances = Frame("fraFedAllowances", tr("Federal Allowances"));
    auto* allowLayout = new QHBoxLayout(allowances);
    auto* allowLabel = new QLabel(tr("Number of Allowances"));
    allowLabel->setAccessibleName(allowLabel->text());
    federalAllowancesBox_ = NumericBox("TxtExemptions_Fed", allowLabel->text());
    federalAllowancesBox_->setMaxLength(6);
    allowLabel->setBuddy(federalAllowancesBox_);
    allowLayout->addWidget(allowLabel);
    allowLayout->addWidget(federalAllowancesBox_);
    row->addWidget(allowances);

    auto* status = Frame("fraFedStatus", tr("Emplyoyee Filing Status"));
    auto* statusLayout = new QHBoxLayout(status);
    marriedOption_ = option("OptionStatus_Married", tr("M&arried"));
    singleOption_ = option("OptionStatus_Single", tr("&Single"));
    marriedOption_->setChecked(true);
    statusLayout->addWidget(marriedOption_);
    statusLayout->addWidget(singleOption_);
    row->addWidget(status);
    layout->addLayout(row);

    auto* eic = Frame("fraEICOptions", tr("EIC Options"));
    auto* eicLayout = new QVBoxLayout(eic);
    eicSingleOption_ = option("optEICSingle",
                           tr("M&y Nanny is single, or married and her spouse has not filed a W-5 Certificate."));
    eicMarriedOneFilingOption_ =
        option("optEICMarriedOneFiling", tr("My Nanny is married and &both spouses filed a W-5 Certificate."));
    eicLayout->addWidget(eicSingleOption_);
    eicLayout->addWidget(eicMarriedOneFilingOption_);
    layout->addWidget(eic);
    layout->addStretch(1);

    connect(advanceEicCheck_, &QCheckBox::clicked, this, [this](bool checked) {
        EditRecord([&](SetupRecord& s) { s.AdvanceEic = checked; });
        eicSingleOption_->setEnabled(checked);
        eicMarriedOneFilingOption_->setEnabled(checked);
    });
    eicSingleOption_->setEnabled(false);
    eicMarriedOneFilingOption_->setEnabled(false);
    return page;
}

QWidget* SetupWindow::BuildStatePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    withholdStateCheck_ = new QCheckBox(tr(kStateAgreementCaption));
    withholdStateCheck_->setObjectName(QStringLiteral("chkStateOption"));
    withholdStateCheck_->setAccessibleName(StripAccessKey(kStateAgreementCaption));
    layout->addWidget(withholdStateCheck_);
    // Releasing the mouse button on the box reloads the options of the state.
    connect(withholdStateCheck_, &QCheckBox::clicked, this, [this] { LoadStateOptions(); });

    auto* form = new QFormLayout;
    stateList_ = new QComboBox;
    stateList_->setObjectName(QStringLiteral("cmbState"));
    stateList_->setAccessibleName(tr("State"));
    for (auto name : StateListNames()) stateList_->addItem(QString::fromUtf8(name.data(), qsizetype(name.size())));
    stateList_->setCurrentIndex(-1);
    AddRow(form, tr("State"), stateList_);
    unemploymentRateBox_ = NumericBox("txtUCRate", tr("UC Rate"));
    AddRow(form, tr("UC Rate"), unemploymentRateBox_);
    otherDeductionsBox_ = NumericBox("txtOtherDeductions", tr("Other Deductions"));
    AddRow(form, tr("Other Deductions"), otherDeductionsBox_);
    layout->addLayout(form);
    layout->addStretch(1);

    connect(stateList_, &QComboBox::currentIndexChanged, this, [this](int position) { OnStateChosen(position); });
    connect(stateList_, &QComboBox::activated, this, [this] { host_.UnloadRegisterWindow(); });
    connect(unemploymentRateBox_, &QLineEdit::textEdited, this, [this] {
        if (LeadingNumber(unemploymentRateBox_->text().toStdString()) > 1.0) {
            prompt_.Beep();
            prompt_.Show({kFormatMessage, kFormatTitle, Buttons::Ok, Icon::Exclamation, true});
        }
    });
    return page;
}

QWidget* SetupWindow::BuildPaymentPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    weeklyOption_ = new QRadioButton(tr("&I pay my Nanny weekly."));
    weeklyOption_->setObjectName(QStringLiteral("optPayWeekly"));
    biweeklyOption_ = new QRadioButton(tr("I &pay my Nanny biweekly (every two weeks )."));
    biweeklyOption_->setObjectName(QStringLiteral("optPayBiweekly"));
    for (auto* b : {weeklyOption_, biweeklyOption_}) {
        b->setAccessibleName(StripAccessKey(b->text().toStdString()));
        layout->addWidget(b);
    }
    weeklyOption_->setChecked(true);
    auto* form = new QFormLayout;
    hourlyRateBox_ = NumericBox("txtEmployee_Rate", tr("Hourly Rate"));
    AddRow(form, tr("Hourly Rate"), hourlyRateBox_);
    layout->addLayout(form);
    layout->addStretch(1);
    return page;
}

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
    static constexpr std::array<TabDescription, 6> kTabs = {{{"Employer", "Employer"},
                                                      {"Employee", "Employee"},
                                                      {"Federal", "FedOptions"},
                                                      {"State", "StateOptions"},
                                                      {"State (2)", ""},
                                                      {"Payment ", "PaymentOptions"}}};
    std::array<QWidget*, 6> pages = {
        BuildParticularsPage(0, {"Employer's Name", "Street Address", "City, State and Zip", "Telephone Number", "EIN"}),
        BuildParticularsPage(5, {"Employee's Name", "Street Address", "City, State and Zip", "Telephone Number",
                                 "Social Security No."}),
        BuildFederalPage(), BuildStatePage(), nullptr, BuildPaymentPage()};

    panelStack_ = new QStackedWidget;
    panelStack_->setObjectName(QStringLiteral("StatePanels"));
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
    sizeByCurrent(0);
    auto* scroll = new QScrollArea;
    scroll->setWidget(panelStack_);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    GrowWindowToShowContent(scroll);
    pages[kTabStateOptions] = scroll;

    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i]->setObjectName(QStringLiteral("tabPage_%1").arg(i));
        pages[i]->setAccessibleName(tr(kTabs[i].caption).trimmed());
        pages[i]->setProperty("tabKey", QString::fromLatin1(kTabs[i].key));
        tabs_->addTab(pages[i], tr(kTabs[i].caption));
    }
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
    aboutPicture_->setAccessibleName(tr("About Quillary"));
    aboutPicture_->setPixmap(ProgramIcon().pixmap(Twips(600, this), Twips(600, this)));
    aboutPicture_->installEventFilter(this);
    statusLabel_ = new QLabel;
    statusLabel_->setObjectName(QStringLiteral("statusLabel"));
    statusLabel_->setAccessibleName(tr("Status"));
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
    connect(payNowButton_, &QPushButton::clicked, this, [this] { PayNow(); });
    payColumn->addWidget(payLabel);
    payColumn->addWidget(payNowButton_);
    frameLayout->addWidget(aboutPicture_);
    frameLayout->addWidget(statusLabel_, 1);
    frameLayout->addLayout(payColumn);
    bottom->addWidget(frame);
    layout->addLayout(bottom);
    setCentralWidget(central);
}

// ---- Status line and validation ------------------------------------------------------

void SetupWindow::ShowStatusMessage(const QString& text) {
    QFont font = statusLabel_->font();
    font.setPointSize(8);
    font.setBold(true);
    statusLabel_->setFont(font);
    statusLabel_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    statusLabel_->setWordWrap(true);
    statusLabel_->setFixedHeight(Twips(550, this));
    statusLabel_->setText(text);
}

void SetupWindow::ShowStatusTitle() {
    QFont font(QStringLiteral("Arial"), 14);
    font.setBold(false);
    statusLabel_->setFont(font);
    statusLabel_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    statusLabel_->setWordWrap(false);
    statusLabel_->setMinimumHeight(0);
    statusLabel_->setMaximumHeight(QWIDGETSIZE_MAX);
    statusLabel_->setText(QString::fromLatin1(kProgramTitle));
}

QString SetupWindow::StatusText() const { return statusLabel_->text(); }

bool SetupWindow::ValidateSetupTab() { return ValidateTab(currentTab_); }

bool SetupWindow::ValidateTab(int tab) {
    tabValid_ = true;
    QString failure;
    if (tab == kTabEmployee && TrimBlanks(infoBoxes_[kEmployeeName]->text().toStdString()).empty()) {
        failure = tr(kNanniesNameRequired);
    } else if (tab == kTabState && stateList_->currentIndex() < 0) {
        failure = tr(kStateRequired);
    } else if (tab == kTabPayment && hourlyRateBox_->text().isEmpty()) {
        failure = tr(kHourlyRateRequired);
    }
    if (failure.isEmpty()) {
        // A pasted text that is not a number would otherwise be taken as 0 or as its
        // leading digits; the box keeps the text and the tab stays until it is mended.
        std::vector<QLineEdit*> boxes;
        if (tab == kTabFederal) boxes = {federalAllowancesBox_};
        if (tab == kTabState) boxes = {unemploymentRateBox_, otherDeductionsBox_};
        if (tab == kTabPayment) boxes = {hourlyRateBox_};
        if (tab == kTabStateOptions && CurrentPanel()) boxes = CurrentPanel()->TextBoxes();
        for (auto* box : boxes) {
            if (!IsNumericBoxText(box->text())) {
                failure = tr(kNumbersOnlyMessage);
                prompt_.Beep();
                ShowNumbersOnlyMessage(prompt_);
                box->setFocus();
                break;
            }
        }
    }
    if (failure.isEmpty() && !CheckCountBoxes(tab)) failure = tr(kCountBoxMessage);
    if (!failure.isEmpty()) {
        if (failure != tr(kNumbersOnlyMessage) && failure != tr(kCountBoxMessage)) prompt_.Beep();
        tabValid_ = false;
        ShowStatusMessage(failure);
        return false;
    }
    if (tab == kTabEmployee || tab == kTabState || tab == kTabPayment) ShowStatusTitle();
    return true;
}

bool SetupWindow::CheckCountBoxes(int tab) {
    // A count the option cannot hold (a fraction, too many) is refused before it is
    // stored: it would come back as another number and be taxed.
    std::vector<QLineEdit*> counts;
    if (tab == kTabFederal) counts = {federalAllowancesBox_};
    if (tab == kTabStateOptions && CurrentPanel()) counts = CurrentPanel()->CountBoxes();
    for (auto* box : counts) {
        if (!CheckCountBox(box, prompt_)) return false;
    }
    return true;
}

// ---- Fields --------------------------------------------------------------------------

void SetupWindow::CollectSetupFields() {
    TakeStateNameFromList();
    EditRecord([&](SetupRecord& s) { CollectInto(s); });
}

void SetupWindow::CollectInto(SetupRecord& s) {
    for (std::size_t i = 0; i < infoBoxes_.size(); ++i) {
        s.Particulars[i] = LeftAligned(infoBoxes_[i]->text(), static_cast<int>(kParticularWidth));
    }
    s.WithholdFederal = withholdFederalCheck_->isChecked();
    s.SkipSocialSecurity = skipSocialSecurityCheck_->isChecked();
    s.AdvanceEic = advanceEicCheck_->isChecked();
    s.WithholdState = withholdStateCheck_->isChecked();
    try {
        s.FederalAllowances = WholeFromDouble(LeadingNumber(federalAllowancesBox_->text().toStdString()));
    } catch (const QuillaryError&) {
        // Too large for a count: the validation of the Federal tab names it.
    }
    s.UcRate = LeadingNumber(unemploymentRateBox_->text().toStdString());
    s.OtherDeductionAmount = BoxMoney(otherDeductionsBox_);
    s.HourlyRate = BoxMoney(hourlyRateBox_);
    s.PaysBiweekly = biweeklyOption_->isChecked();
    s.PaysWeekly = !s.PaysBiweekly;
}

void SetupWindow::TakeStateNameFromList() {
    const std::string name = LeftAligned(stateList_->currentIndex() >= 0 ? stateList_->currentText() : QString(),
                                         static_cast<int>(kStateNameWidth));
    EditRecord([&](SetupRecord& s) { s.StateName = name; });
}

int SetupWindow::PositionForShow() const {
    // The list follows the record's state; the remembered position serves only when the
    // record names none, so that opening another employee's file never puts the last
    // file's state into it.
    const int byName = StateListPosition(payroll_.Setup().StateName);
    if (byName >= 0) return byName;
    if (!store_.Find(kStartupSection, "StateRateIndex")) return -1;  // nothing chosen yet
    const int remembered = host_.StateRateIndex();
    return remembered >= 0 && remembered < stateList_->count() ? remembered : -1;
}

void SetupWindow::ShowSetupFields() {
    const SetupRecord& s = payroll_.Setup();
    for (std::size_t i = 0; i < infoBoxes_.size(); ++i) {
        infoBoxes_[i]->setText(QString::fromStdString(std::string(TrimBlanks(s.Particulars[i]))));
    }
    if (currentTab_ == kTabFederal) (s.FederalMarried ? marriedOption_ : singleOption_)->setChecked(true);
    withholdFederalCheck_->setChecked(s.WithholdFederal);
    skipSocialSecurityCheck_->setChecked(s.SkipSocialSecurity);
    advanceEicCheck_->setChecked(s.AdvanceEic);
    (s.EicBothFiled ? eicMarriedOneFilingOption_ : eicSingleOption_)->setChecked(true);
    eicSingleOption_->setEnabled(advanceEicCheck_->isChecked());
    eicMarriedOneFilingOption_->setEnabled(advanceEicCheck_->isChecked());
    EditRecord([&](SetupRecord& record) { record.AdvanceEic = advanceEicCheck_->isChecked(); });
    federalAllowancesBox_->setText(QString::number(s.FederalAllowances));
    if (s.WithholdState) withholdStateCheck_->setChecked(true);
    unemploymentRateBox_->setText(Shortest(s.UcRate));
    otherDeductionsBox_->setText(Shortest(ToDouble(s.OtherDeductionAmount)));
    hourlyRateBox_->setText(Shortest(ToDouble(s.HourlyRate)));
    stateList_->setCurrentIndex(PositionForShow());
    (s.PaysWeekly ? weeklyOption_ : biweeklyOption_)->setChecked(true);
}

void SetupWindow::ClearSetupFields() {
    for (auto* box : {withholdStateCheck_, withholdFederalCheck_, skipSocialSecurityCheck_, advanceEicCheck_}) box->setChecked(false);
    weeklyOption_->setChecked(true);
    for (auto* box : infoBoxes_) box->clear();
    otherDeductionsBox_->clear();
    unemploymentRateBox_->clear();
    hourlyRateBox_->clear();
    stateList_->setCurrentIndex(-1);
}

void SetupWindow::TakeFederalChoices() {
    EditRecord([&](SetupRecord& s) {
        try {
            s.FederalAllowances = WholeFromDouble(LeadingNumber(federalAllowancesBox_->text().toStdString()));
        } catch (const QuillaryError&) {
        }
        s.FederalMarried = marriedOption_->isChecked();
        s.FederalSingle = singleOption_->isChecked();
        s.EicSingleOrOneFiled = eicSingleOption_->isChecked();
        s.EicBothFiled = eicMarriedOneFilingOption_->isChecked();
    });
}

void SetupWindow::EditRecord(const std::function<void(SetupRecord&)>& change) {
    SetupRecord record = payroll_.Setup();
    change(record);
    host_.ApplySetupRecord(record);
}

void SetupWindow::WriteSetupRecord() {
    if (payroll_.DataFilePath().empty()) return;
    // The engine writes the pair whole: a record written alone would count entries that
    // a given-up save left out of the register file.
    host_.WriteDataFiles();
}

// ---- State options -------------------------------------------------------------------

StatePanel* SetupWindow::CurrentPanel() const {
    return static_cast<StatePanel*>(panelStack_->currentWidget());
}

void SetupWindow::LoadStateOptions() {
    StateOptions options = payroll_.Options();
    quillary::LoadStateOptions(store_, payroll_.Setup().StateName, options);
    host_.ApplyStateOptions(options);
}

void SetupWindow::FillStatePanel() {
    const int position = StateListPosition(payroll_.Setup().StateName);
    if (position < 0) return;
    panels_[static_cast<std::size_t>(position)]->Fill(payroll_.Options());
    panelFilled_[static_cast<std::size_t>(position)] = true;
}

void SetupWindow::SaveStateOptions() {
    const int position = StateListPosition(payroll_.Setup().StateName);
    if (position < 0 || !panels_[static_cast<std::size_t>(position)]->Description().HasOptions()) return;
    if (!panelFilled_[static_cast<std::size_t>(position)]) {
        // A panel that never showed the stored choices would write its blanks over them.
        LoadStateOptions();
        FillStatePanel();
    }
    StatePanelValues values;
    panels_[static_cast<std::size_t>(position)]->Read(values);
    StateOptions options = payroll_.Options();
    quillary::SaveStateOptions(store_, payroll_.Setup().StateName, values, options);
    host_.ApplyStateOptions(options);
    SaveStore();
}

void SetupWindow::PlaceStatePanel() {
    SetStateTabCaption();
    const int position = stateList_->currentIndex();
    if (position >= 0) panelStack_->setCurrentIndex(position);
    FillStatePanel();
}

void SetupWindow::SetStateTabCaption() {
    const std::string name(TrimBlanks(payroll_.Setup().StateName));
    QString caption;
    if (name.empty()) caption = tr("State");
    else if (name == "District of Col") caption = QStringLiteral("D.C.");
    else caption = QString::fromStdString(name);
    tabs_->setTabText(kTabStateOptions, caption);
}

void SetupWindow::SaveStore() {
    try {
        store_.Save();
    } catch (const std::exception&) {
        // The values stay in memory and are written again at the next save.
    }
}

void SetupWindow::SaveStartupSettingsNow() {
    try {
        host_.SaveStartupSettings();
    } catch (const std::exception&) {
        // The values stay in memory and are written again at the next save.
    }
}

// ---- Tabs and the state list ---------------------------------------------------------

void SetupWindow::OnTabChanged(int index) {
    if (switchingTabs_) return;
    const int old = currentTab_;
    if (!ValidateTab(old)) {
        switchingTabs_ = true;
        tabs_->setCurrentIndex(old);
        switchingTabs_ = false;
        return;
    }
    if (old == kTabFederal) TakeFederalChoices();
    currentTab_ = index;
    AfterTabChange();
}

void SetupWindow::AfterTabChange() {
    if (!tabValid_) return;
    TakeStateNameFromList();
    panelState_ = QString::fromStdString(std::string(TrimBlanks(payroll_.Setup().StateName)));
    CollectSetupFields();
    ShowSetupFields();
    if (currentTab_ == kTabStateOptions) {
        LoadStateOptions();
        PlaceStatePanel();
    }
    SaveStateOptions();
    if (!host_.FirstRun()) WriteSetupRecord();
}

void SetupWindow::OnStateChosen(int position) {
    ApplyIdahoRule();
    if (position >= 0) host_.SetStateRateIndex(static_cast<std::int16_t>(position));
    TakeStateNameFromList();
    SetStateTabCaption();
}

void SetupWindow::ApplyIdahoRule() {
    if (stateList_->currentText() == QStringLiteral("Idaho") && stateList_->currentIndex() >= 0) {
        withholdStateCheck_->setChecked(true);
        withholdStateCheck_->setEnabled(false);
        withholdStateCheck_->setText(tr(kIdahoCaption));
        withholdStateCheck_->setAccessibleName(tr(kIdahoCaption));
    } else {
        withholdStateCheck_->setEnabled(true);
        withholdStateCheck_->setText(tr(kStateAgreementCaption));
        withholdStateCheck_->setAccessibleName(StripAccessKey(kStateAgreementCaption));
    }
}

// ---- Commands ------------------------------------------------------------------------

void SetupWindow::WriteCaption() {
    setWindowTitle(QStringLiteral("%1: %2").arg(QString::fromLatin1(kProgramTitle),
                                                QString::fromStdString(payroll_.DataFilePath().string())));
}

QLineEdit* SetupWindow::LastTextBox() const { return focusWatcher_->LastTextBox(); }

void SetupWindow::EditCommand(const std::function<void(QLineEdit*)>& command) {
    QLineEdit* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!box || box->window() != this) box = LastTextBox();
    if (!box) return;
    box->setFocus();
    command(box);
}

void SetupWindow::PayNow() {
    if (!ValidateSetupTab()) return;
    if (currentTab_ == kTabFederal) TakeFederalChoices();
    bool complete = false;
    WithWaitCursor([&] {
        SaveStartupSettingsNow();
        SaveStateOptions();
        LoadStateOptions();
        CollectSetupFields();
        WriteSetupRecord();
        complete = host_.CheckSetupComplete();
    });
    if (!complete) {
        ShowStatusMessage(tr(kSetupIncompleteMessage));
        return;
    }
    hide();
    host_.ShowRegisterWindow();
    emit payNowAccepted();
}

void SetupWindow::FileNew() {
    if (host_.SampleMode()) return;
    if (host_.NewDataFile()) {
        ClearSetupFields();
        panelFilled_.assign(panels_.size(), false);
        WriteCaption();
        host_.UnloadRegisterWindow();
    }
    show();
    raise();
}

void SetupWindow::FileOpen() {
    CollectSetupFields();
    WriteSetupRecord();
    if (host_.SampleMode()) return;
    if (!host_.OpenDataFile()) {
        WriteCaption();
        return;
    }
    WithWaitCursor([&] {
        WriteCaption();
        SaveStartupSettingsNow();
        host_.ReadStartupSettings();
        LoadStateOptions();
        ShowSetupFields();
        FillStatePanel();
        SetStateTabCaption();
        host_.UnloadRegisterWindow();
    });
    if (!host_.SampleMode()) {
        prompt_.Show({kRestoreStateSettings, kProgramTitle, Buttons::Ok, Icon::Exclamation, false});
    }
}

void SetupWindow::FileSaveAs() {
    if (host_.SampleMode()) return;
    host_.SaveDataFileAs();
    WriteCaption();
}

void SetupWindow::FileQuit() {
    if (!ValidateSetupTab()) return;
    if (currentTab_ == kTabFederal) TakeFederalChoices();
    if (!host_.ConfirmQuit()) return;
    host_.CloseHelp();
    CollectSetupFields();
    SaveStartupSettingsNow();
    SaveStateOptions();
    WriteSetupRecord();
    host_.SaveAndExit();
}

void SetupWindow::SetUpWizard() {
    host_.SaveDataFiles();
    if (host_.SampleMode()) host_.ForgetSampleFile();
    hide();
    if (!host_.SampleMode()) CollectSetupFields();
    if (!host_.ShowWizard()) show();  // never left without a window
}

void SetupWindow::Activate() {
    WithWaitCursor([&] {
        FillStatePanel();
        ShowSetupFields();
        tabValid_ = true;
        AfterTabChange();
        WriteCaption();
    });
}

void SetupWindow::closeEvent(QCloseEvent* event) {
    if (!event->spontaneous()) {
        event->accept();
        return;
    }
    // A box that would be stored wrong keeps the window until it is mended.
    if (!CheckCountBoxes(currentTab_) || !host_.ConfirmQuit()) {
        event->ignore();
        return;
    }
    // What the current tab holds goes into the files that SaveAndExit writes.
    if (currentTab_ == kTabFederal) TakeFederalChoices();
    CollectSetupFields();
    SaveStateOptions();
    if (host_.SaveAndExit()) event->accept();
    else event->ignore();
}

bool SetupWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == aboutPicture_ || watched == statusLabel_) && event->type() == QEvent::MouseButtonRelease) {
        host_.ShowAbout();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace quillary::ui
