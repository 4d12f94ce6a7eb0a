// Throughput of the pay-period calculation, and the cost of posting and saving a
// period into registers of a typical and of a very long year.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/journal.h"
#include "core/pair_commit.h"
#include "payroll/gross_up.h"
#include "payroll/journal_recorder.h"
#include "payroll/pay_period.h"
#include "payroll/payroll.h"
#include "settings/settings_store.h"
#include "settings/state_options.h"
#include "withholding/state_names.h"
#include "../tests/support/payroll_test_access.h"

// Every allocation of the process is counted, so that a benchmark can say how many its
// loop made.
namespace {
std::atomic<std::int64_t> allocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace quillary {
namespace {

struct StateCase {
    SetupRecord setup;
    StateOptions options;
};

// Options that send every state down its main path.
SettingsStore MixedOptions() {
    SettingsStore s;
    s.Set("CA", "Single Filing Status", "True");
    s.Set("CA", "Use Ca Frm", "True");
    s.Set("CA", "Ca Reg. Allowances", "1");
    s.Set("AZ", "Tax Rate", "0.2");
    s.Set("Al", "S Exemption", "True");
    s.Set("AR", "Single Claiming Self", "True");
    s.Set("CT", "Filing Status", "A");
    s.Set("Del", "Single Status", "True");
    s.Set("DC", "Residency", "1");
    s.Set("DC", "Exemptions", "1");
    s.Set("DC", "Filing Status", "True");
    s.Set("Ga", "Single", "True");
    s.Set("Ga", "Allowances", "1");
    s.Set("HI", "Single", "True");
    s.Set("HI", "Allowances", "1");
    s.Set("ID", "Idaho Tax Tables", "True");
    s.Set("IL", "IL Exemptions", "1");
    s.Set("IN", "In Exemptions", "1");
    s.Set("IA", "IA Exemptions", "1");
    s.Set("KY", "KY Exemptions", "1");
    s.Set("LA", "Single", "True");
    s.Set("LA", "Exemptions", "1");
    s.Set("LA", "Dependents", "0");
    s.Set("ME", "Single", "True");
    s.Set("MD", "Maryland Residency", "Baltimore City");
    s.Set("MD", "MD Exemptions", "1");
    s.Set("MA", "MA Exemptions", "1");
    s.Set("MI", "MI Exemptions", "1");
    s.Set("MI", "MI Special Exemptions", "0");
    s.Set("MS", "MS Single", "True");
    s.Set("MS", "Exemption Amount", "6000");
    s.Set("Mo", "Mo Exemptions", "1");
    s.Set("NJ", "Single", "True");
    s.Set("NJ", "Use Fed Form", "True");
    s.Set("NY", "EmployerNYCResidence", "True");
    s.Set("NY", "NannyNYCResidence", "True");
    s.Set("NY", "StateAllowances", "1");
    s.Set("NC", "Single", "True");
    s.Set("NC", "NC Allowances", "1");
    s.Set("OH", "OH Exemptions", "1");
    s.Set("OK", "Single", "True");
    s.Set("PA", "Phila Res", "1");
    s.Set("VA", "VA Exemptions", "1");
    s.Set("WV", "WV Allowances", "1");
    s.Set("WI", "Single Filing Status", "True");
    s.Set("WI", "Use Fed Frm", "True");
    return s;
}

std::vector<StateCase> AllStates() {
    const SettingsStore store = MixedOptions();
    std::vector<StateCase> cases;
    int k = 0;
    for (std::string_view name : kStateNames) {
        StateCase c;
        c.setup.StateName = std::string(name);
        c.setup.WithholdFederal = true;
        c.setup.WithholdState = true;
        c.setup.AdvanceEic = k % 3 == 0;
        c.setup.EicSingleOrOneFiled = true;
        c.setup.FederalAllowances = static_cast<std::int16_t>(k % 4);
        c.setup.FederalSingle = k % 2 == 0;
        c.setup.FederalMarried = k % 2 == 1;
        c.setup.PaysWeekly = k % 2 == 0;
        c.setup.PaysBiweekly = k % 2 == 1;
        c.setup.HourlyRate = Money::FromCents(725 + 100 * (k % 9));
        c.setup.UcRate = 0.005;
        LoadStateOptions(store, c.setup.StateName, c.options);
        cases.push_back(std::move(c));
        ++k;
    }
    return cases;
}

class NoQuestions : public Prompt {
public:
    Answer Show(const MessageRequest& r) override {
        return r.buttons == Buttons::YesNo ? Answer::Yes : Answer::Cancel;
    }
    std::optional<bool> AskEicOverpayment() override { return true; }
};

void BM_CalculatePayPeriod(benchmark::State& state) {
    const std::vector<StateCase> cases = AllStates();
    // Texts with their lengths, as a box hands them over.
    const std::string_view hours[] = {"40", "37.5", "80", "25"};
    std::size_t i = 0;
    NoQuestions prompt;
    const std::int64_t allocationsBefore = allocations.load();
    for (auto _ : state) {
        const StateCase& c = cases[i % cases.size()];
        CalcContext ctx(c.setup, c.options);
        ctx.regularHoursText = hours[i % 4];
        ctx.overtimeHoursText = (i & 1) ? std::string_view("5") : std::string_view("0");
        ctx.entry = 10;
        ctx.ytdGrossCell = 4000.0;
        ctx.prompt = &prompt;
        ComputePayPeriod(ctx);
        benchmark::DoNotOptimize(ctx.amounts.NetPay);
        ++i;
    }
    state.counters["allocations_per_calculation"] =
        static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel("target: at least 10,000,000 calculations per second, no allocation");
}
BENCHMARK(BM_CalculatePayPeriod);

// A register of n - 1 entries of 1998, built through the same posting steps.
Payroll RegisterWith(int entries, const std::filesystem::path& file) {
    Payroll p;
    SetupRecord setup;
    setup.Particulars[kEmployeeName] = "Chris Nanny";
    setup.StateName = "Illinois";
    setup.WithholdState = true;
    setup.WithholdFederal = true;
    setup.PaysWeekly = true;
    setup.HourlyRate = Money::FromCents(1000);
    p.ApplySetupRecord(setup);
    StateOptions options;
    options.IL_Exemptions = "1";
    p.ApplyStateOptions(options);
    p.SetDataFilePath(file);
    p.ShowRegister();
    const int first = *ParseDate("01/02/98");
    for (int e = 1; e <= entries; ++e) {
        PayrollTestAccess::Row row;
        row.payPeriod = FormatDateLong(first + (e - 1) % 360);
        row.amounts.Gross = Money::FromCents(40000 + e % 7);
        row.amounts.SocialSecurity = Money::FromCents(2480);
        row.amounts.Medicare = Money::FromCents(580);
        row.amounts.NetPay = Money::FromCents(33000);
        row.entry.checkNumber = std::to_string(100 + e);
        row.regularHours = 40.0f;
        PayrollTestAccess::AddRow(p, row);
    }
    return p;
}

void FlushFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) std::abort();
    ::close(fd);
}

// A folder holding the pair a posting finds: n - 1 entries saved with their journal, kept
// aside so that every iteration starts from the same files. The posting and its floor
// start alike: the files put back and flushed, then read by a payroll that holds the
// pair's lock, all untimed; the payroll is let go untimed too.
class PostingFolder {
public:
    PostingFolder(int n, const char* folder)
        : dir_(std::filesystem::temp_directory_path() / folder), file_(dir_ / "bench.qdf"), kept_(dir_ / "kept") {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(kept_);
        Payroll base = RegisterWith(n - 1, file_);
        base.SaveDataFiles();
        base.CloseFile();
        options_ = base.Options();
        for (const char* name : kNames) std::filesystem::copy_file(dir_ / name, kept_ / name);
    }
    ~PostingFolder() { std::filesystem::remove_all(dir_); }
    PostingFolder(const PostingFolder&) = delete;
    PostingFolder& operator=(const PostingFolder&) = delete;

