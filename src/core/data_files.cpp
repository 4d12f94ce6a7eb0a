#include "core/data_files.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "core/atomic_file.h"
#include "core/dates.h"
#include "core/error.h"
#include "core/pair_commit.h"
#include "core/setup_entries.h"

namespace quillary {

namespace {

static_assert(std::endian::native == std::endian::little, "the file layouts are little-endian");

// The 8-bit character set of the text fields is Windows-1252; in memory texts are UTF-8.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<char32_t>(b));
    }
    return out;
}

// Decodes one UTF-8 character; malformed input yields U+FFFD for one byte.
char32_t NextUtf8(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        auto cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (cb & 0x3F);
    }
    i += len;
    return c;
}

unsigned char ToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (int k = 0; k < 32; ++k) {
        if (kCp1252High[k] == c && c != 0xFFFD) return static_cast<unsigned char>(0x80 + k);
    }
    return '?';
}

// Left-aligned, padded with blanks, cut to the width.
void PutText(std::string& out, std::string_view text, std::size_t width) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < text.size() && written < width; ++written) {
        out += static_cast<char>(ToCp1252(NextUtf8(text, i)));
    }
    out.append(width - written, ' ');
}

std::string GetText(std::string_view bytes, std::size_t offset, std::size_t width) {
    std::string_view t = bytes.substr(offset, width);
    while (!t.empty() && (t.front() == ' ' || t.front() == '\0')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
    return Cp1252ToUtf8(t);
}

template <class T>
void Put(std::string& out, T v) {
    char buf[sizeof(T)];
    std::memcpy(buf, &v, sizeof(T));
    out.append(buf, sizeof(T));
}

template <class T>
T Get(std::string_view bytes, std::size_t offset) {
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof(T));
    return v;
}

void PutFlag(std::string& out, bool f) { Put<std::int16_t>(out, f ? -1 : 0); }
bool GetFlag(std::string_view bytes, std::size_t offset) { return Get<std::int16_t>(bytes, offset) != 0; }
void PutMoney(std::string& out, Money m) { Put<std::int64_t>(out, m.Raw()); }
Money GetMoney(std::string_view bytes, std::size_t offset) { return Money::FromRaw(Get<std::int64_t>(bytes, offset)); }

[[noreturn]] void Unrecognized(const char* why) { throw QuillaryError(kErrUnrecognizedFile, why); }

// What a stored value may hold. A file holds any bit pattern; what no save of this
// program can have written, and what would make the register's dates, sums or the next
// calculation meaningless, refuses the pair as unrecognized (3343). Values that nothing
// reads back are carried as read.
void RequireAmount(Money m, Money limit, const char* what) {
    if (!IsWithinLimit(m, limit)) Unrecognized(what);
}

// A date column holds a whole serial day number in Money form, or 0 for none (an empty
// check date; the all-zero entry of an empty register). The registers show dates with
// two-digit years and read them back, so a date must lie in the years that reads back.
void RequireDate(Money serial, const char* what) {
    if (serial.IsZero()) return;
    const std::int64_t raw = serial.Raw();
    if (raw % 10000 != 0 || raw / 10000 < kFirstTwoDigitYearSerial || raw / 10000 > kLastTwoDigitYearSerial) {
        Unrecognized(what);
    }
}

// The set-up's values are held to what the set-up window may store.
void RequireSetupValues(const SetupRecord& s) {
    if (const auto problem = CheckSetupValues(s)) {
        throw QuillaryError(kErrUnrecognizedFile, "the set-up's " + DescribeSetupProblem(*problem));
    }
}

