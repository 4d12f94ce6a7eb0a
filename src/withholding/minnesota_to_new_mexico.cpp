/*
 * Works out state withholding for six states. Minnesota, Missouri and Mississippi annualize the
 * wage, tax the year and divide back, while Montana, Nebraska and New Mexico use weekly or
 * biweekly tables on the period's wage. A formula puts the wage less its deductions in
 * StateTaxable, and the tax step then reads it and fills StateTax, so that order must hold.
 * Missouri also needs the period's FederalTax to be ready, and Montana adds a second charge to
 * OtherDeduction. Registration by state name closes the file.
 */
#include "withholding/minnesota_to_new_mexico.h"

#include <array>
#include <cstdint>

#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

// ---- Minnesota (annual) ---------------------------------------------------------

constexpr std::array<double, 4> kMnRates{0, 0.06, 0.08, 0.085};
// The bases are whole dollars: (18,510 - 1,550) x 0.06 = 1,017.60 became 1,018 in the single
// table. A new threshold or rate means new bases from that row up.
constexpr std::array<Money, 4> kMnMarriedThresholds = AmountTable({0, 4400, 29200, 102940});
constexpr std::array<double, 4> kMnMarriedBases{0, 0, 1488, 7387};
constexpr std::array<Money, 4> kMnSingleThresholds = AmountTable({0, 1550, 18510, 57280});
constexpr std::array<double, 4> kMnSingleBases{0, 0, 1018, 4119};

// ---- Missouri (annual) ----------------------------------------------------------

constexpr Money kMoMarriedFederalCap = Money::FromDollars(10000);
constexpr Money kMoSingleFederalCap = Money::FromDollars(5000);

// Exemption amount for n exemptions. A negative count is taken as it stands for a
// married employee (it raises the taxable wage), as the published rule reads.
Money MissouriExemptions(bool married, std::int64_t n) {
    // The two forms meet at n = 2, where both give 2,400; a third exemption adds 400, for 2,800.
    if (married) return Money::FromDollars(n <= 2 ? n * 1200 : n * 400 + 1600);
    if (n == 1) return Money::FromDollars(1200);
    // Two exemptions give 1,600 and three give 2,000. Zero or a negative count falls through to no
    // exemption.
    if (n >= 2) return Money::FromDollars(n * 400 + 800);
    return Money();
}

// Annual tax by bands of 1,000: band k covers (k x 1,000, (k + 1) x 1,000], band 0
// starts at 0, and the top band is open. The lower band wins at a shared end. The excess
// over a band's floor is a Money subtraction, as in the bracket engine: formed in double
// it could tip a tie at the fifth decimal.
constexpr std::array<double, 10> kMoBandRates{0.015, 0.02, 0.025, 0.03, 0.035, 0.04, 0.045, 0.05, 0.055, 0.06};
// Entry k is the tax on the first k x 1,000: 15 + 20 + 25 = 60 at 3,000.
constexpr std::array<double, 10> kMoBandBases{0, 15, 35, 60, 90, 125, 165, 210, 260, 315};

// A wage of 3,500 climbs to band 3 and gives 60 + 0.03 x 500 = 75. The caller must keep negative
// wages out, because the first band would turn them into a negative tax.
double MissouriAnnualTax(Money taxable) {
    const double t = ToDouble(taxable);
    if (taxable <= Money::FromDollars(1000)) return kMoBandRates[0] * t;
    std::size_t band = 1;
    // The size test comes first and stops at the last band, so the index stays within both tables.
    // The strict comparison keeps exactly 2,000 in band 1, where 15 + 0.02 x 1,000 = 35.
    while (band + 1 < kMoBandRates.size() &&
           taxable > Money::FromDollars(static_cast<std::int64_t>(band + 1) * 1000)) {
        ++band;
    }
    const Money floor = Money::FromDollars(static_cast<std::int64_t>(band) * 1000);
    return kMoBandBases[band] + kMoBandRates[band] * ToDouble(taxable - floor);
}

