// Maryland: the state tax and, on a taxable wage of its own, the county tax of the
// employee's county of residence (or the non-resident tax in its place).
#include "withholding/maryland.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

// One set of rates with the bases for both pay periods. A base is the tax accumulated at the
// matching threshold: for the state, weekly, 19 x 0.02 = 0.38, then 0.38 + 19 x 0.03 = 0.95.
struct MdSchedule {
    std::array<double, 4> rates;
    std::array<double, 4> weeklyBases;
    std::array<double, 4> biweeklyBases;
};

constexpr MdSchedule kState = {{0.02, 0.03, 0.04, 0.0495}, {0, 0.38, 0.95, 1.71}, {0, 0.76, 1.90, 3.46}};
// Non-residents pay the state rates again in place of a county tax.
constexpr MdSchedule kNonResident = kState;
constexpr MdSchedule kCountyA = {{0.01, 0.015, 0.02, 0.025}, {0, 0.19, 0.48, 0.86}, {0, 0.38, 0.95, 1.73}};
constexpr MdSchedule kCountyB = {{0.011, 0.0165, 0.022, 0.0275}, {0, 0.21, 0.52, 0.94}, {0, 0.42, 1.05, 1.91}};
constexpr MdSchedule kCountyC = {{0.0116, 0.0174, 0.0232, 0.029}, {0, 0.22, 0.55, 0.99}, {0, 0.44, 1.10, 2.01}};
constexpr MdSchedule kCountyD = {{0.012, 0.018, 0.024, 0.03}, {0, 0.23, 0.57, 1.03}, {0, 0.46, 1.14, 2.08}};
constexpr MdSchedule kWorcester = {{0.004, 0.006, 0.008, 0.01}, {0, 0.08, 0.19, 0.34}, {0, 0.15, 0.38, 0.69}};
constexpr MdSchedule kTalbot = {{0.008, 0.012, 0.016, 0.02}, {0, 0.15, 0.38, 0.68}, {0, 0.30, 0.76, 1.38}};

// Whole dollars, shared by the state, county and non-resident schedules; a change here calls for
// new bases in all of them.
constexpr std::array<std::int64_t, 4> kWeeklyThresholds = {0, 19, 38, 57};
constexpr std::array<std::int64_t, 4> kBiweeklyThresholds = {0, 38, 76, 115};

// The pointer refers to one of the constants above, so counties with equal rates share a schedule.
struct CountyEntry {
    std::string_view name;
    const MdSchedule* schedule;
};

// Spelled exactly as the residence list offers them ("Hartford County" included).
constexpr std::array<CountyEntry, 24> kCounties = {{
    {"Baltimore City", &kCountyA},
    {"Anne Arundel County", &kCountyA},
    {"Calvert County", &kCountyA},
    {"Cecil County", &kCountyA},
    {"Charles County", &kCountyA},
    {"Dorchester County", &kCountyA},
    {"Frederick County", &kCountyA},
    {"Garrett County", &kCountyA},
    {"Hartford County", &kCountyA},
    {"Howard County", &kCountyA},
    {"Kent County", &kCountyA},
    {"Washington County", &kCountyA},
    {"Baltimore County", &kCountyB},
    {"Carroll County", &kCountyB},
    {"Queen Anne's County", &kCountyB},
    {"Allegany County", &kCountyC},
    {"St. Mary's County", &kCountyC},
    {"Caroline County", &kCountyD},
    {"Montgomery County", &kCountyD},
    {"Prince George's County", &kCountyD},
    {"Somerset County", &kCountyD},
    {"Wicomico County", &kCountyD},
    {"Worcester County", &kWorcester},
    {"Talbot County", &kTalbot},
}};

// Exact, case-sensitive match; a name outside the table, "Non-Resident" among them, gives nullptr.
const MdSchedule* CountySchedule(std::string_view residency) {
    for (const auto& c : kCounties) {
        if (c.name == residency) return c.schedule;
    }
    return nullptr;
}

