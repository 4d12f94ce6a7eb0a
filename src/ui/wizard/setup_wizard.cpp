#include "ui/wizard/setup_wizard.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "core/convert.h"
#include "core/error.h"
#include "core/error_report.h"
#include "core/format.h"
#include "core/setup_entries.h"
#include "payroll/payroll.h"
#include "settings/state_options.h"
#include "ui/widgets/busy_cursor.h"
#include "ui/widgets/numbers_only_key_filter.h"
#include "ui/widgets/screen_units.h"
#include "ui/session/session.h"
#include "ui/setup/setup_window.h"
#include "ui/setup/state_panel_table.h"
#include "ui/setup/count_box.h"
#include "ui/setup/setup_binder.h"
#include "ui/setup/state_panel.h"
#include "ui/setup/text_box_focus.h"
#include "ui/wizard/borrowed_state_tab.h"
#include "ui/wizard/wizard_page.h"
#include "ui/wizard/wizard_steps.h"

static void InitWizardResources() { Q_INIT_RESOURCE(wizard); }

namespace quillary::ui {

SetupWizard::SetupWizard(Session& session, WizardHooks hooks, QWidget* parent)
    : QDialog(parent), session_(session), hooks_(std::move(hooks)), keptSettings_(session.settings()) {
    InitWizardResources();
    setObjectName(QStringLiteral("setupWizard"));
    // Customized: without it Qt adds minimise and maximise buttons to a fixed window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAccessibleName(QString::fromLatin1(kWizardTitle));
    // 1. Hourglass; the caption.
    BusyCursor busy;
    setWindowTitle(QString::fromLatin1(kWizardTitle));
    numbersOnly_ = new NumbersOnlyKeyFilter(session_.prompt(), this);
    focusWatcher_ = new TextBoxFocusWatcher(this);

    // The picture on the left, the pages on the right, the buttons below a sunken line.
    QFont pageFont(QStringLiteral("Liberation Sans"));
    pageFont.setPointSize(8);
    setFont(pageFont);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(Twips(120, this), Twips(120, this), Twips(120, this), Twips(90, this));
    outer->setSpacing(Twips(90, this));
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("wizardPicture"));
    picture->setAccessibleName(tr("Set Up Wizard picture"));
    picture->setFixedSize(Twips(1880, this), Twips(3700, this));
    {
        QSvgRenderer drawing(QStringLiteral(":/wizard/wizard_picture.svg"));
        const qreal ratio = devicePixelRatioF();
        QPixmap pixmap(picture->size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        drawing.render(&painter, QRectF(QPointF(0, 0), QSizeF(picture->size())));
        painter.end();
        picture->setPixmap(pixmap);
    }
    picture->setFrameShape(QFrame::Panel);
    picture->setFrameShadow(QFrame::Sunken);
    body->addWidget(picture, 0, Qt::AlignTop);
    body->addSpacing(Twips(120, this));
    pages_ = new QStackedWidget;
    pages_->setObjectName(QStringLiteral("WizardPages"));
    pages_->setAccessibleName(tr("Set Up Wizard steps"));
    pages_->setContentsMargins(0, Twips(280, this), 0, 0);
    for (int step = 1; step <= wizard::kStepCount; ++step) pages_->addWidget(BuildPage(step));
    binder_ = std::make_unique<SetupBinder>(pages_);
    body->addWidget(pages_, 1);
    outer->addLayout(body, 1);
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("buttonRule"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setAccessibleName(tr("Separator"));
    outer->addWidget(line);
    BuildButtons();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(guideButton_);
    buttons->addStretch(1);
    for (auto* button : stepButtons_) buttons->addWidget(button);
    outer->addLayout(buttons);
    setFixedSize(TwipsSize(7170 - 90, 4770 - 390, this));

    // 2. The state list; a new set-up starts at its first state.
    auto* states = Find<QComboBox>("cmbState");
    const std::string& stateName = session_.payroll().Setup().StateName;
    if (session_.DataFilePath().isEmpty() || TrimBlanks(stateName).empty()) states->setCurrentIndex(0);
    // 3. Going through the set-up of the current file again.
    if (!session_.DataFilePath().isEmpty()) {
        editingSetup_ = true;
        keptStatePosition_ = session_.values().StateRateIndex;
        session_.ReadStartupSettings();
        session_.LoadStateOptions();
        keptSetup_ = session_.payroll().Setup();
        keptSettings_ = session_.settings();
        ShowWizardFields();
        // The sample file is offered only to a new user.
        sampleBox_->hide();
        welcome_->setContentsMargins(0, Twips(1000, this), 0, 0);
    }
    // 4.
    CenterOnScreen(this);
    wizardStep_ = 1;
    busy.Release();
    helpContext_ = 10;
}

SetupWizard::~SetupWizard() = default;

// ---- Construction ------------------------------------------------------------------

WizardPage* SetupWizard::BuildPage(int step) {
    auto* page = new WizardPage(step, wizard::Steps().at(static_cast<std::size_t>(step - 1)), this, focusWatcher_,
                                numbersOnly_);
    for (const auto& [name, control] : page->Controls()) controls_[name] = control;
    if (page->Welcome()) welcome_ = page->Welcome();
    if (page->SampleBox()) sampleBox_ = page->SampleBox();
    connect(page, &WizardPage::sampleFileRequested, this, &SetupWizard::SampleFile);
    connect(page, &WizardPage::particularEdited, this, &SetupWizard::OnParticularEdited);
    connect(page, &WizardPage::stateChosen, this, &SetupWizard::OnStateChosen);
    if (step == 18) {
        connect(qobject_cast<QLineEdit*>(controls_["txtEmployee_Rate"]), &QLineEdit::textEdited, this,
                [this](const QString& rate) {
                    // The complaint goes once the rate is there.
                    if (!rate.isEmpty()) ClearDrawing(18);
                    UpdateFinish();
                });
    }
    if (step == 15) {
        auto* uc = qobject_cast<QLineEdit*>(controls_["txtUCRate"]);
        connect(uc, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (IsRateAboveOne(text.toStdString())) {
                session_.prompt().Beep();
                session_.prompt().Show({kFormatMessage, kFormatTitle, Buttons::Ok, Icon::Exclamation, true});
            }
        });
    }
    return page;
}

void SetupWizard::BuildButtons() {
    guideButton_ = new QPushButton(tr("Employer's &Guide"));
    guideButton_->setObjectName(QStringLiteral("cmdGuide"));
    guideButton_->setAccessibleName(tr("Employer's Guide"));
    guideButton_->setAutoDefault(false);
    connect(guideButton_, &QPushButton::clicked, this, &SetupWizard::Guide);
    const std::array<const char*, 4> captions = {"E&xit", "&Back", "&Next", "&Finish"};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto* button = new QPushButton(tr(captions[i]));
        button->setObjectName(QStringLiteral("cmdWizard%1").arg(i + 1));
        button->setAccessibleName(StripAccessKey(captions[i]));
        button->setAutoDefault(false);
        button->setMinimumWidth(Twips(1000, this));
        stepButtons_[i] = button;
    }
    connect(Button(WizardButton::Exit), &QPushButton::clicked, this, &SetupWizard::Exit);
    connect(Button(WizardButton::Back), &QPushButton::clicked, this, &SetupWizard::Back);
    connect(Button(WizardButton::Next), &QPushButton::clicked, this, &SetupWizard::Next);
    connect(Button(WizardButton::Finish), &QPushButton::clicked, this, &SetupWizard::Finish);
}

