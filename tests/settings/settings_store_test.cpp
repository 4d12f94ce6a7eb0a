/*
 * Checks the settings store in memory and on disk. The memory tests fix how names compare and how
 * values are kept; most file tests prepare a path, open a store, save it, and open another on the
 * same path to see what really reached the disk. Further tests feed in damaged, random and
 * hand-edited text, make saving fail and look at what is left behind, and check file permissions
 * and the default path taken from the environment. Each file test works in its own temporary
 * folder, so none depends on another's files.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "core/error.h"
#include "settings/state_options.h"
#include "temp_folder.h"

namespace quillary {
namespace {

using testing::EnvGuard;
using testing::ReadFileText;
using testing::TempFolder;
using testing::WriteFileText;

// Keeps only the permission bits, without the file type. A failed stat gives 0, which matches none
// of the expected modes, so a missing file fails the check.
unsigned ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

// Lists one level only and in no fixed order; the callers expect a single name, so order doesn't
// matter to them.
std::vector<std::string> FolderEntries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

TEST(SettingsStore, MissingFileReadsAsAnEmptyStoreAndIsNotCreated) {
    TempFolder tmp;
    SettingsStore store(tmp / "Quillary.ini");
    // Get gives an empty string for a missing key, so it takes Find to tell that apart from a
    // stored empty value.
    EXPECT_EQ(store.Get("StartUp", "Directory"), "");
    EXPECT_FALSE(store.Find("StartUp", "Directory").has_value());
    // Opening and reading must leave the disk alone.
    EXPECT_FALSE(std::filesystem::exists(tmp / "Quillary.ini"));
}

TEST(SettingsStore, SectionAndKeyNamesCompareWithoutRegardToCase) {
    SettingsStore store;
    store.Set("StartUp", "Cash Option", "True");
    EXPECT_EQ(store.Get("Startup", "Cash Option"), "True");
    EXPECT_EQ(store.Get("STARTUP", "cash option"), "True");
    EXPECT_EQ(store.Find("startup", "CASH OPTION"), std::optional<std::string>("True"));
    // Names must match in full: one extra letter makes another key.
    EXPECT_FALSE(store.Find("Startup", "Cash Options").has_value());

    // Writing under another spelling replaces the value instead of adding a second key,
    // and the section keeps the spelling it was first written with.
    store.Set("startup", "CASH OPTION", "False");
    EXPECT_EQ(store.Get("StartUp", "Cash Option"), "False");
    // The key keeps its first spelling as well, and a blank line closes the section.
    EXPECT_EQ(store.Serialize(), "[StartUp]\nCash Option=False\n\n");
}

TEST(SettingsStore, AnEmptyValueIsStoredAndDiffersFromAMissingKey) {
    SettingsStore store;
    store.Set("Ga", "Allowances", "");
    EXPECT_EQ(store.Find("GA", "allowances"), std::optional<std::string>(""));
    EXPECT_FALSE(store.Find("GA", "Dependents").has_value());
}

TEST(SettingsStoreFile, ValuesSurviveARestart) {
    TempFolder tmp;
    const auto file = tmp / "Quillary.ini";
    {
        SettingsStore store(file);
        store.Set("StartUp", "Directory", "/home/ann/pay/Nanny98.qdf");
        store.Set("Al", "Dependents", "3");
        store.Set("WV", "Use fed Form", "True");
        store.Set("Ga", "Allowances", "");
        store.Save();
    }
    // The first store is gone by now, so these values can only have come from the file.
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.Get("Startup", "Directory"), "/home/ann/pay/Nanny98.qdf");
    EXPECT_EQ(reopened.Get("AL", "Dependents"), "3");
    EXPECT_EQ(reopened.Get("wv", "Use Fed form"), "True");
    EXPECT_EQ(reopened.Find("GA", "Allowances"), std::optional<std::string>(""));

    // A second session changes one value and keeps the others.
    reopened.Set("al", "DEPENDENTS", "4");
    reopened.Save();
    // The second store is still alive here, so its change must be on disk once Save returns, not
    // when the store is destroyed.
    SettingsStore third(file);
    EXPECT_EQ(third.Get("Al", "Dependents"), "4");
    EXPECT_EQ(third.Get("StartUp", "Directory"), "/home/ann/pay/Nanny98.qdf");
}

// The texts are std::string because one value holds a zero byte, which would end a C string early.
// The first field only labels a failure.
struct AwkwardEntry {
    const char* what;
    std::string section;
    std::string key;
    std::string value;
};

TEST(SettingsStoreFile, AwkwardNamesAndValuesSurviveARestart) {
    using namespace std::string_literals;
    const AwkwardEntry entries[] = {
        {"blanks at both ends", "S", "Padded", "  two leading, three trailing   "},
        {"only blanks", "S", "Blanks", "   "},
        {"tab at the end", "S", "Tab", "x\t"},
        {"empty value", "S", "Empty", ""},
        {"'=' in the value", "S", "Formula", "a=b==c="},
        {"line feed in the value", "S", "Lines", "first\nsecond\n"},
        {"CR LF in the value", "S", "CrLf", "first\r\nsecond\r"},
        {"backslashes", "S", "Path", "C:\\QUILLARY\\new\\n"},
        {"trailing backslash", "S", "Slash", "ends with\\"},
        {"value like a section", "S", "Bracket", "[AL]"},
        {"value like a comment", "S", "Semi", ";not a comment"},
        {"binary bytes", "S", "Bytes", "\x01\xff\xfe"s + '\0' + "z"},
        {"'=' in the key", "S", "a=b", "1"},
        {"line break in the key", "S", "two\nlines", "2"},
        {"key like a section", "S", "[AL]", "3"},
        {"blanks around the key", "S", "  spaced key ", "4"},
        {"key like a ';' comment", "S", ";semi", "5"},
        {"key like a '#' comment", "S", "#hash", "6"},
        {"backslash before '=' in the key", "S", "back\\", "7"},
        {"empty key", "S", "", "8"},
        {"line break in the section", "two\nlines", "k", "9"},
        {"']' in the section", "a]b]", "k", "10"},
        {"'=' in the section", "x=y", "k", "11"},
    };
    TempFolder tmp;
    const auto file = tmp / "Quillary.ini";
    {
        SettingsStore store(file);
        // All entries share one file, so one that is badly escaped can also spoil its neighbours.
        // Names within a section must stay distinct even without regard to case, or a later entry
        // would replace an earlier one.
        for (const auto& e : entries) store.Set(e.section, e.key, e.value);
        store.Save();
    }
    SettingsStore reopened(file);
    for (const auto& e : entries) {
        // Find rather than Get, since Get would let a lost empty value pass.
        EXPECT_EQ(reopened.Find(e.section, e.key), std::optional<std::string>(e.value)) << e.what;
    }
    // Nothing was split off into keys of its own.
    SettingsStore copy;
    // Filled in the same order as the saved store, because the serialized texts are compared
    // whole, order included.
    for (const auto& e : entries) copy.Set(e.section, e.key, e.value);
    EXPECT_EQ(reopened.Serialize(), copy.Serialize());
}

TEST(SettingsStoreFile, ReadsWhatItCanFromADamagedFile) {
    using namespace std::string_literals;
    TempFolder tmp;
    const auto file = tmp / "Quillary.ini";
    // The zero byte is joined on as a character of its own, so that it becomes part of the
    // std::string instead of ending it.
    WriteFileText(file,
                  "orphan=before any section\n"
                  "garbage line without an equals sign\n"
                  "[AL]\n"
                  "Dependents=3\n"
                  "\xff\xfe\x01"s + '\0' + "\x7f binary junk\n"s +
                      "[unterminated section\n"
                      "S Exemption=True\r\n"
                      "; a comment=ignored\n"
                      "]\n"
                      "[\n"
                      "\n\n"
                      "[Ga]\n"
                      "Allowances=2\n"
                      "dangling escape=\\\n"
                      "[StartUp]\n"
                      "Directory=/home/ann/pay.qdf");  // no line break at the end
    SettingsStore store(file);
    // A key ahead of the first header must not slip into the section that follows.
    EXPECT_FALSE(store.Find("AL", "orphan").has_value());
    EXPECT_EQ(store.Get("AL", "Dependents"), "3");
    // The unterminated header opens no section, so this key still belongs to AL, and the carriage
    // return before the line feed is not part of its value.
    EXPECT_EQ(store.Get("AL", "S Exemption"), "True");
    EXPECT_FALSE(store.Find("AL", "; a comment").has_value());
    EXPECT_EQ(store.Get("GA", "Allowances"), "2");
    // The backslash ends the line with nothing after it to escape, so it stands for itself.
    EXPECT_EQ(store.Get("GA", "dangling escape"), "\\");
    EXPECT_EQ(store.Get("Startup", "Directory"), "/home/ann/pay.qdf");

    // The damage is not carried on: the next save writes a clean file.
    store.Save();
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.Serialize(), store.Serialize());
}

TEST(SettingsStoreFile, WhateverIsReadFromRandomBytesIsWrittenBackUnchanged) {
    // Bytes drawn mostly from the characters that carry the file's structure, so that
    // sections, keys, escapes and comments turn up in every odd combination.
    const std::string alphabet = std::string("[]=\\\n\r;# \tnrAaZz09") + '\0' + "\xff";
    TempFolder tmp;
    const auto file = tmp / "Quillary.ini";
    // Fixed seeds make a failure repeatable, and the message names the seed to run again.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        // Both bounds are inclusive, hence the less one: 20 characters give indexes 0 to 19.
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        std::string bytes(3000, ' ');
        for (char& c : bytes) c = alphabet[pick(rng)];
        WriteFileText(file, bytes);

        // The random bytes themselves need not survive. What counts is that everything the first
        // store understood reads back the same after it is saved.
        SettingsStore first(file);
        first.Save();
        SettingsStore second(file);
        ASSERT_EQ(second.Serialize(), first.Serialize()) << "seed " << seed;
    }
}

TEST(SettingsStoreFile, FileIsPrivateAndItsFolderIsCreated) {
    TempFolder tmp;
    const auto folder = tmp / "config" / "Quillary";
    const auto file = folder / "Quillary.ini";
    // Neither "config" nor the folder below it exists yet, so saving has to create both.
    SettingsStore store(file);
    store.Set("StartUp", "Version", "1.5.18");
    store.Save();
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    // Only the settings file is left behind, no temporary files.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"Quillary.ini"});
}

TEST(SettingsStoreFile, SaveMakesAnOpenFilePrivate) {
    TempFolder tmp;
    const auto file = tmp / "Quillary.ini";
    WriteFileText(file, "[StartUp]\nDirectory=/a.qdf\n");
    ::chmod(file.c_str(), 0644);
    // The mode was set to 0644 explicitly, so the test doesn't hang on the umask: Save itself has
    // to narrow it to 0600.
    SettingsStore store(file);
    store.Set("StartUp", "Version", "1.5.18");
    store.Save();
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(SettingsStore(file).Get("StartUp", "Directory"), "/a.qdf");
}

TEST(SettingsStoreFile, FailedSaveRaisesAndLeavesTheOldFileIntact) {
    TempFolder tmp;
    // A name so long that no temporary file can be made beside it (this also holds
    // for a privileged user, unlike a write-protected folder).
    const auto file = tmp / std::string(250, 'q');
    const std::string old = "[StartUp]\nDirectory=/old.qdf\n";
    // At 250 characters the name still fits the usual limit of 255 bytes, so the old file can be
    // made, but a longer name built from it soon can't.
    WriteFileText(file, old);
    SettingsStore store(file);
    store.Set("StartUp", "Directory", "/new.qdf");
    EXPECT_THROW(store.Save(), QuillaryError);
    EXPECT_EQ(ReadFileText(file), old);
    // The failed save must leave no partial file beside the old one.
    EXPECT_EQ(FolderEntries(tmp.Path()), std::vector<std::string>{file.filename().string()});
}

TEST(SettingsStoreFile, SaveBelowAFileRaisesThePathNotFoundError) {
    TempFolder tmp;
    const auto file = tmp / "plain" / "Quillary.ini";
    SettingsStore store(file);
    EXPECT_EQ(store.ReadError(), 0);  // a missing file is no failure
    store.Set("StartUp", "Directory", "/new.qdf");
    // The folder's name is taken by a file after the store was opened.
    WriteFileText(tmp / "plain", "not a folder");
    try {
        store.Save();
        // Reached only if Save returns. The try block stands in for EXPECT_THROW because the
        // error's number and message are checked too.
        ADD_FAILURE() << "no error raised";
    } catch (const QuillaryError& e) {
        EXPECT_EQ(e.Number(), kErrPathNotFound);
        // The message says which file could not be saved.
        EXPECT_NE(std::string(e.what()).find("settings in " + file.string()), std::string::npos) << e.what();
    }
    // Save must not clear the way by replacing the file with a folder.
    EXPECT_EQ(ReadFileText(tmp / "plain"), "not a folder");
}

TEST(SettingsStoreFile, SaveIntoAWriteProtectedFolderRaisesAndKeepsTheOldFile) {
    // Permission bits don't hold root back, so the save would succeed and the test would fail for
    // no good reason.
    if (::geteuid() == 0) GTEST_SKIP() << "a privileged user may write into any folder";
    TempFolder tmp;
    const auto folder = tmp / "locked";
    std::filesystem::create_directory(folder);
    const auto file = folder / "Quillary.ini";
    const std::string old = "[StartUp]\nDirectory=/old.qdf\n";
    WriteFileText(file, old);
    ::chmod(folder.c_str(), 0500);
    // Mode 0500 lets the owner list the folder and open its files but not add any, so loading
    // works and only the save fails.
    SettingsStore store(file);
    store.Set("StartUp", "Directory", "/new.qdf");
    try {
        store.Save();
        ADD_FAILURE() << "no error raised";
    } catch (const QuillaryError& e) {
        EXPECT_EQ(e.Number(), kErrBadFileMode);
    }
    EXPECT_EQ(ReadFileText(file), old);
}

TEST(SettingsStoreFile, AHandEditedFileReadsAsAnyIniReaderWouldReadIt) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::string bom = "\xEF\xBB\xBF";
    // Each text must yield exactly "2", so plain blanks around names and values are dropped.
    // Blanks given to Set survive a restart, as tested above, so the saved form has to mark them
    // in some way.
    const Case cases[] = {
        {"blanks around '='", "[AL]\nDependents = 2\n"},
        {"tabs around '=' and at the ends", "[AL]\n\tDependents\t=\t2\t\n"},
        {"blanks after ']'", "[AL]  \t\nDependents=2\n"},
        {"an indented section", "  [AL]\nDependents=2\n"},
        {"a byte-order mark", bom + "[AL]\r\nDependents=2\r\n"},
        {"all of it", bom + "; written by hand\n [Al] \n  Dependents =  2  \r\n"},
    };
    for (const auto& c : cases) {
        TempFolder tmp;
        WriteFileText(tmp / "Quillary.ini", c.text);
        SettingsStore store(tmp / "Quillary.ini");
        EXPECT_EQ(store.Find("AL", "Dependents"), std::optional<std::string>("2")) << c.what;
        // Also follows the value on to its use: Alabama's options are read from section AL, and
        // the text "2" becomes the number 2.
        StateOptions options;
        LoadStateOptions(store, "Alabama", options);
        EXPECT_EQ(options.AL_Dependents, 2) << c.what;
    }
}

TEST(SettingsStoreFile, AFileThatCannotBeReadIsAnEmptyStoreThatIsNotWrittenOver) {
    TempFolder tmp;
    // The settings path names a folder.
    const auto file = tmp / "Quillary.ini";
    // A folder at the settings path can be neither read as a file nor replaced by one, whoever
    // runs the test.
    std::filesystem::create_directory(file);
    WriteFileText(file / "inside", "kept");
    SettingsStore store(file);  // does not raise
    EXPECT_EQ(store.ReadError(), kErrBadFileMode);
    EXPECT_FALSE(store.Find("AL", "Dependents").has_value());

    StateOptions options;
    // Set beforehand so that a load that resets options without a stored key would show.
    options.AL_Dependents = 3;
    LoadStateOptions(store, "Alabama", options);
    EXPECT_EQ(options.AL_Dependents, 3);  // unchanged

    // Set still works in memory after the failed read; it is Save that refuses.
    store.Set("StartUp", "Directory", "/new.qdf");
    try {
        store.Save();
        ADD_FAILURE() << "no error raised";
    } catch (const QuillaryError& e) {
        EXPECT_EQ(e.Number(), kErrBadFileMode);
        EXPECT_NE(std::string(e.what()).find("settings in " + file.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFileText(file / "inside"), "kept");
}

// A null xdg and an empty one are separate cases, though both lead to the same fallback below
// HOME.
struct PathCase {
    const char* what;
    const char* xdg;  // nullptr: unset
    const char* expected;
};

TEST(SettingsPath, FollowsTheUsersConfigurationFolder) {
    const PathCase cases[] = {
        {"absolute XDG_CONFIG_HOME", "/srv/cfg", "/srv/cfg/Quillary/Quillary.ini"},
        {"unset", nullptr, "/home/ann/.config/Quillary/Quillary.ini"},
        {"empty", "", "/home/ann/.config/Quillary/Quillary.ini"},
        {"relative paths are ignored", "relative/cfg", "/home/ann/.config/Quillary/Quillary.ini"},
    };
    EnvGuard xdg("XDG_CONFIG_HOME");
    EnvGuard home("HOME");
    // HOME is fixed for all cases because three of the four expected paths are built on it.
    home.Set("/home/ann");
    for (const auto& c : cases) {
        xdg.Set(c.xdg);
        EXPECT_EQ(DefaultSettingsPath(), std::filesystem::path(c.expected)) << c.what;
    }
}

TEST(SettingsPath, DefaultPathIsCreatedOnFirstSave) {
    TempFolder tmp;
    EnvGuard xdg("XDG_CONFIG_HOME");
    // Has to be an absolute path, since a relative one would be ignored in favour of HOME.
    xdg.Set((tmp / "cfg").c_str());
    {
        SettingsStore store(DefaultSettingsPath());
        store.Set("StartUp", "Directory", "/a.qdf");
        store.Save();
    }
    EXPECT_EQ(ModeOf(tmp / "cfg" / "Quillary" / "Quillary.ini"), 0600u);
    // The path is worked out afresh here, so it must come out the same for the saved value to be
    // found.
    EXPECT_EQ(SettingsStore(DefaultSettingsPath()).Get("Startup", "Directory"), "/a.qdf");
}

}  // namespace
}  // namespace quillary
