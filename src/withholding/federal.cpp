/*
 * Works out Social Security, Medicare, federal income tax and the advance EIC of one pay period,
 * reading the set-up and the gross from ctx and writing the results to ctx.amounts. The income tax
 * takes allowances off the gross and runs one of four schedules, chosen by pay frequency and
 * marital status. The advance EIC has to come last, because its ceiling is built from the other
 * three amounts. Year-to-date cells cut off Social Security and the EIC once their limits are
 * passed.
 */
#include "withholding/federal.h"

#include <array>

#include "core/prompt.h"
#include "withholding/bracket.h"

namespace quillary {

namespace {

// The rates are single-precision constants; widened, they become 0.0620 and 0.0145.
constexpr float kSocialSecurityRate = 0.062f;
constexpr float kMedicareRate = 0.0145f;
constexpr Money kAllowanceWeekly = Money::FromCents(5192);
// Not twice the weekly 51.92, which would be 103.84; deriving one from the other would shift the
// taxable wage by a cent per allowance.
constexpr Money kAllowanceBiweekly = Money::FromCents(10385);

constexpr std::array<double, 6> kFederalRates{0, 0.15, 0.28, 0.31, 0.36, 0.396};
constexpr std::array<Money, 6> kWeeklySingleThresholds = AmountTable({0, 51, 517, 1105, 2493, 5385});
// Each base is the tax due at its threshold: 15 percent of 517 - 51 is 69.90, and 28 percent of
// 1105 - 517 adds 164.64 to make 234.54.
constexpr std::array<double, 6> kWeeklySingleBases{0, 0, 69.90, 234.54, 664.82, 1705.94};
constexpr std::array<Money, 6> kWeeklyMarriedThresholds = AmountTable({0, 124, 899, 1855, 3084, 5439});
constexpr std::array<double, 6> kWeeklyMarriedBases{0, 0, 116.25, 383.93, 764.92, 1612.72};
constexpr std::array<Money, 6> kBiweeklySingleThresholds = AmountTable({0, 102, 1035, 2210, 4987, 10769});
constexpr std::array<double, 6> kBiweeklySingleBases{0, 0, 139.95, 468.95, 1329.82, 3411.34};
constexpr std::array<Money, 6> kBiweeklyMarriedThresholds = AmountTable({0, 248, 1798, 3710, 6167, 10879});
constexpr std::array<double, 6> kBiweeklyMarriedBases{0, 0, 232.50, 767.86, 1529.53, 3225.85};

// Describes three stretches of gross: a rising payment up to phaseInLimit, flatAmount up to
// flatLimit, then a falling payment measured from phaseOutStart. In all four rows flatLimit equals
// phaseOutStart, so the fall starts from the flat amount without a jump.
struct EicRow {
    Money phaseInLimit;
    Money flatLimit;
    Money flatAmount;
    Money phaseOutStart;
};
constexpr EicRow kEicWeeklyOne{Money::FromDollars(128), Money::FromDollars(235), Money::FromDollars(26),
                               Money::FromDollars(235)};
constexpr EicRow kEicWeeklyBoth{Money::FromDollars(64), Money::FromDollars(117), Money::FromDollars(13),
                                Money::FromDollars(117)};
constexpr EicRow kEicBiweeklyOne{Money::FromDollars(256), Money::FromDollars(471), Money::FromDollars(52),
                                 Money::FromDollars(471)};
constexpr EicRow kEicBiweeklyBoth{Money::FromDollars(128), Money::FromDollars(235), Money::FromDollars(26),
                                  Money::FromDollars(235)};
const EicRow& EicRowFor(const SetupRecord& setup) {
    const bool one = setup.EicSingleOrOneFiled;
    return setup.PaysWeekly ? (one ? kEicWeeklyOne : kEicWeeklyBoth) : (one ? kEicBiweeklyOne : kEicBiweeklyBoth);
}
constexpr double kEicPhaseInRate = 0.204;
constexpr double kEicPhaseOutRate = 0.09588;
constexpr Money kEicYtdGrossLimit = Money::FromDollars(25760);
constexpr Money kEicYtdPaymentLimit = Money::FromDollars(1326);

// Clears the federal mode however the calculation leaves.
struct FederalModeScope {
    explicit FederalModeScope(CalcContext& c) : ctx(c) { ctx.FederalBracketMode = true; }
    // Puts back false, not the earlier value, so a nested scope would end the mode for the outer
    // one too.
    ~FederalModeScope() { ctx.FederalBracketMode = false; }
    CalcContext& ctx;
};

}  // namespace

// Takes 6.2 percent of the gross, 62.00 on 1000. When the tax is skipped, the function returns
// before YtdGross is refreshed from its cell. A year-to-date gross of exactly 68400 is still
// taxed.
void CalculateSocialSecurity(CalcContext& ctx) {
    auto& a = ctx.amounts;
    if (ctx.setup.SkipSocialSecurity) {
        a.SocialSecurity = Money();
        return;
    }
    a.SocialSecurity = a.Gross * ToMoney(static_cast<double>(kSocialSecurityRate));
    ctx.YtdGross = ToMoney(ctx.ytdGrossCell);
    // No proration: the period that passes the wage base is taxed in full.
    if (ctx.YtdGross > kSocialSecurityWageBase) a.SocialSecurity = Money();
}

void CalculateMedicare(CalcContext& ctx) {
    ctx.amounts.Medicare = ctx.amounts.Gross * ToMoney(static_cast<double>(kMedicareRate));
}

// May leave a negative amount, which CalculateFederalIncomeTax turns into zero tax. Weekly, 500
// with two allowances gives 500 - 103.84 = 396.16.
void ComputeFederalTaxable(CalcContext& ctx) {
    const Money allowance = ctx.setup.PaysWeekly ? kAllowanceWeekly : kAllowanceBiweekly;
    ctx.FederalTaxable = ctx.amounts.Gross - allowance * ctx.setup.FederalAllowances;
}

void CalculateFederalIncomeTax(CalcContext& ctx) {
    FederalModeScope mode(ctx);
    auto& a = ctx.amounts;
    if (!ctx.setup.WithholdFederal) {
        a.FederalTax = Money();
        return;
    }
    ComputeFederalTaxable(ctx);
    if (ctx.FederalTaxable.IsNegative()) {
        a.FederalTax = Money();
        return;
    }
    const bool married = ctx.setup.FederalMarried;
    BracketTable table{kFederalRates, {}, {}};
    if (ctx.setup.PaysWeekly) {
        table.Thresholds = married ? kWeeklyMarriedThresholds : kWeeklySingleThresholds;
        table.BaseAmounts = married ? kWeeklyMarriedBases : kWeeklySingleBases;
    } else {
        table.Thresholds = married ? kBiweeklyMarriedThresholds : kBiweeklySingleThresholds;
        table.BaseAmounts = married ? kBiweeklyMarriedBases : kBiweeklySingleBases;
    }
    BracketTax(ctx, table);
    // A weekly single taxable wage of 396.16 gives 15 percent of 345.16, or 51.774, rounded to
    // 51.77. State formulas that start from FederalTax use this rounded amount.
    a.FederalTax = RoundToCents(a.FederalTax);
}

void CalculateAdvanceEic(CalcContext& ctx) {
    auto& a = ctx.amounts;
    const bool firstEntry = ctx.entry < 2;
    // The first entry of the year skips both year-to-date tests. After that a gross of exactly
    // 25760 stops the payment, while payments of exactly 1326 still allow another.
    const bool due = ctx.setup.AdvanceEic &&
                     (firstEntry || ToMoney(ctx.ytdGrossCell) < kEicYtdGrossLimit) &&
                     (firstEntry || ToMoney(ctx.ytdEicCell) <= kEicYtdPaymentLimit);
    if (!due) {
        a.EicPayment = Money();
        return;
    }
    const EicRow& row = EicRowFor(ctx.setup);
    const Money gross = a.Gross;
    if (gross.IsNegative()) {
        a.EicPayment = Money();
    } else if (gross <= row.phaseInLimit) {
        // Not capped at the flat amount: at the limit itself the phase-in gives slightly more.
        a.EicPayment = ToMoney(kEicPhaseInRate * ToDouble(gross));
    } else if (gross <= row.flatLimit) {
        a.EicPayment = row.flatAmount;
    } else {
        // On the weekly one-certificate row, a gross of 335 pays 26 - 0.09588 * 100 = 16.412. Far
        // enough out the result turns negative, and the last line of the function makes it zero.
        a.EicPayment =
            ToMoney(ToDouble(row.flatAmount) - kEicPhaseOutRate * ToDouble(gross - row.phaseOutStart));
    }

    const Money limit = a.FederalTax + a.SocialSecurity * 2 + a.Medicare;
    if (a.EicPayment > limit) {
        // The flag is set even without a prompt. If there is no prompt or no answer, the earlier
        // AdvanceEicOverpayment choice stands; when it is false, the payment stays above the
        // limit.
        ctx.eicDialogShown = true;
        if (ctx.prompt) {
            if (auto reduce = ctx.prompt->AskEicOverpayment()) ctx.AdvanceEicOverpayment = *reduce;
        }
        if (ctx.AdvanceEicOverpayment) a.EicPayment = limit;
        return;
    }
    if (a.EicPayment.IsNegative()) a.EicPayment = Money();
}

// Reads the limit from the same row CalculateAdvanceEic uses, so the two cannot drift apart.
Money AdvanceEicPhaseInLimit(const SetupRecord& setup) { return EicRowFor(setup).phaseInLimit; }

}  // namespace quillary
