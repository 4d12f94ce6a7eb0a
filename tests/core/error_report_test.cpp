/*
 * Checks how a failed file operation is put to the user and what the answer leads to. The first
 * tests take the error table alone: a number selects a message box, and the answer becomes a
 * verdict. The later ones run RunRetrying, which runs a step, asks by that table when the step
 * throws, and then repeats, skips or gives up. A scripted prompt stands in for the user, handing
 * out prepared answers and recording what was shown and asked.
 */
#include "core/error_report.h"

#include <gtest/gtest.h>

#include "register_test_support.h"

namespace quillary {
namespace {

using test::ScriptedPrompt;

const char* const kDisk = "Quillary 98: Disk Error!";

// Pins the exact wording, blanks and punctuation included. Some numbers share a message, such as
// 52 with 64 and 61 with 3026, and each is listed so that neither can drop out unnoticed.
TEST(ErrorTable, EachNumberShowsItsMessageButtonsAndTitle) {
    struct Case {
        int number;
        const char* message;
        Buttons buttons;
        const char* title;
    };
    const Case cases[] = {
        {52, "That file name is illegal.", Buttons::Ok, kDisk},
        {64, "That file name is illegal.", Buttons::Ok, kDisk},
        {54, "Can't open your file for that type of access.", Buttons::AbortRetryIgnore, kDisk},
        {55, "This file is already open.", Buttons::Ok, kDisk},
        {57, "Internal disk error.", Buttons::RetryCancel, kDisk},
        {61, "Disk is full. Please save your Quillary file to another location.  Continue?",
         Buttons::AbortRetryIgnore, kDisk},
        {3026, "Disk is full. Please save your Quillary file to another location.  Continue?",
         Buttons::AbortRetryIgnore, kDisk},
        // The first two parts meet without a blank after the comma.
        {62,
         "This file has a nonstandard end-of-file marker,or an attempt was made to read beyond the end-of-file "
         "marker.",
         Buttons::Ok, kDisk},
        {68, "That device appears unavailable.", Buttons::RetryCancel, kDisk},
        {71, "Insert a disk in the drive and close the door.", Buttons::RetryCancel, kDisk},
        {76, "That path doesn't exist.", Buttons::Ok, kDisk},
        {3043, "Disk Failure!", Buttons::AbortRetryIgnore, kDisk},
        {3078, "Quillary couldn't find this file.  Try Again!", Buttons::RetryCancel, "Quillary 98"},
        {3204, "File already exists!  Please rename it and try again.", Buttons::RetryCancel, kDisk},
        {3343, "Quillary does not recognize this file.  Try Again!", Buttons::RetryCancel, "Quillary 98"},
        {3421,
         "Make sure that the date you've entered conforms to the correct format: 'mm/dd/yy' and is a valid date!",
         Buttons::Ok, "Quillary 98: Uh Oh, Wrong Format!"},
        {20477, "Invalid File Name", Buttons::AbortRetryIgnore, kDisk},
    };
    for (const auto& c : cases) {
        ScriptedPrompt prompt{Answer::Ok};
        ReportFileError(prompt, c.number);
        // This one stops the test on failure, because the next line reads the first box and there
        // must be one.
        ASSERT_EQ(prompt.shown.size(), 1u) << c.number;
        const MessageRequest& r = prompt.shown[0];
        EXPECT_EQ(r.text, c.message) << c.number;
        EXPECT_EQ(r.buttons, c.buttons) << c.number;
        EXPECT_EQ(r.title, c.title) << c.number;
        EXPECT_EQ(r.icon, Icon::Exclamation) << c.number;
    }
}

// Error 61 is used throughout, though its box offers only Abort, Retry and Ignore. Answers such as
// Ok or Yes still get a verdict, which shows that the verdict follows from the answer and not from
// the buttons offered.
TEST(ErrorTable, AnswerDecidesTheVerdict) {
    struct Case {
        Answer answer;
        Verdict verdict;
    };
    const Case cases[] = {
        {Answer::Retry, Verdict::Retry},          {Answer::Ignore, Verdict::Ignore},
        {Answer::Ok, Verdict::GiveUp},            {Answer::Cancel, Verdict::GiveUp},
        {Answer::Abort, Verdict::GiveUp},         {Answer::Yes, Verdict::Unrecognized},
        {Answer::No, Verdict::Unrecognized},      {Answer::Closed, Verdict::Unrecognized},
    };
    for (const auto& c : cases) {
        ScriptedPrompt prompt{c.answer};
        EXPECT_EQ(ReportFileError(prompt, 61), c.verdict) << static_cast<int>(c.answer);
    }
}

TEST(ErrorTable, NumbersOutsideTheTableShowNothing) {
    // The list includes numbers lying between table entries, such as 53 and 63, so a lookup by
    // range instead of by exact number would fail.
    for (int number : {0, 5, 13, 53, 63, 3021, 32755}) {
        ScriptedPrompt prompt;  // any message would fail the test
        EXPECT_EQ(ReportFileError(prompt, number), Verdict::Unrecognized) << number;
        EXPECT_FALSE(LookUpFileError(number).has_value()) << number;
    }
}

TEST(ErrorTable, UnrecognizedErrorBoxNamesTheNumber) {
    ScriptedPrompt prompt{Answer::Ok};
    // This box is a separate call: ReportFileError shows nothing for a number like 5, so its
    // caller has to tell the user. Unlike the table's boxes it carries no icon.
    ShowUnrecognizedError(prompt, 5);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "unrecognized error 5!");
    EXPECT_EQ(prompt.shown[0].title, "Quillary 98");
    EXPECT_EQ(prompt.shown[0].buttons, Buttons::Ok);
    EXPECT_EQ(prompt.shown[0].icon, Icon::None);
}

// The one retry loop: what each answer to the table's question does to a step that fails
// with a full disk until it has been tried `failures` times.
TEST(RetryLoop, EachAnswerHasOneMeaning) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        bool ignorable;
        int runs;         // times the step ran
        int error;        // the result's error number (0: done)
        bool skipped;
    };
    // Ignore has two outcomes. For a step that is not ignorable it counts as Retry, so two Ignores
    // lead to a third run that succeeds; for an ignorable step the first Ignore ends the loop with
    // error 0 and skipped set. A closed box gives the Unrecognized verdict, yet the loop still
    // ends with the disk error and asks nothing more.
    const Case cases[] = {
        {"retry until it works", {Answer::Retry, Answer::Retry}, false, 3, 0, false},
        {"abort gives up", {Answer::Abort}, false, 1, kErrDiskFull, false},
        {"a closed box gives up", {Answer::Closed}, false, 1, kErrDiskFull, false},
        {"ignore retries a step the command needs", {Answer::Ignore, Answer::Ignore}, false, 3, 0, false},
        {"ignore skips a step the command can do without", {Answer::Ignore}, true, 1, 0, true},
        {"retry, then abort", {Answer::Retry, Answer::Abort}, true, 2, kErrDiskFull, false},
    };
    for (const auto& c : cases) {
        ScriptedPrompt prompt;
        prompt.answers.assign(c.answers.begin(), c.answers.end());
        int runs = 0;
        RetryingStep step;
        step.run = [&] {
            // The first two runs throw and the third succeeds, so a case that reaches success
            // needs exactly two answers.
            if (++runs < 3) throw QuillaryError(kErrDiskFull, "pay.qdf: no space left");
        };
        step.ignorable = c.ignorable;
        step.file = "pay.qdf";
        const CommandResult result = RunRetrying(prompt, step);
        EXPECT_EQ(runs, c.runs) << c.name;
        EXPECT_EQ(result.error, c.error) << c.name;
        EXPECT_EQ(result.skipped, c.skipped) << c.name;
        // One question for each scripted answer shows that the loop neither asks again after a
        // final answer nor repeats the step without asking.
        EXPECT_EQ(prompt.asked, std::vector<Question>(c.answers.size(), Question::FileError)) << c.name;
        // On giving up, the result takes its file from the step and its reason from the text of
        // the exception, so the caller can still report both.
        if (result.error != 0) {
            EXPECT_EQ(result.file, std::filesystem::path("pay.qdf")) << c.name;
            EXPECT_EQ(result.reason, "pay.qdf: no space left") << c.name;
        }
    }
}

