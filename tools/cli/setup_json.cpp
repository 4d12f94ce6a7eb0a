#include "setup_json.h"

#include <stdexcept>

#include "core/convert.h"
#include "core/error.h"
#include "core/format.h"

namespace quillary::cli {

namespace {

using nlohmann::json;

void ReadFlag(const json& j, const char* name, bool& out) {
    if (!j.contains(name)) return;
    const json& v = j.at(name);
    if (v.is_boolean()) {
        out = v.get<bool>();
    } else if (v.is_number()) {
        out = v.get<double>() != 0.0;
    } else {
        throw std::invalid_argument(std::string(name) + " must be true or false");
    }
}

std::string Text(const json& v, const char* name) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    throw std::invalid_argument(std::string(name) + " must be a text or a number");
}

void ReadMoney(const json& j, const char* name, Money& out) {
    if (!j.contains(name)) return;
    auto m = TryStrictMoney(Text(j.at(name), name));
    if (!m) throw QuillaryError(kErrTypeMismatch, std::string(name) + " is not an amount");
    out = *m;
}

}  // namespace

SetupRecord SetupFromJson(const json& j) {
    if (!j.is_object()) throw std::invalid_argument("the set-up must be a JSON object");
    SetupRecord s;
    if (j.contains("StateName")) s.StateName = Text(j.at("StateName"), "StateName");
    ReadFlag(j, "WithholdFederal", s.WithholdFederal);
    ReadFlag(j, "SkipSocialSecurity", s.SkipSocialSecurity);
    ReadFlag(j, "AdvanceEic", s.AdvanceEic);
    ReadFlag(j, "FederalMarried", s.FederalMarried);
    ReadFlag(j, "FederalSingle", s.FederalSingle);
    ReadFlag(j, "EicBothFiled", s.EicBothFiled);
    ReadFlag(j, "EicSingleOrOneFiled", s.EicSingleOrOneFiled);
    ReadFlag(j, "WithholdState", s.WithholdState);
    ReadFlag(j, "PaysWeekly", s.PaysWeekly);
    ReadFlag(j, "PaysBiweekly", s.PaysBiweekly);
    ReadFlag(j, "CashOption", s.CashOption);
    if (j.contains("FederalAllowances")) {
        s.FederalAllowances = StrictWhole(Text(j.at("FederalAllowances"), "FederalAllowances"));
    }
    if (j.contains("UcRate")) s.UcRate = StrictNumber(Text(j.at("UcRate"), "UcRate"));
    ReadMoney(j, "OtherDeductionAmount", s.OtherDeductionAmount);
    ReadMoney(j, "HourlyRate", s.HourlyRate);
    if (j.contains("Particulars")) {
        const json& p = j.at("Particulars");
        if (!p.is_array() || p.size() > s.Particulars.size()) {
            throw std::invalid_argument("Particulars must be an array of at most ten texts");
        }
        for (std::size_t i = 0; i < p.size(); ++i) s.Particulars[i] = Text(p[i], "Particulars");
    }
    return s;
}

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
        if (!keys.is_object()) throw std::invalid_argument("options must be {section: {key: text}}");
        for (const auto& [key, value] : keys.items()) {
            store.Set(section, key, value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
}

}  // namespace quillary::cli
