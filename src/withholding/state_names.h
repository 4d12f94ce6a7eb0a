/*
 * Keeps the fixed list of accepted state names and an exact, linear lookup over it that can also
 * run at compile time.
 */
#pragma once
// The states the program withholds for, as the set-up record stores their names.
#include <array>
#include <string_view>

namespace quillary {

// The size must equal the number of names: a spare slot would hold an empty view, and an empty
// name would then count as known. The shortened "District of Col" is the spelling StateTableTax
// compares against.
inline constexpr std::array<std::string_view, 51> kStateNames = {
    "Alabama",        "Alaska",        "Arizona",        "Arkansas",     "California",     "Colorado",
    "Connecticut",    "Delaware",      "District of Col", "Florida",     "Georgia",        "Hawaii",
    "Idaho",          "Illinois",      "Indiana",        "Iowa",         "Kansas",         "Kentucky",
    "Louisiana",      "Maine",         "Maryland",       "Massachusetts", "Michigan",      "Minnesota",
    "Mississippi",    "Missouri",      "Montana",        "Nebraska",     "Nevada",         "New Hampshire",
    "New Jersey",     "New Mexico",    "New York",       "North Carolina", "North Dakota", "Ohio",
    "Oklahoma",       "Oregon",        "Pennsylvania",   "Rhode Island", "South Carolina", "South Dakota",
    "Tennessee",      "Texas",         "Utah",           "Vermont",      "Virginia",       "Washington",
    "West Virginia",  "Wisconsin",     "Wyoming"};

constexpr bool IsKnownStateName(std::string_view name) {
    for (auto s : kStateNames) {
        // Case and spacing count, so "ohio" is unknown.
        if (s == name) return true;
    }
    return false;
}

}  // namespace quillary
