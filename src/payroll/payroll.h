#pragma once
// The payroll of the open data file pair while the program runs: the set-up record,
// the typed register with the layout of its grids, the state options, and the commands
// that change them. The windows show its grids and call its commands; questions go
// through a Prompt.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "withholding/calc_context.h"
#include "core/error.h"
#include "core/pair_lock.h"
#include "core/payroll_register.h"
#include "core/prompt.h"
#include "core/register_entries.h"
#include "core/register_grids.h"
#include "core/setup_record.h"
#include "settings/state_options.h"
#include "payroll/journal_recorder.h"

namespace quillary {

class FileOps;
class Payroll;
class PayrollTestAccess;
struct ManualEntry;
struct ManualRefusal;

// What a changing method of the payroll changed; listeners get the union of one call's.
enum class PayrollChange : unsigned {
    None = 0,
    Register = 1u << 0,  // rows, totals or grids
    Setup = 1u << 1,     // the set-up record
    Options = 1u << 2,   // the state options
    File = 1u << 3,      // the open pair, its path, or whether the files hold what is shown
};
constexpr PayrollChange operator|(PayrollChange a, PayrollChange b) {
    return static_cast<PayrollChange>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool Has(PayrollChange set, PayrollChange one) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(one)) != 0;
}
// Told after the change, on the caller's thread; it must not throw.
using PayrollListener = std::function<void(PayrollChange)>;

// What the register window's entry boxes hold when Calculate is chosen.
struct PaymentEntry {
    std::string payPeriod;      // "mm/dd/yy"; empty or "__/__/__" when nothing was typed
    std::string regularHours;
    std::string overtimeHours = "0";
    std::string checkDate;      // empty or "__/__/__" when none
    std::string checkNumber;    // "Cash" when Cash is chosen
    bool cash = false;
    // This period's hourly rate when it is not the set-up's (an agreed net pay); the
    // set-up record keeps its own rate either way.
    std::optional<Money> hourlyRate = std::nullopt;
};

// Why Calculate ended without posting. A posting is Done, or NotSaved when the save was
// given up; a failure names its error (13: the hours or the state options do not read,
// 6: the register is full, 3197: the pair changed on disk and was reloaded instead).
enum class CalcStop {
    None,
    SetupIncomplete,  // the set-up window must be shown; nothing asked
    NoDate,           // the pay-period box is empty; nothing shown
    InvalidDate,      // "Please enter a valid date!" was shown
    ZeroHours,        // the zero-hours question was answered No
    OtherYear,        // the date is of another year than the register's
    DuplicateDate,    // the duplicate-date question was answered No
};
using CalcResult = Result<CalcStop>;


class Payroll {
public:
    Payroll();

    // The last write of the pair was given up (or refused): the files do not hold what
    // the payroll holds, and the next write of any kind writes the whole pair.
    bool SaveGivenUp() const { return saveGivenUp_; }
    const std::filesystem::path& DataFilePath() const { return dataFilePath; }

    int EntryCount() const { return setup.EntryCount; }
    const SetupRecord& Setup() const { return setup; }
    // The register's tables, and the headings, widths and caption of the grids they are
    // shown in.
    const PayrollRegister& Register() const { return reg; }
    const RegisterLayout& Layout() const { return layout; }
    const StateOptions& Options() const { return options; }
    // The amounts of the pay period being posted (zero between postings).
    const PayPeriodAmounts& Amounts() const { return amounts; }
    // The kind the next posting records (paid by check unless a manual entry is posted).
    int PaymentKind() const { return paymentKind; }
    // The last CheckSetupComplete found the set-up incomplete.
    bool SetupIncomplete() const { return setupIncomplete; }

    // Each changing method tells the listeners once, after it is done, what it changed;
    // a refused or failed call that changed nothing tells no one. A copy of a payroll
    // has no listeners.
    int AddListener(PayrollListener listener);
    void RemoveListener(int id);

    // Collects what the changing calls made while the outermost batch lives and tells the
    // listeners once when it ends (also when it ends by an exception, for what did
    // change). Every changing method opens one; a caller whose command makes several
    // calls opens one around them, so that its listeners hear the command once. A file
    // named and put back again (a failed open) is no change.
    class ChangeBatch {
    public:
        explicit ChangeBatch(Payroll& payroll);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        Payroll& payroll_;
        std::filesystem::path path_;
        bool saveGivenUp_;
    };

    // Names the pair the next load or save uses, without reading or writing it (a first
    // set-up's file, one about to be opened, or none); the lock held stays until another
    // pair is read or written.
    void SetDataFilePath(const std::filesystem::path& path);

