/*
 * Turns the texts and choices of a set-up into a record, turns a record back into texts, and
 * judges whether values fit their fields. BuildSetupRecord reads each numeric text twice:
 * strictly, through NumericEntryFault, to list what is wrong, and leniently, through
 * ForEachNumericEntry, to fill the field with what can be used. CheckSetupValues applies matching
 * limits to a finished record, where no typed text is left to judge. The last two functions turn a
 * listed problem into words. Nothing is kept between calls, so the result depends on the arguments
 * alone.
 */
#include "core/setup_entries.h"

#include <cmath>

#include "core/convert.h"
#include "core/format.h"
#include "core/money.h"

namespace quillary {

namespace {

// Characters, not bytes: the record stores one byte per character.
std::size_t CharacterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8) {
        // UTF-8 continuation bytes have the form 10xxxxxx; every other byte starts a character and
        // is counted, so "é" (two bytes) adds one.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::string CutToCharacters(std::string_view utf8, std::size_t width) {
    std::size_t n = 0, i = 0;
    for (; i < utf8.size(); ++i) {
        // The cut falls on the first byte of character width + 1, so the last character kept
        // retains its continuation bytes. With width 1, "éa" stops at byte 2 and gives "é", not
        // half of it.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && n++ == width) break;
    }
    return std::string(utf8.substr(0, i));
}

std::string WithoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

bool IsBlankText(std::string_view text) { return TrimBlanks(text).empty(); }

// The amount a box's text stands for: exact when it is a plain number, else its leading
// number.
Money LenientMoney(std::string_view text) {
    // The strict reading comes first so that a plain amount does not pass through a double on its
    // way to Money.
    if (auto exact = TryStrictMoney(text)) return *exact;
    return ToMoney(LeadingNumber(text));
}

// Zero is an amount. The builder and CheckSetupValues share this test, so they agree on what an
// amount field may hold.
bool IsAmount(Money m) { return !m.IsNegative() && IsWithinLimit(m, kAmountLimit); }

// Each numeric entry with the field it fills: the leading number of the text is taken
// when the field can hold it.
template <class Visit>
void ForEachNumericEntry(const SetupEntries& entries, SetupRecord& record, Visit visit) {
    // Each visit receives the value's identity, its entry and a function that stores the text. The
    // visitor decides whether to call that function, which must happen while entries and record
    // are still alive.
    visit(SetupValue::FederalAllowances, entries.FederalAllowances, [&](std::string_view text) {
        const double whole = std::nearbyint(LeadingNumber(text));  // halves to the even neighbour
        // The range is tested after rounding and before the narrowing cast: 2.5 becomes 2, 32767.4
        // becomes 32767 and is taken, 32768 is not. The negated form also turns away a NaN, for
        // which both comparisons are false.
        if (!(whole >= 0 && whole <= kMaxSetupCount)) return;
        record.FederalAllowances = static_cast<std::int16_t>(whole);
    });
    visit(SetupValue::UcRate, entries.UcRate, [&](std::string_view text) {
        const double rate = LeadingNumber(text);
        // A rate outside the range leaves the field alone; it is not clamped. "2.3" does not
        // become 1.
        if (rate >= 0 && rate <= 1.0) record.UcRate = rate;
    });
    visit(SetupValue::OtherDeductionAmount, entries.OtherDeductionAmount, [&](std::string_view text) {
        if (const Money m = LenientMoney(text); IsAmount(m)) record.OtherDeductionAmount = m;
    });
    visit(SetupValue::HourlyRate, entries.HourlyRate, [&](std::string_view text) {
        if (const Money m = LenientMoney(text); IsAmount(m)) record.HourlyRate = m;
    });
}

}  // namespace

bool IsPlainPositiveNumber(std::string_view text) {
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty()) return true;
    const auto value = TryStrictNumber(trimmed);
    // The sign is tested on the text as well as the value, because "-0" compares equal to 0 and
    // would pass the numeric test.
    return value && *value >= 0 && trimmed.front() != '-' && trimmed.front() != '+';
}

bool IsCountText(std::string_view text) {
    const std::string_view trimmed = TrimBlanks(text);
    std::int32_t value = 0;
    for (char c : trimmed) {
        if (c < '0' || c > '9') return false;
        // Leading zeros may make the text long; its value must still fit.
        value = value * 10 + (c - '0');
        if (value > kMaxSetupCount) return false;
    }
    return true;
}

