/*
 * Works out state withholding for North Carolina, Ohio and Oklahoma. The first two deduct a
 * per-period amount for each allowance or exemption, put the rest in StateTaxable and look it up
 * in a weekly or biweekly table. North Carolina uses the shared code only to find the row and
 * applies its own arithmetic, while Ohio leaves the whole step to BracketTax. Oklahoma builds an
 * annual taxable wage from several deductions, splits off the part above a cap and divides the tax
 * back to the period at the end.
 */
#include "withholding/nc_ohio_oklahoma.h"

#include <array>
#include <cstdint>

#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

// ---- North Carolina -------------------------------------------------------------
// The published tables give, per row, a flat rate on the whole taxable wage and a
// (non-positive) adjustment instead of a base amount on the excess.

struct NorthCarolinaTable {
    std::array<Money, 4> thresholds;
    // The adjustment makes up for taxing the whole wage at the row's rate, so neighbouring rows
    // nearly meet: single weekly at 302.88, 0.06 x 302.88 - 3.46 and 0.07 x 302.88 - 6.49 both
    // give about 14.71.
    std::array<double, 4> adjustments;
};

constexpr std::array<double, 4> kNcRates{0.0, 0.06, 0.07, 0.0775};

constexpr NorthCarolinaTable kNcSingleWeekly{AmountTable({0, 57.69, 302.88, 1211.54}), {0, -3.46, -6.49, -15.58}};
constexpr NorthCarolinaTable kNcSingleBiweekly{AmountTable({0, 115.39, 605.77, 2432.08}), {0, -6.93, -12.98, -31.15}};
constexpr NorthCarolinaTable kNcHeadWeekly{AmountTable({0, 84.62, 411.54, 1623.08}), {0, -5.07, -9.19, -21.36}};
constexpr NorthCarolinaTable kNcHeadBiweekly{AmountTable({0, 169.23, 823.08, 3246.15}), {0, -10.15, -18.39, -42.74}};
constexpr NorthCarolinaTable kNcMarriedWeekly{AmountTable({0, 48.08, 252.40, 1009.62}), {0, -2.88, -5.41, -12.98}};
constexpr NorthCarolinaTable kNcMarriedBiweekly{AmountTable({0, 96.15, 504.81, 2019.23}), {0, -5.77, -10.82, -25.96}};

// The annual wage up to which the larger per-allowance amount applies.
std::int64_t NorthCarolinaWageLimit(const StateOptions& o) {
    // With no filing choice the limit is 0, so a wage of zero or more gets the smaller allowance
    // amount.
    if (o.NC_Single) return 60000;
    if (o.NC_Married) return 50000;
    if (o.NC_HeadOfHousehold) return 80000;
    return 0;
}

const NorthCarolinaTable* NorthCarolinaTableFor(const CalcContext& ctx) {
    const bool weekly = ctx.setup.PaysWeekly;
    const StateOptions& o = ctx.options;
    if (o.NC_Single) return weekly ? &kNcSingleWeekly : &kNcSingleBiweekly;
    if (o.NC_HeadOfHousehold) return weekly ? &kNcHeadWeekly : &kNcHeadBiweekly;
    if (o.NC_Married) return weekly ? &kNcMarriedWeekly : &kNcMarriedBiweekly;
    // No filing choice means no table, and the caller then leaves StateTax alone.
    return nullptr;
}

// ---- Ohio -----------------------------------------------------------------------

constexpr std::array<double, 8> kOhRates{0.00808, 0.01615, 0.0323, 0.04038, 0.04845, 0.05653, 0.0646, 0.08075};
constexpr std::array<Money, 8> kOhWeeklyThresholds = AmountTable({0, 96.15, 192.30, 288.45, 384.60, 769.20, 1538.40, 1923});
constexpr std::array<double, 8> kOhWeeklyBases{0, 0.78, 2.33, 5.44, 9.32, 27.95, 71.43, 96.28};
constexpr std::array<Money, 8> kOhBiweeklyThresholds = AmountTable({0, 192.30, 384.60, 576.90, 769.20, 1538.40, 3076.80, 3846});
constexpr std::array<double, 8> kOhBiweeklyBases{0, 1.55, 4.66, 10.87, 18.64, 55.90, 142.87, 192.56};