// Column 18 of an entry, column 17 of a total row, the sums of the check dates and check
// numbers (total columns 8 and 9), quarter index 4 and quarter columns 13 and 14 are
// never read; everything else is checked.
void CheckRegisterValues(const PayrollRegister& r) {
    for (const auto& row : r.CurrentTable) {
        RequireDate(row[kColDate], "an entry's date is out of range");
        RequireDate(row[kColCheckDate], "an entry's check date is out of range");
        for (int c = kColGross; c <= kColEntryKind; ++c) {
            if (c != kColCheckDate) RequireAmount(row[c], kAmountLimit, "an entry's amount is out of range");
        }
    }
    for (const auto& row : r.YtdTable) {
        RequireDate(row[kColDate], "a year-to-date date is out of range");
        for (int c = kColGross; c <= kColSpare; ++c) {
            if (c != kColCheckDate && c != kColCheckNumber) {
                RequireAmount(row[c], kTotalLimit, "a year-to-date total is out of range");
            }
        }
    }
    for (int q = 0; q < 4; ++q) {
        for (int c = 0; c < 13; ++c) {
            // Quarter column c holds register column c + 1.
            if (c + 1 != kColCheckDate && c + 1 != kColCheckNumber) {
                RequireAmount(r.QuarterTable[q][c], kTotalLimit, "a quarter total is out of range");
            }
        }
    }
}

constexpr std::size_t kDescriptorSize = 2 + 2 * 8;
constexpr std::size_t kQuarterBlock = 8 * kQuarterRows * kQuarterColumns;  // 600
constexpr std::size_t kFixedTail = 8 + 4 + 4 + 4 + 8;                        // 28

// Reads a table descriptor and returns the entry count, checking the column count.
std::uint32_t ReadDescriptor(std::string_view bytes, std::size_t offset, std::uint32_t columns) {
    if (bytes.size() < offset + kDescriptorSize) Unrecognized("the register file is too short");
    if (Get<std::int16_t>(bytes, offset) != 2) Unrecognized("a register table is not two-dimensional");
    const auto count1 = Get<std::uint32_t>(bytes, offset + 2);
    const auto lbound1 = Get<std::int32_t>(bytes, offset + 6);
    const auto count2 = Get<std::uint32_t>(bytes, offset + 10);
    const auto lbound2 = Get<std::int32_t>(bytes, offset + 14);
    if (lbound1 != 0 || lbound2 != 0) Unrecognized("a register table has an unexpected lower bound");
    if (count1 == columns && count2 >= 1) return count2;
    if (count2 == columns && count1 >= 1) return count1;
    Unrecognized("a register table has an unexpected column count");
}

}  // namespace

std::string EncodeSetupRecord(const SetupRecord& s) {
    std::string out;
    out.reserve(kSetupRecordSize);
    PutText(out, s.RecordTag, kRecordTagWidth);
    for (const auto& p : s.Particulars) PutText(out, p, kParticularWidth);
    PutFlag(out, s.WithholdFederal);
    PutFlag(out, s.SkipSocialSecurity);
    PutFlag(out, s.AdvanceEic);
    Put<std::int16_t>(out, s.FederalAllowances);
    PutFlag(out, s.FederalMarried);
    PutFlag(out, s.FederalSingle);
    PutFlag(out, s.EicBothFiled);
    PutFlag(out, s.EicSingleOrOneFiled);
    PutText(out, s.StateName, kStateNameWidth);
    PutFlag(out, s.WithholdState);
    Put<double>(out, s.UcRate);
    PutText(out, s.SpareText, kSpareTextWidth);
    PutMoney(out, s.OtherDeductionAmount);
    PutFlag(out, s.PaysWeekly);
    PutFlag(out, s.PaysBiweekly);
    PutMoney(out, s.HourlyRate);
    PutFlag(out, s.CashOption);
    Put<std::int16_t>(out, s.EntryCount);
    return out;
}

