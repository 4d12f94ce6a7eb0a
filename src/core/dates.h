#pragma once
// Dates as serial day numbers since 30 December 1899 (so 1 January 1998 is 35796),
// typed month first.
#include <optional>
#include <string>
#include <string_view>

namespace quillary {

struct CivilDate {
    int year;
    int month;  // 1 to 12
    int day;    // 1 to 31
};

// The days a two-digit year names (see ParseDate): 1 January 1930 to 31 December 2029.
// Only these survive being shown as "m/dd/yy" and read back.
inline constexpr int kFirstTwoDigitYearSerial = 10959;
inline constexpr int kLastTwoDigitYearSerial = 47483;

int SerialFromCivil(CivilDate d);
CivilDate CivilFromSerial(int serial);
bool IsValidCivil(CivilDate d);

// Reads "mm/dd/yy" or "m/dd/yy" (month first; one or two digits for month and day, two
// or four for the year). Two-digit years 00-29 are 2000-2029 and 30-99 are 1930-1999.
// nullopt for anything that is not a real calendar date.
std::optional<int> ParseDate(std::string_view text);

std::string FormatDateShort(int serial);  // "m/dd/yy"
std::string FormatDateLong(int serial);   // "mm/dd/yy"

// The calendar quarter (1 to 4) of a date.
int QuarterOf(int serial);

// The days left in the quarter on the last days of its last month, counting the last day
// as 1 (from the 18th of March and December, from the 17th of June and September); 0 on
// other days, when no reminder is due.
int DaysLeftInQuarter(int serial);

// Today's date: QUILLARY_TODAY (yyyy-mm-dd) when it is set and valid, else the system's
// local date.
int Today();

}  // namespace quillary
