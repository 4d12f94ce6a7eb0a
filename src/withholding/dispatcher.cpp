/*
 * Maps a state name to its withholding formula and runs that formula for the period. The registry
 * is a fixed hash table filled by the Register...Formulas functions on first use and then only
 * read. CalculateStateTax clears the amounts, looks the name up, calls the formula and raises
 * negative results to zero. The short formulas at the end need no schedule; Arizona, North Dakota
 * and Vermont take a share of FederalTax, so the federal tax must be worked out first.
 */
#include "withholding/dispatcher.h"

#include "withholding/state_groups.h"

namespace quillary {

// Mixes the length with the first, middle and last characters. "Iowa" gives 4*37 + 73*7 + 119*3 +
// 97 = 1113, which is slot 89 of 256. An empty name returns early because it has no characters to
// index.
std::size_t StateFormulaRegistry::Slot(std::string_view name) {
    if (name.empty()) return 0;
    const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(name[i])); };
    return (name.size() * 37 + at(0) * 7 + at(name.size() / 2) * 3 + at(name.size() - 1)) % kSlots;
}

// Probes forward from the hashed slot, wrapping at the end, until it meets the same name or a free
// slot. A null formula marks a free slot, so the formula passed in must not be null. Entries hold
// a view of the name, so its characters must outlive the registry.
void StateFormulaRegistry::Register(std::string_view stateName, StateFormula formula) {
    for (std::size_t i = Slot(stateName);; i = (i + 1) % kSlots) {
        Entry& e = entries_[i];
        if (e.formula != nullptr && e.name == stateName) {
            e.formula = formula;
            return;
        }
        if (e.formula == nullptr) {
            // Kept below the table's size so that every probe ends at an empty slot.
            if (size_ + 1 >= kSlots) return;
            e = {stateName, formula};
            ++size_;
            return;
        }
    }
}

// Must follow the same probe order as Register. A free slot ends the search, which works because
// entries are never removed; emptying one would hide names stored beyond it.
StateFormula StateFormulaRegistry::Find(std::string_view stateName) const {
    for (std::size_t i = Slot(stateName);; i = (i + 1) % kSlots) {
        const Entry& e = entries_[i];
        if (e.formula == nullptr) return nullptr;
        if (e.name == stateName) return e.formula;
    }
}

// The static is built on the first call, and C++ makes that initialization run once even with
// several threads. If two groups register the same name, the later call wins.
const StateFormulaRegistry& StandardStateFormulas() {
    static const StateFormulaRegistry registry = [] {
        StateFormulaRegistry r;
        RegisterInlineFormulas(r);
        RegisterCaliforniaFormulas(r);
        RegisterMarylandFormulas(r);
        RegisterAlabamaArkansasColoradoFormulas(r);
        RegisterDcDelawareGeorgiaHawaiiFormulas(r);
        RegisterIowaIdahoIllinoisIndianaFormulas(r);
        RegisterKansasToMichiganFormulas(r);
        RegisterConnecticutFormulas(r);
        RegisterNewYorkFormulas(r);
        RegisterPennsylvaniaFormulas(r);
        RegisterNewJerseyFormulas(r);
        RegisterNcOhioOklahomaFormulas(r);
        RegisterMinnesotaToNewMexicoFormulas(r);
        RegisterOregonRiScUtahFormulas(r);
        RegisterVirginiaWisconsinWestVirginiaFormulas(r);
        return r;
    }();
    return registry;
}

void CalculateStateTax(CalcContext& ctx) { CalculateStateTax(ctx, StandardStateFormulas()); }

void CalculateStateTax(CalcContext& ctx, const StateFormulaRegistry& registry) {
    const std::string_view name = ctx.StateName();
    auto& a = ctx.amounts;
    if (!ctx.setup.WithholdState) {
        a.StateTax = Money();
        // Montana's own per-period amount is due even without a withholding agreement;
        // its formula knows to compute no state tax on this path.
        if (name == "Montana") {
            if (StateFormula f = registry.Find(name)) f(ctx);
        }
    } else {
        // Formulas may return without writing StateTax, as Georgia does without a filing status,
        // and an unknown name runs no formula. Clearing first makes these cases zero instead of
        // the previous result.
        a.LocalTax = Money();
        a.StateTax = Money();
        ctx.StateTaxable = Money();
        if (StateFormula f = registry.Find(name)) f(ctx);
    }
    // A formula allowed to go below zero would otherwise pay the employee the
    // state's money: a negative withholding is withheld as zero.
    if (a.StateTax.IsNegative()) a.StateTax = Money();
    // Indiana's county tax goes negative when the exemptions exceed the gross, and this is where
    // it becomes zero.
    if (a.LocalTax.IsNegative()) a.LocalTax = Money();
    if (a.Local1Tax.IsNegative()) a.Local1Tax = Money();
}

namespace {

void NoStateTax(CalcContext& ctx) { ctx.amounts.StateTax = Money(); }

void CalculateArizonaTax(CalcContext& ctx) {
    const Money rate = ToMoney(static_cast<double>(ctx.options.AZ_TaxRate));
    ctx.amounts.StateTax = ctx.amounts.FederalTax * rate;
}

void CalculateNorthDakotaTax(CalcContext& ctx) {
    ctx.amounts.StateTax = ToMoney(ToDouble(ctx.amounts.FederalTax) * 0.14);
}

void CalculateVermontTax(CalcContext& ctx) {
    ctx.amounts.StateTax = ToMoney(ToDouble(ctx.amounts.FederalTax) * 0.25);
}

// Withholds 3.4 percent of the gross less exemptions: 540 less 40 gives 17.00. The exemption
// product is formed in single precision, as in CalculateIndianaCountyTax, so both parts subtract
// the same amount.
void CalculateIndianaTax(CalcContext& ctx) {
    const float perPeriod = ctx.setup.PaysWeekly ? kIndianaExemptionWeekly : kIndianaExemptionBiweekly;
    const float exemptions = static_cast<float>(ctx.options.IN_Exemptions) * perPeriod;
    const Money exemptionAmount = ToMoney(static_cast<double>(exemptions));
    ctx.amounts.StateTax = ToMoney(0.034 * ToDouble(ctx.amounts.Gross - exemptionAmount));
    CalculateIndianaCountyTax(ctx);
}

}  // namespace

void RegisterInlineFormulas(StateFormulaRegistry& r) {
    for (std::string_view name : {"Alaska", "Florida", "Nevada", "New Hampshire", "South Dakota", "Tennessee",
                                  "Texas", "Washington", "Wyoming"}) {
        r.Register(name, NoStateTax);
    }
    r.Register("Arizona", CalculateArizonaTax);
    r.Register("North Dakota", CalculateNorthDakotaTax);
    r.Register("Vermont", CalculateVermontTax);
    r.Register("Indiana", CalculateIndianaTax);
}

}  // namespace quillary
