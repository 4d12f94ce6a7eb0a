#include "withholding/bracket.h"

#include <cassert>

namespace quillary {

bool FindBracket(const BracketTable& t, Money x, std::size_t& row, double& excess) {
    const std::span<const Money> bounds = t.Thresholds;
    const std::size_t n = bounds.size();
    assert(n >= 2 && t.Rates.size() == n && t.BaseAmounts.size() == n);
    if (x < bounds[0]) return false;
    // The bounds rise, so x's row is the number of bounds above the first that lie below
    // x (a bound equal to x closes the row beneath it). Counted, not searched: where x
    // falls changes from one period to the next, and a search's exit is a branch the
    // processor would have to guess.
    std::size_t k = 0;
    for (std::size_t i = 1; i < n; ++i) k += static_cast<std::size_t>(bounds[i] < x);
    row = k;
    // The first row's excess is x itself, not x less the first bound.
    excess = ToDouble(k == 0 ? x : x - bounds[k]);
    return true;
}

bool EvaluateBracket(const BracketTable& t, Money x, Money& tax) {
    std::size_t k = 0;
    double excess = 0.0;
    if (!FindBracket(t, x, k, excess)) return false;
    tax = ToMoney(t.Rates[k] * excess + t.BaseAmounts[k]);
    return true;
}

void BracketTax(CalcContext& ctx, const BracketTable& t) {
    if (ctx.FederalBracketMode) {
        EvaluateBracket(t, ctx.FederalTaxable, ctx.amounts.FederalTax);
    } else if (ctx.LocalBracketMode) {
        EvaluateBracket(t, ctx.StateTaxable, ctx.amounts.LocalTax);
    } else {
        EvaluateBracket(t, ctx.StateTaxable, ctx.amounts.StateTax);
    }
}

}  // namespace quillary
