#pragma once
// The graduated-rate engine shared by the federal income tax and the state formulas.
// A table is three parallel arrays of equal length N (the engine's row count).
#include <array>
#include <cstddef>
#include <span>

#include "withholding/calc_context.h"

namespace quillary {

struct BracketTable {
    std::span<const double> Rates;
    std::span<const Money> Thresholds;    // lower bounds
    std::span<const double> BaseAmounts;  // tax due at the lower bound
};

// The thresholds of a table as amounts, converted by ToMoney when the program is built
// rather than on every look-up. They must not fall (FindBracket counts the ones below an
// amount): a table that does fails to compile.
template <std::size_t N>
consteval std::array<Money, N> AmountTable(const double (&values)[N]) {
    std::array<Money, N> amounts{};
    for (std::size_t i = 0; i < N; ++i) {
        amounts[i] = ToMoney(values[i]);
        if (i > 0 && amounts[i] < amounts[i - 1]) throw "bracket thresholds must not fall";
    }
    return amounts;
}

// Finds the bracket of x: row 0 when T[0] <= x <= T[1] (excess x itself), else the
// first k with T[k] <= x <= T[k+1] (excess x - T[k]), else the top row when
// x > T[N-1]. Returns false when x lies below T[0] (no bracket).
bool FindBracket(const BracketTable& table, Money x, std::size_t& row, double& excess);

// Evaluates the table on StateTaxable into StateTax; in federal mode on FederalTaxable
// into FederalTax; in local mode into LocalTax. Writes nothing when the input lies
// below the first threshold. The tax is rate x excess + base in double precision,
// converted with ToMoney; nothing is rounded to cents here.
void BracketTax(CalcContext& ctx, const BracketTable& table);

// Evaluates a table on any amount (for formulas that keep their own working value).
// Returns false, leaving tax alone, when x lies below the first threshold.
bool EvaluateBracket(const BracketTable& table, Money x, Money& tax);

}  // namespace quillary
