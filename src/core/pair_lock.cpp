#include "core/pair_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/error.h"

namespace quillary {

namespace {

namespace fs = std::filesystem;

std::string ReadHolder(int fd) {
    char text[256];
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    std::string holder = got > 0 ? std::string(text, static_cast<std::size_t>(got)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0')) holder.pop_back();
    return holder.empty() ? "another program" : holder;
}

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

[[noreturn]] void Refuse(const fs::path& lockFile, const std::string& why) {
    throw QuillaryError(kErrBadFileMode, "the lock file " + lockFile.string() + " " + why +
                                             "; remove it if no program of yours is using the file");
}

// True when the path still names the open file: a holder that let go removes its lock
// file, so a lock taken on a file no longer named there locks nothing.
bool StillNamed(int fd, const fs::path& lockFile) {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(lockFile.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

bool WriteAll(int fd, const std::string& text) {
    return ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

enum class Outcome { Held, Retry, NoLock };

// A writer killed while it made its lock file leaves the temporary behind; the holder
// of the lock clears them (one that is still being made is then made afresh).
void RemoveDeadTemporaries(const fs::path& lockFile) {
    const std::string prefix = lockFile.filename().string() + ".";
    std::error_code ec;
    for (auto it = fs::directory_iterator(lockFile.parent_path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            ::unlink(it->path().c_str());
        }
    }
}

// A new lock file, announced (linked into place) only once it is locked and names its
// holder, so that whoever finds it held can say who holds it.
Outcome CreateLock(const fs::path& lockFile, int& fd) {
    std::string temp = lockFile.string() + ".XXXXXX";
    fd = ::mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return Outcome::NoLock;       // a folder without room for it: nothing is saved there either
    const std::string me = ThisProcessDescription() + "\n";
    const bool ready = WriteAll(fd, me) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const int linked = ready ? ::link(temp.c_str(), lockFile.c_str()) : -1;
    const int linkErrno = errno;
    ::unlink(temp.c_str());
    if (linked == 0) return Outcome::Held;
    ::close(fd);
    fd = -1;
    // Another was quicker, or cleared this temporary as a dead writer's: try again.
    if (ready && (linkErrno == EEXIST || linkErrno == ENOENT)) return Outcome::Retry;
    if (!ready || (linkErrno != EPERM && linkErrno != ENOTSUP && linkErrno != EOPNOTSUPP)) return Outcome::NoLock;
    // A file system without hard links: created in place; its holder is named a moment later.
    fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? Outcome::Retry : Outcome::NoLock;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fd = -1;
        return Outcome::Retry;
    }
    WriteAll(fd, me);
    return Outcome::Held;
}

// An existing lock file: held by another (refused, naming the holder), or left by a
// program that ended without removing it (removed, to be made afresh).
Outcome CheckExistingLock(const fs::path& lockFile, int fd, const fs::path& dataFile) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) Refuse(lockFile, "is not a regular file");
    if (st.st_uid != ::geteuid()) Refuse(lockFile, "belongs to another user");
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            throw QuillaryError(kErrFileAlreadyOpen, dataFile.string() + " is open in " + ReadHolder(fd));
        }
        return Outcome::NoLock;  // a file system without locks: used without one
    }
    // Locked: no holder is left. Unless a holder removed it meanwhile, it is stale.
    if (StillNamed(fd, lockFile)) ::unlink(lockFile.c_str());
    return Outcome::Retry;
}

// The pair is the two names in its folder (a save renames new files over them, links or
// not): every path to that folder names the same pair.
fs::path PairPath(const fs::path& dataFile) {
    const fs::path folder = dataFile.has_parent_path() ? dataFile.parent_path() : fs::path(".");
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(folder, ec);
    return (ec ? folder : canonical) / dataFile.filename();
}

}  // namespace

