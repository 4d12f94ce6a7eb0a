#include "core/pair_commit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// One call of the file interface, to fail or to crash at.
enum class Call { OpenFolder, Mkstemp, Write, Fsync, Close, Rename, Unlink };
constexpr Call kCalls[] = {Call::OpenFolder, Call::Mkstemp, Call::Write, Call::Fsync,
                           Call::Close,      Call::Rename,  Call::Unlink};

const char* NameOf(Call c) {
    switch (c) {
        case Call::OpenFolder: return "open folder";
        case Call::Mkstemp: return "create";
        case Call::Write: return "write";
        case Call::Fsync: return "flush";
        case Call::Close: return "close";
        case Call::Rename: return "rename";
        case Call::Unlink: return "remove";
    }
    return "?";
}

bool EndsWith(const char* s, std::string_view tail) {
    const std::string_view v(s);
    return v.size() >= tail.size() && v.substr(v.size() - tail.size()) == tail;
}

// The real calls, with short writes (so that a file takes several), no waiting for the
// disk, and one chosen call made to fail with an errno, or the process "killed" just
// before it: the crash throws past every clean-up, and nothing is done after it.
class ScriptedOps : public FileOps {
public:
    struct Crash {};

    Call call = Call::OpenFolder;
    int nth = 0;         // 1 for the first call of that kind; 0: never
    int err = 0;         // the errno of the failing call
    bool crash = false;  // die before the call instead of failing it

    bool struck = false;
    bool targetReplaced = false;  // a rename onto payroll.qdf or payroll.qrf happened
    bool recordPlaced = false;    // the commit record was renamed into place

    int Mkstemp(char* t) override { return Strike(Call::Mkstemp) ? -1 : FileOps::Mkstemp(t); }
    int OpenFolder(const char* p) override { return Strike(Call::OpenFolder) ? -1 : FileOps::OpenFolder(p); }
    ssize_t Write(int fd, const void* d, std::size_t n) override {
        return Strike(Call::Write) ? -1 : FileOps::Write(fd, d, n < 97 ? n : 97);
    }
    int Fsync(int) override { return Strike(Call::Fsync) ? -1 : 0; }
    int Close(int fd) override {
        if (struck && crash) return FileOps::Close(fd);  // a dead process's files close
        return Strike(Call::Close) ? (FileOps::Close(fd), -1) : FileOps::Close(fd);
    }
    int Rename(const char* from, const char* to) override {
        if (Strike(Call::Rename)) return -1;
        const int r = FileOps::Rename(from, to);
        if (r == 0 && (EndsWith(to, "/payroll.qdf") || EndsWith(to, "/payroll.qrf"))) targetReplaced = true;
        if (r == 0 && EndsWith(to, "-commit")) recordPlaced = true;
        return r;
    }
    int Unlink(const char* p) override { return Strike(Call::Unlink) ? -1 : FileOps::Unlink(p); }

private:
    int seen_[7] = {};

    bool Strike(Call c) {
        if (struck && crash) throw Crash{};
        if (c != call || ++seen_[static_cast<int>(c)] != nth) return false;
        struck = true;
        if (crash) throw Crash{};
        errno = err;
        return true;
    }
};

SetupRecord SetupWith(int entries) {
    SetupRecord s;
    s.Particulars[kEmployeeName] = "Rosa Delgado";
    s.StateName = "Texas";
    s.HourlyRate = Money::FromCents(1025);
    s.EntryCount = static_cast<std::int16_t>(entries);
    return s;
}

PayrollRegister Register(int entries) {
    PayrollRegister r;
    r.CurrentTable.assign(static_cast<std::size_t>(entries), {});
    r.YtdTable.assign(static_cast<std::size_t>(entries), {});
    for (int e = 0; e < entries; ++e) {
        for (int c = 1; c < kCurrentColumns; ++c) r.CurrentTable[e][c] = Money::FromRaw(1000 * (e + 1) + c);
        // A loaded check date must be a whole day (3/09/98, a week apart after it).
        r.CurrentTable[e][kColCheckDate] = Money::FromDollars(35863 + 7 * e);
    }
    return r;
}

