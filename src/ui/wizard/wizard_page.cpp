/*
 * Builds one page of the wizard from its step description and passes what the user does on it to
 * the wizard as signals. The constructor goes through the items in order and stacks them under the
 * heading, while the controls are filed by object name so that the window can find them. Labelled
 * boxes that follow one another share a form, which any other kind of item ends. The red message
 * is a label outside the layout: Draw places and shows it, ClearDrawing hides it, and neither
 * moves the controls.
 */
#include "ui/wizard/wizard_page.h"

#include <algorithm>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "settings/state_options.h"
#include "ui/widgets/numbers_only_key_filter.h"
#include "ui/widgets/screen_units.h"
#include "ui/setup/setup_binder.h"
#include "ui/setup/state_panel.h"
#include "ui/setup/text_box_focus.h"
#include "ui/wizard/wizard_steps.h"

namespace quillary::ui {

namespace {

using wizard::ItemKind;

// Captions longer than this wrap beside their buttons.
constexpr std::size_t kLongCaption = 45;

}  // namespace

// The window supplies the measure for Twips and the fonts and colours used later. The focus
// watcher and the number filter are only borrowed and must outlive the boxes they are installed
// on.
WizardPage::WizardPage(int step, const wizard::StepDescription& description, QWidget* window,
                       TextBoxFocusWatcher* focusWatcher, NumbersOnlyKeyFilter* numbersOnly)
    : step_(step), window_(window), focusWatcher_(focusWatcher), numbersOnly_(numbersOnly) {
    setObjectName(QStringLiteral("Page%1").arg(step));
    setAccessibleName(QString::fromUtf8(description.heading));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(Twips(120, window_));
    auto* heading = new QLabel(QString::fromUtf8(description.heading));
    heading->setObjectName(QStringLiteral("lblHeading%1").arg(step));
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(10);
    heading->setFont(bold);
    heading->setAccessibleName(heading->text());
    layout_->addWidget(heading);

    for (const wizard::StepItem& item : description.items) {
        switch (item.kind) {
            case ItemKind::Text:
            case ItemKind::BoldText: {
                // Ends the running form, so that a field after this text starts a new form below
                // it instead of joining the rows above.
                form_ = nullptr;
                auto* label = Paragraph(item.text, item.kind == ItemKind::BoldText);
                // Only the first text of step 1 is kept; the wizard gives it a top margin when the
                // sample box is hidden.
                if (step == 1 && !welcome_) welcome_ = label;
                layout_->addWidget(label);
                break;
            }
            case ItemKind::SampleBox: AddSampleBox(item.text, item.name); break;
            case ItemKind::Field: AddField(item.name); break;
            case ItemKind::StateList: AddStateList(item.text, item.name); break;
        }
    }
    // Takes up the spare height, so the items stay together at the top.
    layout_->addStretch(1);

    // What the step draws on its page (the red messages).
    drawing_ = new QLabel(this);
    drawing_->setObjectName(QStringLiteral("lblDrawing%1").arg(step));
    // An explicit hide keeps the label from appearing together with the page when that is first
    // shown.
    drawing_->hide();
}

// Gives back a label without a parent; the caller has to put it in a layout. The plain text format
// stops Qt from reading a text as markup.
QLabel* WizardPage::Paragraph(const char* text, bool bold) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(label->text());
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

void WizardPage::AddRow(const QString& labelText, QWidget* box) {
    // The form is made on the first row and kept for the next ones, so their boxes line up in one
    // column.
    if (!form_) {
        form_ = new QFormLayout;
        form_->setLabelAlignment(Qt::AlignLeft);
        layout_->addLayout(form_);
    }
    auto* label = new QLabel(labelText);
    label->setBuddy(box);
    label->setAccessibleName(labelText);
    box->setAccessibleName(labelText);
    form_->addRow(label, box);
}

void WizardPage::AddSampleBox(const char* text, const char* name) {
    form_ = nullptr;
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("fraSampleFile"));
    box->setFrameShape(QFrame::Box);
    box->setFrameShadow(QFrame::Plain);
    // A plain box frame is drawn in the WindowText colour, so changing that role colours the edge.
    QPalette blueEdge = box->palette();
    blueEdge.setColor(QPalette::WindowText, QColor(0, 0, 255));
    box->setPalette(blueEdge);
    box->setAccessibleName(tr("Sample File"));
    auto* boxLayout = new QVBoxLayout(box);
    auto* boxText = Paragraph(text, false);
    // Children inherit the frame's palette; without its own colour the text would turn blue as
    // well.
    QPalette plainText = boxText->palette();
    plainText.setColor(QPalette::WindowText, window_->palette().color(QPalette::WindowText));
    boxText->setPalette(plainText);
    boxLayout->addWidget(boxText);
    auto* button = new QPushButton(tr("&Sample File"));
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(tr("Sample File"));
    // Push buttons in a dialog are auto-default unless told otherwise, and this one would take
    // Enter away from Next.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &WizardPage::sampleFileRequested);
    boxLayout->addWidget(button, 0, Qt::AlignHCenter);
    controls_[button->objectName()] = button;
    sampleBox_ = box;
    layout_->addWidget(box);
}