SetupRecord DecodeSetupRecord(std::string_view b) {
    if (b.size() < kSetupRecordSize) Unrecognized("the data file is shorter than one record");
    SetupRecord s;
    s.RecordTag = GetText(b, 0, kRecordTagWidth);
    for (std::size_t i = 0; i < s.Particulars.size(); ++i) {
        s.Particulars[i] = GetText(b, 10 + i * kParticularWidth, kParticularWidth);
    }
    s.WithholdFederal = GetFlag(b, 460);
    s.SkipSocialSecurity = GetFlag(b, 462);
    s.AdvanceEic = GetFlag(b, 464);
    s.FederalAllowances = Get<std::int16_t>(b, 466);
    s.FederalMarried = GetFlag(b, 468);
    s.FederalSingle = GetFlag(b, 470);
    s.EicBothFiled = GetFlag(b, 472);
    s.EicSingleOrOneFiled = GetFlag(b, 474);
    s.StateName = GetText(b, 476, kStateNameWidth);
    s.WithholdState = GetFlag(b, 491);
    s.UcRate = Get<double>(b, 493);
    s.SpareText = GetText(b, 501, kSpareTextWidth);
    s.OtherDeductionAmount = GetMoney(b, 531);
    s.PaysWeekly = GetFlag(b, 539);
    s.PaysBiweekly = GetFlag(b, 541);
    s.HourlyRate = GetMoney(b, 543);
    s.CashOption = GetFlag(b, 551);
    s.EntryCount = Get<std::int16_t>(b, 553);
    RequireSetupValues(s);
    return s;
}

// A row in memory is its stored form: little-endian 8-byte counts, one after another,
// and a table's rows lie one after another, so a table is encoded and decoded as one
// block, not a value at a time.
static_assert(sizeof(Money) == 8 && std::is_trivially_copyable_v<Money>);
static_assert(sizeof(PayrollRegister::CurrentRow) == 8 * kCurrentColumns);
static_assert(sizeof(PayrollRegister::YtdRow) == 8 * kYtdColumns);

std::string EncodeRegister(const PayrollRegister& r) {
    const std::size_t size = 2 * kDescriptorSize +
                             8 * (r.CurrentTable.size() * kCurrentColumns + r.YtdTable.size() * kYtdColumns) +
                             kQuarterBlock + kFixedTail;
    std::string out;
    out.reserve(size);
    auto table = [&](const auto& rows, std::uint32_t columns) {
        Put<std::int16_t>(out, 2);
        Put<std::uint32_t>(out, columns);
        Put<std::int32_t>(out, 0);
        Put<std::uint32_t>(out, static_cast<std::uint32_t>(rows.size()));
        Put<std::int32_t>(out, 0);
        out.append(reinterpret_cast<const char*>(rows.data()), rows.size() * sizeof rows.front());
    };
    table(r.CurrentTable, kCurrentColumns);
    table(r.YtdTable, kYtdColumns);
    // The quarter index varies fastest: (q, c) lies at 8 x (q + 5c).
    for (int c = 0; c < kQuarterColumns; ++c) {
        for (int q = 0; q < kQuarterRows; ++q) PutMoney(out, r.QuarterTable[q][c]);
    }
    PutMoney(out, r.TotalDeductions);
    Put<float>(out, r.RegularHours);
    Put<float>(out, r.OvertimeHours);
    Put<std::uint32_t>(out, r.SpareLong);
    PutMoney(out, r.SpareMoney);
    return out;
}

PayrollRegister DecodeRegister(std::string_view b) {
    PayrollRegister r;
    std::size_t at = 0;
    auto table = [&](auto& rows, std::uint32_t columns) {
        const std::uint64_t n = ReadDescriptor(b, at, columns);
        at += kDescriptorSize;
        const std::uint64_t need = n * columns * 8;
        if (b.size() - at < need) Unrecognized("the register file is shorter than its tables");
        rows.clear();
        rows.reserve(static_cast<std::size_t>(n) + kRoomForPostings);
        rows.resize(static_cast<std::size_t>(n));
        std::memcpy(rows.data(), b.data() + at, static_cast<std::size_t>(need));
        at += static_cast<std::size_t>(need);
    };
    table(r.CurrentTable, kCurrentColumns);
    table(r.YtdTable, kYtdColumns);
    if (b.size() - at < kQuarterBlock + kFixedTail) Unrecognized("the register file is too short");
    for (int c = 0; c < kQuarterColumns; ++c) {
        for (int q = 0; q < kQuarterRows; ++q) {
            r.QuarterTable[q][c] = GetMoney(b, at);
            at += 8;
        }
    }
    r.TotalDeductions = GetMoney(b, at);
    r.RegularHours = Get<float>(b, at + 8);
    r.OvertimeHours = Get<float>(b, at + 12);
    r.SpareLong = Get<std::uint32_t>(b, at + 16);
    r.SpareMoney = GetMoney(b, at + 20);
    CheckRegisterValues(r);
    return r;
}