// The pair on disk before a save (one entry) and the pair the save writes (two).
struct Pairs {
    std::string oldData = EncodeSetupRecord(SetupWith(1)), oldReg = EncodeRegister(Register(1));
    std::string newData = EncodeSetupRecord(SetupWith(2)), newReg = EncodeRegister(Register(2));
};

struct Fixture {
    TempFolder dir;
    Pairs p;
    std::filesystem::path data = dir / "payroll.qdf", reg = dir / "payroll.qrf";

    Fixture() {
        ScriptedOps quick;  // fails nothing, and does not wait for the disk
        CommitFilePair(data, p.oldData, reg, p.oldReg, quick);
    }
    void Save(FileOps& ops) const { CommitFilePair(data, p.newData, reg, p.newReg, ops); }
    bool HoldsOld() const { return ReadBytes(data) == p.oldData && ReadBytes(reg) == p.oldReg; }
    bool HoldsNew() const { return ReadBytes(data) == p.newData && ReadBytes(reg) == p.newReg; }
    std::vector<std::string> Names() const { return dir.Names(); }
};

const std::vector<std::string> kJustThePair = {"payroll.qdf", "payroll.qrf"};

// ---------------------------------------------------------------------------------------
// A save that fails at any step

TEST(PairCommitFaults, EveryFailingStepKeepsAWholePairAndReportsTheTablesNumber) {
    struct Errno {
        int err;
        int number;
    };
    // The error table's numbers for what a disk and a folder can say.
    const Errno errnos[] = {{ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61}, {EACCES, 54},
                            {EROFS, 54},  {EPERM, 54},  {EIO, 57},   {ENOENT, 76}};
    int failures = 0;
    for (Call call : kCalls) {
        for (int nth = 1;; ++nth) {
            const Errno& e = errnos[(nth + static_cast<int>(call)) % std::size(errnos)];
            Fixture f;
            ScriptedOps ops;
            ops.call = call;
            ops.nth = nth;
            ops.err = e.err;
            const int number = ErrorOf([&] { f.Save(ops); });
            if (!ops.struck) {
                EXPECT_TRUE(f.HoldsNew()) << NameOf(call);
                break;  // every call of this kind has failed once
            }
            ++failures;
            const std::string what = std::string(NameOf(call)) + " #" + std::to_string(nth) + " " + std::strerror(e.err);
            if (number == 0) {
                // Only a step that tidies up after the pair is in place may fail unreported.
                EXPECT_TRUE(f.HoldsNew()) << what;
            } else {
                EXPECT_EQ(number, e.number) << what;
            }
            if (!ops.targetReplaced) {
                // Nothing was replaced: the old pair stands, and the save took its files away.
                EXPECT_TRUE(f.HoldsOld()) << what;
                EXPECT_EQ(f.Names(), kJustThePair) << what;
            }
            const DataFilePair back = LoadDataFiles(f.data);
            const int expected = ops.targetReplaced ? 2 : 1;
            EXPECT_EQ(back.setup, SetupWith(expected)) << what;
            EXPECT_EQ(back.reg, Register(expected)) << what;
            EXPECT_EQ(f.Names(), kJustThePair) << what;
        }
    }
    EXPECT_GT(failures, 30);  // the script reached every step of a save
}

TEST(PairCommitFaults, InterruptedWritesAreRetried) {
    Fixture f;
    struct InterruptOnce : ScriptedOps {
        int interrupts = 0;
        ssize_t Write(int fd, const void* d, std::size_t n) override {
            if (interrupts++ % 3 == 0) {
                errno = EINTR;
                return -1;
            }
            return ScriptedOps::Write(fd, d, n);
        }
    } ops;
    f.Save(ops);
    EXPECT_TRUE(f.HoldsNew());
    EXPECT_EQ(f.Names(), kJustThePair);
}

// ---------------------------------------------------------------------------------------
// A save killed at any step

