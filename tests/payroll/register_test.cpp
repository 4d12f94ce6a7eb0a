// The register: posting pay periods through the Calculate command, the year-to-date and
// quarter grids, the tables rebuilt from the grids, the saved files, and row deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/dates.h"
#include "payroll/payroll.h"
#include "../core/register_test_support.h"
#include "../support/household_setup.h"
#include "../support/payroll_test_access.h"

namespace quillary {
namespace {

using test::Cells;
using test::ReadBytes;
using test::ScriptedPrompt;
using test::TempFolder;
using test_support::WeeklyTexasSetup;

// Gross 475.00: SSA 29.45, Med 6.8875, UC 2.375, withheld 38.71, net 436.29.
const PaymentEntry kMarch27{"03/27/98", "40", "5", "03/28/98", "1201"};
// Gross 400.00: SSA 24.80, Med 5.80, UC 2.00, net 367.40.
const PaymentEntry kApril3{"04/03/98", "40", "0", "04/04/98", "1202"};
// Gross 300.00: SSA 18.60, Med 4.35, UC 1.50, net 275.55.
const PaymentEntry kApril10{"04/10/98", "30", "0", "04/11/98", "1203"};

// The day number the register keeps for a date. The result of ParseDate is used unchecked, so pass
// only texts that are real dates.
int Serial(const char* date) { return *ParseDate(date); }
Money Dollars(double d) { return ToMoney(d); }

// Rows count from the top of the grid, headings included, so in the current grid row 1 is the
// first entry, which is CurrentTable[0] in the register.
std::vector<std::string> Row(const RegisterGridView& g, int r) { return Cells(g)[static_cast<std::size_t>(r)]; }

// The cells of the given columns of one row.
std::vector<std::string> Pick(const RegisterGridView& g, int r, std::initializer_list<int> columns) {
    std::vector<std::string> out;
    for (int c : columns) out.push_back(g.Cell(r, c));
    return out;
}

// rfind with position 0 can match only at the very start, so the rest of a long message is not
// searched.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Starts each test with an empty register, a complete weekly set-up and a data file path in a
// fresh temporary folder. Nothing is posted yet, so the folder is still empty.
class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override { Open(p, DataFile()); }

    // Kept apart from SetUp so that a test can prepare further payrolls in the same way and
    // compare them with p.
    void Open(Payroll& on, const std::filesystem::path& path) {
        on.ApplySetupRecord(WeeklyTexasSetup());
        on.SetDataFilePath(path);
        on.ShowRegister();
    }

    std::filesystem::path DataFile() const { return dir / "payroll.qdf"; }
    // The register file lies beside the data file under the same name, and one save writes both.
    std::filesystem::path RegisterFile() const { return dir / "payroll.qrf"; }

    // Posts with no message expected.
    static void Post(Payroll& on, const PaymentEntry& e) {
        // No answers are scripted, so a posting that asks something fails here. ASSERT_EQ needs a
        // function returning void and leaves only Post: the calling test goes on after a failure.
        ScriptedPrompt quiet;
        ASSERT_EQ(on.CalculateWithholding(e, quiet).status, Status::Done) << e.payPeriod;
    }
    // The order of the entries matters, because each year-to-date row adds to the one before it
    // and the first entry sets the year.
    static void PostAll(Payroll& on, const std::vector<PaymentEntry>& entries) {
        for (const auto& e : entries) Post(on, e);
    }

