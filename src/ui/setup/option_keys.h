#pragma once
// One description per stored state option, made from the engine's option table: where
// its working value and its panel value live, so that the panels can be bound to the
// keys by name without repeating the table.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "settings/state_options.h"

namespace quillary::ui {

struct OptionKey {
    std::string_view state;    // as StateName holds it ("District of Col")
    std::string_view section;  // as written
    std::string_view key;
    std::string_view stored;   // Flag, Check, BoxText, Position, Letter, Rate
    std::string_view kind;     // Flag, Whole, Text, Rate
    std::variant<bool StateOptions::*, std::int16_t StateOptions::*, std::string StateOptions::*,
                 float StateOptions::*>
        working;
    std::variant<bool StatePanelValues::*, std::string StatePanelValues::*, int StatePanelValues::*,
                 panel_kind::Rate StatePanelValues::*>
        panel;
};

const std::vector<OptionKey>& OptionKeys();
// The key of the state (stored name, blanks at both ends ignored) by its key name,
// compared without regard to case; null when there is none.
const OptionKey* FindOptionKey(std::string_view state, std::string_view key);

}  // namespace quillary::ui