// ---- Oklahoma (annual) ----------------------------------------------------------

constexpr std::array<double, 11> kOkSingleRates{0.005, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.1};
constexpr std::array<Money, 11> kOkSingleThresholds = AmountTable({0, 1000, 2500, 3750, 4900, 6100,
                                                     7500, 9000, 10500, 12500, 16000});
constexpr std::array<double, 11> kOkSingleBases{0, 5, 20, 45, 79.5, 127.5, 197.5, 287.5, 392.5, 552.5, 867.5};

// The two-income schedule is the single one scaled by 1.16.
constexpr std::array<double, 11> kOkTwoIncomeRates{0.0058, 0.0116, 0.0232, 0.0348, 0.0464, 0.058,
                                                   0.0696, 0.0812, 0.0928, 0.1044, 0.116};
constexpr std::array<double, 11> kOkTwoIncomeBases{0, 5.8, 23.2, 52.2, 92.22, 147.9,
                                                   229.1, 333.5, 455.3, 640.9, 1006.3};

// The married schedule has its own thresholds and one row fewer, ending at 9%.
constexpr std::array<double, 10> kOkMarriedRates{0.005, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09};
constexpr std::array<Money, 10> kOkMarriedThresholds = AmountTable({0, 2000, 5000, 7500, 8900, 10400, 12000, 13250, 15000, 18000});
constexpr std::array<double, 10> kOkMarriedBases{0, 10, 40, 90, 132, 192, 272, 347, 469.5, 709.5};

// Wages above this annual amount are taxed at a flat rate outside the tables.
constexpr Money kOkTableWageCap = Money::FromDollars(21120);
constexpr Money kOkMinimumDeduction = Money::FromDollars(1000);
constexpr Money kOkMaximumDeduction = Money::FromDollars(2000);

}  // namespace

// Weekly, single, gross 596.16 with 2 allowances: about 31,000 a year is under 60,000, so 2 x
// 48.08 comes off and leaves 500. The tax is 0.07 x 500 - 6.49 = 28.51.
void CalculateNorthCarolinaTax(CalcContext& ctx) {
    const double allowances = StrictNumber(ctx.options.NC_Allowances);
    const bool weekly = ctx.setup.PaysWeekly;
    const bool belowLimit =
        Annualize(ctx, ctx.amounts.Gross) < Money::FromDollars(NorthCarolinaWageLimit(ctx.options));
    const double perAllowance = belowLimit ? (weekly ? 48.08 : 96.15) : (weekly ? 38.46 : 76.92);
    ctx.StateTaxable = ctx.amounts.Gross - ToMoney(allowances * perAllowance);

    const NorthCarolinaTable* table = NorthCarolinaTableFor(ctx);
    if (table == nullptr) return;
    const BracketTable rows{kNcRates, table->thresholds, table->adjustments};
    std::size_t row = 0;
    double excess = 0.0;
    // When no row fits, StateTax is left unchanged, though StateTaxable has been written.
    if (!FindBracket(rows, ctx.StateTaxable, row, excess)) return;
    // The rate applies to the whole wage, not to the excess over the row's threshold.
    ctx.amounts.StateTax = ToMoney(kNcRates[row] * ToDouble(ctx.StateTaxable) + table->adjustments[row]);
}