    // The register's texts as the grids show them, made from the tables when read.
    RegisterGrids Grids() const { return GridsOf(reg, layout, setup.EntryCount, tally_.quarterShown); }
    // Which quarter rows of the quarterly grid show figures now.
    const QuarterRowsShown& QuarterRowsShownNow() const { return tally_.quarterShown; }
    // Entry e (1 to n) with the values its cells show; a zero row below the entries.
    PayrollRegister::CurrentRow ShownEntry(int entry) const {
        return quillary::ShownEntry(reg, setup.EntryCount, entry, tally_);
    }
    // Lays the grids out afresh over the register tables; the next change takes the
    // values they show, as a reload would.
    // afterOpen: the caption a file just opened shows.
    void ShowRegister(bool afterOpen = false);
    // The tables take the values the grids show now (what a reload would read).
    void StoreShownRegister();

    // Replaces the payroll with the pair at path and holds the pair's writer lock until
    // another pair is opened or the payroll ends; nothing changes when the load fails
    // (QuillaryError with the program's error number; 55 names who holds the pair).
    void LoadDataFiles(const std::filesystem::path& path);
    // Reads the pair without its lock, to look at it; a later save takes the lock and
    // still refuses a pair changed since this read.
    void ReadDataFiles(const std::filesystem::path& path);
    // Writes both files as one commit, under the writer lock (taken first when the
    // payroll does not hold it yet); raises QuillaryError. A pair that changed on disk
    // since it was read or written here is refused (kErrChangedOnDisk) and left alone.
    void SaveDataFiles();
    // Writes the files, asking through the error table while the user says retry.
    // NotSaved when the user gave up (SaveGivenUp then says so). A pair changed on disk
    // is never written over: the user is asked whether to reload it, and a reload that
    // replaced what was shown is Failed (kErrChangedOnDisk).
    CommandResult SaveDataFilesReporting(Prompt& prompt);

    // A changed set-up record from the set-up window or the wizard: the payroll keeps its
    // own entry count. Kept in memory; the pair is written whole by SaveDataFilesReporting.
    void ApplySetupRecord(const SetupRecord& record);
    void ApplyStateOptions(const StateOptions& stateOptions);
    // A blank record and an empty register, for a first set-up that is not yet saved
    // anywhere; the open pair (if any) stays the one the next save writes.
    void StartBlank();
    // New: replaces the pair at path by a blank one (old files stay when that fails),
    // then opens it; raises QuillaryError.
    void NewFile(const std::filesystem::path& path);
    // Save As: writes the pair under path and makes it the open pair; on failure the
    // open pair stays the one it was. Raises QuillaryError.
    void SaveAs(const std::filesystem::path& path);
    // Forgets the open pair (and lets go of its lock); the payroll's content stays.
    void CloseFile();
    // Writes the backup of the open pair there, keeping an earlier backup that holds
    // more entries or is of another pair as an older generation (payroll/backup.h);
    // raises QuillaryError.
    void WriteBackup(const std::filesystem::path& backupDataFile) const;
    // Makes a pair at path with the record (no entries) under the pair's lock, and opens
    // it. Raises QuillaryError 3204 when either file is there already, leaving it alone.
    void CreateDataFiles(const std::filesystem::path& path, const SetupRecord& record);
    // Puts the backup pair in the place of the pair at path and opens it: under that
    // pair's lock, after keeping its files beside it (KeepDamagedPair), as one commit.
    // Returns the names of the copies kept. Raises QuillaryError naming the file that
    // failed (the backup that does not read, a copy that cannot be made, the pair that
    // cannot be written); the pair at path is then as it was, and so is every copy kept
    // of it before.
    std::vector<std::filesystem::path> RestoreBackup(const std::filesystem::path& path,
                                                     const std::filesystem::path& backupDataFile);
    // The file-system calls of this payroll's commits (a test's failing ones); the real
    // calls when none are given.
    void UseFileOps(FileOps& ops) { fileOps_ = &ops; }

    // The journal beside the pair: which program writes its records ("desktop" or
    // "tool"), and what the user must be told about it once (empty when nothing).
    void SetJournalProgram(std::string program) { journal_.SetProgram(std::move(program)); }
    std::string TakeJournalNotice() { return journal_.TakeNotice(); }

    // The employee's name, the state and the hourly rate must be there.
    bool CheckSetupComplete();

    // The Calculate command.
    CalcResult CalculateWithholding(const PaymentEntry& entry, Prompt& prompt);

    // Deletes the given current-grid rows (1 to n) after the warning question; Refused
    // when none was chosen or the user cancelled.
    CommandResult DeleteSelectedRows(std::vector<int> rows, Prompt& prompt);

    // The set-up record with the program's version in its tag, the register's tables
    // taken from the grids, written as one commit (leaving the program); raises QuillaryError.
    void SaveForLeaving();

private:
    // The engine's own helpers that post through the steps below.
    friend Result<ManualRefusal> PostManualEntry(Payroll& payroll, const ManualEntry& entry, Prompt& prompt);
    friend CalcResult CalculateWithholdingAtRate(Payroll& payroll, const PaymentEntry& entry, Money rate,
                                                  bool storeRate, Prompt& prompt);
    friend class PayrollTestAccess;  // tests' and benchmarks' register builders
    friend class JournalCauseScope;

