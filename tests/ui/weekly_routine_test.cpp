// The weekly routine in the register window as a user types it: what was typed is what
// is posted, the new row shows and is the chosen one, the window opens on this week,
// and the keyboard reaches everything in order.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "core/data_files.h"
#include "core/payroll_register.h"
#include "core/format.h"
#include "core/register_entries.h"
#include "payroll/zero_hours.h"
#include "ui/register/register_window.h"
#include "ui/update/manual_update_window.h"
#include "ui/session/message_box_prompt.h"
#include "ui/register/print_commands.h"
#include "ui/session/session.h"
#include "ui/support/desktop_fixture.h"

using namespace quillary;
using namespace quillary::test;

namespace {

// Counts the printer dialogs and cancels them: nothing is printed.
class CancelledPrinter : public ui::PrintDialogs {
public:
    int asked = 0;
    // The preview answers at once; a real one would wait for a user who is not there.
    bool Preview(QPrinter&, QWidget*, const ui::PrintJob&) override { return true; }
    bool ChoosePrinter(QPrinter&, QWidget*) override {
        ++asked;
        return false;
    }
};

}  // namespace

class WeeklyRoutineTest : public QObject, protected RegisterWindowHarness {
    Q_OBJECT

    void Activate() {
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // A key as the user presses it: to whatever has the focus.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, key, modifiers);
    }
    // Tab from the focus until `target` has it; false when it is not reached.
    static bool TabTo(QWidget* target, int most = 16) {
        for (int i = 0; i < most && QApplication::focusWidget() != target; ++i) Press(Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    }
    QString CurrentCell(int row, int column) const {
        return QString::fromStdString(session->payroll().Grids().current.Cell(row, column));
    }
    // This week's entry typed into the boxes.
    void TypeWeek(const QString& hours, const QString& period, const QString& checkDate, const QString& number) {
        Type(window->regularHoursBox(), hours);
        Type(window->payPeriodBox(), period);
        Type(window->checkDateBox(), checkDate);
        Type(window->checkNumberBox(), number);
    }

private slots:
    void init() {
        ResetHarness();
        qputenv("QUILLARY_TODAY", "1998-06-15");
    }
    void cleanup() { CloseWindow(); }

    // Tab into the register (or the register renewed) leaves the typed entry alone, and
    // Ctrl+L posts exactly that; on an empty register too.
    void tabIntoRegisterKeepsTheEntry_data() {
        QTest::addColumn<int>("entries");
        QTest::newRow("one entry") << 1;
        QTest::newRow("empty register") << 0;
    }
    void tabIntoRegisterKeepsTheEntry() {
        QFETCH(int, entries);
        const std::vector<std::string> dates = {"01/09/98"};
        OpenWindow(entries ? dates : std::vector<std::string>{});
        Activate();
        TypeWeek("38", "021398", "021398", "1005");
        QVERIFY(TabTo(window->currentGrid()));
        emit session->registerChanged();
        QCOMPARE(window->regularHoursBox()->text(), QStringLiteral("38"));
        QCOMPARE(window->checkDateBox()->text(), QStringLiteral("02/13/98"));
        QCOMPARE(window->checkNumberBox()->text(), QStringLiteral("1005"));
        Press(Qt::Key_L, Qt::ControlModifier);
        QVERIFY2(prompt.shown.empty(), qPrintable(prompt.Texts().join('|')));
        const int n = entries + 1;
        QCOMPARE(session->payroll().EntryCount(), n);
        QCOMPARE(CurrentCell(n, kColRegularHours), QStringLiteral("38.00"));
        QCOMPARE(CurrentCell(n, kColGross), QStringLiteral("380.00"));
        // The hidden columns, read as the check boxes show them.
        const PayrollRegister::CurrentRow posted = session->payroll().ShownEntry(n);
        QCOMPARE(QString::fromStdString(CheckDateBoxText(posted[kColCheckDate])), QStringLiteral("02/13/98"));
        QCOMPARE(QString::fromStdString(FormatWhole(posted[kColCheckNumber])), QStringLiteral("1005"));
    }

    // Picking a row by the keyboard shows its details, as a click does.
    void arrowKeyPicksRow() {
        OpenWindow({"01/09/98", "01/16/98"});
        Activate();
        Type(window->regularHoursBox(), "12");
        window->currentGrid()->setFocus();
        window->currentGrid()->setCurrentIndex(window->currentGrid()->model()->index(0, 0));
        QCOMPARE(window->regularHoursBox()->text(), QStringLiteral("12"));
        Press(Qt::Key_Down);
        QCOMPARE(window->checkDateBox()->text(), QStringLiteral("01/16/98"));
        QCOMPARE(window->regularHoursBox()->text(), QStringLiteral("40.0"));
    }

    // After posting the eighth entry the new row is in view, current and selected, and
    // the YTD grid shows the new total; the same after a manual update.
    void newRowShows() {
        OpenWindow({"01/09/98", "01/16/98", "01/23/98", "01/30/98", "02/06/98", "02/13/98", "02/20/98"});
        window->actions().showYtd->trigger();
        TypeWeek("50", "022798", "022798", "1008");
        window->actions().calculate->trigger();
        QCOMPARE(session->payroll().EntryCount(), 8);
        QTableView* current = window->currentGrid();
        const QModelIndex newest = current->model()->index(7, kColDate);
        QCOMPARE(newest.data().toString(), QStringLiteral("2/27/98"));
        QVERIFY(current->viewport()->rect().contains(current->visualRect(newest)));
        QCOMPARE(current->currentIndex().row(), 7);
        QCOMPARE(window->SelectedRows(), std::vector<int>{8});
        QTableView* ytd = window->yearToDateGrid();
        const QModelIndex top = ytd->indexAt(QPoint(2, 2));
        QCOMPARE(top.row(), 7);
        QCOMPARE(ytd->model()->index(top.row(), kColGross).data().toString(), QStringLiteral("3300.00"));

        window->actions().updateRegisters->trigger();
        auto* update = window->findChild<ui::ManualUpdateWindow*>();
        QVERIFY(update);
        update->SetCell(0, QStringLiteral("03/06/98"));
        update->SetCell(1, QStringLiteral("100"));
        update->SetCell(10, QStringLiteral("100"));
        update->Update();
        QCOMPARE(session->payroll().EntryCount(), 9);
        const QModelIndex manual = current->model()->index(8, kColDate);
        QVERIFY(current->viewport()->rect().contains(current->visualRect(manual)));
        QCOMPARE(window->SelectedRows(), std::vector<int>{9});
        QCOMPARE(ytd->indexAt(QPoint(2, 2)).row(), 8);
    }

    // The window opens on this week: today's check date and no check number (the last
    // entry's are not carried over).
    void opensOnToday() {
        OpenWindow({"01/09/98", "01/16/98"});
        QCOMPARE(window->checkDateBox()->text(), QStringLiteral("06/15/98"));
        QCOMPARE(window->payPeriodBox()->text(), QStringLiteral("06/15/98"));
        QCOMPARE(window->checkNumberBox()->text(), QString());
    }

    // A cash row picked while Check is chosen keeps "Cash" in the number box.
    void cashRowShowsCash() {
        OpenWindow({});
        Type(window->payPeriodBox(), "011698");
        QTest::mouseClick(window->payInCashOption(), Qt::LeftButton, {}, QPoint(6, window->payInCashOption()->height() / 2));
        window->actions().calculate->trigger();
        QTest::mouseClick(window->payByCheckOption(), Qt::LeftButton, {}, QPoint(6, window->payByCheckOption()->height() / 2));
        QTableView* grid = window->currentGrid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
        QCOMPARE(window->checkNumberBox()->text(), QStringLiteral("Cash"));
        QCOMPARE(window->checkDateLabel()->text(), QStringLiteral("Date Paid:"));
    }

    // No hours: asked first, and No posts nothing; the question's safe answer is No.
    void zeroHoursAsks() {
        OpenWindow({"01/09/98"});
        TypeWeek("0", "011698", "011698", "1002");
        prompt.Then(Answer::No);
        window->actions().calculate->trigger();
        QCOMPARE(prompt.Texts(), QStringList{QString::fromLatin1(kZeroHoursQuestion)});
        QCOMPARE(prompt.shown.back().buttons, Buttons::YesNo);
        QVERIFY(prompt.shown.back().defaultNo);
        QCOMPARE(session->payroll().EntryCount(), 1);
        QCOMPARE(LoadDataFiles(pair.toStdString()).setup.EntryCount, 1);
        prompt.Then(Answer::Yes);
        window->actions().calculate->trigger();
        QCOMPARE(session->payroll().EntryCount(), 2);
        QCOMPARE(CurrentCell(2, kColGross), QStringLiteral("0.00"));
        // The same date again: the duplicate question also defaults to No.
        prompt.shown.clear();
        Type(window->regularHoursBox(), "40");
        prompt.Then(Answer::No);
        window->actions().calculate->trigger();
        QVERIFY(prompt.Showed("You have already recorded a transaction on this date."));
        QVERIFY(prompt.shown.back().defaultNo);
    }

    // In the real message box, Enter on such a question answers No.
    void enterAnswersNo() {
        QWidget owner;
        ui::MessageBoxPrompt real(&owner);
        MessageRequest question{kZeroHoursQuestion, "Quillary 98", Buttons::YesNo, Icon::Question, true};
        question.defaultNo = true;
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            if (box) QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(real.Show(question), Answer::No);
    }

    // Tab from the check number reaches Calculate, the register switch and the grid, and
    // leaves the grid again; a posted row is the selected one, so Ctrl+P prints it.
    void keyboardOrderAndPrintingTheNewRow() {
        OpenWindow({"01/09/98", "01/16/98"});
        Activate();
        window->checkNumberBox()->setFocus();
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->calculateButton());
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdShowYTD"));
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->currentGrid());
        Press(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != window->currentGrid());
        QVERIFY(TabTo(window->regularHoursBox()));

