// The payroll alone writes its pair, whole: one writer at a time, no save over a pair
// changed on disk since it was read, and after a given-up save the next write of any
// kind is the whole pair.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/error.h"
#include "core/file_ops.h"
#include "payroll/manual_entry.h"
#include "payroll/payroll.h"
#include "../core/register_test_support.h"
#include "../support/failures.h"
#include "../support/household_setup.h"
#include "../support/payroll_test_access.h"

namespace quillary {
namespace {

using test_support::ErrorOf;
using test_support::FailureOf;
using test_support::FullDisk;
using test::ScriptedPrompt;
using test::TempFolder;


class PairOwnershipTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveDataFiles(file, test_support::WeeklyTexasSetup(), PayrollRegister{});
        p.LoadDataFiles(file);
        ScriptedPrompt quiet;
        ASSERT_EQ(p.CalculateWithholding({"03/27/98", "40", "0", "03/28/98", "1201"}, quiet).status, Status::Done);
    }
    TempFolder dir;
    std::filesystem::path file = dir / "payroll.qdf";
    Payroll p;
};

TEST_F(PairOwnershipTest, ASecondWriterIsRefusedAndToldWhoHoldsThePair) {
    Payroll other;
    EXPECT_EQ(ErrorOf([&] { other.LoadDataFiles(file); }), kErrFileAlreadyOpen);
    const std::string said = FailureOf([&] { other.LoadDataFiles(file); }).text;
    EXPECT_NE(said.find("(process " + std::to_string(::getpid()) + ") on "), std::string::npos) << said;
    // A payroll that never read the pair cannot write it either.
    Payroll blind = other;
    EXPECT_EQ(ErrorOf([&] { blind.SaveAs(file); }), kErrFileAlreadyOpen);
    // Looking is allowed; writing what was looked at is not.
    other.ReadDataFiles(file);
    EXPECT_EQ(other.EntryCount(), 1);
    EXPECT_EQ(ErrorOf([&] { other.SaveDataFiles(); }), kErrFileAlreadyOpen);
    // Once the holder lets go, the other may write.
    p.CloseFile();
    EXPECT_EQ(ErrorOf([&] { other.SaveDataFiles(); }), 0);
}

TEST_F(PairOwnershipTest, APairChangedOnDiskIsNeverWrittenOver) {
    DataFilePair elsewhere = LoadDataFiles(file);
    elsewhere.setup.Particulars[kEmployeeName] = "Changed Elsewhere";
    ::usleep(10000);
    SaveDataFiles(file, elsewhere.setup, elsewhere.reg);
    const std::string data = test::ReadBytes(file), reg = test::ReadBytes(RegisterFilePath(file));

    ScriptedPrompt keep{Answer::No};
    EXPECT_EQ(p.CalculateWithholding({"04/03/98", "40", "0", "04/04/98", "1202"}, keep).status, Status::NotSaved);
    EXPECT_EQ(test::ReadBytes(file), data);
    EXPECT_EQ(test::ReadBytes(RegisterFilePath(file)), reg);
    EXPECT_TRUE(p.SaveGivenUp());
    EXPECT_EQ(p.EntryCount(), 2);

    // Asked again at the next write; Yes reloads what is on disk.
    ScriptedPrompt reload{Answer::Yes};
    EXPECT_FALSE(p.SaveDataFilesReporting(reload));
    EXPECT_EQ(reload.shown.size(), 1u);
    EXPECT_EQ(p.EntryCount(), 1);
    EXPECT_EQ(p.Setup().Particulars[kEmployeeName].substr(0, 17), "Changed Elsewhere");
    EXPECT_FALSE(p.SaveGivenUp());
    EXPECT_EQ(test::ReadBytes(file), data);
}

