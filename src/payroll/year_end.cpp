/*
 * Works out a household employer's 1998 year-end figures from the payroll register and prepares
 * them for display. BuildYearEndSummary does the calculation: it adds up the entries, answers the
 * Schedule H questions, derives the taxes and W-2 boxes from those answers, and last writes the
 * notes. The section, chart, due-line and share-row functions take the finished summary and decide
 * only what to show, so a changed rule belongs in the builder. The chart is the exception: it
 * recomputes the employer's taxes quarter by quarter and must use the same rates, limits and
 * rounding. Nothing here changes the register or keeps state between calls.
 */
#include "payroll/year_end.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/convert.h"
#include "core/dates.h"
#include "payroll/payroll.h"
#include "withholding/federal.h"
#include "withholding/iowa_idaho_illinois_indiana.h"
#include "withholding/maryland.h"

namespace quillary {

namespace {

// Indexed by the register's column numbers, so the order must follow the kCol constants. The notes
// on disagreeing columns and the local tax lines without a known locality take their names from
// here.
constexpr const char* kColumnNames[14] = {"Date", "Gross", "SSA", "Med", "Fed",   "State", "Local",
                                          "Local1", "",   "",    "UC",  "EIC", "Other", "Net"};

// The exact product of an amount and a rate, rounded to the cent, half a cent away from
// zero. Both are whole ten-thousandths, so the product is a whole count of 1/10^8 and no
// intermediate rounding can move a figure by a cent.
Money TaxAtRate(Money base, Money rate) {
    constexpr std::int64_t kUnitsPerCent = 1'000'000;  // 1/10^8 dollars in a cent
    // For example $0.75 at 0.02 is 7,500 times 200, or 1,500,000 units; adding half a cent's
    // 500,000 and dividing gives 2 cents. The sign is put back afterwards, because integer
    // division cuts toward zero and would round negative amounts differently.
    const std::int64_t product = base.Raw() * rate.Raw();
    const std::int64_t magnitude = (std::llabs(product) + kUnitsPerCent / 2) / kUnitsPerCent;
    return Money::FromCents(product < 0 ? -magnitude : magnitude);
}

Money Clamp(Money m, Money low, Money high) { return std::min(std::max(m, low), high); }

// A date cell holds its day serial as an amount, so the raw ten-thousandths are divided by 10,000
// to get the day.
int YearOfSerialCell(Money cell) { return CivilFromSerial(static_cast<int>(cell.Raw() / 10000)).year; }

std::string Trimmed(const std::string& s) { return std::string(TrimBlanks(s)); }

std::string Amount(Money m) { return "$" + FormatWorksheetAmount(m); }

// Adds up the same columns from three places: the entries, the year-to-date row of the last entry,
// and the four quarter rows. The entries give the figures, while the other two mainly serve to
// check the register against itself. The caller must keep n within CurrentTable, as the loop does
// not check it.
YearEndTotals AddUp(const PayrollRegister& reg, int n) {
    YearEndTotals t;
    ColumnSums raw{};
    for (int e = 0; e < n; ++e) {
        for (int c : kSummedColumns) {
            // Each amount as its pay stub showed it: rounded to the cent in its period.
            t.entries[c] += RoundToCents(reg.CurrentTable[e][c]);
            // The unrounded sum is kept beside the rounded one for the check at the end. Two
            // entries of 10.004 give 20.00 rounded but 20.008 raw, and a running row holding
            // 20.008 must not be reported as wrong.
            raw[c] += reg.CurrentTable[e][c];
        }
        const int month = CivilFromSerial(static_cast<int>(reg.CurrentTable[e][kColDate].Raw() / 10000)).month;
        // Months 1 to 3 give 0 and months 10 to 12 give 3; November, for instance, is (11 - 1) / 3
        // = 3. The quarter follows the pay period's date, not the check date.
        const int q = std::clamp((month - 1) / 3, 0, 3);
        for (int c : kSummedColumns) t.entryQuarters[q][c] += RoundToCents(reg.CurrentTable[e][c]);
    }
    // Row n - 1 already holds the year up to the last entry, so it is read alone and not summed.
    // With no entries, or a table too short, the row keeps its initial values.
    if (n > 0 && static_cast<std::size_t>(n) <= reg.YtdTable.size()) {
        for (int c : kSummedColumns) t.ytdRow[c] = reg.YtdTable[n - 1][c];
    }
    for (int q = 0; q < 4; ++q) {
        for (int c : kSummedColumns) {
            // The quarter table has no date column, so each of its columns sits one place to the
            // left of the same column in the entries.
            t.quarters[q][c] = reg.QuarterTable[q][c - 1];
            t.quarterSum[c] += t.quarters[q][c];
        }
    }
    // The rows are running sums of the stored amounts, so they are checked against those.
    for (int c : kSummedColumns) {
        // The comparison is exact, with no tolerance, and a column is listed once even when both
        // the year-to-date row and the quarters differ.
        if (t.ytdRow[c] != raw[c] || t.quarterSum[c] != raw[c]) t.disagreeing.push_back(c);
    }
    return t;
}

TaxShare Share(Money wages, Money combinedRate, Money employeeRate, Money withheld) {
    TaxShare s;
    s.wages = wages;
    s.scheduleTax = TaxAtRate(wages, combinedRate);
    s.employeeShare = TaxAtRate(wages, employeeRate);
    s.employerShare = s.scheduleTax - s.employeeShare;
    s.withheld = withheld;
    s.difference = withheld - s.employeeShare;
    return s;
}

// A difference between what was withheld and the employee's share that per-period
// rounding can explain is no fault and draws no note.
bool BeyondRounding(Money difference, int periods) {
    // One allowance for each period and one more, so the tolerance grows with the number of
    // roundings that went into the withheld sum. A difference exactly equal to it still counts as
    // rounding.
    const Money tolerance = kRoundingPerPeriod * (static_cast<std::int64_t>(periods) + 1);
    return difference > tolerance || difference < -tolerance;
}

void NoteDifference(std::vector<std::string>& notes, const char* tax, const TaxShare& s, int periods) {
    if (!BeyondRounding(s.difference, periods)) return;
    // The direction is told in words, so a shortfall is negated before it is formatted and the
    // note never shows a minus sign.
    if (s.difference.IsNegative()) {
        notes.push_back(std::string(tax) + " withheld is " + Amount(-s.difference) +
                        " less than your Nanny's share: the difference is still due with Schedule H, from you.");
    } else {
        notes.push_back(std::string(tax) + " withheld is " + Amount(s.difference) +
                        " more than your Nanny's share: repay the excess to your Nanny.");
    }
}

}  // namespace

// Rounds to the cent first and takes the sign from the rounded figure, so -0.004 becomes "0.00"
// and not "-0.00". For example, -1234567.891 becomes "-1,234,567.89".
std::string FormatWorksheetAmount(Money m) {
    const std::int64_t cents = RoundToCents(m).Raw() / 100;
    const std::int64_t whole = std::llabs(cents) / 100;
    const std::int64_t fraction = std::llabs(cents) % 100;
    std::string digits = std::to_string(whole);
    // Commas go in from the right, so an insertion does not shift the places still to come:
    // "1234567" becomes "1234,567" and then "1,234,567". The loop stops before position 0, so
    // "123" gets no leading comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return (cents < 0 ? "-" : "") + digits + "." + (fraction < 10 ? "0" : "") + std::to_string(fraction);
}

// Expands the one state name that the set-up stores shortened. A blank name stays empty, and the
// W-2 code relies on that to leave out state wages.
std::string StateDisplayName(std::string_view stored) {
    const std::string_view name = TrimBlanks(stored);
    if (name == "District of Col") return "District of Columbia";
    return std::string(name);
}

// Names the localities from the state options first, then looks for amounts left in a column that
// no line has claimed. A locality named by the options gets its line even when its tax is zero.
// Every line carries the same wages, since the register does not split them by place.
std::vector<LocalTaxLine> LocalTaxLinesFor(const SetupRecord& setup, const StateOptions& o, Money wages, Money local,
                                           Money local1) {
    std::vector<LocalTaxLine> lines;
    auto add = [&](std::string locality, std::string description, int column) {
        // The column decides which of the two sums the line reports, and the loop at the end reads
        // it back to see which columns are taken.
        lines.push_back({std::move(locality), std::move(description), column, wages,
                         column == kColLocal ? local : local1});
    };
    const std::string_view state = TrimBlanks(setup.StateName);
    if (state == "New York") {
        // The same function that sets the grid's local columns decides here, so the worksheet and
        // the register agree on which city a column belongs to.
        const LocalTaxColumns cols = LocalTaxColumnsFor(state, o);
        const char* nyc = o.NY_NannyNYCResidence ? "resident income tax" : "nonresident earnings tax";
        const char* yonkers = o.NY_NannyYonkersResidence ? "resident surcharge" : "nonresident earnings tax";
        if (cols.nyc) add("New York City", nyc, kColLocal);
        // The Yonkers tax has the second column only when the first holds the city's.
        if (cols.yonkers) add("Yonkers", yonkers, cols.nyc ? kColLocal1 : kColLocal);
    } else if (state == "Maryland") {
        if (o.MD_Residency == "Non-Resident") {
            add("Maryland nonresident", "nonresident tax in place of a county tax", kColLocal);
        } else if (IsMarylandCounty(o.MD_Residency)) {
            add(o.MD_Residency, "county income tax", kColLocal);
        }
    } else if (state == "Indiana") {
        // Without a county rate above zero no line is named here; an amount that was withheld all
        // the same is picked up by the loop below.
        if (IndianaCountyRate(o.IN_County, true) > 0.0) {
            add(o.IN_County + " County", o.IN_NannyRes ? "county tax, resident" : "county tax, nonresident",
                kColLocal);
        }
    } else if (state == "Pennsylvania") {
        if (o.PA_PhilaRes) add("Philadelphia", o.PA_NannyPhilaRes ? "wage tax, resident" : "wage tax, nonresident",
                               kColLocal);
    }
    // An amount in a column that the options do not name (the options changed during the
    // year, or a state whose formula writes no local tax) is still reported.
    for (int column : {kColLocal, kColLocal1}) {
        const Money sum = column == kColLocal ? local : local1;
        const bool named = std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.column == column; });
        // The test is for zero, not for a positive sum, so a negative leftover in an unclaimed
        // column is reported too.
        if (named || sum.IsZero()) continue;
        // Philadelphia's is the only local tax Pennsylvania's table has, so it is named without the options.
        if (state == "Pennsylvania" && column == kColLocal) add("Philadelphia", "wage tax", column);
        else add(kColumnNames[column], "local tax of the register's column", column);
    }
    return lines;
}