QWidget* SetupWizard::Control(const QString& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

QWidget* SetupWizard::Page(int step) const { return pages_->widget(step - 1); }

WizardPage* SetupWizard::StepPage(int step) const { return static_cast<WizardPage*>(pages_->widget(step - 1)); }

QString SetupWizard::DrawnText(int step) const { return StepPage(step)->DrawnText(); }

void SetupWizard::Draw(int step, const QString& text, int xTwips, int yTwips, bool bold) {
    StepPage(step)->Draw(text, xTwips, yTwips, bold);
}

void SetupWizard::ClearDrawing(int step) { StepPage(step)->ClearDrawing(); }

// ---- Steps ---------------------------------------------------------------------------

void SetupWizard::ShowWizardStep() {
    // 1.
    setWindowTitle(QStringLiteral("%1 - Step %2 of %3")
                       .arg(QString::fromLatin1(kWizardTitle))
                       .arg(wizardStep_)
                       .arg(wizard::kStepCount));
    // 2.
    pages_->setCurrentIndex(wizardStep_ - 1);
    if (wizardStep_ >= 14) stateSeen_ = true;
    ClearDrawing(wizardStep_);
    // 3.
    Button(WizardButton::Back)->setEnabled(wizardStep_ > 1);
    Button(WizardButton::Next)->setEnabled(wizardStep_ < wizard::kStepCount);
    UpdateFinish();
    Button(WizardButton::Finish)->setVisible(wizardStep_ > 2);
    // Enter goes on; on the last step, where there is no Next, it finishes.
    const bool last = wizardStep_ == wizard::kStepCount;
    Button(WizardButton::Next)->setDefault(!last);
    Button(WizardButton::Finish)->setDefault(last);
    // 4. The first control of the page that takes the focus.
    QWidget* page = Page(wizardStep_);
    QWidget* first = nullptr;
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isEnabled() && !w->isHidden() && (w->focusPolicy() & Qt::TabFocus)) {
            first = w;
            break;
        }
    }
    if (first) first->setFocus(Qt::TabFocusReason);
    else Button(WizardButton::Next)->setFocus(Qt::TabFocusReason);
}