bool IsRateAboveOne(std::string_view text) { return LeadingNumber(text) > 1.0; }

std::optional<SetupFault> NumericEntryFault(SetupValue value, std::string_view text) {
    // A blank text is no fault, yet it is not the same as an absent entry: the builder still reads
    // it, as 0, while nullopt keeps the old value.
    if (IsBlankText(text)) return std::nullopt;
    // The general test runs first, so the cases below see only unsigned plain numbers: "-1" is
    // NotANumber for every numeric field, while "2.5" allowances get as far as NotACount.
    if (!IsPlainPositiveNumber(text)) return SetupFault::NotANumber;
    switch (value) {
        case SetupValue::FederalAllowances:
            if (!IsCountText(text)) return SetupFault::NotACount;
            break;
        case SetupValue::UcRate:
            if (IsRateAboveOne(text)) return SetupFault::RateAboveOne;
            break;
        case SetupValue::OtherDeductionAmount:
        case SetupValue::HourlyRate: {
            const auto amount = TryStrictMoney(text);
            // Only the upper limit needs testing here, since negative texts were turned away
            // above.
            if (!amount || !IsWithinLimit(*amount, kAmountLimit)) return SetupFault::OutOfRange;
            break;
        }
        case SetupValue::Particular:
        case SetupValue::StateName: break;
    }
    return std::nullopt;
}

SetupBuild BuildSetupRecord(const SetupRecord& from, const SetupEntries& entries) {
    // Starting from a copy carries over what no entry can name: RecordTag, SpareText and
    // EntryCount.
    SetupBuild build{from, {}};
    SetupRecord& r = build.record;
    for (std::size_t slot = 0; slot < r.Particulars.size(); ++slot) {
        if (!entries.Particulars[slot]) continue;
        const std::string text = WithoutTrailingBlanks(*entries.Particulars[slot]);
        // The width is checked after the trailing blanks are gone, so 45 characters followed by
        // blanks are not listed as too long.
        if (CharacterCount(text) > kParticularWidth) {
            build.problems.push_back({SetupValue::Particular, SetupFault::TooLong, static_cast<int>(slot)});
        }
        // Trimmed again because the cut can itself leave a blank at the end, when character 45 is
        // a space between two words.
        r.Particulars[slot] = WithoutTrailingBlanks(CutToCharacters(text, kParticularWidth));
    }
    auto flag = [](const std::optional<bool>& entry, bool& field) {
        if (entry) field = *entry;
    };
    flag(entries.WithholdFederal, r.WithholdFederal);
    flag(entries.SkipSocialSecurity, r.SkipSocialSecurity);
    flag(entries.AdvanceEic, r.AdvanceEic);
    flag(entries.FederalMarried, r.FederalMarried);
    flag(entries.FederalSingle, r.FederalSingle);
    flag(entries.EicBothFiled, r.EicBothFiled);
    flag(entries.EicSingleOrOneFiled, r.EicSingleOrOneFiled);
    // The Idaho rule at the end must stay after this choice to override it. It looks at the
    // record's state name, so it also holds when the entries leave the name out.
    flag(entries.WithholdState, r.WithholdState);
    flag(entries.PaysWeekly, r.PaysWeekly);
    flag(entries.PaysBiweekly, r.PaysBiweekly);
    flag(entries.CashOption, r.CashOption);
    // Unlike a particular, a state name that is too long is cut without being listed.
    if (entries.StateName) r.StateName = CutToCharacters(TrimBlanks(*entries.StateName), kStateNameWidth);
    ForEachNumericEntry(entries, r, [&](SetupValue value, const std::optional<std::string>& entry, auto take) {
        if (!entry) return;
        // Listing a fault does not stop the text from being taken. Allowances of "2.5" are listed
        // as NotACount and stored as 2; a rate of "2.3" is listed as RateAboveOne and the old rate
        // stays, because the storing function refuses it.
        if (const auto fault = NumericEntryFault(value, *entry)) build.problems.push_back({value, *fault});
        take(*entry);
    });
    // Idaho requires the employer to withhold its income tax.
    if (TrimBlanks(r.StateName) == "Idaho") r.WithholdState = true;
    return build;
}

