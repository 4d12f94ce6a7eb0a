/*
 * Turns amounts and numbers into display text and keeps nothing between calls. The formats that
 * show cents take the digits from SplitCents and the sign from the rounded amount, so -0.0040
 * shows as zero without a sign. FormatWhole rounds to dollars instead, and FormatFixed4 writes the
 * exact count unrounded.
 */
#include "core/format.h"

#include <charconv>
#include <cstdint>

namespace quillary {

namespace {

std::string Digits(std::uint64_t v) { return std::to_string(v); }

std::string WithThousands(std::uint64_t v) {
    std::string d = Digits(v);
    std::string out;
    int count = 0;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        // The digits come from the right, so a comma goes in before the fourth, seventh and so on:
        // 1234567 becomes 1,234,567.
        if (count > 0 && count % 3 == 0) out.insert(out.begin(), ',');
        out.insert(out.begin(), *it);
        ++count;
    }
    return out;
}

// Whole and cent parts of the magnitude of an amount rounded to cents.
void SplitCents(Money m, std::uint64_t& whole, unsigned& cents) {
    // Raw counts ten-thousandths, so 100 of them make a cent: -12.3450 rounds to a raw -123500, c
    // is -1235, and the parts are 12 and 35.
    std::int64_t c = RoundToCents(m).Raw() / 100;
    std::uint64_t a = c < 0 ? static_cast<std::uint64_t>(-c) : static_cast<std::uint64_t>(c);
    whole = a / 100;
    cents = static_cast<unsigned>(a % 100);
}

std::string TwoDigits(unsigned v) {
    std::string s(2, '0');
    s[0] = static_cast<char>('0' + v / 10);
    s[1] = static_cast<char>('0' + v % 10);
    return s;
}

}  // namespace

std::string FormatAmount(Money m) {
    std::uint64_t whole;
    unsigned cents;
    SplitCents(m, whole, cents);
    if (RoundToCents(m).IsNegative()) return "($" + WithThousands(whole) + "." + TwoDigits(cents) + ")";
    return Digits(whole) + "." + TwoDigits(cents);
}

std::string FormatAmount(double d) { return FormatAmount(ToMoney(d)); }

std::string FormatTotal(Money m) {
    std::uint64_t whole;
    unsigned cents;
    SplitCents(m, whole, cents);
    return (RoundToCents(m).IsNegative() ? "-" : "") + Digits(whole) + "." + TwoDigits(cents);
}

std::string FormatHours(Money m) {
    std::uint64_t whole;
    unsigned cents;
    SplitCents(m, whole, cents);
    std::string s = (RoundToCents(m).IsNegative() ? "-" : "") + Digits(whole) + "." + TwoDigits(cents);
    // Drops one zero at the most: 40.00 becomes 40.0 and 37.50 becomes 37.5, while 7.25 stays.
    if (s.back() == '0') s.pop_back();
    return s;
}

std::string FormatWhole(Money m) {
    const std::int64_t d = RoundToWholeDollars(m).Raw() / 10000;
    return d == 0 ? std::string() : std::to_string(d);
}

std::string FormatDollars(Money m) {
    std::uint64_t whole;
    unsigned cents;
    SplitCents(m, whole, cents);
    return (RoundToCents(m).IsNegative() ? "-$" : "$") + (whole == 0 ? std::string() : Digits(whole)) + "." +
           TwoDigits(cents);
}

std::string FormatFixed4(Money m) {
    const std::int64_t v = m.Raw();
    // The magnitude in unsigned arithmetic, so that the most negative count has one too.
    const std::uint64_t a = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string frac = std::to_string(a % 10000);
    // Zeros go in on the left: a raw 120500 leaves 500, which must read 0500 to give 12.0500.
    frac.insert(frac.begin(), 4 - frac.size(), '0');
    return (v < 0 ? "-" : "") + std::to_string(a / 10000) + "." + frac;
}

std::string ShortestDecimal(double d) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

std::string ShortestDecimal(float f) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

}  // namespace quillary
