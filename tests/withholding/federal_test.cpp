// Social Security, Medicare, the federal income tax and the advance EIC.
#include "withholding/federal.h"

#include <gtest/gtest.h>

#include "core/prompt.h"

namespace quillary {
namespace {

// Amounts are written in whole cents, while Raw() counts 10000 to the dollar: 348.08 reads
// 3480800.
Money Cents(std::int64_t c) { return Money::FromCents(c); }

class FederalTest : public ::testing::Test {
protected:
    SetupRecord setup;
    StateOptions options;
    // Must stay below setup and options, because members are initialized in order and the context
    // refers to those two. Tests change them between calls and the next calculation sees the
    // change.
    CalcContext ctx{setup, options};
    void SetUp() override {
        setup.WithholdFederal = true;
        setup.PaysWeekly = true;
    }
};

struct IncomeTaxCase {
    const char* name;
    bool weekly;
    bool married;
    int allowances;
    std::int64_t grossCents;
    std::int64_t taxableRaw;
    std::int64_t taxCents;
};

TEST_F(FederalTest, IncomeTaxFollowsTheTableOfFrequencyAndStatus) {
    // One allowance takes 51.92 weekly or 103.85 biweekly: 2000 - 207.70 = 1792.30. The tax is
    // rounded to whole cents. Weekly single, 517.00 gives 69.90, and the next 483.00 adds 28
    // percent, 135.24, for 205.14 on 1000.00.
    const IncomeTaxCase cases[] = {
        {"weekly single bracket 1", true, false, 1, 40000, 3480800, 4456},
        {"weekly married at the first threshold", true, true, 0, 12400, 1240000, 0},
        {"biweekly married bracket 1, rounded up", false, true, 2, 200000, 17923000, 23165},
        {"weekly single bracket 2", true, false, 0, 100000, 10000000, 20514},
        {"threshold belongs to the lower row", true, false, 0, 51700, 5170000, 6990},
        {"top row", false, false, 0, 1100000, 110000000, 341134 + 9148},
    };
    for (const auto& c : cases) {
        setup.PaysWeekly = c.weekly;
        setup.PaysBiweekly = !c.weekly;
        setup.FederalMarried = c.married;
        setup.FederalAllowances = static_cast<std::int16_t>(c.allowances);
        ctx.amounts.Gross = Cents(c.grossCents);
        // All rows share one context, so the previous tax is cleared to keep it from passing for a
        // new result.
        ctx.amounts.FederalTax = Money();
        CalculateFederalIncomeTax(ctx);
        EXPECT_EQ(ctx.FederalTaxable.Raw(), c.taxableRaw) << c.name;
        EXPECT_EQ(ctx.amounts.FederalTax, Cents(c.taxCents)) << c.name;
        EXPECT_FALSE(ctx.FederalBracketMode) << c.name;
    }
}

TEST_F(FederalTest, NoIncomeTaxWithoutAgreementOrWhenAllowancesExceedGross) {
    ctx.amounts.Gross = Cents(500000);
    setup.WithholdFederal = false;
    CalculateFederalIncomeTax(ctx);
    EXPECT_EQ(ctx.amounts.FederalTax, Money());
    EXPECT_FALSE(ctx.FederalBracketMode);

    setup.WithholdFederal = true;
    // Ten allowances take 519.20 from 400.00. The taxable wage stays negative; only the tax is
    // held at 0.
    setup.FederalAllowances = 10;
    ctx.amounts.Gross = Cents(40000);
    CalculateFederalIncomeTax(ctx);
    EXPECT_EQ(ctx.amounts.FederalTax, Money());
    EXPECT_TRUE(ctx.FederalTaxable.IsNegative());
    EXPECT_FALSE(ctx.FederalBracketMode);
}

// 333.33 x 0.062 = 20.66646 is kept as 20.6665, and 333.33 x 0.0145 = 4.833285 as 4.8333. Neither
// is rounded to cents as the income tax is.
TEST_F(FederalTest, SocialSecurityAndMedicareKeepFourDecimals) {
    ctx.amounts.Gross = Cents(33333);
    CalculateSocialSecurity(ctx);
    CalculateMedicare(ctx);
    EXPECT_EQ(ctx.amounts.SocialSecurity.Raw(), 206665);
    EXPECT_EQ(ctx.amounts.Medicare.Raw(), 48333);
}

// Only the gross before this period is compared with the base of 68400: 68000 + 1000 passes it and
// is still taxed whole, 1000 x 0.062 = 62.00.
TEST_F(FederalTest, SocialSecurityStopsAfterTheWageBaseWithoutProration) {
    struct {
        double ytdBefore;
        bool skip;
        std::int64_t expectedCents;
    } cases[] = {
        {68000.00, false, 6200},  // passes the base in this period: taxed in full
        {68400.00, false, 6200},  // at the base, not above it
        {68400.01, false, 0},
        {69000.00, false, 0},
        {0.0, true, 0},  // too little earned in the year
    };
    for (const auto& c : cases) {
        setup.SkipSocialSecurity = c.skip;
        ctx.ytdGrossCell = c.ytdBefore;
        ctx.amounts.Gross = Cents(100000);
        CalculateSocialSecurity(ctx);
        CalculateMedicare(ctx);
        EXPECT_EQ(ctx.amounts.SocialSecurity, Cents(c.expectedCents)) << c.ytdBefore;
        EXPECT_EQ(ctx.amounts.Medicare, Cents(1450)) << "Medicare has no wage base";
    }
}

// Answers in place of the dialog. An unset answer acts as a dialog closed without a choice, and
// the counter lets a test show how often the question was put.
class ScriptedEic : public Prompt {
public:
    std::optional<bool> answer;
    int asked = 0;
    Answer Show(const MessageRequest&) override { return Answer::Ok; }
    std::optional<bool> AskEicOverpayment() override {
        ++asked;
        return answer;
    }
};

struct EicCase {
    const char* name;
    bool weekly;
    bool singleOrOne;
    std::int64_t grossCents;
    std::int64_t paymentRaw;
};

TEST_F(FederalTest, AdvanceEicPhasesInLevelsOffAndPhasesOut) {
    // The phase-in pays 20.4 percent up to and including its limit, so 128.00 gives 26.112, more
    // than the flat 26.00 for 128.01. The phase-out gives 26.00 - 0.09588 x (300 - 235) = 19.7678
    // and ends at 0.
    const EicCase cases[] = {
        {"weekly single phase-in", true, true, 10000, 204000},
        {"weekly single flat", true, true, 20000, 260000},
        {"weekly single phase-out", true, true, 30000, 197678},
        {"weekly single nearly out", true, true, 50617, 2},
        {"weekly single past zero", true, true, 60000, 0},
        {"biweekly both filed at the phase-in limit", false, false, 12800, 261120},
        {"biweekly both filed one cent above", false, false, 12801, 260000},
        {"weekly both filed flat", true, false, 10000, 130000},
        {"biweekly one filed flat", false, true, 40000, 520000},
    };
    ScriptedEic prompt;
    ctx.prompt = &prompt;
    setup.AdvanceEic = true;
    for (const auto& c : cases) {
        setup.PaysWeekly = c.weekly;
        setup.PaysBiweekly = !c.weekly;
        setup.EicSingleOrOneFiled = c.singleOrOne;
        ctx.amounts.Gross = Cents(c.grossCents);
        ctx.amounts.FederalTax = Cents(100000);  // taxes well above any payment
        CalculateAdvanceEic(ctx);
        EXPECT_EQ(ctx.amounts.EicPayment.Raw(), c.paymentRaw) << c.name;
    }
    EXPECT_EQ(prompt.asked, 0);
}

// The two limits treat equality differently: a gross of exactly 25760.00 already stops the
// payment, while 1326.00 paid so far does not.
TEST_F(FederalTest, AdvanceEicYearToDateLimits) {
    setup.AdvanceEic = true;
    setup.EicSingleOrOneFiled = true;
    ctx.amounts.FederalTax = Cents(100000);
    struct {
        int entry;
        double ytdGross;
        double ytdEic;
        std::int64_t paymentRaw;
    } cases[] = {
        {5, 25760.00, 0, 0},
        {5, 25759.99, 0, 204000},
        {5, 0, 1326.00, 204000},
        {5, 0, 1326.01, 0},
        {1, 30000.00, 2000.00, 204000},  // the first entry skips both limits
    };
    for (const auto& c : cases) {
        ctx.entry = c.entry;
        ctx.ytdGrossCell = c.ytdGross;
        ctx.ytdEicCell = c.ytdEic;
        ctx.amounts.Gross = Cents(10000);
        CalculateAdvanceEic(ctx);
        EXPECT_EQ(ctx.amounts.EicPayment.Raw(), c.paymentRaw) << c.ytdGross << " " << c.ytdEic;
    }
    setup.AdvanceEic = false;
    // Entry 1 skips the limits, so the zero comes from the option being off. It also has to
    // replace the 20.40 left by the last row.
    ctx.entry = 1;
    CalculateAdvanceEic(ctx);
    EXPECT_EQ(ctx.amounts.EicPayment, Money());
}

TEST_F(FederalTest, OverpaymentChoiceReducesOrPaysInFullAndIsRemembered) {
    setup.AdvanceEic = true;
    setup.EicSingleOrOneFiled = true;
    ScriptedEic prompt;
    ctx.prompt = &prompt;
    // The taxes come first because the payment is compared with what they left in the context.
    // Here 20.40 is due against 13.85, which brings up the question.
    auto run = [&] {
        ctx.amounts.Gross = Cents(10000);
        ctx.amounts.FederalTax = Money();
        CalculateSocialSecurity(ctx);
        CalculateMedicare(ctx);
        CalculateAdvanceEic(ctx);
        return ctx.amounts.EicPayment;
    };
    prompt.answer = true;
    EXPECT_EQ(run(), Cents(1385));  // 2 x 6.20 + 1.45
    EXPECT_TRUE(ctx.eicDialogShown);
    prompt.answer = false;
    EXPECT_EQ(run(), Cents(2040));
    // Closing the dialog without a choice keeps the last one.
    prompt.answer = std::nullopt;
    EXPECT_EQ(run(), Cents(2040));
    // Sets the stored choice directly; with no answer from the prompt, the payment follows it.
    ctx.AdvanceEicOverpayment = true;
    EXPECT_EQ(run(), Cents(1385));
    // The question is put on every run, even after the dialog was shown and a choice stored.
    EXPECT_EQ(prompt.asked, 4);
}

}  // namespace
}  // namespace quillary