fs::path PairLockFile(const fs::path& dataFile) {
    const fs::path folder = dataFile.has_parent_path() ? dataFile.parent_path() : fs::path(".");
    return folder / ("." + dataFile.filename().string() + ".lock");
}

PairWriterLock::PairWriterLock(PairWriterLock&& other) noexcept
    : fd_(other.fd_), dataFile_(std::move(other.dataFile_)), lockFile_(std::move(other.lockFile_)) {
    other.fd_ = -1;
    other.dataFile_.clear();
    other.lockFile_.clear();
}

PairWriterLock& PairWriterLock::operator=(PairWriterLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        dataFile_ = std::move(other.dataFile_);
        lockFile_ = std::move(other.lockFile_);
        other.fd_ = -1;
        other.dataFile_.clear();
        other.lockFile_.clear();
    }
    return *this;
}

PairWriterLock::~PairWriterLock() { Release(); }

void PairWriterLock::Release() noexcept {
    if (fd_ < 0) return;
    // Removed while still locked, so that no one takes a lock on a file about to go;
    // whoever opened it meanwhile finds it no longer named and makes a new one.
    if (StillNamed(fd_, lockFile_)) ::unlink(lockFile_.c_str());
    ::close(fd_);
    fd_ = -1;
}

bool PairWriterLock::Holds(const fs::path& dataFile) const {
    if (dataFile_.empty() || dataFile.empty()) return false;
    return PairPath(dataFile) == dataFile_;
}

std::string ThisProcessDescription() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) std::strcpy(host, "this computer");
    std::string program = "a program";
    if (const char* name = ::program_invocation_short_name; name && *name) program = name;
    return program + " (process " + std::to_string(::getpid()) + ") on " + host;
}

PairWriterLock LockPairForWriting(const fs::path& dataFile) {
    PairWriterLock lock;
    lock.dataFile_ = PairPath(dataFile);
    const fs::path lockFile = PairLockFile(lock.dataFile_);
    // Each round either takes the lock, refuses, or clears a stale or vanished lock file;
    // the bound only guards against a folder that keeps changing under us.
    for (int round = 0; round < 100; ++round) {
        int fd = ::open(lockFile.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        Outcome outcome;
        if (fd >= 0) {
            try {
                outcome = CheckExistingLock(lockFile, fd, dataFile);
            } catch (...) {
                ::close(fd);
                throw;
            }
            ::close(fd);
            fd = -1;
        } else if (errno == ENOENT) {
            outcome = CreateLock(lockFile, fd);
        } else if (errno == ELOOP) {
            Refuse(lockFile, "is a symbolic link");
        } else if (struct stat st {}; (errno == EACCES || errno == EPERM) && ::lstat(lockFile.c_str(), &st) == 0) {
            Refuse(lockFile, "cannot be opened");
        } else {
            outcome = Outcome::NoLock;  // no folder (the load reports it), or no room for the lock
        }
        if (outcome == Outcome::NoLock) return lock;
        if (outcome == Outcome::Held) {
            if (StillNamed(fd, lockFile)) {
                RemoveDeadTemporaries(lockFile);
                lock.fd_ = fd;
                lock.lockFile_ = lockFile;
                return lock;
            }
            ::close(fd);
        }
    }
    throw QuillaryError(kErrFileAlreadyOpen, dataFile.string() + " is open in another program");
}

PairIdentity IdentifyPair(const fs::path& dataFile) {
    // Every commit renames a new data file into place, so the data file alone tells a
    // pair written since; the register file may be repaired (a folder in its place
    // removed, its permissions mended) before a retried save without that counting.
    PairIdentity id;
    struct stat st {};
    if (::stat(dataFile.c_str(), &st) != 0) return id;
    auto& f = id.files[0];
    f.exists = true;
    f.device = st.st_dev;
    f.inode = st.st_ino;
    f.size = st.st_size;
    f.modifiedNs = Nanoseconds(st.st_mtim);
    return id;
}

}  // namespace quillary
