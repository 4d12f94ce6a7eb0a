/*
 * Runs the main payroll window: it reads the entry boxes, hands each command to the session, and
 * then shows what the session's payroll holds. Data comes back two ways, through the outcome a
 * command returns and through the session's registerChanged and fileChanged signals, which renew
 * the grid layout, the save state and the caption. Entries are counted here as grid rows 1 to n,
 * while the models count from 0, so conversions by one run through the code. Quitting and closing
 * the window share LeaveProgram, and leaving_ records that its questions and its save are already
 * done.
 */
#include "ui/register/register_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <set>

#include "core/convert.h"
#include "core/dates.h"
#include "core/error.h"
#include "core/error_report.h"
#include "core/format.h"
#include "core/register_entries.h"
#include "core/product.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/agreed_net_pay_dialog.h"
#include "ui/widgets/busy_cursor.h"
#include "ui/register/caption_header_view.h"
#include "ui/register/edit_commands.h"
#include "ui/session/data_file_dialogs.h"
#include "ui/session/navigation.h"
#include "ui/dialogs/license_dialog.h"
#include "ui/help/help_guide.h"
#include "ui/help/help_desk.h"
#include "ui/messages.h"
#include "ui/update/manual_update_window.h"
#include "ui/widgets/numbers_only_key_filter.h"
#include "ui/register/print_commands.h"
#include "ui/register/register_csv_export.h"
#include "ui/register/register_models.h"
#include "ui/register/current_register_view.h"
#include "ui/register/register_fonts.h"
#include "ui/session/session.h"
#include "ui/session/unsaved_state.h"
#include "ui/widgets/screen_units.h"
#include "ui/widgets/toolbar_icon.h"
#include "ui/yearend/year_end_window.h"

namespace quillary::ui {

namespace {


// The bytes are read as UTF-8, which is what fromStdString expects.
QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The order matters. The body must stand before the signals are connected and before
// LoadFromSession runs, because both use the grids, models and entry boxes without testing for
// null.
RegisterWindow::RegisterWindow(Session& session, HelpDesk& help, Navigation& navigation, QWidget* parent)
    : QMainWindow(parent), session_(session), help_(help), navigation_(navigation) {
    setObjectName(QStringLiteral("registerWindow"));
    setAccessibleName(QStringLiteral(QUILLARY_PRODUCT_NAME));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFont(ArialFont(8));
    setAutoFillBackground(true);
    BuildActions();
    BuildMenus();
    BuildToolbar();
    BuildBody();
    statusBar()->setSizeGripEnabled(false);
    // Widths and the two-city layout come from the payroll's layout, which can differ after any
    // register change, so everything is measured again each time.
    connect(&session_, &Session::registerChanged, this, &RegisterWindow::LayOutGrids);
    connect(&session_, &Session::registerChanged, this, [this] { ShowSaveState(this, session_); });
    connect(&session_, &Session::fileChanged, this, [this] {
        WriteCaption(this, session_);
        // Open and Save As are not offered while the sample is open.
        actions_.open->setEnabled(!session_.values().SampleMode);
        actions_.saveAs->setEnabled(!session_.values().SampleMode);
    });
    LoadFromSession();
}

RegisterWindow::~RegisterWindow() = default;

// Measures all four grids from the payroll's layout and the screen's units. It is run again on
// every register change, load and show, so each step must give the same result when repeated.
void RegisterWindow::LayOutGrids() {
    const RegisterLayout& g = session_.payroll().Layout();
    // The size test comes first because the width list may be too short to hold this column. A
    // width of 0 means the column is hidden, which counts as not having it.
    const bool twoCities = g.currentWidths.size() > kColLocal1 && g.currentWidths[kColLocal1] > 0;
    const int rowHeight = Twips(240, this);
    // Sets one grid's columns from its model, where 0 twips hides a column, and then fixes the
    // header's height. This must run before the grids' own heights are worked out below, since
    // those add the header's height.
    auto widths = [this](QTableView* view, const RegisterGridModel* model) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const int twips = model->ColumnTwips(c);
            view->setColumnHidden(c, twips == 0);
            if (twips > 0) view->setColumnWidth(c, Twips(twips, this));
        }
        view->horizontalHeader()->setFixedHeight(view->horizontalHeader()->sizeHint().height());
    };
    widths(currentGrid_, currentModel_);
    widths(yearToDateGrid_, ytdModel_);
    widths(quarterGrid_, quarterModel_);
    // The caption grid has the current grid's columns; its last one also covers the
    // current grid's scroll bar, so that the merged caption spans the whole width.
    int lastShown = 0;
    for (int c = 0; c < captionModel_->columnCount(); ++c) {
        captionGrid_->setColumnHidden(c, currentModel_->ColumnTwips(c) == 0);
        // Hidden columns are given at least 1 twip, so a width of 0 is never passed on.
        captionGrid_->setColumnWidth(c, Twips(std::max(1, currentModel_->ColumnTwips(c)), this));
        if (currentModel_->ColumnTwips(c) > 0) lastShown = c;
    }
    captionGrid_->setColumnWidth(lastShown, captionGrid_->columnWidth(lastShown) +
                                              currentGrid_->verticalScrollBar()->sizeHint().width());
    // The span of an earlier run is dropped first, as this method runs many times on the same
    // view.
    captionGrid_->clearSpans();
    captionGrid_->setSpan(0, 0, 1, captionModel_->columnCount());

