// Virginia, Wisconsin and West Virginia: formulas that may take their allowances from the
// state's own form, kept in the state options.
#include "withholding/virginia_wisconsin_west_virginia.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/convert.h"
#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

// --- Virginia (annual) --------------------------------------------------------------

constexpr std::array<double, 4> kVirginiaRates = {0.02, 0.03, 0.05, 0.0575};
constexpr std::array<Money, 4> kVirginiaThresholds = AmountTable({0, 3000, 5000, 17000});
constexpr std::array<double, 4> kVirginiaBases = {0, 60, 120, 720};
constexpr double kVirginiaDeduction = 2500;
constexpr double kVirginiaExemption = 800;

// --- Wisconsin (annual) -------------------------------------------------------------

constexpr std::array<double, 6> kWisconsinSingleRates = {0, 0.049, 0.05488, 0.07336, 0.077616, 0.0693};
constexpr std::array<Money, 6> kWisconsinSingleThresholds = AmountTable({0, 3900, 7500, 10982, 17679, 40000});
constexpr std::array<double, 6> kWisconsinSingleBases = {0, 0, 176, 367, 858, 2590};
constexpr std::array<double, 6> kWisconsinMarriedRates = {0, 0.049, 0.0588, 0.0786, 0.08316, 0.0693};
constexpr std::array<Money, 6> kWisconsinMarriedThresholds = AmountTable({0, 5100, 10000, 12167, 18417, 35500});
constexpr std::array<double, 6> kWisconsinMarriedBases = {0, 0, 240, 367, 858, 2279};
// Below these annual wages a flat rate replaces the table.
constexpr std::int64_t kWisconsinSingleLowWage = 3900;
constexpr std::int64_t kWisconsinMarriedLowWage = 5100;
constexpr double kWisconsinLowWageRate = 0.0255;
constexpr double kWisconsinAllowanceAmount = 20;

// --- West Virginia ------------------------------------------------------------------

constexpr std::array<double, 5> kWestVirginiaRates = {0.03, 0.04, 0.045, 0.06, 0.065};
constexpr std::array<Money, 5> kWestVirginiaWeeklyThresholds = AmountTable({0, 192, 481, 769, 1154});
constexpr std::array<double, 5> kWestVirginiaWeeklyBases = {0, 5.76, 17.32, 30.28, 53.38};
constexpr std::array<Money, 5> kWestVirginiaBiweeklyThresholds = AmountTable({0, 385, 962, 1538, 2308});
constexpr std::array<double, 5> kWestVirginiaBiweeklyBases = {0, 11.55, 34.63, 60.55, 106.75};

}  // namespace

void CalculateVirginiaTax(CalcContext& ctx) {
    // The exemption box is read leniently: an empty or non-numeric text claims none.
    const double exemptions = LeadingNumber(ctx.options.VA_Exemptions);
    const double annual = ToDouble(Annualize(ctx, ctx.amounts.Gross));
    ctx.StateTaxable = ToMoney(annual - (kVirginiaDeduction + kVirginiaExemption * exemptions));
    BracketTax(ctx, BracketTable{kVirginiaRates, kVirginiaThresholds, kVirginiaBases});
    ctx.amounts.StateTax = PerPeriod(ctx, ctx.amounts.StateTax);
}

void CalculateWisconsinTax(CalcContext& ctx) {
    const StateOptions& o = ctx.options;
    PayPeriodAmounts& a = ctx.amounts;

    // Form WT-4 allowances are read leniently and rounded half to even; a count too large
    // for any form still only drives the tax to zero, so it is not bounded here.
    double allowances = 0;
    bool single = false;
    if (o.WI_UseFedFrm) {
        allowances = ctx.setup.FederalAllowances;
        single = ctx.setup.FederalSingle;
    } else {
        allowances = std::nearbyint(LeadingNumber(o.WI_RegAllowances));
        single = o.WI_SingleFilingStatus;
    }

    const Money annual = Annualize(ctx, a.Gross);
    ctx.StateTaxable = annual;
    const Money lowWage = Money::FromDollars(single ? kWisconsinSingleLowWage : kWisconsinMarriedLowWage);
    // A married employee below the low-wage limit pays the flat rate whatever the
    // allowances; a single one only when claiming none.
    if (annual < lowWage && (!single || allowances == 0)) {
        a.StateTax = ToMoney(kWisconsinLowWageRate * ToDouble(annual));
    } else {
        if (single) {
            BracketTax(ctx, BracketTable{kWisconsinSingleRates, kWisconsinSingleThresholds, kWisconsinSingleBases});
        } else {
            BracketTax(ctx,
                       BracketTable{kWisconsinMarriedRates, kWisconsinMarriedThresholds, kWisconsinMarriedBases});
        }
        a.StateTax -= ToMoney(allowances * kWisconsinAllowanceAmount);
    }

    a.StateTax = PerPeriod(ctx, a.StateTax);
    if (a.StateTax.IsNegative()) a.StateTax = Money();
}

void CalculateWestVirginiaTax(CalcContext& ctx) {
    const SetupRecord& s = ctx.setup;
    // The state form's count must be a number: a stray text stops the calculation.
    const double allowances = ctx.options.WV_UseFedForm ? static_cast<double>(s.FederalAllowances)
                                                        : StrictNumber(ctx.options.WV_Allowances);
    const bool weekly = s.PaysWeekly;
    ctx.StateTaxable = ctx.amounts.Gross - ToMoney(allowances * (weekly ? 38.46 : 76.92));
    BracketTax(ctx, BracketTable{kWestVirginiaRates,
                                 weekly ? kWestVirginiaWeeklyThresholds : kWestVirginiaBiweeklyThresholds,
                                 weekly ? kWestVirginiaWeeklyBases : kWestVirginiaBiweeklyBases});
}

void RegisterVirginiaWisconsinWestVirginiaFormulas(StateFormulaRegistry& registry) {
    registry.Register("Virginia", &CalculateVirginiaTax);
    registry.Register("Wisconsin", &CalculateWisconsinTax);
    registry.Register("West Virginia", &CalculateWestVirginiaTax);
}

}  // namespace quillary
