// The register window's manual update, help, About and clipboard commands, driven from its
// menus and toolbar on a real data pair.
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "core/data_files.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/register/register_cell_delegate.h"
#include "ui/register/register_window.h"
#include "ui/help/help_viewer.h"
#include "ui/update/manual_update_window.h"
#include "ui/session/session.h"
#include "ui/support/desktop_fixture.h"

using namespace quillary;
using namespace quillary::test;

// Drives the register window through its actions and real mouse clicks, then checks the widgets,
// the message boxes and the payroll session behind them. QtTest runs init before each test and
// cleanup after it, so each one starts from a fresh pair and an active window. The single entry
// made in init, dated 04/03/98, is the baseline: a count of 1 means nothing was added, and a new
// payment becomes row 2.
class RegisterCommandsTest : public QObject, protected RegisterWindowHarness {
    Q_OBJECT
    // The clipboard commands need the window active, not only shown.
    void OpenActiveWindow() {
        OpenPair();
        window->activateWindow();
        // Activation reaches the window through the event loop, so the wait must finish before a
        // test relies on setFocus or hasFocus.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    ui::ManualUpdateWindow* FoundUpdateWindow() const { return window->findChild<ui::ManualUpdateWindow*>(); }
    // Rows count from 1 here and from 0 in the model, so row 2 reads model row 1; columns count
    // from 0 in both.
    QVariant CurrentCell(int row, int column, int role = Qt::DisplayRole) const {
        const QAbstractItemModel* m = window->currentGrid()->model();
        return m->data(m->index(row - 1, column), role);
    }
    // The colour the grid draws a cell's text in.
    QColor CurrentCellColor(int row, int column) const {
        auto* delegate = qobject_cast<ui::RegisterCellDelegate*>(window->currentGrid()->itemDelegate());
        QStyleOptionViewItem option;
        delegate->initStyleOption(&option, window->currentGrid()->model()->index(row - 1, column));
        return option.palette.color(QPalette::Text);
    }

private slots:
    void init() {
        ResetHarness();
        qputenv("QUILLARY_TODAY", "1998-06-15");
        MakePair(pair, {"04/03/98"});
        OpenActiveWindow();
    }
    void cleanup() {
        help.CloseHelp();
        // The window goes before the session it shows; the restart in the middle of the next test
        // keeps the same order.
        window.reset();
        session.reset();
    }

    // A payment typed by hand shows blue in the register, pays by check, and is there
    // again after a restart.
    void aManualEntryShowsBlueAndSurvivesARestart() {
        // The click lands 6 pixels from the left edge, on the button's indicator, because a radio
        // button wider than its label ignores clicks in the empty part. Cash is chosen first so
        // that the later change to Check can be seen.
        QTest::mouseClick(window->payInCashOption(), Qt::LeftButton, {}, QPoint(6, window->payInCashOption()->height() / 2));
        QVERIFY(window->payInCashOption()->isChecked());
        window->actions().updateRegisters->trigger();
        ui::ManualUpdateWindow* update = FoundUpdateWindow();
        QVERIFY(update && update->isVisible());
        window->actions().updateRegisters->trigger();
        QCOMPARE(window->findChildren<ui::ManualUpdateWindow*>().size(), 1);  // one window

        // The figures agree with each other: 500 less 31 and 7.25 leaves 461.75. The net typed in
        // column 10 here is read back from column 13 of the register.
        update->SetCell(0, QStringLiteral("01/10/98"));
        update->SetCell(1, QStringLiteral("500"));
        update->SetCell(2, QStringLiteral("31"));
        update->SetCell(3, QStringLiteral("7.25"));
        update->SetCell(10, QStringLiteral("461.75"));
        update->HoursBox()->setText(QStringLiteral("40"));
        QTest::mouseClick(update->UpdateButton(), Qt::LeftButton);
        QCOMPARE(prompt.Texts(), QStringList{QStringLiteral("Congratulations.  You have successfully updated your payroll records.")});

        QCOMPARE(session->payroll().EntryCount(), 2);
        QVERIFY(window->payByCheckOption()->isChecked());  // Cash gave way to Check
        // The new entry is dated before the existing 04/03/98 one and still becomes row 2, so a
        // new row goes to the end and is not sorted in by date.
        QCOMPARE(window->payPeriodBox()->text(), QStringLiteral("01/10/98"));
        QCOMPARE(CurrentCell(2, 1).toString(), QStringLiteral("500.00"));
        QCOMPARE(CurrentCellColor(2, 1), QColor(Qt::blue));
        QVERIFY(CurrentCellColor(1, 1) != QColor(Qt::blue));

        // The program starts again on the same pair.
        window.reset();
        session.reset();
        OpenActiveWindow();
        QCOMPARE(session->payroll().EntryCount(), 2);
        QCOMPARE(CurrentCell(2, 13).toString(), QStringLiteral("461.75"));
        QCOMPARE(CurrentCellColor(2, 1), QColor(Qt::blue));
        // The files are also read without a session: index 1 is the second entry, and its kind is
        // stored as an amount of one dollar.
        const DataFilePair saved = LoadDataFiles(pair.toStdString());
        QCOMPARE(saved.reg.CurrentTable[1][kColEntryKind], Money::FromDollars(1));
    }

    // A date one day outside 1998 is refused with a single message. The count stays at the 1 from
    // init, and the update window stays open.
    void aWrongYearLeavesTheCountAndTheWindow() {
        window->actions().updateRegisters->trigger();
        ui::ManualUpdateWindow* update = FoundUpdateWindow();
        update->SetCell(0, QStringLiteral("12/31/97"));
        update->SetCell(1, QStringLiteral("100"));
        update->Update();
        QCOMPARE(prompt.shown.size(), size_t(1));
        QVERIFY(prompt.Texts().at(0).startsWith(QStringLiteral("The year of this transaction is different")));
        QCOMPARE(session->payroll().EntryCount(), 1);
        QVERIFY(update->isVisible());
    }

    void theHelpCommandsOpenTheirPages() {
        const auto& a = window->actions();
        a.guide->trigger();
        ui::HelpViewer* v = help.Viewer();
        QVERIFY(v && v->isVisible());
        QCOMPARE(v->CurrentPage(), QStringLiteral("index.html"));
        a.contents->trigger();
        QCOMPARE(v->CurrentPage(), QStringLiteral("contents.html"));
        a.searchContents->trigger();
        QVERIFY(v->SearchPaneShown());
        a.help->trigger();
        QCOMPARE(v->CurrentPage(), QStringLiteral("pay-period.html"));
        // The pointer taken after the first command still matches, so one viewer serves all four.
        QCOMPARE(help.Viewer(), v);
        QVERIFY(prompt.shown.empty());
    }

    void thePictureShowsTheAboutBox() {
        auto* picture = window->findChild<QToolButton*>(QStringLiteral("aboutButton"));
        QVERIFY(picture);
        QTest::mouseClick(picture, Qt::LeftButton);
        auto* box = window->findChild<ui::AboutDialog*>();
        QVERIFY(box && box->isVisible());
        QVERIFY(!box->isModal());
        box->close();
    }

    void theClipboardCommandsActOnTheFocusedBox() {
        QLineEdit* number = window->checkNumberBox();
        QTest::mouseClick(window->payByCheckOption(), Qt::LeftButton, {}, QPoint(6, window->payByCheckOption()->height() / 2));
        number->setFocus();
        number->setText(QStringLiteral("1207"));
        number->selectAll();
        window->actions().copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1207"));
        // The toolbar's Paste goes to the last entry box even when the focus is elsewhere.
        QGuiApplication::clipboard()->setText(QStringLiteral("88"));
        window->currentGrid()->setFocus();
        // QLineEdit drops its selection when the focus moves to the grid, so the text is selected
        // again; otherwise 88 would be inserted beside 1207 instead of replacing it.
        number->selectAll();
        auto* paste = qobject_cast<QToolButton*>(window->toolbar()->widgetForAction(window->actions().paste));
        QVERIFY(paste);
        QTest::mouseClick(paste, Qt::LeftButton);
        QCOMPARE(number->text(), QStringLiteral("88"));
        QVERIFY(number->hasFocus());
    }
};

QTEST_MAIN(RegisterCommandsTest)
#include "register_commands_test.moc"
