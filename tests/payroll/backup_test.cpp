// The backup and the engine's file commands around it: a backup never replaces a larger
// one or another file's without keeping it, restoring puts a backup in a damaged pair's
// place under the pair's lock and keeps every earlier copy of the damaged files, and a
// pair that did not load is never written over.
#include "payroll/backup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/dates.h"
#include "core/error.h"
#include "payroll/payroll.h"
#include "../core/register_test_support.h"
#include "../support/failures.h"
#include "../support/household_setup.h"

namespace quillary {
namespace {

using test_support::Failure;
using test_support::FailureOf;
using test_support::FullDisk;
using test::ReadBytes;
using test::ScriptedPrompt;
using test::TempFolder;
using test::WriteBytes;
using test_support::EnvGuard;

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override { today.Set("1998-06-15"); }

    // A pair at name with the given number of weekly entries, open in a payroll.
    Payroll Pair(const std::string& name, int entries) {
        const auto file = dir / name;
        SaveDataFiles(file, test_support::WeeklyTexasSetup(), PayrollRegister{});
        Payroll p;
        p.LoadDataFiles(file);
        ScriptedPrompt quiet;
        for (int e = 0; e < entries; ++e) {
            const std::string date = "01/" + std::string(e < 1 ? "0" : "") + std::to_string(2 + 7 * e) + "/98";
            EXPECT_EQ(p.CalculateWithholding({date, "40", "0", "", "100"}, quiet).status, Status::Done);
        }
        return p;
    }
    int EntriesOf(const std::filesystem::path& backupFile) { return LoadDataFiles(backupFile).setup.EntryCount; }

    EnvGuard today{"QUILLARY_TODAY"};
    TempFolder dir;
    std::filesystem::path backup = dir / "data" / "backup.qdf";
};

TEST_F(BackupTest, RecordsWhichFileItIsOfAndWhen) {
    std::filesystem::create_directory(dir / "data");
    Payroll house = Pair("house.qdf", 2);
    house.SaveForLeaving();  // as the program leaves: the backup then equals the pair
    house.WriteBackup(backup);
    const auto info = ReadBackupInfo(backup);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ofFile, std::filesystem::canonical(dir / "house.qdf"));
    EXPECT_EQ(info->date, *ParseDate("06/15/98"));
    EXPECT_EQ(info->entries, 2);
    // The pair itself is a plain copy of the saved pair: its layout is the pair's.
    EXPECT_EQ(ReadBytes(backup), ReadBytes(dir / "house.qdf"));
    EXPECT_EQ(ReadBytes(RegisterFilePath(backup)), ReadBytes(dir / "house.qrf"));
}

TEST_F(BackupTest, NeverGoesBackwardsSilently) {
    std::filesystem::create_directory(dir / "data");
    {
        Payroll house = Pair("house.qdf", 3);
        house.WriteBackup(backup);
        house.WriteBackup(backup);  // the same file, as many entries: replaced in place
        EXPECT_FALSE(std::filesystem::exists(BackupGeneration(backup, 1)));
    }

    // Fewer entries (a deletion, or a pair emptied by accident): the larger one is kept.
    Pair("house.qdf", 0).WriteBackup(backup);
    EXPECT_EQ(EntriesOf(backup), 0);
    EXPECT_EQ(EntriesOf(BackupGeneration(backup, 1)), 3);
    EXPECT_EQ(ReadBackupInfo(BackupGeneration(backup, 1))->entries, 3);

    // Another file's backup: the one there is kept too, and generations move down.
    Pair("other.qdf", 5).WriteBackup(backup);
    EXPECT_EQ(ReadBackupInfo(backup)->ofFile.filename(), "other.qdf");
    EXPECT_EQ(EntriesOf(BackupGeneration(backup, 1)), 0);
    EXPECT_EQ(EntriesOf(BackupGeneration(backup, 2)), 3);

    // The offer for the house's damaged file is its own newest copy, not the other file's.
    const auto offer = BackupToOffer(backup, dir / "house.qdf");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->dataFile, BackupGeneration(backup, 1));
    EXPECT_FALSE(BackupToOffer(backup, backup));  // the backup is never offered for itself

    // Only so many generations are kept; the oldest goes.
    for (int i = 0; i < kBackupGenerations + 1; ++i) Pair(i % 2 ? "a.qdf" : "b.qdf", 1).WriteBackup(backup);
    EXPECT_TRUE(std::filesystem::exists(BackupGeneration(backup, kBackupGenerations - 1)));
    EXPECT_FALSE(std::filesystem::exists(BackupGeneration(backup, kBackupGenerations)));
}

TEST_F(BackupTest, SaysWhenTheFileWasSavedSinceTheBackup) {
    std::filesystem::create_directory(dir / "data");
    Payroll house = Pair("house.qdf", 1);
    house.WriteBackup(backup);
    EXPECT_FALSE(SavedSinceBackup(*ReadBackupInfo(backup), dir / "house.qdf"));
    ::usleep(20000);
    ScriptedPrompt quiet;
    ASSERT_EQ(house.CalculateWithholding({"01/09/98", "40", "0", "", "101"}, quiet).status, Status::Done);
    EXPECT_TRUE(SavedSinceBackup(*ReadBackupInfo(backup), dir / "house.qdf"));
}

