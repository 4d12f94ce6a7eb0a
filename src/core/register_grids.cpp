#include "core/register_grids.h"

#include <algorithm>

#include "core/convert.h"
#include "core/dates.h"
#include "core/format.h"

namespace quillary {

namespace {

constexpr const char* kHeadings[14] = {"Date",  "Gross",   "SSA",    "Med", "Fed", "State", "Local",
                                       "Local1", "Local2,", "Local3", "UC",  "EIC", "Other", "Net"};
constexpr const char* kQuarterNames[4] = {"First", "Second", "Third", "Fourth"};

Money DateCellSerial(const std::string& text) {
    if (auto serial = ParseDate(text)) return Money::FromDollars(*serial);
    return Money();  // no date (an empty check date)
}

std::string DateText(Money serial) { return FormatDateShort(static_cast<int>(serial.Raw() / 10000)); }

}  // namespace

int CurrentGridRowsFor(int n) { return std::max(6, n + 1); }
int YtdGridRowsFor(int n) { return n > 1 ? n + 2 : 3; }

void SetCaption(RegisterGrids& grids, std::string_view employeeName, bool afterOpen) {
    grids.caption = std::string(afterOpen ? "Current Payments - " : "Current Payments and Withholding - ") +
                    std::string(TrimBlanks(employeeName));
}

void SetLocalTaxHeadings(RegisterGrids& grids, LocalTaxColumns columns) {
    const bool nyc = columns.nyc;
    const bool yonkers = columns.yonkers;
    std::string local = "Local", local1 = "Local1";
    int localWidth = 800, local1Width = 0;
    if (nyc && yonkers) {
        local = "NYC";
        local1 = "Yonkers";
        localWidth = local1Width = 850;
    } else if (nyc) {
        local = "NYC";
    } else if (yonkers) {
        local = "Yonkers";
    }
    grids.current.SetCell(0, kColLocal, local);
    grids.current.SetCell(0, kColLocal1, local1);
    grids.ytd.SetCell(1, kColLocal, local);
    grids.ytd.SetCell(1, kColLocal1, local1);
    grids.quarter.SetCell(1, kColLocal, local);
    grids.quarter.SetCell(1, kColLocal1, local1);
    for (auto* widths : {&grids.currentWidths, &grids.ytdWidths, &grids.quarterWidths}) {
        if (widths->size() > kColLocal1) {
            (*widths)[kColLocal] = localWidth;
            (*widths)[kColLocal1] = local1Width;
        }
    }
}

void LayoutRegisterGrids(RegisterGrids& g, LocalTaxColumns local) {
    for (int c = 0; c < 14; ++c) {
        g.current.SetCell(0, c, kHeadings[c]);
        g.ytd.SetCell(0, c, "Year-To-Date Payments and Withholding");
        g.ytd.SetCell(1, c, kHeadings[c]);
    }
    for (int c = 14; c < kYtdGridColumns; ++c) g.ytd.SetCell(0, c, "Year-To-Date Payments and Withholding");
    g.quarter.SetCell(0, 0, " ");
    g.quarter.SetCell(1, 0, "Quarter");
    for (int c = 1; c < kQuarterGridColumns; ++c) {
        g.quarter.SetCell(0, c, "Quarterly Payments and Withholding" + std::string(16, ' '));
        g.quarter.SetCell(1, c, kHeadings[c]);
    }
    for (int q = 0; q < 4; ++q) g.quarter.SetCell(q + 2, 0, kQuarterNames[q]);

    g.currentWidths.assign(kCurrentGridColumns, 800);
    g.currentWidths[kColNet] = 840;
    for (int c : {7, 8, 9, 14, 15, 16, 17}) g.currentWidths[c] = 0;
    g.ytdWidths.assign(kYtdGridColumns, 800);
    g.ytdWidths[kColGross] = g.ytdWidths[kColNet] = 850;
    for (int c : {7, 8, 9, 14, 15, 16}) g.ytdWidths[c] = 0;
    g.quarterWidths.assign(kQuarterGridColumns, 800);
    g.quarterWidths[kColGross] = g.quarterWidths[kColNet] = 850;
    for (int c : {7, 8, 9}) g.quarterWidths[c] = 0;
    SetLocalTaxHeadings(g, local);
}

void LoadRegisterGrids(RegisterGrids& g, const PayrollRegister& reg, int n) {
    // Loading checks that the tables hold every counted entry; never read past them anyway.
    n = std::min({n, static_cast<int>(reg.CurrentTable.size()), static_cast<int>(reg.YtdTable.size())});
    if (n <= 0) return;
    g.current.SetRows(CurrentGridRowsFor(n));
    g.ytd.SetRows(YtdGridRowsFor(n));
    for (int r = 1; r <= n; ++r) {
        const auto& row = reg.CurrentTable[static_cast<std::size_t>(r - 1)];
        for (int c = 0; c < kCurrentGridColumns; ++c) {
            std::string text;
            if (c == kColDate) {
                text = DateText(row[c]);
            } else if (c == kColCheckDate) {
                // 0 means no check date; showing it as a date would save it as one.
                if (!row[c].IsZero()) text = DateText(row[c]);
            } else {
                text = FormatAmount(row[c]);
            }
            g.current.SetCell(r, c, std::move(text));
        }
        g.current.SetRowBlue(r, row[kColEntryKind] == Money::FromDollars(kManualEntry));
        const auto& ytd = reg.YtdTable[static_cast<std::size_t>(r - 1)];
        for (int c = 0; c < kYtdGridColumns; ++c) {
            g.ytd.SetCell(r + 1, c, c == kColDate ? DateText(ytd[c]) : FormatAmount(ytd[c]));
        }
    }
    for (int r = 2; r <= 5; ++r) {
        for (int c = 1; c < kQuarterGridColumns; ++c) g.quarter.SetCell(r, c, FormatAmount(reg.QuarterTable[r - 2][c - 1]));
    }
}

void ClearRegisterGrids(RegisterGrids& g, int n) {
    g.current.ClearRange(1, n, 0, kCurrentGridColumns - 1);
    for (int r = 1; r <= n && r < g.current.Rows(); ++r) g.current.SetRowBlue(r, false);
    g.ytd.ClearRange(2, n + 1, 0, kYtdGridColumns - 1);
    g.quarter.ClearRange(2, 5, 1, kQuarterGridColumns - 1);
}

void RecomputeYtdGrid(RegisterGrids& g, int n) {
    if (n > 1) g.ytd.SetRows(n + 2);
    if (g.ytd.Rows() < n + 2) g.ytd.SetRows(n + 2);
    for (int r = 1; r <= n; ++r) {
        for (int c = 0; c < kYtdGridColumns; ++c) {
            if (n == 1 || c == kColDate) {
                g.ytd.SetCell(r + 1, c, g.current.Cell(r, c));
            } else {
                const Money sum = CellMoney(g.current.Cell(r, c)) + CellMoney(g.ytd.Cell(r, c));
                g.ytd.SetCell(r + 1, c, FormatTotal(sum));
            }
        }
    }
}

void RecomputeQuarterRow(RegisterGrids& g, int n, int periodDate) {
    const int q = QuarterOf(periodDate);
    g.quarter.ClearRange(q + 1, q + 1, 1, kQuarterGridColumns - 1);
    // Every cell summed here shows whole cents, so the running sum stays exact in Money.
    Money sums[kQuarterGridColumns] = {};
    bool any = false;
    for (int i = 1; i <= n; ++i) {
        auto date = ParseDate(g.current.Cell(i, kColDate));
        if (!date || QuarterOf(*date) != q) continue;
        any = true;
        for (int c = 1; c < kQuarterGridColumns; ++c) sums[c] += CellMoney(g.current.Cell(i, c));
    }
    if (!any) return;
    for (int c = 1; c < kQuarterGridColumns; ++c) g.quarter.SetCell(q + 1, c, FormatAmount(sums[c]));
}

void CopyGridsToRegister(const RegisterGrids& g, int n, PayrollRegister& reg) {
    const std::size_t entries = static_cast<std::size_t>(std::max(n, 1));
    reg.CurrentTable.assign(entries, {});
    reg.YtdTable.assign(entries, {});
    for (int e = 1; e <= n; ++e) {
        auto& row = reg.CurrentTable[static_cast<std::size_t>(e - 1)];
        for (int c = 0; c < kCurrentGridColumns; ++c) {
            const std::string& text = g.current.Cell(e, c);
            row[c] = (c == kColDate || c == kColCheckDate) ? DateCellSerial(text) : CellMoney(text);
        }
        auto& ytd = reg.YtdTable[static_cast<std::size_t>(e - 1)];
        for (int c = 0; c < kYtdGridColumns; ++c) {
            const std::string& text = g.ytd.Cell(e + 1, c);
            ytd[c] = c == kColDate ? DateCellSerial(text) : CellMoney(text);
        }
    }
    for (int r = 2; r <= 5; ++r) {
        for (int c = 1; c < kQuarterGridColumns; ++c) reg.QuarterTable[r - 2][c - 1] = CellMoney(g.quarter.Cell(r, c));
    }
}

}  // namespace quillary
