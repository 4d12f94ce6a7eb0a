// The journal beside the pair: it replays to the pair byte for byte over a year of mixed
// changes by both programs, it never disagrees with the pair after a failed or cut-short
// save, a damaged journal never stops the pair from opening, and a deleted payment comes
// back with its own values.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/dates.h"
#include "core/error.h"
#include "core/file_ops.h"
#include "core/journal.h"
#include "payroll/journal_history.h"
#include "payroll/payroll.h"
#include "../core/register_test_support.h"
#include "../support/household_setup.h"

namespace quillary {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::ScriptedPrompt;
using test::TempFolder;
using test::WriteBytes;

std::string Week(int week) {
    const int serial = ParseDate("01/02/98").value() + 7 * week;
    return FormatDateLong(serial);
}

PaymentEntry Payment(int week, int hours = 40) {
    PaymentEntry e;
    e.payPeriod = Week(week);
    e.regularHours = std::to_string(hours);
    e.checkNumber = std::to_string(1000 + week);
    return e;
}

class JournalTest : public ::testing::Test {
protected:
    fs::path File() const { return dir.Path() / "household.qdf"; }
    fs::path Journal() const { return dir.Path() / "household.qjl"; }

    // A pair made before the journal: written without a Payroll.
    void MakeUnjournalledPair() {
        SetupRecord s = test_support::WeeklyTexasSetup();
        SaveDataFiles(File(), s, PayrollRegister{});
    }
    Payroll Opened(const char* program) {
        Payroll p;
        p.SetJournalProgram(program);
        p.LoadDataFiles(File());
        return p;
    }
    void Post(Payroll& p, int week, int hours = 40) {
        ScriptedPrompt prompt;
        ASSERT_EQ(p.CalculateWithholding(Payment(week, hours), prompt).status, Status::Done) << Week(week);
    }
    void Delete(Payroll& p, int entry) {
        ScriptedPrompt prompt{Answer::Ok};
        ASSERT_TRUE(p.DeleteSelectedRows({entry}, prompt));
    }
    // Replays the journal and checks that it gives the pair on disk.
    void ExpectReplayGivesThePair() {
        const ReplayResult r = ReplayJournal(ReadJournal(Journal()));
        EXPECT_EQ(r.dataBytes, ReadBytes(File()));
        EXPECT_EQ(r.registerBytes, ReadBytes(RegisterFilePath(File())));
    }
    std::vector<std::string> Changes() {
        std::vector<std::string> out;
        for (const auto& r : ReadJournal(Journal()).records) out.push_back(r["change"].get<std::string>());
        return out;
    }

