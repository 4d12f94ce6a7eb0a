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

constexpr const char* kColumnNames[14] = {"Date", "Gross", "SSA", "Med", "Fed",   "State", "Local",
                                          "Local1", "",   "",    "UC",  "EIC", "Other", "Net"};

// The exact product of an amount and a rate, rounded to the cent, half a cent away from
// zero. Both are whole ten-thousandths, so the product is a whole count of 1/10^8 and no
// intermediate rounding can move a figure by a cent.
Money TaxAtRate(Money base, Money rate) {
    constexpr std::int64_t kUnitsPerCent = 1'000'000;  // 1/10^8 dollars in a cent
    const std::int64_t product = base.Raw() * rate.Raw();
    const std::int64_t magnitude = (std::llabs(product) + kUnitsPerCent / 2) / kUnitsPerCent;
    return Money::FromCents(product < 0 ? -magnitude : magnitude);
}

Money Clamp(Money m, Money low, Money high) { return std::min(std::max(m, low), high); }

int YearOfSerialCell(Money cell) { return CivilFromSerial(static_cast<int>(cell.Raw() / 10000)).year; }

std::string Trimmed(const std::string& s) { return std::string(TrimBlanks(s)); }

std::string Amount(Money m) { return "$" + FormatWorksheetAmount(m); }

