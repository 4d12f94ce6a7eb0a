// The payments as they leave the program: one record per posted entry with the register's
// own figures, read back from each format and compared with the typed register and the
// year-end summary.
#include "payroll/payment_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/convert.h"
#include "core/csv.h"
#include "core/dates.h"
#include "core/format.h"
#include "payroll/gross_up.h"
#include "payroll/manual_entry.h"
#include "payroll/payroll.h"
#include "payroll/year_end.h"
#include "../core/register_test_support.h"
#include "../support/household_setup.h"
#include "../support/payroll_test_access.h"

namespace quillary {
namespace {

using test::ScriptedPrompt;
using test::TempFolder;

// RFC 4180 read back: quoted fields, doubled quotes, CR LF records.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    // Walks the text once, character by character. A comma outside quotes ends a field, CR LF
    // outside quotes ends a record, and inside quotes both are ordinary text. For example, "a,b",c
    // followed by CR LF gives one record of two fields: a,b and c.
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote is tested before the closing one; it adds a single quote and skips
            // the second, so the field stays open.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
            // Steps over the line feed of the pair.
            ++i;
        } else {
            // Fails the test but keeps the character, so the fields still show what was read.
            EXPECT_NE(c, '\n') << "a bare line feed outside quotes";
            field += c;
        }
    }
    // Text after the last CR LF would not be in the result, so it is reported here.
    EXPECT_TRUE(field.empty() && record.empty()) << "the last record is not ended";
    return records;
}

// Text that is not a strict amount fails the test and then counts as zero, so the comparisons
// after it still run.
Money Cents(const std::string& text) {
    const auto m = TryStrictMoney(text);
    EXPECT_TRUE(m.has_value()) << "not an amount: \"" << text << "\"";
    return m.value_or(Money());
}

// A Maryland household (Montgomery County), weekly at 11.50, with every kind of payment:
// by check, in cash, one with overtime, one at an agreed rate, one recorded by hand, and
// one posted and deleted again.
class PaymentExportTest : public ::testing::Test {
protected:
    // The order of posting fixes the entry numbers the tests use. The fourth payment is deleted
    // before the last two are posted, so the April payment becomes entry 4 and the manual one
    // entry 5.
    void SetUp() override {
        SetupRecord s = test_support::WeeklyTexasSetup();
        s.StateName = "Maryland";
        s.HourlyRate = Money::FromCents(1150);
        s.WithholdFederal = true;
        s.WithholdState = true;
        s.Particulars[kEmployeeName] = employeeName;
        p.ApplySetupRecord(s);
        ChangeOptions(p, [](StateOptions& o) {
            // The county gives the local tax column its name in the exports.
            o.MD_Residency = "Montgomery County";
            o.MD_Exemptions = 1;
        });
        p.SetDataFilePath(dir.Path() / "house.qdf");
        p.ShowRegister();
        Post({"01/02/98", "40", "0", "01/03/98", "101"});
        // "Cash" stands where the check number would be; the export gives this payment the cash
        // kind and no number.
        Post({"01/09/98", "40", "0", "", "Cash", true});
        // 38 + 4 x 1.5 = 44 hours' pay at 11.50, a gross of 506.00.
        Post({"01/16/98", "38", "4", "01/17/98", "102"});
        Post({"01/23/98", "40", "0", "", "103"});  // deleted below
        ScriptedPrompt ok{Answer::Ok};
        ASSERT_TRUE(p.DeleteSelectedRows({4}, ok));
        ScriptedPrompt quiet;
        // 40 hours at 13.61 make 544.40. The rate holds for this payment only; the first test
        // checks that the set-up still says 11.50.
        ASSERT_EQ(CalculateWithholdingAtRate(p, {"04/03/98", "40", "0", "", "104"}, Money::FromCents(1361), false,
                                             quiet).status,
                  Status::Done);
        ManualEntry manual;
        manual.date = "07/10/98";
        manual.amounts[kManualGross] = "100.00";
        manual.amounts[kManualSocialSecurity] = "6.20";
        manual.amounts[kManualMedicare] = "1.45";
        manual.amounts[kManualLocal] = "0.30";
        manual.amounts[kManualNet] = "92.04";  // a cent off what the figures give
        manual.checkNumber = "105";
        ScriptedPrompt posted{Answer::Ok};
        ASSERT_EQ(PostManualEntry(p, manual, posted).status, Status::Done);
        // Built once, after the last change to the register, so the tests can compare it with p
        // directly.
        exported = BuildPaymentExport(p.Setup(), p.Register(), p.Options());
    }
    void Post(const PaymentEntry& e) {
        ScriptedPrompt quiet;
        ASSERT_EQ(p.CalculateWithholding(e, quiet).status, Status::Done) << e.payPeriod;
    }
    // Entries count from 1, the table's rows from 0. The figures can be finer than a cent, so
    // callers round them before comparing with an export.
    const Money& Typed(int entry, int column) const {
        return p.Register().CurrentTable[static_cast<std::size_t>(entry - 1)][column];
    }

