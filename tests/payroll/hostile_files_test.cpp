// Hostile data file pairs: any value of a file may hold any bit pattern. Each stored
// value is either refused (the pair is not recognized, 3343) or carried safely; and
// thousands of mutated pairs go through loading, the registers, posting and deleting,
// each ending in a refusal that changes nothing or in a register whose totals add up and
// whose saved pair loads again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/dates.h"
#include "core/error.h"
#include "core/format.h"
#include "payroll/pay_period.h"
#include "payroll/payroll.h"
#include "settings/settings_store.h"
#include "settings/state_options.h"
#include "../core/register_test_support.h"
#include "../support/failures.h"
#include "../support/payroll_test_access.h"

namespace quillary {
namespace {

using test_support::ErrorOf;
using test::Cells;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using test_support::EnvGuard;

constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Offsets of the data file's fields and of the register file's parts for n entries.
constexpr std::size_t kUcRateAt = 493, kOtherDeductionAt = 531, kHourlyRateAt = 543, kEntryCountAt = 553;
std::size_t CurrentAt(int e, int c) { return 18 + 8 * (19 * static_cast<std::size_t>(e) + c); }
std::size_t YtdAt(int n, int e, int c) { return CurrentAt(n, 0) + 18 + 8 * (18 * static_cast<std::size_t>(e) + c); }
std::size_t QuarterAt(int n, int q, int c) { return YtdAt(n, n, 0) + 8 * static_cast<std::size_t>(q + 5 * c); }
std::size_t TailAt(int n) { return QuarterAt(n, 0, 0) + 600; }

template <class T>
void PutAt(std::string& bytes, std::size_t offset, T v) {
    if (offset + sizeof v <= bytes.size()) std::memcpy(bytes.data() + offset, &v, sizeof v);
}

// Answers every question so that the command goes on where it can: duplicates are
// accepted, a failing save is given up, the advance EIC is reduced.
class GoOnPrompt : public Prompt {
public:
    Answer Show(const MessageRequest& r) override {
        switch (r.buttons) {
            case Buttons::YesNo: return Answer::Yes;
            case Buttons::OkCancel: return Answer::Ok;
            case Buttons::RetryCancel: return Answer::Cancel;
            case Buttons::AbortRetryIgnore: return Answer::Abort;
            case Buttons::Ok: return Answer::Ok;
        }
        return Answer::Ok;
    }
    std::optional<bool> AskEicOverpayment() override { return true; }
};

// Weekly at 10.00 an hour in Colorado with three allowances, federal withholding and the
// advance EIC: the state formula reads the allowances, the EIC reads the YTD grid.
SetupRecord BaseSetup() {
    SetupRecord s;
    s.Particulars[kEmployerName] = "Eleanor Whitby";
    s.Particulars[kEmployeeName] = "Rosa Delgado";
    s.StateName = "Colorado";
    s.WithholdFederal = s.WithholdState = s.AdvanceEic = true;
    s.EicSingleOrOneFiled = true;
    s.FederalSingle = true;
    s.FederalAllowances = 3;
    s.PaysWeekly = true;
    s.HourlyRate = Money::FromDollars(10);
    s.OtherDeductionAmount = Money::FromCents(250);
    s.UcRate = 0.005;
    return s;
}

struct PairBytes {
    std::string data, reg;
    int entries;
};

// A pair built by posting through the engine: no entries, or entries in two quarters
// paid by check, in cash and without a check date.
PairBytes BuildPair(const std::filesystem::path& file, int entries) {
    Payroll p;
    p.ApplySetupRecord(BaseSetup());
    p.SetDataFilePath(file);
    p.ShowRegister();
    const PaymentEntry all[] = {
        {"03/27/98", "40", "5", "03/28/98", "1201"},
        {"04/03/98", "32.5", "0", "", "1202"},
        {"04/10/98", "12", "0", "04/11/98", "Cash", true},
        {"07/02/98", "40", "1", "07/03/98", "1204"},
    };
    GoOnPrompt prompt;
    for (int i = 0; i < entries; ++i) {
        if (!p.CalculateWithholding(all[i], prompt)) throw std::runtime_error("base pair");
    }
    p.SaveDataFiles();
    return {ReadBytes(file), ReadBytes(RegisterFilePath(file)), entries};
}

// A folder in memory when the machine has one: posting saves with fsync every time.
class HostileFolder {
public:
    HostileFolder() : tmp_("TMPDIR") {
        if (::access("/dev/shm", W_OK) == 0) tmp_.Set("/dev/shm");
        dir_.emplace();
    }
    const TempFolder& Dir() const { return *dir_; }

private:
    EnvGuard tmp_;
    std::optional<TempFolder> dir_;
};

// The date the mutated register can take a row on: in the year of its first entry.
std::string PostingDate(const Payroll& p) {
    int year = 1998;
    if (p.EntryCount() >= 1) {
        if (auto first = ParseDate(p.Grids().current.Cell(1, kColDate))) year = CivilFromSerial(*first).year;
    }
    return "12/31/" + std::to_string(year);
}

// ---------------------------------------------------------------------------------------
// What each stored value may hold

struct StoredValueCase {
    const char* what;
    std::function<void(PairBytes&)> patch;
    bool loads;
};

TEST(HostileValues, EachStoredValueIsRefusedOrCarried) {
    HostileFolder folder;
    const auto& dir = folder.Dir();
    const PairBytes base = BuildPair(dir / "base.qdf", 2);
    const int n = base.entries;
    auto data = [](std::size_t at, auto v) { return [=](PairBytes& p) { PutAt(p.data, at, v); }; };
    auto reg = [](std::size_t at, auto v) { return [=](PairBytes& p) { PutAt(p.reg, at, v); }; };
    const std::int64_t limit = kAmountLimit.Raw();
    const std::int64_t day = 10000;
    const StoredValueCase cases[] = {
        // The set-up record.
        {"UC rate NaN", data(kUcRateAt, kNaN), false},
        {"UC rate infinite", data(kUcRateAt, -kInf), false},
        {"UC rate huge but finite", data(kUcRateAt, 1e300), false},
        {"UC rate of the whole wage", data(kUcRateAt, 1.0), true},
        {"UC rate negative", data(kUcRateAt, -0.25), false},
        {"hourly rate INT64_MIN", data(kHourlyRateAt, kInt64Min), false},
        {"hourly rate just beyond the limit", data(kHourlyRateAt, limit + 1), false},
        {"hourly rate at the limit", data(kHourlyRateAt, limit), true},
        {"other deduction INT64_MAX", data(kOtherDeductionAt, kInt64Max), false},
        {"other deduction negative", data(kOtherDeductionAt, std::int64_t{-1}), false},
        {"other deduction at the limit", data(kOtherDeductionAt, limit), true},
        {"allowances -32768", data(466, std::int16_t{-32768}), false},
        {"allowances -1", data(466, std::int16_t{-1}), false},
        {"allowances 32767", data(466, std::int16_t{32767}), true},
        {"flag 0x1234 reads as set", data(460, std::int16_t{0x1234}), true},
        {"entry count -32768", data(kEntryCountAt, std::int16_t{-32768}), false},
        {"entry count 32767", data(kEntryCountAt, std::int16_t{32767}), false},
        // The entries.
        {"gross INT64_MIN", reg(CurrentAt(1, kColGross), kInt64Min), false},
        {"net pay INT64_MAX", reg(CurrentAt(0, kColNet), kInt64Max), false},
        {"gross beyond the limit", reg(CurrentAt(0, kColGross), limit + 1), false},
        {"gross at the negative limit", reg(CurrentAt(0, kColGross), -limit), true},
        {"check number INT64_MIN", reg(CurrentAt(0, kColCheckNumber), kInt64Min), false},
        {"hours INT64_MAX", reg(CurrentAt(0, kColRegularHours), kInt64Max), false},
        {"entry kind -1", reg(CurrentAt(0, kColEntryKind), std::int64_t{-10000}), true},
        {"unused column INT64_MIN", reg(CurrentAt(0, 18), kInt64Min), true},
        {"date 0", reg(CurrentAt(0, kColDate), std::int64_t{0}), true},
        {"date 1 January 1930", reg(CurrentAt(0, kColDate), kFirstTwoDigitYearSerial * day), true},
        {"date 31 December 1929", reg(CurrentAt(0, kColDate), (kFirstTwoDigitYearSerial - 1) * day), false},
        {"date 31 December 2029", reg(CurrentAt(0, kColDate), kLastTwoDigitYearSerial * day), true},
        {"date 1 January 2030", reg(CurrentAt(0, kColDate), (kLastTwoDigitYearSerial + 1) * day), false},
        {"date with a fraction of a day", reg(CurrentAt(0, kColDate), 35880 * day + 1), false},
        {"date INT64_MIN", reg(CurrentAt(1, kColDate), kInt64Min), false},
        {"check date negative", reg(CurrentAt(0, kColCheckDate), -day), false},
        {"check date INT64_MAX", reg(CurrentAt(0, kColCheckDate), kInt64Max), false},
        // The totals.
        {"YTD gross INT64_MIN", reg(YtdAt(n, 1, kColGross), kInt64Min), false},
        {"YTD gross at the total limit", reg(YtdAt(n, 1, kColGross), kTotalLimit.Raw()), true},
        {"YTD date out of range", reg(YtdAt(n, 0, kColDate), std::int64_t{-1}), false},
        {"YTD sum of check numbers INT64_MIN", reg(YtdAt(n, 1, kColCheckNumber), kInt64Min), true},
        {"YTD unused column INT64_MIN", reg(YtdAt(n, 1, 17), kInt64Min), true},
        {"quarter gross INT64_MIN", reg(QuarterAt(n, 1, 0), kInt64Min), false},
        {"quarter net beyond the total limit", reg(QuarterAt(n, 0, 12), kTotalLimit.Raw() + 1), false},
        {"quarter sum of check dates INT64_MIN", reg(QuarterAt(n, 1, 7), kInt64Min), true},
        {"unused quarter INT64_MIN", reg(QuarterAt(n, 4, 0), kInt64Min), true},
        {"unused quarter column INT64_MAX", reg(QuarterAt(n, 0, 14), kInt64Max), true},
        // The values of the last calculation and the spare fields are never read back.
        {"total deductions INT64_MIN", reg(TailAt(n), kInt64Min), true},
        {"regular hours NaN", reg(TailAt(n) + 8, std::numeric_limits<float>::quiet_NaN()), true},
        {"overtime hours infinite", reg(TailAt(n) + 12, -std::numeric_limits<float>::infinity()), true},
        {"spare money INT64_MIN", reg(TailAt(n) + 20, kInt64Min), true},
    };
    for (const auto& c : cases) {
        PairBytes pair = base;
        c.patch(pair);
        const auto file = dir / "case.qdf";
        WriteBytes(file, pair.data);
        WriteBytes(RegisterFilePath(file), pair.reg);
        Payroll p;
        const int error = ErrorOf([&] { p.LoadDataFiles(file); });
        if (!c.loads) {
            EXPECT_EQ(error, kErrUnrecognizedFile) << c.what;
            continue;
        }
        ASSERT_EQ(error, 0) << c.what;
        // What loads is shown, and a row posted after it adds up like any other.
        GoOnPrompt prompt;
        const CalcResult outcome = p.CalculateWithholding({PostingDate(p), "40", "0", "", "1300"}, prompt);
        EXPECT_TRUE(outcome.Done() || outcome.error == kErrTypeMismatch) << c.what;
        if (outcome.Done()) {
            Payroll again;
            EXPECT_EQ(ErrorOf([&] { again.ReadDataFiles(file); }), 0) << c.what;
            EXPECT_EQ(again.EntryCount(), n + 1) << c.what;
        }
    }
}

// A pair that cannot be read leaves the pair that was open as it was: its file, its
// record, its register and what the grids show.
TEST(HostileValues, FailedLoadLeavesTheOpenPayrollAsItWas) {
    HostileFolder folder;
    const auto& dir = folder.Dir();
    const auto good = dir / "good.qdf";
    const PairBytes base = BuildPair(good, 2);
    Payroll p;
    p.LoadDataFiles(good);
    ASSERT_EQ(p.EntryCount(), 2);
    ASSERT_FALSE(p.Grids().current.Cell(2, kColGross).empty());
    const SetupRecord setup = p.Setup();
    const PayrollRegister reg = p.Register();
    const auto current = Cells(p.Grids().current), ytd = Cells(p.Grids().ytd), quarter = Cells(p.Grids().quarter);

    struct Case {
        const char* what;
        std::string data, reg;
    };
    std::string moreEntries = base.data;
    PutAt<std::int16_t>(moreEntries, kEntryCountAt, 3);
    const Case cases[] = {
        {"truncated register", base.data, base.reg.substr(0, 400)},
        {"truncated data file", base.data.substr(0, 300), base.reg},
        {"entry counts differ", moreEntries, base.reg},
        {"register of another program", base.data, std::string(base.reg.size(), 'x')},
    };
    for (const auto& c : cases) {
        const auto bad = dir / "bad.qdf";
        WriteBytes(bad, c.data);
        WriteBytes(dir / "bad.qrf", c.reg);
        EXPECT_EQ(ErrorOf([&] { p.LoadDataFiles(bad); }), kErrUnrecognizedFile) << c.what;
        EXPECT_EQ(p.DataFilePath(), good) << c.what;
        EXPECT_EQ(p.Setup(), setup) << c.what;
        EXPECT_EQ(p.Register(), reg) << c.what;
        EXPECT_EQ(Cells(p.Grids().current), current) << c.what;
        EXPECT_EQ(Cells(p.Grids().ytd), ytd) << c.what;
        EXPECT_EQ(Cells(p.Grids().quarter), quarter) << c.what;
    }
}

// The fault that fuzzing found: a money column holding INT64_MIN was negated while the
// registers were formatted, an overflow. Such a pair is refused, and the arithmetic
// stays defined even when such a value is in memory.
TEST(HostileValues, MostNegativeAmountIsRefusedAndNeverNegated) {
    HostileFolder folder;
    const auto& dir = folder.Dir();
    PairBytes pair = BuildPair(dir / "payroll.qdf", 1);
    PutAt(pair.reg, CurrentAt(0, kColGross), kInt64Min);
    WriteBytes(dir / "payroll.qrf", pair.reg);
    Payroll p;
    EXPECT_EQ(ErrorOf([&] { p.LoadDataFiles(dir / "payroll.qdf"); }), kErrUnrecognizedFile);
    EXPECT_EQ(ReadBytes(dir / "payroll.qrf"), pair.reg);

    PayrollRegister reg;
    reg.CurrentTable[0][kColGross] = Money::FromRaw(kInt64Min);
    reg.CurrentTable[0][kColDate] = Money::FromDollars(35880);
    reg.QuarterTable[0][0] = Money::FromRaw(kInt64Min);
    RegisterLayout layout;
    LayoutRegisterGrids(layout, {});
    const RegisterGrids grids = GridsOf(reg, layout, 1);
    EXPECT_EQ(grids.current.Cell(1, kColGross), "($922,337,203,685,477.58)");
    EXPECT_EQ(grids.quarter.Cell(2, 1), "($922,337,203,685,477.58)");
    EXPECT_EQ(FormatFixed4(Money::FromRaw(kInt64Min)), "-922337203685477.5808");
    EXPECT_EQ((-Money::FromRaw(kInt64Min)).Raw(), kInt64Max);
    EXPECT_EQ((Money::FromRaw(kInt64Min) - Money::FromRaw(1)).Raw(), -kInt64Max);
}

TEST(HostileValues, HoursBeyondWhatTheRegisterHoldsDoNotConvert) {
    HostileFolder folder;
    Payroll p;
    p.ApplySetupRecord(BaseSetup());
    p.SetDataFilePath(folder.Dir() / "payroll.qdf");
    p.ShowRegister();
    const std::string huge(400, '9');  // reads as an infinite double
    for (const std::string& hours : {huge, std::string("10000000001"), std::string("99999999999999999999")}) {
        for (bool overtime : {false, true}) {
            test::ScriptedPrompt prompt{Answer::Ok};
            PaymentEntry e{"03/27/98", overtime ? "40" : hours, overtime ? hours : "0", "", "1"};
            EXPECT_EQ(p.CalculateWithholding(e, prompt).error, kErrTypeMismatch) << hours;
            EXPECT_EQ(p.EntryCount(), 0);
            EXPECT_EQ(prompt.Texts(), std::vector<std::string>{kPreferencesMessage});
        }
    }
    EXPECT_FALSE(std::filesystem::exists(p.DataFilePath()));
    // A rate that makes ordinary hours overflow the register is refused the same way.
    ChangeSetup(p, [&](SetupRecord& s) { s.HourlyRate = kAmountLimit; });
    test::ScriptedPrompt prompt{Answer::Ok, Answer::Ok};
    EXPECT_EQ(p.CalculateWithholding({"03/27/98", "2", "0", "", "1"}, prompt).error, kErrTypeMismatch);
    ChangeSetup(p, [&](SetupRecord& s) {
        s.HourlyRate = Money::FromDollars(10);
        s.UcRate = 1e300;
    });
    EXPECT_EQ(p.CalculateWithholding({"03/27/98", "40", "0", "", "1"}, prompt).error, kErrTypeMismatch);
    EXPECT_EQ(p.EntryCount(), 0);
}

// The entry count is a 16-bit number: posting into a register that holds 32767 entries
// would make it negative, and the saved pair would never load again.
TEST(HostileValues, FullRegisterTakesNoFurtherEntry) {
    HostileFolder folder;
    Payroll p;
    p.ApplySetupRecord(BaseSetup());
    PayrollTestAccess::SetEntryCount(p, 32767);
    PayrollTestAccess::Tables(p).CurrentTable.assign(32767, {});
    PayrollTestAccess::Tables(p).YtdTable.assign(32767, {});
    for (auto& row : PayrollTestAccess::Tables(p).CurrentTable) row[kColDate] = Money::FromDollars(35880);
    for (auto& row : PayrollTestAccess::Tables(p).YtdTable) row[kColDate] = Money::FromDollars(35880);
    p.SetDataFilePath(folder.Dir() / "payroll.qdf");
    p.ShowRegister();
    test::ScriptedPrompt prompt{Answer::Ok};
    EXPECT_EQ(p.CalculateWithholding({"12/31/98", "40", "0", "", "1"}, prompt).status, Status::Failed);
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"unrecognized error 6!"});
    EXPECT_EQ(p.EntryCount(), 32767);
    EXPECT_FALSE(std::filesystem::exists(p.DataFilePath()));
}