// A save given up on a full disk, then a set-up change: the next write is the whole
// pair or nothing, and the pair on disk always loads.
TEST_F(PairOwnershipTest, AfterAGivenUpSaveTheNextWriteIsTheWholePair) {
    {
        FullDisk full;
        ScriptedPrompt abort{Answer::Abort};
        EXPECT_EQ(p.CalculateWithholding({"04/03/98", "40", "0", "04/04/98", "1202"}, abort).status,
                  Status::NotSaved);
    }
    EXPECT_TRUE(p.SaveGivenUp());
    SetupRecord changed = p.Setup();
    changed.Particulars[kEmployeeName] = "Ann Other";
    changed.EntryCount = 0;  // a window's stale copy: the payroll keeps its own count
    p.ApplySetupRecord(changed);
    EXPECT_EQ(p.EntryCount(), 2);
    {
        FullDisk full;
        ScriptedPrompt abort{Answer::Abort};
        EXPECT_FALSE(p.SaveDataFilesReporting(abort));
        EXPECT_EQ(LoadDataFiles(file).setup.EntryCount, 1);  // the old pair, whole
    }
    ScriptedPrompt quiet;
    EXPECT_TRUE(p.SaveDataFilesReporting(quiet));
    const DataFilePair onDisk = LoadDataFiles(file);
    EXPECT_EQ(onDisk.setup.EntryCount, 2);
    EXPECT_EQ(onDisk.reg.CurrentTable.size(), 2u);
    EXPECT_EQ(onDisk.setup.Particulars[kEmployeeName].substr(0, 9), "Ann Other");
    EXPECT_FALSE(p.SaveGivenUp());
}

// The real calls, but the nth call of one kind fails as on a full disk.
class FailingOps : public FileOps {
public:
    enum Kind { kCreate, kWrite, kFlush, kRename, kKinds };
    FailingOps(Kind kind, int nth) : kind_(kind), nth_(nth) {}

    int Mkstemp(char* t) override { return Strike(kCreate) ? -1 : FileOps::Mkstemp(t); }
    ssize_t Write(int fd, const void* d, std::size_t n) override { return Strike(kWrite) ? -1 : FileOps::Write(fd, d, n); }
    int Fsync(int fd) override { return Strike(kFlush) ? -1 : FileOps::Fsync(fd); }
    int Rename(const char* from, const char* to) override { return Strike(kRename) ? -1 : FileOps::Rename(from, to); }
    bool struck = false;

private:
    bool Strike(Kind k) {
        if (k != kind_ || ++seen_[k] != nth_) return false;
        struck = true;
        errno = ENOSPC;
        return true;
    }
    Kind kind_;
    int nth_;
    int seen_[kKinds] = {};
};

struct FailurePoint {
    const char* name;
    FailingOps::Kind kind;
    int nth;
};
// Through a commit: the two temporaries and the record made, written and flushed, the
// record renamed into place, the folder flushed, the two files renamed over theirs, the
// folder flushed again.
const FailurePoint kFailurePoints[] = {
    {"create the first temporary", FailingOps::kCreate, 1}, {"write the first temporary", FailingOps::kWrite, 1},
    {"flush the first temporary", FailingOps::kFlush, 1},   {"create the record", FailingOps::kCreate, 3},
    {"place the record", FailingOps::kRename, 1},           {"flush the folder", FailingOps::kFlush, 4},
    {"replace the data file", FailingOps::kRename, 2},      {"replace the register", FailingOps::kRename, 3},
    {"flush the folder after", FailingOps::kFlush, 5},
};

struct WriteOperation {
    const char* name;
    // Runs the operation on p, whose commits fail; returns the pair it writes.
    std::function<std::filesystem::path(Payroll& p, ScriptedPrompt& prompt, const std::filesystem::path& other)> run;
};

