/*
 * Tests the withholding formulas of Minnesota, Nebraska, New Mexico, Missouri, Mississippi and
 * Montana. The first three depend only on the set-up record and share RunW4Cases; the others also
 * need options or amounts of their own and have their own case types and loops. A case builds the
 * set-up, runs the formula on a context and compares the taxable wage and the tax. Montana also
 * adds to the other deduction and runs even when no state tax is withheld, so it gets extra tests.
 * The last test sends all six states through the dispatcher.
 */
#include "withholding/minnesota_to_new_mexico.h"

#include <gtest/gtest.h>

#include "state_test_support.h"
#include "withholding/state_groups.h"

namespace quillary {
namespace {

using namespace state_test;

// Bit flags in an unscoped enum, so that both can be set with | and stored in an unsigned field
// without a cast. Zero stands for a record with neither status, which is a case of its own.
enum FederalStatus : unsigned { kNeither = 0, kSingle = 1, kMarried = 2 };

SetupRecord MakeSetup(const char* state, bool weekly, std::int16_t fedAllowances, unsigned status = kNeither) {
    // The two bits become two separate booleans, so a record can be single and married at once.
    // The New Mexico cases use that to show which one wins.
    return StateSetup(state, weekly, fedAllowances, (status & kSingle) != 0, (status & kMarried) != 0);
}

// Cases of the states that read only the set-up record.
struct W4Case {
    const char* name;
    bool weekly;
    unsigned status;
    std::int16_t fedAllowances;
    const char* gross;
    const char* stateTaxable;
    const char* stateTax;
};

void RunW4Cases(const char* state, void (*formula)(CalcContext&), std::initializer_list<W4Case> cases) {
    // Default options are enough for the formulas run here; a state that reads an option needs its
    // own loop, as Missouri and Mississippi have.
    const StateOptions o;
    for (const auto& c : cases) {
        const SetupRecord s = MakeSetup(state, c.weekly, c.fedAllowances, c.status);
        const CalcContext ctx = RunFormula(formula, s, o, M(c.gross));
        ExpectTaxableAndTax(ctx, M(c.stateTaxable), M(c.stateTax), std::string(state) + ": " + c.name);
    }
}

// The wage is made annual, 2,700 is taken off per allowance, and the tax from the annual table is
// divided by the pay periods. A weekly 500 with one allowance gives 26,000 - 2,700 = 23,300. The
// taxable wage is therefore annual while the tax is per period.
TEST(Minnesota, AnnualTablesBroughtBackToThePeriod) {
    RunW4Cases("Minnesota", &CalculateMinnesotaTax,
               {
                   {"single weekly row 2", true, kSingle, 1, "500", "23300", "26.9462"},
                   {"married biweekly row 2", false, kMarried, 2, "1500", "33600", "70.7692"},
                   {"neither status takes the single table", true, kNeither, 0, "100", "5200", "4.2115"},
                   {"married, same wage", true, kMarried, 0, "100", "5200", "0.9231"},
                   // 13 x 2,700 does not fit 16 bits; the set-up is valid all the same.
                   {"many allowances", true, kSingle, 13, "1000", "16900", "17.7115"},
                   {"single top row", true, kSingle, 0, "2000", "104000", "155.5808"},
                   {"allowances above the wage", true, kSingle, 3, "100", "-2900", "0"},
               });
}

// Taxable wages are per period here: a weekly allowance is 28.65 and a biweekly one 57.31, so 1500
// with two allowances leaves 1385.38.
TEST(Nebraska, AllowancesAndTables) {
    RunW4Cases("Nebraska", &CalculateNebraskaTax,
               {
                   {"single weekly row 4", true, kSingle, 1, "500", "471.35", "18.1011"},
                   {"neither status takes the single table", true, kNeither, 1, "500", "471.35", "18.1011"},
                   {"married biweekly row 4", false, kMarried, 2, "1500", "1385.38", "49.9061"},
                   {"married weekly row 2", true, kMarried, 1, "300", "271.35", "5.3385"},
                   {"single weekly at the row 1 bound", true, kSingle, 0, "42", "42", "0"},
                   {"single weekly row 1", true, kSingle, 0, "50", "50", "0.1992"},
                   {"single weekly top row", true, kSingle, 0, "2000", "2000", "127.6016"},
                   {"single biweekly top row", false, kSingle, 0, "3000", "3000", "181.5932"},
                   {"allowances above the wage", true, kSingle, 5, "100", "-43.25", "0"},
               });
}

// The default differs from Minnesota and Nebraska: with neither status set, the married table
// applies. Single is checked first, so a record with both flags takes the single table. The weekly
// allowance is 50.96, which leaves 449.04 of 500.
TEST(NewMexico, AllowancesAndTables) {
    RunW4Cases("New Mexico", &CalculateNewMexicoTax,
               {
                   {"single weekly row 4", true, kSingle, 1, "500", "449.04", "16.4224"},
                   {"neither status takes the married table", true, kNeither, 1, "500", "449.04", "10.3619"},
                   {"married weekly row 3", true, kMarried, 1, "500", "449.04", "10.3619"},
                   {"single beside married takes the single table", true, kSingle | kMarried, 1, "500", "449.04",
                    "16.4224"},
                   {"single biweekly row 4", false, kSingle, 2, "1200", "996.16", "38.7896"},
                   {"married biweekly top row", false, kMarried, 0, "5000", "5000", "325.53"},
                   {"allowances above the wage", true, kSingle, 3, "100", "-52.88", "0"},
               });
}

// ---- Missouri -------------------------------------------------------------------

struct MoCase {
    const char* name;
    bool weekly;
    bool married;
    std::int16_t exemptions;
    const char* gross;
    // Federal tax of the same period, which is an input: the formula makes it annual and deducts
    // it up to a cap that depends on status. A weekly 100 is 5,200 a year, of which a single
    // person deducts 5,000.
    const char* federalTax;
    const char* stateTaxable;
    const char* stateTax;
};

// The first row runs 26,000 - 2,600 federal tax - 1,200 for the exemption = 22,200. Single people
// get 1,200 for the first exemption and 400 for each further one, so three give 2,000. Married
// people get 1,200 for each of the first two, so four give 3,200. A count of -1 is ignored for
// single but multiplied by 1,200 for married, which lifts 20,800 to 22,000.
TEST(Missouri, ExemptionsFederalDeductionAndWholeDollars) {
    const MoCase cases[] = {
        {"single, one exemption", true, false, 1, "500", "50", "22200", "21"},
        {"single federal deduction capped at 5,000", true, false, 1, "500", "100", "19800", "19"},
        {"married federal deduction capped at 10,000", true, true, 2, "1000", "250", "39600", "41"},
        {"married, four exemptions", false, true, 4, "800", "20", "17080", "31"},
        {"single, three exemptions", false, false, 3, "800", "0", "18800", "35"},
        {"single, no exemptions", false, false, 0, "800", "0", "20800", "39"},
        {"single, negative exemptions count as none", false, false, -1, "800", "0", "20800", "39"},
        {"married, negative exemptions raise the wage", false, true, -1, "800", "0", "22000", "42"},
        // 1,000 exactly is the top of the first band: 15 a year.
        {"first band's top", false, false, 2, "100", "0", "1000", "1"},
        // 130 a year is 2.50 a week: a half dollar rounds up.
        {"half dollar rounds away from zero", true, false, 12, "206.25", "0", "5125", "3"},
        {"deductions above the wage", true, false, 1, "100", "100", "-1000", "0"},
    };
    for (const auto& c : cases) {
        // Federal allowances are passed as 0 because the exemptions of this state come from its
        // own option.
        SetupRecord s = MakeSetup("Missouri", c.weekly, 0, c.married ? kMarried : kSingle);
        StateOptions o;
        o.MO_Exemptions = c.exemptions;
        const CalcContext ctx = RunFormula(&CalculateMissouriTax, s, o, M(c.gross), M(c.federalTax));
        ExpectTaxableAndTax(ctx, M(c.stateTaxable), M(c.stateTax), c.name);
    }
}

// ---- Mississippi ----------------------------------------------------------------

enum MsStatus : unsigned { kMsBoth = 0, kMsSingle = 1, kMsHeadOfFamily = 2 };

struct MsCase {
    const char* name;
    bool weekly;
    unsigned status;
    // An annual amount held as text. It is read leniently: leading digits count and a text without
    // any gives zero, whereas the exemption texts of other states end in an error.
    const char* exemptionAmount;
    const char* gross;
    const char* stateTaxable;
    const char* stateTax;
};

// The annual wage loses a standard amount and the exemption: 26,000 - 2,300 - 6,000 = 17,700 for
// single. The standard amount is 3,400 for head of family and 1,700 with neither flag. The bands
// take 3 percent of the first 5,000, 4 percent of the next 5,000 and 5 percent above, so 17,700
// owes 150 + 200 + 385 = 735 a year, or 14.1346 a week.
TEST(Mississippi, StandardAmountExemptionAndBands) {
    const MsCase cases[] = {
        {"single, top band", true, kMsSingle, "6000", "500", "17700", "14.1346"},
        {"empty exemption counts as none", true, kMsSingle, "", "500", "23700", "19.9038"},
        {"exemption read by its leading digits", true, kMsSingle, "6000 dollars", "500", "17700", "14.1346"},
        {"exemption without a number counts as none", true, kMsSingle, "n/a", "500", "23700", "19.9038"},
        {"head of family, first band", false, kMsHeadOfFamily, "9500", "600", "2700", "3.1154"},
        {"both employed: neither flag", true, kMsBoth, "1500", "300", "12400", "9.0385"},
        {"single beside head of family", true, kMsSingle | kMsHeadOfFamily, "1500", "300", "11800", "8.4615"},
        {"single, middle band", true, kMsSingle, "12000", "400", "6500", "4.0385"},
        {"deductions above the wage", true, kMsSingle, "12000", "100", "-9100", "0"},
        // 75 hours at 40.0447 biweekly: the excess over 10,000 is 64,887.165, and the
        // annual tax 3,594.35825 is a tie at the fifth decimal that a double excess
        // (74,887.165 - 10,000.0) tips down to 138.2445 a period.
        {"top band, tie decided by the exact excess", false, kMsBoth, "1500", "3003.3525", "74887.165", "138.2446"},
    };
    for (const auto& c : cases) {
        const SetupRecord s = MakeSetup("Mississippi", c.weekly, 0);
        StateOptions o;
        o.MS_Single = (c.status & kMsSingle) != 0;
        o.MS_MarriedHeadOfFamily = (c.status & kMsHeadOfFamily) != 0;
        // The third flag is derived from the absence of the other two, so it is never set beside
        // them.
        o.MS_Married = c.status == kMsBoth;
        o.MS_ExemptionAmount = c.exemptionAmount;
        const CalcContext ctx = RunFormula(&CalculateMississippiTax, s, o, M(c.gross));
        ExpectTaxableAndTax(ctx, M(c.stateTaxable), M(c.stateTax), c.name);
    }
}

// ---- Montana --------------------------------------------------------------------

struct MtCase {
    const char* name;
    bool withhold;
    bool weekly;
    std::int16_t fedAllowances;
    const char* gross;
    const char* otherBefore;
    const char* stateTaxable;
    const char* stateTax;
    const char* otherAfter;
};

TEST(Montana, TableAndOldFundLiabilityTax) {
    const MtCase cases[] = {
        {"weekly row 2", true, true, 1, "500", "0", "467.31", "19.6849", "1.00"},
        {"biweekly row 2", true, false, 2, "1000", "0", "869.24", "35.3916", "2.00"},
        {"weekly at the row 1 bound", true, true, 0, "158", "0", "158", "4.108", "0.316"},
        {"weekly top row", true, true, 0, "1000", "0", "1000", "53.125", "2.00"},
        {"adds to the other deduction already there", true, true, 1, "500", "5.25", "467.31", "19.6849", "6.25"},
        {"allowances above the wage", true, true, 10, "200", "0", "-126.90", "0", "0.40"},
        // Without an agreement there is no income tax, but the liability tax is due.
        {"not withheld", false, true, 1, "500", "0", "0", "0", "1.00"},
    };
    for (const auto& c : cases) {
        SetupRecord s = MakeSetup("Montana", c.weekly, c.fedAllowances);
        s.WithholdState = c.withhold;
        const StateOptions o;
        CalcContext ctx(s, o);
        ctx.amounts.Gross = M(c.gross);
        // The formula adds to this field instead of replacing it: 5.25 before the call becomes
        // 6.25 after it. Running it twice on one context would add the liability tax twice.
        ctx.amounts.OtherDeduction = M(c.otherBefore);
        CalculateMontanaTax(ctx);
        ExpectTaxableAndTax(ctx, M(c.stateTaxable), M(c.stateTax), c.name);
        EXPECT_EQ(ctx.amounts.OtherDeduction.Raw(), M(c.otherAfter).Raw()) << c.name;
    }
}

TEST(Montana, DispatcherRunsItWithAndWithoutAnAgreement) {
    const StateOptions o;
    for (bool withhold : {true, false}) {
        SetupRecord s = MakeSetup("Montana", true, 1);
        s.WithholdState = withhold;
        CalcContext ctx(s, o);
        ctx.amounts.Gross = M("500");
        // The three fields get values that no correct result contains, which makes it visible
        // which of them the dispatcher writes and which it leaves alone.
        ctx.amounts.StateTax = M("3");
        ctx.amounts.LocalTax = M("2");
        ctx.StateTaxable = M("7");
        CalculateStateTax(ctx);
        EXPECT_EQ(ctx.amounts.OtherDeduction.Raw(), M("1").Raw()) << withhold;
        if (withhold) {
            EXPECT_EQ(ctx.StateTaxable.Raw(), M("467.31").Raw());
            EXPECT_EQ(ctx.amounts.StateTax.Raw(), M("19.6849").Raw());
            EXPECT_EQ(ctx.amounts.LocalTax.Raw(), 0);
        } else {
            // Only the state tax is reset on this path.
            EXPECT_EQ(ctx.StateTaxable.Raw(), M("7").Raw());
            EXPECT_EQ(ctx.amounts.StateTax.Raw(), 0);
            EXPECT_EQ(ctx.amounts.LocalTax.Raw(), M("2").Raw());
        }
    }
}

// Here the table is called without the Montana formula. StateTableTax takes its wage from
// ctx.StateTaxable, so that must be set first. The result, 106.25 on 2,000 biweekly, is twice the
// 53.125 that 1,000 gives weekly.
TEST(Montana, StateTableTaxEvaluatesTheMontanaTable) {
    const StateOptions o;
    const SetupRecord s = MakeSetup("Montana", false, 0);
    CalcContext ctx(s, o);
    ctx.StateTaxable = M("2000");
    StateTableTax(ctx);
    EXPECT_EQ(ctx.amounts.StateTax.Raw(), M("106.25").Raw());
}

// ---- Registration ---------------------------------------------------------------

TEST(MinnesotaToNewMexico, EachStateReachesItsFormula) {
    struct Route {
        const char* state;
        const char* stateTax;
    };
    // One set of options serves all six states, since each state's options have their own fields.
    StateOptions o;
    o.MO_Exemptions = 1;
    o.MS_Single = true;
    o.MS_ExemptionAmount = "6000";
    // The amounts repeat those of the weekly rows above with a gross of 500, one allowance or
    // exemption and single status, so a state sent to the wrong formula shows up as a different
    // tax. The space after New Mexico is deliberate input: the lookup must still find the state.
    const Route routes[] = {
        {"Minnesota", "26.9462"}, {"Missouri", "21"},        {"Mississippi", "14.1346"},
        {"Montana", "19.6849"},   {"Nebraska", "18.1011"},   {"New Mexico ", "16.4224"},
    };
    for (const auto& r : routes) {
        const SetupRecord s = MakeSetup(r.state, true, 1, kSingle);
        const CalcContext ctx = RunFormula(&CalculateStateTax, s, o, M("500"), M("50"));
        EXPECT_EQ(ctx.amounts.StateTax.Raw(), M(r.stateTax).Raw()) << r.state;
    }
}

}  // namespace
}  // namespace quillary
