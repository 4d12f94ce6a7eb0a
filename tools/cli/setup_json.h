#pragma once
// Reading a set-up record and state options from the tool's JSON.
#include <nlohmann/json.hpp>

#include "core/setup_record.h"
#include "settings/settings_store.h"

namespace quillary::cli {

// Fills a set-up record from {"StateName": ..., "WithholdFederal": true, ...} by the
// rules of the set-up window (BuildSetupRecord). Raises QuillaryError 13 naming the first
// value the set-up may not hold (a negative count, a rate above 1, an amount out of
// range, a particular too long), and std::invalid_argument for a field of the wrong JSON
// type.
SetupRecord SetupFromJson(const nlohmann::json& j);
nlohmann::json SetupToJson(const SetupRecord& s);

// Copies {section: {key: text}} into a settings store.
void OptionsFromJson(const nlohmann::json& j, SettingsStore& store);

}  // namespace quillary::cli
