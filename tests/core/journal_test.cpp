// The journal's line format: amounts and texts come back exactly as they went in, a
// register change applied to the register before it gives the register after it, and
// lines that are no records are told apart from a last line cut short.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/error.h"
#include "core/journal.h"
#include "register_test_support.h"

namespace quillary {
namespace {

using nlohmann::json;

TEST(JournalFormatTest, AmountsAreWrittenExactlyAndReadBack) {
    // -1 is the amount -0.0001: its whole part is 0, so a sign taken from the whole part alone
    // would be lost. The minimum has no positive counterpart in 64 bits, so it cannot simply be
    // negated to print its digits.
    const std::int64_t raws[] = {0, 1, -1, 12345678, -4000000, std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t raw : raws) {
        const std::string text = ExactMoneyText(Money::FromRaw(raw));
        const auto back = ExactMoneyFromText(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(back->Raw(), raw) << text;
    }
    EXPECT_EQ(ExactMoneyText(Money::FromCents(-1234)), "-12.3400");
    // The reader wants digits before the point and four after it. The seventeen nines have the
    // right shape, but times 10000 they pass the 64-bit range, and here that is refused, not
    // turned into the largest amount.
    for (const char* bad :
         {"", "1", "1.5", "1.23456", "-", ".1234", "1,000.0000", "99999999999999999.0000", "1.2a45"}) {
        EXPECT_FALSE(ExactMoneyFromText(bad).has_value()) << bad;
    }
}

TEST(JournalFormatTest, Base64KeepsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // Lengths 0 to 3 cover each kind of padding. The 256 bytes are 85 groups of three and one left
    // over, so that text ends in two padding signs.
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"), all}) {
        EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
    }
    // Three characters are no whole group of four; the next text has a good length and padding but
    // a character outside the alphabet.
    EXPECT_FALSE(Base64Decode("abc").has_value());
    EXPECT_FALSE(Base64Decode("ab$=").has_value());
}

TEST(JournalFormatTest, SetUpFieldsComeBackWhateverTheirText) {
    SetupRecord s;
    s.Particulars[kEmployeeName] = "Ren\xe9 Dupr\xe9";  // a code page other than UTF-8
    s.Particulars[kEmployerName] = "Zo\xc3\xab";       // UTF-8
    s.StateName = "Texas";
    s.HourlyRate = Money::FromRaw(123456);
    s.UcRate = 0.0123456789;
    s.FederalAllowances = -3;
    s.PaysWeekly = true;
    s.EntryCount = 52;
    SetupRecord back;
    // Going through dump and parse matters: the JSON library refuses to dump a string that is not
    // valid UTF-8, so the employee name must be put into another form first.
    ApplySetupFields(back, json::parse(SetupToJson(s).dump()));
    EXPECT_EQ(back, s);

    SetupRecord changed = s;
    changed.HourlyRate = Money::FromDollars(11);
    const json diff = SetupDiff(s, changed);
    // The difference names only the field that changed, and the raw count 123456 appears as
    // 12.3456. The extra parentheses keep the macro from splitting the braces at their comma.
    EXPECT_EQ(diff["before"], (json{{"HourlyRate", "12.3456"}}));
    EXPECT_EQ(diff["after"], (json{{"HourlyRate", "11.0000"}}));
    SetupRecord applied = s;
    ApplySetupFields(applied, diff["after"]);
    EXPECT_EQ(applied, changed);
    EXPECT_TRUE(SetupDiff(s, s).is_null());
    EXPECT_THROW(ApplySetupFields(applied, json{{"PaysWeekly", "yes"}}), QuillaryError);
}

TEST(JournalFormatTest, ARegisterChangeTurnsTheRegisterBeforeIntoTheOneAfter) {
    PayrollRegister before;
    before.CurrentTable.resize(3);
    before.YtdTable.resize(3);
    before.CurrentTable[1][kColGross] = Money::FromDollars(400);
    struct Case {
        const char* name;
        void (*change)(PayrollRegister&);
    };
    const Case cases[] = {
        {"a row appended", [](PayrollRegister& r) {
             r.CurrentTable.push_back({});
             r.CurrentTable.back()[kColNet] = Money::FromRaw(3521234);
             r.YtdTable.push_back({});
             r.QuarterTable[2][0] = Money::FromDollars(9);
         }},
        {"rows removed", [](PayrollRegister& r) {
             // The row that remains is unchanged, so only the row count in the difference can tell
             // that two rows went.
             r.CurrentTable.resize(1);
             r.YtdTable.resize(1);
         }},
        {"a row changed in place", [](PayrollRegister& r) { r.CurrentTable[1][kColGross] = Money(); }},
        {"the totals and hours", [](PayrollRegister& r) {
             r.TotalDeductions = Money::FromRaw(-5);
             // Neither 37.3 nor 0.1 is exact in binary, so the text needs enough digits to give
             // the same float again.
             r.RegularHours = 37.3f;
             r.OvertimeHours = 0.1f;
             r.SpareLong = 7;
         }},
    };
    for (const auto& c : cases) {
        PayrollRegister after = before;
        c.change(after);
        const json diff = RegisterDiff(before, after);
        ASSERT_FALSE(diff.is_null()) << c.name;
        PayrollRegister applied = before;
        ApplyRegisterDiff(applied, json::parse(diff.dump()));
        EXPECT_EQ(applied, after) << c.name;
    }
    EXPECT_TRUE(RegisterDiff(before, before).is_null());
    PayrollRegister r = before;
    // Row 5 lies outside a table of two rows, so the change is refused with an error.
    EXPECT_THROW(ApplyRegisterDiff(r, json{{"current", {{"count", 2}, {"rows", {{"5", json::array()}}}}}}),
                 QuillaryError);
}

TEST(JournalFormatTest, ReadingTellsDamageFromALastLineCutShort) {
    test::TempFolder dir;
    const auto journal = dir / "pay.qjl";
    const std::string good = R"({"v":1,"seq":1,"change":"begin"})" "\n";
    test::WriteBytes(journal, good + "not json\n" + good + R"({"v":1,"seq":3,"cha)");
    const JournalContents c = ReadJournal(journal);
    EXPECT_TRUE(c.exists);
    // Reading goes on past the damaged line, and the second good line counts although it repeats
    // sequence number 1.
    EXPECT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.damage, std::vector<std::string>{"line 2 is not a journal record"});
    EXPECT_EQ(c.lastDamagedLine, 2);
    EXPECT_TRUE(c.tornTail);
    // The whole part ends after the last newline: two good lines and the 9 bytes of the bad one,
    // without the torn tail.
    EXPECT_EQ(c.wholeSize, 2 * good.size() + 9);
    EXPECT_FALSE(ReadJournal(dir / "none.qjl").exists);
}

}  // namespace
}  // namespace quillary
