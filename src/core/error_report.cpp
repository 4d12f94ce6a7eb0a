/*
 * Turns error numbers into questions for the user, and the answers into a decision to retry, skip
 * or give up. RunRetrying runs a step and catches its QuillaryError; unless the step brings its
 * own ask, AskAboutFailure picks the question, using LookUpFileError to tell known numbers from
 * unknown ones. The answer then drives the loop, which ends in a CommandResult. ReportFileError is
 * a separate way in that asks once and returns a Verdict, leaving any retry to its caller.
 */
#include "core/error_report.h"

namespace quillary {

// An empty result is how both callers learn that a number has no message here. That includes
// kErrFileNotFound (53) and kErrChangedOnDisk (3197), which therefore end as unrecognized errors
// in AskAboutFailure.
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
            // The std::string is needed because two string literals cannot be joined with +.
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
    // A number outside the table returns before anything is asked, so the caller still has to tell
    // the user.
    if (!LookUpFileError(number)) return Verdict::Unrecognized;
    switch (prompt.Ask({Question::FileError, number})) {
        // Ok counts as giving up because a message with only that button offers no other way on.
        case Answer::Ok:
        case Answer::Cancel:
        case Answer::Abort: return Verdict::GiveUp;
        case Answer::Retry: return Verdict::Retry;
        case Answer::Ignore: return Verdict::Ignore;
        default: return Verdict::Unrecognized;
    }
}

void ShowFileInUse(Prompt& prompt, const std::string& holderDetail) {
    prompt.Ask({Question::FileInUse, kErrFileAlreadyOpen, holderDetail});
}

void ShowUnrecognizedError(Prompt& prompt, int number) { prompt.Ask({Question::UnrecognizedError, number}); }

void ShowUnrecoverableError(Prompt& prompt, int number) { prompt.Ask({Question::UnrecoverableError, number}); }

Answer AskAboutFailure(Prompt& prompt, const QuillaryError& error) {
    const int number = error.Number();
    // This test must come before the table lookup, since the table has an entry for 55 too and
    // would win.
    if (number == kErrFileAlreadyOpen) {
        // Another program has the pair: say who, rather than the table's bare line. Trying
        // again would only find it held again.
        ShowFileInUse(prompt, error.what());
        return Answer::Cancel;
    }
    // The table has no entry for a missing register file and would say "unrecognized".
    if (number == kErrRegisterFileMissing) return prompt.Ask({Question::RegisterFileMissing, number, error.what()});
    if (!LookUpFileError(number)) {
        ShowUnrecognizedError(prompt, number);
        // There is nothing to choose for an unknown number, so Cancel is returned whatever the
        // prompt answered, and RunRetrying stops.
        return Answer::Cancel;
    }
    return prompt.Ask({Question::FileError, number});
}

// Each retry calls step.run again from its start, so a step must bear being repeated after a
// partial failure. Only a QuillaryError from run is handled; other exceptions, and whatever ask or
// beforeRetry throws, pass to the caller.
CommandResult RunRetrying(Prompt& prompt, const RetryingStep& step) {
    for (;;) {
        try {
            step.run();
            return {};
        } catch (const QuillaryError& e) {
            switch (step.ask ? step.ask(e) : AskAboutFailure(prompt, e)) {
                // This break leaves the switch, not the loop, so control goes on to beforeRetry.
                case Answer::Retry: break;
                case Answer::Ignore:
                    // A skipped step counts as Done with error 0, and only skipped and reason show
                    // that it failed. If the step is not ignorable, Ignore acts as Retry.
                    if (step.ignorable) return {Status::Done, 0, step.file, e.what(), true};
                    break;
                default: return CommandResult::Failure(e, step.file);
            }
            // When beforeRetry is set and returns false, the loop ends with the failure just
            // caught; when it is not set, the step runs again at once.
            if (step.beforeRetry && !step.beforeRetry()) return CommandResult::Failure(e, step.file);
        }
    }
}

}  // namespace quillary