YearEndSummary BuildYearEndSummary(const SetupRecord& setup, const PayrollRegister& reg, const StateOptions& options) {
    YearEndSummary s;
    // The count comes from the set-up record and the rows from the register, so it is limited to
    // the rows that exist before anything is indexed with it.
    const int n = std::clamp<int>(setup.EntryCount, 0, static_cast<int>(reg.CurrentTable.size()));
    s.entries = n;
    s.employerName = Trimmed(setup.Particulars[kEmployerName]);
    s.employerEin = Trimmed(setup.Particulars[kEmployerEin]);
    s.employeeName = Trimmed(setup.Particulars[kEmployeeName]);
    s.employeeSsn = Trimmed(setup.Particulars[kEmployeeSsn]);
    // The first entry stands for the whole register; the other entries are not compared with it
    // here.
    if (n > 0) s.year = YearOfSerialCell(reg.CurrentTable[0][kColDate]);

    int paidInAnotherYear = 0;
    for (int e = 0; e < n; ++e) {
        const auto& row = reg.CurrentTable[e];
        if (EntryKindOf(row) == kManualEntry) ++s.manualEntries;
        // A zero check date means that none was recorded, so it must be skipped before its year is
        // taken. A period ending in December with a check dated in January is counted here and
        // leads to a note.
        if (!row[kColCheckDate].IsZero() && YearOfSerialCell(row[kColCheckDate]) != YearOfSerialCell(row[kColDate])) {
            ++paidInAnotherYear;
        }
    }
    s.totals = AddUp(reg, n);
    const ColumnSums& sum = s.totals.entries;

    // Schedule H: the questions decide which lines this employer fills.
    ScheduleHFigures& h = s.scheduleH;
    h.cashWages = sum[kColGross];
    // The wages that are taxed are never negative, while cashWages keeps the register's own sum
    // for display and for the W-2.
    const Money wages = std::max(h.cashWages, Money());
    for (int q = 0; q < 4; ++q) {
        h.quarterCashWages[q] = RoundToCents(s.totals.quarters[q][kColGross]);
        if (h.quarterCashWages[q] >= kQuarterWageTest) h.line9 = true;
    }
    h.lineA = h.cashWages >= kHouseholdWageTest;
    h.askB = !h.lineA;
    // Any federal tax other than zero counts as withheld, so even a negative sum answers Yes.
    h.lineB = h.askB && !sum[kColFederal].IsZero();
    h.askC = h.askB && !h.lineB;
    h.lineC = h.askC && h.line9;
    h.linesOneToFour = h.lineA;
    h.linesFiveToNine = h.lineA || h.lineB;
    h.due = h.lineA || h.lineB || h.lineC;

    // Part I.
    h.line1 = h.linesOneToFour ? std::min(wages, kSocialSecurityWageBase) : Money();
    h.line3 = h.linesOneToFour ? wages : Money();
    // When line A is No the wages passed are zero, so both shares are zero and the whole amount
    // withheld appears as the difference.
    s.socialSecurity = Share(h.line1, kSocialSecurityCombinedRate, kSocialSecurityEmployeeRate, sum[kColSocialSecurity]);
    s.medicare = Share(h.line3, kMedicareCombinedRate, kMedicareEmployeeRate, sum[kColMedicare]);
    h.line2 = s.socialSecurity.scheduleTax;
    h.line4 = s.medicare.scheduleTax;
    h.line5 = h.linesFiveToNine ? sum[kColFederal] : Money();
    h.line6 = h.line2 + h.line4 + h.line5;
    h.advanceEicPaid = std::max(sum[kColEic], Money());
    // Advance EIC is paid out of the taxes of line 6 and never takes line 8 below zero.
    h.line7 = h.linesFiveToNine ? std::min(h.advanceEicPaid, std::max(h.line6, Money())) : Money();
    h.advanceEicExcess = h.advanceEicPaid - h.line7;
    h.line8 = h.line6 - h.line7;

    // Part II, section A, when line 9 or line C says so.
    h.partIIDue = (h.linesFiveToNine && h.line9) || h.lineC;
    h.line13State = StateDisplayName(setup.StateName);
    h.uncountedUcWithheld = sum[kColUc];
    if (h.partIIDue) {
        h.line16 = Clamp(h.cashWages, Money(), kFutaWageBase);
        h.line17 = TaxAtRate(h.line16, kFutaRate);
        // Part III.
        h.line25 = h.line8;
        h.line26 = h.line17 + h.line25;
    }
    h.totalTaxes = !h.due ? Money() : h.partIIDue ? h.line26 : h.line8;

    // The W-2.
    W2Figures& w = s.w2;
    w.wages = h.cashWages;
    w.federalWithheld = sum[kColFederal];
    w.socialSecurityWages = h.line1;
    w.medicareWages = h.line3;
    if (h.lineA) {
        // Box 4 stops at the yearly maximum and the rest is owed back: $4,250.00 withheld shows
        // $4,240.80, with $9.20 to repay.
        w.socialSecurityWithheld = std::min(sum[kColSocialSecurity], kSocialSecurityMaxWithheld);
        w.socialSecurityToRepay = sum[kColSocialSecurity] - w.socialSecurityWithheld;
        w.medicareWithheld = sum[kColMedicare];
    } else {
        // None was due: the boxes agree with the wages and everything withheld goes back.
        w.socialSecurityToRepay = sum[kColSocialSecurity];
        w.medicareToRepay = sum[kColMedicare];
    }
    w.advanceEic = h.advanceEicPaid;
    w.sdiUcWithheld = sum[kColUc];
    w.stateName = StateDisplayName(setup.StateName);
    // Without a state name there is no state whose wages could be reported, so the box stays at
    // zero.
    w.stateWages = w.stateName.empty() ? Money() : h.cashWages;
    w.stateWithheld = sum[kColState];
    w.locals = LocalTaxLinesFor(setup, options, h.cashWages, sum[kColLocal], sum[kColLocal1]);
    // Federal tax withheld or advance EIC paid calls for a W-2 even when the wages stay below the
    // line A amount.
    w.required = h.lineA || !w.federalWithheld.IsZero() || !w.advanceEic.IsZero();

    // What the employer should read before filing.
    auto& notes = s.notes;
    // An empty register gets this one note; the notes after it speak of wages, quarters and years
    // that do not exist yet. The figures are already filled in, so the summary can still be shown.
    if (n == 0) {
        notes.push_back(kYearEndEmptyMessage);
        return s;
    }
    if (s.year != kYearEndFormYear) {
        notes.push_back("The register's entries are of " + std::to_string(s.year) +
                        "; the summary uses the 1998 amounts of the forms.");
    }
    if (s.manualEntries > 0) {
        notes.push_back("The figures include " + std::to_string(s.manualEntries) + " entr" +
                        (s.manualEntries == 1 ? "y" : "ies") + " recorded by hand.");
    }
    if (!h.lineA) {
        notes.push_back("The cash wages of the year, " + Amount(h.cashWages) +
                        ", are below $1,100.00: no Social Security or Medicare tax is due on them, so Schedule H "
                        "skips lines 1 to 4 and W-2 boxes 3 to 6 are 0.00.");
        const Money repay = w.socialSecurityToRepay + w.medicareToRepay;
        if (!repay.IsZero()) {
            notes.push_back("Repay your Nanny the " + Amount(repay) + " withheld as Social Security (" +
                            Amount(w.socialSecurityToRepay) + ") and Medicare (" + Amount(w.medicareToRepay) +
                            ") tax during the year: none was due.");
        }
    } else {
        if (setup.SkipSocialSecurity) {
            notes.push_back("The set-up says your Nanny would earn too little for Social Security tax, but the cash "
                            "wages reached $1,100.00: Social Security tax is due on them.");
        }
        if (h.cashWages > kSocialSecurityWageBase) {
            notes.push_back("The cash wages passed the Social Security wage base of $68,400.00: only $68,400.00 of "
                            "them is subject to Social Security tax.");
        }
        // Only one of the two notes is written. Withholding above the maximum is also above the
        // employee's share, so NoteDifference would report the same excess again.
        if (!w.socialSecurityToRepay.IsZero()) {
            notes.push_back("Social Security tax withheld, " + Amount(sum[kColSocialSecurity]) +
                            ", is more than the 1998 maximum of $4,240.80: box 4 shows $4,240.80; refund the "
                            "excess of " + Amount(w.socialSecurityToRepay) + " to your Nanny.");
        } else {
            NoteDifference(notes, "Social Security", s.socialSecurity, n);
        }
        NoteDifference(notes, "Medicare", s.medicare, n);
    }
    if (!w.required) {
        notes.push_back("No W-2 is due: the cash wages stayed below $1,100.00, no federal income tax was "
                        "withheld and no advance EIC was paid.");
    }
    if (!h.advanceEicExcess.IsZero()) {
        if (h.linesFiveToNine) {
            notes.push_back("The advance EIC paid, " + Amount(h.advanceEicPaid) + ", is more than the taxes of line 6, " +
                            Amount(h.line6) + ": line 7 takes it only up to line 6, so line 8 is 0.00. The excess of " +
                            Amount(h.advanceEicExcess) +
                            " came from your own funds; Schedule H does not pay it back. W-2 box 9 shows all of it.");
        } else {
            notes.push_back("The advance EIC paid, " + Amount(h.advanceEicPaid) +
                            ", has no taxes to come out of: Schedule H asks for lines 1 to 9 only when line A or "
                            "line B is Yes. It came from your own funds; W-2 box 9 shows it, so a W-2 is due.");
        }
    }
    if (!h.due) {
        notes.push_back("Schedule H is not due: line C is No (no calendar quarter of 1998 had cash wages of "
                        "$1,000.00 or more). If a quarter of 1997 had, answer line C Yes; the register holds one "
                        "year only.");
    } else if (h.partIIDue) {
        notes.push_back(kSectionANote);
        notes.push_back("Lines 10 to 12 and 14 are yours to fill. Line 15 asks for the contributions you paid to "
                        "your state's unemployment fund from your own funds; the register does not know them." +
                        std::string(h.uncountedUcWithheld.IsZero()
                                        ? ""
                                        : " The " + Amount(h.uncountedUcWithheld) +
                                              " of SDI/UC withheld from your Nanny's pay is not a contribution: "
                                              "leave it out of line 15."));
        notes.push_back("Line 27 assumes you file Form 1040: enter line 26 on its \"Household employment taxes\" "
                        "line. If you do not, complete Part IV of the schedule.");
    } else {
        notes.push_back("No quarter of the year had cash wages of $1,000.00 or more, so Part II (FUTA) is not due, "
                        "unless a quarter of 1997 had; the register holds one year only. Line 9 is No: enter "
                        "line 8 on the \"Household employment taxes\" line of Form 1040.");
    }
    if (w.required && !w.stateName.empty()) {
        notes.push_back("W-2 box 16: write your employer's state I.D. number beside the state; the set-up does not "
                        "hold it.");
    }
    if (paidInAnotherYear > 0) {
        notes.push_back(std::to_string(paidInAnotherYear) +
                        " entr" + (paidInAnotherYear == 1 ? "y was" : "ies were") +
                        " paid in another year than the pay period ended. Wages count in the year they are paid; "
                        "the summary counts them by the end of the pay period, as the register does.");
    }
    if (!s.totals.disagreeing.empty()) {
        std::string columns;
        // The comma goes in front of each name except the first, so two columns read "Gross, Net".
        for (int c : s.totals.disagreeing) columns += (columns.empty() ? "" : ", ") + std::string(kColumnNames[c]);
        notes.push_back("The register's year-to-date row or quarter rows disagree with its entries in " + columns +
                        "; the summary adds up the entries, and lines C and 9 read the quarter rows.");
    }
    return s;
}

