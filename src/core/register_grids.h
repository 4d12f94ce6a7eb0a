#pragma once
// The register as three grids of text: the current register (entry e in row e), the
// year-to-date register (the totals after entry e in row e + 1) and the quarterly
// register (quarter q in row q + 1). While the program runs the grids are the working
// copy of the register; the register file's tables are rebuilt from them.
#include <string>
#include <string_view>

#include "core/payroll_register.h"
#include "core/text_grid.h"

namespace quillary {

inline constexpr int kCurrentGridColumns = 18;  // 0 to 17
inline constexpr int kYtdGridColumns = 17;      // 0 to 16
inline constexpr int kQuarterGridColumns = 14;  // 0 to 13

struct RegisterGrids {
    TextGrid current{6, kCurrentGridColumns};
    TextGrid ytd{3, kYtdGridColumns};
    TextGrid quarter{6, kQuarterGridColumns};
    // Widths in twips; 0 hides a column.
    std::vector<int> currentWidths, ytdWidths, quarterWidths;
    // The caption above the current register.
    std::string caption;
};

// Which local taxes the two local columns hold: New York City, Yonkers, both, or
// neither ("Local").
struct LocalTaxColumns {
    bool nyc = false;
    bool yonkers = false;
};

// Headings, captions, quarter names and column widths.
void LayoutRegisterGrids(RegisterGrids& grids, LocalTaxColumns local);
void SetLocalTaxHeadings(RegisterGrids& grids, LocalTaxColumns local);
// "Current Payments and Withholding - " and the employee's name.
void SetCaption(RegisterGrids& grids, std::string_view employeeName, bool afterOpen = false);

// Fills the grids from the tables for n entries (nothing when n is 0). A check date
// stored as 0 (none) shows as an empty cell, so that it is saved as 0 again.
void LoadRegisterGrids(RegisterGrids& grids, const PayrollRegister& reg, int n);
// Empties the data cells of the three grids.
void ClearRegisterGrids(RegisterGrids& grids, int n);

// Rebuilds every total row of the YTD grid from the current grid's n entries.
void RecomputeYtdGrid(RegisterGrids& grids, int n);
// Rebuilds the quarter row of the quarter the date lies in.
void RecomputeQuarterRow(RegisterGrids& grids, int n, int periodDate);
// Rebuilds the three tables of the register from the grids.
void CopyGridsToRegister(const RegisterGrids& grids, int n, PayrollRegister& reg);

// The row counts the grids keep for n entries.
int CurrentGridRowsFor(int n);
int YtdGridRowsFor(int n);

}  // namespace quillary
