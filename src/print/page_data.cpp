#include "print/page_data.h"

#include "core/convert.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/register_entries.h"
#include "payroll/payroll.h"

namespace quillary::print {

namespace {

std::string Trimmed(std::string_view text) { return std::string(TrimBlanks(text)); }

template <std::size_t N>
void CopyRow(const RegisterGridView& grid, int row, std::array<std::string, N>& out) {
    for (auto& cell : out) cell.clear();
    if (row < 0 || row >= grid.Rows()) return;
    for (int c = 0; c < static_cast<int>(N) && c < grid.Columns(); ++c) out[c] = grid.Cell(row, c);
}

// The check number as the register shows it: a stored number without decimals (none
// for 0); a text that is no number, such as "Cash", as it stands.
std::string CheckNumberText(const std::string& cell) {
    if (auto m = TryStrictMoney(TrimBlanks(cell))) return FormatWhole(*m);
    return cell;
}

}  // namespace

std::string MaskedSsn(std::string_view ssn) {
    std::string digits;
    for (char c : ssn) {
        if (c >= '0' && c <= '9') digits += c;
    }
    if (digits.empty()) return std::string(TrimBlanks(ssn));
    return "XXX-XX-" + digits.substr(digits.size() > 4 ? digits.size() - 4 : 0);
}

std::string MaskedSsnLine(std::string_view ssn) { return "SSN:  " + MaskedSsn(ssn); }

PartyLines PartyLinesOf(const std::array<std::string, 10>& p) {
    PartyLines lines;
    for (int i = 0; i < 4; ++i) {
        lines.employer[i] = Trimmed(p[kEmployerName + i]);
        lines.employee[i] = Trimmed(p[kEmployeeName + i]);
    }
    lines.employer[4] = "EIN:  " + Trimmed(p[kEmployerEin]);
    lines.employee[4] = "SSN:  " + Trimmed(p[kEmployeeSsn]);
    return lines;
}

LocalLines LocalLinesFor(std::string_view stateName, LocalTaxColumns columns) {
    LocalLines local;
    local.newYork = TrimBlanks(stateName) == "New York";
    if (local.newYork) {
        local.nyc = columns.nyc;
        local.yonkers = columns.yonkers;
    }
    return local;
}

CheckDetails CheckDetailsOfRow(const Payroll& payroll, int row) {
    CheckDetails check;
    check.cashOption = payroll.Setup().CashOption;
    const RegisterGrids grids = payroll.Grids();
    const RegisterGridView& g = grids.current;
    if (row < 1 || row >= g.Rows()) return check;
    const bool paidInCash = CellMoney(g.Cell(row, kColEntryKind)) == Money::FromDollars(kPaidInCash);
    if (paidInCash) check.checkNumber = "Cash";
    check.checkDate = CheckDateBoxText(payroll.ShownEntry(row)[kColCheckDate]);
    // A payment in cash keeps "Cash": its stored number is 0, which would show as nothing.
    if (!check.cashOption && !paidInCash) check.checkNumber = CheckNumberText(g.Cell(row, kColCheckNumber));
    return check;
}

PayStubData GatherPayStub(const Payroll& payroll, int row, const CheckDetails& check) {
    PayStubData d;
    d.parties = PartyLinesOf(payroll.Setup().Particulars);
    const RegisterGrids grids = payroll.Grids();
    CopyRow(grids.current, row, d.current);
    CopyRow(grids.ytd, row + 1, d.ytd);
    d.ytd[kColEntryKind].clear();
    d.periodEnding = d.current[kColDate];
    // The row's own payment kind decides: a cash payment's stub says "Cash" whatever the
    // window's option, and a check's stub keeps its number under the Cash option.
    const bool paidInCash = CellMoney(d.current[kColEntryKind]) == Money::FromDollars(kPaidInCash);
    if (paidInCash) d.checkNumber = "Cash";
    else if (check.cashOption) d.checkNumber = CheckNumberText(d.current[kColCheckNumber]);
    else d.checkNumber = check.checkNumber;
    d.parties.employee[4] = MaskedSsnLine(payroll.Setup().Particulars[kEmployeeSsn]);
    d.checkDate = IsEmptyDateBox(check.checkDate) ? std::string() : check.checkDate;
    d.rate = FormatDollars(payroll.Setup().HourlyRate);
    d.local = LocalLinesFor(payroll.Setup().StateName, LocalTaxColumnsFor(payroll.Setup().StateName, payroll.Options()));
    return d;
}

QuarterlyReportData GatherQuarterlyReport(const Payroll& payroll, int quarter) {
    QuarterlyReportData d;
    d.parties = PartyLinesOf(payroll.Setup().Particulars);
    d.parties.employee[4] = MaskedSsnLine(payroll.Setup().Particulars[kEmployeeSsn]);
    d.quarter = quarter < 1 ? 1 : quarter > 4 ? 4 : quarter;
    const RegisterGrids grids = payroll.Grids();
    CopyRow(grids.quarter, d.quarter + 1, d.figures);
    const RegisterGridView& g = grids.current;
    if (g.Rows() > 1) {
        if (auto serial = ParseDate(g.Cell(1, kColDate))) d.year = CivilFromSerial(*serial).year;
    }
    d.local = LocalLinesFor(payroll.Setup().StateName, LocalTaxColumnsFor(payroll.Setup().StateName, payroll.Options()));
    return d;
}

std::string TotalDeductionsText(const std::array<std::string, kPageColumns>& row) {
    double sum = 0.0;
    for (int c : {kColSocialSecurity, kColMedicare, kColFederal, kColState, kColLocal, kColLocal1, kColUc, kColOther}) {
        sum += LeadingNumber(row[c]);
    }
    std::string text = FormatFixed4(ToMoney(sum));  // exactly four decimals
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

}  // namespace quillary::print
