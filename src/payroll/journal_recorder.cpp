/*
 * Writes a journal record of each change to a payroll pair before the change is decided, then
 * confirms or voids it. PairRead supplies the state that later changes are compared with, and
 * BeforeDecision brings the journal into line with the disk if needed, appends the record and
 * holds the new state in pending_. Exactly one of Decided or NotDecided should follow: the first
 * makes the pending state the new baseline, the second marks the record as not taken. If the
 * program stops in between, the next Reconcile finds the record through its checksum. Journal
 * errors raised as QuillaryError become a notice and a fresh whole record later.
 */
#include "payroll/journal_recorder.h"

#include <chrono>
#include <ctime>
#include <set>
#include <utility>

#include "core/atomic_file.h"
#include "core/convert.h"
#include "core/data_files.h"
#include "core/dates.h"
#include "core/error.h"
#include "payroll/journal_history.h"

namespace quillary {

namespace {

using nlohmann::json;

// These changes replace the pair outright, so their record holds the full pair and not a
// difference from the last state.
bool IsWholeChange(std::string_view change) {
    return change == "begin" || change == "new" || change == "save-as" || change == "restore";
}

// The local time of day on today's date (the one clock the program reads its date from).
std::string RecordTime() {
    // Gives text such as "1998-01-02 09:05:07".
    const CivilDate d = CivilFromSerial(Today());
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, local.tm_hour,
                  local.tm_min, local.tm_sec);
    return text;
}

}  // namespace

// Moving to another journal drops the baseline and the options, which belong to the old pair. For
// the same journal they are kept, but the file must be reconciled again before the next record.
void JournalRecorder::Reset(const std::filesystem::path& journal) {
    if (journal != journal_) {
        known_ = false;
        options_.clear();
    }
    journal_ = journal;
    reconciled_ = false;
    pending_.reset();
}

// Keeps two texts: wholeNote_ goes into the "begin" record that starts the next segment, and
// notice_ is worded for the user and names the journal file.
void JournalRecorder::Problem(const std::string& what) {
    needsWhole_ = true;
    wholeNote_ = "the journal " + what;
    notice_ = std::string(kJournalNoticeStart) + journal_.filename().string() + " " + what + kJournalNoticeEnd;
}

// Leaves reconciled_ false, so the journal itself is not read or changed until the first commit.
// The copies are the "before" side of that commit's differences.
void JournalRecorder::PairRead(const std::filesystem::path& dataFile, const SetupRecord& setup,
                               const PayrollRegister& reg) {
    const auto journal = JournalFilePath(dataFile);
    Reset(journal);
    setup_ = setup;
    reg_ = reg;
    ReserveRoomForPostings(reg_);
    known_ = true;
}

void JournalRecorder::Reconcile(const std::filesystem::path& dataFile) {
    const auto journal = JournalFilePath(dataFile);
    if (journal != journal_) Reset(journal);
    reconciled_ = true;
    // Assumes the worst until the review succeeds: each early return, and the catch, leaves
    // needsWhole_ true, so the next record starts a new segment.
    needsWhole_ = true;
    wholeNote_ = "the journal begins";
    try {
        JournalReview review = ReviewJournal(dataFile);
        lastSeq_ = review.contents.lastSeq;
        // The unfinished last line must go before anything is appended, or the next record would
        // run on from it.
        if (review.contents.tornTail) CutJournalTo(journal, review.contents.wholeSize);
        if (!review.problem.empty()) {
            Problem(review.problem);
            return;
        }
        if (!review.contents.exists) return;  // a file made before journalling: it starts at the next change
        needsWhole_ = false;
        options_ = review.options.is_null() ? std::string() : review.options.dump();
        if (!review.notTaken.empty()) {
            // With records 6 and 7 on file and 7 not taken, this appends record 8 with "records"
            // [7]. Later reviews then skip 7 without having to work it out again.
            json mark = {{"v", kJournalVersion}, {"seq", ++lastSeq_}, {"time", RecordTime()}, {"program", program_},
                         {"change", "not-taken"}, {"records", review.notTaken}};
            AppendJournalRecord(journal, mark);
        }
    } catch (const QuillaryError& e) {
        Problem(std::string("cannot be brought up to date (") + e.what() + ")");
    }
}

