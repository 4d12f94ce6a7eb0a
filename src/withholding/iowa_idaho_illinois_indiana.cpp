/*
 * Computes the withholding of Iowa, Idaho and Illinois and the county part of Indiana's. Iowa
 * annualizes the wage, applies its schedule and a credit, and converts back to the period; the
 * others work on the period's gross. Idaho first chooses between no withholding, one percent, its
 * tables, or one percent plus a stated amount. Indiana's county tax goes to LocalTax and is called
 * from the state formula in the dispatcher. Results may be negative here, and CalculateStateTax
 * raises them to zero.
 */
#include "withholding/iowa_idaho_illinois_indiana.h"

#include <array>
#include <string_view>

#include "core/error.h"
#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

// Iowa's annual schedule.
constexpr std::array<double, 9> kIowaRates = {0.0036, 0.0072, 0.0243, 0.0486, 0.0653,
                                              0.0698, 0.0752, 0.0842, 0.0898};
constexpr std::array<Money, 9> kIowaThresholds = AmountTable({0, 1100, 2150, 4300, 9750, 16250, 22000, 33000, 49000});
// The bases carry the tax of the rows below: 0.36 percent of 1100 is 3.96, and 0.72 percent of the
// next 1050 adds 7.56 to make 11.52.
constexpr std::array<double, 9> kIowaBases = {0, 3.96, 11.52, 63.77, 328.64, 753.09, 1154.44, 1981.64, 3328.84};

// Idaho's per-period schedules; the rates are the same in all four.
constexpr std::array<double, 9> kIdahoRates = {0, 0.02, 0.04, 0.045, 0.055, 0.065, 0.075, 0.078, 0.082};
constexpr std::array<Money, 9> kIdahoWeeklySingleThresholds = AmountTable({0, 29, 48, 67, 87, 106, 125, 173, 413});
constexpr std::array<double, 9> kIdahoWeeklySingleBases = {0, 0, 0.38, 1.14, 2, 3.10, 4.34, 7.94, 26.66};
constexpr std::array<Money, 9> kIdahoWeeklyMarriedThresholds = AmountTable({0, 77, 115, 154, 192, 231, 269, 365, 846});
constexpr std::array<double, 9> kIdahoWeeklyMarriedBases = {0, 0, 0.76, 2.32, 4.03, 6.12, 8.66, 15.86, 53.38};
constexpr std::array<Money, 9> kIdahoBiweeklySingleThresholds = AmountTable({0, 58, 96, 135, 173, 212, 250, 346, 827});
constexpr std::array<double, 9> kIdahoBiweeklySingleBases = {0, 0, 0.78, 2.30, 4.06, 6.15, 8.69, 15.89, 53.41};
constexpr std::array<Money, 9> kIdahoBiweeklyMarriedThresholds = AmountTable({0, 154, 231, 308, 385, 462, 538, 731, 1692});
constexpr std::array<double, 9> kIdahoBiweeklyMarriedBases = {0,    0,     1.54,  4.62,  8.09,
                                                              12.33, 17.34, 31.74, 106.78};

// Rates are fractions of the wage, so 0.00325 means 0.325 percent.
struct CountyRate {
    std::string_view name;
    double resident;
    double nonResident;
};