void WizardPage::AddField(const char* name) {
    // The name must be one that FindSetupField knows, since the result is dereferenced at once.
    const SetupFieldDescription& field = *FindSetupField(QString::fromLatin1(name));
    const QString objectName = QString::fromLatin1(field.name);
    const char* caption = field.wizardCaption;
    switch (field.kind) {
        case SetupFieldKind::Particular:
        case SetupFieldKind::Count:
        case SetupFieldKind::Rate:
        case SetupFieldKind::Amount: {
            auto* box = new QLineEdit;
            box->setObjectName(objectName);
            box->installEventFilter(focusWatcher_);
            if (field.kind == SetupFieldKind::Particular) {
                // textEdited comes only from the user's typing, so filling the box from a record
                // does not raise the signal.
                connect(box, &QLineEdit::textEdited, this, &WizardPage::particularEdited);
            } else {
                // Qt asks the filter installed last first, so this one sees a key before the focus
                // watcher does.
                box->installEventFilter(numbersOnly_);
                box->setMaximumWidth(Twips(1500, window_));
            }
            if (field.maxLength > 0) box->setMaxLength(field.maxLength);
            AddRow(QString::fromUtf8(caption), box);
            controls_[objectName] = box;
            break;
        }
        case SetupFieldKind::Flag:
        case SetupFieldKind::Option: {
            form_ = nullptr;
            QAbstractButton* button = nullptr;
            if (field.kind == SetupFieldKind::Flag) button = new QCheckBox(QString::fromUtf8(caption));
            else button = new QRadioButton(QString::fromUtf8(caption));
            button->setObjectName(objectName);
            button->setAccessibleName(StripAccessKey(caption));
            if (field.kind == SetupFieldKind::Option) {
                // The options of a step are one group, wherever their captions put them;
                // a new set-up starts with the first of them chosen.
                if (!options_) {
                    // By themselves, radio buttons exclude each other only under the same parent;
                    // the group does so across parents.
                    options_ = new QButtonGroup(this);
                    button->setChecked(true);
                }
                options_->addButton(button);
            }
            // The size is in bytes and includes the access key mark: 45 still gives a plain
            // button, 46 a wrapped one.
            const bool longCaption = std::string_view(caption).size() > kLongCaption;
            layout_->addWidget(longCaption ? WrapCaption(button, caption, this) : button);
            controls_[objectName] = button;
            break;
        }
    }
}

void WizardPage::AddStateList(const char* label, const char* name) {
    auto* list = new QComboBox;
    list->setObjectName(QString::fromLatin1(name));
    for (auto state : StateListNames()) {
        list->addItem(QString::fromUtf8(state.data(), static_cast<qsizetype>(state.size())));
    }
    // Qt selects the first item when an empty list is filled. The choice is taken back before the
    // signal is connected, so building the page never reports a chosen state.
    list->setCurrentIndex(-1);
    connect(list, &QComboBox::currentIndexChanged, this, &WizardPage::stateChosen);
    AddRow(QString::fromUtf8(label), list);
    controls_[list->objectName()] = list;
}

// isHidden looks at the label's own state, so a message is also reported while its page is not the
// current one.
QString WizardPage::DrawnText() const { return drawing_->isHidden() ? QString() : drawing_->text(); }

void WizardPage::Draw(const QString& text, int xTwips, int yTwips, bool bold) {
    QFont f = window_->font();
    f.setBold(bold);
    drawing_->setFont(f);
    drawing_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    drawing_->setText(text);
    drawing_->setAccessibleName(text);
    // The label needs its new size here, because its height enters into the position below.
    drawing_->adjustSize();
    // At its place on the page, or below the page's controls where they reach further
    // down than the place, so that it covers none of them.
    int below = 0;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != drawing_ && !child->isHidden()) {
            below = std::max(below, child->geometry().bottom() + Twips(60, window_));
        }
    }
    // The page's bottom edge has the last word. With a page 250 pixels high, a label of 15, a
    // wanted place of 200 and controls reaching to 240, the larger is 240 and the limit 235, so y
    // is 235. A label taller than the page starts at 0.
    const int y = std::min(std::max(Twips(yTwips, window_), below), std::max(0, height() - drawing_->height()));
    drawing_->move(Twips(xTwips, window_), y);
    drawing_->show();
    drawing_->raise();
}

// The old text stays in the label until the next Draw replaces it.
void WizardPage::ClearDrawing() { drawing_->hide(); }

}  // namespace quillary::ui
