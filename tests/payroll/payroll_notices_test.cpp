// What the payroll tells its listeners: which change each command raises, one notice per
// command, and none when a command is refused or fails without changing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/error.h"
#include "payroll/manual_entry.h"
#include "payroll/payroll.h"
#include "../core/register_test_support.h"
#include "../support/household_setup.h"

namespace quillary {
namespace {

using test::ScriptedPrompt;
using test::TempFolder;
using test_support::WeeklyTexasSetup;

// Both the fixture and every table case post this entry first, so it is the entry in row 1 that
// the duplicate-date, other-year and delete cases act on.
const PaymentEntry kMarch27{"03/27/98", "40", "5", "03/28/98", "1201"};
constexpr PayrollChange kNone = PayrollChange::None;
constexpr PayrollChange kRegister = PayrollChange::Register;
constexpr PayrollChange kSetup = PayrollChange::Setup;
constexpr PayrollChange kFile = PayrollChange::File;

// Writes each notice in its own brackets, so that one combined notice cannot be mistaken for two:
// kRegister | kFile gives "[ register file ]", while two notices give "[ register ][ file ]". An
// empty list gives an empty string, and a lone None gives "[ ]".
std::string Describe(const std::vector<PayrollChange>& notices) {
    std::string out;
    for (PayrollChange c : notices) {
        out += "[";
        if (Has(c, kRegister)) out += " register";
        if (Has(c, kSetup)) out += " set-up";
        if (Has(c, PayrollChange::Options)) out += " options";
        if (Has(c, kFile)) out += " file";
        out += " ]";
    }
    return out;
}

// Gives a test a payroll with one entry already posted and saved, and a listener that records
// every later notice in order.
class PayrollNoticesTest : public ::testing::Test {
protected:
    void SetUp() override {
        p.ApplySetupRecord(WeeklyTexasSetup());
        p.SetDataFilePath(DataFile());
        // The prompt has no answers, because this posting is expected to ask nothing.
        ScriptedPrompt quiet;
        ASSERT_EQ(p.CalculateWithholding(kMarch27, quiet).status, Status::Done);
        // Added only after the first posting, so notices is still empty when the test body starts.
        // The number returned is what RemoveListener takes.
        listener = p.AddListener([this](PayrollChange c) { notices.push_back(c); });
    }

    std::filesystem::path DataFile() const { return dir / "payroll.qdf"; }

    // Declared before p and so destroyed after it: the payroll with its open files goes before the
    // folder that holds them.
    TempFolder dir;
    Payroll p;
    int listener = 0;
    std::vector<PayrollChange> notices;
};

// Each command, with the prompt's script, and the one notice it must raise (kNone: none).
TEST_F(PayrollNoticesTest, EachCommandRaisesOneNoticeOfWhatItChanged) {
    // One command with its surroundings. run gets the payroll, the prompt and the temporary
    // folder, since the file commands need a path in that folder.
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        std::function<void(Payroll&, Prompt&, const TempFolder&)> run;
        PayrollChange expected;
        // The default lets most rows leave this out. When it is true the loop points the payroll
        // at a folder that does not exist, so any save the command makes must fail.
        bool folderGone = false;  // the open pair's folder is not there
    };
    // Differs from the applied set-up in the employee's name alone, which must be enough to count
    // as a change.
    SetupRecord renamed = WeeklyTexasSetup();
    renamed.Particulars[kEmployeeName] = "Robin Ames";
    // Gross and net are both 100, with no other amounts given. The second entry below differs only
    // in its gross, so its refusal can come from nothing else.
    ManualEntry manual;
    manual.date = "04/10/98";
    manual.amounts[kManualGross] = "100";
    manual.amounts[kManualNet] = "100";
    ManualEntry notANumber = manual;
    notANumber.amounts[kManualGross] = "ten";