// The 84 counties of the set-up window's list, spelled exactly as that list shows them.
constexpr std::array<CountyRate, 84> kIndianaCounties = {{
    {"Adams", 0.007, 0.00325},      {"Allen", 0.008, 0.0035},       {"Bartholomew", 0.01, 0.0025},
    {"Benton", 0.0125, 0.005},      {"Blackford", 0.0125, 0.005},   {"Boone", 0.01, 0.0025},
    {"Brown", 0.0125, 0.005},       {"Carroll", 0.011, 0.0035},     {"Cass", 0.0125, 0.005},
    {"Clay", 0.01, 0.0025},         {"Clinton", 0.0125, 0.005},     {"Crawford", 0.01, 0.005},
    {"Daviess", 0.01, 0.0025},      {"Dearborn", 0.006, 0.0015},    {"Decatur", 0.0125, 0.005},
    {"DeKalb", 0.0125, 0.005},      {"Delaware", 0.008, 0.0035},    {"Dubois", 0.01, 0.0055},
    {"Elkhart", 0.0125, 0.005},     {"Fayette", 0.01, 0.0025},      {"Floyd", 0.003, 0.003},
    {"Fountain", 0.01, 0.0025},     {"Franklin", 0.0125, 0.005},    {"Fulton", 0.011, 0.0035},
    {"Gibson", 0.005, 0.005},       {"Grant", 0.01, 0.0025},        {"Greene", 0.01, 0.0025},
    {"Hamilton", 0.01, 0.0025},     {"Hancock", 0.01, 0.0025},      {"Harrison", 0.01, 0.005},
    {"Hendricks", 0.0125, 0.005},   {"Henry", 0.01, 0.0025},        {"Howard", 0.009, 0.00375},
    {"Huntington", 0.01, 0.0025},   {"Jackson", 0.012, 0.0045},     {"Jasper", 0.01, 0.0025},
    {"Jay", 0.0125, 0.005},         {"Jennings", 0.0125, 0.005},    {"Johnson", 0.01, 0.0025},
    {"Kosciusko", 0.01, 0.0025},    {"Lagrange", 0.0125, 0.005},    {"Laporte", 0.01, 0.0025},
    {"Lawrence", 0.01, 0.0025},     {"Madison", 0.006, 0.0015},     {"Marion", 0.007, 0.00175},
    {"Marshall", 0.01, 0.0025},     {"Martin", 0.01, 0.004},        {"Miami", 0.0085, 0.004},
    {"Monroe", 0.01, 0.0025},       {"Montgomery", 0.01, 0.0025},   {"Morgan", 0.01, 0.0025},
    {"Newton", 0.01, 0.0025},       {"Noble", 0.01, 0.0025},        {"Ohio", 0.01, 0.0025},
    {"Orange", 0.0125, 0.005},      {"Owen", 0.01, 0.0025},         {"Parke", 0.0125, 0.005},
    {"Perry", 0.01, 0.00625},       {"Pike", 0.004, 0.004},         {"Pulaski", 0.0125, 0.005},
    {"Putnam", 0.0125, 0.005},      {"Randolph", 0.0125, 0.005},    {"Ripley", 0.0125, 0.005},
    {"Rush", 0.0125, 0.005},        {"Scott", 0.01, 0.0025},        {"Shelby", 0.0125, 0.005},
    {"Spencer", 0.005, 0.005},      {"St.Joseph", 0.001, 0.001},    {"Starke", 0.0075, 0.005},
    {"Steuben", 0.01, 0.0025},      {"Switzerland", 0.006, 0.0015}, {"Tippecanoe", 0.0125, 0.008},
    {"Tipton", 0.01, 0.0035},       {"Union", 0.0125, 0.005},       {"Vanderburgh", 0.01, 0.0025},
    {"Vermillion", 0.01, 0.01},     {"Wabash", 0.0125, 0.005},      {"Warren", 0.0125, 0.005},
    {"Warrick", 0.0035, 0.0035},    {"Washington", 0.0125, 0.005},  {"Wayne", 0.0125, 0.005},
    {"Wells", 0.01, 0.0025},        {"White", 0.0125, 0.005},       {"Whitely", 0.012, 0.0045},
}};

// One percent of the wage, but only when the year's wages pass 1000 dollars.
void IdahoOnePercent(CalcContext& ctx) {
    // The comparison is strict, so annual wages of exactly 1000 withhold nothing. Over 52 weeks,
    // 19.23 comes to 999.96 and gives zero, while 19.24 comes to 1000.48 and is taxed. The annual
    // figure only decides; the one percent is taken from the period's gross.
    if (Annualize(ctx, ctx.amounts.Gross) > Money::FromDollars(1000)) {
        ctx.amounts.StateTax = ToMoney(ToDouble(ctx.amounts.Gross) * 0.01);
    } else {
        ctx.amounts.StateTax = Money();
    }
}

// Uses the federal allowances and marital status, not separate Idaho ones. Biweekly and single,
// 1000 with two allowances leaves 807.70; the row at 346 gives 15.89 + 0.078 * 461.70 = 51.90,
// withheld as 52 whole dollars.
void IdahoTableTax(CalcContext& ctx) {
    const bool weekly = ctx.setup.PaysWeekly;
    const double perAllowance = weekly ? 48.08 : 96.15;
    ctx.StateTaxable = ctx.amounts.Gross - ToMoney(ctx.setup.FederalAllowances * perAllowance);
    const bool married = ctx.setup.FederalMarried;
    // Thresholds and bases are picked by the same two tests in the same order. A change to one
    // choice must be made in the other, or the base would belong to a different schedule.
    const BracketTable table{
        kIdahoRates,
        weekly ? (married ? kIdahoWeeklyMarriedThresholds : kIdahoWeeklySingleThresholds)
               : (married ? kIdahoBiweeklyMarriedThresholds : kIdahoBiweeklySingleThresholds),
        weekly ? (married ? kIdahoWeeklyMarriedBases : kIdahoWeeklySingleBases)
               : (married ? kIdahoBiweeklyMarriedBases : kIdahoBiweeklySingleBases),
    };
    BracketTax(ctx, table);
    ctx.amounts.StateTax = RoundToWholeDollars(ctx.amounts.StateTax);
}

}  // namespace

