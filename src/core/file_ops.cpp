/*
 * Hands each FileOps call straight to the system once, with no retry, and leaves the result and
 * errno to the caller; descriptors from Mkstemp and OpenFolder carry O_CLOEXEC, so a program
 * started later does not inherit them.
 */
#include "core/file_ops.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

namespace quillary {

int FileOps::Mkstemp(char* pathTemplate) { return ::mkostemp(pathTemplate, O_CLOEXEC); }

int FileOps::OpenFolder(const char* path) { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

ssize_t FileOps::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

int FileOps::Fsync(int fd) { return ::fsync(fd); }

int FileOps::Close(int fd) { return ::close(fd); }

int FileOps::Rename(const char* from, const char* to) { return std::rename(from, to); }

int FileOps::Unlink(const char* path) { return ::unlink(path); }

}  // namespace quillary
