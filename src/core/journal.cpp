/*
 * Keeps the history of a data file and its register file as lines of JSON and rebuilds the pair
 * from it. A record holds either both files' bytes or only what changed, as SetupDiff and
 * RegisterDiff work it out. AppendJournalRecord adds and flushes a line; ReadJournal splits the
 * file into records and lists damaged lines instead of throwing; ReplayJournal applies the records
 * in order and checks the pair after each. Replay must start at a whole record, since a change has
 * meaning only on top of the state before it.
 */
#include "core/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "core/atomic_file.h"
#include "core/data_files.h"
#include "core/dates.h"
#include "core/error.h"
#include "core/money.h"

namespace quillary {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

[[noreturn]] void Damaged(const std::string& what) { throw QuillaryError(kErrUnrecognizedFile, what); }

// Takes the error number as an argument because clean-up calls made before this one may overwrite
// errno.
[[noreturn]] void FailErrno(int err, const fs::path& path, const char* what) {
    throw QuillaryError(ErrorNumberFromErrno(err), std::string(what) + " " + path.string() + ": " + std::strerror(err));
}

// Reads each lead byte for the number of continuation bytes that must follow, and checks that each
// of those starts with the bits 10. Empty text passes.
bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t more = 0;
        if (c >= 0x80) {
            if ((c >> 5) == 6) more = 1;
            else if ((c >> 4) == 14) more = 2;
            else if ((c >> 3) == 30) more = 3;
            else return false;
        }
        // A sequence cut off by the end of the text fails here, before the loop below could read
        // past it: with size 3, a two-byte lead at index 2 gives 3 >= 3.
        if (i + more >= s.size() && more > 0) return false;
        for (std::size_t k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += more + 1;
    }
    return true;
}

// Text from a file may be in any code page: text that is not UTF-8 keeps its bytes.
json TextToJson(const std::string& s) {
    if (IsUtf8(s)) return s;
    return json{{"bytes", Base64Encode(s)}};
}

// Reads both forms TextToJson writes: a plain string, or an object whose "bytes" member is base64.
std::string TextFromJson(const json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object() && j.contains("bytes") && j["bytes"].is_string()) {
        if (auto b = Base64Decode(j["bytes"].get<std::string>())) return *b;
    }
    Damaged("a text in the journal is neither text nor bytes");
}

// Amounts travel as strings, so they never pass through floating point; a JSON number is refused
// even when it looks exact.
Money MoneyFromJson(const json& j) {
    if (j.is_string()) {
        if (auto m = ExactMoneyFromText(j.get<std::string>())) return *m;
    }
    Damaged("an amount in the journal is not an exact amount");
}

template <class Row>
json RowToJson(const Row& row) {
    json out = json::array();
    for (Money m : row) out.push_back(ExactMoneyText(m));
    return out;
}

template <class Row>
void RowFromJson(Row& row, const json& j) {
    if (!j.is_array() || j.size() != row.size()) Damaged("a register row in the journal has another width");
    for (std::size_t c = 0; c < row.size(); ++c) row[c] = MoneyFromJson(j[c]);
}

// Lists the rows of the later table that are new or differ, keyed by their index from 0, with the
// new row count; null means no change. With 3 rows before and 4 after, row 1 changed and kept 0,
// the result has count 4 and rows "1" and "3". A table that only shrank gives its count and no
// rows.
template <class Table>
json TableDiff(const Table& before, const Table& after, std::size_t kept) {
    // The rows are walked in order and their counts compared all at once.
    const auto same = [](const auto& a, const auto& b) {
        // Equal cells XOR to 0, so the collected bits stay 0 only when the whole row matches.
        std::uint64_t differ = 0;
        for (std::size_t k = 0; k < a.size(); ++k) differ |= static_cast<std::uint64_t>(a[k].Raw() ^ b[k].Raw());
        return differ == 0;
    };
    json rows = json::object();
    // The first kept rows are not compared: the caller vouches that they are the same, and a
    // change among them would go unrecorded. The limit to both sizes keeps the iterators below
    // inside their tables.
    kept = std::min({kept, before.size(), after.size()});
    auto b = before.begin() + static_cast<std::ptrdiff_t>(kept);
    auto a = after.begin() + static_cast<std::ptrdiff_t>(kept);
    for (std::size_t i = kept; i < after.size(); ++i, ++a) {
        if (b == before.end() || !same(*b++, *a)) rows[std::to_string(i)] = RowToJson(*a);
    }
    if (rows.empty() && before.size() == after.size()) return nullptr;
    return json{{"count", after.size()}, {"rows", rows}};
}

