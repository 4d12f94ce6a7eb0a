#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

void NewYorkTableTax(CalcContext& ctx) { (void)ctx; }

void RegisterNewYorkFormulas(StateFormulaRegistry& registry) { (void)registry; }

}  // namespace quillary
