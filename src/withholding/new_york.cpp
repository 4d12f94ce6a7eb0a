#include "withholding/new_york.h"

#include <array>
#include <cstdint>
#include <limits>

#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

// State schedule: one rate row for both frequencies. The top rate is below the two
// under it; that is how the 1998 tables read.
constexpr std::array<double, 8> kNyRates = {0.04, 0.045, 0.0525, 0.059, 0.0685, 0.0764, 0.0814, 0.0735};
constexpr std::array<Money, 8> kNyWeeklyThresholds = AmountTable({0, 154, 212, 250, 385, 1731, 1923, 2885});
constexpr std::array<double, 8> kNyWeeklyBases = {0, 6.15, 8.75, 10.77, 18.71, 110.92, 125.62, 203.92};
constexpr std::array<Money, 8> kNyBiweeklyThresholds = AmountTable({0, 308, 423, 500, 769, 3462, 3846, 5769});
constexpr std::array<double, 8> kNyBiweeklyBases = {0, 12.31, 17.50, 21.54, 37.42, 221.85, 251.23, 407.85};

// New York City resident schedule. Row 1's rate carries the tax from 3.38 at 154 to
// about 3.81 at 167 (weekly).
constexpr std::array<double, 6> kNycRates = {0.022, 0.033, 0.0363, 0.0435, 0.0457, 0.0468};
constexpr std::array<Money, 6> kNycWeeklyThresholds = AmountTable({0, 154, 167, 288, 481, 1154});
constexpr std::array<double, 6> kNycWeeklyBases = {0, 3.38, 3.81, 8.19, 16.56, 47.33};
constexpr std::array<Money, 6> kNycBiweeklyThresholds = AmountTable({0, 308, 335, 577, 962, 2308});
constexpr std::array<double, 6> kNycBiweeklyBases = {0, 6.67, 7.62, 16.38, 33.12, 94.65};

// A nonresident earnings tax: (Gross - exclusion) x rate, the exclusion chosen by the
// band that holds Gross. Bands run upwards with inclusive upper bounds, so a Gross on a
// bound belongs to the lower band.
struct EarningsBand {
    Money top;
    Money exclusion;
};

struct EarningsSchedule {
    Money zeroBandTop;
    bool zeroBandClears;  // the lowest band writes 0 rather than leaving the target alone
    std::array<EarningsBand, 4> bands;  // the last band's top is the cap on Gross
};

constexpr Money kNoCap = Money::FromRaw(std::numeric_limits<std::int64_t>::max());

constexpr EarningsSchedule kNycWeeklyEarnings = {
    Money::FromDollars(78), true,
    {{{Money::FromDollars(192), Money::FromDollars(58)},
      {Money::FromDollars(385), Money::FromDollars(38)},
      {Money::FromDollars(577), Money::FromDollars(19)},
      {Money::FromDollars(100000), Money()}}}};
constexpr EarningsSchedule kNycBiweeklyEarnings = {
    Money::FromDollars(145), true,
    {{{Money::FromDollars(385), Money::FromDollars(115)},
      {Money::FromDollars(769), Money::FromDollars(77)},
      {Money::FromDollars(1154), Money::FromDollars(38)},
      {kNoCap, Money()}}}};
constexpr EarningsSchedule kYonkersWeeklyEarnings = {
    Money::FromDollars(77), false,
    {{{Money::FromDollars(193), Money::FromDollars(58)},
      {Money::FromDollars(385), Money::FromDollars(38)},
      {Money::FromDollars(577), Money::FromDollars(19)},
      {Money::FromDollars(100000), Money()}}}};
constexpr EarningsSchedule kYonkersBiweeklyEarnings = {
    Money::FromDollars(154), true,
    {{{Money::FromDollars(385), Money::FromDollars(115)},
      {Money::FromDollars(769), Money::FromDollars(77)},
      {Money::FromDollars(1154), Money::FromDollars(38)},
      {kNoCap, Money()}}}};

constexpr double kNycEarningsRate = 0.0045;
constexpr double kYonkersEarningsRate = 0.005;
constexpr double kYonkersSurchargeRate = 0.15;

// A negative Gross, or one above the cap, leaves the target as it was.
void EarningsTax(Money gross, const EarningsSchedule& s, double rate, Money& target) {
    if (gross.IsNegative()) return;
    if (gross <= s.zeroBandTop) {
        if (s.zeroBandClears) target = Money();
        return;
    }
    for (const EarningsBand& band : s.bands) {
        if (gross <= band.top) {
            target = ToMoney(ToDouble(gross - band.exclusion) * rate);
            return;
        }
    }
}

// The part of each deduction that depends on the allowances, in double then Money.
Money AllowanceAmount(const CalcContext& ctx, std::int16_t allowances) {
    return ToMoney(allowances * (ctx.setup.PaysWeekly ? 19.25 : 38.50));
}

