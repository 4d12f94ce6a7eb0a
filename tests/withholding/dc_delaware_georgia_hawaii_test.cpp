/*
 * Checks four withholding formulas, each with its own options. A row is spread over the set-up
 * record and the options, the formula runs on one period's gross, and taxable wage and tax are
 * compared. The District, Georgia and Hawaii work on the period's wage, while Delaware annualizes
 * it and divides the tax back. Direct calls show the formula's own result, which for Delaware can
 * be negative; calls through the dispatcher show what is withheld.
 */
#include "withholding/dc_delaware_georgia_hawaii.h"

#include <gtest/gtest.h>

#include "state_test_support.h"

namespace quillary {
namespace {

using namespace state_test;

// --- District of Columbia ----------------------------------------------------------

struct DcCase {
    const char* name;
    Pay pay;
    // With 0 the taxable wage itself becomes 0, not just the tax.
    int residency;
    bool filingStatus;  // set: single or married filing jointly
    int exemptions;
    double gross;
    // Not floored when exemptions exceed the wage: 50 - 5 x 26.32 = -81.60, with a tax of 0.
    double taxable;
    double tax;
};

TEST(DistrictOfColumbia, PerPeriodFormula) {
    // The biweekly exemption of 52.69 is not twice the weekly 26.32, so a biweekly row can't be
    // checked by doubling a weekly one. The zero bracket includes its end: 38.46 is free, and one
    // cent more costs 0.06 x 0.01 = 0.0006.
    const DcCase cases[] = {
        // 300 - 26.32 = 273.68; 9.23 + 0.08 x 81.37.
        {"weekly joint, 1 exemption", Pay::Weekly, 1, true, 1, 300, 273.68, 15.7396},
        {"non-resident", Pay::Weekly, 0, true, 1, 1000, 0, 0},
        {"taxable at the top of the zero bracket", Pay::Weekly, 1, true, 0, 38.46, 38.46, 0},
        {"a cent into the second bracket", Pay::Weekly, 1, true, 0, 38.47, 38.47, 0.0006},
        // 500 - 52.64 = 447.36; 25.76 + 0.095 x 62.74.
        {"weekly separate, top bracket", Pay::Weekly, 1, false, 2, 500, 447.36, 31.7203},
        // 1000 - 3 x 52.69 = 841.93; 49.23 + 0.095 x 72.70.
        {"biweekly joint, top bracket", Pay::Biweekly, 1, true, 3, 1000, 841.93, 56.1365},
        // 0.06 x (300 - 38.46).
        {"biweekly separate, second bracket", Pay::Biweekly, 1, false, 0, 300, 300, 15.6924},
        {"exemptions above the wage", Pay::Weekly, 1, true, 5, 50, -81.60, 0},
    };
    for (const auto& c : cases) {
        const SetupRecord setup = StateSetup("District of Col", c.pay);
        StateOptions options;
        options.DC_Residency = static_cast<std::int16_t>(c.residency);
        options.DC_FilingStatus = c.filingStatus;
        options.DC_Exemptions = static_cast<std::int16_t>(c.exemptions);
        const CalcContext ctx = RunFormula(&CalculateDistrictOfColumbiaTax, setup, options, ToMoney(c.gross));
        ExpectTaxableAndTax(ctx, ToMoney(c.taxable), ToMoney(c.tax), c.name);
    }
}

// --- Delaware ----------------------------------------------------------------------

enum class DelStatus { None, Single, Married, MarriedSeparate };

struct DelawareCase {
    const char* name;
    Pay pay;
    DelStatus status;
    // Goes into the set-up record, not the options; each one takes 100 off the annual tax.
    int federalAllowances;
    double gross;
    double taxable;  // annual
    double tax;      // per period
};

// None leaves all three flags false. The formula then takes no deduction but still taxes the wage:
// 100 x 52 = 5200 gives 102.70 a year.
StateOptions DelawareOptions(DelStatus status) {
    StateOptions o;
    o.DEL_SingleStatus = status == DelStatus::Single;
    o.DEL_MarriedStatus = status == DelStatus::Married;
    o.DEL_MarriedSepStatus = status == DelStatus::MarriedSeparate;
    return o;
}

TEST(Delaware, AnnualFormula) {
    // The credit comes off the annual tax before the division by pay periods, and nothing floors
    // the result: 0 - 500 = -500, / 52 = -9.6154.
    const DelawareCase cases[] = {
        // 20800 - 1300 = 19500; 335.50 + 0.058 x 9500 = 886.50; less 100 = 786.50; / 52.
        {"weekly single, 1 allowance", Pay::Weekly, DelStatus::Single, 1, 400, 19500, 15.125},
        // 52000 - 1600 = 50400; 1545.50 + 0.069 x 20400 = 2953.10; / 26.
        {"biweekly married, top bracket", Pay::Biweekly, DelStatus::Married, 0, 2000, 50400, 113.5808},
        // 10400 - 800 = 9600; 93 + 0.0485 x 4600 = 316.10; less 200 = 116.10.
        {"weekly married separate", Pay::Weekly, DelStatus::MarriedSeparate, 2, 200, 9600, 2.2327},
        // 5200: 93 + 0.0485 x 200 = 102.70.
        {"no status chosen", Pay::Weekly, DelStatus::None, 0, 100, 5200, 1.975},
        // 2600 - 1300 = 1300 in the zero bracket; the credit of 500 makes it negative.
        {"credit above the tax", Pay::Weekly, DelStatus::Single, 5, 50, 1300, -9.6154},
    };
    for (const auto& c : cases) {
        const SetupRecord setup = StateSetup("Delaware", c.pay, c.federalAllowances);
        const StateOptions options = DelawareOptions(c.status);
        const CalcContext ctx = RunFormula(&CalculateDelawareTax, setup, options, ToMoney(c.gross));
        ExpectTaxableAndTax(ctx, ToMoney(c.taxable), ToMoney(c.tax), c.name);
    }
}

// Uses the input for which the formula alone gives -9.6154, so the zero has to come from the
// dispatcher.
TEST(Delaware, NegativeTaxIsWithheldAsZero) {
    const SetupRecord setup = StateSetup("Delaware", Pay::Weekly, 5);
    const StateOptions options = DelawareOptions(DelStatus::Single);
    const CalcContext ctx = RunFormula(&CalculateStateTax, setup, options, ToMoney(50));
    EXPECT_EQ(ctx.amounts.StateTax.Raw(), 0);
}

// --- Georgia -----------------------------------------------------------------------

enum class GaStatus { None, Single, MarriedSpouseUnemployed, MarriedSpouseEmployed, MarriedSeparate, HeadOfHousehold };

struct GeorgiaCase {
    const char* name;
    Pay pay;
    GaStatus status;
    // Text, read as a number by the formula; each allowance takes off 28.75 weekly or 57.50
    // biweekly.
    const char* allowances;
    const char* dependents;
    double gross;
    double taxable;
    double tax;
};

// Without a status the allowances still come off, 300 - 28.75 = 271.25, but no table is chosen and
// the tax stays 0. Delaware does tax a wage without a status.
TEST(Georgia, PerPeriodFormula) {
    const GeorgiaCase cases[] = {
        // 300 - 44.25 - 28.75 = 227; 4.43 + 0.06 x 92.25.
        {"weekly single, 1 allowance", Pay::Weekly, GaStatus::Single, "1", "", 300, 227, 9.965},
        {"no status chosen", Pay::Weekly, GaStatus::None, "1", "0", 300, 271.25, 0},
        // Joint deduction, separate table: 400 - 57.50 - 57.50 - 48 = 237; 3.27 + 0.06 x 140.75.
        {"spouse employed", Pay::Weekly, GaStatus::MarriedSpouseEmployed, "2", "1", 400, 237, 11.715},
        // A non-numeric box counts as 0; 385 is the top threshold, so still the fifth bracket.
        {"spouse unemployed, at a threshold", Pay::Biweekly, GaStatus::MarriedSpouseUnemployed, "x", "", 500, 385,
         13.09},
        // Leading blanks and fractions are read: 300 - 44.25 - 57.50 - 72 = 126.25; 2.11 + 0.04 x 30.25.
        {"head of household", Pay::Weekly, GaStatus::HeadOfHousehold, " 2", "1.5", 300, 126.25, 3.32},
        // 200 - 57.50 - 57.50 = 85; 0.96 + 0.03 x 27.25.
        {"biweekly married separate", Pay::Biweekly, GaStatus::MarriedSeparate, "1", "", 200, 85, 1.7775},
        {"biweekly single, first bracket", Pay::Biweekly, GaStatus::Single, "0", "", 100, 11.50, 0.115},
        {"allowances above the wage", Pay::Weekly, GaStatus::Single, "4", "", 50, -109.25, 0},
    };
    for (const auto& c : cases) {
        const SetupRecord setup = StateSetup("Georgia", c.pay);
        StateOptions o;
        // One enum value feeds all five flags, so a row sets at most one of them.
        o.GA_Single = c.status == GaStatus::Single;
        o.GA_MarriedSpouseUnemployed = c.status == GaStatus::MarriedSpouseUnemployed;
        o.GA_MarriedSpouseEmployed = c.status == GaStatus::MarriedSpouseEmployed;
        o.GA_MarriedSeparateReturns = c.status == GaStatus::MarriedSeparate;
        o.GA_HeadOfHousehold = c.status == GaStatus::HeadOfHousehold;
        o.GA_Allowances = c.allowances;
        o.GA_Dependents = c.dependents;
        const CalcContext ctx = RunFormula(&CalculateGeorgiaTax, setup, o, ToMoney(c.gross));
        ExpectTaxableAndTax(ctx, ToMoney(c.taxable), ToMoney(c.tax), c.name);
    }
}

// --- Hawaii ------------------------------------------------------------------------

struct HawaiiCase {
    const char* name;
    Pay pay;
    bool single;
    // Each allowance takes 20 weekly or 40 biweekly off the wage. Too many leave a negative
    // taxable wage, 50 - 3 x 20 = -10, on which the tax is 0.
    const char* allowances;
    double gross;
    double taxable;
    double tax;
};

TEST(Hawaii, PerPeriodFormula) {
    const HawaiiCase cases[] = {
        // 600 - 80 = 520; 10.60 + 0.08 x 308.
        {"biweekly single uses the shared table", Pay::Biweekly, true, "2", 600, 520, 35.24},
        // 200 - 20 = 180; 5.31 + 0.08 x 74.
        {"weekly single", Pay::Weekly, true, "1", 200, 180, 11.23},
        // 2.68 + 0.06 x 4.
        {"weekly married uses the shared table", Pay::Weekly, false, "0", 100, 100, 2.92},
        // 500 - 120 = 380; 10 + 0.0725 x 111.
        {"biweekly married", Pay::Biweekly, false, "3", 500, 380, 18.0475},
        {"blanks around the number", Pay::Weekly, false, " 2 ", 60, 20, 0.40},
        // A negative count adds to the wage: 48 is a threshold, so the second bracket.
        {"negative allowances, at a threshold", Pay::Weekly, true, "-1", 28, 48, 1.34},
        {"allowances above the wage", Pay::Weekly, true, "3", 50, -10, 0},
    };
    for (const auto& c : cases) {
        const SetupRecord setup = StateSetup("Hawaii", c.pay);
        StateOptions o;
        o.HI_Single = c.single;
        // The complement of the single flag, so every Hawaii row has exactly one status set.
        o.HI_Married = !c.single;
        o.HI_Allowances = c.allowances;
        const CalcContext ctx = RunFormula(&CalculateHawaiiTax, setup, o, ToMoney(c.gross));
        ExpectTaxableAndTax(ctx, ToMoney(c.taxable), ToMoney(c.tax), c.name);
    }
}

// Blanks around a number are accepted, but empty text, blanks alone, trailing words or a second
// decimal point raise a type mismatch. Georgia reads the same "x" as 0. The error has to pass
// through the dispatcher, so the caller gets an error rather than a tax of zero.
TEST(Hawaii, AllowancesThatAreNotANumberStopTheCalculation) {
    for (const char* text : {"", "  ", "x", "2 allowances", "1.2.3"}) {
        const SetupRecord setup = StateSetup("Hawaii", Pay::Weekly);
        StateOptions o;
        o.HI_Single = true;
        o.HI_Allowances = text;
        // The context is built by hand because ErrorNumberOf makes the call itself, and the gross
        // has to be in place before that.
        CalcContext ctx(setup, o);
        ctx.amounts.Gross = ToMoney(300);
        EXPECT_EQ(ErrorNumberOf(&CalculateStateTax, ctx), kErrTypeMismatch) << text;
    }
}

// The District and Georgia figures repeat rows of the formula tests above, so if only this test
// fails, look at how the dispatcher picks the formula.
TEST(DcDelawareGeorgiaHawaii, DispatcherReachesEachState) {
    // Weekly, 300.00; the padded 15-character names as the set-up record holds them.
    const struct {
        const char* state;
        double tax;
    } cases[] = {
        {"District of Col", 15.7396},
        {"Delaware", 9.325},  // 15600 - 1300 = 14300 -> 584.90 - 100 = 484.90, / 52
        {"Georgia", 9.965},
        {"Hawaii", 19.23},  // single weekly, 1 allowance: 5.31 + 0.08 x 174
    };
    // One options object can serve all four because the fields carry a state's prefix and don't
    // overlap. A state added to the cases needs its own fields set here.
    StateOptions o;
    o.DC_Residency = 1;
    o.DC_FilingStatus = true;
    o.DC_Exemptions = 1;
    o.DEL_SingleStatus = true;
    o.GA_Single = true;
    o.GA_Allowances = "1";
    o.HI_Single = true;
    o.HI_Allowances = "1";
    for (const auto& c : cases) {
        // The last argument is one federal allowance. Delaware turns it into its credit of 100;
        // the others take their counts from the options.
        const SetupRecord setup = StateSetup(PaddedStateName(c.state), Pay::Weekly, 1);
        const CalcContext ctx = RunFormula(&CalculateStateTax, setup, o, ToMoney(300));
        EXPECT_EQ(ctx.amounts.StateTax.Raw(), ToMoney(c.tax).Raw()) << c.state;
    }
}

}  // namespace
}  // namespace quillary