// A hand-edited settings file can hold a rate no single-precision number reaches; it does
// not convert, so the working value stays as it was.
TEST(HostileValues, RateBeyondSinglePrecisionDoesNotConvert) {
    const std::string rates[] = {std::string(400, '9'), "1" + std::string(39, '0'), "-" + std::string(50, '9')};
    for (const std::string& rate : rates) {
        SettingsStore store;
        store.Set("AZ", "Tax Rate", rate);
        StateOptions options;
        options.AZ_TaxRate = 0.1f;
        LoadStateOptions(store, "Arizona", options);
        EXPECT_EQ(options.AZ_TaxRate, 0.1f) << rate;
    }
    SettingsStore store;
    store.Set("AZ", "Tax Rate", "0.29");
    StateOptions options;
    LoadStateOptions(store, "Arizona", options);
    EXPECT_EQ(options.AZ_TaxRate, 0.29f);
}

// ---------------------------------------------------------------------------------------
// Thousands of mutated pairs

class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : rng_(seed) {}

    std::uint64_t Next(std::uint64_t bound) { return bound == 0 ? 0 : rng_() % bound; }

    void Mutate(PairBytes& p) {
        const int ops = 1 + static_cast<int>(Next(3));
        for (int i = 0; i < ops; ++i) MutateOnce(p);
    }

