#pragma once
// The nineteen steps of the set-up wizard as data: each step's heading, its texts and
// controls in the order they are laid out, and the help topic it opens. A control of the
// set-up record is named here only: its kind and caption come from the set-up fields'
// table, shared with the set-up window. WizardPage turns an entry into a page.
#include <vector>

namespace quillary::ui::wizard {

inline constexpr int kStepCount = 19;

enum class ItemKind {
    Text,        // a paragraph
    BoldText,    // a paragraph in bold
    SampleBox,   // the blue-edged box of the first step: its text and the Sample File button
    Field,       // a control of a set-up field (see SetupFields()); the option buttons
                 // of one step form one group
    StateList,   // the list of the 51 states with its label
};

struct StepItem {
    ItemKind kind;
    const char* text;       // the paragraph, or the label (StateList); unused for Field
    const char* name = "";  // the control's name
};

struct StepDescription {
    const char* heading;
    std::vector<StepItem> items;
    int helpContext = 0;  // the guide's topic on arriving by Next; 0 keeps the topic
};

// Steps 1 to 19 at positions 0 to 18.
const std::vector<StepDescription>& Steps();

}  // namespace quillary::ui::wizard
