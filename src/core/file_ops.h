#pragma once
// The file-system calls that writing a file safely needs, behind one interface so that
// a test can make any single call fail as a full disk or a read-only folder would.
// Each member does what the POSIX call of the same name does: it returns -1 and leaves
// errno set when it fails. The base class makes the real calls; it holds no state.
#include <sys/types.h>

#include <cstddef>

namespace quillary {

class FileOps {
public:
    virtual ~FileOps() = default;
    // Creates and opens a new file from a template ending in "XXXXXX", mode 0600.
    virtual int Mkstemp(char* pathTemplate);
    // Opens a folder for reading (to flush its entries and to lock it).
    virtual int OpenFolder(const char* path);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
};

}  // namespace quillary