// ---------------------------------------------------------------------------------------
// Restoring the backup, and the pair that did not load

class RestoreTest : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        std::filesystem::create_directory(dir / "data");
        Pair("house.qdf", 4).WriteBackup(backup);
        savedData = ReadBytes(backup);
        // The pair is then damaged: an emptied data file beside its register.
        WriteBytes(house, "");
        damagedRegister = ReadBytes(RegisterFilePath(house));
    }
    void ExpectDamagedPairInPlace() {
        EXPECT_EQ(ReadBytes(house), "");
        EXPECT_EQ(ReadBytes(RegisterFilePath(house)), damagedRegister);
    }
    std::filesystem::path house = dir / "house.qdf";
    std::string savedData, damagedRegister;
};

TEST_F(RestoreTest, AnEmptiedDataFileIsRefusedAndNeverWrittenOver) {
    Payroll p;
    EXPECT_EQ(FailureOf([&] { p.LoadDataFiles(house); }).number, kErrUnrecognizedFile);
    // What the program holds after the failed load is never saved over the pair.
    p.SetDataFilePath(house);
    EXPECT_EQ(FailureOf([&] { p.SaveForLeaving(); }).number, kErrChangedOnDisk);
    ExpectDamagedPairInPlace();
}

TEST_F(RestoreTest, PutsTheBackupInPlaceAndKeepsEveryEarlierDamagedCopy) {
    WriteBytes(dir / "house.qdf.damaged", "an earlier damaged copy");
    Payroll p;
    const auto kept = p.RestoreBackup(house, backup);
    EXPECT_EQ(kept, (std::vector<std::filesystem::path>{dir / "house.qdf.damaged-2", dir / "house.qrf.damaged-2"}));
    EXPECT_EQ(ReadBytes(dir / "house.qdf.damaged"), "an earlier damaged copy");
    EXPECT_EQ(ReadBytes(dir / "house.qdf.damaged-2"), "");
    EXPECT_EQ(ReadBytes(dir / "house.qrf.damaged-2"), damagedRegister);
    EXPECT_EQ(ReadBytes(house), savedData);
    EXPECT_EQ(p.EntryCount(), 4);
    EXPECT_EQ(p.DataFilePath(), house);
    // Restored under the pair's lock, which the payroll now holds.
    EXPECT_EQ(FailureOf([&] { Payroll().LoadDataFiles(house); }).number, kErrFileAlreadyOpen);

    // A second restore numbers on.
    WriteBytes(house, "");
    Payroll again;
    p = Payroll();
    EXPECT_EQ(again.RestoreBackup(house, backup).front(), dir / "house.qdf.damaged-3");
}

TEST_F(RestoreTest, AFailedRestoreSaysWhichFileAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<void()> before;
        int number;
        std::filesystem::path named;
    } cases[] = {
        {"a damaged backup", [&] { WriteBytes(backup, "x"); }, kErrUnrecognizedFile, backup},
        {"a full disk", [] {}, kErrDiskFull, house},
    };
    WriteBytes(dir / "house.qdf.damaged", "an earlier damaged copy");
    const std::string good = ReadBytes(backup);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(backup, good);
        c.before();
        Payroll p;
        Failure failure;
        {
            std::optional<FullDisk> full;
            if (c.number == kErrDiskFull) full.emplace();
            failure = FailureOf([&] { p.RestoreBackup(house, backup); });
        }
        EXPECT_EQ(failure.number, c.number) << failure.text;
        EXPECT_NE(failure.text.find(c.named.string()), std::string::npos) << failure.text;
        ExpectDamagedPairInPlace();
        EXPECT_EQ(ReadBytes(dir / "house.qdf.damaged"), "an earlier damaged copy");
        EXPECT_FALSE(std::filesystem::exists(dir / "house.qdf.damaged-2"));
    }
}

TEST(CreateDataFilesTest, MakesANewPairUnderItsLockAndNeverOneThatIsThere) {
    TempFolder dir;
    const auto file = dir / "new.qdf";
    Payroll p;
    SetupRecord setup = test_support::WeeklyTexasSetup();
    setup.EntryCount = 7;  // a new pair holds no entries, whatever the record said
    p.CreateDataFiles(file, setup);
    EXPECT_EQ(LoadDataFiles(file).setup.EntryCount, 0);
    EXPECT_EQ(LoadDataFiles(file).setup.Particulars, setup.Particulars);
    EXPECT_EQ(FailureOf([&] { Payroll().LoadDataFiles(file); }).number, kErrFileAlreadyOpen);
    p = Payroll();

    for (const auto& there : {file, RegisterFilePath(file)}) {
        const std::string before = ReadBytes(there);
        std::filesystem::remove(there == file ? RegisterFilePath(file) : file);
        EXPECT_EQ(FailureOf([&] { Payroll().CreateDataFiles(file, setup); }).number, 3204);
        EXPECT_EQ(ReadBytes(there), before);
        Payroll().CreateDataFiles(dir / "fresh.qdf", setup);  // the lock was let go again
        std::filesystem::remove(dir / "fresh.qdf");
        std::filesystem::remove(dir / "fresh.qrf");
        SaveDataFiles(file, setup, PayrollRegister{});
    }
}

}  // namespace
}  // namespace quillary
