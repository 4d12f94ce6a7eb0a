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

// How an engine command ended. The windows and the tool choose what to show from it;
// the engine has already asked whatever it had to ask.
enum class Status {
    Done,      // done, and written where the command writes
    NotSaved,  // done in memory, but writing the pair was given up: the files do not hold it
    Refused,   // ended before anything changed, by a check of what was given or by the
               // user's answer; a command's detail says which
    Failed,    // ended by a failure: the error number, the file and the reason
};

// The one result of the engine's commands and of a step of one. A step the user chose to
// go on without (Ignore, where the command can do without it) is done and skipped.
struct CommandResult {
    Status status = Status::Done;
    int error = 0;
    std::filesystem::path file;
    std::string reason;
    bool skipped = false;

    bool Done() const { return status == Status::Done; }
    // The command made its change, whether or not the files hold it.
    bool Made() const { return status == Status::Done || status == Status::NotSaved; }
    explicit operator bool() const { return Done(); }
    static CommandResult Failure(const QuillaryError& e, std::filesystem::path file = {}) {
        return {Status::Failed, e.Number(), std::move(file), e.what(), false};
    }
    static CommandResult Refusal() { return {Status::Refused, 0, {}, {}, false}; }
};

// A command's result with a detail of its own (why a calculation stopped, the field a
// manual entry refused); Detail{} when there is nothing to say.
template <typename Detail>
struct Result : CommandResult {
    Detail detail{};

    Result() = default;
    Result(CommandResult base, Detail d = {}) : CommandResult(std::move(base)), detail(d) {}
    static Result Refusal(Detail d) { return {CommandResult::Refusal(), d}; }
};

}  // namespace quillary
