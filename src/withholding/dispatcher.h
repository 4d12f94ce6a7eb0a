#pragma once
// Chooses the state formula by the employee's state name. Each group of states lives
// in its own source file and adds its formulas through a Register...Formulas function.
#include <string_view>
#include <vector>

#include "withholding/calc_context.h"

namespace quillary {

using StateFormula = void (*)(CalcContext&);

class StateFormulaRegistry {
public:
    // Adds the formula of a state, named exactly as stored in the set-up record
    // (without padding). Registering a name twice replaces the earlier formula.
    void Register(std::string_view stateName, StateFormula formula);
    // The formula of a name, or nullptr when none is registered.
    StateFormula Find(std::string_view stateName) const;
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::string_view name;
        StateFormula formula;
    };
    std::vector<Entry> entries_;
};

// Every state of the program, built once on first use.
const StateFormulaRegistry& StandardStateFormulas();

// The state and local withholding of the period: the agreement gate, the reset of the
// state amounts, the state's formula; a negative StateTax, LocalTax or Local1Tax is
// withheld as zero.
void CalculateStateTax(CalcContext& ctx);
void CalculateStateTax(CalcContext& ctx, const StateFormulaRegistry& registry);

}  // namespace quillary
