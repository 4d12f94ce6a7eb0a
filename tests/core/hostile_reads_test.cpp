// What lies in a data file's place is read only when it is a regular file of a size a
// pair can have: a FIFO, a device or a huge sparse file is refused at once as a damaged
// pair, and an empty data file is blank only when its register file is empty too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/atomic_file.h"
#include "core/data_files.h"
#include "core/error.h"
#include "register_test_support.h"
#include "../support/failures.h"

namespace quillary {
namespace {

using test_support::ErrorOf;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

SetupRecord OneEntrySetup() {
    SetupRecord s;
    s.Particulars[kEmployeeName] = "Rosa Delgado";
    s.StateName = "Texas";
    s.EntryCount = 1;
    return s;
}

class HostileReadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PayrollRegister oneEntry;
        oneEntry.CurrentTable[0][kColGross] = Money::FromDollars(400);
        SaveDataFiles(good, OneEntrySetup(), oneEntry);
    }
    TempFolder dir;
    std::filesystem::path good = dir / "good.qdf";
    std::filesystem::path file = dir / "x.qdf";
    std::filesystem::path reg = RegisterFilePath(dir / "x.qdf");
};

// A pair is new only when both files are absent or empty; a register that holds anything
// beside an empty data file is a damaged pair, and both files stay as they were.
TEST_F(HostileReadsTest, AnEmptyDataFileIsBlankOnlyBesideAnEmptyOrMissingRegister) {
    const std::string registerBytes = ReadBytes(RegisterFilePath(good));
    struct Case {
        const char* name;
        std::optional<std::string> registerFile;
        int error;
    } cases[] = {
        {"no register file", std::nullopt, 0},
        {"an empty register file", std::string(), 0},
        {"a register with entries", registerBytes, kErrUnrecognizedFile},
        {"a register of one byte", std::string(1, '\0'), kErrUnrecognizedFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(reg);
        WriteBytes(file, "");
        if (c.registerFile) WriteBytes(reg, *c.registerFile);
        DataFilePair pair;
        EXPECT_EQ(ErrorOf([&] { pair = LoadDataFiles(file); }), c.error);
        if (c.error == 0) {
            EXPECT_EQ(pair.setup.EntryCount, 0);
        }
        EXPECT_EQ(ReadBytes(file), "");
        if (c.registerFile) {
            EXPECT_EQ(ReadBytes(reg), *c.registerFile);
        }
    }
}

TEST_F(HostileReadsTest, OnlyRegularFilesOfAPairsSizeAreRead) {
    const std::string data = ReadBytes(good), registerBytes = ReadBytes(RegisterFilePath(good));
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        // Opened without waiting for a writer, then refused: a FIFO never hangs the reader.
        {"a FIFO as the data file", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a FIFO as the register file",
         [&] {
             WriteBytes(file, data);
             ASSERT_EQ(::mkfifo(reg.c_str(), 0600), 0);
         }},
        {"the data file linked to a device", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
        {"a data file longer than its record", [&] { WriteBytes(file, data + std::string(555, ' ')); }},
        {"a sparse register file of 3 GB",
         [&] {
             WriteBytes(file, data);
             WriteBytes(reg, registerBytes);
             ASSERT_EQ(::truncate(reg.c_str(), 3LL << 30), 0);
         }},
        {"a register one byte beyond the largest there can be",
         [&] {
             WriteBytes(file, data);
             WriteBytes(reg, registerBytes);
             ASSERT_EQ(::truncate(reg.c_str(), static_cast<off_t>(LargestRegisterFileSize() + 1)), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        std::filesystem::remove(reg);
        c.make();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ErrorOf([&] { LoadDataFiles(file); }), kErrUnrecognizedFile);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

TEST_F(HostileReadsTest, TrailingBytesWithinTheLargestRegisterAreStillRead) {
    // A register shortened by a deletion in another program may keep old bytes after its tables.
    std::filesystem::copy_file(good, file);
    WriteBytes(reg, ReadBytes(RegisterFilePath(good)) + std::string(4096, '\x7f'));
    EXPECT_EQ(LoadDataFiles(file).setup.EntryCount, 1);
}

TEST(AtomicFileTest, EveryFileWrittenIsOwnerOnlyWhateverItReplacesAndTheUmask) {
    TempFolder dir;
    const auto file = dir / "report.pdf";
    WriteBytes(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    const mode_t old = ::umask(0);
    WriteFileAtomically(file, "123-45-6789");
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadBytes(file), "123-45-6789");
}

}  // namespace
}  // namespace quillary
