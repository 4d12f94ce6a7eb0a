// quillary-cli yearend: the year-end summary (W-2 and Schedule H figures) of a data file.
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <QString>
#include <nlohmann/json.hpp>

#include "cli.h"
#include "core/csv.h"
#include "core/error.h"
#include "core/format.h"
#include "payroll/payroll.h"
#include "payroll/year_end.h"
#include "print/year_end_page.h"
#include "settings/settings_store.h"
#include "settings/state_options.h"
#include "setup_json.h"

namespace quillary::cli {

namespace {

using Json = nlohmann::ordered_json;

// formatGiven separates a typed --format text from the default of the same value; the clash with
// --pdf is judged by it, so --pdf alone is accepted.
struct YearEndArgs {
    std::string file;
    std::string format = "text";
    bool formatGiven = false;
    std::string optionsFile;
    std::string pdf;
};

YearEndArgs ParseYearEndArgs(int argc, char** argv) {
    YearEndArgs a;
    for (int i = 2; i < argc; ++i) {
        const std::string s = argv[i];
        // Captures i by reference, so OptionValue works on the loop's own counter and the value is
        // not read again as an argument.
        auto value = [&] { return OptionValue(argc, argv, i); };
        if (s == "--format") {
            a.format = value();
            a.formatGiven = true;
        } else if (s == "--pdf") {
            a.pdf = value();
            // An empty path has to be refused here, because RunYearEnd takes an empty pdf to mean
            // that the figures go to standard output.
            if (a.pdf.empty()) throw UsageError("name the PDF to write with --pdf OUT.pdf");
        } else if (s == "--options") {
            a.optionsFile = value();
        } else if (s.rfind("--", 0) == 0) {
            throw UsageError("unknown option " + s);
        } else if (a.file.empty()) {
            a.file = s;
        } else {
            throw UsageError("unexpected argument " + s);
        }
    }
    if (a.file.empty()) throw UsageError("name the data file (FILE.qdf)");
    // The pages take the place of the figures on the standard output.
    if (a.formatGiven && !a.pdf.empty()) throw UsageError("choose --format or --pdf, not both");
    if (a.format != "text" && a.format != "json" && a.format != "csv") {
        throw UsageError("--format is text, json or csv");
    }
    return a;
}

// Amounts as plain decimals with two places and a leading minus, exact to the cent.
std::string Plain(Money m) { return FormatTotal(m); }

// The position is the column number used to index ColumnSums: 1 is gross and 13 is net. Columns 0,
// 8 and 9 have no key, so kSummedColumns must not name them, or their sums would be filed under an
// empty key.
constexpr const char* kColumnKeys[14] = {"", "gross", "socialSecurity", "medicare", "federal", "state", "local",
                                         "local1", "", "", "uc", "eic", "other", "net"};

// Each summed column gets its key even when the sum is zero, so a reader can count on the same
// keys in the entries, the year to date and each quarter.
Json SumsJson(const ColumnSums& sums) {
    Json j = Json::object();
    for (int c : kSummedColumns) j[kColumnKeys[c]] = Plain(sums[c]);
    return j;
}

Json SummaryJson(const YearEndSummary& s) {
    Json j;
    j["year"] = s.year;
    j["entries"] = s.entries;
    j["manualEntries"] = s.manualEntries;
    j["employer"] = {{"name", s.employerName}, {"ein", s.employerEin}};
    j["employee"] = {{"name", s.employeeName}, {"ssn", s.employeeSsn}};
    j["notice"] = kYearEndWorksheetNotice;
    j["w2Due"] = s.w2.required;
    j["scheduleHDue"] = s.scheduleH.due;
    // Amounts are written as texts throughout, not as JSON numbers, so a reader does not lose
    // cents to binary fractions.
    j["householdEmploymentTaxes"] = Plain(s.scheduleH.totalTaxes);
    // Only the lines the forms ask of this employer, keyed by the forms' numbering.
    Json figures = Json::object();
    for (const YearEndSection& section : YearEndSections(s)) {
        for (const YearEndLine& line : section.lines) {
            if (!line.formLine) continue;
            Json f{{"form", line.form}, {"label", line.label}};
            // Amount, answer and outcome are added when the line has them. A missing key thus
            // means "none", which is different from an amount of 0.00.
            if (line.amount) f["amount"] = Plain(*line.amount);
            if (!line.answer.empty()) f["answer"] = line.answer;
            if (!line.outcome.empty()) f["outcome"] = line.outcome;
            // The figures form an object and not an array, so line keys have to be unique across
            // the sections; a second line with the same key would replace the first.
            figures[line.key] = f;
        }
    }
    j["figures"] = figures;
    Json quarterWages = Json::array();
    for (Money m : s.scheduleH.quarterCashWages) quarterWages.push_back(Plain(m));
    j["quarterCashWages"] = quarterWages;
    Json shares = Json::array();
    for (const ShareRow& r : YearEndShareRows(s)) {
        shares.push_back({{"key", r.key},
                          {"tax", r.tax},
                          {"wages", Plain(r.wages)},
                          {"scheduleTax", Plain(r.scheduleTax)},
                          {"employeeShare", Plain(r.employeeShare)},
                          {"withheld", Plain(r.withheld)},
                          {"difference", Plain(r.difference)},
                          {"employerShare", Plain(r.employerShare)}});
    }
    j["shares"] = shares;
    Json quarters = Json::array();
    for (const ColumnSums& q : s.totals.quarters) quarters.push_back(SumsJson(q));
    Json disagreeing = Json::array();
    // Column numbers are turned into the names used in the sums, so a reader can look up the
    // disagreeing values under totals directly.
    for (int c : s.totals.disagreeing) disagreeing.push_back(kColumnKeys[c]);
    j["totals"] = {{"entries", SumsJson(s.totals.entries)},
                   {"yearToDate", SumsJson(s.totals.ytdRow)},
                   {"quarters", quarters},
                   {"disagreeing", disagreeing}};
    j["notes"] = s.notes;
    return j;
}

void PrintCsv(const YearEndSummary& s, std::ostream& out) {
    // One lambda writes the heading and the records alike, so each row has the same six columns
    // whatever part of the summary it comes from. An empty text fills a column that does not
    // apply.
    auto record = [&out](const std::string& section, const std::string& key, const std::string& form,
                         const std::string& label, const std::string& amount, const std::string& answer) {
        out << CsvRecord({CsvText(section), CsvText(key), CsvText(form), CsvText(label), CsvNumber(amount),
                          CsvText(answer)});
    };
    record("section", "key", "form", "label", "amount", "answer");
    for (const YearEndSection& section : YearEndSections(s)) {
        for (const YearEndLine& line : section.lines) {
            // Unlike the JSON figures, lines without a form line are written too, and the outcome
            // has no column here.
            record(section.key, line.key, line.form, line.label, line.amount ? Plain(*line.amount) : "", line.answer);
        }
    }
    record("due", "w2Due", "", "Form W-2 due", "", s.w2.required ? "Yes" : "No");
    record("due", "scheduleHDue", "", "Schedule H due", "", s.scheduleH.due ? "Yes" : "No");
    record("due", "householdEmploymentTaxes", "", "Household employment taxes for Form 1040",
           Plain(s.scheduleH.totalTaxes), "");
    for (const ShareRow& r : YearEndShareRows(s)) {
        // A share row is spread over six records, one for each amount, to fit the single amount
        // column. The key joins "shares", the row's key and the field name with dots, which keeps
        // the records apart.
        const std::pair<const char*, Money> fields[] = {
            {"wages", r.wages},       {"scheduleTax", r.scheduleTax}, {"employeeShare", r.employeeShare},
            {"withheld", r.withheld}, {"difference", r.difference},   {"employerShare", r.employerShare}};
        for (const auto& [name, amount] : fields) {
            record("shares", "shares." + r.key + "." + name, "", r.tax + ": " + name, Plain(amount), "");
        }
    }
    // A note is put in the answer column, the one left for free text, with its other columns
    // empty.
    for (const std::string& note : s.notes) record("notes", "", "", "", "", note);
}

void PrintText(const YearEndSummary& s, std::ostream& out) {
    out << "Year-End Summary " << s.year << ": " << s.employeeName;
    if (!s.employeeSsn.empty()) out << " (SSN " << s.employeeSsn << ")";
    out << ", employed by " << s.employerName;
    if (!s.employerEin.empty()) out << " (EIN " << s.employerEin << ")";
    // One entry takes the singular, and zero takes the plural: "0 entries".
    out << '\n' << s.entries << (s.entries == 1 ? " entry" : " entries");
    if (s.manualEntries > 0) out << ", " << s.manualEntries << " recorded by hand";
    out << ".\n\n" << kYearEndWorksheetNotice << "\n";
    for (const YearEndSection& section : YearEndSections(s)) {
        out << '\n' << section.title << '\n';
        for (const YearEndLine& line : section.lines) {
            std::string value = line.answer;
            // A line may have an answer, an amount or both. Two blanks separate them when both are
            // there, and an amount alone gets no leading blanks.
            if (line.amount) value += (value.empty() ? "" : "  ") + FormatWorksheetAmount(*line.amount);
            // A caption longer than its column takes a line of its own, the value the next.
            std::string label = line.label;
            // The label column is 60 wide, so a label of up to 58 characters leaves at least two
            // blanks before the value column. One of 59 is printed on its own line and then
            // emptied, so the common line below prints blanks in its place and the value still
            // falls in its column.
            if (label.size() > 58) {
                out << "  " << std::left << std::setw(9) << line.form << label << '\n';
                label.clear();
                // Fills the form column with blanks on the second line; without it the value would
                // stand nine places too far left.
                out << "  " << std::setw(9) << "";
            } else {
                out << "  " << std::left << std::setw(9) << line.form;
            }
            out << std::left << std::setw(60) << label << std::right << std::setw(16) << value << '\n';
            // The indent equals the two leading blanks plus the form column of nine, so the
            // outcome starts under the label.
            if (!line.outcome.empty()) out << "           " << line.outcome << '\n';
        }
    }
    out << '\n' << YearEndDueLine(s) << '\n';
    out << "\nShares of Social Security and Medicare, and what was withheld\n";
    // The table is a tax column of 34 and six amount columns of 14. Alignment is set back to right
    // after the tax name, so headings and amounts end at the same place.
    out << "  " << std::left << std::setw(34) << "Tax" << std::right;
    for (const char* h : {"Wages", "Schedule H", "Nanny's share", "Withheld", "Difference", "Your share"}) {
        out << std::setw(14) << h;
    }
    out << '\n';
    for (const ShareRow& r : YearEndShareRows(s)) {
        out << "  " << std::left << std::setw(34) << r.tax << std::right;
        // The order has to match the headings above, as nothing else links an amount to its
        // heading.
        for (Money m : {r.wages, r.scheduleTax, r.employeeShare, r.withheld, r.difference, r.employerShare}) {
            out << std::setw(14) << FormatWorksheetAmount(m);
        }
        out << '\n';
    }
    if (!s.notes.empty()) {
        out << "\nNotes\n";
        for (const std::string& note : s.notes) out << "  - " << note << '\n';
    }
}

// The parser has already limited the format to three values, so the last branch stands for text.
void Print(const YearEndSummary& summary, const std::string& format) {
    if (format == "json") {
        std::cout << SummaryJson(summary).dump(1) << '\n';
    } else if (format == "csv") {
        PrintCsv(summary, std::cout);
    } else {
        PrintText(summary, std::cout);
    }
}

}  // namespace

// Reads the options of the set-up's state from the named file or, with an empty name, from the
// default settings. A caller that wants to explain absent keys passes missing; null skips that
// work.
StateOptions ReportStateOptions(const std::string& optionsFile, const SetupRecord& setup, std::string* missing) {
    StateOptions options;
    SettingsStore store;
    // Kept for the message about absent keys alone, so that it names the place the options really
    // came from; the other branch puts the settings path here.
    std::string source = optionsFile;
    if (!optionsFile.empty()) {
        std::ifstream in(optionsFile);
        if (!in) throw QuillaryError(kErrFileNotFound, "cannot read " + optionsFile);
        // Rewords JSON errors with the file's name. A wrong layout raises std::invalid_argument
        // from OptionsFromJson and is not caught here.
        try {
            OptionsFromJson(nlohmann::json::parse(in), store);
        } catch (const nlohmann::json::exception&) {
            throw std::invalid_argument(optionsFile + " is not valid JSON");
        }
    } else {
        // The local taxes are named after the stored state options, as in the register window.
        store = SettingsStore(DefaultSettingsPath());
        source = DefaultSettingsPath().string();
    }
    LoadStateOptions(store, setup.StateName, options);
    if (missing) {
        std::string section;
        std::string keys;
        for (const std::string& k : MissingStateOptionKeys(store, setup.StateName, section)) {
            // Builds a quoted list: two keys A and B give "A", "B". The comma is left out while
            // the list is still empty.
            keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
        }
        // Cleared even when nothing is lacking, so an empty text reliably means "no key missing",
        // whatever the caller's string held before.
        missing->clear();
        if (!keys.empty()) *missing = "section \"" + section + "\" of " + source + " lacks " + keys;
    }
    return options;
}

void SayUnnamedLocals(const std::vector<std::string>& localNames, const std::string& missing) {
    for (const std::string& name : localNames) {
        if (name != "Local" && name != "Local1") continue;
        // Goes to the error stream, so JSON and CSV on standard output remain readable by a
        // program. One sentence is put together from the pieces, with the reason inserted when
        // there is one.
        std::cerr << "The local tax is shown as \"" << name << "\": the state options do not name it";
        if (!missing.empty()) std::cerr << ", and " << missing;
        std::cerr << " (give them with --options OPTIONS.json).\n";
    }
}

int RunYearEnd(int argc, char** argv) {
    return RunReportingErrors("yearend", [&] {
        const YearEndArgs a = ParseYearEndArgs(argc, argv);
        Payroll p;
        p.ReadDataFiles(a.file);
        // Comes before the options are read, because the state's name is what selects them and the
        // summary is built on the result.
        RequireKnownState(p.Setup());
        std::string missing;
        const StateOptions options = ReportStateOptions(a.optionsFile, p.Setup(), &missing);
        const YearEndSummary summary = BuildYearEndSummary(p.Setup(), p.Register(), options);
        // The names are taken from the finished summary and not from the options, so the message
        // is about local taxes the W-2 figures really show.
        std::vector<std::string> localNames;
        for (const LocalTaxLine& line : summary.w2.locals) localNames.push_back(line.locality);
        SayUnnamedLocals(localNames, missing);
        // Both outputs start from the same summary, so the pages and the printed figures cannot
        // differ in what was calculated.
        if (a.pdf.empty()) {
            Print(summary, a.format);
            return 0;
        }
        const print::YearEndPageData page = print::GatherYearEndPage(summary, p.Setup().Particulars);
        // The path is passed twice: the lambda writes to it, and WithGui needs it for its closing
        // message. The exit code comes from WithGui, 1 when the PDF could not be written.
        return WithGui([&](QString* e) { return print::WriteYearEndPdf(QString::fromStdString(a.pdf), page, e); },
                       a.pdf);
    });
}

}  // namespace quillary::cli
