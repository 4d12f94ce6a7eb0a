#pragma once
// Builds registers for tests and benchmarks by the posting Calculate uses, without the
// calculation, the save and the questions: thousands of rows in a moment, or rows of
// amounts no calculation gives.
#include <string>
#include <vector>

#include "payroll/payroll.h"

namespace quillary {

class PayrollTestAccess {
public:
    // One row more, of these amounts, as a posting lays it out: its year-to-date row and
    // its quarter's total with it.
    struct Row {
        std::string payPeriod;  // "mm/dd/yy"
        PayPeriodAmounts amounts;
        PaymentEntry entry;
        int paymentKind = kPaidByCheck;
        std::string checkDate;  // kept from the row before when empty (as the entry's own)
        float regularHours = 0.0f;
        float overtimeHours = 0.0f;
    };
    static void AddRow(Payroll& p, const Row& row) {
        PaymentEntry entry = row.entry;
        if (!row.checkDate.empty()) entry.checkDate = row.checkDate;
        ++p.setup.EntryCount;
        p.payPeriodText = row.payPeriod;
        p.paymentKind = row.paymentKind;
        p.PostPeriod(entry, row.amounts, row.regularHours, row.overtimeHours);
        p.ResetPeriodAmounts();
    }
    // The register's tables of entryCount rows, shown afresh (as a load shows them).
    static void UseRegister(Payroll& p, const PayrollRegister& table, int entryCount) {
        p.reg = table;
        MarkRegisterChanged(p.tally_);
        p.setup.EntryCount = static_cast<decltype(p.setup.EntryCount)>(entryCount);
        p.ShowRegister();
    }
    // The register's tables themselves, for figures no posting gives.
    static PayrollRegister& Tables(Payroll& p) {
        MarkRegisterChanged(p.tally_);
        return p.reg;
    }
    // The kind the next posting records (the manual update facility's, say).
    static void SetPaymentKind(Payroll& p, int kind) { p.paymentKind = kind; }
    // The entry count of tables a test filled itself, or of a register at its limit.
    static void SetEntryCount(Payroll& p, int entries) {
        p.setup.EntryCount = static_cast<decltype(p.setup.EntryCount)>(entries);
    }
};

// A change of the set-up or of the state options, made as the set-up window makes it.
template <class Change>
void ChangeSetup(Payroll& p, Change change) {
    SetupRecord record = p.Setup();
    change(record);
    p.ApplySetupRecord(record);
}
template <class Change>
void ChangeOptions(Payroll& p, Change change) {
    StateOptions options = p.Options();
    change(options);
    p.ApplyStateOptions(options);
}

}  // namespace quillary
