#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a
// temporary file in the same folder, are flushed to the disk, and then replace the
// old file in one rename. Every file written here (the settings, exports, stubs and
// reports) is readable and writable by its owner only (0600), whatever the file it
// replaces allowed, since they hold Social Security and employer identification numbers.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quillary {

// Raises QuillaryError with the program's error number (61 disk full, 76 path not
// found, 54 no access, 57 device failure, 52 bad name) when the write fails; the old
// file is then left as it was.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The most a file read whole may hold unless its reader says otherwise.
inline constexpr std::uint64_t kReadLimit = 64ull * 1024 * 1024;

// Reads a whole regular file; raises QuillaryError 53 when it does not exist. Anything
// else in its place (a FIFO, a device; never waited on) and a file of more than maxBytes
// raise tooLargeError before anything is read (54 for a folder).
std::string ReadWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes = kReadLimit,
                          int tooLargeError = 3343);

// The program's error number for an errno value.
int ErrorNumberFromErrno(int err);

}  // namespace quillary
