#include "payroll/payroll.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/convert.h"
#include "core/data_files.h"
#include "core/dates.h"
#include "core/error.h"
#include "core/error_report.h"
#include "core/format.h"
#include "payroll/pay_period.h"
#include "payroll/zero_hours.h"

namespace quillary {

namespace {

constexpr const char* kYearMessage =
    "The year of this transaction is different than that of your other transactions!  Quillary calculates "
    "withholding for the current year only.  If you wish to enter a transaction for a different year, you must "
    "either create a new Quillary file or open an existing file containing transactions for the year you wish to "
    "enter.  To create a new file go to the Set Up Window.";
constexpr const char* kDuplicateMessage =
    "You have already recorded a transaction on this date. Do you wish to continue?";
constexpr const char* kSelectRowMessage = "You must select a row before clearing it!  Please try again.";

}  // namespace

LocalTaxColumns LocalTaxColumnsFor(std::string_view stateName, const StateOptions& o) {
    if (TrimBlanks(stateName) != "New York") return {};
    return {o.NY_EmployerNYCResidence || o.NY_NannyNYCResidence,
            o.NY_EmployerYonkersResidence || o.NY_NannyYonkersResidence};
}

bool IsEmptyDateBox(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '_' || c == '/' || c == ' '; });
}

Payroll::Payroll() { ShowRegister(); }

void Payroll::ShowRegister() {
    grids = RegisterGrids{};
    LayoutRegisterGrids(grids, LocalTaxColumnsFor(setup.StateName, options));
    SetCaption(grids, setup.Particulars[kEmployeeName]);
    LoadRegisterGrids(grids, reg, setup.EntryCount);
}

void Payroll::LoadDataFiles(const std::filesystem::path& path) {
    DataFilePair pair = quillary::LoadDataFiles(path);
    setup = std::move(pair.setup);
    reg = std::move(pair.reg);
    dataFilePath = path;
    ShowRegister();
}

void Payroll::SaveDataFiles() const { quillary::SaveDataFiles(dataFilePath, setup, reg); }

bool Payroll::SaveDataFilesReporting(Prompt& prompt) {
    saveGivenUp = false;
    for (;;) {
        try {
            SaveDataFiles();
            return true;
        } catch (const QuillaryError& e) {
            switch (ReportFileError(prompt, e.Number())) {
                case Verdict::Retry:
                case Verdict::Ignore: continue;
                case Verdict::GiveUp: break;
                case Verdict::Unrecognized: ShowUnrecognizedError(prompt, e.Number()); break;
            }
            saveGivenUp = true;
            return false;
        }
    }
}

bool Payroll::CheckSetupComplete() {
    setupIncomplete = TrimBlanks(setup.Particulars[kEmployeeName]).empty() || TrimBlanks(setup.StateName).empty() ||
                      setup.HourlyRate.IsZero();
    return !setupIncomplete;
}

bool Payroll::CheckTransactionYear(Prompt& prompt) {
    auto first = ParseDate(grids.current.Cell(1, kColDate));
    auto period = ParseDate(payPeriodText);
    if (first && period && CivilFromSerial(*first).year != CivilFromSerial(*period).year) {
        prompt.Show({kYearMessage, kProgramTitle, Buttons::Ok, Icon::Exclamation, false});
        calculationAborted = true;
        --setup.EntryCount;
        return false;
    }
    return true;
}

bool Payroll::CheckDuplicateDate(Prompt& prompt) {
    const int n = setup.EntryCount;
    auto period = ParseDate(payPeriodText);
    if (!period) return true;
    const std::string text = FormatDateShort(*period);
    for (int p = 1; p < n && p < grids.current.Rows(); ++p) {
        if (grids.current.Cell(p, kColDate) != text) continue;
        prompt.Beep();
        MessageRequest duplicate{kDuplicateMessage, kProgramTitle, Buttons::YesNo, Icon::Exclamation, true};
        duplicate.defaultNo = true;  // Enter must not post the same week twice
        if (prompt.Show(duplicate) == Answer::Yes) {
            return true;
        }
        --setup.EntryCount;
        calculationAborted = true;
        return false;
    }
    return true;
}