std::filesystem::path RegisterFilePath(const std::filesystem::path& dataFile) {
    std::string p = dataFile.string();
    p.replace(p.size() >= 3 ? p.size() - 3 : 0, 3, "qrf");
    return p;
}

void SaveDataFiles(const std::filesystem::path& dataFile, const SetupRecord& setup, const PayrollRegister& reg) {
    CommitFilePair(dataFile, EncodeSetupRecord(setup), RegisterFilePath(dataFile), EncodeRegister(reg));
}

void SaveDataFiles(const std::filesystem::path& dataFile, const SetupRecord& setup, const PayrollRegister& reg,
                   FileOps& ops) {
    CommitFilePair(dataFile, EncodeSetupRecord(setup), RegisterFilePath(dataFile), EncodeRegister(reg), ops);
}

void SaveDataFiles(const std::filesystem::path& dataFile, const SetupRecord& setup, const PayrollRegister& reg,
                   FileOps& ops,
                   const std::function<void(std::string_view, std::string_view, const FilePairChecksum&)>&
                       beforeDecision) {
    const std::string data = EncodeSetupRecord(setup);
    const std::string regBytes = EncodeRegister(reg);
    CommitFilePair(dataFile, data, RegisterFilePath(dataFile), regBytes, ops,
                   [&](const FilePairChecksum& checksum) { beforeDecision(data, regBytes, checksum); });
}

std::uint64_t LargestRegisterFileSize() {
    constexpr std::uint64_t entries = std::numeric_limits<std::int16_t>::max();
    return 2 * kDescriptorSize + 8 * entries * (kCurrentColumns + kYtdColumns) + kQuarterBlock + kFixedTail;
}

DataFilePair LoadDataFiles(const std::filesystem::path& dataFile) {
    // An interrupted save is finished or undone first; no other save runs while the pair is read.
    const FilePairLock lock = RecoverFilePair(dataFile, RegisterFilePath(dataFile));
    const std::string data = ReadWholeFile(dataFile, kSetupRecordSize);
    std::string regBytes;
    bool registerThere = true;
    try {
        regBytes = ReadWholeFile(RegisterFilePath(dataFile), LargestRegisterFileSize());
    } catch (const QuillaryError& e) {
        if (e.Number() != kErrFileNotFound) throw;
        registerThere = false;
    }
    DataFilePair pair;
    if (data.empty()) {
        // A pair that is not there yet, or that was emptied whole, starts blank. An empty
        // data file beside a register that holds something is a damaged pair: reading it
        // as blank would let the next save wipe the year.
        if (!regBytes.empty()) Unrecognized("the data file is empty but its register file is not");
        return pair;
    }
    pair.setup = DecodeSetupRecord(data);
    if (pair.setup.EntryCount < 0) Unrecognized("the data file holds a negative entry count");
    if (!registerThere && pair.setup.EntryCount != 0) {
        throw QuillaryError(kErrRegisterFileMissing,
                            "The register file '" + RegisterFilePath(dataFile).string() + "' is missing.");
    }
    if (regBytes.empty() && pair.setup.EntryCount == 0) return pair;
    pair.reg = DecodeRegister(regBytes);
    const std::size_t expected = pair.setup.EntryCount > 0 ? static_cast<std::size_t>(pair.setup.EntryCount) : 1;
    if (pair.reg.CurrentTable.size() != expected || pair.reg.YtdTable.size() != expected) {
        Unrecognized("the register file does not hold the entries the data file counts");
    }
    return pair;
}

void CopyDataFilePair(const std::filesystem::path& from, const std::filesystem::path& to) {
    CommitFilePair(to, ReadWholeFile(from), RegisterFilePath(to), ReadWholeFile(RegisterFilePath(from)));
}

}  // namespace quillary
