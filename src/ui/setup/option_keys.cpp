/*
 * Expands the engine's option table into one list of member pointers, made at the first call, and
 * finds a row by state and key with a linear search.
 */
#include "ui/setup/option_keys.h"

#include <algorithm>
#include <cctype>

#include "core/convert.h"

namespace quillary::ui {

const std::vector<OptionKey>& OptionKeys() {
    static const std::vector<OptionKey> keys = {
#define STATE_OPTION(state, section, key, stored, kind, member) \
    {state, section, key, #stored, #kind, &StateOptions::member, &StatePanelValues::member},
#include "settings/state_options.def"
#undef STATE_OPTION
    };
    return keys;
}

const OptionKey* FindOptionKey(std::string_view state, std::string_view key) {
    // The blanks come off the state alone, and its case must match; a key written "rate" still
    // finds a row named "Rate".
    state = TrimBlanks(state);
    auto same = [](std::string_view a, std::string_view b) {
        return std::ranges::equal(a, b, [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    for (const auto& k : OptionKeys()) {
        if (k.state == state && same(k.key, key)) return &k;
    }
    return nullptr;
}

}  // namespace quillary::ui