    // Holds characters that mean something in one format or another: a leading = in a spreadsheet,
    // quotes and a comma in CSV, quotes in JSON, and a semicolon in the journal.
    std::string employeeName = "=HYPERLINK(\"http://x\",\"Rosa\"); @Delgado";
    TempFolder dir;
    Payroll p;
    PaymentExport exported;
};

TEST_F(PaymentExportTest, OneRecordPerPostedEntryWithItsKindAndRate) {
    ASSERT_EQ(p.EntryCount(), 5);
    // The sizes stop the test when wrong, because the code below indexes these lists.
    ASSERT_EQ(exported.payments.size(), 5u);
    ASSERT_EQ(exported.locals.size(), 1u);
    EXPECT_EQ(exported.locals[0].name, "Montgomery County");
    const struct {
        PaymentKindName kind;
        const char* payPeriod;
        std::optional<long long> check;
        const char* rate;
    } expected[] = {
        {PaymentKindName::Check, "1998-01-02", 101, "11.50"},
        {PaymentKindName::Cash, "1998-01-09", std::nullopt, "11.50"},
        {PaymentKindName::Check, "1998-01-16", 102, "11.50"},  // 38 + 1.5 x 4 hours
        {PaymentKindName::Check, "1998-04-03", 104, "13.61"},  // the agreed rate, not the set-up's
        {PaymentKindName::Manual, "1998-07-10", 105, ""},       // no hours, no rate
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const PaymentRecord& r = exported.payments[static_cast<std::size_t>(i)];
        // Numbers run on without a gap where the deleted payment was.
        EXPECT_EQ(r.entry, i + 1);
        EXPECT_EQ(r.kind, expected[i].kind);
        EXPECT_EQ(IsoDate(r.payPeriod), expected[i].payPeriod);
        EXPECT_EQ(r.checkNumber, expected[i].check);
        // A payment without a rate is compared as empty text, which differs from a rate of 0.00.
        EXPECT_EQ(r.rate ? FormatTotal(*r.rate) : "", expected[i].rate);
        // The export rounds each figure on its own, so a payment's columns may miss its net by a
        // cent. The QIF test follows that difference to the rounding account.
        for (int c : kExportedMoneyColumns) EXPECT_EQ(r.amounts[c], RoundToCents(Typed(i + 1, c))) << c;
        EXPECT_EQ(r.amounts[kColNet], RoundToCents(Typed(i + 1, kColNet)));
    }
    EXPECT_EQ(IsoDate(*exported.payments[0].checkDate), "1998-01-03");
    EXPECT_EQ(p.Setup().HourlyRate, Money::FromCents(1150));
}

