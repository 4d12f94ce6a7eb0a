// Agreed net pay: the whole-cent hourly rate that pays a wanted net, checked against the
// pay-period calculation itself, and posting a period at that rate.
#include "payroll/gross_up.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "payroll/pay_period.h"
#include "payroll/payroll.h"
#include "../core/register_test_support.h"
#include "../support/household_setup.h"
#include "../support/payroll_test_access.h"

namespace quillary {
namespace {

using test::ScriptedPrompt;
using test::TempFolder;
using test_support::WeeklyTexasSetup;

// The net pay of the inputs at a rate, by the calculation on its own.
PayPeriodAmounts AmountsAt(const GrossUpInputs& in, Money rate) {
    SetupRecord setup = in.setup;
    setup.HourlyRate = rate;
    CalcContext ctx(setup, in.options);
    ctx.regularHoursText = in.regularHours;
    ctx.overtimeHoursText = in.overtimeHours;
    ctx.entry = in.entry;
    ctx.ytdGrossCell = in.ytdGrossCell;
    ctx.ytdEicCell = in.ytdEicCell;
    ctx.AdvanceEicOverpayment = in.reduceEicOverpayment;
    ComputePayPeriod(ctx);
    return ctx.amounts;
}

// What a found rate must satisfy, whatever the case: the net the register pays (in
// cents) reaches the wanted one, one cent less does not, and the result reports both.
void ExpectCrossing(const GrossUpInputs& in, const GrossUpResult& r, const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(r.found) << r.refusal;
    EXPECT_EQ(r.rate, RoundToCents(r.rate));
    const PayPeriodAmounts at = AmountsAt(in, r.rate);
    EXPECT_EQ(r.amounts.NetPay, at.NetPay);
    EXPECT_EQ(r.amounts.Gross, at.Gross);
    EXPECT_GE(RoundToCents(at.NetPay), in.wantedNet);
    EXPECT_EQ(r.excess, RoundToCents(at.NetPay) - in.wantedNet);
    if (r.rate > Money::FromCents(1)) {
        ASSERT_TRUE(r.hasLowerRate);
        const Money lower = RoundToCents(AmountsAt(in, r.rate - Money::FromCents(1)).NetPay);
        EXPECT_LT(lower, in.wantedNet);
        EXPECT_EQ(r.lowerNet, lower);
    } else {
        EXPECT_FALSE(r.hasLowerRate);  // one cent is the lowest rate there is
    }
    EXPECT_GT(r.calculations, 0);
    EXPECT_LE(r.calculations, kGrossUpCalculationLimit);
}

GrossUpInputs Inputs(std::function<void(SetupRecord&, StateOptions&)> adjust, const char* regular,
                     const char* overtime, double wanted) {
    GrossUpInputs in;
    in.setup = WeeklyTexasSetup();
    in.setup.UcRate = 0.0;
    if (adjust) adjust(in.setup, in.options);
    in.regularHours = regular;
    in.overtimeHours = overtime;
    in.wantedNet = ToMoney(wanted);
    return in;
}

struct Case {
    const char* name;
    GrossUpInputs in;
    std::int64_t rateCents;  // 0: any rate that crosses
};

std::vector<Case> Cases() {
    auto federal = [](SetupRecord& s, StateOptions&) {
        s.WithholdFederal = true;
        s.FederalAllowances = 1;
    };
    std::vector<Case> cases{
        {"federal only", Inputs(federal, "40", "0", 500.00), 0},
        {"federal only with overtime and UC",
         Inputs(
             [&](SetupRecord& s, StateOptions& o) {
                 federal(s, o);
                 s.UcRate = 0.005;
             },
             "40", "6.5", 612.34),
         0},
        {"bracketed state: California, biweekly",
         Inputs(
             [&](SetupRecord& s, StateOptions& o) {
                 federal(s, o);
                 s.StateName = "California";
                 s.WithholdState = true;
                 s.PaysWeekly = false;
                 s.PaysBiweekly = true;
                 o.CA_SingleFilingStatus = true;
                 o.CA_UseCaFrm = true;
                 o.CA_RegAllowances = 1;
             },
             "80", "0", 1500.00),
         0},
        {"local taxes: New York City and Yonkers",
         Inputs(
             [&](SetupRecord& s, StateOptions& o) {
                 federal(s, o);
                 s.StateName = "New York";
                 s.WithholdState = true;
                 o.NY_EmployerNYCResidence = true;
                 o.NY_NannyNYCResidence = true;
                 o.NY_NannyYonkersResidence = true;
                 o.NY_Single = true;
                 o.NY_StateAllowances = "1";
             },
             "40", "5", 650.00),
         0},
        {"local tax: Maryland, Baltimore City",
         Inputs(
             [&](SetupRecord& s, StateOptions& o) {
                 federal(s, o);
                 s.StateName = "Maryland";
                 s.WithholdState = true;
                 o.MD_Residency = "Baltimore City";
                 o.MD_Exemptions = 1;
             },
             "45", "0", 480.00),
         0},
        // Net above gross: the advance EIC adds more than is withheld.
        {"advance EIC on, no federal agreement",
         Inputs(
             [](SetupRecord& s, StateOptions&) {
                 s.AdvanceEic = true;
                 s.EicSingleOrOneFiled = true;
             },
             "20", "0", 210.00),
         0},
        // 10 hours, weekly, single: at 12.80 the gross is the phase-in limit 128.00 and
        // the net 132.772 (paid 132.77); at 12.81 the payment drops to 26.00 and the net
        // to 132.73; 12.82 nets 132.81. For 132.75 both 12.80 and 12.82 cross: 12.80 is
        // the answer.
        {"advance EIC on, across the end of its phase-in",
         Inputs(
             [](SetupRecord& s, StateOptions&) {
                 s.WithholdFederal = true;
                 s.AdvanceEic = true;
                 s.EicSingleOrOneFiled = true;
             },
             "10", "0", 132.75),
         1280},
        // The overpayment case (EIC above the taxes) is reduced to the taxes.
        {"advance EIC above the taxes, reduced",
         Inputs(
             [](SetupRecord& s, StateOptions&) {
                 s.AdvanceEic = true;
                 s.EicSingleOrOneFiled = true;
             },
             "10", "0", 95.00),
         0},
        // 100 hours at one cent already net 0.92.
        {"lowest rate", Inputs(nullptr, "100", "0", 0.50), 1},
    };
    // The year crosses the Social Security wage base: before it the whole gross is taxed,
    // after it none.
    for (double ytd : {68000.00, 69000.00}) {
        GrossUpInputs in = Inputs(federal, "40", "0", 500.00);
        in.entry = 40;
        in.ytdGrossCell = ytd;
        cases.push_back({ytd < 68400 ? "wage base: last period taxed" : "wage base: passed", in, 0});
    }
    return cases;
}

TEST(GrossUpTest, FoundRateCrossesTheWantedNetInEveryCase) {
    for (const Case& c : Cases()) {
        const GrossUpResult r = FindAgreedNetRate(c.in);
        ExpectCrossing(c.in, r, c.name);
        if (c.rateCents != 0) {
            EXPECT_EQ(r.rate, Money::FromCents(c.rateCents)) << c.name;
        }
    }
}

TEST(GrossUpTest, WageBaseAndAdvanceEicShowInTheAnswer) {
    std::vector<Case> cases = Cases();
    auto find = [&](const std::string& name) {
        for (const Case& c : cases) {
            if (name == c.name) return FindAgreedNetRate(c.in);
        }
        ADD_FAILURE() << name;
        return GrossUpResult{};
    };
    const GrossUpResult taxed = find("wage base: last period taxed");
    const GrossUpResult passed = find("wage base: passed");
    EXPECT_FALSE(taxed.amounts.SocialSecurity.IsZero());
    EXPECT_TRUE(passed.amounts.SocialSecurity.IsZero());
    EXPECT_LT(passed.rate, taxed.rate);

    const GrossUpResult above = find("advance EIC on, no federal agreement");
    EXPECT_GT(above.amounts.NetPay, above.amounts.Gross);
    EXPECT_FALSE(above.eicOverpayment);
    const GrossUpResult reduced = find("advance EIC above the taxes, reduced");
    EXPECT_TRUE(reduced.eicOverpayment);
    // Reduced to SS x 2 + Medicare, the overpayment dialog's limit.
    EXPECT_EQ(reduced.amounts.EicPayment,
              reduced.amounts.SocialSecurity * 2 + reduced.amounts.Medicare + reduced.amounts.FederalTax);
}

// Many wanted nets over a step-rich range: every answer crosses and stays within the
// calculation budget.
TEST(GrossUpTest, EveryWantedNetInARangeCrossesWithinTheBudget) {
    const std::vector<Case> cases = Cases();
    for (const Case& c : cases) {
        for (int cents = 100; cents <= 400000; cents = cents * 3 / 2 + 7) {
            GrossUpInputs in = c.in;
            in.wantedNet = Money::FromCents(cents);
            const GrossUpResult r = FindAgreedNetRate(in);
            if (!r.found) {
                // Only the ceiling may stop it here.
                EXPECT_NE(r.refusal.find("$1,000.00 an hour"), std::string::npos) << c.name << ' ' << cents;
                continue;
            }
            ExpectCrossing(in, r, std::string(c.name) + " wanting " + std::to_string(cents) + " cents");
        }
    }
}

TEST(GrossUpTest, RefusesWhatNoRateCanPay) {
    struct Refusal {
        const char* name;
        GrossUpInputs in;
        const char* says;
    };
    auto federal = [](SetupRecord& s, StateOptions&) { s.WithholdFederal = true; };
    const std::vector<Refusal> refusals{
        {"no net pay", Inputs(federal, "40", "0", 0.0), kGrossUpNoNetMessage},
        {"negative net pay", Inputs(federal, "40", "0", -5.0), kGrossUpNoNetMessage},
        {"no hours", Inputs(federal, "0", "0", 500.0), kGrossUpHoursMessage},
        {"hours not a number", Inputs(federal, "forty", "0", 500.0), kGrossUpHoursMessage},
        {"negative hours", Inputs(federal, "40", "-2", 500.0), kGrossUpHoursMessage},
        {"beyond the ceiling", Inputs(federal, "40", "0", 40000.0),
         "Even at $1,000.00 an hour, the highest rate Quillary looks at, these hours pay $"},
        // New York's allowances are a whole number the calculation cannot read.
        {"state options missing",
         Inputs(
             [](SetupRecord& s, StateOptions& o) {
                 s.StateName = "New York";
                 s.WithholdState = true;
                 o.NY_Single = true;
             },
             "40", "0", 500.0),
         kPreferencesMessage},
    };
    for (const Refusal& c : refusals) {
        const GrossUpResult r = FindAgreedNetRate(c.in);
        EXPECT_FALSE(r.found) << c.name;
        EXPECT_EQ(r.refusal.rfind(c.says, 0), 0u) << c.name << ": " << r.refusal;
        EXPECT_LE(r.calculations, kGrossUpCalculationLimit) << c.name;
    }
    // The ceiling's message names the net the ceiling pays and the net agreed.
    const GrossUpResult r = FindAgreedNetRate(refusals[5].in);
    EXPECT_NE(r.refusal.find("less than the $40,000.00 agreed"), std::string::npos) << r.refusal;
}

// ---------------------------------------------------------------------------------------
// The payroll's next entry, and posting at the rate found

class GrossUpPostingTest : public ::testing::Test {
protected:
    void SetUp() override {
        p.ApplySetupRecord(WeeklyTexasSetup());
        ChangeSetup(p, [&](SetupRecord& s) { s.WithholdFederal = true; });
        p.SetDataFilePath(dir.Path() / "payroll.qdf");
        p.ShowRegister();
    }
    void Post(const PaymentEntry& e) {
        ScriptedPrompt quiet;
        ASSERT_EQ(p.CalculateWithholding(e, quiet).status, Status::Done);
    }
    TempFolder dir;
    Payroll p;
};

TEST_F(GrossUpPostingTest, InputsAreWhatTheNextPostingSees) {
    Post({"01/02/98", "40", "0", "", "101"});
    Post({"01/09/98", "40", "2", "", "102"});
    const GrossUpInputs in = GrossUpInputsFor(p, "38", "1", Money::FromDollars(300));
    EXPECT_EQ(in.entry, 3);
    EXPECT_DOUBLE_EQ(in.ytdGrossCell, 400.00 + 430.00);
    EXPECT_EQ(in.regularHours, "38");
    EXPECT_EQ(in.overtimeHours, "1");
    EXPECT_TRUE(in.reduceEicOverpayment);

    // Posting the rate found pays exactly the net the search reported.
    const GrossUpResult r = FindAgreedNetRate(in);
    ASSERT_TRUE(r.found) << r.refusal;
    ScriptedPrompt quiet;
    EXPECT_EQ(CalculateWithholdingAtRate(p, {"01/16/98", "38", "1", "", "103"}, r.rate, false, quiet).status,
              Status::Done);
    EXPECT_EQ(p.Register().CurrentTable[2][kColNet], RoundToCents(r.amounts.NetPay));
    EXPECT_EQ(p.Register().CurrentTable[2][kColGross], r.amounts.Gross);
}

// Answers the advance EIC overpayment question as the search assumes: reduce it.
class ReducesAdvanceEic : public ScriptedPrompt {
public:
    std::optional<bool> AskEicOverpayment() override { return true; }
};

// The answer is held to what posting it pays: over hours from half an hour to a full week,
// with and without the advance EIC, the rate found posts at least the agreed net and one
// cent less posts less.
TEST_F(GrossUpPostingTest, TheRateFoundPostsTheAgreedNetAndOneCentLessDoesNot) {
    int postings = 0;
    for (const bool eic : {false, true}) {
        Payroll base = p;
        ChangeSetup(base, [&](SetupRecord& s) {
            s.AdvanceEic = eic;
            s.EicSingleOrOneFiled = eic;
        });
        for (const char* hours : {"0.5", "1", "3.25", "8", "17.5", "29", "40"}) {
            for (const std::int64_t cents : {904, 13275, 30000, 51237}) {
                const std::string name = std::string(eic ? "EIC, " : "") + hours + " hours for " +
                                         std::to_string(cents) + " cents";
                SCOPED_TRACE(name);
                const GrossUpResult r =
                    FindAgreedNetRate(GrossUpInputsFor(base, hours, "0", Money::FromCents(cents)));
                if (!r.found) {
                    // A short period cannot pay a large net below the ceiling.
                    EXPECT_NE(r.refusal.find("$1,000.00 an hour"), std::string::npos) << r.refusal;
                    continue;
                }
                auto postedNet = [&](Money rate) {
                    Payroll q = base;
                    q.SetDataFilePath(dir / ("posting" + std::to_string(postings++) + ".qdf"));
                    ReducesAdvanceEic quiet;
                    EXPECT_EQ(CalculateWithholdingAtRate(q, {"01/02/98", hours, "0", "", "101"}, rate, false, quiet).status,
                              Status::Done);
                    return q.Register().CurrentTable[0][kColNet];
                };
                const Money paid = postedNet(r.rate);
                EXPECT_GE(paid, Money::FromCents(cents));
                EXPECT_EQ(r.excess, paid - Money::FromCents(cents));
                if (r.hasLowerRate) {
                    EXPECT_LT(postedNet(r.rate - Money::FromCents(1)), Money::FromCents(cents));
                }
            }
        }
    }
}

TEST_F(GrossUpPostingTest, RateIsForThisPeriodOnlyUnlessStored) {
    const Money setupRate = p.Setup().HourlyRate;
    ScriptedPrompt quiet;
    ASSERT_EQ(CalculateWithholdingAtRate(p, {"01/02/98", "40", "0", "", "101"}, Money::FromCents(1234), false, quiet).status,
              Status::Done);
    EXPECT_EQ(p.Register().CurrentTable[0][kColGross], Money::FromCents(49360));
    EXPECT_EQ(p.Setup().HourlyRate, setupRate);
    DataFilePair saved = LoadDataFiles(p.DataFilePath());
    EXPECT_EQ(saved.setup.HourlyRate, setupRate);
    EXPECT_EQ(saved.reg.CurrentTable, p.Register().CurrentTable);

    ASSERT_EQ(CalculateWithholdingAtRate(p, {"01/09/98", "40", "0", "", "102"}, Money::FromCents(1250), true, quiet).status,
              Status::Done);
    EXPECT_EQ(p.Setup().HourlyRate, Money::FromCents(1250));
    saved = LoadDataFiles(p.DataFilePath());
    EXPECT_EQ(saved.setup.HourlyRate, Money::FromCents(1250));
    EXPECT_EQ(saved.setup.EntryCount, 2);

    // A posting that is refused stores nothing, even when asked to.
    ScriptedPrompt no{Answer::No};
    EXPECT_EQ(CalculateWithholdingAtRate(p, {"01/09/98", "40", "0", "", "103"}, Money::FromCents(1300), true, no).detail,
              CalcStop::DuplicateDate);
    EXPECT_EQ(p.Setup().HourlyRate, Money::FromCents(1250));
    EXPECT_EQ(p.EntryCount(), 2);
}

}  // namespace
}  // namespace quillary
