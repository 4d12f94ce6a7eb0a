/*
 * Checks the Alabama, Arkansas and Colorado withholding formulas against tables of amounts worked
 * out by hand. Each row becomes a setup record and state options, runs through one state's
 * formula, and has its taxable wage and tax compared. Alabama and Arkansas work on the annual wage
 * and divide the tax by the number of pay periods, while Colorado works on the period's own wage.
 * The formulas may return a negative tax; separate tests go through CalculateStateTax, which turns
 * it into zero and picks the formula by state name.
 */
#include "withholding/alabama_arkansas_colorado.h"

#include <gtest/gtest.h>

#include "state_test_support.h"

namespace quillary {
namespace {

using namespace state_test;

// --- Alabama ---------------------------------------------------------------------

enum class AlStatus { None, Single, Married, HeadOfFamily, Zero };

// Sets at most one of the four flags, so the formula never sees two statuses at once.
// AlStatus::None leaves them all false, which is a case of its own: no cap on the deduction and no
// tax.
StateOptions AlabamaOptions(AlStatus status, int dependents) {
    StateOptions o;
    o.AL_SExemption = status == AlStatus::Single;
    o.AL_MExemption = status == AlStatus::Married;
    o.AL_MHHExemption = status == AlStatus::HeadOfFamily;
    o.AL_0Exemption = status == AlStatus::Zero;
    o.AL_Dependents = static_cast<std::int16_t>(dependents);
    return o;
}

struct AlabamaCase {
    const char* name;
    Pay pay;
    double gross;
    // Per period, like the gross. The formula annualizes it before subtracting: 20 a week is the
    // 1040 in the first row.
    double federalTax;
    AlStatus status;
    int dependents;
    // May be negative, since subtracting the federal tax can exceed the wage.
    double taxable;  // annual
    double tax;      // per period
};

// The standard deduction is 20% of the annual wage up to the cap: 15600 gives 3120, cut to 2000
// for a single employee but kept whole under the married cap of 4000. Each dependent takes off
// another 300. The single schedule is 2% up to 500, 4% up to 3000 and 5% above, so 110 is the tax
// on the first 3000. The married schedule has its bounds at 1000 and 6000, where the tax reaches
// 220.
TEST(Alabama, AnnualFormula) {
    const AlabamaCase cases[] = {
        // 15600 - (2000 + 1040 + 1500) = 11060; 110 + 8060 x 0.05 = 513; / 52.
        {"single, deduction capped at 2000", Pay::Weekly, 300, 20, AlStatus::Single, 0, 11060, 9.8654},
        // 20800 - (4000 + 1300 + 3000 + 600) = 11900; 220 + 5900 x 0.05 = 515; / 26.
        {"married, deduction capped at 4000", Pay::Biweekly, 800, 50, AlStatus::Married, 2, 11900, 19.8077},
        // 20800 - (4000 + 10400 + 3000 + 2400) = 1000 exactly: 1000 x 0.02 = 20.
        {"married, taxable at the first bound", Pay::Weekly, 400, 200, AlStatus::Married, 8, 1000, 0.3846},
        // 15600 - (2000 + 10400 + 1500 + 1200) = 500 exactly: 10.
        {"single, taxable at the first bound", Pay::Weekly, 300, 200, AlStatus::Single, 4, 500, 0.1923},
        // 5200 - (1040 + 1500) = 2660; 10 + 2160 x 0.04 = 96.40.
        {"single, middle bracket", Pay::Weekly, 100, 0, AlStatus::Single, 0, 2660, 1.8538},
        // No personal exemption, but the single cap and schedule: 12560 -> 588.
        {"no exemption claimed", Pay::Weekly, 300, 20, AlStatus::Zero, 0, 12560, 11.3077},
        // Deduction 3120 stays under the married cap; 8440 -> 220 + 2440 x 0.05 = 342.
        {"head of family, married schedule", Pay::Weekly, 300, 20, AlStatus::HeadOfFamily, 0, 8440, 6.5769},
        // With no status the deduction is uncapped and there is no tax at all.
        {"no status chosen", Pay::Weekly, 300, 20, AlStatus::None, 0, 11440, 0},
        // 5200 - (1040 + 4160 + 1500) = -1500; the first bracket has no floor: -30 / 52.
        {"federal tax above the wage", Pay::Weekly, 100, 80, AlStatus::Single, 0, -1500, -0.5769},
    };
    for (const auto& c : cases) {
        const SetupRecord setup = StateSetup("Alabama", c.pay);
        const StateOptions options = AlabamaOptions(c.status, c.dependents);
        // Calls the state's own formula, not the dispatcher, because the dispatcher would hide the
        // negative tax of the last row.
        const CalcContext ctx =
            RunFormula(&CalculateAlabamaTax, setup, options, ToMoney(c.gross), ToMoney(c.federalTax));
        ExpectTaxableAndTax(ctx, ToMoney(c.taxable), ToMoney(c.tax), c.name);
    }
}

// Same figures as the last row of the table, where the formula gives -0.5769. Only the tax is
// raised to zero; the taxable wage keeps its -1500.
TEST(Alabama, NegativeTaxIsWithheldAsZero) {
    const SetupRecord setup = StateSetup("Alabama", Pay::Weekly);
    const StateOptions options = AlabamaOptions(AlStatus::Single, 0);
    const CalcContext ctx = RunFormula(&CalculateStateTax, setup, options, ToMoney(100), ToMoney(80));
    EXPECT_EQ(ctx.amounts.StateTax.Raw(), 0);
    EXPECT_EQ(ctx.StateTaxable.Raw(), ToMoney(-1500).Raw());
}

// --- Arkansas --------------------------------------------------------------------

enum class ArStatus { None, MarriedSelf, MarriedBoth, SingleSelf, HeadOfHousehold, NoExemptions };

// At most one flag is set, as for Alabama. With ArStatus::None the formula applies neither a
// standard deduction nor a personal credit.
StateOptions ArkansasOptions(ArStatus status, int dependents) {
    StateOptions o;
    o.AR_MarriedClaimingSelf = status == ArStatus::MarriedSelf;
    o.AR_MarriedClaimingBoth = status == ArStatus::MarriedBoth;
    o.AR_SingleClaimingSelf = status == ArStatus::SingleSelf;
    o.AR_HeadOfHousehold = status == ArStatus::HeadOfHousehold;
    o.AR_NoExemptions = status == ArStatus::NoExemptions;
    o.AR_Dependents = static_cast<std::int16_t>(dependents);
    return o;
}

struct ArkansasCase {
    const char* name;
    Pay pay;
    double gross;
    ArStatus status;
    int dependents;
    // The yearly wage less 10%, up to 1000 or, for a married employee claiming only self, 500.
    // Statuses without the deduction keep the whole wage.
    double taxable;  // annual, after the standard deduction
    double tax;      // per period
};

// Credits come off the annual tax before it is divided: 17.50 for one person, 35 for a couple or a
// head of household, and 6 for each dependent. Ten dependents therefore take 60, which can push a
// small tax below zero.
TEST(Arkansas, AnnualFormula) {
    const ArkansasCase cases[] = {
        // 15600 - 1000 = 14600; 210 + 5600 x 0.045 = 462; less 17.50 = 444.50; / 52.
        {"single, deduction capped at 1000", Pay::Weekly, 300, ArStatus::SingleSelf, 0, 14600, 8.5481},
        // 15600 - 500 = 15100; 480 + 100 x 0.06 = 486; less 17.50 = 468.50.
        {"married claiming self, cap 500", Pay::Weekly, 300, ArStatus::MarriedSelf, 0, 15100, 9.0096},
        // 7800 - 780 = 7020; 105 + 1020 x 0.035 = 140.70; less 35 and 2 x 6 = 93.70; / 26.
        {"married claiming both, dependents", Pay::Biweekly, 300, ArStatus::MarriedBoth, 2, 7020, 3.6038},
        // No standard deduction: 480 + 600 x 0.06 = 516; less 35 = 481.
        {"head of household", Pay::Weekly, 300, ArStatus::HeadOfHousehold, 0, 15600, 9.25},
        // Neither deduction nor credit; just below the first bound: 29.999996.
        {"no exemptions, below 3000", Pay::Weekly, 57.6923, ArStatus::NoExemptions, 0, 2999.9996, 0.5769},
        {"no status chosen", Pay::Weekly, 300, ArStatus::None, 0, 15600, 9.9231},
        // 31200: 1080 + 6200 x 0.07 = 1514.
        {"top bracket", Pay::Weekly, 600, ArStatus::NoExemptions, 0, 31200, 29.1154},
        // 1040 - 104 = 936 -> 9.36; less 17.50 and 60 = -68.14; no floor.
        {"credits above the tax", Pay::Weekly, 20, ArStatus::SingleSelf, 10, 936, -1.3104},
    };
    for (const auto& c : cases) {
        const SetupRecord setup = StateSetup("Arkansas", c.pay);
        const StateOptions options = ArkansasOptions(c.status, c.dependents);
        // No federal tax is passed, since it has no part in the Arkansas arithmetic; the
        // dispatcher test passes 20 and still expects the same 8.5481.
        const CalcContext ctx = RunFormula(&CalculateArkansasTax, setup, options, ToMoney(c.gross));
        ExpectTaxableAndTax(ctx, ToMoney(c.taxable), ToMoney(c.tax), c.name);
    }
}

// Repeats the last row, where the formula gives -1.3104, through the dispatcher.
TEST(Arkansas, NegativeTaxIsWithheldAsZero) {
    const SetupRecord setup = StateSetup("Arkansas", Pay::Weekly);
    const StateOptions options = ArkansasOptions(ArStatus::SingleSelf, 10);
    const CalcContext ctx = RunFormula(&CalculateStateTax, setup, options, ToMoney(20));
    EXPECT_EQ(ctx.amounts.StateTax.Raw(), 0);
}

// --- Colorado --------------------------------------------------------------------

struct ColoradoCase {
    const char* name;
    Pay pay;
    bool married;
    int allowances;
    double gross;
    double taxable;
    double tax;
};

// The tax is 5% of what exceeds a threshold, for weekly pay 26 single and 74 married: (100 - 74) x
// 0.05 = 1.30. Allowances are rounded as a total, not one by one: three biweekly ones take off
// 271.15, while 3 x 90.38 would be 271.14. Above ten, the amount for ten is used plus the single
// amount for each further one. A negative count takes off nothing, and a taxable wage below zero
// is kept but gives no tax.
TEST(Colorado, PerPeriodFormula) {
    const ColoradoCase cases[] = {
        {"weekly single, 1 allowance", Pay::Weekly, false, 1, 300, 254.81, 11.4405},
        // 451.92 + 2 x 45.19 = 542.30; (57.70 - 26) x 0.05.
        {"weekly, 12 allowances", Pay::Weekly, false, 12, 600, 57.70, 1.585},
        // 903.85 + 90.38 = 994.23; (205.77 - 52) x 0.05.
        {"biweekly, 11 allowances", Pay::Biweekly, false, 11, 1200, 205.77, 7.6885},
        // (728.85 - 148) x 0.05.
        {"biweekly married, 3 allowances", Pay::Biweekly, true, 3, 1000, 728.85, 29.0425},
        {"weekly married, no allowances", Pay::Weekly, true, 0, 100, 100, 1.30},
        {"negative allowance count", Pay::Weekly, false, -1, 100, 100, 3.70},
        {"taxable equal to the single threshold", Pay::Weekly, false, 0, 26, 26, 0},
        {"a cent above the single threshold", Pay::Weekly, false, 0, 26.01, 26.01, 0.0005},
        {"taxable equal to the married threshold", Pay::Biweekly, true, 0, 148, 148, 0},
        {"allowances above the wage", Pay::Weekly, false, 3, 100, -35.58, 0},
    };
    for (const auto& c : cases) {
        // The two flags are opposites, so each row is either single or married and never both.
        const SetupRecord setup = StateSetup("Colorado", c.pay, c.allowances, !c.married, c.married);
        const StateOptions options;
        const CalcContext ctx = RunFormula(&CalculateColoradoTax, setup, options, ToMoney(c.gross));
        ExpectTaxableAndTax(ctx, ToMoney(c.taxable), ToMoney(c.tax), c.name);
    }
}

TEST(AlabamaArkansasColorado, DispatcherReachesEachState) {
    // Single, weekly, 300.00: the first rows of each table above.
    const struct {
        const char* state;
        double tax;
    } cases[] = {{"Alabama", 9.8654}, {"Arkansas", 8.5481}, {"Colorado", 11.4405}};
    // One options object serves all three states: each formula reads its own flags, so the Alabama
    // and Arkansas choices do not disturb each other.
    StateOptions options = AlabamaOptions(AlStatus::Single, 0);
    options.AR_SingleClaimingSelf = true;
    for (const auto& c : cases) {
        // The state name is passed padded, so the dispatcher has to match it despite the filling.
        // The one allowance is there for Colorado; the Alabama and Arkansas results stay as in
        // their tables.
        const SetupRecord setup = StateSetup(PaddedStateName(c.state), Pay::Weekly, 1);
        const CalcContext ctx = RunFormula(&CalculateStateTax, setup, options, ToMoney(300), ToMoney(20));
        EXPECT_EQ(ctx.amounts.StateTax.Raw(), ToMoney(c.tax).Raw()) << c.state;
    }
}

}  // namespace
}  // namespace quillary
