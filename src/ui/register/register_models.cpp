/*
 * Presents the payroll's register grids to Qt's views. RegisterGridModel hides a grid's fixed
 * heading rows, so model row 0 is grid row FixedRows(), and its roles give the text, raw amounts,
 * dates and entry kinds of the cells. When the session emits registerChanged, FollowRegister takes
 * the grid afresh and tells the views what changed. CaptionGridModel supplies the single caption
 * row in the same way.
 */
#include "ui/register/register_models.h"

#include <QDate>
#include <QFont>

#include "core/dates.h"
#include "ui/session/session.h"

namespace quillary::ui {

namespace {

QFont GridFont(bool bold) {
    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(bold);
    return font;
}

RegisterGridView GridOf(const Session& session, RegisterGrid grid) {
    const RegisterGrids g = session.payroll().Grids();
    switch (grid) {
        case RegisterGrid::Current: return g.current;
        case RegisterGrid::Ytd: return g.ytd;
        case RegisterGrid::Quarter: return g.quarter;
    }
    // Reached only by a value outside the enumeration; the switch returns for each grid.
    return g.current;
}

QDate DateOfSerial(Money serial) {
    // Raw() counts ten-thousandths, so a raw 450000000 is day serial 45000. The division drops any
    // fraction of a day.
    const CivilDate d = CivilFromSerial(static_cast<int>(serial.Raw() / 10000));
    return QDate(d.year, d.month, d.day);
}

}  // namespace

RegisterGridModel::RegisterGridModel(Session& session, RegisterGrid grid, QObject* parent)
    : QAbstractTableModel(parent), session_(&session), grid_(grid), cells_(GridOf(session, grid)) {
    // Row counts exclude the heading rows, and a grid with no more than those counts as empty. The
    // count is kept in rows_ because Qt requires rowCount to change only between the begin and end
    // calls in FollowRegister.
    rows_ = std::max(0, cells_.Rows() - FixedRows());
    connect(&session, &Session::registerChanged, this, &RegisterGridModel::FollowRegister);
}

RegisterGridView RegisterGridModel::GridNow() const { return GridOf(*session_, grid_); }

void RegisterGridModel::FollowRegister() {
    cells_ = GridNow();
    const int before = rows_;
    const int after = std::max(0, cells_.Rows() - FixedRows());
    // The views are told of the new row count between the two calls; the figures they
    // read on either side are the engine's as they are now.
    if (after > before) {
        // Bounds are inclusive model rows: growing from 12 to 15 inserts 12 to 14, and shrinking
        // back removes the same three.
        beginInsertRows({}, before, after - 1);
        rows_ = after;
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
        rows_ = after;
        endRemoveRows();
    }
    // Rows are added or removed at the end only, so an entry that vanishes from the middle shows
    // as the last row going and the others being reread. With no rows kept there is no valid index
    // to announce.
    const int kept = std::min(before, after);
    if (kept > 0) emit dataChanged(index(0, 0), index(kept - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int RegisterGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int RegisterGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cells_.Columns();
}

bool RegisterGridModel::IsDateColumn(int column) const {
    if (grid_ == RegisterGrid::Quarter) return false;
    // Date columns hold day serials as values. AmountRole refuses them and DateRole answers for
    // them alone, so a serial is not taken for money.
    return column == kColDate || (grid_ == RegisterGrid::Current && column == kColCheckDate);
}

QVariant RegisterGridModel::data(const QModelIndex& index, int role) const {
    const int row = index.row() + FixedRows();
    // A view may ask while a command is between changing the grid and announcing it.
    if (!index.isValid() || row >= cells_.Rows() || index.column() >= cells_.Columns()) return {};
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole: return QString::fromStdString(cells_.Cell(row, column));
        case AmountRole: {
            const auto value = cells_.Value(row, column);
            if (!value || IsDateColumn(column)) return {};
            // The raw integer keeps the amount exact, with no rounding through floating point.
            return QVariant::fromValue<qint64>(value->Raw());
        }
        case DateRole: {
            const auto value = cells_.Value(row, column);
            // 0 in a date column is no date (an empty check date).
            if (!value || value->IsZero() || !IsDateColumn(column)) return {};
            return DateOfSerial(*value);
        }
        case EntryKindRole: {
            // The kind belongs to the whole row, so each column gives the same answer and the
            // delegate can colour the full line.
            const auto kind = cells_.Kind(row);
            return kind ? QVariant(static_cast<int>(*kind)) : QVariant();
        }
        // The quarter grid has no date column, so its gross column shows whether a row is filled.
        case HoldsFiguresRole: return cells_.Value(row, grid_ == RegisterGrid::Quarter ? kColGross : kColDate).has_value();
        default: return {};
    }
}

QVariant RegisterGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= cells_.Columns()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (role) {
        // Column titles come from the last heading row: with two fixed rows, grid row 1.
        case Qt::DisplayRole: return QString::fromStdString(cells_.Cell(FixedRows() - 1, section));
        case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignCenter);
        case Qt::FontRole: return GridFont(true);
        default: return {};
    }
}

QString RegisterGridModel::Caption() const {
    // The current register's caption is shown by CaptionGridModel instead.
    if (grid_ == RegisterGrid::Current) return {};
    return QString::fromStdString(cells_.Cell(0, CaptionFirstColumn())).trimmed();
}

int RegisterGridModel::ColumnTwips(int column) const {
    const RegisterLayout& g = session_->payroll().Layout();
    const std::vector<int>& widths = grid_ == RegisterGrid::Current ? g.currentWidths
                                     : grid_ == RegisterGrid::Ytd   ? g.ytdWidths
                                                                    : g.quarterWidths;
    // A column without a layout width reports 0 instead of reading past the list.
    return column >= 0 && column < static_cast<int>(widths.size()) ? widths[column] : 0;
}

CaptionGridModel::CaptionGridModel(Session& session, QObject* parent)
    : QAbstractTableModel(parent), session_(&session) {
    connect(&session, &Session::registerChanged, this,
            [this] { emit dataChanged(index(0, 0), index(0, columnCount() - 1), {Qt::DisplayRole}); });
}

int CaptionGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

int CaptionGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kCurrentGridColumns;
}

QVariant CaptionGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    // Each column returns the same caption, read from the layout at the time of asking.
    return QString::fromStdString(session_->payroll().Layout().caption);
}

}  // namespace quillary::ui
