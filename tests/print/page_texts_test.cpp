// The pages are written from the typed register: each text a page shows is the text the
// register's grid shows for the same figure, over the sample pair and a few hundred
// generated payments of every kind, and the stub's rate is the one the payment was made at.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/convert.h"
#include "core/dates.h"
#include "core/format.h"
#include "print/page_data.h"
#include "payroll/payroll.h"
#include "../support/household_setup.h"
#include "../support/payroll_test_access.h"

namespace quillary::print {
namespace {

// What a stub showed when it was read off the grids: the row's cells, its year-to-date
// row's cells, and the deduction total of each as the cells' leading numbers.
std::string DeductionsOfCells(const std::array<std::string, kPageColumns>& row) {
    double sum = 0.0;
    for (int c : {kColSocialSecurity, kColMedicare, kColFederal, kColState, kColLocal, kColLocal1, kColUc, kColOther}) {
        sum += LeadingNumber(row[c]);
    }
    std::string text = FormatFixed4(ToMoney(sum));
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

void ExpectPagesShowTheGrids(const Payroll& p) {
    const RegisterGrids grids = p.Grids();
    for (int row = 1; row <= p.EntryCount() + 1; ++row) {
        SCOPED_TRACE("entry " + std::to_string(row));
        const CheckDetails check = CheckDetailsOfRow(p, row);
        const PayStubData stub = GatherPayStub(p, row, check);
        std::array<std::string, kPageColumns> current{}, ytd{};
        for (int c = 0; c < kPageColumns; ++c) current[c] = grids.current.Cell(row, c);
        for (int c = 0; c < kYtdGridColumns; ++c) ytd[c] = grids.ytd.Cell(row + 1, c);
        if (row > p.EntryCount()) current = ytd = {};  // the filler row below the entries
        EXPECT_EQ(stub.current, current);
        EXPECT_EQ(stub.ytd, ytd);
        EXPECT_EQ(stub.periodEnding, current[kColDate]);
        EXPECT_EQ(stub.totalDeductions, DeductionsOfCells(current));
        EXPECT_EQ(stub.ytdTotalDeductions, DeductionsOfCells(ytd));
        const bool cash = CellMoney(current[kColEntryKind]) == Money::FromDollars(kPaidInCash);
        if (cash) {
            EXPECT_EQ(stub.checkNumber, "Cash");
        } else if (row <= p.EntryCount()) {
            const auto number = TryStrictMoney(current[kColCheckNumber]);
            EXPECT_EQ(stub.checkNumber, number ? FormatWhole(*number) : current[kColCheckNumber]);
        }
    }
    for (int q = 1; q <= 4; ++q) {
        const QuarterlyReportData report = GatherQuarterlyReport(p, q);
        for (int c = 0; c < kQuarterGridColumns; ++c) EXPECT_EQ(report.figures[c], grids.quarter.Cell(q + 1, c)) << q;
        const auto first = ParseDate(grids.current.Cell(1, kColDate));
        EXPECT_EQ(report.year, first ? std::optional<int>(CivilFromSerial(*first).year) : std::nullopt);
    }
}

TEST(PageTexts, TheSamplePairsPagesShowItsGridsAndTheSetUpRate) {
    // The sample pair is made beside the programs when the build makes them.
    if (!std::filesystem::exists("SampleFile.qdf")) GTEST_SKIP() << "no SampleFile.qdf in the build folder";
    Payroll p;
    p.ReadDataFiles("SampleFile.qdf");
    ASSERT_GT(p.EntryCount(), 40);
    ExpectPagesShowTheGrids(p);
    // Every week was paid at the set-up's rate, overtime at one and a half.
    for (int row = 1; row <= p.EntryCount(); ++row) {
        EXPECT_EQ(GatherPayStub(p, row, CheckDetailsOfRow(p, row)).rate, FormatDollars(p.Setup().HourlyRate)) << row;
    }
}

TEST(PageTexts, GeneratedPaymentsOfEveryKindShowTheirGridsAndTheirOwnRate) {
    Payroll p;
    p.ApplySetupRecord(test_support::WeeklyTexasSetup());
    p.ShowRegister();
    std::mt19937 random(1998);
    auto cents = [&](int low, int high) {
        return Money::FromCents(std::uniform_int_distribution<int>(low, high)(random));
    };
    std::vector<std::int64_t> rates;
    for (int i = 0; i < 300; ++i) {
        PayrollTestAccess::Row row;
        row.payPeriod = FormatDateLong(35797 + 7 * (i % 52));
        const int kind = i % 7 == 3 ? kPaidInCash : i % 11 == 5 ? kManualEntry : kPaidByCheck;
        row.paymentKind = kind == kPaidInCash ? kPaidByCheck : kind;
        row.entry.cash = kind == kPaidInCash;
        row.entry.checkNumber = row.entry.cash ? "Cash" : i % 13 == 0 ? "" : std::to_string(1000 + i);
        row.checkDate = i % 5 == 0 ? "__/__/__" : FormatDateLong(35798 + 7 * (i % 52));
        // Quarter hours, some weeks with overtime, some without hours at all.
        const int regularQuarters = i % 17 == 0 ? 0 : std::uniform_int_distribution<int>(8, 200)(random);
        const int overtimeQuarters = i % 4 == 0 ? std::uniform_int_distribution<int>(1, 40)(random) : 0;
        row.regularHours = static_cast<float>(regularQuarters) / 4.0f;
        row.overtimeHours = static_cast<float>(overtimeQuarters) / 4.0f;
        const std::int64_t rateCents = std::uniform_int_distribution<int>(515, 4000)(random);
        const double weighted = row.regularHours + 1.5 * row.overtimeHours;
        rates.push_back(weighted >= 2.0 ? rateCents : 0);  // fewer hours can round the rate by a cent
        PayPeriodAmounts& a = row.amounts;
        a.Gross = weighted > 0 ? RoundToCents(ToMoney(static_cast<double>(rateCents) / 100.0 * weighted)) : cents(100, 90000);
        a.SocialSecurity = cents(0, 5000);
        a.Medicare = cents(0, 1500);
        a.FederalTax = i % 9 == 0 ? cents(-3000, -1) : cents(0, 8000);  // a refund now and then
        a.StateTax = cents(0, 3000);
        a.LocalTax = cents(0, 900);
        a.UcTax = cents(0, 300);
        a.EicPayment = i % 6 == 0 ? cents(1, 2000) : Money();
        a.OtherDeduction = i % 8 == 0 ? cents(0, 5000) : Money();
        a.NetPay = a.Gross - a.SocialSecurity - a.Medicare - a.FederalTax - a.StateTax - a.LocalTax - a.UcTax -
                   a.OtherDeduction + a.EicPayment;
        PayrollTestAccess::AddRow(p, row);
    }
    ExpectPagesShowTheGrids(p);
    for (int entry = 1; entry <= p.EntryCount(); ++entry) {
        const PayStubData stub = GatherPayStub(p, entry, CheckDetailsOfRow(p, entry));
        const std::int64_t rate = rates[static_cast<std::size_t>(entry - 1)];
        const Money hours = p.Register().CurrentTable[static_cast<std::size_t>(entry - 1)][kColRegularHours] +
                            p.Register().CurrentTable[static_cast<std::size_t>(entry - 1)][kColOvertimeHours];
        if (rate > 0) {
            EXPECT_EQ(stub.rate, FormatDollars(Money::FromCents(rate))) << entry;
        } else if (hours.IsZero()) {
            EXPECT_EQ(stub.rate, "") << entry;
        }
    }
}

}  // namespace
}  // namespace quillary::print
