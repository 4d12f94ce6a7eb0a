/*
 * Checks the two files of a payroll data pair byte for byte: the fixed-size set-up record and the
 * register that holds the payroll tables. Sample values go through the encoders and are compared
 * with bytes laid out by hand, then go back through the decoders. Damaged copies of good bytes
 * must be refused with the unrecognized-file error. The last group saves and loads real pairs in a
 * temporary folder, where the entry count in the record has to agree with the tables in the
 * register. The offsets are written as plain numbers, so a change of layout has to be made here
 * too.
 */
#include "core/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "register_test_support.h"
#include "../support/failures.h"

namespace quillary {
namespace {

using test_support::ErrorOf;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Copies the value in the host's byte order. memcpy is needed because several offsets, such as 491
// and 493, are odd and could not be written through a typed pointer. Nothing here checks the
// range, so offset plus the size of T must lie within the string.
template <class T>
void PutAt(std::string& bytes, std::size_t offset, T v) {
    std::memcpy(bytes.data() + offset, &v, sizeof v);
}

// T appears only as the return type and cannot be deduced, so each caller names it, and that
// choice fixes how many bytes are read.
template <class T>
T At(const std::string& bytes, std::size_t offset) {
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// The resize both pads and cuts: "Texas" at width 15 gains ten blanks, and a longer text would
// lose its end. The replacement is exactly as wide as what it replaces, so later offsets stay put.
void PutTextAt(std::string& bytes, std::size_t offset, std::size_t width, const std::string& text) {
    std::string padded = text;
    padded.resize(width, ' ');
    bytes.replace(offset, width, padded);
}

// Flags that are not set here keep their defaults, so the expected record mixes stored zeros with
// stored -1 values and a flag written one place off shows up. EntryCount is 2 to agree with
// SampleRegister(2); the pair tests depend on that match.
SetupRecord SampleSetup() {
    SetupRecord s;
    s.RecordTag = "1.5.18";
    s.Particulars = {"Eleanor Whitby",  "12 Linden Lane", "Austin, TX 78701", "(512) 555-0142", "74-1234567",
                     "Rosa Delgado",    "400 Elm Street", "Austin, TX 78702", "(512) 555-0199", "123-45-6789"};
    s.WithholdFederal = true;
    s.AdvanceEic = true;
    s.FederalAllowances = 2;
    s.FederalMarried = true;
    s.EicSingleOrOneFiled = true;
    s.StateName = "Texas";
    s.WithholdState = true;
    s.UcRate = 0.005;
    s.SpareText = "kept as read";
    s.OtherDeductionAmount = Money::FromCents(1250);
    s.PaysBiweekly = true;
    s.HourlyRate = Money::FromCents(1025);
    s.CashOption = true;
    s.EntryCount = 2;
    return s;
}

// Every amount distinct, negatives included, so a misplaced element shows.
PayrollRegister SampleRegister(int entries) {
    // A default register already holds one zero entry, so assign replaces the rows instead of
    // adding to them, and the tables end with exactly the requested number.
    PayrollRegister r;
    r.CurrentTable.assign(static_cast<std::size_t>(entries), {});
    r.YtdTable.assign(static_cast<std::size_t>(entries), {});
    for (int e = 0; e < entries; ++e) {
        // Entry 0 gets raw values 100000 to 100018 here and -100050 to -100067 in the year-to-date
        // table; entry 1 starts at 200000. The ranges do not meet, so a wrong row, column or table
        // gives a wrong value.
        for (int c = 0; c < kCurrentColumns; ++c) r.CurrentTable[e][c] = Money::FromRaw(100000 * (e + 1) + c);
        for (int c = 0; c < kYtdColumns; ++c) r.YtdTable[e][c] = Money::FromRaw(-(100000 * (e + 1) + 50 + c));
        // Dates are whole days: 3/06/98 and 3/09/98 for the first entry, a week apart after it.
        r.CurrentTable[e][kColDate] = r.YtdTable[e][kColDate] = Money::FromDollars(35860 + 7 * e);
        r.CurrentTable[e][kColCheckDate] = Money::FromDollars(35863 + 7 * e);
    }
    // Values run from 7 for the first element to 4021 for quarter row 4, column 14. The added 7
    // keeps the first element from being zero, which could pass for an element never written.
    for (int q = 0; q < kQuarterRows; ++q) {
        for (int c = 0; c < kQuarterColumns; ++c) r.QuarterTable[q][c] = Money::FromRaw(1000 * q + c + 7);
    }
    r.TotalDeductions = Money::FromCents(3871);
    r.RegularHours = 40.0f;
    r.OvertimeHours = 5.5f;
    return r;
}

// The register file written by hand, with each table's descriptor pairs in the order asked.
std::string HandBuiltRegister(const PayrollRegister& r, bool columnsFirst) {
    std::string b;
    // The argument's type sets the number of bytes appended, so callers spell out types such as
    // std::int16_t{2}; a plain 2 would add four bytes and shift everything after it.
    auto put = [&b](auto v) {
        char buf[sizeof v];
        std::memcpy(buf, &v, sizeof v);
        b.append(buf, sizeof v);
    };
    // Writes an 18-byte descriptor, a 16-bit dimension count of 2 followed by two pairs of count
    // and lower bound, and then the elements. Only the order of the pairs depends on columnsFirst;
    // the elements go out row by row either way.
    auto table = [&](const auto& rows, std::uint32_t columns) {
        const auto entries = static_cast<std::uint32_t>(rows.size());
        put(std::int16_t{2});
        put(columnsFirst ? columns : entries);
        put(std::int32_t{0});
        put(columnsFirst ? entries : columns);
        put(std::int32_t{0});
        for (const auto& row : rows) {
            for (Money m : row) put(m.Raw());
        }
    };
    table(r.CurrentTable, kCurrentColumns);
    table(r.YtdTable, kYtdColumns);
    // The quarter block has a fixed size and so no descriptor. The column is the outer loop here,
    // unlike in the two tables above, which puts the five quarter rows of one column side by side.
    for (int c = 0; c < kQuarterColumns; ++c) {
        for (int q = 0; q < kQuarterRows; ++q) put(r.QuarterTable[q][c].Raw());
    }
    put(r.TotalDeductions.Raw());
    put(r.RegularHours);
    put(r.OvertimeHours);
    put(r.SpareLong);
    put(r.SpareMoney.Raw());
    return b;
}

// ---------------------------------------------------------------------------------------
// The set-up record

TEST(SetupRecordBytes, MatchTheRecordLayoutAndReadBack) {
    const SetupRecord s = SampleSetup();
    // The fields written below cover the record from end to end without padding, so the zero fill
    // should not survive anywhere except where a field is itself zero.
    std::string expected(kSetupRecordSize, '\0');
    PutTextAt(expected, 0, 10, "1.5.18");
    for (std::size_t i = 0; i < 10; ++i) PutTextAt(expected, 10 + 45 * i, 45, s.Particulars[i]);
    // A true flag is stored as a 16-bit -1, with both bytes 0xFF, not as 1.
    PutAt<std::int16_t>(expected, 460, -1);  // WithholdFederal
    PutAt<std::int16_t>(expected, 462, 0);
    PutAt<std::int16_t>(expected, 464, -1);  // AdvanceEic
    PutAt<std::int16_t>(expected, 466, 2);
    PutAt<std::int16_t>(expected, 468, -1);  // FederalMarried
    PutAt<std::int16_t>(expected, 470, 0);
    PutAt<std::int16_t>(expected, 472, 0);
    PutAt<std::int16_t>(expected, 474, -1);  // EicSingleOrOneFiled
    PutTextAt(expected, 476, 15, "Texas");
    PutAt<std::int16_t>(expected, 491, -1);  // WithholdState
    PutAt<double>(expected, 493, 0.005);
    PutTextAt(expected, 501, 30, "kept as read");
    // Money is stored as a 64-bit count of ten-thousandths: 1250 cents is 12.50, which becomes
    // 125000.
    PutAt<std::int64_t>(expected, 531, 125000);  // 12.50
    PutAt<std::int16_t>(expected, 539, 0);
    PutAt<std::int16_t>(expected, 541, -1);       // PaysBiweekly
    PutAt<std::int64_t>(expected, 543, 102500);   // 10.25
    PutAt<std::int16_t>(expected, 551, -1);       // CashOption
    PutAt<std::int16_t>(expected, 553, 2);

    const std::string bytes = EncodeSetupRecord(s);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(DecodeSetupRecord(expected), s);
    // Encoding the decoded record again shows that the reader drops nothing the file needs,
    // including the spare text.
    EXPECT_EQ(EncodeSetupRecord(DecodeSetupRecord(expected)), expected);
}

TEST(SetupRecordBytes, TextFieldsAreCutToWidthAndTrimmed) {
    struct Case {
        std::string written;
        std::string readBack;
    };
    const std::string name40 = "Anna Maria Magdalena Theodora Whitcombe-";
    const std::string name45 = name40 + "Hayes";
    // The cases below rely on these lengths: 45 characters fill a slot exactly, so no blank ends
    // the name, and 50 are five too many.
    ASSERT_EQ(name40.size(), 40u);
    const Case cases[] = {
        {name40, name40},
        {name45, name45},
        {name45 + "worth", name45},  // 50 characters keep their first 45
        {"  Rosa Delgado  ", "Rosa Delgado"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SetupRecord s;
        s.Particulars[kEmployeeName] = c.written;
        const std::string bytes = EncodeSetupRecord(s);
        ASSERT_EQ(bytes.size(), kSetupRecordSize) << c.written;
        EXPECT_EQ(DecodeSetupRecord(bytes).Particulars[kEmployeeName], c.readBack) << c.written;
        // The neighbouring slot is untouched by a long name.
        EXPECT_EQ(bytes.substr(10 + 45 * 6, 45), std::string(45, ' ')) << c.written;
    }
}

TEST(SetupRecordBytes, TextIsOneBytePerCharacterInTheEightBitSet) {
    SetupRecord s;
    // The literal is split because a hex escape takes in every hex digit that follows, and the e
    // of "ez" would otherwise become part of the last escape.
    s.Particulars[kEmployeeName] = "Jos\xC3\xA9 N\xC3\xBA\xC3\xB1" "ez";  // José Núñez
    s.StateName = "District of Columbia";                                  // 20 characters, 15 kept
    const std::string bytes = EncodeSetupRecord(s);
    const std::size_t name = 10 + 45 * kEmployeeName;
    // The name is 13 bytes in UTF-8 but ten in the file, one for each character. The blank checked
    // next at the eleventh byte would be a letter if the UTF-8 bytes had been copied unchanged.
    EXPECT_EQ(bytes.substr(name, 10), "Jos\xE9 N\xFA\xF1" "ez");
    EXPECT_EQ(bytes[name + 10], ' ');
    const SetupRecord back = DecodeSetupRecord(bytes);
    EXPECT_EQ(back.Particulars[kEmployeeName], s.Particulars[kEmployeeName]);
    EXPECT_EQ(back.StateName, "District of Col");
}

TEST(SetupRecordBytes, ShortRecordIsNotRecognized) {
    const std::string bytes = EncodeSetupRecord(SampleSetup());
    // One byte less than a full record is enough for refusal; the reader does not fill in a
    // missing end.
    EXPECT_EQ(ErrorOf([&] { DecodeSetupRecord(bytes.substr(0, kSetupRecordSize - 1)); }), kErrUnrecognizedFile);
    EXPECT_EQ(ErrorOf([&] { DecodeSetupRecord(""); }), kErrUnrecognizedFile);
}

// ---------------------------------------------------------------------------------------
// The register file

TEST(RegisterBytes, EmptyRegisterHoldsOneZeroEntryPerTable) {
    const std::string b = EncodeRegister(PayrollRegister{});
    // The parts are two descriptors of 18 bytes, one entry of 19 amounts, one entry of 18 amounts,
    // and 628 bytes for the 600-byte quarter block and a 28-byte tail, 960 in all.
    ASSERT_EQ(b.size(), 36u + 152u + 144u + 628u);
    // Sorting the two counts lets the test pass with either pair order, since the reader accepts
    // both.
    auto descriptorCounts = [&](std::size_t at) {
        EXPECT_EQ(At<std::int16_t>(b, at), 2);
        EXPECT_EQ(At<std::int32_t>(b, at + 6), 0);
        EXPECT_EQ(At<std::int32_t>(b, at + 14), 0);
        auto a = At<std::uint32_t>(b, at + 2), c = At<std::uint32_t>(b, at + 10);
        return std::make_pair(std::min(a, c), std::max(a, c));
    };
    EXPECT_EQ(descriptorCounts(0), std::make_pair(1u, 19u));
    EXPECT_EQ(descriptorCounts(18 + 152), std::make_pair(1u, 18u));
    EXPECT_EQ(b.substr(18, 152), std::string(152, '\0'));
    EXPECT_EQ(b.substr(18 + 152 + 18), std::string(144 + 628, '\0'));
    EXPECT_EQ(DecodeRegister(b), PayrollRegister{});
}

TEST(RegisterBytes, ElementsLieWhereTheLayoutPutsThem) {
    const PayrollRegister r = SampleRegister(2);
    const std::string b = EncodeRegister(r);
    ASSERT_EQ(b.size(), 36u + 8u * (19 * 2 + 18 * 2) + 628u);
    // Column index varies fastest in both dynamic tables.
    for (int e = 0; e < 2; ++e) {
        for (int c = 0; c < kCurrentColumns; ++c) {
            // The 18 skips the first descriptor. Entry 1, column 2 is element 21 and lies at 18 +
            // 8 x 21 = 186.
            EXPECT_EQ(At<std::int64_t>(b, 18 + 8 * (19 * e + c)), r.CurrentTable[e][c].Raw()) << e << "," << c;
        }
        for (int c = 0; c < kYtdColumns; ++c) {
            // The first table ends at 18 + 8 x 38 = 322, where the second descriptor begins, so
            // the year-to-date amounts start at 340.
            EXPECT_EQ(At<std::int64_t>(b, 322 + 18 + 8 * (18 * e + c)), r.YtdTable[e][c].Raw()) << e << "," << c;
        }
    }
    // Quarter index varies fastest: (q, c) at 8 x (q + 5c).
    const std::size_t quarters = 322 + 18 + 8 * 36;
    for (int q = 0; q < kQuarterRows; ++q) {
        for (int c = 0; c < kQuarterColumns; ++c) {
            // With two entries the block starts at 628, so row 1, column 2 is element 11 and lies
            // at 716.
            EXPECT_EQ(At<std::int64_t>(b, quarters + 8 * (q + 5 * c)), r.QuarterTable[q][c].Raw()) << q << "," << c;
        }
    }
    const std::size_t tail = quarters + 600;
    EXPECT_EQ(At<std::int64_t>(b, tail), 387100);
    EXPECT_EQ(At<float>(b, tail + 8), 40.0f);
    EXPECT_EQ(At<float>(b, tail + 12), 5.5f);
    EXPECT_EQ(At<std::uint32_t>(b, tail + 16), 0u);
    EXPECT_EQ(At<std::int64_t>(b, tail + 20), 0);
    EXPECT_EQ(DecodeRegister(b), r);
}

TEST(RegisterBytes, ReaderAcceptsEitherDescriptorOrder) {
    // 18 and 19 entries make one table's entry count equal to a column count.
    for (int entries : {1, 2, 18, 19}) {
        // The reader has to tell entries from columns by which count equals the table's column
        // count. With 18 entries the year-to-date table is 18 by 18, and with 19 the current table
        // is 19 by 19; there both readings give the same result.
        const PayrollRegister r = SampleRegister(entries);
        for (bool columnsFirst : {true, false}) {
            const std::string bytes = HandBuiltRegister(r, columnsFirst);
            EXPECT_EQ(DecodeRegister(bytes), r) << entries << " entries, columns first " << columnsFirst;
        }
        const std::string ours = EncodeRegister(r);
        // The encoder may use either order, but must use the same one for both tables.
        EXPECT_TRUE(ours == HandBuiltRegister(r, true) || ours == HandBuiltRegister(r, false)) << entries;
    }
}

TEST(RegisterBytes, BytesAfterTheFixedPartAreIgnored) {
    // A register that shrank keeps old bytes after its end.
    const PayrollRegister r = SampleRegister(1);
    const std::string longer = EncodeRegister(SampleRegister(3));
    // What follows the first register is itself a complete one with three entries, so a reader
    // that measured the tables by the file's length would return the wrong data.
    std::string bytes = EncodeRegister(r) + longer;
    EXPECT_EQ(DecodeRegister(bytes), r);
}

TEST(RegisterBytes, DamagedRegisterIsNotRecognized) {
    const std::string good = EncodeRegister(SampleRegister(2));
    const std::size_t quarters = 18 + 8 * 38 + 18 + 8 * 36;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each damaged copy differs from the good bytes in one value, so a refusal can only come from
    // that value.
    auto patched = [&](std::size_t offset, auto v) {
        std::string b = good;
        PutAt(b, offset, v);
        return b;
    };
    // The counts lie 2 and 10 bytes into a descriptor; the lower bounds after them, at 6 and 14,
    // stay zero.
    auto bothCounts = [&](std::size_t at, std::uint32_t a, std::uint32_t c) {
        std::string b = good;
        PutAt(b, at + 2, a);
        PutAt(b, at + 10, c);
        return b;
    };
    const std::size_t ytd = 18 + 8 * 38;
    // The cuts fall at 0, 17, 321, 332, 500, 928 and 1255 of 1256 bytes, so each stage of reading
    // meets a file that ends too soon. The huge counts must be refused as a damaged file and not
    // lead to an allocation: 0x10000000 entries of 152 bytes would need about 40 GB.
    const Case cases[] = {
        {"empty", ""},
        {"cut in the first descriptor", good.substr(0, 17)},
        {"cut in the current table", good.substr(0, 18 + 8 * 38 - 1)},
        {"cut in the second descriptor", good.substr(0, ytd + 10)},
        {"cut in the YTD table", good.substr(0, ytd + 18 + 8 * 20)},
        {"cut in the quarter block", good.substr(0, quarters + 300)},
        {"cut in the last field", good.substr(0, good.size() - 1)},
        {"three dimensions", patched(0, std::int16_t{3})},
        {"lower bound 1", patched(6, std::int32_t{1})},
        {"YTD lower bound 1", patched(ytd + 14, std::int32_t{1})},
        {"20 columns", bothCounts(0, 20, 2)},
        {"YTD with the current table's columns", bothCounts(ytd, 19, 2)},
        {"entry count beyond the file", bothCounts(0, 19, 0xFFFFFFFFu)},
        {"entry count beyond the file, other order", bothCounts(0, 0x10000000u, 19)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf([&] { DecodeRegister(c.bytes); }), kErrUnrecognizedFile) << c.what;
    }
}

// ---------------------------------------------------------------------------------------
// The file pair

TEST(DataFilePair, RegisterFileNameTakesQrfForTheLastThreeCharacters) {
    EXPECT_EQ(RegisterFilePath("/home/e/payroll.qdf"), std::filesystem::path("/home/e/payroll.qrf"));
    EXPECT_EQ(RegisterFilePath("Payroll.QDF"), std::filesystem::path("Payroll.qrf"));
    EXPECT_EQ(RegisterFilePath("notes.txt"), std::filesystem::path("notes.qrf"));
}

TEST(DataFilePair, SavedPairReadsBackAsWritten) {
    TempFolder dir;
    const auto path = dir / "payroll.qdf";
    const SetupRecord s = SampleSetup();
    const PayrollRegister r = SampleRegister(2);
    SaveDataFiles(path, s, r);
    // Comparing the files with the encoders' output ties the layout tests above to what is really
    // on disk.
    EXPECT_EQ(ReadBytes(path), EncodeSetupRecord(s));
    EXPECT_EQ(ReadBytes(dir / "payroll.qrf"), EncodeRegister(r));
    const DataFilePair back = LoadDataFiles(path);
    EXPECT_EQ(back.setup, s);
    EXPECT_EQ(back.reg, r);
}

TEST(DataFilePair, FilesAreOwnerOnlyAndNoTemporaryIsLeft) {
    TempFolder dir;
    const auto path = dir / "payroll.qdf";
    SetupRecord s = SampleSetup();
    s.EntryCount = 1;
    SaveDataFiles(path, s, SampleRegister(1));
    // The count is raised together with the register, because loading refuses a pair whose two
    // files disagree.
    s.EntryCount = 2;
    SaveDataFiles(path, s, SampleRegister(2));  // replaces the pair
    // The whole folder listing is compared, so a temporary file left by either save would show as
    // an extra name.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"payroll.qdf", "payroll.qrf"}));
    for (const char* name : {"payroll.qdf", "payroll.qrf"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
    EXPECT_EQ(LoadDataFiles(path).reg, SampleRegister(2));
}

TEST(DataFilePair, SaveIntoMissingFolderReportsPathNotFound) {
    TempFolder dir;
    const auto path = dir / "gone" / "payroll.qdf";
    EXPECT_EQ(ErrorOf([&] { SaveDataFiles(path, SampleSetup(), SampleRegister(2)); }), kErrPathNotFound);
    // The failed save must not create the missing folder either.
    EXPECT_TRUE(dir.Names().empty());
}

TEST(DataFilePair, LoadRefusesMissingAndDamagedPairs) {
    const SetupRecord setup = SampleSetup();  // counts 2 entries
    const std::string data = EncodeSetupRecord(setup);
    const std::string reg = EncodeRegister(SampleRegister(2));
    // Offset 553 is the entry count, the last two bytes of the record; the rest stays valid, so
    // only the disagreement with the register can cause the error.
    auto withCount = [&](std::int16_t n) {
        std::string b = data;
        PutAt(b, 553, n);
        return b;
    };
    // An absent value means the file is not created, while an empty string creates a file of no
    // bytes. The two differ: a missing data file is not found, but an empty register beside a full
    // record is damage.
    struct Case {
        const char* what;
        std::optional<std::string> data, reg;
        int error;
    };
    const Case cases[] = {
        {"no data file", std::nullopt, reg, kErrFileNotFound},
        {"short data file", data.substr(0, 554), reg, kErrUnrecognizedFile},
        {"register cut short", data, reg.substr(0, reg.size() - 20), kErrUnrecognizedFile},
        {"empty register file", data, "", kErrUnrecognizedFile},
        {"record counts 3, register holds 2", withCount(3), reg, kErrUnrecognizedFile},
        {"record counts 1, register holds 2", withCount(1), reg, kErrUnrecognizedFile},
        {"record counts 0, register holds 2", withCount(0), reg, kErrUnrecognizedFile},
        {"negative entry count", withCount(-1), reg, kErrUnrecognizedFile},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps a file from an earlier case from standing in for one
        // that should be missing.
        TempFolder dir;
        if (c.data) WriteBytes(dir / "payroll.qdf", *c.data);
        if (c.reg) WriteBytes(dir / "payroll.qrf", *c.reg);
        EXPECT_EQ(ErrorOf([&] { LoadDataFiles(dir / "payroll.qdf"); }), c.error) << c.what;
    }
}

}  // namespace
}  // namespace quillary
