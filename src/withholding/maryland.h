#pragma once
#include "withholding/calc_context.h"

namespace quillary {

// Maryland state tax (StateTax) and county or non-resident tax (LocalTax) of the period.
void CalculateMarylandTax(CalcContext& ctx);

}  // namespace quillary
