#pragma once
// The arithmetic of one pay period, from the hours to the net pay, in the fixed order
// of the calculation. Raises QuillaryError(13) when a text does not convert, or when the
// hours or an amount of the period lie beyond what a register entry may hold
// (kAmountLimit).
#include "withholding/calc_context.h"

namespace quillary {

void CalculateGross(CalcContext& ctx);
void CalculateUcTax(CalcContext& ctx);
void AddOtherDeduction(CalcContext& ctx);
void ComputeTotalDeductions(CalcContext& ctx);
void ComputeNetPay(CalcContext& ctx);

// The hours, the gross, the UC amount, the federal taxes, the state and local taxes,
// the other deduction, the total withheld, the advance EIC and the net pay.
void ComputePayPeriod(CalcContext& ctx);

}  // namespace quillary
