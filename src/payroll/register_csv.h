#pragma once
// The three grids as the register shows them, as comma-separated values, for looking
// into a register ("quillary-cli show --format csv"): every row of the current, the
// year-to-date and the quarterly grid (headings included), one line each: the grid's
// name ("current", "ytd", "quarter"), the row number, then the cells. It is no export:
// the payments go to an accountant as payroll/payment_export.h writes them.
#include <ostream>
#include <string>

#include "core/register_grids.h"

namespace quillary {

void WriteRegisterCsv(const RegisterGrids& grids, std::ostream& out);
std::string RegisterCsv(const RegisterGrids& grids);

}  // namespace quillary