YearEndTotals AddUp(const PayrollRegister& reg, int n) {
    YearEndTotals t;
    for (int e = 0; e < n; ++e) {
        for (int c : kSummedColumns) t.entries[c] += reg.CurrentTable[e][c];
    }
    if (n > 0 && static_cast<std::size_t>(n) <= reg.YtdTable.size()) {
        for (int c : kSummedColumns) t.ytdRow[c] = reg.YtdTable[n - 1][c];
    }
    for (int q = 0; q < 4; ++q) {
        for (int c : kSummedColumns) {
            t.quarters[q][c] = reg.QuarterTable[q][c - 1];
            t.quarterSum[c] += t.quarters[q][c];
        }
    }
    for (int c : kSummedColumns) {
        if (t.ytdRow[c] != t.entries[c] || t.quarterSum[c] != t.entries[c]) t.disagreeing.push_back(c);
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

void NoteDifference(std::vector<std::string>& notes, const char* tax, const TaxShare& s) {
    if (s.difference.IsNegative()) {
        notes.push_back(std::string(tax) + " withheld is " + Amount(-s.difference) +
                        " less than your Nanny's share: the difference is still due with Schedule H, from you.");
    } else if (!s.difference.IsZero()) {
        notes.push_back(std::string(tax) + " withheld is " + Amount(s.difference) +
                        " more than your Nanny's share: repay the excess to your Nanny.");
    }
}

}  // namespace

std::string FormatWorksheetAmount(Money m) {
    const std::int64_t cents = RoundToCents(m).Raw() / 100;
    const std::int64_t whole = std::llabs(cents) / 100;
    const std::int64_t fraction = std::llabs(cents) % 100;
    std::string digits = std::to_string(whole);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return (cents < 0 ? "-" : "") + digits + "." + (fraction < 10 ? "0" : "") + std::to_string(fraction);
}

std::string StateDisplayName(std::string_view stored) {
    const std::string_view name = TrimBlanks(stored);
    if (name == "District of Col") return "District of Columbia";
    return std::string(name);
}

std::vector<LocalTaxLine> LocalTaxLinesFor(const SetupRecord& setup, const StateOptions& o, Money wages, Money local,
                                           Money local1) {
    std::vector<LocalTaxLine> lines;
    auto add = [&](std::string locality, std::string description, int column) {
        lines.push_back({std::move(locality), std::move(description), column, wages,
                         column == kColLocal ? local : local1});
    };
    const std::string_view state = TrimBlanks(setup.StateName);
    if (state == "New York") {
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
        if (!named && !sum.IsZero()) add(kColumnNames[column], "local tax of the register's column", column);
    }
    return lines;
}

YearEndSummary BuildYearEndSummary(const SetupRecord& setup, const PayrollRegister& reg, const StateOptions& options) {
    YearEndSummary s;
    const int n = std::clamp<int>(setup.EntryCount, 0, static_cast<int>(reg.CurrentTable.size()));
    s.entries = n;
    s.employerName = Trimmed(setup.Particulars[kEmployerName]);
    s.employerEin = Trimmed(setup.Particulars[kEmployerEin]);
    s.employeeName = Trimmed(setup.Particulars[kEmployeeName]);
    s.employeeSsn = Trimmed(setup.Particulars[kEmployeeSsn]);
    if (n > 0) s.year = YearOfSerialCell(reg.CurrentTable[0][kColDate]);

    int paidInAnotherYear = 0;
    for (int e = 0; e < n; ++e) {
        const auto& row = reg.CurrentTable[e];
        if (row[kColEntryKind] == Money::FromDollars(kManualEntry)) ++s.manualEntries;
        if (!row[kColCheckDate].IsZero() && YearOfSerialCell(row[kColCheckDate]) != YearOfSerialCell(row[kColDate])) {
            ++paidInAnotherYear;
        }
    }
    s.totals = AddUp(reg, n);
    const ColumnSums& sum = s.totals.entries;

    // Schedule H, Part I.
    ScheduleHFigures& h = s.scheduleH;
    h.cashWages = sum[kColGross];
    const Money wages = std::max(h.cashWages, Money());
    h.lineA = h.cashWages >= kHouseholdWageTest;
    h.line1 = h.lineA ? std::min(wages, kSocialSecurityWageBase) : Money();
    h.line3 = h.lineA ? wages : Money();
    s.socialSecurity = Share(h.line1, kSocialSecurityCombinedRate, kSocialSecurityEmployeeRate, sum[kColSocialSecurity]);
    s.medicare = Share(h.line3, kMedicareCombinedRate, kMedicareEmployeeRate, sum[kColMedicare]);
    h.line2 = s.socialSecurity.scheduleTax;
    h.line4 = s.medicare.scheduleTax;
    h.line5 = sum[kColFederal];
    h.lineB = !h.line5.IsZero();
    h.line6 = h.line2 + h.line4 + h.line5;
    h.line7 = sum[kColEic];
    h.line8 = h.line6 - h.line7;
    for (int q = 0; q < 4; ++q) {
        h.quarterCashWages[q] = s.totals.quarters[q][kColGross];
        if (h.quarterCashWages[q] >= kQuarterWageTest) h.line9 = true;
    }
    // Part II, section A.
    h.line13State = StateDisplayName(setup.StateName);
    h.line15 = sum[kColUc];
    h.line16 = Clamp(h.cashWages, Money(), kFutaWageBase);
    h.line17 = TaxAtRate(h.line16, kFutaRate);
    h.partIIDue = h.line9;
    h.totalTaxes = h.line8 + (h.partIIDue ? h.line17 : Money());

    // The W-2.
    W2Figures& w = s.w2;
    w.wages = h.cashWages;
    w.federalWithheld = h.line5;
    w.socialSecurityWages = h.line1;
    w.socialSecurityWithheld = sum[kColSocialSecurity];
    w.medicareWages = h.line3;
    w.medicareWithheld = sum[kColMedicare];
    w.advanceEic = h.line7;
    w.sdiUcWithheld = sum[kColUc];
    w.stateName = StateDisplayName(setup.StateName);
    w.stateWages = w.stateName.empty() ? Money() : h.cashWages;
    w.stateWithheld = sum[kColState];
    w.locals = LocalTaxLinesFor(setup, options, h.cashWages, sum[kColLocal], sum[kColLocal1]);
    w.required = h.lineA || h.lineB;

    // What the employer should read before filing.
    auto& notes = s.notes;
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
                        "lines 1 to 4 and W-2 boxes 3 and 5 are 0.00.");
    } else if (setup.SkipSocialSecurity) {
        notes.push_back("The set-up says your Nanny would earn too little for Social Security tax, but the cash "
                        "wages reached $1,100.00: Social Security tax is due on them.");
    }
    if (h.cashWages > kSocialSecurityWageBase) {
        notes.push_back("The cash wages passed the Social Security wage base of $68,400.00: only $68,400.00 of "
                        "them is subject to Social Security tax.");
    }
    NoteDifference(notes, "Social Security", s.socialSecurity);
    NoteDifference(notes, "Medicare", s.medicare);
    if (!w.required) {
        notes.push_back("No W-2 is due: the cash wages stayed below $1,100.00 and no federal income tax was "
                        "withheld.");
    }
    if (h.partIIDue) {
        notes.push_back(kSectionANote);
        notes.push_back("Line 15 is the register's SDI/UC column; add any contributions you paid to the state from "
                        "your own funds.");
    } else {
        notes.push_back("No quarter of the year had cash wages of $1,000.00 or more, so Part II (FUTA) is not due, "
                        "unless a quarter of 1997 had; the register holds one year only.");
    }
    if (paidInAnotherYear > 0) {
        notes.push_back(std::to_string(paidInAnotherYear) +
                        " entr" + (paidInAnotherYear == 1 ? "y was" : "ies were") +
                        " paid in another year than the pay period ended. Wages count in the year they are paid; "
                        "the summary counts them by the end of the pay period, as the register does.");
    }
    if (!s.totals.disagreeing.empty()) {
        std::string columns;
        for (int c : s.totals.disagreeing) columns += (columns.empty() ? "" : ", ") + std::string(kColumnNames[c]);
        notes.push_back("The register's year-to-date row or quarter rows disagree with its entries in " + columns +
                        "; the summary adds up the entries, and line 9 reads the quarter rows.");
    }
    return s;
}

