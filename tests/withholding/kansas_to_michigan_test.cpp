/*
 * Runs wage cases through the withholding formulas of Kansas, Kentucky, Louisiana, Massachusetts,
 * Maine and Michigan and compares the results with expected amounts. Each table row gets a fresh
 * Period, which holds the set-up, the options and the calculation context. The test fills in the
 * inputs, calls the formula on p.ctx and reads the results from that same context, so the inputs
 * must be in place before the call. All tests but the last call a formula directly, where a
 * negative tax stays visible; the last goes through CalculateStateTax, which turns it into zero.
 */
#include "withholding/kansas_to_michigan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "state_test_support.h"

namespace quillary {
namespace {

using namespace state_test;

struct KansasCase {
    bool weekly;
    bool married;
    std::int16_t allowances;
    const char* gross;
    const char* taxable;
    const char* tax;
};

TEST(Kansas, TableByStatusAndFrequencyInWholeDollars) {
    const KansasCase cases[] = {
        {true, false, 1, "300.00", "261.54", "9"},  // 0.044 x 203.54 = 8.9558
        {true, true, 0, "100.00", "100", "0"},      // 0.14 rounds down
        {true, true, 0, "677.96", "677.96", "21"},  // 20.19 + 0.0625 x 4.96 = 20.50, half up
        {true, true, 0, "700.00", "700", "22"},
        {false, true, 2, "3000.00", "2846.16", "135"},  // top bracket: 134.8273
        {false, false, 1, "1000.00", "923.08", "37"},   // 36.706
        {true, false, 3, "100.00", "-15.38", "0"},      // allowances above the wage
    };
    for (const auto& c : cases) {
        // The rows carry no name, so the trace puts wage, status and frequency into the failure
        // message.
        SCOPED_TRACE(std::string(c.gross) + (c.married ? " married" : " single") + (c.weekly ? " weekly" : " biweekly"));
        Period p("Kansas", c.weekly, c.gross);
        p.setup.FederalMarried = c.married;
        p.setup.FederalAllowances = c.allowances;
        CalculateKansasTax(p.ctx);
        ExpectTaxableAndTax(p.ctx, M(c.taxable), M(c.tax));
    }
}

// The taxable wage is annual while the tax is per period. A weekly 300.00 gives 15,600 - 650 =
// 14,950, and a biweekly 500.00 gives 13,000 - 650 = 12,350.
struct KentuckyCase {
    bool weekly;
    const char* gross;
    const char* exemptions;
    const char* taxable;  // annual
    const char* tax;
};

TEST(Kentucky, AnnualTiersLessExemptionCredit) {
    const KentuckyCase cases[] = {
        {true, "300.00", "1", "14950", "13.0192"},  // 60 + 30 + 40 + 150 + 417 - 20 = 677
        {true, "100.00", "1", "4550", "1.7692"},    // 60 + 30 + 22 - 20 = 92
        {false, "500.00", "2", "12350", "19.2692"},
        {true, "300.00", "2.5", "14950", "12.4423"},
        {true, "10.00", "0", "-130", "0"},           // no tax on a negative wage
        {false, "200.00", "12", "4550", "-4.9231"},  // credit above the tax, no floor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gross) + " / " + c.exemptions);
        Period p("Kentucky", c.weekly, c.gross);
        // Exemptions are text and may be fractional. With 2.5 of them the credit is 50 instead of
        // 20, so the annual 697 falls to 647, which is 12.4423 a week.
        p.options.KY_Exemptions = c.exemptions;
        CalculateKentuckyTax(p.ctx);
        ExpectTaxableAndTax(p.ctx, M(c.taxable), M(c.tax));
    }
}

struct LouisianaCase {
    const char* name;
    bool weekly;
    const char* gross;
    const char* exemptions;
    const char* dependents;
    const char* tax;
};

// X is 4,500 per exemption plus 1,000 per dependent, divided by the pay periods. Two exemptions
// and one dependent give 10,000 / 52 = 192.3077, and 2 percent of the remaining 107.6923 is
// 2.1538. The one percent part is dropped when it falls below zero, but the two percent part is
// not: on 40.00 with X = 250 it yields 0.02 x -210 = -4.20.
TEST(Louisiana, TwoPercentPlusOnePercentAboveTheBracket) {
    const LouisianaCase cases[] = {
        // X = 4500 / 52 = 86.5385: 4.2692 + 0.01 x (300 - 96.1538 - 86.5385) = 1.1731.
        {"one exemption", true, "300.00", "1", "0", "5.4423"},
        {"three exemptions: no bracket amount", true, "300.00", "3", "0", "1.2115"},
        {"two exemptions: second part below zero", true, "300.00", "2", "1", "2.1538"},
        {"no exemptions biweekly", false, "600.00", "0", "2", "13.7692"},
        {"bracket goes by the exact text", true, "300.00", " 1", "0", "6.4038"},
        {"first part below zero", true, "40.00", "2", "4", "-4.20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Period p("Louisiana", c.weekly, c.gross);
        // The formula uses this text in two ways: as a number in X and, unconverted, to pick the
        // bracket amount. " 1" therefore still counts as one exemption in X but gets no bracket
        // amount, which leaves 0.03 x 213.4615 = 6.4038 instead of 5.4423.
        p.options.LA_Exemptions = c.exemptions;
        p.options.LA_Dependents = c.dependents;
        CalculateLouisianaTax(p.ctx);
        EXPECT_EQ(p.ctx.amounts.StateTax, M(c.tax));
    }
}

TEST(Louisiana, TextsMustBeNumbers) {
    // Only one of the two texts is bad in each pair, so an error can come from that text alone.
    const std::pair<const char*, const char*> cases[] = {{"", "0"}, {"one", "0"}, {"1", ""}, {"1", "x"}};
    for (const auto& [exemptions, dependents] : cases) {
        SCOPED_TRACE(std::string(exemptions) + " / " + dependents);
        Period p("Louisiana", true, "300.00");
        p.options.LA_Exemptions = exemptions;
        p.options.LA_Dependents = dependents;
        EXPECT_EQ(ErrorNumberOf(CalculateLouisianaTax, p.ctx), kErrTypeMismatch);
    }
}

struct MassachusettsCase {
    bool weekly;
    const char* gross;
    const char* socialSecurity;
    const char* medicare;
    std::int16_t exemptions;
    std::int16_t headOfHousehold;
    const char* tax;
};

TEST(Massachusetts, WageLessFicaAndExemptions) {
    const MassachusettsCase cases[] = {
        {true, "400.00", "24.80", "5.80", 2, 1, "16.9203"},  // (369.40 - 62) x 0.0595 - 1.37
        {true, "400.00", "24.80", "5.80", 1, 0, "19.4505"},  // less 42.50
        {false, "800.00", "49.60", "11.60", 1, 0, "38.9011"},  // less 85
        {false, "800.00", "49.60", "11.60", 3, 1, "31.5101"},  // less 3 x 39 + 46, then 2.75
        {true, "400.00", "24.80", "5.80", 0, 0, "21.9793"},
        {true, "400.00", "24.80", "5.80", -2, 0, "21.9793"},  // no subtraction below one
        {true, "40000.00", "1800.00", "580.00", 0, 0, "2261"},  // FICA deduction capped at 2000
        {true, "20.00", "1.24", "0.29", 1, 1, "-2.7998"},       // no floor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gross) + " / " + std::to_string(c.exemptions));
        Period p("Massachusetts", c.weekly, c.gross);
        // The formula reads both FICA amounts from the context, so they must be set before it
        // runs. They come off the wage first: 400.00 - 24.80 - 5.80 = 369.40. In the capped case
        // they add up to 2,380, of which 2,000 is deducted, leaving 38,000 x 0.0595 = 2,261.
        p.ctx.amounts.SocialSecurity = M(c.socialSecurity);
        p.ctx.amounts.Medicare = M(c.medicare);
        p.options.MA_Exemptions = c.exemptions;
        p.options.MA_HHousehold = c.headOfHousehold;
        CalculateMassachusettsTax(p.ctx);
        EXPECT_EQ(p.ctx.amounts.StateTax, M(c.tax));
    }
}

struct MaineCase {
    const char* name;
    bool single, married, twoIncome;
    bool weekly;
    std::int16_t allowances;
    const char* gross;
    const char* taxable;  // annual
    const char* tax;
};

// Each allowance takes 2,100 off the annual wage: 400 x 52 - 2,100 = 18,700. The status flags are
// tried in the order single, married, married with two incomes, and the first one set picks the
// table. With none set the taxable wage is still worked out, but the tax is zero.
TEST(Maine, AnnualTableByFirstStatusInWholeDollars) {
    const MaineCase cases[] = {
        // 846 + 0.085 x 200 = 863; / 52 = 16.5962.
        {"single", true, false, false, true, 1, "400.00", "18700", "17"},
        {"single wins over married", true, true, false, true, 1, "400.00", "18700", "17"},
        {"married biweekly", false, true, true, false, 2, "900.00", "19200", "17"},
        {"married two income", false, false, true, true, 0, "300.00", "15600", "12"},
        {"married top bracket", false, true, false, true, 0, "1000.00", "52000", "56"},
        {"allowances above the wage", true, false, false, true, 10, "100.00", "-15800", "0"},
        {"no status", false, false, false, true, 0, "400.00", "20800", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Period p("Maine", c.weekly, c.gross);
        p.setup.FederalAllowances = c.allowances;
        p.options.ME_Single = c.single;
        p.options.ME_Married = c.married;
        p.options.ME_MarriedTwoIncome = c.twoIncome;
        CalculateMaineTax(p.ctx);
        ExpectTaxableAndTax(p.ctx, M(c.taxable), M(c.tax));
    }
}

struct MichiganCase {
    bool weekly;
    const char* gross;
    const char* exemptions;
    // Special exemptions are worth 17.31 a week and may be negative, which raises the wage: (300 +
    // 17.31) x 0.044 = 13.9616.
    const char* special;
    const char* tax;
};

TEST(Michigan, FourPointFourPercentAfterExemptions) {
    const MichiganCase cases[] = {
        {true, "300.00", "1", "0", "10.8306"},  // (300 - 53.85) x 0.044
        {false, "600.00", "2", "1", "15.40"},   // 2 x 107.69 + 34.62 = 250
        {true, "300.00", "0", "-1", "13.9616"},
        {true, "300.00", "1.5", "0", "9.6459"},
        {true, "100.00", "2", "1", "-1.1004"},  // no floor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gross) + " / " + c.exemptions + " / " + c.special);
        Period p("Michigan", c.weekly, c.gross);
        p.options.MI_Exemptions = c.exemptions;
        p.options.MI_SpecialExemptions = c.special;
        CalculateMichiganTax(p.ctx);
        EXPECT_EQ(p.ctx.amounts.StateTax, M(c.tax));
    }
}

TEST(KansasToMichigan, ExemptionTextsMustBeNumbers) {
    struct Case {
        const char* name;
        void (*formula)(CalcContext&);
        // The lambdas below capture nothing, so they convert to plain function pointers. One that
        // captured a local would no longer fit this field.
        void (*prepare)(Period&);
    };
    const Case cases[] = {
        {"Kentucky empty", CalculateKentuckyTax, [](Period& p) { p.options.KY_Exemptions = ""; }},
        {"Kentucky words", CalculateKentuckyTax, [](Period& p) { p.options.KY_Exemptions = "two"; }},
        {"Michigan exemptions", CalculateMichiganTax,
         [](Period& p) {
             p.options.MI_Exemptions = "";
             p.options.MI_SpecialExemptions = "0";
         }},
        {"Michigan special exemptions", CalculateMichiganTax,
         [](Period& p) {
             p.options.MI_Exemptions = "1";
             p.options.MI_SpecialExemptions = "1 child";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state name can stay empty because the formula is called directly and no dispatcher
        // has to look it up.
        Period p("", true, "300.00");
        c.prepare(p);
        EXPECT_EQ(ErrorNumberOf(c.formula, p.ctx), kErrTypeMismatch);
    }
}

// Through the dispatcher: the states that can go below zero withhold nothing then.
TEST(KansasToMichigan, DispatcherWithholdsNegativeAsZero) {
    struct Case {
        const char* state;
        const char* gross;
        void (*prepare)(Period&);
    };
    // Called directly, these formulas would give a negative tax. For Kentucky the annual tiers
    // come to 112 and the credit for 12 exemptions to 240, so the year ends at -128.
    const Case cases[] = {
        {"Kentucky", "100.00", [](Period& p) { p.options.KY_Exemptions = "12"; }},
        {"Louisiana", "40.00",
         [](Period& p) {
             p.options.LA_Exemptions = "2";
             p.options.LA_Dependents = "4";
         }},
        {"Massachusetts", "20.00",
         [](Period& p) {
             p.ctx.amounts.SocialSecurity = M("1.24");
             p.ctx.amounts.Medicare = M("0.29");
             p.options.MA_Exemptions = 1;
             p.options.MA_HHousehold = 1;
         }},
        {"Michigan", "100.00",
         [](Period& p) {
             p.options.MI_Exemptions = "2";
             p.options.MI_SpecialExemptions = "1";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Period p(c.state, true, c.gross);
        c.prepare(p);
        // A stale amount is planted first. Without it the test would also pass if the dispatcher
        // never wrote the state tax.
        p.ctx.amounts.StateTax = M("99");
        CalculateStateTax(p.ctx);
        EXPECT_EQ(p.ctx.amounts.StateTax, Money());
    }
}

}  // namespace
}  // namespace quillary