private:
    void MutateOnce(PairBytes& p) {
        const int rows = std::max(p.entries, 1);  // an empty register still holds one entry
        std::string& bytes = Next(3) == 0 ? p.data : p.reg;
        const bool inData = &bytes == &p.data;
        switch (Next(9)) {
            case 0:  // a flipped bit
                if (!bytes.empty()) bytes[Next(bytes.size())] ^= static_cast<char>(1u << Next(8));
                break;
            case 1:  // cut short
                bytes.resize(Next(bytes.size() + 1));
                break;
            case 2: {  // bytes inserted
                std::string extra(1 + Next(24), '\0');
                for (char& c : extra) c = static_cast<char>(Next(256));
                bytes.insert(Next(bytes.size() + 1), extra);
                break;
            }
            case 3:  // bytes removed
                if (!bytes.empty()) bytes.erase(Next(bytes.size()), 1 + Next(16));
                break;
            case 4:
            case 5:  // an extreme amount, date or count in an 8-byte field
                PutAt(bytes, EightByteField(inData, p.entries), ExtremeInt64());
                break;
            case 6:  // an extreme 16-bit flag or count
                if (inData) {
                    PutAt(bytes, 460 + 2 * Next(48), ExtremeInt16());
                    if (Next(2) == 0) PutAt(bytes, kEntryCountAt, ExtremeInt16());
                } else {
                    PutAt(bytes, Next(2) == 0 ? 0 : CurrentAt(rows, 0), ExtremeInt16());
                }
                break;
            case 7:  // not a number, infinity and their kin in the floating-point fields
                if (inData) {
                    PutAt(bytes, kUcRateAt, ExtremeDouble());
                } else {
                    PutAt(bytes, TailAt(rows) + 8 + 4 * Next(2), ExtremeFloat());
                }
                break;
            case 8: {  // a table descriptor's count or bound
                const std::size_t descriptor = Next(2) == 0 ? 0 : CurrentAt(rows, 0);
                const std::uint32_t counts[] = {0, 1, 2, 18, 19, 0x7FFFFFFF, 0xFFFFFFFF,
                                                static_cast<std::uint32_t>(p.entries + 1)};
                if (!inData) PutAt(bytes, descriptor + 2 + 4 * Next(4), counts[Next(std::size(counts))]);
                break;
            }
        }
    }

    std::size_t EightByteField(bool inData, int n) {
        if (inData) {
            const std::size_t fields[] = {kOtherDeductionAt, kHourlyRateAt, kUcRateAt};
            return fields[Next(3)];
        }
        const int rows = std::max(n, 1);
        switch (Next(4)) {
            case 0: return CurrentAt(static_cast<int>(Next(rows)), static_cast<int>(Next(19)));
            case 1: return YtdAt(rows, static_cast<int>(Next(rows)), static_cast<int>(Next(18)));
            case 2: return QuarterAt(rows, static_cast<int>(Next(5)), static_cast<int>(Next(15)));
            default: return TailAt(rows) + (Next(2) == 0 ? 0 : 20);
        }
    }

    std::int64_t ExtremeInt64() {
        const std::int64_t values[] = {kInt64Min,
                                       kInt64Max,
                                       kInt64Min + 1,
                                       -1,
                                       1,
                                       kAmountLimit.Raw(),
                                       kAmountLimit.Raw() + 1,
                                       -kAmountLimit.Raw(),
                                       kTotalLimit.Raw() + 1,
                                       std::int64_t{kLastTwoDigitYearSerial} * 10000,
                                       std::int64_t{kFirstTwoDigitYearSerial - 1} * 10000,
                                       std::int64_t{36000} * 10000 + 5000,
                                       std::int64_t{1} << 62};
        return Next(4) == 0 ? static_cast<std::int64_t>(rng_()) : values[Next(std::size(values))];
    }

    std::int16_t ExtremeInt16() {
        const std::int16_t values[] = {-32768, 32767, -1, 0, 1, 2, 3, 5};
        return values[Next(std::size(values))];
    }

    double ExtremeDouble() {
        const double values[] = {kNaN, kInf, -kInf, std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::denorm_min(), -0.0, 1e10, -1e10, 3.4e38, 1e39};
        return values[Next(std::size(values))];
    }

    float ExtremeFloat() {
        const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::denorm_min(), -0.0f, 1e10f};
        return values[Next(std::size(values))];
    }

    std::mt19937_64 rng_;
};

