// The register's CSV: fields quoted only when they must be, every grid row on a line of
// its own with its grid and row number.
#include <gtest/gtest.h>

#include "payroll/register_csv.h"

namespace quillary {
namespace {

TEST(RegisterCsv, FieldsAreQuotedOnlyWhenTheyMustBe) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"", ""},
        {"400.00", "400.00"},
        {"($1,234.50)", "\"($1,234.50)\""},
        {"Say \"hi\"", "\"Say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

TEST(RegisterCsv, EveryRowOfTheThreeGridsInOrder) {
    RegisterGrids grids;
    grids.current = TextGrid(2, 2);
    grids.current.SetCell(0, 0, "Date");
    grids.current.SetCell(0, 1, "Gross");
    grids.current.SetCell(1, 0, "1/09/98");
    grids.current.SetCell(1, 1, "1,000.00");
    grids.ytd = TextGrid(1, 1);
    grids.ytd.SetCell(0, 0, "Year-to-date");
    grids.quarter = TextGrid(1, 2);
    grids.quarter.SetCell(0, 1, "First Quarter");
    EXPECT_EQ(RegisterCsv(grids),
              "current,0,Date,Gross\n"
              "current,1,1/09/98,\"1,000.00\"\n"
              "ytd,0,Year-to-date\n"
              "quarter,0,,First Quarter\n");
}

}  // namespace
}  // namespace quillary
