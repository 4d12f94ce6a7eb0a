// Payments recorded by hand: posted as typed, marked manual, totalled, saved and read back;
// the refusals leave the register and the entry count as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/dates.h"
#include "core/format.h"
#include "payroll/manual_entry.h"
#include "payroll/payroll.h"
#include "../core/register_test_support.h"

namespace quillary {
namespace {

using test::ScriptedPrompt;
using test::TempFolder;

// Name, state, filing status, pay period and rate are filled in so that the same payroll can post
// by hand and also run a calculation, as ACalculationAfterAManualEntryDeductsOnlyTheSetUpAmount
// does.
SetupRecord CompleteSetup() {
    SetupRecord s;
    s.Particulars[kEmployeeName] = "Rosa Delgado";
    s.StateName = "Texas";
    s.FederalSingle = true;
    s.PaysWeekly = true;
    s.HourlyRate = Money::FromDollars(10);
    s.UcRate = 0.005;
    s.OtherDeductionAmount = Money::FromDollars(5);
    return s;
}

// Date 01/10/98, Gross 500, SSA 31, Med 7.25, Net 461.75, 40 hours.
ManualEntry January10() {
    // The figures agree with each other: 6.2% of 500 is 31, 1.45% is 7.25, and 500 - 31 - 7.25 =
    // 461.75. Federal, state and the other amounts are left blank, which the first test expects to
    // be posted as 0.00.
    ManualEntry e;
    e.date = "01/10/98";
    e.amounts[kManualGross] = "500";
    e.amounts[kManualSocialSecurity] = "31";
    e.amounts[kManualMedicare] = "7.25";
    e.amounts[kManualNet] = "461.75";
    e.regularHours = "40";
    e.checkNumber = "1044";
    return e;
}

class ManualEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        p.ApplySetupRecord(CompleteSetup());
        // This only names the file. Nothing is written until an entry is posted, and
        // RefusalsPostNothing depends on that when it checks that the file does not exist.
        p.SetDataFilePath(dir / "payroll.qdf");
        p.ShowRegister();
    }
    // Declared before the payroll, so it is destroyed after it: the folder outlives the object
    // that works in it.
    TempFolder dir;
    Payroll p;
};

TEST_F(ManualEntryTest, PostsTheTypedRowAsManualAndItSurvivesAReload) {
    // One answer for one message, the confirmation that the entry was posted.
    ScriptedPrompt prompt{Answer::Ok};
    EXPECT_EQ(PostManualEntry(p, January10(), prompt).status, Status::Done);
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{kManualPostedMessage});
    EXPECT_EQ(p.EntryCount(), 1);
    // Row 1 of this grid is entry 1, while the same entry is CurrentTable[0] in the register read
    // back below.
    const auto& g = p.Grids().current;
    EXPECT_EQ(g.Cell(1, kColDate), "1/10/98");
    EXPECT_EQ(g.Cell(1, kColGross), "500.00");
    EXPECT_EQ(g.Cell(1, kColMedicare), "7.25");
    EXPECT_EQ(g.Cell(1, kColFederal), "0.00");
    EXPECT_EQ(g.Cell(1, kColNet), "461.75");
    EXPECT_EQ(g.Cell(1, kColCheckDate), "6/15/98");  // today, shown as a reload shows it
    // The check number and the entry kind are kept as money like the other columns, so they show
    // two decimals.
    EXPECT_EQ(g.Cell(1, kColCheckNumber), "1044.00");
    EXPECT_EQ(g.Cell(1, kColEntryKind), "1.00");
    EXPECT_TRUE(g.RowBlue(1));
    // In the year-to-date and quarter grids entry 1 stands in row 2, one row lower than in the
    // current grid.
    EXPECT_EQ(p.Grids().ytd.Cell(2, kColGross), "500.00");
    EXPECT_EQ(p.Grids().quarter.Cell(2, kColGross), "500.00");  // first quarter
    EXPECT_EQ(p.Amounts().Gross, Money());  // the working amounts start again from zero

    Payroll reloaded;
    // ReadDataFiles rather than LoadDataFiles: p is still alive, and reading works while another
    // payroll has the pair open.
    reloaded.ReadDataFiles(dir / "payroll.qdf");
    EXPECT_EQ(reloaded.EntryCount(), 1);
    EXPECT_EQ(reloaded.Register().CurrentTable[0][kColEntryKind], Money::FromDollars(1));
    EXPECT_EQ(reloaded.Register().CurrentTable[0][kColNet], ToMoney(461.75));
    EXPECT_EQ(reloaded.Register().CurrentTable[0][kColRegularHours], Money::FromDollars(40));
    // Columns in the quarter table sit one place lower than in CurrentTable, hence the - 1.
    EXPECT_EQ(reloaded.Register().QuarterTable[0][kColGross - 1], Money::FromDollars(500));
    EXPECT_TRUE(reloaded.Grids().current.RowBlue(1));
}

