/*
 * Turns the register's typed tables into the text, headings, captions and column widths of three
 * grids. A RegisterGridView owns no data: it points at the register, the layout and the quarter
 * flags, and works out each cell when asked. Cell and Value first check the position against Rows
 * and Columns, then map the grid row to a table row by skipping one heading row in the current
 * grid and two in the others. GridsOf bundles the three views with references to the layout's
 * widths and caption.
 */
#include "core/register_grids.h"

#include <algorithm>

#include "core/convert.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/register_entries.h"

namespace quillary {

namespace {

constexpr const char* kHeadings[14] = {"Date",  "Gross",   "SSA",    "Med", "Fed", "State", "Local",
                                       "Local1", "Local2,", "Local3", "UC",  "EIC", "Other", "Net"};
constexpr const char* kQuarterNames[4] = {"First", "Second", "Third", "Fourth"};
constexpr const char* kYtdCaption = "Year-To-Date Payments and Withholding";

std::string QuarterCaption() { return "Quarterly Payments and Withholding" + std::string(16, ' '); }

}  // namespace

// One heading row plus the entries, but at least six rows: 3 entries give 6 rows, 8 give 9.
int CurrentGridRowsFor(int n) { return std::max(6, n + 1); }
// Two heading rows plus the entries, with one row kept below the headings when there are none.
int YtdGridRowsFor(int n) { return n > 1 ? n + 2 : 3; }

std::string ColumnHeading(int column, LocalTaxColumns local) {
    // The headings are indexed by column number and end at 13, so the later columns of the current
    // and year-to-date grids have an empty heading.
    if (column < 0 || column >= 14) return {};
    if (column == kColLocal) {
        if (local.nyc) return "NYC";
        if (local.yonkers) return "Yonkers";
    }
    // New York City takes the first local column when both taxes apply, which moves Yonkers to the
    // second; alone, Yonkers stays in the first.
    if (column == kColLocal1 && local.nyc && local.yonkers) return "Yonkers";
    return kHeadings[column];
}

std::string CurrentCellText(int column, Money value) {
    if (column == kColDate) return DateCellText(value);
    // 0 means no check date; showing it as a date would make it one.
    if (column == kColCheckDate) return value.IsZero() ? std::string() : DateCellText(value);
    return FormatAmount(value);
}

// The check-date column is written as an amount here because it holds a running sum of month
// numbers: checks dated in March and April make 7.
std::string YtdCellText(int column, Money value) { return column == kColDate ? DateCellText(value) : FormatAmount(value); }

std::string QuarterName(int quarter) { return quarter >= 1 && quarter <= 4 ? kQuarterNames[quarter - 1] : ""; }

void SetCaption(RegisterLayout& layout, std::string_view employeeName, bool afterOpen) {
    // The caption is a copy, so the name passed in need not outlive the call.
    layout.caption = std::string(afterOpen ? "Current Payments - " : "Current Payments and Withholding - ") +
                     std::string(TrimBlanks(employeeName));
}

void SetLocalTaxHeadings(RegisterLayout& layout, LocalTaxColumns columns) {
    layout.local = columns;
    // With one local tax or none, the second local column gets width 0 and is hidden; only both
    // taxes together give it room.
    int localWidth = 800, local1Width = 0;
    if (columns.nyc && columns.yonkers) localWidth = local1Width = 850;
    for (auto* widths : {&layout.currentWidths, &layout.ytdWidths, &layout.quarterWidths}) {
        // Widths not laid out yet are skipped, so the headings can be set before
        // LayoutRegisterGrids has run.
        if (widths->size() > kColLocal1) {
            (*widths)[kColLocal] = localWidth;
            (*widths)[kColLocal1] = local1Width;
        }
    }
}

void LayoutRegisterGrids(RegisterLayout& g, LocalTaxColumns local) {
    g.currentWidths.assign(kCurrentGridColumns, 800);
    g.currentWidths[kColNet] = 840;
    // Columns 7 to 9 are the extra local columns, and those from 14 on have no heading. The
    // quarterly grid ends at 13, so it hides only the first group.
    for (int c : {7, 8, 9, 14, 15, 16, 17}) g.currentWidths[c] = 0;
    g.ytdWidths.assign(kYtdGridColumns, 800);
    g.ytdWidths[kColGross] = g.ytdWidths[kColNet] = 850;
    for (int c : {7, 8, 9, 14, 15, 16}) g.ytdWidths[c] = 0;
    g.quarterWidths.assign(kQuarterGridColumns, 800);
    g.quarterWidths[kColGross] = g.quarterWidths[kColNet] = 850;
    for (int c : {7, 8, 9}) g.quarterWidths[c] = 0;
    // This comes last because the assignments above reset the widths of the local columns.
    SetLocalTaxHeadings(g, local);
}

int RegisterGridView::Rows() const {
    switch (kind_) {
        case RegisterGridKind::Current: return CurrentGridRowsFor(entries_);
        case RegisterGridKind::Ytd: return YtdGridRowsFor(entries_);
        // Two heading rows and one row for each of the four quarters.
        case RegisterGridKind::Quarter: return 6;
    }
    return 0;
}

int RegisterGridView::Columns() const {
    switch (kind_) {
        case RegisterGridKind::Current: return kCurrentGridColumns;
        case RegisterGridKind::Ytd: return kYtdGridColumns;
        case RegisterGridKind::Quarter: return kQuarterGridColumns;
    }
    return 0;
}

std::string RegisterGridView::Cell(int row, int column) const {
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns()) return {};
    const LocalTaxColumns local = layout_->local;
    // An entry count larger than either table is cut down, so no row is read past its end. With no
    // entries, the one zero row the tables keep is not shown either.
    const int n = std::min({entries_, static_cast<int>(reg_->CurrentTable.size()),
                            static_cast<int>(reg_->YtdTable.size())});
    switch (kind_) {
        case RegisterGridKind::Current: {
            if (row == 0) return ColumnHeading(column, local);
            if (row > n) return {};
            return CurrentCellText(column, reg_->CurrentTable[static_cast<std::size_t>(row - 1)][column]);
        }
        case RegisterGridKind::Ytd: {
            if (row == 0) return kYtdCaption;
            if (row == 1) return ColumnHeading(column, local);
            // With two entries, grid row 3 passes as 3 - 1 = 2 and reads YtdTable[1]; row 4 would
            // be empty.
            if (row - 1 > n) return {};
            return YtdCellText(column, reg_->YtdTable[static_cast<std::size_t>(row - 2)][column]);
        }
        case RegisterGridKind::Quarter: {
            if (row == 0) return column == 0 ? std::string(" ") : QuarterCaption();
            if (row == 1) return column == 0 ? std::string("Quarter") : ColumnHeading(column, local);
            // The name is returned before the shown flag is tested, so a quarter without figures
            // still has its label.
            if (column == 0) return QuarterName(row - 1);
            if (!(*quarters_)[static_cast<std::size_t>(row - 2)]) return {};
            // QuarterTable has no column for the name, so grid column 1 is its column 0.
            return FormatAmount(reg_->QuarterTable[static_cast<std::size_t>(row - 2)][column - 1]);
        }
    }
    return {};
}

