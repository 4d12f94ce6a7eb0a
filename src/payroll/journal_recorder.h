#pragma once
// Keeps the journal beside the open pair (see core/journal.h) in step with the pair: each
// commit appends its record before the commit decides the new pair, and a record the pair
// did not take is marked as not taken, at once when the commit fails or at the next load
// after a crash. The journal serves the pair, never the other way round: a journal that
// cannot be read or written is reported once and started afresh; the pair is always saved.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/journal.h"
#include "core/pair_commit.h"
#include "core/payroll_register.h"
#include "core/setup_record.h"
#include "settings/state_options.h"

namespace quillary {

// The notice of a journal that cannot be used: the start, the journal's name and what is
// wrong with it, then the end.
inline constexpr const char* kJournalNoticeStart = "The journal of this payroll file, ";
inline constexpr const char* kJournalNoticeEnd =
    ".  The payroll file itself is not affected: a new journal segment starts with the next change.";

// What a commit of the pair is, as the journal records it.
struct JournalCause {
    JournalCause(std::string changeName = "save", std::vector<int> deleted = {}, int restored = 0)
        : change(std::move(changeName)), deletedEntries(std::move(deleted)), restoredFrom(restored) {}
    std::string change;               // "post", "manual", "delete", "new", "save-as", "restore", "save"
    std::vector<int> deletedEntries;  // for "delete": entries 1 to n as they were before
    int restoredFrom = 0;             // for a payment brought back: the seq of its deletion
};

class JournalRecorder {
public:
    // "desktop" or "tool".
    void SetProgram(std::string program) { program_ = std::move(program); }

    // The pair at dataFile was read and holds these values.
    void PairRead(const std::filesystem::path& dataFile, const SetupRecord& setup, const PayrollRegister& reg);
    // Brings the journal in line with the pair (the pair's writer lock is held): a cut-short
    // last line is cut off, changes the pair did not take are marked.
    void Reconcile(const std::filesystem::path& dataFile);

    // Appends the record of a commit whose new files hold these bytes, before it is decided.
    // kept: the rows of reg known to be as they were at the pair's last read or decided
    // commit (the register's own count of them); only the rows after them are compared.
    void BeforeDecision(const std::filesystem::path& dataFile, const JournalCause& cause, const SetupRecord& setup,
                        const PayrollRegister& reg, const StateOptions& options, std::string_view dataBytes,
                        std::string_view registerBytes, const FilePairChecksum& checksum,
                        RegisterRowsKept kept = {});
    // The commit decided its pair, or left the old one.
    void Decided();
    void NotDecided();

    // What the user must be told about the journal, once; empty when nothing.
    std::string TakeNotice() { return std::exchange(notice_, std::string()); }

private:
    // What the journal holds as the pair once the record is taken: a whole record's
    // register, or the change of a change record (a posting changes three rows of
    // thousands; the rest is not copied).
    struct Pending {
        int seq = 0;
        SetupRecord setup;
        std::optional<PayrollRegister> reg;
        nlohmann::json registerChange;
        std::string options;  // as JSON text
    };
    void Reset(const std::filesystem::path& journal);
    void Problem(const std::string& what);

    std::string program_ = "desktop";
    std::filesystem::path journal_;  // the journal the state below belongs to
    bool reconciled_ = false;         // lastSeq_ and needsWhole_ are those of the file
    bool known_ = false;              // setup_ and reg_ are what the pair on disk holds
    SetupRecord setup_;
    PayrollRegister reg_;
    std::string options_;  // the state options the journal last recorded, as JSON text; empty when unknown
    bool needsWhole_ = true;
    std::string wholeNote_ = "the journal begins";
    int lastSeq_ = 0;
    std::optional<Pending> pending_;
    std::string notice_;
};

}  // namespace quillary