// Must run while the disk still holds the old pair, since a new segment may be started from it.
// Leaves pending_ empty when nothing was recorded, and Decided and NotDecided then do nothing.
void JournalRecorder::BeforeDecision(const std::filesystem::path& dataFile, const JournalCause& cause,
                                     const SetupRecord& setup, const PayrollRegister& reg,
                                     const StateOptions& options, std::string_view dataBytes,
                                     std::string_view registerBytes, const FilePairChecksum& checksum,
                                     RegisterRowsKept kept) {
    const auto journal = JournalFilePath(dataFile);
    pending_.reset();
    try {
        const bool whole = IsWholeChange(cause.change);
        if (journal != journal_ || !reconciled_) {
            if (whole) {
                // The pair is replaced as a whole: only the journal's numbering and a cut-short line matter.
                Reset(journal);
                const JournalContents c = ReadJournal(journal);
                if (c.tornTail) CutJournalTo(journal, c.wholeSize);
                lastSeq_ = c.lastSeq;
                reconciled_ = true;
            } else {
                Reconcile(dataFile);
            }
        }
        const json optionsNow = StateOptionsToJson(options, setup.StateName);
        const std::string optionsText = optionsNow.dump();
        auto head = [&](std::string_view change) {
            // The number is only proposed here; lastSeq_ moves on after the append has succeeded,
            // so a failed append uses up no number.
            return json{{"v", kJournalVersion}, {"seq", lastSeq_ + 1}, {"time", RecordTime()},
                        {"program", program_}, {"change", change}};
        };
        auto wholeRecord = [&](std::string_view change, const SetupRecord& s, std::string_view data,
                               std::string_view regBytes, const PairChecksum& sum, const json& opts,
                               const std::string& note) {
            json r = head(change);
            if (!note.empty()) r["note"] = note;
            r["entries"] = s.EntryCount;
            r["setup"] = SetupToJson(s);
            r["options"] = opts;
            r["pairBytes"] = {{"qdf", Base64Encode(data)}, {"qrf", Base64Encode(regBytes)}};
            r["pair"] = ChecksumToJson(sum);
            return r;
        };

        // Two records can result from one commit: with lastSeq_ at 11, "begin" takes 12 with the
        // old pair from disk, and the change follows as 13.
        if (!whole && (needsWhole_ || !known_)) {
            // A new segment starts with the pair as it stands, so that the change itself
            // is still recorded as one.
            std::optional<std::string> data, regBytes;
            try {
                data = ReadWholeFile(dataFile);
                regBytes = ReadWholeFile(RegisterFilePath(dataFile));
                // The baseline is reloaded from the same bytes the record will hold, so the
                // difference worked out below applies exactly to that record. An empty data file
                // counts as a blank set-up and register.
                setup_ = data->empty() ? SetupRecord{} : DecodeSetupRecord(*data);
                reg_ = data->empty() ? PayrollRegister{} : DecodeRegister(*regBytes);
            } catch (const QuillaryError&) {
                data.reset();  // no pair there yet, or not one to begin from: this commit begins it
            }
            if (!data) {
                // With no usable old pair there is nothing to compare with, so the new pair itself
                // becomes the "begin" record and the change gets no record of its own.
                AppendJournalRecord(journal, wholeRecord("begin", setup, dataBytes, registerBytes, checksum,
                                                         optionsNow, wholeNote_));
                pending_ = Pending{++lastSeq_, setup, reg, nullptr, optionsText};
                return;
            }
            AppendJournalRecord(journal, wholeRecord("begin", setup_, *data, *regBytes,
                                                     ChecksumOfPair(*data, *regBytes), optionsNow, wholeNote_));
            ++lastSeq_;
            known_ = true;
            needsWhole_ = false;
            // The "begin" record already carries the current options, so the change after it
            // reports no options difference.
            options_ = optionsText;
        }
        if (whole) {
            std::string note;
            if (cause.change == "begin") note = wholeNote_;
            AppendJournalRecord(journal, wholeRecord(cause.change, setup, dataBytes, registerBytes, checksum,
                                                     optionsNow, note));
            // Holds a full copy of the register, because there is no difference to apply when the
            // change is decided.
            pending_ = Pending{++lastSeq_, setup, reg, nullptr, optionsText};
            return;
        }

        json setupDiff = SetupDiff(setup_, setup);
        json registerDiff = RegisterDiff(reg_, reg, kept);
        json optionsDiff = nullptr;
        // Empty text means no options are known yet, so there is no "before" to report.
        if (!options_.empty() && options_ != optionsText) {
            optionsDiff = {{"before", json::parse(options_, nullptr, false)}, {"after", optionsNow}};
        }
        if (setupDiff.is_null() && registerDiff.is_null() && optionsDiff.is_null()) return;  // nothing to record

        std::string change = cause.change;
        // A plain "save" is named after what changed. Any set-up field besides RecordTag and
        // EntryCount makes it "setup"; options alone make it "options"; anything else stays
        // "save".
        if (change == "save") {
            bool setupFields = false;
            if (!setupDiff.is_null()) {
                for (const auto& [key, value] : setupDiff["after"].items()) {
                    setupFields = setupFields || (key != "RecordTag" && key != "EntryCount");
                }
            }
            if (setupFields) change = "setup";
            else if (registerDiff.is_null() && setupDiff.is_null()) change = "options";
        }
        json r = head(change);
        // The posted payment is the last entry of the new register, so the new EntryCount is its
        // number.
        if (change == "post" || change == "manual") r["posted"] = EntryToJson(reg, setup.EntryCount);
        if (change == "delete") {
            json deleted = json::array();
            // Read from the old register, as the new one no longer has these payments. This relies
            // on reg_ staying unchanged until Decided.
            for (int e : cause.deletedEntries) deleted.push_back(EntryToJson(reg_, e));
            r["deleted"] = deleted;
        }
        if (cause.restoredFrom > 0) r["restoredFrom"] = cause.restoredFrom;
        if (!setupDiff.is_null()) r["setup"] = setupDiff;
        if (!optionsDiff.is_null()) r["options"] = optionsDiff;
        if (!registerDiff.is_null()) r["register"] = registerDiff;
        r["pair"] = ChecksumToJson(checksum);
        AppendJournalRecord(journal, r);
        // Only the register's difference is kept, to be applied to reg_ in Decided instead of
        // copying the whole register. It is moved here, after the record has taken its own copy.
        pending_ = Pending{++lastSeq_, setup, std::nullopt, std::move(registerDiff), optionsText};
    } catch (const QuillaryError& e) {
        // The error is not passed on, so a journal that cannot be written does not by itself stop
        // the save. With pending_ empty the baseline stays old, and the next commit reconciles
        // first.
        Problem(std::string("cannot be written (") + e.what() + ")");
        pending_.reset();
        reconciled_ = false;  // the next commit looks at the journal afresh
    } catch (const json::exception& e) {
        Problem(std::string("cannot be written (") + e.what() + ")");
        pending_.reset();
        reconciled_ = false;
    }
}