    // In twips: 11 * 800 + 350 = 9150, or 9150 - 382 = 8768 with two cities. The year-to-date and
    // quarterly grids are then 8950 or 8548 wide.
    const int currentWidth = 11 * 800 + 350 - (twoCities ? 382 : 0);
    currentGrid_->setFixedSize(TwipsSize(currentWidth, twoCities ? 1268 : 1270, this));
    // ScrollAfterPosting reads this policy to tell how many rows fit, because the horizontal bar
    // takes room from the rows. Change the two together.
    currentGrid_->setHorizontalScrollBarPolicy(twoCities ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    currentGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    captionGrid_->setFixedSize(Twips(currentWidth, this), rowHeight + 2);
    const int ytdWidth = Twips(currentWidth - (twoCities ? 220 : 200), this);
    // Room for the header and one data row, so scrolling a row to the top shows that row's totals
    // alone.
    yearToDateGrid_->setFixedSize(ytdWidth, yearToDateGrid_->horizontalHeader()->height() + rowHeight + Twips(25, this) + 2);
    // Room for the header and four data rows.
    quarterGrid_->setFixedSize(ytdWidth, quarterGrid_->horizontalHeader()->height() + 4 * rowHeight + Twips(25, this) + 2);
}

// Brings the whole window in line with the session's current file: grids, payment method, dates,
// hours, reminder and caption. It replaces whatever was typed in the date and regular hours boxes.
void RegisterWindow::LoadFromSession() {
    BusyCursor busy;
    LayOutGrids();
    // Sample mode, the cash option and the choice of grids are taken from the session only after
    // this call. Keep it ahead of them.
    session_.ReadStartupSettings();
    const bool sample = session_.values().SampleMode;
    actions_.open->setEnabled(!sample);
    actions_.saveAs->setEnabled(!sample);
    SetPaymentMethod(session_.CashOption());
    const QString today = Text(FormatDateLong(Today()));
    checkDateBox()->setText(today);
    payPeriodBox()->setText(today);
    // This week's payment starts from today's date and no check number: last week's
    // values would be stamped on this week's stub.
    ShowRegisters(session_.values().ShowWageGrids);
    ShowQuarterReminder();
    // Two weeks of 40 hours make the 80 for biweekly pay.
    regularHoursBox()->setText(session_.payroll().Setup().PaysBiweekly ? QStringLiteral("80") : QStringLiteral("40"));
    WriteCaption(this, session_);
    // Scrolling comes last, after ShowRegisters has changed which grids are visible and the
    // window's size.
    ScrollAfterPosting();
}

// Runs each time the window is shown, so also when it returns after hide() made way for the set-up
// window. The pay period goes back to today's date then, while the check date box is left as it
// is.
void RegisterWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    LayOutGrids();
    WriteCaption(this, session_);
    payPeriodBox()->setText(Text(FormatDateLong(Today())));
}

