#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

void MontanaTableTax(CalcContext& ctx) { (void)ctx; }

void RegisterMinnesotaToNewMexicoFormulas(StateFormulaRegistry& registry) { (void)registry; }

}  // namespace quillary
