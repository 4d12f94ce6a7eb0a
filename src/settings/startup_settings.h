#pragma once
// The start-up section of the settings store: the current data file, the payment
// method, whether the wage grids show, the set-up window's state position, the
// disclaimer choice and the program's version.
#include <cstdint>
#include <optional>
#include <string>

#include "core/product.h"

namespace quillary {

class SettingsStore;

inline constexpr const char* kStartupSection = "StartUp";
inline constexpr const char* kProgramVersion = kProductVersion;

struct StartupSettings {
    std::string DataFilePath;
    bool CashOption = false;
    bool ShowWageGrids = false;
    std::int16_t StateRateIndex = 0;
};

// "Directory": the data file of the last run, empty when none.
std::string ReadDataFilePath(const SettingsStore& store);
// "Cash Option", "Wage Grids" and "StateRateIndex"; a key that is missing or does not
// convert leaves its value as it was.
void ReadStartupSettings(const SettingsStore& store, StartupSettings& settings);
// "Directory", "StateRateIndex", "Cash Option", "Wage Grids" and "Version" (in memory;
// the caller saves the store).
void SaveStartupSettings(SettingsStore& store, const StartupSettings& settings);
// "License": true when the user asked not to see the disclaimer again; nullopt when the
// value is missing or unreadable.
std::optional<bool> ReadLicenseAccepted(const SettingsStore& store);
void SaveLicenseAccepted(SettingsStore& store, bool accepted);

// Reads a stored flag: "True" / "False" in any case, or a number (not zero is true).
std::optional<bool> ParseStoredFlag(const std::string& text);

}  // namespace quillary
