#include "payroll/pay_period.h"

#include <cmath>
#include <cstdint>

#include "core/error.h"
#include "withholding/federal.h"
#include "withholding/dispatcher.h"

namespace quillary {

namespace {

// The hours and the amounts of a pay period are posted into the register, which keeps
// no amount beyond kAmountLimit: a number that large does not convert (error 13), and
// the calculation ends with nothing posted.
[[noreturn, gnu::cold, gnu::noinline]] void RefuseConversion() { throw QuillaryError(kErrTypeMismatch); }

// Inline, with the refusal out of the way: it runs three times a calculation.
inline double WithinAmountLimit(double d) {
    if (!(std::fabs(d) <= ToDouble(kAmountLimit))) RefuseConversion();
    return d;
}

}  // namespace

void CalculateGross(CalcContext& ctx) {
    const double regular = WithinAmountLimit(StrictNumber(ctx.regularHoursText));
    const double overtime = WithinAmountLimit(StrictNumber(ctx.overtimeHoursText));
    ctx.RegularHours = static_cast<float>(regular);
    ctx.OvertimeHours = static_cast<float>(overtime);
    const double rate = ToDouble(ctx.setup.HourlyRate);
    ctx.amounts.Gross = ToMoney(WithinAmountLimit(rate * regular + rate * 1.5 * overtime));
}

void CalculateUcTax(CalcContext& ctx) {
    ctx.amounts.UcTax = ToMoney(WithinAmountLimit(ToDouble(ctx.amounts.Gross) * ctx.setup.UcRate));
}

void AddOtherDeduction(CalcContext& ctx) { ctx.amounts.OtherDeduction += ctx.setup.OtherDeductionAmount; }

void ComputeTotalDeductions(CalcContext& ctx) {
    const auto& a = ctx.amounts;
    ctx.TotalDeductions = a.SocialSecurity + a.Medicare + a.FederalTax + a.StateTax + a.LocalTax + a.Local1Tax +
                          a.UcTax + a.OtherDeduction;
}

void ComputeNetPay(CalcContext& ctx) {
    auto& a = ctx.amounts;
    a.Gross = RoundToCents(a.Gross);
    ctx.TotalDeductions = RoundToCents(ctx.TotalDeductions);
    // The advance EIC keeps its fraction of a cent until it is posted.
    a.NetPay = a.Gross - ctx.TotalDeductions + a.EicPayment;
}

void ComputePayPeriod(CalcContext& ctx) {
    CalculateGross(ctx);
    CalculateUcTax(ctx);
    CalculateSocialSecurity(ctx);
    CalculateMedicare(ctx);
    CalculateFederalIncomeTax(ctx);
    CalculateStateTax(ctx);
    AddOtherDeduction(ctx);
    ComputeTotalDeductions(ctx);
    CalculateAdvanceEic(ctx);
    ComputeNetPay(ctx);
    // Extreme hours, rates or state options can carry a tax or the net pay past what a
    // register entry may hold; such a period is refused rather than posted.
    const auto& a = ctx.amounts;
    // One test for all: a count within the limit, moved up by the limit, lies in
    // [0, 2 x limit] as an unsigned number; any other count lies above it.
    const auto limit = static_cast<std::uint64_t>(kAmountLimit.Raw());
    bool outside = false;
    for (Money m : {a.Gross, a.SocialSecurity, a.Medicare, a.FederalTax, a.StateTax, a.LocalTax, a.Local1Tax,
                    a.UcTax, a.EicPayment, a.OtherDeduction, a.NetPay, ctx.TotalDeductions}) {
        outside |= static_cast<std::uint64_t>(m.Raw()) + limit > 2 * limit;
    }
    if (outside) RefuseConversion();
}

}  // namespace quillary
