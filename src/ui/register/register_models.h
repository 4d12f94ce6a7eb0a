#pragma once
// Item models over the register grids of the session's payroll: they make each cell's
// text from the typed register when a view asks, and reset when the session announces
// a change.
#include <QAbstractTableModel>

#include "core/register_grids.h"

namespace quillary::ui {

class Session;

enum class RegisterGrid { Current, Ytd, Quarter };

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

private:
    RegisterGridView Cells() const;
    Session* session_;
    RegisterGrid grid_;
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
