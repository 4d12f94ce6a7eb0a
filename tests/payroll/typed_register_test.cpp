// The typed register stores what a register kept as text stored: every value as its cell
// shows it and reads back, totals built the same way whether the entries were posted in
// one sitting or one opening at a time, and a register read from a file saved as read
// until something changes it.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/convert.h"
#include "core/data_files.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/register_entries.h"
#include "payroll/payroll.h"
#include "../core/register_test_support.h"
#include "../support/household_setup.h"

namespace quillary {
namespace {

using test::ReadBytes;
using test::ScriptedPrompt;
using test::TempFolder;
using test_support::WeeklyTexasSetup;

Money Serial(const char* date) { return Money::FromDollars(*ParseDate(date)); }

TEST(TypedRegister, EachNamedStepIsItsCellsTextReadBack) {
    const std::int64_t amounts[] = {0,       1,        49,         50,          -50,         -51,
                                    4750000, -123400,  1234567890, -1234567849, 99999999999, -99999999950,
                                    Money::kMaxRaw, -Money::kMaxRaw, std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t raw : amounts) {
        const Money m = Money::FromRaw(raw);
        EXPECT_EQ(ThroughAmountCell(m), CellMoney(FormatAmount(m))) << raw;
        EXPECT_EQ(ThroughAmountCell(m), CellMoney(FormatTotal(m))) << raw;
    }
    // Dates in the two-digit-year window and outside it, none, before 1900, part days.
    const std::int64_t dates[] = {0,        10000,     Serial("01/01/98").Raw(), Serial("12/31/29").Raw(),
                                  Serial("01/01/30").Raw(), Serial("06/15/2045").Raw(), Serial("06/15/1850").Raw(),
                                  -50000,   359965000, 10959 * 10000 - 1, 47483 * 10000 + 5000};
    for (std::int64_t raw : dates) {
        const Money m = Money::FromRaw(raw);
        const auto read = ParseDate(FormatDateShort(static_cast<int>(raw / 10000)));
        EXPECT_EQ(ThroughDateCell(m), read ? Money::FromDollars(*read) : Money()) << raw;
        EXPECT_EQ(ThroughCheckDateCell(m), raw == 0 ? Money() : ThroughDateCell(m)) << raw;
    }
}

TEST(TypedRegister, CheckDateBoxShowsNoDateForNoneAndForTheLastDayOf1999) {
    const struct {
        Money stored;
        const char* box;
    } cases[] = {
        {Money(), ""},
        {Serial("12/30/99"), ""},  // what an absent date becomes through a two-digit year
        {Serial("06/15/98"), "06/15/98"},
        {Serial("12/31/99"), "12/31/99"},
        {Serial("06/15/2045"), "06/15/45"},  // shown as its cell reads back: 1945
    };
    for (const auto& c : cases) EXPECT_EQ(CheckDateBoxText(c.stored), c.box) << c.stored.Raw();
}

class TypedRegisterFiles : public ::testing::Test {
protected:
    Payroll Opened(const std::filesystem::path& file) {
        Payroll p;
        p.LoadDataFiles(file);
        return p;
    }
    void Post(Payroll& p, const PaymentEntry& e) {
        ScriptedPrompt prompt;
        if (p.EntryCount() > 0 && std::string(e.payPeriod) == "04/03/98") prompt.answers = {Answer::Yes};
        ASSERT_EQ(p.CalculateWithholding(e, prompt).status, Status::Done) << e.payPeriod;
    }
    std::filesystem::path NewPair(const char* name) {
        const auto file = dir / name;
        SaveDataFiles(file, WeeklyTexasSetup(), PayrollRegister{});
        return file;
    }
    TempFolder dir;
};

// Totals built one posting at a time in a sitting must be those a fresh opening rebuilds
// from the entries, and a deletion must leave the same either way.
TEST_F(TypedRegisterFiles, OneSittingWritesWhatOneOpeningPerPostingWrites) {
    const std::vector<PaymentEntry> entries = {
        {"01/09/98", "40", "0", "01/09/98", "101"},      {"01/16/98", "37.5", "4.25", "01/16/98", "Cash", true},
        {"02/27/98", "40", "0", "02/28/98", "103"}    ,  {"04/03/98", "12", "0", "04/06/98", "104"},
        {"04/03/98", "8", "0", "04/07/98", "105"},       {"07/10/98", "45", "10", "07/10/98", "106"},
        {"10/02/98", "2", "0", "10/03/98", "107"},       {"12/31/98", "40", "0", "12/31/98", "Cash", true},
    };
    const auto sitting = NewPair("sitting.qdf"), openings = NewPair("openings.qdf");
    Payroll p = Opened(sitting);
    for (const auto& e : entries) Post(p, e);
    for (const auto& e : entries) {
        Payroll once = Opened(openings);
        Post(once, e);
    }
    EXPECT_EQ(ReadBytes(RegisterFilePath(sitting)), ReadBytes(RegisterFilePath(openings)));

    ScriptedPrompt ok{Answer::Ok};
    ASSERT_TRUE(p.DeleteSelectedRows({2, 7}, ok));
    Payroll once = Opened(openings);
    ScriptedPrompt ok2{Answer::Ok};
    ASSERT_TRUE(once.DeleteSelectedRows({2, 7}, ok2));
    // (The hours after the tables are the last calculation's, which only the sitting has.)
    const PayrollRegister a = LoadDataFiles(sitting).reg, b = LoadDataFiles(openings).reg;
    EXPECT_EQ(a.CurrentTable, b.CurrentTable);
    EXPECT_EQ(a.YtdTable, b.YtdTable);
    EXPECT_EQ(a.QuarterTable, b.QuarterTable);
    EXPECT_EQ(a.CurrentTable, p.Register().CurrentTable);
}

// A pair written elsewhere may hold values no cell shows exactly. It is saved as read
// until a change; the change stores every value as its cell shows it and rebuilds the
// totals it touches, as the register always did.
TEST_F(TypedRegisterFiles, ValuesReadAreKeptUntilAChangeStoresThemAsShown) {
    const auto file = dir / "elsewhere.qdf";
    SetupRecord setup = WeeklyTexasSetup();
    setup.EntryCount = 1;
    PayrollRegister reg;
    auto& row = reg.CurrentTable[0];
    row[kColDate] = Serial("01/09/98");
    row[kColGross] = Money::FromRaw(1000050);         // 100.005
    row[kColNet] = Money::FromRaw(900049);            // 90.0049
    row[kColCheckNumber] = Money::FromRaw(123456);    // 12.3456
    row[kColCheckDate] = Serial("01/10/98");
    row[kColEntryKind] = Money::FromDollars(kPaidByCheck);
    row[18] = Money::FromDollars(7);                  // a column no grid shows
    reg.YtdTable[0][kColGross] = Money::FromDollars(999);
    reg.QuarterTable[0][kColGross - 1] = Money::FromRaw(12345);   // 1.2345
    reg.QuarterTable[2][kColGross - 1] = Money::FromRaw(55550);   // 5.555, a quarter not posted to
    reg.QuarterTable[4][0] = Money::FromDollars(3);               // the unused fifth row
    SaveDataFiles(file, setup, reg);
    const std::string asWritten = ReadBytes(RegisterFilePath(file));

    {
        Payroll p = Opened(file);
        p.SaveDataFiles();
        EXPECT_EQ(ReadBytes(RegisterFilePath(file)), asWritten);
    }

    Payroll p = Opened(file);
    Post(p, {"01/16/98", "40", "0", "01/17/98", "102"});
    const PayrollRegister& after = p.Register();
    ASSERT_EQ(after.CurrentTable.size(), 2u);
    EXPECT_EQ(after.CurrentTable[0][kColGross], Money::FromCents(10001));
    EXPECT_EQ(after.CurrentTable[0][kColNet], Money::FromCents(9000));
    EXPECT_EQ(after.CurrentTable[0][kColCheckNumber], Money::FromCents(1235));
    EXPECT_EQ(after.CurrentTable[0][18], Money());
    const Money gross2 = after.CurrentTable[1][kColGross];
    EXPECT_EQ(gross2, Money::FromDollars(400));  // 40 hours at 10.00
    // The totals are rebuilt from the entries as shown, not from what was read.
    EXPECT_EQ(after.YtdTable[0][kColGross], Money::FromCents(10001));
    EXPECT_EQ(after.YtdTable[1][kColGross], Money::FromCents(10001) + gross2);
    // The check-date column adds up the months its cells start with.
    EXPECT_EQ(after.YtdTable[1][kColCheckDate], Money::FromDollars(2));
    EXPECT_EQ(after.QuarterTable[0][kColGross - 1], Money::FromCents(10001) + gross2);
    EXPECT_EQ(after.QuarterTable[2][kColGross - 1], Money::FromCents(556));
    EXPECT_EQ(after.QuarterTable[4][0], Money::FromDollars(3));
    const PayrollRegister saved = LoadDataFiles(file).reg;
    EXPECT_EQ(saved.CurrentTable, after.CurrentTable);
    EXPECT_EQ(saved.YtdTable, after.YtdTable);
    EXPECT_EQ(saved.QuarterTable, after.QuarterTable);
}

// A register read as it is stored takes no walk at its first change only when settling
// would leave every row as it is; any value a cell would change sends it the whole way.
TEST_F(TypedRegisterFiles, ARegisterSettlesAsItStandsOnlyWhenNoCellWouldChangeIt) {
    const auto file = NewPair("clean.qdf");
    {
        Payroll p = Opened(file);
        Post(p, {"01/09/98", "40", "0", "01/09/98", "101"});
        Post(p, {"01/16/98", "37.5", "4.25", "", "Cash", true});
        Post(p, {"04/03/98", "12", "0", "04/06/98", "104"});
    }
    const DataFilePair clean = LoadDataFiles(file);
    const int n = clean.setup.EntryCount;
    struct Case {
        const char* what;
        void (*change)(PayrollRegister&);
    };
    const Case cases[] = {
        {"as this program writes it", [](PayrollRegister&) {}},
        {"part of a cent in an entry", [](PayrollRegister& r) { r.CurrentTable[1][kColNet] += Money::FromRaw(1); }},
        {"the column no grid shows", [](PayrollRegister& r) { r.CurrentTable[0][18] = Money::FromDollars(1); }},
        {"a date no two-digit year shows", [](PayrollRegister& r) { r.CurrentTable[2][kColDate] = Serial("04/03/2045"); }},
        {"part of a day in a check date", [](PayrollRegister& r) { r.CurrentTable[0][kColCheckDate] += Money::FromRaw(100); }},
        {"a total that is not the running sum", [](PayrollRegister& r) { r.YtdTable[1][kColGross] += Money::FromCents(1); }},
        {"a check-date total that is not the months'", [](PayrollRegister& r) { r.YtdTable[2][kColCheckDate] += Money::FromDollars(1); }},
        {"a total's date that is not its entry's", [](PayrollRegister& r) { r.YtdTable[0][kColDate] = Serial("01/10/98"); }},
        {"the total column no grid shows", [](PayrollRegister& r) { r.YtdTable[2][17] = Money::FromDollars(1); }},
        {"part of a cent in a quarter total", [](PayrollRegister& r) { r.QuarterTable[3][kColFederal - 1] += Money::FromRaw(50); }},
    };
    for (const auto& c : cases) {
        PayrollRegister reg = clean.reg;
        c.change(reg);
        RegisterTally tally;
        tally.settled = false;
        const bool asItStands = std::string(c.what) == "as this program writes it";
        EXPECT_EQ(SettleUnchanged(reg, n, tally), asItStands) << c.what;
        EXPECT_EQ(tally.settled, asItStands) << c.what;
        if (asItStands) {
            // What the whole walk works out for the totals to come.
            EXPECT_EQ(tally.checkDateLeads, (std::vector<Money>{Money::FromDollars(1), Money::FromDollars(1), Money::FromDollars(4)}));
            EXPECT_EQ(tally.quarterEntries, (std::array<int, 4>{2, 1, 0, 0}));
            EXPECT_EQ(tally.quarterSums[0][kColGross], reg.QuarterTable[0][kColGross - 1]);
            EXPECT_TRUE(tally.ytdFollows);
        }
        EXPECT_EQ(reg, [&] {
            PayrollRegister before = clean.reg;
            c.change(before);
            return before;
        }()) << c.what << ": nothing is rewritten";
    }
}

}  // namespace
}  // namespace quillary
