#pragma once
// Agreed net pay: the hourly rate, in whole cents, that pays the take-home amount the
// employer promised for a pay period. Every candidate rate runs through the pay-period
// calculation itself (ComputePayPeriod), so the answer is exactly what posting that rate
// would give.
#include <string>
#include <vector>

#include "core/error.h"
#include "core/money.h"
#include "core/prompt.h"
#include "core/setup_record.h"
#include "settings/state_options.h"
#include "withholding/calc_context.h"

namespace quillary {

class Payroll;
struct PaymentEntry;
enum class CalcStop;

// The highest hourly rate the search looks at. Far above any household wage, and low
// enough that the gross of a full week of overtime stays an ordinary register amount.
inline constexpr Money kGrossUpRateCeiling = Money::FromDollars(1000);
// The search never runs more calculations than this (the bound is shown in gross_up.cpp).
inline constexpr int kGrossUpCalculationLimit = 100;

inline constexpr const char* kGrossUpNoNetMessage = "Please enter the net pay you agreed with your Nanny.";
inline constexpr const char* kGrossUpHoursMessage =
    "Please enter the hours of this pay period: the regular and overtime hours must be numbers, not below zero, "
    "and not both zero.";

// "$1,234.56", "-$12.34": an amount in the gross-up's messages.
std::string FormatAgreedAmount(Money m);

// Everything a posting of the next entry would see, and the net pay wanted.
struct GrossUpInputs {
    SetupRecord setup;  // its HourlyRate is ignored
    StateOptions options;
    // The new entry's number and the year-to-date totals before it (the YTD grid's
    // cells (n, 1) and (n, 11)): they decide the Social Security wage base and the
    // advance EIC limits.
    int entry = 1;
    double ytdGrossCell = 0.0;
    double ytdEicCell = 0.0;
    // The hours as typed in the entry boxes.
    std::string regularHours;
    std::string overtimeHours = "0";
    Money wantedNet;
    // The search asks no questions: an advance EIC payment above the taxes is reduced
    // to the taxes, as the command-line tool's post does unless told otherwise.
    bool reduceEicOverpayment = true;
};

struct GrossUpResult {
    bool found = false;
    // Why no rate was found (the text shown to the user); empty when found.
    std::string refusal;

    Money rate;                  // the hourly rate, whole cents
    PayPeriodAmounts amounts;    // of that rate, as the calculation leaves them (NetPay included)
    Money totalDeductions;
    // The net pay the register pays at this rate (amounts.NetPay rounded to cents) less
    // wantedNet; never negative.
    Money excess;
    // The advance EIC payment at this rate was above the taxes and was reduced (or paid
    // in full, as reduceEicOverpayment said).
    bool eicOverpayment = false;
    // The net pay the register pays at one cent an hour less (not computed when rate is
    // one cent, the lowest rate there is); always below the wanted net.
    bool hasLowerRate = false;
    Money lowerNet;

    // Pay-period calculations the search ran.
    int calculations = 0;
};

// Finds the whole-cent hourly rate r, from one cent to kGrossUpRateCeiling, whose net pay
// as the register pays it (in cents) reaches the wanted net while one cent less does
// not: the lowest such rate wherever the net pay rises with the rate (gross_up.cpp says
// where it does not). Refuses (found false, refusal set) when the wanted net is not
// above zero, when the hours pay nothing, when the set-up or the state options do not
// compute, and when even the ceiling does not reach the wanted net.
GrossUpResult FindAgreedNetRate(const GrossUpInputs& inputs);

// --- The places that know the Payroll's members.

// A withholding of the answer under its register column's heading ("SSA", "NYC").
struct GrossUpLine {
    int column;
    std::string heading;
    Money amount;
};
// The withholdings in the register's order: each column the register shows, and any
// other that holds an amount.
std::vector<GrossUpLine> GrossUpWithholdings(const Payroll& payroll, const PayPeriodAmounts& amounts);

// The inputs for the payroll's next entry, as CalculateWithholding would see them.
GrossUpInputs GrossUpInputsFor(const Payroll& payroll, std::string regularHours, std::string overtimeHours,
                               Money wantedNet);

// CalculateWithholding at the given hourly rate. With storeRate the rate becomes the
// set-up's hourly rate once the entry is posted; otherwise the set-up keeps its rate,
// in memory and in the saved pair.
Result<CalcStop> CalculateWithholdingAtRate(Payroll& payroll, const PaymentEntry& entry, Money rate, bool storeRate,
                                       Prompt& prompt);

}  // namespace quillary
