#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a
// temporary file in the same folder, are flushed to the disk, and then replace the
// old file in one rename. Files are created readable by their owner only, since the
// data files hold Social Security and employer identification numbers.
#include <filesystem>
#include <string>
#include <string_view>

namespace quillary {

// Raises QuillaryError with the program's error number (61 disk full, 76 path not
// found, 54 no access, 57 device failure, 52 bad name) when the write fails; the old
// file is then left as it was.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file; raises QuillaryError 53 when it does not exist.
std::string ReadWholeFile(const std::filesystem::path& path);

// The program's error number for an errno value.
int ErrorNumberFromErrno(int err);

}  // namespace quillary
