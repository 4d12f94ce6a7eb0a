#pragma once
// The state option panels as data: for each of the 51 entries of the set-up window's
// state list, its frames and controls with their captions and access keys, the option
// key each control shows, the rules that enable and disable controls, and the note of
// a state without options. One builder (state_panel.h) turns an entry into widgets.
// Its source file is longer than a window's should be because it is the table itself:
// one entry a state, read from top to bottom, with no logic to split off.
#include <string>
#include <string_view>
#include <vector>

namespace quillary::ui {

// Indiana starts with no county chosen; its panel says what that means.
inline constexpr const char* kIndianaCountyNeeded =
    "A county is needed for county tax: none is withheld until you select your county.";

enum class PanelControlKind {
    Option,       // an option button; one group per frame
    Check,        // a check box
    TextBox,      // a numeric text box with its label before it
    Combo,        // a drop-down list with its label before it
    Heading,      // a blue column heading
    ColumnBreak,  // starts the frame's next column, after a vertical line
};

struct PanelControl {
    PanelControlKind kind;
    std::string_view name;             // the control's name ("optALsExemp")
    std::string_view caption;          // with '&' before the access key; the label of a box
    std::string_view key;              // the option key it shows; empty for none
    std::string_view letter = {};      // Connecticut: the letter the option stands for
    bool selectsFalse = false;         // the option that stands for the key being false
    bool initiallySelected = false;    // selected in a new window
    std::string_view labelName = {};   // the name of a box's label, when a rule names it
    std::string_view positionKey = {}; // a list's second key: its position
    const std::vector<std::string_view>* items = nullptr;  // a list's entries, in order
    bool percentBox = false;           // a rate typed as a decimal fraction (format check)
};

struct PanelFrame {
    std::string_view name;
    std::string_view caption;
    std::vector<PanelControl> controls;
};

// Targets are enabled exactly while the source is checked (or exactly while it is not).
struct EnableRule {
    std::string_view source;
    bool enabledWhenChecked;
    std::vector<std::string_view> targets;
};

// Checking the source locks the list on an entry and disables it; clearing it (by the
// user) enables the list and selects the entry at unlockIndex.
struct ListLockRule {
    std::string_view source;
    std::string_view list;
    std::string_view lockedEntry;
    int unlockIndex;
};

// The note drawn on the page of a state without options (coordinates in twips).
struct NoOptionsNote {
    std::vector<std::string> lines;
    int firstLineTop = 0;
    int left = 2200;
    int rectLeft = 0, rectTop = 0, rectRight = 0, rectBottom = 0;
};

struct StatePanelDescription {
    std::string_view listName;  // as the state list shows it
    std::vector<PanelFrame> frames;
    std::vector<std::string_view> notes;  // lines of text below the frames
    std::vector<EnableRule> rules;
    std::vector<ListLockRule> locks;

    bool HasOptions() const { return !frames.empty(); }
};

// The 51 entries of the state list, positions 0 to 50.
const std::vector<std::string_view>& StateListNames();
// The panels by list position (the same positions as the state list).
const std::vector<StatePanelDescription>& StatePanelDescriptions();
// The position of a list name, or a stored name ("District of Col"), -1 for none.
int StateListPosition(std::string_view name);
// The name StateName holds for a list name: the first 15 characters.
std::string StoredStateName(std::string_view listName);
// The note of a state without options; empty lines for a state with options.
NoOptionsNote NoOptionsNoteFor(std::string_view listName);

const std::vector<std::string_view>& IndianaCounties();
const std::vector<std::string_view>& MarylandPlaces();

}  // namespace quillary::ui
