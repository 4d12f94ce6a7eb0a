#include "withholding/bracket.h"

#include <cassert>

namespace quillary {

bool FindBracket(const BracketTable& t, Money x, std::size_t& row, double& excess) {
    const std::size_t n = t.Thresholds.size();
    assert(n >= 2 && t.Rates.size() == n && t.BaseAmounts.size() == n);
    // Each threshold is converted once: a row's upper bound is the next row's lower one.
    Money lower = ToMoney(t.Thresholds[0]);
    Money upper = ToMoney(t.Thresholds[1]);
    if (lower <= x && x <= upper) {
        row = 0;
        excess = ToDouble(x);
        return true;
    }
    for (std::size_t k = 1; k + 1 < n; ++k) {
        lower = upper;
        upper = ToMoney(t.Thresholds[k + 1]);
        if (lower <= x && x <= upper) {
            row = k;
            excess = ToDouble(x - lower);
            return true;
        }
    }
    if (x > upper) {
        row = n - 1;
        excess = ToDouble(x - upper);
        return true;
    }
    return false;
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