// Failures the table cannot answer are told, not asked, and are never tried again.
TEST(RetryLoop, FailuresOutsideTheTableAreToldOnce) {
    struct Case {
        int number;
        Question told;
        std::string text;
    };
    // For the file in use, the exception's text follows the table's message after two blanks and
    // gets a closing period. For the unrecognized number that text is left out and only the number
    // is shown.
    const Case cases[] = {
        {kErrFileAlreadyOpen, Question::FileInUse, "This file is already open.  held by pat on desk."},
        {kErrInvalidCall, Question::UnrecognizedError, "unrecognized error 5!"},
    };
    for (const auto& c : cases) {
        ScriptedPrompt prompt{Answer::Ok};
        int runs = 0;
        RetryingStep step;
        // The step fails on every run, so a retry would raise the count above 1.
        step.run = [&] {
            ++runs;
            throw QuillaryError(c.number, "held by pat on desk");
        };
        const CommandResult result = RunRetrying(prompt, step);
        EXPECT_EQ(runs, 1) << c.number;
        EXPECT_EQ(result.error, c.number);
        EXPECT_EQ(prompt.asked, std::vector<Question>{c.told}) << c.number;
        EXPECT_EQ(prompt.Texts(), std::vector<std::string>{c.text}) << c.number;
    }
}

// A caller may choose again before each retry; choosing nothing gives up.
TEST(RetryLoop, ChoosingNothingBeforeARetryGivesUp) {
    ScriptedPrompt prompt{Answer::Retry, Answer::Retry};
    int runs = 0, chosen = 0;
    RetryingStep step;
    step.run = [&] {
        ++runs;
        throw QuillaryError(kErrUnrecognizedFile);
    };
    // The first call returns true and allows the second run; the second returns false. So the step
    // fails, Retry is answered, it fails again, Retry is answered again, and the loop ends there
    // with two runs and the error of the failed step.
    step.beforeRetry = [&] { return ++chosen < 2; };
    EXPECT_EQ(RunRetrying(prompt, step).error, kErrUnrecognizedFile);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(chosen, 2);
}

}  // namespace
}  // namespace quillary
