#pragma once
#include "withholding/calc_context.h"

namespace quillary {

// Pennsylvania tax (StateTax) and the Philadelphia wage tax (LocalTax) of the period.
void CalculatePennsylvaniaTax(CalcContext& ctx);

}  // namespace quillary