// Builds the rows of both forms in form order. A row gives either an amount or a text, with an
// empty amount where the answer is a word, and a last flag that is false for rows that are no line
// of the form. Since the questions decide which rows appear, a reader should look rows up by key
// and not by position.
std::vector<YearEndSection> YearEndSections(const YearEndSummary& s) {
    const W2Figures& w = s.w2;
    const ScheduleHFigures& h = s.scheduleH;
    auto yes = [](bool b) { return std::string(b ? "Yes" : "No"); };
    std::vector<YearEndSection> sections;

    // The boxes and captions of the 1998 Form W-2.
    YearEndSection w2{"w2", "Form W-2: Wage and Tax Statement 1998", {}};
    w2.lines = {
        {"w2.box1", "Box 1", "Wages, tips, other compensation", w.wages, "", "", true},
        {"w2.box2", "Box 2", "Federal income tax withheld", w.federalWithheld, "", "", true},
        {"w2.box3", "Box 3", "Social security wages", w.socialSecurityWages, "", "", true},
        {"w2.box4", "Box 4", "Social security tax withheld", w.socialSecurityWithheld, "", "", true},
        {"w2.box5", "Box 5", "Medicare wages and tips", w.medicareWages, "", "", true},
        {"w2.box6", "Box 6", "Medicare tax withheld", w.medicareWithheld, "", "", true},
        {"w2.box9", "Box 9", "Advance EIC payment", w.advanceEic, "", "", true},
        {"w2.box14", "Box 14", "Other: state SDI/UC withheld", w.sdiUcWithheld, "", "", true},
        {"w2.box15", "Box 15", "Hshld. emp. (household employee)", std::nullopt, "Yes", "", true},
        {"w2.box16", "Box 16", "State / Employer's state I.D. No.", std::nullopt, w.stateName, "", true},
        {"w2.box17", "Box 17", "State wages, tips, etc.", w.stateWages, "", "", true},
        {"w2.box18", "Box 18", "State income tax", w.stateWithheld, "", "", true},
    };
    // Each locality gets its own set of boxes 19 to 21, numbered from 1, as in "w2.local1.box19".
    // Without local taxes the boxes are left out.
    for (std::size_t i = 0; i < w.locals.size(); ++i) {
        const LocalTaxLine& l = w.locals[i];
        const std::string key = "w2.local" + std::to_string(i + 1);
        w2.lines.push_back({key + ".box19", "Box 19", "Locality name", std::nullopt, l.locality, "", true});
        w2.lines.push_back({key + ".box20", "Box 20", "Local wages, tips, etc., " + l.locality, l.wages, "", "", true});
        w2.lines.push_back({key + ".box21", "Box 21", "Local income tax, " + l.locality + " (" + l.description + ")",
                            l.tax, "", "", true});
    }
    sections.push_back(std::move(w2));

    // The 1998 Schedule H in its own order, with only the lines its flow asks of this
    // employer.
    YearEndSection questions{"scheduleH.questions", "Schedule H (Form 1040) 1998: lines A to C", {}};
    questions.lines.push_back({"scheduleH.lineA", "Line A",
                               "Did you pay any one household employee cash wages of $1,100 or more in 1998?",
                               std::nullopt, yes(h.lineA), h.lineA ? "Skip lines B and C and go to line 1." : "",
                               true});
    if (h.askB) {
        questions.lines.push_back({"scheduleH.lineB", "Line B",
                                   "Did you withhold federal income tax during 1998 for any household employee?",
                                   std::nullopt, yes(h.lineB), h.lineB ? "Skip line C and go to line 5." : "", true});
    }
    if (h.askC) {
        questions.lines.push_back(
            {"scheduleH.lineC", "Line C",
             "Did you pay total cash wages of $1,000 or more in any calendar quarter of 1997 or 1998 to household "
             "employees?",
             std::nullopt, yes(h.lineC),
             h.lineC ? "Skip lines 1-9 and go to line 10." : "Stop. Do not file this schedule.", true});
    }
    // The wages and the quarter figures below have no line on the schedule; they are shown because
    // the answers above rest on them.
    questions.lines.push_back({"scheduleH.cashWages", "", "Cash wages paid in 1998 (the register's gross pay)",
                               h.cashWages, "", "", false});
    static constexpr const char* kQuarterNames[4] = {"First", "Second", "Third", "Fourth"};
    for (int q = 0; q < 4; ++q) {
        questions.lines.push_back({"scheduleH.quarter" + std::to_string(q + 1), "",
                                   std::string(kQuarterNames[q]) + " quarter cash wages", h.quarterCashWages[q], "",
                                   "", false});
    }
    sections.push_back(std::move(questions));

    YearEndSection partI{"scheduleH.partI", "Part I: Social Security, Medicare, and Income Taxes", {}};
    if (h.linesOneToFour) {
        partI.lines = {
            {"scheduleH.line1", "Line 1", "Total cash wages subject to social security taxes", h.line1, "", "", true},
            {"scheduleH.line2", "Line 2", "Social security taxes. Multiply line 1 by 12.4% (.124)", h.line2, "", "",
             true},
            {"scheduleH.line3", "Line 3", "Total cash wages subject to Medicare taxes", h.line3, "", "", true},
            {"scheduleH.line4", "Line 4", "Medicare taxes. Multiply line 3 by 2.9% (.029)", h.line4, "", "", true},
        };
    }
    if (h.linesFiveToNine) {
        partI.lines.push_back({"scheduleH.line5", "Line 5", "Federal income tax withheld, if any", h.line5, "", "", true});
        partI.lines.push_back({"scheduleH.line6", "Line 6",
                               "Total social security, Medicare, and income taxes (add lines 2, 4, and 5)", h.line6, "",
                               "", true});
        partI.lines.push_back({"scheduleH.line7", "Line 7", "Advance earned income credit (EIC) payments, if any",
                               h.line7, "", "", true});
        partI.lines.push_back({"scheduleH.line8", "Line 8", "Net taxes (subtract line 7 from line 6)", h.line8, "", "",
                               true});
        partI.lines.push_back(
            {"scheduleH.line9", "Line 9",
             "Did you pay total cash wages of $1,000 or more in any calendar quarter of 1997 or 1998 to household "
             "employees?",
             std::nullopt, yes(h.line9),
             h.line9 ? "Go to line 10." : "Stop. Enter the amount from line 8 on Form 1040 (household employment taxes).",
             true});
    }
    // When only line C is Yes, or nothing is due, no line was added and the heading would stand
    // over an empty part.
    if (!partI.lines.empty()) sections.push_back(std::move(partI));

    if (h.partIIDue) {
        YearEndSection partII{"scheduleH.partII", "Part II, Section A: Federal Unemployment (FUTA) Tax", {}};
        partII.lines = {
            {"scheduleH.line13", "Line 13", "Name of the state where you paid unemployment contributions",
             std::nullopt, h.line13State, "", true},
            {"scheduleH.line16", "Line 16", "Total cash wages subject to FUTA tax", h.line16, "", "", true},
            {"scheduleH.line17", "Line 17", "FUTA tax. Multiply line 16 by .008", h.line17, "", "Go to line 26.",
             true},
        };
        sections.push_back(std::move(partII));

        YearEndSection partIII{"scheduleH.partIII", "Part III: Total Household Employment Taxes", {}};
        partIII.lines = {
            {"scheduleH.line25", "Line 25", "Enter the amount from line 8", h.line25, "", "", true},
            {"scheduleH.line26", "Line 26", "Add line 17 (or line 24) and line 25", h.line26, "", "", true},
            {"scheduleH.line27", "Line 27", "Are you required to file Form 1040?", std::nullopt, yes(h.line27),
             "Stop. Enter the amount from line 26 on Form 1040 (household employment taxes).", true},
        };
        sections.push_back(std::move(partIII));
    }
    return sections;
}

