// quillary-cli export: the payments of a data file for the employer's books.
#include <iostream>
#include <string>

#include "cli.h"
#include "payroll/payment_export.h"
#include "payroll/payroll.h"
#include "settings/state_options.h"

namespace quillary::cli {

int RunExport(int argc, char** argv) {
    return RunReportingErrors("export", [&] {
        std::string file, format, out, optionsFile;
        BookAccounts accounts;
        // Arguments 0 and 1 are the program and the command name.
        for (int i = 2; i < argc; ++i) {
            const std::string s = argv[i];
            // Moves i onto the value through the reference, so the loop's own step then passes
            // over it.
            auto value = [&] { return OptionValue(argc, argv, i); };
            if (s == "--format") {
                format = value();
            } else if (s == "--out") {
                out = value();
                // An empty path must be refused here, because an empty out later means writing to
                // the standard output.
                if (out.empty()) throw UsageError("name the file to write with --out PATH");
            } else if (s == "--options") {
                optionsFile = value();
            } else if (s == "--account") {
                const std::string setting = value();
                // The first equals sign splits the setting, so KEY=A=B gives the name "A=B".
                const auto eq = setting.find('=');
                std::string keys;
                for (const std::string& k : BookAccountKeys()) keys += (keys.empty() ? "" : ", ") + k;
                if (eq == std::string::npos) throw UsageError("--account takes KEY=NAME, a KEY of " + keys);
                // Turns a rejected name into a usage error, which exits with 2 instead of 1. The
                // UsageError thrown inside is a runtime_error, so the handler below does not catch
                // it.
                try {
                    if (!SetBookAccount(accounts, setting.substr(0, eq), setting.substr(eq + 1))) {
                        throw UsageError("--account: \"" + setting.substr(0, eq) + "\" is no account; the keys are " +
                                         keys);
                    }
                } catch (const std::invalid_argument& e) {
                    throw UsageError(std::string("--account: ") + e.what());
                }
            } else if (s.rfind("--", 0) == 0) {
                throw UsageError("unknown option " + s);
            } else if (file.empty()) {
                file = s;
            } else {
                throw UsageError("unexpected argument " + s);
            }
        }
        if (file.empty()) throw UsageError("name the data file (FILE.qdf)");
        if (format.empty()) throw UsageError("export needs --format csv, json, ledger or qif");
        const std::optional<ExportFormat> kind = ExportFormatNamed(format);
        if (!kind) throw UsageError("--format is csv, json, ledger or qif");

        // Only reads: the program may have the pair open.
        Payroll p;
        // Reached after the command line has been checked in full, so a usage error never touches
        // the data file.
        p.ReadDataFiles(file);
        RequireKnownState(p.Setup());
        std::string missing;
        const StateOptions options = ReportStateOptions(optionsFile, p.Setup(), &missing);
        const PaymentExport payments = BuildPaymentExport(p.Setup(), p.Register(), options);
        std::vector<std::string> localNames;
        for (const ExportedLocalTax& l : payments.locals) localNames.push_back(l.name);
        // Goes to the standard error, like the "Wrote" line below, so that redirected export text
        // holds nothing else.
        SayUnnamedLocals(localNames, missing);
        if (out.empty()) {
            std::cout << ExportText(payments, *kind, accounts);
            return 0;
        }
        WriteExportFile(out, payments, *kind, accounts);
        std::cerr << "Wrote " << out << " (" << payments.payments.size() << " payments)\n";
        return 0;
    });
}

}  // namespace quillary::cli