// An empty optional never equals a value, so headings, blank rows and the other two grids give
// false.
bool RegisterGridView::RowBlue(int row) const { return Kind(row) == kManualEntry; }

std::optional<EntryKind> RegisterGridView::Kind(int row) const {
    if (kind_ != RegisterGridKind::Current || row < 1 || row > entries_ ||
        row > static_cast<int>(reg_->CurrentTable.size())) {
        return std::nullopt;
    }
    return EntryKindOf(reg_->CurrentTable[static_cast<std::size_t>(row - 1)]);
}

// The row rules are those of Cell, but the value comes back as stored: a missing check date gives
// 0 rather than nothing, and a register not yet settled may give parts of a cent.
std::optional<Money> RegisterGridView::Value(int row, int column) const {
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns()) return std::nullopt;
    const int n = std::min({entries_, static_cast<int>(reg_->CurrentTable.size()),
                            static_cast<int>(reg_->YtdTable.size())});
    switch (kind_) {
        case RegisterGridKind::Current:
            if (row < 1 || row > n) return std::nullopt;
            return reg_->CurrentTable[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)];
        case RegisterGridKind::Ytd:
            if (row < 2 || row - 1 > n) return std::nullopt;
            return reg_->YtdTable[static_cast<std::size_t>(row - 2)][static_cast<std::size_t>(column)];
        case RegisterGridKind::Quarter:
            if (row < 2 || column == 0 || !(*quarters_)[static_cast<std::size_t>(row - 2)]) return std::nullopt;
            return reg_->QuarterTable[static_cast<std::size_t>(row - 2)][static_cast<std::size_t>(column - 1)];
    }
    return std::nullopt;
}

RegisterGrids GridsOf(const PayrollRegister& reg, const RegisterLayout& layout, int entries,
                      const QuarterRowsShown& quarters) {
    // The register, layout and quarter flags must outlive the result, which only refers to them.
    // The entry count is copied, so after a posting or a removal new grids are needed to get the
    // right number of rows.
    return {RegisterGridView(RegisterGridKind::Current, reg, layout, entries),
            RegisterGridView(RegisterGridKind::Ytd, reg, layout, entries),
            RegisterGridView(RegisterGridKind::Quarter, reg, layout, entries, quarters),
            layout.currentWidths,
            layout.ytdWidths,
            layout.quarterWidths,
            layout.caption};
}

}  // namespace quillary