    // Declared before p so that it outlives it; p holds a lock file in this folder while its pair
    // is open.
    TempFolder dir;
    Payroll p;
};

// ---------------------------------------------------------------------------------------
// Calculating and posting one pay period

TEST_F(RegisterTest, PostedRowShowsEveryColumnAndIsSaved) {
    // Forty hours come to 400.00 and the five overtime hours to 75.00, which makes the gross of
    // 475.00.
    Post(p, kMarch27);
    EXPECT_EQ(p.EntryCount(), 1);
    // Every cell as a reload shows it.
    EXPECT_EQ(Row(p.Grids().current, 1),
              (std::vector<std::string>{"3/27/98", "475.00", "29.45", "6.89", "0.00", "0.00", "0.00", "0.00",
                                        "3/28/98", "1201.00", "2.38", "0.00", "0.00", "436.29", "40.00", "5.00",
                                        "0.00", "0.00"}));
    // UC 2.375 is posted by the display's rounding, half away from zero.
    const auto& row = p.Register().CurrentTable[0];
    EXPECT_EQ(row[kColDate], Money::FromDollars(Serial("03/27/98")));
    EXPECT_EQ(row[kColCheckDate], Money::FromDollars(Serial("03/28/98")));
    EXPECT_EQ(row[kColCheckNumber], Money::FromDollars(1201));
    EXPECT_EQ(row[kColUc], Dollars(2.38));
    // The net is rounded once, from unrounded taxes: 475.00 - 29.45 - 6.8875 - 2.375 = 436.2875,
    // posted as 436.29. Taking off the posted taxes 29.45, 6.89 and 2.38 would give 436.28, so a
    // row's posted parts need not add up to its net.
    EXPECT_EQ(row[kColNet], Dollars(436.29));
    EXPECT_EQ(row[kColEntryKind], Money());
    // Rounded from 38.7125, not added up from the posted taxes, which would come to 38.72.
    EXPECT_EQ(p.Register().TotalDeductions, Dollars(38.71));
    // The working amounts are cleared for the next calculation.
    EXPECT_EQ(p.Amounts().Gross, Money());
    EXPECT_EQ(p.Amounts().NetPay, Money());

    const DataFilePair saved = LoadDataFiles(DataFile());
    EXPECT_EQ(saved.setup.EntryCount, 1);
    // The tables in memory must equal those read back, so posting may leave no digits in memory
    // that the files do not keep.
    EXPECT_EQ(saved.reg.CurrentTable, p.Register().CurrentTable);
    EXPECT_EQ(saved.reg.YtdTable, p.Register().YtdTable);
    EXPECT_EQ(saved.reg.QuarterTable, p.Register().QuarterTable);
    EXPECT_EQ(saved.reg.TotalDeductions, Dollars(38.71));
    EXPECT_EQ(saved.reg.RegularHours, 40.0f);  // saved before the working hours are cleared
    EXPECT_EQ(saved.reg.OvertimeHours, 5.0f);
}

TEST_F(RegisterTest, GrossIsPostedToTheCent) {
    // 7.3333 x 40 = 293.332, posted as 293.33; the taxes of 293.332 are posted rounded too.
    ChangeSetup(p, [&](SetupRecord& s) { s.HourlyRate = Money::FromRaw(73333); });
    Post(p, {"01/09/98", "40", "0", "01/10/98", "7"});
    // The net starts from the posted gross: 293.33 less the unrounded taxes of about 23.9066 is
    // 269.4234, shown as 269.42. Starting from 293.332 would give 269.4254 and so 269.43.
    EXPECT_EQ(Pick(p.Grids().current, 1, {kColGross, kColSocialSecurity, kColMedicare, kColUc, kColNet}),
              (std::vector<std::string>{"293.33", "18.19", "4.25", "1.47", "269.42"}));
    EXPECT_EQ(p.Register().CurrentTable[0][kColGross], Dollars(293.33));
    EXPECT_EQ(p.Register().CurrentTable[0][kColSocialSecurity], Dollars(18.19));
}

TEST_F(RegisterTest, RefusedDatesPostNothing) {
    // A date that cannot be read is refused with a message, while a blank one, whether empty or
    // just the input mask, is refused in silence.
    struct Case {
        const char* typed;
        CalcStop why;
        bool message;
    };
    const Case cases[] = {
        {"13/01/98", CalcStop::InvalidDate, true},  // month above 12
        {"02/30/98", CalcStop::InvalidDate, true},  // not a date
        {"__/__/__", CalcStop::NoDate, false},
        {"", CalcStop::NoDate, false},
    };
    for (const auto& c : cases) {
        // The Ok is there in every case, but the blank dates must leave it unused. The check on
        // Texts() below sees to that.
        ScriptedPrompt prompt{Answer::Ok};
        const CalcResult r = p.CalculateWithholding({c.typed, "40", "0", "", ""}, prompt);
        EXPECT_EQ(r.status, Status::Refused) << c.typed;
        EXPECT_EQ(r.detail, c.why) << c.typed;
        EXPECT_EQ(prompt.Texts(), c.message ? std::vector<std::string>{kInvalidDateMessage}
                                            : std::vector<std::string>{})
            << c.typed;
        EXPECT_EQ(p.EntryCount(), 0) << c.typed;
        EXPECT_TRUE(p.Grids().current.Cell(1, kColDate).empty()) << c.typed;
    }
    // A refusal must come before any saving: not even the lock file may have appeared in the
    // folder.
    EXPECT_TRUE(dir.Names().empty());
}

// Hours of nothing are asked about; No leaves nothing posted and says why, so that the
// window can send the user back to the hours.
TEST_F(RegisterTest, ZeroHoursNoPostsNothing) {
    ScriptedPrompt prompt;
    // The answer is tied to the question and not to a place in a list, so the test holds whatever
    // else might be asked before it.
    prompt.answerTo[Question::ZeroHours] = Answer::No;
    const CalcResult r = p.CalculateWithholding({"03/27/98", "0", "0", "", "1"}, prompt);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.detail, CalcStop::ZeroHours);
    EXPECT_EQ(p.EntryCount(), 0);
    EXPECT_TRUE(dir.Names().empty());
}

TEST_F(RegisterTest, IncompleteSetupAsksNothing) {
    struct Case {
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        const char* what;
        void (*spoil)(SetupRecord&);
    };
    const Case cases[] = {
        {"no employee name", [](SetupRecord& s) { s.Particulars[kEmployeeName] = "   "; }},
        {"no state", [](SetupRecord& s) { s.StateName.clear(); }},
        {"no hourly rate", [](SetupRecord& s) { s.HourlyRate = Money(); }},
    };
    for (const auto& c : cases) {
        // Each case starts again from the complete set-up, so exactly one thing is lacking. A name
        // made only of blanks counts as lacking.
        SetupRecord spoiled = WeeklyTexasSetup();
        c.spoil(spoiled);
        p.ApplySetupRecord(spoiled);
        // No answers are scripted: an incomplete set-up is reported through the result's detail
        // alone, and the caller decides what to show.
        ScriptedPrompt prompt;
        EXPECT_EQ(p.CalculateWithholding(kMarch27, prompt).detail, CalcStop::SetupIncomplete) << c.what;
        EXPECT_EQ(p.EntryCount(), 0) << c.what;
    }
}