// Changes the table in place, so it must hold the state the difference was taken from: rows the
// difference does not list keep their values. Damaged can be thrown after some rows are already
// written.
template <class Table>
void ApplyTableDiff(Table& table, const json& diff) {
    if (!diff.is_object() || !diff.contains("count") || !diff["count"].is_number_unsigned() || !diff.contains("rows") ||
        !diff["rows"].is_object()) {
        Damaged("a register table in the journal is not a table");
    }
    const auto count = diff["count"].get<std::size_t>();
    // Checked before the resize, so that a damaged count cannot ask for a huge table.
    if (count < 1 || count > 40000) Damaged("a register table in the journal has an impossible size");
    table.resize(count);
    for (const auto& [key, row] : diff["rows"].items()) {
        std::size_t at = 0;
        try {
            at = std::stoul(key);
        } catch (const std::exception&) {
            Damaged("a register row in the journal has no number");
        }
        if (at >= count) Damaged("a register row in the journal lies beyond its table");
        RowFromJson(table[at], row);
    }
}

// The whole part of the cell is a day serial and any fraction is dropped. A zero cell or a serial
// outside the range gives empty text.
std::string CellDate(Money cell) {
    const std::int64_t serial = cell.Raw() / 10000;
    if (cell.IsZero() || serial < 1 || serial > 2958465) return "";
    const CivilDate d = CivilFromSerial(static_cast<int>(serial));
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.month, d.day, d.year);
    return text;
}

}  // namespace

bool IsWholeRecord(const json& r) { return r.is_object() && r.contains("pairBytes"); }

// Swaps the last three characters of the path, so pay.qdf gives pay.qjl in the same folder; a path
// shorter than three characters comes back unchanged.
fs::path JournalFilePath(const fs::path& dataFile) {
    std::string s = dataFile.string();
    if (s.size() >= 3) s.replace(s.size() - 3, 3, "qjl");
    return s;
}

// Both files or nothing: if either read fails, the result is nullopt, never half a pair.
std::optional<PairBytes> PairBytesOnDisk(const fs::path& dataFile) {
    try {
        return PairBytes{ReadWholeFile(dataFile), ReadWholeFile(RegisterFilePath(dataFile))};
    } catch (const QuillaryError&) {
        return std::nullopt;
    }
}

json ChecksumToJson(const PairChecksum& c) { return json{{"qdf", c.first}, {"qrf", c.second}}; }

std::optional<PairChecksum> ChecksumFromJson(const json& j) {
    if (!j.is_object() || !j.contains("qdf") || !j.contains("qrf") || !j["qdf"].is_string() || !j["qrf"].is_string()) {
        return std::nullopt;
    }
    return PairChecksum{j["qdf"].get<std::string>(), j["qrf"].get<std::string>()};
}

