/*
 * Works out the state withholding of one pay period for four jurisdictions. Each formula takes
 * exemptions or deductions off the gross to get StateTaxable, then runs a graduated schedule over
 * it to fill StateTax. Georgia and Hawaii pick their tables inside the formula, while the District
 * and Delaware set StateTaxable first and then go through StateTableTax. Delaware works on annual
 * figures and converts the tax back at the end; the others stay within the pay period.
 * StateTaxable has no floor here, so it drops below zero when the deductions exceed the wage.
 */
#include "withholding/dc_delaware_georgia_hawaii.h"

#include <array>

#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

// District of Columbia, per pay period. "Filing Status" set means single or married
// filing jointly; clear means married filing separately.
constexpr std::array<double, 4> kDcRates = {0, 0.06, 0.08, 0.095};
// Rates, thresholds and bases share one row index, so a row has to be changed in all three. A base
// is the tax built up to its threshold: 6 percent of 192.31 - 38.46 is 9.23, and 8 percent of the
// next 192.31 brings it to 24.61.
constexpr std::array<Money, 4> kDcJointWeeklyThresholds = AmountTable({0, 38.46, 192.31, 384.62});
constexpr std::array<double, 4> kDcJointWeeklyBases = {0, 0, 9.23, 24.61};
constexpr std::array<Money, 4> kDcJointBiweeklyThresholds = AmountTable({0, 76.92, 384.62, 769.23});
constexpr std::array<double, 4> kDcJointBiweeklyBases = {0, 0, 18.46, 49.23};
constexpr std::array<Money, 4> kDcSeparateWeeklyThresholds = AmountTable({0, 19.23, 192.31, 384.62});
constexpr std::array<double, 4> kDcSeparateWeeklyBases = {0, 0, 10.38, 25.76};
constexpr std::array<Money, 4> kDcSeparateBiweeklyThresholds = AmountTable({0, 38.46, 384.62, 769.23});
constexpr std::array<double, 4> kDcSeparateBiweeklyBases = {0, 0, 20.77, 51.54};

// Delaware, annual, every filing status.
constexpr std::array<double, 7> kDelawareRates = {0, 0.031, 0.0485, 0.058, 0.0615, 0.0645, 0.069};
constexpr std::array<Money, 7> kDelawareThresholds = AmountTable({0, 2000, 5000, 10000, 20000, 25000, 30000});
constexpr std::array<double, 7> kDelawareBases = {0, 0, 93, 335.50, 915.50, 1223, 1545.50};

// Georgia, per pay period.
constexpr std::array<double, 6> kGeorgiaRates = {0.01, 0.02, 0.03, 0.04, 0.05, 0.06};
constexpr std::array<Money, 6> kGeorgiaSeparateWeeklyThresholds = AmountTable({0, 9.75, 29, 48.25, 67.50, 96.25});
// Bases are entered rounded to the cent: 1 percent of the first 9.75 is 0.0975, held as 0.10.
constexpr std::array<double, 6> kGeorgiaSeparateWeeklyBases = {0, 0.10, 0.48, 1.06, 1.83, 3.27};
constexpr std::array<Money, 6> kGeorgiaSeparateBiweeklyThresholds = AmountTable({0, 19.25, 57.75, 96.25, 134.75, 192.50});
constexpr std::array<double, 6> kGeorgiaSeparateBiweeklyBases = {0, 0.19, 0.96, 2.12, 3.66, 6.55};
constexpr std::array<Money, 6> kGeorgiaSingleWeeklyThresholds = AmountTable({0, 14.50, 43.25, 72.25, 101, 134.75});
constexpr std::array<double, 6> kGeorgiaSingleWeeklyBases = {0, 0.15, 0.72, 1.59, 2.74, 4.43};
constexpr std::array<Money, 6> kGeorgiaSingleBiweeklyThresholds = AmountTable({0, 29, 86.50, 144.25, 202, 269.25});
constexpr std::array<double, 6> kGeorgiaSingleBiweeklyBases = {0, 0.29, 1.44, 3.17, 5.48, 8.85};
constexpr std::array<Money, 6> kGeorgiaJointWeeklyThresholds = AmountTable({0, 20, 57.50, 96, 134.50, 192.50});
constexpr std::array<double, 6> kGeorgiaJointWeeklyBases = {0, 0.20, 0.95, 2.11, 3.65, 6.55};
constexpr std::array<Money, 6> kGeorgiaJointBiweeklyThresholds = AmountTable({0, 40, 115, 192, 269, 385});
constexpr std::array<double, 6> kGeorgiaJointBiweeklyBases = {0, 0.40, 1.90, 4.21, 7.29, 13.09};

