#include "withholding/oregon_ri_sc_utah.h"

#include <gtest/gtest.h>

#include <span>

#include "state_test_support.h"

namespace quillary {
namespace {

using namespace state_test;

enum class Status { Single, Married };

SetupRecord MakeSetup(const char* state, Pay pay, Status status, int allowances) {
    return StateSetup(state, pay, allowances, status == Status::Single, status == Status::Married);
}

struct Case {
    const char* name;
    Pay pay;
    Status status;
    int allowances;
    double gross;
    double federalTax;
    double taxable;
    double tax;
};

void RunCases(const char* state, StateFormula formula, std::span<const Case> cases) {
    const StateOptions options;
    for (const auto& c : cases) {
        const SetupRecord setup = MakeSetup(state, c.pay, c.status, c.allowances);
        const CalcContext ctx = RunFormula(formula, setup, options, ToMoney(c.gross), ToMoney(c.federalTax));
        ExpectTaxableAndTax(ctx, ToMoney(c.taxable), ToMoney(c.tax), std::string(state) + ": " + c.name);
    }
}

TEST(Oregon, PerPeriodFormula) {
    const Case cases[] = {
        // 360 in the lower weekly table: 8 + 0.09 x 229 = 28.61, less the credit 1.75.
        {"single, one allowance", Pay::Weekly, Status::Single, 1, 400, 40, 360, 26.86},
        // The federal deduction stops at 58 a week: 342 -> 8 + 0.09 x 211 - 1.75.
        {"weekly federal tax capped", Pay::Weekly, Status::Single, 1, 400, 70, 342, 25.24},
        // 100 is under the biweekly cap of 115 and is deducted in full: 700 -> 54.42 - 3.50.
        {"biweekly federal tax below its cap", Pay::Biweekly, Status::Single, 1, 800, 100, 700, 50.92},
        // Capped at 115: 685 -> 15 + 0.09 x 423 = 53.07, less 3.50.
        {"biweekly federal tax capped", Pay::Biweekly, Status::Single, 1, 800, 130, 685, 49.57},
        // Four allowances move a single employee to the upper table: 14 + 0.09 x 110 - 7.
        {"single, four allowances", Pay::Weekly, Status::Single, 4, 400, 40, 360, 16.90},
        // Three allowances stay in the lower table: 28.61 - 5.25.
        {"single, three allowances", Pay::Weekly, Status::Single, 3, 400, 40, 360, 23.36},
        // Married always uses the upper table: 27 + 0.09 x 200 - 3.50.
        {"married, biweekly", Pay::Biweekly, Status::Married, 1, 800, 100, 700, 41.50},
        // A bound belongs to the lower row: 131 -> 0.07 x 110 = 7.70.
        {"at the lower table's top bound", Pay::Weekly, Status::Single, 0, 131, 0, 131, 7.70},
        // Row 0 has no rate, so the credit alone leaves a negative result.
        {"very small wage", Pay::Weekly, Status::Single, 1, 20, 0, 20, -1.75},
        // No table row for a negative amount, the credit is still taken.
        {"federal tax above the wage", Pay::Weekly, Status::Single, 2, 30, 40, -10, -3.50},
    };
    RunCases("Oregon", &CalculateOregonTax, cases);
}

TEST(Oregon, NegativeResultIsWithheldAsZero) {
    const StateOptions options;
    const SetupRecord setup = MakeSetup("Oregon", Pay::Weekly, Status::Single, 1);
    const CalcContext ctx = RunFormula(&CalculateStateTax, setup, options, ToMoney(20));
    EXPECT_EQ(ctx.StateTaxable, ToMoney(20));
    EXPECT_EQ(ctx.amounts.StateTax, Money());
}

TEST(RhodeIsland, PerPeriodFormula) {
    const Case cases[] = {
        // 500 - 51.92 = 448.08: 0.041 x 397.08.
        {"single, one allowance", Pay::Weekly, Status::Single, 1, 500, 0, 448.08, 16.2803},
        // The married table starts at 124: 0.041 x 324.08.
        {"married, one allowance", Pay::Weekly, Status::Married, 1, 500, 0, 448.08, 13.2873},
        // 1500 - 207.70 = 1292.30: 37.77 + 0.076 x 257.30.
        {"single biweekly, two allowances", Pay::Biweekly, Status::Single, 2, 1500, 0, 1292.30, 57.3248},
        // 2000 - 103.85 = 1896.15: 62.78 + 0.076 x 98.15.
        {"married biweekly, one allowance", Pay::Biweekly, Status::Married, 1, 2000, 0, 1896.15, 70.2394},
        // Top row: 460.56 + 0.107 x 615.
        {"single, top bracket", Pay::Weekly, Status::Single, 0, 6000, 0, 6000, 526.365},
        // The allowances exceed the wage: no row, no tax.
        {"allowances above the wage", Pay::Weekly, Status::Single, 3, 100, 0, -55.76, 0},
    };
    RunCases("Rhode Island", &CalculateRhodeIslandTax, cases);
}

TEST(SouthCarolina, AnnualFormula) {
    const Case cases[] = {
        // 26000 - (2300 + 2600) = 21100: 400 + 0.07 x 11100 = 1177, / 52.
        {"one allowance", Pay::Weekly, Status::Single, 1, 500, 0, 21100, 22.6346},
        // No allowances, no standard deduction: 26000 -> 1520, / 52.
        {"no allowances", Pay::Weekly, Status::Single, 0, 500, 0, 26000, 29.2308},
        // Deduction 1040 under its cap: 10400 - 3340 = 7060 -> 180 + 0.05 x 1060 = 233.
        {"deduction below its cap", Pay::Weekly, Status::Married, 1, 200, 0, 7060, 4.4808},
        // 26000 - (4600 + 2600) = 18800 -> 1016, / 26.
        {"biweekly, two allowances", Pay::Biweekly, Status::Married, 2, 1000, 0, 18800, 39.0769},
        // 32500 - (29900 + 2600) = 0.
        {"taxable exactly zero", Pay::Weekly, Status::Single, 13, 625, 0, 0, 0},
        // 15 x 2300 = 34500 does not fit 16 bits: 52000 - (34500 + 2600) = 14900 -> 743.
        {"many allowances", Pay::Weekly, Status::Single, 15, 1000, 0, 14900, 14.2885},
        // 2080 - (4600 + 208): no row, no tax.
        {"allowances above the wage", Pay::Weekly, Status::Single, 2, 40, 0, -2728, 0},
    };
    RunCases("South Carolina", &CalculateSouthCarolinaTax, cases);
}

TEST(Utah, PerPeriodFormula) {
    const Case cases[] = {
        // 500 - 38 = 462: 3 + 0.065 x 361 = 26.465, rounded to 26.
        {"single, one allowance", Pay::Weekly, Status::Single, 1, 500, 0, 462, 26},
        // Married weekly: 6 + 0.065 x 289 = 24.785 -> 25.
        {"married, one allowance", Pay::Weekly, Status::Married, 1, 500, 0, 462, 25},
        // 3 + 0.065 x 300 = 22.50: a half dollar goes up.
        {"half dollar rounds away from zero", Pay::Weekly, Status::Single, 1, 439, 0, 401, 23},
        // 600 - 152 = 448: 6 + 0.065 x 246 = 21.99 -> 22.
        {"single biweekly, two allowances", Pay::Biweekly, Status::Single, 2, 600, 0, 448, 22},
        // 1000 - 76 = 924: 11 + 0.065 x 578 = 48.57 -> 49.
        {"married biweekly, one allowance", Pay::Biweekly, Status::Married, 1, 1000, 0, 924, 49},
        // 1000 x 38 needs more than 16 bits; the taxable amount is simply negative.
        {"many allowances", Pay::Weekly, Status::Single, 1000, 500, 0, -37500, 0},
    };
    RunCases("Utah", &CalculateUtahTax, cases);
}

TEST(OregonRiScUtah, DispatchedByStoredName) {
    const StateFormulaRegistry& r = StandardStateFormulas();
    EXPECT_EQ(r.Find("Oregon"), &CalculateOregonTax);
    EXPECT_EQ(r.Find("Rhode Island"), &CalculateRhodeIslandTax);
    EXPECT_EQ(r.Find("South Carolina"), &CalculateSouthCarolinaTax);
    EXPECT_EQ(r.Find("Utah"), &CalculateUtahTax);
}

}  // namespace
}  // namespace quillary
