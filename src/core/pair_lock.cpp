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

// In the temporary folder rather than beside the pair, so that the data folder holds the
// two files and nothing else; named by the data folder's device and inode, which every
// path to the pair shares.
fs::path LockFileOf(const fs::path& dataFile) {
    const fs::path folder = dataFile.has_parent_path() ? dataFile.parent_path() : fs::path(".");
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return {};
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    return temp / ("quillary-" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + "-" +
                   dataFile.filename().string() + ".lock");
}

std::string ReadHolder(int fd) {
    char text[256];
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    std::string holder = got > 0 ? std::string(text, static_cast<std::size_t>(got)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0')) holder.pop_back();
    return holder.empty() ? "another program" : holder;
}

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

}  // namespace

PairWriterLock::PairWriterLock(PairWriterLock&& other) noexcept
    : fd_(other.fd_), dataFile_(std::move(other.dataFile_)) {
    other.fd_ = -1;
    other.dataFile_.clear();
}

PairWriterLock& PairWriterLock::operator=(PairWriterLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        dataFile_ = std::move(other.dataFile_);
        other.fd_ = -1;
        other.dataFile_.clear();
    }
    return *this;
}

PairWriterLock::~PairWriterLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the file releases the lock
}

bool PairWriterLock::Holds(const fs::path& dataFile) const {
    if (dataFile_.empty() || dataFile.empty()) return false;
    std::error_code ec;
    return fs::weakly_canonical(dataFile, ec) == dataFile_;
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
    std::error_code ec;
    lock.dataFile_ = fs::weakly_canonical(dataFile, ec);
    if (ec) lock.dataFile_ = dataFile;
    const fs::path lockFile = LockFileOf(lock.dataFile_);
    if (lockFile.empty()) return lock;  // no folder: the load or save reports it
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return lock;  // a folder without room for the lock: nothing can be saved there either
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            const std::string holder = ReadHolder(fd);
            ::close(fd);
            throw QuillaryError(kErrFileAlreadyOpen, dataFile.string() + " is open in " + holder);
        }
        break;  // a file system without locks: used without one
    }
    const std::string me = ThisProcessDescription() + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, me.data(), me.size(), 0);
    }
    lock.fd_ = fd;
    return lock;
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
