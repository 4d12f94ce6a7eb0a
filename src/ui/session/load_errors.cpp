/*
 * Wraps a plain function as a RetryingStep with its other settings left at their defaults.
 */
#include "ui/session/load_errors.h"

namespace quillary::ui {

CommandResult RunReportingErrors(Prompt& prompt, const std::function<void()>& step) {
    RetryingStep run;
    run.run = step;
    return RunRetrying(prompt, run);
}

}  // namespace quillary::ui
