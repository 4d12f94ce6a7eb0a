#pragma once
// The program's table of file and dialog errors: the message each number shows, its
// buttons and title, and the verdict the user's answer gives.
#include <optional>
#include <string>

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

// "unrecognized error 5!" in a plain box.
// A pair another program holds (error 55): the table's line and who holds it.
void ShowFileInUse(Prompt& prompt, const std::string& holderDetail);
void ShowUnrecognizedError(Prompt& prompt, int number);
// "unrecoverable error 5!" in the same plain box: a file error the user gave up on.
void ShowUnrecoverableError(Prompt& prompt, int number);

inline constexpr const char* kProgramTitle = kProductName;
// The title of every message about a file that could not be read or written.
inline constexpr const char* kDiskErrorTitle = QUILLARY_PRODUCT_NAME ": Disk Error!";

}  // namespace quillary
