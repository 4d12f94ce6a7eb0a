#include "withholding/new_jersey.h"

#include <array>
#include <cstdint>

#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

// Table A: single and married filing separately.
constexpr std::array<double, 5> kTableARates = {0.015, 0.02, 0.039, 0.061, 0.07};
constexpr std::array<Money, 5> kTableAWeeklyThresholds = AmountTable({0, 384, 673, 769, 1442});
constexpr std::array<double, 5> kTableAWeeklyBases = {0, 5.76, 11.54, 15.28, 56.34};
constexpr std::array<Money, 5> kTableABiweeklyThresholds = AmountTable({0, 769, 1346, 1538, 2884});
constexpr std::array<double, 5> kTableABiweeklyBases = {0, 11.54, 23.08, 30.56, 112.67};

// Table B: married filing jointly, head of household, qualifying widow(er).
constexpr std::array<double, 6> kTableBRates = {0.015, 0.02, 0.027, 0.039, 0.061, 0.07};
constexpr std::array<Money, 6> kTableBWeeklyThresholds = AmountTable({0, 384, 961, 1346, 1538, 2884});
constexpr std::array<double, 6> kTableBWeeklyBases = {0, 5.76, 17.30, 27.70, 35.18, 117.29};
constexpr std::array<Money, 6> kTableBBiweeklyThresholds = AmountTable({0, 769, 1923, 2692, 3076, 5769});
constexpr std::array<double, 6> kTableBBiweeklyBases = {0, 11.54, 34.62, 55.38, 70.35, 234.63};

bool UsesTableB(const CalcContext& ctx) {
    const StateOptions& o = ctx.options;
    if (o.NJ_UseFedForm) return ctx.setup.FederalMarried;
    // A single or separate status wins over any joint status stored beside it; no
    // status at all falls to table A.
    if (o.NJ_Single || o.NJ_MarriedSeparate) return false;
    return o.NJ_MarriedJoint || o.NJ_HeadOfHousehold || o.NJ_Widow;
}

}  // namespace

void CalculateNewJerseyTax(CalcContext& ctx) {
    const bool weekly = ctx.setup.PaysWeekly;
    // The New Jersey allowances are converted only when they are the ones used.
    const std::int16_t allowances =
        ctx.options.NJ_UseFedForm ? ctx.setup.FederalAllowances : StrictWhole(ctx.options.NJ_Allowances);
    const Money allowanceAmount = ToMoney(allowances * (weekly ? 19.2 : 38.4));
    ctx.StateTaxable = ctx.amounts.Gross - allowanceAmount;

    if (UsesTableB(ctx)) {
        BracketTax(ctx, BracketTable{kTableBRates, weekly ? kTableBWeeklyThresholds : kTableBBiweeklyThresholds,
                                     weekly ? kTableBWeeklyBases : kTableBBiweeklyBases});
    } else {
        BracketTax(ctx, BracketTable{kTableARates, weekly ? kTableAWeeklyThresholds : kTableABiweeklyThresholds,
                                     weekly ? kTableAWeeklyBases : kTableABiweeklyBases});
    }
}

void RegisterNewJerseyFormulas(StateFormulaRegistry& registry) {
    registry.Register("New Jersey", &CalculateNewJerseyTax);
}

}  // namespace quillary
