/*
 * Checks how each state's options move between the panel, the stored text and the working values.
 * Much of it is generated: state_options.def is included under different STATE_OPTION macros, so
 * one table row supplies the panel value, the expected text and the expected working value of its
 * key. Overloads chosen by member type hold the rule for each kind of value. Working values are
 * first set to marker values, so a load that touches too much or too little shows. Later tests use
 * literal texts to pin names, number reading, derived values and the report of unreadable texts.
 */
#include "settings/state_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/convert.h"
#include "settings/settings_store.h"
#include "temp_folder.h"

namespace quillary {
namespace {

using testing::ReadFileText;
using testing::TempFolder;
using testing::WriteFileText;

// ---- Working values that no load or save would produce, to see what was touched ----

constexpr std::int16_t kPoisonWhole = 12345;
constexpr float kPoisonRate = 9.5f;
const std::string kPoisonText = "untouched";

// A bool has no value to spare as a marker, so true is used, the opposite of what an unset flag
// holds. For a bool, "untouched" therefore means "still true".
void Poison(bool& v) { v = true; }
void Poison(std::int16_t& v) { v = kPoisonWhole; }
void Poison(float& v) { v = kPoisonRate; }
void Poison(std::string& v) { v = kPoisonText; }

// The table macro expands to one Poison call per row, and the member's type picks the overload. A
// row whose member has a new type needs its own Poison and ExpectUntouched overloads.
StateOptions PoisonedOptions() {
    StateOptions o;
#define STATE_OPTION(state, section, key, stored, kind, member) Poison(o.member);
#include "settings/state_options.def"
#undef STATE_OPTION
    return o;
}

void ExpectUntouched(bool v) { EXPECT_TRUE(v); }
void ExpectUntouched(std::int16_t v) { EXPECT_EQ(v, kPoisonWhole); }
void ExpectUntouched(float v) { EXPECT_EQ(v, kPoisonRate); }
void ExpectUntouched(const std::string& v) { EXPECT_EQ(v, kPoisonText); }

// The trace carries the member's name, because every expansion reports from the same source line
// and a failure would not otherwise say which option changed.
void ExpectAllUntouched(const StateOptions& o) {
#define STATE_OPTION(state, section, key, stored, kind, member) \
    {                                                           \
        SCOPED_TRACE(#member);                                  \
        ExpectUntouched(o.member);                              \
    }
#include "settings/state_options.def"
#undef STATE_OPTION
}

// ---- Panel values generated for every key of the table ----

// Key number i in pass p. Over the passes every option button and check box takes the
// bits of its own number, so any two of them differ in some pass and a key read into
// the wrong member shows; texts and numbers are different for every key and pass.
void Fill(bool& v, std::string_view, std::string_view, int i, int p) { v = ((i >> p) & 1) != 0; }
// For a list position the number moves with key and pass; it stays far below the 16-bit limit of
// the working value.
void Fill(int& v, std::string_view, std::string_view, int i, int p) { v = i + p; }
// The panel holds no rate of its own, only this placeholder type. The rate is derived during the
// save, so there is nothing to fill in, yet the row still uses up a key number.
void Fill(panel_kind::Rate&, std::string_view, std::string_view, int, int) {}
void Fill(std::string& v, std::string_view stored, std::string_view kind, int i, int p) {
    if (stored == "Letter") {
        // Stays within the five letters: key 7 in pass 0 gives index 2, a "C".
        v = std::string(1, "ABCDE"[(i + p) % 5]);
    } else if (kind == "Whole") {
        // The sign changes with the pass, so negative numbers make the trip too: key 4 in pass 1
        // gives 5 * 2 * -1 = -10. Using i + 1 keeps key 0 from giving 0, which an emptied count
        // also reads as. The largest size, 110 * 7 = 770, fits sixteen bits.
        v = std::to_string((i + 1) * (p + 1) * (p % 2 == 0 ? 1 : -1));
    } else {
        // Blanks at the ends and an '=' must come back as they were shown.
        v = " ." + std::to_string(i * 7 + p + 1) + " k=" + std::to_string(i) + "  ";
    }
}

// Builds a panel in which each value depends on the key's place in the table and on the pass. The
// same pass gives the same panel every time, so expected values can be taken from the panel itself
// instead of being listed.
StatePanelValues GeneratedPanel(int pass) {
    StatePanelValues panel;
    int i = 0;
// The counter goes up once per row, whatever the kind, so a key's number is its place in the
// table. Moving a row changes the generated values but not the rules they are checked against.
#define STATE_OPTION(state, section, key, stored, kind, member) Fill(panel.member, #stored, #kind, i++, pass);
#include "settings/state_options.def"
#undef STATE_OPTION
    return panel;
}

// The text the store must hold for a panel value.
void ExpectStored(const std::string& text, bool v, std::string_view stored, float) {
    // The table's stored column decides the spelling, not the panel type: a check box is written
    // as "1" or "0", any other bool as "True" or "False".
    EXPECT_EQ(text, stored == "Check" ? (v ? "1" : "0") : (v ? "True" : "False"));
}
void ExpectStored(const std::string& text, const std::string& v, std::string_view, float) { EXPECT_EQ(text, v); }
void ExpectStored(const std::string& text, int v, std::string_view, float) { EXPECT_EQ(text, std::to_string(v)); }
// A rate can be spelled in more than one way, so the text is parsed and compared as a float
// instead of as characters. The assertion leaves only this helper when the text is no number,
// which keeps the empty optional from being read; the calling test goes on.
void ExpectStored(const std::string& text, panel_kind::Rate, std::string_view, float rate) {
    auto d = TryStrictNumber(text);
    ASSERT_TRUE(d.has_value()) << text;
    EXPECT_EQ(static_cast<float>(*d), rate) << text;
}

// The working value a load must give for a panel value.
void ExpectLoaded(bool panel, bool loaded, float) { EXPECT_EQ(loaded, panel); }
// A check box may be kept as a number in the working values; ticked must then load as 1 and clear
// as 0.
void ExpectLoaded(bool panel, std::int16_t loaded, float) { EXPECT_EQ(loaded, panel ? 1 : 0); }
// std::stoi throws on text without a leading number, so this overload relies on Fill giving plain
// integers to rows of the kind "Whole".
void ExpectLoaded(const std::string& panel, std::int16_t loaded, float) { EXPECT_EQ(loaded, std::stoi(panel)); }
void ExpectLoaded(const std::string& panel, const std::string& loaded, float) { EXPECT_EQ(loaded, panel); }
void ExpectLoaded(int panel, std::int16_t loaded, float) { EXPECT_EQ(loaded, panel); }
void ExpectLoaded(panel_kind::Rate, float loaded, float rate) { EXPECT_EQ(loaded, rate); }

// Lists each state once, in table order. Only the last name is compared, so the rows of a state
// must stand together; a state split in two places would be listed twice and break the count of
// thirty below.
std::vector<std::string_view> StatesWithOptions() {
    std::vector<std::string_view> states;
#define STATE_OPTION(state, section, key, stored, kind, member) \
    if (states.empty() || states.back() != state) states.push_back(state);
#include "settings/state_options.def"
#undef STATE_OPTION
    return states;
}

// A store holding every state's section, written from one generated panel.
SettingsStore StoreWithEveryState() {
    SettingsStore store;
    StateOptions scratch;
    const StatePanelValues panel = GeneratedPanel(0);
    // Saving also sets derived working values such as the Arizona rate. They are of no interest
    // here, so they go into a scratch object that is dropped.
    for (auto state : StatesWithOptions()) SaveStateOptions(store, state, panel, scratch);
    return store;
}

// ---- The table ----

TEST(StateOptionsTable, HoldsThirtySectionsOfOneHundredTenKeys) {
    int keys = 0;
    std::set<std::string, CaseInsensitiveLess> sections;
    std::set<std::string, CaseInsensitiveLess> sectionKeys;
// Sections and keys are compared without regard to case, so two rows that differ only in case
// count as a duplicate and the insert fails. The newline between section and key keeps pairs such
// as "A" + "BC" and "AB" + "C" apart.
#define STATE_OPTION(state, section, key, stored, kind, member)                                  \
    ++keys;                                                                                      \
    sections.insert(section);                                                                    \
    EXPECT_EQ(StateOptionSection(state), section) << state;                                      \
    EXPECT_TRUE(sectionKeys.insert(std::string(section) + '\n' + key).second) << key;
#include "settings/state_options.def"
#undef STATE_OPTION
    EXPECT_EQ(keys, 110);
    EXPECT_EQ(sections.size(), 30u);
    EXPECT_EQ(StatesWithOptions().size(), 30u);
}

// ---- Every key through a real file ----

TEST(StateOptionsRoundTrip, EveryKeyOfEveryStateSurvivesAFileAndARestart) {
    const auto states = StatesWithOptions();
    // Seven passes give 2^7 = 128 bit patterns, enough to tell 110 key numbers apart. Key 5,
    // binary 0000101, is true in passes 0 and 2 only. A table of more than 128 rows would need
    // another pass.
    for (int pass = 0; pass < 7; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        TempFolder tmp;
        const auto file = tmp / "Quillary.ini";
        const StatePanelValues panel = GeneratedPanel(pass);
        StateOptions saved = PoisonedOptions();
        {
            SettingsStore store(file);
            // All states write into one store and share one set of working values, so by the end
            // the file must hold every section side by side.
            for (auto state : states) SaveStateOptions(store, state, panel, saved);
            store.Save();
        }
        // Saving set the derived working values, and nothing was written twice or extra.
        EXPECT_EQ(saved.CT_FilingStatus, panel.CT_FilingStatus);
        // The panel has no rate to compare with, so the test only asks that the marker is gone.
        // The derived value then serves as the expected rate for the stored text and the loaded
        // value.
        EXPECT_NE(saved.AZ_TaxRate, kPoisonRate);
        int headers = 0, keyLines = 0;
        const std::string text = ReadFileText(file);
        // Walks the file text line by line without copying. When the last line has no newline, eol
        // becomes the text size and the next start lies beyond the end, which ends the loop.
        for (std::size_t at = 0; at < text.size();) {
            std::size_t eol = text.find('\n', at);
            if (eol == std::string::npos) eol = text.size();
            std::string_view line(text.data() + at, eol - at);
            // The conditional picks which counter to raise: a line that opens with a bracket is a
            // section header, any other non-empty line is a key. A key written twice would push
            // the count past 110.
            if (!line.empty()) ++(line.front() == '[' ? headers : keyLines);
            at = eol + 1;
        }
        EXPECT_EQ(headers, 30);
        EXPECT_EQ(keyLines, 110);

        const SettingsStore reopened(file);
        for (auto state : states) {
            SCOPED_TRACE(std::string(state));
            // Fresh markers for each state: values left by the previous load would otherwise look
            // like keys read from the wrong section.
            StateOptions loaded = PoisonedOptions();
            LoadStateOptions(reopened, state, loaded);
// Runs over the whole table for each loaded state: its own rows must match the panel, all other
// rows must still hold their markers. The parameter is called st because one called state would
// also replace the loop variable in the body, turning the test into a comparison of the table's
// name with itself.
#define STATE_OPTION(st, section, key, stored, kind, member)                       \
    {                                                                              \
        SCOPED_TRACE(key);                                                         \
        if (state == st) {                                                         \
            ExpectStored(reopened.Get(section, key), panel.member, #stored, saved.AZ_TaxRate); \
            ExpectLoaded(panel.member, loaded.member, saved.AZ_TaxRate);           \
        } else {                                                                   \
            ExpectUntouched(loaded.member);                                        \
        }                                                                          \
    }
#include "settings/state_options.def"
#undef STATE_OPTION
        }
    }
}

// ---- Section and key names ----

TEST(StateOptionsNames, AlabamaWrittenAsAlIsFoundAsAL) {
    TempFolder tmp;
    const auto file = tmp / "Quillary.ini";
    StatePanelValues panel;
    panel.AL_MExemption = true;
    panel.AL_Dependents = "2";
    StateOptions options;
    SettingsStore store(file);
    SaveStateOptions(store, "Alabama", panel, options);
    store.Save();
    // The file keeps the table's spelling "Al", while the lookup on the next line asks for "AL";
    // both must meet in one section.
    EXPECT_NE(ReadFileText(file).find("[Al]\n"), std::string::npos);
    EXPECT_EQ(SettingsStore(file).Get("AL", "M Exemption"), "True");

    // A section spelled "AL" by hand is read just the same.
    WriteFileText(file, "[AL]\nm exemption=True\nDEPENDENTS=4\n");
    // Reads through a new store, since the one above still holds the 2 it saved and not the 4 now
    // in the file.
    LoadStateOptions(SettingsStore(file), "Alabama", options);
    EXPECT_TRUE(options.AL_MExemption);
    EXPECT_EQ(options.AL_Dependents, 4);
}

TEST(StateOptionsNames, WestVirginiaFormKeyWrittenAsUseFedFormIsFoundAsUseFedForm) {
    TempFolder tmp;
    const auto file = tmp / "Quillary.ini";
    StatePanelValues panel;
    panel.WV_UseFedForm = true;
    StateOptions options;
    SettingsStore store(file);
    SaveStateOptions(store, "West Virginia", panel, options);
    store.Save();
    EXPECT_NE(ReadFileText(file).find("Use fed Form=True\n"), std::string::npos);
    EXPECT_EQ(SettingsStore(file).Get("WV", "Use Fed form"), "True");

    WriteFileText(file, "[WV]\nUse Fed form=True\n");
    // Cleared first, so that the true expected below can only come from the load.
    options.WV_UseFedForm = false;
    LoadStateOptions(SettingsStore(file), "West Virginia", options);
    EXPECT_TRUE(options.WV_UseFedForm);
}

// Three stored forms meet in one section: a tick written as "1" and loaded as the number 1, a
// count typed as "3" and loaded as 3, and an option button written as "True" and loaded as a flag.
TEST(StateOptionsNames, DistrictOfColumbiaUsesSectionDC) {
    StatePanelValues panel;
    panel.DC_Residency = true;
    panel.DC_Exemptions = "3";
    panel.DC_FilingStatus = true;
    StateOptions options;
    SettingsStore store;
    SaveStateOptions(store, "District of Col", panel, options);
    EXPECT_EQ(store.Get("DC", "Residency"), "1");
    EXPECT_EQ(store.Get("DC", "Exemptions"), "3");
    EXPECT_EQ(store.Get("DC", "Filing Status"), "True");
    const std::string text = store.Serialize();
    // The last opening bracket is also the first character, so there cannot be a second header.
    EXPECT_EQ(text.rfind('['), 0u) << text;  // one section only
    EXPECT_EQ(text.substr(0, 5), "[DC]\n");

    LoadStateOptions(store, "District of Col", options);
    EXPECT_EQ(options.DC_Residency, 1);
    EXPECT_EQ(options.DC_Exemptions, 3);
    EXPECT_TRUE(options.DC_FilingStatus);
}

// Save and load are given differently padded names and must still agree on the section: one pads
// both ends, the other only the right.
TEST(StateOptionsNames, BlanksAroundTheStateNameAreIgnored) {
    SettingsStore store;
    StatePanelValues panel;
    panel.AL_Dependents = "5";
    StateOptions options;
    SaveStateOptions(store, "  Alabama   ", panel, options);
    EXPECT_EQ(store.Get("AL", "Dependents"), "5");
    LoadStateOptions(store, "Alabama        ", options);
    EXPECT_EQ(options.AL_Dependents, 5);
}

TEST(StateOptionsNames, StateWithoutSectionLoadsAndSavesNothing) {
    const char* const names[] = {
        "Texas", "Alaska", "Wyoming", "", "   ",
        "Nowhere",
        "alabama",  // the name is compared exactly
    };
    // Every known section is filled, so an unknown name that slipped through to some state's
    // section would find values there and overwrite the markers.
    const SettingsStore everyState = StoreWithEveryState();
    for (const char* name : names) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        EXPECT_EQ(StateOptionSection(name), "");

        SettingsStore store;
        StateOptions options = PoisonedOptions();
        // The panel is full of generated values, so a single stray write would make the serialized
        // store non-empty. The check of the markers also covers the derived values that a save
        // sets.
        SaveStateOptions(store, name, GeneratedPanel(1), options);
        EXPECT_EQ(store.Serialize(), "");
        ExpectAllUntouched(options);

        LoadStateOptions(everyState, name, options);
        ExpectAllUntouched(options);
    }
}

// ---- Reading ----

TEST(StateOptionsLoad, AlabamaDependentsFollowWhatWasSaved) {
    SettingsStore store;
    StateOptions options;
    LoadStateOptions(store, "Alabama", options);
    EXPECT_EQ(options.AL_Dependents, 0) << "never saved";

    StatePanelValues panel;
    panel.AL_Dependents = "";
    // A working value of 4 makes the result telling: the 0 expected after the load must come from
    // the empty text that was saved, not from a default.
    options.AL_Dependents = 4;
    SaveStateOptions(store, "Alabama", panel, options);
    LoadStateOptions(store, "Alabama", options);
    EXPECT_EQ(options.AL_Dependents, 0) << "empty box saved: it no longer counts";

    panel.AL_Dependents = "3";
    SaveStateOptions(store, "Alabama", panel, options);
    LoadStateOptions(store, "Alabama", options);
    EXPECT_EQ(options.AL_Dependents, 3);
}

TEST(StateOptionsLoad, GeorgiaAllowancesReadAsText) {
    SettingsStore store;
    StateOptions options;
    // A text option is not treated like a number when its key is missing: the load replaces "7"
    // with an empty text, whereas a missing count keeps its working value.
    options.GA_Allowances = "7";
    LoadStateOptions(store, "Georgia", options);
    EXPECT_EQ(options.GA_Allowances, "") << "never saved";

    StatePanelValues panel;
    panel.GA_Allowances = "2";
    SaveStateOptions(store, "Georgia", panel, options);
    LoadStateOptions(store, "Georgia", options);
    EXPECT_EQ(options.GA_Allowances, "2");
}

// Both boxes are stored as "1", and the type of the working value decides the reading: the
// Pennsylvania member is a bool and becomes true, the Maryland one is a 16-bit number and becomes
// 1.
TEST(StateOptionsLoad, CheckBoxesSavedAsOneReadAsFlagOrNumber) {
    SettingsStore store;
    StatePanelValues panel;
    panel.PA_PhilaRes = true;
    panel.MD_NonResident = true;
    StateOptions options;
    SaveStateOptions(store, "Pennsylvania", panel, options);
    SaveStateOptions(store, "Maryland", panel, options);
    EXPECT_EQ(store.Get("PA", "Phila Res"), "1");
    EXPECT_EQ(store.Get("MD", "Non-Resident"), "1");

    LoadStateOptions(store, "Pennsylvania", options);
    LoadStateOptions(store, "Maryland", options);
    EXPECT_TRUE(options.PA_PhilaRes);
    EXPECT_EQ(options.MD_NonResident, 1);
}

struct FlagCase {
    const char* text;
    bool fromFalse;  // the working value after reading, when it was false before
    bool fromTrue;   // ... and when it was true before
};

// Any number other than zero counts as true and is not rounded first: "0.5" gives true here,
// although a whole-number option would read the same text as 0.
TEST(StateOptionsLoad, FlagsReadTrueFalseOrANumber) {
    const FlagCase cases[] = {
        {"True", true, true},   {"False", false, false}, {"TRUE", true, true},  {"false", false, false},
        {"1", true, true},      {"0", false, false},     {"-1", true, true},    {"0.0", false, false},
        {"0.5", true, true},    {" 1 ", true, true},
        // Not a flag: the working value stays.
        {"", false, true},      {"yes", false, true},    {"Truth", false, true}, {"1x", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        SettingsStore store;
        store.Set("PA", "Nanny Phila Res", c.text);  // an option button
        store.Set("PA", "Phila Res", c.text);        // a check box
        // Each text is read over both starting values. With one alone, a text that is ignored
        // could not be told from one that happens to read as the value already there: "yes" keeps
        // false as false and true as true, while "1" gives true twice.
        for (bool before : {false, true}) {
            StateOptions options;
            options.PA_NannyPhilaRes = before;
            options.PA_PhilaRes = before;
            LoadStateOptions(store, "Pennsylvania", options);
            const bool expected = before ? c.fromTrue : c.fromFalse;
            EXPECT_EQ(options.PA_NannyPhilaRes, expected);
            EXPECT_EQ(options.PA_PhilaRes, expected);
        }
    }
    // A key that was never saved leaves both working values alone.
    StateOptions options;
    // One flag starts as true and the other stays at its default of false, so the two checks cover
    // both values.
    options.PA_PhilaRes = true;
    LoadStateOptions(SettingsStore(), "Pennsylvania", options);
    EXPECT_TRUE(options.PA_PhilaRes);
    EXPECT_FALSE(options.PA_NannyPhilaRes);
}

struct WholeCase {
    const char* text;
    std::int16_t expected;  // kPoisonWhole: left unchanged
};

// An exact half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.51 is past the
// half and gives 3. The range is judged after rounding: -32768.5 becomes -32768 and fits, but
// 32767.5 becomes 32768 and is refused.
TEST(StateOptionsLoad, WholeNumbersRoundHalfToEvenAndMustFitSixteenBits) {
    const WholeCase cases[] = {
        {"3", 3},         {"-2", -2},         {" 7 ", 7},          {"+4", 4},
        {"2.5", 2},       {"3.5", 4},         {"0.5", 0},          {"-2.5", -2},
        {"2.51", 3},      {"2.4999", 2},      {".6", 1},           {"007", 7},
        {"32767", 32767}, {"-32768", -32768}, {"-32768.5", -32768}, {"32766.5", 32766},
        // Out of range or not a number: the working value stays.
        {"32768", kPoisonWhole},  {"32767.5", kPoisonWhole}, {"-32769", kPoisonWhole},
        {"100000", kPoisonWhole}, {"three", kPoisonWhole},
        {"3 4", kPoisonWhole},    {"1.2.3", kPoisonWhole},   {"-", kPoisonWhole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        SettingsStore store;
        // One text goes to two kinds of control, to show that the rounding and range rules follow
        // the numeric working value and not the way the panel presents it.
        store.Set("MD", "MD Exemptions", c.text);  // a text box read as a number
        store.Set("MD", "Non-Resident", c.text);   // a check box read as a number
        StateOptions options;
        options.MD_Exemptions = kPoisonWhole;
        options.MD_NonResident = kPoisonWhole;
        LoadStateOptions(store, "Maryland", options);
        EXPECT_EQ(options.MD_Exemptions, c.expected);
        EXPECT_EQ(options.MD_NonResident, c.expected);
    }
}

// An emptied count box stops counting at once, as it would after a restart; an empty
// value of another kind, or a key never saved, leaves the working value alone; a list
// position starts at "none".
TEST(StateOptionsLoad, AnEmptiedCountBoxCountsAsZero) {
    SettingsStore store;
    store.Set("MD", "MD Exemptions", "");
    store.Set("MD", "Non-Resident", "");
    StateOptions options;
    options.MD_Exemptions = 3;
    // This one is a check box and not a count, so the empty text must leave the marker where it
    // is.
    options.MD_NonResident = kPoisonWhole;
    LoadStateOptions(store, "Maryland", options);
    EXPECT_EQ(options.MD_Exemptions, 0);
    EXPECT_EQ(options.MD_NonResident, kPoisonWhole);
    options.MD_Exemptions = 3;
    LoadStateOptions(SettingsStore(), "Maryland", options);
    EXPECT_EQ(options.MD_Exemptions, 3);
    // "None" has to be -1 because 0 is a real position, the first entry of the county list.
    EXPECT_EQ(StateOptions().IN_CountyIndex, -1);
    EXPECT_EQ(StateOptions().MD_Exemptions, 0);
}

struct RateCase {
    const char* text;
    float expected;  // kPoisonRate: left unchanged
};

// The comparisons are exact, without a tolerance. They hold only if the value is narrowed to
// float: 0.29 kept as a double is not equal to 0.29f.
TEST(StateOptionsLoad, RateReadsAsSinglePrecision) {
    const RateCase cases[] = {
        {"0.29", 0.29f},     {".27", 0.27f},          {"0", 0.0f},          {"0.1", 0.1f},
        {"0.123456789", 0.123456789f}, {" 0.25 ", 0.25f},
        {"", kPoisonRate},   {"29%", kPoisonRate},    {"abc", kPoisonRate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        SettingsStore store;
        store.Set("AZ", "Tax Rate", c.text);
        StateOptions options;
        options.AZ_TaxRate = kPoisonRate;
        LoadStateOptions(store, "Arizona", options);
        EXPECT_EQ(options.AZ_TaxRate, c.expected);
    }
}

// ---- Writing ----

TEST(StateOptionsSave, IndianaWithoutACountyWritesMinusOneAndAnEmptyName) {
    SettingsStore store;
    StatePanelValues panel;
    panel.IN_CountyIndex = -1;
    panel.IN_County = "";
    panel.IN_Exemptions = "2";
    StateOptions options;
    SaveStateOptions(store, "Indiana", panel, options);
    EXPECT_EQ(store.Get("IN", "County Index"), "-1");
    // Find shows that the key was written with an empty value; a name left out of the file would
    // give an empty optional.
    EXPECT_EQ(store.Find("IN", "In County"), std::optional<std::string>(""));
    EXPECT_EQ(store.Get("IN", "In Exemptions"), "2");
    EXPECT_EQ(store.Get("IN", "In Nanny Res"), "0");

    // A county that differs from the saved state is put in place first, so the load has to
    // overwrite both the position and the name.
    options.IN_CountyIndex = 7;
    options.IN_County = "Marion";
    LoadStateOptions(store, "Indiana", options);
    EXPECT_EQ(options.IN_CountyIndex, -1);
    EXPECT_EQ(options.IN_County, "");
}

TEST(StateOptionsSave, IndianaCountyWritesItsPositionAndName) {
    SettingsStore store;
    StatePanelValues panel;
    // Position 0 must be written as it is and not be taken for "no county", which is -1.
    panel.IN_CountyIndex = 0;
    panel.IN_County = "Adams";
    panel.IN_NannyRes = true;
    StateOptions options;
    SaveStateOptions(store, "Indiana", panel, options);
    EXPECT_EQ(store.Get("IN", "County Index"), "0");
    EXPECT_EQ(store.Get("IN", "In County"), "Adams");
    EXPECT_EQ(store.Get("IN", "In Nanny Res"), "1");
}

struct ArizonaCase {
    const char* what;
    // A pointer to member lets each row name the one option button to switch on; the others keep
    // their defaults.
    bool StatePanelValues::*choice;  // nullptr: none selected
    const char* percentBox;
    float rate;
};

// The fixed choices ignore the percent box: 10% gives 0.10 even with ".27" typed. Only the 25 to
// 29% choice reads the box, and it takes the number at the front, so " .26 percent" gives 0.26. An
// empty box or no choice gives 0.
TEST(StateOptionsSave, ArizonaRateFollowsTheChoice) {
    const ArizonaCase cases[] = {
        {"10%", &StatePanelValues::AZ_10Percent, ".27", 0.10f},
        {"20% (1)", &StatePanelValues::AZ_20Percent1, ".27", 0.20f},
        {"20% (2)", &StatePanelValues::AZ_20Percent2, ".27", 0.20f},
        {"25%", &StatePanelValues::AZ_25Percent, ".27", 0.25f},
        {"29%", &StatePanelValues::AZ_29Percent, "", 0.29f},
        {"25 to 29% with .27", &StatePanelValues::AZ_25to29Percent, ".27", 0.27f},
        {"25 to 29% with 0.285", &StatePanelValues::AZ_25to29Percent, "0.285", 0.285f},
        {"25 to 29% with trailing text", &StatePanelValues::AZ_25to29Percent, " .26 percent", 0.26f},
        {"25 to 29% with an empty box", &StatePanelValues::AZ_25to29Percent, "", 0.0f},
        // Small enough that the shortest text of the float would be in exponent form,
        // which the reading rule does not take.
        {"25 to 29% with .0001", &StatePanelValues::AZ_25to29Percent, ".0001", 0.0001f},
        {"no choice", nullptr, ".27", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore store;
        StatePanelValues panel;
        // Going through a null member pointer is undefined behaviour, so the row without a choice
        // must skip this step.
        if (c.choice) panel.*c.choice = true;
        panel.AZ_Percent = c.percentBox;
        StateOptions options;
        // With the marker in place, the rows that expect 0 show that the save sets the rate even
        // when there is nothing to derive it from.
        options.AZ_TaxRate = kPoisonRate;
        SaveStateOptions(store, "Arizona", panel, options);
        EXPECT_EQ(options.AZ_TaxRate, c.rate);

        const std::string written = store.Get("AZ", "Tax Rate");
        // Uses the strict number reader, because a rate written in a form that it rejects would be
        // lost at the next load.
        auto d = TryStrictNumber(written);
        ASSERT_TRUE(d.has_value()) << "written as \"" << written << "\"";
        EXPECT_EQ(static_cast<float>(*d), c.rate) << written;
        // The box keeps its text exactly as typed, even when the choice does not use it or words
        // follow the number.
        EXPECT_EQ(store.Get("AZ", "Percent"), c.percentBox);

        // The marker goes back in so that the second check tests the load and not the value left
        // by the save.
        options.AZ_TaxRate = kPoisonRate;
        LoadStateOptions(store, "Arizona", options);
        EXPECT_EQ(options.AZ_TaxRate, c.rate);
    }
}

TEST(StateOptionsSave, ConnecticutLetterBecomesTheWorkingValue) {
    SettingsStore store;
    StatePanelValues panel;
    StateOptions options;
    panel.CT_FilingStatus = "B";
    SaveStateOptions(store, "Connecticut", panel, options);
    EXPECT_EQ(store.Get("CT", "Filing Status"), "B");
    EXPECT_EQ(options.CT_FilingStatus, "B");

    // No letter selected: the working value is written again as it is.
    panel.CT_FilingStatus = "";
    // "D" differs from the "B" already stored, so the test can tell writing the working value
    // again from merely leaving the old text in place.
    options.CT_FilingStatus = "D";
    SaveStateOptions(store, "Connecticut", panel, options);
    EXPECT_EQ(store.Get("CT", "Filing Status"), "D");
    EXPECT_EQ(options.CT_FilingStatus, "D");
}

TEST(StateOptionsSave, ChoosingAnotherStateKeepsTheFirstStatesChoices) {
    TempFolder tmp;
    const auto file = tmp / "Quillary.ini";
    StatePanelValues panel;
    panel.NJ_Widow = true;
    panel.NJ_Allowances = "3";
    panel.NY_NannyYonkersResidence = true;
    StateOptions options;
    {
        SettingsStore store(file);
        SaveStateOptions(store, "New Jersey", panel, options);
        // An untouched panel stores New York's options as unset, so the true found at the end must
        // come from the second save.
        SaveStateOptions(store, "New York", StatePanelValues{}, options);
        store.Save();
    }
    SettingsStore store(file);
    // Only New York is saved through this store. New Jersey's section must be carried over from
    // the file when the whole store is written back.
    SaveStateOptions(store, "New York", panel, options);
    store.Save();

    // Starts from defaults, so the New Jersey choices checked below can only have come out of the
    // file.
    StateOptions fresh;
    LoadStateOptions(SettingsStore(file), "New Jersey", fresh);
    EXPECT_TRUE(fresh.NJ_Widow);
    EXPECT_EQ(fresh.NJ_Allowances, "3");
    EXPECT_FALSE(fresh.NY_NannyYonkersResidence) << "New York was not loaded";
    LoadStateOptions(SettingsStore(file), "New York", fresh);
    EXPECT_TRUE(fresh.NY_NannyYonkersResidence);
}

}  // namespace
// A stored text that does not read as its option's kind, or lies outside its range, is
// named by the load; texts the program writes, and blank ones, are not.
TEST(StateOptionsLoad, UnreadableTextsAreNamedAndValidOnesAreNot) {
    struct Case {
        const char* state;
        const char* section;
        const char* key;
        const char* text;
        bool reported;
    };
    // Accepted and refused texts bracket the limits of each kind: an amount of 6000 passes and
    // 100000 does not, a rate is a fraction, so 0.2 passes and 20 does not, and a list position
    // may be -1 although a count may not.
    const Case cases[] = {
        {"Missouri", "Mo", "Mo Exemptions", "-1", true},
        {"Missouri", "Mo", "Mo Exemptions", "99999", true},
        {"Missouri", "Mo", "Mo Exemptions", "1e308", true},
        {"Missouri", "Mo", "Mo Exemptions", "abc", true},
        {"Missouri", "Mo", "Mo Exemptions", "3", false},
        {"Missouri", "Mo", "Mo Exemptions", "", false},
        {"Georgia", "Ga", "Allowances", "abc", true},
        {"Georgia", "Ga", "Allowances", " 2 ", false},
        {"North Carolina", "NC", "NC Allowances", "-1", true},
        {"Mississippi", "MS", "Exemption Amount", "6000", false},
        {"Mississippi", "MS", "Exemption Amount", "1e308", true},
        {"Mississippi", "MS", "Exemption Amount", "100000", true},
        {"Idaho", "ID", "Withholding Amount", "12.50", false},
        {"Idaho", "ID", "Withholding Amount", "-5", true},
        {"Arizona", "AZ", "Tax Rate", "0.2", false},
        {"Arizona", "AZ", "Tax Rate", "20", true},
        {"District of Col", "DC", "Residency", "1", false},
        {"District of Col", "DC", "Residency", "2", true},
        {"Indiana", "IN", "County Index", "-1", false},
        {"Indiana", "IN", "In County", "Marion", false},
        {"Maryland", "MD", "Maryland Residency", "Baltimore City", false},
        {"Alabama", "Al", "S Exemption", "True", false},
        {"Alabama", "Al", "S Exemption", "maybe", true},
        {"Pennsylvania", "PA", "Phila Res", "0", false},
    };
    for (const auto& c : cases) {
        // Each case stores a single key. The other keys of that state are missing, so the rows
        // that expect an empty report also show that a missing key is not named.
        SettingsStore store;
        store.Set(c.section, c.key, c.text);
        StateOptions options;
        LoadStateOptions(store, c.state, options);
        if (c.reported) {
            // Looks for the key and the offending text together, as in "Mo Exemptions" holds
            // "abc", and leaves the rest of the message open. The whole report is printed when the
            // search fails.
            EXPECT_NE(options.unreadable.find(std::string("\"") + c.key + "\" holds \"" + c.text + "\""),
                      std::string::npos)
                << c.key << " = " << c.text << ": " << options.unreadable;
        } else {
            EXPECT_EQ(options.unreadable, "") << c.key << " = " << c.text;
        }
    }
}

// The bad text is in the same store but in Missouri's section; the report of a load covers only
// the section it reads.
TEST(StateOptionsLoad, AnotherStatesTextIsNotTheLoadedStatesProblem) {
    SettingsStore store;
    store.Set("Mo", "Mo Exemptions", "abc");
    StateOptions options;
    LoadStateOptions(store, "Mississippi", options);
    EXPECT_EQ(options.unreadable, "");
}

// No load takes place here: the save itself has to examine what it was given and name the bad
// count.
TEST(StateOptionsSave, ABadCountTypedInThePanelIsNamedUntilCorrected) {
    SettingsStore store;
    StateOptions options;
    StatePanelValues panel;
    panel.MO_Exemptions = "-1";
    SaveStateOptions(store, "Missouri", panel, options);
    EXPECT_NE(options.unreadable.find("\"Mo Exemptions\""), std::string::npos) << options.unreadable;
    panel.MO_Exemptions = "2";
    // The same options object is used again, so the save must replace the earlier report; adding
    // to it would keep the old complaint after the count is right.
    SaveStateOptions(store, "Missouri", panel, options);
    EXPECT_EQ(options.unreadable, "");
}

}  // namespace quillary
