/*
 * Checks Iowa, Idaho and Illinois withholding and the Indiana county tax from rows of text
 * amounts. Each row builds its own Period, which holds set-up, options and context together, so no
 * figure carries over to the next row. The test fills in the options, and for Iowa the federal
 * tax, before it calls the formula. The closing test goes through the dispatcher, which withholds
 * negative state and local results as zero.
 */
#include "withholding/iowa_idaho_illinois_indiana.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "state_test_support.h"
#include "withholding/state_groups.h"

namespace quillary {
namespace {

using namespace state_test;

struct IowaCase {
    const char* name;
    bool weekly;
    const char* gross;
    // Per period, and annualized before it is deducted from the annual wage: 30 x 52 = 1560. It
    // has to be in the context before the formula runs.
    const char* federalTax;
    const char* allowances;
    const char* taxable;  // annual
    const char* tax;      // per period
};

TEST(Iowa, AnnualTableLessCreditPerPeriod) {
    // The deduction has two sizes, 1500 for none or one allowance and 3600 from two on. The annual
    // credit keeps growing: 20 for one, 40 for two and 40 for each further one, so 4 gives 120 and
    // 3.5 gives 100.
    const IowaCase cases[] = {
        // 20800 - 1560 - 1500 = 17740; 753.09 + 0.0698 x 1490 - 20 = 837.092; / 52.
        {"one allowance", true, "400.00", "30.00", "1", "17740", "16.0979"},
        {"four allowances: credit 40 + 2 x 40", true, "400.00", "30.00", "4", "15640", "11.4088"},
        {"two allowances: larger deduction, credit 40", true, "400.00", "30.00", "2", "15640", "12.9472"},
        {"empty text counts as none", true, "400.00", "30.00", "", "17740", "16.4825"},
        {"comparisons take the leading number", true, "400.00", "30.00", "2 allowances", "15640", "12.9472"},
        {"fraction above two: credit 40 + 1.5 x 40", true, "400.00", "30.00", "3.5", "15640", "11.7934"},
        {"biweekly", false, "900.00", "80.00", "3", "17720", "29.8345"},
        {"top bracket", true, "1500.00", "150.00", "1", "68700", "97.6519"},
        // The taxable wage is below the table: the tax is the credit alone, negative.
        {"credit exceeds the tax", true, "20.00", "0.00", "5", "-2560", "-3.0769"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Period p("Iowa", c.weekly, c.gross);
        p.ctx.amounts.FederalTax = M(c.federalTax);
        p.options.IA_Exemptions = c.allowances;
        CalculateIowaTax(p.ctx);
        ExpectTaxableAndTax(p.ctx, M(c.taxable), M(c.tax));
    }
}

// The leading 3 passes the comparison with two, and the credit for further allowances then needs
// the whole text to be a number. "2 allowances" never gets that far, which is why it is accepted
// above.
TEST(Iowa, CountAboveTwoMustBeAPlainNumber) {
    Period p("Iowa", true, "400.00");
    p.options.IA_Exemptions = "3x";
    EXPECT_EQ(ErrorNumberOf(CalculateIowaTax, p.ctx), kErrTypeMismatch);
}

struct IdahoCase {
    const char* name;
    // In order of precedence: the first one set decides the method and the later ones have no
    // effect.
    bool noWithholding, onePercent, tables, otherAmount;
    bool weekly;
    bool married;
    std::int16_t allowances;
    const char* gross;
    const char* amount;  // "Withholding Amount"
    // Filled in by the tables alone; the other methods leave it at 0 even when they withhold tax.
    const char* taxable;
    const char* tax;
};

TEST(Idaho, FirstChoiceSetDecides) {
    // One percent is due only when the annual wage passes 1000: 38.46 x 26 = 999.96 gives nothing,
    // 38.47 x 26 = 1000.22 gives 0.3847, unrounded. The other amount is added to that one percent,
    // 3.00 + 5.00 = 8.00, and stands alone when the wage is too low, as with 15 x 52 = 780.
    const IdahoCase cases[] = {
        {"no withholding wins over the others", true, true, true, true, true, false, 0, "300.00", "5", "0", "0"},
        {"one percent below 1000 a year", false, true, false, false, true, false, 0, "19.23", "", "0", "0"},
        {"one percent above 1000 a year", false, true, false, false, true, false, 0, "20.00", "", "0", "0.20"},
        {"one percent biweekly at 999.96", false, true, false, false, false, false, 0, "38.46", "", "0", "0"},
        {"one percent biweekly at 1000.22", false, true, false, false, false, false, 0, "38.47", "", "0", "0.3847"},
        {"one percent before tables", false, true, true, false, true, false, 1, "300.00", "", "0", "3.00"},
        // 300 - 48.08 = 251.92; 7.94 + 0.078 x 78.92 = 14.0958, whole dollars.
        {"tables weekly single", false, false, true, false, true, false, 1, "300.00", "", "251.92", "14"},
        {"tables half dollar rounds up", false, false, true, false, true, false, 0, "51.00", "", "51", "1"},
        {"tables biweekly married", false, false, true, true, false, true, 2, "1000.00", "", "807.70", "38"},
        {"tables biweekly single top", false, false, true, false, false, false, 0, "2000.00", "", "2000", "150"},
        {"tables allowances above the wage", false, false, true, false, true, true, 3, "100.00", "", "-44.24", "0"},
        {"other amount", false, false, false, true, true, false, 0, "300.00", "5.00", "0", "8.00"},
        {"other amount with a trailing point", false, false, false, true, true, false, 0, "300.00", "7.", "0", "10.00"},
        {"other amount alone below 1000 a year", false, false, false, true, true, false, 0, "15.00", "12.5", "0",
         "12.50"},
        {"no choice", false, false, false, false, true, false, 0, "300.00", "5", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Period p("Idaho", c.weekly, c.gross);
        p.setup.FederalMarried = c.married;
        p.setup.FederalAllowances = c.allowances;
        p.options.ID_NoWithholding = c.noWithholding;
        p.options.ID_OnePercentRate = c.onePercent;
        p.options.ID_IdahoTaxTables = c.tables;
        p.options.ID_UseOtherAmount = c.otherAmount;
        p.options.ID_WithholdingAmount = c.amount;
        CalculateIdahoTax(p.ctx);
        ExpectTaxableAndTax(p.ctx, M(c.taxable), M(c.tax));
    }
}

TEST(Idaho, OtherAmountMustBeANumberOnlyWhenChosen) {
    for (const char* text : {"", "five", "5$"}) {
        SCOPED_TRACE(text);
        Period chosen("Idaho", true, "300.00");
        chosen.options.ID_UseOtherAmount = true;
        chosen.options.ID_WithholdingAmount = text;
        EXPECT_EQ(ErrorNumberOf(CalculateIdahoTax, chosen.ctx), kErrTypeMismatch);

        // The same text causes no error under the one percent rate, because that method does not
        // need the amount. Error number 0 means the call ended normally.
        Period onePercent("Idaho", true, "300.00");
        onePercent.options.ID_OnePercentRate = true;
        onePercent.options.ID_WithholdingAmount = text;
        EXPECT_EQ(ErrorNumberOf(CalculateIdahoTax, onePercent.ctx), 0);
    }
}

struct IllinoisCase {
    bool weekly;
    const char* gross;
    const char* exemptions;
    const char* taxable;
    const char* tax;
};

TEST(Illinois, ThreePercentAfterExemptions) {
    // An exemption is 1000 a year divided by the pay periods: 3 x 1000 / 26 = 115.3846 comes off
    // 600.00. A count of -1 raises the wage instead, and 10.00 - 38.4615 = -28.4615 gives a
    // negative tax at three percent.
    const IllinoisCase cases[] = {
        {true, "300.00", "1", "280.7692", "8.4231"},  // exemption 1000 / 52 = 19.2308
        {false, "600.00", "3", "484.6154", "14.5385"},
        {true, "300.00", "0", "300", "9.00"},
        {true, "300.00", "-1", "319.2308", "9.5769"},
        {true, "10.00", "2", "-28.4615", "-0.8538"},  // no floor here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gross) + " / " + c.exemptions);
        Period p("Illinois", c.weekly, c.gross);
        p.options.IL_Exemptions = c.exemptions;
        CalculateIllinoisTax(p.ctx);
        ExpectTaxableAndTax(p.ctx, M(c.taxable), M(c.tax));
    }
}

// Stricter than Iowa, where empty text counts as none and trailing words can pass.
TEST(Illinois, ExemptionsMustBeANumber) {
    for (const char* text : {"", "one", "1x"}) {
        SCOPED_TRACE(text);
        Period p("Illinois", true, "300.00");
        p.options.IL_Exemptions = text;
        EXPECT_EQ(ErrorNumberOf(CalculateIllinoisTax, p.ctx), kErrTypeMismatch);
    }
}

struct CountyCase {
    // Matched by exact spelling, case and spaces included. An unknown name gives no tax rather
    // than an error.
    const char* county;
    // Picks between the county's two rates, which may be equal, as for St.Joseph.
    bool resident;
    bool weekly;
    std::int16_t exemptions;
    const char* gross;
    const char* tax;
};

TEST(IndianaCounty, RateByCountyAndResidence) {
    // For Tippecanoe, 600 - 76.9231 = 523.0769 is taxed at 1.25 percent for residents and 0.8
    // percent for others. The formula has no floor, so exemptions above the wage give a negative
    // tax.
    const CountyCase cases[] = {
        {"Marion", true, true, 1, "300.00", "1.9654"},   // 0.007 x (300 - 19.2308)
        {"Marion", false, true, 1, "300.00", "0.4913"},  // 0.00175 x 280.7692
        {"St.Joseph", true, true, 0, "250.00", "0.25"},
        {"St.Joseph", false, true, 0, "250.00", "0.25"},
        {"Tippecanoe", true, false, 2, "600.00", "6.5385"},  // 2 x 38.46154 in single precision
        {"Tippecanoe", false, false, 2, "600.00", "4.1846"},
        {"Vermillion", true, true, 5, "50.00", "-0.4615"},  // exemptions above the wage
        {"Whitely", false, true, 0, "100.00", "0.45"},
        {"St. Joseph", true, true, 0, "250.00", "0"},  // not the list's spelling
        {"marion", true, true, 0, "250.00", "0"},      // names compare exactly
        {"", true, true, 0, "250.00", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.county) + (c.resident ? " resident" : " non-resident"));
        Period p("Indiana", c.weekly, c.gross);
        p.options.IN_County = c.county;
        p.options.IN_NannyRes = c.resident;
        p.options.IN_Exemptions = c.exemptions;
        CalculateIndianaCountyTax(p.ctx);
        EXPECT_EQ(p.ctx.amounts.LocalTax, M(c.tax));
    }
}

// Pins the spellings the lookup has to know, since a name it doesn't recognize would quietly lead
// to no tax. The comparison allows equal rates but no county that charges non-residents more.
TEST(IndianaCounty, EveryListedCountyHasARate) {
    for (const char* county :
         {"Adams", "Allen", "Bartholomew", "Benton", "Blackford", "Boone", "Brown", "Carroll", "Cass", "Clay",
          "Clinton", "Crawford", "Daviess", "Dearborn", "Decatur", "DeKalb", "Delaware", "Dubois", "Elkhart",
          "Fayette", "Floyd", "Fountain", "Franklin", "Fulton", "Gibson", "Grant", "Greene", "Hamilton",
          "Hancock", "Harrison", "Hendricks", "Henry", "Howard", "Huntington", "Jackson", "Jasper", "Jay",
          "Jennings", "Johnson", "Kosciusko", "Lagrange", "Laporte", "Lawrence", "Madison", "Marion", "Marshall",
          "Martin", "Miami", "Monroe", "Montgomery", "Morgan", "Newton", "Noble", "Ohio", "Orange", "Owen",
          "Parke", "Perry", "Pike", "Pulaski", "Putnam", "Randolph", "Ripley", "Rush", "St.Joseph", "Scott",
          "Shelby", "Spencer", "Starke", "Steuben", "Switzerland", "Tippecanoe", "Tipton", "Union",
          "Vanderburgh", "Vermillion", "Wabash", "Warren", "Warrick", "Washington", "Wayne", "Wells", "White",
          "Whitely"}) {
        SCOPED_TRACE(county);
        const double resident = IndianaCountyRate(county, true);
        EXPECT_GT(resident, 0.0);
        EXPECT_GE(resident, IndianaCountyRate(county, false));
    }
}

// Through the dispatcher: the county tax follows the state part, and both are
// withheld as zero when the exemptions exceed the wage.
struct EndToEndCase {
    const char* name;
    const char* state;
    const char* gross;
    // A plain function pointer. The lambdas below convert to it only because they capture nothing,
    // so each writes its values in its own body.
    void (*prepare)(Period&);
    const char* stateTax;
    const char* localTax;
};

TEST(IowaIdahoIllinoisIndiana, DispatcherWithholdsNegativeAsZero) {
    // Idaho comes to 1.00 - 5.00 = -4.00, withheld as 0. In Indiana the same exemptions serve both
    // taxes: 300 - 38.4615 = 261.5385, at 3.4 percent for the state and 0.7 percent for Marion,
    // gives 8.8923 and 1.8308.
    const EndToEndCase cases[] = {
        {"Iowa credit above the tax", "Iowa", "20.00", [](Period& p) { p.options.IA_Exemptions = "5"; }, "0",
         "0"},
        {"Idaho negative other amount", "Idaho", "100.00",
         [](Period& p) {
             p.options.ID_UseOtherAmount = true;
             p.options.ID_WithholdingAmount = "-5.00";
         },
         "0", "0"},
        {"Illinois exemptions above the wage", "Illinois", "10.00",
         [](Period& p) { p.options.IL_Exemptions = "2"; }, "0", "0"},
        {"Indiana state and county", "Indiana", "300.00",
         [](Period& p) {
             p.options.IN_Exemptions = 2;
             p.options.IN_County = "Marion";
             p.options.IN_NannyRes = true;
         },
         "8.8923", "1.8308"},
        {"Indiana exemptions above the wage", "Indiana", "50.00",
         [](Period& p) {
             p.options.IN_Exemptions = 5;
             p.options.IN_County = "Vermillion";
             p.options.IN_NannyRes = true;
         },
         "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Period p(c.state, true, c.gross);
        c.prepare(p);
        // Starting both figures at 99 shows that the dispatcher overwrites them. A local tax of 0
        // is expected even for Iowa, Idaho and Illinois, so an old figure must not remain there.
        p.ctx.amounts.StateTax = M("99");
        p.ctx.amounts.LocalTax = M("99");
        CalculateStateTax(p.ctx);
        EXPECT_EQ(p.ctx.amounts.StateTax, M(c.stateTax));
        EXPECT_EQ(p.ctx.amounts.LocalTax, M(c.localTax));
    }
}

}  // namespace
}  // namespace quillary