// The federal tax of the period must already be in ctx.amounts, because its annual value is
// deducted from the annual wage. StateTaxable stays annual after the call, while StateTax ends as
// a per-period amount.
void CalculateIowaTax(CalcContext& ctx) {
    const std::string& text = ctx.options.IA_Exemptions;
    // The comparisons take the leading number, so an empty box means no allowances;
    // only the count above two is converted in full.
    const double allowances = LeadingNumber(text);

    // The larger deduction starts above one allowance, but the larger credit step below starts
    // above two.
    const Money deduction = Money::FromDollars(allowances <= 1 ? 1500 : 3600);
    ctx.StateTaxable = Annualize(ctx, ctx.amounts.Gross) - Annualize(ctx, ctx.amounts.FederalTax) - deduction;
    BracketTax(ctx, BracketTable{kIowaRates, kIowaThresholds, kIowaBases});

    // Two allowances give a credit of 40, and three give 40 + 1 * 40 = 80. Text with a leading
    // number of two or less passes even with other characters after it; above two, StrictNumber
    // demands a clean number, and by then StateTax already holds the annual tax.
    const double credit = allowances <= 2 ? allowances * 20.0 : 40.0 + (StrictNumber(text) - 2.0) * 40.0;
    ctx.amounts.StateTax -= ToMoney(credit);
    // The credit is annual, so the conversion to the period has to follow the subtraction.
    ctx.amounts.StateTax = PerPeriod(ctx, ctx.amounts.StateTax);
}

// The options are tested in order and the first one set wins. With none set, StateTax is not
// written, so the result is the zero that CalculateStateTax stored beforehand.
void CalculateIdahoTax(CalcContext& ctx) {
    const StateOptions& o = ctx.options;
    if (o.ID_NoWithholding) {
        ctx.amounts.StateTax = Money();
    } else if (o.ID_OnePercentRate) {
        IdahoOnePercent(ctx);
    } else if (o.ID_IdahoTaxTables) {
        IdahoTableTax(ctx);
    } else if (o.ID_UseOtherAmount) {
        // Must run before the addition because it assigns StateTax outright. A weekly gross of 500
        // gives 5.00, and an entered amount of 10 makes it 15.00. The entered text is converted
        // afterwards, so when it is rejected StateTax already holds the one percent.
        IdahoOnePercent(ctx);
        const auto extra = TryStrictMoney(o.ID_WithholdingAmount);
        if (!extra) throw QuillaryError(kErrTypeMismatch);
        ctx.amounts.StateTax += *extra;
    }
}

void CalculateIllinoisTax(CalcContext& ctx) {
    const double n = ctx.setup.PaysWeekly ? 52.0 : 26.0;
    const double exemptions = StrictNumber(ctx.options.IL_Exemptions);
    // Each exemption is worth 1000 a year, spread over the pay periods. Two exemptions paid weekly
    // take off 2000 / 52 = 38.46, so a gross of 500 leaves 461.54 and a tax of about 13.85. The
    // exemption text is converted before anything is written.
    ctx.StateTaxable = ctx.amounts.Gross - ToMoney(exemptions * 1000.0 / n);
    ctx.amounts.StateTax = ToMoney(0.03 * ToDouble(ctx.StateTaxable));
}

// Searches the list from the top for an exact, case-sensitive match, so the order of the rows does
// not matter but their spelling does. An empty or unknown name gives a rate of zero and so no
// county tax.
double IndianaCountyRate(std::string_view county, bool resident) {
    for (const CountyRate& c : kIndianaCounties) {
        if (c.name == county) return resident ? c.resident : c.nonResident;
    }
    return 0.0;
}

// IN_NannyRes selects the resident column. In Marion, 400 left after exemptions gives 2.80 for a
// resident and 0.70 for a non-resident.
void CalculateIndianaCountyTax(CalcContext& ctx) {
    const double rate = IndianaCountyRate(ctx.options.IN_County, ctx.options.IN_NannyRes);
    // The same single-precision exemption amount as the state part.
    const float perPeriod = ctx.setup.PaysWeekly ? kIndianaExemptionWeekly : kIndianaExemptionBiweekly;
    // The product is formed as float and widened only afterwards. Computing it in double here
    // alone could make the county exemption differ from the state one in its last digit.
    const float exemptions = static_cast<float>(ctx.options.IN_Exemptions) * perPeriod;
    const Money exemptionAmount = ToMoney(static_cast<double>(exemptions));
    ctx.amounts.LocalTax = ToMoney(rate * ToDouble(ctx.amounts.Gross - exemptionAmount));
}

// Indiana is not added here: RegisterInlineFormulas registers its state formula, which calls
// CalculateIndianaCountyTax itself.
void RegisterIowaIdahoIllinoisIndianaFormulas(StateFormulaRegistry& registry) {
    registry.Register("Iowa", &CalculateIowaTax);
    registry.Register("Idaho", &CalculateIdahoTax);
    registry.Register("Illinois", &CalculateIllinoisTax);
}

}  // namespace quillary
