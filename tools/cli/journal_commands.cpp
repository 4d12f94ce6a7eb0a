// quillary-cli replay / history: the journal beside a data file pair.
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "core/convert.h"
#include "core/data_files.h"
#include "core/error.h"
#include "core/journal.h"
#include "core/pair_commit.h"
#include "core/pair_lock.h"
#include "payroll/journal_history.h"
#include "payroll/payroll.h"

namespace quillary::cli {

namespace {

using nlohmann::json;

// Shared by both commands. A restore of 0 means "list the changes", and payment counts from 1, so
// a restore without --payment brings back the first payment of the record.
struct JournalArgs {
    std::string file;
    std::string to;
    std::string format = "text";
    int restore = 0;
    int payment = 1;
};

int WholeArgument(const std::string& option, const char* text) {
    const auto n = TryStrictWhole(text);
    // Zero is refused, which keeps 0 free as the mark that --restore was not given.
    if (!n || *n < 1) throw UsageError(option + " takes a whole number from 1");
    return *n;
}

JournalArgs Parse(int argc, char** argv, bool history) {
    JournalArgs a;
    for (int i = 2; i < argc; ++i) {
        const std::string s = argv[i];
        const bool valued = s == "--to" || s == "--format" || s == "--restore" || s == "--payment";
        // Checked before the chain below, so each argv[++i] there stays within argc. An option at
        // the end of the line thus reports a missing value even when it belongs to the other
        // command.
        if (valued && i + 1 >= argc) throw UsageError(s + " needs a value");
        // Each option is tied to its command: --to under history, or --format under replay,
        // matches none of these branches and ends as an unknown option.
        if (s == "--to" && !history) a.to = argv[++i];
        else if (s == "--format" && history) a.format = argv[++i];
        else if (s == "--restore" && history) a.restore = WholeArgument(s, argv[++i]);
        else if (s == "--payment" && history) a.payment = WholeArgument(s, argv[++i]);
        else if (s.rfind("--", 0) == 0) throw UsageError("unknown option " + s);
        else if (a.file.empty()) a.file = s;
        else throw UsageError("unexpected argument " + s);
    }
    if (a.file.empty()) throw UsageError(history ? "name the data file (FILE.qdf)" : "name the journal (FILE.qjl)");
    if (!history && a.to.empty()) throw UsageError("replay needs --to NEW.qdf");
    // Replay cannot set the format, so its default passes this test.
    if (a.format != "text" && a.format != "json") throw UsageError("--format is text or json");
    return a;
}

int RunReplay(int argc, char** argv) {
    const JournalArgs a = Parse(argc, argv, false);
    if (!std::filesystem::exists(a.file)) throw QuillaryError(kErrFileNotFound, a.file);
    // The whole pair is rebuilt in memory before the lock is taken or a file is written, so a
    // journal that cannot be replayed leaves nothing behind at the target.
    const ReplayResult result = ReplayJournal(ReadJournal(a.file));
    // Records passed over are reported on the error stream and do not change the exit code.
    for (const auto& w : result.warnings) std::cerr << "passed over: " << w << '\n';
    // The new pair is written as New writes one: never over files that are there.
    const PairWriterLock lock = LockPairForWriting(a.to);
    // Tested while the lock is held, so another program that honours the lock cannot create the
    // pair between this test and the commit. One existing file of the two is enough to refuse.
    if (std::filesystem::exists(a.to) || std::filesystem::exists(RegisterFilePath(a.to))) {
        throw QuillaryError(3204, a.to);
    }
    CommitFilePair(a.to, result.dataBytes, RegisterFilePath(a.to), result.registerBytes);
    std::cout << "Replayed " << result.changes << " record(s) into " << a.to << " and "
              << RegisterFilePath(a.to).string() << '\n';
    return 0;
}

// Prints what the user needs to know about the journal before its changes.
void SayProblems(const History& h, const std::string& journal) {
    if (!h.problem.empty()) {
        std::cerr << kJournalNoticeStart << journal << " " << h.problem << kJournalNoticeEnd << '\n';
    }
}

int ListHistory(const JournalArgs& a) {
    // Read as show reads: an interrupted save is finished first, no lock is taken.
    Payroll p;
    // Nothing of p is printed. It is loaded for what the reading does to the files, and so before
    // ReadHistory looks at them; the program name is set ahead of the load for the same reason.
    p.SetJournalProgram("tool");
    p.ReadDataFiles(a.file);
    const History h = ReadHistory(a.file);
    const std::string journal = JournalFilePath(a.file).filename().string();
    // In JSON the damage and the problem travel inside the document, so SayProblems is called for
    // the text listing alone. An empty history gives an empty changes array.
    if (a.format == "json") {
        json changes = json::array();
        for (const auto& item : h.items) {
            changes.push_back({{"seq", item.seq},
                               {"time", item.time},
                               {"program", item.program},
                               {"change", item.change},
                               {"what", item.what},
                               {"amounts", item.amounts},
                               {"taken", item.taken},
                               {"record", item.record}});
        }
        json out{{"journal", JournalFilePath(a.file).string()}, {"changes", changes}, {"damage", h.damage}};
        if (!h.problem.empty()) out["problem"] = h.problem;
        // The replace handler puts the Unicode replacement character in place of bytes that are
        // not valid UTF-8. With the default handler, dump would throw on them and the listing
        // would be lost.
        std::cout << out.dump(1, ' ', false, json::error_handler_t::replace) << '\n';
        return 0;
    }
    SayProblems(h, journal);
    if (h.items.empty()) {
        std::cout << "No changes are journalled yet: the journal starts with the next change.\n";
        return 0;
    }
    for (const auto& item : h.items) {
        // The program name is set left in its column, then alignment goes back to right, because
        // the sequence number of the next item depends on it.
        std::cout << std::setw(4) << item.seq << "  " << item.time << "  " << std::left << std::setw(8)
                  << item.program << std::right << item.what;
        if (!item.amounts.empty()) std::cout << " (" << item.amounts << ")";
        std::cout << '\n';
        for (const auto& line : SetupChangeLines(item.record)) std::cout << "        " << line << '\n';
    }
    return 0;
}

// Answers the manual entry's messages as the command line said: every message is shown.
class RestorePrompt : public Prompt {
public:
    Answer Show(const MessageRequest& r) override {
        std::cerr << r.text << '\n';
        // Nobody can be asked, so questions get the answer that stops: No, Cancel or Abort. Retry
        // is not given, as the same message could then come back without end. Plain notices and
        // OkCancel are accepted.
        switch (r.buttons) {
            case Buttons::YesNo: return Answer::No;
            case Buttons::OkCancel: return Answer::Ok;
            case Buttons::RetryCancel: return Answer::Cancel;
            case Buttons::AbortRetryIgnore: return Answer::Abort;
            case Buttons::Ok: return Answer::Ok;
        }
        // Reached for a button value outside the enumeration; the switch has no default, so
        // compilers can warn when a new one is not handled.
        return Answer::Ok;
    }
    // Answers without printing anything, and the optional holds a value, so the caller is not left
    // without an answer.
    std::optional<bool> AskEicOverpayment() override { return true; }
};

int Restore(const JournalArgs& a) {
    Payroll p;
    p.SetJournalProgram("tool");
    p.LoadDataFiles(a.file);
    if (const std::string notice = p.TakeJournalNotice(); !notice.empty()) std::cerr << notice << '\n';
    const History h = ReadHistory(a.file);
    RestorePrompt prompt;
    // The command line counts payments from 1 and the history functions from 0: --payment 1
    // becomes index 0. The entry is fetched before the restore because both closing messages need
    // its date.
    const ManualEntry entry = DeletedPaymentEntry(h, a.restore, a.payment - 1);
    const ManualResult result = RestoreDeletedPayment(p, h, a.restore, a.payment - 1, prompt);
    if (!result) {
        std::cerr << "The payment of " << entry.date << " was not brought back.\n";
        return 1;
    }
    // The count is read after the restore, so it includes the payment just added and gives that
    // entry's number.
    std::cout << "Brought back the payment of " << entry.date << " as entry " << p.EntryCount() << '\n';
    return 0;
}

}  // namespace

// A name other than replay is handled as history, so the caller has to pass one of the two.
// Parsing takes place inside RunReportingErrors, which lets usage errors be reported like the
// others.
int RunJournalCommand(const std::string& command, int argc, char** argv) {
    return RunReportingErrors(command, [&] {
        if (command == "replay") return RunReplay(argc, argv);
        const JournalArgs a = Parse(argc, argv, true);
        return a.restore > 0 ? Restore(a) : ListHistory(a);
    });
}

}  // namespace quillary::cli
