// quillary-cli stub / quarterly: the pay stub of one entry or the report of one quarter
// as a PDF, drawn by the program's own page layout without a display.
#include <QGuiApplication>
#include <QString>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "cli.h"
#include "core/convert.h"
#include "core/error.h"
#include "payroll/payroll.h"
#include "payroll/payroll_settings.h"
#include "print/page_data.h"
#include "print/pages.h"
#include "settings/settings_store.h"
#include "settings/startup_settings.h"
#include "settings/state_options.h"
#include "setup_json.h"

namespace quillary::cli {

namespace {

// values is keyed by the option with its dashes, such as "--pdf". A missing key means the option
// was not given, and a repeated option keeps its last value.
struct PrintArgs {
    std::string file;
    std::map<std::string, std::string> values;
};

// Each command passes the options it takes, all of them with a value, so --quarter given to stub
// is refused as unknown.
PrintArgs ParsePrintArgs(int argc, char** argv, std::initializer_list<const char*> valued) {
    PrintArgs a;
    for (int i = 2; i < argc; ++i) {
        const std::string s = argv[i];
        if (s.rfind("--", 0) == 0) {
            bool known = false;
            for (const char* v : valued) known = known || s == v;
            if (!known) throw UsageError("unknown option " + s);
            // The key comes from the copy s and not from argv[i], so it remains the option's name
            // when OptionValue moves i on to the value.
            a.values[s] = OptionValue(argc, argv, i);
        } else if (a.file.empty()) {
            a.file = s;
        } else {
            throw UsageError("unexpected argument " + s);
        }
    }
    if (a.file.empty()) throw UsageError("name the data file (FILE.qdf)");
    return a;
}

// The payroll as the register window shows it: the state options and the payment method
// of the settings store (or of --options), the grids laid out for them.
Payroll OpenForPrinting(const PrintArgs& a) {
    Payroll p;
    p.ReadDataFiles(a.file);
    SettingsStore store(DefaultSettingsPath());
    if (auto it = a.values.find("--options"); it != a.values.end()) {
        std::ifstream in(it->second);
        if (!in) throw std::invalid_argument("cannot read " + it->second);
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(in);
        } catch (const nlohmann::json::exception&) {
            throw std::invalid_argument(it->second + " is not valid JSON");
        }
        // The default settings are replaced as a whole, not overlaid: a key the named file lacks
        // is absent, whatever this user's own settings hold.
        store = SettingsStore();
        OptionsFromJson(j, store);
    }
    StartupSettings startup;
    // The file's own choice is put in first, so it is the value ReadStartupSettings starts from
    // when it looks in the store.
    startup.CashOption = p.Setup().CashOption;
    ReadStartupSettings(store, startup);
    // A copy of the set-up in which CashOption alone is changed; the other fields go back into the
    // payroll as they were read.
    SetupRecord record = p.Setup();
    record.CashOption = startup.CashOption;
    p.ApplySetupRecord(record);
    LoadStateOptionsFrom(store, p);
    return p;
}

int WholeArgument(const PrintArgs& a, const char* name, int low, int high, const std::string& what) {
    auto it = a.values.find(name);
    // The option is required, so its absence is a usage error and not a default. Both ends of the
    // range are allowed: for --quarter, 1 and 4 pass, while 0 and 5 give "--quarter must be a
    // quarter from 1 to 4".
    if (it == a.values.end()) throw UsageError(std::string("name ") + what + " with " + name);
    auto v = TryStrictWhole(it->second);
    if (!v || *v < low || *v > high) {
        throw UsageError(std::string(name) + " must be " + what + " from " + std::to_string(low) + " to " +
                       std::to_string(high));
    }
    return *v;
}

std::string PdfPath(const PrintArgs& a) {
    auto it = a.values.find("--pdf");
    // An empty path is treated like a missing option. Both callers ask for the path before they
    // open the data file, so this mistake is reported first.
    if (it == a.values.end() || it->second.empty()) throw UsageError("name the PDF to write with --pdf OUT.pdf");
    return it->second;
}

}  // namespace

// A display-less Qt for the drawing alone.
int WithGui(const std::function<bool(QString*)>& write, const std::string& pdf) {
    // Has to happen before the QGuiApplication is made, since Qt picks its platform there. A
    // platform already set in the environment is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The tool reports its own failures; Qt's notes about the environment are not for its user.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
    });
    // QGuiApplication takes argc by reference and needs it and argv to stay valid as long as it
    // lives, hence the statics. The name is an array because argv holds pointers to writable
    // characters, which a literal does not give.
    static int argc = 1;
    static char name[] = "quillary-cli";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QString error;
    // write reports failure by its return value and puts the reason into error, which is read in
    // that case alone.
    if (!write(&error)) {
        std::cerr << "Could not write " << pdf << ": " << error.toStdString() << '\n';
        return 1;
    }
    std::cout << "Wrote " << pdf << '\n';
    return 0;
}

namespace {

int RunStub(int argc, char** argv) {
    PrintArgs a = ParsePrintArgs(argc, argv, {"--row", "--pdf", "--options"});
    const std::string pdf = PdfPath(a);
    Payroll p = OpenForPrinting(a);
    // Without this test an empty register would ask for an entry number from 1 to 0. The row can
    // be checked no earlier, as its upper limit is the number of entries in the file.
    if (p.EntryCount() == 0) throw UsageError("the register has no entry to print");
    const int row = WholeArgument(a, "--row", 1, p.EntryCount(), "an entry number");
    // The page data is gathered in full before Qt starts, so the function given to WithGui has
    // nothing left to do but draw and write.
    const print::PayStubData stub = print::GatherPayStub(p, row, print::CheckDetailsOfRow(p, row));
    return WithGui([&](QString* e) { return print::WritePayStubPdf(QString::fromStdString(pdf), stub, e); }, pdf);
}

int RunQuarterly(int argc, char** argv) {
    PrintArgs a = ParsePrintArgs(argc, argv, {"--quarter", "--pdf", "--options"});
    const std::string pdf = PdfPath(a);
    // The range is fixed, so a wrong quarter is refused before the data file is read, unlike the
    // row of a stub.
    const int quarter = WholeArgument(a, "--quarter", 1, 4, "a quarter");
    Payroll p = OpenForPrinting(a);
    const print::QuarterlyReportData report = print::GatherQuarterlyReport(p, quarter);
    return WithGui(
        [&](QString* e) { return print::WriteQuarterlyReportPdf(QString::fromStdString(pdf), report, e); }, pdf);
}

}  // namespace

int RunPrintCommand(const std::string& command, int argc, char** argv) {
    return RunReportingErrors(command, [&] {
        if (command == "stub") return RunStub(argc, argv);
        if (command == "quarterly") return RunQuarterly(argc, argv);
        // Another name gives the exit code of a wrong call, with no message from here.
        return 2;
    });
}

}  // namespace quillary::cli