void RegisterWindow::ScrollAfterPosting() {
    const int n = session_.payroll().EntryCount();
    // The views lay their rows out later; scrolling before that stops at the old end.
    currentGrid_->doItemsLayout();
    yearToDateGrid_->doItemsLayout();
    const bool bothBars = currentGrid_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    int top = 0;  // grid row
    // One row fewer fits beside a horizontal bar. With 10 entries, top is 8 and entries 8 to 10
    // are in view; without the bar, top is 7 and entries 7 to 10 are. Up to 3 or 4 entries need no
    // scrolling.
    if (n > 3 && bothBars) top = n - 2;
    else if (n > 4) top = n - 3;
    // top counts the heading as grid row 0, so the model's row is one less: grid row 7 is model
    // row 6.
    if (top > 0) currentGrid_->scrollTo(currentModel_->index(top - 1, 0), QAbstractItemView::PositionAtTop);
    else currentGrid_->scrollToTop();
    if (ytdModel_->rowCount() > 0) {
        yearToDateGrid_->scrollTo(ytdModel_->index(ytdModel_->rowCount() - 1, 0), QAbstractItemView::PositionAtTop);
    }
}

// Keeps the session's option and the entry boxes in step. Changing only one of them would leave
// the boxes showing a method the session does not use.
void RegisterWindow::SetPaymentMethod(bool cash) {
    session_.SetCashOption(cash);
    paymentEntry_->ShowPaymentMethod(cash);
}

// Shows or hides the year-to-date and quarterly grids together, and enables only the button and
// action that lead to the other state.
void RegisterWindow::ShowRegisters(bool withWageGrids) {
    session_.SetShowWageGrids(withWageGrids);
    showYearToDateButton_->setEnabled(!withWageGrids);
    showCurrentButton_->setEnabled(withWageGrids);
    actions_.showCurrent->setEnabled(withWageGrids);
    actions_.showYtd->setEnabled(!withWageGrids);
    yearToDateGrid_->setVisible(withWageGrids);
    quarterGrid_->setVisible(withWageGrids);
    // The layout is worked out at once, so that adjustSize sees the size without the grids just
    // hidden or with those just shown. Centering follows because the size has changed.
    if (centralWidget() && centralWidget()->layout()) centralWidget()->layout()->activate();
    adjustSize();
    CenterOnScreen(this);
}

// Shows either the warning with the days left or, when the count is exactly 0, the program title
// in its place.
void RegisterWindow::ShowQuarterReminder() {
    const int days = DaysLeftInQuarter(Today());
    if (days > 0) {
        quarterlyWarningLabel_->setText(QStringLiteral("Remember, the quarter ends in just %1 day(s). You may have "
                                                     "quarterly payment and reporting responsibilities following the "
                                                     "end of the quarter.")
                                          .arg(days));
    }
    // Read from the label after its text may have changed, so that a screen reader speaks the same
    // count of days.
    quarterlyWarningLabel_->setAccessibleName(quarterlyWarningLabel_->text());
    programTitleLabel_->setAccessibleName(programTitleLabel_->text());
    quarterlyWarningLabel_->setVisible(days > 0);
    programTitleLabel_->setVisible(days == 0);
}

// Gives the selected entries as grid rows, in rising order and without repeats. The result is
// empty when only rows below the entries are selected.
std::vector<int> RegisterWindow::SelectedRows() const {
    std::set<int> rows;
    // The selection lists cells, not rows, so a fully selected row comes up once per column; the
    // set reduces these to one.
    for (const QModelIndex& index : currentGrid_->selectionModel()->selectedIndexes()) rows.insert(index.row() + 1);
    const int n = session_.payroll().EntryCount();
    std::vector<int> out;
    for (int r : rows) {
        // The grid can show blank rows below the entries. With 3 entries, selecting grid rows 3
        // and 4 gives only 3.
        if (r >= 1 && r <= n) out.push_back(r);
    }
    return out;
}

void RegisterWindow::CalculateWithholding() { PostPayPeriod(nullptr); }

