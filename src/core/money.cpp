#include "core/money.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace quillary {

namespace {

using i128 = __int128;

// Divides n by d (d > 0) rounding to nearest, a tie to the even quotient.
i128 DivRoundHalfEven(i128 n, i128 d) {
    bool neg = n < 0;
    i128 a = neg ? -n : n;
    i128 q = a / d;
    i128 r = a % d;
    i128 twice = r * 2;
    if (twice > d || (twice == d && (q & 1) != 0)) ++q;
    return neg ? -q : q;
}

Money RoundAwayFromZero(Money m, std::int64_t unit) {
    std::int64_t v = m.Raw();
    std::int64_t a = v < 0 ? -v : v;
    std::int64_t q = (a + unit / 2) / unit * unit;
    return Money::FromRaw(v < 0 ? -q : q);
}

}  // namespace

Money Money::operator*(Money o) const {
    i128 p = static_cast<i128>(v_) * o.v_;
    return Money(static_cast<std::int64_t>(DivRoundHalfEven(p, 10000)));
}

Money ToMoney(double d) {
    if (d == 0.0 || !std::isfinite(d)) return Money();
    std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    bool neg = (bits >> 63) != 0;
    int exp = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mant = bits & ((std::uint64_t{1} << 52) - 1);
    if (exp == 0) {
        exp = 1;  // subnormal
    } else {
        mant |= std::uint64_t{1} << 52;
    }
    // value = mant * 2^(exp - 1075); we want round(value * 10000).
    int shift = exp - 1075;
    i128 scaled = static_cast<i128>(mant) * 10000;
    i128 result;
    if (shift >= 0) {
        if (shift > 60) return Money();  // far outside any amount; treated as no amount
        result = scaled << shift;
    } else if (-shift >= 120) {
        result = 0;
    } else {
        result = DivRoundHalfEven(scaled, static_cast<i128>(1) << (-shift));
    }
    auto raw = static_cast<std::int64_t>(result);
    return Money::FromRaw(neg ? -raw : raw);
}

double ToDouble(Money m) { return static_cast<double>(m.Raw()) / 10000.0; }

Money RoundToCents(Money m) { return RoundAwayFromZero(m, 100); }

Money RoundToWholeDollars(Money m) { return RoundAwayFromZero(m, 10000); }

}  // namespace quillary
