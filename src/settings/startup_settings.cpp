/*
 * Moves the start-up values between typed fields and the text kept in one section of the store.
 * Reading overlays just the values that convert, so defaults set by the caller survive a missing
 * or damaged key. Saving changes the store in memory, and the path of the data file is read by its
 * own function, apart from the other values.
 */
#include "settings/startup_settings.h"

#include "core/convert.h"
#include "settings/settings_store.h"

namespace quillary {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds A to Z alone, whatever the locale; other bytes, such as those of accented letters,
        // must match exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<bool> ParseStoredFlag(const std::string& text) {
    const std::string_view t = TrimBlanks(text);
    if (EqualsNoCase(t, "True")) return true;
    if (EqualsNoCase(t, "False")) return false;
    if (auto d = TryStrictNumber(t)) return *d != 0.0;
    return std::nullopt;
}

std::string ReadDataFilePath(const SettingsStore& store) { return store.Get(kStartupSection, "Directory"); }

void ReadStartupSettings(const SettingsStore& store, StartupSettings& s) {
    if (auto f = ParseStoredFlag(store.Get(kStartupSection, "Cash Option"))) s.CashOption = *f;
    if (auto f = ParseStoredFlag(store.Get(kStartupSection, "Wage Grids"))) s.ShowWageGrids = *f;
    if (auto w = TryStrictWhole(store.Get(kStartupSection, "StateRateIndex"))) s.StateRateIndex = *w;
}

void SaveStartupSettings(SettingsStore& store, const StartupSettings& s) {
    // ReadStartupSettings does not fill DataFilePath, so the caller must set it before saving;
    // otherwise an empty path replaces the stored one.
    store.Set(kStartupSection, "Directory", s.DataFilePath);
    store.Set(kStartupSection, "StateRateIndex", std::to_string(s.StateRateIndex));
    store.Set(kStartupSection, "Cash Option", s.CashOption ? "True" : "False");
    store.Set(kStartupSection, "Wage Grids", s.ShowWageGrids ? "True" : "False");
    store.Set(kStartupSection, "Version", kProgramVersion);
}

std::optional<bool> ReadLicenseAccepted(const SettingsStore& store) {
    return ParseStoredFlag(store.Get(kStartupSection, "License"));
}

void SaveLicenseAccepted(SettingsStore& store, bool accepted) {
    store.Set(kStartupSection, "License", accepted ? "True" : "False");
}

}  // namespace quillary
