// Oregon, Rhode Island, South Carolina and Utah: formulas driven by the federal W-4 data
// of the set-up record alone.
#include "withholding/oregon_ri_sc_utah.h"

#include <array>
#include <cstdint>

#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

// The per-period tables have a weekly and a biweekly form; anything not paid every two
// weeks is weekly, as the annualizing factor has it.
bool Biweekly(const CalcContext& ctx) { return ctx.setup.PaysBiweekly; }

// --- Oregon -------------------------------------------------------------------------

constexpr std::array<double, 3> kOregonRates = {0, 0.07, 0.09};
// The upper table serves married employees and single ones with four or more allowances.
constexpr std::array<Money, 3> kOregonUpperWeeklyThresholds = AmountTable({0, 55, 250});
// Rows of rates, thresholds and bases line up by index, and a base is the tax already due at its
// row's threshold, kept in whole dollars. From 55 to 250 at 0.07 the tax is 13.65, stored as 14,
// so a new threshold or rate also needs a new base.
constexpr std::array<double, 3> kOregonUpperWeeklyBases = {0, 0, 14};
constexpr std::array<Money, 3> kOregonUpperBiweeklyThresholds = AmountTable({0, 110, 500});
constexpr std::array<double, 3> kOregonUpperBiweeklyBases = {0, 0, 27};
constexpr std::array<Money, 3> kOregonLowerWeeklyThresholds = AmountTable({0, 21, 131});
constexpr std::array<double, 3> kOregonLowerWeeklyBases = {0, 0, 8};
constexpr std::array<Money, 3> kOregonLowerBiweeklyThresholds = AmountTable({0, 42, 262});
constexpr std::array<double, 3> kOregonLowerBiweeklyBases = {0, 0, 15};

// --- Rhode Island -------------------------------------------------------------------

constexpr std::array<double, 6> kRhodeIslandRates = {0, 0.041, 0.076, 0.084, 0.097, 0.107};
// Row 0 carries a zero rate, so a single employee owes nothing on the first 51 a week and a
// married one nothing on the first 124. A single weekly taxable wage of 600 gives 18.89 + 83 x
// 0.076, about 25.20.
constexpr std::array<Money, 6> kRhodeIslandSingleWeeklyThresholds = AmountTable({0, 51, 517, 1105, 2493, 5385});
constexpr std::array<double, 6> kRhodeIslandSingleWeeklyBases = {0, 0, 18.89, 63.30, 179.52, 460.56};
constexpr std::array<Money, 6> kRhodeIslandSingleBiweeklyThresholds = AmountTable({0, 102, 1035, 2210, 4987, 10769});
constexpr std::array<double, 6> kRhodeIslandSingleBiweeklyBases = {0, 0, 37.77, 126.60, 359.03, 921.11};
constexpr std::array<Money, 6> kRhodeIslandMarriedWeeklyThresholds = AmountTable({0, 124, 899, 1855, 3084, 5439});
constexpr std::array<double, 6> kRhodeIslandMarriedWeeklyBases = {0, 0, 31.39, 103.64, 206.50, 435.48};
constexpr std::array<Money, 6> kRhodeIslandMarriedBiweeklyThresholds = AmountTable({0, 248, 1798, 3710, 6167, 10879});
constexpr std::array<double, 6> kRhodeIslandMarriedBiweeklyBases = {0, 0, 62.78, 207.29, 413.00, 870.96};

// --- South Carolina (annual) --------------------------------------------------------

constexpr std::array<double, 6> kSouthCarolinaRates = {0.02, 0.03, 0.04, 0.05, 0.06, 0.07};
// Annual dollars, to be used only with an annualized wage. The bases are exact running sums: 2000
// x 0.02 = 40, then 2000 x 0.03 more makes 100.
constexpr std::array<Money, 6> kSouthCarolinaThresholds = AmountTable({0, 2000, 4000, 6000, 8000, 10000});
constexpr std::array<double, 6> kSouthCarolinaBases = {0, 40, 100, 180, 280, 400};
constexpr std::int64_t kSouthCarolinaExemption = 2300;
// With the deduction at a tenth of the annual wage, the cap takes hold above 26000.
constexpr std::int64_t kSouthCarolinaDeductionCap = 2600;

