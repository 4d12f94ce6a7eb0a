#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

void CalculateIndianaCountyTax(CalcContext& ctx) { (void)ctx; }

void RegisterIowaIdahoIllinoisIndianaFormulas(StateFormulaRegistry& registry) { (void)registry; }

}  // namespace quillary