    // Steps of a posting, shared with manual entries and deletions.
    bool CheckTransactionYear(Prompt& prompt);
    bool CheckDuplicateDate(Prompt& prompt);
    // What a command that changed the payroll ended as, from its save: Done, NotSaved
    // when the user gave up, Failed when a reload replaced the change.
    CommandResult SavedChange(CommandResult saved) const;
    // Posts the calculated period as entry EntryCount() (counted already): its figures,
    // the check date typed with it (kept for the next period), and its rows.
    void PostPeriod(const PaymentEntry& entry, const PayPeriodAmounts& figures, float regularHours,
                    float overtimeHours);
    // Posts entry EntryCount() from the period's amounts: its row, its year-to-date row
    // and its quarter's total.
    void PostCurrentRow(const PaymentEntry& entry, float regularHours, float overtimeHours);
    void ResetPeriodAmounts();

    void Changed(PayrollChange change) { pending_ = pending_ | change; }

    // Writes the pair under the lock, checking that the files are still those read.
    void CommitPair();
    // Writes the pair through the pair commit, its journal record appended before the commit decides.
    // kept: the rows of table known to be as the pair last read or written holds them.
    void WriteJournalled(const std::filesystem::path& path, const SetupRecord& record, const PayrollRegister& table,
                         const JournalCause& cause, RegisterRowsKept kept = {});
    // Writes a whole pair at path in place of the one there and opens it, taking the lock
    // (given, unless held already). A failure that left the old pair as it was is raised
    // after oldPairStands, with the open pair unchanged; one that decided the new pair
    // opens it first.
    void ReplacePairAndOpen(const std::filesystem::path& path, const SetupRecord& record,
                            const PayrollRegister& table, const JournalCause& cause, bool held, PairWriterLock& lock,
                            const std::function<void()>& oldPairStands = {});

    JournalRecorder journal_;
    JournalCause cause_;  // what the commits of the running command are

    RegisterTally tally_;
    float regularHours_ = 0.0f;
    float overtimeHours_ = 0.0f;
    bool saveGivenUp_ = false;
    // A copy of a payroll (a benchmark's or a test's base) holds no lock: it takes the
    // pair's lock when it first writes.
    struct LockSlot : PairWriterLock {
        LockSlot() = default;
        LockSlot(const LockSlot&) : PairWriterLock() {}
        LockSlot(LockSlot&&) noexcept = default;
        LockSlot& operator=(const LockSlot&) {
            PairWriterLock::operator=(PairWriterLock{});
            return *this;
        }
        LockSlot& operator=(LockSlot&&) noexcept = default;
        LockSlot& operator=(PairWriterLock&& lock) noexcept {
            PairWriterLock::operator=(std::move(lock));
            return *this;
        }
    };
    LockSlot lock_;
    // What the files were when this payroll last read or wrote them; empty when it never did.
    std::optional<PairIdentity> onDisk_;
    std::filesystem::path onDiskPath_;
    FileOps* fileOps_ = nullptr;

    PayrollRegister reg;
    RegisterLayout layout;
    SetupRecord setup;
    StateOptions options;
    std::filesystem::path dataFilePath;

    // Working values kept between calculations.
    PayPeriodAmounts amounts;
    std::string payPeriodText;
    std::string checkDateText;  // kept from one posting to the next
    int paymentKind = kPaidByCheck;
    bool advanceEicOverpayment = false;
    bool setupIncomplete = false;
    bool lastEicDialogShown = false;

    // Listeners belong to the payroll they were added to: a copy starts with none.
    struct ListenerSlot {
        ListenerSlot() = default;
        ListenerSlot(const ListenerSlot&) {}
        ListenerSlot& operator=(const ListenerSlot&) { return *this; }
        std::vector<std::pair<int, PayrollListener>> listeners;
        int nextId = 1;
    };
    ListenerSlot listeners_;
    PayrollChange pending_ = PayrollChange::None;
    int batchDepth_ = 0;
};

// Names what the commits made inside its life are, for the journal; an outer scope's
// cause stands (a payment brought back is posted through the manual entry).
class JournalCauseScope {
public:
    JournalCauseScope(Payroll& payroll, JournalCause cause);
    ~JournalCauseScope();
    JournalCauseScope(const JournalCauseScope&) = delete;
    JournalCauseScope& operator=(const JournalCauseScope&) = delete;

private:
    Payroll& payroll_;
    bool owner_;
};

// The local columns of the registers: New York's residence options choose New York City
// and Yonkers; every other state shows one "Local" column.
LocalTaxColumns LocalTaxColumnsFor(std::string_view stateName, const StateOptions& options);

// True when the entry box shows no date at all ("__/__/__" or blanks).
bool IsEmptyDateBox(std::string_view text);

}  // namespace quillary
