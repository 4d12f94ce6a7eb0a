#pragma once
// The settings tests use the shared disk and environment helpers under their own names.
#include "../support/temp_folder.h"

namespace quillary::testing {
using test_support::EnvGuard;
using test_support::ReadFileText;
using test_support::TempFolder;
using test_support::WriteFileText;
}  // namespace quillary::testing
