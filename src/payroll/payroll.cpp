#include "payroll/payroll.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/convert.h"
#include "core/data_files.h"
#include "core/dates.h"
#include "core/error.h"
#include "core/error_report.h"
#include "core/file_ops.h"
#include "core/format.h"
#include "payroll/backup.h"
#include "payroll/pay_period.h"
#include "payroll/zero_hours.h"
#include "settings/startup_settings.h"

namespace quillary {

LocalTaxColumns LocalTaxColumnsFor(std::string_view stateName, const StateOptions& o) {
    if (TrimBlanks(stateName) != "New York") return {};
    return {o.NY_EmployerNYCResidence || o.NY_NannyNYCResidence,
            o.NY_EmployerYonkersResidence || o.NY_NannyYonkersResidence};
}

bool IsEmptyDateBox(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '_' || c == '/' || c == ' '; });
}

Payroll::Payroll() { ShowRegister(); }

JournalCauseScope::JournalCauseScope(Payroll& payroll, JournalCause cause)
    : payroll_(payroll), owner_(payroll.cause_.change == "save") {
    if (owner_) payroll_.cause_ = std::move(cause);
}

JournalCauseScope::~JournalCauseScope() {
    if (owner_) payroll_.cause_ = JournalCause{};
}

Payroll::ChangeBatch::ChangeBatch(Payroll& payroll)
    : payroll_(payroll), path_(payroll.dataFilePath), saveGivenUp_(payroll.saveGivenUp_) {
    ++payroll_.batchDepth_;
}

Payroll::ChangeBatch::~ChangeBatch() {
    if (--payroll_.batchDepth_ > 0) return;
    const bool sameFile = payroll_.dataFilePath == path_ && payroll_.saveGivenUp_ == saveGivenUp_;
    if (!sameFile) payroll_.Changed(PayrollChange::File);
    PayrollChange change = std::exchange(payroll_.pending_, PayrollChange::None);
    if (change == PayrollChange::File && sameFile) change = PayrollChange::None;
    if (change == PayrollChange::None) return;
    // A listener may add or remove listeners while it is told.
    const auto listeners = payroll_.listeners_.listeners;
    for (const auto& [id, listener] : listeners) listener(change);
}

