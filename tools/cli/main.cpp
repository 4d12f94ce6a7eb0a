// quillary-cli: the headless front end of the payroll engine.
#include <cstring>
#include <iostream>
#include <string>

#include "cli.h"
#include "core/product.h"

namespace {

// The default stream suits the error cases, where the text must not end up in piped output. Asking
// for help is no error, so main passes standard output there.
void Usage(std::ostream& out = std::cerr) {
    out << "usage:\n"
                 "  quillary-cli calc < cases.jsonl\n"
                 "  quillary-cli new FILE.qdf --setup SETUP.json\n"
                 "  quillary-cli post FILE.qdf --date mm/dd/yy --regular H [--overtime H]\n"
                 "               [--check-date mm/dd/yy] [--check-number N | --cash]\n"
                 "               [--options OPTIONS.json] [--eic reduce|pay] [--allow-duplicate]\n"
                 "               [--allow-zero-hours] [--rate R]\n"
                 "  quillary-cli show FILE.qdf [--format text|csv|json]\n"
                 "  quillary-cli export FILE.qdf --format csv|json|ledger|qif [--out PATH]\n"
                 "               [--options OPTIONS.json] [--account KEY=NAME]...\n"
                 "  quillary-cli delete FILE.qdf --row N\n"
                 "  quillary-cli stub FILE.qdf --row N --pdf OUT.pdf [--options OPTIONS.json]\n"
                 "  quillary-cli quarterly FILE.qdf --quarter Q --pdf OUT.pdf [--options OPTIONS.json]\n"
                 "  quillary-cli yearend FILE.qdf [--format text|json|csv] [--options OPTIONS.json]\n"
                 "               [--pdf OUT.pdf]\n"
                 "  quillary-cli grossup FILE.qdf --net AMOUNT --regular H [--overtime H]\n"
                 "               [--options OPTIONS.json] [--eic reduce|pay] [--format text|json]\n"
                 "  quillary-cli history FILE.qdf [--format text|json] [--restore N [--payment K]]\n"
                 "  quillary-cli replay FILE.qjl --to NEW.qdf\n"
                 "  quillary-cli --help | --version\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before argv[1] is used. Exit code 2 marks a wrong call, here and for an unknown
    // command at the end.
    if (argc < 2) {
        Usage();
        return 2;
    }
    // The handlers receive argc and argv unshifted, which is why their parsers start at index 2,
    // after the program and the command.
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << "quillary-cli: the payroll engine of Quillary on the command line (see quillary-cli(1)).\n";
        Usage(std::cout);
        return 0;
    }
    if (command == "--version" || command == "-v") {
        // The pieces are joined by the compiler as adjacent string literals, so QUILLARY_VERSION
        // has to be a macro for a quoted text.
        std::cout << "quillary-cli " QUILLARY_VERSION "\n";
        return 0;
    }
    // calc is given no arguments; words after it on the command line are not looked at.
    if (command == "calc") return quillary::cli::RunCalc();
    if (command == "yearend") return quillary::cli::RunYearEnd(argc, argv);
    if (command == "grossup") return quillary::cli::RunGrossUp(argc, argv);
    if (command == "export") return quillary::cli::RunExport(argc, argv);
    // Commands that share a handler pass their name along so that it can tell them apart. A new
    // command needs a line here and one in Usage.
    if (command == "new" || command == "post" || command == "show" || command == "delete") {
        return quillary::cli::RunFileCommand(command, argc, argv);
    }
    if (command == "history" || command == "replay") return quillary::cli::RunJournalCommand(command, argc, argv);
    if (command == "stub" || command == "quarterly") return quillary::cli::RunPrintCommand(command, argc, argv);
    Usage();
    return 2;
}