// Local mode routes the bracket engine's result into LocalTax; it must not outlive
// the city resident tax.
class LocalBracketScope {
public:
    explicit LocalBracketScope(CalcContext& ctx) : ctx_(ctx) { ctx_.LocalBracketMode = true; }
    ~LocalBracketScope() { ctx_.LocalBracketMode = false; }
    LocalBracketScope(const LocalBracketScope&) = delete;
    LocalBracketScope& operator=(const LocalBracketScope&) = delete;

private:
    CalcContext& ctx_;
};

void NycResidentTax(CalcContext& ctx, std::int16_t allowances) {
    LocalBracketScope localMode(ctx);
    const bool weekly = ctx.setup.PaysWeekly;
    const bool married = ctx.options.NY_Married;
    const Money base = weekly ? (married ? Money::FromCents(10575) : Money::FromCents(9615))
                              : (married ? Money::FromCents(21150) : Money::FromCents(19230));
    // The engine reads StateTaxable; the state's taxable wage is no longer needed.
    ctx.StateTaxable = ctx.amounts.Gross - (AllowanceAmount(ctx, allowances) + base);
    const BracketTable table{kNycRates, weekly ? kNycWeeklyThresholds : kNycBiweeklyThresholds,
                             weekly ? kNycWeeklyBases : kNycBiweeklyBases};
    BracketTax(ctx, table);
}

void NycNonresidentTax(CalcContext& ctx) {
    EarningsTax(ctx.amounts.Gross, ctx.setup.PaysWeekly ? kNycWeeklyEarnings : kNycBiweeklyEarnings,
                kNycEarningsRate, ctx.amounts.LocalTax);
}

// Yonkers takes the second local column when a New York City tax holds the first.
Money& YonkersTarget(CalcContext& ctx) {
    const bool nycFlag = ctx.options.NY_EmployerNYCResidence || ctx.options.NY_NannyNYCResidence;
    return nycFlag ? ctx.amounts.Local1Tax : ctx.amounts.LocalTax;
}

void YonkersResidentTax(CalcContext& ctx) {
    YonkersTarget(ctx) = ToMoney(ToDouble(ctx.amounts.StateTax) * kYonkersSurchargeRate);
}

void YonkersNonresidentTax(CalcContext& ctx) {
    EarningsTax(ctx.amounts.Gross, ctx.setup.PaysWeekly ? kYonkersWeeklyEarnings : kYonkersBiweeklyEarnings,
                kYonkersEarningsRate, YonkersTarget(ctx));
}

void CityTaxes(CalcContext& ctx, std::int16_t allowances) {
    const StateOptions& o = ctx.options;
    if (o.NY_EmployerNYCResidence && o.NY_NannyYonkersResidence) {
        NycNonresidentTax(ctx);
        YonkersResidentTax(ctx);
        return;
    }
    if (o.NY_EmployerYonkersResidence && o.NY_NannyNYCResidence) {
        NycResidentTax(ctx, allowances);
        YonkersNonresidentTax(ctx);
        return;
    }
    // Where the employee lives decides before where the work is done.
    if (o.NY_NannyNYCResidence) {
        NycResidentTax(ctx, allowances);
    } else if (o.NY_EmployerNYCResidence) {
        NycNonresidentTax(ctx);
    }
    if (o.NY_NannyYonkersResidence) {
        YonkersResidentTax(ctx);
    } else if (o.NY_EmployerYonkersResidence) {
        YonkersNonresidentTax(ctx);
    }
    if (o.NY_EmployerOtherResidence && o.NY_NannyOtherResidence) ctx.amounts.LocalTax = Money();
}

}  // namespace

void NewYorkTableTax(CalcContext& ctx) {
    const bool weekly = ctx.setup.PaysWeekly;
    const BracketTable table{kNyRates, weekly ? kNyWeeklyThresholds : kNyBiweeklyThresholds,
                             weekly ? kNyWeeklyBases : kNyBiweeklyBases};
    BracketTax(ctx, table);
}

void CalculateNewYorkTax(CalcContext& ctx) {
    const std::int16_t allowances = StrictWhole(ctx.options.NY_StateAllowances);
    const bool weekly = ctx.setup.PaysWeekly;
    const bool married = ctx.options.NY_Married;
    const Money base = weekly ? (married ? Money::FromCents(14375) : Money::FromCents(13415))
                              : (married ? Money::FromCents(28750) : Money::FromCents(26830));
    ctx.StateTaxable = ctx.amounts.Gross - (AllowanceAmount(ctx, allowances) + base);
    StateTableTax(ctx);

    // The dispatcher clears StateTax and LocalTax only; the second local column is
    // written by nothing but the city taxes below.
    ctx.amounts.Local1Tax = Money();
    CityTaxes(ctx, allowances);
}

void RegisterNewYorkFormulas(StateFormulaRegistry& registry) {
    registry.Register("New York", &CalculateNewYorkTax);
}

}  // namespace quillary