TEST_F(RegisterTest, AnUnreadableStateOptionIsNamedAndNothingIsPosted) {
    Post(p, kMarch27);
    const auto before = ReadBytes(RegisterFile());
    SetupRecord missouri = WeeklyTexasSetup();
    missouri.StateName = "Missouri";
    missouri.WithholdState = true;
    p.ApplySetupRecord(missouri);
    // A text in unreadable marks the options as ones that could not be read. The calculation stops
    // with a type mismatch and shows that very text, so it has to make sense to the user as it
    // stands.
    StateOptions options;
    options.unreadable = "The Missouri option \"Mo Exemptions\" holds \"-1\", which is not a number from 0 to 99.";
    p.ApplyStateOptions(options);
    ScriptedPrompt prompt{Answer::Ok};
    EXPECT_EQ(p.CalculateWithholding({"04/03/98", "40", "0", "", ""}, prompt).error, kErrTypeMismatch);
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{options.unreadable});
    EXPECT_EQ(p.EntryCount(), 1);
    EXPECT_EQ(ReadBytes(RegisterFile()), before);

    // Without the state's withholding the options are not read: the period posts.
    missouri.WithholdState = false;
    // The unreadable options are still in place. Only the withholding switch has changed, so the
    // posting below shows that the options matter just while the state's tax is withheld.
    p.ApplySetupRecord(missouri);
    ScriptedPrompt quiet{Answer::Ok};
    EXPECT_EQ(p.CalculateWithholding({"04/03/98", "40", "0", "", ""}, quiet).status, Status::Done);
}

TEST_F(RegisterTest, HoursThatAreNotNumbersShowThePreferencesMessage) {
    // One good entry comes first, so the test can see that the failed one leaves both the count
    // and the saved register file as they were.
    Post(p, kMarch27);
    const auto before = ReadBytes(RegisterFile());
    ScriptedPrompt prompt{Answer::Ok};
    EXPECT_EQ(p.CalculateWithholding({"04/03/98", "forty", "0", "", ""}, prompt).error, kErrTypeMismatch);
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{kPreferencesMessage});
    EXPECT_EQ(p.EntryCount(), 1);
    // Row 2 is where the failed entry would have gone. It must stay blank, not half filled.
    EXPECT_TRUE(p.Grids().current.Cell(2, kColDate).empty());
    EXPECT_EQ(ReadBytes(RegisterFile()), before);
}

// ---------------------------------------------------------------------------------------
// The year check and the duplicate-date question

TEST_F(RegisterTest, OnlyLaterEntriesAreCheckedForTheYear) {
    Post(p, {"12/26/97", "40", "0", "12/27/97", "1"});  // the first entry sets the year, quietly
    // Both files are read now so that the refusal can be shown to have written neither of them.
    const std::string data = ReadBytes(DataFile()), reg = ReadBytes(RegisterFile());

    ScriptedPrompt prompt{Answer::Ok};
    // The entry on file is from 1997 and this one is from 1998, so it is refused after one
    // message.
    EXPECT_EQ(p.CalculateWithholding(kMarch27, prompt).detail, CalcStop::OtherYear);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(StartsWith(prompt.shown[0].text, "The year of this transaction is different than that of your other "
                                                 "transactions!  Quillary calculates withholding for the current "
                                                 "year only."));
    EXPECT_EQ(p.EntryCount(), 1);
    EXPECT_TRUE(p.Grids().current.Cell(2, kColDate).empty());
    EXPECT_EQ(ReadBytes(DataFile()), data);
    EXPECT_EQ(ReadBytes(RegisterFile()), reg);

    // The check date falls in 1998 and is accepted all the same: the year is taken from the pay
    // period's date, not from the check's.
    Post(p, {"12/31/97", "40", "0", "01/02/98", "2"});  // same year: no question
    EXPECT_EQ(p.EntryCount(), 2);
}

TEST_F(RegisterTest, DuplicateDateNoLeavesTheRegisterUnchanged) {
    Post(p, kMarch27);
    // Copies of everything the posting could touch: the texts of the three grids here, then the
    // typed tables and the bytes of both files. A No must leave all of them equal.
    const auto current = Cells(p.Grids().current), ytd = Cells(p.Grids().ytd), quarter = Cells(p.Grids().quarter);
    const PayrollRegister reg = p.Register();
    const std::string dataBytes = ReadBytes(DataFile()), regBytes = ReadBytes(RegisterFile());

    ScriptedPrompt prompt{Answer::No};
    EXPECT_EQ(p.CalculateWithholding(kMarch27, prompt).detail, CalcStop::DuplicateDate);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "You have already recorded a transaction on this date. Do you wish to continue?");
    EXPECT_EQ(prompt.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(prompt.beeps, 1);
    EXPECT_EQ(p.EntryCount(), 1);
    EXPECT_EQ(Cells(p.Grids().current), current);
    EXPECT_EQ(Cells(p.Grids().ytd), ytd);
    EXPECT_EQ(Cells(p.Grids().quarter), quarter);
    EXPECT_EQ(p.Register(), reg);
    EXPECT_EQ(ReadBytes(DataFile()), dataBytes);
    EXPECT_EQ(ReadBytes(RegisterFile()), regBytes);
}

TEST_F(RegisterTest, DuplicateDateIsAskedOnceEvenWhenSeveralRowsMatch) {
    Post(p, kMarch27);
    ScriptedPrompt yes{Answer::Yes};
    ASSERT_EQ(p.CalculateWithholding(kMarch27, yes).status, Status::Done);
    EXPECT_EQ(p.EntryCount(), 2);

    // Two rows now carry this date. With a single Yes in the script, a question for each matching
    // row would run out of answers.
    ScriptedPrompt again{Answer::Yes};  // a second question would fail the test
    EXPECT_EQ(p.CalculateWithholding(kMarch27, again).status, Status::Done);
    EXPECT_EQ(again.shown.size(), 1u);
    EXPECT_EQ(again.beeps, 1);
    EXPECT_EQ(p.EntryCount(), 3);
    // Three postings of 475.00 in the first quarter make 1425.00. The quarter grid has two heading
    // rows, so row 2 is the first quarter.
    EXPECT_EQ(p.Grids().quarter.Cell(2, kColGross), "1425.00");
}

