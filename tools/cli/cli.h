#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QString;

namespace quillary {
class QuillaryError;
class SettingsStore;
struct SetupRecord;
struct StateOptions;
}

namespace quillary::cli {

// The message of a file error as the tool prints it.
std::string MessageFor(const QuillaryError& e);

// A command line the command cannot take.
class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The value that follows the option argv[i], i moved onto it; a usage error when none does.
inline std::string OptionValue(int argc, char** argv, int& i) {
    if (i + 1 >= argc) throw UsageError(std::string(argv[i]) + " needs a value");
    return argv[++i];
}
// Runs one command: a usage error is said with the command's name and gives 2, a file
// error its message and 1, any other failure its text and 1.
int RunReportingErrors(const std::string& command, const std::function<int()>& run);

// Refuses a set-up whose state the withholding tables do not know.
void RequireKnownState(const SetupRecord& setup);
// The keys of the state's option section that the store does not hold; section is set
// to the section's name.
std::vector<std::string> MissingStateOptionKeys(const SettingsStore& store, std::string_view stateName,
                                                std::string& section);

// The state options a report names the local taxes by: those of the JSON file when one
// is given, else the stored settings. missing (when asked) says which of the state's
// keys the source lacks, empty when it has them all.
StateOptions ReportStateOptions(const std::string& optionsFile, const SetupRecord& setup, std::string* missing);
// Says on the standard error which local-tax names are the columns' own ("Local") for
// want of the state's options.
void SayUnnamedLocals(const std::vector<std::string>& localNames, const std::string& missing);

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
// The payments of a data file as CSV, JSON, a journal or QIF.
int RunExport(int argc, char** argv);

}  // namespace quillary::cli