bool SetupWizard::StepIsShown(int step) const {
    if (step == 10) return Find<QCheckBox>("chkEIC")->isChecked();
    if (step == 15) {
        return Find<QCheckBox>("chkStateOption")->isChecked() ||
               Find<QComboBox>("cmbState")->currentText() == QStringLiteral("Idaho");
    }
    return true;
}

bool SetupWizard::CheckNumberBoxes(int step) {
    // A pasted text that is not a number would be taken as its leading digits: the box
    // keeps it and the step stays until it is mended.
    return binder_->CheckWithin(Page(step), session_.prompt()) == NumberBoxCheck::Passed;
}

bool SetupWizard::ValidateWizardStep(int step) {
    if (!CheckNumberBoxes(step)) {
        // The rate step beeps twice for a percentage.
        if (step == 15 && IsRateAboveOne(Find<QLineEdit>("txtUCRate")->text().toStdString())) {
            session_.prompt().Beep();
        }
        return false;
    }
    auto fail = [&](const char* message, int x, int y) {
        session_.prompt().Beep();
        ClearDrawing(step);
        // Not finished while something the set-up needs is missing.
        Button(WizardButton::Finish)->setEnabled(false);
        Draw(step, QString::fromLatin1(message), x, y, true);
        return false;
    };
    switch (step) {
        case 5:
            if (TrimBlanks(Find<QLineEdit>("txtinfo5")->text().toStdString()).empty()) {
                return fail(kWizardNameRequired, 1600, 3000);
            }
            break;
        case 14:
            if (Find<QComboBox>("cmbState")->currentIndex() < 0) return fail(kStateRequired, 500, 1750);
            break;
        case 15: return true;
        case 18:
            if (Find<QLineEdit>("txtEmployee_Rate")->text().isEmpty()) {
                return fail(kHourlyRateRequired, 500, 1500);
            }
            break;
        default: return true;
    }
    UpdateFinish();
    return true;
}

