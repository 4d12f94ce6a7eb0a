#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/error.h"

namespace quillary {

int ErrorNumberFromErrno(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kErrDiskFull;
        case ENOENT:
        case ENOTDIR:
            return kErrPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return kErrBadFileMode;
        case ENAMETOOLONG:
        case EINVAL:
            return 52;
        case EIO:
            return 57;
        default:
            return err == 0 ? 57 : 1000 + err;
    }
}

namespace {

[[noreturn]] void Fail(int err, const std::filesystem::path& path, const char* what) {
    throw QuillaryError(ErrorNumberFromErrno(err), std::string(what) + " " + path.string() + ": " + std::strerror(err));
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string tmpl = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);  // created with mode 0600
    if (fd < 0) Fail(errno, path, "cannot write");
    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(tmpl.c_str());
        Fail(err, path, "cannot write");
    };
    // Owner-only whatever made the file: every file written here may hold an SSN.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) abandon(errno);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) abandon(errno);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        Fail(err, path, "cannot write");
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        Fail(err, path, "cannot replace");
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

std::string ReadWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes, int tooLargeError) {
    // Non-blocking, so that a FIFO in the file's place cannot hang the reader before the
    // check below refuses it; a terminal never becomes the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT) throw QuillaryError(kErrFileNotFound, "file not found: " + path.string());
        Fail(err, path, "cannot read");
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        Fail(err, path, "cannot read");
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw QuillaryError(S_ISDIR(st.st_mode) ? kErrBadFileMode : tooLargeError,
                            path.string() + " is not a regular file");
    }
    // The size is checked before anything is read: a sparse file of gigabytes is refused at once.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        throw QuillaryError(tooLargeError, path.string() + " is larger than such a file can be (" +
                                               std::to_string(st.st_size) + " bytes)");
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Fail(err, path, "cannot read");
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (out.size() > maxBytes) {
            ::close(fd);
            throw QuillaryError(tooLargeError, path.string() + " is larger than such a file can be");
        }
    }
    ::close(fd);
    return out;
}

}  // namespace quillary