// Hawaii, per pay period. The single biweekly and married weekly schedules coincide.
constexpr std::array<double, 5> kHawaiiRates = {0.02, 0.04, 0.06, 0.0725, 0.08};
constexpr std::array<Money, 5> kHawaiiSingleWeeklyThresholds = AmountTable({0, 29, 48, 67, 106});
constexpr std::array<double, 5> kHawaiiSingleWeeklyBases = {0, 0.58, 1.34, 2.48, 5.31};
constexpr std::array<Money, 5> kHawaiiSharedThresholds = AmountTable({0, 58, 96, 135, 212});
constexpr std::array<double, 5> kHawaiiSharedBases = {0, 1.16, 2.68, 5.02, 10.60};
constexpr std::array<Money, 5> kHawaiiMarriedBiweeklyThresholds = AmountTable({0, 115, 192, 269, 423});
constexpr std::array<double, 5> kHawaiiMarriedBiweeklyBases = {0, 2.30, 5.38, 10, 21.17};

}  // namespace

// Reads StateTaxable as it stands, so the exemptions must already be off. Thresholds and bases are
// swapped in pairs, because a weekly threshold beside a biweekly base would put the wrong starting
// tax under the row.
void DistrictOfColumbiaTableTax(CalcContext& ctx) {
    const bool weekly = ctx.setup.PaysWeekly;
    BracketTable table{kDcRates, {}, {}};
    if (ctx.options.DC_FilingStatus) {
        table.Thresholds = weekly ? kDcJointWeeklyThresholds : kDcJointBiweeklyThresholds;
        table.BaseAmounts = weekly ? kDcJointWeeklyBases : kDcJointBiweeklyBases;
    } else {
        table.Thresholds = weekly ? kDcSeparateWeeklyThresholds : kDcSeparateBiweeklyThresholds;
        table.BaseAmounts = weekly ? kDcSeparateWeeklyBases : kDcSeparateBiweeklyBases;
    }
    // Always StateTaxable into StateTax: only the six-row engine knows other modes.
    EvaluateBracket(table, ctx.StateTaxable, ctx.amounts.StateTax);
}

// Expects an annual wage in StateTaxable and leaves an annual tax in StateTax;
// CalculateDelawareTax takes the credit off and converts it to the period afterwards.
void DelawareTableTax(CalcContext& ctx) {
    const BracketTable table{kDelawareRates, kDelawareThresholds, kDelawareBases};
    EvaluateBracket(table, ctx.StateTaxable, ctx.amounts.StateTax);
}

void CalculateDistrictOfColumbiaTax(CalcContext& ctx) {
    // Only residents of the District have District tax withheld.
    if (ctx.options.DC_Residency == 0) {
        // StateTaxable is not written on this path and keeps the value it had on entry.
        ctx.amounts.StateTax = Money();
        return;
    }
    const double perExemption = ctx.setup.PaysWeekly ? 26.32 : 52.69;
    // With two exemptions and biweekly pay, 105.38 comes off, so a gross of 1000 leaves 894.62.
    // This has to be stored before StateTableTax runs, since the table step takes its wage from
    // StateTaxable.
    ctx.StateTaxable = ctx.amounts.Gross - ToMoney(ctx.options.DC_Exemptions * perExemption);
    StateTableTax(ctx);
}

// The wage is annualized, the deduction and the schedule are applied to the year, and only the
// finished tax goes back to the pay period. StateTaxable therefore stays an annual figure after
// the call.
void CalculateDelawareTax(CalcContext& ctx) {
    const StateOptions& o = ctx.options;
    // Stays zero when none of the three status flags is set, so the whole annual wage is then
    // taxed. If several are set, the first one tested wins.
    Money standard;
    if (o.DEL_SingleStatus) {
        standard = Money::FromDollars(1300);
    } else if (o.DEL_MarriedStatus) {
        standard = Money::FromDollars(1600);
    } else if (o.DEL_MarriedSepStatus) {
        standard = Money::FromDollars(800);
    }
    ctx.StateTaxable = Annualize(ctx, ctx.amounts.Gross) - standard;
    StateTableTax(ctx);

    // A personal credit of 100 dollars a year per federal allowance; the result may go
    // below zero.
    Money& tax = ctx.amounts.StateTax;
    // The credit is an annual amount, so it must come off before PerPeriod. An annual tax of 250
    // with three allowances becomes -50. The reference writes straight into ctx.amounts.StateTax.
    tax -= Money::FromDollars(100) * ctx.setup.FederalAllowances;
    tax = PerPeriod(ctx, tax);
}

