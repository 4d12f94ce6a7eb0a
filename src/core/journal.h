#pragma once
// The journal beside a data file pair: "household.qjl" beside "household.qdf", owner-only
// like the pair, one JSON object per line, appended and flushed as part of each commit.
//
// Every record has "v" (the format's version, 2; 1 is still read), "seq" (its number in the file, from 1),
// "time" (local, "yyyy-mm-dd hh:mm:ss"), "program" ("desktop" or "tool") and "change":
//   - a whole record ("begin", "new", "save-as", "restore") holds the pair as it stands:
//     "setup" (every set-up field), "pairBytes" (both files in base64) and "entries";
//     the first record of a journal is one, and so is the first of each new segment;
//   - a change record ("post", "manual", "delete", "setup", "save") holds what changed:
//     "setup" {"before", "after"} with the fields that differ, "register" with the rows
//     and totals that differ (enough to replay it), "posted" or "deleted" with the
//     entries as typed values, and "options" {"before", "after"} for the state options;
//   - both kinds end with "pair", the size and hash of each file the change led to;
//   - "not-taken" lists in "records" the seqs of changes the pair did not take (a save
//     that failed or was cut short), found when the pair was next opened or saved.
// Replaying the journal from its first record gives the pair byte for byte.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/pair_commit.h"
#include "core/payroll_register.h"
#include "core/setup_record.h"

namespace quillary {

using JournalRecord = nlohmann::json;

// Version 2 names the pair by XXH3-64 checksums; records of version 1 (FNV-1a) are still
// read, and a journal goes on from them with records of version 2.
inline constexpr int kJournalVersion = 2;
inline constexpr int kOldestJournalVersion = 1;

// The data file path with its last three characters replaced by "qjl".
std::filesystem::path JournalFilePath(const std::filesystem::path& dataFile);

// Size and hash of each file ("555:xxh3:0123456789abcdef"; "555:0123456789abcdef", FNV-1a,
// in records of version 1): what a record says the pair is after it; first the data file,
// second the register file.
using PairChecksum = FilePairChecksum;
inline PairChecksum ChecksumOfPair(std::string_view dataBytes, std::string_view registerBytes) {
    return ChecksumOfFilePair(dataBytes, registerBytes);
}
// The bytes of the pair on disk, data file first, or nullopt when a file cannot be read.
struct PairBytes {
    std::string data;
    std::string reg;
};
std::optional<PairBytes> PairBytesOnDisk(const std::filesystem::path& dataFile);
nlohmann::json ChecksumToJson(const PairChecksum& c);
std::optional<PairChecksum> ChecksumFromJson(const nlohmann::json& j);

// Amounts are written exactly, as decimal text with four places ("-12.3400").
std::string ExactMoneyText(Money m);
std::optional<Money> ExactMoneyFromText(std::string_view text);

nlohmann::json SetupToJson(const SetupRecord& s);
// Sets the fields j names; raises QuillaryError 3343 for a field of the wrong type.
void ApplySetupFields(SetupRecord& s, const nlohmann::json& j);
// {"before": {...}, "after": {...}} with the fields that differ; null when none do.
nlohmann::json SetupDiff(const SetupRecord& before, const SetupRecord& after);

// How many rows of each table, from the first, the caller knows to be the same in both
// registers: only the rows after them are compared.
struct RegisterRowsKept {
    std::size_t current = 0;
    std::size_t ytd = 0;
};
// The rows, quarters and totals of after that differ from before; null when none do.
nlohmann::json RegisterDiff(const PayrollRegister& before, const PayrollRegister& after, RegisterRowsKept kept = {});
// Raises QuillaryError 3343 when the diff does not fit the register.
void ApplyRegisterDiff(PayrollRegister& reg, const nlohmann::json& diff);

// Entry e (1 to n) of the register as users read it: dates, amounts, hours, check, kind.
nlohmann::json EntryToJson(const PayrollRegister& reg, int entry);

std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

// A journal as read: its whole records, and what was wrong with the rest.
struct JournalContents {
    bool exists = false;
    std::vector<nlohmann::json> records;  // in file order, each with its line number in "_line"
    std::vector<std::string> damage;      // one text per line that is no record
    // Bytes of whole lines; a last line without its end (a cut-short append) is not counted.
    std::uintmax_t wholeSize = 0;
    bool tornTail = false;
    int lastSeq = 0;
    int lastDamagedLine = 0;
};
JournalContents ReadJournal(const std::filesystem::path& journal);

// Appends one line and flushes it to the disk; a new journal is created owner-only and its
// folder flushed. Raises QuillaryError with the program's error number.
void AppendJournalRecord(const std::filesystem::path& journal, const nlohmann::json& record);
// Cuts a cut-short last line off; raises QuillaryError.
void CutJournalTo(const std::filesystem::path& journal, std::uintmax_t size);

// The seqs that a "not-taken" record of the journal names.
std::vector<int> NotTakenSeqs(const JournalContents& contents);

struct ReplayResult {
    SetupRecord setup;
    PayrollRegister reg;
    std::string dataBytes;
    std::string registerBytes;
    int changes = 0;                    // records applied
    std::vector<std::string> warnings;  // damaged lines passed over by a later segment
};
// Rebuilds the pair from the journal's records; raises QuillaryError 3343 (with the line)
// when a record cannot be applied or does not lead to the pair it names.
ReplayResult ReplayJournal(const JournalContents& contents);

// True for a record that holds the whole pair.
bool IsWholeRecord(const nlohmann::json& record);

}  // namespace quillary
