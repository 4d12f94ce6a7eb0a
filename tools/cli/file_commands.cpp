// quillary-cli new / post / show / delete: the register commands on a data file pair.
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "core/convert.h"
#include "core/data_files.h"
#include "core/dates.h"
#include "core/error.h"
#include "core/error_report.h"
#include "payroll/payroll.h"
#include "payroll/payroll_settings.h"
#include "payroll/zero_hours.h"
#include "payroll/register_csv.h"
#include "settings/settings_store.h"
#include "settings/state_options.h"
#include "setup_json.h"
#include "withholding/state_names.h"

namespace quillary::cli {

namespace {

using nlohmann::json;

constexpr const char* kIncompleteMessage =
    "Important information, such as your Nanny's Name, Pay Rate, or State designation have not been entered "
    "yet.  Please enter this information before you calculate withholding.";

// Every message ends its line, whatever its text ends with, so that the shell's prompt
// starts on a line of its own.
void Say(std::ostream& out, std::string_view text) {
    out << text;
    if (text.empty() || text.back() != '\n') out << '\n';
}

// Prints every message on stderr and answers as the command line said.
class CommandLinePrompt : public Prompt {
public:
    // The defaults answer No to both questions; posting a duplicate date or zero hours takes an
    // explicit option.
    bool allowDuplicate = false;
    bool allowZeroHours = false;
    bool reduceEic = true;

