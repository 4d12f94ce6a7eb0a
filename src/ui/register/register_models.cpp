#include "ui/register/register_models.h"

#include <QBrush>
#include <QFont>

#include "ui/session/session.h"

namespace quillary::ui {

namespace {

QFont GridFont(bool bold) {
    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(bold);
    return font;
}

}  // namespace

RegisterGridModel::RegisterGridModel(Session& session, RegisterGrid grid, QObject* parent)
    : QAbstractTableModel(parent), session_(&session), grid_(grid) {
    connect(&session, &Session::registerChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

RegisterGridView RegisterGridModel::Cells() const {
    const RegisterGrids g = session_->payroll().Grids();
    switch (grid_) {
        case RegisterGrid::Current: return g.current;
        case RegisterGrid::Ytd: return g.ytd;
        case RegisterGrid::Quarter: return g.quarter;
    }
    return g.current;
}

int RegisterGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return std::max(0, Cells().Rows() - FixedRows());
}

int RegisterGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Cells().Columns();
}

QVariant RegisterGridModel::data(const QModelIndex& index, int role) const {
    const RegisterGridView cells = Cells();
    const int row = index.row() + FixedRows();
    // A view may ask while a command is between changing the grid and announcing it.
    if (!index.isValid() || row >= cells.Rows() || index.column() >= cells.Columns()) return {};
    const bool nameColumn = grid_ == RegisterGrid::Quarter && index.column() == 0;
    switch (role) {
        case Qt::DisplayRole: return QString::fromStdString(cells.Cell(row, index.column()));
        case Qt::TextAlignmentRole:
            if (nameColumn) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
            if (index.column() == kColDate) return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            if (grid_ == RegisterGrid::Current && cells.RowBlue(row)) return QBrush(Qt::blue);
            return {};
        case Qt::FontRole: return GridFont(nameColumn);
        default: return {};
    }
}

QVariant RegisterGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const RegisterGridView cells = Cells();
    if (orientation != Qt::Horizontal || section < 0 || section >= cells.Columns()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (role) {
        case Qt::DisplayRole: return QString::fromStdString(cells.Cell(FixedRows() - 1, section));
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignCenter);
        case Qt::FontRole: return GridFont(true);
        default: return {};
    }
}

QString RegisterGridModel::Caption() const {
    if (grid_ == RegisterGrid::Current) return {};
    return QString::fromStdString(Cells().Cell(0, CaptionFirstColumn())).trimmed();
}

int RegisterGridModel::ColumnTwips(int column) const {
    const RegisterLayout& g = session_->payroll().Layout();
    const std::vector<int>& widths = grid_ == RegisterGrid::Current ? g.currentWidths
                                     : grid_ == RegisterGrid::Ytd   ? g.ytdWidths
                                                                    : g.quarterWidths;
    return column >= 0 && column < static_cast<int>(widths.size()) ? widths[column] : 0;
}

CaptionGridModel::CaptionGridModel(Session& session, QObject* parent)
    : QAbstractTableModel(parent), session_(&session) {
    connect(&session, &Session::registerChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int CaptionGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

int CaptionGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kCurrentGridColumns;
}

QVariant CaptionGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole: return QString::fromStdString(session_->payroll().Layout().caption);
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignCenter);
        case Qt::FontRole: return GridFont(true);
        default: return {};
    }
}

}  // namespace quillary::ui
