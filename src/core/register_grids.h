#pragma once
// The register as the windows, the printouts, the export and the tool show it: three
// grids of text made on demand from the typed tables. The current register holds entry e
// in row e, the year-to-date register the totals after entry e in row e + 1 and the
// quarterly register quarter q in row q + 1; the rows above are headings. Nothing reads
// these texts back: the tables are the register.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/payroll_register.h"

namespace quillary {

inline constexpr int kCurrentGridColumns = 18;  // 0 to 17
inline constexpr int kYtdGridColumns = 17;      // 0 to 16
inline constexpr int kQuarterGridColumns = 14;  // 0 to 13

// Which local taxes the two local columns hold: New York City, Yonkers, both, or
// neither ("Local").
struct LocalTaxColumns {
    bool nyc = false;
    bool yonkers = false;
};

// What the grids show besides the entries: the local columns' headings, the widths and
// the caption above the current register.
struct RegisterLayout {
    LocalTaxColumns local;
    // Widths in twips; 0 hides a column.
    std::vector<int> currentWidths, ytdWidths, quarterWidths;
    std::string caption;
};

// Headings, quarter names and column widths.
void LayoutRegisterGrids(RegisterLayout& layout, LocalTaxColumns local);
void SetLocalTaxHeadings(RegisterLayout& layout, LocalTaxColumns local);
// "Current Payments and Withholding - " and the employee's name.
void SetCaption(RegisterLayout& layout, std::string_view employeeName, bool afterOpen = false);

enum class RegisterGridKind { Current, Ytd, Quarter };

// Per quarter (0 to 3): whether its row shows figures or empty cells.
using QuarterRowsShown = std::array<bool, 4>;
inline constexpr QuarterRowsShown kAllQuartersShown{true, true, true, true};

// One grid's texts over the tables of n entries. A check date stored as 0 (none) shows
// as an empty cell; manual entries are drawn in blue.
class RegisterGridView {
public:
    RegisterGridView(RegisterGridKind kind, const PayrollRegister& reg, const RegisterLayout& layout, int entries,
                     const QuarterRowsShown& quarters = kAllQuartersShown)
        : kind_(kind), reg_(&reg), layout_(&layout), entries_(entries), quarters_(&quarters) {}

    int Rows() const;
    int Columns() const;
    std::string Cell(int row, int column) const;
    bool RowBlue(int row) const;
    // The stored value behind a cell of an entry, a total or a shown quarter (an amount,
    // or a date column's serial day in Money form); nullopt for headings, the quarter
    // names and the empty rows kept below the entries.
    std::optional<Money> Value(int row, int column) const;
    // The kind of a current-grid row's entry; nullopt for a row without one.
    std::optional<EntryKind> Kind(int row) const;

private:
    RegisterGridKind kind_;
    const PayrollRegister* reg_;
    const RegisterLayout* layout_;
    int entries_;
    const QuarterRowsShown* quarters_;
};

// The three grids with their layout, as one payroll shows them now.
struct RegisterGrids {
    RegisterGridView current, ytd, quarter;
    const std::vector<int>& currentWidths;
    const std::vector<int>& ytdWidths;
    const std::vector<int>& quarterWidths;
    const std::string& caption;
};

RegisterGrids GridsOf(const PayrollRegister& reg, const RegisterLayout& layout, int entries,
                      const QuarterRowsShown& quarters = kAllQuartersShown);

// The row counts the grids keep for n entries.
int CurrentGridRowsFor(int n);
int YtdGridRowsFor(int n);

// The text a cell of the current register shows for a value of its column, and one of
// the year-to-date register; the printed pages write their figures with them.
std::string CurrentCellText(int column, Money value);
std::string YtdCellText(int column, Money value);
// "First" to "Fourth" for quarter 1 to 4.
std::string QuarterName(int quarter);

// The heading of a register column (1 to 13, and 0 for the date) under the local columns.
std::string ColumnHeading(int column, LocalTaxColumns local);

}  // namespace quillary
