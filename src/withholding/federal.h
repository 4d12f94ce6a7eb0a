#pragma once
// Social Security, Medicare, the federal income tax and the advance EIC of a period.
#include "withholding/calc_context.h"

namespace quillary {

void CalculateSocialSecurity(CalcContext& ctx);
void CalculateMedicare(CalcContext& ctx);
void ComputeFederalTaxable(CalcContext& ctx);
void CalculateFederalIncomeTax(CalcContext& ctx);
// May ask the overpayment question through ctx.prompt.
void CalculateAdvanceEic(CalcContext& ctx);

// The gross up to which the advance EIC phases in; one cent above it the payment drops
// to the flat amount, a little less.
Money AdvanceEicPhaseInLimit(const SetupRecord& setup);

inline constexpr Money kSocialSecurityWageBase = Money::FromDollars(68400);

}  // namespace quillary
