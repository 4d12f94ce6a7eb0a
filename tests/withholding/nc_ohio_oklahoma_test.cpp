/*
 * Covers the withholding formulas of North Carolina, Ohio and Oklahoma, whose status and exemption
 * inputs come from state options instead of the federal status. Each table test builds a set-up
 * and options per row, runs the formula through RunFormula and compares the taxable wage and the
 * tax. Separate tests check that allowance texts which are not numbers stop the calculation, and
 * that the dispatcher turns a negative tax into zero. The last test sends the three states through
 * the dispatcher.
 */
#include "withholding/nc_ohio_oklahoma.h"

#include <gtest/gtest.h>

#include "state_test_support.h"

namespace quillary {
namespace {

using namespace state_test;

// The error of the formula on a gross of 400.
int ErrorNumberOf(StateFormula formula, const SetupRecord& s, const StateOptions& o) {
    CalcContext ctx(s, o);
    ctx.amounts.Gross = M("400");
    // The qualification is needed: inside this namespace the plain name finds the three-argument
    // function itself, which hides the shared helper of the same name.
    return state_test::ErrorNumberOf(formula, ctx);
}

// ---- North Carolina -------------------------------------------------------------

enum NcStatus : unsigned { kNcNone = 0, kNcSingle = 1, kNcMarried = 2, kNcHead = 4 };

struct NcCase {
    const char* name;
    bool weekly;
    unsigned status;
    // Text, not a number, because fractions are allowed: 3.5 allowances of 48.08 take off 168.28
    // and leave 231.72 of 400.
    const char* allowances;
    const char* gross;
    const char* stateTaxable;
    const char* stateTax;
};

StateOptions NorthCarolinaOptions(unsigned status, const char* allowances) {
    StateOptions o;
    // The bits are tested one by one, so status 0 leaves all three flags false, as in a record
    // where no status was stored.
    o.NC_Single = (status & kNcSingle) != 0;
    o.NC_Married = (status & kNcMarried) != 0;
    o.NC_HeadOfHousehold = (status & kNcHead) != 0;
    o.NC_Allowances = allowances;
    return o;
}

TEST(NorthCarolina, AllowancesTablesAndRows) {
    const NcCase cases[] = {
        {"single weekly row 2", true, kNcSingle, "1", "400", "351.92", "18.1444"},
        // 78,000 a year is over the married limit: the smaller allowance amount.
        {"married biweekly row 3", false, kNcMarried, "2", "3000", "2846.16", "194.6174"},
        {"head of household above its limit", true, kNcHead, "2", "1600", "1523.08", "97.4256"},
        {"head of household, fractional allowances", true, kNcHead, "3.5", "400", "231.72", "8.8332"},
        // 59,999.94 a year is below the single limit, 60,000.20 is not.
        {"single just below the limit", false, kNcSingle, "1", "2307.69", "2211.54", "141.8278"},
        {"single just above the limit", false, kNcSingle, "1", "2307.70", "2230.78", "143.1746"},
        // A shared bound belongs to the lower row, whose rate applies to the whole wage.
        {"single weekly at the row 2 bound", true, kNcSingle, "0", "302.88", "302.88", "14.7128"},
        {"married weekly top row", true, kNcMarried, "0", "1100", "1100", "72.27"},
        {"head of household biweekly top row", false, kNcHead, "0", "4000", "4000", "267.26"},
        {"single biweekly row 3 bound", false, kNcSingle, "0", "2432.08", "2432.08", "157.2656"},
        // Just over a row's bound the adjustment outweighs the tax: the formula goes negative.
        {"married biweekly just over row 1", false, kNcMarried, "0", "96.16", "96.16", "-0.0004"},
        {"allowances above the wage", true, kNcSingle, "12", "400", "-176.96", "0"},
        // No status: the limit is 0, so the smaller amount, and no table at all.
        {"no status stored", true, kNcNone, "1", "400", "361.54", "0"},
    };
    for (const auto& c : cases) {
        const SetupRecord s = StateSetup("North Carolina", c.weekly);
        const StateOptions o = NorthCarolinaOptions(c.status, c.allowances);
        const CalcContext ctx = RunFormula(&CalculateNorthCarolinaTax, s, o, M(c.gross));
        ExpectTaxableAndTax(ctx, M(c.stateTaxable), M(c.stateTax), c.name);
    }
}

TEST(NorthCarolina, AllowancesThatAreNotANumberEndTheCalculation) {
    const SetupRecord s = StateSetup("North Carolina", true);
    // Text after the number is an error here, unlike the Mississippi exemption amount, which
    // accepts it. Blanks around the number are allowed, as the check after the loop shows.
    for (const char* text : {"", "two", "2 allowances", "1.2.3"}) {
        EXPECT_EQ(ErrorNumberOf(&CalculateNorthCarolinaTax, s, NorthCarolinaOptions(kNcSingle, text)), 13) << text;
    }
    EXPECT_EQ(ErrorNumberOf(&CalculateNorthCarolinaTax, s, NorthCarolinaOptions(kNcSingle, " 2 ")), 0);
}

TEST(NorthCarolina, NegativeResultIsWithheldAsZero) {
    const SetupRecord s = StateSetup("North Carolina", false);
    const StateOptions o = NorthCarolinaOptions(kNcMarried, "0");
    // On this wage the formula itself gives -0.0004. The dispatcher replaces only the tax with
    // zero and leaves the taxable wage as computed.
    const CalcContext ctx = RunFormula(&CalculateStateTax, s, o, M("96.16"));
    EXPECT_EQ(ctx.StateTaxable.Raw(), M("96.16").Raw());
    EXPECT_EQ(ctx.amounts.StateTax.Raw(), 0);
}

// ---- Ohio -----------------------------------------------------------------------

struct OhCase {
    const char* name;
    bool weekly;
    const char* exemptions;
    const char* gross;
    const char* stateTaxable;
    const char* stateTax;
};

// An exemption takes off 12.50 a week or 25 biweekly and may be fractional: 1.5 of them leave
// 381.25 of 400. Taxable wages are per period, and a negative one is reported but not taxed.
TEST(Ohio, ExemptionsAndRows) {
    const OhCase cases[] = {
        {"weekly row 4", true, "1", "400", "387.50", "9.4605"},
        {"biweekly row 4", false, "2", "1000", "950", "27.3998"},
        {"half exemption", true, "1.5", "400", "381.25", "9.1873"},
        {"weekly at the row 1 bound", true, "0", "96.15", "96.15", "0.7769"},
        {"weekly top row", true, "0", "2000", "2000", "102.4977"},
        {"biweekly top row", false, "0", "4000", "4000", "204.9955"},
        {"exemptions above the wage", true, "12", "100", "-50", "0"},
    };
    for (const auto& c : cases) {
        const SetupRecord s = StateSetup("Ohio", c.weekly);
        StateOptions o;
        o.OH_Exemptions = c.exemptions;
        const CalcContext ctx = RunFormula(&CalculateOhioTax, s, o, M(c.gross));
        ExpectTaxableAndTax(ctx, M(c.stateTaxable), M(c.stateTax), c.name);
    }
}

TEST(Ohio, ExemptionsThatAreNotANumberEndTheCalculation) {
    const SetupRecord s = StateSetup("Ohio", true);
    // A comma is not accepted as a decimal separator, so "1,5" fails where "1.5" would count as
    // one and a half.
    for (const char* text : {"", "x", "1,5"}) {
        StateOptions o;
        o.OH_Exemptions = text;
        EXPECT_EQ(ErrorNumberOf(&CalculateOhioTax, s, o), 13) << text;
    }
}

// ---- Oklahoma -------------------------------------------------------------------

enum OkStatus : unsigned { kOkNone = 0, kOkSingle = 1, kOkMarried = 2, kOkTwoIncome = 4 };

struct OkCase {
    const char* name;
    bool weekly;
    unsigned status;
    // Each allowance is worth 1,000 a year in the state's own deduction. The 2,500 amount belongs
    // to the federal tax that the formula estimates and deducts as well.
    std::int16_t fedAllowances;
    const char* gross;
    const char* stateTaxable;
    const char* stateTax;
};

// The wage is made annual and split at 21,120; the table taxes the part below after deductions,
// and the rest is taxed at 7 percent. A weekly 500 is 26,000 a year, so 4,880 is excess and costs
// 341.60, or 6.5692 a week, which is the whole tax when no status is set. The taxable wage covers
// only the table part. With a wage of 100 it is 5,200 - 1,000 - 1,000 = 3,200.
TEST(Oklahoma, DeductionsTablesAndExcess) {
    const OkCase cases[] = {
        // 11,220 lies in the 10,500 row: 392.50 + 0.08 x 720 = 450.10 a year.
        {"single, deduction capped", true, kOkSingle, 1, "300", "11220", "8.6558"},
        {"single biweekly, same year", false, kOkSingle, 1, "600", "11220", "17.3115"},
        {"single with excess", true, kOkSingle, 1, "500", "15912", "23.0996"},
        {"single top row", true, kOkSingle, 0, "500", "16537", "24.2846"},
        // 780 is raised to the 1,000 minimum; no federal allowance below the floor.
        {"deduction raised to the minimum", true, kOkSingle, 1, "100", "3200", "0.6538"},
        {"two-income row 8", true, kOkTwoIncome, 1, "300", "11220", "10.0407"},
        {"two-income row 1", true, kOkTwoIncome, 2, "100", "2200", "0.3792"},
        {"two-income row 4", true, kOkTwoIncome, 0, "150", "6045", "2.7952"},
        {"two-income wins over single", true, kOkTwoIncome | kOkSingle, 2, "100", "2200", "0.3792"},
        {"single wins over married", true, kOkSingle | kOkMarried, 1, "300", "11220", "8.6558"},
        {"married with excess", true, kOkMarried, 1, "500", "16309.5", "17.6127"},
        {"married at the widest wage", false, kOkMarried, 0, "2000", "16934.5", "107.1485"},
        // Just over the table wage: 0.32 of excess taxed at 7 percent.
        {"single, small excess", true, kOkSingle, 0, "406.16", "16537", "17.7158"},
        // Without a status there is no table, but the excess is still taxed.
        {"no status stored", true, kOkNone, 1, "500", "18120", "6.5692"},
        // 14 x 2,500 does not fit 16 bits; the set-up is valid all the same.
        {"many allowances", true, kOkSingle, 14, "500", "5120", "8.2673"},
        {"allowances above the wage", true, kOkSingle, 30, "300", "-16400", "0"},
    };
    for (const auto& c : cases) {
        const SetupRecord s = StateSetup("Oklahoma", c.weekly, c.fedAllowances);
        StateOptions o;
        // The flags are set independently so that rows can combine them. The formula checks two
        // incomes first, then single, then married.
        o.OK_Single = (c.status & kOkSingle) != 0;
        o.OK_Married = (c.status & kOkMarried) != 0;
        o.OK_MarriedTwoIncome = (c.status & kOkTwoIncome) != 0;
        const CalcContext ctx = RunFormula(&CalculateOklahomaTax, s, o, M(c.gross));
        ExpectTaxableAndTax(ctx, M(c.stateTaxable), M(c.stateTax), c.name);
    }
}

// ---- Registration ---------------------------------------------------------------

TEST(NcOhioOklahoma, EachStateReachesItsFormula) {
    struct Route {
        const char* state;
        // Held by value, so each route keeps its own copy and a state sees no options meant for
        // another.
        StateOptions options;
        const char* stateTax;
    };
    StateOptions nc = NorthCarolinaOptions(kNcSingle, "1");
    StateOptions oh;
    oh.OH_Exemptions = "1";
    StateOptions ok;
    ok.OK_Single = true;
    // The North Carolina and Ohio amounts equal those of the first rows of their tables, which
    // also use 400 weekly. For Oklahoma that wage is 20,800 a year, below the 21,120 split, so no
    // excess tax is included. The trailing space after North Carolina checks that the lookup
    // ignores it.
    const Route routes[] = {
        {"North Carolina ", nc, "18.1444"},
        {"Ohio", oh, "9.4605"},
        {"Oklahoma", ok, "16.0596"},
    };
    for (const auto& r : routes) {
        const SetupRecord s = StateSetup(r.state, true, 1);
        const CalcContext ctx = RunFormula(&CalculateStateTax, s, r.options, M("400"));
        EXPECT_EQ(ctx.amounts.StateTax.Raw(), M(r.stateTax).Raw()) << r.state;
    }
}

}  // namespace
}  // namespace quillary
