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

// Strict conversion to a double; nullopt when the text is not a plain number.
std::optional<double> TryStrictNumber(std::string_view text);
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
