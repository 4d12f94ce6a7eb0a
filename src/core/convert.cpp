#include "core/convert.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/error.h"
#include "core/money.h"

namespace quillary {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Scans sign, digits and at most one point from the start of text. Returns the length
// of the numeric prefix, 0 when it holds no digit.
std::size_t ScanNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    return digits ? i : 0;
}

// Digits whose whole value stays below 2^53 with at most 22 decimals: the value and the
// power of ten are exact doubles, so one division rounds correctly, as strtod does.
std::optional<double> ExactShortDecimal(std::string_view numeric) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    bool neg = false;
    std::size_t i = 0;
    if (i < numeric.size() && (numeric[i] == '+' || numeric[i] == '-')) neg = numeric[i++] == '-';
    std::uint64_t digits = 0;
    int decimals = 0, count = 0;
    bool point = false;
    for (; i < numeric.size(); ++i) {
        const char c = numeric[i];
        if (c == '.') {
            point = true;
            continue;
        }
        if (++count > 15) return std::nullopt;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        if (point) ++decimals;
    }
    if (decimals > 22) return std::nullopt;
    const double v = static_cast<double>(digits) / kPowers[decimals];
    return neg ? -v : v;
}

double ParseDouble(std::string_view numeric) {
    if (auto v = ExactShortDecimal(numeric)) return *v;
    // strtod is locale dependent only in its decimal point; the texts here always use '.'.
    std::string s(numeric);
    return std::strtod(s.c_str(), nullptr);
}

// Exact decimal to ten-thousandths for a scanned numeric prefix.
Money ParseMoney(std::string_view numeric) {
    bool neg = false;
    std::size_t i = 0;
    if (i < numeric.size() && (numeric[i] == '+' || numeric[i] == '-')) {
        neg = numeric[i] == '-';
        ++i;
    }
    Int128 whole = 0;
    for (; i < numeric.size() && IsDigit(numeric[i]); ++i) {
        whole = whole * 10 + (numeric[i] - '0');
        if (whole > (static_cast<Int128>(1) << 80)) break;
    }
    while (i < numeric.size() && IsDigit(numeric[i])) ++i;
    Int128 frac = 0;
    int fracDigits = 0;
    bool rest = false, restHalf = false, restMore = false;
    if (i < numeric.size() && numeric[i] == '.') {
        ++i;
        for (; i < numeric.size() && IsDigit(numeric[i]); ++i) {
            int d = numeric[i] - '0';
            if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (!rest) {
                rest = true;
                restHalf = d == 5;
                restMore = d > 5;
            } else if (d != 0 && restHalf) {
                restMore = true;
                restHalf = false;
            }
        }
    }
    for (; fracDigits < 4; ++fracDigits) frac *= 10;
    Int128 raw = whole * 10000 + frac;
    if (restMore || (restHalf && (raw & 1))) ++raw;
    // A number beyond the 64-bit range reads as the largest count.
    if (raw > Money::kMaxRaw) raw = Money::kMaxRaw;
    auto v = static_cast<std::int64_t>(raw);
    return Money::FromRaw(neg ? -v : v);
}

}  // namespace


std::optional<double> convert_detail::TryStrictNumberInFull(std::string_view text) {
    text = TrimBlanks(text);
    std::string_view unsigned_ = text;
    const bool neg = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || neg)) unsigned_.remove_prefix(1);
    double value = 0.0;
    if (ReadPlainNumber(unsigned_, value)) return neg ? -value : value;
    std::size_t n = ScanNumber(text);
    if (n == 0 || n != text.size()) return std::nullopt;
    return ParseDouble(text);
}

std::optional<Money> TryStrictMoney(std::string_view text) {
    text = TrimBlanks(text);
    std::size_t n = ScanNumber(text);
    if (n == 0 || n != text.size()) return std::nullopt;
    return ParseMoney(text);
}

std::optional<std::int16_t> TryStrictWhole(std::string_view text) {
    auto d = TryStrictNumber(text);
    if (!d) return std::nullopt;
    double r = std::nearbyint(*d);  // default rounding mode: half to even
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<std::int16_t>(r);
}

double StrictNumber(std::string_view text) {
    auto d = TryStrictNumber(text);
    if (!d) throw QuillaryError(kErrTypeMismatch);
    return *d;
}

std::int16_t StrictWhole(std::string_view text) {
    auto w = TryStrictWhole(text);
    if (!w) throw QuillaryError(kErrTypeMismatch);
    return *w;
}

std::int16_t WholeFromDouble(double d) {
    double r = std::nearbyint(d);
    if (!(r >= -32768.0 && r <= 32767.0)) throw QuillaryError(kErrTypeMismatch);
    return static_cast<std::int16_t>(r);
}

double LeadingNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    std::size_t n = ScanNumber(text);
    return n == 0 ? 0.0 : ParseDouble(text.substr(0, n));
}

namespace {

// Strips the parentheses, the dollar sign and the thousands separators of a negative
// display amount; returns false when the text is not of that shape.
bool NegativeDisplay(std::string_view text, std::string& inner) {
    text = TrimBlanks(text);
    if (text.size() < 2 || text.front() != '(') return false;
    text.remove_prefix(1);
    inner.clear();
    for (char c : text) {
        if (c == ')') break;
        if (c == '$' || c == ',') continue;
        inner.push_back(c);
    }
    return true;
}

}  // namespace

double CellValue(std::string_view text) {
    std::string inner;
    if (NegativeDisplay(text, inner)) return -LeadingNumber(inner);
    return LeadingNumber(text);
}

Money CellMoney(std::string_view text) {
    std::string inner;
    bool neg = NegativeDisplay(text, inner);
    std::string_view s = neg ? std::string_view(inner) : text;
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    std::size_t n = ScanNumber(s);
    if (n == 0) return Money();
    Money m = ParseMoney(s.substr(0, n));
    return neg ? -m : m;
}

}  // namespace quillary
