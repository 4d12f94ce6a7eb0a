/*
 * Runs the withholding formulas of three states on tables of pay cases and compares the state
 * taxable wage and the tax with amounts worked out by hand. A case goes through the same steps: a
 * set-up record and state options are built from its fields, the formula runs on one period's
 * gross, and the context it leaves is compared to the ten-thousandth. Virginia and Wisconsin are
 * checked on annual wages with the tax brought back to the pay period, West Virginia on the
 * period's own wage. Two further tests cover the error for an unreadable allowance count and the
 * lookup of the formulas by state name.
 */
#include "withholding/virginia_wisconsin_west_virginia.h"

#include <gtest/gtest.h>

#include "state_test_support.h"

namespace quillary {
namespace {

using namespace state_test;

// Married is the negation of single, so exactly one of the two federal status flags is set.
SetupRecord MakeSetup(const char* state, Pay pay, bool single, int allowances) {
    return StateSetup(state, pay, allowances, single, !single);
}

struct VirginiaCase {
    const char* name;
    Pay pay;
    // Kept as text because the cases cover how the formula reads it: empty or wordy text counts as
    // no exemption, " 2 kids" as 2.
    const char* exemptions;
    double gross;
    double taxable;  // annual
    double tax;      // per period
};

TEST(Virginia, AnnualFormula) {
    const VirginiaCase cases[] = {
        // 26000 - 3300 = 22700: 720 + 0.0575 x 5700 = 1047.75, / 52.
        {"one exemption", Pay::Weekly, "1", 500, 22700, 20.149},
        // Only the 2500 is deducted: 23500 -> 1093.75.
        {"empty exemptions", Pay::Weekly, "", 500, 23500, 21.0337},
        {"non-numeric exemptions", Pay::Weekly, "none", 500, 23500, 21.0337},
        // The leading number counts: 26000 - 4100 = 21900 -> 1001.75.
        {"number followed by text", Pay::Weekly, " 2 kids", 500, 21900, 19.2644},
        // Fractions included: 26000 - 3700 = 22300 -> 1024.75.
        {"fractional exemptions", Pay::Weekly, "1.5", 500, 22300, 19.7067},
        // 20800 - 4900 = 15900: 120 + 0.05 x 10900 = 665, / 26.
        {"biweekly, three exemptions", Pay::Biweekly, "3", 800, 15900, 25.5769},
        // 2600 - 6500: no row, no tax.
        {"exemptions above the wage", Pay::Weekly, "5", 50, -3900, 0},
    };
    for (const auto& c : cases) {
        // The context keeps references to the record and the options, so both are named locals
        // that live until the comparison.
        const SetupRecord setup = MakeSetup("Virginia", c.pay, true, 0);
        StateOptions options;
        options.VA_Exemptions = c.exemptions;
        // Gross is the amount of one period; the formula annualizes it itself, 500 x 52 = 26000
        // for a weekly case.
        const CalcContext ctx = RunFormula(&CalculateVirginiaTax, setup, options, ToMoney(c.gross));
        // Amounts are compared in ten-thousandths, so an expected tax needs four decimals: 1047.75
        // / 52 = 20.14904 is written 20.149.
        ExpectTaxableAndTax(ctx, ToMoney(c.taxable), ToMoney(c.tax), c.name);
    }
}

struct WisconsinCase {
    const char* name;
    Pay pay;
    // Chooses which status and count the formula reads: the two federal fields below when true,
    // the two wi fields when false. The unused pair is often given conflicting values, so that
    // reading the wrong one changes the result.
    bool useFederalForm;
    bool federalSingle;
    int federalAllowances;
    bool wiSingle;
    const char* wiAllowances;
    double gross;
    double taxable;  // annual
    double tax;      // per period
};

// The taxable amount here is the whole annual gross, because allowances reduce the tax, not the
// wage: 20 a year for each. With 2.5 allowances rounded to 2, 1503.8427 - 40 = 1463.8427, and / 52
// that gives 28.1508.
TEST(Wisconsin, AnnualFormula) {
    const WisconsinCase cases[] = {
        // 26000 in single row 4: 858 + 0.077616 x 8321 = 1503.8427, less 20, / 52.
        {"federal form, single", Pay::Weekly, true, true, 1, false, "", 500, 26000, 28.5354},
        // With the federal form the Wisconsin status is ignored: married row 4 less 20.
        {"federal form, married", Pay::Weekly, true, false, 1, true, "7", 500, 26000, 28.2424},
        // Married below 5100: 0.0255 x 4680 = 119.34, whatever the allowances.
        {"married, low wage", Pay::Weekly, true, false, 0, false, "", 90, 4680, 2.295},
        {"married, low wage with allowances", Pay::Weekly, true, false, 3, false, "", 90, 4680, 2.295},
        // Single below 3900 with no allowances: 0.0255 x 3640 = 92.82.
        {"single, low wage", Pay::Weekly, true, true, 0, false, "", 70, 3640, 1.785},
        // Single below 3900 with an allowance: the table gives 0, less 20, ends at 0.
        {"single, low wage with an allowance", Pay::Weekly, true, true, 1, false, "", 70, 3640, 0},
        // Exactly 3900 is not below the limit: row 0 of the table has no rate.
        {"single at the low-wage limit", Pay::Weekly, true, true, 0, false, "", 75, 3900, 0},
        // Form WT-4 counts are rounded half to even: 2.5 -> 2, 3.5 -> 4.
        {"state form, 2.5 allowances", Pay::Weekly, false, false, 9, true, "2.5", 500, 26000, 28.1508},
        {"state form, 3.5 allowances", Pay::Weekly, false, false, 9, true, "3.5", 500, 26000, 27.3816},
        // Empty count and the married rules: 858 + 0.08316 x 7583 = 1488.6023, / 26.
        {"state form, empty count, married", Pay::Biweekly, false, true, 9, false, "", 1000, 26000, 57.2539},
        // 240 + 0.0588 x 400 - 40 = 223.52.
        {"married, second row", Pay::Weekly, true, false, 2, false, "", 200, 10400, 4.2985},
        // Top row: 2590 + 0.0693 x 12000 = 3421.60.
        {"single, top row", Pay::Weekly, true, true, 0, false, "", 1000, 52000, 65.80},
    };
    for (const auto& c : cases) {
        const SetupRecord setup = MakeSetup("Wisconsin", c.pay, c.federalSingle, c.federalAllowances);
        StateOptions options;
        options.WI_UseFedFrm = c.useFederalForm;
        // The two form flags, like the two status flags below, are set as opposites, so a case
        // never has both or neither.
        options.WI_UseWiFrm = !c.useFederalForm;
        options.WI_SingleFilingStatus = c.wiSingle;
        options.WI_MarriedFilingStatus = !c.wiSingle;
        options.WI_RegAllowances = c.wiAllowances;
        const CalcContext ctx = RunFormula(&CalculateWisconsinTax, setup, options, ToMoney(c.gross));
        ExpectTaxableAndTax(ctx, ToMoney(c.taxable), ToMoney(c.tax), c.name);
    }
}

struct WestVirginiaCase {
    const char* name;
    Pay pay;
    bool useFederalForm;
    int federalAllowances;
    const char* wvAllowances;
    double gross;
    // Unlike the two tables above, this wage is that of the pay period, not of a year.
    double taxable;
    double tax;
};

// An allowance takes 38.46 off a weekly wage and 76.92 off a biweekly one. Fractions are not
// rounded as in Wisconsin: 1.5 x 38.46 = 57.69, which leaves 442.31. A negative count raises the
// wage, to 538.46 for -1.
TEST(WestVirginia, PerPeriodFormula) {
    const WestVirginiaCase cases[] = {
        // 500 - 38.46 = 461.54: 5.76 + 0.04 x 269.54.
        {"federal form, one allowance", Pay::Weekly, true, 1, "abc", 500, 461.54, 16.5416},
        // The state form's count replaces the federal one: 500 - 76.92.
        {"state form, two allowances", Pay::Weekly, false, 5, "2", 500, 423.08, 15.0032},
        {"state form, fractional count", Pay::Weekly, false, 5, "1.5", 500, 442.31, 15.7724},
        {"state form, negative count", Pay::Weekly, false, 5, "-1", 500, 538.46, 19.9057},
        // 2000 - 153.84 = 1846.16: 60.55 + 0.06 x 308.16.
        {"biweekly, two allowances", Pay::Biweekly, true, 2, "", 2000, 1846.16, 79.0396},
        // Top row: 53.38 + 0.065 x 346.
        {"weekly top row", Pay::Weekly, true, 0, "", 1500, 1500, 75.87},
        // A bound belongs to the lower row: 0.03 x 192.
        {"at the first bound", Pay::Weekly, true, 0, "", 192, 192, 5.76},
        {"allowances above the wage", Pay::Weekly, true, 1, "", 30, -8.46, 0},
    };
    for (const auto& c : cases) {
        const SetupRecord setup = MakeSetup("West Virginia", c.pay, true, c.federalAllowances);
        StateOptions options;
        options.WV_UseFedForm = c.useFederalForm;
        options.WV_Allowances = c.wvAllowances;
        const CalcContext ctx = RunFormula(&CalculateWestVirginiaTax, setup, options, ToMoney(c.gross));
        ExpectTaxableAndTax(ctx, ToMoney(c.taxable), ToMoney(c.tax), c.name);
    }
}

// West Virginia is stricter than Virginia: empty text and "2 kids" stop the formula here, while
// Virginia reads them as none and 2. With the federal form the text is not read, which is why
// "abc" passes in the table above.
TEST(WestVirginia, StateFormCountThatIsNotANumberStopsTheCalculation) {
    const SetupRecord setup = MakeSetup("West Virginia", Pay::Weekly, true, 1);
    for (const char* text : {"", "two", "2 kids"}) {
        StateOptions options;
        options.WV_UseFedForm = false;
        options.WV_Allowances = text;
        CalcContext ctx(setup, options);
        ctx.amounts.Gross = ToMoney(500);
        // ErrorNumberOf gives 0 when the formula runs through, so a count that is wrongly accepted
        // fails this comparison too.
        EXPECT_EQ(ErrorNumberOf(&CalculateWestVirginiaTax, ctx), kErrTypeMismatch) << text;
    }
}

TEST(VirginiaWisconsinWestVirginia, DispatchedByStoredName) {
    const StateFormulaRegistry& r = StandardStateFormulas();
    EXPECT_EQ(r.Find("Virginia"), &CalculateVirginiaTax);
    EXPECT_EQ(r.Find("Wisconsin"), &CalculateWisconsinTax);
    EXPECT_EQ(r.Find("West Virginia"), &CalculateWestVirginiaTax);
}

}  // namespace
}  // namespace quillary