TEST(PairCommitCrash, AKillBeforeAnyStepLeavesAPairTheNextLoadReadsWhole) {
    int crashes = 0;
    for (Call call : kCalls) {
        // A kill before closing a file is a kill after the step before it.
        if (call == Call::Close) continue;
        for (int nth = 1;; ++nth) {
            Fixture f;
            ScriptedOps ops;
            ops.call = call;
            ops.nth = nth;
            ops.crash = true;
            bool killed = false;
            try {
                f.Save(ops);
            } catch (const ScriptedOps::Crash&) {
                killed = true;
            }
            if (!killed) break;
            ++crashes;
            const std::string what = std::string("killed before ") + NameOf(call) + " #" + std::to_string(nth);
            // Once the record is in place the new pair is the pair; before, the old one.
            const int expected = ops.recordPlaced ? 2 : 1;
            const DataFilePair back = LoadDataFiles(f.data);
            EXPECT_EQ(back.setup, SetupWith(expected)) << what;
            EXPECT_EQ(back.reg, Register(expected)) << what;
            EXPECT_TRUE(expected == 2 ? f.HoldsNew() : f.HoldsOld()) << what;
            EXPECT_EQ(f.Names(), kJustThePair) << what;
        }
    }
    EXPECT_GT(crashes, 20);
}

TEST(PairCommitCrash, TheNextSaveAlsoFinishesAnInterruptedOne) {
    for (bool killedAfterRecord : {false, true}) {
        Fixture f;
        ScriptedOps ops;
        ops.call = killedAfterRecord ? Call::Rename : Call::Fsync;
        ops.nth = killedAfterRecord ? 2 : 2;  // before the first target rename; before the second temporary's flush
        ops.crash = true;
        EXPECT_THROW(f.Save(ops), ScriptedOps::Crash);
        ASSERT_NE(f.Names(), kJustThePair) << killedAfterRecord;
        SaveDataFiles(f.data, SetupWith(3), Register(3));
        EXPECT_EQ(f.Names(), kJustThePair) << killedAfterRecord;
        EXPECT_EQ(LoadDataFiles(f.data).reg, Register(3)) << killedAfterRecord;
    }
}

// ---------------------------------------------------------------------------------------
// What recovery makes of the files a killed save leaves

// The folder as a save killed just before its first rename onto the pair leaves it: both
// temporaries and the commit record in place.
void KillBeforeTheRenames(const Fixture& f) {
    ScriptedOps ops;
    ops.call = Call::Rename;
    ops.nth = 2;
    ops.crash = true;
    ASSERT_THROW(f.Save(ops), ScriptedOps::Crash);
    ASSERT_TRUE(ops.recordPlaced);
    ASSERT_TRUE(f.HoldsOld());
}

std::filesystem::path Record(const Fixture& f) { return f.dir / ".payroll.qdf-commit"; }

std::filesystem::path TemporaryOf(const Fixture& f, const std::string& name) {
    for (const auto& n : f.Names()) {
        if (n.rfind("." + name + ".", 0) == 0) return f.dir / n;
    }
    ADD_FAILURE() << "no temporary of " << name;
    return {};
}

TEST(PairCommitRecovery, ARecordCutShortOrGarbledLeavesTheOldPair) {
    std::string whole;
    {
        Fixture f;
        KillBeforeTheRenames(f);
        whole = ReadBytes(Record(f));
    }
    struct Case {
        std::string what, bytes;
    };
    std::vector<Case> cases;
    // Cut before, at and after every line end, and one byte short.
    for (std::size_t at = whole.find('\n'); at != std::string::npos; at = whole.find('\n', at + 1)) {
        for (std::size_t n : {at - 1, at, at + 1}) {
            if (n < whole.size()) cases.push_back({"cut at " + std::to_string(n), whole.substr(0, n)});
        }
    }
    cases.push_back({"empty", ""});
    for (std::size_t at : {0ul, whole.size() / 3, whole.size() / 2, whole.size() - 5}) {
        std::string flipped = whole;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x04);
        cases.push_back({"byte " + std::to_string(at) + " changed", flipped});
    }
    cases.push_back({"another pair's names", [&] {
                         std::string b = whole;
                         for (std::size_t at = b.find("payroll"); at != std::string::npos; at = b.find("payroll", at)) {
                             b.replace(at, 7, "payrole");
                         }
                         return b;
                     }()});
    for (const auto& c : cases) {
        Fixture f;
        KillBeforeTheRenames(f);
        WriteBytes(Record(f), c.bytes);
        const DataFilePair back = LoadDataFiles(f.data);
        EXPECT_EQ(back.reg, Register(1)) << c.what;
        EXPECT_TRUE(f.HoldsOld()) << c.what;
        EXPECT_EQ(f.Names(), kJustThePair) << c.what;
    }
}

