#pragma once
// Helpers shared by the state formula tests: the set-up record of one state, exact
// amounts from text, one pay period's context, running a formula or the dispatcher on
// it, and the error a formula stops with.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "withholding/calc_context.h"
#include "core/convert.h"
#include "core/error.h"
#include "core/money.h"
#include "core/setup_record.h"
#include "settings/state_options.h"
#include "withholding/dispatcher.h"

namespace quillary::state_test {

enum class Pay { Weekly, Biweekly };

// A set-up record that withholds the state's tax, paid weekly or else biweekly, with
// the federal W-4 data that some formulas read.
inline SetupRecord StateSetup(std::string_view state, bool weekly, int federalAllowances = 0,
                              bool federalSingle = false, bool federalMarried = false) {
    SetupRecord s;
    s.StateName = state;
    s.WithholdState = true;
    s.PaysWeekly = weekly;
    s.PaysBiweekly = !weekly;
    s.FederalAllowances = static_cast<std::int16_t>(federalAllowances);
    s.FederalSingle = federalSingle;
    s.FederalMarried = federalMarried;
    return s;
}

inline SetupRecord StateSetup(std::string_view state, Pay pay, int federalAllowances = 0,
                              bool federalSingle = false, bool federalMarried = false) {
    return StateSetup(state, pay == Pay::Weekly, federalAllowances, federalSingle, federalMarried);
}

// The name padded with blanks to the record's width, as the data file holds it.
inline std::string PaddedStateName(std::string_view state) {
    std::string padded(state);
    padded.resize(kStateNameWidth, ' ');
    return padded;
}

// An amount from its text, converted exactly (no detour through double).
inline Money M(const char* text) { return *TryStrictMoney(text); }

// The context after the formula (or the dispatcher, CalculateStateTax) ran on a pay
// period's gross and federal tax, the amounts the state formulas start from. The
// context refers to setup and options: they must outlive it.
inline CalcContext RunFormula(StateFormula formula, const SetupRecord& setup, const StateOptions& options,
                              Money gross, Money federalTax = Money()) {
    CalcContext ctx(setup, options);
    ctx.amounts.Gross = gross;
    ctx.amounts.FederalTax = federalTax;
    formula(ctx);
    return ctx;
}
// A temporary set-up record or option set would be gone before the context is read.
CalcContext RunFormula(StateFormula, const SetupRecord&&, const StateOptions&, Money, Money = Money()) = delete;
CalcContext RunFormula(StateFormula, const SetupRecord&, const StateOptions&&, Money, Money = Money()) = delete;

// The state taxable wage and the state tax a formula left, both to the ten-thousandth.
inline void ExpectTaxableAndTax(const CalcContext& ctx, Money taxable, Money tax, const std::string& label = {}) {
    EXPECT_EQ(ctx.StateTaxable.Raw(), taxable.Raw()) << label;
    EXPECT_EQ(ctx.amounts.StateTax.Raw(), tax.Raw()) << label;
}

// The number of the error the formula stopped with, or 0 when it ran through.
inline int ErrorNumberOf(StateFormula formula, CalcContext& ctx) {
    try {
        formula(ctx);
    } catch (const QuillaryError& e) {
        return e.Number();
    }
    return 0;
}

// One pay period of one employee; the context refers to the record and options held
// here, so a test can fill in both after the context exists.
struct Period {
    Period(std::string_view state, bool weekly, const char* gross) : setup(StateSetup(state, weekly)) {
        ctx.amounts.Gross = M(gross);
    }
    Period(const Period&) = delete;
    Period& operator=(const Period&) = delete;

    SetupRecord setup;
    StateOptions options;
    CalcContext ctx{setup, options};
};

}  // namespace quillary::state_test
