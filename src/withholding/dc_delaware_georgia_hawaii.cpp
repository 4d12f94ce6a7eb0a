#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

void DelawareTableTax(CalcContext& ctx) { (void)ctx; }

void DistrictOfColumbiaTableTax(CalcContext& ctx) { (void)ctx; }

void RegisterDcDelawareGeorgiaHawaiiFormulas(StateFormulaRegistry& registry) { (void)registry; }

}  // namespace quillary