// Call once the pair has taken the change. Only now do the set-up, options and register in memory
// move to the new state.
void JournalRecorder::Decided() {
    if (!pending_) return;
    setup_ = std::move(pending_->setup);
    options_ = std::move(pending_->options);
    known_ = true;
    if (pending_->reg) {
        reg_ = std::move(*pending_->reg);
    } else if (!pending_->registerChange.is_null()) {
        try {
            ApplyRegisterDiff(reg_, pending_->registerChange);
        } catch (const QuillaryError&) {
            known_ = false;  // cannot happen to a change worked out here; the next record is whole
        }
    }
    needsWhole_ = false;
    pending_.reset();
}

// Call when the pair did not take the change. If record 13 was pending, record 14 is appended to
// name it as not taken; the baseline was not touched, so the next difference still starts from the
// old state.
void JournalRecorder::NotDecided() {
    if (!pending_) return;
    const int seq = pending_->seq;
    pending_.reset();
    try {
        AppendJournalRecord(journal_, {{"v", kJournalVersion}, {"seq", ++lastSeq_}, {"time", RecordTime()},
                                       {"program", program_}, {"change", "not-taken"}, {"records", {seq}}});
    } catch (const QuillaryError&) {
        reconciled_ = false;  // the next load or commit finds the record and marks it
    }
}

}  // namespace quillary
