#pragma once
// Minnesota, Missouri, Mississippi, Montana, Nebraska and New Mexico withholding. Each
// formula expects StateTax and StateTaxable to have been cleared by the dispatcher.
#include "withholding/calc_context.h"

namespace quillary {

void CalculateMinnesotaTax(CalcContext& ctx);
void CalculateMissouriTax(CalcContext& ctx);
void CalculateMississippiTax(CalcContext& ctx);
// Also runs without a withholding agreement: it then computes no state tax but still
// charges the Old Fund Liability Tax to OtherDeduction.
void CalculateMontanaTax(CalcContext& ctx);
void CalculateNebraskaTax(CalcContext& ctx);
void CalculateNewMexicoTax(CalcContext& ctx);

}  // namespace quillary