// Writes all four decimals without rounding, so that ExactMoneyFromText gives back the same count:
// a raw -123400 becomes -12.3400 and 500 becomes 0.0500. The magnitude is taken in unsigned
// arithmetic because the most negative count has no positive counterpart in 64 signed bits.
std::string ExactMoneyText(Money m) {
    const std::int64_t raw = m.Raw();
    const std::uint64_t magnitude = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    std::string fraction = std::to_string(magnitude % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    return (raw < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction;
}

std::optional<Money> ExactMoneyFromText(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const std::size_t dot = text.find('.');
    // At least one digit before the point and exactly four after it, so 12.5 and .5000 are refused
    // rather than completed.
    if (dot == std::string_view::npos || dot == 0 || text.size() - dot - 1 != 4) return std::nullopt;
    Int128 value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skipping the point makes the digits a count of ten-thousandths: 12.3400 gives 123400. A
        // second point fails the digit test below.
        if (i == dot) continue;
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Tested after each digit, so a long run of digits stops here before the 128-bit value can
        // overflow. The one extra above the maximum is the magnitude of the most negative count,
        // which a positive amount is refused below.
        if (value > static_cast<Int128>(std::numeric_limits<std::int64_t>::max()) + 1) return std::nullopt;
    }
    if (!negative && value > static_cast<Int128>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    const auto bits = static_cast<std::uint64_t>(value);
    return Money::FromRaw(negative ? static_cast<std::int64_t>(0 - bits) : static_cast<std::int64_t>(bits));
}

// The set-up fields by their engine names, each with how it is written and read.
#define QUILLARY_SETUP_FIELDS(X)                       \
    X(RecordTag, Text)                                 \
    X(WithholdFederal, Plain)                          \
    X(SkipSocialSecurity, Plain)                       \
    X(AdvanceEic, Plain)                               \
    X(FederalAllowances, Plain)                        \
    X(FederalMarried, Plain)                           \
    X(FederalSingle, Plain)                            \
    X(EicBothFiled, Plain)                             \
    X(EicSingleOrOneFiled, Plain)                      \
    X(StateName, Text)                                 \
    X(WithholdState, Plain)                            \
    X(UcRate, Plain)                                   \
    X(SpareText, Text)                                 \
    X(OtherDeductionAmount, Amount)                    \
    X(PaysWeekly, Plain)                               \
    X(PaysBiweekly, Plain)                             \
    X(HourlyRate, Amount)                              \
    X(CashOption, Plain)                               \
    X(EntryCount, Plain)

namespace {
// The type of the member picks the overload: text and money have their own forms, and the template
// takes the flags, counts and rates as JSON values.
json FieldToJson(const std::string& s) { return TextToJson(s); }
json FieldToJson(Money m) { return ExactMoneyText(m); }
template <class T>
json FieldToJson(const T& v) {
    return v;
}
void FieldFromJson(std::string& s, const json& j) { s = TextFromJson(j); }
void FieldFromJson(Money& m, const json& j) { m = MoneyFromJson(j); }
void FieldFromJson(bool& b, const json& j) {
    if (!j.is_boolean()) Damaged("a set-up flag in the journal is not true or false");
    b = j.get<bool>();
}
// The range is checked before the cast, which would otherwise turn 40000 into a negative count.
void FieldFromJson(std::int16_t& v, const json& j) {
    if (!j.is_number_integer() || j.get<std::int64_t>() < -32768 || j.get<std::int64_t>() > 32767) {
        Damaged("a set-up count in the journal is not a whole number");
    }
    v = static_cast<std::int16_t>(j.get<std::int64_t>());
}
void FieldFromJson(double& d, const json& j) {
    if (!j.is_number()) Damaged("a set-up rate in the journal is not a number");
    d = j.get<double>();
}
json ParticularsToJson(const std::array<std::string, 10>& p) {
    json out = json::array();
    for (const auto& s : p) out.push_back(TextToJson(s));
    return out;
}
}  // namespace

// The JSON keys are the member names themselves, so renaming a member changes the journal's
// format: ApplySetupFields would pass over the old key in records already written.
json SetupToJson(const SetupRecord& s) {
    json out = json::object();
#define X(name, how) out[#name] = FieldToJson(s.name);
    QUILLARY_SETUP_FIELDS(X)
#undef X
    out["Particulars"] = ParticularsToJson(s.Particulars);
    return out;
}

// Overwrites only the fields the record names and leaves the others alone, which is what lets a
// SetupDiff "after" part be applied. Unknown keys are ignored. Fields are set one by one, so a
// Damaged in the middle leaves the earlier ones changed.
void ApplySetupFields(SetupRecord& s, const json& j) {
    if (!j.is_object()) Damaged("a set-up record in the journal is not a record");
#define X(name, how) \
    if (j.contains(#name)) FieldFromJson(s.name, j[#name]);
    QUILLARY_SETUP_FIELDS(X)
#undef X
    if (j.contains("Particulars")) {
        const json& p = j["Particulars"];
        if (!p.is_array() || p.size() != s.Particulars.size()) Damaged("the particulars in the journal are not ten");
        for (std::size_t i = 0; i < s.Particulars.size(); ++i) s.Particulars[i] = TextFromJson(p[i]);
    }
}

// Gives the changed fields with their old and new values, or null when nothing changed. Replay
// reads only the "after" part. The particulars are compared as one field, so a change to one of
// them records all ten.
json SetupDiff(const SetupRecord& before, const SetupRecord& after) {
    json b = json::object(), a = json::object();
#define X(name, how)                        \
    if (!(before.name == after.name)) {     \
        b[#name] = FieldToJson(before.name); \
        a[#name] = FieldToJson(after.name);  \
    }
    QUILLARY_SETUP_FIELDS(X)
#undef X
    if (before.Particulars != after.Particulars) {
        b["Particulars"] = ParticularsToJson(before.Particulars);
        a["Particulars"] = ParticularsToJson(after.Particulars);
    }
    if (a.empty()) return nullptr;
    return json{{"before", b}, {"after", a}};
}

// Records new values only, and a key only where something changed; a missing key therefore means
// "as before" to ApplyRegisterDiff. The result is null when nothing changed. The kept counts go to
// TableDiff, which does not compare that many leading rows.
json RegisterDiff(const PayrollRegister& before, const PayrollRegister& after, RegisterRowsKept kept) {
    json out = json::object();
    if (json d = TableDiff(before.CurrentTable, after.CurrentTable, kept.current); !d.is_null()) out["current"] = d;
    if (json d = TableDiff(before.YtdTable, after.YtdTable, kept.ytd); !d.is_null()) out["ytd"] = d;
    json quarters = json::object();
    for (std::size_t q = 0; q < after.QuarterTable.size(); ++q) {
        if (before.QuarterTable[q] != after.QuarterTable[q]) {
            quarters[std::to_string(q)] = RowToJson(after.QuarterTable[q]);
        }
    }
    if (!quarters.empty()) out["quarters"] = quarters;
    if (before.TotalDeductions != after.TotalDeductions) out["TotalDeductions"] = ExactMoneyText(after.TotalDeductions);
    if (before.SpareMoney != after.SpareMoney) out["SpareMoney"] = ExactMoneyText(after.SpareMoney);
    if (before.SpareLong != after.SpareLong) out["SpareLong"] = after.SpareLong;
    // Hours are floats: compared by their bits, written as the shortest decimal that reads back.
    if (std::memcmp(&before.RegularHours, &after.RegularHours, sizeof(float)) != 0) {
        out["RegularHours"] = after.RegularHours;
    }
    if (std::memcmp(&before.OvertimeHours, &after.OvertimeHours, sizeof(float)) != 0) {
        out["OvertimeHours"] = after.OvertimeHours;
    }
    if (out.empty()) return nullptr;
    return out;
}

void ApplyRegisterDiff(PayrollRegister& reg, const json& diff) {
    if (!diff.is_object()) Damaged("a register change in the journal is not a record");
    if (diff.contains("current")) ApplyTableDiff(reg.CurrentTable, diff["current"]);
    if (diff.contains("ytd")) ApplyTableDiff(reg.YtdTable, diff["ytd"]);
    if (diff.contains("quarters")) {
        if (!diff["quarters"].is_object()) Damaged("the quarters in the journal are not a record");
        for (const auto& [key, row] : diff["quarters"].items()) {
            // A quarter's key is a single digit counted from 0, as RegisterDiff writes it;
            // anything else is refused before it can index the table.
            if (key.size() != 1 || key[0] < '0' || key[0] >= '0' + kQuarterRows) Damaged("no such quarter");
            RowFromJson(reg.QuarterTable[static_cast<std::size_t>(key[0] - '0')], row);
        }
    }
    if (diff.contains("TotalDeductions")) reg.TotalDeductions = MoneyFromJson(diff["TotalDeductions"]);
    if (diff.contains("SpareMoney")) reg.SpareMoney = MoneyFromJson(diff["SpareMoney"]);
    if (diff.contains("SpareLong")) {
        if (!diff["SpareLong"].is_number_unsigned()) Damaged("a register count in the journal is not a count");
        reg.SpareLong = diff["SpareLong"].get<std::uint32_t>();
    }
    // The hours were floats when RegisterDiff wrote them, so narrowing them back to float loses
    // nothing.
    for (const char* key : {"RegularHours", "OvertimeHours"}) {
        if (!diff.contains(key)) continue;
        if (!diff[key].is_number()) Damaged("hours in the journal are not a number");
        (std::string_view(key) == "RegularHours" ? reg.RegularHours : reg.OvertimeHours) = diff[key].get<float>();
    }
}

// Entries count from 1, so entry 1 is row 0 of the current table. A number outside the table gives
// null instead of an error.
json EntryToJson(const PayrollRegister& reg, int entry) {
    if (entry < 1 || static_cast<std::size_t>(entry) > reg.CurrentTable.size()) return nullptr;
    const auto& row = reg.CurrentTable[static_cast<std::size_t>(entry - 1)];
    static constexpr std::pair<int, const char*> kAmounts[] = {
        {kColGross, "gross"},     {kColSocialSecurity, "socialSecurity"}, {kColMedicare, "medicare"},
        {kColFederal, "federal"}, {kColState, "state"},                   {kColLocal, "local"},
        {kColLocal1, "local1"},   {kColUc, "uc"},                         {kColEic, "eic"},
        {kColOther, "other"},     {kColNet, "net"},
    };
    json out = json::object();
    out["entry"] = entry;
    out["date"] = CellDate(row[kColDate]);
    out["checkDate"] = CellDate(row[kColCheckDate]);
    out["checkNumber"] = ExactMoneyText(row[kColCheckNumber]);
    const std::int64_t kind = row[kColEntryKind].Raw() / 10000;
    // Any kind other than manual or cash is reported as a check.
    out["kind"] = kind == kManualEntry ? "manual" : kind == kPaidInCash ? "cash" : "check";
    for (const auto& [column, name] : kAmounts) out[name] = ExactMoneyText(row[column]);
    out["regularHours"] = ExactMoneyText(row[kColRegularHours]);
    out["overtimeHours"] = ExactMoneyText(row[kColOvertimeHours]);
    return out;
}

// Packs three bytes into 24 bits and writes them as four characters of 6 bits. A short last group
// is filled with zero bits and marked with '=': the single byte 0x41 gives v = 0x410000, two
// indexes of 16, and the text QQ==.
std::string Base64Encode(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
    }
    return out;
}

// Undoes Base64Encode, and gives nullopt for a length that is not a multiple of four or a
// character outside the alphabet. Empty text decodes to an empty string.
std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding counts only in the last group; elsewhere '=' has no value and fails. QQ== has
        // pad 2 and yields one byte. In QQ=A pad is 1, so the '=' in third place is still looked
        // up and refused.
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const int d = k >= 4 - pad ? 0 : value(text[i + static_cast<std::size_t>(k)]);
            if (d < 0) return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        out += static_cast<char>((v >> 16) & 255);
        if (pad < 2) out += static_cast<char>((v >> 8) & 255);
        if (pad < 1) out += static_cast<char>(v & 255);
    }
    return out;
}

// A missing file gives empty contents with exists false, while a file that is there but cannot be
// read gives exists true and a damage note, so the caller can tell the two apart.
JournalContents ReadJournal(const fs::path& journal) {
    JournalContents contents;
    std::string text;
    try {
        text = ReadWholeFile(journal);
    } catch (const QuillaryError& e) {
        if (e.Number() == kErrFileNotFound) return contents;
        contents.exists = true;
        contents.damage.push_back(std::string("the journal cannot be read: ") + e.what());
        return contents;
    }
    contents.exists = true;
    std::size_t start = 0;
    int line = 0;
    while (start < text.size()) {
        const std::size_t eol = text.find('\n', start);
        // Each record ends in a newline, so a last piece without one was not written in full. It
        // is not parsed and wholeSize stays at the end of the line before: "a\nb" gives a
        // wholeSize of 2 and a torn tail.
        if (eol == std::string::npos) {
            contents.tornTail = true;
            break;
        }
        // Damaged lines are counted too, so the numbers in messages match the lines of the file.
        ++line;
        const std::string_view body(text.data() + start, eol - start);
        start = eol + 1;
        contents.wholeSize = start;
        // With exceptions turned off, text that is not JSON comes back as a discarded value, which
        // the next test catches.
        json record = json::parse(body, nullptr, false);
        if (record.is_discarded() || !record.is_object() || !record.contains("seq") ||
            !record["seq"].is_number_integer() || !record.contains("change") || !record["change"].is_string()) {
            contents.damage.push_back("line " + std::to_string(line) + " is not a journal record");
            contents.lastDamagedLine = line;
            continue;
        }
        if (!record.contains("v") || !record["v"].is_number_integer() || record["v"] < kOldestJournalVersion ||
            record["v"] > kJournalVersion) {
            contents.damage.push_back("line " + std::to_string(line) + " was written by another version");
            contents.lastDamagedLine = line;
            continue;
        }
        // The highest number seen, not the last one, so a record out of order cannot lower it.
        // Lines refused above do not count.
        contents.lastSeq = std::max(contents.lastSeq, record["seq"].get<int>());
        // Added in memory only. ReplayJournal needs it to name lines and to tell which damage lies
        // before the last whole record.
        record["_line"] = line;
        contents.records.push_back(std::move(record));
    }
    return contents;
}

void AppendJournalRecord(const fs::path& journal, const json& record) {
    // An indent of -1 keeps the record on one line, and newlines inside texts are escaped;
    // ReadJournal depends on this because it splits at newlines.
    const std::string line = record.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    struct stat st {};
    // Asked before the open, since O_CREAT makes the file and afterwards a new one could not be
    // told from an old one.
    const bool created = ::stat(journal.c_str(), &st) != 0;
    const int fd = ::open(journal.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) FailErrno(errno, journal, "cannot write");
    struct stat before {};
    // The length to go back to if the write fails. This counts on no other process appending at
    // the same time, since its line would be cut off as well.
    const bool sized = ::fstat(fd, &before) == 0;
    // A line written in part (a full disk) is taken back, so that the next line starts a line.
    auto fail = [&](int err) {
        if (sized) {
            while (::ftruncate(fd, before.st_size) != 0 && errno == EINTR) {
            }
        }
        ::close(fd);
        FailErrno(err, journal, "cannot write");
    };
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        // A write may take only part of the line, so the loop moves on by what was taken and tries
        // again. A result of 0 is treated as an I/O error, or the loop might never end.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(n < 0 ? errno : EIO);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The record counts as written only once it is flushed; when the flush fails, the line is
    // taken back like a partial write.
    if (::fsync(fd) != 0) fail(errno);
    ::close(fd);
    if (created) {
        // The new name must reach the disk before the commit that counts on it.
        const fs::path folder = journal.has_parent_path() ? journal.parent_path() : fs::path(".");
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
}

// Drops everything after the given size, which should be the end of a line, such as ReadJournal's
// wholeSize. A size beyond the end would lengthen the file with zero bytes instead.
void CutJournalTo(const fs::path& journal, std::uintmax_t size) {
    if (::truncate(journal.c_str(), static_cast<off_t>(size)) != 0) FailErrno(errno, journal, "cannot repair");
}

// Collects the sequence numbers that "not-taken" records list. A line once written stays in the
// journal, so a change that did not take effect is cancelled by another record naming it.
std::vector<int> NotTakenSeqs(const JournalContents& contents) {
    std::vector<int> seqs;
    for (const auto& r : contents.records) {
        if (r["change"] != "not-taken" || !r.contains("records") || !r["records"].is_array()) continue;
        for (const auto& s : r["records"]) {
            if (s.is_number_integer()) seqs.push_back(s.get<int>());
        }
    }
    return seqs;
}

// Rebuilds the pair by applying the records in file order, leaving out the cancelled ones. The
// cancelled numbers are gathered first because the record that cancels may come after the one it
// names. Throws when no usable whole record exists, or when a record at or after the last whole
// one fails.
ReplayResult ReplayJournal(const JournalContents& contents) {
    const std::vector<int> notTaken = NotTakenSeqs(contents);
    const std::set<int> skipped(notTaken.begin(), notTaken.end());
    // Damage before the last whole record is passed over: that record holds the whole pair.
    int lastWholeLine = 0;
    for (const auto& r : contents.records) {
        // Lines count from 1, so 0 still means that no whole record was found.
        if (IsWholeRecord(r) && !skipped.count(r["seq"].get<int>())) lastWholeLine = r["_line"].get<int>();
    }
    ReplayResult out;
    out.warnings = contents.damage;
    if (lastWholeLine == 0) Damaged("the journal holds no record of the whole pair");
    bool started = false;
    for (const auto& r : contents.records) {
        const std::string line = "line " + std::to_string(r["_line"].get<int>());
        const std::string change = r["change"].get<std::string>();
        if (change == "not-taken" || skipped.count(r["seq"].get<int>())) continue;
        try {
            if (IsWholeRecord(r)) {
                const json& bytes = r["pairBytes"];
                auto data = bytes.contains("qdf") && bytes["qdf"].is_string()
                                ? Base64Decode(bytes["qdf"].get<std::string>()) : std::nullopt;
                auto regBytes = bytes.contains("qrf") && bytes["qrf"].is_string()
                                    ? Base64Decode(bytes["qrf"].get<std::string>()) : std::nullopt;
                if (!data || !regBytes) Damaged("the pair's bytes are not base64");
                out.dataBytes = *data;
                out.registerBytes = *regBytes;
                // Empty data-file bytes stand for a pair with no content yet, so the set-up and
                // the register start from their defaults instead of being decoded.
                out.setup = data->empty() ? SetupRecord{} : DecodeSetupRecord(*data);
                out.reg = data->empty() ? PayrollRegister{} : DecodeRegister(*regBytes);
                started = true;
            } else {
                if (!started) Damaged("a change comes before any record of the whole pair");
                if (r.contains("setup") && !r["setup"].is_null()) {
                    if (!r["setup"].contains("after")) Damaged("a set-up change has no after");
                    ApplySetupFields(out.setup, r["setup"]["after"]);
                }
                if (r.contains("register") && !r["register"].is_null()) ApplyRegisterDiff(out.reg, r["register"]);
                // The changes were applied to the decoded records, so both files are encoded again
                // to compare them with the checksum the record names.
                out.dataBytes = EncodeSetupRecord(out.setup);
                out.registerBytes = EncodeRegister(out.reg);
            }
            const auto expected = r.contains("pair") ? ChecksumFromJson(r["pair"]) : std::nullopt;
            if (!expected) Damaged("the record names no pair");
            // Checked after every record, so a wrong change is caught at its own line and not only
            // at the end.
            if (!FilePairHolds(*expected, out.dataBytes, out.registerBytes)) {
                Damaged("the record does not lead to the pair it names");
            }
        } catch (const QuillaryError& e) {
            if (r["_line"].get<int>() < lastWholeLine) {
                out.warnings.push_back(line + ": " + e.what());
                started = false;
                continue;
            }
            throw QuillaryError(kErrUnrecognizedFile, line + ": " + e.what());
        } catch (const nlohmann::json::exception& e) {
            // A JSON value of an unexpected type gets the same treatment, and is thrown as a
            // QuillaryError so that callers meet one kind of exception.
            if (r["_line"].get<int>() < lastWholeLine) {
                out.warnings.push_back(line + ": " + e.what());
                started = false;
                continue;
            }
            throw QuillaryError(kErrUnrecognizedFile, line + ": " + e.what());
        }
        // Reached only by records that were applied and matched their checksum, whole ones
        // included.
        ++out.changes;
    }
    return out;
}

}  // namespace quillary
