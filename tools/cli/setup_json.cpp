/*
 * Turns the tool's JSON into a set-up record and into stored options, and a record back into JSON.
 * Reading a set-up goes in two stages: the fields are first collected as optional texts and flags,
 * where an absent field stays unset, and BuildSetupRecord then judges them together. A wrong JSON
 * type therefore fails before any value is judged, and with a different exception. Options skip
 * the second stage and go straight into the caller's store as text.
 */
#include "setup_json.h"

#include <optional>
#include <stdexcept>

#include "core/error.h"
#include "core/format.h"
#include "core/setup_entries.h"

namespace quillary::cli {

namespace {

using nlohmann::json;

void ReadFlag(const json& j, const char* name, std::optional<bool>& out) {
    // An absent field leaves out unset, which is different from false: the builder can tell "not
    // given" from "no".
    if (!j.contains(name)) return;
    const json& v = j.at(name);
    if (v.is_boolean()) {
        out = v.get<bool>();
    } else if (v.is_number()) {
        // Numbers count as flags too: 0 is false, and 1, -1 or 0.5 is true. A text such as "true"
        // is refused, and so is null.
        out = v.get<double>() != 0.0;
    } else {
        throw std::invalid_argument(std::string(name) + " must be true or false");
    }
}

std::string Text(const json& v, const char* name) {
    if (v.is_string()) return v.get<std::string>();
    // A number is turned into its JSON text, so 12.5 and "12.5" reach the set-up rules as the same
    // entry and one set of rules reads both.
    if (v.is_number()) return v.dump();
    throw std::invalid_argument(std::string(name) + " must be a text or a number");
}

void ReadText(const json& j, const char* name, std::optional<std::string>& out) {
    // A field present with null is not treated as absent: Text raises for it.
    if (j.contains(name)) out = Text(j.at(name), name);
}

// The text the set-up gave for the value a problem names.
std::string GivenText(const SetupEntries& e, const SetupProblem& problem) {
    switch (problem.value) {
        // The index is used in this case alone, since the other values are single fields. value_or
        // covers a problem with a value the JSON did not give, which is then quoted as an empty
        // text.
        case SetupValue::Particular: return e.Particulars[static_cast<std::size_t>(problem.particular)].value_or("");
        case SetupValue::StateName: return e.StateName.value_or("");
        case SetupValue::FederalAllowances: return e.FederalAllowances.value_or("");
        case SetupValue::UcRate: return e.UcRate.value_or("");
        case SetupValue::OtherDeductionAmount: return e.OtherDeductionAmount.value_or("");
        case SetupValue::HourlyRate: return e.HourlyRate.value_or("");
    }
    return {};
}

}  // namespace

SetupRecord SetupFromJson(const json& j) {
    if (!j.is_object()) throw std::invalid_argument("the set-up must be a JSON object");
    SetupEntries e;
    ReadText(j, "StateName", e.StateName);
    ReadFlag(j, "WithholdFederal", e.WithholdFederal);
    ReadFlag(j, "SkipSocialSecurity", e.SkipSocialSecurity);
    ReadFlag(j, "AdvanceEic", e.AdvanceEic);
    ReadFlag(j, "FederalMarried", e.FederalMarried);
    ReadFlag(j, "FederalSingle", e.FederalSingle);
    ReadFlag(j, "EicBothFiled", e.EicBothFiled);
    ReadFlag(j, "EicSingleOrOneFiled", e.EicSingleOrOneFiled);
    ReadFlag(j, "WithholdState", e.WithholdState);
    ReadFlag(j, "PaysWeekly", e.PaysWeekly);
    ReadFlag(j, "PaysBiweekly", e.PaysBiweekly);
    ReadFlag(j, "CashOption", e.CashOption);
    ReadText(j, "FederalAllowances", e.FederalAllowances);
    ReadText(j, "UcRate", e.UcRate);
    ReadText(j, "OtherDeductionAmount", e.OtherDeductionAmount);
    ReadText(j, "HourlyRate", e.HourlyRate);
    if (j.contains("Particulars")) {
        const json& p = j.at("Particulars");
        // The size is checked before the loop, which would otherwise write past the fixed set of
        // particulars. A shorter array is fine: three texts fill the first three and leave the
        // others unset.
        if (!p.is_array() || p.size() > e.Particulars.size()) {
            throw std::invalid_argument("Particulars must be an array of at most ten texts");
        }
        for (std::size_t i = 0; i < p.size(); ++i) e.Particulars[i] = Text(p[i], "Particulars");
    }
    // The build starts from a fresh SetupRecord, so nothing is carried over from an existing data
    // file.
    const SetupBuild build = BuildSetupRecord(SetupRecord{}, e);
    if (!build.problems.empty()) {
        // One problem is reported at a time, the first in the builder's order, together with the
        // text that caused it.
        const SetupProblem& first = build.problems.front();
        throw QuillaryError(kErrTypeMismatch,
                            DescribeSetupProblem(first) + " (the set-up gives \"" + GivenText(e, first) + "\")");
    }
    return build.record;
}

// Amounts are written as texts with four decimals, so no binary rounding creeps in. RecordTag and
// EntryCount are for the reader of the output; SetupFromJson does not look at them.
json SetupToJson(const SetupRecord& s) {
    json j;
    j["RecordTag"] = s.RecordTag;
    j["Particulars"] = s.Particulars;
    j["WithholdFederal"] = s.WithholdFederal;
    j["SkipSocialSecurity"] = s.SkipSocialSecurity;
    j["AdvanceEic"] = s.AdvanceEic;
    j["FederalAllowances"] = s.FederalAllowances;
    j["FederalMarried"] = s.FederalMarried;
    j["FederalSingle"] = s.FederalSingle;
    j["EicBothFiled"] = s.EicBothFiled;
    j["EicSingleOrOneFiled"] = s.EicSingleOrOneFiled;
    j["StateName"] = s.StateName;
    j["WithholdState"] = s.WithholdState;
    j["UcRate"] = s.UcRate;
    j["OtherDeductionAmount"] = FormatFixed4(s.OtherDeductionAmount);
    j["PaysWeekly"] = s.PaysWeekly;
    j["PaysBiweekly"] = s.PaysBiweekly;
    j["HourlyRate"] = FormatFixed4(s.HourlyRate);
    j["CashOption"] = s.CashOption;
    j["EntryCount"] = s.EntryCount;
    return j;
}

void OptionsFromJson(const json& j, SettingsStore& store) {
    if (!j.is_object()) throw std::invalid_argument("options must be {section: {key: text}}");
    for (const auto& [section, keys] : j.items()) {
        // Sections are stored as they are reached, so when this raises, earlier ones are already
        // in the store. A caller that catches the error should not go on with that store.
        if (!keys.is_object()) throw std::invalid_argument("options must be {section: {key: text}}");
        for (const auto& [key, value] : keys.items()) {
            // A text is taken without quotes, which dump would add. Other values are stored as
            // their JSON text: 1 becomes "1" and true becomes "true".
            store.Set(section, key, value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
}

}  // namespace quillary::cli