bool SetupWizard::FinishAllowed() const {
    // One rule on every step: a set-up over a file can always be finished; a new one
    // once it names the employee (what is still missing is asked for before the first
    // calculation).
    return editingSetup_ || !TrimBlanks(Find<QLineEdit>("txtinfo5")->text().toStdString()).empty();
}

void SetupWizard::UpdateFinish() { Button(WizardButton::Finish)->setEnabled(FinishAllowed()); }

void SetupWizard::EnterWizardStep(int step) {
    const int context = wizard::Steps().at(static_cast<std::size_t>(step - 1)).helpContext;
    if (context != 0) helpContext_ = context;
    if (step != 15) return;
    TakeStateName();
    if (StateOptionSection(session_.payroll().Setup().StateName).empty()) return;  // a state without options
    SetupWindow* setUp = hooks_.setUpWindow ? hooks_.setUpWindow() : nullptr;
    if (!setUp) return;
    const int position = Find<QComboBox>("cmbState")->currentIndex();
    if (ShowBorrowedStateTab(*setUp, position) == BorrowedTabExit::Back) Back();
    activateWindow();
}

void SetupWizard::Next() {
    if (!ValidateWizardStep(wizardStep_)) return;
    do {
        ++wizardStep_;
    } while (!StepIsShown(wizardStep_) && wizardStep_ != wizard::kStepCount);
    EnterWizardStep(wizardStep_);
    ShowWizardStep();
}

void SetupWizard::Back() {
    if (wizardStep_ <= 1) return;
    do {
        --wizardStep_;
    } while (!StepIsShown(wizardStep_) && wizardStep_ != 1);
    ShowWizardStep();
}

// ---- Fields --------------------------------------------------------------------------

void SetupWizard::TakeStateName() {
    auto* list = Find<QComboBox>("cmbState");
    if (list->currentIndex() < 0) return;
    SetupEntries entries;
    entries.StateName = list->currentText().toStdString();
    session_.ApplySetupRecord(BuildSetupRecord(session_.payroll().Setup(), entries).record);
    session_.SetStateRateIndex(static_cast<std::int16_t>(list->currentIndex()));
}

void SetupWizard::CollectWizardFields() {
    SetupRecord s = session_.payroll().Setup();
    CollectInto(s);
    session_.ApplySetupRecord(s);
}

void SetupWizard::CollectInto(SetupRecord& s) {
    SetupEntries entries = binder_->Entries();
    // The list shows a state before one was chosen: it names the state only once the
    // user has seen it (a Finish before then leaves the set-up without a state).
    if (stateSeen_ || editingSetup_) {
        TakeStateName();
        entries.StateName = session_.payroll().Setup().StateName;
    }
    s = BuildSetupRecord(s, entries).record;
}

void SetupWizard::ShowWizardFields() {
    const SetupRecord& s = session_.payroll().Setup();
    binder_->Show(s, kAllSetupFields & ~kPayFields);
    // The list follows the record's state; the remembered position serves when it names none.
    int position = StateListPosition(s.StateName);
    if (position < 0) position = session_.values().StateRateIndex;
    auto* list = Find<QComboBox>("cmbState");
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
    binder_->Show(s, kPayFields);
}

void SetupWizard::OnParticularEdited() {
    // The complaint goes once the name is there.
    if (!TrimBlanks(Find<QLineEdit>("txtinfo5")->text().toStdString()).empty()) ClearDrawing(5);
    UpdateFinish();
}

void SetupWizard::OnStateChosen() {
    UpdateFinish();
    ClearDrawing(14);
    if (Find<QComboBox>("cmbState")->currentText() == QStringLiteral("Idaho")) {
        Draw(14, QString::fromLatin1(kWizardIdahoNote), 130, 1800, false);
    }
}

// ---- Commands ------------------------------------------------------------------------

