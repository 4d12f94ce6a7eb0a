#pragma once
#include <functional>
#include <stdexcept>
#include <string>

class QString;

namespace quillary {
class QuillaryError;
}

namespace quillary::cli {

// The message of a file error as the tool prints it.
std::string MessageFor(const QuillaryError& e);

// A command line the command cannot take.
class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Runs one command: a usage error is said with the command's name and gives 2, a file
// error its message and 1, any other failure its text and 1.
int RunReportingErrors(const std::string& command, const std::function<int()>& run);

int RunCalc();
// new, post, show and delete; 2 for an unknown command.
int RunFileCommand(const std::string& command, int argc, char** argv);
// stub and quarterly: a printed page as a PDF, drawn with Qt without a display.
int RunPrintCommand(const std::string& command, int argc, char** argv);
// Runs write inside a display-less Qt; reports "Wrote pdf" or why it could not.
int WithGui(const std::function<bool(QString*)>& write, const std::string& pdf);
// The year-end summary of a data file.
int RunYearEnd(int argc, char** argv);
// replay and history: the journal beside a data file pair.
int RunJournalCommand(const std::string& command, int argc, char** argv);
// The hourly rate that pays an agreed net for the next entry of a data file.
int RunGrossUp(int argc, char** argv);

}  // namespace quillary::cli
