#pragma once
// The questions and notices the engine puts to the user in the middle of a command. The
// engine names the question; its caller answers it: the windows' presenter by showing
// the program's wording below, the command-line tool from its options, tests from a
// script. A caller that cannot ask gives the question's safe answer.
#include <string>
#include <utility>

#include "core/product.h"

namespace quillary {

enum class Question {
    // Questions. The safe answer is the one that records, deletes and replaces nothing.
    ZeroHours,            // Yes records a payment of no hours (safe: No)
    DuplicateDate,        // Yes posts a second payment on a date already posted (safe: No)
    ReloadChangedFile,    // Yes reloads the pair another program changed (safe: No)
    DeleteRows,           // Ok deletes `count` rows (safe: Cancel)
    FileError,            // the error table's entry for `number`: Retry, Ignore or give up (safe: give up)
    RegisterFileMissing,  // the register file beside the data file is gone (`detail`): Retry or Cancel
    // Notices: Ok is their only answer.
    OtherYear,           // the pay period is in another year than the register's
    InvalidDate,         // the pay period box holds no valid date
    PreferencesMissing,  // the calculation found a set-up value that is no number
    SelectRow,           // a deletion with no row selected
    FileInUse,           // another program holds the pair (`detail` says who)
    UnrecognizedError,   // an error outside the table (`number`)
    UnrecoverableError,  // a table error the user gave up on, where nothing can go on (`number`)
    ManualNoDate,        // a manual entry without a date
    ManualNoNumbers,     // a manual entry without amounts
    NumbersOnly,         // a manual entry's field that is not a positive number
    ManualPosted,        // a manual entry was posted and saved
};

struct EngineQuestion {
    // A plain question converts: Ask(Question::ZeroHours).
    EngineQuestion(Question question, int n = 0, std::string text = {})  // NOLINT(google-explicit-constructor)
        : what(question), number(n), detail(std::move(text)) {}

    Question what;
    int number = 0;      // the error number, or the count of rows to delete
    std::string detail;  // who holds the pair, or which register file is missing
};

inline constexpr const char* kZeroHoursQuestion =
    "You have entered 0 hours worked, so this payment has no wages.  Do you wish to record it anyway?";
inline constexpr const char* kPreferencesMessage =
    "Quillary has encountered an error!  Please go to the Set Up window and make sure all your federal and "
    "state preferences have been entered.";
inline constexpr const char* kInvalidDateMessage = "Please enter a valid date!";
inline constexpr const char* kManualNoDateMessage =
    "To update your registers you must enter a date!  Please try again.";
inline constexpr const char* kManualNoNumbersMessage =
    "To update your registers you must enter some numbers.  Please try again.";
inline constexpr const char* kManualPostedMessage =
    "Congratulations.  You have successfully updated your payroll records.";
inline constexpr const char* kNumbersOnlyMessage = "Quillary only permits positive numbers in this field!";
inline constexpr const char* kNumbersOnlyTitle = QUILLARY_PRODUCT_NAME ": Oops, Numbers Only, Please!";
inline constexpr const char* kRegisterFileMissingAdvice =
    "  Quillary keeps the payroll register in this file beside the data file.  Put it back and click Retry, "
    "or click Cancel.";

}  // namespace quillary
