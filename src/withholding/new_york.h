#pragma once
#include "withholding/calc_context.h"

namespace quillary {

// New York state tax (StateTaxable, StateTax) and the New York City and Yonkers taxes
// (LocalTax, Local1Tax) of the period. The city resident tax leaves its own taxable
// wage in StateTaxable.
void CalculateNewYorkTax(CalcContext& ctx);

}  // namespace quillary
