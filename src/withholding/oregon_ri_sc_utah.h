#pragma once
#include "withholding/calc_context.h"

namespace quillary {

// Each writes StateTaxable and StateTax of the period from the federal W-4 data of the
// set-up record; none reads state options.

// Oregon: the wage less the (capped) federal tax, less an allowance credit after the
// table. The credit may leave StateTax negative.
void CalculateOregonTax(CalcContext& ctx);
// Rhode Island: per-period allowance deduction and table.
void CalculateRhodeIslandTax(CalcContext& ctx);
// South Carolina: annual exemptions, standard deduction and table, back to the period.
void CalculateSouthCarolinaTax(CalcContext& ctx);
// Utah: per-period allowance deduction and table, rounded to whole dollars.
void CalculateUtahTax(CalcContext& ctx);

}  // namespace quillary
