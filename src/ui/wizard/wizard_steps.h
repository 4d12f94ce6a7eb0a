#pragma once
// The nineteen steps of the set-up wizard as data: each step's heading, its texts and
// controls in the order they are laid out, and the help topic it opens. One builder in
// the wizard window turns an entry into a page.
#include <vector>

namespace quillary::ui::wizard {

inline constexpr int kStepCount = 19;

enum class ItemKind {
    Text,        // a paragraph
    BoldText,    // a paragraph in bold
    SampleBox,   // the blue-edged box of the first step: its text and the Sample File button
    Particular,  // a particulars box with its label (slot of the set-up record)
    NumberBox,   // a numeric box with its label, keys filtered to numbers
    Check,       // a check box
    Option,      // an option button; the options of one step form one group
    StateList,   // the list of the 51 states with its label
};

struct StepItem {
    ItemKind kind;
    const char* text;       // the paragraph, the caption, or the label
    const char* name = "";  // the control's name
    int slot = -1;          // Particular: the set-up record's particulars slot
    int maxLength = 0;      // boxes: at most this many characters (0: no limit)
};

struct StepDescription {
    const char* heading;
    std::vector<StepItem> items;
    int helpContext = 0;  // the guide's topic on arriving by Next; 0 keeps the topic
};

// Steps 1 to 19 at positions 0 to 18.
const std::vector<StepDescription>& Steps();

}  // namespace quillary::ui::wizard
