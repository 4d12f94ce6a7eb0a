#pragma once
// The one builder of the state option panels: turns an entry of the panel table into
// frames, option buttons, check boxes, boxes and lists; fills them from the working
// StateOptions and reads them back as the StatePanelValues that SaveStateOptions writes,
// and runs the panel's enable and disable rules.
#include <QWidget>
#include <string>
#include <vector>

#include "core/product.h"
#include "settings/state_options.h"
#include "ui/setup/option_keys.h"
#include "ui/setup/state_panel_table.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace quillary {
class Prompt;
}

namespace quillary::ui {

inline constexpr const char* kFormatMessage =
    "Quillary percentages must be entered as a decimal number.  For example, '2.3%' must be entered as '.023'.  "
    "Make sure your format is correct!";
inline constexpr const char* kFormatTitle = QUILLARY_PRODUCT_NAME ": Watch The Format!";

// The caption without its access-key ampersand ("&&" stays one '&').
QString StripAccessKey(std::string_view caption);
// A long caption beside its option button or check box: a word-wrapped label next to
// the button (which loses its own text and is moved into the returned row). The label's
// access key, or a click on it, chooses the button.
QWidget* WrapCaption(QAbstractButton* button, std::string_view caption, QWidget* parent);

class StatePanel : public QWidget {
    Q_OBJECT
public:
    StatePanel(const StatePanelDescription& description, Prompt& prompt, QWidget* parent = nullptr);

    const StatePanelDescription& Description() const { return description_; }
    // The name StateName holds for this panel's state.
    std::string StoredName() const { return StoredStateName(description_.listName); }

    // Shows the working values (FillStatePanel). A false flag leaves its option group as
    // it is; the rules follow the new values.
    void Fill(const StateOptions& options);
    // What the panel shows, in the stored form of each key of its state.
    void Read(StatePanelValues& values) const;

    // The panel's text boxes (all numeric).
    std::vector<QLineEdit*> TextBoxes() const;
    // Those of them that hold a count (a whole-number option).
    std::vector<QLineEdit*> CountBoxes() const;
    QWidget* Control(std::string_view name) const;

private:
    struct Bound {
        const PanelControl* control;
        const OptionKey* key;
        const OptionKey* positionKey;
        QWidget* widget;
    };
    void Build();
    QWidget* BuildFrame(const PanelFrame& frame);
    QWidget* BuildControl(const PanelControl& control, QWidget* parent);
    void ApplyEnableRules();
    void ApplyLock(const ListLockRule& lock, bool byUser);
    void CheckPercentBox(QLineEdit* box);

    const StatePanelDescription& description_;
    Prompt& prompt_;
    std::vector<Bound> bound_;
    std::size_t wrapLimit_ = 70;  // captions longer than this wrap (less in a frame of columns)
};

// The drawn note of a state without options: its lines and a blue rectangle around them.
class NoOptionsNotePage : public QWidget {
    Q_OBJECT
public:
    NoOptionsNotePage(NoOptionsNote note, QWidget* parent = nullptr);
    const NoOptionsNote& Note() const { return note_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NoOptionsNote note_;
};

}  // namespace quillary::ui
