/*
 * Escapes single values through one shared quoting helper, then joins the finished fields into a
 * record without escaping them again.
 */
#include "core/csv.h"

namespace quillary {

namespace {

std::string Quoted(std::string_view text, bool force) {
    if (!force && text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // The text a"b comes out as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string CsvText(std::string_view text) {
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
        // Quoted even without a comma or quote inside: =1+1 becomes "'=1+1".
        return Quoted("'" + std::string(text), true);
    }
    return Quoted(text, false);
}

std::string CsvNumber(std::string_view number) { return Quoted(number, false); }

std::string CsvRecord(const std::vector<std::string>& fields) {
    // An empty list still yields a bare CR LF.
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += fields[i];
    }
    return line + "\r\n";
}

}  // namespace quillary
