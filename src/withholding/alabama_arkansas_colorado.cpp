#include "withholding/alabama_arkansas_colorado.h"

#include <algorithm>
#include <array>

#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

// Arkansas annual withholding schedule, every filing status.
constexpr std::array<double, 6> kArkansasRates = {0.01, 0.025, 0.035, 0.045, 0.06, 0.07};
constexpr std::array<Money, 6> kArkansasThresholds = AmountTable({0, 3000, 6000, 9000, 15000, 25000});
constexpr std::array<double, 6> kArkansasBases = {0, 30, 105, 210, 480, 1080};

// Colorado allowance amounts per pay period for 1 to 10 allowances; each further
// allowance is worth the first one again.
constexpr std::array<double, 10> kColoradoWeeklyAllowances = {45.19,  90.38,  135.58, 180.77, 225.96,
                                                              271.15, 316.35, 361.54, 406.73, 451.92};
constexpr std::array<double, 10> kColoradoBiweeklyAllowances = {90.38,  180.77, 271.15, 361.54, 451.92,
                                                                542.31, 632.69, 723.08, 813.46, 903.85};

}  // namespace

void CalculateAlabamaTax(CalcContext& ctx) {
    const StateOptions& o = ctx.options;
    const bool singleSchedule = o.AL_0Exemption || o.AL_SExemption;
    const bool marriedSchedule = o.AL_MExemption || o.AL_MHHExemption;

    const Money annualWage = Annualize(ctx, ctx.amounts.Gross);
    const Money annualFederal = Annualize(ctx, ctx.amounts.FederalTax);

    // Twenty percent of the wage, capped by status; with no status chosen there is no cap.
    Money standard = ToMoney(ToDouble(annualWage) * 0.2);
    if (singleSchedule) {
        standard = std::min(standard, Money::FromDollars(2000));
    } else if (marriedSchedule) {
        standard = std::min(standard, Money::FromDollars(4000));
    }

    // The federal income tax of the year is deductible in Alabama.
    Money deductions = standard + annualFederal;
    if (o.AL_SExemption) {
        deductions += Money::FromDollars(1500);
    } else if (marriedSchedule) {
        deductions += Money::FromDollars(3000);
    }
    deductions += Money::FromDollars(300) * o.AL_Dependents;

    ctx.StateTaxable = annualWage - deductions;
    const Money taxable = ctx.StateTaxable;
    // The excess over a bracket's bound is taken exactly, then taxed in double precision.
    auto over = [&](std::int64_t bound) { return ToDouble(taxable - Money::FromDollars(bound)); };

    // The lowest bracket has no lower bound: deductions above the wage give a negative tax.
    double annual = 0.0;
    if (singleSchedule) {
        if (taxable <= Money::FromDollars(500)) {
            annual = over(0) * 0.02;
        } else if (taxable <= Money::FromDollars(3000)) {
            annual = 10 + over(500) * 0.04;
        } else {
            annual = 110 + over(3000) * 0.05;
        }
    } else if (marriedSchedule) {
        if (taxable <= Money::FromDollars(1000)) {
            annual = over(0) * 0.02;
        } else if (taxable <= Money::FromDollars(6000)) {
            annual = 20 + over(1000) * 0.04;
        } else {
            annual = 220 + over(6000) * 0.05;
        }
    }
    const Money annualTax = ToMoney(annual);
    ctx.amounts.StateTax = PerPeriod(ctx, annualTax);
}

void CalculateArkansasTax(CalcContext& ctx) {
    const StateOptions& o = ctx.options;
    ctx.StateTaxable = Annualize(ctx, ctx.amounts.Gross);

    // Ten percent of the wage, capped by status. "No Exemptions" and head of household
    // take no standard deduction.
    const Money standard = ToMoney(ToDouble(ctx.StateTaxable) * 0.1);
    if (o.AR_MarriedClaimingSelf) {
        ctx.StateTaxable -= std::min(standard, Money::FromDollars(500));
    } else if (o.AR_MarriedClaimingBoth || o.AR_SingleClaimingSelf) {
        ctx.StateTaxable -= std::min(standard, Money::FromDollars(1000));
    }

    const BracketTable table{kArkansasRates, kArkansasThresholds, kArkansasBases};
    BracketTax(ctx, table);

    // Personal credit, then a credit per dependent; both are annual, and the result may
    // go below zero.
    Money& tax = ctx.amounts.StateTax;
    if (o.AR_SingleClaimingSelf) {
        tax -= Money::FromCents(1750);
    } else if (o.AR_MarriedClaimingBoth || o.AR_HeadOfHousehold) {
        tax -= Money::FromDollars(35);
    } else if (o.AR_MarriedClaimingSelf) {
        tax -= Money::FromCents(1750);
    }
    tax -= Money::FromDollars(6) * o.AR_Dependents;

    tax = PerPeriod(ctx, tax);
}

void CalculateColoradoTax(CalcContext& ctx) {
    const bool weekly = ctx.setup.PaysWeekly;
    const int k = ctx.setup.FederalAllowances;

    Money allowance;
    if (k > 0) {
        const auto& table = weekly ? kColoradoWeeklyAllowances : kColoradoBiweeklyAllowances;
        allowance = ToMoney(table[static_cast<std::size_t>(std::min(k, 10) - 1)]);
        if (k > 10) allowance += ToMoney((k - 10) * (weekly ? 45.19 : 90.38));
    }
    ctx.StateTaxable = ctx.amounts.Gross - allowance;

    // The part of the wage below c is untaxed; c is higher for married employees.
    const Money c = Money::FromDollars(ctx.setup.FederalMarried ? (weekly ? 74 : 148) : (weekly ? 26 : 52));
    if (ctx.StateTaxable > c) {
        ctx.amounts.StateTax = ToMoney(ToDouble(ctx.StateTaxable - c) * 0.05);
    } else {
        ctx.amounts.StateTax = Money();
    }
}

void RegisterAlabamaArkansasColoradoFormulas(StateFormulaRegistry& registry) {
    registry.Register("Alabama", &CalculateAlabamaTax);
    registry.Register("Arkansas", &CalculateArkansasTax);
    registry.Register("Colorado", &CalculateColoradoTax);
}

}  // namespace quillary