// ---------------------------------------------------------------------------------------
// What a row keeps through the files

TEST_F(RegisterTest, CashEntryKeepsCashAsZeroAndKindTwo) {
    // The last field marks the entry as cash. The word in the check number's place cannot be kept
    // in a money column, so it becomes zero and the entry kind alone tells cash from a check
    // without a number.
    Post(p, {"03/27/98", "40", "5", "03/27/98", "Cash", true});
    EXPECT_EQ(Pick(p.Grids().current, 1, {kColCheckDate, kColCheckNumber, kColEntryKind}),
              (std::vector<std::string>{"3/27/98", "0.00", "2.00"}));  // as a reload shows it
    const auto& row = p.Register().CurrentTable[0];
    EXPECT_EQ(row[kColCheckNumber], Money());
    EXPECT_EQ(row[kColEntryKind], Money::FromDollars(kPaidInCash));
    EXPECT_EQ(row[kColCheckDate], Money::FromDollars(Serial("03/27/98")));
    EXPECT_EQ(LoadDataFiles(DataFile()).reg.CurrentTable[0], row);
}

TEST_F(RegisterTest, EmptyCheckDateIsKeptAsZeroAndComesBackEmpty) {
    // The input mask with nothing typed in it counts as no check date.
    Post(p, {"03/27/98", "40", "0", "__/__/__", ""});
    EXPECT_EQ(p.Grids().current.Cell(1, kColCheckDate), "");
    EXPECT_EQ(p.Register().CurrentTable[0][kColCheckDate], Money());

    Payroll fresh;
    fresh.ReadDataFiles(DataFile());
    EXPECT_EQ(fresh.Grids().current.Cell(1, kColCheckDate), "");  // not 12/30/99
    EXPECT_EQ(fresh.Register().CurrentTable[0][kColCheckDate], Money());
    // Rebuilds the typed tables from the texts in the grids. An empty check date must turn back
    // into zero, or a load followed by a save would alter the entry.
    fresh.StoreShownRegister();
    EXPECT_EQ(fresh.Register().CurrentTable[0][kColCheckDate], Money());
}

TEST_F(RegisterTest, NegativeNetPayKeepsItsSign) {
    // Gross 20.00 less 1.24 + 0.29 + 0.10 and an other deduction of 30.71: net -12.34.
    ChangeSetup(p, [&](SetupRecord& s) { s.OtherDeductionAmount = Dollars(30.71); });
    // Two hours give the gross of 20.00, which the fixed other deduction alone exceeds.
    Post(p, {"03/27/98", "2", "0", "03/28/98", "1201"});
    EXPECT_EQ(p.Grids().current.Cell(1, kColNet), "($12.34)");
    EXPECT_EQ(p.Grids().current.Cell(1, kColOther), "30.71");
    EXPECT_EQ(p.Register().CurrentTable[0][kColNet], Dollars(-12.34));
    // The quarter table has no column for the date, since the grid's first column holds the
    // quarter's name. Grid column c is therefore table column c - 1.
    EXPECT_EQ(p.Register().QuarterTable[0][kColNet - 1], Dollars(-12.34));

    Payroll fresh;
    // The file keeps the number, and the brackets are put on again for display. Both are checked,
    // because a sign lost in either would turn a debt into pay.
    fresh.ReadDataFiles(DataFile());
    EXPECT_EQ(fresh.Register().CurrentTable[0][kColNet], Dollars(-12.34));
    EXPECT_EQ(fresh.Grids().current.Cell(1, kColNet), "($12.34)");
    EXPECT_EQ(fresh.Grids().quarter.Cell(2, kColNet), "($12.34)");
}

TEST_F(RegisterTest, LoadedFileFillsTheGrids) {
    Post(p, kMarch27);
    PayrollTestAccess::SetPaymentKind(p, kManualEntry);  // as the manual update facility posts
    Post(p, kApril3);
    Post(p, kApril10);
    // Blue marks a row entered by hand. The kind goes back to payment by check after each posting,
    // so the April 10 entry is not marked.
    EXPECT_TRUE(p.Grids().current.RowBlue(2));
    EXPECT_EQ(p.PaymentKind(), kPaidByCheck);  // one posting only

    Payroll fresh;
    fresh.ReadDataFiles(DataFile());
    // One heading row and five entry rows, the least the grid ever shows. With three entries, rows
    // 4 and 5 are blank.
    ASSERT_EQ(fresh.Grids().current.Rows(), 6);
    EXPECT_EQ(Row(fresh.Grids().current, 1),
              (std::vector<std::string>{"3/27/98", "475.00", "29.45", "6.89", "0.00", "0.00", "0.00", "0.00",
                                        "3/28/98", "1201.00", "2.38", "0.00", "0.00", "436.29", "40.00", "5.00",
                                        "0.00", "0.00"}));
    EXPECT_EQ(fresh.Grids().current.Cell(2, kColEntryKind), "1.00");
    EXPECT_FALSE(fresh.Grids().current.RowBlue(1));
    // The colour is not only set while posting: it must come back from the entry kind 1.00 that
    // was saved with the row.
    EXPECT_TRUE(fresh.Grids().current.RowBlue(2));
    EXPECT_FALSE(fresh.Grids().current.RowBlue(3));
    for (int r : {4, 5}) EXPECT_EQ(Row(fresh.Grids().current, r), std::vector<std::string>(18)) << r;
    // Two heading rows and one running total for each of the three entries.
    ASSERT_EQ(fresh.Grids().ytd.Rows(), 5);
    EXPECT_EQ(Pick(fresh.Grids().ytd, 4, {kColDate, kColGross, kColNet}),
              (std::vector<std::string>{"4/10/98", "1175.00", "1079.24"}));
    EXPECT_EQ(Pick(fresh.Grids().quarter, 3, {0, kColGross, kColNet}),
              (std::vector<std::string>{"Second", "700.00", "642.95"}));
}

