#pragma once
// Failures inside the engine carry the program's error numbers; the command that
// started the work catches them and reports through the error table.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace quillary {

enum ErrorNumber : int {
    kErrInvalidCall = 5,
    kErrOverflow = 6,            // a count beyond its type (a full register)
    kErrTypeMismatch = 13,       // a text that does not convert to a number
    kErrFileNotFound = 53,
    kErrBadFileMode = 54,
    kErrFileAlreadyOpen = 55,    // another program holds the pair's writer lock
    kErrDiskFull = 61,
    kErrPastEndOfFile = 62,      // a file cut short
    kErrPathNotFound = 76,
    kErrChangedOnDisk = 3197,    // the pair was written by someone else since it was read
    kErrUnrecognizedFile = 3343,  // a data or register file that is not ours or is damaged
    kErrRegisterFileMissing = 3024,  // the data file is there, its register file is not
};

class QuillaryError : public std::runtime_error {
public:
    explicit QuillaryError(int number, const std::string& detail = {})
        : std::runtime_error(detail.empty() ? "error " + std::to_string(number) : detail), number_(number) {}
    int Number() const { return number_; }

private:
    int number_;
};

// How an engine command, or a step of one, ended: done, or failed with the program's
// error number, the file it was working on, and why. A step the user chose to go on
// without (Ignore, where the command can do without it) is done and skipped.
struct CommandResult {
    int error = 0;
    std::filesystem::path file;
    std::string reason;
    bool skipped = false;

    bool Done() const { return error == 0; }
    explicit operator bool() const { return Done(); }
    static CommandResult Failure(const QuillaryError& e, std::filesystem::path file = {}) {
        return {e.Number(), std::move(file), e.what(), false};
    }
};

}  // namespace quillary
