/*
 * Checks Maryland's state tax together with the county tax that the same formula computes. Each
 * row is turned into a set-up record and, through MdOptions, into options; RunFormula then applies
 * the formula to the gross wage and returns the context that holds both taxes. The residency text
 * chooses the county schedule, and a name that is not listed gives no county tax. The last test
 * repeats one of the cases through the dispatcher.
 */
#include "withholding/maryland.h"

#include <gtest/gtest.h>

#include "state_test_support.h"

namespace quillary {
namespace {

using namespace state_test;

struct MdCase {
    const char* what;
    bool weekly;
    bool studentOrSingle;
    int exemptions;
    const char* residency;
    double gross;
    double stateTax;
    double localTax;
};

StateOptions MdOptions(bool studentOrSingle, int exemptions, const char* residency) {
    StateOptions o;
    o.MD_StudentSingleStatus = studentOrSingle;
    // The option is a 16-bit field while the rows use int, so an exemption count here has to fit
    // 16 bits.
    o.MD_Exemptions = static_cast<std::int16_t>(exemptions);
    o.MD_Residency = residency;
    return o;
}

// Several rows come in pairs on either side of a limit, so change them together. Biweekly wages of
// 173.00 and 174.00 are such a pair: the first leaves exactly 115 taxable, and the extra dollar
// adds 0.0495 to the tax, the top rate of 4.95 percent.
TEST(Maryland, Formula) {
    constexpr bool W = true;   // weekly
    constexpr bool B = false;  // biweekly
    const MdCase cases[] = {
        {"single below the low-income limit: no state or county tax", W, true, 0, "Montgomery County", 130.76, 0, 0},
        {"single at the limit is taxed", W, true, 0, "Montgomery County", 130.77, 3.9261, 2.3731},
        {"no low-income exemption without the status", W, false, 0, "", 100.00, 2.403, 0},
        {"biweekly single below the limit", B, true, 0, "Non-Resident", 261.53, 0, 0},
        {"biweekly single at the limit", B, true, 0, "Non-Resident", 261.54, 7.8427, 7.8427},
        // SD 38.50 (not 60.00); the state's 16.78275 lies a hair above the half in double.
        {"standard deduction capped at the highest", W, false, 0, "Talbot County", 400.00, 16.7828, 6.77},
        {"weekly, three exemptions", W, false, 3, "", 200.00, 3.294, 0},
        {"biweekly Montgomery resident", B, false, 1, "Montgomery County", 500.00, 16.132, 9.994},
        {"non-resident pays the state schedule again", B, false, 1, "Non-Resident", 500.00, 16.132, 16.132},
        {"taxable on the first threshold stays in bracket 1", W, false, 0, "Baltimore City", 48.00, 0.38, 0.19},
        {"taxable on the top threshold stays in bracket 3", W, false, 0, "Baltimore City", 86.00, 1.71, 0.86},
        {"biweekly top threshold is 115", B, false, 0, "", 173.00, 3.46, 0},
        {"biweekly above 115 reaches the top rate", B, false, 0, "", 174.00, 3.5095, 0},
        {"exemptions above the wage: only the county is taxed", W, false, 3, "Montgomery County", 100.00, 0, 0.0204},
        // State 7.42725 (a hair below the half in double); county 400 - 38.50 - 161.70.
        {"county exemption converted to Money", W, false, 7, "Baltimore County", 400.00, 7.4272, 4.867},
        {"county schedule C", B, false, 2, "St. Mary's County", 800.00, 28.21, 16.9624},
        {"Worcester schedule", B, false, 0, "Worcester County", 800.00, 33.556, 6.77},
        {"the list's own spelling of Harford", W, false, 0, "Hartford County", 86.00, 1.71, 0.86},
        {"a name not on the list gives no county tax", W, false, 0, "Harford County", 86.00, 1.71, 0},
        {"residency must match exactly", W, false, 0, "Montgomery", 86.00, 1.71, 0},
    };
    for (const auto& c : cases) {
        const SetupRecord setup = StateSetup("Maryland", c.weekly);
        const StateOptions options = MdOptions(c.studentOrSingle, c.exemptions, c.residency);
        const CalcContext ctx = RunFormula(&CalculateMarylandTax, setup, options, ToMoney(c.gross));
        // Raw values are compared, so a difference in the last stored decimal fails the row. That
        // matters for the rows whose tax lies next to a rounding half.
        EXPECT_EQ(ctx.amounts.StateTax.Raw(), ToMoney(c.stateTax).Raw()) << c.what;
        EXPECT_EQ(ctx.amounts.LocalTax.Raw(), ToMoney(c.localTax).Raw()) << c.what;
        // This formula does not report its taxable wage: the field is still zero afterwards, even
        // where tax is due.
        EXPECT_EQ(ctx.StateTaxable.Raw(), 0) << c.what;
    }
}

TEST(Maryland, DispatcherReachesStateAndCountyTax) {
    const SetupRecord setup = StateSetup("Maryland", false);
    // Same inputs as the biweekly Montgomery row above, so both routes must give 16.132 and 9.994.
    const StateOptions options = MdOptions(false, 1, "Montgomery County");
    CalcContext ctx(setup, options);
    ctx.amounts.Gross = Money::FromDollars(500);
    ctx.amounts.LocalTax = Money::FromDollars(9);  // left over from elsewhere: reset first
    CalculateStateTax(ctx);
    EXPECT_EQ(ctx.amounts.StateTax.Raw(), ToMoney(16.132).Raw());
    EXPECT_EQ(ctx.amounts.LocalTax.Raw(), ToMoney(9.994).Raw());
}

}  // namespace
}  // namespace quillary