TEST(PaymentRate, GrossOverHoursWithOvertimeAtOneAndAHalfToTheCent) {
    // Overtime hours count one and a half times: 506 / (38 + 6) = 11.50, and 10 / (2 x 1.5) =
    // 3.33. No hours give no rate, while no gross over 8 hours is a rate of 0.00. A negative gross
    // keeps its sign.
    const struct {
        double gross, regular, overtime;
        const char* rate;
    } cases[] = {
        {544.40, 40, 0, "13.61"}, {460.00, 40, 0, "11.50"},  {506.00, 38, 4, "11.50"},
        {100.00, 3, 0, "33.33"},  {200.00, 3, 0, "66.67"},   {10.00, 0, 2, "3.33"},
        {-50.00, 4, 0, "-12.50"}, {100.00, 0, 0, ""},        {0.00, 8, 0, "0.00"},
    };
    for (const auto& c : cases) {
        const auto rate = PaymentRate(ToMoney(c.gross), ToMoney(c.regular), ToMoney(c.overtime));
        EXPECT_EQ(rate ? FormatTotal(*rate) : "", c.rate) << c.gross << " / " << c.regular << " + " << c.overtime;
    }
}

TEST_F(PaymentExportTest, CsvReadsBackToTheRegisterAndTheYearEndTotals) {
    const auto records = ReadCsv(PaymentsCsv(exported));
    // The heading, five payments, four quarters and the year. The rows below are reached by
    // position, so a wrong count ends the test here.
    ASSERT_EQ(records.size(), 1u + 5u + 4u + 1u);
    const std::vector<std::string> header = records[0];
    const std::vector<std::string> expectedHeader = {
        "Entry", "Employee", "Kind", "Pay period", "Check date", "Check number", "Regular hours", "Overtime hours", "Rate",
        "Gross", "Social Security", "Medicare", "Federal income tax", "State income tax", "Montgomery County", "UC",
        "Advance EIC", "Other deduction", "Net pay"};
    EXPECT_EQ(header, expectedHeader);
    // Finds a column by its heading, so the checks below do not depend on the order of the
    // columns.
    std::map<std::string, int> columnOf;
    for (std::size_t i = 0; i < header.size(); ++i) columnOf[header[i]] = static_cast<int>(i);
    // Pairs each money heading with its register column. The county's name stands for the local
    // tax.
    const std::pair<const char*, int> money[] = {
        {"Gross", kColGross}, {"Social Security", kColSocialSecurity}, {"Medicare", kColMedicare},
        {"Federal income tax", kColFederal}, {"State income tax", kColState}, {"Montgomery County", kColLocal},
        {"UC", kColUc}, {"Advance EIC", kColEic}, {"Other deduction", kColOther}, {"Net pay", kColNet}};
    for (int e = 1; e <= 5; ++e) {
        // The heading is record 0, so entry e is record e.
        const auto& r = records[static_cast<std::size_t>(e)];
        ASSERT_EQ(r.size(), header.size());
        EXPECT_EQ(r[0], std::to_string(e));
        EXPECT_EQ(r[1], "'" + employeeName);  // whole, behind the apostrophe that keeps it text

        for (auto [name, column] : money) EXPECT_EQ(Cents(r[columnOf[name]]), RoundToCents(Typed(e, column))) << name;
        EXPECT_EQ(Cents(r[columnOf["Regular hours"]]), RoundToCents(Typed(e, kColRegularHours)));
    }
    EXPECT_EQ(records[3][columnOf["Overtime hours"]], "4.00");
    EXPECT_EQ(records[2][columnOf["Kind"]], "cash");
    // Cash has no check number, and the field is empty instead of zero.
    EXPECT_EQ(records[2][columnOf["Check number"]], "");
    EXPECT_EQ(records[5][columnOf["Kind"]], "manual");
    EXPECT_EQ(records[5][columnOf["Rate"]], "");
    EXPECT_EQ(records[1][columnOf["Check date"]], "1998-01-03");

    // The quarters hold only money, and the year adds up as the year-end summary does.
    const YearEndSummary summary = BuildYearEndSummary(p.Setup(), p.Register(), p.Options());
    const auto& year = records.back();
    EXPECT_EQ(year[2], "year total");
    // In the year's row the columns before the gross are empty, except the third, which holds the
    // label.
    for (int i = 0; i < columnOf["Gross"]; ++i) {
        if (i != 2) {
            EXPECT_EQ(year[static_cast<std::size_t>(i)], "") << i;
        }
    }
    for (auto [name, column] : money) {
        EXPECT_EQ(Cents(year[columnOf[name]]), summary.totals.entries[column]) << name;
        Money quarters;
        // The quarters are records 6 to 9, after the heading and the five entries. They are
        // checked twice: their sum against the year, then each against the summary's own quarter.
        for (int q = 0; q < 4; ++q) quarters += Cents(records[6 + static_cast<std::size_t>(q)][columnOf[name]]);
        EXPECT_EQ(quarters, summary.totals.entries[column]) << name;
        for (int q = 0; q < 4; ++q) {
            EXPECT_EQ(Cents(records[6 + static_cast<std::size_t>(q)][columnOf[name]]),
                      summary.totals.entryQuarters[q][column]);
        }
    }
    // With a single county, the whole local column belongs to it and must equal the local tax on
    // the W-2.
    EXPECT_EQ(Cents(year[columnOf["Montgomery County"]]), summary.w2.locals.at(0).tax);
}