std::vector<YearEndSection> YearEndSections(const YearEndSummary& s) {
    const W2Figures& w = s.w2;
    const ScheduleHFigures& h = s.scheduleH;
    auto yes = [](bool b) { return std::string(b ? "Yes" : "No"); };
    std::vector<YearEndSection> sections;

    YearEndSection w2{"w2", "Form W-2 for your Nanny", {}};
    w2.lines = {
        {"w2.box1", "Box 1", "Wages subject to federal income tax", w.wages, ""},
        {"w2.box2", "Box 2", "Federal income tax withheld", w.federalWithheld, ""},
        {"w2.box3", "Box 3", "Social Security wages", w.socialSecurityWages, ""},
        {"w2.box4", "Box 4", "Social Security tax withheld", w.socialSecurityWithheld, ""},
        {"w2.box5", "Box 5", "Medicare wages", w.medicareWages, ""},
        {"w2.box6", "Box 6", "Medicare tax withheld", w.medicareWithheld, ""},
        {"w2.box9", "Box 9", "Advance EIC payments", w.advanceEic, ""},
        {"w2.box14", "Box 14", "SDI/UC withheld (where your state asks for it)", w.sdiUcWithheld, ""},
        {"w2.box16", "Box 16", "State", std::nullopt, w.stateName},
        {"w2.box17", "Box 17", "State wages", w.stateWages, ""},
        {"w2.box18", "Box 18", "State income tax", w.stateWithheld, ""},
    };
    for (std::size_t i = 0; i < w.locals.size(); ++i) {
        const LocalTaxLine& l = w.locals[i];
        const std::string key = "w2.local" + std::to_string(i + 1);
        w2.lines.push_back({key + ".box19", "Box 19", "Locality", std::nullopt, l.locality});
        w2.lines.push_back({key + ".box20", "Box 20", "Local wages, " + l.locality, l.wages, ""});
        w2.lines.push_back({key + ".box21", "Box 21", "Local tax, " + l.locality + " (" + l.description + ")", l.tax, ""});
    }
    sections.push_back(std::move(w2));

    YearEndSection partI{"scheduleH.partI", "Schedule H, Part I: Social Security, Medicare and income taxes", {}};
    partI.lines = {
        {"scheduleH.lineA", "Line A", "Cash wages of $1,100 or more paid to your Nanny", h.cashWages, yes(h.lineA)},
        {"scheduleH.lineB", "Line B", "Federal income tax withheld", std::nullopt, yes(h.lineB)},
        {"scheduleH.line1", "Line 1", "Cash wages subject to Social Security", h.line1, ""},
        {"scheduleH.line2", "Line 2", "Social Security taxes (line 1 x 12.4%)", h.line2, ""},
        {"scheduleH.line3", "Line 3", "Cash wages subject to Medicare", h.line3, ""},
        {"scheduleH.line4", "Line 4", "Medicare taxes (line 3 x 2.9%)", h.line4, ""},
        {"scheduleH.line5", "Line 5", "Federal income tax withheld", h.line5, ""},
        {"scheduleH.line6", "Line 6", "Lines 2, 4 and 5 added", h.line6, ""},
        {"scheduleH.line7", "Line 7", "Advance EIC payments", h.line7, ""},
        {"scheduleH.line8", "Line 8", "Net taxes (line 6 less line 7)", h.line8, ""},
        {"scheduleH.line9", "Line 9", "Cash wages of $1,000 or more in a calendar quarter", std::nullopt, yes(h.line9)},
    };
    static constexpr const char* kQuarterNames[4] = {"First", "Second", "Third", "Fourth"};
    for (int q = 0; q < 4; ++q) {
        partI.lines.push_back({"scheduleH.quarter" + std::to_string(q + 1), "Q" + std::to_string(q + 1),
                               std::string(kQuarterNames[q]) + " quarter cash wages", h.quarterCashWages[q], ""});
    }
    sections.push_back(std::move(partI));

    YearEndSection partII{"scheduleH.partII", "Schedule H, Part II, section A: Federal unemployment (FUTA) tax", {}};
    partII.lines = {
        {"scheduleH.partIIDue", "Part II", "Due (line 9 answered Yes)", std::nullopt, yes(h.partIIDue)},
        {"scheduleH.line13", "Line 13", "State of the unemployment contributions", std::nullopt, h.line13State},
        {"scheduleH.line15", "Line 15", "State unemployment contributions paid", h.line15, ""},
        {"scheduleH.line16", "Line 16", "Cash wages subject to FUTA (the first $7,000)", h.line16, ""},
        {"scheduleH.line17", "Line 17", "FUTA tax (line 16 x 0.8%)", h.line17, ""},
        {"scheduleH.total", "Total", "Household employment taxes (line 8, and line 17 when due)", h.totalTaxes, ""},
    };
    sections.push_back(std::move(partII));
    return sections;
}