// Splits each quarter's gross pay into net pay and deductions, then adds the employer's own taxes
// as series marked true. The pay figures come from the sums by entry, not from the register's
// quarter rows, so the chart can differ from the quarter wages on the schedule when the register
// disagrees with itself.
QuarterChart YearEndQuarterChart(const YearEndSummary& s) {
    const ScheduleHFigures& h = s.scheduleH;
    QuarterChart chart;
    auto column = [&](std::string key, std::string label, std::initializer_list<int> cols) {
        QuarterSeries series{std::move(key), std::move(label), false, {}};
        for (int q = 0; q < 4; ++q) {
            for (int c : cols) series.amounts[q] += s.totals.entryQuarters[q][c];
        }
        return series;
    };
    QuarterSeries net = column("net", "Net pay", {kColNet});
    for (int q = 0; q < 4; ++q) {
        chart.gross[q] = s.totals.entryQuarters[q][kColGross];
        // With a net of $210 that includes $10 of advance EIC, the chart shows $200. This must
        // happen before the series is added to the chart, which keeps its own copy.
        net.amounts[q] -= s.totals.entryQuarters[q][kColEic];  // the advance EIC is not part of the wages
    }
    chart.series.push_back(net);
    chart.series.push_back(column("socialSecurity", "Social Security", {kColSocialSecurity}));
    chart.series.push_back(column("medicare", "Medicare", {kColMedicare}));
    chart.series.push_back(column("federal", "Federal income tax", {kColFederal}));
    chart.series.push_back(column("state", "State income tax", {kColState}));
    // Both local columns go into one series, so a register with city and Yonkers tax still shows a
    // single local band.
    chart.series.push_back(column("local", "Local income tax", {kColLocal, kColLocal1}));
    chart.series.push_back(column("uc", "SDI/UC", {kColUc}));
    chart.series.push_back(column("other", "Other deductions", {kColOther}));

    // The employer's taxes: each quarter the growth of the year-to-date tax, so that the
    // quarters add up to the schedule's figures.
    QuarterSeries ss{"employerSocialSecurity", "Your Social Security", true, {}};
    QuarterSeries med{"employerMedicare", "Your Medicare", true, {}};
    QuarterSeries futa{"employerFuta", "FUTA", true, {}};
    Money cumulative, ssBefore, medBefore, futaBefore;
    for (int q = 0; q < 4; ++q) {
        cumulative += std::max(chart.gross[q], Money());
        // The wage limit applies to the running total, not to each quarter. With $30,000 a quarter
        // the total reaches the $68,400 limit in the third, so that quarter adds tax on $8,400
        // only, an employer's share of $520.80, and the fourth adds none.
        const Money ssWages = h.linesOneToFour ? std::min(cumulative, kSocialSecurityWageBase) : Money();
        const Money medWages = h.linesOneToFour ? cumulative : Money();
        // The same subtraction of rounded products as in Share; another way of rounding could
        // leave the chart a cent away from the summary.
        const Money ssNow = TaxAtRate(ssWages, kSocialSecurityCombinedRate) - TaxAtRate(ssWages, kSocialSecurityEmployeeRate);
        const Money medNow = TaxAtRate(medWages, kMedicareCombinedRate) - TaxAtRate(medWages, kMedicareEmployeeRate);
        const Money futaNow = h.partIIDue ? TaxAtRate(std::min(cumulative, kFutaWageBase), kFutaRate) : Money();
        ss.amounts[q] = ssNow - ssBefore;
        med.amounts[q] = medNow - medBefore;
        futa.amounts[q] = futaNow - futaBefore;
        // The earlier totals move on only after the quarter's growth has been taken; doing it
        // sooner would make every quarter zero.
        ssBefore = ssNow;
        medBefore = medNow;
        futaBefore = futaNow;
    }
    chart.series.push_back(ss);
    chart.series.push_back(med);
    chart.series.push_back(futa);
    return chart;
}