// ---- Mississippi (annual) -------------------------------------------------------

// The excess over a band's floor is taken in Money, as Missouri's.
Money MississippiAnnualTax(Money taxable) {
    constexpr Money k5000 = Money::FromDollars(5000);
    constexpr Money k10000 = Money::FromDollars(10000);
    // Zero and negative wages owe nothing, so deductions larger than the wage cannot produce a
    // negative tax.
    if (taxable <= Money()) return Money();
    if (taxable <= k5000) return ToMoney(0.03 * ToDouble(taxable));
    if (taxable <= k10000) return ToMoney(ToDouble(taxable - k5000) * 0.04 + 150.0);
    // 350 is the tax on the first 10,000 (150 + 0.04 x 5,000), so 12,000 gives 450.
    return ToMoney(ToDouble(taxable - k10000) * 0.05 + 350.0);
}

// ---- Montana (per period) -------------------------------------------------------

constexpr std::array<double, 4> kMtRates{0.026, 0.044, 0.061, 0.065};
// Montana's rates start above zero, so tax begins with the first dollar of StateTaxable, unlike
// the Nebraska and New Mexico tables, whose first row is free.
constexpr std::array<Money, 4> kMtWeeklyThresholds = AmountTable({0, 158, 351, 769});
constexpr std::array<double, 4> kMtWeeklyBases{0, 4.12, 12.59, 38.11};
constexpr std::array<Money, 4> kMtBiweeklyThresholds = AmountTable({0, 317, 702, 1538});
constexpr std::array<double, 4> kMtBiweeklyBases{0, 8.23, 25.19, 76.22};

constexpr Money kMtAllowanceWeekly = Money::FromCents(3269);
constexpr Money kMtAllowanceBiweekly = Money::FromCents(6538);
constexpr double kMtOldFundLiabilityRate = 0.002;

// ---- Nebraska (per period) ------------------------------------------------------

constexpr std::array<double, 8> kNeRates{0, 0.0249, 0.0347, 0.0532, 0.0657, 0.0698, 0.0722, 0.0736};
constexpr std::array<Money, 8> kNeMarriedWeeklyThresholds = AmountTable({0, 101, 159, 431, 681, 826, 1120, 1447});
constexpr std::array<double, 8> kNeMarriedWeeklyBases{0, 0, 1.44, 10.88, 24.18, 33.71, 54.23, 77.84};
constexpr std::array<Money, 8> kNeMarriedBiweeklyThresholds = AmountTable({0, 202, 317, 862, 1362, 1652, 2240, 2894});
constexpr std::array<double, 8> kNeMarriedBiweeklyBases{0, 0, 2.86, 21.77, 48.37, 67.42, 108.46, 155.68};
constexpr std::array<Money, 8> kNeSingleWeeklyThresholds = AmountTable({0, 42, 85, 298, 438, 540, 1040, 1444});
constexpr std::array<double, 8> kNeSingleWeeklyBases{0, 0, 1.07, 8.46, 15.91, 22.61, 57.51, 86.68};
constexpr std::array<Money, 8> kNeSingleBiweeklyThresholds = AmountTable({0, 85, 169, 596, 875, 1081, 2081, 2888});
constexpr std::array<double, 8> kNeSingleBiweeklyBases{0, 0, 2.09, 16.91, 31.75, 45.28, 115.08, 173.35};

// ---- New Mexico (per period) ----------------------------------------------------

