/*
 * Routes by exact state name to a schedule kept beside its state; StateTaxable must be set first,
 * as CalculateNewYorkTax does before calling it.
 */
#include "withholding/state_groups.h"

namespace quillary {

void StateTableTax(CalcContext& ctx) {
    const std::string_view name = ctx.StateName();
    if (name == "California") {
        CaliforniaTableTax(ctx);
    } else if (name == "Delaware") {
        DelawareTableTax(ctx);
    } else if (name == "District of Col") {
        DistrictOfColumbiaTableTax(ctx);
    } else if (name == "New York") {
        NewYorkTableTax(ctx);
    } else if (name == "Montana") {
        MontanaTableTax(ctx);
    }
}

}  // namespace quillary
