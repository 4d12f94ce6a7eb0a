#pragma once
// The working values of the current state's options, one member per stored key, and
// the values of the set-up window's state panel from which they are written.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace quillary {

class SettingsStore;

namespace option_kind {
using Flag = bool;
using Whole = std::int16_t;
using Text = std::string;
using Rate = float;
}  // namespace option_kind

// A list position starts at -1, nothing chosen (the Indiana county: no county tax until
// the user picks one); every other option starts at zero, false or empty.
template <class T>
T InitialOptionValue(std::string_view stored) {
    if constexpr (std::is_same_v<T, option_kind::Whole>) return stored == "Position" ? T(-1) : T(0);
    else return T{};
}

struct StateOptions {
#define STATE_OPTION(state, section, key, stored, kind, member) \
    option_kind::kind member = InitialOptionValue<option_kind::kind>(#stored);
#include "settings/state_options.def"
#undef STATE_OPTION

    // Empty when every stored text of the state's options reads as its kind and lies in
    // its range; otherwise the message that names the first one that does not, and a
    // posting is refused until it is corrected.
    std::string unreadable;
};

// The message for the first stored text of stateName's options that does not read as
// its kind or lies outside its range; empty when there is none. A key that is missing
// or blank is not reported: it reads as it always has.
//  - a flag: "True", "False" or a number;
//  - a count box (allowances, exemptions, dependents): a plain number from 0 to 99;
//  - Mississippi's exemption amount a plain amount from 0 to 99,999.99 a year, Idaho's
//    other amount from 0 to 9,999.99 a period, the Arizona percent from 0 to 100;
//  - a check box kept as a number: -1, 0 or 1; the Indiana county position -1 to 999;
//  - the Arizona rate a plain number from 0 to 1.
std::string UnreadableStateOption(const SettingsStore& store, std::string_view stateName);

// What the state panel shows, in the stored form of each key: option buttons and
// check boxes as bool, text and list boxes as their text, the Indiana county as its
// list position (-1 for none), Connecticut's letter as text (empty for none). The
// Arizona rate has no control of its own: it is derived from the Arizona choices.
namespace panel_kind {
using Flag = bool;
using Check = bool;
using BoxText = std::string;
using Position = int;
using Letter = std::string;
struct Rate {};  // derived, see SaveStateOptions
}  // namespace panel_kind

struct StatePanelValues {
#define STATE_OPTION(state, section, key, stored, kind, member) panel_kind::stored member{};
#include "settings/state_options.def"
#undef STATE_OPTION
};

// Reads every key of the section of stateName (blanks at both ends ignored) into
// options; a state without a section is left alone. A flag, whole number or rate that
// is missing or does not convert leaves its working value unchanged; a missing text
// key reads as empty text. A count box the user emptied (a text-box key stored empty)
// counts as 0, as it will after the next start. Sets unreadable (see below).
void LoadStateOptions(const SettingsStore& store, std::string_view stateName, StateOptions& options);

// Writes every key of the section of stateName from the panel values, in table order.
// Connecticut's letter and the Arizona rate also become working values; unreadable
// follows the texts written.
void SaveStateOptions(SettingsStore& store, std::string_view stateName, const StatePanelValues& panel,
                      StateOptions& options);

// The Arizona rate that the Arizona choices on the panel stand for.
float ArizonaRateFromPanel(const StatePanelValues& panel);

// The state section of a stored state name, or empty for a state without options.
std::string_view StateOptionSection(std::string_view stateName);

}  // namespace quillary
