#include "ui/wizard/setup_wizard.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "core/convert.h"
#include "core/error.h"
#include "core/error_report.h"
#include "core/format.h"
#include "payroll/payroll.h"
#include "settings/state_options.h"
#include "ui/busy_cursor.h"
#include "ui/numbers_only_key_filter.h"
#include "ui/screen_units.h"
#include "ui/session.h"
#include "ui/setup/count_box.h"
#include "ui/setup/setup_window.h"
#include "ui/setup/state_panel.h"
#include "ui/setup/state_panel_table.h"
#include "ui/setup/text_box_focus.h"
#include "ui/wizard/borrowed_state_tab.h"
#include "ui/wizard/wizard_steps.h"

static void InitWizardResources() { Q_INIT_RESOURCE(wizard); }

namespace quillary::ui {

namespace {

using wizard::ItemKind;

// Captions longer than this wrap beside their buttons.
constexpr std::size_t kLongCaption = 45;

// The text cut to width characters; the record pads it with blanks on disk.
std::string LeftAligned(const QString& text, std::size_t width) {
    std::string s = text.left(static_cast<qsizetype>(width)).toStdString();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The amount of a box: exact when the box holds a plain number, else its leading number.
Money BoxMoney(const QLineEdit* box) {
    const std::string text = box->text().toStdString();
    if (auto exact = TryStrictMoney(text)) return *exact;
    return ToMoney(LeadingNumber(text));
}

QString Trimmed(const std::string& s) { return QString::fromStdString(std::string(TrimBlanks(s))); }

}  // namespace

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

    // 2. The state list; a new set-up starts with no state, so that a hurried Enter
    // picks none and the state step asks for one.
    auto* states = Find<QComboBox>("cmbState");
    const std::string& stateName = session_.payroll().Setup().StateName;
    if (session_.DataFilePath().isEmpty() || TrimBlanks(stateName).empty()) states->setCurrentIndex(-1);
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

QWidget* SetupWizard::BuildPage(int step) {
    const wizard::StepDescription& description = wizard::Steps().at(static_cast<std::size_t>(step - 1));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page%1").arg(step));
    page->setAccessibleName(QString::fromUtf8(description.heading));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Twips(120, this));
    auto* heading = new QLabel(QString::fromUtf8(description.heading));
    heading->setObjectName(QStringLiteral("lblHeading%1").arg(step));
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(10);
    heading->setFont(bold);
    heading->setAccessibleName(heading->text());
    layout->addWidget(heading);

