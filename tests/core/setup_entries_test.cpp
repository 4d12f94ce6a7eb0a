// The set-up record built from typed fields, and the values a set-up may hold wherever
// it is read: what each window, the tool and a data file are held to.
#include <gtest/gtest.h>

#include <limits>

#include "core/data_files.h"
#include "core/error.h"
#include "core/money.h"
#include "core/setup_entries.h"

namespace quillary {
namespace {

// Overlays typed texts on a base record, usually Household, and compares the record and the
// problems that come out. An entry a test leaves unset keeps the base value, so each test sets
// only the fields it is about. The range check is met from two sides: whatever the build takes
// from a text must pass CheckSetupValues, and a record spoiled by hand must fail it and be refused
// again on decoding. Every test makes its own records, so none depends on another having run.
SetupRecord Household() {
    SetupRecord r;
    r.Particulars[kEmployeeName] = "Chris Nanny";
    r.StateName = "Texas";
    r.FederalAllowances = 2;
    r.UcRate = 0.01;
    r.HourlyRate = Money::FromCents(1000);
    r.PaysWeekly = true;
    return r;
}

// Each numeric field takes the leading number of its text when the field can hold it,
// and lists every text that is not a plain number within the field's range.
TEST(SetupEntries, NumericFieldsTakeWhatTheyCanHoldAndNameTheRest) {
    // Works as a marker because no field here accepts a negative number, so no row can need -1 as
    // a value really taken.
    constexpr double kKept = -1;  // the field keeps the record's value
    // A fault does not settle what is stored, so taken is given separately. "8.5 an hour" is
    // reported as NotANumber yet stores 8.5, while a rate of 2.3 is reported and leaves the base
    // record's 0.01.
    struct Case {
        SetupValue value;
        const char* text;
        std::optional<SetupFault> fault;
        double taken;
    } cases[] = {
        {SetupValue::FederalAllowances, "3", std::nullopt, 3},
        {SetupValue::FederalAllowances, " 007 ", std::nullopt, 7},
        {SetupValue::FederalAllowances, "", std::nullopt, 0},  // empty: none
        {SetupValue::FederalAllowances, "32767", std::nullopt, 32767},
        {SetupValue::FederalAllowances, "32768", SetupFault::NotACount, kKept},
        {SetupValue::FederalAllowances, "3.5", SetupFault::NotACount, 4},  // halves to the even neighbour
        {SetupValue::FederalAllowances, "-32768", SetupFault::NotANumber, kKept},
        {SetupValue::FederalAllowances, "-1", SetupFault::NotANumber, kKept},
        {SetupValue::FederalAllowances, "two", SetupFault::NotANumber, 0},
        {SetupValue::UcRate, ".023", std::nullopt, 0.023},
        {SetupValue::UcRate, "1", std::nullopt, 1},
        {SetupValue::UcRate, "2.3", SetupFault::RateAboveOne, kKept},
        {SetupValue::UcRate, "-0.01", SetupFault::NotANumber, kKept},
        {SetupValue::UcRate, "1e308", SetupFault::NotANumber, 1},  // its leading number
        {SetupValue::HourlyRate, "12.50", std::nullopt, 12.5},
        {SetupValue::HourlyRate, "8.5 an hour", SetupFault::NotANumber, 8.5},
        {SetupValue::HourlyRate, "10000000000", std::nullopt, 1e10},
        {SetupValue::HourlyRate, "10000000000.01", SetupFault::OutOfRange, kKept},
        {SetupValue::HourlyRate, "-5", SetupFault::NotANumber, kKept},
        {SetupValue::HourlyRate, "$5", SetupFault::NotANumber, 0},
        {SetupValue::OtherDeductionAmount, "1.2.3", SetupFault::NotANumber, 1.2},
        {SetupValue::OtherDeductionAmount, "99999999999999999999999", SetupFault::OutOfRange, kKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SetupValueName({c.value, SetupFault::NotANumber})) + " \"" + c.text + "\"");
        EXPECT_EQ(NumericEntryFault(c.value, c.text), c.fault);
        SetupEntries entries;
        SetupRecord expected = Household();
        switch (c.value) {
            case SetupValue::FederalAllowances:
                entries.FederalAllowances = c.text;
                // taken is already the rounded count, 4 for "3.5", so the cast drops no fraction.
                if (c.taken != kKept) expected.FederalAllowances = static_cast<std::int16_t>(c.taken);
                break;
            case SetupValue::UcRate:
                entries.UcRate = c.text;
                if (c.taken != kKept) expected.UcRate = c.taken;
                break;
            case SetupValue::HourlyRate:
                entries.HourlyRate = c.text;
                if (c.taken != kKept) expected.HourlyRate = ToMoney(c.taken);
                break;
            case SetupValue::OtherDeductionAmount:
                entries.OtherDeductionAmount = c.text;
                if (c.taken != kKept) expected.OtherDeductionAmount = ToMoney(c.taken);
                break;
            default: break;
        }
        const SetupBuild build = BuildSetupRecord(Household(), entries);
        // Whole records are compared, so a text that also changed a neighbouring field would fail
        // its row.
        EXPECT_EQ(build.record, expected);
        EXPECT_EQ(CheckSetupValues(build.record), std::nullopt);  // nothing taken is out of range
        if (c.fault) {
            ASSERT_EQ(build.problems.size(), 1u);
            EXPECT_EQ(build.problems[0], (SetupProblem{c.value, *c.fault}));
        } else {
            EXPECT_TRUE(build.problems.empty());
        }
    }
}

TEST(SetupEntries, TakenValuesAreThoseTyped) {
    SetupEntries entries;
    entries.FederalAllowances = "";
    entries.UcRate = ".023";
    entries.HourlyRate = "7.3333";
    entries.OtherDeductionAmount = " 12.5 ";
    const SetupRecord r = BuildSetupRecord(Household(), entries).record;
    // An entry set to empty text gives 0 and not Household's 2; only an unset entry keeps the base
    // value.
    EXPECT_EQ(r.FederalAllowances, 0);
    EXPECT_DOUBLE_EQ(r.UcRate, 0.023);
    // Money counts ten-thousandths, so 7.3333 is held exactly as 73333 and not rounded to cents.
    EXPECT_EQ(r.HourlyRate.Raw(), 73333);
    EXPECT_EQ(r.OtherDeductionAmount, Money::FromCents(1250));
}

TEST(SetupEntries, TextsKeepToTheirFieldsWidths) {
    SetupEntries entries;
    entries.Particulars[kEmployeeName] = std::string(45, 'x') + "   ";  // trailing blanks do not count
    entries.Particulars[kEmployeeStreet] = std::string(44, 'x') + "\xc3\xa9";  // 45 characters, 46 bytes
    entries.Particulars[kEmployerName] = std::string(46, 'x');
    entries.StateName = "  District of Columbia ";
    const SetupBuild build = BuildSetupRecord(Household(), entries);
    EXPECT_EQ(build.record.Particulars[kEmployeeName], std::string(45, 'x'));
    // Width counts characters, not bytes: a cut after 45 bytes would keep only the first half of
    // the two-byte last character.
    EXPECT_EQ(build.record.Particulars[kEmployeeStreet], *entries.Particulars[kEmployeeStreet]);
    EXPECT_EQ(build.record.Particulars[kEmployerName], std::string(45, 'x'));  // cut, and named
    ASSERT_EQ(build.problems.size(), 1u);
    EXPECT_EQ(build.problems[0], (SetupProblem{SetupValue::Particular, SetupFault::TooLong, kEmployerName}));
    // The description names a particular by its index, so this text also relies on kEmployerName
    // being 0.
    EXPECT_EQ(DescribeSetupProblem(build.problems[0]), "Particulars[0] holds more than 45 characters");
    // The leading blanks go before the cut to 15 characters. The lost end of the state name is not
    // listed as a problem: the one checked above is the only one.
    EXPECT_EQ(build.record.StateName, "District of Col");
}

TEST(SetupEntries, IdahoWithholdsWhateverTheAgreement) {
    SetupEntries entries;
    entries.WithholdState = false;
    entries.StateName = "Idaho";
    // The base record says Texas, so it is the state in the entries that decides. It overrides the
    // false typed beside it, and the same entries with Iowa keep that false.
    EXPECT_TRUE(BuildSetupRecord(Household(), entries).record.WithholdState);
    entries.StateName = "Iowa";
    EXPECT_FALSE(BuildSetupRecord(Household(), entries).record.WithholdState);
}

TEST(SetupEntries, ARecordShownAndBuiltBackIsTheSame) {
    SetupRecord r = Household();
    r.Particulars[kEmployerName] = "Pat Employer";
    r.WithholdFederal = r.AdvanceEic = r.EicBothFiled = r.FederalMarried = true;
    r.OtherDeductionAmount = Money::FromCents(1250);
    r.UcRate = 0.023;
    // Built onto an empty record and not onto r, because a field that SetupEntriesOf left out
    // would otherwise be filled from r and go unnoticed.
    EXPECT_EQ(BuildSetupRecord(SetupRecord{}, SetupEntriesOf(r)).record, r);
    EXPECT_EQ(*SetupEntriesOf(r).UcRate, "0.023");
    EXPECT_EQ(*SetupEntriesOf(r).HourlyRate, "10");
}

// A record read from a file holds any bit pattern: what no set-up could hold refuses the
// pair as damaged, with what is wrong.
TEST(SetupEntries, ADataFileHoldingAnImpossibleSetupIsRefused) {
    // Each row spoils one field of a good record, and reason is a part of the message to look for.
    // The NaN row differs in kind: NaN compares false with both limits, so a test for below 0 or
    // above 1 would let it through.
    struct Case {
        const char* what;
        void (*spoil)(SetupRecord&);
        const char* reason;
    } cases[] = {
        {"negative allowances", [](SetupRecord& r) { r.FederalAllowances = -32768; },
         "FederalAllowances must be a whole number from 0 to 32767"},
        {"allowances of -1", [](SetupRecord& r) { r.FederalAllowances = -1; }, "FederalAllowances"},
        {"a percentage for a rate", [](SetupRecord& r) { r.UcRate = 2.3; }, "UcRate must be a fraction"},
        {"a negative rate", [](SetupRecord& r) { r.UcRate = -0.5; }, "UcRate"},
        {"a rate that is no number", [](SetupRecord& r) { r.UcRate = std::numeric_limits<double>::quiet_NaN(); },
         "UcRate"},
        {"a negative hourly rate", [](SetupRecord& r) { r.HourlyRate = -Money::FromCents(1); }, "HourlyRate"},
        {"a huge deduction", [](SetupRecord& r) { r.OtherDeductionAmount = kAmountLimit + Money::FromCents(1); },
         "OtherDeductionAmount must be an amount from 0 to 10000000000"},
    };
    // The unspoiled record must decode, or the refusals below would prove nothing about the
    // spoiled field.
    EXPECT_NO_THROW(DecodeSetupRecord(EncodeSetupRecord(Household())));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupRecord r = Household();
        c.spoil(r);
        ASSERT_TRUE(CheckSetupValues(r).has_value());
        try {
            DecodeSetupRecord(EncodeSetupRecord(r));
            // Reached only if decoding returns. The checks on the error sit in the handler, so
            // without this line an accepted record would pass the test.
            ADD_FAILURE() << "taken";
        } catch (const QuillaryError& e) {
            EXPECT_EQ(e.Number(), kErrUnrecognizedFile);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace quillary
