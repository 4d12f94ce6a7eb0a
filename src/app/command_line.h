#pragma once
// The desktop program's command line: only --help and --version; the program itself
// takes no arguments (its settings live in the per-user settings file). Read before
// the window system is touched, so that both answer without a display.
#include <QString>
#include <QStringList>
#include <optional>

namespace quillary::app {

struct CommandLineAnswer {
    int exitCode = 0;
    QString out;  // for standard output
    QString err;  // for standard error
};

// What the command line asks for: nullopt to start the program, else the text to write
// and the exit status (0 for --help and --version, 2 for anything else given).
// arguments include the program's name first.
std::optional<CommandLineAnswer> ReadCommandLine(const QStringList& arguments);

}  // namespace quillary::app
