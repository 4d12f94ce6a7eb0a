#pragma once
// The register as comma-separated values, for the accountant's spreadsheet: every row of
// the current, the year-to-date and the quarterly grid (headings included), one line
// each: the grid's name ("current", "ytd", "quarter"), the row number, then the cells as
// the register shows them. The command-line tool's "show --format csv" and the register
// window's "Export Register as CSV..." both write it.
#include <ostream>
#include <string>
#include <string_view>

#include "core/register_grids.h"

namespace quillary {

// A field quoted when it holds a comma, a quote or a line break (quotes doubled).
std::string CsvField(std::string_view text);
void WriteRegisterCsv(const RegisterGrids& grids, std::ostream& out);
std::string RegisterCsv(const RegisterGrids& grids);

}  // namespace quillary
