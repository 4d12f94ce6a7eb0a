// The register window driven as a user drives it: typing a pay period and calculating,
// choosing rows, deleting, switching the registers, and the refusals on the way.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include "core/data_files.h"
#include "ui/register/register_window.h"
#include "ui/session/session.h"
#include "ui/support/desktop_fixture.h"

using namespace quillary;
using namespace quillary::test;

class RegisterWindowTest : public QObject, protected RegisterWindowHarness {
    Q_OBJECT

    // A click on a row of the current grid (1 to n), as a user picks it.
    void ClickRow(int row) {
        QTableView* grid = window->currentGrid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row - 1, 0)).center());
    }

private slots:
    void init() {
        ResetHarness();
        qputenv("QUILLARY_TODAY", "1998-06-15");
    }
    void cleanup() { CloseWindow(); }

    // Typed hours and dates, Calculate: a new row in the grid, the totals, and both
    // files saved with it.
    void calculatePostsRowAndSaves() {
        OpenWindow({"01/09/98", "01/16/98"});
        Type(window->regularHoursBox(), "35");
        Type(window->overtimeHoursBox(), "2");
        Type(window->payPeriodBox(), "012398");
        QCOMPARE(window->payPeriodBox()->text(), QStringLiteral("01/23/98"));
        Type(window->checkDateBox(), "012498");
        Type(window->checkNumberBox(), "1234");
        QTest::mouseClick(window->calculateButton(), Qt::LeftButton);
        QVERIFY2(prompt.shown.empty(), qPrintable(prompt.Texts().join('|')));
        QCOMPARE(session->payroll().EntryCount(), 3);
        QAbstractItemModel* grid = window->currentGrid()->model();
        QCOMPARE(grid->data(grid->index(2, kColDate)).toString(), QStringLiteral("1/23/98"));
        QCOMPARE(grid->data(grid->index(2, kColGross)).toString(), QStringLiteral("380.00"));  // 35 x 10 + 2 x 15
        QAbstractItemModel* ytd = window->yearToDateGrid()->model();
        QCOMPARE(ytd->data(ytd->index(2, kColGross)).toString(), QStringLiteral("1180.00"));
        const DataFilePair saved = LoadDataFiles(pair.toStdString());
        QCOMPARE(saved.setup.EntryCount, 3);
        QCOMPARE(saved.reg.CurrentTable[2][kColGross], Money::FromDollars(380));
        QCOMPARE(saved.reg.CurrentTable[2][kColCheckNumber], Money::FromDollars(1234));
    }

    // The refusals of the calculation reach the user and post nothing.
    void calculateRefusals() {
        OpenWindow({"01/09/98"});
        Type(window->payPeriodBox(), "133198");
        window->actions().calculate->trigger();
        QCOMPARE(prompt.Texts(), QStringList{"Please enter a valid date!"});
        prompt.shown.clear();
        Type(window->payPeriodBox(), "010999");
        window->actions().calculate->trigger();
        QVERIFY(prompt.Showed("The year of this transaction is different"));
        prompt.shown.clear();
        prompt.Then(Answer::No);
        Type(window->payPeriodBox(), "010998");
        window->actions().calculate->trigger();
        QVERIFY(prompt.Showed("You have already recorded a transaction on this date."));
        QCOMPARE(session->payroll().EntryCount(), 1);
    }

    // Deleting the middle one of three entries takes its amounts off its quarter and
    // rebuilds the totals from the other two; both files are saved.
    void deleteSubtractsFromQuarter() {
        OpenWindow({"01/09/98", "04/10/98", "04/17/98"});
        QAbstractItemModel* quarter = window->quarterGrid()->model();
        QCOMPARE(quarter->data(quarter->index(1, kColGross)).toString(), QStringLiteral("800.00"));
        SelectRows({2});
        prompt.Then(Answer::Ok);
        window->actions().deleteEntry->trigger();
        QCOMPARE(QString::fromStdString(prompt.shown.back().text),
                 QStringLiteral("Warning! You have selected 1 row(s) to delete.  You cannot undo this operation!  "
                                "Do you wish to proceed?"));
        QCOMPARE(prompt.shown.back().buttons, Buttons::OkCancel);
        QCOMPARE(prompt.beeps, 1);
        QCOMPARE(quarter->data(quarter->index(1, kColGross)).toString(), QStringLiteral("400.00"));
        QAbstractItemModel* ytd = window->yearToDateGrid()->model();
        QCOMPARE(ytd->data(ytd->index(1, kColGross)).toString(), QStringLiteral("800.00"));
        const DataFilePair saved = LoadDataFiles(pair.toStdString());
        QCOMPARE(saved.setup.EntryCount, 2);
        QCOMPARE(saved.reg.QuarterTable[1][kColGross - 1], Money::FromDollars(400));
    }

    // Cancel keeps every row; no row selected gets its own message; the Delete key in
    // the grid is the same command.
    void deleteCancelAndNothingSelected() {
        OpenWindow({"01/09/98", "01/16/98"});
        SelectRows({1, 2});
        prompt.Then(Answer::Cancel);
        QTest::keyClick(window->currentGrid(), Qt::Key_Delete);
        QVERIFY(prompt.Showed("Warning! You have selected 2 row(s)"));
        QCOMPARE(session->payroll().EntryCount(), 2);
        QVERIFY(window->currentGrid()->selectionModel()->selectedRows().isEmpty());
        window->actions().deleteEntry->trigger();
        QCOMPARE(QString::fromStdString(prompt.shown.back().text),
                 QStringLiteral("You must select a row before clearing it!  Please try again."));
    }

    // Choosing a row shows its check date, number and hours; a manual row's date is
    // labelled "Updated On:".
    void rowDetails() {
        OpenWindow({"01/09/98", "01/16/98", "01/23/98"});
        ClickRow(2);
        QCOMPARE(window->checkDateBox()->text(), QStringLiteral("01/16/98"));
        QCOMPARE(window->checkNumberBox()->text(), QStringLiteral("101"));
        QCOMPARE(window->regularHoursBox()->text(), QStringLiteral("40.0"));
        QCOMPARE(window->checkDateLabel()->text(), QStringLiteral("Check Date:"));
        window.reset();
        MarkManualEntry(pair, 3);
        session->LoadDataFiles();
        window = std::make_unique<ui::RegisterWindow>(*session, help, navigation);
        window->show();
        ClickRow(3);
        QCOMPARE(window->checkDateLabel()->text(), QStringLiteral("Updated On:"));
    }

    // Cash fills and locks the check-number box and renames the date label.
    void cashAndCheck() {
        OpenWindow({"01/09/98"});
        QTest::mouseClick(window->payInCashOption(), Qt::LeftButton, {}, QPoint(6, window->payInCashOption()->height() / 2));
        QCOMPARE(window->checkNumberBox()->text(), QStringLiteral("Cash"));
        QVERIFY(!window->checkNumberBox()->isEnabled());
        QCOMPARE(window->checkDateLabel()->text(), QStringLiteral("Date Paid:"));
        QVERIFY(session->CashOption());
        QTest::mouseClick(window->payByCheckOption(), Qt::LeftButton, {}, QPoint(6, window->payByCheckOption()->height() / 2));
        QCOMPARE(window->checkNumberBox()->text(), QString());
        QVERIFY(window->checkNumberBox()->isEnabled());
        QCOMPARE(window->checkDateLabel()->text(), QStringLiteral("Check Date:"));
    }

    // A check date that is not a date is refused when the box is left; the focus goes
    // back to it.
    void invalidCheckDateKeepsFocus() {
        OpenWindow({});
        QApplication::setActiveWindow(window.get());
        Type(window->checkDateBox(), "023098");
        window->regularHoursBox()->setFocus();
        QCOMPARE(prompt.Texts(), QStringList{"Please enter a valid date!"});
        QTRY_VERIFY(window->checkDateBox()->hasFocus());
    }

    // Letters in an hours box are refused with the numbers-only message.
    void numbersOnly() {
        OpenWindow({});
        Type(window->regularHoursBox(), "4x");
        QCOMPARE(window->regularHoursBox()->text(), QStringLiteral("4"));
        QCOMPARE(prompt.shown.back().title, std::string("Quillary 98: Oops, Numbers Only, Please!"));
    }

    // Show Current / Show YTD: the lower grids, the buttons and the menu items, and the
    // choice kept for the next start.
    void switchRegisters() {
        OpenWindow({"01/09/98"});
        window->actions().showYtd->trigger();
        QVERIFY(window->yearToDateGrid()->isVisible() && window->quarterGrid()->isVisible());
        QVERIFY(!window->actions().showYtd->isEnabled() && window->actions().showCurrent->isEnabled());
        const int tall = window->height();
        window->actions().showCurrent->trigger();
        QVERIFY(!window->yearToDateGrid()->isVisible() && !window->quarterGrid()->isVisible());
        QVERIFY(window->actions().showYtd->isEnabled() && !window->actions().showCurrent->isEnabled());
        QVERIFY(window->height() < tall);
        QVERIFY(!session->values().ShowWageGrids);
    }

    // Print Pay Stub wants exactly one row.
    void printNeedsOneRow() {
        OpenWindow({"01/09/98", "01/16/98"});
        window->actions().printPayStub->trigger();
        QVERIFY(prompt.Showed("To print your nanny's pay stub, you must first select a transaction!"));
        SelectRows({1, 2});
        window->actions().printPayStub->trigger();
        QVERIFY(prompt.Showed("You have selected more than one transaction."));
    }

    // The quarter reminder counts the days to the quarter's end.
    void quarterReminder_data() {
        QTest::addColumn<QByteArray>("today");
        QTest::addColumn<QString>("days");
        QTest::newRow("18 March") << QByteArray("1998-03-18") << "14";
        QTest::newRow("16 March") << QByteArray("1998-03-16") << "";
        QTest::newRow("30 June") << QByteArray("1998-06-30") << "1";
        QTest::newRow("31 December") << QByteArray("1998-12-31") << "1";
    }
    void quarterReminder() {
        QFETCH(QByteArray, today);
        QFETCH(QString, days);
        qputenv("QUILLARY_TODAY", today);
        OpenWindow({});
        if (days.isEmpty()) {
            QVERIFY(window->programTitleLabel()->isVisible());
            QVERIFY(!window->quarterlyWarningLabel()->isVisible());
        } else {
            QVERIFY(!window->programTitleLabel()->isVisible());
            QCOMPARE(window->quarterlyWarningLabel()->text(),
                     "Remember, the quarter ends in just " + days +
                         " day(s). You may have quarterly payment and reporting responsibilities following the end "
                         "of the quarter.");
        }
    }

    // Every control a user can reach has a name a screen reader can say; the commands
    // carry their texts, shortcuts and tooltips.
    void accessibleNamesAndActions() {
        OpenWindow({});
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus || qobject_cast<QAbstractButton*>(w))) continue;
            if (w->inherits("QScrollBar") || w->parent()->inherits("QAbstractScrollArea")) continue;
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->metaObject()->className() + (" " + w->objectName())));
        }
        QCOMPARE(window->regularHoursBox()->accessibleName(), QStringLiteral("Regular:"));
        QCOMPARE(window->payPeriodBox()->accessibleName(), QStringLiteral("Pay Period Ending"));
        QCOMPARE(window->actions().calculate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QCOMPARE(window->actions().open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(window->actions().quit->toolTip(), QStringLiteral("Save and Exit"));
        QCOMPARE(window->actions().showSetUp->iconText(), QStringLiteral("Set Up"));
        QCOMPARE(window->contextMenu()->title(), QStringLiteral("Delete & Print"));
        QCOMPARE(window->payPeriodBox()->displayText().size(), 8);
    }
};

QTEST_MAIN(RegisterWindowTest)
#include "register_window_test.moc"
