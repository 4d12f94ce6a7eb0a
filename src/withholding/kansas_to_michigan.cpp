/*
 * Works out one pay period's withholding for six states from the wage, set-up and state options in
 * a CalcContext. Kentucky and Maine tax an annualized wage and bring the result back to the
 * period; the other four work on the period's own wage. Kansas and Maine first set StateTaxable,
 * then pass rates, thresholds and bases to the shared BracketTax, which leaves its result in
 * StateTax for the final rounding. The registration function at the end ties each formula to its
 * state name.
 */
#include "withholding/kansas_to_michigan.h"

#include <algorithm>
#include <array>

#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

// Kansas per-period schedules: married and single, weekly and biweekly.
constexpr std::array<double, 4> kKansasMarriedRates = {0, 0.035, 0.0625, 0.0645};
// A base is the tax built up to its threshold, so rates, thresholds and bases must change
// together: 0.035 x (673 - 96) is about 20.19, the base at 673.
constexpr std::array<Money, 4> kKansasMarriedWeeklyThresholds = AmountTable({0, 96, 673, 1250});
constexpr std::array<double, 4> kKansasMarriedWeeklyBases = {0, 0, 20.19, 56.25};
constexpr std::array<Money, 4> kKansasMarriedBiweeklyThresholds = AmountTable({0, 192, 1346, 2500});
constexpr std::array<double, 4> kKansasMarriedBiweeklyBases = {0, 0, 40.38, 112.50};
constexpr std::array<double, 4> kKansasSingleRates = {0, 0.044, 0.075, 0.0775};
constexpr std::array<Money, 4> kKansasSingleWeeklyThresholds = AmountTable({0, 58, 442, 635});
constexpr std::array<double, 4> kKansasSingleWeeklyBases = {0, 0, 16.92, 31.35};
constexpr std::array<Money, 4> kKansasSingleBiweeklyThresholds = AmountTable({0, 115, 885, 1269});
constexpr std::array<double, 4> kKansasSingleBiweeklyBases = {0, 0, 33.85, 62.69};

// Maine annual schedules; the rates are the same in all three.
constexpr std::array<double, 5> kMaineRates = {0, 0.02, 0.045, 0.07, 0.085};
constexpr std::array<Money, 5> kMaineSingleThresholds = AmountTable({0, 2000, 6150, 10250, 18500});
constexpr std::array<double, 5> kMaineSingleBases = {0, 0, 83, 268, 846};
constexpr std::array<Money, 5> kMaineMarriedThresholds = AmountTable({0, 4750, 13000, 21250, 37750});
constexpr std::array<double, 5> kMaineMarriedBases = {0, 0, 165, 536, 1691};
// Half the married thresholds, for example 4750 / 2 = 2375.
constexpr std::array<Money, 5> kMaineTwoIncomeThresholds = AmountTable({0, 2375, 6500, 10625, 18875});
constexpr std::array<double, 5> kMaineTwoIncomeBases = {0, 0, 83, 268, 846};

// Kentucky's annual tiers: each rate applies to the part of the wage between its bounds.
struct Tier {
    double from;
    // 0 means that the tier has no upper bound.
    double to;
    double rate;
};
constexpr std::array<Tier, 5> kKentuckyTiers = {{
    {0, 3000, 0.02},
    {3000, 4000, 0.03},
    {4000, 5000, 0.04},
    {5000, 8000, 0.05},
    {8000, 0, 0.06},  // no upper bound
}};

}  // namespace

// Weekly, married, gross 800 with 2 allowances: 800 - 76.92 = 723.08, which lies above 673, so the
// tax is 20.19 + 0.0625 x 50.08 = 23.32, rounded to 23.
void CalculateKansasTax(CalcContext& ctx) {
    const bool weekly = ctx.setup.PaysWeekly;
    ctx.StateTaxable = ctx.amounts.Gross - ToMoney(ctx.setup.FederalAllowances * (weekly ? 38.46 : 76.92));
    const BracketTable table =
        ctx.setup.FederalMarried
            ? BracketTable{kKansasMarriedRates,
                           weekly ? kKansasMarriedWeeklyThresholds : kKansasMarriedBiweeklyThresholds,
                           weekly ? kKansasMarriedWeeklyBases : kKansasMarriedBiweeklyBases}
            : BracketTable{kKansasSingleRates,
                           weekly ? kKansasSingleWeeklyThresholds : kKansasSingleBiweeklyThresholds,
                           weekly ? kKansasSingleWeeklyBases : kKansasSingleBiweeklyBases};
    BracketTax(ctx, table);
    ctx.amounts.StateTax = RoundToWholeDollars(ctx.amounts.StateTax);
}

// Adds up the tax tier by tier. A taxable wage of 9,750 gives 60 + 30 + 40 + 150 + 105 = 385 a
// year, and two exemptions then take off 40.
void CalculateKentuckyTax(CalcContext& ctx) {
    ctx.StateTaxable = Annualize(ctx, ctx.amounts.Gross) - Money::FromDollars(650);
    const double taxable = ToDouble(ctx.StateTaxable);
    Money annual;
    for (const Tier& t : kKentuckyTiers) {
        // Stopping here relies on the tiers being in ascending order; a wage of zero or less stops
        // at the first one with no tax.
        if (taxable <= t.from) break;
        const double top = t.to > 0 ? std::min(taxable, t.to) : taxable;
        annual += ToMoney((top - t.from) * t.rate);
    }
    // A credit against the annual tax, not the wage, so it must come off before PerPeriod.
    annual -= ToMoney(StrictNumber(ctx.options.KY_Exemptions) * 20.0);
    ctx.amounts.StateTax = PerPeriod(ctx, annual);
}