// Posts what the entry boxes hold. A null agreed means the set-up's rate; otherwise the agreed
// hours are put in the boxes first. Posted is returned even if the save did not succeed, as the
// payment is then in the register.
RegisterWindow::PostingResult RegisterWindow::PostPayPeriod(const AgreedRate* agreed) {
    if (agreed) {
        // The rate was found for these hours.
        regularHoursBox()->setText(agreed->regularHours);
        overtimeHoursBox()->setText(agreed->overtimeHours);
    }
    // Read only after the agreed hours are in the boxes, or the payment would be posted with the
    // old hours at the new rate.
    const PaymentEntry entry = paymentEntry_->Entry();
    BusyCursor busy;
    const CalcResult outcome =
        agreed ? session_.CalculateAtRate(entry, agreed->rate, agreed->storeRate) : session_.Calculate(entry);
    busy.Release();
    // The set-up window shows the stored rate when it is next made.
    if (agreed && agreed->storeRate) navigation_.CloseSetUp();
    switch (outcome.status) {
        case Status::Done:
        // Both outcomes leave the new row in the register. ShowNewestRow itself leaves out the
        // "Saved" message when the save was given up.
        case Status::NotSaved: ShowNewestRow(); return PostingResult::Posted;
        case Status::Failed:
            // A save that found the pair changed on disk and reloaded it leaves the file's
            // register, without this payment and with nothing left unsaved.
            if (outcome.error == kErrChangedOnDisk) ShowNotPosted(entry.payPeriod);
            return PostingResult::NotPosted;
        // Only a refusal goes on to the second switch, which picks the box to retype from the
        // reason.
        case Status::Refused: break;
    }
    switch (outcome.detail) {
        case CalcStop::SetupIncomplete:
            // This window is hidden only if the set-up window did come up, so the user is not left
            // without a window.
            if (navigation_.ShowSetUp()) hide();
            break;
        case CalcStop::NoDate:
        case CalcStop::InvalidDate:
        // The year and duplicate-date questions want another date.
        case CalcStop::OtherYear:
        case CalcStop::DuplicateDate: paymentEntry_->FocusToRetype(payPeriodBox()); break;
        case CalcStop::ZeroHours: paymentEntry_->FocusToRetype(regularHoursBox()); break;
        case CalcStop::None: break;
    }
    return PostingResult::NotPosted;
}

void RegisterWindow::ShowNotPosted(const std::string& payPeriod) {
    // Nothing new is chosen: the rows shown are the file's, and the boxes keep what was
    // typed, ready for Calculate again.
    currentGrid_->clearSelection();
    // Clearing the selection leaves the current cell in place, so that is cleared as well.
    currentGrid_->selectionModel()->clearCurrentIndex();
    ScrollAfterPosting();
    const auto date = ParseDate(payPeriod);
    // The date is wrapped as Money because the register's cells hold dates that way and
    // DateCellText takes a cell. Text that cannot be read as a date is shown as typed.
    const QString period = date ? Text(DateCellText(Money::FromDollars(*date))) : Text(payPeriod);
    const QString file = QFileInfo(session_.DataFilePath()).fileName();
    // Both texts go in with one arg call, so a percent sign and digit in the file's name is not
    // taken for a place to fill.
    statusBar()->showMessage(QString::fromLatin1(kNotPostedStatus).arg(period, file));
}

void RegisterWindow::DeleteSelectedRows() {
    const std::vector<int> rows = SelectedRows();
    // The description is made before the deletion; afterwards this row number would name a later
    // entry or none.
    const QString what = rows.size() == 1 ? DescribeEntry(rows.front())
                                          : QStringLiteral("%1 payments").arg(rows.size());
    BusyCursor busy;
    const CommandResult deleted = session_.DeleteSelectedRows(rows);
    busy.Release();
    // A refusal leaves the register alone. With rows chosen, the selection is dropped and the
    // focus moves to Calculate; with none chosen, nothing changes.
    if (deleted.status == Status::Refused) {
        if (!rows.empty()) {
            calculateButton_->setFocus();
            currentGrid_->clearSelection();
        }
        return;
    }
    ScrollAfterPosting();
    // No row is chosen now: the boxes no longer show the deleted row's figures.
    PaidRowDetails none;
    none.kind = session_.CashOption() ? kPaidInCash : kPaidByCheck;
    paymentEntry_->ShowPaidRow(none, session_.CashOption());
    currentGrid_->setFocus();
    // A pair reloaded instead of written shows the file's rows: nothing was deleted and saved.
    if (deleted) ShowStatus(QStringLiteral("Deleted %1 and saved %2").arg(what));
}

void RegisterWindow::ShowRowDetails(int row) {
    const Payroll& payroll = session_.payroll();
    // The limit is the number of grid rows with the heading included, so blank rows below the last
    // entry pass and the heading, row 0, does not.
    if (row < 1 || row >= CurrentGridRowsFor(payroll.EntryCount())) return;
    // A row below the entries shows as empty boxes.
    const PayrollRegister::CurrentRow entry = payroll.ShownEntry(row);
    PaidRowDetails details;
    details.kind = EntryKindOf(entry);
    details.checkDate = Text(CheckDateBoxText(entry[kColCheckDate]));
    details.checkNumber = Text(FormatWhole(entry[kColCheckNumber]));
    details.regularHours = Text(FormatHours(entry[kColRegularHours]));
    details.overtimeHours = Text(FormatHours(entry[kColOvertimeHours]));
    paymentEntry_->ShowPaidRow(details, session_.CashOption());
    // The YTD grid shows the totals after this row.
    if (row - 1 < ytdModel_->rowCount()) {
        // Both models leave out their headings, so entry 5 is model row 4 in each, although the
        // year-to-date grid has one heading row more.
        yearToDateGrid_->scrollTo(ytdModel_->index(row - 1, 0), QAbstractItemView::PositionAtTop);
    }
}

