#pragma once
// The display formats of the registers, the entry boxes and the printouts.
#include <string>

#include "core/money.h"

namespace quillary {

// "###0.00;($#,##0.00)": 1234.50 or ($1,234.50); rounded to cents half away from zero.
std::string FormatAmount(Money m);
// A double amount is first taken to the nearest ten-thousandth, as the display does.
std::string FormatAmount(double d);
// "#####0.00": -12.34 with a leading minus sign.
std::string FormatTotal(Money m);
// "###0.0#": one or two decimals (40.0, 37.5, 7.25).
std::string FormatHours(Money m);
// "######": a whole number, empty for 0.
std::string FormatWhole(Money m);
// "$###.00": $12.50, $.00 for zero.
std::string FormatDollars(Money m);
// Exactly four decimals, as the command-line tool reports amounts: -12.3400.
std::string FormatFixed4(Money m);
// The shortest decimal text that reads back as the same number.
std::string ShortestDecimal(double d);
std::string ShortestDecimal(float f);

}  // namespace quillary