void SetupWizard::Finish() {
    if (session_.values().FirstRun) {
        // The new employer's file starts from a blank record and an empty register:
        // nothing of the sample, or of a file looked at before, is carried into it.
        session_.StartBlankPayroll();
        CollectWizardFields();
        session_.LoadStateOptions();
        session_.RefreshRegister();
        const QString path = session_.ChooseSaveAsPath(this);
        if (path.isEmpty()) return;  // cancelled: nothing is saved and the wizard stays
        session_.LeaveSampleMode();
        if (!session_.SaveDataFileAs(path)) return;
        if (hooks_.unloadSetUpAndRegisters) hooks_.unloadSetUpAndRegisters();
    } else {
        CollectWizardFields();
        if (!session_.SaveDataFiles()) return;
        try {
            session_.SaveStartupSettings();
        } catch (const QuillaryError&) {
            // Written again when the program is left.
        }
    }
    session_.SetFirstRun(false);
    if (!ValidateWizardStep(wizardStep_)) return;
    CollectWizardFields();
    Unload();
    if (SetupWindow* setUp = hooks_.setUpWindow ? hooks_.setUpWindow() : nullptr) {
        setUp->ShowSetupFields();
        setUp->FillStatePanel();
    }
    session_.RefreshRegister();
    if (hooks_.showRegisters) hooks_.showRegisters();
}

void SetupWizard::Exit() {
    const std::string title = kWizardTitle;
    if (session_.values().FirstRun) {
        if (session_.prompt().Show({kWizardExitFirstRun, title, Buttons::OkCancel, Icon::Question, true}) !=
            Answer::Ok) {
            return;
        }
        // The next start is a first run again.
        session_.LeaveSampleMode();
        session_.SetDataFilePath({});
        try {
            session_.SaveStartupSettings();
        } catch (const QuillaryError&) {
            // Nothing names a file: a settings file that cannot be written changes nothing.
        }
        hide();
        if (hooks_.endProgram) hooks_.endProgram();
        return;
    }
    if (session_.prompt().Show({kWizardExitEditing, title, Buttons::OkCancel, Icon::Exclamation, false}) !=
        Answer::Ok) {
        return;
    }
    // Nothing of what was changed stays: the record, the state options and the list
    // position are put back as they were when the wizard opened.
    session_.ApplySetupRecord(keptSetup_);
    session_.settings() = keptSettings_;
    try {
        session_.settings().Save();
    } catch (const QuillaryError&) {
    }
    session_.LoadStateOptions();
    session_.SetStateRateIndex(static_cast<std::int16_t>(keptStatePosition_));
    if (SetupWindow* setUp = hooks_.setUpWindow ? hooks_.setUpWindow() : nullptr) {
        setUp->WriteSetupRecord();
        setUp->ShowSetupFields();
        setUp->FillStatePanel();
    }
    Unload();
    if (hooks_.showRegisters) hooks_.showRegisters();
}

void SetupWizard::SampleFile() {
    // Missing sample files are reported by the session; a damaged pair by the error
    // table. Either way nothing is open and the wizard stays.
    bool opened = false;
    const CommandResult result = RunReportingErrors(session_.prompt(), [&] { opened = session_.OpenSampleFile(); });
    if (!result || !opened) {
        session_.LeaveSampleMode();
        session_.SetDataFilePath({});
        return;
    }
    if (hooks_.setUpWindow) hooks_.setUpWindow();
    if (hooks_.showRegisters) hooks_.showRegisters();
    hide();
}

void SetupWizard::Guide() {
    if (hooks_.showHelp) hooks_.showHelp(helpContext_);
}

void SetupWizard::Unload() {
    hide();
    emit unloaded();
}

void SetupWizard::reject() { Exit(); }

void SetupWizard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (session_.values().FirstRun) session_.LeaveSampleMode();
    if (!shownOnce_) {
        shownOnce_ = true;
        ShowWizardStep();
    }
}

void SetupWizard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && session_.values().FirstRun) {
        session_.LeaveSampleMode();
    }
    QDialog::changeEvent(event);
}

}  // namespace quillary::ui