// Same bracket rules as the shared engine (a threshold amount stays in the lower
// bracket), but the excess is taken in Money before the double arithmetic.
void EvaluateSchedule(const MdSchedule& s, bool weekly, Money x, Money& out) {
    const auto& t = weekly ? kWeeklyThresholds : kBiweeklyThresholds;
    const auto& b = weekly ? s.weeklyBases : s.biweeklyBases;
    auto threshold = [&](std::size_t k) { return Money::FromDollars(t[k]); };
    // Both ends are included, so exactly 19 weekly is taxed here and never reaches the loop.
    if (threshold(0) <= x && x <= threshold(1)) {
        out = ToMoney(ToDouble(x) * s.rates[0]);
        return;
    }
    // Covers the two middle brackets; the open top one is handled after the loop. In the state
    // schedule, 100 weekly lands there: 1.71 + 0.0495 x 43, about 3.84.
    for (std::size_t k = 1; k < 3; ++k) {
        if (threshold(k) <= x && x <= threshold(k + 1)) {
            out = ToMoney(ToDouble(x - threshold(k)) * s.rates[k] + b[k]);
            return;
        }
    }
    if (x > threshold(3)) out = ToMoney(ToDouble(x - threshold(3)) * s.rates[3] + b[3]);
    // A negative amount has no bracket and leaves the target as it was.
}

// 15% of gross, held between the two limits. Weekly, 150 gives 29.00 (22.50 is too low), 200 gives
// 30.00, and 300 gives 38.50 (45.00 is too high).
Money StandardDeduction(Money gross, bool weekly) {
    const Money lowest = weekly ? Money::FromCents(2900) : Money::FromCents(5800);
    const Money highest = weekly ? Money::FromCents(3850) : Money::FromCents(7700);
    const Money sd = ToMoney(ToDouble(gross) * 0.15);
    if (sd < lowest) return lowest;
    if (sd > highest) return highest;
    return sd;
}

}  // namespace

void CalculateMarylandTax(CalcContext& ctx) {
    const StateOptions& o = ctx.options;
    const bool weekly = ctx.setup.PaysWeekly;
    const Money gross = ctx.amounts.Gross;
    const int exemptions = o.MD_Exemptions;

    const Money lowIncomeLimit = weekly ? Money::FromCents(13077) : Money::FromCents(26154);
    // The limit itself does not qualify: at 130.77 weekly the tax is computed as usual. The early
    // return leaves LocalTax untouched.
    if (o.MD_StudentSingleStatus && gross < lowIncomeLimit) {
        ctx.amounts.StateTax = Money();
        return;
    }

    const Money stateExemption = Money::FromDollars(weekly ? 27 : 54) * exemptions;
    const Money y = gross - StandardDeduction(gross, weekly) - stateExemption;
    EvaluateSchedule(kState, weekly, y, ctx.amounts.StateTax);

    // The non-resident tax uses the state exemption of 27 or 54, while the county tax below has
    // its own. A residency that is neither leaves LocalTax as it was.
    if (o.MD_Residency == "Non-Resident") {
        const Money yc = gross - StandardDeduction(gross, weekly) - stateExemption;
        EvaluateSchedule(kNonResident, weekly, yc, ctx.amounts.LocalTax);
    } else if (const MdSchedule* county = CountySchedule(o.MD_Residency)) {
        // Formed in double because 23.10 and 46.20 are not whole dollars.
        const Money countyExemption = ToMoney(static_cast<double>(exemptions) * (weekly ? 23.10 : 46.20));
        const Money yc = gross - StandardDeduction(gross, weekly) - countyExemption;
        EvaluateSchedule(*county, weekly, yc, ctx.amounts.LocalTax);
    }
}

// Uses the same lookup as the tax itself, so a name counts as a county here exactly when it has a
// schedule there.
bool IsMarylandCounty(std::string_view residency) { return CountySchedule(residency) != nullptr; }

void RegisterMarylandFormulas(StateFormulaRegistry& registry) {
    registry.Register("Maryland", &CalculateMarylandTax);
}

}  // namespace quillary
