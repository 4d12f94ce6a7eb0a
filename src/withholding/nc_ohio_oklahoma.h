#pragma once
// North Carolina, Ohio and Oklahoma withholding. Each formula expects StateTax and
// StateTaxable to have been cleared by the dispatcher and writes only those two.
#include "withholding/calc_context.h"

namespace quillary {

void CalculateNorthCarolinaTax(CalcContext& ctx);
void CalculateOhioTax(CalcContext& ctx);
void CalculateOklahomaTax(CalcContext& ctx);

}  // namespace quillary