    // Lambdas that use renamed, manual or notANumber capture them by reference, so those must stay
    // declared before the table and unchanged while it runs.
    const std::vector<Case> cases = {
        {"posting a pay period", {}, [](Payroll& q, Prompt& a, auto&) { q.CalculateWithholding({"04/03/98", "40", "0", "04/04/98", "1202"}, a); }, kRegister},
        {"Calculate with no date", {}, [](Payroll& q, Prompt& a, auto&) { q.CalculateWithholding({"__/__/__", "40", "0", "__/__/__", "1202"}, a); }, kNone},
        {"Calculate with a date that is not one", {Answer::Ok}, [](Payroll& q, Prompt& a, auto&) { q.CalculateWithholding({"13/45/98", "40", "0", "__/__/__", "1202"}, a); }, kNone},
        {"the same date again, refused", {Answer::No}, [](Payroll& q, Prompt& a, auto&) { q.CalculateWithholding(kMarch27, a); }, kNone},
        {"another year, refused", {Answer::Ok}, [](Payroll& q, Prompt& a, auto&) { q.CalculateWithholding({"01/08/99", "40", "0", "01/09/99", "1202"}, a); }, kNone},
        {"deleting a row", {Answer::Ok}, [](Payroll& q, Prompt& a, auto&) { q.DeleteSelectedRows({1}, a); }, kRegister},
        {"deleting a row, cancelled", {Answer::Cancel}, [](Payroll& q, Prompt& a, auto&) { q.DeleteSelectedRows({1}, a); }, kNone},
        {"deleting with no row chosen", {Answer::Ok}, [](Payroll& q, Prompt& a, auto&) { q.DeleteSelectedRows({}, a); }, kNone},
        {"a manual entry", {Answer::Ok}, [&](Payroll& q, Prompt& a, auto&) { PostManualEntry(q, manual, a); }, kRegister},
        {"a manual entry that is not a number", {Answer::Ok}, [&](Payroll& q, Prompt& a, auto&) { PostManualEntry(q, notANumber, a); }, kNone},
        {"a changed set-up", {}, [&](Payroll& q, Prompt&, auto&) { q.ApplySetupRecord(renamed); }, kSetup},
        {"the same set-up again", {}, [](Payroll& q, Prompt&, auto&) { q.ApplySetupRecord(q.Setup()); }, kNone},
        {"state options", {}, [](Payroll& q, Prompt&, auto&) { q.ApplyStateOptions(StateOptions{}); }, PayrollChange::Options},
        {"a save", {}, [](Payroll& q, Prompt& a, auto&) { q.SaveDataFilesReporting(a); }, kNone},
        {"a save that fails", {Answer::Ok}, [](Payroll& q, Prompt& a, auto&) { q.SaveDataFilesReporting(a); }, kFile, true},
        {"a posting whose save fails", {Answer::Ok}, [](Payroll& q, Prompt& a, auto&) { q.CalculateWithholding({"04/03/98", "40", "0", "04/04/98", "1202"}, a); }, kRegister | kFile, true},
        {"Save As", {}, [](Payroll& q, Prompt&, const TempFolder& d) { q.SaveAs(d / "copy.qdf"); }, kFile},
        {"opening a pair", {}, [](Payroll& q, Prompt&, const TempFolder& d) { q.LoadDataFiles(d / "payroll.qdf"); }, kRegister | kSetup | kFile},
        {"opening a pair that is not there", {}, [](Payroll& q, Prompt&, const TempFolder& d) {
             // The error is caught here so that the loop goes on to its check: a load that fails
             // must not have raised a notice on the way.
             try {
                 q.LoadDataFiles(d / "absent.qdf");
             } catch (const QuillaryError&) {
             }
         }, kNone},
        {"New", {}, [](Payroll& q, Prompt&, const TempFolder& d) { q.NewFile(d / "new.qdf"); }, kRegister | kSetup | kFile},
        {"New in a folder that is not there", {}, [](Payroll& q, Prompt&, const TempFolder& d) {
             // As with the absent pair above, the exception is expected, and what counts is that
             // told stays empty.
             try {
                 q.NewFile(d / "missing" / "new.qdf");
             } catch (const QuillaryError&) {
             }
         }, kNone},
        {"closing the file", {}, [](Payroll& q, Prompt&, auto&) { q.CloseFile(); }, kFile},
        {"a blank start", {}, [](Payroll& q, Prompt&, auto&) { q.StartBlank(); }, kRegister | kSetup},
    };
    // Each case has its own folder and payroll, so no case depends on the order of the table or on
    // what an earlier command left behind.
    for (const auto& c : cases) {
        TempFolder d;
        Payroll q;
        q.ApplySetupRecord(WeeklyTexasSetup());
        q.SetDataFilePath(d / "payroll.qdf");
        ScriptedPrompt quiet;
        ASSERT_EQ(q.CalculateWithholding(kMarch27, quiet).status, Status::Done) << c.what;
        // The path moves only after the first entry was posted and saved in a real folder, and
        // before the listener is added, so neither step shows up in told.
        if (c.folderGone) q.SetDataFilePath(d / "missing" / "payroll.qdf");
        std::vector<PayrollChange> told;
        q.AddListener([&told](PayrollChange change) { told.push_back(change); });
        ScriptedPrompt prompt;
        prompt.answers.assign(c.answers.begin(), c.answers.end());
        c.run(q, prompt, d);
        // kNone stands for an empty list here, not for a list holding None: a command that raised
        // an empty notice would read "[ ]" and fail the comparison.
        const std::vector<PayrollChange> expected =
            c.expected == kNone ? std::vector<PayrollChange>{} : std::vector<PayrollChange>{c.expected};
        EXPECT_EQ(Describe(told), Describe(expected)) << c.what;
    }
}

TEST_F(PayrollNoticesTest, TheFirstSaveThatSucceedsAfterAFailedOneSaysSo) {
    // The folder does not exist yet, so the save below fails and its message takes the one Ok.
    p.SetDataFilePath(dir / "missing" / "payroll.qdf");
    ScriptedPrompt prompt{Answer::Ok};
    EXPECT_FALSE(p.SaveDataFilesReporting(prompt));
    EXPECT_TRUE(p.SaveGivenUp());

    // Drops what the path change and the failed save raised, leaving only what the next save says.
    // Creating the folder then makes the same path writable.
    notices.clear();
    std::filesystem::create_directory(dir / "missing");
    ScriptedPrompt quiet;
    EXPECT_TRUE(p.SaveDataFilesReporting(quiet));
    EXPECT_EQ(Describe(notices), Describe({kFile}));  // the files hold what is shown again
    notices.clear();
    EXPECT_TRUE(p.SaveDataFilesReporting(quiet));
    EXPECT_TRUE(notices.empty());  // and a save that changes nothing says nothing
}

TEST_F(PayrollNoticesTest, ACopyHasNoListenersAndARemovedOneHearsNothing) {
    SetupRecord renamed = p.Setup();
    renamed.Particulars[kEmployeeName] = "Robin Ames";
    // The copy takes the payroll's state but must not take its listeners, or a change to the copy
    // would be reported to whoever watches p.
    Payroll copy = p;
    copy.ApplySetupRecord(renamed);
    EXPECT_TRUE(notices.empty());
    p.RemoveListener(listener);
    // The same change would raise a set-up notice if the listener were still there, so the empty
    // list shows that the removal worked.
    p.ApplySetupRecord(renamed);
    EXPECT_TRUE(notices.empty());
}

TEST_F(PayrollNoticesTest, AListenerReadsTheChangedPayroll) {
    int entriesSeen = 0;
    // Listens beside the fixture's own listener. The count tells the failures apart: 0 would mean
    // it was never called, 1 that it was called before the new row was in.
    p.AddListener([&](PayrollChange) { entriesSeen = p.EntryCount(); });
    ScriptedPrompt quiet;
    ASSERT_EQ(p.CalculateWithholding({"04/03/98", "40", "0", "04/04/98", "1202"}, quiet).status, Status::Done);
    EXPECT_EQ(entriesSeen, 2);
    EXPECT_EQ(LoadDataFiles(DataFile()).setup.EntryCount, 2);  // told after the save, not before
}

}  // namespace
}  // namespace quillary