TEST(PairCommitRecovery, RenamesDueAreFinishedWhateverWasDoneAlready) {
    struct Case {
        const char* what;
        bool dataRenamed, registerRenamed;
    };
    const Case cases[] = {
        {"no rename done", false, false},
        {"the data file renamed", true, false},
        {"both renamed, the record left", true, true},
    };
    for (const auto& c : cases) {
        Fixture f;
        KillBeforeTheRenames(f);
        if (c.dataRenamed) std::filesystem::rename(TemporaryOf(f, "payroll.qdf"), f.data);
        if (c.registerRenamed) std::filesystem::rename(TemporaryOf(f, "payroll.qrf"), f.reg);
        EXPECT_EQ(LoadDataFiles(f.data).reg, Register(2)) << c.what;
        EXPECT_TRUE(f.HoldsNew()) << c.what;
        EXPECT_EQ(f.Names(), kJustThePair) << c.what;
    }
}

// The record of the save KillBeforeTheRenames left, as the first form wrote it: no hash
// mark in its first line, FNV-1a for the files and for itself.
std::string FirstFormRecord(const Fixture& f) {
    std::string text = "Quillary file pair commit\n";
    const std::pair<std::string, const std::string*> files[] = {{"payroll.qdf", &f.p.newData},
                                                                {"payroll.qrf", &f.p.newReg}};
    for (const auto& [name, bytes] : files) {
        text += TemporaryOf(f, name).filename().string() + "\n" + name + "\n" + std::to_string(bytes->size()) + "\n" +
                test::Fnv1aHex(*bytes) + "\n";
    }
    return text + test::Fnv1aHex(text) + "\n";
}

