/*
 * Checks New Jersey withholding, first by calling the formula directly and then through the state
 * dispatcher. A case row is turned into a setup record and a set of state options, the formula
 * runs on a gross wage, and the taxable wage and the tax are compared with the expected amounts.
 * Many rows differ from a neighbour in one input, so a failure points at the allowance, the status
 * or the pay period. Allowance text that cannot be used must end in an error with no state tax
 * stored.
 */
#include "withholding/new_jersey.h"

#include <gtest/gtest.h>

#include "state_test_support.h"

namespace quillary {
namespace {

using namespace state_test;

// The values are single bits, so a row can store two statuses at once, as kSingle | kJoint does,
// or none.
enum Status : unsigned {
    kNone = 0,
    kSingle = 1,
    kJoint = 2,
    kSeparate = 4,
    kHead = 8,
    kWidow = 16,
};

// Amounts are text that M turns into Money. In the first row two weekly allowances of 19.20 take
// 500 down to 461.60, and the tax is 5.76 on the first 384 plus 0.02 x 77.60 = 7.312.
struct NjCase {
    const char* name;
    bool weekly;
    // When true, the federal fields decide the result: one federal allowance takes 1500 down to
    // 1480.80, whatever njAllowances and status hold.
    bool useFed;
    std::int16_t fedAllowances;
    bool fedMarried;
    const char* njAllowances;
    unsigned status;
    const char* gross;
    const char* stateTaxable;
    const char* stateTax;
};

// Single is passed as the opposite of married, so the federal status is never both and never
// neither.
SetupRecord NewJerseySetup(const NjCase& c) {
    return StateSetup("New Jersey", c.weekly, c.fedAllowances, !c.fedMarried, c.fedMarried);
}

// One of the two form switches is on and the other off. Each status flag comes from its own bit,
// so mixed statuses reach the formula unchanged and kNone leaves all five flags off.
StateOptions NewJerseyOptions(const NjCase& c) {
    StateOptions o;
    o.NJ_UseFedForm = c.useFed;
    o.NJ_UseNJForm = !c.useFed;
    o.NJ_Allowances = c.njAllowances;
    o.NJ_Single = (c.status & kSingle) != 0;
    o.NJ_MarriedJoint = (c.status & kJoint) != 0;
    o.NJ_MarriedSeparate = (c.status & kSeparate) != 0;
    o.NJ_HeadOfHousehold = (c.status & kHead) != 0;
    o.NJ_Widow = (c.status & kWidow) != 0;
    return o;
}

TEST(NewJersey, AllowancesTablesAndRows) {
    const NjCase cases[] = {
        {"single, two allowances", true, false, 0, false, "2", kSingle, "500", "461.60", "7.312"},
        {"table A row 3", true, false, 0, false, "0", kSingle, "1000", "1000", "29.371"},
        {"table B row 2", true, false, 0, false, "0", kJoint, "1000", "1000", "18.353"},
        {"head of household uses B", true, false, 0, false, "0", kHead, "1000", "1000", "18.353"},
        {"widow uses B", true, false, 0, false, "0", kWidow, "1000", "1000", "18.353"},
        {"married separate uses A", true, false, 0, false, "0", kSeparate, "1000", "1000", "29.371"},
        {"no status stored uses A", true, false, 0, false, "0", kNone, "1000", "1000", "29.371"},
        // A single or separate status beside a joint one still means table A.
        {"single and joint", true, false, 0, false, "0", kSingle | kJoint, "1000", "1000", "29.371"},
        {"separate and head", true, false, 0, false, "0", kSeparate | kHead, "1000", "1000", "29.371"},
        // Biweekly allowance amount 3 x 38.4 = 115.20.
        {"biweekly three allowances", false, false, 0, false, "3", kSingle, "1000", "884.80", "13.856"},
        {"taxable on 384", true, false, 0, false, "0", kSingle, "384", "384", "5.76"},
        {"taxable on 384, table B", true, false, 0, false, "0", kJoint, "384", "384", "5.76"},
        {"weekly top rows A", true, false, 0, false, "0", kSingle, "3000", "3000", "165.40"},
        {"weekly top rows B", true, false, 0, false, "0", kJoint, "3000", "3000", "125.41"},
        {"biweekly top row A", false, false, 0, false, "1", kSingle, "6000", "5961.60", "328.102"},
        {"biweekly top row B", false, false, 0, false, "1", kWidow, "6000", "5961.60", "248.112"},
        // The federal W-4 data replace the New Jersey allowances and status, and an
        // unusable New Jersey allowance text is then never read.
        {"federal form, single", true, true, 1, false, "", kJoint, "1500", "1480.80", "59.056"},
        {"federal form, married", true, true, 1, true, "x", kSingle, "1500", "1480.80", "32.9572"},
        // A fraction of an allowance rounds half to even.
        {"allowances 2.5", true, false, 0, false, "2.5", kSingle, "500", "461.60", "7.312"},
        // Allowances above the wage: no bracket, no tax.
        {"allowances above wage", true, false, 0, false, "5", kSingle, "50", "-46", "0"},
    };
    for (const auto& c : cases) {
        const SetupRecord setup = NewJerseySetup(c);
        const StateOptions options = NewJerseyOptions(c);
        const CalcContext ctx = RunFormula(&CalculateNewJerseyTax, setup, options, M(c.gross));
        ExpectTaxableAndTax(ctx, M(c.stateTaxable), M(c.stateTax), c.name);
    }
}

TEST(NewJersey, AllowancesThatAreNotANumberStopTheCalculation) {
    for (const char* text : {"", "two", "2 allowances", "99999"}) {
        const NjCase c{"", true, false, 0, false, text, kSingle, "500", "", ""};
        const SetupRecord setup = NewJerseySetup(c);
        const StateOptions options = NewJerseyOptions(c);
        // The context is built here, not by RunFormula, so that its amounts can still be read
        // after the call has failed.
        CalcContext ctx(setup, options);
        ctx.amounts.Gross = M("500");
        // 99999 is a number, yet it must give the same type mismatch as plain words do.
        EXPECT_EQ(ErrorNumberOf(&CalculateNewJerseyTax, ctx), kErrTypeMismatch) << text;
        EXPECT_EQ(ctx.amounts.StateTax, Money()) << text;
    }
}

TEST(NewJersey, ThroughTheDispatcher) {
    NjCase c{"", true, false, 0, false, "2", kSingle, "500", "", ""};
    const StateOptions options = NewJerseyOptions(c);
    SetupRecord setup = NewJerseySetup(c);
    const CalcContext ctx = RunFormula(&CalculateStateTax, setup, options, M("500"));
    EXPECT_EQ(ctx.amounts.StateTax, M("7.312"));

    // Only this flag changes between the two runs, so the zero amounts below come from the missing
    // agreement.
    setup.WithholdState = false;
    const CalcContext none = RunFormula(&CalculateStateTax, setup, options, M("500"));
    EXPECT_EQ(none.amounts.StateTax, Money());
    EXPECT_EQ(none.StateTaxable, Money());
}

}  // namespace
}  // namespace quillary
