#pragma once
// The set-up record's fields and the controls that show them. The set-up window and the
// wizard lay out the same fields (each in its own way, under the same control names):
// one table says which control holds which field, of what kind, with which caption in
// each window and which check, and one binder reads and writes them all.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/setup_entries.h"
#include "core/setup_record.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace quillary {
class Prompt;
}

namespace quillary::ui {

// The state agreement's caption, in both windows (Idaho's rule puts another in its place).
inline constexpr const char* kStateAgreementCaption =
    "&I have a voluntary agreement with my Nanny to withhold state income tax.";

enum class SetupFieldKind {
    Particular,  // a text box of the particulars (names, addresses, numbers)
    Flag,        // a check box
    Option,      // one option button of a pair
    Count,       // a numeric box holding a whole number (the allowances)
    Rate,        // a numeric box holding a decimal rate
    Amount,      // a numeric box holding an amount of money
};

// Which fields a read or a write takes. The set-up window reads the filing status and
// the advance-payment choice only when its Federal tab is left, and shows the state
// agreement by a rule of its own.
enum SetupFieldGroup : unsigned {
    kParticularFields = 1u << 0,
    kFederalFlagFields = 1u << 1,
    kAllowanceField = 1u << 2,
    kFilingStatusFields = 1u << 3,
    kAdvanceChoiceFields = 1u << 4,
    kStateAgreementField = 1u << 5,
    kStateAmountFields = 1u << 6,
    kPayFields = 1u << 7,
    kAllSetupFields = (1u << 8) - 1,
};

struct SetupFieldDescription {
    SetupFieldKind kind;
    unsigned group;
    const char* name;           // the control's object name
    const char* windowCaption;  // its caption or label in the set-up window
    const char* wizardCaption;  // its caption or label in the wizard
    int particular = -1;                                         // Particular: the slot
    std::optional<bool> SetupEntries::*flag = nullptr;           // Flag, Option
    std::optional<std::string> SetupEntries::*number = nullptr;  // Count, Rate, Amount: the text
    SetupValue value = SetupValue::Particular;                   // the value the box fills
    int maxLength = 0;  // boxes: at most this many characters (0: no limit)
    // Option: the other button of the pair, and whether this button's flag decides which
    // of the two is shown chosen (set: this one; clear: the other).
    const char* partner = nullptr;
    bool decidesPair = false;
    bool required = false;  // the window or step that holds it is not left while it is empty
};

// The fields in the order the set-up window's tabs show them.
const std::vector<SetupFieldDescription>& SetupFields();
// The field shown by the control of that name; null when no field has it.
const SetupFieldDescription* FindSetupField(const QString& name);

// A numeric box's text is looked at before it is stored: what a pasted text would
// otherwise turn into, and what the record cannot hold.
enum class NumberBoxCheck { Passed, NotANumber, NotACount, RateAboveOne, OutOfRange, TooLong };

inline constexpr const char* kAmountRangeMessage =
    "Please enter an amount from 0 to 10000000000 in this box.";
inline constexpr const char* kTextTooLongMessage = "This box holds at most 45 characters.";

class SetupBinder {
public:
    // The controls are looked up by name below root once all of them are built.
    explicit SetupBinder(QWidget* root);

    // The record's fields of the groups into the controls, and back: what the controls
    // hold goes through the engine's rules (BuildSetupRecord); a value they refuse
    // leaves the record's field as it was.
    void Show(const SetupRecord& record, unsigned groups = kAllSetupFields) const;
    void Collect(SetupRecord& record, unsigned groups = kAllSetupFields) const;
    // What the controls of the groups hold, as the engine takes it.
    SetupEntries Entries(unsigned groups = kAllSetupFields) const;
    // The controls of the groups as for a new file: boxes empty, check boxes clear, the
    // first option of each pair chosen.
    void Clear(unsigned groups) const;

    QWidget* Control(const SetupFieldDescription& field) const;
    QLineEdit* Box(const char* name) const;
    QAbstractButton* Button(const char* name) const;

    // The numeric boxes of the fields that lie within the page, in the table's order.
    std::vector<QLineEdit*> NumberBoxesWithin(const QWidget* page) const;
    // Those of them that hold a count.
    std::vector<QLineEdit*> CountBoxesWithin(const QWidget* page) const;
    // The first required field within the page that is empty; null when none is.
    const SetupFieldDescription* MissingWithin(const QWidget* page) const;
    // The first box within the page whose text the record cannot take, in the table's
    // order, is named (beep, message, focus with its text selected).
    NumberBoxCheck CheckWithin(const QWidget* page, Prompt& prompt) const;

private:
    // Each field of the groups with its control, in the table's order.
    void ForEachField(unsigned groups,
                      const std::function<void(const SetupFieldDescription&, QWidget*)>& visit) const;

    QWidget* root_;
    std::vector<QWidget*> controls_;  // one per row of SetupFields()
};

// Boxes outside the set-up record (the state panels'): every box must hold a plain
// number, then every count box a count; the first box that does not is named as above.
NumberBoxCheck CheckNumericBoxes(const std::vector<QLineEdit*>& boxes, const std::vector<QLineEdit*>& countBoxes,
                                Prompt& prompt);

}  // namespace quillary::ui
