// The arithmetic of a pay period and the states computed by the dispatcher itself.
#include "payroll/pay_period.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "withholding/dispatcher.h"
#include "withholding/state_names.h"

namespace quillary {
namespace {

// Runs a pay period on a set-up that each test adjusts first. Only the period, the state and the
// withholding switch are preset; rates and deductions a test does not set keep their defaults.
class PayPeriodTest : public ::testing::Test {
protected:
    SetupRecord setup;
    StateOptions options;
    // Bound to the two members above, which must therefore be declared first. Changes a test makes
    // to them later are seen by the next calculation.
    CalcContext ctx{setup, options};
    void SetUp() override {
        setup.PaysWeekly = true;
        setup.StateName = "Texas";
        setup.WithholdState = true;
    }
    void Run(const char* regular, const char* overtime = "0") {
        ctx.regularHoursText = regular;
        ctx.overtimeHoursText = overtime;
        ComputePayPeriod(ctx);
    }
};

TEST_F(PayPeriodTest, GrossUcAndNetPay) {
    setup.HourlyRate = Money::FromDollars(10);
    setup.UcRate = 0.005;
    Run("40", "5");
    // 40 x 10 plus 5 x 1.5 x 10 = 475.00.
    EXPECT_EQ(ctx.amounts.Gross, Money::FromCents(47500));
    // Raw units are ten-thousandths: 475 x 0.005 = 2.375 is 23750.
    EXPECT_EQ(ctx.amounts.UcTax.Raw(), 23750);  // posted as 2.38
    EXPECT_FLOAT_EQ(ctx.RegularHours, 40.0f);
    EXPECT_FLOAT_EQ(ctx.OvertimeHours, 5.0f);
    // 475.00 - (29.45 + 6.8875 + 2.375) rounded to cents
    EXPECT_EQ(ctx.TotalDeductions, Money::FromCents(3871));
    // 38.7125 rounds to 38.71, which leaves 436.29. The UC tax is among the deductions.
    EXPECT_EQ(ctx.amounts.NetPay, Money::FromCents(47500 - 3871));
}

TEST_F(PayPeriodTest, TaxesUseTheUnroundedGross) {
    // A rate of 7.3333, so 40 hours give 293.332. Tax on the rounded 293.33 would come to 181865
    // raw, one less than expected below.
    setup.HourlyRate = Money::FromRaw(73333);
    Run("40");
    EXPECT_EQ(ctx.amounts.SocialSecurity.Raw(), 181866);  // 293.332 x 0.062
    EXPECT_EQ(ctx.amounts.Gross, Money::FromCents(29333));  // rounded only for the net pay
}

TEST_F(PayPeriodTest, OtherDeductionLargerThanGrossGivesNegativeNet) {
    setup.HourlyRate = Money::FromDollars(1);
    setup.OtherDeductionAmount = Money::FromDollars(50);
    Run("10");
    EXPECT_TRUE(ctx.amounts.NetPay.IsNegative());
    // Deductions of 50 + 0.62 + 0.145 = 50.765 round to 50.77, so the net is -40.77 and is not
    // held at zero.
    EXPECT_EQ(ctx.amounts.NetPay, Money::FromCents(1000 - 5000 - 62 - 15));
}

TEST_F(PayPeriodTest, HoursThatAreNotNumbersEndWithError13) {
    setup.HourlyRate = Money::FromDollars(10);
    for (const char* bad : {"", "forty", "4 0"}) {
        try {
            Run(bad);
            // Reached only when Run returns without throwing.
            ADD_FAILURE() << '"' << bad << '"';
        } catch (const QuillaryError& e) {
            EXPECT_EQ(e.Number(), 13);
        }
    }
}

struct InlineStateCase {
    const char* state;
    bool withhold;
    std::int64_t federalCents;
    std::int64_t grossCents;
    std::int64_t stateTaxRaw;
    std::int64_t localTaxRaw;
};

TEST_F(PayPeriodTest, StatesComputedByTheDispatcher) {
    // A quarter of the federal tax: 40.00 gives 10.00, or 100000 raw. The North Dakota and Vermont
    // rows come to 14% and 25% of 12.34, while Indiana is taxed with no federal tax at all.
    options.AZ_TaxRate = 0.25f;
    options.IN_Exemptions = 2;
    const InlineStateCase cases[] = {
        {"Texas", false, 4000, 30000, 0, 0},
        {"Texas", true, 4000, 30000, 0, 0},
        {"Wyoming       ", true, 4000, 30000, 0, 0},  // stored names are padded
        {"Arizona", true, 4000, 30000, 100000, 0},
        {"Arizona", true, 0, 30000, 0, 0},
        {"North Dakota", true, 1234, 30000, 17276, 0},
        {"Vermont", true, 1234, 30000, 30850, 0},
        {"Indiana", true, 0, 30000, 88923, 0},
        {"Indiana", true, 0, 2000, 0, 0},  // exemptions above the gross: withheld as zero
        {"District of Columbia", true, 4000, 30000, 0, 0},  // not a stored name
        {"", true, 4000, 30000, 0, 0},
    };
    for (const auto& c : cases) {
        setup.StateName = c.state;
        setup.WithholdState = c.withhold;
        // Cleared for each case so that no figure comes from the case before.
        ctx.amounts = PayPeriodAmounts{};
        ctx.amounts.FederalTax = Money::FromCents(c.federalCents);
        ctx.amounts.Gross = Money::FromCents(c.grossCents);
        // Must be overwritten even where nothing is withheld or the state is unknown; those rows
        // expect 0, not 99.
        ctx.amounts.StateTax = Money::FromDollars(99);  // left over from a formula before
        CalculateStateTax(ctx);
        EXPECT_EQ(ctx.amounts.StateTax.Raw(), c.stateTaxRaw) << c.state;
        EXPECT_EQ(ctx.amounts.LocalTax.Raw(), c.localTaxRaw) << c.state;
    }
}

TEST_F(PayPeriodTest, EveryStateOfTheListHasAFormula) {
    for (std::string_view name : kStateNames) EXPECT_NE(StandardStateFormulas().Find(name), nullptr) << name;
    // With each name found above, an equal count leaves no room for a formula outside the list,
    // provided no name is listed twice.
    EXPECT_EQ(StandardStateFormulas().Size(), kStateNames.size());
}

}  // namespace
}  // namespace quillary
