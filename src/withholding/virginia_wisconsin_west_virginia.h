#pragma once
#include "withholding/calc_context.h"

namespace quillary {

// Virginia: annual exemptions from "VA Exemptions" and table, back to the period.
void CalculateVirginiaTax(CalcContext& ctx);
// Wisconsin: annual low-income rate or table less the allowance amount, back to the
// period and never below zero. Federal W-4 data or Form WT-4 options by "Use Fed Frm".
void CalculateWisconsinTax(CalcContext& ctx);
// West Virginia: per-period allowance deduction and table. A non-numeric
// "WV Allowances" raises error 13 when the state form is in use.
void CalculateWestVirginiaTax(CalcContext& ctx);

}  // namespace quillary
