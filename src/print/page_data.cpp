#include "print/page_data.h"

#include <algorithm>

#include "core/convert.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/register_entries.h"
#include "payroll/payment_export.h"
#include "payroll/payroll.h"

namespace quillary::print {

namespace {

std::string Trimmed(std::string_view text) { return std::string(TrimBlanks(text)); }

// The number of entries the tables hold rows for.
int EntriesShown(const Payroll& payroll) {
    const PayrollRegister& reg = payroll.Register();
    return std::max(0, std::min({payroll.EntryCount(), static_cast<int>(reg.CurrentTable.size()),
                                 static_cast<int>(reg.YtdTable.size())}));
}

// The check number as the register shows it: a stored number without decimals (none
// for 0); a negative one as its amount cell shows it.
std::string CheckNumberText(Money stored) {
    const Money shown = RoundToCents(stored);
    return shown.IsNegative() ? FormatAmount(stored) : FormatWhole(shown);
}

bool PaidInCash(const PayrollRegister::CurrentRow& row) {
    return RoundToCents(row[kColEntryKind]) == Money::FromDollars(kPaidInCash);
}

// The deduction columns (EIC left out), a negative amount counting as nothing, each as
// its cell shows it, to the cent; written as the shortest decimal ("20", "45.7").
template <std::size_t N>
std::string DeductionsText(const std::array<Money, N>& row) {
    Money sum;
    for (int c : {kColSocialSecurity, kColMedicare, kColFederal, kColState, kColLocal, kColLocal1, kColUc, kColOther}) {
        const Money shown = RoundToCents(row[static_cast<std::size_t>(c)]);
        if (!shown.IsNegative()) sum += shown;
    }
    std::string text = FormatFixed4(sum);  // exactly four decimals
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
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
    if (row < 1 || row > EntriesShown(payroll)) return check;
    const PayrollRegister::CurrentRow entry = payroll.ShownEntry(row);
    const bool paidInCash = PaidInCash(entry);
    if (paidInCash) check.checkNumber = "Cash";
    check.checkDate = CheckDateBoxText(entry[kColCheckDate]);
    // A payment in cash keeps "Cash": its stored number is 0, which would show as nothing.
    if (!check.cashOption && !paidInCash) check.checkNumber = CheckNumberText(entry[kColCheckNumber]);
    return check;
}

PayStubData GatherPayStub(const Payroll& payroll, int row, const CheckDetails& check) {
    PayStubData d;
    d.parties = PartyLinesOf(payroll.Setup().Particulars);
    d.parties.employee[4] = MaskedSsnLine(payroll.Setup().Particulars[kEmployeeSsn]);
    d.local = LocalLinesFor(payroll.Setup().StateName, LocalTaxColumnsFor(payroll.Setup().StateName, payroll.Options()));
    d.checkDate = IsEmptyDateBox(check.checkDate) ? std::string() : check.checkDate;
    // A row that is no entry prints empty figures.
    if (row < 1 || row > EntriesShown(payroll)) {
        d.checkNumber = check.cashOption ? std::string() : check.checkNumber;
        d.totalDeductions = d.ytdTotalDeductions = "0";
        return d;
    }
    const PayrollRegister& reg = payroll.Register();
    const PayrollRegister::CurrentRow& entry = reg.CurrentTable[static_cast<std::size_t>(row - 1)];
    const PayrollRegister::YtdRow& ytd = reg.YtdTable[static_cast<std::size_t>(row - 1)];
    for (int c = 0; c < kPageColumns; ++c) d.current[c] = CurrentCellText(c, entry[c]);
    for (int c = 0; c < kYtdGridColumns; ++c) d.ytd[c] = YtdCellText(c, ytd[c]);
    d.totalDeductions = DeductionsText(entry);
    d.ytdTotalDeductions = DeductionsText(ytd);
    d.periodEnding = d.current[kColDate];
    // The row's own payment kind decides: a cash payment's stub says "Cash" whatever the
    // window's option, and a check's stub keeps its number under the Cash option.
    if (PaidInCash(entry)) d.checkNumber = "Cash";
    else if (check.cashOption) d.checkNumber = CheckNumberText(entry[kColCheckNumber]);
    else d.checkNumber = check.checkNumber;
    // The rate this payment was made at (an agreed net pays another than the set-up's).
    const auto rate = PaymentRate(RoundToCents(entry[kColGross]), RoundToCents(entry[kColRegularHours]),
                                  RoundToCents(entry[kColOvertimeHours]));
    if (rate) d.rate = FormatDollars(*rate);
    return d;
}

QuarterlyReportData GatherQuarterlyReport(const Payroll& payroll, int quarter) {
    QuarterlyReportData d;
    d.parties = PartyLinesOf(payroll.Setup().Particulars);
    d.parties.employee[4] = MaskedSsnLine(payroll.Setup().Particulars[kEmployeeSsn]);
    d.quarter = quarter < 1 ? 1 : quarter > 4 ? 4 : quarter;
    const auto q = static_cast<std::size_t>(d.quarter - 1);
    d.figures[0] = QuarterName(d.quarter);
    if (payroll.QuarterRowsShownNow()[q]) {
        for (int c = 1; c < kQuarterGridColumns; ++c) d.figures[c] = FormatAmount(payroll.Register().QuarterTable[q][c - 1]);
    }
    if (EntriesShown(payroll) > 0) {
        const Money first = ThroughDateCell(payroll.Register().CurrentTable[0][kColDate]);
        if (!first.IsZero()) d.year = CivilFromSerial(static_cast<int>(first.Raw() / 10000)).year;
    }
    d.local = LocalLinesFor(payroll.Setup().StateName, LocalTaxColumnsFor(payroll.Setup().StateName, payroll.Options()));
    return d;
}

}  // namespace quillary::print
