#pragma once
// Reading the journal beside a pair for people: what changed when, and bringing back a
// payment that was deleted.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/journal.h"
#include "core/prompt.h"
#include "payroll/manual_entry.h"
#include "settings/state_options.h"

namespace quillary {

class Payroll;

// The state options of the set-up's state as the journal writes them.
nlohmann::json StateOptionsToJson(const StateOptions& options, std::string_view stateName);

// How a journal stands against the pair on disk, worked out without changing anything.
struct JournalReview {
    JournalContents contents;
    std::vector<int> notTaken;  // seqs the pair did not take, not yet marked
    bool agrees = false;        // the journal's last taken change is the pair
    std::string problem;        // why a new segment must start (empty when none must)
    nlohmann::json options;     // the state options the journal last recorded
};
JournalReview ReviewJournal(const std::filesystem::path& dataFile);

// One change as the history lists it.
struct HistoryItem {
    int seq = 0;
    std::string time;
    std::string program;
    std::string change;   // the record's "change"
    std::string what;     // one line for people: "Payment of 01/02/1998 posted", ...
    std::string amounts;  // "gross 410.00, net 352.11", or empty
    bool taken = true;    // false for a change the pair did not take
    // Payments this record deleted that can be brought back (their index in "deleted").
    int deletedPayments = 0;
    bool setupChanged = false;  // "setup" holds before and after
    nlohmann::json record;      // the whole record
};
struct History {
    std::vector<HistoryItem> items;  // oldest first
    std::vector<std::string> damage;
    std::string problem;             // as JournalReview says
};
History ReadHistory(const std::filesystem::path& dataFile);

// The set-up fields a record changed, one line each: "HourlyRate: 10.2500 -> 11.0000".
std::vector<std::string> SetupChangeLines(const nlohmann::json& record);

// The manual entry that posts the payment number `index` (from 0) that the "delete" record
// `seq` removed, with its own values; raises QuillaryError 5 when the record holds none.
ManualEntry DeletedPaymentEntry(const History& history, int seq, int index);

// Posts a deleted payment again through the manual entry (the totals after it are
// recomputed as the manual update does); the journal records that it came back.
ManualResult RestoreDeletedPayment(Payroll& payroll, const History& history, int seq, int index, Prompt& prompt);

}  // namespace quillary