constexpr std::array<double, 8> kNmRates{0, 0.017, 0.032, 0.047, 0.06, 0.071, 0.079, 0.085};
constexpr std::array<Money, 8> kNmSingleWeeklyThresholds = AmountTable({0, 29, 135, 240, 337, 529, 837, 1279});
constexpr std::array<double, 8> kNmSingleWeeklyBases{0, 0, 1.80, 5.18, 9.70, 21.24, 43.09, 78.03};
constexpr std::array<Money, 8> kNmSingleBiweeklyThresholds = AmountTable({0, 58, 269, 481, 673, 1058, 1673, 2558});
constexpr std::array<double, 8> kNmSingleBiweeklyBases{0, 0, 3.60, 10.37, 19.40, 42.48, 86.17, 156.06};
constexpr std::array<Money, 8> kNmMarriedWeeklyThresholds = AmountTable({0, 82, 236, 389, 543, 851, 1313, 2005});
constexpr std::array<double, 8> kNmMarriedWeeklyBases{0, 0, 2.62, 7.54, 14.77, 33.23, 66, 120.69};
constexpr std::array<Money, 8> kNmMarriedBiweeklyThresholds = AmountTable({0, 163, 471, 779, 1087, 1702, 2625, 4010});
constexpr std::array<double, 8> kNmMarriedBiweeklyBases{0, 0, 5.23, 15.08, 29.54, 66.46, 132, 241.38};

}  // namespace

// A single employee with 30,000 a year and 2 allowances has 24,600 taxable: 1,018 + 0.08 x 6,090 =
// 1,505.20 a year, or about 28.95 a week.
void CalculateMinnesotaTax(CalcContext& ctx) {
    // Formed wide: many allowances are a valid set-up.
    const std::int64_t allowances = ctx.setup.FederalAllowances;
    ctx.StateTaxable = Annualize(ctx, ctx.amounts.Gross) - Money::FromDollars(allowances * 2700);
    BracketTax(ctx, ctx.setup.FederalMarried ? BracketTable{kMnRates, kMnMarriedThresholds, kMnMarriedBases}
                                             : BracketTable{kMnRates, kMnSingleThresholds, kMnSingleBases});
    ctx.amounts.StateTax = PerPeriod(ctx, ctx.amounts.StateTax);
}

// Single, 26,000 a year, one exemption, 3,000 annual federal tax: 26,000 - 1,200 - 3,000 = 21,800
// taxable. The tax is 315 + 0.06 x 12,800 = 1,083 a year, about 20.83 a week, withheld as 21.
void CalculateMissouriTax(CalcContext& ctx) {
    const bool married = ctx.setup.FederalMarried;
    const Money exemptions = MissouriExemptions(married, ctx.options.MO_Exemptions);
    Money federal = Annualize(ctx, ctx.amounts.FederalTax);
    const Money cap = married ? kMoMarriedFederalCap : kMoSingleFederalCap;
    // The cap is an annual figure, so it is compared after the period's federal tax has been
    // annualized.
    if (federal > cap) federal = cap;
    ctx.StateTaxable = Annualize(ctx, ctx.amounts.Gross) - exemptions - federal;

    Money& tax = ctx.amounts.StateTax;
    // A negative wage skips the computation and leaves StateTax at its incoming value, which is
    // why it has to be cleared beforehand.
    if (!ctx.StateTaxable.IsNegative()) tax = ToMoney(MissouriAnnualTax(ctx.StateTaxable));
    tax = PerPeriod(ctx, tax);
    tax = RoundToWholeDollars(tax);
}

void CalculateMississippiTax(CalcContext& ctx) {
    const StateOptions& o = ctx.options;
    // MS_Single is tested first and wins if both choices are set; with neither, the deduction is
    // 1,700.
    const std::int64_t standard = o.MS_Single ? 2300 : (o.MS_MarriedHeadOfFamily ? 3400 : 1700);
    // The text is a yearly dollar amount, not a count of exemptions, and comes straight off the
    // annual wage.
    const Money exemption = ToMoney(LeadingNumber(o.MS_ExemptionAmount));
    ctx.StateTaxable = Annualize(ctx, ctx.amounts.Gross) - Money::FromDollars(standard) - exemption;
    ctx.amounts.StateTax = PerPeriod(ctx, MississippiAnnualTax(ctx.StateTaxable));
}

