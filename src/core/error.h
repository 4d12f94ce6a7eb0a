#pragma once
// Failures inside the engine carry the program's error numbers; the command that
// started the work catches them and reports through the error table.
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

}  // namespace quillary