// --- Utah ---------------------------------------------------------------------------

constexpr std::array<double, 7> kUtahRates = {0, 0.023, 0.031, 0.039, 0.048, 0.056, 0.065};
constexpr std::array<Money, 7> kUtahMarriedWeeklyThresholds = AmountTable({0, 29, 58, 87, 115, 144, 173});
constexpr std::array<double, 7> kUtahMarriedWeeklyBases = {0, 0, 1, 2, 3, 4, 6};
constexpr std::array<Money, 7> kUtahMarriedBiweeklyThresholds = AmountTable({0, 58, 115, 173, 231, 288, 346});
constexpr std::array<double, 7> kUtahMarriedBiweeklyBases = {0, 0, 1, 3, 5, 8, 11};
constexpr std::array<Money, 7> kUtahSingleWeeklyThresholds = AmountTable({0, 29, 43, 58, 72, 87, 101});
// The repeated bases come from whole-dollar rounding of the running tax: 0.32 at 43 is kept as 0,
// 0.79 at 58 as 1 and 1.33 at 72 again as 1.
constexpr std::array<double, 7> kUtahSingleWeeklyBases = {0, 0, 0, 1, 1, 2, 3};
constexpr std::array<Money, 7> kUtahSingleBiweeklyThresholds = AmountTable({0, 58, 87, 115, 144, 173, 202});
constexpr std::array<double, 7> kUtahSingleBiweeklyBases = {0, 0, 1, 2, 3, 4, 6};

}  // namespace

// Reads FederalTax, so the federal tax of the period must be in place before this runs.
void CalculateOregonTax(CalcContext& ctx) {
    const SetupRecord& s = ctx.setup;
    PayPeriodAmounts& a = ctx.amounts;

    // Only part of the federal tax of the period is deductible.
    const Money cap = Money::FromDollars(Biweekly(ctx) ? 115 : 58);
    // A weekly federal tax of 70 is cut to 58, so a gross of 400 leaves 342 taxable; a tax at or
    // under the cap is deducted whole.
    const Money federal = a.FederalTax > cap ? cap : a.FederalTax;
    ctx.StateTaxable = a.Gross - federal;

    // Marital status stops mattering at four allowances: a single employee with three uses the
    // lower table, with four the upper.
    const bool upper = s.FederalMarried || s.FederalAllowances >= 4;
    const bool biweekly = Biweekly(ctx);
    if (upper) {
        BracketTax(ctx, BracketTable{kOregonRates,
                                     biweekly ? kOregonUpperBiweeklyThresholds : kOregonUpperWeeklyThresholds,
                                     biweekly ? kOregonUpperBiweeklyBases : kOregonUpperWeeklyBases});
    } else {
        BracketTax(ctx, BracketTable{kOregonRates,
                                     biweekly ? kOregonLowerBiweeklyThresholds : kOregonLowerWeeklyThresholds,
                                     biweekly ? kOregonLowerBiweeklyBases : kOregonLowerWeeklyBases});
    }

    // The credit is taken even when the table gave nothing; the weekly test decides last.
    Money credit;
    if (s.PaysBiweekly) credit = ToMoney(static_cast<double>(s.FederalAllowances) * 3.5);
    if (s.PaysWeekly) credit = ToMoney(static_cast<double>(s.FederalAllowances) * 1.75);
    // Must follow BracketTax, which writes StateTax. A married weekly employee with 342 taxable
    // and two allowances owes 14 + 92 x 0.09 = 22.28, less 3.50, or 18.78.
    a.StateTax -= credit;
}

