/*
 * Builds the widgets of one state's option panel from its table entry and moves values between
 * those widgets and the option records. The constructor runs Build once; while BuildFrame and
 * BuildControl make the widgets, the inputs are entered in bound_ with their table row and option
 * keys. Fill and Read both walk bound_, so an input that is not bound, or has no key, is neither
 * shown nor stored. Enable rules and list locks find their widgets by object name, are applied at
 * the end of Fill, and run again when their source button changes. A state without options gets a
 * painted note in place of frames.
 */
#include "ui/setup/state_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/convert.h"
#include "core/setup_entries.h"
#include "core/prompt.h"
#include "ui/widgets/screen_units.h"

namespace quillary::ui {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Gives the StateOptions member that a key stands for. The caller must name the member's exact
// type: std::get throws std::bad_variant_access when the key holds another one.
template <class T>
T StateOptions::* Working(const OptionKey& key) {
    return std::get<T StateOptions::*>(key.working);
}
// The same for the values read back from the panel. Types can differ from the working side: a list
// position is std::int16_t in StateOptions but int in StatePanelValues.
template <class T>
T StatePanelValues::* PanelMember(const OptionKey& key) {
    return std::get<T StatePanelValues::*>(key.panel);
}

// Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is lifted
// for the moment of the change.
void Unselect(QRadioButton* button) {
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

// Option buttons and check boxes do not wrap their text: a long caption is shown by a
// word-wrapped label next to a button without text. The label's access key, or a click
// on it, chooses the button as the button's own caption would.
constexpr std::size_t kLongCaption = 70;

// One object filters the events of both the label and the button of a wrapped caption, and tells
// them apart by comparing watched with button_.
class CaptionClick : public QObject {
public:
    CaptionClick(QAbstractButton* button, QLabel* label, QObject* parent)
        : QObject(parent), button_(button), label_(label) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Enable rules name only the button; its label follows from here, so that the caption is
        // greyed along with it.
        if (event->type() == QEvent::EnabledChange && watched == button_) label_->setEnabled(button_->isEnabled());
        // A release not meant for the button is one on the label. Focus is given with the mouse
        // reason, so the FocusIn branch below does not click a second time.
        if (event->type() == QEvent::MouseButtonRelease && watched != button_ && button_->isEnabled()) {
            button_->setFocus(Qt::MouseFocusReason);
            button_->click();
            return true;
        }
        // The label's access key moves focus to its buddy with the shortcut reason; focus arriving
        // by Tab or mouse must not change the choice.
        if (event->type() == QEvent::FocusIn && watched == button_ &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::ShortcutFocusReason) {
            // An option button that is already selected is left alone, while a check box toggles
            // at every press of its access key.
            if (!button_->isChecked() || qobject_cast<QCheckBox*>(button_)) button_->click();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton* button_;
    QLabel* label_;
};

}  // namespace

QWidget* WrapCaption(QAbstractButton* button, std::string_view caption, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // The caption moves to the label, so the button would otherwise show it twice. The accessible
    // name that BuildControl set on the button remains.
    button->setText(QString());
    button->setParent(holder);
    auto* label = new QLabel(Q(caption), holder);
    label->setWordWrap(true);
    label->setBuddy(button);
    label->setAccessibleName(StripAccessKey(caption));
    // Owned by the row, like the button and label it points to, so none of the three outlives the
    // others' parent.
    auto* clicks = new CaptionClick(button, label, holder);
    label->installEventFilter(clicks);
    button->installEventFilter(clicks);
    row->addWidget(button, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    return holder;
}

// Copies the caption character by character without its markers: "M&y Nanny" becomes "My Nanny",
// and "A && B" becomes "A & B". A single ampersand at the very end is dropped.
QString StripAccessKey(std::string_view caption) {
    QString out;
    const QString in = Q(caption);
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == QLatin1Char('&')) {
            if (i + 1 < in.size() && in[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                // Steps over the second ampersand of the pair, which would otherwise be taken as a
                // marker of its own.
                ++i;
            }
            continue;
        }
        out += in[i];
    }
    return out;
}

// The description is held by reference, and bound_ and the lock handlers point into it, so it must
// outlive the panel and stay unchanged.
StatePanel::StatePanel(const StatePanelDescription& description, Prompt& prompt, QWidget* parent)
    : QWidget(parent), description_(description), prompt_(prompt) {
    // The name carries the state's place in the list, counted from 0: Arizona's panel is
    // "StatePanel2".
    setObjectName(QStringLiteral("StatePanel%1").arg(StateListPosition(description.listName)));
    setAccessibleName(Q(description.listName));
    Build();
}

void StatePanel::Build() {
    auto* layout = new QVBoxLayout(this);
    const int margin = Twips(120, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    if (!description_.HasOptions()) {
        layout->addWidget(new NoOptionsNotePage(NoOptionsNoteFor(description_.listName), this));
        layout->addStretch(1);
        return;
    }
    for (const auto& frame : description_.frames) layout->addWidget(BuildFrame(frame));
    for (auto note : description_.notes) {
        auto* label = new QLabel(Q(note), this);
        label->setWordWrap(true);
        label->setAccessibleName(Q(note));
        layout->addWidget(label);
    }
    layout->addStretch(1);

    // Connected only after the frames exist, since Control finds built widgets only. The toggled
    // signal also fires when Fill changes a button, so targets follow both the user and the
    // program.
    for (const auto& rule : description_.rules) {
        if (auto* source = qobject_cast<QAbstractButton*>(Control(rule.source))) {
            connect(source, &QAbstractButton::toggled, this, [this] { ApplyEnableRules(); });
        }
    }
    // Here clicked is used, not toggled: setChecked in Fill does not emit it, so filling the panel
    // never resets the list to its unlock entry.
    for (const auto& lock : description_.locks) {
        if (auto* source = qobject_cast<QAbstractButton*>(Control(lock.source))) {
            connect(source, &QAbstractButton::clicked, this, [this, &lock] { ApplyLock(lock, true); });
        }
    }
    // Sets the starting state, as no button has toggled since the connections were made.
    ApplyEnableRules();
}

// Lays the controls out top to bottom in columns placed side by side; a ColumnBreak draws a
// divider and starts the next column.
QWidget* StatePanel::BuildFrame(const PanelFrame& frame) {
    auto* box = new QGroupBox(Q(frame.caption), this);
    box->setObjectName(Q(frame.name));
    box->setAccessibleName(Q(frame.caption));
    auto* outer = new QHBoxLayout(box);
    const auto columns = 1 + std::ranges::count_if(
                                 frame.controls, [](const auto& c) { return c.kind == PanelControlKind::ColumnBreak; });
    // Must be set before BuildControl runs for this frame. One break means two columns, so
    // captions longer than 70 / 2 = 35 characters wrap there. The count is in bytes and includes
    // the ampersand.
    wrapLimit_ = kLongCaption / static_cast<std::size_t>(columns);
    auto* column = new QVBoxLayout;
    outer->addLayout(column, 1);
    for (const auto& control : frame.controls) {
        if (control.kind == PanelControlKind::ColumnBreak) {
            auto* line = new QFrame(box);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            line->setAccessibleName(QStringLiteral("Column divider"));
            outer->addWidget(line);
            column = new QVBoxLayout;
            outer->addLayout(column, 1);
            continue;
        }
        if (control.kind == PanelControlKind::TextBox || control.kind == PanelControlKind::Combo) {
            auto* row = new QHBoxLayout;
            QLabel* label = nullptr;
            if (!control.caption.empty()) {
                label = new QLabel(Q(control.caption), box);
                label->setWordWrap(true);
                // Enable rules reach the label by this name, to grey it together with its box.
                label->setObjectName(Q(control.labelName));
                // Some captions end in blanks, such as Georgia's allowances text, and these are
                // kept out of the accessible name.
                label->setAccessibleName(Q(control.caption).trimmed());
                row->addWidget(label, 1);
            }
            QWidget* widget = BuildControl(control, box);
            if (label) label->setBuddy(widget);
            row->addWidget(widget, 0, Qt::AlignTop);
            if (!label) row->addStretch(1);
            column->addLayout(row);
            continue;
        }
        column->addWidget(BuildControl(control, box));
    }
    column->addStretch(1);
    return box;
}

// Returns the widget to put in the layout, which may be a row around the real input. What goes
// into bound_ is the input itself, so Fill and Read never see the row.
QWidget* StatePanel::BuildControl(const PanelControl& control, QWidget* parent) {
    const std::string state = StoredName();
    QWidget* widget = nullptr;
    switch (control.kind) {
        case PanelControlKind::Option: {
            auto* button = new QRadioButton(Q(control.caption), parent);
            button->setChecked(control.initiallySelected);
            button->setAccessibleName(StripAccessKey(control.caption));
            widget = button;
            // This path returns early, so it names and binds the button itself instead of reaching
            // the common end of the method.
            if (control.caption.size() > wrapLimit_ && control.letter.empty()) {
                button->setObjectName(Q(control.name));
                bound_.push_back({&control, FindOptionKey(state, control.key), nullptr, button});
                return WrapCaption(button, control.caption, parent);
            }
            if (!control.letter.empty()) {
                // The letter shown to the left of the choice.
                auto* holder = new QWidget(parent);
                auto* row = new QHBoxLayout(holder);
                row->setContentsMargins(0, 0, 0, 0);
                auto* letter = new QLabel(Q(control.letter), holder);
                letter->setAccessibleName(Q(control.letter));
                QFont bold = letter->font();
                bold.setBold(true);
                letter->setFont(bold);
                button->setParent(holder);
                row->addWidget(letter, 0, Qt::AlignTop);
                // Wrapping moves the button into a further row inside holder. Control still finds
                // it, because findChild searches all levels.
                row->addWidget(control.caption.size() > wrapLimit_ ? WrapCaption(button, control.caption, holder)
                                                                     : button,
                               1);
                button->setObjectName(Q(control.name));
                bound_.push_back({&control, FindOptionKey(state, control.key), nullptr, button});
                return holder;
            }
            break;
        }
        case PanelControlKind::Check: {
            auto* box = new QCheckBox(Q(control.caption), parent);
            box->setAccessibleName(StripAccessKey(control.caption));
            widget = box;
            if (control.caption.size() > wrapLimit_) {
                box->setObjectName(Q(control.name));
                bound_.push_back({&control, FindOptionKey(state, control.key), nullptr, box});
                return WrapCaption(box, control.caption, parent);
            }
            break;
        }
        case PanelControlKind::TextBox: {
            auto* box = new QLineEdit(parent);
            // A box without a caption is announced by its option key, as with Idaho's "Withholding
            // Amount".
            box->setAccessibleName(control.caption.empty() ? Q(control.key) : Q(control.caption).trimmed());
            box->setMaximumWidth(Twips(1200, this));
            box->setMinimumWidth(Twips(900, this));
            if (control.percentBox) {
                connect(box, &QLineEdit::textEdited, this, [this, box] { CheckPercentBox(box); });
            }
            widget = box;
            break;
        }
        case PanelControlKind::Combo: {
            auto* list = new QComboBox(parent);
            list->setAccessibleName(Q(control.caption).trimmed());
            list->setMinimumWidth(Twips(2800, this));
            for (auto item : *control.items) list->addItem(Q(item));
            // Adding the first item to an empty combo box selects it; this puts the list back to
            // no selection until Fill runs.
            list->setCurrentIndex(-1);
            widget = list;
            break;
        }
        // Headings return before the binding step, as they hold no value to fill or read.
        case PanelControlKind::Heading: {
            auto* label = new QLabel(Q(control.caption), parent);
            label->setWordWrap(true);
            label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
            label->setAccessibleName(Q(control.caption));
            return label;
        }
        // BuildFrame handles breaks before calling this method.
        case PanelControlKind::ColumnBreak: return nullptr;
    }
    widget->setObjectName(Q(control.name));
    // Keys are looked up together with the state's stored name, so two states may use the same key
    // text for different options. An empty or unknown key leaves a null pointer, which Fill and
    // Read skip.
    const OptionKey* key = control.key.empty() ? nullptr : FindOptionKey(state, control.key);
    const OptionKey* position = control.positionKey.empty() ? nullptr : FindOptionKey(state, control.positionKey);
    bound_.push_back({&control, key, position, widget});
    return widget;
}

QWidget* StatePanel::Control(std::string_view name) const {
    return findChild<QWidget*>(Q(name));
}

// The cast holds because BuildControl makes a QLineEdit for every TextBox control.
std::vector<QLineEdit*> StatePanel::TextBoxes() const {
    std::vector<QLineEdit*> boxes;
    for (const auto& b : bound_) {
        if (b.control->kind == PanelControlKind::TextBox) boxes.push_back(static_cast<QLineEdit*>(b.widget));
    }
    return boxes;
}

std::vector<QLineEdit*> StatePanel::CountBoxes() const {
    std::vector<QLineEdit*> boxes;
    for (const auto& b : bound_) {
        if (b.control->kind == PanelControlKind::TextBox && b.key && b.key->kind == "Whole") {
            boxes.push_back(static_cast<QLineEdit*>(b.widget));
        }
    }
    return boxes;
}

// Walks the bound inputs in table order, then applies the locks and the enable rules, which depend
// on the values just set.
void StatePanel::Fill(const StateOptions& options) {
    // Connecticut's letters: the option of the held letter, none for any other text.
    std::vector<QRadioButton*> letters;
    bool letterMatched = false;
    for (const auto& b : bound_) {
        if (!b.key) continue;
        const PanelControl& c = *b.control;
        switch (c.kind) {
            case PanelControlKind::Option: {
                auto* button = static_cast<QRadioButton*>(b.widget);
                if (!c.letter.empty()) {
                    letters.push_back(button);
                    if (options.*Working<std::string>(*b.key) == c.letter) {
                        button->setChecked(true);
                        letterMatched = true;
                    }
                    break;
                }
                const bool value = options.*Working<bool>(*b.key);
                // Two buttons can share one flag. With the flag false, the plain button compares
                // false with false and is left alone; its selectsFalse partner compares false with
                // true and is selected.
                if (value != c.selectsFalse) button->setChecked(true);
                break;
            }
            case PanelControlKind::Check: {
                const bool checked = std::visit(
                    [&](auto member) -> bool {
                        using T = std::remove_cvref_t<decltype(options.*member)>;
                        // The option behind a check box may be a flag or a number; any number but
                        // 0 shows as checked.
                        if constexpr (std::is_same_v<T, bool>) return options.*member;
                        else if constexpr (std::is_same_v<T, std::int16_t>) return options.*member != 0;
                        else return false;
                    },
                    b.key->working);
                static_cast<QCheckBox*>(b.widget)->setChecked(checked);
                break;
            }
            case PanelControlKind::TextBox: {
                const std::string text = std::visit(
                    [&](auto member) -> std::string {
                        using T = std::remove_cvref_t<decltype(options.*member)>;
                        // Counts are shown as decimal digits and text options as they stand; a
                        // flag would leave the box empty.
                        if constexpr (std::is_same_v<T, std::int16_t>) return std::to_string(options.*member);
                        else if constexpr (std::is_same_v<T, std::string>) return options.*member;
                        else return {};
                    },
                    b.key->working);
                static_cast<QLineEdit*>(b.widget)->setText(QString::fromStdString(text));
                break;
            }
            case PanelControlKind::Combo: {
                auto* list = static_cast<QComboBox*>(b.widget);
                // The entries are rebuilt at each Fill, so they do not pile up when the panel is
                // filled again.
                list->clear();
                for (auto item : *c.items) list->addItem(Q(item));
                if (b.positionKey) {
                    const int position = options.*Working<std::int16_t>(*b.positionKey);
                    // A position outside the list gives no selection. In the Indiana list 2
                    // selects "Bartholomew", while -1 or 500 selects nothing.
                    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
                } else {
                    list->setCurrentIndex(list->findText(QString::fromStdString(options.*Working<std::string>(*b.key)),
                                                         Qt::MatchExactly));
                }
                break;
            }
            default: break;
        }
    }
    // Needed because a letter that matches nothing checks no button, and the choice from an
    // earlier Fill would stay.
    if (!letters.empty() && !letterMatched) {
        for (auto* button : letters) Unselect(button);
    }
    // With byUser false an unlocked list keeps the entry just filled in.
    for (const auto& lock : description_.locks) ApplyLock(lock, false);
    // Called even though toggled is connected: a button whose state did not change emits no
    // signal.
    ApplyEnableRules();
}

// Writes only members whose control is bound to a key; the others keep what the caller put in
// values.
void StatePanel::Read(StatePanelValues& values) const {
    for (const auto& b : bound_) {
        if (!b.key) continue;
        const PanelControl& c = *b.control;
        switch (c.kind) {
            case PanelControlKind::Option: {
                const bool checked = static_cast<QRadioButton*>(b.widget)->isChecked();
                if (!c.letter.empty()) {
                    // The buttons share one text member, so only the checked one writes. With none
                    // checked the member keeps its earlier value.
                    if (checked) values.*PanelMember<std::string>(*b.key) = std::string(c.letter);
                } else if (!c.selectsFalse) {
                    // The selectsFalse partner writes nothing. If both wrote, choosing it would
                    // first store false through the plain button and then true through its own
                    // checked state.
                    values.*PanelMember<bool>(*b.key) = checked;
                }
                break;
            }
            case PanelControlKind::Check:
                values.*PanelMember<bool>(*b.key) = static_cast<QCheckBox*>(b.widget)->isChecked();
                break;
            case PanelControlKind::TextBox:
                values.*PanelMember<std::string>(*b.key) = static_cast<QLineEdit*>(b.widget)->text().toStdString();
                break;
            case PanelControlKind::Combo: {
                auto* list = static_cast<QComboBox*>(b.widget);
                const int index = list->currentIndex();
                // No selection is stored as empty text, and as position -1 where the list has a
                // position key.
                values.*PanelMember<std::string>(*b.key) = index >= 0 ? list->currentText().toStdString() : std::string();
                if (b.positionKey) values.*PanelMember<int>(*b.positionKey) = index;
                break;
            }
            default: break;
        }
    }
}

void StatePanel::ApplyEnableRules() {
    for (const auto& rule : description_.rules) {
        auto* source = qobject_cast<QAbstractButton*>(Control(rule.source));
        if (!source) continue;
        // With enabledWhenChecked false the sense turns round: a checked source gives true ==
        // false, so the targets are disabled.
        const bool enabled = source->isChecked() == rule.enabledWhenChecked;
        for (auto target : rule.targets) {
            // Targets may be inputs, labels or whole frames, whatever carries the name.
            if (auto* w = Control(target)) w->setEnabled(enabled);
        }
    }
}

// Maryland's lock shows the path: checking the non-resident box selects "Non-Resident" and
// disables the list; unchecking it enables the list and, for a user's click, selects entry 0,
// "Allegany County".
void StatePanel::ApplyLock(const ListLockRule& lock, bool byUser) {
    auto* source = qobject_cast<QAbstractButton*>(Control(lock.source));
    auto* list = qobject_cast<QComboBox*>(Control(lock.list));
    if (!source || !list) return;
    if (source->isChecked()) {
        list->setCurrentIndex(list->findText(Q(lock.lockedEntry), Qt::MatchExactly));
        list->setEnabled(false);
    } else {
        list->setEnabled(true);
        if (byUser) list->setCurrentIndex(lock.unlockIndex);
    }
}

// Runs at each keystroke, since textEdited reports the user's typing only. Neither Fill's setText
// nor the clear below emits it, so the check does not call itself.
void StatePanel::CheckPercentBox(QLineEdit* box) {
    if (IsRateAboveOne(box->text().toStdString())) {
        prompt_.Beep();
        prompt_.Show({kFormatMessage, kFormatTitle, Buttons::Ok, Icon::Exclamation, true});
        box->clear();
    }
}

NoOptionsNotePage::NoOptionsNotePage(NoOptionsNote note, QWidget* parent) : QWidget(parent), note_(std::move(note)) {
    QStringList lines;
    for (const auto& line : note_.lines) lines << QString::fromStdString(line);
    setObjectName(QStringLiteral("StateNote"));
    // An Arial-sized face, so that the lines fit the rectangle drawn around them.
    QFont small(QStringLiteral("Liberation Sans"), 8);
    // The font comes before the size, because sizeHint measures the lines with it.
    setFont(small);
    // The lines are painted, not held by labels, so a screen reader gets them through this name.
    setAccessibleName(lines.join(QLatin1Char(' ')));
    setMinimumSize(sizeHint());
}

// Uses the same line height and first-line position as paintEvent; change the two together, or
// lines may be cut off.
QSize NoOptionsNotePage::sizeHint() const {
    const int lineHeight = fontMetrics().height();
    const int textBottom = Twips(note_.firstLineTop, this) + lineHeight * static_cast<int>(note_.lines.size());
    // A one-pixel outline of a QRect lies one pixel beyond its right and bottom coordinates, so
    // the page must be two larger than these for the whole line to show.
    return {Twips(std::max(note_.rectRight, 6000), this) + 2,
            std::max(Twips(note_.rectBottom, this), textBottom) + 2};
}

// Text is drawn in the palette's colour, one line height apart, and the blue outline last, over
// the text.
void NoOptionsNotePage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = fontMetrics().height();
    int top = Twips(note_.firstLineTop, this);
    const int left = Twips(note_.left, this);
    for (const auto& line : note_.lines) {
        painter.drawText(QRect(left, top, width() - left, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(line));
        top += lineHeight;
    }
    painter.setPen(QPen(QColor(0, 0, 255), 1));
    painter.drawRect(QRect(QPoint(Twips(note_.rectLeft, this), Twips(note_.rectTop, this)),
                           QPoint(Twips(note_.rectRight, this), Twips(note_.rectBottom, this))));
}

}  // namespace quillary::ui
