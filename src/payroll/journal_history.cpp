/*
 * Turns the journal beside a payroll pair into a readable history and lets a deleted payment be
 * posted again. ReviewJournal compares checksums in the journal with the pair on disk to find
 * which records took effect, and changes nothing itself. ReadHistory builds on that review, giving
 * one item per change with a flag for whether the pair took it. DeletedPaymentEntry rebuilds a
 * manual entry from a "delete" item of such a history, and RestoreDeletedPayment posts it under a
 * cause that names the old record. JournalRecorder uses the same review before it writes, so a
 * change to the rules here also changes what gets recorded.
 */
#include "payroll/journal_history.h"

#include <set>

#include "core/convert.h"
#include "core/error.h"
#include "payroll/payroll.h"

namespace quillary {

namespace {

using nlohmann::json;

// An option's type needs a conversion to nlohmann json, or the expansion of state_options.def in
// StateOptionsToJson does not compile.
template <class T>
json OptionValue(const T& v) {
    return v;
}

// A missing key, or a value that is not a string, reads as empty text, so callers can test for
// empty instead of catching an exception.
std::string Text(const json& record, const char* key) {
    return record.contains(key) && record[key].is_string() ? record[key].get<std::string>() : std::string();
}

// An exact amount as people read it: cents unless the amount holds more.
std::string Shown(const json& amount) {
    if (!amount.is_string()) return "";
    std::string s = amount.get<std::string>();
    // Drops only the last two digits, and only when both are zero: "410.0000" becomes "410.00",
    // while "10.2550" stays as it is.
    if (s.size() > 2 && s.compare(s.size() - 2, 2, "00") == 0) s.resize(s.size() - 2);
    return s;
}

// Text for a number that is stored as an exact amount, such as a check number: "1234.0000" gives
// "1234". Zero, a value that is not a string and text that does not parse all give "", which
// callers read as no number.
std::string WholeText(const json& amount) {
    const auto m = amount.is_string() ? ExactMoneyFromText(amount.get<std::string>()) : std::nullopt;
    if (!m || m->IsZero()) return "";
    std::string s = ExactMoneyText(*m);
    if (s.size() > 5 && s.compare(s.size() - 5, 5, ".0000") == 0) s.resize(s.size() - 5);
    return s;
}

// Gives for example "gross 410.00, net 352.11, check 1234". A cash payment shows "cash" and its
// check number is not looked at; a payment with neither shows only the two amounts.
std::string PaymentAmounts(const json& entry) {
    if (!entry.is_object()) return "";
    std::string out = "gross " + Shown(entry.value("gross", json())) + ", net " + Shown(entry.value("net", json()));
    const std::string kind = Text(entry, "kind");
    if (kind == "cash") out += ", cash";
    else if (const std::string number = WholeText(entry.value("checkNumber", json())); !number.empty()) {
        out += ", check " + number;
    }
    return out;
}

// The position is the index into the set-up's "Particulars" array, so the order must match that
// array. SetupChangeLines stops at index 10, the length of this list, and both must change
// together.
constexpr const char* kParticularNames[] = {
    "Employer's name",  "Employer's street", "Employer's city",  "Employer's phone", "Employer's EIN",
    "Employee's name",  "Employee's street", "Employee's city",  "Employee's phone", "Employee's SSN",
};

// Strings are quoted so that an empty or blank value stays visible in a change line. An object
// with "bytes" holds text that is described, not printed; other values appear as their JSON.
std::string ValueText(const json& v) {
    if (v.is_string()) return "\"" + v.get<std::string>() + "\"";
    if (v.is_object() && v.contains("bytes")) return "(text in another code page)";
    return v.dump();
}

}  // namespace

// Writes only the options whose state text equals the trimmed name. A name that matches none gives
// an empty object, which dumps as "{}" and not as empty text, so the recorder does not mistake it
// for options it has yet to learn.
json StateOptionsToJson(const StateOptions& options, std::string_view stateName) {
    json out = json::object();
    const std::string_view state = TrimBlanks(stateName);
#define STATE_OPTION(stateText, sectionText, key, stored, kind, member) \
    if (state == stateText) out[key] = OptionValue(options.member);
#include "settings/state_options.def"
#undef STATE_OPTION
    return out;
}

// Works in three passes: find the last whole record, walk back from the newest record to the one
// matching the disk, then replay forward for the options. An early return with a problem leaves
// notTaken empty and options null. A journal that does not exist is no problem and returns with
// exists false.
JournalReview ReviewJournal(const std::filesystem::path& dataFile) {
    JournalReview review;
    review.contents = ReadJournal(JournalFilePath(dataFile));
    const JournalContents& c = review.contents;
    if (!c.exists) return review;
    const std::vector<int> marked = NotTakenSeqs(c);
    const std::set<int> voided(marked.begin(), marked.end());
    // Leaves out both the "not-taken" marks and the records those marks name.
    auto taken = [&](const json& r) { return r["change"] != "not-taken" && !voided.count(r["seq"].get<int>()); };

    int lastWholeLine = 0;
    for (const auto& r : c.records) {
        if (taken(r) && IsWholeRecord(r)) lastWholeLine = r["_line"].get<int>();
    }
    // Damage before the last whole record does no harm, because that record carries the full pair
    // and later records build on it. Damage after it, or with no whole record at all, breaks the
    // chain.
    if (!c.damage.empty() && (lastWholeLine == 0 || c.lastDamagedLine > lastWholeLine)) {
        review.problem = "is damaged (" + c.damage.front() + ")";
        return review;
    }
    if (lastWholeLine == 0) {
        review.problem = "holds no record of the whole pair";
        return review;
    }
    const auto now = PairBytesOnDisk(dataFile);
    std::vector<int> pending;
    // With whole record 5 followed by 6 and 7, and a disk that matches 6, the walk puts 7 in
    // pending and stops at 6 with agrees true. If the disk matches none of them, it ends after 5
    // and agrees stays false.
    for (auto it = c.records.rbegin(); it != c.records.rend(); ++it) {
        if (!taken(*it)) continue;
        const auto says = it->contains("pair") ? ChecksumFromJson((*it)["pair"]) : std::nullopt;
        if (now && says && FilePairHolds(*says, now->data, now->reg)) {
            review.agrees = true;
            break;
        }
        // A record of a change the pair did not take comes after the last one it did take.
        pending.push_back((*it)["seq"].get<int>());
        // Nothing older than a whole record is compared, since a new segment starts there.
        if (IsWholeRecord(*it)) break;
    }
    if (!review.agrees) {
        review.problem = "does not match the file (it was changed or replaced without its journal)";
        return review;
    }
    // The walk collected the newest first; reversing puts the seqs in journal order.
    review.notTaken.assign(pending.rbegin(), pending.rend());
    const std::set<int> notTaken(pending.begin(), pending.end());
    // A whole record replaces the options outright, and a later change overrides them with its
    // "after" value. Records the pair did not take are passed over, so their options do not leak
    // in.
    for (const auto& r : c.records) {
        if (!taken(r) || notTaken.count(r["seq"].get<int>())) continue;
        if (IsWholeRecord(r)) review.options = r.value("options", json::object());
        else if (r.contains("options") && r["options"].is_object() && r["options"].contains("after")) {
            review.options = r["options"]["after"];
        }
    }
    return review;
}

History ReadHistory(const std::filesystem::path& dataFile) {
    History history;
    const JournalReview review = ReviewJournal(dataFile);
    history.damage = review.contents.damage;
    history.problem = review.problem;
    // Joins the records already marked in the journal with those the review has just found
    // unmarked. When the review ended with a problem, only the marked ones show as not taken.
    std::vector<int> voided = NotTakenSeqs(review.contents);
    voided.insert(voided.end(), review.notTaken.begin(), review.notTaken.end());
    const std::set<int> notTaken(voided.begin(), voided.end());
    for (const auto& r : review.contents.records) {
        const std::string change = Text(r, "change");
        if (change == "not-taken") continue;
        HistoryItem item;
        item.seq = r["seq"].get<int>();
        item.time = Text(r, "time");
        item.program = Text(r, "program");
        item.change = change;
        item.taken = !notTaken.count(item.seq);
        item.record = r;
        // "_line" is the position noted while reading, not part of the record's content.
        item.record.erase("_line");
        item.setupChanged = r.contains("setup") && r["setup"].is_object() && r["setup"].contains("before");
        const std::string payments = std::to_string(r.value("entries", 0)) + " payment(s)";
        if (change == "begin") {
            item.what = "Journal begins: " + payments;
        } else if (change == "new") {
            item.what = "New file";
        } else if (change == "save-as") {
            item.what = "Saved under this name: " + payments;
        } else if (change == "restore") {
            item.what = "Backup restored: " + payments;
        } else if (change == "post" || change == "manual") {
            const json posted = r.value("posted", json::object());
            const std::string date = Text(posted, "date");
            // A restored payment is posted as a manual entry, so restoredFrom is tested before the
            // change name; otherwise it would read as an ordinary manual entry.
            item.what = r.contains("restoredFrom") ? "Deleted payment of " + date + " brought back"
                        : change == "post"       ? "Payment of " + date + " posted"
                                                 : "Manual entry of " + date + " posted";
            item.amounts = PaymentAmounts(posted);
        } else if (change == "delete") {
            const json deleted = r.value("deleted", json::array());
            std::string dates, amounts;
            for (const auto& d : deleted) {
                dates += (dates.empty() ? "" : ", ") + Text(d, "date");
                amounts += (amounts.empty() ? "" : "; ") + PaymentAmounts(d);
            }
            item.what = (deleted.size() == 1 ? "Payment of " : "Payments of ") + dates + " deleted";
            item.amounts = amounts;
            // Set even when the deletion was not taken; DeletedPaymentEntry checks taken
            // separately.
            item.deletedPayments = static_cast<int>(deleted.size());
        } else if (change == "setup") {
            std::string fields;
            for (const auto& [key, value] : r["setup"]["after"].items()) {
                if (key == "RecordTag" || key == "EntryCount") continue;
                fields += (fields.empty() ? "" : ", ") + key;
            }
            item.what = "Set-up changed: " + fields;
        } else if (change == "options") {
            item.what = "State options changed";
        } else {
            item.what = "Saved";
        }
        if (!item.taken) item.what += " (not taken: the save did not finish)";
        history.items.push_back(std::move(item));
    }
    return history;
}

// Only a record whose set-up holds "before" and "after" gives lines. A whole record stores the
// set-up itself, with nothing to compare.
std::vector<std::string> SetupChangeLines(const json& record) {
    std::vector<std::string> lines;
    if (!record.contains("setup") || !record["setup"].is_object() || !record["setup"].contains("before")) return lines;
    const json& before = record["setup"]["before"];
    const json& after = record["setup"]["after"];
    for (const auto& [key, value] : after.items()) {
        if (key == "EntryCount" || key == "RecordTag") continue;  // bookkeeping, not the user's set-up
        // Particulars is one array in the record, so it is split into a line for each element that
        // differs, under its readable name.
        if (key == "Particulars" && value.is_array() && before.contains(key) && before[key].is_array()) {
            for (std::size_t i = 0; i < value.size() && i < before[key].size() && i < 10; ++i) {
                if (before[key][i] == value[i]) continue;
                lines.push_back(std::string(kParticularNames[i]) + ": " + ValueText(before[key][i]) + " -> " +
                                ValueText(value[i]));
            }
            continue;
        }
        lines.push_back(key + ": " + (before.contains(key) ? ValueText(before[key]) : "") + " -> " + ValueText(value));
    }
    if (record.contains("options") && record["options"].is_object() && record["options"].contains("after")) {
        const json& o = record["options"];
        for (const auto& [key, value] : o["after"].items()) {
            // An option absent from "before" becomes null, so it shows as "null -> " and its new
            // value.
            const json was = o["before"].is_object() && o["before"].contains(key) ? o["before"][key] : json();
            if (was == value) continue;
            lines.push_back("State option " + key + ": " + ValueText(was) + " -> " + ValueText(value));
        }
    }
    return lines;
}

// Each failed check breaks out of the loop to the throw at the end: an unknown seq, a record that
// is not a deletion, one not taken, an index out of range, or a payment without a date.
ManualEntry DeletedPaymentEntry(const History& history, int seq, int index) {
    for (const auto& item : history.items) {
        if (item.seq != seq) continue;
        if (item.change != "delete" || !item.taken || index < 0 || index >= item.deletedPayments) break;
        const json& d = item.record["deleted"][static_cast<std::size_t>(index)];
        if (!d.is_object() || Text(d, "date").empty()) break;
        ManualEntry e;
        e.date = Text(d, "date");
        static constexpr std::pair<int, const char*> kFields[] = {
            {kManualGross, "gross"},     {kManualSocialSecurity, "socialSecurity"}, {kManualMedicare, "medicare"},
            {kManualFederal, "federal"}, {kManualState, "state"},                   {kManualLocal, "local"},
            {kManualUc, "uc"},           {kManualEic, "eic"},                       {kManualOther, "other"},
            {kManualNet, "net"},
        };
        // Amounts are copied as their exact text, not the shortened form shown in the history, so
        // no digits are lost. A missing key leaves its box empty.
        for (const auto& [field, key] : kFields) e.amounts[static_cast<std::size_t>(field)] = Text(d, key);
        e.secondLocal = Text(d, "local1");
        e.regularHours = Text(d, "regularHours");
        e.overtimeHours = Text(d, "overtimeHours");
        e.checkNumber = WholeText(d.value("checkNumber", json()));
        return e;
    }
    throw QuillaryError(kErrInvalidCall, "record " + std::to_string(seq) + " holds no deleted payment " +
                                             std::to_string(index + 1) + " that was taken");
}

// The entry is built first, so a bad seq or index throws before any cause is set. The cause
// carries seq, which the recorder writes as "restoredFrom", and its scope lasts until the posting
// returns.
ManualResult RestoreDeletedPayment(Payroll& payroll, const History& history, int seq, int index, Prompt& prompt) {
    const ManualEntry entry = DeletedPaymentEntry(history, seq, index);
    JournalCauseScope cause(payroll, {"manual", {}, seq});
    return PostManualEntry(payroll, entry, prompt);
}

}  // namespace quillary