    // The engine's questions are answered by name from the command's options; the tool
    // still prints what the program would have said.
    Answer Ask(const EngineQuestion& q) override {
        Say(std::cerr, quillary::MessageFor(q).text);
        switch (q.what) {
            case Question::ZeroHours: return allowZeroHours ? Answer::Yes : Answer::No;
            case Question::DuplicateDate: return allowDuplicate ? Answer::Yes : Answer::No;
            case Question::DeleteRows: return Answer::Ok;  // the command itself was the confirmation
            default: return SafeAnswer(q.what);
        }
    }
    Answer Show(const MessageRequest& r) override {
        Say(std::cerr, r.text);
        return Answer::Ok;
    }
    std::optional<bool> AskEicOverpayment() override {
        std::cerr << "The advance EIC payment for this pay period exceeds the federal taxes withheld; "
                  << (reduceEic ? "it is reduced to the taxes.\n" : "it is paid in full.\n");
        return reduceEic;
    }
};

// Options are keyed with their dashes, as in "--date". Valued options are held in the map and bare
// ones in the list.
struct Args {
    std::string file;
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
    // True for a valued option even when its value is empty, so it tells "given" from "not given",
    // which Value alone cannot.
    bool Has(const std::string& f) const {
        return values.count(f) != 0 || std::find(flags.begin(), flags.end(), f) != flags.end();
    }
    // The fallback applies when the option was not given; an option given with an empty value
    // returns that empty text.
    std::string Value(const std::string& k, const std::string& fallback = {}) const {
        auto it = values.find(k);
        return it == values.end() ? fallback : it->second;
    }
};

// Sorts the arguments by the two lists of the calling command, so an option of another command is
// refused as unknown. A valued option given twice keeps its last value, while a second file name
// is an error.
Args ParseArgs(int argc, char** argv, const std::vector<std::string>& valued, const std::vector<std::string>& bare) {
    Args a;
    for (int i = 2; i < argc; ++i) {
        std::string s = argv[i];
        if (s.rfind("--", 0) == 0) {
            if (std::find(valued.begin(), valued.end(), s) != valued.end()) {
                a.values[s] = OptionValue(argc, argv, i);
            } else if (std::find(bare.begin(), bare.end(), s) != bare.end()) {
                a.flags.push_back(s);
            } else {
                throw UsageError("unknown option " + s);
            }
        } else if (a.file.empty()) {
            a.file = s;
        } else {
            throw UsageError("unexpected argument " + s);
        }
    }
    if (a.file.empty()) throw UsageError("name the data file (FILE.qdf)");
    return a;
}

// The two failures differ in type: a file that cannot be opened carries an error number for
// MessageFor to put into words, while bad JSON is reported by its path alone. Both end the command
// with 1.
json ReadJsonFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw QuillaryError(kErrFileNotFound, "cannot read " + path);
    try {
        return json::parse(in);
    } catch (const json::exception&) {
        throw std::invalid_argument(path + " is not valid JSON");
    }
}

// Opens the pair for the command, holding its writer lock until the command ends.
Payroll Open(const std::string& file) {
    Payroll p;
    p.SetJournalProgram("tool");
    p.LoadDataFiles(file);
    if (const std::string notice = p.TakeJournalNotice(); !notice.empty()) Say(std::cerr, notice);
    return p;
}

// Reads the pair without taking its lock: show only looks.
Payroll OpenToRead(const std::string& file) {
    Payroll p;
    p.SetJournalProgram("tool");
    p.ReadDataFiles(file);
    return p;
}

int RunNew(int argc, char** argv) {
    Args a = ParseArgs(argc, argv, {"--setup"}, {});
    if (!a.Has("--setup")) throw UsageError("new needs --setup SETUP.json");
    SetupRecord setup = SetupFromJson(ReadJsonFile(a.Value("--setup")));
    // Checked before the files are created, so an unknown state leaves nothing on disk.
    RequireKnownState(setup);
    Payroll p;
    p.SetJournalProgram("tool");
    p.CreateDataFiles(a.file, setup);
    std::cout << "Created " << a.file << " and " << RegisterFilePath(a.file).string() << '\n';
    return 0;
}

// Posts one payment in stages: check the command line, open the pair, load the state options, fill
// in the entry, calculate and save, then explain the outcome. Checks that need no data come mostly
// before Open, so a mistyped option does not take the writer lock.
int RunPost(int argc, char** argv) {
    Args a = ParseArgs(argc, argv,
                       {"--date", "--regular", "--overtime", "--check-date", "--check-number", "--options", "--eic",
                        "--rate"},
                       {"--cash", "--allow-duplicate", "--allow-zero-hours"});
    if (!a.Has("--date") || !a.Has("--regular")) throw UsageError("post needs --date mm/dd/yy and --regular H");
    if (a.Has("--cash") && a.Has("--check-number")) throw UsageError("choose --cash or --check-number, not both");
    const std::string eic = a.Value("--eic", "reduce");
    if (eic != "reduce" && eic != "pay") throw UsageError("--eic is reduce or pay");
    // A period at an agreed rate (as the agreed-net dialog posts it); the set-up keeps its own rate.
    std::optional<Money> rate;
    if (a.Has("--rate")) {
        rate = TryStrictMoney(a.Value("--rate"));
        // Rounding must leave the rate unchanged, so 13.61 passes and 13.615 is refused rather
        // than rounded. Zero and negative rates are refused as well.
        if (!rate || RoundToCents(*rate) != *rate || !(*rate > Money()) || !IsWithinLimit(*rate, kAmountLimit)) {
            throw UsageError("--rate is the hourly rate of this pay period in dollars and cents, such as 13.61");
        }
    }

    Payroll p = Open(a.file);
    RequireKnownState(p.Setup());
    // A settings file that cannot be read leaves the options as they are.
    SettingsStore store = a.Has("--options") ? SettingsStore() : SettingsStore(DefaultSettingsPath());
    const std::string optionsSource = a.Has("--options") ? a.Value("--options") : DefaultSettingsPath().string();
    if (a.Has("--options")) OptionsFromJson(ReadJsonFile(a.Value("--options")), store);
    // Has to follow the JSON load, because it takes the options from the store as it stands now.
    LoadStateOptionsFrom(store, p);  // the local-tax headings follow the options

    PaymentEntry entry;
    entry.payPeriod = a.Value("--date");
    entry.regularHours = a.Value("--regular");
    entry.overtimeHours = a.Value("--overtime", "0");
    entry.checkDate = a.Value("--check-date");
    entry.cash = a.Has("--cash");
    // A cash payment carries the word "Cash" in place of a number, and the digit check below
    // leaves it out for that reason.
    entry.checkNumber = entry.cash ? "Cash" : a.Value("--check-number");
    entry.hourlyRate = rate;
    // An empty check date is accepted; a date that was given has to parse.
    if (!entry.checkDate.empty() && !ParseDate(entry.checkDate)) {
        Say(std::cerr, kInvalidDateMessage);
        return 1;
    }
    // An empty number passes, as there are no characters to test.
    for (char c : entry.checkNumber) {
        if (!entry.cash && (c < '0' || c > '9')) throw UsageError("the check number holds digits only");
    }

    CommandLinePrompt prompt;
    prompt.allowDuplicate = a.Has("--allow-duplicate");
    prompt.allowZeroHours = a.Has("--allow-zero-hours");
    prompt.reduceEic = eic == "reduce";
    // The outcomes are tested from here on in order: not saved, a type mismatch, incomplete
    // set-up, no date, then whatever else is not a success. Each of them ends with 1.
    const CalcResult posted = p.CalculateWithholding(entry, prompt);
    if (posted.status == Status::NotSaved) {
        Say(std::cerr, "The entry was not saved: " + a.file + " holds the register as it was.");
        return 1;
    }
    // A count left empty can cause this: West Virginia's formula stops with a type mismatch when
    // its state form has no number. When the store has all the state's keys, no extra message is
    // added.
    if (posted.status == Status::Failed && posted.error == kErrTypeMismatch) {
        // The program's message sends the user to the Set Up window; here, say which
        // stored options are missing.
        std::string section;
        const auto missing = MissingStateOptionKeys(store, p.Setup().StateName, section);
        if (!missing.empty()) {
            std::string keys;
            // The first key gets just an opening quote and later ones a comma before it, giving
            // "A", "B".
            for (const auto& k : missing) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
            Say(std::cerr, "The state options of " + std::string(TrimBlanks(p.Setup().StateName)) +
                               " are incomplete: section \"" + section + "\" of " + optionsSource + " lacks the key" +
                               (missing.size() > 1 ? "s " : " ") + keys + ".");
        }
        return 1;
    }
    if (posted.detail == CalcStop::SetupIncomplete) {
        Say(std::cerr, kIncompleteMessage);
        return 1;
    }
    if (posted.detail == CalcStop::NoDate) {
        Say(std::cerr, kInvalidDateMessage);
        return 1;
    }
    if (!posted) return 1;
    // Read after posting, so it counts the new entry. Entries start at row 1 of the grid, which
    // makes n also the row of the last one.
    const int n = p.EntryCount();
    std::cout << "Posted entry " << n << ":";
    for (int c = 0; c <= kColNet; ++c) {
        // A width of 0 marks a hidden column; its heading and amount are both left out.
        if (p.Layout().currentWidths[c] == 0) continue;
        std::cout << ' ' << ColumnHeading(c, p.Layout().local) << ' ' << p.Grids().current.Cell(n, c);
    }
    std::cout << '\n';
    return 0;
}

// lastRow is included, and the row count of the grid caps it. The widths only tell hidden columns
// from shown ones; the text widths are fixed at 9 for the first column and 12 for the others.
void PrintText(const RegisterGridView& g, const std::vector<int>& widths, int firstRow, int lastRow) {
    for (int r = firstRow; r <= lastRow && r < g.Rows(); ++r) {
        std::string line;
        for (int c = 0; c < g.Columns(); ++c) {
            if (widths[c] == 0) continue;
            std::ostringstream os;
            // setw sets a minimum, so a longer cell widens its line and is not cut off.
            os << std::setw(c == 0 ? 9 : 12) << g.Cell(r, c);
            line += os.str();
        }
        std::cout << line << '\n';
    }
}

// Takes no widths, so columns that the text form hides are present here.
json GridJson(const RegisterGridView& g) {
    json rows = json::array();
    for (int r = 0; r < g.Rows(); ++r) {
        json row = json::array();
        for (int c = 0; c < g.Columns(); ++c) row.push_back(g.Cell(r, c));
        rows.push_back(row);
    }
    return rows;
}

int RunShow(int argc, char** argv) {
    Args a = ParseArgs(argc, argv, {"--format"}, {});
    const std::string format = a.Value("--format", "text");
    // Checked before the file is opened, so a wrong format is reported even if the file cannot be
    // read.
    if (format != "text" && format != "csv" && format != "json") throw UsageError("--format is text, csv or json");
    Payroll p = OpenToRead(a.file);
    // The local-tax headings follow the stored state options, as in the register window.
    LoadStateOptionsFrom(SettingsStore(DefaultSettingsPath()), p);
    const int n = p.EntryCount();
    // Taken after the options are loaded, since the headings depend on them.
    const RegisterGrids grids = p.Grids();
    if (format == "json") {
        json j{{"caption", grids.caption},
               {"entries", n},
               {"current", GridJson(grids.current)},
               {"ytd", GridJson(grids.ytd)},
               {"quarter", GridJson(grids.quarter)}};
        std::cout << j.dump(1) << '\n';
    } else if (format == "csv") {
        WriteRegisterCsv(grids, std::cout);
    } else {
        std::cout << grids.caption << "\n";
        // Row 0 holds the headings and the entries follow, so 3 entries print rows 0 to 3.
        PrintText(grids.current, grids.currentWidths, 0, n);
        std::cout << '\n' << grids.ytd.Cell(0, 0) << '\n';
        // Row 0 of this grid was printed as the title above, which moves the rest down by one: 3
        // entries print rows 1 to 4.
        PrintText(grids.ytd, grids.ytdWidths, 1, n + 1);
        std::cout << '\n' << std::string(TrimBlanks(grids.quarter.Cell(0, 1))) << '\n';
        PrintText(grids.quarter, grids.quarterWidths, 1, 5);
    }
    return 0;
}

// The range of --row depends on the entry count, so the pair is opened before the number is
// judged.
int RunDelete(int argc, char** argv) {
    Args a = ParseArgs(argc, argv, {"--row"}, {});
    if (!a.Has("--row")) throw UsageError("delete needs --row N");
    auto row = TryStrictWhole(a.Value("--row"));
    Payroll p = Open(a.file);
    // An empty result, from text that is not a whole number, must be tested first because the
    // other tests read the value. Row 0 is refused, as entries count from 1.
    if (!row || *row < 1 || *row > p.EntryCount()) {
        throw UsageError("--row must be an entry number from 1 to " + std::to_string(p.EntryCount()));
    }
    CommandLinePrompt prompt;
    const CommandResult deleted = p.DeleteSelectedRows({*row}, prompt);
    // A refusal is not a failed save, so it returns before the message about saving.
    if (deleted.status == Status::Refused) return 1;
    if (!deleted) {
        Say(std::cerr, "Entry " + std::to_string(*row) + " was not deleted: " + a.file + " could not be saved.");
        return 1;
    }
    // The count is read after the deletion: deleting one of 5 entries reports 4.
    std::cout << "Deleted entry " << *row << "; " << p.EntryCount() << " entries remain\n";
    return 0;
}

}  // namespace