void RegisterWindow::ShowManualUpdate() {
    // The pointer turns null when the window deletes itself on closing. A new window is then made
    // and connected, while one still open is reused and not connected twice.
    if (!manualUpdate_) {
        manualUpdate_ = new ManualUpdateWindow([this](const ManualEntry& e) { return session_.PostManualEntry(e); },
                                      session_.prompt(), help_, this);
        manualUpdate_->setAttribute(Qt::WA_DeleteOnClose);
        // An entry is posted by check: Cash gives way to Check with its effects first.
        manualUpdate_->SetChoosePayment([this] {
            if (payInCashOption()->isChecked()) SetPaymentMethod(false);
            // Read after the switch to Check, so the number returned is the one the box holds once
            // that has taken effect.
            return checkNumberBox()->text();
        });
        connect(manualUpdate_, &ManualUpdateWindow::payPeriodChosen, payPeriodBox(), &QLineEdit::setText);
        // A manual entry is shown like a calculated one: its row becomes the current, selected
        // row.
        connect(manualUpdate_, &ManualUpdateWindow::registersPosted, this, &RegisterWindow::ShowNewestRow);
        connect(manualUpdate_, &ManualUpdateWindow::licenseRequested, actions_.license, &QAction::trigger);
    }
    manualUpdate_->show();
    manualUpdate_->raise();
    manualUpdate_->activateWindow();
}

void RegisterWindow::FocusLastEntryBox() { paymentEntry_->FocusLastEntryBox(); }

void RegisterWindow::SetUpCommand() {
    // The option button is copied to the session first, so that the settings saved next carry the
    // method now on screen.
    session_.SetCashOption(payInCashOption()->isChecked());
    const CommandResult saved = RunReportingErrors(session_.prompt(), [this] { session_.SaveStartupSettings(); });
    // The settings are not the user's data: a failure the user was asked about and gave
    // up on does not keep the set-up window away; one the program does not know does.
    if (!saved && !LookUpFileError(saved.error)) return;
    if (navigation_.ShowSetUp()) hide();
}

void RegisterWindow::OpenCommand() {
    if (session_.values().SampleMode) return;
    currentGrid_->setUpdatesEnabled(false);
    const CommandResult opened = session_.OpenDataFile(this);
    // Drawing is turned on again before the result is tested, or a cancelled or failed opening
    // would leave the grid frozen.
    currentGrid_->setUpdatesEnabled(true);
    if (!opened) return;  // nothing was opened: the open file stays as it was
    // A set-up window still open was made for the former file, so it goes before the new file is
    // shown.
    navigation_.CloseSetUp();
    session_.RefreshRegister(/*captionAfterOpen=*/true);
    LoadFromSession();
    session_.prompt().Show({kRestoreStateSettings, kProgramTitle, Buttons::Ok, Icon::Exclamation, false});
}

void RegisterWindow::SaveAsCommand() {
    if (session_.values().SampleMode) return;
    const QString path = session_.ChooseSaveAsPath(this);
    // An empty path means no file was chosen, and nothing is written.
    if (path.isEmpty()) return;
    BusyCursor busy;
    const CommandResult saved = session_.SaveDataFileAs(path);
    busy.Release();
    // ShowStatus fills in the name from the session's own data file path, not from the path chosen
    // here.
    if (saved) ShowStatus(QStringLiteral("Saved as %1"));
    WriteCaption(this, session_);
}

void RegisterWindow::PrintPayStubCommand() {
    printCommands_->PrintPayStub(SelectedRows(), paymentEntry_->CheckDetails());
}

// Asks first, then saves. A no to the question or a save that did not go through keeps the program
// running, and leaving_ is set only when both have passed.
bool RegisterWindow::LeaveProgram() {
    if (!ConfirmQuit(session_, navigation_)) return false;
    if (!session_.SaveAndExit().Made()) return false;
    leaving_ = true;
    return true;
}

