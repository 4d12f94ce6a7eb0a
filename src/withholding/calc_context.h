#pragma once
// The working values of one pay-period calculation. Every named step of the
// calculation (federal taxes, the state formulas, the bracket engines, the advance
// EIC) acts on this one object.
#include <cstdint>
#include <string_view>

#include "core/convert.h"
#include "core/money.h"
#include "core/setup_record.h"
#include "settings/state_options.h"

namespace quillary {

class Prompt;

struct PayPeriodAmounts {
    Money Gross;
    Money SocialSecurity;
    Money Medicare;
    Money FederalTax;
    Money StateTax;
    Money LocalTax;
    Money Local1Tax;
    Money UcTax;
    Money EicPayment;
    Money OtherDeduction;
    Money NetPay;
};

struct CalcContext {
    CalcContext(const SetupRecord& s, const StateOptions& o) : setup(s), options(o) {}

    const SetupRecord& setup;
    const StateOptions& options;

    PayPeriodAmounts amounts;
    Money StateTaxable;
    Money FederalTaxable;
    Money YtdGross;
    Money TotalDeductions;
    float RegularHours = 0.0f;
    float OvertimeHours = 0.0f;

    // The hours as typed; the gross is computed from them (strict conversion).
    std::string_view regularHoursText;
    std::string_view overtimeHoursText;

    // The new entry's number and the year-to-date totals before it: the values of the
    // YTD grid cells (n, 1) and (n, 11).
    int entry = 1;
    double ytdGrossCell = 0.0;
    double ytdEicCell = 0.0;

    bool FederalBracketMode = false;
    bool LocalBracketMode = false;

    // The choice of the advance EIC overpayment dialog, kept for the run (set: reduce).
    bool AdvanceEicOverpayment = false;
    bool eicDialogShown = false;
    Prompt* prompt = nullptr;

    // StateName without blanks at its ends.
    std::string_view StateName() const { return TrimBlanks(setup.StateName); }
};

// Pay periods in a year: 26 when paid biweekly, 52 otherwise (also when neither flag is set).
inline int PeriodsPerYear(const CalcContext& ctx) { return ctx.setup.PaysBiweekly ? 26 : 52; }

// x times PeriodsPerYear, in the type of x.
inline Money Annualize(const CalcContext& ctx, Money x) { return x * PeriodsPerYear(ctx); }
inline double Annualize(const CalcContext& ctx, double x) { return x * PeriodsPerYear(ctx); }
inline float Annualize(const CalcContext& ctx, float x) { return x * static_cast<float>(PeriodsPerYear(ctx)); }

// An annual amount back to the period it was annualized from: divided in double, as the
// annual tables are evaluated, then rounded to Money.
inline Money PerPeriod(const CalcContext& ctx, Money annual) { return ToMoney(ToDouble(annual) / PeriodsPerYear(ctx)); }

}  // namespace quillary
