#pragma once
// The Kansas, Kentucky, Louisiana, Massachusetts, Maine and Michigan withholding
// formulas. The dispatcher reaches them by state name; they are declared here so that
// each can also be run on its own. Each writes StateTax; the comments say what else.
#include "withholding/calc_context.h"

namespace quillary {

// Per period, whole dollars; writes StateTaxable.
void CalculateKansasTax(CalcContext& ctx);
// Annual; writes StateTaxable (annual). StateTax may be negative. Error 13 when
// "KY Exemptions" is not a number.
void CalculateKentuckyTax(CalcContext& ctx);
// Per period; may be negative. Error 13 when "Exemptions" or "Dependents" is not a number.
void CalculateLouisianaTax(CalcContext& ctx);
// Per period; may be negative (the head-of-household credit).
void CalculateMassachusettsTax(CalcContext& ctx);
// Annual, whole dollars; writes StateTaxable (annual).
void CalculateMaineTax(CalcContext& ctx);
// Per period; may be negative. Error 13 when either exemption text is not a number.
void CalculateMichiganTax(CalcContext& ctx);

}  // namespace quillary
