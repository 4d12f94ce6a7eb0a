#include "withholding/bracket.h"

#include <cassert>

namespace quillary {

bool FindBracket(const BracketTable& t, Money x, std::size_t& row, double& excess) {
    const std::size_t n = t.Thresholds.size();
    assert(n >= 2 && t.Rates.size() == n && t.BaseAmounts.size() == n);
    auto threshold = [&](std::size_t k) { return ToMoney(t.Thresholds[k]); };
    if (threshold(0) <= x && x <= threshold(1)) {
        row = 0;
        excess = ToDouble(x);
        return true;
    }
    for (std::size_t k = 1; k + 1 < n; ++k) {
        if (threshold(k) <= x && x <= threshold(k + 1)) {
            row = k;
            excess = ToDouble(x - threshold(k));
            return true;
        }
    }
    if (x > threshold(n - 1)) {
        row = n - 1;
        excess = ToDouble(x - threshold(n - 1));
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