std::vector<ShareRow> YearEndShareRows(const YearEndSummary& s) {
    const ScheduleHFigures& h = s.scheduleH;
    auto row = [](std::string key, std::string tax, const TaxShare& t) {
        return ShareRow{std::move(key), std::move(tax), t.wages,    t.scheduleTax,
                        t.employeeShare, t.withheld,    t.difference, t.employerShare};
    };
    std::vector<ShareRow> rows = {
        row("socialSecurity", "Social Security (6.2% + 6.2%)", s.socialSecurity),
        row("medicare", "Medicare (1.45% + 1.45%)", s.medicare),
        ShareRow{"federal", "Federal income tax", h.cashWages, h.line5, h.line5, h.line5, Money(), Money()},
    };
    const Money futa = h.partIIDue ? h.line17 : Money();
    rows.push_back(ShareRow{"futa", "FUTA (0.8%, yours alone)", h.line16, futa, Money(), Money(), Money(), futa});
    ShareRow total{"total", "Total", h.cashWages, {}, {}, {}, {}, {}};
    for (const ShareRow& r : rows) {
        total.scheduleTax += r.scheduleTax;
        total.employeeShare += r.employeeShare;
        total.withheld += r.withheld;
        total.difference += r.difference;
        total.employerShare += r.employerShare;
    }
    rows.push_back(total);
    return rows;
}

}  // namespace quillary
