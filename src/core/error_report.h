#pragma once
// The program's table of file and dialog errors: the message each number shows, its
// buttons and title, and the verdict the user's answer gives.
#include <functional>
#include <optional>
#include <string>

#include "core/error.h"

#include "core/prompt.h"

namespace quillary {

enum class Verdict { Retry, Ignore, GiveUp, Unrecognized };

struct ErrorTableEntry {
    std::string message;
    Buttons buttons;
    std::string title;
};

// The table's entry for an error number, or nullopt when the number is not in it.
std::optional<ErrorTableEntry> LookUpFileError(int number);

// Shows the table's message for the number and turns the answer into a verdict; a
// number outside the table shows nothing and is Unrecognized.
Verdict ReportFileError(Prompt& prompt, int number);

// A pair another program holds (error 55): the table's line and who holds it.
void ShowFileInUse(Prompt& prompt, const std::string& holderDetail);
// "unrecognized error 5!" in a plain box.
void ShowUnrecognizedError(Prompt& prompt, int number);
// "unrecoverable error 5!" in the same plain box: a file error the user gave up on.
void ShowUnrecoverableError(Prompt& prompt, int number);

// Asks the user about a failed file step: who holds a pair another program has open (no
// retry), the missing register file, the error table's question, or the unrecognized
// number. Returns the answer; only Retry and Ignore go on.
Answer AskAboutFailure(Prompt& prompt, const QuillaryError& error);

// A file step the user may try again when it fails.
struct RetryingStep {
    std::function<void()> run;
    // The command can go on without the step: Ignore then skips it. Without that, Ignore
    // (the table's "Continue?") tries again as Retry does: the user's data must be written.
    bool ignorable = false;
    // The file the step works on, named in the result.
    std::filesystem::path file;
    // Asks about a failure instead of AskAboutFailure (a question of the caller's own, or
    // a failure it handles without asking, answered Cancel).
    std::function<Answer(const QuillaryError&)> ask;
    // Runs before each retry; false gives up (the user cancelled choosing another file).
    std::function<bool()> beforeRetry;
};

// The one retry loop of the program: runs the step, and on a QuillaryError asks; Retry
// runs it again, Ignore skips it or runs it again (see ignorable), every other answer
// gives up and returns the failure.
CommandResult RunRetrying(Prompt& prompt, const RetryingStep& step);

inline constexpr const char* kProgramTitle = kProductName;
// The title of every message about a file that could not be read or written.
inline constexpr const char* kDiskErrorTitle = QUILLARY_PRODUCT_NAME ": Disk Error!";

}  // namespace quillary