TEST_F(PaymentExportTest, JsonHoldsTheSameRowsAsDecimalStrings) {
    const std::string json = PaymentsJson(exported);
    // Every amount a string with two decimals; the hostile name escaped.
    EXPECT_NE(json.find("\"employee\": \"=HYPERLINK(\\\"http://x\\\",\\\"Rosa\\\"); @Delgado\""), std::string::npos);
    EXPECT_NE(json.find("\"rate\": \"13.61\""), std::string::npos);
    // The manual payment from its check number to its net. Zero hours are written as "0.00", but
    // the missing rate is null, where the CSV leaves the field empty. The county's name is used as
    // a key among the fixed ones.
    EXPECT_NE(json.find("\"checkNumber\": \"105\", \"regularHours\": \"0.00\", \"overtimeHours\": \"0.00\", "
                        "\"rate\": null, \"amounts\": {\"gross\": \"100.00\", \"socialSecurity\": \"6.20\", "
                        "\"medicare\": \"1.45\", \"federal\": \"0.00\", \"state\": \"0.00\", "
                        "\"Montgomery County\": \"0.30\", \"uc\": \"0.00\", \"advanceEic\": \"0.00\", "
                        "\"other\": \"0.00\", \"net\": \"92.04\"}}"),
              std::string::npos)
        << json;
    const YearEndSummary summary = BuildYearEndSummary(p.Setup(), p.Register(), p.Options());
    // The text is built from the summary, so the JSON total must match it to the last digit.
    EXPECT_NE(json.find("\"yearTotals\": {\"gross\": \"" + FormatTotal(summary.totals.entries[kColGross]) + "\""),
              std::string::npos);
}