// ---------------------------------------------------------------------------------------
// Year-to-date and quarter totals

TEST_F(RegisterTest, TotalsFollowPostingsAcrossTwoQuarters) {
    const std::initializer_list<int> cols = {kColDate, kColGross, kColSocialSecurity, kColMedicare, kColUc, kColNet,
                                             kColRegularHours};
    Post(p, kMarch27);
    EXPECT_EQ(Pick(p.Grids().ytd, 2, cols),
              (std::vector<std::string>{"3/27/98", "475.00", "29.45", "6.89", "2.38", "436.29", "40.00"}));
    Post(p, kApril3);
    // The first April posting opens the second quarter and must leave the first quarter's totals
    // alone.
    EXPECT_EQ(Pick(p.Grids().quarter, 2, {kColGross, kColNet}), (std::vector<std::string>{"475.00", "436.29"}));
    EXPECT_EQ(Pick(p.Grids().quarter, 3, {kColGross, kColNet}), (std::vector<std::string>{"400.00", "367.40"}));
    Post(p, kApril10);

    ASSERT_EQ(p.Grids().ytd.Rows(), 5);
    // Read again after two more postings: each year-to-date row is the total as of its own date,
    // and later entries do not change it.
    EXPECT_EQ(Pick(p.Grids().ytd, 2, cols),
              (std::vector<std::string>{"3/27/98", "475.00", "29.45", "6.89", "2.38", "436.29", "40.00"}));
    // Each row adds the new entry to the row above. For Medicare, 6.89 + 5.80 = 12.69, and the
    // April 10 row then has 12.69 + 4.35 = 17.04.
    EXPECT_EQ(Pick(p.Grids().ytd, 3, cols),
              (std::vector<std::string>{"4/03/98", "875.00", "54.25", "12.69", "4.38", "803.69", "80.00"}));
    EXPECT_EQ(Pick(p.Grids().ytd, 4, cols),
              (std::vector<std::string>{"4/10/98", "1175.00", "72.85", "17.04", "5.88", "1079.24", "110.00"}));

    const std::initializer_list<int> qcols = {0, kColGross, kColSocialSecurity, kColMedicare, kColUc, kColNet};
    EXPECT_EQ(Pick(p.Grids().quarter, 2, qcols),
              (std::vector<std::string>{"First", "475.00", "29.45", "6.89", "2.38", "436.29"}));
    EXPECT_EQ(Pick(p.Grids().quarter, 3, qcols),
              (std::vector<std::string>{"Second", "700.00", "43.40", "10.15", "3.50", "642.95"}));
    // A quarter with no entries shows blanks and not 0.00, although the saved table holds zeros
    // for it, as checked at the end of this test.
    EXPECT_EQ(Pick(p.Grids().quarter, 4, qcols), (std::vector<std::string>{"Third", "", "", "", "", ""}));

    // The tables as saved.
    const PayrollRegister saved = LoadDataFiles(DataFile()).reg;
    // The saved table has one row for each entry and none for the headings, so YtdTable[2] is grid
    // row 4.
    ASSERT_EQ(saved.YtdTable.size(), 3u);
    EXPECT_EQ(saved.YtdTable[2][kColDate], Money::FromDollars(Serial("04/10/98")));
    EXPECT_EQ(saved.YtdTable[2][kColGross], Dollars(1175));
    EXPECT_EQ(saved.YtdTable[2][kColNet], Dollars(1079.24));
    EXPECT_EQ(saved.YtdTable[1][kColMedicare], Dollars(12.69));
    EXPECT_EQ(saved.QuarterTable[0][kColGross - 1], Dollars(475));
    EXPECT_EQ(saved.QuarterTable[1][kColGross - 1], Dollars(700));
    EXPECT_EQ(saved.QuarterTable[1][kColNet - 1], Dollars(642.95));
    for (int q : {2, 3, 4}) {
        for (int c = 0; c < kQuarterColumns; ++c) EXPECT_EQ(saved.QuarterTable[q][c], Money()) << q << "," << c;
    }
}

// ---------------------------------------------------------------------------------------
// Saving