int Payroll::AddListener(PayrollListener listener) {
    const int id = listeners_.nextId++;
    listeners_.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Payroll::RemoveListener(int id) {
    std::erase_if(listeners_.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Payroll::SetDataFilePath(const std::filesystem::path& path) {
    ChangeBatch batch(*this);
    if (path == dataFilePath) return;
    dataFilePath = path;
    Changed(PayrollChange::File);
}

void Payroll::SaveForLeaving() {
    ChangeBatch batch(*this);
    StoreShownRegister();
    if (setup.RecordTag != kProgramVersion) {
        setup.RecordTag = kProgramVersion;
        Changed(PayrollChange::Setup);
    }
    SaveDataFiles();
}

void Payroll::ShowRegister(bool afterOpen) {
    ChangeBatch batch(*this);
    Changed(PayrollChange::Register);
    layout = RegisterLayout{};
    LayoutRegisterGrids(layout, LocalTaxColumnsFor(setup.StateName, options));
    SetCaption(layout, setup.Particulars[kEmployeeName], afterOpen);
    tally_.settled = false;
    tally_.quarterShown.fill(setup.EntryCount > 0);
}

void Payroll::StoreShownRegister() { SettleRegister(reg, setup.EntryCount, tally_); }

void Payroll::LoadDataFiles(const std::filesystem::path& path) {
    ChangeBatch batch(*this);
    // The pair is locked before it is read, so that what is read is what no one else
    // changes; a pair this payroll holds already keeps its lock. A failed load leaves
    // the payroll, its file and its lock as they were.
    const bool held = lock_.Holds(path);
    PairWriterLock lock = held ? PairWriterLock{} : LockPairForWriting(path);
    ReadDataFiles(path);
    if (!held) lock_ = std::move(lock);
    journal_.Reconcile(path);
}

void Payroll::ReadDataFiles(const std::filesystem::path& path) {
    ChangeBatch batch(*this);
    DataFilePair pair = quillary::LoadDataFiles(path);
    // Taken after the load: a recovery of an interrupted commit may have renamed files.
    const PairIdentity identity = IdentifyPair(path);
    setup = std::move(pair.setup);
    reg = std::move(pair.reg);
    if (!lock_.Holds(path)) lock_ = PairWriterLock{};
    dataFilePath = path;
    onDisk_ = identity;
    onDiskPath_ = path;
    saveGivenUp_ = false;
    journal_.PairRead(path, setup, reg);
    ShowRegister();
    MarkRegisterRecorded(reg, tally_);
    // The read has the rows at hand: a register that shows as it is stored (what this
    // program writes) is settled now, so that its first change costs what it changes.
    SettleUnchanged(reg, setup.EntryCount, tally_);
    Changed(PayrollChange::Register | PayrollChange::Setup | PayrollChange::File);
}

void Payroll::CommitPair() {
    saveGivenUp_ = true;  // until the files hold what the payroll holds
    if (!lock_.Holds(dataFilePath)) {
        lock_ = LockPairForWriting(dataFilePath);  // raises 55 when another has the pair
    }
    // A pair this payroll never read or wrote is written only under a new name: a pair
    // there that did not load (a damaged one) is never replaced by what is shown instead.
    const bool readHere = onDisk_ && onDiskPath_ == dataFilePath;
    if (readHere ? IdentifyPair(dataFilePath) != *onDisk_ : IdentifyPair(dataFilePath).files[0].exists) {
        throw QuillaryError(kErrChangedOnDisk, dataFilePath.string() + " was changed since it was read");
    }
    const PairIdentity before = IdentifyPair(dataFilePath);
    try {
        WriteJournalled(dataFilePath, setup, reg, cause_, {tally_.currentRowsKept, tally_.ytdRowsKept});
    } catch (...) {
        // No one else writes while the lock is held: what the files are now is this
        // payroll's doing, whichever step failed. A commit that failed after a file was
        // renamed into place has decided the new pair (the next load finishes it); one
        // that failed before left the old pair, which no longer holds what is shown.
        onDisk_ = IdentifyPair(dataFilePath);
        onDiskPath_ = dataFilePath;
        saveGivenUp_ = *onDisk_ == before;
        if (saveGivenUp_) {
            journal_.NotDecided();
        } else {
            journal_.Decided();
            MarkRegisterRecorded(reg, tally_);
        }
        throw;
    }
    journal_.Decided();
    MarkRegisterRecorded(reg, tally_);
    onDisk_ = IdentifyPair(dataFilePath);
    onDiskPath_ = dataFilePath;
    saveGivenUp_ = false;
}

void Payroll::SaveDataFiles() {
    ChangeBatch batch(*this);
    CommitPair();
}

CommandResult Payroll::SaveDataFilesReporting(Prompt& prompt) {
    ChangeBatch batch(*this);
    bool reload = false;
    RetryingStep save;
    save.run = [this] { SaveDataFiles(); };
    save.file = dataFilePath;
    save.ask = [&](const QuillaryError& e) {
        if (e.Number() != kErrChangedOnDisk) return AskAboutFailure(prompt, e);
        // A pair changed on disk is never written over: the user may take it instead.
        reload = prompt.Ask({Question::ReloadChangedFile}) == Answer::Yes;
        return Answer::Cancel;
    };
    CommandResult saved = RunRetrying(prompt, save);
    if (saved) return saved;
    if (reload) {
        RetryingStep load;
        load.run = [this] { LoadDataFiles(dataFilePath); };
        load.file = dataFilePath;
        RunRetrying(prompt, load);
        return saved;
    }
    // Given up: the old pair stands, or (a failure after the first rename) the new one
    // does, and the payroll is saved after all.
    const bool refused = saved.error == kErrChangedOnDisk || saved.error == kErrFileAlreadyOpen;
    if (!refused && !saveGivenUp_) return {};
    return saved;
}

void Payroll::ApplySetupRecord(const SetupRecord& record) {
    ChangeBatch batch(*this);
    const auto entries = setup.EntryCount;
    const SetupRecord before = setup;
    setup = record;
    setup.EntryCount = entries;
    if (setup != before) Changed(PayrollChange::Setup);
}

void Payroll::ApplyStateOptions(const StateOptions& stateOptions) {
    ChangeBatch batch(*this);
    options = stateOptions;
    Changed(PayrollChange::Options);
}

void Payroll::StartBlank() {
    ChangeBatch batch(*this);
    Changed(PayrollChange::Setup);
    setup = SetupRecord{};
    reg = PayrollRegister{};
    MarkRegisterChanged(tally_);
    ShowRegister();
}

void Payroll::NewFile(const std::filesystem::path& path) {
    ChangeBatch batch(*this);
    // The old pair is replaced by a blank one in one commit, rather than deleted first,
    // so that a failure leaves the old files where they were.
    const bool held = lock_.Holds(path);
    PairWriterLock lock = held ? PairWriterLock{} : LockPairForWriting(path);
    ReplacePairAndOpen(path, SetupRecord{}, PayrollRegister{}, JournalCause{"new"}, held, lock);
}

void Payroll::ReplacePairAndOpen(const std::filesystem::path& path, const SetupRecord& record,
                                 const PayrollRegister& table, const JournalCause& cause, bool held,
                                 PairWriterLock& lock, const std::function<void()>& oldPairStands) {
    const PairIdentity before = IdentifyPair(path);
    auto open = [&] {
        ReadDataFiles(path);
        if (!held) lock_ = std::move(lock);
    };
    try {
        WriteJournalled(path, record, table, cause);
    } catch (...) {
        if (IdentifyPair(path) == before) {
            journal_.NotDecided();
            if (oldPairStands) oldPairStands();
            throw;  // the old pair stands, and the open one stays open
        }
        journal_.Decided();
        // The new pair is decided (its load finishes the commit): it is the open one now.
        open();
        throw;
    }
    journal_.Decided();
    open();
}

void Payroll::SaveAs(const std::filesystem::path& path) {
    ChangeBatch batch(*this);
    if (lock_.Holds(path)) {
        SaveDataFiles();
        return;
    }
    PairWriterLock lock = LockPairForWriting(path);
    const PairIdentity before = IdentifyPair(path);
    auto adopt = [&] {
        MarkRegisterRecorded(reg, tally_);
        dataFilePath = path;
        lock_ = std::move(lock);
        onDisk_ = IdentifyPair(path);
        onDiskPath_ = path;
        saveGivenUp_ = false;
        Changed(PayrollChange::File);
    };
    try {
        WriteJournalled(path, setup, reg, JournalCause{"save-as"});
    } catch (...) {
        if (IdentifyPair(path) == before) {
            journal_.NotDecided();
            throw;  // the old pair there stands; the open one stays open
        }
        journal_.Decided();
        adopt();  // the new pair is decided (its next load finishes the commit)
        throw;
    }
    journal_.Decided();
    adopt();
}

void Payroll::CloseFile() {
    ChangeBatch batch(*this);
    if (!dataFilePath.empty()) Changed(PayrollChange::File);
    lock_ = PairWriterLock{};
    onDisk_.reset();
    dataFilePath.clear();
}

void Payroll::WriteBackup(const std::filesystem::path& backupDataFile) const {
    WriteBackupPair(backupDataFile, dataFilePath, setup, reg);
}

void Payroll::CreateDataFiles(const std::filesystem::path& path, const SetupRecord& record) {
    ChangeBatch batch(*this);
    // The writer lock first, so that no one makes the pair between the look and the write.
    const bool held = lock_.Holds(path);
    PairWriterLock lock = held ? PairWriterLock{} : LockPairForWriting(path);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)) ||
        std::filesystem::exists(std::filesystem::symlink_status(RegisterFilePath(path), ec))) {
        throw QuillaryError(3204, path.string());
    }
    SetupRecord blank = record;
    blank.EntryCount = 0;
    try {
        WriteJournalled(path, blank, PayrollRegister{}, JournalCause{"new"});
    } catch (...) {
        journal_.NotDecided();
        throw;
    }
    journal_.Decided();
    ReadDataFiles(path);
    if (!held) lock_ = std::move(lock);
}

