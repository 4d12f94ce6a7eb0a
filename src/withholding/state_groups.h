#pragma once
// The entry points of the state source files, one group of states per file.
#include "withholding/calc_context.h"

namespace quillary {

class StateFormulaRegistry;

// The Indiana exemption per pay period (1000 / 52 and 1000 / 26, single precision).
inline constexpr float kIndianaExemptionWeekly = 19.23077f;
inline constexpr float kIndianaExemptionBiweekly = 38.46154f;

void RegisterInlineFormulas(StateFormulaRegistry& registry);  // dispatcher.cpp
void RegisterCaliforniaFormulas(StateFormulaRegistry& registry);
void RegisterMarylandFormulas(StateFormulaRegistry& registry);
void RegisterAlabamaArkansasColoradoFormulas(StateFormulaRegistry& registry);
void RegisterDcDelawareGeorgiaHawaiiFormulas(StateFormulaRegistry& registry);
void RegisterIowaIdahoIllinoisIndianaFormulas(StateFormulaRegistry& registry);
void RegisterKansasToMichiganFormulas(StateFormulaRegistry& registry);
void RegisterConnecticutFormulas(StateFormulaRegistry& registry);
void RegisterNewYorkFormulas(StateFormulaRegistry& registry);
void RegisterPennsylvaniaFormulas(StateFormulaRegistry& registry);
void RegisterNewJerseyFormulas(StateFormulaRegistry& registry);
void RegisterNcOhioOklahomaFormulas(StateFormulaRegistry& registry);
void RegisterMinnesotaToNewMexicoFormulas(StateFormulaRegistry& registry);
void RegisterOregonRiScUtahFormulas(StateFormulaRegistry& registry);
void RegisterVirginiaWisconsinWestVirginiaFormulas(StateFormulaRegistry& registry);

// The Indiana county tax (writes LocalTax), run after Indiana's state part.
void CalculateIndianaCountyTax(CalcContext& ctx);

// The built-in schedules that StateTableTax runs, each defined beside its state.
void CaliforniaTableTax(CalcContext& ctx);
void DelawareTableTax(CalcContext& ctx);
void DistrictOfColumbiaTableTax(CalcContext& ctx);
void NewYorkTableTax(CalcContext& ctx);
void MontanaTableTax(CalcContext& ctx);

// Runs the built-in schedule of California, Delaware, the District of Columbia, New
// York or Montana on StateTaxable; any other state name does nothing.
void StateTableTax(CalcContext& ctx);

}  // namespace quillary
