#pragma once
#include "withholding/calc_context.h"

namespace quillary {

// Connecticut withholding of the period: annual taxable wage into StateTaxable, the
// period's share of the annual tax into StateTax.
void CalculateConnecticutTax(CalcContext& ctx);

}  // namespace quillary
