#pragma once
// The District of Columbia, Delaware, Georgia and Hawaii withholding formulas. The
// dispatcher reaches them by state name; they are declared here so that each can also
// be run on its own.
#include "withholding/calc_context.h"

namespace quillary {

// Each writes StateTaxable and StateTax. Delaware's StateTax may be negative; the
// dispatcher withholds it as zero. Hawaii raises error 13 when its allowance text is
// not a number.
void CalculateDistrictOfColumbiaTax(CalcContext& ctx);
void CalculateDelawareTax(CalcContext& ctx);
void CalculateGeorgiaTax(CalcContext& ctx);
void CalculateHawaiiTax(CalcContext& ctx);

}  // namespace quillary
