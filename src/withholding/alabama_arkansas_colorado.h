#pragma once
// The Alabama, Arkansas and Colorado withholding formulas. The dispatcher reaches them
// by state name; they are declared here so that each can also be run on its own.
#include "withholding/calc_context.h"

namespace quillary {

// Each writes StateTaxable and StateTax; a negative StateTax is left for the
// dispatcher to withhold as zero.
void CalculateAlabamaTax(CalcContext& ctx);
void CalculateArkansasTax(CalcContext& ctx);
void CalculateColoradoTax(CalcContext& ctx);

}  // namespace quillary
