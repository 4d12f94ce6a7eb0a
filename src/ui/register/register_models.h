#pragma once
// Item models over the register grids of the session's payroll: they make each cell's
// text from the typed register when a view asks, give the typed values behind it, and
// follow the changes the session announces row by row.
#include <QAbstractTableModel>

#include "core/payroll_register.h"
#include "core/register_grids.h"

namespace quillary::ui {

class Session;

enum class RegisterGrid { Current, Ytd, Quarter };

// The columns of the current and the year-to-date grids are the register's columns
// (RegisterColumn); the quarterly grid has the quarter's name in front of register
// columns 1 to 13, each at its own number.
inline constexpr int kQuarterNameColumn = 0;

// The typed values behind a cell, beside its text.
enum RegisterRole : int {
    AmountRole = Qt::UserRole + 1,  // qint64: the amount in ten-thousandths (amount columns)
    DateRole,                       // QDate: a date column's day (none for an empty check date)
    EntryKindRole,                  // int: the EntryKind of the current grid's row
    HoldsFiguresRole,               // bool: the row holds an entry, a total or a quarter's sums
};

// The data rows of one grid; its heading rows (row 0 of the current grid, rows 0 and 1
// of the YTD and quarter grids) are the horizontal header and the header's caption.
class RegisterGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RegisterGridModel(Session& session, RegisterGrid grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    RegisterGrid Grid() const { return grid_; }
    // The grid row of a model row, and back.
    int FixedRows() const { return grid_ == RegisterGrid::Current ? 1 : 2; }
    // The merged caption above the headings ("" for the current grid), and the first
    // column it covers.
    QString Caption() const;
    int CaptionFirstColumn() const { return grid_ == RegisterGrid::Quarter ? 1 : 0; }
    // Column widths in twips (0: hidden).
    int ColumnTwips(int column) const;
    // Whether a column holds dates rather than amounts.
    bool IsDateColumn(int column) const;

private:
    RegisterGridView GridNow() const;
    // The register changed: rows added at the end are inserted, rows gone are removed
    // from the end, and the rows that stay are told they may show other figures (a
    // deletion moves the later entries up; a reload shows another file).
    void FollowRegister();

    Session* session_;
    RegisterGrid grid_;
    RegisterGridView cells_;  // the engine's grid as last announced
    int rows_ = 0;            // the data rows the views were told of
};

// The one-row caption grid above the current register: every cell holds the caption.
class CaptionGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CaptionGridModel(Session& session, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    Session* session_;
};

}  // namespace quillary::ui