CalcOutcome Payroll::CalculateWithholding(const PaymentEntry& entry, Prompt& prompt) {
    if (!CheckSetupComplete()) return CalcOutcome::SetupIncomplete;
    if (IsEmptyDateBox(entry.payPeriod)) return CalcOutcome::NoDate;
    const auto date = ParseDate(entry.payPeriod);
    if (!date || LeadingNumber(entry.payPeriod.substr(0, 2)) > 12) {
        prompt.Show({kInvalidDateMessage, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
        return CalcOutcome::InvalidDate;
    }
    if (!ConfirmZeroHours(entry, prompt)) return CalcOutcome::Refused;

    // The entry count is a 16-bit number: a full register takes no further entry.
    if (setup.EntryCount >= std::numeric_limits<std::int16_t>::max()) {
        ShowUnrecognizedError(prompt, kErrOverflow);
        return CalcOutcome::Failed;
    }
    calculationAborted = false;
    ++setup.EntryCount;
    const int n = setup.EntryCount;
    payPeriodText = entry.payPeriod;
    if (n > 1) {
        if (!CheckTransactionYear(prompt) || !CheckDuplicateDate(prompt)) return CalcOutcome::Refused;
    }

    CalcContext ctx(setup, options);
    ctx.regularHoursText = entry.regularHours;
    ctx.overtimeHoursText = entry.overtimeHours;
    ctx.entry = n;
    if (n < grids.ytd.Rows()) {
        ctx.ytdGrossCell = CellValue(grids.ytd.Cell(n, kColGross));
        ctx.ytdEicCell = CellValue(grids.ytd.Cell(n, kColEic));
    }
    ctx.AdvanceEicOverpayment = advanceEicOverpayment;
    ctx.prompt = &prompt;
    try {
        ComputePayPeriod(ctx);
    } catch (const QuillaryError& e) {
        --setup.EntryCount;
        if (e.Number() == kErrTypeMismatch) {
            prompt.Show({kPreferencesMessage, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
            return CalcOutcome::ConversionError;
        }
        ShowUnrecognizedError(prompt, e.Number());
        return CalcOutcome::Failed;
    }
    advanceEicOverpayment = ctx.AdvanceEicOverpayment;
    lastEicDialogShown = ctx.eicDialogShown;
    amounts = ctx.amounts;
    reg.TotalDeductions = ctx.TotalDeductions;
    reg.RegularHours = ctx.RegularHours;
    reg.OvertimeHours = ctx.OvertimeHours;

    if (!IsEmptyDateBox(entry.checkDate)) checkDateText = entry.checkDate;
    PostCurrentRow(entry, ctx.RegularHours, ctx.OvertimeHours);
    RecomputeYtdGrid();
    RecomputeQuarterRow();
    CopyGridsToRegister();
    const bool saved = SaveDataFilesReporting(prompt);
    ResetPeriodAmounts();
    return saved ? CalcOutcome::Posted : CalcOutcome::PostedNotSaved;
}

void Payroll::PostCurrentRow(const PaymentEntry& entry, float regularHours, float overtimeHours) {
    const int n = setup.EntryCount;
    if (grids.current.Rows() < CurrentGridRowsFor(n)) grids.current.SetRows(CurrentGridRowsFor(n));
    auto& g = grids.current;
    const auto period = ParseDate(payPeriodText);
    const auto check = ParseDate(checkDateText);
    const Money values[kCurrentGridColumns] = {
        Money(),           amounts.Gross,      amounts.SocialSecurity, amounts.Medicare,   amounts.FederalTax,
        amounts.StateTax,  amounts.LocalTax,   amounts.Local1Tax,      Money(),            Money(),
        amounts.UcTax,     amounts.EicPayment, amounts.OtherDeduction, amounts.NetPay,
        ToMoney(static_cast<double>(regularHours)), ToMoney(static_cast<double>(overtimeHours)), Money(), Money()};
    for (int c = 0; c < kCurrentGridColumns; ++c) {
        std::string text;
        switch (c) {
            case kColDate: text = period ? FormatDateShort(*period) : payPeriodText; break;
            case kColCheckDate:
                if (!IsEmptyDateBox(checkDateText)) text = check ? FormatDateLong(*check) : checkDateText;
                break;
            case kColCheckNumber: text = entry.cash ? "Cash" : entry.checkNumber; break;
            case kColEntryKind: text = std::to_string(entry.cash ? static_cast<int>(kPaidInCash) : paymentKind); break;
            default: text = FormatAmount(values[c]);
        }
        g.SetCell(n, c, std::move(text));
    }
    g.SetRowBlue(n, !entry.cash && paymentKind == kManualEntry);
    paymentKind = kPaidByCheck;
}

void Payroll::RecomputeYtdGrid() { quillary::RecomputeYtdGrid(grids, setup.EntryCount); }

void Payroll::RecomputeQuarterRow() {
    if (auto period = ParseDate(payPeriodText)) quillary::RecomputeQuarterRow(grids, setup.EntryCount, *period);
}

void Payroll::CopyGridsToRegister() { quillary::CopyGridsToRegister(grids, setup.EntryCount, reg); }

void Payroll::ResetPeriodAmounts() {
    amounts = PayPeriodAmounts{};
    payPeriodText.clear();
    paymentKind = kPaidByCheck;
    reg.RegularHours = 0.0f;
}

bool Payroll::DeleteSelectedRows(std::vector<int> rows, Prompt& prompt) {
    const int n = setup.EntryCount;
    std::erase_if(rows, [n](int r) { return r < 1 || r > n; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        prompt.Show({kSelectRowMessage, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
        return false;
    }
    prompt.Beep();
    const std::string question = "Warning! You have selected " + std::to_string(rows.size()) +
                                 " row(s) to delete.  You cannot undo this operation!  Do you wish to proceed?";
    if (prompt.Show({question, kProgramTitle, Buttons::OkCancel, Icon::Exclamation, true}) != Answer::Ok) {
        return false;
    }
    // Rows above a removed one move up by one.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int p = rows[k] - static_cast<int>(k);
        if (auto date = ParseDate(grids.current.Cell(p, kColDate))) {
            const int q = QuarterOf(*date);
            for (int c = 1; c < kQuarterGridColumns; ++c) {
                const Money left = CellMoney(grids.quarter.Cell(q + 1, c)) - CellMoney(grids.current.Cell(p, c));
                grids.quarter.SetCell(q + 1, c, FormatAmount(left));
            }
        }
        grids.current.RemoveRow(p);
        grids.ytd.RemoveRow(p + 1);
        --setup.EntryCount;
        if (setup.EntryCount <= 4) grids.current.SetRows(6);
        if (grids.ytd.Rows() < 3) grids.ytd.SetRows(4);
    }
    RecomputeYtdGrid();
    CopyGridsToRegister();
    SaveDataFilesReporting(prompt);
    return true;
}

}  // namespace quillary
