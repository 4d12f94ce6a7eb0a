#pragma once
// Puts figures straight into a payroll's register tables, written as the register shows
// them ("m/dd/yy" for a date, "400.00" for an amount), for tests that need a register
// without posting one.
#include <string_view>

#include "core/convert.h"
#include "core/dates.h"
#include "payroll/payroll.h"
#include "payroll_test_access.h"

namespace quillary::test_support {

inline Money RegisterValue(int column, std::string_view text) {
    if (column == kColDate || column == kColCheckDate) {
        if (auto serial = ParseDate(text)) return Money::FromDollars(*serial);
        return Money();
    }
    return CellMoney(text);
}

inline void SizeTables(Payroll& p) {
    const auto rows = static_cast<std::size_t>(p.EntryCount() > 1 ? p.EntryCount() : 1);
    PayrollRegister& r = PayrollTestAccess::Tables(p);
    if (r.CurrentTable.size() < rows) r.CurrentTable.resize(rows);
    if (r.YtdTable.size() < rows) r.YtdTable.resize(rows);
}

// Entry e (1 to n) of the current register.
inline void PutEntry(Payroll& p, int entry, int column, std::string_view text) {
    SizeTables(p);
    PayrollTestAccess::Tables(p).CurrentTable[static_cast<std::size_t>(entry - 1)][column] = RegisterValue(column, text);
}

// The year-to-date totals after entry e.
inline void PutYtd(Payroll& p, int entry, int column, std::string_view text) {
    SizeTables(p);
    PayrollTestAccess::Tables(p).YtdTable[static_cast<std::size_t>(entry - 1)][column] =
        column == kColDate ? RegisterValue(column, text) : CellMoney(text);
}

// Quarter q (1 to 4), column 1 to 13.
inline void PutQuarter(Payroll& p, int quarter, int column, std::string_view text) {
    PayrollTestAccess::Tables(p).QuarterTable[static_cast<std::size_t>(quarter - 1)]
                                             [static_cast<std::size_t>(column - 1)] = CellMoney(text);
}

}  // namespace quillary::test_support