TEST_F(PaymentExportTest, HostileEmployeeNameStaysTextInEveryFormat) {
    const auto records = ReadCsv(PaymentsCsv(exported));
    // Goes through the heading and total rows as well as the payments.
    for (const auto& r : records) {
        for (const std::string& field : r) {
            // No field a spreadsheet would run as a formula.
            EXPECT_TRUE(field.empty() || std::string("=+@\t\r").find(field.front()) == std::string::npos) << field;
        }
    }
    // The journal and the QIF keep each payment's name on its own line; in the journal
    // the name's ";" would start a comment, so it is left out, and the description
    // starts with a word of ours.
    const std::string ledger = PaymentsLedger(exported, {});
    const std::string qif = PaymentsQif(exported, {});
    int named = 0;
    std::istringstream lines(ledger);
    for (std::string line; std::getline(lines, line);) {
        // Comment lines start with a semicolon and are passed over, even if they hold the name. A
        // blank line fails the first test, so front() is not called on it.
        if (line.find("HYPERLINK") == std::string::npos || line.front() == ';') continue;
        ++named;
        // The one semicolon allowed is the one that opens the comment after the description; a
        // second would have come from the name.
        EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 1) << line;
        EXPECT_NE(line.find(" Wages of =HYPERLINK(\"http://x\",\"Rosa\") @Delgado  ; "), std::string::npos) << line;
    }
    // Shows that the loop really met one line for each payment, since the checks inside it run
    // only on lines it finds.
    EXPECT_EQ(named, 5);
    // In the QIF the name keeps its semicolon, unlike in the journal.
    EXPECT_NE(qif.find("\nP=HYPERLINK(\"http://x\",\"Rosa\"); @Delgado, wages\n"), std::string::npos) << qif;
}

// QIF read back: every transaction's splits add up to its amount, the bank's to what
// left it, and each category's sum to the year-end figure.
TEST_F(PaymentExportTest, QifTransactionsBalanceToTheCent) {
    const std::string qif = PaymentsQif(exported, {});
    std::istringstream in(qif);
    // Adds up over all transactions, while total and splits below start again with each one.
    std::map<std::string, Money> byTarget;
    std::vector<std::string> sections;
    Money total, splits;
    int transactions = 0;
    bool inAccount = false, inTransaction = false;
    for (std::string line; std::getline(in, line);) {
        // Stops at an empty line, because the next statement reads its first character.
        ASSERT_FALSE(line.empty());
        const char code = line[0];
        const std::string value = line.substr(1);
        if (line == "!Account") {
            inAccount = true;  // the account's name and type, up to its "^"
        } else if (inAccount) {
            // Comes before the test for 'T': inside an account block that letter gives the
            // account's type, and it would otherwise be read as an amount.
            inAccount = code != '^';
        } else if (line.rfind("!Type:", 0) == 0) {
            // The value has lost its first character, so "!Type:Bank" is kept as "Type:Bank".
            sections.push_back(value);
        } else if (code == 'T') {
            total = Cents(value);
            splits = Money();
            inTransaction = true;
        } else if (code == 'S') {
            std::string amount;
            // A split takes two lines, the target and then its amount with a dollar sign, so the
            // second is read here and not by the loop.
            ASSERT_TRUE(std::getline(in, amount));
            ASSERT_EQ(amount[0], '$');
            splits += Cents(amount.substr(1));
            byTarget[value] += Cents(amount.substr(1));
        } else if (code == '^' && inTransaction) {
            // The caret ends the transaction, the first moment at which its splits are complete.
            EXPECT_EQ(splits, total) << "transaction " << transactions + 1;
            ++transactions;
            inTransaction = false;
        }
    }
    EXPECT_EQ(transactions, 5);
    // Payments are grouped by the account they leave, the bank first, so the cash payment does not
    // split the checks into two sections.
    EXPECT_EQ(sections, (std::vector<std::string>{"Type:Bank", "Type:Cash"}));
    const YearEndSummary summary = BuildYearEndSummary(p.Setup(), p.Register(), p.Options());
    const BookAccounts a;
    // Wages are money going out and so negative. The taxes withheld go to accounts in square
    // brackets, QIF's sign for a transfer, and are positive.
    EXPECT_EQ(byTarget["Household:Wages"], -summary.totals.entries[kColGross]);
    EXPECT_EQ(byTarget["[" + a.socialSecurity + "]"], summary.totals.entries[kColSocialSecurity]);
    EXPECT_EQ(byTarget["[" + a.local + ":Montgomery County]"], summary.w2.locals.at(0).tax);
    // Where a payment's cents do not add up to its net (each figure rounded on its own, or
    // a manual entry's 92.05 paid as 92.04), the difference goes to the rounding account.
    Money unbalanced;
    for (int e = 1; e <= 5; ++e) {
        // What a payment's rounded figures leave over: gross plus advance EIC, less the net and
        // the deductions taken off below. The manual entry gives 100.00 - 92.04 - 7.95 = 0.01.
        unbalanced += RoundToCents(Typed(e, kColGross)) + RoundToCents(Typed(e, kColEic)) - RoundToCents(Typed(e, kColNet));
        for (int c : {kColSocialSecurity, kColMedicare, kColFederal, kColState, kColLocal, kColLocal1, kColUc, kColOther}) {
            unbalanced -= RoundToCents(Typed(e, c));
        }
    }
    EXPECT_GE(unbalanced, Money::FromCents(1));
    // The account takes the sum of all the differences, so each transaction can balance while the
    // wages and taxes keep the register's figures.
    EXPECT_EQ(byTarget["Household:Rounding"], unbalanced);
}

