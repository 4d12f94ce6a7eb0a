#pragma once
// Money: a signed count of ten-thousandths of a dollar. There is deliberately no
// implicit conversion from or to double: every rounding is a named call.
//
// Amounts that come from a file or from a calculation are checked against the amount
// limit where they enter (loading refuses a file that holds more, a calculation that
// produces more is refused), so that sums over every entry a register can hold stay
// exact. The arithmetic itself never overflows: a result beyond the 64-bit range sticks
// at the largest count of that sign, whatever bits a damaged file held.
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

// The exact value of a double rounded to the nearest ten-thousandth, a tie to even. Not a
// number gives 0; a value beyond the 64-bit range (infinity included) the largest count
// of its sign.
Money ToMoney(double d);
// The nearest double to the amount.
double ToDouble(Money m);
// Nearest cent, a half cent away from zero (what the two-decimal display formats do).
Money RoundToCents(Money m);
// Nearest dollar, a half dollar away from zero (the "#,##0" format read back).
Money RoundToWholeDollars(Money m);

}  // namespace quillary
