#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

void RegisterConnecticutFormulas(StateFormulaRegistry& registry) { (void)registry; }

}  // namespace quillary