TEST_F(PaymentExportTest, JournalSplitsBalanceAndUseTheChosenAccounts) {
    BookAccounts a;
    // Only the bank is changed; the other accounts keep their defaults, which the cash payment
    // below relies on.
    ASSERT_TRUE(SetBookAccount(a, "bank", "Assets:Bank:Household checking"));
    // An unknown account key returns false, whereas a known key with an unusable name throws.
    EXPECT_FALSE(SetBookAccount(a, "savings", "Assets:Savings"));
    // Names that would not read back as one account: empty, with two blanks in a row, a semicolon,
    // brackets or a line break, or with nothing before the first colon.
    for (const char* bad : {"", "Assets:Two  blanks", "Assets;Comment", "Assets:[x]", "Assets:\nNew", ":Assets"}) {
        EXPECT_THROW(SetBookAccount(a, "cash", bad), std::invalid_argument) << bad;
    }
    for (const PaymentRecord& r : exported.payments) {
        Money sum;
        for (const BookSplit& s : PaymentSplits(exported, r, a)) sum += s.amount;
        // Double entry: what goes to wages, taxes and rounding is matched by what leaves the bank
        // or the cash account.
        EXPECT_TRUE(sum.IsZero()) << r.entry;
        // The last split is the one the money leaves from, with the net as a negative amount.
        const BookSplit last = PaymentSplits(exported, r, a).back();
        EXPECT_EQ(last.account, r.kind == PaymentKindName::Cash ? a.cash : std::string("Assets:Bank:Household checking"));
        EXPECT_EQ(last.amount, -r.amounts[kColNet]);
    }
    const std::string ledger = PaymentsLedger(exported, a);
    EXPECT_NE(ledger.find("account Assets:Bank:Household checking\n"), std::string::npos);
    // The check number stands in brackets between the date and the description.
    EXPECT_NE(ledger.find("1998-01-02 (101) "), std::string::npos) << ledger;
}

TEST(PaymentExport, AnEmptyRegisterGivesHeadingsAndZeroTotals) {
    const PaymentExport e = BuildPaymentExport(test_support::WeeklyTexasSetup(), PayrollRegister{}, StateOptions{});
    EXPECT_TRUE(e.payments.empty());
    EXPECT_TRUE(e.locals.empty());
    const auto records = ReadCsv(PaymentsCsv(e));
    // The heading, four quarters and the year: the totals are written even when there are no
    // payments.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records.back()[2], "year total");
    // Column 9 is the gross, which stands before the local tax columns and so keeps its place
    // without a county.
    EXPECT_EQ(records.back()[9], "0.00");
    // With no payments the QIF has no account or section headings either, while the JSON keeps an
    // empty list.
    EXPECT_EQ(PaymentsQif(e, {}), "");
    EXPECT_NE(PaymentsJson(e).find("\"payments\": [],"), std::string::npos);
}

}  // namespace
}  // namespace quillary