// Reads StateTaxable, so the allowances must already be off. A weekly 534.62 gives 12.59 + 0.061 x
// 183.62, about 23.79.
void MontanaTableTax(CalcContext& ctx) {
    BracketTax(ctx, ctx.setup.PaysWeekly ? BracketTable{kMtRates, kMtWeeklyThresholds, kMtWeeklyBases}
                                         : BracketTable{kMtRates, kMtBiweeklyThresholds, kMtBiweeklyBases});
}

void CalculateMontanaTax(CalcContext& ctx) {
    if (ctx.setup.WithholdState) {
        const Money perAllowance = ctx.setup.PaysWeekly ? kMtAllowanceWeekly : kMtAllowanceBiweekly;
        ctx.StateTaxable = ctx.amounts.Gross - perAllowance * ctx.setup.FederalAllowances;
        StateTableTax(ctx);
    }
    // The Old Fund Liability Tax is owed whether or not income tax is withheld.
    Money& other = ctx.amounts.OtherDeduction;
    // Adds to what OtherDeduction already holds, so a second run on the same context charges it
    // twice. The base is the full gross, without allowances: 1,000 adds 2.00.
    other = ToMoney(ToDouble(other) + kMtOldFundLiabilityRate * ToDouble(ctx.amounts.Gross));
}

void CalculateNebraskaTax(CalcContext& ctx) {
    const bool weekly = ctx.setup.PaysWeekly;
    const double allowances = ctx.setup.FederalAllowances;
    ctx.StateTaxable = ctx.amounts.Gross - ToMoney(allowances * (weekly ? 28.65 : 57.31));
    BracketTable table;
    if (ctx.setup.FederalMarried) {
        table = weekly ? BracketTable{kNeRates, kNeMarriedWeeklyThresholds, kNeMarriedWeeklyBases}
                       : BracketTable{kNeRates, kNeMarriedBiweeklyThresholds, kNeMarriedBiweeklyBases};
    } else {
        table = weekly ? BracketTable{kNeRates, kNeSingleWeeklyThresholds, kNeSingleWeeklyBases}
                       : BracketTable{kNeRates, kNeSingleBiweeklyThresholds, kNeSingleBiweeklyBases};
    }
    BracketTax(ctx, table);
}

// Weekly, single, gross 500 with 1 allowance: 449.04 is taxable and gives 9.70 + 0.06 x 112.04,
// about 16.42.
void CalculateNewMexicoTax(CalcContext& ctx) {
    const bool weekly = ctx.setup.PaysWeekly;
    const double allowances = ctx.setup.FederalAllowances;
    ctx.StateTaxable = ctx.amounts.Gross - ToMoney(allowances * (weekly ? 50.96 : 101.92));
    BracketTable table;
    // Tests FederalSingle where Nebraska tests FederalMarried, so here the married table is the
    // fallback.
    if (ctx.setup.FederalSingle) {
        table = weekly ? BracketTable{kNmRates, kNmSingleWeeklyThresholds, kNmSingleWeeklyBases}
                       : BracketTable{kNmRates, kNmSingleBiweeklyThresholds, kNmSingleBiweeklyBases};
    } else {
        table = weekly ? BracketTable{kNmRates, kNmMarriedWeeklyThresholds, kNmMarriedWeeklyBases}
                       : BracketTable{kNmRates, kNmMarriedBiweeklyThresholds, kNmMarriedBiweeklyBases};
    }
    BracketTax(ctx, table);
}

void RegisterMinnesotaToNewMexicoFormulas(StateFormulaRegistry& registry) {
    registry.Register("Minnesota", &CalculateMinnesotaTax);
    registry.Register("Missouri", &CalculateMissouriTax);
    registry.Register("Mississippi", &CalculateMississippiTax);
    registry.Register("Montana", &CalculateMontanaTax);
    registry.Register("Nebraska", &CalculateNebraskaTax);
    registry.Register("New Mexico", &CalculateNewMexicoTax);
}

}  // namespace quillary
