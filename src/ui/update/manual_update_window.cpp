/*
 * Takes one payment typed into a single grid row and two hours boxes, hands it as text to post_,
 * and acts on the answer: a made entry clears the row, while a stop with a known place sends the
 * user back to that cell or box. EntryGrid and EntryDelegate share the keyboard work, so that Tab
 * and Ctrl+Tab can leave the grid with an open edit committed. A change of the date cell runs
 * CheckDateCell, which puts acceptedDate_ back when the new text is refused. checkingDate_ must be
 * up while CheckDateCell or Update rewrites that cell, or the check would run on the window's own
 * write.
 */
#include "ui/update/manual_update_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/product.h"
#include "payroll/manual_entry.h"
#include "payroll/payroll.h"
#include "ui/help/help_commands.h"
#include "ui/help/help_guide.h"
#include "ui/widgets/numbers_only_key_filter.h"
#include "ui/widgets/screen_units.h"

namespace quillary::ui {

namespace {

constexpr const char* kCaption = QUILLARY_PRODUCT_NAME " Manual Update Facility";
constexpr const char* kExplanation =
    "You may update or change your nanny's payroll records by manually entering amounts here.  Remember, changes "
    "made in this grid will be reflected in the Year-To-Date and Quarterly Registers.  Manual entries will appear "
    "as blue in the Current Register.  See the online help for more information about updating your records.";
// Indexed by column number; the three blanks belong to the hidden columns 11 to 13.
const char* const kHeadings[ManualUpdateWindow::kColumns] = {"Date", "Gross", "SSA",   "Med", "Fed", "State", "Local",
                                                    "UC",   "EIC",   "Other", "Net", "",    "",      ""};

// The entry row: Tab moves from cell to cell and, past the last amount (or before the
// date), on to the boxes beside the grid; Ctrl+Tab leaves the grid at once. An edit in
// progress is committed first, so no key typed afterwards lands in the cell.
class EntryGrid : public QTableWidget {
public:
    EntryGrid(int rows, int columns) : QTableWidget(rows, columns) {}
    static constexpr int kLastColumn = 10;  // Net

protected:
    bool focusNextPrevChild(bool next) override {
        const int column = currentColumn();
        // Tab in column 9 still moves to column 10 (Net), and in column 10 it leaves; Shift+Tab
        // leaves from column 0. With no current cell the column is -1, so Tab stays with the table
        // and Shift+Tab leaves.
        if (next ? column >= kLastColumn : column <= ManualUpdateWindow::kDateColumn) return LeaveGrid(next);
        return QTableWidget::focusNextPrevChild(next);
    }
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        // Tab in an open editor: the cell is committed; past either end the grid is left.
        const int column = currentColumn();
        if ((action == MoveNext && column >= kLastColumn) || (action == MovePrevious && column <= 0)) {
            LeaveGrid(action == MoveNext);
            // An invalid index gives the view no cell to move to, so it does not take the cursor
            // back into the row after the focus has gone.
            return {};
        }
        return QTableWidget::moveCursor(action, modifiers);
    }
    bool event(QEvent* e) override {
        // Accepting the ShortcutOverride keeps Ctrl+Tab from being taken as a shortcut, so it
        // arrives as a KeyPress. Only the KeyPress acts; otherwise one stroke would leave the grid
        // twice.
        if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                (key->modifiers() & Qt::ControlModifier)) {
                // Going backwards can arrive as Key_Backtab or as Key_Tab with Shift; both give
                // next = false.
                if (e->type() == QEvent::KeyPress) LeaveGrid(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                e->accept();
                return true;
            }
        }
        return QTableWidget::event(e);
    }

private:
    bool LeaveGrid(bool next) {
        if (QWidget* editor = indexWidget(currentIndex()); editor || state() == EditingState) {
            // Commit what is typed: moving the focus away closes the editor with its text.
            setFocus(Qt::OtherFocusReason);
        }
        // QWidget's version is called by name to step past the table's own Tab handling. The
        // override above would come straight back here from an end column, and QTableWidget's
        // would treat the call as a move between cells.
        return QWidget::focusNextPrevChild(next);
    }
};

