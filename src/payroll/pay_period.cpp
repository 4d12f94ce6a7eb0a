#include "payroll/pay_period.h"

#include "withholding/federal.h"
#include "withholding/dispatcher.h"

namespace quillary {

void CalculateGross(CalcContext& ctx) {
    const double regular = StrictNumber(ctx.regularHoursText);
    const double overtime = StrictNumber(ctx.overtimeHoursText);
    ctx.RegularHours = static_cast<float>(regular);
    ctx.OvertimeHours = static_cast<float>(overtime);
    const double rate = ToDouble(ctx.setup.HourlyRate);
    ctx.amounts.Gross = ToMoney(rate * regular + rate * 1.5 * overtime);
}

void CalculateUcTax(CalcContext& ctx) {
    ctx.amounts.UcTax = ToMoney(ToDouble(ctx.amounts.Gross) * ctx.setup.UcRate);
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
}

}  // namespace quillary