        TypeWeek("40", "012398", "012398", "1003");
        window->calculateButton()->setFocus();
        Press(Qt::Key_Space);
        QCOMPARE(session->payroll().EntryCount(), 3);
        CancelledPrinter printer;
        window->printCommands().SetDialogs(&printer);
        prompt.shown.clear();
        Press(Qt::Key_P, Qt::ControlModifier);
        QVERIFY2(prompt.shown.empty(), qPrintable(prompt.Texts().join('|')));
        QCOMPARE(printer.asked, 1);
        // Ctrl+Home and Ctrl+End in the register choose the row they move to.
        window->currentGrid()->setFocus();
        Press(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(window->SelectedRows(), std::vector<int>{1});
        QCOMPARE(window->checkDateBox()->text(), QStringLiteral("01/09/98"));
        Press(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(window->SelectedRows(), std::vector<int>{3});
        window->printCommands().SetDialogs(nullptr);
    }

    // The toolbar's save button says what it does, and each save is confirmed in the
    // status bar by what was saved (the payment's own date, not today's).
    void saveIsNamedAndConfirmed() {
        OpenWindow({"01/09/98"});
        auto* button = qobject_cast<QToolButton*>(window->toolbar()->widgetForAction(window->actions().saveAs));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Save As"));
        const QString name = QFileInfo(pair).fileName();
        TypeWeek("40", "011698", "011798", "1002");
        window->actions().calculate->trigger();
        QCOMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("Saved the payment for 1/16/98 (check 1002) to ") + name);
        Type(window->payPeriodBox(), "012398");
        QTest::mouseClick(window->payInCashOption(), Qt::LeftButton, {}, QPoint(6, window->payInCashOption()->height() / 2));
        window->actions().calculate->trigger();
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Saved the payment for 1/23/98 (cash) to ") + name);
        window->statusBar()->clearMessage();
        SelectRows({2});
        prompt.Then(Answer::Ok);
        window->actions().deleteEntry->trigger();
        QCOMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("Deleted the payment for 1/16/98 (check 1002) and saved ") + name);
        SelectRows({1, 2});
        prompt.Then(Answer::Ok);
        window->actions().deleteEntry->trigger();
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Deleted 2 payments and saved ") + name);
        const QString copy = home->Path(QStringLiteral("copy.qdf"));
        files.saves.push_back(copy);
        window->actions().saveAs->trigger();
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Saved as copy.qdf"));
    }

    // Each refusal of Calculate (Ctrl+L from the check number, the last box typed in)
    // leaves the focus where retyping mends it, with its text selected.
    void refusalsLeaveTheFocusToRetype_data() {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("focus");
        const QString period = QStringLiteral("MaskEdBoxPayPeriod"), regular = QStringLiteral("txtRegHrs");
        const int yes = int(Answer::Yes), no = int(Answer::No), ok = int(Answer::Ok);
        QTest::newRow("no date") << "40" << "" << QList<int>{} << period;
        QTest::newRow("invalid date") << "40" << "023098" << QList<int>{ok} << period;
        QTest::newRow("month above 12") << "40" << "130198" << QList<int>{ok} << period;
        QTest::newRow("other year") << "40" << "010899" << QList<int>{ok} << period;
        QTest::newRow("duplicate date, No") << "40" << "011698" << QList<int>{no} << period;
        QTest::newRow("zero hours, No") << "0" << "012398" << QList<int>{no} << regular;
        QTest::newRow("zero hours Yes, duplicate No") << "0" << "011698" << QList<int>{yes, no} << period;
    }
    void refusalsLeaveTheFocusToRetype() {
        QFETCH(QString, hours);
        QFETCH(QString, period);
        QFETCH(QList<int>, answers);
        QFETCH(QString, focus);
        OpenWindow({"01/09/98", "01/16/98"});
        Activate();
        TypeWeek(hours, period, "012398", "1003");
        for (int answer : answers) prompt.Then(Answer(answer));
        window->checkNumberBox()->setFocus();
        Press(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(prompt.shown.size(), std::size_t(answers.size()));
        QCOMPARE(session->payroll().EntryCount(), 2);
        QCoreApplication::processEvents();
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(box);
        QCOMPARE(box->objectName(), focus);
        QCOMPARE(box->selectionStart(), 0);
        QCOMPARE(box->selectionLength(), box->displayText().size());
        // What is typed now replaces the refused text.
        QTest::keyClicks(box, focus == QLatin1String("txtRegHrs") ? QStringLiteral("38") : QStringLiteral("013098"));
        prompt.Then(Answer::Yes);  // to the zero-hours question, where the hours stay 0
        window->checkNumberBox()->setFocus();
        Press(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(session->payroll().EntryCount(), 3);
    }

    // A refusal after a toolbar click still ends on the box to retype: the toolbar gives
    // the focus back to the last entry box before its command, not after.
    void toolbarRefusalFocusesThePayPeriod() {
        OpenWindow({"01/09/98"});
        Activate();
        TypeWeek("40", "010899", "010899", "1003");
        prompt.Then(Answer::Ok);
        auto* calculate = window->toolbar()->widgetForAction(window->actions().calculate);
        QTest::mouseClick(calculate, Qt::LeftButton);
        QVERIFY(prompt.Showed(QStringLiteral("The year of this transaction is different")));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->payPeriodBox()));
    }

    // The payment method is one Tab stop, on the chosen option; the arrow keys change it.
    void paymentMethodIsOneGroup() {
        OpenWindow({"01/09/98"});
        Activate();
        QVERIFY(window->payByCheckOption()->isChecked());
        window->payPeriodBox()->setFocus();
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->payByCheckOption()));
        Press(Qt::Key_Space);  // the chosen one stays chosen
        QVERIFY(window->payByCheckOption()->isChecked());
        Press(Qt::Key_Up);
        QVERIFY(window->payInCashOption()->isChecked());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->payInCashOption()));
        QCOMPARE(window->checkNumberBox()->text(), QStringLiteral("Cash"));
        QVERIFY(!window->checkNumberBox()->isEnabled());
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->checkDateBox()));
        Press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->payInCashOption()));
        Press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->payPeriodBox()));
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->payInCashOption()));
        Press(Qt::Key_Down);
        QVERIFY(window->payByCheckOption()->isChecked());
        QVERIFY(window->checkNumberBox()->isEnabled());
    }

    // Tab into the register shows where the keyboard is: a frame around the grid and the
    // newest row current; nothing is selected until an arrow key picks a row.
    void registerShowsTheFocus() {
        OpenWindow({"01/09/98", "01/16/98"});
        Activate();
        QTableView* grid = window->currentGrid();
        const QColor mark = grid->palette().color(QPalette::Highlight);
        QVERIFY(grid->viewport()->grab().toImage().pixelColor(1, 1) != mark);
        window->calculateButton()->setFocus();
        QVERIFY(TabTo(grid));
        QCOMPARE(grid->currentIndex().row(), 1);
        QVERIFY(window->SelectedRows().empty());
        QCOMPARE(grid->viewport()->grab().toImage().pixelColor(1, 1), mark);
        Press(Qt::Key_Up);
        QCOMPARE(window->SelectedRows(), std::vector<int>{1});
        QCOMPARE(window->checkDateBox()->text(), QStringLiteral("01/09/98"));
    }

    // Calculate finds the file changed by another program; reloading it drops the
    // posting: the status line says the payment was not posted, no row of the other
    // program's is chosen, and the boxes keep the entry for another try. Kept instead,
    // the posting is in the register, unsaved, and nothing says it was saved.
    void reloadAfterCalculateSaysNotPosted_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("reload") << int(Answer::Yes);
        QTest::newRow("keep the program's") << int(Answer::No);
    }
    void reloadAfterCalculateSaysNotPosted() {
        QFETCH(int, answer);
        OpenWindow({"01/09/98"});
        const QString elsewhere = home->Path(QStringLiteral("elsewhere.qdf"));
        MakePair(elsewhere, {"01/09/98", "01/23/98"});
        const DataFilePair other = LoadDataFiles(elsewhere.toStdString());
        QTest::qWait(20);  // a time stamp of its own
        SaveDataFiles(pair.toStdString(), other.setup, other.reg);

        TypeWeek("40", "011698", "011698", "1002");
        prompt.Then(Answer(answer));
        window->actions().calculate->trigger();
        QVERIFY(prompt.Showed(QStringLiteral("This file was changed by another program")));
        const QString status = window->statusBar()->currentMessage();
        QVERIFY2(!status.startsWith(QStringLiteral("Saved")), qPrintable(status));
        if (Answer(answer) == Answer::Yes) {
            QCOMPARE(session->payroll().EntryCount(), 2);
            QCOMPARE(status, QString::fromLatin1(ui::kNotPostedStatus).arg("1/16/98", QFileInfo(pair).fileName()));
            QVERIFY(window->SelectedRows().empty());
            QCOMPARE(window->payPeriodBox()->text(), QStringLiteral("01/16/98"));
            QCOMPARE(window->checkNumberBox()->text(), QStringLiteral("1002"));
            QCOMPARE(window->regularHoursBox()->text(), QStringLiteral("40"));
        } else {
            QCOMPARE(session->payroll().EntryCount(), 2);
            QCOMPARE(CurrentCell(2, kColDate), QStringLiteral("1/16/98"));
            QCOMPARE(window->SelectedRows(), std::vector<int>{2});
        }
    }

    // After Delete Entry the boxes no longer show the deleted row's figures.
    void deletionEmptiesTheBoxes() {
        OpenWindow({"01/09/98", "01/16/98"});
        QTableView* grid = window->currentGrid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
        QCOMPARE(window->checkDateBox()->text(), QStringLiteral("01/16/98"));
        prompt.Then(Answer::Ok);
        window->actions().deleteEntry->trigger();
        QCOMPARE(session->payroll().EntryCount(), 1);
        QVERIFY(window->SelectedRows().empty());
        for (QLineEdit* box : {window->regularHoursBox(), window->overtimeHoursBox(), window->checkNumberBox()}) {
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName() + ": " + box->text()));
        }
        QVERIFY(QString(window->checkDateBox()->text()).remove('/').remove('_').trimmed().isEmpty());
        QCOMPARE(window->checkDateLabel()->text(), QStringLiteral("Check Date:"));
    }
};

QTEST_MAIN(WeeklyRoutineTest)
#include "weekly_routine_test.moc"
