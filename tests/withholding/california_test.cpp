/*
 * Checks the California formula against worked figures for one pay period. Each table row becomes
 * a set-up record and a set of state options, goes through the formula, and is compared on both
 * taxable wage and tax. The formula may return a negative tax. Two further tests call the bracket
 * table on its own and go through the state dispatcher, where such a result is withheld as zero.
 */
#include "withholding/california.h"

#include <gtest/gtest.h>

#include "state_test_support.h"
#include "withholding/state_groups.h"

namespace quillary {
namespace {

using namespace state_test;

enum class Status { None, Single, Married, Unmarried };
enum class Form { None, Federal, California };

struct CaCase {
    const char* what;
    bool weekly;
    Status status;
    Form form;
    // Sets the credit unless the California form is chosen: with no form, 1 here and 5 regular
    // allowances give 1.00 - 1.29 = -0.29.
    int federalAllowances;
    int regAllowances;
    // Lowers the taxable wage but earns no credit, and is ignored on the federal form. Weekly each
    // takes 19, so one turns 500.00 into 481.00.
    int addAllowances;
    double gross;
    double taxable;  // expected StateTaxable
    double tax;      // expected StateTax, before the dispatcher's zero floor
};

SetupRecord CaSetup(bool weekly, int federalAllowances) {
    return StateSetup(PaddedStateName("California"), weekly, federalAllowances);
}

// Taking the status and the form from enums means a row sets at most one flag of each group; None
// leaves its whole group false.
StateOptions CaOptions(const CaCase& c) {
    StateOptions o;
    o.CA_SingleFilingStatus = c.status == Status::Single;
    o.CA_MarriedFilingStatus = c.status == Status::Married;
    o.CA_UnmarriedFilingStatus = c.status == Status::Unmarried;
    o.CA_UseFedFrm = c.form == Form::Federal;
    o.CA_UseCaFrm = c.form == Form::California;
    o.CA_RegAllowances = static_cast<std::int16_t>(c.regAllowances);
    o.CA_AddAllowances = static_cast<std::int16_t>(c.addAllowances);
    return o;
}

TEST(California, Formula) {
    constexpr bool W = true;   // weekly
    constexpr bool B = false;  // biweekly
    // Rows on either side of a limit pin it exactly: 151.00 stays whole and untaxed, while 151.01
    // loses the deduction of 49 and brings 102.01 to the table.
    const CaCase cases[] = {
        {"low-income limit is inclusive", W, Status::Single, Form::California, 0, 1, 0, 151.00, 151.00, 0},
        {"a cent over the limit reaches the table", W, Status::Single, Form::California, 0, 0, 0, 151.01, 102.01,
         1.1002},
        {"single, one DE-4 allowance", W, Status::Single, Form::California, 0, 1, 0, 500.00, 451.00, 13.29},
        {"biweekly married on the federal form", B, Status::Married, Form::Federal, 2, 0, 0, 1000.00, 806.00, 7.21},
        {"credit larger than the tax goes negative", W, Status::Single, Form::California, 0, 1, 0, 160.00, 111.00,
         -0.01},
        {"additional allowances ignored on the federal form", W, Status::Single, Form::Federal, 0, 0, 3, 500.00,
         451.00, 14.58},
        // 1000 - 228 - 49 = 723: 27.24 + 0.093 x 104 = 36.912, less 12 x 1.29 = 15.48.
        {"twelve additional and twelve regular allowances", W, Status::Single, Form::California, 0, 12, 12, 1000.00,
         723.00, 21.432},
        {"amount on a threshold stays in the lower bracket", W, Status::Unmarried, Form::California, 0, 0, 0, 674.00,
         577.00, 12.26},
        {"biweekly additional allowances", B, Status::Single, Form::California, 0, 0, 2, 1000.00, 826.00, 24.60},
        {"biweekly unmarried fifth bracket", B, Status::Unmarried, Form::California, 0, 0, 0, 1694.00, 1500.00,
         46.74},
        // 54.48 + 0.093 x 1665 = 209.325, less 11 x 2.58 = 28.38.
        {"eleven allowances biweekly", B, Status::Single, Form::California, 0, 11, 0, 3000.00, 2903.00, 180.945},
        {"biweekly married with one allowance: limit 302", B, Status::Married, Form::California, 0, 1, 0, 302.50,
         205.50, -0.525},
        {"biweekly single at the same gross is exempt", B, Status::Single, Form::California, 0, 1, 0, 302.50, 302.50,
         0},
        {"weekly married with two allowances: limit 303", W, Status::Married, Form::California, 0, 2, 0, 303.00,
         303.00, 0},
        {"weekly married with two allowances: deduction 97", W, Status::Married, Form::California, 0, 2, 0, 400.00,
         303.00, 1.60},
        {"married without a form: no exemption, no deduction", W, Status::Married, Form::None, 0, 0, 0, 100.00,
         100.00, 1.00},
        {"married without a form: credit by federal allowances", W, Status::Married, Form::None, 1, 5, 0, 100.00,
         100.00, -0.29},
        {"no filing status: no table and no credit", W, Status::None, Form::California, 0, 3, 1, 500.00, 481.00, 0},
        {"negative counts earn neither deduction nor credit", W, Status::Single, Form::California, 0, -1, -2, 500.00,
         451.00, 14.58},
    };
    for (const auto& c : cases) {
        const SetupRecord setup = CaSetup(c.weekly, c.federalAllowances);
        const StateOptions options = CaOptions(c);
        const CalcContext ctx = RunFormula(&CalculateCaliforniaTax, setup, options, ToMoney(c.gross));
        ExpectTaxableAndTax(ctx, ToMoney(c.taxable), ToMoney(c.tax), c.what);
    }
}

TEST(California, TableWithoutFilingStatusLeavesTaxAlone) {
    const SetupRecord setup = CaSetup(true, 0);
    const StateOptions options;
    CalcContext ctx(setup, options);
    ctx.StateTaxable = Money::FromDollars(500);
    // With no filing status no table is picked, so this figure must survive the call. A nonzero
    // start tells a tax left alone from one set to zero.
    ctx.amounts.StateTax = Money::FromCents(123);
    StateTableTax(ctx);
    EXPECT_EQ(ctx.amounts.StateTax.Raw(), Money::FromCents(123).Raw());
}

// Same input as the row whose credit exceeds the tax: 160 - 49 = 111 and a tax of -0.01. The floor
// acts on the tax alone, so the taxable wage stays 111.
TEST(California, DispatcherWithholdsNegativeResultAsZero) {
    const SetupRecord setup = CaSetup(true, 0);
    StateOptions options;
    options.CA_SingleFilingStatus = true;
    options.CA_UseCaFrm = true;
    options.CA_RegAllowances = 1;
    const CalcContext ctx = RunFormula(&CalculateStateTax, setup, options, Money::FromDollars(160));
    EXPECT_EQ(ctx.StateTaxable.Raw(), Money::FromDollars(111).Raw());
    EXPECT_EQ(ctx.amounts.StateTax.Raw(), 0);
}

}  // namespace
}  // namespace quillary