std::vector<std::filesystem::path> Payroll::RestoreBackup(const std::filesystem::path& path,
                                                          const std::filesystem::path& backupDataFile) {
    ChangeBatch batch(*this);
    const bool held = lock_.Holds(path);
    PairWriterLock lock = held ? PairWriterLock{} : LockPairForWriting(path);
    // The backup must read whole before anything of the pair is touched.
    DataFilePair backup;
    try {
        backup = quillary::LoadDataFiles(backupDataFile);
    } catch (const QuillaryError& e) {
        throw QuillaryError(e.Number(), "the backup " + backupDataFile.string() + " cannot be read: " + e.what());
    }
    const std::vector<std::filesystem::path> kept = KeepDamagedPair(path);
    ReplacePairAndOpen(path, backup.setup, backup.reg, JournalCause{"restore"}, held, lock, [&kept] {
        // The damaged pair stands as it was: the copies just made of it add nothing.
        std::error_code ec;
        for (const auto& copy : kept) std::filesystem::remove(copy, ec);
    });
    return kept;
}

void Payroll::WriteJournalled(const std::filesystem::path& path, const SetupRecord& record,
                              const PayrollRegister& table, const JournalCause& cause, RegisterRowsKept kept) {
    FileOps real;
    quillary::SaveDataFiles(path, record, table, fileOps_ ? *fileOps_ : real,
                            [&](std::string_view data, std::string_view regBytes, const FilePairChecksum& checksum) {
                                journal_.BeforeDecision(path, cause, record, table, options, data, regBytes, checksum,
                                                        kept);
                            });
}