// The totals of a register as saved: every YTD row and the quarter of the newest entry
// are the sums of the entries' amounts.
void ExpectTotalsAddUp(const PayrollRegister& reg, int n, int postedQuarter, const std::string& what) {
    // The sums of the check dates (column 8) add the leading numbers of dates as shown;
    // they carry no meaning and are left out.
    for (int c = kColGross; c <= kColSpare; ++c) {
        if (c == kColCheckDate) continue;
        Money sum;
        for (int e = 0; e < n; ++e) {
            sum += reg.CurrentTable[e][c];
            ASSERT_EQ(reg.YtdTable[e][c], sum) << what << " YTD row " << e << " column " << c;
        }
    }
    if (postedQuarter == 0) return;
    for (int c = kColGross; c <= kColNet; ++c) {
        if (c == kColCheckDate) continue;
        Money sum;
        for (int e = 0; e < n; ++e) {
            const Money date = reg.CurrentTable[e][kColDate];
            if (QuarterOf(static_cast<int>(date.Raw() / 10000)) == postedQuarter) sum += reg.CurrentTable[e][c];
        }
        ASSERT_EQ(reg.QuarterTable[postedQuarter - 1][c - 1], sum) << what << " quarter column " << c;
    }
}

// Every value of the loaded register through the formats the windows and printouts use.
std::size_t FormatEverything(const Payroll& p) {
    std::size_t length = 0;
    for (const auto& row : p.Register().CurrentTable) {
        for (Money m : row) {
            length += FormatAmount(m).size() + FormatTotal(m).size() + FormatHours(m).size() +
                      FormatWhole(m).size() + FormatDollars(m).size() + FormatFixed4(m).size();
        }
    }
    for (const auto& row : p.Register().YtdTable) {
        for (Money m : row) length += FormatAmount(m).size();
    }
    for (const auto& quarter : p.Register().QuarterTable) {
        for (Money m : quarter) length += FormatAmount(m).size() + FormatDollars(m).size();
    }
    length += FormatAmount(ToDouble(p.Register().TotalDeductions)).size();
    length += ShortestDecimal(p.Register().RegularHours).size() + ShortestDecimal(p.Setup().UcRate).size();
    return length;
}