// The grid's editor: a plain line edit; the amount columns take the numbers-only keys.
class EntryDelegate : public QStyledItemDelegate {
public:
    EntryDelegate(QObject* numbersOnly, QObject* parent) : QStyledItemDelegate(parent), numbersOnly_(numbersOnly) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        // The editor has no label of its own, so a screen reader is given the column heading, such
        // as "Gross".
        edit->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
        edit->setFrame(false);
        // The date column is left out because its text may hold separators such as "/", which the
        // filter refuses.
        if (index.column() != ManualUpdateWindow::kDateColumn) edit->installEventFilter(numbersOnly_);
        return edit;
    }

protected:
    // Ctrl+Tab in a cell's editor is not Tab: it goes to the grid, which leaves with the
    // edit kept.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(e);
            auto* editor = qobject_cast<QWidget*>(watched);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                (key->modifiers() & Qt::ControlModifier) && editor) {
                // The editor's parent is the table's viewport and not the table, so the search
                // climbs until it meets the QTableWidget.
                QWidget* grid = editor->parentWidget();
                while (grid && !qobject_cast<QTableWidget*>(grid)) grid = grid->parentWidget();
                if (grid && e->type() == QEvent::KeyPress) {
                    // The grid gets its own copy of the key, and EntryGrid::event() then commits
                    // the edit and moves the focus. sendEvent() returns only after that is done,
                    // so a copy on the stack is enough.
                    QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
                    QApplication::sendEvent(grid, &copy);
                }
                e->accept();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, e);
    }

private:
    QObject* numbersOnly_;
};

// The box is made without a parent; it gets one when the layout holding it is installed in the
// window.
QLineEdit* MakeHoursBox(const char* name, const QString& label, QObject* filter) {
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(label);
    box->setMaximumWidth(60);
    box->installEventFilter(filter);
    return box;
}

}  // namespace

