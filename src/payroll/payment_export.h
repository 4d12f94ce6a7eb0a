#pragma once
// The year's payments as the employer hands them on: one record per posted entry, with
// named columns, written as CSV for a spreadsheet, as JSON, as a double-entry journal for
// plain-text accounting programs and as QIF for checkbook programs. Every figure is the
// register's own typed value as the pay stub showed it (rounded to the cent), so the
// totals agree with the year-end summary to the cent.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/money.h"
#include "core/payroll_register.h"
#include "core/setup_record.h"
#include "settings/state_options.h"

namespace quillary {

enum class PaymentKindName { Check, Cash, Manual };

// One posted entry.
struct PaymentRecord {
    int entry = 0;  // 1 to n, as the register numbers it
    PaymentKindName kind = PaymentKindName::Check;
    int payPeriod = 0;                // serial day of the pay-period date
    std::optional<int> checkDate;     // none when the entry has no check date
    std::optional<long long> checkNumber;  // none for 0 and for cash
    Money regularHours;
    Money overtimeHours;
    std::optional<Money> rate;  // PaymentRate: none when the entry has no hours
    // Indexed by register column (kColGross to kColNet); each rounded to the cent.
    std::array<Money, kColNet + 1> amounts{};
};

// A local tax with the column that holds it, named as the W-2 names it.
struct ExportedLocalTax {
    std::string name;  // "Montgomery County", "New York City", "Local" when no option names it
    int column = kColLocal;
};

// The money columns summed, indexed by register column.
using PaymentTotals = std::array<Money, kColNet + 1>;

struct PaymentExport {
    std::string employeeName;
    std::string employerName;
    int year = 0;  // of the first entry; 0 when there is none
    std::vector<ExportedLocalTax> locals;
    std::vector<PaymentRecord> payments;
    // By the calendar quarter of the pay-period date, as the year-end summary counts them.
    std::array<PaymentTotals, 4> quarters{};
    PaymentTotals yearTotals{};
};

// The money columns of the exports in order (the locals go where kColLocal stands).
inline constexpr std::array<int, 9> kExportedMoneyColumns = {kColGross, kColSocialSecurity, kColMedicare,
                                                             kColFederal, kColState, kColLocal,
                                                             kColUc, kColEic, kColOther};

// The hourly rate a payment was made at: its gross over its hours, overtime counted at
// one and a half, to the cent (half a cent away from zero). None without hours.
std::optional<Money> PaymentRate(Money gross, Money regularHours, Money overtimeHours);

// The payments of a register of n entries (setup.EntryCount); the options name the local taxes.
PaymentExport BuildPaymentExport(const SetupRecord& setup, const PayrollRegister& reg, const StateOptions& options);

// "check", "cash", "manual".
const char* PaymentKindText(PaymentKindName kind);
// yyyy-mm-dd.
std::string IsoDate(int serial);

// A header record, one record per payment (its entry number, the employee's name, its
// kind, dates, hours, rate and money columns), then a record per quarter and one for
// the year with the money columns only (RFC 4180, CR LF).
std::string PaymentsCsv(const PaymentExport& e);
// The same as a JSON object; amounts and hours are decimal strings.
std::string PaymentsJson(const PaymentExport& e);

// The accounts of the journal and of the QIF; each may be changed.
struct BookAccounts {
    std::string wages = "Expenses:Household:Wages";
    std::string socialSecurity = "Liabilities:Household taxes:Social Security";
    std::string medicare = "Liabilities:Household taxes:Medicare";
    std::string federal = "Liabilities:Household taxes:Federal income tax";
    // Advance EIC is paid out of the taxes owed, so it reduces the tax liability.
    std::string advanceEic = "Liabilities:Household taxes:Advance EIC";
    std::string state = "Liabilities:Household taxes:State income tax";
    // Each local tax is a sub-account named after it: "...:Local taxes:Montgomery County".
    std::string local = "Liabilities:Household taxes:Local taxes";
    std::string uc = "Liabilities:Household taxes:Unemployment";
    std::string other = "Liabilities:Household:Other deductions";
    std::string bank = "Assets:Checking";
    std::string cash = "Assets:Cash";
    // Takes up the cent by which a payment's figures, each rounded to the cent on its own
    // (or typed by hand), may fail to add up to the net it paid.
    std::string rounding = "Expenses:Household:Rounding";
};

// The keys a user may set ("wages", "bank", ...), in order.
std::vector<std::string> BookAccountKeys();
// Sets one account; false for an unknown key. Raises std::invalid_argument for a name
// an accounting program cannot read (empty, a control character, "  ", ";", "[", "]").
bool SetBookAccount(BookAccounts& accounts, std::string_view key, std::string_view name);

// One split of a payment: the account and its amount (debits positive). The splits of a
// payment add up to zero.
struct BookSplit {
    std::string account;
    Money amount;
};
std::vector<BookSplit> PaymentSplits(const PaymentExport& e, const PaymentRecord& p, const BookAccounts& accounts);

// A journal that hledger and ledger read: the accounts declared, then a transaction per
// payment dated its pay-period date.
std::string PaymentsLedger(const PaymentExport& e, const BookAccounts& accounts);
// QIF: a section for the bank account and one for cash, each payment a split
// transaction whose splits add up to what left the account.
std::string PaymentsQif(const PaymentExport& e, const BookAccounts& accounts);

// The formats by name: "csv", "json", "ledger", "qif".
enum class ExportFormat { Csv, Json, Ledger, Qif };
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);
std::string ExportText(const PaymentExport& e, ExportFormat format, const BookAccounts& accounts = {});
// Writes the export whole or not at all, readable by its owner only (it names the employee).
// Raises QuillaryError when the file cannot be written.
void WriteExportFile(const std::filesystem::path& path, const PaymentExport& e, ExportFormat format,
                     const BookAccounts& accounts = {});

}  // namespace quillary