    QFormLayout* form = nullptr;  // consecutive boxes share one form
    QButtonGroup* options = nullptr;
    auto addRow = [&](const QString& labelText, QWidget* box) {
        if (!form) {
            form = new QFormLayout;
            form->setLabelAlignment(Qt::AlignLeft);
            layout->addLayout(form);
        }
        auto* label = new QLabel(labelText);
        label->setBuddy(box);
        label->setAccessibleName(labelText);
        box->setAccessibleName(labelText);
        form->addRow(label, box);
    };
    auto paragraph = [&](const char* text, bool isBold) {
        auto* label = new QLabel(QString::fromUtf8(text));
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setAccessibleName(label->text());
        if (isBold) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        return label;
    };
    for (const wizard::StepItem& item : description.items) {
        const QString name = QString::fromLatin1(item.name);
        switch (item.kind) {
            case ItemKind::Text:
            case ItemKind::BoldText: {
                form = nullptr;
                auto* label = paragraph(item.text, item.kind == ItemKind::BoldText);
                if (step == 1 && !welcome_) welcome_ = label;
                layout->addWidget(label);
                break;
            }
            case ItemKind::SampleBox: {
                form = nullptr;
                auto* box = new QFrame;
                box->setObjectName(QStringLiteral("fraSampleFile"));
                box->setFrameShape(QFrame::Box);
                box->setFrameShadow(QFrame::Plain);
                QPalette blueEdge = box->palette();
                blueEdge.setColor(QPalette::WindowText, QColor(0, 0, 255));
                box->setPalette(blueEdge);
                box->setAccessibleName(tr("Sample File"));
                auto* boxLayout = new QVBoxLayout(box);
                auto* boxText = paragraph(item.text, false);
                QPalette plainText = boxText->palette();
                plainText.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
                boxText->setPalette(plainText);
                boxLayout->addWidget(boxText);
                auto* button = new QPushButton(tr("&Sample File"));
                button->setObjectName(name);
                button->setAccessibleName(tr("Sample File"));
                button->setAutoDefault(false);
                connect(button, &QPushButton::clicked, this, &SetupWizard::SampleFile);
                boxLayout->addWidget(button, 0, Qt::AlignHCenter);
                controls_[name] = button;
                sampleBox_ = box;
                layout->addWidget(box);
                break;
            }
            case ItemKind::Particular:
            case ItemKind::NumberBox: {
                auto* box = new QLineEdit;
                const QString boxName = item.kind == ItemKind::Particular ? name + QString::number(item.slot) : name;
                box->setObjectName(boxName);
                box->installEventFilter(focusWatcher_);
                if (item.kind == ItemKind::Particular) {
                    box->setMaxLength(static_cast<int>(kParticularWidth));
                    connect(box, &QLineEdit::textEdited, this, &SetupWizard::OnParticularEdited);
                } else {
                    box->installEventFilter(numbersOnly_);
                    box->setMaximumWidth(Twips(1500, this));
                }
                if (item.maxLength > 0) box->setMaxLength(item.maxLength);
                addRow(QString::fromUtf8(item.text), box);
                controls_[boxName] = box;
                break;
            }
            case ItemKind::Check:
            case ItemKind::Option: {
                form = nullptr;
                QAbstractButton* button = nullptr;
                if (item.kind == ItemKind::Check) button = new QCheckBox(QString::fromUtf8(item.text));
                else button = new QRadioButton(QString::fromUtf8(item.text));
                button->setObjectName(name);
                button->setAccessibleName(StripAccessKey(item.text));
                if (item.kind == ItemKind::Option) {
                    // The options of a step are one group, wherever their captions put them.
                    if (!options) options = new QButtonGroup(page);
                    options->addButton(button);
                }
                const bool longCaption = std::string_view(item.text).size() > kLongCaption;
                layout->addWidget(longCaption ? WrapCaption(button, item.text, page) : button);
                controls_[name] = button;
                break;
            }
            case ItemKind::StateList: {
                auto* list = new QComboBox;
                list->setObjectName(name);
                for (auto state : StateListNames()) {
                    list->addItem(QString::fromUtf8(state.data(), static_cast<qsizetype>(state.size())));
                }
                list->setCurrentIndex(-1);
                connect(list, &QComboBox::currentIndexChanged, this, &SetupWizard::OnStateChosen);
                addRow(QString::fromUtf8(item.text), list);
                controls_[name] = list;
                break;
            }
        }
    }
    layout->addStretch(1);

    // What a step draws on its page (the red messages).
    auto* drawing = new QLabel(page);
    drawing->setObjectName(QStringLiteral("lblDrawing%1").arg(step));
    drawing->hide();
    drawings_.push_back(drawing);

