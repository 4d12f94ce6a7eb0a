#pragma once
#include <string>

namespace quillary::cli {

int RunCalc();
// new, post, show and delete; 2 for an unknown command.
int RunFileCommand(const std::string& command, int argc, char** argv);
// The year-end summary of a data file.
int RunYearEnd(int argc, char** argv);

}  // namespace quillary::cli
