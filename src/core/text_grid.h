#pragma once
// A grid of text cells addressed by row and column, as the register windows show them.
#include <string>
#include <vector>

namespace quillary {

class TextGrid {
public:
    TextGrid(int rows, int columns) : columns_(columns) { SetRows(rows); }

    int Rows() const { return static_cast<int>(rows_.size()); }
    int Columns() const { return columns_; }
    // Grows with empty rows or drops rows at the end.
    void SetRows(int rows) { rows_.resize(static_cast<std::size_t>(rows < 0 ? 0 : rows), Row(columns_)); }
    void RemoveRow(int row) {
        if (row >= 0 && row < Rows()) rows_.erase(rows_.begin() + row);
    }

    const std::string& Cell(int row, int column) const { return rows_[row].cells[column]; }
    std::string& Cell(int row, int column) { return rows_[row].cells[column]; }
    void SetCell(int row, int column, std::string text) { rows_[row].cells[column] = std::move(text); }

    // Manual entries are drawn in blue.
    bool RowBlue(int row) const { return rows_[row].blue; }
    void SetRowBlue(int row, bool blue) { rows_[row].blue = blue; }

    void ClearRange(int firstRow, int lastRow, int firstColumn, int lastColumn) {
        for (int r = firstRow; r <= lastRow && r < Rows(); ++r) {
            for (int c = firstColumn; c <= lastColumn && c < columns_; ++c) rows_[r].cells[c].clear();
        }
    }

private:
    struct Row {
        explicit Row(int columns) : cells(static_cast<std::size_t>(columns)) {}
        std::vector<std::string> cells;
        bool blue = false;
    };
    int columns_;
    std::vector<Row> rows_;
};

}  // namespace quillary
