#pragma once
// The set-up record built from what its boxes and choices hold, and the values a set-up
// may take wherever it comes from: the set-up window, the wizard, the tool's JSON and a
// data file all go through these functions, so that a value one of them refuses none of
// the others takes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/setup_record.h"

namespace quillary {

// A count field holds a 16-bit whole number; none of them may be negative.
inline constexpr std::int16_t kMaxSetupCount = 32767;

// The record's values that are typed as text.
enum class SetupValue { Particular, StateName, FederalAllowances, UcRate, OtherDeductionAmount, HourlyRate };

// What is wrong with one of them.
enum class SetupFault {
    NotANumber,    // a numeric field that does not hold a plain number of at least 0
    NotACount,     // a count that is a fraction or beyond kMaxSetupCount
    RateAboveOne,  // a rate written as a percentage ("2.3" for 2.3%): rates are fractions
    OutOfRange,    // a value beyond what its field may hold (an amount, a rate that is no number)
    TooLong,       // a text wider than its field
};

struct SetupProblem {
    SetupValue value;
    SetupFault fault;
    int particular = -1;  // the slot, for a particular

    bool operator==(const SetupProblem&) const = default;
};

// What the set-up's boxes and choices hold, under the record's names. A field left
// empty (nullopt) keeps the record's value; a text is taken as typed.
struct SetupEntries {
    std::array<std::optional<std::string>, 10> Particulars;
    std::optional<bool> WithholdFederal;
    std::optional<bool> SkipSocialSecurity;
    std::optional<bool> AdvanceEic;
    std::optional<std::string> FederalAllowances;
    std::optional<bool> FederalMarried;
    std::optional<bool> FederalSingle;
    std::optional<bool> EicBothFiled;
    std::optional<bool> EicSingleOrOneFiled;
    std::optional<std::string> StateName;
    std::optional<bool> WithholdState;
    std::optional<std::string> UcRate;
    std::optional<std::string> OtherDeductionAmount;
    std::optional<bool> PaysWeekly;
    std::optional<bool> PaysBiweekly;
    std::optional<std::string> HourlyRate;
    std::optional<bool> CashOption;
};

struct SetupBuild {
    SetupRecord record;
    std::vector<SetupProblem> problems;  // in the record's order; empty when every entry was taken
};

// The record `from` with the entries applied, and what is wrong with them:
// - a particular keeps its text without trailing blanks, cut to kParticularWidth
//   characters (a longer one is listed);
// - the state name loses its blanks at both ends and is cut to kStateNameWidth
//   characters ("District of Columbia" becomes "District of Col"); Idaho withholds its
//   income tax whatever the agreement says;
// - a numeric field takes the leading number of its text (0 when there is none; a count
//   rounded half to even) when the field can hold it: the allowances 0 to
//   kMaxSetupCount, the UC rate a fraction from 0 to 1, the amounts 0 to kAmountLimit;
//   a value it cannot hold leaves the field as `from` has it. A text that is not empty
//   and not a plain number of at least 0 within those ranges is listed.
// A caller that must not guess (the tool) refuses the entries when anything is listed;
// a window names the first listed field that lies on the page being left.
SetupBuild BuildSetupRecord(const SetupRecord& from, const SetupEntries& entries);

// The entries that show the record: every field set, the particulars without their
// blanks, a count as a whole number, rates and amounts in their shortest decimal form
// ("0", "0.023", "12.5"). Built back unchanged, they give the record.
SetupEntries SetupEntriesOf(const SetupRecord& record);

// The first value of a record, however it was made (read from a file), that a set-up
// cannot hold; nullopt when every value is one the builder could have made.
std::optional<SetupProblem> CheckSetupValues(const SetupRecord& record);

// The fault of one numeric text under the rules above; nullopt when it is taken.
std::optional<SetupFault> NumericEntryFault(SetupValue value, std::string_view text);

// A text a numeric box may hold: empty or blank, or a plain number of at least 0.
bool IsPlainPositiveNumber(std::string_view text);
// A text a count box may hold: empty or blank, or digits standing for 0 to kMaxSetupCount.
bool IsCountText(std::string_view text);
// A rate typed as a percentage: its leading number is above 1.
bool IsRateAboveOne(std::string_view text);

// The record's name of the value ("FederalAllowances", "Particulars[5]").
std::string SetupValueName(const SetupProblem& problem);
// One sentence saying what the value must be, for a caller that shows no message of its
// own (the tool; the reason of a refused data file).
std::string DescribeSetupProblem(const SetupProblem& problem);

}  // namespace quillary
