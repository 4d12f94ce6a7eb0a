#include "ui/session/load_errors.h"

namespace quillary::ui {

Verdict ReportLoadError(Prompt& prompt, const QuillaryError& error) {
    if (error.Number() != kErrRegisterFileMissing) return ReportFileError(prompt, error.Number());
    const MessageRequest request{std::string(error.what()) + kRegisterFileMissingAdvice,
                                 kDiskErrorTitle, Buttons::RetryCancel,
                                 Icon::Exclamation, true};
    return prompt.Show(request) == Answer::Retry ? Verdict::Retry : Verdict::GiveUp;
}

}  // namespace quillary::ui
