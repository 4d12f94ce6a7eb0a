#include "core/money.h"

#include <bit>
#include <cmath>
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

Money RoundAwayFromZero(Money m, std::int64_t unit) {
    const i128 v = m.Raw();
    const i128 a = v < 0 ? -v : v;
    i128 q = (a + unit / 2) / unit * unit;
    // The largest count rounds down to a whole unit rather than past the range.
    if (q > Money::kMaxRaw) q -= unit;
    return Money::FromRaw(static_cast<std::int64_t>(v < 0 ? -q : q));
}

}  // namespace

Money Money::operator*(Money o) const {
    i128 p = static_cast<i128>(v_) * o.v_;
    return Clamped(DivRoundHalfEven(p, 10000));
}

Money ToMoney(double d) {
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
    // value = mant * 2^(exp - 1075); we want round(value * 10000).
    int shift = exp - 1075;
    i128 scaled = static_cast<i128>(mant) * 10000;
    i128 result;
    if (shift >= 0) {
        if (shift > 60) return Clamped(neg ? -(static_cast<i128>(1) << 100) : static_cast<i128>(1) << 100);
        result = scaled << shift;
    } else if (-shift >= 120) {
        result = 0;
    } else {
        result = DivRoundHalfEven(scaled, static_cast<i128>(1) << (-shift));
    }
    return Clamped(neg ? -result : result);
}

double ToDouble(Money m) { return static_cast<double>(m.Raw()) / 10000.0; }

Money RoundToCents(Money m) { return RoundAwayFromZero(m, 100); }

Money RoundToWholeDollars(Money m) { return RoundAwayFromZero(m, 10000); }

}  // namespace quillary