// Weekly, gross 500 with 2 exemptions: 475 is taxable and gives 9.32 + 0.04845 x 90.40, about
// 13.70.
void CalculateOhioTax(CalcContext& ctx) {
    const double exemptions = StrictNumber(ctx.options.OH_Exemptions);
    const bool weekly = ctx.setup.PaysWeekly;
    ctx.StateTaxable = ctx.amounts.Gross - ToMoney((weekly ? 12.5 : 25.0) * exemptions);
    const BracketTable table = weekly ? BracketTable{kOhRates, kOhWeeklyThresholds, kOhWeeklyBases}
                                      : BracketTable{kOhRates, kOhBiweeklyThresholds, kOhBiweeklyBases};
    BracketTax(ctx, table);
}

// Single, 15,600 a year, one allowance: the deduction is 2,000 and the federal part 0.15 x (15,600
// - 2,500 - 3,900) = 1,380. That leaves 11,220 taxable, for 392.50 + 0.08 x 720 = 450.10 a year,
// about 8.66 a week.
void CalculateOklahomaTax(CalcContext& ctx) {
    const StateOptions& o = ctx.options;
    const Money annual = Annualize(ctx, ctx.amounts.Gross);
    Money wage = annual;
    Money excess;
    if (annual >= kOkTableWageCap) {
        // From here on the deductions and the table see only the capped wage; at exactly 21,120
        // the excess is zero.
        wage = kOkTableWageCap;
        excess = annual - kOkTableWageCap;
    }

    Money deduction = ToMoney(ToDouble(wage) * 0.15);
    // The 15% applies as it stands only between about 6,667 and 13,333 a year; below that 1,000 is
    // used, above it 2,000.
    if (deduction < kOkMinimumDeduction) deduction = kOkMinimumDeduction;
    if (deduction > kOkMaximumDeduction) deduction = kOkMaximumDeduction;

    // Allowance products are formed wide: many allowances are a valid set-up.
    const std::int64_t allowances = ctx.setup.FederalAllowances;
    Money federalAllowance;
    // -1 marks that no filing choice is set, in which case nothing is deducted for federal tax.
    std::int64_t federalBase = -1;
    if (o.OK_Single || o.OK_MarriedTwoIncome) {
        federalBase = 3900;
    } else if (o.OK_Married) {
        federalBase = 6550;
    }
    if (federalBase >= 0) {
        const Money reduced = wage - Money::FromDollars(allowances * 2500) - Money::FromDollars(federalBase);
        federalAllowance = ToMoney(0.15 * ToDouble(reduced));
        // Many allowances can push the reduced wage below zero; without this floor the subtraction
        // below would raise the taxable wage.
        if (federalAllowance.IsNegative()) federalAllowance = Money();
    }

    ctx.StateTaxable = wage - Money::FromDollars(allowances * 1000) - deduction - federalAllowance;

    // The two-income choice is tested first and so wins over the others. It shares the single
    // thresholds but has its own rates and bases.
    if (o.OK_MarriedTwoIncome) {
        BracketTax(ctx, {kOkTwoIncomeRates, kOkSingleThresholds, kOkTwoIncomeBases});
    } else if (o.OK_Single) {
        BracketTax(ctx, {kOkSingleRates, kOkSingleThresholds, kOkSingleBases});
    } else if (o.OK_Married) {
        BracketTax(ctx, {kOkMarriedRates, kOkMarriedThresholds, kOkMarriedBases});
    }

    Money& tax = ctx.amounts.StateTax;
    // Still an annual amount, so it must be added before the division: 26,000 a year has an excess
    // of 4,880 and adds 341.60.
    if (excess > Money()) tax += ToMoney(0.07 * ToDouble(excess));
    tax = ToMoney(ToDouble(tax) / (ctx.setup.PaysWeekly ? 52.0 : 26.0));
}

void RegisterNcOhioOklahomaFormulas(StateFormulaRegistry& registry) {
    registry.Register("North Carolina", &CalculateNorthCarolinaTax);
    registry.Register("Ohio", &CalculateOhioTax);
    registry.Register("Oklahoma", &CalculateOklahomaTax);
}

}  // namespace quillary