bool Payroll::CheckSetupComplete() {
    setupIncomplete = TrimBlanks(setup.Particulars[kEmployeeName]).empty() || TrimBlanks(setup.StateName).empty() ||
                      setup.HourlyRate.IsZero();
    return !setupIncomplete;
}

bool Payroll::CheckTransactionYear(Prompt& prompt) {
    const int first = ShownEntryDate(reg, 1, tally_);
    auto period = ParseDate(payPeriodText);
    if (first != 0 && period && CivilFromSerial(first).year != CivilFromSerial(*period).year) {
        prompt.Ask({Question::OtherYear});
        --setup.EntryCount;
        return false;
    }
    return true;
}

bool Payroll::CheckDuplicateDate(Prompt& prompt) {
    const int n = setup.EntryCount;
    auto period = ParseDate(payPeriodText);
    if (!period) return true;
    const int shown = static_cast<int>(ThroughDateCell(Money::FromDollars(*period)).Raw() / 10000);
    if (FindShownEntryDate(reg, n - 1, shown, tally_) == 0) return true;
    if (prompt.Ask({Question::DuplicateDate}) == Answer::Yes) return true;
    --setup.EntryCount;
    return false;
}

CalcResult Payroll::CalculateWithholding(const PaymentEntry& entry, Prompt& prompt) {
    ChangeBatch batch(*this);
    if (!CheckSetupComplete()) return CalcResult::Refusal(CalcStop::SetupIncomplete);
    // A state option whose stored text does not read (or is out of range) would be taken
    // as 0 or as an absurd count: the period is not calculated until it is corrected.
    if (setup.WithholdState && !options.unreadable.empty()) {
        prompt.Show({options.unreadable, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
        return CommandResult::Failure(QuillaryError(kErrTypeMismatch, options.unreadable));
    }
    if (IsEmptyDateBox(entry.payPeriod)) return CalcResult::Refusal(CalcStop::NoDate);
    const auto date = ParseDate(entry.payPeriod);
    if (!date || LeadingNumber(entry.payPeriod.substr(0, 2)) > 12) {
        prompt.Ask({Question::InvalidDate});
        return CalcResult::Refusal(CalcStop::InvalidDate);
    }
    if (!ConfirmZeroHours(entry, prompt)) return CalcResult::Refusal(CalcStop::ZeroHours);

    // The entry count is a 16-bit number: a full register takes no further entry.
    if (setup.EntryCount >= std::numeric_limits<std::int16_t>::max()) {
        ShowUnrecognizedError(prompt, kErrOverflow);
        return CommandResult::Failure(QuillaryError(kErrOverflow, "the register is full"));
    }
    ++setup.EntryCount;
    const int n = setup.EntryCount;
    payPeriodText = entry.payPeriod;
    if (n > 1) {
        if (!CheckTransactionYear(prompt)) return CalcResult::Refusal(CalcStop::OtherYear);
        if (!CheckDuplicateDate(prompt)) return CalcResult::Refusal(CalcStop::DuplicateDate);
    }

    SetupRecord periodSetup;
    if (entry.hourlyRate) {
        periodSetup = setup;
        periodSetup.HourlyRate = *entry.hourlyRate;
    }
    CalcContext ctx(entry.hourlyRate ? periodSetup : setup, options);
    ctx.regularHoursText = entry.regularHours;
    ctx.overtimeHoursText = entry.overtimeHours;
    ctx.entry = n;
    ctx.ytdGrossCell = ShownYtdBefore(reg, n, kColGross);
    ctx.ytdEicCell = ShownYtdBefore(reg, n, kColEic);
    ctx.AdvanceEicOverpayment = advanceEicOverpayment;
    ctx.prompt = &prompt;
    try {
        ComputePayPeriod(ctx);
    } catch (const QuillaryError& e) {
        --setup.EntryCount;
        if (e.Number() == kErrTypeMismatch) {
            prompt.Ask({Question::PreferencesMissing});
            return CommandResult::Failure(e);
        }
        ShowUnrecognizedError(prompt, e.Number());
        return CommandResult::Failure(e);
    }
    advanceEicOverpayment = ctx.AdvanceEicOverpayment;
    lastEicDialogShown = ctx.eicDialogShown;
    reg.TotalDeductions = ctx.TotalDeductions;
    reg.RegularHours = ctx.RegularHours;
    reg.OvertimeHours = ctx.OvertimeHours;
    JournalCauseScope cause(*this, {"post"});
    PostPeriod(entry, ctx.amounts, ctx.RegularHours, ctx.OvertimeHours);
    const CommandResult saved = SaveDataFilesReporting(prompt);
    ResetPeriodAmounts();
    return SavedChange(saved);
}

void Payroll::PostPeriod(const PaymentEntry& entry, const PayPeriodAmounts& figures, float regularHours,
                         float overtimeHours) {
    amounts = figures;
    if (!IsEmptyDateBox(entry.checkDate)) checkDateText = entry.checkDate;
    Changed(PayrollChange::Register);
    PostCurrentRow(entry, regularHours, overtimeHours);
}

void Payroll::PostCurrentRow(const PaymentEntry& entry, float regularHours, float overtimeHours) {
    const int n = setup.EntryCount;
    const auto period = ParseDate(payPeriodText);
    const auto check = ParseDate(checkDateText);
    const bool noCheckDate = IsEmptyDateBox(checkDateText);
    PayrollRegister::CurrentRow row{};
    row[kColDate] = period ? ThroughDateCell(Money::FromDollars(*period)) : Money();
    row[kColCheckDate] = noCheckDate || !check ? Money() : ThroughCheckDateCell(Money::FromDollars(*check));
    // The check number box holds text ("Cash" for a payment in cash); its leading number is kept.
    row[kColCheckNumber] = entry.cash ? Money() : CellMoney(entry.checkNumber);
    row[kColEntryKind] = Money::FromDollars(entry.cash ? static_cast<int>(kPaidInCash) : paymentKind);
    const Money figures[] = {amounts.Gross,    amounts.SocialSecurity, amounts.Medicare, amounts.FederalTax,
                             amounts.StateTax, amounts.LocalTax,       amounts.Local1Tax};
    for (int c = kColGross; c <= kColLocal1; ++c) row[c] = ThroughAmountCell(figures[c - kColGross]);
    row[kColUc] = ThroughAmountCell(amounts.UcTax);
    row[kColEic] = ThroughAmountCell(amounts.EicPayment);
    row[kColOther] = ThroughAmountCell(amounts.OtherDeduction);
    row[kColNet] = ThroughAmountCell(amounts.NetPay);
    row[kColRegularHours] = ThroughAmountCell(ToMoney(static_cast<double>(regularHours)));
    row[kColOvertimeHours] = ThroughAmountCell(ToMoney(static_cast<double>(overtimeHours)));
    // The totals add up the number the check-date cell starts with: a typed date that is
    // no date is stored as none but still counts its leading number.
    const Money checkLead = noCheckDate ? Money()
                            : check    ? Money::FromDollars(CivilFromSerial(*check).month)
                                       : CellMoney(checkDateText);
    AppendEntry(reg, n, row, checkLead, tally_);
    paymentKind = kPaidByCheck;
}

void Payroll::ResetPeriodAmounts() {
    amounts = PayPeriodAmounts{};
    payPeriodText.clear();
    paymentKind = kPaidByCheck;
    reg.RegularHours = 0.0f;
}

CommandResult Payroll::DeleteSelectedRows(std::vector<int> rows, Prompt& prompt) {
    ChangeBatch batch(*this);
    const int n = setup.EntryCount;
    std::erase_if(rows, [n](int r) { return r < 1 || r > n; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        prompt.Ask({Question::SelectRow});
        return CommandResult::Refusal();
    }
    if (prompt.Ask({Question::DeleteRows, static_cast<int>(rows.size())}) != Answer::Ok) {
        return CommandResult::Refusal();
    }
    Changed(PayrollChange::Register);
    JournalCauseScope cause(*this, {"delete", rows});
    setup.EntryCount = static_cast<std::int16_t>(RemoveEntries(reg, n, rows, tally_));
    return SavedChange(SaveDataFilesReporting(prompt));
}

CommandResult Payroll::SavedChange(CommandResult saved) const {
    if (saved) return saved;
    // Given up, the change stays in memory; reloaded, the file's content replaced it.
    saved.status = saveGivenUp_ ? Status::NotSaved : Status::Failed;
    return saved;
}

}  // namespace quillary
