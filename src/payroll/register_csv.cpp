/*
 * Turns the register's three grids into CSV records with one shared lambda; RegisterCsv runs the
 * same writer into a string.
 */
#include "payroll/register_csv.h"

#include <sstream>

#include "core/csv.h"

namespace quillary {

void WriteRegisterCsv(const RegisterGrids& grids, std::ostream& out) {
    auto emit = [&out](const char* name, const RegisterGridView& g) {
        for (int r = 0; r < g.Rows(); ++r) {
            // Row numbers restart at 0 in each grid, so only name and number together identify a
            // record.
            std::vector<std::string> fields = {name, std::to_string(r)};
            for (int c = 0; c < g.Columns(); ++c) fields.push_back(CsvText(g.Cell(r, c)));
            out << CsvRecord(fields);
        }
    };
    emit("current", grids.current);
    emit("ytd", grids.ytd);
    emit("quarter", grids.quarter);
}

std::string RegisterCsv(const RegisterGrids& grids) {
    std::ostringstream out;
    WriteRegisterCsv(grids, out);
    return out.str();
}

}  // namespace quillary