TEST_F(ManualEntryTest, RefusalsPostNothing) {
    struct Case {
        const char* what;
        ManualEntry entry;
        ManualStop why;
        std::string message;
        // The number of the field at fault, or -1 when the refusal is not about one number.
        // Amounts and hours share one numbering, so kManualOvertimeHours fits here too.
        int badField;
    };
    // Most cases spoil one thing in an entry that would otherwise be posted, so the refusal can
    // have only that cause.
    ManualEntry noDate = January10();
    // Spaces alone count as no date, not as an invalid one.
    noDate.date = "  ";
    ManualEntry badDate = January10();
    badDate.date = "13/01/98";
    // Built from nothing instead of from January10: hours without an amount still stop with
    // NoNumbers.
    ManualEntry onlyDate;
    onlyDate.date = "01/10/98";
    onlyDate.regularHours = "40";
    ManualEntry word = January10();
    word.amounts[kManualFederal] = "ten";
    ManualEntry negative = January10();
    // A minus sign gets the same reason and message as a word.
    negative.amounts[kManualState] = "-3";
    ManualEntry badHours = January10();
    badHours.overtimeHours = "2 1/2";
    const std::vector<Case> cases = {
        {"no date", noDate, ManualStop::NoDate, kManualNoDateMessage, -1},
        {"month 13", badDate, ManualStop::InvalidDate, kInvalidDateMessage, -1},
        {"only a date", onlyDate, ManualStop::NoNumbers, kManualNoNumbersMessage, -1},
        {"a word", word, ManualStop::NotANumber, kNumbersOnlyMessage, kManualFederal},
        {"a negative", negative, ManualStop::NotANumber, kNumbersOnlyMessage, kManualState},
        {"hours", badHours, ManualStop::NotANumber, kNumbersOnlyMessage, kManualOvertimeHours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new prompt for each case, so that Texts() holds the message of this refusal alone.
        ScriptedPrompt prompt{Answer::Ok};
        const ManualResult r = PostManualEntry(p, c.entry, prompt);
        EXPECT_EQ(r.status, Status::Refused);
        EXPECT_EQ(r.detail.why, c.why);
        EXPECT_EQ(r.detail.badField, c.badField);
        EXPECT_EQ(prompt.Texts(), std::vector<std::string>{c.message});
        // All cases share one payroll, so an entry posted by mistake would also fail the cases
        // after it.
        EXPECT_EQ(p.EntryCount(), 0);
        EXPECT_EQ(p.Grids().current.Cell(1, kColDate), "");
        EXPECT_FALSE(std::filesystem::exists(dir / "payroll.qdf"));
    }
}

TEST_F(ManualEntryTest, AnotherYearIsRefusedAndTheCountKept) {
    ScriptedPrompt first{Answer::Ok};
    // The 1998 payment has to be in the register first, or the 1999 date below would have no other
    // year to clash with.
    ASSERT_EQ(PostManualEntry(p, January10(), first).status, Status::Done);
    ManualEntry nextYear = January10();
    nextYear.date = "01/08/99";
    ScriptedPrompt prompt{Answer::Ok};
    EXPECT_EQ(PostManualEntry(p, nextYear, prompt).detail.why, ManualStop::OtherYear);
    // An assertion that stops the test, because the next line indexes shown[0].
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_NE(prompt.shown[0].text.find("The year of this transaction is different"), std::string::npos);
    EXPECT_EQ(p.EntryCount(), 1);
    EXPECT_EQ(p.Grids().current.Cell(2, kColDate), "");
}

TEST_F(ManualEntryTest, ThePaymentIsChosenOnlyForAnEntryThatIsPosted) {
    int asked = 0;
    ManualEntry e = January10();
    // The number returned here is posted in place of the "1044" that January10 sets.
    e.choosePayment = [&asked] {
        ++asked;
        return std::string("2001");
    };
    // The copy carries the callback too, and both copies count in the same variable, since it is
    // captured by reference.
    ManualEntry refused = e;
    // Letters O, not zeros, so the amount is not a number.
    refused.amounts[kManualGross] = "5OO";
    ScriptedPrompt prompt{Answer::Ok, Answer::Ok};
    EXPECT_EQ(PostManualEntry(p, refused, prompt).detail.why, ManualStop::NotANumber);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(PostManualEntry(p, e, prompt).status, Status::Done);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(p.Grids().current.Cell(1, kColCheckNumber), "2001.00");
}

TEST_F(ManualEntryTest, ACalculationAfterAManualEntryDeductsOnlyTheSetUpAmount) {
    ManualEntry e = January10();
    // Differs from the 5.00 in the set-up, so a typed deduction carried over into the next
    // calculation would show in row 2.
    e.amounts[kManualOther] = "20";
    ScriptedPrompt prompt{Answer::Ok};
    ASSERT_EQ(PostManualEntry(p, e, prompt).status, Status::Done);
    ScriptedPrompt quiet;
    ASSERT_EQ(p.CalculateWithholding({"01/17/98", "40", "0", "01/18/98", "1045"}, quiet).status, Status::Done);
    EXPECT_EQ(p.Grids().current.Cell(2, kColOther), "5.00");
    EXPECT_EQ(p.Grids().current.Cell(2, kColEntryKind), "0.00");
    EXPECT_FALSE(p.Grids().current.RowBlue(2));
    // 500 typed plus 40 hours at 10 makes 900. Entry 2 is in row 3 here.
    EXPECT_EQ(p.Grids().ytd.Cell(3, kColGross), "900.00");
}

TEST(ManualEntryText, DatesAndNumbersThatMayStandInTheGrid) {
    // An empty date may stand in a cell, although PostManualEntry refuses to post an entry without
    // one.
    for (const char* ok : {"", "01/10/98", "1/10/98", "12/31/98"}) EXPECT_TRUE(IsAcceptableEntryDate(ok)) << ok;
    for (const char* bad : {"13/01/98", "02/30/98", "abc", "__/__/__"}) EXPECT_FALSE(IsAcceptableEntryDate(bad)) << bad;
    for (const char* ok : {"", " ", "0", "12.5", ".75"}) EXPECT_TRUE(IsAcceptableEntryNumber(ok)) << ok;
    // Only plain digits with at most one point pass: no thousands comma, currency sign or minus.
    for (const char* bad : {"x", "1,000", "$5", "-1", "1.2.3"}) EXPECT_FALSE(IsAcceptableEntryNumber(bad)) << bad;
}

}  // namespace
}  // namespace quillary
