/*
 * Turns a question named by the engine into a message box, and supplies the answer for callers
 * that cannot ask. Prompt::Ask passes the question through MessageFor and hands the resulting
 * request to the caller's own Show, whose answer goes back unchanged. SafeAnswer is a separate
 * path that builds no message and looks only at the kind of question. Nothing here keeps state
 * between calls, so the two switches must be kept in step by hand when a question is added.
 */
#include "core/questions.h"

#include "core/error_report.h"
#include "core/prompt.h"

namespace quillary {

namespace {

constexpr const char* kYearMessage =
    "The year of this transaction is different than that of your other transactions!  Quillary calculates "
    "withholding for the current year only.  If you wish to enter a transaction for a different year, you must "
    "either create a new Quillary file or open an existing file containing transactions for the year you wish to "
    "enter.  To create a new file go to the Set Up Window.";
constexpr const char* kDuplicateMessage =
    "You have already recorded a transaction on this date. Do you wish to continue?";
constexpr const char* kChangedOnDiskMessage =
    "This file was changed by another program since Quillary read it, and Quillary will not write over it.  "
    "Do you wish to reload it?  What you have entered since it was last saved will be lost.";
constexpr const char* kSelectRowMessage = "You must select a row before clearing it!  Please try again.";

MessageRequest Notice(std::string text, std::string title = kProgramTitle) {
    return {std::move(text), std::move(title), Buttons::Ok, Icon::Exclamation, true};
}

// The kind must end in a space, as the number follows it directly: "unrecognized error " with 3343
// gives "unrecognized error 3343!".
MessageRequest ErrorNumberBox(const char* kind, int number) {
    return {kind + std::to_string(number) + "!", kProgramTitle, Buttons::Ok, Icon::None, false};
}

// Enter must not post or record what the user did not mean to.
MessageRequest SafeYesNo(std::string text, Icon icon) {
    MessageRequest request{std::move(text), kProgramTitle, Buttons::YesNo, icon, true};
    // Set by name because the initializer above stops at systemModal, which leaves defaultNo
    // false.
    request.defaultNo = true;
    return request;
}

}  // namespace

MessageRequest MessageFor(const EngineQuestion& q) {
    switch (q.what) {
        case Question::ZeroHours: return SafeYesNo(kZeroHoursQuestion, Icon::Question);
        case Question::DuplicateDate: return SafeYesNo(kDuplicateMessage, Icon::Exclamation);
        case Question::ReloadChangedFile:
            return {kChangedOnDiskMessage, kProgramTitle, Buttons::YesNo, Icon::Exclamation, true};
        case Question::DeleteRows:
            return {"Warning! You have selected " + std::to_string(q.number) +
                        " row(s) to delete.  You cannot undo this operation!  Do you wish to proceed?",
                    kProgramTitle, Buttons::OkCancel, Icon::Exclamation, true};
        case Question::FileError: {
            // The table may have no entry for the number, so the result is tested before it is
            // read; an unknown number gets the same box as UnrecognizedError.
            const auto entry = LookUpFileError(q.number);
            if (!entry) return ErrorNumberBox("unrecognized error ", q.number);
            return {entry->message, entry->title, entry->buttons, Icon::Exclamation, true};
        }
        case Question::RegisterFileMissing:
            // The advice opens with two spaces, so the detail has to be a finished sentence with
            // its own full stop.
            return {q.detail + kRegisterFileMissingAdvice, kDiskErrorTitle, Buttons::RetryCancel, Icon::Exclamation,
                    true};
        case Question::OtherYear: {
            MessageRequest notice = Notice(kYearMessage);
            notice.systemModal = false;
            return notice;
        }
        case Question::InvalidDate: return Notice(kInvalidDateMessage);
        case Question::PreferencesMissing: return Notice(kPreferencesMessage);
        case Question::SelectRow: return Notice(kSelectRowMessage);
        // Here the full stop is added after the detail, which must therefore come without one.
        case Question::FileInUse: return Notice("This file is already open.  " + q.detail + ".");
        case Question::UnrecognizedError: return ErrorNumberBox("unrecognized error ", q.number);
        case Question::UnrecoverableError: return ErrorNumberBox("unrecoverable error ", q.number);
        case Question::ManualNoDate: return Notice(kManualNoDateMessage);
        case Question::ManualNoNumbers: return Notice(kManualNoNumbersMessage);
        case Question::NumbersOnly: return Notice(kNumbersOnlyMessage, kNumbersOnlyTitle);
        case Question::ManualPosted: return Notice(kManualPostedMessage);
    }
    // Reached only by a value outside the enumeration, since each named question returns above.
    // Leaving out a default case lets compilers warn when a new question has no wording.
    return Notice({});
}

// A new question that offers a real choice needs its own case here, or it falls to the default and
// is answered Ok, which for DeleteRows would mean consent.
Answer SafeAnswer(Question what) {
    switch (what) {
        case Question::ZeroHours:
        case Question::DuplicateDate:
        case Question::ReloadChangedFile: return Answer::No;
        case Question::DeleteRows:
        case Question::FileError:
        case Question::RegisterFileMissing: return Answer::Cancel;
        default: return Answer::Ok;
    }
}

Answer Prompt::Ask(const EngineQuestion& question) {
    // The program beeps before the questions that would record or remove a payment.
    if (question.what == Question::DuplicateDate || question.what == Question::DeleteRows) Beep();
    return Show(MessageFor(question));
}

}  // namespace quillary