bool RegisterWindow::QuitCommand() {
    if (!LeaveProgram()) return false;
    help_.CloseHelp();
    // close() leads to closeEvent, which finds leaving_ set and neither asks nor saves a second
    // time.
    close();
    emit leaving();
    return true;
}

void RegisterWindow::closeEvent(QCloseEvent* event) {
    // Closing by the title bar goes through the same question and save as Quit. When leaving_ is
    // already set, the test stops there.
    if (leaving_ || LeaveProgram()) {
        event->accept();
        if (!leaving_) return;
        // The signal waits until this close event has been handled. With this window as its
        // context, the timer does nothing if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { emit leaving(); });
        return;
    }
    // The program stays, and so does the window.
    event->ignore();
}

bool RegisterWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == currentGrid_ && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            DeleteSelectedRows();
            // The key is used up here, so the table view does not see it. Other keys and other
            // widgets go on to the base class.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void RegisterWindow::YearEndSummaryCommand() {
    // As with the manual update window, a closed window leaves a null pointer here, and an open
    // one is only brought to the front.
    if (!yearEndWindow_) {
        yearEndWindow_ = new YearEndWindow(session_.payroll(), session_.prompt(), navigation_.printer(), this);
        connect(yearEndWindow_, &YearEndWindow::printed, this,
                [this](const QString& status) { statusBar()->showMessage(status); });
        yearEndWindow_->setAttribute(Qt::WA_DeleteOnClose);
        yearEndWindow_->chooseExportPath = [this](QWidget* over, const QString& suggested) {
            return session_.files().SaveFile(over, QString::fromLatin1(kExportPdfText), suggested,
                                             QString::fromLatin1(kPdfFileFilter));
        };
        // It follows the register while it is open.
        connect(&session_, &Session::registerChanged, yearEndWindow_, &YearEndWindow::Refresh);
        // Qt drops these connections when the receiving window is destroyed, so opening it again
        // does not pile them up.
        connect(&session_, &Session::fileChanged, yearEndWindow_, &YearEndWindow::Refresh);
        connect(&session_, &Session::setupChanged, yearEndWindow_, &YearEndWindow::Refresh);
    }
    yearEndWindow_->show();
    yearEndWindow_->raise();
    yearEndWindow_->activateWindow();
}

void RegisterWindow::ShowNewestRow() {
    ScrollAfterPosting();
    // The new row is the chosen one: Print Pay Stub prints it without another click.
    const int n = session_.payroll().EntryCount();
    // Guards the index below when there are no entries, or when the model has not yet as many rows
    // as the payroll has entries.
    if (n < 1 || n > currentModel_->rowCount()) return;
    const QModelIndex newest = currentModel_->index(n - 1, 0);
    // The former selection is replaced by the whole new row, so SelectedRows then gives just that
    // entry.
    currentGrid_->selectionModel()->setCurrentIndex(newest, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    currentGrid_->scrollTo(newest);
    if (!session_.payroll().SaveGivenUp()) ShowStatus(QStringLiteral("Saved %1 to %2").arg(DescribeEntry(n)));
}

// done must still have one place marker open for the file's name. A caller's own arg fills the
// lowest number first: "Deleted %1 and saved %2" arrives as "Deleted 2 payments and saved %2".
void RegisterWindow::ShowStatus(const QString& done) {
    const QString file = QFileInfo(session_.DataFilePath()).fileName();
    // Without a data file there is no name to give, and the status line keeps what it showed.
    if (file.isEmpty()) return;
    statusBar()->showMessage(done.arg(file));
}

QString RegisterWindow::DescribeEntry(int row) const {
    const PayrollRegister::CurrentRow entry = session_.payroll().ShownEntry(row);
    const QString date = Text(DateCellText(entry[kColDate]));
    // The kind is stored like an amount, in ten-thousandths, so a raw 20000 is kind 2.
    switch (static_cast<int>(entry[kColEntryKind].Raw() / 10000)) {
        case kManualEntry: return QStringLiteral("the manual entry for %1").arg(date);
        case kPaidInCash: return QStringLiteral("the payment for %1 (cash)").arg(date);
        default: break;
    }
    const QString number = Text(FormatWhole(entry[kColCheckNumber]));
    // A check payment without a number is described by its date alone, which avoids an empty
    // "(check )".
    if (number.isEmpty()) return QStringLiteral("the payment for %1").arg(date);
    return QStringLiteral("the payment for %1 (check %2)").arg(date, number);
}

}  // namespace quillary::ui
