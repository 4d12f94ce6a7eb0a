#pragma once
// Chooses the state formula by the employee's state name. Each group of states lives
// in its own source file and adds its formulas through a Register...Formulas function.
#include <array>
#include <cstddef>
#include <string_view>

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
    std::size_t Size() const { return size_; }

private:
    // Open addressing over a few letters of the name: a look-up is one or two compares,
    // where a list of fifty names took dozens on every calculation.
    static constexpr std::size_t kSlots = 256;
    struct Entry {
        std::string_view name;
        StateFormula formula = nullptr;
    };
    static std::size_t Slot(std::string_view name);
    std::array<Entry, kSlots> entries_{};
    std::size_t size_ = 0;
};

// Every state of the program, built once on first use.
const StateFormulaRegistry& StandardStateFormulas();

// The state and local withholding of the period: the agreement gate, the reset of the
// state amounts, the state's formula; a negative StateTax, LocalTax or Local1Tax is
// withheld as zero.
void CalculateStateTax(CalcContext& ctx);
void CalculateStateTax(CalcContext& ctx, const StateFormulaRegistry& registry);

}  // namespace quillary
