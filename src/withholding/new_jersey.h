#pragma once
#include "withholding/calc_context.h"

namespace quillary {

// New Jersey withholding of the period into StateTaxable and StateTax.
void CalculateNewJerseyTax(CalcContext& ctx);

}  // namespace quillary