    TempFolder dir;
};

TEST_F(JournalTest, AYearOfMixedChangesByBothProgramsReplaysToThePairByteForByte) {
    MakeUnjournalledPair();
    EXPECT_FALSE(fs::exists(Journal()));  // a file made before the journal has none until its next change
    int entries = 0;
    for (int week = 0; week < 52; ++week) {
        // The two programs take turns, each opening the pair afresh as it would.
        Payroll p = Opened(week % 2 == 0 ? "desktop" : "tool");
        if (week % 9 == 4) {
            ScriptedPrompt prompt{Answer::Ok};
            ManualEntry m;
            m.date = Week(week);
            m.amounts[kManualGross] = "123.45";
            m.amounts[kManualNet] = "110.0001";
            m.regularHours = "12.5";
            m.checkNumber = "77";
            ASSERT_EQ(PostManualEntry(p, m, prompt).status, Status::Done);
        } else {
            Post(p, week, 20 + week % 21);
        }
        ++entries;
        if (week % 11 == 10) {
            Delete(p, 1 + week % entries);
            --entries;
        }
        if (week == 30) {
            SetupRecord s = p.Setup();
            s.HourlyRate = Money::FromCents(1125);
            s.Particulars[kEmployeeStreet] = "9 Oak Lane";
            p.ApplySetupRecord(s);
            ScriptedPrompt prompt;
            ASSERT_TRUE(p.SaveDataFilesReporting(prompt));
        }
        EXPECT_EQ(p.TakeJournalNotice(), "");
    }
    ExpectReplayGivesThePair();

    const JournalContents journal = ReadJournal(Journal());
    EXPECT_TRUE(journal.damage.empty());
    EXPECT_EQ(journal.records.front()["change"], "begin");
    int byTool = 0, byDesktop = 0;
    for (const auto& r : journal.records) (r["program"] == "tool" ? byTool : byDesktop) += 1;
    EXPECT_GT(byTool, 20);
    EXPECT_GT(byDesktop, 20);
    EXPECT_LT(fs::file_size(Journal()), 300u * 1024u) << "a year of weekly payments";
    struct stat st {};
    ASSERT_EQ(::stat(Journal().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "it holds the SSN like the pair";
}

// Fails the rename that would put the commit record in place: the save is given up with the
// old pair. With `snapshot`, the journal and the pair are copied at that instant instead, as
// a crash would leave them, and the commit goes on.
class DecisionOps : public FileOps {
public:
    fs::path snapshot;
    int Rename(const char* from, const char* to) override {
        if (fs::path(to).filename().string().ends_with("-commit")) {
            if (snapshot.empty()) {
                errno = ENOSPC;
                return -1;
            }
            const fs::path folder = fs::path(to).parent_path();
            for (const char* name : {"household.qdf", "household.qrf", "household.qjl"}) {
                fs::copy_file(folder / name, snapshot / name, fs::copy_options::overwrite_existing);
            }
            snapshot.clear();
        }
        return FileOps::Rename(from, to);
    }
};

// Within one sitting a record compares only the rows changed since the last save; every
// way of changing rows must count, or the journal would leave a change out.
TEST_F(JournalTest, EveryChangeOfOneSittingReplaysToThePair) {
    MakeUnjournalledPair();
    Payroll p = Opened("desktop");
    FileOps real;
    auto save = [&] {
        ScriptedPrompt prompt;
        ASSERT_TRUE(p.SaveDataFilesReporting(prompt));
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"postings", [&] { for (int week = 0; week < 6; ++week) Post(p, week, 30 + week); }},
        {"a manual entry", [&] {
             ScriptedPrompt prompt{Answer::Ok};
             ManualEntry m;
             m.date = Week(7);
             m.amounts[kManualGross] = "99.99";
             m.amounts[kManualNet] = "90.00";
             ASSERT_EQ(PostManualEntry(p, m, prompt).status, Status::Done);
         }},
        {"a deletion in the middle", [&] { Delete(p, 3); }},
        {"a posting after it", [&] { Post(p, 9); }},
        {"the register shown afresh and stored", [&] {
             p.ShowRegister();
             p.StoreShownRegister();
             save();
         }},
        {"a set-up change", [&] {
             SetupRecord s = p.Setup();
             s.HourlyRate = Money::FromCents(1234);
             p.ApplySetupRecord(s);
             save();
         }},
        {"a save that failed, then a posting", [&] {
             DecisionOps ops;
             p.UseFileOps(ops);
             ScriptedPrompt giveUp{Answer::Ok, Answer::Cancel};
             EXPECT_EQ(p.DeleteSelectedRows({1}, giveUp).status, Status::NotSaved);  // kept in memory only
             p.UseFileOps(real);
             Post(p, 10);
         }},
        {"a reload, then a posting", [&] {
             p.LoadDataFiles(File());
             Post(p, 11);
         }},
        {"deleting every entry", [&] {
             ScriptedPrompt ok{Answer::Ok};
             std::vector<int> all(static_cast<std::size_t>(p.EntryCount()));
             for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i) + 1;
             ASSERT_TRUE(p.DeleteSelectedRows(all, ok));
         }},
        {"a posting into the empty register", [&] { Post(p, 12); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        ExpectReplayGivesThePair();
    }
    EXPECT_EQ(p.TakeJournalNotice(), "");
}

TEST_F(JournalTest, RecordsEachChangeWithItsTypedValues) {
    MakeUnjournalledPair();
    Payroll p = Opened("desktop");
    Post(p, 0);
    Post(p, 1, 35);
    Delete(p, 1);
    SetupRecord s = p.Setup();
    s.HourlyRate = Money::FromDollars(11);
    p.ApplySetupRecord(s);
    ScriptedPrompt prompt;
    ASSERT_TRUE(p.SaveDataFilesReporting(prompt));

    EXPECT_EQ(Changes(), (std::vector<std::string>{"begin", "post", "post", "delete", "setup"}));
    const History h = ReadHistory(File());
    ASSERT_EQ(h.items.size(), 5u);
    const auto& posted = h.items[1].record["posted"];
    EXPECT_EQ(posted["date"], "01/02/1998");
    EXPECT_EQ(posted["gross"], "400.0000");
    EXPECT_EQ(posted["regularHours"], "40.0000");
    EXPECT_EQ(posted["checkNumber"], "1000.0000");
    EXPECT_EQ(posted["kind"], "check");
    EXPECT_EQ(h.items[1].what, "Payment of 01/02/1998 posted");
    EXPECT_EQ(h.items[3].what, "Payment of 01/02/1998 deleted");
    EXPECT_EQ(h.items[3].deletedPayments, 1);
    EXPECT_EQ(h.items[3].record["deleted"][0], posted) << "the deleted row with every value it had";
    EXPECT_EQ(h.items[4].what, "Set-up changed: HourlyRate");
    EXPECT_EQ(SetupChangeLines(h.items[4].record),
              std::vector<std::string>{"HourlyRate: \"10.0000\" -> \"11.0000\""});
    ExpectReplayGivesThePair();
}

TEST_F(JournalTest, ADeletedPaymentComesBackAsAManualEntryWithItsOwnValues) {
    MakeUnjournalledPair();
    Payroll p = Opened("desktop");
    for (int week = 0; week < 3; ++week) Post(p, week, 30 + week);
    const auto before = p.Register();
    Delete(p, 2);
    ASSERT_EQ(p.EntryCount(), 2);

    const History h = ReadHistory(File());
    const int seq = h.items.back().seq;
    ScriptedPrompt prompt{Answer::Ok};  // the manual update's congratulations
    ASSERT_EQ(RestoreDeletedPayment(p, h, seq, 0, prompt).status, Status::Done);
    ASSERT_EQ(p.EntryCount(), 3);
    const auto& back = p.Register().CurrentTable[2];
    const auto& was = before.CurrentTable[1];
    for (int c : {kColDate, kColGross, kColSocialSecurity, kColMedicare, kColFederal, kColNet, kColCheckNumber,
                  kColRegularHours, kColOvertimeHours}) {
        EXPECT_EQ(back[c], was[c]) << "column " << c;
    }
    EXPECT_EQ(back[kColEntryKind], Money::FromDollars(kManualEntry));
    // The totals after it are those of the three payments again.
    EXPECT_EQ(p.Register().YtdTable[2][kColGross], before.YtdTable[2][kColGross]);
    EXPECT_EQ(p.Register().YtdTable[2][kColNet], before.YtdTable[2][kColNet]);

    const History after = ReadHistory(File());
    EXPECT_EQ(after.items.back().record["restoredFrom"], seq);
    EXPECT_EQ(after.items.back().what, "Deleted payment of 01/09/1998 brought back");
    ExpectReplayGivesThePair();

    // Only a deletion's payments can be brought back.
    EXPECT_THROW(DeletedPaymentEntry(after, after.items[1].seq, 0), QuillaryError);
    EXPECT_THROW(DeletedPaymentEntry(after, seq, 1), QuillaryError);
}

TEST_F(JournalTest, AFailedSaveMarksItsRecordNotTakenAtOnce) {
    MakeUnjournalledPair();
    Payroll p = Opened("desktop");
    Post(p, 0);
    DecisionOps ops;
    p.UseFileOps(ops);
    SetupRecord s = p.Setup();
    s.HourlyRate = Money::FromDollars(12);
    p.ApplySetupRecord(s);
    EXPECT_THROW(p.SaveDataFiles(), QuillaryError);
    EXPECT_EQ(Changes(), (std::vector<std::string>{"begin", "post", "setup", "not-taken"}));
    ExpectReplayGivesThePair();
    const History h = ReadHistory(File());
    EXPECT_FALSE(h.items.back().taken);

    // The retry that works is journalled again, as taken.
    FileOps real;
    p.UseFileOps(real);
    p.SaveDataFiles();
    ExpectReplayGivesThePair();
    EXPECT_TRUE(ReadHistory(File()).items.back().taken);
}

TEST_F(JournalTest, ARecordOfASaveCutShortIsMarkedNotTakenAtTheNextLoad) {
    MakeUnjournalledPair();
    TempFolder crash;
    {
        Payroll p = Opened("desktop");
        Post(p, 0);
        DecisionOps ops;
        ops.snapshot = crash.Path();
        p.UseFileOps(ops);
        Post(p, 1);
    }
    // The folder as a crash just before the commit record left it: the old pair, the new record.
    const fs::path file = crash.Path() / "household.qdf";
    const std::string oldData = ReadBytes(file);
    Payroll p;
    p.LoadDataFiles(file);
    EXPECT_EQ(p.EntryCount(), 1);
    EXPECT_EQ(p.TakeJournalNotice(), "") << "a cut-short save is no damage";
    std::vector<std::string> changes;
    const JournalContents j = ReadJournal(crash.Path() / "household.qjl");
    for (const auto& r : j.records) changes.push_back(r["change"]);
    EXPECT_EQ(changes, (std::vector<std::string>{"begin", "post", "post", "not-taken"}));
    const ReplayResult r = ReplayJournal(j);
    EXPECT_EQ(r.dataBytes, oldData);
    EXPECT_EQ(r.registerBytes, ReadBytes(crash.Path() / "household.qrf"));
}

// A journal the first form wrote (version 1, the pair named by FNV-1a checksums) is read
// as it was written: it agrees with its pair, replays to it, and goes on with records of
// the present form after the next change.
TEST_F(JournalTest, AJournalOfTheFirstFormIsReadAndContinued) {
    MakeUnjournalledPair();
    std::map<std::string, std::string> firstForm;  // each file's checksum now -> as it was first written
    auto learn = [&] {
        for (const fs::path& f : {File(), RegisterFilePath(File())}) {
            const std::string bytes = ReadBytes(f);
            firstForm[ChecksumOfPair(bytes, "").first] = std::to_string(bytes.size()) + ":" + test::Fnv1aHex(bytes);
        }
    };
    learn();
    {
        Payroll p = Opened("desktop");
        for (int week = 0; week < 3; ++week) {
            Post(p, week);
            learn();
        }
    }
    std::string rewritten;
    std::istringstream lines(ReadBytes(Journal()));
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json r = nlohmann::json::parse(line);
        r["v"] = 1;
        for (const char* file : {"qdf", "qrf"}) {
            ASSERT_TRUE(firstForm.count(r["pair"][file])) << line;
            r["pair"][file] = firstForm[r["pair"][file]];
        }
        rewritten += r.dump() + "\n";
    }
    WriteBytes(Journal(), rewritten);
    EXPECT_EQ(ReadHistory(File()).problem, "");
    ExpectReplayGivesThePair();

    Payroll p = Opened("desktop");
    EXPECT_EQ(p.TakeJournalNotice(), "");
    Post(p, 3);
    const JournalContents c = ReadJournal(Journal());
    ASSERT_EQ(c.records.size(), 5u) << "the begin record, three postings and the next";
    EXPECT_EQ(c.records.front()["v"], 1);
    EXPECT_EQ(c.records.back()["v"], kJournalVersion);
    EXPECT_EQ(c.records.back()["change"], "post");
    EXPECT_EQ(ReadHistory(File()).problem, "");
    ExpectReplayGivesThePair();
}

TEST_F(JournalTest, ADamagedJournalIsSaidOnceAndANewSegmentStartsWithTheNextChange) {
    struct Damage {
        const char* name;
        bool keepStart;    // the good lines stay before the damage
        std::string tail;  // what is added
        bool said;         // the user is told
    };
    const Damage cases[] = {
        {"a garbled line", true, "{not json\n", true},
         {"a line cut short by a crash", true, "{\"v\":1,\"seq\":9", false},
         {"nothing but noise", false, "\x01\x02noise\n", true},
         {"a line of a newer version", true,
          "{\"v\":" + std::to_string(kJournalVersion + 1) + ",\"seq\":9,\"change\":\"post\"}\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Journal());
        MakeUnjournalledPair();
        {
            Payroll p = Opened("tool");
            Post(p, 0);
        }
        std::string text = c.keepStart ? ReadBytes(Journal()) : std::string();
        WriteBytes(Journal(), text + c.tail);
        Payroll p = Opened("desktop");
        EXPECT_EQ(p.EntryCount(), 1) << "the pair opens";
        const std::string notice = p.TakeJournalNotice();
        EXPECT_EQ(!notice.empty(), c.said) << notice;
        EXPECT_EQ(p.TakeJournalNotice(), "") << "said once";
        Post(p, 1);
        ExpectReplayGivesThePair();
        EXPECT_EQ(ReadHistory(File()).problem, "");
    }
}

TEST_F(JournalTest, APairChangedWithoutItsJournalStartsANewSegment) {
    MakeUnjournalledPair();
    {
        Payroll p = Opened("desktop");
        Post(p, 0);
    }
    const std::string journalled = ReadBytes(File());
    {
        // Another copy of the pair put in its place, as a copied backup would be.
        Payroll other;
        other.LoadDataFiles(File());
        SetupRecord s = other.Setup();
        s.Particulars[kEmployerPhone] = "555-0100";
        SaveDataFiles(File(), s, other.Register());
    }
    Payroll p = Opened("desktop");
    EXPECT_NE(p.TakeJournalNotice(), "");
    Post(p, 1);
    ExpectReplayGivesThePair();
    EXPECT_EQ(Changes().at(Changes().size() - 2), "begin");
}

TEST_F(JournalTest, SaveAsStartsTheNewFilesJournalWithTheWholePair) {
    MakeUnjournalledPair();
    Payroll p = Opened("desktop");
    Post(p, 0);
    const fs::path copy = dir.Path() / "copy.qdf";
    p.SaveAs(copy);
    Post(p, 1);
    const JournalContents j = ReadJournal(dir.Path() / "copy.qjl");
    ASSERT_EQ(j.records.size(), 2u);
    EXPECT_EQ(j.records[0]["change"], "save-as");
    const ReplayResult r = ReplayJournal(j);
    EXPECT_EQ(r.dataBytes, ReadBytes(copy));
    EXPECT_EQ(r.registerBytes, ReadBytes(RegisterFilePath(copy)));
}

}  // namespace
}  // namespace quillary
