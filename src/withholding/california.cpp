// California: additional allowances, the low-income exemption, the standard deduction,
// the rate table and the allowance credit, all on per-period amounts.
#include "withholding/california.h"

#include <array>
#include <cstdint>

#include "withholding/bracket.h"
#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

enum class CaStatus { None, Single, Married, Unmarried };

// The first filing-status button that is set wins, as on the state panel.
CaStatus FilingStatus(const StateOptions& o) {
    if (o.CA_SingleFilingStatus) return CaStatus::Single;
    if (o.CA_MarriedFilingStatus) return CaStatus::Married;
    if (o.CA_UnmarriedFilingStatus) return CaStatus::Unmarried;
    return CaStatus::None;
}

constexpr std::array<double, 6> kRates = {0.01, 0.02, 0.04, 0.06, 0.08, 0.093};

constexpr std::array<Money, 6> kWeeklySingleThresholds = AmountTable({0, 94, 224, 353, 490, 619});
constexpr std::array<double, 6> kWeeklySingleBases = {0, 0.94, 3.54, 8.70, 16.92, 27.24};
constexpr std::array<Money, 6> kWeeklyMarriedThresholds = AmountTable({0, 188, 448, 706, 980, 1238});
constexpr std::array<double, 6> kWeeklyMarriedBases = {0, 1.88, 7.08, 17.40, 33.84, 54.48};
constexpr std::array<Money, 6> kWeeklyHeadThresholds = AmountTable({0, 189, 447, 577, 714, 843});
constexpr std::array<double, 6> kWeeklyHeadBases = {0, 1.89, 7.06, 12.23, 20.45, 30.80};
// Two weeks of a single employee are taxed like one week of a married couple.
constexpr const std::array<Money, 6>& kBiweeklySingleThresholds = kWeeklyMarriedThresholds;
constexpr const std::array<double, 6>& kBiweeklySingleBases = kWeeklyMarriedBases;
constexpr std::array<Money, 6> kBiweeklyMarriedThresholds = AmountTable({0, 376, 896, 1412, 1960, 2476});
constexpr std::array<double, 6> kBiweeklyMarriedBases = {0, 3.76, 14.16, 34.80, 67.68, 108.96};
constexpr std::array<Money, 6> kBiweeklyHeadThresholds = AmountTable({0, 378, 895, 1153, 1427, 1686});
constexpr std::array<double, 6> kBiweeklyHeadBases = {0, 3.78, 14.12, 24.46, 40.90, 61.60};

// Additional-allowance deduction in whole dollars for 1 to 10 allowances; beyond ten
// the per-allowance amount is simply multiplied.
constexpr std::array<std::int64_t, 10> kWeeklyAdditional = {19, 38, 58, 77, 96, 115, 135, 154, 173, 192};
constexpr std::array<std::int64_t, 10> kBiweeklyAdditional = {38, 77, 115, 154, 192, 231, 269, 308, 346, 385};

// Allowance credit in cents for 0 to 10 allowances.
constexpr std::array<std::int64_t, 11> kWeeklyCredit = {0, 129, 258, 387, 515, 644, 773, 902, 1031, 1160, 1288};
constexpr std::array<std::int64_t, 11> kBiweeklyCredit = {0,    258,  515,  773,  1031, 1288,
                                                          1546, 1804, 2062, 2319, 2577};

Money AdditionalAllowanceDeduction(int count, bool weekly) {
    if (count <= 10) return Money::FromDollars((weekly ? kWeeklyAdditional : kBiweeklyAdditional)[count - 1]);
    return Money::FromDollars(weekly ? 19 : 38) * count;
}

// A negative count matches no row of the credit table and earns no credit.
Money AllowanceCredit(int count, bool weekly) {
    if (count < 0) return Money();
    if (count <= 10) return Money::FromCents((weekly ? kWeeklyCredit : kBiweeklyCredit)[count]);
    return ToMoney(static_cast<double>(count) * (weekly ? 1.29 : 2.58));
}

struct LimitAndDeduction {
    std::int64_t limit;
    std::int64_t deduction;
};

// Low-income limit and standard deduction; the married row depends on the count of
// allowances claimed on the form in use.
LimitAndDeduction LowIncomeRow(CaStatus status, int marriedCount, bool weekly) {
    const bool wide = status == CaStatus::Unmarried || (status == CaStatus::Married && marriedCount >= 2);
    if (wide) return weekly ? LimitAndDeduction{303, 97} : LimitAndDeduction{605, 194};
    if (status == CaStatus::Married) return weekly ? LimitAndDeduction{151, 49} : LimitAndDeduction{302, 97};
    return weekly ? LimitAndDeduction{151, 49} : LimitAndDeduction{303, 97};
}

}  // namespace

void CaliforniaTableTax(CalcContext& ctx) {
    const bool weekly = ctx.setup.PaysWeekly;
    const std::array<Money, 6>* thresholds = nullptr;
    const std::array<double, 6>* bases = nullptr;
    switch (FilingStatus(ctx.options)) {
        case CaStatus::Single:
            thresholds = weekly ? &kWeeklySingleThresholds : &kBiweeklySingleThresholds;
            bases = weekly ? &kWeeklySingleBases : &kBiweeklySingleBases;
            break;
        case CaStatus::Married:
            thresholds = weekly ? &kWeeklyMarriedThresholds : &kBiweeklyMarriedThresholds;
            bases = weekly ? &kWeeklyMarriedBases : &kBiweeklyMarriedBases;
            break;
        case CaStatus::Unmarried:
            thresholds = weekly ? &kWeeklyHeadThresholds : &kBiweeklyHeadThresholds;
            bases = weekly ? &kWeeklyHeadBases : &kBiweeklyHeadBases;
            break;
        case CaStatus::None:
            return;
    }
    BracketTax(ctx, BracketTable{kRates, *thresholds, *bases});
}

void CalculateCaliforniaTax(CalcContext& ctx) {
    const StateOptions& o = ctx.options;
    const bool weekly = ctx.setup.PaysWeekly;
    const Money gross = ctx.amounts.Gross;

    ctx.StateTaxable = gross;
    if (o.CA_UseCaFrm && o.CA_AddAllowances >= 1) {
        ctx.StateTaxable = gross - AdditionalAllowanceDeduction(o.CA_AddAllowances, weekly);
    }

    const CaStatus status = FilingStatus(o);
    // Without a filing status there is no table to apply, and a credit alone would only
    // turn the withholding into a refund.
    if (status == CaStatus::None) {
        ctx.amounts.StateTax = Money();
        return;
    }

    const int allowances = o.CA_UseCaFrm ? o.CA_RegAllowances : ctx.setup.FederalAllowances;
    // A married employee whose form is unknown cannot be placed in a row, so neither
    // the exemption nor the deduction applies.
    const bool rowKnown = status != CaStatus::Married || o.CA_UseCaFrm || o.CA_UseFedFrm;
    if (rowKnown) {
        const LimitAndDeduction row = LowIncomeRow(status, allowances, weekly);
        if (gross <= Money::FromDollars(row.limit)) {
            ctx.amounts.StateTax = Money();
            return;
        }
        ctx.StateTaxable -= Money::FromDollars(row.deduction);
    }

    StateTableTax(ctx);
    ctx.amounts.StateTax -= AllowanceCredit(allowances, weekly);
}

void RegisterCaliforniaFormulas(StateFormulaRegistry& registry) {
    registry.Register("California", &CalculateCaliforniaTax);
}

}  // namespace quillary
