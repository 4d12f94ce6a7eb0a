#pragma once
// Comma-separated values as RFC 4180 writes them, safe to open in a spreadsheet: a field
// holding a comma, a quote, a carriage return or a line feed is quoted (quotes doubled),
// and a text field that a spreadsheet would take for a formula (one beginning with "=",
// "+", "-", "@", a tab or a carriage return) starts with an apostrophe, so it shows as
// the text it is.
#include <string>
#include <string_view>
#include <vector>

namespace quillary {

// A text field: names, labels, notes.
std::string CsvText(std::string_view text);
// A field the program wrote itself as a number ("-12.34", "40.00"): quoted when needed,
// never given the apostrophe, so a spreadsheet still reads a negative amount as one.
std::string CsvNumber(std::string_view number);

// One record: the fields (each already made by CsvText or CsvNumber) joined by commas
// and ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);

}  // namespace quillary
