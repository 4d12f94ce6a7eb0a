/*
 * Turns the posted payments of one payroll into text for other programs: CSV, JSON, a plain-text
 * ledger journal or QIF. BuildPaymentExport reads the register into a PaymentExport with rounded
 * amounts, quarter sums and the localities in use, and the writers work from that. CSV and JSON
 * share one list of money columns, so their order stays the same. Ledger and QIF instead go
 * through PaymentSplits, which breaks a payment into account lines that add up to zero. ExportText
 * picks the writer and WriteExportFile stores its text.
 */
#include "payroll/payment_export.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "core/atomic_file.h"
#include "core/convert.h"
#include "core/csv.h"
#include "core/dates.h"
#include "core/format.h"
#include "payroll/year_end.h"

namespace quillary {

namespace {

// The register keeps a date as a whole number in a money cell, and Raw counts ten-thousandths: a
// cell of 36000 has the raw value 360000000 and gives 36000.
int SerialOfCell(Money cell) { return static_cast<int>(cell.Raw() / 10000); }

std::string Amount(Money m) { return FormatTotal(m); }

// The money columns of a payment in the exports' order, locals expanded.
struct MoneyColumn {
    std::string key;      // JSON key
    std::string heading;  // CSV heading
    int column;
};

// Each locality adds one column between state tax and UC, with its name as both key and heading.
// The writers loop over this list for payments and totals alike, which keeps values under their
// headings.
std::vector<MoneyColumn> MoneyColumns(const PaymentExport& e) {
    std::vector<MoneyColumn> columns = {{"gross", "Gross", kColGross},
                                        {"socialSecurity", "Social Security", kColSocialSecurity},
                                        {"medicare", "Medicare", kColMedicare},
                                        {"federal", "Federal income tax", kColFederal},
                                        {"state", "State income tax", kColState}};
    for (const ExportedLocalTax& l : e.locals) columns.push_back({l.name, l.name, l.column});
    columns.push_back({"uc", "UC", kColUc});
    columns.push_back({"advanceEic", "Advance EIC", kColEic});
    columns.push_back({"other", "Other deduction", kColOther});
    columns.push_back({"net", "Net pay", kColNet});
    return columns;
}

std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (char ch : s) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up could be negative
        // and take the control-character branch below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

// A text on one line of a journal or a QIF file: control characters and the journal's
// comment sign become blanks, runs of blanks one blank.
std::string OneLine(std::string_view text, std::string_view alsoBlank = ";") {
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool blank = c < 0x20 || c == 0x7f || alsoBlank.find(ch) != std::string_view::npos;
        const char put = blank ? ' ' : ch;
        // Blanks at the start or after another blank are skipped, so at most one is left at the
        // end for the loop below: "a;; b" becomes "a b".
        if (put == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += put;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The payee of a QIF transaction.
std::string PaymentTitle(const PaymentExport& e) {
    return OneLine(e.employeeName.empty() ? std::string("Household employee") : e.employeeName, "") + ", wages";
}

std::string PaymentMemo(const PaymentRecord& p) {
    std::string memo = "pay period ending " + IsoDate(p.payPeriod) + ", entry " + std::to_string(p.entry);
    if (p.kind == PaymentKindName::Manual) memo += ", recorded by hand";
    if (p.kind == PaymentKindName::Cash) memo += ", paid in cash";
    if (p.checkDate) memo += ", check dated " + IsoDate(*p.checkDate);
    return memo;
}

std::string QifDate(int serial) {
    const CivilDate d = CivilFromSerial(serial);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.month, d.day, d.year);
    return text;
}

}  // namespace

// Works the hourly rate back from the gross, counting overtime at one and a half times. Doubling
// the weights keeps whole numbers: 40 regular and 10 overtime hours with 550.00 gross give a
// weight of 1100000 and a numerator of 1100000000, so 1000 cents or 10.00. Returns nullopt when
// the weighted hours are zero or the rate passes the amount limit.
std::optional<Money> PaymentRate(Money gross, Money regularHours, Money overtimeHours) {
    // Hours in twentieths of a ten-thousandth, so that overtime's half counts exactly.
    const Int128 weighted = static_cast<Int128>(regularHours.Raw()) * 2 + static_cast<Int128>(overtimeHours.Raw()) * 3;
    if (weighted == 0) return std::nullopt;
    // rate in cents = gross / hours x 100 = (g / 10^4) / (w / (2 x 10^4)) x 100 = 200 g / w
    const Int128 numerator = static_cast<Int128>(gross.Raw()) * 200;
    Int128 num = numerator < 0 ? -numerator : numerator;
    Int128 den = weighted < 0 ? -weighted : weighted;
    // Rounds to the nearest cent with halves away from zero; the signs were taken off above
    // because integer division cuts toward zero. A num of 5 over a den of 2 gives (10 + 2) / 4 =
    // 3.
    Int128 cents = (num * 2 + den) / (den * 2);
    if ((numerator < 0) != (weighted < 0)) cents = -cents;
    // Raw / 100 is the limit in cents. The test must come before the narrowing to 64 bits below.
    const Int128 limit = kAmountLimit.Raw() / 100;
    if (cents > limit || cents < -limit) return std::nullopt;
    return Money::FromCents(static_cast<std::int64_t>(cents));
}

const char* PaymentKindText(PaymentKindName kind) {
    switch (kind) {
        case PaymentKindName::Check: return "check";
        case PaymentKindName::Cash: return "cash";
        case PaymentKindName::Manual: return "manual";
    }
    return "check";
}

std::string IsoDate(int serial) {
    const CivilDate d = CivilFromSerial(serial);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

PaymentExport BuildPaymentExport(const SetupRecord& setup, const PayrollRegister& reg, const StateOptions& options) {
    PaymentExport e;
    e.employeeName = std::string(TrimBlanks(setup.Particulars[kEmployeeName]));
    e.employerName = std::string(TrimBlanks(setup.Particulars[kEmployerName]));
    // A negative count gives no payments and one past the table stops at its last row, so the row
    // index below stays in range.
    const int n = std::clamp<int>(setup.EntryCount, 0, static_cast<int>(reg.CurrentTable.size()));
    Money localUsed, local1Used;
    for (int i = 0; i < n; ++i) {
        const PayrollRegister::CurrentRow& row = reg.CurrentTable[static_cast<std::size_t>(i)];
        PaymentRecord p;
        p.entry = i + 1;
        const Money kind = row[kColEntryKind];
        p.kind = kind == Money::FromDollars(kPaidInCash)    ? PaymentKindName::Cash
                 : kind == Money::FromDollars(kManualEntry) ? PaymentKindName::Manual
                                                            : PaymentKindName::Check;
        p.payPeriod = SerialOfCell(row[kColDate]);
        // A zero cell means no check date, so the field stays empty rather than becoming the date
        // of serial 0.
        if (!row[kColCheckDate].IsZero()) p.checkDate = SerialOfCell(row[kColCheckDate]);
        const Money number = RoundToWholeDollars(row[kColCheckNumber]);
        // Cash payments carry no number even if the cell holds one, and zero means no number.
        if (p.kind != PaymentKindName::Cash && !number.IsZero()) p.checkNumber = number.Raw() / 10000;
        p.regularHours = RoundToCents(row[kColRegularHours]);
        p.overtimeHours = RoundToCents(row[kColOvertimeHours]);
        for (int c = kColGross; c <= kColNet; ++c) {
            // These two columns lie among the amount columns but hold a date and a number, not
            // money.
            if (c == kColCheckDate || c == kColCheckNumber) continue;
            // Each amount is rounded before it is summed below, so the totals equal the sum of the
            // exported amounts: 10.004 twice gives 20.00, not 20.01.
            p.amounts[c] = RoundToCents(row[c]);
        }
        p.rate = PaymentRate(p.amounts[kColGross], p.regularHours, p.overtimeHours);
        // Sizes are summed without their sign, so that a negative amount cannot cancel the use of
        // a local column: 5.00 and -5.00 count as 10.00, not as 0.
        localUsed += p.amounts[kColLocal] < Money() ? -p.amounts[kColLocal] : p.amounts[kColLocal];
        local1Used += p.amounts[kColLocal1] < Money() ? -p.amounts[kColLocal1] : p.amounts[kColLocal1];
        // Quarters follow the pay period date, not the check date: May gives (5 - 1) / 3 = 1, the
        // second quarter.
        const int quarter = std::clamp((CivilFromSerial(p.payPeriod).month - 1) / 3, 0, 3);
        for (int c = kColGross; c <= kColNet; ++c) {
            e.quarters[static_cast<std::size_t>(quarter)][c] += p.amounts[c];
            e.yearTotals[c] += p.amounts[c];
        }
        e.payments.push_back(p);
    }
    // The year is that of the first payment; with no payments it keeps its initial value.
    if (!e.payments.empty()) e.year = CivilFromSerial(e.payments.front().payPeriod).year;
    for (const LocalTaxLine& line : LocalTaxLinesFor(setup, options, Money(), localUsed, local1Used)) {
        e.locals.push_back({line.locality, line.column});
    }
    return e;
}

std::string PaymentsCsv(const PaymentExport& e) {
    const std::vector<MoneyColumn> money = MoneyColumns(e);
    // The payment rows and the total rows below match these nine fixed fields by position, so a
    // new one must be added in all three places.
    std::vector<std::string> header = {"Entry", "Employee", "Kind", "Pay period", "Check date", "Check number",
                                       "Regular hours", "Overtime hours", "Rate"};
    for (const MoneyColumn& m : money) header.push_back(m.heading);
    for (std::string& h : header) h = CsvText(h);
    std::string out = CsvRecord(header);
    for (const PaymentRecord& p : e.payments) {
        std::vector<std::string> f = {CsvNumber(std::to_string(p.entry)),
                                      CsvText(e.employeeName),
                                      CsvText(PaymentKindText(p.kind)),
                                      CsvText(IsoDate(p.payPeriod)),
                                      p.checkDate ? CsvText(IsoDate(*p.checkDate)) : std::string(),
                                      p.checkNumber ? CsvNumber(std::to_string(*p.checkNumber)) : std::string(),
                                      CsvNumber(Amount(p.regularHours)),
                                      CsvNumber(Amount(p.overtimeHours)),
                                      p.rate ? CsvNumber(Amount(*p.rate)) : std::string()};
        for (const MoneyColumn& m : money) f.push_back(CsvNumber(Amount(p.amounts[m.column])));
        out += CsvRecord(f);
    }
    // The label goes in the third field, under Kind, and the other fixed fields stay blank so that
    // the sums fall under the same money headings as the payments.
    auto totals = [&](const std::string& label, const PaymentTotals& t) {
        std::vector<std::string> f = {{}, {}, CsvText(label), {}, {}, {}, {}, {}, {}};
        for (const MoneyColumn& m : money) f.push_back(CsvNumber(Amount(t[m.column])));
        out += CsvRecord(f);
    };
    for (int q = 0; q < 4; ++q) totals("quarter " + std::to_string(q + 1) + " total", e.quarters[q]);
    totals("year total", e.yearTotals);
    return out;
}

std::string PaymentsJson(const PaymentExport& e) {
    const std::vector<MoneyColumn> money = MoneyColumns(e);
    // Amounts are written as JSON strings, so a reader gets the decimal text unchanged instead of
    // a binary floating-point value.
    auto sums = [&](const PaymentTotals& t) {
        std::string s = "{";
        for (std::size_t i = 0; i < money.size(); ++i) {
            s += (i ? ", " : "") + JsonString(money[i].key) + ": " + JsonString(Amount(t[money[i].column]));
        }
        return s + "}";
    };
    std::string out = "{\n";
    out += " \"employee\": " + JsonString(e.employeeName) + ",\n";
    out += " \"employer\": " + JsonString(e.employerName) + ",\n";
    out += " \"year\": " + std::to_string(e.year) + ",\n";
    out += " \"localTaxes\": [";
    for (std::size_t i = 0; i < e.locals.size(); ++i) out += (i ? ", " : "") + JsonString(e.locals[i].name);
    out += "],\n \"payments\": [";
    for (std::size_t i = 0; i < e.payments.size(); ++i) {
        const PaymentRecord& p = e.payments[i];
        out += i ? ",\n  {" : "\n  {";
        out += "\"entry\": " + std::to_string(p.entry);
        out += ", \"kind\": " + JsonString(PaymentKindText(p.kind));
        out += ", \"payPeriod\": " + JsonString(IsoDate(p.payPeriod));
        // Absent values are written as null, so each payment has the same keys.
        out += ", \"checkDate\": " + (p.checkDate ? JsonString(IsoDate(*p.checkDate)) : std::string("null"));
        out += ", \"checkNumber\": " + (p.checkNumber ? JsonString(std::to_string(*p.checkNumber)) : std::string("null"));
        out += ", \"regularHours\": " + JsonString(Amount(p.regularHours));
        out += ", \"overtimeHours\": " + JsonString(Amount(p.overtimeHours));
        out += ", \"rate\": " + (p.rate ? JsonString(Amount(*p.rate)) : std::string("null"));
        out += ", \"amounts\": ";
        PaymentTotals t{};
        for (const MoneyColumn& m : money) t[m.column] = p.amounts[m.column];
        out += sums(t) + "}";
    }
    out += e.payments.empty() ? "],\n" : "\n ],\n";
    out += " \"quarters\": [";
    for (int q = 0; q < 4; ++q) out += (q ? ",\n  " : "\n  ") + sums(e.quarters[q]);
    out += "\n ],\n \"yearTotals\": " + sums(e.yearTotals) + "\n}\n";
    return out;
}

std::vector<std::string> BookAccountKeys() {
    // The order must match the slots in SetBookAccount, which finds a field by the key's position
    // here.
    return {"wages", "socialSecurity", "medicare", "federal", "advanceEic", "state", "local",
            "uc",    "other",          "bank",     "cash",    "rounding"};
}

// Returns false for an unknown key and throws for a known key with an unusable name; the field is
// changed only after the name has passed.
bool SetBookAccount(BookAccounts& a, std::string_view key, std::string_view name) {
    std::string* slots[] = {&a.wages, &a.socialSecurity, &a.medicare, &a.federal, &a.advanceEic, &a.state,
                            &a.local, &a.uc,             &a.other,    &a.bank,    &a.cash,       &a.rounding};
    const std::vector<std::string> keys = BookAccountKeys();
    const auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) return false;
    const std::string account(name);
    // The empty test comes first because front and back may not be called on an empty string.
    // Colons separate account levels, so one at either end or two in a row would make an empty
    // level.
    bool bad = account.empty() || account.front() == ' ' || account.back() == ' ' || account.front() == ':' ||
               account.back() == ':' || account.find("  ") != std::string::npos ||
               account.find("::") != std::string::npos || account.find_first_of(";[]()") != std::string::npos;
    for (char ch : account) bad = bad || static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f;
    if (bad) {
        throw std::invalid_argument("\"" + OneLine(account, "") +
                                    "\" cannot be an account name: use words separated by \":\", without two "
                                    "blanks in a row, \";\", brackets or parentheses");
    }
    *slots[it - keys.begin()] = account;
    return true;
}

// Gross wages and the advance EIC go in as they stand, the withheld amounts and the net with their
// sign turned, and the net falls on bank or cash. The order matters to callers: PaymentsQif takes
// the first split as the category and the last as the payment's own account.
std::vector<BookSplit> PaymentSplits(const PaymentExport& e, const PaymentRecord& p, const BookAccounts& a) {
    std::vector<BookSplit> splits;
    splits.push_back({a.wages, p.amounts[kColGross]});
    auto withheld = [&](const std::string& account, int column) {
        if (!p.amounts[column].IsZero()) splits.push_back({account, -p.amounts[column]});
    };
    withheld(a.socialSecurity, kColSocialSecurity);
    withheld(a.medicare, kColMedicare);
    withheld(a.federal, kColFederal);
    withheld(a.state, kColState);
    for (const ExportedLocalTax& l : e.locals) {
        // Signs that separate levels or have a meaning in account names become blanks, so a
        // locality adds exactly one level; a name left empty becomes "Local".
        const std::string name = OneLine(l.name, ";:[]()");
        withheld(a.local + ":" + (name.empty() ? std::string("Local") : name), l.column);
    }
    withheld(a.uc, kColUc);
    withheld(a.other, kColOther);
    if (!p.amounts[kColEic].IsZero()) splits.push_back({a.advanceEic, p.amounts[kColEic]});
    Money sum;
    for (const BookSplit& s : splits) sum += s.amount;
    const Money net = p.amounts[kColNet];
    // Amounts are rounded one by one, so they can miss the net by a cent. With 500.00 gross, 38.25
    // withheld and 461.76 net, rest is -0.01 and the rounding line gets 0.01, which brings the sum
    // to zero once the net line is added.
    const Money rest = sum - net;
    if (!rest.IsZero()) splits.push_back({a.rounding, -rest});
    splits.push_back({p.kind == PaymentKindName::Cash ? a.cash : a.bank, -net});
    return splits;
}

std::string PaymentsLedger(const PaymentExport& e, const BookAccounts& a) {
    std::string out = "; Wages of " + OneLine(e.employeeName) + " paid by " + OneLine(e.employerName) +
                      ", one transaction per payment.\n\n";
    // Accounts are gathered in order of first use, because their declarations are written ahead of
    // the transactions. The splits are kept for the second loop, where all[i] belongs to
    // payments[i].
    std::vector<std::string> accounts;
    std::vector<std::vector<BookSplit>> all;
    for (const PaymentRecord& p : e.payments) {
        all.push_back(PaymentSplits(e, p, a));
        for (const BookSplit& s : all.back()) {
            if (std::find(accounts.begin(), accounts.end(), s.account) == accounts.end()) accounts.push_back(s.account);
        }
    }
    for (const std::string& account : accounts) out += "account " + account + "\n";
    if (!accounts.empty()) out += "\n";
    for (std::size_t i = 0; i < e.payments.size(); ++i) {
        const PaymentRecord& p = e.payments[i];
        out += IsoDate(p.payPeriod);
        if (p.checkNumber) out += " (" + std::to_string(*p.checkNumber) + ")";
        // The description starts with a word of ours: a name starting with "*", "!" or
        // "(" would read as the transaction's status or code.
        out += " Wages of " + OneLine(e.employeeName.empty() ? std::string("household employee") : e.employeeName) +
               "  ; " + PaymentMemo(p) + "\n";
        for (const BookSplit& s : all[i]) {
            std::string line = "    " + s.account;
            const std::string amount = "$" + Amount(s.amount);
            line += std::string(line.size() < 60 ? 60 - line.size() : 2, ' ');
            line += std::string(amount.size() < 12 ? 12 - amount.size() : 0, ' ') + amount;
            out += line + "\n";
        }
        out += "\n";
    }
    return out;
}

std::string PaymentsQif(const PaymentExport& e, const BookAccounts& a) {
    std::string out;
    // Categories name expense accounts without their top level; other accounts are
    // transfers, in brackets.
    auto target = [&](const std::string& account) {
        // Accounts are compared by name, so another account given the same name as wages is also
        // written as a category. "Expenses:Wages" becomes "Wages".
        if (account == a.wages || account == a.rounding) {
            const std::string prefix = "Expenses:";
            return account.rfind(prefix, 0) == 0 ? account.substr(prefix.size()) : account;
        }
        return "[" + account + "]";
    };
    // QIF lists transactions under the account they belong to, so bank and cash payments are
    // written in separate passes, and an account without payments is left out.
    for (const bool cash : {false, true}) {
        std::string transactions;
        for (const PaymentRecord& p : e.payments) {
            if ((p.kind == PaymentKindName::Cash) != cash) continue;
            const std::vector<BookSplit> splits = PaymentSplits(e, p, a);
            transactions += "D" + QifDate(p.payPeriod) + "\n";
            // The last split is the bank or cash line, so a net pay of 461.75 gives a total of
            // -461.75. The split loop below stops before it for the same reason.
            transactions += "T" + Amount(splits.back().amount) + "\n";
            if (p.checkNumber) transactions += "N" + std::to_string(*p.checkNumber) + "\n";
            transactions += "P" + PaymentTitle(e) + "\n";
            transactions += "M" + OneLine(PaymentMemo(p), "") + "\n";
            transactions += "L" + target(splits.front().account) + "\n";
            for (std::size_t s = 0; s + 1 < splits.size(); ++s) {
                transactions += "S" + target(splits[s].account) + "\n";
                // The sign is the reverse of PaymentSplits, as seen from the bank or cash account:
                // wages of 500.00 become -500.00 and a tax of -38.25 becomes 38.25, which add up
                // to the total of -461.75.
                transactions += "$" + Amount(-splits[s].amount) + "\n";
            }
            transactions += "^\n";
        }
        if (transactions.empty()) continue;
        const char* type = cash ? "Cash" : "Bank";
        out += std::string("!Account\nN") + (cash ? a.cash : a.bank) + "\nT" + type + "\n^\n";
        out += std::string("!Type:") + type + "\n" + transactions;
    }
    return out;
}

// Names must match exactly, in lower case; anything else gives nullopt.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
    if (name == "csv") return ExportFormat::Csv;
    if (name == "json") return ExportFormat::Json;
    if (name == "ledger") return ExportFormat::Ledger;
    if (name == "qif") return ExportFormat::Qif;
    return std::nullopt;
}

std::string ExportText(const PaymentExport& e, ExportFormat format, const BookAccounts& accounts) {
    switch (format) {
        case ExportFormat::Csv: return PaymentsCsv(e);
        case ExportFormat::Json: return PaymentsJson(e);
        case ExportFormat::Ledger: return PaymentsLedger(e, accounts);
        case ExportFormat::Qif: return PaymentsQif(e, accounts);
    }
    return {};
}

void WriteExportFile(const std::filesystem::path& path, const PaymentExport& e, ExportFormat format,
                     const BookAccounts& accounts) {
    // The whole text is built before the write starts, so an error while building it leaves the
    // file at path untouched.
    WriteFileAtomically(path, ExportText(e, format, accounts));
}

}  // namespace quillary
