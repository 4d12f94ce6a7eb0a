#pragma once
// How the windows run a step on the data files: the error table's questions, shown by the
// session's presenter, and the program's one retry loop with its one meaning of Retry,
// Ignore and Abort (RunRetrying).
#include <functional>

#include "core/error.h"
#include "core/error_report.h"

namespace quillary::ui {

// Runs the step; a failure is put to the user (who holds the pair, the missing register
// file, the table's question or the unrecognized number) and Retry or Ignore run it
// again. The result names the error the user gave up on.
CommandResult RunReportingErrors(Prompt& prompt, const std::function<void()>& step);

}  // namespace quillary::ui
