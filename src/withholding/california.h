#pragma once
#include "withholding/calc_context.h"

namespace quillary {

// California withholding of the period into StateTaxable and StateTax; the result may
// be negative when the allowance credit exceeds the table's tax.
void CalculateCaliforniaTax(CalcContext& ctx);

}  // namespace quillary
