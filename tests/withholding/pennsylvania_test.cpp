/*
 * Checks the Pennsylvania state tax and the Philadelphia wage tax, which are flat rates on the
 * gross wage with no allowances or brackets. The first test calls the formula directly and expects
 * negative wages to give negative taxes. The second goes through the dispatcher, which must turn
 * those into zero and withhold nothing without an agreement.
 */
#include "withholding/pennsylvania.h"

#include <gtest/gtest.h>

#include "state_test_support.h"

namespace quillary {
namespace {

using namespace state_test;

SetupRecord PennsylvaniaSetup(bool withhold) {
    SetupRecord s = StateSetup("Pennsylvania", true);
    s.WithholdState = withhold;
    return s;
}

TEST(Pennsylvania, StateAndPhiladelphiaTaxes) {
    struct Case {
        const char* gross;
        // Decides whether there is a city tax at all; nannyPhilaRes then only picks the rate. On
        // 500 that is 0.0484 x 500 = 24.20 for a resident nanny and 21.041 otherwise.
        bool philaRes;
        bool nannyPhilaRes;
        const char* stateTax;
        const char* localTax;
    };
    const Case cases[] = {
        {"500", true, true, "14", "24.20"},
        {"500", true, false, "14", "21.041"},
        {"500", false, false, "14", "0"},
        {"123.45", true, true, "3.4566", "5.975"},
        {"123.45", true, false, "3.4566", "5.195"},
        // The employee's residence alone brings no city tax.
        {"500", false, true, "14", "0"},
        {"0", true, true, "0", "0"},
        // A negative wage gives negative amounts here; the dispatcher withholds zero.
        {"-100", true, true, "-2.80", "-4.84"},
    };
    const SetupRecord setup = PennsylvaniaSetup(true);
    for (const auto& c : cases) {
        StateOptions o;
        o.PA_PhilaRes = c.philaRes;
        o.PA_NannyPhilaRes = c.nannyPhilaRes;
        const CalcContext ctx = RunFormula(&CalculatePennsylvaniaTax, setup, o, M(c.gross));
        EXPECT_EQ(ctx.amounts.StateTax, M(c.stateTax)) << c.gross;
        EXPECT_EQ(ctx.amounts.LocalTax, M(c.localTax)) << c.gross;
        // This formula leaves the taxable wage at zero, even though it does compute a tax.
        EXPECT_EQ(ctx.StateTaxable, Money()) << c.gross;
    }
}

TEST(Pennsylvania, ThroughTheDispatcher) {
    struct Case {
        bool withhold;
        const char* gross;
        const char* stateTax;
        const char* localTax;
    };
    const Case cases[] = {
        {true, "500", "14", "24.20"},
        {false, "500", "0", "0"},   // no agreement: neither tax
        {true, "-100", "0", "0"},   // negative results are withheld as zero
    };
    // Both residence flags stay on for all rows, so a city tax would be due and the expected zeros
    // must come from the dispatcher.
    StateOptions o;
    o.PA_PhilaRes = true;
    o.PA_NannyPhilaRes = true;
    for (const auto& c : cases) {
        const SetupRecord setup = PennsylvaniaSetup(c.withhold);
        const CalcContext ctx = RunFormula(&CalculateStateTax, setup, o, M(c.gross));
        // The agreement flag is added to the message because two rows share the gross 500.
        EXPECT_EQ(ctx.amounts.StateTax, M(c.stateTax)) << c.gross << c.withhold;
        EXPECT_EQ(ctx.amounts.LocalTax, M(c.localTax)) << c.gross << c.withhold;
    }
}

}  // namespace
}  // namespace quillary
