#include "withholding/connecticut.h"

#include <gtest/gtest.h>

#include "state_test_support.h"

namespace quillary {
namespace {

using namespace state_test;

struct CtCase {
    const char* what;
    const char* status;
    bool weekly;
    double gross;
    double taxable;  // annual
    double tax;      // per period
};

TEST(Connecticut, Formula) {
    constexpr bool W = true;   // weekly
    constexpr bool B = false;  // biweekly
    const CtCase cases[] = {
        // 328.50 x (1 - 0.25) = 246.375, / 52.
        {"A, stepped credit", "A", W, 400.00, 8800, 4.738},
        // 306 x (1 - 0.35) = 198.90, / 52.
        {"C, flat credit", "C", W, 650.00, 9800, 3.825},
        // W 26000 reaches the multiples 25000 and 26000 of both phase-outs:
        // P 9000, Q 0.12; 697.50 x 0.88 = 613.80.
        {"A, a wage on a multiple counts it", "A", W, 500.00, 17000, 11.8038},
        // W 25999.9948: P 10000, Q 0.13; 652.4998 x 0.87 = 567.6748.
        {"A, a wage just below the multiple", "A", W, 499.9999, 15999.9948, 10.9168},
        // W 15600: Q 0.75 - 2 x 0.05; 108 x 0.35 = 37.80.
        {"A, second step of the first stepped range", "A", W, 300.00, 3600, 0.7269},
        // W 15000.0032 lies in the range from 15000.01: Q 0.70; 90.0001 x 0.30 = 27.00003.
        {"A, a wage a fraction over a range's end", "A", W, 288.4616, 3000.0032, 0.5192},
        {"A, wage below the exemption", "A", W, 230.76, -0.48, 0},
        // W 12012: 0.36 x 0.25 = 0.09.
        {"A, just above the exemption", "A", W, 231.00, 12, 0.0017},
        // W 36400: no exemption left, Q 0.10; 1570.50 x 0.90 = 1413.45.
        {"A, past the exemption phase-out", "A", W, 700.00, 36400, 27.1817},
        // W 52000: Q 0.10 - 9 x 0.01; 2272.50 x 0.99 = 2249.775.
        {"A, last stepped range", "A", W, 1000.00, 52000, 43.2649},
        {"A, past every credit", "A", W, 1100.00, 57200, 48.2019},
        // W 39000: P 17000; 885 x 0.85 = 752.25.
        {"B, biweekly", "B", B, 1500.00, 22000, 28.9327},
        // W 52000: P 19000; Q 0.15 - 5 x 0.01; 1350 x 0.90 = 1215.
        {"C, wage at a stepped range's end", "C", B, 2000.00, 33000, 46.7308},
        {"D: no exemption, no credit", "D", W, 500.00, 26000, 21.2019},
        {"E: exempt", "E", W, 500.00, 0, 0},
        {"no status", "", W, 500.00, 0, 0},
        {"a lower-case letter is not a status", "a", W, 500.00, 0, 0},
    };
    for (const auto& c : cases) {
        const SetupRecord setup = StateSetup("Connecticut", c.weekly);
        StateOptions options;
        options.CT_FilingStatus = c.status;
        const CalcContext ctx = RunFormula(&CalculateConnecticutTax, setup, options, ToMoney(c.gross));
        ExpectTaxableAndTax(ctx, ToMoney(c.taxable), ToMoney(c.tax), c.what);
    }
}

TEST(Connecticut, DispatcherReachesFormula) {
    const SetupRecord setup = StateSetup("Connecticut", true);
    StateOptions options;
    options.CT_FilingStatus = "A";
    const CalcContext ctx = RunFormula(&CalculateStateTax, setup, options, Money::FromDollars(400));
    EXPECT_EQ(ctx.amounts.StateTax.Raw(), ToMoney(4.738).Raw());
}

}  // namespace
}  // namespace quillary
