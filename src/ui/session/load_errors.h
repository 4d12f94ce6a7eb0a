#pragma once
// How a failed read or write of the data pair is put to the user: the error table,
// except where the table's text would hide what happened.
#include "core/error.h"
#include "core/error_report.h"

namespace quillary::ui {

// A register file that is missing is named in its own question (Retry, Cancel): the
// table has no entry for it and would say "unrecognized error". Every other error goes
// through the table.
Verdict ReportLoadError(Prompt& prompt, const QuillaryError& error);

inline constexpr const char* kRegisterFileMissingAdvice =
    "  Quillary keeps the payroll register in this file beside the data file.  Put it back and click Retry, "
    "or click Cancel.";

}  // namespace quillary::ui