TEST_F(RegisterTest, ReloadedPayrollSavesTheSameBytesAndContinuesAlike) {
    // The entries are chosen for what a reload could lose: a cash payment and a missing check date
    // here, a negative net pay, part hours and overtime below.
    PostAll(p, {kMarch27, {"04/03/98", "40", "0", "04/04/98", "Cash", true}, {"04/10/98", "2", "0", "__/__/__", "9"}});
    // Changes the set-up between postings. Rows already posted keep their amounts, and the
    // reloaded payroll must bring the new deduction with it to calculate the next period alike.
    ChangeSetup(p, [&](SetupRecord& s) { s.OtherDeductionAmount = Dollars(30.71); });
    PostAll(p, {{"04/17/98", "2", "0", "04/18/98", "1204"},  // negative net pay
                {"04/24/98", "37.5", "0", "04/25/98", "1205"},
                {"05/01/98", "40", "2.25", "05/02/98", "1206"}});

    Payroll q;
    q.ReadDataFiles(DataFile());
    // Sends the reloaded payroll to files of its own, so that p's pair stays as it was for the
    // comparison.
    q.SetDataFilePath(dir / "copy.qdf");
    q.SaveDataFiles();
    EXPECT_EQ(ReadBytes(dir / "copy.qdf"), ReadBytes(DataFile()));
    EXPECT_EQ(ReadBytes(dir / "copy.qrf"), ReadBytes(RegisterFile()));

    // One more period on each: the loaded grids must sum and count like the posted ones.
    const PaymentEntry next{"06/26/98", "40", "3", "06/27/98", "1207"};
    // The same bytes after a reload are not enough. Posting once more on both also compares the
    // state that is carried on: the totals, the count and the set-up.
    Post(p, next);
    Post(q, next);
    EXPECT_EQ(q.EntryCount(), 7);
    EXPECT_EQ(ReadBytes(dir / "copy.qdf"), ReadBytes(DataFile()));
    EXPECT_EQ(ReadBytes(dir / "copy.qrf"), ReadBytes(RegisterFile()));
}

TEST_F(RegisterTest, FailedSaveLeavesTheRowPosted) {
    // The folder does not exist, so the calculation succeeds and only the save after it fails.
    p.SetDataFilePath(dir / "missing" / "payroll.qdf");
    ScriptedPrompt prompt{Answer::Ok};
    // NotSaved differs from Refused: the entry is in the register, but the files do not have it.
    // Posting it again would enter it twice.
    EXPECT_EQ(p.CalculateWithholding(kMarch27, prompt).status, Status::NotSaved);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "That path doesn't exist.");
    EXPECT_EQ(prompt.shown[0].title, "Quillary 98: Disk Error!");
    EXPECT_EQ(p.EntryCount(), 1);
    EXPECT_EQ(p.Grids().current.Cell(1, kColGross), "475.00");
    EXPECT_EQ(p.Register().CurrentTable[0][kColGross], Dollars(475));
    EXPECT_EQ(p.Amounts().Gross, Money());
    EXPECT_TRUE(dir.Names().empty());

    // The next successful save writes what the grids hold.
    std::filesystem::create_directory(dir / "missing");
    // This save writes the whole register, so the March entry that could not be saved earlier
    // reaches the files together with the new one.
    Post(p, kApril3);
    const DataFilePair saved = LoadDataFiles(p.DataFilePath());
    EXPECT_EQ(saved.setup.EntryCount, 2);
    EXPECT_EQ(saved.reg.CurrentTable[0][kColGross], Dollars(475));
}

