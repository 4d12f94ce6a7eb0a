/*
 * Turns the argument list into an answer to print or a go-ahead to start. It writes nothing and
 * ends nothing itself; main does both. The checks run in a fixed order and the first match
 * decides.
 */
#include "app/command_line.h"

#include "core/product.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace quillary::app {

std::optional<CommandLineAnswer> ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(QUILLARY_PRODUCT_NAME ": payroll for a household employer (1998 tax tables).\n"
                       "Starts the desktop program; the data files, the settings and the guide are "
                       "described in quillary(1)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the program's name and version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    // Error texts begin with the bare file name, so /usr/bin/quillary gives "quillary".
    const QString program = arguments.isEmpty() ? QStringLiteral("quillary") : QFileInfo(arguments.first()).fileName();
    // parse() only reports a failure, where process() would print and exit by itself. An unknown
    // option beside --help ends here, with status 2.
    if (!parser.parse(arguments)) {
        return CommandLineAnswer{2, {}, program + QStringLiteral(": ") + parser.errorText() +
                                            QStringLiteral("\nTry '") + program + QStringLiteral(" --help'.\n")};
    }
    if (parser.isSet(help)) return CommandLineAnswer{0, parser.helpText(), {}};
    if (parser.isSet(version)) return CommandLineAnswer{0, QStringLiteral("quillary " QUILLARY_VERSION "\n"), {}};
    // Tested after help and version: "quillary --help pay.qdf" still prints the help with status
    // 0, while "quillary pay.qdf" gets status 2.
    if (!parser.positionalArguments().isEmpty()) {
        return CommandLineAnswer{2, {}, program + QStringLiteral(": takes no file or other argument: ") +
                                            parser.positionalArguments().first() + QStringLiteral("\nTry '") + program +
                                            QStringLiteral(" --help'.\n")};
    }
    return std::nullopt;
}

}  // namespace quillary::app
