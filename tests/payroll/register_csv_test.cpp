// The grids' dump: every grid row on a line of its own with its grid and row number.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "core/dates.h"
#include "payroll/register_csv.h"

namespace quillary {
namespace {

TEST(RegisterCsv, EveryRowOfTheThreeGridsInOrder) {
    // One entry, shown as the register shows it: its texts are made from the typed tables.
    PayrollRegister reg;
    reg.CurrentTable[0][kColDate] = Money::FromDollars(*ParseDate("01/09/98"));
    reg.CurrentTable[0][kColGross] = Money::FromCents(100000);
    reg.CurrentTable[0][kColNet] = Money::FromCents(-123450);
    reg.YtdTable[0] = {};
    reg.YtdTable[0][kColDate] = reg.CurrentTable[0][kColDate];
    reg.YtdTable[0][kColGross] = Money::FromCents(100000);
    reg.QuarterTable[0][kColGross - 1] = Money::FromCents(100000);
    RegisterLayout layout;
    LayoutRegisterGrids(layout, {});
    std::istringstream csv(RegisterCsv(GridsOf(reg, layout, 1)));
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) {
        ASSERT_EQ(line.back(), '\r');  // RFC 4180 ends records with CR LF
        line.pop_back();
        lines.push_back(line);
    }
    // Six current rows (the headings and at least five entry rows), three YTD, six quarter.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0].rfind("current,0,Date,Gross,SSA,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("current,1,1/09/98,1000.00,0.00,", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(",\"($1,234.50)\","), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "current,2" + std::string(kCurrentGridColumns, ','));
    EXPECT_EQ(lines[6].rfind("ytd,0,Year-To-Date Payments and Withholding,", 0), 0u) << lines[6];
    EXPECT_EQ(lines[8].rfind("ytd,2,1/09/98,1000.00,", 0), 0u) << lines[8];
    EXPECT_EQ(lines[9].rfind("quarter,0, ,", 0), 0u) << lines[9];
    EXPECT_EQ(lines[11].rfind("quarter,2,First,1000.00,", 0), 0u) << lines[11];
}

}  // namespace
}  // namespace quillary