TEST_F(RegisterTest, RetryAndIgnoreRunTheSaveAgain) {
    struct Case {
        // Retry and Ignore have the same outcome here, since both run the save again. Only Abort
        // gives it up.
        Answer answer;
        Status outcome;
    };
    const Case cases[] = {
        {Answer::Retry, Status::Done},
        {Answer::Ignore, Status::Done},
        {Answer::Abort, Status::NotSaved},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        Payroll on;
        Open(on, folder / "payroll.qdf");
        // A folder where the register file should be makes the save fail (no access).
        std::filesystem::create_directory(folder / "payroll.qrf");
        ScriptedPrompt prompt{c.answer};
        std::vector<std::string> namesAtFailure;
        // Runs while the message is up. It first notes what the failed save left in the folder,
        // then removes the obstacle, so that a second attempt can succeed.
        prompt.onShow = [&](const MessageRequest&) {
            namesAtFailure = folder.Names();
            std::filesystem::remove(folder / "payroll.qrf");
        };
        EXPECT_EQ(on.CalculateWithholding(kMarch27, prompt).status, c.outcome) << static_cast<int>(c.answer);
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].buttons, Buttons::AbortRetryIgnore);
        // The failed save wrote neither file of the pair, and left no temporary file; the
        // writer lock beside the pair is the open payroll's.
        EXPECT_EQ(namesAtFailure, (std::vector<std::string>{".payroll.qdf.lock", "payroll.qrf"}));
        // The flag lets a caller know that the window holds more than the files do. It must stay
        // off when the second attempt went through.
        EXPECT_EQ(on.SaveGivenUp(), c.outcome == Status::NotSaved);
        // Whatever the answer, the entry was posted once: running the save again must not run the
        // posting again.
        EXPECT_EQ(on.EntryCount(), 1);
        // After Abort there is no pair to load, since the failed save wrote neither file.
        if (c.outcome == Status::Done) {
            EXPECT_EQ(LoadDataFiles(folder / "payroll.qdf").reg.CurrentTable, on.Register().CurrentTable);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Deleting rows

TEST_F(RegisterTest, DeletingTheMiddleEntryRebuildsTheTotals) {
    PostAll(p, {kMarch27, kApril3, kApril10});
    ScriptedPrompt prompt{Answer::Ok};
    // Selections are grid rows counted from 1 below the headings, so {2} is the April 3 entry.
    EXPECT_TRUE(p.DeleteSelectedRows({2}, prompt));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text,
              "Warning! You have selected 1 row(s) to delete.  You cannot undo this operation!  Do you wish to "
              "proceed?");
    EXPECT_EQ(prompt.shown[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(prompt.beeps, 1);

    EXPECT_EQ(p.EntryCount(), 2);
    // Two entries would need three rows, but the grid never goes below the headings and five entry
    // rows.
    EXPECT_EQ(p.Grids().current.Rows(), 6);
    EXPECT_EQ(Pick(p.Grids().current, 1, {kColDate, kColGross}), (std::vector<std::string>{"3/27/98", "475.00"}));
    EXPECT_EQ(Pick(p.Grids().current, 2, {kColDate, kColGross}), (std::vector<std::string>{"4/10/98", "300.00"}));
    EXPECT_EQ(Row(p.Grids().current, 3), std::vector<std::string>(18));
    // The second quarter drops by the deleted entry's amounts; the first is untouched.
    EXPECT_EQ(Pick(p.Grids().quarter, 3, {kColGross, kColSocialSecurity, kColMedicare, kColUc, kColNet}),
              (std::vector<std::string>{"300.00", "18.60", "4.35", "1.50", "275.55"}));
    // The second quarter went from 700.00 to 300.00 by losing the 400.00 of April 3; March lies in
    // the first quarter and is not affected.
    EXPECT_EQ(Pick(p.Grids().quarter, 2, {kColGross, kColNet}), (std::vector<std::string>{"475.00", "436.29"}));
    // The totals after the deleted row are worked out afresh: the April 10 row now adds to the
    // March one, 475.00 + 300.00 = 775.00.
    EXPECT_EQ(Pick(p.Grids().ytd, 3, {kColDate, kColGross, kColMedicare, kColNet}),
              (std::vector<std::string>{"4/10/98", "775.00", "11.24", "711.84"}));

    const DataFilePair saved = LoadDataFiles(DataFile());
    EXPECT_EQ(saved.setup.EntryCount, 2);
    EXPECT_EQ(saved.reg.CurrentTable, p.Register().CurrentTable);
    EXPECT_EQ(saved.reg.YtdTable, p.Register().YtdTable);
    EXPECT_EQ(saved.reg.QuarterTable, p.Register().QuarterTable);
}

TEST_F(RegisterTest, DeletingLeavesTheTablesOfTheEntriesThatRemain) {
    // Seven weeks across the end of March, so that the grids have grown past their
    // initial rows and both quarters lose entries.
    std::vector<PaymentEntry> seven;
    for (int w = 0; w < 7; ++w) {
        // Weekly dates from March 6 to April 17: the first four fall in the first quarter and the
        // last three in the second. The hours go down from 40 to 34, so no two entries have the
        // same amounts and deleting a wrong row would show.
        const int serial = Serial("03/06/98") + 7 * w;
        seven.push_back({FormatDateLong(serial), std::to_string(40 - w), "0", FormatDateLong(serial + 1),
                         std::to_string(1300 + w)});
    }
    struct Case {
        const char* what;
        std::vector<PaymentEntry> posted;
        // Grid rows counted from 1. One case gives them out of order, so the result may not depend
        // on the order in which rows were picked.
        std::vector<int> selected;
    };
    const std::vector<PaymentEntry> three{kMarch27, kApril3, kApril10};
    const Case cases[] = {
        {"middle of three", three, {2}},
        {"first of three", three, {1}},
        {"last of three", three, {3}},
        {"first and last, given in reverse", three, {3, 1}},
        {"last two", three, {2, 3}},
        {"all three", three, {1, 2, 3}},
        {"two of seven", seven, {2, 6}},
        {"last of seven", seven, {7}},
        {"four of seven", seven, {1, 3, 4, 7}},
        {"all seven", seven, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        Payroll on;
        Open(on, folder / "payroll.qdf");
        PostAll(on, c.posted);
        ScriptedPrompt prompt{Answer::Ok};
        ASSERT_TRUE(on.DeleteSelectedRows(c.selected, prompt)) << c.what;
        EXPECT_NE(prompt.shown.at(0).text.find("selected " + std::to_string(c.selected.size()) + " row(s)"),
                  std::string::npos)
            << c.what;

        std::vector<PaymentEntry> remaining;
        for (std::size_t i = 0; i < c.posted.size(); ++i) {
            // Positions in the vector start at 0 and selected rows at 1, hence the + 1.
            if (std::find(c.selected.begin(), c.selected.end(), static_cast<int>(i) + 1) == c.selected.end()) {
                remaining.push_back(c.posted[i]);
            }
        }
        // The yardstick is a payroll that never had the deleted entries. Deleting must end with
        // the same tables as posting only the rest.
        Payroll expected;
        Open(expected, folder / "expected.qdf");
        PostAll(expected, remaining);

        const std::string label = c.what;
        EXPECT_EQ(on.EntryCount(), static_cast<int>(remaining.size())) << label;
        // The headings and one row for each entry, but at least six. Deleting one of seven leaves
        // 6 entries and 7 rows; deleting two leaves 5 entries and 6 rows.
        EXPECT_EQ(on.Grids().current.Rows(), std::max(6, static_cast<int>(remaining.size()) + 1)) << label;
        EXPECT_EQ(on.Register().CurrentTable, expected.Register().CurrentTable) << label;
        EXPECT_EQ(on.Register().YtdTable, expected.Register().YtdTable) << label;
        EXPECT_EQ(on.Register().QuarterTable, expected.Register().QuarterTable) << label;
        // Read back from disk, since a deletion saves by itself and must store the rebuilt tables,
        // not the ones from before.
        const DataFilePair saved = LoadDataFiles(folder / "payroll.qdf");
        EXPECT_EQ(saved.setup.EntryCount, static_cast<int>(remaining.size())) << label;
        EXPECT_EQ(saved.reg.CurrentTable, expected.Register().CurrentTable) << label;
        EXPECT_EQ(saved.reg.YtdTable, expected.Register().YtdTable) << label;
        EXPECT_EQ(saved.reg.QuarterTable, expected.Register().QuarterTable) << label;
    }
}

TEST_F(RegisterTest, DeletingEveryEntryLeavesAnEmptyRegister) {
    PostAll(p, {kMarch27, kApril3, kApril10});
    ScriptedPrompt prompt{Answer::Ok};
    ASSERT_TRUE(p.DeleteSelectedRows({1, 2, 3}, prompt));
    EXPECT_EQ(p.EntryCount(), 0);
    ASSERT_EQ(p.Grids().current.Rows(), 6);
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(Row(p.Grids().current, r), std::vector<std::string>(18)) << r;
    EXPECT_EQ(ReadBytes(RegisterFile()).size(), 36u + 152u + 144u + 628u);
    const DataFilePair saved = LoadDataFiles(DataFile());
    EXPECT_EQ(saved.setup.EntryCount, 0);
    // The saved tables must equal those of a register that was never used, not merely have an
    // entry count of zero over old rows.
    EXPECT_EQ(saved.reg.CurrentTable, PayrollRegister{}.CurrentTable);
    EXPECT_EQ(saved.reg.YtdTable, PayrollRegister{}.YtdTable);
    EXPECT_EQ(saved.reg.QuarterTable, PayrollRegister{}.QuarterTable);

    // The emptied register starts again like a new one: no year check, one total row.
    Post(p, {"01/08/99", "40", "0", "01/09/99", "1"});
    EXPECT_EQ(p.EntryCount(), 1);
    EXPECT_EQ(Pick(p.Grids().ytd, 2, {kColDate, kColGross}), (std::vector<std::string>{"1/08/99", "400.00"}));
    EXPECT_EQ(p.Grids().ytd.Rows(), 3);  // the two heading rows and the one total
}

TEST_F(RegisterTest, ADeletionWhoseSaveIsGivenUpSaysSo) {
    PostAll(p, {kMarch27, kApril3});
    EXPECT_FALSE(p.SaveGivenUp());
    const std::string data = ReadBytes(DataFile()), reg = ReadBytes(RegisterFile());
    // A folder in the register file's place refuses the save.
    std::filesystem::rename(RegisterFile(), dir / "moved.qrf");
    // The real register file was moved aside, not deleted, so that its bytes can still be compared
    // at the end.
    std::filesystem::create_directory(RegisterFile());
    // Two questions come in this order: Ok confirms the deletion, then Abort answers the message
    // about the failed save.
    ScriptedPrompt prompt{Answer::Ok, Answer::Abort};
    EXPECT_EQ(p.DeleteSelectedRows({1}, prompt).status, Status::NotSaved);
    EXPECT_EQ(prompt.Texts().back(), "Can't open your file for that type of access.");
    EXPECT_TRUE(p.SaveGivenUp());
    EXPECT_EQ(p.EntryCount(), 1);  // gone from the window, not from the files
    // Only the register file's place was blocked, yet the data file must be unchanged too: a pair
    // with one new and one old file would not agree on the number of entries.
    EXPECT_EQ(ReadBytes(DataFile()), data);
    EXPECT_EQ(ReadBytes(dir / "moved.qrf"), reg);
}

TEST_F(RegisterTest, CancellingTheDeleteQuestionChangesNothing) {
    PostAll(p, {kMarch27, kApril3, kApril10});
    // Taken before the question, so that a deletion begun too early would show in the grids, the
    // tables or the files.
    const auto current = Cells(p.Grids().current), ytd = Cells(p.Grids().ytd), quarter = Cells(p.Grids().quarter);
    const PayrollRegister reg = p.Register();
    const std::string dataBytes = ReadBytes(DataFile()), regBytes = ReadBytes(RegisterFile());

    ScriptedPrompt prompt{Answer::Cancel};
    EXPECT_FALSE(p.DeleteSelectedRows({2}, prompt));
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(p.EntryCount(), 3);
    EXPECT_EQ(Cells(p.Grids().current), current);
    EXPECT_EQ(Cells(p.Grids().ytd), ytd);
    EXPECT_EQ(Cells(p.Grids().quarter), quarter);
    EXPECT_EQ(p.Register(), reg);
    EXPECT_EQ(ReadBytes(DataFile()), dataBytes);
    EXPECT_EQ(ReadBytes(RegisterFile()), regBytes);
}

TEST_F(RegisterTest, DeletingWithoutASelectedEntryOnlyWarns) {
    PostAll(p, {kMarch27});
    // Either nothing is selected, or only rows that hold no entry: row 0 is the headings and row 2
    // is blank while there is a single entry.
    for (const std::vector<int>& selected : {std::vector<int>{}, std::vector<int>{0, 2}}) {
        ScriptedPrompt prompt{Answer::Ok};
        EXPECT_FALSE(p.DeleteSelectedRows(selected, prompt));
        // The list holds this warning alone, so the question about deleting was not asked as well.
        EXPECT_EQ(prompt.Texts(),
                  std::vector<std::string>{"You must select a row before clearing it!  Please try again."});
        EXPECT_EQ(p.EntryCount(), 1);
    }
}

}  // namespace
}  // namespace quillary