// The prompt and the help desk are kept as references, so both must outlive the window. The order
// below matters: the grid exists before BuildGrid() fills it, and the window is sized only once
// its contents and menus are there.
ManualUpdateWindow::ManualUpdateWindow(PostEntry post, Prompt& prompt, HelpDesk& help, QWidget* parent)
    : QMainWindow(parent), post_(std::move(post)), prompt_(prompt), help_(help) {
    setObjectName(QStringLiteral("manualUpdateWindow"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::cyan);
    setPalette(pal);

    // One filter, owned by the window, serves both hours boxes and each amount editor the delegate
    // creates.
    auto* numbersOnly = new NumbersOnlyKeyFilter(prompt_, this);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setSpacing(4);

    auto* text = new QLabel(QString::fromLatin1(kExplanation));
    text->setObjectName(QStringLiteral("lblExplanation"));
    text->setAccessibleName(text->text());
    text->setWordWrap(true);
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(8);
    text->setFont(small);
    layout->addWidget(text);

    grid_ = new EntryGrid(1, kColumns);
    // A view does not take ownership of its delegate, so the grid is made its parent.
    grid_->setItemDelegate(new EntryDelegate(numbersOnly, grid_));
    BuildGrid();
    layout->addWidget(grid_, 0, Qt::AlignHCenter);

    auto* bottom = new QHBoxLayout;
    auto* hoursLabel = new QLabel(QStringLiteral("&Total Hours:"));
    hours_ = MakeHoursBox("txtHours", QStringLiteral("Total Hours:"), numbersOnly);
    hoursLabel->setBuddy(hours_);
    auto* otLabel = new QLabel(QStringLiteral("Total &OT Hours:"));
    otHours_ = MakeHoursBox("txtOTHours", QStringLiteral("Total OT Hours:"), numbersOnly);
    otLabel->setBuddy(otHours_);
    exit_ = new QPushButton(QStringLiteral("E&xit"));
    exit_->setObjectName(QStringLiteral("cmdExit"));
    exit_->setAccessibleName(QStringLiteral("Exit"));
    update_ = new QPushButton(QStringLiteral("&Update"));
    update_->setObjectName(QStringLiteral("cmdUpdate"));
    update_->setAccessibleName(QStringLiteral("Update"));
    bottom->addWidget(hoursLabel);
    bottom->addWidget(hours_);
    bottom->addSpacing(12);
    bottom->addWidget(otLabel);
    bottom->addWidget(otHours_);
    bottom->addStretch();
    bottom->addWidget(exit_);
    bottom->addWidget(update_);
    layout->addLayout(bottom);
    setCentralWidget(central);
    connect(exit_, &QPushButton::clicked, this, &QWidget::close);
    connect(update_, &QPushButton::clicked, this, &ManualUpdateWindow::Update);

    BuildMenus();

    // At 96 DPI this is 621 by 172 pixels, but never less than the size hint, so larger fonts or a
    // taller menu bar do not cut the contents off. Centring comes next because it needs the final
    // size.
    setFixedSize(TwipsSize(9315, 2580, this).expandedTo(sizeHint()));
    CenterWindowOnScreen(this);
    grid_->setCurrentCell(0, kDateColumn);
    grid_->setFocus();
}

void ManualUpdateWindow::BuildGrid() {
    grid_->setObjectName(QStringLiteral("vsUpdate"));
    grid_->setAccessibleName(QStringLiteral("Manual entry"));
    grid_->verticalHeader()->hide();
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    QFont heading(QStringLiteral("Arial"));
    heading.setPointSizeF(8);
    heading.setBold(true);
    QFont cell(QStringLiteral("Arial"));
    cell.setPointSizeF(8);
    grid_->setFont(cell);
    grid_->horizontalHeader()->setFont(heading);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // At 96 DPI 800 twips are 53 pixels, rounded from 53.33. The total width below is built from
    // this rounded value, so it matches the sum of the columns exactly.
    const int width = Twips(800, this);
    for (int c = 0; c < kColumns; ++c) {
        grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(kHeadings[c])));
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(c == kDateColumn ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(0, c, item);
        grid_->setColumnWidth(c, width);
        // Column 10 is the last visible one. The limit goes together with EntryGrid::kLastColumn
        // and with the factor 11 in the fixed width, so change all three at once.
        grid_->setColumnHidden(c, c > 10);
    }
    // At 96 DPI this gives 11 * 53 + 1 = 584 pixels plus the frame on both sides. With the scroll
    // bars off, a narrower grid would cut off the Net column.
    grid_->setFixedWidth(11 * width + Twips(10, this) + 2 * grid_->frameWidth());
    grid_->setFixedHeight(grid_->horizontalHeader()->sizeHint().height() + grid_->rowHeight(0) +
                          2 * grid_->frameWidth());
    // Connected after the loop, so that filling the cells with new items does not run the date
    // check.
    connect(grid_, &QTableWidget::cellChanged, this, &ManualUpdateWindow::CheckDateCell);
}

void ManualUpdateWindow::BuildMenus() {
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QAction* editCell = edit->addAction(QStringLiteral("Edit &Cell      F2"));
    editCell->setObjectName(QStringLiteral("mnuEditCell"));
    connect(editCell, &QAction::triggered, this, &ManualUpdateWindow::EditCurrentCell);
    // The "F2" in the menu text is only text and binds no key; this shortcut does, and it works
    // from the hours boxes too while the window is active.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, &ManualUpdateWindow::EditCurrentCell);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    auto* helpCommands = new HelpCommands(this, help_, kTopicManualUpdate);
    helpCommands->AddTo(help);
    connect(help->addAction(QStringLiteral("Ardley, Inc. &License")), &QAction::triggered, this,
            &ManualUpdateWindow::licenseRequested);
}

// BuildGrid() puts an item in each of the columns 0 to 13, so item() is not null for these; no
// other column may be passed. A changed text fires cellChanged, just as a typed one does.
void ManualUpdateWindow::SetCell(int column, const QString& text) { grid_->item(0, column)->setText(text); }

QString ManualUpdateWindow::Cell(int column) const { return grid_->item(0, column)->text(); }

void ManualUpdateWindow::EditCurrentCell() {
    if (grid_->currentItem()) grid_->editItem(grid_->currentItem());
}

// Selects the cell at once but opens its editor from the event loop. The column is tested again
// then, so no editor opens if the user has moved on meanwhile. With the window as the timer's
// context, the call is dropped if the window is destroyed first.
void ManualUpdateWindow::EditCell(int column) {
    grid_->setFocus();
    grid_->setCurrentCell(0, column);
    // After the message box has closed and the focus has come back.
    QTimer::singleShot(0, this, [this, column] {
        if (grid_->currentColumn() == column) grid_->editItem(grid_->item(0, column));
    });
}

