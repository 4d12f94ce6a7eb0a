#include "core/error_report.h"

namespace quillary {

std::optional<ErrorTableEntry> LookUpFileError(int number) {
    switch (number) {
        case 52:
        case 64: return ErrorTableEntry{"That file name is illegal.", Buttons::Ok, kDiskErrorTitle};
        case 54:
            return ErrorTableEntry{"Can't open your file for that type of access.", Buttons::AbortRetryIgnore,
                                   kDiskErrorTitle};
        case 55: return ErrorTableEntry{"This file is already open.", Buttons::Ok, kDiskErrorTitle};
        case 57: return ErrorTableEntry{"Internal disk error.", Buttons::RetryCancel, kDiskErrorTitle};
        case 61:
        case 3026:
            return ErrorTableEntry{"Disk is full. Please save your Quillary file to another location.  Continue?",
                                   Buttons::AbortRetryIgnore, kDiskErrorTitle};
        case 62:
            return ErrorTableEntry{std::string("This file has a nonstandard end-of-file marker,") +
                                       "or an attempt was made to read beyond " + "the end-of-file marker.",
                                   Buttons::Ok, kDiskErrorTitle};
        case 68: return ErrorTableEntry{"That device appears unavailable.", Buttons::RetryCancel, kDiskErrorTitle};
        case 71:
            return ErrorTableEntry{"Insert a disk in the drive and close the door.", Buttons::RetryCancel,
                                   kDiskErrorTitle};
        case 76: return ErrorTableEntry{"That path doesn't exist.", Buttons::Ok, kDiskErrorTitle};
        case 3043: return ErrorTableEntry{"Disk Failure!", Buttons::AbortRetryIgnore, kDiskErrorTitle};
        case 3078:
            return ErrorTableEntry{"Quillary couldn't find this file.  Try Again!", Buttons::RetryCancel,
                                   kProgramTitle};
        case 3204:
            return ErrorTableEntry{"File already exists!  Please rename it and try again.", Buttons::RetryCancel,
                                   kDiskErrorTitle};
        case 3343:
            return ErrorTableEntry{"Quillary does not recognize this file.  Try Again!", Buttons::RetryCancel,
                                   kProgramTitle};
        case 3421:
            return ErrorTableEntry{"Make sure that the date you've entered conforms to the correct format: "
                                   "'mm/dd/yy' and is a valid date!",
                                   Buttons::Ok, std::string(kProgramTitle) + ": Uh Oh, Wrong Format!"};
        case 20477: return ErrorTableEntry{"Invalid File Name", Buttons::AbortRetryIgnore, kDiskErrorTitle};
        default: return std::nullopt;
    }
}

Verdict ReportFileError(Prompt& prompt, int number) {
    auto entry = LookUpFileError(number);
    if (!entry) return Verdict::Unrecognized;
    MessageRequest request{entry->message, entry->title, entry->buttons, Icon::Exclamation, true};
    switch (prompt.Show(request)) {
        case Answer::Ok:
        case Answer::Cancel:
        case Answer::Abort: return Verdict::GiveUp;
        case Answer::Retry: return Verdict::Retry;
        case Answer::Ignore: return Verdict::Ignore;
        default: return Verdict::Unrecognized;
    }
}

void ShowFileInUse(Prompt& prompt, const std::string& holderDetail) {
    prompt.Show({"This file is already open.  " + holderDetail + ".", kProgramTitle, Buttons::Ok, Icon::Exclamation,
                  true});
}

namespace {

void ShowErrorNumber(Prompt& prompt, const char* kind, int number) {
    prompt.Show({kind + std::to_string(number) + "!", kProgramTitle, Buttons::Ok, Icon::None, false});
}

}  // namespace

void ShowUnrecognizedError(Prompt& prompt, int number) { ShowErrorNumber(prompt, "unrecognized error ", number); }

void ShowUnrecoverableError(Prompt& prompt, int number) { ShowErrorNumber(prompt, "unrecoverable error ", number); }

}  // namespace quillary
