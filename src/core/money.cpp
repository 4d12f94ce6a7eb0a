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

Money RoundAwayFromZero(Money m, std::int64_t unit) {
    // In unsigned 64 bits: the magnitude of any count plus half a unit still fits.
    const std::int64_t v = m.Raw();
    const std::uint64_t a = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const auto u = static_cast<std::uint64_t>(unit);
    std::uint64_t q = (a + u / 2) / u * u;
    // The largest count rounds down to a whole unit rather than past the range.
    if (q > static_cast<std::uint64_t>(Money::kMaxRaw)) q -= u;
    const auto r = static_cast<std::int64_t>(q);
    return Money::FromRaw(v < 0 ? -r : r);
}

}  // namespace

Money Money::operator*(Money o) const {
    // Products of household amounts fit 64 bits, where the division by a constant is a
    // multiplication; the wide path gives the same quotient.
    std::int64_t p64 = 0;
    if (!__builtin_mul_overflow(v_, o.v_, &p64) && p64 != INT64_MIN) {
        const std::int64_t a = p64 < 0 ? -p64 : p64;
        std::int64_t q = a / 10000;
        const std::int64_t twice = (a % 10000) * 2;
        if (twice > 10000 || (twice == 10000 && (q & 1) != 0)) ++q;
        return Clamped(p64 < 0 ? -q : q);
    }
    i128 p = static_cast<i128>(v_) * o.v_;
    return Clamped(DivRoundHalfEven(p, 10000));
}

Money ToMoney(double d) {
    // Whole amounts (the tables' thresholds) are exact: no rounding to decide.
    if (std::fabs(d) < 9.0e14) {
        const auto whole = static_cast<std::int64_t>(d);
        if (static_cast<double>(whole) == d) return Money::FromRaw(whole * 10000);
    }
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
    } else if (-shift >= 5 && -shift <= 66) {
        // The common case in 64 bits: mant x 10000 = (mant x 625) x 16, and mant x 625
        // stays below 2^63, so the quotient by 2^-shift is (mant x 625) >> (-shift - 4).
        const int k = -shift - 4;
        const std::uint64_t m625 = mant * 625;
        const std::uint64_t half = std::uint64_t{1} << (k - 1);
        const std::uint64_t r = m625 & ((half << 1) - 1);
        std::uint64_t q = m625 >> k;
        if (r > half || (r == half && (q & 1) != 0)) ++q;
        result = static_cast<i128>(q);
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

double ToDouble(Money m) { return static_cast<double>(m.Raw()) / 10000.0; }

Money RoundToCents(Money m) { return RoundAwayFromZero(m, 100); }

Money RoundToWholeDollars(Money m) { return RoundAwayFromZero(m, 10000); }

}  // namespace quillary
