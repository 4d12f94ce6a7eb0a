#include "payroll/gross_up.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/convert.h"
#include "core/error.h"
#include "core/register_entries.h"
#include "core/register_grids.h"
#include "payroll/pay_period.h"
#include "payroll/payroll.h"
#include "payroll/year_end.h"
#include "withholding/federal.h"

namespace quillary {

namespace {

constexpr int kCeilingCents = static_cast<int>(kGrossUpRateCeiling.Raw() / 100);

// The search, in rates of whole cents from 1 to kCeilingCents (C = 100,000):
//   1. net(1 cent). When it already reaches the net pay, one cent is the answer.
//   2. Growing: from the rate whose gross equals the net pay, then along the line through
//      the last two points, and from the third probe on at least doubling, until a rate
//      reaches the net pay (hi) or the ceiling does not (refusal). The last rate below is
//      lo. At most 1 + 1 + 16 probes (2 doubled 16 times passes C).
//   3. Narrowing [lo, hi] with net(lo) < wanted <= net(hi) and hi - lo < 2^17: each
//      probe lies strictly between lo and hi and replaces one of them, so the bracket
//      always shrinks. A probe is interpolated on the line through the two ends; one that
//      does not halve the bracket is followed by a probe at the middle, which does. So at
//      most 17 halving probes and 17 others: 34.
//   4. With the advance EIC on: at most 2 probes at the end of its phase-in and, when one
//      of them reaches the net pay, a second narrowing of [1, it]: 34.
// In all at most 1 + 18 + 34 + 2 + 34 = 89 calculations, within kGrossUpCalculationLimit.
//
// The net pay is not monotone in the rate everywhere: one cent above the end of the
// advance EIC's phase-in the payment drops to its flat amount, which can take more than
// the cent adds to the gross, and rounding to cents can hold the net pay still. The
// narrowing never assumes monotony: it keeps only net(lo) < wanted <= net(hi), so the rate
// it ends on reaches the net pay while one cent less does not. Step 4 looks below the
// advance EIC's drop; a drop of a state's own table could hide a lower rate, which the
// crossing found does not rule out.
static_assert(kCeilingCents < (1 << 17) && (1 << 16) * 2 >= kCeilingCents);
static_assert(1 + 18 + 34 + 2 + 34 <= kGrossUpCalculationLimit);

class RateSearch {
public:
    explicit RateSearch(const GrossUpInputs& in) : in_(in), setup_(in.setup) {}

    struct Point {
        PayPeriodAmounts amounts;
        Money totalDeductions;
        bool eicOverpayment = false;
        // The net pay as the register pays it (in cents): what the agreed net is held to.
        Money paid;
    };