TEST(HostileValues, MutatedPairsAreRefusedOrAddUp) {
    HostileFolder folder;
    const auto& dir = folder.Dir();
    const PairBytes bases[] = {BuildPair(dir / "none.qdf", 0), BuildPair(dir / "two.qdf", 2),
                               BuildPair(dir / "four.qdf", 4)};
    const auto file = dir / "mutated.qdf";
    const auto regFile = RegisterFilePath(file);
    Mutator mutator(19980615);
    int refused = 0, posted = 0, notPosted = 0, deleted = 0;
    constexpr int kCases = 3000;
    for (int i = 0; i < kCases; ++i) {
        PairBytes pair = bases[i % std::size(bases)];
        mutator.Mutate(pair);
        const std::string what = "case " + std::to_string(i);
        WriteBytes(file, pair.data);
        WriteBytes(regFile, pair.reg);

        Payroll p;
        const int error = ErrorOf([&] { p.LoadDataFiles(file); });
        if (error != 0) {
            ASSERT_EQ(error, kErrUnrecognizedFile) << what;
            ASSERT_EQ(ReadBytes(file), pair.data) << what;
            ASSERT_EQ(ReadBytes(regFile), pair.reg) << what;
            ++refused;
            continue;
        }
        const int n = p.EntryCount();
        ASSERT_GE(n, 0) << what;
        ASSERT_GT(FormatEverything(p), 0u) << what;

        if (i % 5 == 0 && n >= 1) {
            // Deleting the first entry leaves totals that add up and a pair that loads.
            GoOnPrompt prompt;
            ASSERT_TRUE(p.DeleteSelectedRows({1}, prompt)) << what;
            Payroll after;
            ASSERT_EQ(ErrorOf([&] { after.ReadDataFiles(file); }), 0) << what;
            ASSERT_EQ(after.EntryCount(), n - 1) << what;
            ExpectTotalsAddUp(after.Register(), n - 1, 0, what);
            if (HasFatalFailure()) return;
            ++deleted;
            continue;
        }

        GoOnPrompt prompt;
        const std::string date = PostingDate(p);
        const CalcResult outcome = p.CalculateWithholding({date, "40", "2", "", "1234"}, prompt);
        ASSERT_NE(outcome.status, Status::NotSaved) << what;
        if (!outcome) {
            ASSERT_EQ(p.EntryCount(), n) << what;
            ASSERT_EQ(ReadBytes(file), pair.data) << what;
            ASSERT_EQ(ReadBytes(regFile), pair.reg) << what;
            ++notPosted;
            continue;
        }
        Payroll after;
        ASSERT_EQ(ErrorOf([&] { after.ReadDataFiles(file); }), 0) << what;
        ASSERT_EQ(after.EntryCount(), n + 1) << what;
        ExpectTotalsAddUp(after.Register(), n + 1, QuarterOf(*ParseDate(date)), what);
        if (HasFatalFailure()) return;
        ++posted;
    }
    // The mutations reach every path: refusals, postings, deletions and calculations
    // that ended without posting (a missing name, a rate that does not fit).
    EXPECT_GT(refused, kCases / 10);
    EXPECT_GT(posted, kCases / 10);
    EXPECT_GT(deleted, kCases / 50);
    EXPECT_GT(notPosted, 0);
}

}  // namespace
}  // namespace quillary
