// quillary-cli calc: one JSON case per line in, one JSON result per line out.
#include <iostream>
#include <string>

#include "cli.h"
#include "withholding/calc_context.h"
#include "core/convert.h"
#include "core/error.h"
#include "core/format.h"
#include "payroll/pay_period.h"
#include "core/prompt.h"
#include "settings/state_options.h"
#include "setup_json.h"

namespace quillary::cli {

namespace {

using nlohmann::json;

// Answers the overpayment dialog as the case says; no other question arises here.
class ScriptedPrompt : public Prompt {
public:
    explicit ScriptedPrompt(bool reduce) : reduce_(reduce) {}
    // The message is dropped, which keeps the output to one JSON result per line.
    Answer Show(const MessageRequest&) override { return Answer::Ok; }
    Answer Ask(const EngineQuestion& q) override { return SafeAnswer(q.what); }
    std::optional<bool> AskEicOverpayment() override { return reduce_; }

private:
    bool reduce_;
};

// The fallback stands in only for an absent field. A value that is not a string becomes its JSON
// text, so 40 and "40" both give "40", while null gives "null".
std::string TextField(const json& c, const char* name, const char* fallback) {
    if (!c.contains(name)) return fallback;
    const json& v = c.at(name);
    return v.is_string() ? v.get<std::string>() : v.dump();
}

json RunCase(const json& c) {
    json out;
    // Stored before the try block so that the error result can still carry it. A line that is JSON
    // but not an object throws here, and RunCalc reports it as skipped.
    out["id"] = c.value("id", json());
    try {
        const SetupRecord setup = SetupFromJson(c.value("setup", json::object()));
        SettingsStore store;
        OptionsFromJson(c.value("options", json::object()), store);
        StateOptions options;
        LoadStateOptions(store, setup.StateName, options);

        const std::string regular = TextField(c, "regular_hours", "");
        const std::string overtime = TextField(c, "overtime_hours", "0");
        CalcContext ctx(setup, options);
        ctx.regularHoursText = regular;
        ctx.overtimeHoursText = overtime;
        ctx.entry = c.value("entry", 1);
        ctx.ytdGrossCell = CellValue(TextField(c, "ytd_gross", ""));
        ctx.ytdEicCell = CellValue(TextField(c, "ytd_eic", ""));
        // Leaving the field out means "reduce"; any other text makes the prompt answer false.
        ScriptedPrompt prompt(c.value("eic_overpayment", std::string("reduce")) == "reduce");
        // The context holds just a pointer, so the prompt has to be set before the calculation and
        // stay alive through it.
        ctx.prompt = &prompt;

        ComputePayPeriod(ctx);

        const auto& a = ctx.amounts;
        out["Gross"] = FormatFixed4(a.Gross);
        out["SocialSecurity"] = FormatFixed4(a.SocialSecurity);
        out["Medicare"] = FormatFixed4(a.Medicare);
        out["FederalTax"] = FormatFixed4(a.FederalTax);
        out["StateTax"] = FormatFixed4(a.StateTax);
        out["LocalTax"] = FormatFixed4(a.LocalTax);
        out["Local1Tax"] = FormatFixed4(a.Local1Tax);
        out["UcTax"] = FormatFixed4(a.UcTax);
        out["EicPayment"] = FormatFixed4(a.EicPayment);
        out["OtherDeduction"] = FormatFixed4(a.OtherDeduction);
        out["NetPay"] = FormatFixed4(a.NetPay);
        out["TotalDeductions"] = FormatFixed4(ctx.TotalDeductions);
        out["StateTaxable"] = FormatFixed4(ctx.StateTaxable);
        out["FederalTaxable"] = FormatFixed4(ctx.FederalTaxable);
        out["eic_dialog_shown"] = ctx.eicDialogShown;
    } catch (const QuillaryError& e) {
        // Replaces the whole object, so no partial amounts remain. The id is copied into the new
        // object before the old one is overwritten.
        out = json{{"id", out["id"]}, {"error", e.Number()}};
    }
    return out;
}

}  // namespace

// A calculation that stops with a QuillaryError is a normal result line and leaves the status at
// 0. Other exceptions skip their line, set the status to 1 and let the following cases run.
int RunCalc() {
    std::string line;
    int status = 0;
    while (std::getline(std::cin, line)) {
        if (TrimBlanks(line).empty()) continue;
        // Declared outside the try block so that the handler can name the case by its id; after a
        // parse failure it is still null and "?" is printed.
        json c;
        try {
            c = json::parse(line);
            std::cout << RunCase(c).dump() << '\n';
        } catch (const std::exception& e) {
            std::cerr << "quillary-cli calc: case " << (c.is_object() ? c.value("id", json()).dump() : "?")
                      << " skipped: " << e.what() << '\n';
            status = 1;
        }
    }
    std::cout.flush();
    return status;
}

}  // namespace quillary::cli
