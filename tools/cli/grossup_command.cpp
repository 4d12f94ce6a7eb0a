// quillary-cli grossup: the hourly rate that pays an agreed net for the file's next
// entry. Reads the pair; writes nothing.
#include <fstream>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "cli.h"
#include "core/convert.h"
#include "core/error.h"
#include "core/format.h"
#include "payroll/gross_up.h"
#include "payroll/payroll.h"
#include "payroll/payroll_settings.h"
#include "settings/settings_store.h"
#include "settings/state_options.h"
#include "setup_json.h"
#include "withholding/state_names.h"

namespace quillary::cli {

namespace {

using Json = nlohmann::ordered_json;

// The fields hold the option texts as typed; amounts and hours are read later. An empty string
// stands for "not given", which is how the parser detects a missing file, net or regular.
// Overtime, format and eic have defaults, so leaving them out is no error.
struct GrossUpArgs {
    std::string file;
    std::string net;
    std::string regular;
    std::string overtime = "0";
    std::string optionsFile;
    std::string format = "text";
    std::string eic = "reduce";
};

GrossUpArgs ParseGrossUpArgs(int argc, char** argv) {
    GrossUpArgs a;
    // Each row ties an option to the field that takes its text, so another option with a value
    // needs a field and a row here, and no new branch in the loop.
    const std::pair<const char*, std::string GrossUpArgs::*> valued[] = {
        {"--net", &GrossUpArgs::net},         {"--regular", &GrossUpArgs::regular},
        {"--overtime", &GrossUpArgs::overtime}, {"--options", &GrossUpArgs::optionsFile},
        {"--format", &GrossUpArgs::format},   {"--eic", &GrossUpArgs::eic}};
    for (int i = 2; i < argc; ++i) {
        // s is a copy of the word. The loop has no step of its own past an option's value and
        // relies on OptionValue to move i there; the name comparisons still running then see the
        // option, not its value.
        const std::string s = argv[i];
        bool known = false;
        for (const auto& [name, member] : valued) {
            if (s != name) continue;
            a.*member = OptionValue(argc, argv, i);
            known = true;
        }
        if (known) continue;
        // rfind with position 0 is a prefix test. A word with a single dash, such as -x, is
        // therefore taken as the file name and not as an unknown option.
        if (s.rfind("--", 0) == 0) throw UsageError("unknown option " + s);
        if (!a.file.empty()) throw UsageError("unexpected argument " + s);
        a.file = s;
    }
    if (a.file.empty()) throw UsageError("name the data file (FILE.qdf)");
    // An option given with an empty text counts as missing here, because the fields start out
    // empty.
    if (a.net.empty() || a.regular.empty()) throw UsageError("grossup needs --net AMOUNT and --regular H");
    if (a.format != "text" && a.format != "json") throw UsageError("--format is text or json");
    if (a.eic != "reduce" && a.eic != "pay") throw UsageError("--eic is reduce or pay");
    return a;
}

// Gives an empty text when there is no overpayment, which PrintText takes as "print no note". The
// reduce flag must be the one the search ran with, or the note would describe the other treatment.
std::string EicNote(const GrossUpResult& r, bool reduce) {
    if (!r.eicOverpayment) return {};
    return reduce ? "The advance EIC payment exceeds the federal taxes withheld; it is reduced to the taxes, as "
                    "post does unless told --eic pay."
                  : "The advance EIC payment exceeds the federal taxes withheld; it is paid in full (--eic pay).";
}

void PrintJson(const Payroll& p, const GrossUpInputs& in, const GrossUpResult& r, bool reduce) {
    Json j;
    j["entry"] = in.entry;
    j["wanted"] = FormatTotal(in.wantedNet);
    j["rate"] = FormatTotal(r.rate);
    j["gross"] = FormatTotal(r.amounts.Gross);
    // The ordered JSON type keeps keys in the order they are added, so the withholdings stand
    // between gross and net as in the text output. The headings themselves are the keys: two equal
    // headings would leave one value.
    for (const GrossUpLine& w : GrossUpWithholdings(p, r.amounts)) j[w.heading] = FormatTotal(w.amount);
    j["net"] = FormatTotal(r.amounts.NetPay);
    j["excess"] = FormatTotal(r.excess);
    if (r.hasLowerRate) {
        // The lower rate is one cent under the rate found: for a rate of 12.35 the output holds
        // 12.34 and the net it would pay. Both keys are left out when the result has no lower
        // rate.
        j["lowerRate"] = FormatTotal(r.rate - Money::FromCents(1));
        j["lowerNet"] = FormatTotal(r.lowerNet);
    }
    // The key is present in either case: null says there was no overpayment, and the two texts say
    // how it was treated.
    j["eicOverpayment"] = r.eicOverpayment ? Json(reduce ? "reduced" : "paid") : Json(nullptr);
    j["calculations"] = r.calculations;
    std::cout << j.dump(1) << '\n';
}

void PrintText(const Payroll& p, const GrossUpInputs& in, const GrossUpResult& r, bool reduce) {
    // The width applies to the next item alone, but left and right stay in force on the stream, so
    // each is set again before its column.
    auto line = [](const std::string& label, Money m) {
        std::cout << "  " << std::left << std::setw(12) << label << std::right << std::setw(12) << FormatTotal(m)
                  << '\n';
    };
    std::cout << "Agreed net pay " << FormatTotal(in.wantedNet) << " for entry " << in.entry << " ("
              << in.regularHours << " regular, " << in.overtimeHours << " overtime hours):\n";
    line("Rate", r.rate);
    line("Gross", r.amounts.Gross);
    for (const GrossUpLine& w : GrossUpWithholdings(p, r.amounts)) line(w.heading, w.amount);
    line("Net", r.amounts.NetPay);
    // The test is made on whole cents, so a remainder such as 0.001 does not produce a sentence
    // saying the net is 0.00 more than agreed.
    if (!RoundToCents(r.excess).IsZero()) {
        std::cout << "The net pay is " << FormatTotal(r.excess) << " more than agreed";
        if (r.hasLowerRate) {
            std::cout << "; at " << FormatTotal(r.rate - Money::FromCents(1)) << " an hour it would be "
                      << FormatTotal(r.lowerNet);
        }
        std::cout << ".\n";
    }
    if (const std::string note = EicNote(r, reduce); !note.empty()) std::cout << note << '\n';
}

}  // namespace

int RunGrossUp(int argc, char** argv) {
    return RunReportingErrors("grossup", [&] {
        const GrossUpArgs a = ParseGrossUpArgs(argc, argv);
        const auto net = TryStrictMoney(a.net);
        // Three refusals in one: a text that is no amount, an amount finer than a cent (512.505
        // differs from its rounded value), and zero or less. The order matters, as net may be
        // dereferenced once the first test has passed.
        if (!net || RoundToCents(*net) != *net || !(*net > Money())) {
            throw UsageError("--net is the agreed net pay in dollars and cents, such as 500 or 512.50");
        }
        // Only looks: read without the writer lock, so an open program does not stop it.
        Payroll p;
        p.ReadDataFiles(a.file);
        if (!IsKnownStateName(TrimBlanks(p.Setup().StateName))) {
            throw std::invalid_argument("The set-up of " + a.file + " names no state Quillary knows.");
        }
        // With --options the store starts empty, so the stored settings of this user do not mix
        // with those of the named file.
        SettingsStore store = a.optionsFile.empty() ? SettingsStore(DefaultSettingsPath()) : SettingsStore();
        if (!a.optionsFile.empty()) {
            std::ifstream file(a.optionsFile);
            if (!file) throw QuillaryError(kErrFileNotFound, "cannot read " + a.optionsFile);
            // This catch rewords JSON errors. The std::invalid_argument that OptionsFromJson
            // raises for a wrong layout passes through with its own message.
            try {
                OptionsFromJson(nlohmann::json::parse(file), store);
            } catch (const nlohmann::json::exception&) {
                throw std::invalid_argument(a.optionsFile + " is not valid JSON");
            }
        }
        LoadStateOptionsFrom(store, p);  // the local-tax headings follow the options

        // The inputs are taken from p after the state options are loaded into it; building them
        // earlier would work from a payroll without those options.
        GrossUpInputs in = GrossUpInputsFor(p, a.regular, a.overtime, *net);
        in.reduceEicOverpayment = a.eic == "reduce";
        const GrossUpResult r = FindAgreedNetRate(in);
        // Finding no rate is an ordinary outcome, not an exception: the reason goes to the error
        // stream, the exit code is 1, and standard output stays empty even with --format json.
        if (!r.found) {
            std::cerr << r.refusal << '\n';
            return 1;
        }
        if (a.format == "json") {
            PrintJson(p, in, r, in.reduceEicOverpayment);
        } else {
            PrintText(p, in, r, in.reduceEicOverpayment);
        }
        return 0;
    });
}

}  // namespace quillary::cli
