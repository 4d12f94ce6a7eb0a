/*
 * Checks a payment typed by hand and posts it as one register row. The date, amounts and hours are
 * checked before the payroll changes, and a failed check tells the user why and returns a refusal.
 * After that the entry count goes up, the year check may still refuse, and the typed values fill
 * the payroll's current period, from which the row is posted and both files are saved.
 */
#include "payroll/manual_entry.h"

#include "core/convert.h"
#include "core/dates.h"
#include "core/error_report.h"
#include "payroll/payroll.h"

namespace quillary {

namespace {

void Tell(Prompt& prompt, Question notice) { prompt.Ask({notice}); }

// Blank text counts as zero, while nullopt means not a number or negative: "" gives 0 and "-5"
// gives nullopt.
std::optional<Money> EntryMoney(std::string_view text) {
    if (TrimBlanks(text).empty()) return Money();
    auto m = TryStrictMoney(text);
    if (!m || m->IsNegative()) return std::nullopt;
    return m;
}

}  // namespace

bool IsAcceptableEntryDate(std::string_view text) {
    if (TrimBlanks(text).empty()) return true;
    // The month rule is applied on top of ParseDate: "13/01/98" fails because 13 is above 12,
    // whatever ParseDate makes of it.
    return ParseDate(text).has_value() && LeadingNumber(text.substr(0, 2)) <= 12;
}

bool IsAcceptableEntryNumber(std::string_view text) { return EntryMoney(text).has_value(); }

ManualResult PostManualEntry(Payroll& p, const ManualEntry& e, Prompt& prompt) {
    if (TrimBlanks(e.date).empty()) {
        Tell(prompt, Question::ManualNoDate);
        return ManualResult::Refusal({ManualStop::NoDate});
    }
    const auto date = ParseDate(e.date);
    if (!date || !IsAcceptableEntryDate(e.date)) {
        Tell(prompt, Question::InvalidDate);
        return ManualResult::Refusal({ManualStop::InvalidDate});
    }
    bool anyNumber = false;
    // Only the ten grid amounts count; hours or a second local amount alone are refused. A typed
    // "0" does count.
    for (const auto& a : e.amounts) anyNumber = anyNumber || !TrimBlanks(a).empty();
    if (!anyNumber) {
        Tell(prompt, Question::ManualNoNumbers);
        return ManualResult::Refusal({ManualStop::NoNumbers});
    }
    // A text that is not a number would otherwise be posted as a silent 0: every field
    // is checked before anything changes.
    std::array<Money, kManualAmountFields> values{};
    for (int f = 0; f < kManualAmountFields; ++f) {
        auto m = EntryMoney(e.amounts[static_cast<std::size_t>(f)]);
        if (!m) {
            Tell(prompt, Question::NumbersOnly);
            return ManualResult::Refusal({ManualStop::NotANumber, f});
        }
        values[static_cast<std::size_t>(f)] = *m;
    }
    const auto secondLocal = EntryMoney(e.secondLocal);
    if (!secondLocal) {
        Tell(prompt, Question::NumbersOnly);
        // The second local column has no field number of its own, so the local field is reported.
        return ManualResult::Refusal({ManualStop::NotANumber, kManualLocal});
    }
    float hours[2] = {0.0f, 0.0f};
    const std::string* hoursText[2] = {&e.regularHours, &e.overtimeHours};
    for (int h = 0; h < 2; ++h) {
        if (TrimBlanks(*hoursText[h]).empty()) continue;
        auto d = TryStrictNumber(*hoursText[h]);
        if (!d || *d < 0) {
            Tell(prompt, Question::NumbersOnly);
            // h is 0 or 1, so this names field 10 (regular) or 11 (overtime).
            return ManualResult::Refusal({ManualStop::NotANumber, kManualRegularHours + h});
        }
        hours[h] = static_cast<float>(*d);
    }

    const std::string periodText = FormatDateLong(*date);
    Payroll::ChangeBatch batch(p);
    ++p.setup.EntryCount;
    p.payPeriodText = periodText;
    // The count already includes this entry, so the first payment, with count 1, skips the year
    // check.
    if (p.setup.EntryCount > 1 && !p.CheckTransactionYear(prompt)) {
        p.payPeriodText.clear();
        return ManualResult::Refusal({ManualStop::OtherYear});
    }

    PayPeriodAmounts& a = p.amounts;
    // Clearing first keeps amounts of an earlier calculation out of the row.
    a = PayPeriodAmounts{};
    a.Gross = values[kManualGross];
    a.SocialSecurity = values[kManualSocialSecurity];
    a.Medicare = values[kManualMedicare];
    a.FederalTax = values[kManualFederal];
    a.StateTax = values[kManualState];
    a.LocalTax = values[kManualLocal];
    a.Local1Tax = *secondLocal;
    a.UcTax = values[kManualUc];
    a.EicPayment = values[kManualEic];
    a.OtherDeduction = values[kManualOther];
    a.NetPay = values[kManualNet];
    p.paymentKind = kManualEntry;
    p.reg.RegularHours = hours[0];
    p.reg.OvertimeHours = hours[1];
    p.checkDateText = FormatDateLong(Today());

    PaymentEntry posted;
    posted.payPeriod = periodText;
    posted.checkNumber = e.choosePayment ? e.choosePayment() : e.checkNumber;
    posted.checkDate = p.checkDateText;
    posted.cash = false;
    JournalCauseScope cause(p, {"manual"});
    p.Changed(PayrollChange::Register);
    p.PostCurrentRow(posted, hours[0], hours[1]);
    const CommandResult saved = p.SavedChange(p.SaveDataFilesReporting(prompt));
    // The period amounts are reset even when the save failed; only the notice below depends on it.
    p.ResetPeriodAmounts();
    if (saved) Tell(prompt, Question::ManualPosted);
    return saved;
}

}  // namespace quillary
