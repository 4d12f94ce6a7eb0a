/*
 * Checks that the start-up choices are written to the settings store in the expected spelling and
 * come back from it unchanged. Some tests stay in memory; the restart tests save to a temporary
 * ini file and open a second store on it, so what they read has gone through the disk. The
 * settings, the data file path and the license answer are read by three separate functions, and
 * the tests pin what each gives for missing or unreadable text.
 */
#include "settings/startup_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/product.h"
#include "settings/settings_store.h"
#include "temp_folder.h"

namespace quillary {
namespace {

using testing::ReadFileText;
using testing::TempFolder;

TEST(StartupSettings, SaveWritesTheFiveKeysUnderStartUp) {
    SettingsStore store;
    // The answer is stored before the save, so the last check of this group shows that saving the
    // settings leaves another key of the same section as it was.
    store.Set("StartUp", "License", "True");
    StartupSettings s;
    s.DataFilePath = "/home/ann/Payroll 98/Maria=1998.qdf ";
    s.StateRateIndex = 42;
    s.CashOption = true;
    s.ShowWageGrids = false;
    SaveStartupSettings(store, s);

    EXPECT_EQ(store.Get("StartUp", "Directory"), "/home/ann/Payroll 98/Maria=1998.qdf ");
    EXPECT_EQ(store.Get("StartUp", "StateRateIndex"), "42");
    EXPECT_EQ(store.Get("StartUp", "Cash Option"), "True");
    EXPECT_EQ(store.Get("StartUp", "Wage Grids"), "False");
    EXPECT_EQ(store.Get("StartUp", "Version"), "1.5.18");
    EXPECT_EQ(store.Get("StartUp", "License"), "True") << "the disclaimer choice is not the saver's";

    // The second save turns both flags round and empties the path, so both spellings of a flag are
    // seen and the old texts must be replaced.
    s.StateRateIndex = -1;
    s.CashOption = false;
    s.ShowWageGrids = true;
    s.DataFilePath.clear();
    SaveStartupSettings(store, s);
    EXPECT_EQ(store.Get("StartUp", "StateRateIndex"), "-1");
    EXPECT_EQ(store.Get("StartUp", "Cash Option"), "False");
    EXPECT_EQ(store.Get("StartUp", "Wage Grids"), "True");
    // Find returns an optional, so an empty path that was stored is told apart from a key that is
    // not there.
    EXPECT_EQ(store.Find("StartUp", "Directory"), std::optional<std::string>(""));
}

TEST(StartupSettings, VersionIsTheBuildsVersion) { EXPECT_STREQ(kProgramVersion, QUILLARY_VERSION); }

TEST(StartupSettings, SurviveARestartInASectionReadAsStartup) {
    TempFolder tmp;
    const auto file = tmp / "Quillary.ini";
    StartupSettings saved;
    saved.DataFilePath = "/home/ann/pay/Nanny98.qdf";
    saved.StateRateIndex = 31;
    saved.CashOption = true;
    saved.ShowWageGrids = true;
    {
        // The block ends this store before the file is opened again; the reads below can only draw
        // on what Save wrote.
        SettingsStore store(file);
        SaveStartupSettings(store, saved);
        store.Save();
    }
    EXPECT_NE(ReadFileText(file).find("[StartUp]\n"), std::string::npos);

    SettingsStore store(file);
    EXPECT_EQ(store.Get("Startup", "Directory"), saved.DataFilePath);
    EXPECT_EQ(ReadDataFilePath(store), saved.DataFilePath);
    StartupSettings read;
    ReadStartupSettings(store, read);
    EXPECT_EQ(read.StateRateIndex, 31);
    EXPECT_TRUE(read.CashOption);
    EXPECT_TRUE(read.ShowWageGrids);
}

TEST(StartupSettings, MissingDirectoryReadsAsNoDataFile) {
    EXPECT_EQ(ReadDataFilePath(SettingsStore()), "");
}

struct ReadCase {
    const char* what;
    const char* cash;  // nullptr: key missing
    const char* grids;
    const char* index;
    bool cashAfter;
    bool gridsAfter;
    std::int16_t indexAfter;
};

// In the row "first bad" the text "maybe" leaves CashOption at true, while "1" still turns
// ShowWageGrids on and "4" replaces 9, so one unreadable key does not stop the read. 40000 is
// above 32767, the top of a 16-bit index, so 9 stays.
TEST(StartupSettings, ReadLeavesAValueAloneWhenItsKeyIsMissingOrNotANumber) {
    // Before each read: CashOption true, ShowWageGrids false, StateRateIndex 9.
    const ReadCase cases[] = {
        {"all missing", nullptr, nullptr, nullptr, true, false, 9},
        {"all read", "False", "True", "12", false, true, 12},
        {"flags in any case", "FALSE", "true", "0", false, true, 0},
        {"flags as numbers", "0", "-1", "-3", false, true, -3},
        {"first bad, the rest still read", "maybe", "1", "4", true, true, 4},
        {"middle bad", "0", "yes", "5", false, false, 5},
        {"empty texts", "", "", "", true, false, 9},
        {"index not a number", "False", "True", "seven", false, true, 9},
        {"index rounds half to even", nullptr, nullptr, "2.5", true, false, 2},
        {"index out of range", nullptr, nullptr, "40000", true, false, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore store;
        // The three spellings of the section name must all reach the one section that the reader
        // looks up.
        if (c.cash) store.Set("Startup", "Cash Option", c.cash);
        if (c.grids) store.Set("STARTUP", "wage grids", c.grids);
        if (c.index) store.Set("startup", "StateRateIndex", c.index);
        StartupSettings s;
        s.CashOption = true;
        s.ShowWageGrids = false;
        s.StateRateIndex = 9;
        s.DataFilePath = "/kept.qdf";
        ReadStartupSettings(store, s);
        EXPECT_EQ(s.CashOption, c.cashAfter);
        EXPECT_EQ(s.ShowWageGrids, c.gridsAfter);
        EXPECT_EQ(s.StateRateIndex, c.indexAfter);
        // The path has its own reader, ReadDataFilePath; this read must not touch it.
        EXPECT_EQ(s.DataFilePath, "/kept.qdf");
    }
}

struct LicenseCase {
    const char* text;  // nullptr: key missing
    // Empty means there is no usable answer, which is not the same as a refusal stored as "False"
    // or "0".
    std::optional<bool> accepted;
};

TEST(StartupSettings, LicenseReadsAsAFlag) {
    const LicenseCase cases[] = {
        {"True", true}, {"true", true}, {"1", true},         {"-1", true},
        {"False", false}, {"0", false}, {nullptr, std::nullopt}, {"", std::nullopt},
        {"Yes", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        SettingsStore store;
        if (c.text) store.Set("StartUp", "License", c.text);
        EXPECT_EQ(ReadLicenseAccepted(store), c.accepted);
    }
}

TEST(StartupSettings, LicenseChoiceSurvivesARestart) {
    TempFolder tmp;
    const auto file = tmp / "Quillary.ini";
    // Both rounds use one file, so the second has to replace the "True" left by the first.
    for (bool accepted : {true, false}) {
        {
            SettingsStore store(file);
            SaveLicenseAccepted(store, accepted);
            store.Save();
        }
        SettingsStore store(file);
        EXPECT_EQ(store.Get("StartUp", "License"), accepted ? "True" : "False");
        EXPECT_EQ(ReadLicenseAccepted(store), std::optional<bool>(accepted));
    }
}

}  // namespace
}  // namespace quillary
