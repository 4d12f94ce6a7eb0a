// The writer lock of a pair: a hidden owner-only file beside the pair, gone when let go,
// that names its holder whenever anyone can find it held, and that no other user can
// turn against its owner by planting a link or a file in its place.
#include "core/pair_lock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/error.h"
#include "register_test_support.h"
#include "../support/failures.h"

namespace quillary {
namespace {

using test_support::Failure;
using test_support::FailureOf;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

class PairLockTest : public ::testing::Test {
protected:
    TempFolder dir;
    std::filesystem::path file = dir / "house.qdf";
    std::filesystem::path lockFile = dir / ".house.qdf.lock";
};

TEST_F(PairLockTest, LivesBesideThePairOwnerOnlyAndGoesWhenLetGo) {
    EXPECT_EQ(PairLockFile(file), lockFile);
    {
        const PairWriterLock lock = LockPairForWriting(file);
        struct stat st {};
        ASSERT_EQ(::lstat(lockFile.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_NE(ReadBytes(lockFile).find("(process " + std::to_string(::getpid()) + ")"), std::string::npos);
        // Found from any temporary folder: it is beside the pair.
        const Failure other = FailureOf([&] { LockPairForWriting(file); });
        EXPECT_EQ(other.number, kErrFileAlreadyOpen);
        EXPECT_NE(other.text.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << other.text;
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
    // Lock files do not pile up however often the pair is taken.
    for (int i = 0; i < 3; ++i) LockPairForWriting(file);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

TEST_F(PairLockTest, AFileLeftByAProgramThatDiedIsTakenOver) {
    WriteBytes(lockFile, "quillary (process 1) on elsewhere\n");
    ASSERT_EQ(::chmod(lockFile.c_str(), 0600), 0);
    const PairWriterLock lock = LockPairForWriting(file);
    EXPECT_NE(ReadBytes(lockFile).find("(process " + std::to_string(::getpid()) + ")"), std::string::npos);
}

// Runs the step as the user nobody in a child process; false when that cannot be done here.
bool AsNobody(const std::function<bool()>& step) {
    if (::geteuid() != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(step() ? 0 : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Another local user who may write the pair's folder plants a link to the owner's file,
// or a file of their own, where the lock goes: the owner's file is never opened through
// it, nothing is written, and the pair is refused with a message that says why.
TEST_F(PairLockTest, ALinkOrFilePlantedByAnotherUserIsNeverWrittenThrough) {
    const auto victim = dir / "victim.txt";
    WriteBytes(victim, "the owner's own file");
    ASSERT_EQ(::chmod(dir.Path().c_str(), 01777), 0);
    struct Case {
        const char* name;
        std::function<bool()> plant;
        const char* said;
    } cases[] = {
        {"a symbolic link", [&] { return ::symlink(victim.c_str(), lockFile.c_str()) == 0; }, "symbolic link"},
        {"a file of theirs, locked",
         [&] {
             const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
             return fd >= 0 && ::write(fd, "a message of their choosing\n", 28) == 28;
         },
         "another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(lockFile);
        if (!AsNobody(c.plant)) GTEST_SKIP() << "cannot act as another user here";
        struct stat st {};
        ASSERT_EQ(::lstat(lockFile.c_str(), &st), 0);
        ASSERT_NE(st.st_uid, ::geteuid());
        const Failure refused = FailureOf([&] { LockPairForWriting(file); });
        EXPECT_EQ(refused.number, kErrBadFileMode);
        EXPECT_NE(refused.text.find(c.said), std::string::npos) << refused.text;
        EXPECT_NE(refused.text.find(lockFile.string()), std::string::npos) << refused.text;
        EXPECT_EQ(ReadBytes(victim), "the owner's own file");
    }
}

// Writers in several processes take and let go of the lock as fast as they can: whoever
// finds it held is told the holder's name, and no two hold it at once.
TEST_F(PairLockTest, WhoeverFindsItHeldIsToldWhoHoldsIt) {
    const auto holders = dir / "holders";
    WriteBytes(holders, "");
    constexpr int kWriters = 3, kRounds = 150;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        if (child == 0) {
            int bad = 0;
            for (int i = 0; i < kRounds; ++i) {
                try {
                    const PairWriterLock lock = LockPairForWriting(file);
                    // Inside the lock: a shared count that only one may hold at a time.
                    const std::string before = ReadBytes(holders);
                    if (!before.empty()) ++bad;
                    WriteBytes(holders, "1");
                    WriteBytes(holders, "");
                } catch (const QuillaryError& e) {
                    if (e.Number() != kErrFileAlreadyOpen || std::string(e.what()).find("(process ") == std::string::npos) {
                        ++bad;
                    }
                }
            }
            ::_exit(bad == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_FALSE(std::filesystem::exists(lockFile));
}

}  // namespace
}  // namespace quillary
