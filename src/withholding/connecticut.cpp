// Connecticut: an annual computation (exemption and credit both phase out as the
// annual wage rises) spread back over the pay periods.
#include "withholding/connecticut.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "withholding/dispatcher.h"
#include "withholding/state_groups.h"

namespace quillary {

namespace {

// One range of the credit decimal: wages over `from` up to `to`. A stepped range
// loses `step` for every 500 dollars from `from` that the wage reaches.
struct CreditRange {
    std::int64_t from;
    std::int64_t to;
    double decimal;
    double step;
};

constexpr std::array<CreditRange, 8> kCreditA = {{
    {12000, 15000, 0.75, 0},
    {15000, 18500, 0.75, 0.05},
    {18500, 20000, 0.35, 0},
    {20000, 21500, 0.35, 0.05},
    {21500, 25000, 0.15, 0},
    {25000, 27000, 0.15, 0.01},
    {27000, 48000, 0.10, 0},
    {48000, 52500, 0.10, 0.01},
}};

constexpr std::array<CreditRange, 8> kCreditB = {{
    {19000, 24000, 0.75, 0},
    {24000, 27500, 0.75, 0.05},
    {27500, 34000, 0.35, 0},
    {34000, 35500, 0.35, 0.05},
    {35500, 44000, 0.15, 0},
    {44000, 46000, 0.15, 0.01},
    {46000, 74000, 0.10, 0},
    {74000, 78500, 0.10, 0.01},
}};

constexpr std::array<CreditRange, 8> kCreditC = {{
    {24000, 30000, 0.75, 0},
    {30000, 33500, 0.75, 0.05},
    {33500, 40000, 0.35, 0},
    {40000, 41500, 0.35, 0.05},
    {41500, 50000, 0.15, 0},
    {50000, 52000, 0.15, 0.01},
    {52000, 96000, 0.10, 0},
    {96000, 100500, 0.10, 0.01},
}};

struct CtStatus {
    std::int64_t fullExemption;  // annual dollars; 0 when the status has none
    std::int64_t phaseOutStart;  // the exemption is full up to this wage
    std::int64_t lowRateLimit;   // 3 percent up to here, 4.5 percent above
    double lowRateTax;           // the tax at the limit
    std::span<const CreditRange> credit;
};

constexpr CtStatus kStatusA = {12000, 24000, 4500, 135, kCreditA};
constexpr CtStatus kStatusB = {19000, 38000, 7000, 210, kCreditB};
constexpr CtStatus kStatusC = {24000, 48000, 9000, 270, kCreditC};
constexpr CtStatus kStatusD = {0, 0, 4500, 135, {}};

const CtStatus* StatusOf(const std::string& letter) {
    if (letter == "A") return &kStatusA;
    if (letter == "B") return &kStatusB;
    if (letter == "C") return &kStatusC;
    if (letter == "D") return &kStatusD;
    return nullptr;  // "E" (exempt) and anything unrecognised
}

// Multiples of `unit` dollars from `start` that the wage reaches or passes.
std::int64_t MultiplesReached(Money wage, std::int64_t start, std::int64_t unit) {
    return (wage - Money::FromDollars(start)).Raw() / Money::FromDollars(unit).Raw() + 1;
}

// The exemption loses 1000 dollars for every 1000 the wage reaches past the start of
// the phase-out, until nothing is left.
Money PersonalExemption(const CtStatus& s, Money wage) {
    if (s.fullExemption == 0) return Money();
    if (wage <= Money::FromDollars(s.phaseOutStart)) return Money::FromDollars(s.fullExemption);
    const std::int64_t lost = MultiplesReached(wage, s.phaseOutStart, 1000);
    if (lost >= s.fullExemption / 1000) return Money();
    return Money::FromDollars(s.fullExemption - 1000 * lost);
}

double CreditDecimal(const CtStatus& s, Money wage) {
    for (const CreditRange& r : s.credit) {
        if (wage > Money::FromDollars(r.from) && wage <= Money::FromDollars(r.to)) {
            double q = r.decimal;
            if (r.step != 0) {
                for (std::int64_t k = MultiplesReached(wage, r.from, 500); k > 0; --k) q -= r.step;
            }
            return q;
        }
    }
    return 0.0;  // above the last range, or below the first (where no tax is due)
}

}  // namespace

void CalculateConnecticutTax(CalcContext& ctx) {
    const CtStatus* status = StatusOf(ctx.options.CT_FilingStatus);
    if (status == nullptr) {
        ctx.amounts.StateTax = Money();
        return;
    }
    const Money wage = Annualize(ctx, ctx.amounts.Gross);
    ctx.StateTaxable = wage - PersonalExemption(*status, wage);
    if (ctx.StateTaxable <= Money()) {
        ctx.amounts.StateTax = Money();
        return;
    }

    const double taxable = ToDouble(ctx.StateTaxable);
    const double limit = static_cast<double>(status->lowRateLimit);
    const double annualTax = ctx.StateTaxable <= Money::FromDollars(status->lowRateLimit)
                                 ? 0.03 * taxable
                                 : status->lowRateTax + 0.045 * (taxable - limit);
    ctx.amounts.StateTax = ToMoney(annualTax);

    const double q = CreditDecimal(*status, wage);
    ctx.amounts.StateTax = ToMoney(ToDouble(ctx.amounts.StateTax) * (1.0 - q));
    ctx.amounts.StateTax = ToMoney(ToDouble(ctx.amounts.StateTax) / (ctx.setup.PaysWeekly ? 52.0 : 26.0));
}

void RegisterConnecticutFormulas(StateFormulaRegistry& registry) {
    registry.Register("Connecticut", &CalculateConnecticutTax);
}

}  // namespace quillary
