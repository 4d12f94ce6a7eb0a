#include "core/money.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quillary {

namespace {

using i128 = Int128;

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

// The count itself when it fits, else the largest count of its sign.
Money Clamped(i128 v) {
    if (v > Money::kMaxRaw) return Money::FromRaw(Money::kMaxRaw);
    if (v < -Money::kMaxRaw) return Money::FromRaw(-Money::kMaxRaw);
    return Money::FromRaw(static_cast<std::int64_t>(v));
}

}  // namespace

Money money_detail::ProductWide(std::int64_t a, std::int64_t b) {
    return Clamped(DivRoundHalfEven(static_cast<i128>(a) * b, 10000));
}

Money money_detail::ToMoneyWide(double d) {
    if (d == 0.0 || std::isnan(d)) return Money();
    if (std::isinf(d)) return Money::FromRaw(d < 0 ? -Money::kMaxRaw : Money::kMaxRaw);
    std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    bool neg = (bits >> 63) != 0;
    int exp = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mant = bits & ((std::uint64_t{1} << 52) - 1);
    if (exp == 0) {
        exp = 1;  // subnormal
    } else {
        mant |= std::uint64_t{1} << 52;
    }
    // value = mant * 2^(exp - 1075); we want round(value * 10000). The household range
    // took the 64-bit way in ToMoney; what comes here needs the wide one.
    int shift = exp - 1075;
    i128 scaled = static_cast<i128>(mant) * 10000;
    i128 result;
    if (shift >= 0) {
        if (shift > 60) return Clamped(neg ? -(static_cast<i128>(1) << 100) : static_cast<i128>(1) << 100);
        result = scaled << shift;
    } else if (-shift >= 120) {
        result = 0;
    } else {
        // A division by a power of two: the quotient and remainder are a shift and a mask.
        const int s = -shift;
        const i128 half = static_cast<i128>(1) << (s - 1);
        const i128 r = scaled & ((half << 1) - 1);
        result = scaled >> s;
        if (r > half || (r == half && (result & 1) != 0)) ++result;
    }
    return Clamped(neg ? -result : result);
}

}  // namespace quillary
