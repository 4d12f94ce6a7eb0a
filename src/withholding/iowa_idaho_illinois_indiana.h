#pragma once
// The Iowa, Idaho and Illinois withholding formulas. The dispatcher reaches them by
// state name; they are declared here so that each can also be run on its own. The
// Indiana county tax is declared with the other entry points in state_groups.h.
#include "withholding/calc_context.h"

namespace quillary {

// Annual: writes StateTaxable (annual) and StateTax (per period, may be negative).
// Raises error 13 when an "IA Exemptions" text above 2 is not a plain number.
void CalculateIowaTax(CalcContext& ctx);
// Per period by the first Idaho choice set; the table choice writes StateTaxable.
// Raises error 13 when "Use Other Amount" is chosen and its amount is not a number.
void CalculateIdahoTax(CalcContext& ctx);
// Per period: writes StateTaxable and StateTax (may be negative). Raises error 13 when
// "IL Exemptions" is not a number.
void CalculateIllinoisTax(CalcContext& ctx);

// The county's rate for residents or non-residents; 0 for a name the table lacks.
double IndianaCountyRate(std::string_view county, bool resident);

}  // namespace quillary