void CalculateLouisianaTax(CalcContext& ctx) {
    const double n = ctx.setup.PaysWeekly ? 52.0 : 26.0;
    const std::string& exemptionsText = ctx.options.LA_Exemptions;
    // The bracket amount goes by the exact text of the box, not by its value.
    double bracket = 0.0;
    if (exemptionsText == "0" || exemptionsText == "1") {
        bracket = 5000.0;
    } else if (exemptionsText == "2") {
        bracket = 15000.0;
    }
    const double exemptions = StrictNumber(exemptionsText);
    const double dependents = StrictNumber(ctx.options.LA_Dependents);
    const Money x = ToMoney((exemptions * 4500.0 + dependents * 1000.0) / n);
    const Money gross = ctx.amounts.Gross;

    const Money firstPart = ToMoney(0.02 * ToDouble(gross - x));
    Money secondPart = ToMoney(0.01 * ToDouble(gross - ToMoney(bracket / n) - x));
    // Only the 1% part stops at zero; the 2% part may still be negative.
    if (secondPart.IsNegative()) secondPart = Money();
    ctx.amounts.StateTax = firstPart + secondPart;
}

// SocialSecurity and Medicare are read from the context, so they must be computed before this
// runs.
void CalculateMassachusettsTax(CalcContext& ctx) {
    const bool weekly = ctx.setup.PaysWeekly;
    const PayPeriodAmounts& a = ctx.amounts;
    const Money fica = std::min(a.SocialSecurity + a.Medicare, Money::FromDollars(2000));
    Money taxable = a.Gross - fica;
    const int k = ctx.options.MA_Exemptions;
    if (k == 1) {
        taxable -= weekly ? Money::FromCents(4250) : Money::FromDollars(85);
    } else if (k > 1) {
        // Three exemptions take off 81.50 weekly or 163 biweekly. A count of zero or less takes
        // off nothing.
        taxable -= ToMoney(weekly ? k * 19.50 + 23.0 : k * 39.0 + 46.0);
    }
    ctx.amounts.StateTax = ToMoney(ToDouble(taxable) * 0.0595);
    if (ctx.options.MA_HHousehold == 1) {
        ctx.amounts.StateTax -= weekly ? Money::FromCents(137) : Money::FromCents(275);
    }
}

// A single employee with an annual taxable wage of 12,000 owes 268 + 0.07 x 1,750 = 390.50 a year.
// The first choice set picks the table; with none set, StateTax keeps the value it came in with.
void CalculateMaineTax(CalcContext& ctx) {
    ctx.StateTaxable =
        Annualize(ctx, ctx.amounts.Gross) - Money::FromDollars(2100) * ctx.setup.FederalAllowances;
    const StateOptions& o = ctx.options;
    if (o.ME_Single) {
        BracketTax(ctx, BracketTable{kMaineRates, kMaineSingleThresholds, kMaineSingleBases});
    } else if (o.ME_Married) {
        BracketTax(ctx, BracketTable{kMaineRates, kMaineMarriedThresholds, kMaineMarriedBases});
    } else if (o.ME_MarriedTwoIncome) {
        BracketTax(ctx, BracketTable{kMaineRates, kMaineTwoIncomeThresholds, kMaineTwoIncomeBases});
    }
    // Rounding comes after the division, so that the period's amount is the one in whole dollars.
    ctx.amounts.StateTax = RoundToWholeDollars(PerPeriod(ctx, ctx.amounts.StateTax));
}

// Weekly, gross 600, 3 exemptions and 1 special: 161.55 + 17.31 = 178.86 comes off, and 4.4% of
// 421.14 is about 18.53.
void CalculateMichiganTax(CalcContext& ctx) {
    const bool weekly = ctx.setup.PaysWeekly;
    const double exemptions = StrictNumber(ctx.options.MI_Exemptions);
    const double special = StrictNumber(ctx.options.MI_SpecialExemptions);
    const Money exemptionAmount =
        ToMoney(exemptions * (weekly ? 53.85 : 107.69)) + ToMoney(special * (weekly ? 17.31 : 34.62));
    ctx.amounts.StateTax = ToMoney(ToDouble(ctx.amounts.Gross - exemptionAmount) * 0.044);
}

void RegisterKansasToMichiganFormulas(StateFormulaRegistry& registry) {
    registry.Register("Kansas", &CalculateKansasTax);
    registry.Register("Kentucky", &CalculateKentuckyTax);
    registry.Register("Louisiana", &CalculateLouisianaTax);
    registry.Register("Massachusetts", &CalculateMassachusettsTax);
    registry.Register("Maine", &CalculateMaineTax);
    registry.Register("Michigan", &CalculateMichiganTax);
}

}  // namespace quillary