// The name may be padded with blanks to the record's width, so it is trimmed before the lookup.
// The exception is not a UsageError, so the command ends with 1, not 2.
void RequireKnownState(const SetupRecord& s) {
    const std::string_view name = TrimBlanks(s.StateName);
    if (!IsKnownStateName(name)) {
        throw std::invalid_argument("\"" + std::string(name) +
                                    "\" is not a state Quillary knows (the District of Columbia is \"District of Col\")");
    }
}

// The keys of the state's option section that the store does not hold.
std::vector<std::string> MissingStateOptionKeys(const SettingsStore& store, std::string_view stateName,
                                                std::string& section) {
    std::vector<std::string> keys;
    const std::string_view state = TrimBlanks(stateName);
// The included list is expanded with this macro, turning each option into an if of its own that
// adds the key when the store lacks it. The last three parameters are not used here. For a state
// with no options, the result is empty and section keeps the value it came with.
#define STATE_OPTION(stateText, sectionText, key, stored, kind, member) \
    if (state == stateText) {                                            \
        section = sectionText;                                           \
        if (!store.Find(sectionText, key)) keys.push_back(key);          \
    }
#include "settings/state_options.def"
#undef STATE_OPTION
    return keys;
}

std::string MessageFor(const QuillaryError& e) {
    // The table of file errors comes first, then the missing file; an error found in neither gives
    // its own text.
    if (auto entry = LookUpFileError(e.Number())) return entry->message + " (" + e.what() + ")";
    if (e.Number() == kErrFileNotFound) return std::string("Quillary couldn't find this file: ") + e.what();
    return e.what();
}

// UsageError also derives from std::exception, so its handler must stand before the general one,
// or a usage error would return 1 and lose the command's name.
int RunReportingErrors(const std::string& command, const std::function<int()>& run) {
    try {
        return run();
    } catch (const UsageError& e) {
        Say(std::cerr, "quillary-cli " + command + ": " + e.what());
        return 2;
    } catch (const QuillaryError& e) {
        Say(std::cerr, MessageFor(e));
        return 1;
    } catch (const std::exception& e) {
        Say(std::cerr, e.what());
        return 1;
    }
}

int RunFileCommand(const std::string& command, int argc, char** argv) {
    // The commands run inside the wrapper, so they can throw freely and still end with an exit
    // status.
    return RunReportingErrors(command, [&] {
        if (command == "new") return RunNew(argc, argv);
        if (command == "post") return RunPost(argc, argv);
        if (command == "show") return RunShow(argc, argv);
        if (command == "delete") return RunDelete(argc, argv);
        // A name that matches no command returns 2 without a message from here.
        return 2;
    });
}

}  // namespace quillary::cli