// Filing status is tested twice, once for the standard deduction and once for the schedule, and
// the two chains group the statuses differently. A change to one status has to be followed through
// both.
void CalculateGeorgiaTax(CalcContext& ctx) {
    const StateOptions& o = ctx.options;
    const bool weekly = ctx.setup.PaysWeekly;

    // A married employee whose spouse works takes the joint deduction but the
    // separate schedule.
    Money standard;
    if (o.GA_MarriedSpouseUnemployed || o.GA_MarriedSpouseEmployed) {
        standard = weekly ? Money::FromCents(5750) : Money::FromDollars(115);
    } else if (o.GA_HeadOfHousehold || o.GA_Single) {
        // Head of household shares the single deduction here but uses the joint schedule further
        // down.
        standard = weekly ? Money::FromCents(4425) : Money::FromCents(8850);
    } else if (o.GA_MarriedSeparateReturns) {
        standard = weekly ? Money::FromCents(2875) : Money::FromCents(5750);
    }

    // The allowance boxes count as 0 when empty or not a number.
    const Money allowances = ToMoney(LeadingNumber(o.GA_Allowances) * (weekly ? 28.75 : 57.50));
    const Money dependents = ToMoney(LeadingNumber(o.GA_Dependents) * (weekly ? 48.0 : 96.0));
    // Weekly, with a working spouse, allowances of 2 and one dependent, the deductions are 57.50 +
    // 57.50 + 48 = 163. A gross of 300 then leaves 137, past the last separate weekly threshold of
    // 96.25.
    ctx.StateTaxable = ctx.amounts.Gross - (standard + allowances + dependents);

    BracketTable table{kGeorgiaRates, {}, {}};
    if (o.GA_MarriedSeparateReturns || o.GA_MarriedSpouseEmployed) {
        table.Thresholds = weekly ? kGeorgiaSeparateWeeklyThresholds : kGeorgiaSeparateBiweeklyThresholds;
        table.BaseAmounts = weekly ? kGeorgiaSeparateWeeklyBases : kGeorgiaSeparateBiweeklyBases;
    } else if (o.GA_Single) {
        table.Thresholds = weekly ? kGeorgiaSingleWeeklyThresholds : kGeorgiaSingleBiweeklyThresholds;
        table.BaseAmounts = weekly ? kGeorgiaSingleWeeklyBases : kGeorgiaSingleBiweeklyBases;
    } else if (o.GA_MarriedSpouseUnemployed || o.GA_HeadOfHousehold) {
        table.Thresholds = weekly ? kGeorgiaJointWeeklyThresholds : kGeorgiaJointBiweeklyThresholds;
        table.BaseAmounts = weekly ? kGeorgiaJointWeeklyBases : kGeorgiaJointBiweeklyBases;
    } else {
        // StateTax is not written here. The zero comes from CalculateStateTax, which clears it
        // before calling the formula; a caller that runs this function directly keeps whatever
        // StateTax held.
        return;  // no filing status chosen: nothing is withheld
    }
    BracketTax(ctx, table);
}

// Two of the four combinations use the shared schedule the table starts with; only single weekly
// and married biweekly replace it. StrictNumber runs before any amount is written, so an allowance
// error leaves StateTaxable and StateTax as they were.
void CalculateHawaiiTax(CalcContext& ctx) {
    const bool weekly = ctx.setup.PaysWeekly;
    // The allowance box must hold a number (error 13 otherwise).
    const double allowances = StrictNumber(ctx.options.HI_Allowances);
    // An allowance is worth twice as much on biweekly pay: three take off 60 weekly and 120
    // biweekly.
    ctx.StateTaxable = ctx.amounts.Gross - ToMoney(allowances * (weekly ? 20.0 : 40.0));

    // Anyone not marked single is taxed as married.
    BracketTable table{kHawaiiRates, kHawaiiSharedThresholds, kHawaiiSharedBases};
    if (ctx.options.HI_Single && weekly) {
        table.Thresholds = kHawaiiSingleWeeklyThresholds;
        table.BaseAmounts = kHawaiiSingleWeeklyBases;
    } else if (!ctx.options.HI_Single && !weekly) {
        table.Thresholds = kHawaiiMarriedBiweeklyThresholds;
        table.BaseAmounts = kHawaiiMarriedBiweeklyBases;
    }
    EvaluateBracket(table, ctx.StateTaxable, ctx.amounts.StateTax);
}

void RegisterDcDelawareGeorgiaHawaiiFormulas(StateFormulaRegistry& registry) {
    // The names are look-up keys compared as a whole, so the shortened District name has to stay
    // as the set-up record stores it.
    registry.Register("District of Col", &CalculateDistrictOfColumbiaTax);
    registry.Register("Delaware", &CalculateDelawareTax);
    registry.Register("Georgia", &CalculateGeorgiaTax);
    registry.Register("Hawaii", &CalculateHawaiiTax);
}

}  // namespace quillary
