/*
 * Converts between calendar dates, serial day numbers and their text forms. Parsing and the
 * reading of today's date both build a CivilDate and pass it to SerialFromCivil; formatting and
 * the quarter functions go back through CivilFromSerial. The two conversions count days in
 * 400-year eras that start on 1 March, and each undoes the other, so they must change together.
 * SerialFromCivil checks nothing itself, so typed text has to pass IsValidCivil first.
 */
#include "core/dates.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace quillary {

namespace {

// Days from 1970-01-01 (H. Hinnant's civil calendar algorithms).
int DaysFromCivil(int y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // last.
    y -= m <= 2;
    // Division truncates toward zero, so the 399 makes negative years round down to their era.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468;
}

constexpr int kSerialOfUnixEpoch = 25569;  // 1970-01-01

// Takes at most maxDigits and leaves further digits in s, where the caller's separator or end
// check refuses them. On failure s is unchanged but value is overwritten.
bool ReadDigits(std::string_view& s, int minDigits, int maxDigits, int& value) {
    int n = 0;
    value = 0;
    while (n < static_cast<int>(s.size()) && n < maxDigits && s[n] >= '0' && s[n] <= '9') {
        value = value * 10 + (s[n] - '0');
        ++n;
    }
    if (n < minDigits) return false;
    s.remove_prefix(n);
    return true;
}

std::string Pad2(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

int SerialFromCivil(CivilDate d) {
    return DaysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) + kSerialOfUnixEpoch;
}

// Serial 35796 gives z 729695, era 4 and day 145307 of it, which is year 397; day 306 from 1 March
// gives mp 10, so January, and the year steps from 1997 to 1998.
CivilDate CivilFromSerial(int serial) {
    // Wide enough for every int, so that any serial number has a (proleptic) date.
    const std::int64_t z = std::int64_t{serial} - kSerialOfUnixEpoch + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int y = static_cast<int>(yoe + era * 400);
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), static_cast<int>(m), static_cast<int>(d)};
}

bool IsValidCivil(CivilDate d) {
    // The month must be known to be in range before it indexes kDays.
    if (d.year < 100 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    const int last = d.month == 2 && leap ? 29 : kDays[d.month - 1];
    return d.day <= last;
}

std::optional<int> ParseDate(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int m, d, y;
    if (!ReadDigits(text, 1, 2, m) || text.empty() || text.front() != '/') return std::nullopt;
    text.remove_prefix(1);
    if (!ReadDigits(text, 1, 2, d) || text.empty() || text.front() != '/') return std::nullopt;
    text.remove_prefix(1);
    const std::size_t yearDigits = text.size();
    if ((yearDigits != 2 && yearDigits != 4) || !ReadDigits(text, static_cast<int>(yearDigits),
                                                            static_cast<int>(yearDigits), y)) {
        return std::nullopt;
    }
    // The number of digits decides, not the value: 29 gives 2029 and 30 gives 1930, but 0029 stays
    // year 29 and is refused.
    if (yearDigits == 2) y += y < 30 ? 2000 : 1900;
    const CivilDate c{y, m, d};
    if (!IsValidCivil(c)) return std::nullopt;
    return SerialFromCivil(c);
}

std::string FormatDateShort(int serial) {
    const CivilDate c = CivilFromSerial(serial);
    return std::to_string(c.month) + "/" + Pad2(c.day) + "/" + Pad2(c.year % 100);
}

std::string FormatDateLong(int serial) {
    const CivilDate c = CivilFromSerial(serial);
    return Pad2(c.month) + "/" + Pad2(c.day) + "/" + Pad2(c.year % 100);
}

int QuarterOf(int serial) { return (CivilFromSerial(serial).month - 1) / 3 + 1; }

int DaysLeftInQuarter(int serial) {
    const CivilDate d = CivilFromSerial(serial);
    // Both windows last 14 days: the 18th of a 31-day month and the 17th of a 30-day month each
    // give 14.
    if ((d.month == 3 || d.month == 12) && d.day >= 18) return 32 - d.day;
    if ((d.month == 6 || d.month == 9) && d.day >= 17) return 31 - d.day;
    return 0;
}

int Today() {
    if (const char* fixed = std::getenv("QUILLARY_TODAY")) {
        std::string_view s(fixed);
        int y, m, d;
        // A text that fails any step, such as 2024-1-5 with its single digits, falls through to
        // the system clock without an error.
        if (ReadDigits(s, 4, 4, y) && !s.empty() && s.front() == '-' && (s.remove_prefix(1), ReadDigits(s, 2, 2, m)) &&
            !s.empty() && s.front() == '-' && (s.remove_prefix(1), ReadDigits(s, 2, 2, d)) && s.empty() &&
            IsValidCivil({y, m, d})) {
            return SerialFromCivil({y, m, d});
        }
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return SerialFromCivil({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

}  // namespace quillary
