/*
 * Takes flat percentages of the period's gross wage, first the state tax and then, for some
 * households, a city tax in LocalTax. No allowance or bracket enters, so StateTaxable is not
 * written.
 */
#include "withholding/pennsylvania.h"

#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

constexpr double kPennsylvaniaRate = 0.028;
constexpr double kPhiladelphiaResidentRate = 0.0484;
constexpr double kPhiladelphiaNonresidentRate = 0.042082;

// Only a Philadelphia household withholds the city tax; the employee's residence
// merely picks the rate.
void PhiladelphiaWageTax(CalcContext& ctx) {
    // LocalTax keeps the zero the dispatcher gave it.
    if (!ctx.options.PA_PhilaRes) return;
    const double rate = ctx.options.PA_NannyPhilaRes ? kPhiladelphiaResidentRate : kPhiladelphiaNonresidentRate;
    // A gross of 500 gives 24.20 for a resident, about 21.04 otherwise.
    ctx.amounts.LocalTax = ToMoney(ToDouble(ctx.amounts.Gross) * rate);
}

}  // namespace

void CalculatePennsylvaniaTax(CalcContext& ctx) {
    ctx.amounts.StateTax = ToMoney(ToDouble(ctx.amounts.Gross) * kPennsylvaniaRate);
    PhiladelphiaWageTax(ctx);
}

void RegisterPennsylvaniaFormulas(StateFormulaRegistry& registry) {
    registry.Register("Pennsylvania", &CalculatePennsylvaniaTax);
}

}  // namespace quillary
