#pragma once
#include <string>

namespace quillary {
class QuillaryError;
}

namespace quillary::cli {

// The message of a file error as the tool prints it.
std::string MessageFor(const QuillaryError& e);

int RunCalc();
// new, post, show and delete; 2 for an unknown command.
int RunFileCommand(const std::string& command, int argc, char** argv);
// stub and quarterly: a printed page as a PDF, drawn with Qt without a display.
int RunPrintCommand(const std::string& command, int argc, char** argv);
// The year-end summary of a data file.
int RunYearEnd(int argc, char** argv);

}  // namespace quillary::cli