    // The choices a new set-up starts with.
    if (step == 12) qobject_cast<QRadioButton*>(controls_["OptionStatus_Married"])->setChecked(true);
    if (step == 10) qobject_cast<QRadioButton*>(controls_["optEICSingle"])->setChecked(true);
    if (step == 17) qobject_cast<QRadioButton*>(controls_["optPayWeekly"])->setChecked(true);
    if (step == 18) {
        connect(qobject_cast<QLineEdit*>(controls_["txtEmployee_Rate"]), &QLineEdit::textEdited, this,
                [this](const QString&) { UpdateFinish(); });
    }
    if (step == 15) {
        auto* uc = qobject_cast<QLineEdit*>(controls_["txtUCRate"]);
        connect(uc, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (LeadingNumber(text.toStdString()) > 1.0) {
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

QString SetupWizard::DrawnText(int step) const {
    const QLabel* drawing = drawings_.at(static_cast<std::size_t>(step - 1));
    return drawing->isHidden() ? QString() : drawing->text();
}

void SetupWizard::Draw(int step, const QString& text, int xTwips, int yTwips, bool bold) {
    QLabel* drawing = drawings_.at(static_cast<std::size_t>(step - 1));
    QFont f = font();
    f.setBold(bold);
    drawing->setFont(f);
    drawing->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    drawing->setText(text);
    drawing->setAccessibleName(text);
    drawing->adjustSize();
    // At its place on the page, or below the page's controls where they reach further
    // down than the place, so that it covers none of them.
    QWidget* page = Page(step);
    int below = 0;
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != drawing && !child->isHidden()) below = std::max(below, child->geometry().bottom() + Twips(60, this));
    }
    const int y = std::min(std::max(Twips(yTwips, this), below), std::max(0, page->height() - drawing->height()));
    drawing->move(Twips(xTwips, this), y);
    drawing->show();
    drawing->raise();
}

void SetupWizard::ClearDrawing(int step) { drawings_.at(static_cast<std::size_t>(step - 1))->hide(); }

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
    for (const char* name : {"TxtExemptions_Fed", "txtUCRate", "txtOtherDeductions", "txtEmployee_Rate"}) {
        auto* box = Find<QLineEdit>(name);
        if (!Page(step)->isAncestorOf(box)) continue;
        if (!IsNumericBoxText(box->text())) {
            session_.prompt().Beep();
            ShowNumbersOnlyMessage(session_.prompt());
            box->setFocus();
            box->selectAll();
            return false;
        }
        if (box->objectName() == QStringLiteral("TxtExemptions_Fed") && !CheckCountBox(box, session_.prompt())) {
            return false;
        }
    }
    return true;
}

bool SetupWizard::ValidateWizardStep(int step) {
    if (!CheckNumberBoxes(step)) return false;
    auto fail = [&](const char* message, int x, int y) {
        session_.prompt().Beep();
        ClearDrawing(step);
        UpdateFinish();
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
        case 15:
            if (LeadingNumber(Find<QLineEdit>("txtUCRate")->text().toStdString()) > 1.0) {
                session_.prompt().Beep();
                session_.prompt().Beep();
                session_.prompt().Show({kFormatMessage, kFormatTitle, Buttons::Ok, Icon::Exclamation, true});
                return false;
            }
            return true;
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
    SetupRecord record = session_.payroll().Setup();
    record.StateName = LeftAligned(list->currentText().trimmed(), kStateNameWidth);
    session_.ApplySetupRecord(record);
    session_.values().StateRateIndex = static_cast<std::int16_t>(list->currentIndex());
}

void SetupWizard::CollectWizardFields() {
    SetupRecord s = session_.payroll().Setup();
    CollectInto(s);
    session_.ApplySetupRecord(s);
}

void SetupWizard::CollectInto(SetupRecord& s) {
    for (std::size_t i = 0; i < s.Particulars.size(); ++i) {
        s.Particulars[i] = LeftAligned(Find<QLineEdit>(("txtinfo" + std::to_string(i)).c_str())->text(),
                                       kParticularWidth);
    }
    s.WithholdFederal = Find<QCheckBox>("chkFedNo")->isChecked();
    s.SkipSocialSecurity = Find<QCheckBox>("chkSSno")->isChecked();
    s.AdvanceEic = Find<QCheckBox>("chkEIC")->isChecked();
    try {
        s.FederalAllowances = WholeFromDouble(LeadingNumber(Find<QLineEdit>("TxtExemptions_Fed")->text().toStdString()));
    } catch (const QuillaryError&) {
        // Too large for a count: the step's check names it.
    }
    s.WithholdState = Find<QCheckBox>("chkStateOption")->isChecked();
    s.UcRate = LeadingNumber(Find<QLineEdit>("txtUCRate")->text().toStdString());
    s.OtherDeductionAmount = BoxMoney(Find<QLineEdit>("txtOtherDeductions"));
    s.HourlyRate = BoxMoney(Find<QLineEdit>("txtEmployee_Rate"));
    s.FederalMarried = Find<QRadioButton>("OptionStatus_Married")->isChecked();
    s.FederalSingle = Find<QRadioButton>("OptionStatus_Single")->isChecked();
    s.EicSingleOrOneFiled = Find<QRadioButton>("optEICSingle")->isChecked();
    s.EicBothFiled = Find<QRadioButton>("optEICMarriedOneFiling")->isChecked();
    s.PaysWeekly = Find<QRadioButton>("optPayWeekly")->isChecked();
    s.PaysBiweekly = Find<QRadioButton>("optPayBiweekly")->isChecked();
    // The list shows a state before one was chosen: it names the state only once the
    // user has seen it (a Finish before then leaves the set-up without a state).
    if (stateSeen_ || editingSetup_) {
        TakeStateName();
        s.StateName = session_.payroll().Setup().StateName;
    }
    // Idaho withholds its income tax whatever the agreement (the set-up window checks the
    // agreement for Idaho too).
    if (TrimBlanks(s.StateName) == "Idaho") s.WithholdState = true;
}

void SetupWizard::ShowWizardFields() {
    const SetupRecord& s = session_.payroll().Setup();
    for (std::size_t i = 0; i < s.Particulars.size(); ++i) {
        Find<QLineEdit>(("txtinfo" + std::to_string(i)).c_str())->setText(Trimmed(s.Particulars[i]));
    }
    Find<QCheckBox>("chkFedNo")->setChecked(s.WithholdFederal);
    Find<QCheckBox>("chkSSno")->setChecked(s.SkipSocialSecurity);
    Find<QCheckBox>("chkEIC")->setChecked(s.AdvanceEic);
    Find<QCheckBox>("chkStateOption")->setChecked(s.WithholdState);
    Find<QRadioButton>(s.FederalMarried ? "OptionStatus_Married" : "OptionStatus_Single")->setChecked(true);
    Find<QRadioButton>(s.EicBothFiled ? "optEICMarriedOneFiling" : "optEICSingle")->setChecked(true);
    Find<QLineEdit>("TxtExemptions_Fed")->setText(QString::number(s.FederalAllowances));
    Find<QLineEdit>("txtUCRate")->setText(QString::fromStdString(ShortestDecimal(s.UcRate)));
    Find<QLineEdit>("txtOtherDeductions")->setText(QString::fromStdString(ShortestDecimal(ToDouble(s.OtherDeductionAmount))));
    Find<QLineEdit>("txtEmployee_Rate")->setText(QString::fromStdString(ShortestDecimal(ToDouble(s.HourlyRate))));
    // The list follows the record's state; the remembered position serves when it names none.
    int position = StateListPosition(s.StateName);
    if (position < 0) position = session_.values().StateRateIndex;
    auto* list = Find<QComboBox>("cmbState");
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
    Find<QRadioButton>(s.PaysWeekly ? "optPayWeekly" : "optPayBiweekly")->setChecked(true);
}

void SetupWizard::OnParticularEdited() { UpdateFinish(); }

void SetupWizard::OnStateChosen() {
    UpdateFinish();
    ClearDrawing(14);
    if (Find<QComboBox>("cmbState")->currentText() == QStringLiteral("Idaho")) {
        Draw(14, QString::fromLatin1(kWizardIdahoNote), 130, 1800, false);
    }
}

// ---- Commands ------------------------------------------------------------------------

void SetupWizard::Finish() {
    RunValues& values = session_.values();
    if (values.FirstRun) {
        // The new employer's file starts from a blank record and an empty register:
        // nothing of the sample, or of a file looked at before, is carried into it.
        session_.StartBlankPayroll();
        CollectWizardFields();
        session_.LoadStateOptions();
        session_.RefreshRegister();
        const QString path = session_.ChooseSaveAsPath(this);
        if (path.isEmpty()) return;  // cancelled: nothing is saved and the wizard stays
        values.SampleMode = false;
        int number = 0;
        const StepResult saved =
            RunReportingErrors(session_.prompt(), [&] { session_.SaveDataFileAs(path); }, &number);
        if (saved == StepResult::Unrecognized) ShowUnrecognizedError(session_.prompt(), number);
        if (saved != StepResult::Done) return;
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
    values.FirstRun = false;
    if (!ValidateWizardStep(wizardStep_)) return;
    CollectWizardFields();
    Unload();
    if (SetupWindow* setUp = hooks_.setUpWindow ? hooks_.setUpWindow() : nullptr) {
        setUp->ShowSetupFields();
        setUp->FillStatePanel();
    }
    session_.RefreshRegister();
    if (session_.windows.showRegisters) session_.windows.showRegisters();
}

void SetupWizard::Exit() {
    RunValues& values = session_.values();
    const std::string title = kWizardTitle;
    if (values.FirstRun) {
        if (session_.prompt().Show({kWizardExitFirstRun, title, Buttons::OkCancel, Icon::Question, true}) !=
            Answer::Ok) {
            return;
        }
        // The next start is a first run again.
        values.SampleMode = false;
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
    values.StateRateIndex = static_cast<std::int16_t>(keptStatePosition_);
    if (SetupWindow* setUp = hooks_.setUpWindow ? hooks_.setUpWindow() : nullptr) {
        setUp->WriteSetupRecord();
        setUp->ShowSetupFields();
        setUp->FillStatePanel();
    }
    Unload();
    if (session_.windows.showRegisters) session_.windows.showRegisters();
}

void SetupWizard::SampleFile() {
    // Missing sample files are reported by the session; a damaged pair by the error
    // table. Either way nothing is open and the wizard stays.
    bool opened = false;
    int number = 0;
    const StepResult result =
        RunReportingErrors(session_.prompt(), [&] { opened = session_.OpenSampleFile(); }, &number);
    if (result == StepResult::Unrecognized) ShowUnrecognizedError(session_.prompt(), number);
    if (result != StepResult::Done || !opened) {
        session_.values().SampleMode = false;
        session_.SetDataFilePath({});
        return;
    }
    if (hooks_.setUpWindow) hooks_.setUpWindow();
    if (session_.windows.showRegisters) session_.windows.showRegisters();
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
    if (session_.values().FirstRun) session_.values().SampleMode = false;
    if (!shownOnce_) {
        shownOnce_ = true;
        ShowWizardStep();
    }
}

void SetupWizard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && session_.values().FirstRun) {
        session_.values().SampleMode = false;
    }
    QDialog::changeEvent(event);
}

}  // namespace quillary::ui