const WriteOperation kOperations[] = {
    {"calculate",
     [](Payroll& p, ScriptedPrompt& prompt, const std::filesystem::path&) {
         p.CalculateWithholding({"04/03/98", "40", "0", "04/04/98", "1202"}, prompt);
         return p.DataFilePath();
     }},
    {"delete",
     [](Payroll& p, ScriptedPrompt& prompt, const std::filesystem::path&) {
         prompt.answers.push_front(Answer::Ok);  // the warning question
         p.DeleteSelectedRows({1}, prompt);
         return p.DataFilePath();
     }},
    {"manual entry",
     [](Payroll& p, ScriptedPrompt& prompt, const std::filesystem::path&) {
         ManualEntry e;
         e.date = "04/10/98";
         e.amounts[kManualGross] = "100";
         e.amounts[kManualNet] = "100";
         e.choosePayment = [] { return std::string("7"); };
         PostManualEntry(p, e, prompt);
         return p.DataFilePath();
     }},
    {"set-up change",
     [](Payroll& p, ScriptedPrompt& prompt, const std::filesystem::path&) {
         SetupRecord changed = p.Setup();
         changed.Particulars[kEmployeeName] = "Ann Other";
         p.ApplySetupRecord(changed);
         p.SaveDataFilesReporting(prompt);
         return p.DataFilePath();
     }},
    {"save as",
     [](Payroll& p, ScriptedPrompt&, const std::filesystem::path& other) {
         ErrorOf([&] { p.SaveAs(other); });
         return other;
     }},
    {"new file",
     [](Payroll& p, ScriptedPrompt&, const std::filesystem::path& other) {
         ErrorOf([&] { p.NewFile(other); });
         return other;
     }},
};

// The record and the register's tables (the last calculation's hours, which the payroll
// clears after each save, aside).
bool SamePair(const DataFilePair& a, const SetupRecord& setup, const PayrollRegister& reg) {
    return EncodeSetupRecord(a.setup) == EncodeSetupRecord(setup) && a.reg.CurrentTable == reg.CurrentTable &&
           a.reg.YtdTable == reg.YtdTable && a.reg.QuarterTable == reg.QuarterTable;
}

// Each write of the payroll, failing at each step of its commit: the pair on disk is
// the old one or the new one, never a mix, and the payroll says which.
TEST(PayrollWriteFaults, EveryFailureLeavesTheOldPairOrTheNewOne) {
    for (const auto& op : kOperations) {
        for (const auto& point : kFailurePoints) {
            const std::string what = std::string(op.name) + ", failing to " + point.name;
            TempFolder dir;
            const auto file = dir / "payroll.qdf", other = dir / "other.qdf";
            SaveDataFiles(file, test_support::WeeklyTexasSetup(), PayrollRegister{});
            SaveDataFiles(other, test_support::WeeklyTexasSetup(), PayrollRegister{});
            Payroll p;
            p.LoadDataFiles(file);
            ScriptedPrompt quiet;
            ASSERT_EQ(p.CalculateWithholding({"03/27/98", "40", "0", "03/28/98", "1201"}, quiet).status,
                      Status::Done);
            const bool onOther = std::string(op.name) == "save as" || std::string(op.name) == "new file";
            const DataFilePair old = LoadDataFiles(onOther ? other : file);

            FailingOps ops(point.kind, point.nth);
            p.UseFileOps(ops);
            ScriptedPrompt prompt;
            prompt.onShow = [](const MessageRequest&) {};
            for (int i = 0; i < 4; ++i) prompt.answers.push_back(Answer::Abort);
            const std::filesystem::path written = op.run(p, prompt, other);
            ASSERT_TRUE(ops.struck) << what;

            // The next load (with the real calls) finishes or undoes the commit.
            DataFilePair now;
            ASSERT_EQ(ErrorOf([&] { now = LoadDataFiles(written); }), 0) << what;
            const bool isOld = SamePair(now, old.setup, old.reg);
            SetupRecord expected = p.Setup();
            PayrollRegister expectedReg = p.Register();
            if (std::string(op.name) == "new file") {
                expected = SetupRecord{};
                expectedReg = PayrollRegister{};
            }
            const bool isNew = SamePair(now, expected, expectedReg);
            EXPECT_TRUE(isOld || isNew) << what << ": a mix of the old pair and the new";
            if (onOther) {
                EXPECT_EQ(p.DataFilePath() == written, isNew && !isOld) << what;
            } else {
                EXPECT_EQ(p.SaveGivenUp(), !isNew) << what;
            }
        }
    }
}

}  // namespace
}  // namespace quillary