    // Raises QuillaryError as the calculation does.
    Point At(int cents) {
        setup_.HourlyRate = Money::FromCents(cents);
        CalcContext ctx(setup_, in_.options);
        ctx.regularHoursText = in_.regularHours;
        ctx.overtimeHoursText = in_.overtimeHours;
        ctx.entry = in_.entry;
        ctx.ytdGrossCell = in_.ytdGrossCell;
        ctx.ytdEicCell = in_.ytdEicCell;
        ctx.AdvanceEicOverpayment = in_.reduceEicOverpayment;
        ctx.prompt = nullptr;  // no questions: the choice above stands
        ++calculations_;
        ComputePayPeriod(ctx);
        return {ctx.amounts, ctx.TotalDeductions, ctx.eicDialogShown, ThroughAmountCell(ctx.amounts.NetPay)};
    }
    int Calculations() const { return calculations_; }

private:
    const GrossUpInputs& in_;
    SetupRecord setup_;
    int calculations_ = 0;
};

// The whole-cent rate at the fraction t of the way from lo to hi, kept strictly inside.
int Inside(int lo, int hi, double t) {
    const double at = std::ceil(static_cast<double>(lo) + t * static_cast<double>(hi - lo));
    if (!(at > lo + 1)) return lo + 1;  // also when t is not a number
    if (at > hi - 1) return hi - 1;
    return static_cast<int>(at);
}

GrossUpResult Refused(std::string why, int calculations) {
    GrossUpResult r;
    r.refusal = std::move(why);
    r.calculations = calculations;
    return r;
}

}  // namespace

std::string FormatAgreedAmount(Money m) {
    return RoundToCents(m).IsNegative() ? "-$" + FormatWorksheetAmount(-m) : "$" + FormatWorksheetAmount(m);
}

GrossUpResult FindAgreedNetRate(const GrossUpInputs& in) {
    const Money wanted = in.wantedNet;
    if (wanted.IsNegative() || wanted.IsZero()) return Refused(kGrossUpNoNetMessage, 0);
    const auto regular = TryStrictNumber(in.regularHours);
    const auto overtime = TryStrictNumber(in.overtimeHours);
    if (!regular || !overtime || *regular < 0 || *overtime < 0) return Refused(kGrossUpHoursMessage, 0);
    const double paidHours = *regular + 1.5 * *overtime;
    if (!(paidHours > 0)) return Refused(kGrossUpHoursMessage, 0);

    RateSearch search(in);
    try {
        GrossUpResult r;
        auto finish = [&](int cents, const RateSearch::Point& p) {
            r.found = true;
            r.rate = Money::FromCents(cents);
            r.amounts = p.amounts;
            r.totalDeductions = p.totalDeductions;
            r.eicOverpayment = p.eicOverpayment;
            r.excess = p.paid - wanted;
            r.calculations = search.Calculations();
            return r;
        };

        // 1. The lowest rate there is.
        RateSearch::Point low = search.At(1);
        if (low.paid >= wanted) return finish(1, low);

        // 2. Growing until a rate reaches the net pay.
        int lo = 1;
        Money netLo = low.paid;
        const double fromNet = std::ceil(ToDouble(wanted) * 100.0 / paidHours);
        int x = fromNet > kCeilingCents ? kCeilingCents : std::max(2, static_cast<int>(fromNet));
        RateSearch::Point high;
        for (int probe = 0;; ++probe) {
            RateSearch::Point p = search.At(x);
            if (p.paid >= wanted) {
                high = p;
                break;
            }
            if (x >= kCeilingCents) {
                return Refused("Even at " + FormatAgreedAmount(kGrossUpRateCeiling) +
                                   " an hour, the highest rate Quillary looks at, these hours pay " +
                                   FormatAgreedAmount(p.paid) + " net, less than the " +
                                   FormatAgreedAmount(wanted) + " agreed.  Check the agreed net pay and the hours.",
                               search.Calculations());
            }
            const double slope = ToDouble(p.paid - netLo) / (x - lo);
            double next = slope > 0 ? x + std::ceil(ToDouble(wanted - p.paid) / slope * 1.02) + 1
                                    : 2.0 * x;
            if (probe > 0) next = std::max(next, 2.0 * x);
            lo = x;
            netLo = p.paid;
            x = next >= kCeilingCents ? kCeilingCents : std::max(x + 1, static_cast<int>(next));
        }
        int hi = x;
        Money netHi = high.paid;

        // 3. Narrowing.
        auto narrow = [&] {
            bool middleNext = false;
            while (hi - lo > 1) {
                const int width = hi - lo;
                const int m = middleNext ? lo + width / 2
                                         : Inside(lo, hi, ToDouble(wanted - netLo) / ToDouble(netHi - netLo));
                const bool interpolated = !middleNext;
                RateSearch::Point p = search.At(m);
                if (p.paid >= wanted) {
                    hi = m;
                    netHi = p.paid;
                    high = p;
                } else {
                    lo = m;
                    netLo = p.paid;
                }
                middleNext = interpolated && 2 * (hi - lo) > width;
            }
        };
        narrow();

        // 4. The advance EIC's step: when the last rates of its phase-in lie below the
        //    crossing found and reach the net pay too, the lowest crossing lies below them.
        if (in.setup.AdvanceEic) {
            const double edge = std::floor(ToDouble(AdvanceEicPhaseInLimit(in.setup)) * 100.0 / paidHours);
            for (double k : {edge, edge - 1}) {
                if (!(k > 1 && k < lo)) continue;
                RateSearch::Point p = search.At(static_cast<int>(k));
                if (p.paid < wanted) continue;
                hi = static_cast<int>(k);
                netHi = p.paid;
                high = p;
                lo = 1;
                netLo = low.paid;
                narrow();
                break;
            }
        }

        finish(hi, high);
        r.hasLowerRate = true;  // lo = hi - 1 >= 1 was calculated
        r.lowerNet = netLo;
        return r;
    } catch (const QuillaryError& e) {
        if (e.Number() == kErrTypeMismatch) return Refused(kPreferencesMessage, search.Calculations());
        return Refused("Quillary could not calculate this pay period (error " + std::to_string(e.Number()) + ").",
                       search.Calculations());
    }
}

GrossUpInputs GrossUpInputsFor(const Payroll& payroll, std::string regularHours, std::string overtimeHours,
                               Money wantedNet) {
    GrossUpInputs in;
    in.setup = payroll.Setup();
    in.options = payroll.Options();
    // What CalculateWithholding reads for its new entry n.
    const int n = payroll.EntryCount() + 1;
    in.entry = n;
    in.ytdGrossCell = ShownYtdBefore(payroll.Register(), n, kColGross);
    in.ytdEicCell = ShownYtdBefore(payroll.Register(), n, kColEic);
    in.regularHours = std::move(regularHours);
    in.overtimeHours = std::move(overtimeHours);
    in.wantedNet = wantedNet;
    return in;
}

std::vector<GrossUpLine> GrossUpWithholdings(const Payroll& payroll, const PayPeriodAmounts& a) {
    const std::pair<int, Money> columns[] = {{kColSocialSecurity, a.SocialSecurity}, {kColMedicare, a.Medicare},
                                             {kColFederal, a.FederalTax},            {kColState, a.StateTax},
                                             {kColLocal, a.LocalTax},                {kColLocal1, a.Local1Tax},
                                             {kColUc, a.UcTax},                      {kColEic, a.EicPayment},
                                             {kColOther, a.OtherDeduction}};
    std::vector<GrossUpLine> lines;
    for (const auto& [column, amount] : columns) {
        const std::vector<int>& widths = payroll.Layout().currentWidths;
        const bool shown = widths.size() > static_cast<std::size_t>(column) &&
                           widths[static_cast<std::size_t>(column)] != 0;
        if (shown || !RoundToCents(amount).IsZero()) {
            lines.push_back({column, ColumnHeading(column, payroll.Layout().local), amount});
        }
    }
    return lines;
}

CalcResult CalculateWithholdingAtRate(Payroll& payroll, const PaymentEntry& entry, Money rate, bool storeRate,
                                       Prompt& prompt) {
    // The rate to be stored goes into the set-up before the posting, so that the one
    // save of the posting holds it; a rate for this period only never reaches the files.
    if (storeRate) {
        Payroll::ChangeBatch batch(payroll);
        const Money setupRate = payroll.setup.HourlyRate;
        payroll.setup.HourlyRate = rate;
        const CalcResult outcome = payroll.CalculateWithholding(entry, prompt);
        if (!outcome.Made()) payroll.setup.HourlyRate = setupRate;
        else if (rate != setupRate) payroll.Changed(PayrollChange::Setup);
        return outcome;
    }
    PaymentEntry atRate = entry;
    atRate.hourlyRate = rate;
    return payroll.CalculateWithholding(atRate, prompt);
}

}  // namespace quillary