// Sets every optional, so building from the result overwrites all these fields whatever record it
// starts from. RecordTag, SpareText and EntryCount have no entry and come from that starting
// record.
SetupEntries SetupEntriesOf(const SetupRecord& r) {
    SetupEntries e;
    for (std::size_t slot = 0; slot < r.Particulars.size(); ++slot) {
        e.Particulars[slot] = std::string(TrimBlanks(r.Particulars[slot]));
    }
    e.WithholdFederal = r.WithholdFederal;
    e.SkipSocialSecurity = r.SkipSocialSecurity;
    e.AdvanceEic = r.AdvanceEic;
    e.FederalAllowances = std::to_string(r.FederalAllowances);
    e.FederalMarried = r.FederalMarried;
    e.FederalSingle = r.FederalSingle;
    e.EicBothFiled = r.EicBothFiled;
    e.EicSingleOrOneFiled = r.EicSingleOrOneFiled;
    e.StateName = std::string(TrimBlanks(r.StateName));
    e.WithholdState = r.WithholdState;
    e.UcRate = ShortestDecimal(r.UcRate);
    e.OtherDeductionAmount = ShortestDecimal(ToDouble(r.OtherDeductionAmount));
    e.PaysWeekly = r.PaysWeekly;
    e.PaysBiweekly = r.PaysBiweekly;
    e.HourlyRate = ShortestDecimal(ToDouble(r.HourlyRate));
    e.CashOption = r.CashOption;
    return e;
}

std::optional<SetupProblem> CheckSetupValues(const SetupRecord& r) {
    for (std::size_t slot = 0; slot < r.Particulars.size(); ++slot) {
        if (CharacterCount(r.Particulars[slot]) > kParticularWidth) {
            return SetupProblem{SetupValue::Particular, SetupFault::TooLong, static_cast<int>(slot)};
        }
    }
    if (CharacterCount(r.StateName) > kStateNameWidth) return SetupProblem{SetupValue::StateName, SetupFault::TooLong};
    // Only the lower bound is tested: the field is a 16-bit integer and cannot exceed
    // kMaxSetupCount.
    if (r.FederalAllowances < 0) return SetupProblem{SetupValue::FederalAllowances, SetupFault::NotACount};
    // The finite test is needed because a NaN would slip through both comparisons. It also reports
    // an infinite rate as OutOfRange, not as a percentage typed by mistake.
    if (!std::isfinite(r.UcRate) || r.UcRate < 0) return SetupProblem{SetupValue::UcRate, SetupFault::OutOfRange};
    if (r.UcRate > 1.0) return SetupProblem{SetupValue::UcRate, SetupFault::RateAboveOne};
    if (!IsAmount(r.OtherDeductionAmount)) return SetupProblem{SetupValue::OtherDeductionAmount, SetupFault::OutOfRange};
    if (!IsAmount(r.HourlyRate)) return SetupProblem{SetupValue::HourlyRate, SetupFault::OutOfRange};
    return std::nullopt;
}

std::string SetupValueName(const SetupProblem& problem) {
    switch (problem.value) {
        case SetupValue::Particular: return "Particulars[" + std::to_string(problem.particular) + "]";
        case SetupValue::StateName: return "StateName";
        case SetupValue::FederalAllowances: return "FederalAllowances";
        case SetupValue::UcRate: return "UcRate";
        case SetupValue::OtherDeductionAmount: return "OtherDeductionAmount";
        case SetupValue::HourlyRate: return "HourlyRate";
    }
    // Reached only by a value outside the enumerators. Without a default label, compiler switch
    // warnings can point out a newly added one.
    return {};
}

std::string DescribeSetupProblem(const SetupProblem& problem) {
    const std::string name = SetupValueName(problem);
    // The sentence depends on the value alone, not on problem.fault: it states the whole rule for
    // the field, so one wording serves each fault the field can have.
    switch (problem.value) {
        case SetupValue::Particular:
            return name + " holds more than " + std::to_string(kParticularWidth) + " characters";
        case SetupValue::StateName:
            return name + " holds more than " + std::to_string(kStateNameWidth) + " characters";
        case SetupValue::FederalAllowances:
            return name + " must be a whole number from 0 to " + std::to_string(kMaxSetupCount);
        case SetupValue::UcRate:
            return name + " must be a fraction from 0 to 1 (.023 for 2.3%)";
        case SetupValue::OtherDeductionAmount:
        case SetupValue::HourlyRate:
            // Raw() counts ten-thousandths, so the division gives whole units and drops any
            // fraction of the limit.
            return name + " must be an amount from 0 to " + std::to_string(kAmountLimit.Raw() / 10000);
    }
    return name;
}

}  // namespace quillary