void CalculateRhodeIslandTax(CalcContext& ctx) {
    const SetupRecord& s = ctx.setup;
    const bool biweekly = Biweekly(ctx);
    // Each frequency has its own rounded figure; 103.85 is not twice 51.92, so neither can be
    // derived from the other.
    const double perAllowance = biweekly ? 103.85 : 51.92;
    // There is no floor at zero: allowances worth more than the gross hand the bracket engine a
    // negative taxable wage.
    ctx.StateTaxable = ctx.amounts.Gross - ToMoney(static_cast<double>(s.FederalAllowances) * perAllowance);

    // Anyone not flagged single gets the married table. Utah tests the married flag instead, so a
    // record with neither flag lands on opposite tables in the two states.
    if (s.FederalSingle) {
        BracketTax(ctx, BracketTable{kRhodeIslandRates,
                                     biweekly ? kRhodeIslandSingleBiweeklyThresholds
                                              : kRhodeIslandSingleWeeklyThresholds,
                                     biweekly ? kRhodeIslandSingleBiweeklyBases : kRhodeIslandSingleWeeklyBases});
    } else {
        BracketTax(ctx, BracketTable{kRhodeIslandRates,
                                     biweekly ? kRhodeIslandMarriedBiweeklyThresholds
                                              : kRhodeIslandMarriedWeeklyThresholds,
                                     biweekly ? kRhodeIslandMarriedBiweeklyBases
                                              : kRhodeIslandMarriedWeeklyBases});
    }
}

void CalculateSouthCarolinaTax(CalcContext& ctx) {
    const SetupRecord& s = ctx.setup;
    PayPeriodAmounts& a = ctx.amounts;

    // A wide product: a large household allowance count must not overflow.
    const Money exemptions = Money::FromDollars(std::int64_t{s.FederalAllowances} * kSouthCarolinaExemption);
    const Money annual = Annualize(ctx, a.Gross);
    // The standard deduction goes only to an employee who claims allowances.
    Money deduction;
    // With no allowances both exemptions and deduction are zero, and the whole annual wage is
    // taxed.
    if (s.FederalAllowances > 0) {
        deduction = ToMoney(ToDouble(annual) * 0.1);
        const Money cap = Money::FromDollars(kSouthCarolinaDeductionCap);
        if (deduction > cap) deduction = cap;
    }
    // A weekly gross of 400 with two allowances is 20800 a year, less 4600 and 2080, leaving
    // 14120. The table gives 400 + 4120 x 0.07 = 688.40, about 13.24 a week.
    ctx.StateTaxable = annual - (exemptions + deduction);

    BracketTax(ctx, BracketTable{kSouthCarolinaRates, kSouthCarolinaThresholds, kSouthCarolinaBases});
    // The table leaves a year's tax in StateTax until this step. StateTaxable is not converted and
    // stays annual.
    a.StateTax = PerPeriod(ctx, a.StateTax);
}

void CalculateUtahTax(CalcContext& ctx) {
    const SetupRecord& s = ctx.setup;
    const bool biweekly = Biweekly(ctx);
    // Whole dollars per allowance, multiplied wide so that many allowances cannot wrap.
    const std::int64_t perAllowance = biweekly ? 76 : 38;
    ctx.StateTaxable = ctx.amounts.Gross - Money::FromDollars(std::int64_t{s.FederalAllowances} * perAllowance);

    if (s.FederalMarried) {
        BracketTax(ctx, BracketTable{kUtahRates,
                                     biweekly ? kUtahMarriedBiweeklyThresholds : kUtahMarriedWeeklyThresholds,
                                     biweekly ? kUtahMarriedBiweeklyBases : kUtahMarriedWeeklyBases});
    } else {
        BracketTax(ctx, BracketTable{kUtahRates,
                                     biweekly ? kUtahSingleBiweeklyThresholds : kUtahSingleWeeklyThresholds,
                                     biweekly ? kUtahSingleBiweeklyBases : kUtahSingleWeeklyBases});
    }
    // Rounding comes last because the rate on the excess brings cents back. Married, biweekly,
    // 1000 gross and three allowances: 772 taxable, 11 + 426 x 0.065 = 38.69, so 39.
    ctx.amounts.StateTax = RoundToWholeDollars(ctx.amounts.StateTax);
}

// The keys are spelled exactly as in kStateNames.
void RegisterOregonRiScUtahFormulas(StateFormulaRegistry& registry) {
    registry.Register("Oregon", &CalculateOregonTax);
    registry.Register("Rhode Island", &CalculateRhodeIslandTax);
    registry.Register("South Carolina", &CalculateSouthCarolinaTax);
    registry.Register("Utah", &CalculateUtahTax);
}

}  // namespace quillary