// An edit of the date cell that ends with a text that is not a date is refused: the cell
// goes back to the date it held, and editing starts again.
void ManualUpdateWindow::CheckDateCell(int row, int column) {
    // Setting the old date back below fires cellChanged again, inside the SetCell() call; the flag
    // makes that second call return here.
    if (row != 0 || column != kDateColumn || checkingDate_) return;
    const QString typed = Cell(kDateColumn);
    if (IsAcceptableEntryDate(typed.toStdString())) {
        acceptedDate_ = typed;
        return;
    }
    checkingDate_ = true;
    // If "3/1/04" was accepted and a later "abc" is refused, the cell shows "3/1/04" again. With
    // no date accepted yet, it goes back to blank.
    SetCell(kDateColumn, acceptedDate_);
    checkingDate_ = false;
    prompt_.Show({kInvalidDateMessage, kProductName, Buttons::Ok, Icon::Exclamation, true});
    EditCell(kDateColumn);
}

// Gathers the row as text, posts it and handles the result. The values are not checked here; the
// answer from post_ says what was wrong and in which field.
void ManualUpdateWindow::Update() {
    // An edit still open is part of the entry: moving the focus away commits it.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused != grid_ && grid_->isAncestorOf(focused)) {
        update_->setFocus(Qt::OtherFocusReason);
    }
    ManualEntry entry;
    entry.date = Cell(kDateColumn).toStdString();
    // Amount field f sits in column f + 1, because column 0 is the date: field 0 is Gross in
    // column 1, field 3 is Fed in column 4.
    for (int f = 0; f < kManualAmountFields; ++f) entry.amounts[static_cast<std::size_t>(f)] = Cell(f + 1).toStdString();
    entry.regularHours = hours_->text().toStdString();
    entry.overtimeHours = otHours_->text().toStdString();
    // With no chooser set the answer is an empty string. The function holds a pointer to this
    // window, so it must not be called after the window is gone.
    entry.choosePayment = [this] { return choosePayment_ ? choosePayment_().toStdString() : std::string(); };

    // Worked out before posting because the row is cleared afterwards. A text that does not parse
    // gives an empty pay period.
    const auto date = ParseDate(entry.date);
    const QString payPeriod = date ? QString::fromStdString(FormatDateLong(*date)) : QString();
    const ManualResult result = post_(entry);
    if (result.Made()) {
        // The pay period goes out first, so that whoever redraws on registersPosted can already
        // have the new date.
        emit payPeriodChosen(payPeriod);
        emit registersPosted();
        // With the flag up, blanking the date cell is not taken for an edit. CheckDateCell
        // therefore does not touch acceptedDate_, which is cleared by hand so that a later refusal
        // cannot bring back the posted date.
        checkingDate_ = true;
        for (int c = 0; c < kColumns; ++c) SetCell(c, QString());
        checkingDate_ = false;
        acceptedDate_.clear();
        grid_->setCurrentCell(0, kDateColumn);
        return;
    }
    const int badField = result.detail.badField;
    switch (result.detail.why) {
        // Nothing was posted, yet the pay period is still passed on before the date is opened for
        // correction.
        case ManualStop::OtherYear:
            emit payPeriodChosen(payPeriod);
            EditCell(kDateColumn);
            break;
        case ManualStop::NoDate:
        case ManualStop::InvalidDate: EditCell(kDateColumn); break;
        case ManualStop::NoNumbers: EditCell(1); break;
        case ManualStop::NotANumber:
            // The hours are not grid columns, so they are singled out before the field number is
            // turned into a column.
            if (badField == kManualRegularHours || badField == kManualOvertimeHours) {
                QLineEdit* box = badField == kManualRegularHours ? hours_ : otHours_;
                box->setFocus();
                box->selectAll();
            } else {
                // The reverse of the mapping used to fill the entry: bad field 3 opens column 4,
                // Fed.
                EditCell(badField + 1);
            }
            break;
        case ManualStop::None: break;  // a failure the engine has told of
    }
}

}  // namespace quillary::ui
