#include "payroll/register_csv.h"

#include <sstream>

namespace quillary {

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void WriteRegisterCsv(const RegisterGrids& grids, std::ostream& out) {
    auto emit = [&out](const char* name, const RegisterGridView& g) {
        for (int r = 0; r < g.Rows(); ++r) {
            out << name << ',' << r;
            for (int c = 0; c < g.Columns(); ++c) out << ',' << CsvField(g.Cell(r, c));
            out << '\n';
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
