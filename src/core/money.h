#pragma once
// Money: a signed count of ten-thousandths of a dollar. There is deliberately no
// implicit conversion from or to double: every rounding is a named call.
#include <compare>
#include <cstdint>

namespace quillary {

class Money {
public:
    constexpr Money() = default;
    static constexpr Money FromRaw(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money FromCents(std::int64_t cents) { return Money(cents * 100); }
    static constexpr Money FromDollars(std::int64_t dollars) { return Money(dollars * 10000); }
    constexpr std::int64_t Raw() const { return v_; }

    constexpr Money operator+(Money o) const { return Money(v_ + o.v_); }
    constexpr Money operator-(Money o) const { return Money(v_ - o.v_); }
    constexpr Money operator-() const { return Money(-v_); }
    constexpr Money& operator+=(Money o) { v_ += o.v_; return *this; }
    constexpr Money& operator-=(Money o) { v_ -= o.v_; return *this; }
    // Money x whole number is exact.
    constexpr Money operator*(std::int64_t k) const { return Money(v_ * k); }
    // Money x Money: the exact product rounded to the nearest ten-thousandth, a tie to even.
    Money operator*(Money o) const;

    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool IsNegative() const { return v_ < 0; }
    constexpr bool IsZero() const { return v_ == 0; }

private:
    constexpr explicit Money(std::int64_t v) : v_(v) {}
    std::int64_t v_ = 0;
};

// The exact value of a double rounded to the nearest ten-thousandth, a tie to even.
Money ToMoney(double d);
// The nearest double to the amount.
double ToDouble(Money m);
// Nearest cent, a half cent away from zero (what the two-decimal display formats do).
Money RoundToCents(Money m);
// Nearest dollar, a half dollar away from zero (the "#,##0" format read back).
Money RoundToWholeDollars(Money m);

}  // namespace quillary