// The amount is zero when Schedule H is not due, so the line can be shown for any summary,
// including an empty one.
std::string YearEndDueLine(const YearEndSummary& s) {
    return std::string("Form W-2 due: ") + (s.w2.required ? "Yes" : "No") + ".  Schedule H due: " +
           (s.scheduleH.due ? "Yes" : "No") +
           ".  Household employment taxes for Form 1040: " + FormatWorksheetAmount(s.scheduleH.totalTaxes);
}

// Lays the taxes side by side as wages, tax due, employee's share, withheld, difference and
// employer's share, with a total row last.
std::vector<ShareRow> YearEndShareRows(const YearEndSummary& s) {
    const ScheduleHFigures& h = s.scheduleH;
    auto row = [](std::string key, std::string tax, const TaxShare& t) {
        return ShareRow{std::move(key), std::move(tax), t.wages,    t.scheduleTax,
                        t.employeeShare, t.withheld,    t.difference, t.employerShare};
    };
    std::vector<ShareRow> rows = {
        row("socialSecurity", "Social Security 12.4%", s.socialSecurity),
        row("medicare", "Medicare 2.9%", s.medicare),
        ShareRow{"federal", "Federal income tax", h.cashWages, h.line5, h.line5, s.w2.federalWithheld,
                 s.w2.federalWithheld - h.line5, Money()},
    };
    // FUTA is the employer's alone, so the employee's share, withheld and difference columns are
    // zero.
    rows.push_back(ShareRow{"futa", "FUTA 0.8% (yours)", h.line16, h.line17, Money(), Money(), Money(), h.line17});
    // The wages of the total are the year's cash wages and not a sum, because the rows above tax
    // the same wages several times over.
    ShareRow total{"total", "Total of these taxes", h.cashWages, {}, {}, {}, {}, {}};
    for (const ShareRow& r : rows) {
        total.scheduleTax += r.scheduleTax;
        total.employeeShare += r.employeeShare;
        total.withheld += r.withheld;
        total.difference += r.difference;
        total.employerShare += r.employerShare;
    }
    // Added only after the loop, so the total does not count itself and the vector does not grow
    // while it is being read.
    rows.push_back(total);
    return rows;
}

}  // namespace quillary
