#pragma once
// Money: a signed count of ten-thousandths of a dollar. There is deliberately no
// implicit conversion from or to double: every rounding is a named call.
//
// Amounts that come from a file or from a calculation are checked against the amount
// limit where they enter (loading refuses a file that holds more, a calculation that
// produces more is refused), so that sums over every entry a register can hold stay
// exact. The arithmetic itself never overflows: a result beyond the 64-bit range sticks
// at the largest count of that sign, whatever bits a damaged file held.
#include <bit>
#include <compare>
#include <cstdint>
#include <limits>

namespace quillary {

// Products, quotients and parsed digits need more than 64 bits on the way; the compiler's
// 128-bit integer is an extension, named once so that pedantic builds accept it.
__extension__ typedef __int128 Int128;

class Money {
public:
    // The largest count: a result beyond it is held as this (or its negative).
    static constexpr std::int64_t kMaxRaw = std::numeric_limits<std::int64_t>::max();

    constexpr Money() = default;
    static constexpr Money FromRaw(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money FromCents(std::int64_t cents) { return Money(Saturated(cents, 100)); }
    static constexpr Money FromDollars(std::int64_t dollars) { return Money(Saturated(dollars, 10000)); }
    constexpr std::int64_t Raw() const { return v_; }

    constexpr Money operator+(Money o) const {
        std::int64_t r;
        if (__builtin_add_overflow(v_, o.v_, &r)) return Money(o.v_ < 0 ? -kMaxRaw : kMaxRaw);
        return Money(r);
    }
    constexpr Money operator-(Money o) const {
        std::int64_t r;
        if (__builtin_sub_overflow(v_, o.v_, &r)) return Money(o.v_ > 0 ? -kMaxRaw : kMaxRaw);
        return Money(r);
    }
    constexpr Money operator-() const { return Money(v_ < -kMaxRaw ? kMaxRaw : -v_); }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    // Money x whole number is exact.
    constexpr Money operator*(std::int64_t k) const { return Money(Saturated(v_, k)); }
    // Money x Money: the exact product rounded to the nearest ten-thousandth, a tie to even.
    // Products of household amounts fit 64 bits, where the division by a constant is a
    // multiplication; the wide way gives the same quotient.
    Money operator*(Money o) const;

    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool IsNegative() const { return v_ < 0; }
    constexpr bool IsZero() const { return v_ == 0; }

private:
    constexpr explicit Money(std::int64_t v) : v_(v) {}
    static constexpr std::int64_t Saturated(std::int64_t a, std::int64_t b) {
        std::int64_t r;
        if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? -kMaxRaw : kMaxRaw;
        return r;
    }
    std::int64_t v_ = 0;
};

// The largest amount a register entry, a set-up amount or a calculated amount may hold:
// ten billion dollars. Every total of a register (at most 32767 entries) stays below
// kTotalLimit, far inside the 64-bit range.
inline constexpr Money kAmountLimit = Money::FromDollars(10'000'000'000);
inline constexpr Money kTotalLimit = kAmountLimit * 32767;
constexpr bool IsWithinLimit(Money m, Money limit) { return m <= limit && m >= -limit; }

namespace money_detail {
// ToMoney for the values its inline part leaves: very small, very large and not-finite ones.
Money ToMoneyWide(double d);
// a x b / 10000 rounded half to even through 128 bits, clamped to the range.
Money ProductWide(std::int64_t a, std::int64_t b);

// m to a multiple of unit, a half unit away from zero.
inline Money RoundAwayFromZero(Money m, std::int64_t unit) {
    const std::int64_t v = m.Raw();
    // Most amounts are whole already (a register's, every time it is settled).
    if (v % unit == 0) return m;
    // In unsigned 64 bits: the magnitude of any count plus half a unit still fits.
    const std::uint64_t a = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const auto u = static_cast<std::uint64_t>(unit);
    std::uint64_t q = (a + u / 2) / u * u;
    // The largest count rounds down to a whole unit rather than past the range.
    if (q > static_cast<std::uint64_t>(Money::kMaxRaw)) q -= u;
    const auto r = static_cast<std::int64_t>(q);
    return Money::FromRaw(v < 0 ? -r : r);
}
}  // namespace money_detail

inline Money Money::operator*(Money o) const {
    std::int64_t p64 = 0;
    if (!__builtin_mul_overflow(v_, o.v_, &p64) && p64 != std::numeric_limits<std::int64_t>::min()) {
        const std::int64_t a = p64 < 0 ? -p64 : p64;
        std::int64_t q = a / 10000;
        const std::int64_t twice = (a % 10000) * 2;
        if (twice > 10000 || (twice == 10000 && (q & 1) != 0)) ++q;
        return Money(p64 < 0 ? -q : q);
    }
    return money_detail::ProductWide(v_, o.v_);
}

// The exact value of a double rounded to the nearest ten-thousandth, a tie to even. Not a
// number gives 0; a value beyond the 64-bit range (infinity included) the largest count
// of its sign.
//
// Every calculation converts a dozen doubles, so the household's range (2^-14 to 2^48,
// whole amounts included) is handled here, where the compiler sees it and folds constant
// rates: the mantissa times 10000 divided by a power of two in 64 bits (mantissa x 625
// stays below 2^63), rounded to even. It takes the same steps whatever the value, so the
// processor has no branch on its shape to guess; zero and the rest go their own ways.
[[gnu::always_inline]] constexpr Money ToMoney(double d) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const int exp = static_cast<int>((bits >> 52) & 0x7ff);
    const int k = 1075 - exp - 4;  // the power of two below mantissa x 625
    if (static_cast<unsigned>(k - 1) < 62u) {
        const std::uint64_t mant = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        const std::uint64_t m625 = mant * 625;
        const std::uint64_t half = std::uint64_t{1} << (k - 1);
        const std::uint64_t r = m625 & ((half << 1) - 1);
        std::uint64_t q = m625 >> k;
        q += static_cast<std::uint64_t>(r > half) | (static_cast<std::uint64_t>(r == half) & q);
        const auto v = static_cast<std::int64_t>(q);
        const auto sign = -static_cast<std::int64_t>(bits >> 63);  // 0 or -1
        return Money::FromRaw((v ^ sign) - sign);
    }
    if ((bits << 1) == 0) return Money();
    return money_detail::ToMoneyWide(d);
}
// The nearest double to the amount.
inline double ToDouble(Money m) { return static_cast<double>(m.Raw()) / 10000.0; }
// Nearest cent, a half cent away from zero (what the two-decimal display formats do).
inline Money RoundToCents(Money m) { return money_detail::RoundAwayFromZero(m, 100); }
// Nearest dollar, a half dollar away from zero (the "#,##0" format read back).
inline Money RoundToWholeDollars(Money m) { return money_detail::RoundAwayFromZero(m, 10000); }

}  // namespace quillary
