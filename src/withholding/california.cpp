#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

void CaliforniaTableTax(CalcContext& ctx) { (void)ctx; }

void RegisterCaliforniaFormulas(StateFormulaRegistry& registry) { (void)registry; }

}  // namespace quillary
