// CSV fields: quoted only when they must be, and never read by a spreadsheet as a formula.
#include "core/csv.h"

#include <gtest/gtest.h>

namespace quillary {
namespace {

TEST(Csv, TextFieldsAreQuotedWhenTheyMustBeAndFormulasStayText) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"", ""},
        {"Rosa Delgado", "Rosa Delgado"},
        {"($1,234.50)", "\"($1,234.50)\""},
        {"Say \"hi\"", "\"Say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rinside", "\"cr\rinside\""},
        // What a spreadsheet would run: an apostrophe first, and quoted.
        {"=1+2", "\"'=1+2\""},
        {"+1", "\"'+1\""},
        {"-2+3", "\"'-2+3\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\tTab", "\"'\tTab\""},
        {"\rCR", "\"'\rCR\""},
        {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
        // Only the first character counts.
        {"a=b", "a=b"},
        {"Montgomery County", "Montgomery County"},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvText(c.text), c.field) << c.text;
}

TEST(Csv, NumbersKeepTheirSignAndRecordsEndWithCrLf) {
    EXPECT_EQ(CsvNumber("-12.34"), "-12.34");
    EXPECT_EQ(CsvNumber("1,234.50"), "\"1,234.50\"");
    EXPECT_EQ(CsvRecord({"a", CsvText("b,c"), ""}), "a,\"b,c\",\r\n");
    EXPECT_EQ(CsvRecord({}), "\r\n");
}

}  // namespace
}  // namespace quillary