    // Puts the kept files back and opens them in payroll.
    void Open(std::optional<Payroll>& payroll) const {
        payroll.reset();
        // Flushed, as a posting finds its files: on the disk since their last save. Left
        // unflushed, the timed flushes would write the copies out too.
        for (const char* name : kNames) {
            std::filesystem::copy_file(kept_ / name, dir_ / name, std::filesystem::copy_options::overwrite_existing);
            FlushFile(dir_ / name);
        }
        FlushFile(dir_);
        payroll.emplace();
        payroll->LoadDataFiles(file_);
        payroll->ApplyStateOptions(options_);
    }
    const std::filesystem::path& Dir() const { return dir_; }
    const std::filesystem::path& File() const { return file_; }

private:
    static constexpr const char* kNames[] = {"bench.qdf", "bench.qrf", "bench.qjl"};
    std::filesystem::path dir_, file_, kept_;
    StateOptions options_;
};

void BM_PostAndSave(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const PostingFolder folder(n, "quillary-bench");
    NoQuestions prompt;
    PaymentEntry entry;
    entry.payPeriod = "12/31/98";
    entry.regularHours = "40";
    entry.overtimeHours = "2";
    entry.checkDate = "12/31/98";
    entry.checkNumber = "5001";
    std::optional<Payroll> p;
    for (auto _ : state) {
        state.PauseTiming();
        folder.Open(p);
        state.ResumeTiming();
        if (!p->CalculateWithholding(entry, prompt)) state.SkipWithError("not posted");
        benchmark::DoNotOptimize(p->Register().CurrentTable.size());
    }
    p.reset();
    // The bytes of the pair each posting writes, as BM_WritePairFloor counts them.
    const std::int64_t pairBytes = static_cast<std::int64_t>(std::filesystem::file_size(folder.File()) +
                                                             std::filesystem::file_size(RegisterFilePath(folder.File())));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * pairBytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel(n <= 53 ? "target: wall within 1.5x BM_WritePairFloor/53"
                           : "target: CPU at most 2 ms, wall within 1.2x BM_WritePairFloor/5000");
}
// The CPU time is the whole process's, so that work any thread of it does is counted.
BENCHMARK(BM_PostAndSave)->Arg(53)->Arg(5000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The journal's part of BM_PostAndSave: the record of one posting worked out against the
// register before it (the rows that changed and the entry's typed values), written as one
// line, appended and flushed. Successive records go forth and back between the register
// with and without the new entry, each a posting's worth of change.
void BM_JournalPosting(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillary-bench-journal";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "journal.qdf";
    const Payroll states[2] = {RegisterWith(n - 1, file), RegisterWith(n, file)};
    std::string bytes[2][2];
    FilePairChecksum sums[2];
    for (int i = 0; i < 2; ++i) {
        bytes[i][0] = EncodeSetupRecord(states[i].Setup());
        bytes[i][1] = EncodeRegister(states[i].Register());
        sums[i] = ChecksumOfFilePair(bytes[i][0], bytes[i][1]);
    }
    JournalRecorder recorder;
    auto record = [&](int i) {
        recorder.BeforeDecision(file, JournalCause{"post"}, states[i].Setup(), states[i].Register(),
                                states[i].Options(), bytes[i][0], bytes[i][1], sums[i]);
        recorder.Decided();
    };
    record(0);  // the journal's first record: the whole pair
    int next = 1;
    for (auto _ : state) {
        record(next);
        next = 1 - next;
    }
    if (!recorder.TakeNotice().empty()) state.SkipWithError("the journal could not be written");
    state.counters["journal_bytes"] = static_cast<double>(std::filesystem::file_size(JournalFilePath(file)));
    state.SetLabel("target: one small append and its fsync; compare BM_PostAndSave");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_JournalPosting)->Arg(53)->Arg(5000)->Unit(benchmark::kMillisecond);

// An agreed net pay: the whole-cent rate that pays it, over every state, with the
// calculations each search ran.
void BM_GrossUp(benchmark::State& state) {
    const std::vector<StateCase> cases = AllStates();
    const char* hours[] = {"40", "37.5", "80", "12"};
    const std::int64_t nets[] = {25000, 50000, 61234, 120000, 9950};
    std::size_t i = 0;
    int most = 0;
    std::int64_t total = 0;
    std::int64_t refused = 0;
    for (auto _ : state) {
        const StateCase& c = cases[i % cases.size()];
        GrossUpInputs in;
        in.setup = c.setup;
        in.options = c.options;
        in.entry = 10;
        in.ytdGrossCell = 4000.0;
        in.regularHours = hours[i % 4];
        in.overtimeHours = (i & 1) ? "5" : "0";
        in.wantedNet = Money::FromCents(nets[i % 5]);
        const GrossUpResult r = FindAgreedNetRate(in);
        benchmark::DoNotOptimize(r.rate);
        most = std::max(most, r.calculations);
        total += r.calculations;
        refused += r.found ? 0 : 1;
        ++i;
    }
    if (most > kGrossUpCalculationLimit) state.SkipWithError("a gross-up ran more than 100 calculations");
    state.counters["calculations_max"] = most;
    state.counters["refused"] = static_cast<double>(refused);
    state.counters["calculations_mean"] = static_cast<double>(total) / static_cast<double>(std::max<std::size_t>(i, 1));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel("target: at most 100 calculations per gross-up");
}
BENCHMARK(BM_GrossUp);

// One file of a commit as the pair commit writes it: a temporary beside it, written
// whole and flushed.
std::string WriteFlushed(const std::filesystem::path& dir, const char* name, const std::string& bytes) {
    std::string path = (dir / name).string() + ".XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
        std::abort();
    }
    ::close(fd);
    return path;
}

// The floor under BM_PostAndSave: the bytes a posting writes, as two files written,
// flushed and renamed over the pair with a commit record and the folder flushed as often
// as the pair commit does it, and nothing else: no calculation, no encoding, no hashing,
// no recovery, no journal. Each iteration starts as a posting does (the pair put back and
// read, untimed): how long the disk takes to flush depends on what ran before, and a
// floor written back to back in a loop flushes faster than any posting can.
void BM_WritePairFloor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const PostingFolder folder(n, "quillary-bench-floor");
    const std::filesystem::path& dir = folder.Dir();
    const Payroll sized = RegisterWith(n, folder.File());
    const std::string data = EncodeSetupRecord(sized.Setup()), reg = EncodeRegister(sized.Register());
    const std::string record(4 * 80, 'r');
    const std::string dataFile = folder.File().string(), regFile = RegisterFilePath(folder.File()).string(),
                      recordFile = (dir / ".bench.qdf-commit").string();
    std::optional<Payroll> p;
    for (auto _ : state) {
        state.PauseTiming();
        folder.Open(p);
        state.ResumeTiming();
        const int folderFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const std::string t1 = WriteFlushed(dir, ".bench.qdf", data);
        const std::string t2 = WriteFlushed(dir, ".bench.qrf", reg);
        const std::string t3 = WriteFlushed(dir, ".bench.qdf-commit", record);
        ::rename(t3.c_str(), recordFile.c_str());
        ::fsync(folderFd);
        ::rename(t1.c_str(), dataFile.c_str());
        ::rename(t2.c_str(), regFile.c_str());
        ::fsync(folderFd);
        ::unlink(recordFile.c_str());
        ::fsync(folderFd);
        ::close(folderFd);
    }
    p.reset();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(data.size() + reg.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_WritePairFloor)->Arg(53)->Arg(5000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace quillary

BENCHMARK_MAIN();
