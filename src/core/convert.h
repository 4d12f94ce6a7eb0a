#pragma once
// Text-to-number conversions.
//  Strict: blanks trimmed, then an optional sign and digits with at most one decimal
//  point; anything else (the empty text included) is error 13.
//  Lenient: the value rule of a register cell (see CellValue).
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/money.h"

namespace quillary {

namespace convert_detail {
// A text of 1 to 15 digits with at most one point and nothing else, read in one pass as
// the digits over a power of ten (both exact in a double, so the quotient is the
// correctly rounded value, as strtod gives); false, value untouched, for any other text.
inline bool ReadPlainNumber(std::string_view text, double& value) {
    if (text.size() - 1 >= 15) return false;
    std::uint64_t digits = 0;
    std::size_t count = 0;
    std::size_t point = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto d = static_cast<unsigned>(static_cast<unsigned char>(text[i])) - unsigned{'0'};
        if (d < 10) {
            digits = digits * 10 + d;
            ++count;
        } else if (text[i] == '.' && point == text.size()) {
            point = i;
        } else {
            return false;
        }
    }
    if (count == 0) return false;
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const std::size_t decimals = point == text.size() ? 0 : text.size() - 1 - point;
    value = static_cast<double>(digits);
    if (decimals != 0) value /= kPowers[decimals];
    return true;
}

// TryStrictNumber for every text that is not plain: blanks, a sign, longer numbers.
std::optional<double> TryStrictNumberInFull(std::string_view text);
}  // namespace convert_detail

// Strict conversion to a double; nullopt when the text is not a plain number. Inline for
// the typed hours of every calculation, which are plain.
inline std::optional<double> TryStrictNumber(std::string_view text) {
    double value = 0.0;
    if (convert_detail::ReadPlainNumber(text, value)) return value;
    return convert_detail::TryStrictNumberInFull(text);
}
// Strict conversion rounded half to even to a 16-bit whole number; nullopt when the
// text is not a plain number or the result does not fit.
std::optional<std::int16_t> TryStrictWhole(std::string_view text);
// Strict conversion to a decimal amount, exact to the ten-thousandth (the nearest
// ten-thousandth, a tie to even, for longer fractions).
std::optional<Money> TryStrictMoney(std::string_view text);

// The same, raising error 13 on failure (inside a calculation).
double StrictNumber(std::string_view text);
std::int16_t StrictWhole(std::string_view text);

// Rounds a double half to even and checks that it fits 16 bits (error 13 otherwise).
std::int16_t WholeFromDouble(double d);

// The leading number of a text: blanks skipped, an optional sign, digits and one
// decimal point, reading stopping at the first other character; 0 when there is none.
double LeadingNumber(std::string_view text);

// The value a register cell shows: an amount in parentheses, such as "($1,234.50)", is
// negative; otherwise the leading number; a text without a number is 0.
double CellValue(std::string_view text);
// The same value taken exactly as Money (cells hold at most four decimals).
Money CellMoney(std::string_view text);

// Without the blanks and tabs at its ends (inline: every calculation trims its texts).
inline std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace quillary
