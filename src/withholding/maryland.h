#pragma once
#include "withholding/calc_context.h"

namespace quillary {

// Maryland state tax (StateTax) and county or non-resident tax (LocalTax) of the period.
void CalculateMarylandTax(CalcContext& ctx);

// True for a county of residence that has a county tax of its own (not "Non-Resident").
bool IsMarylandCounty(std::string_view residency);

}  // namespace quillary
