/*
 * Checks New York State withholding together with the New York City and Yonkers taxes that depend
 * on where the employer and the nanny live. Case rows become a setup record and state options, the
 * formula runs on a gross wage, and the taxable wage, the state tax and two local tax amounts are
 * compared. Separate tests cover the residence pairs, the bracket rows, the nonresident earnings
 * bands, unusable allowance text and the route through the dispatcher. A nanny living in New York
 * City changes the reported taxable wage as well as the local tax.
 */
#include "withholding/new_york.h"

#include <gtest/gtest.h>

#include "state_test_support.h"

namespace quillary {
namespace {

using namespace state_test;

// None and Other differ in what is stored: None leaves all three residence flags of that person
// off, while Other sets the flag for living elsewhere. Both are expected to bring no city tax.
enum class Where { None, Nyc, Yonkers, Other };

struct NyCase {
    const char* name;
    bool weekly;
    bool married;
    const char* allowances;
    const char* gross;
    Where employer;
    Where nanny;
    const char* stateTaxable;
    const char* stateTax;
    // Holds the New York City amount when both cities tax the wage, and otherwise the amount of
    // the one city that does. With both people in Yonkers the surcharge 2.4704 is therefore found
    // here.
    const char* localTax;
    // Used only when one person lives in New York City and the other in Yonkers; it then holds the
    // Yonkers amount. That is the surcharge 2.4704 for a Yonkers nanny, or the earnings tax 2.405
    // for a Yonkers employer.
    const char* local1Tax;
};

// The state name goes in through PaddedStateName, so the dispatcher test has to find the formula
// from that form of the name, not from the bare literal.
SetupRecord NewYorkSetup(bool weekly) { return StateSetup(PaddedStateName("New York"), weekly); }

// At most one residence flag per person is set, because each comes from comparing a single Where
// value. Single is always the opposite of married.
StateOptions NewYorkOptions(const NyCase& c) {
    StateOptions o;
    o.NY_StateAllowances = c.allowances;
    o.NY_Married = c.married;
    o.NY_Single = !c.married;
    o.NY_EmployerNYCResidence = c.employer == Where::Nyc;
    o.NY_EmployerYonkersResidence = c.employer == Where::Yonkers;
    o.NY_EmployerOtherResidence = c.employer == Where::Other;
    o.NY_NannyNYCResidence = c.nanny == Where::Nyc;
    o.NY_NannyYonkersResidence = c.nanny == Where::Yonkers;
    o.NY_NannyOtherResidence = c.nanny == Where::Other;
    return o;
}

// Checks every output of one row. The two local amounts are compared even where they should be
// zero, so a tax stored in the wrong one of them fails the test.
void ExpectCase(const NyCase& c) {
    const SetupRecord setup = NewYorkSetup(c.weekly);
    const StateOptions options = NewYorkOptions(c);
    const CalcContext ctx = RunFormula(&CalculateNewYorkTax, setup, options, M(c.gross));
    ExpectTaxableAndTax(ctx, M(c.stateTaxable), M(c.stateTax), c.name);
    EXPECT_EQ(ctx.amounts.LocalTax, M(c.localTax)) << c.name;
    EXPECT_EQ(ctx.amounts.Local1Tax, M(c.local1Tax)) << c.name;
    // The flag must be off again when the formula returns, also for city residents, whose tax
    // comes from a second set of brackets.
    EXPECT_FALSE(ctx.LocalBracketMode) << c.name;
}

TEST(NewYork, NineResidenceCombinations) {
    // Weekly, single, one allowance, Gross 500.00: state deduction 153.40, state taxable
    // 346.60, StateTax 16.4694 (row 3). City resident: deduction 115.40, taxable 384.60,
    // 12.3921 (row 3), and its taxable wage replaces the state's. Nonresident earnings
    // taxes take the exclusion 19: NYC 481 x 0.0045, Yonkers 481 x 0.005. The Yonkers
    // surcharge is 16.4694 x 0.15.
    const NyCase cases[] = {
        {"NYC employer, NYC nanny", true, false, "1", "500", Where::Nyc, Where::Nyc,
         "384.60", "16.4694", "12.3921", "0"},
        {"NYC employer, Yonkers nanny", true, false, "1", "500", Where::Nyc, Where::Yonkers,
         "346.60", "16.4694", "2.1645", "2.4704"},
        {"NYC employer, nanny elsewhere", true, false, "1", "500", Where::Nyc, Where::Other,
         "346.60", "16.4694", "2.1645", "0"},
        {"Yonkers employer, NYC nanny", true, false, "1", "500", Where::Yonkers, Where::Nyc,
         "384.60", "16.4694", "12.3921", "2.405"},
        {"Yonkers employer, Yonkers nanny", true, false, "1", "500", Where::Yonkers, Where::Yonkers,
         "346.60", "16.4694", "2.4704", "0"},
        {"Yonkers employer, nanny elsewhere", true, false, "1", "500", Where::Yonkers, Where::Other,
         "346.60", "16.4694", "2.405", "0"},
        {"employer elsewhere, NYC nanny", true, false, "1", "500", Where::Other, Where::Nyc,
         "384.60", "16.4694", "12.3921", "0"},
        {"employer elsewhere, Yonkers nanny", true, false, "1", "500", Where::Other, Where::Yonkers,
         "346.60", "16.4694", "2.4704", "0"},
        {"both elsewhere", true, false, "1", "500", Where::Other, Where::Other,
         "346.60", "16.4694", "0", "0"},
        {"no residence stored", true, false, "1", "500", Where::None, Where::None,
         "346.60", "16.4694", "0", "0"},
    };
    // The table holds the nine pairs of the three residences and a tenth row with none stored,
    // which must give the same amounts as both living elsewhere.
    for (const auto& c : cases) ExpectCase(c);
}

// The deductions can be traced from the rows: weekly single is 134.15 for the state and 96.15 for
// the city, plus 19.25 for each allowance. With 1.5 allowances rounded to 2, 400 - (134.15 +
// 38.50) = 227.35.
TEST(NewYork, StateAndCityAmounts) {
    const NyCase cases[] = {
        // State row 2; city resident row 2.
        {"weekly NYC resident", true, false, "1", "400", Where::Other, Where::Nyc,
         "284.60", "10.5665", "8.0789", "0"},
        // Married biweekly: deduction 364.50; NYC earnings band over 769 to 1154
        // (exclusion 38); Yonkers surcharge 29.5345 x 0.15.
        {"biweekly married crossed", false, true, "2", "1000", Where::Nyc, Where::Yonkers,
         "635.50", "29.5345", "4.329", "4.4302"},
        {"weekly NYC nonresident", true, false, "1", "300", Where::Nyc, Where::Other,
         "146.60", "5.864", "1.179", "0"},
        {"weekly Yonkers nonresident", true, false, "1", "300", Where::Yonkers, Where::Other,
         "146.60", "5.864", "1.31", "0"},
        // A taxable wage on a threshold stays in the lower row.
        {"state taxable on 154", true, false, "0", "288.15", Where::Other, Where::Other,
         "154", "6.16", "0", "0"},
        {"state top row", true, false, "0", "3134.15", Where::Other, Where::Other,
         "3000", "212.3725", "0", "0"},
        // City resident row 1 (the 0.033 rate): taxable 160.00.
        {"city resident row 1", true, false, "0", "256.15", Where::Other, Where::Nyc,
         "160", "4.88", "3.578", "0"},
        // Biweekly single: state deduction 306.80, city deduction 230.80.
        {"biweekly single Yonkers resident", false, false, "1", "900", Where::Other, Where::Yonkers,
         "593.20", "27.0388", "4.0558", "0"},
        {"biweekly single NYC resident", false, false, "1", "900", Where::Other, Where::Nyc,
         "669.20", "27.0388", "20.3907", "0"},
        {"biweekly city resident top row", false, true, "0", "2711.50", Where::Other, Where::Nyc,
         "2500", "150.7875", "103.6356", "0"},
        // Allowances above the wage: no state tax, no city resident tax, taxable negative.
        {"allowances above wage", true, true, "10", "100", Where::Other, Where::Nyc,
         "-198.25", "0", "0", "0"},
        // A fraction of an allowance rounds half to even: 1.5 -> 2, 2.5 -> 2.
        {"allowances 1.5", true, false, "1.5", "400", Where::Other, Where::Other,
         "227.35", "9.5559", "0", "0"},
        {"allowances 2.5", true, false, " 2.5 ", "400", Where::Other, Where::Other,
         "227.35", "9.5559", "0", "0"},
    };
    for (const auto& c : cases) ExpectCase(c);
}

// Walks the wage across each band edge, with an edge itself belonging to the lower band. The
// exclusion is taken off before the rate applies: 192 gives (192 - 58) x 0.0045 = 0.603, and one
// cent more gives (192.01 - 38) x 0.0045 = 0.6930. The biweekly bands have their own edges and
// exclusions, so 385 for Yonkers gives (385 - 115) x 0.005 = 1.35, and 385.02 gives (385.02 - 77)
// x 0.005 = 1.5401.
TEST(NewYork, NonresidentEarningsBands) {
    // Only LocalTax matters here; the state tax is the same for every row of a Gross.
    struct Band {
        bool weekly;
        Where employer;
        const char* gross;
        const char* localTax;
    };
    const Band cases[] = {
        {true, Where::Nyc, "78", "0"},
        {true, Where::Nyc, "78.01", "0.0900"},
        {true, Where::Nyc, "192", "0.603"},      // exclusion 58
        {true, Where::Nyc, "192.01", "0.6930"},  // exclusion 38
        {true, Where::Nyc, "577", "2.5110"},     // exclusion 19
        {true, Where::Nyc, "577.01", "2.5965"},  // no exclusion
        {true, Where::Nyc, "100000", "450"},
        {true, Where::Nyc, "100000.01", "0"},    // above the weekly cap: nothing
        {false, Where::Nyc, "145", "0"},
        {false, Where::Nyc, "145.01", "0.1350"},
        {false, Where::Nyc, "1154.01", "5.1930"},
        {false, Where::Nyc, "250000", "1125"},   // no biweekly cap
        {true, Where::Yonkers, "77", "0"},
        {true, Where::Yonkers, "77.50", "0.0975"},
        {true, Where::Yonkers, "193", "0.675"},  // exclusion 58
        {true, Where::Yonkers, "193.02", "0.7751"},
        {true, Where::Yonkers, "100000.01", "0"},
        {false, Where::Yonkers, "154", "0"},
        {false, Where::Yonkers, "154.02", "0.1951"},
        {false, Where::Yonkers, "385", "1.35"},
        {false, Where::Yonkers, "385.02", "1.5401"},
    };
    for (const auto& b : cases) {
        // The nanny lives elsewhere, so no resident tax or surcharge can mix with the earnings
        // tax. The allowance text must still be a number, since the formula would otherwise stop.
        // The expected amounts are taken from the band, not from this row.
        NyCase c{"", b.weekly, false, "0", b.gross, b.employer, Where::Other, "", "", "", ""};
        const SetupRecord setup = NewYorkSetup(c.weekly);
        const StateOptions options = NewYorkOptions(c);
        const CalcContext ctx = RunFormula(&CalculateNewYorkTax, setup, options, M(b.gross));
        EXPECT_EQ(ctx.amounts.LocalTax, M(b.localTax)) << b.gross << (b.weekly ? " weekly" : " biweekly");
        EXPECT_EQ(ctx.amounts.Local1Tax, Money()) << b.gross;
    }
}

TEST(NewYork, AllowancesThatAreNotANumberStopTheCalculation) {
    // A decimal comma and trailing letters are refused, whereas the spaces around 2.5 in the
    // earlier table are accepted.
    for (const char* text : {"", "   ", "two", "1,5", "3x"}) {
        const SetupRecord setup = NewYorkSetup(true);
        NyCase c{"", true, false, text, "400", Where::Nyc, Where::Nyc, "", "", "", ""};
        const StateOptions options = NewYorkOptions(c);
        CalcContext ctx(setup, options);
        ctx.amounts.Gross = M("400");
        // The call must fail before any state tax is stored and without leaving the bracket flag
        // on, which the next two checks confirm on the same context.
        EXPECT_EQ(ErrorNumberOf(&CalculateNewYorkTax, ctx), kErrTypeMismatch) << text;
        EXPECT_EQ(ctx.amounts.StateTax, Money()) << text;
        EXPECT_FALSE(ctx.LocalBracketMode) << text;
    }
}

TEST(NewYork, ThroughTheDispatcher) {
    // This pair fills both local amounts, so the run without the agreement can show that each of
    // them is dropped.
    NyCase c{"", true, false, "1", "500", Where::Yonkers, Where::Nyc, "", "", "", ""};
    const StateOptions options = NewYorkOptions(c);

    const SetupRecord agreed = NewYorkSetup(true);
    const CalcContext ctx = RunFormula(&CalculateStateTax, agreed, options, M("500"));
    EXPECT_EQ(ctx.amounts.StateTax, M("16.4694"));
    EXPECT_EQ(ctx.amounts.LocalTax, M("12.3921"));
    EXPECT_EQ(ctx.amounts.Local1Tax, M("2.405"));

    // Without the agreement neither the state nor a city tax is withheld.
    SetupRecord notAgreed = NewYorkSetup(true);
    notAgreed.WithholdState = false;
    const CalcContext none = RunFormula(&CalculateStateTax, notAgreed, options, M("500"));
    EXPECT_EQ(none.amounts.StateTax, Money());
    EXPECT_EQ(none.amounts.LocalTax, Money());
    EXPECT_EQ(none.amounts.Local1Tax, Money());
}

}  // namespace
}  // namespace quillary
