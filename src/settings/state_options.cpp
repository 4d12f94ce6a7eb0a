/*
 * Loads, checks and saves the options of one state, driven by the table in state_options.def. Each
 * function that walks the table defines STATE_OPTION for its own purpose, includes the table and
 * undefines the macro again, so a row turns into one "if" on the state's name. Loading converts
 * stored text into working values; saving writes the panel's values as text. Both end by setting
 * the unreadable message, which comes from the stored text and not from the working values.
 */
#include "settings/state_options.h"

#include <cmath>
#include <cstdio>
#include <charconv>
#include <limits>
#include <optional>
#include <type_traits>

#include "core/convert.h"
#include "settings/settings_store.h"
#include "settings/startup_settings.h"

namespace quillary {

namespace {

void ReadValue(const std::string& text, option_kind::Flag& value) {
    if (auto f = ParseStoredFlag(text)) value = *f;
}

void ReadValue(const std::string& text, option_kind::Whole& value) {
    if (auto w = TryStrictWhole(text)) value = *w;
}

// A number beyond single precision (a hand-edited settings file may hold one) does not
// convert.
std::optional<float> ToRate(double d) {
    // Written as a negated "<=" so that NaN, which fails every comparison, is refused along with
    // values that are too large.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return std::nullopt;
    return static_cast<float>(d);
}

void ReadValue(const std::string& text, option_kind::Rate& value) {
    // A number that parses but does not fit a float falls back to the present value, just as
    // unparsable text does.
    if (auto d = TryStrictNumber(text)) value = ToRate(*d).value_or(value);
}

void ReadValue(const std::string& text, option_kind::Text& value) { value = text; }

// What the panel stored decides how an empty value reads: an emptied count box no
// longer counts.
template <class T>
void ReadStored(const SettingsStore& store, std::string_view section, std::string_view key, T& value,
                std::string_view stored) {
    if constexpr (std::is_same_v<T, option_kind::Whole>) {
        // Find tells a missing key from one stored empty, which Get cannot: a missing count keeps
        // its working value, while a stored empty one becomes 0.
        const std::optional<std::string> text = store.Find(section, key);
        if (stored == "BoxText" && text && TrimBlanks(*text).empty()) {
            value = 0;
            return;
        }
    }
    ReadValue(store.Get(section, key), value);
}

std::string FormatRate(float rate) {
    // Shortest plain decimal that reads back; the exponent form would not convert on reading.
    char buf[64];
    // The text is not null-terminated, so its end comes from res.ptr. A rate of 0.25 gives "0.25",
    // and a tiny one is written out with its zeros instead of an exponent.
    auto res = std::to_chars(buf, buf + sizeof buf, rate, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

// The range a stored text of an option must read into, by its stored form and kind.
struct TextRule {
    enum class Shape { Flag, Number, Free } shape = Shape::Free;
    // Both bounds are inclusive and count for the Number shape alone.
    double least = 0.0;
    double most = 0.0;
    // Completes the sentence "which is not ..." in the message to the user.
    const char* says = "";
};

TextRule RuleFor(std::string_view key, std::string_view stored, std::string_view kind) {
    using Shape = TextRule::Shape;
    // The order of the tests matters: a check box whose kind is Flag is settled here as True or
    // False, and one of another kind reaches the numeric "Check" rule below.
    if (kind == "Flag" && (stored == "Flag" || stored == "Check")) return {Shape::Flag, 0, 0, "True or False"};
    if (kind == "Rate") return {Shape::Number, 0, 1, "a rate from 0 to 1"};
    if (stored == "Check") return {Shape::Number, -1, 1, "-1, 0 or 1"};
    if (stored == "Position") return {Shape::Number, -1, 999, "a list position from -1 to 999"};
    if (stored != "BoxText") return {};
    // These two text boxes are not held to a number; without this line they would fall to the
    // count rule at the end.
    if (key == "In County" || key == "Maryland Residency") return {};
    if (key == "Exemption Amount") return {Shape::Number, 0, 99999.99, "an amount from 0 to 99,999.99"};
    if (key == "Withholding Amount") return {Shape::Number, 0, 9999.99, "an amount from 0 to 9,999.99"};
    if (key == "Percent") return {Shape::Number, 0, 100, "a percent from 0 to 100"};
    return {Shape::Number, 0, 99, "a number from 0 to 99"};
}

bool Reads(const TextRule& rule, const std::string& text) {
    switch (rule.shape) {
        case TextRule::Shape::Flag: return ParseStoredFlag(text).has_value();
        case TextRule::Shape::Number: {
            const std::optional<double> d = TryStrictNumber(text);
            // A count of 99 passes and 100 does not; text that is no number fails before the
            // bounds are looked at.
            return d && *d >= rule.least && *d <= rule.most;
        }
        case TextRule::Shape::Free: return true;
    }
    return true;
}

}  // namespace

std::string UnreadableStateOption(const SettingsStore& store, std::string_view stateName) {
    stateName = TrimBlanks(stateName);
    std::string message;
    auto check = [&](std::string_view section, std::string_view key, std::string_view stored, std::string_view kind) {
        // The first failure in table order is kept, and later rows are passed over.
        if (!message.empty()) return;
        const std::optional<std::string> text = store.Find(section, key);
        // Blank text is skipped before the rule is applied, since a Number rule would otherwise
        // report an untouched box.
        if (!text || TrimBlanks(*text).empty()) return;
        const TextRule rule = RuleFor(key, stored, kind);
        if (Reads(rule, *text)) return;
        message = "The " + std::string(stateName) + " option \"" + std::string(key) + "\" holds \"" + *text +
                  "\", which is not " + rule.says + ". Please correct it in the Set Up window.";
    };
#define STATE_OPTION(state, section, key, stored, kind, member) \
    if (stateName == state) check(section, key, #stored, #kind);
#include "settings/state_options.def"
#undef STATE_OPTION
    return message;
}

std::string_view StateOptionSection(std::string_view stateName) {
    stateName = TrimBlanks(stateName);
// The first row of the state returns its section; with no matching row the view stays empty.
#define STATE_OPTION(state, section, key, stored, kind, member) \
    if (stateName == state) return section;
#include "settings/state_options.def"
#undef STATE_OPTION
    return {};
}

void LoadStateOptions(const SettingsStore& store, std::string_view stateName, StateOptions& options) {
    stateName = TrimBlanks(stateName);
#define STATE_OPTION(state, section, key, stored, kind, member) \
    if (stateName == state) ReadStored(store, section, key, options.member, #stored);
#include "settings/state_options.def"
#undef STATE_OPTION
    // For a state with no rows this yields an empty message, which clears one left by the state
    // loaded before.
    options.unreadable = UnreadableStateOption(store, stateName);
}

// The choices are tested in this order and the first one set wins: with both 10 and 25 percent set
// the result is 0.10. With none set it is 0.
float ArizonaRateFromPanel(const StatePanelValues& panel) {
    if (panel.AZ_10Percent) return 0.10f;
    if (panel.AZ_20Percent1 || panel.AZ_20Percent2) return 0.20f;
    if (panel.AZ_25Percent) return 0.25f;
    if (panel.AZ_29Percent) return 0.29f;
    if (panel.AZ_25to29Percent) return ToRate(LeadingNumber(panel.AZ_Percent)).value_or(0.0f);
    return 0.0f;
}

namespace {

// The type of the panel member picks the overload: bool, text, int or the empty Rate tag. An int
// position does not land here because its own overload is the exact match.
template <class Working>
void WriteKey(SettingsStore& store, std::string_view section, std::string_view key, bool selected, const Working&,
              std::string_view stored) {
    // A check box is stored as "1" or "0", an option button as "True" or "False".
    const bool isCheck = stored == "Check";
    store.Set(section, key, isCheck ? (selected ? "1" : "0") : (selected ? "True" : "False"));
}

template <class Working>
void WriteKey(SettingsStore& store, std::string_view section, std::string_view key, const std::string& text,
              const Working&, std::string_view) {
    store.Set(section, key, text);
}

template <class Working>
void WriteKey(SettingsStore& store, std::string_view section, std::string_view key, int position, const Working&,
              std::string_view) {
    // Any negative position is stored as -1, the value for nothing chosen.
    store.Set(section, key, std::to_string(position < 0 ? -1 : position));
}

// The Rate tag carries no value, so the number written is the working value in the options.
void WriteKey(SettingsStore& store, std::string_view section, std::string_view key, panel_kind::Rate, float rate,
              std::string_view) {
    store.Set(section, key, FormatRate(rate));
}

}  // namespace

void SaveStateOptions(SettingsStore& store, std::string_view stateName, const StatePanelValues& panel,
                      StateOptions& options) {
    stateName = TrimBlanks(stateName);
    // Returns before the table is walked, so this branch writes one key and needs no check of the
    // stored texts.
    if (stateName == "Connecticut") {
        // No letter selected: the working value is written unchanged.
        if (!panel.CT_FilingStatus.empty()) options.CT_FilingStatus = panel.CT_FilingStatus;
        store.Set("CT", "Filing Status", options.CT_FilingStatus);
        options.unreadable.clear();
        return;
    }
    // Must come before the table is walked: the rate's row writes options.AZ_TaxRate, and would
    // store the former rate otherwise.
    if (stateName == "Arizona") options.AZ_TaxRate = ArizonaRateFromPanel(panel);
#define STATE_OPTION(state, section, key, stored, kind, member) \
    if (stateName == state) WriteKey(store, section, key, panel.member, options.member, #stored);
#include "settings/state_options.def"
#undef STATE_OPTION
    // Checks what was just stored. A count of "100", for example, is written as typed and then
    // reported here, while the working count stays as it was until the options are loaded.
    options.unreadable = UnreadableStateOption(store, stateName);
}

}  // namespace quillary