TEST(PairCommitRecovery, ARecordOfTheFirstFormIsFinishedOrDroppedAsItWasWritten) {
    struct Case {
        const char* what;
        bool dataRenamed;
        int flipAt;  // a byte of the record changed; -1 for none
        bool newPair;
    };
    const Case cases[] = {
        {"no rename done", false, -1, true},
        {"the data file renamed", true, -1, true},
        {"its own hash does not hold", false, 40, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        KillBeforeTheRenames(f);
        std::string record = FirstFormRecord(f);
        if (c.flipAt >= 0) record[static_cast<std::size_t>(c.flipAt)] ^= 0x01;
        WriteBytes(Record(f), record);
        if (c.dataRenamed) std::filesystem::rename(TemporaryOf(f, "payroll.qdf"), f.data);
        EXPECT_EQ(LoadDataFiles(f.data).reg, Register(c.newPair ? 2 : 1)) << c.what;
        EXPECT_TRUE(c.newPair ? f.HoldsNew() : f.HoldsOld()) << c.what;
        EXPECT_EQ(f.Names(), kJustThePair) << c.what;
    }
}

TEST(PairCommit, TheChecksumNamesItsHashAndBothFormsAreChecked) {
    const std::string data = "setup bytes", reg = std::string(3000, '\0') + "rows";
    const FilePairChecksum now = ChecksumOfFilePair(data, reg);
    EXPECT_EQ(now.first.rfind("11:xxh3:", 0), 0u) << now.first;
    EXPECT_TRUE(FilePairHolds(now, data, reg));
    const FilePairChecksum first{"11:" + test::Fnv1aHex(data), std::to_string(reg.size()) + ":" + test::Fnv1aHex(reg)};
    EXPECT_TRUE(FilePairHolds(first, data, reg));
    for (const FilePairChecksum& recorded : {now, first}) {
        EXPECT_FALSE(FilePairHolds(recorded, data, reg + "x"));
        EXPECT_FALSE(FilePairHolds(recorded, "setup bytez", reg));
    }
    // A hash of the one form under the other's mark does not hold.
    EXPECT_FALSE(FilePairHolds({"11:xxh3:" + test::Fnv1aHex(data), first.second}, data, reg));
}

TEST(PairCommitRecovery, ATemporaryThatDoesNotHoldTheRecordedBytes) {
    // Before any rename the old pair stands and the damaged save is dropped.
    {
        Fixture f;
        KillBeforeTheRenames(f);
        const auto t = TemporaryOf(f, "payroll.qrf");
        WriteBytes(t, ReadBytes(t).substr(0, 100));
        EXPECT_EQ(LoadDataFiles(f.data).reg, Register(1));
        EXPECT_TRUE(f.HoldsOld());
        EXPECT_EQ(f.Names(), kJustThePair);
    }
    // After the data file was replaced the pair cannot be made whole: refused, nothing
    // removed; a save of a whole pair then replaces it.
    {
        Fixture f;
        KillBeforeTheRenames(f);
        std::filesystem::rename(TemporaryOf(f, "payroll.qdf"), f.data);
        const auto t = TemporaryOf(f, "payroll.qrf");
        WriteBytes(t, ReadBytes(t).substr(0, 100));
        const auto names = f.Names();
        EXPECT_EQ(ErrorOf([&] { LoadDataFiles(f.data); }), kErrUnrecognizedFile);
        EXPECT_EQ(f.Names(), names);
        SaveDataFiles(f.data, SetupWith(3), Register(3));
        EXPECT_EQ(LoadDataFiles(f.data).reg, Register(3));
        EXPECT_EQ(f.Names(), kJustThePair);
    }
}

TEST(PairCommitRecovery, ARenameThatFailsDuringTheLoadIsReportedAndTriedAgainNextTime) {
    Fixture f;
    KillBeforeTheRenames(f);
    ScriptedOps ops;
    ops.call = Call::Rename;
    ops.nth = 2;  // the register file's
    ops.err = EACCES;
    EXPECT_EQ(ErrorOf([&] { (void)RecoverFilePair(f.data, f.reg, ops); }), kErrBadFileMode);
    EXPECT_EQ(LoadDataFiles(f.data).reg, Register(2));
    EXPECT_EQ(f.Names(), kJustThePair);
}

TEST(PairCommitRecovery, OnlyThePairsOwnLeftoversAreRemoved) {
    Fixture f;
    const std::vector<std::string> leftovers = {".payroll.qdf.a1B2c3", ".payroll.qrf.ZZZZZZ", ".payroll.qdf-commit.x9Y8z7"};
    const std::vector<std::string> kept = {
        ".payroll.qdf.notes1x",  // seven characters after the point
        ".payroll.qdf.ab-cd1",   // not letters and digits
        ".other.qdf.a1B2c3",     // another pair's
        "payroll.qdf.a1B2c3",    // not hidden
        "payroll.qdf.bak",
    };
    for (const auto& n : leftovers) WriteBytes(f.dir / n, "half a save");
    for (const auto& n : kept) WriteBytes(f.dir / n, "mine");
    std::filesystem::create_directory(f.dir / ".payroll.qrf.folder");
    EXPECT_EQ(LoadDataFiles(f.data).reg, Register(1));
    std::vector<std::string> expected = kept;
    expected.push_back(".payroll.qrf.folder");
    expected.insert(expected.end(), kJustThePair.begin(), kJustThePair.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(f.Names(), expected);
}

TEST(PairCommitRecovery, AMissingPairIsLeftForTheLoadToReport) {
    TempFolder dir;
    WriteBytes(dir / ".payroll.qdf.a1B2c3", "half a save");
    EXPECT_EQ(ErrorOf([&] { LoadDataFiles(dir / "payroll.qdf"); }), kErrFileNotFound);
    EXPECT_TRUE(dir.Names().empty());  // and the temporary was never taken for the file
    EXPECT_EQ(ErrorOf([&] { LoadDataFiles(dir / "gone" / "payroll.qdf"); }), kErrFileNotFound);
}

TEST(PairCommit, TheTwoFilesMustBeDifferentFilesInOneFolder) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "sub");
    EXPECT_EQ(ErrorOf([&] { CommitFilePair(dir / "a.qrf", "x", dir / "a.qrf", "y"); }), 52);
    EXPECT_EQ(ErrorOf([&] { CommitFilePair(dir / "a.qdf", "x", dir / "sub" / "a.qrf", "y"); }), 52);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"sub"});
}

}  // namespace
}  // namespace quillary
