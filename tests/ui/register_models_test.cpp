// The item models of the register window read the engine's grids in place and follow
// every change the session announces.
#include <QAbstractItemModelTester>
#include <QBrush>
#include <QFont>
#include <QtTest>

#include "ui/support/desktop_fixture.h"
#include "ui/register/register_cell_delegate.h"
#include "ui/register/register_models.h"
#include "ui/session/session.h"

using namespace quillary;
using namespace quillary::test;

// Checks the register's models and cell delegate directly on a session, without a window. Data
// goes one way: a test writes a pair, the session loads it, the models read the session, and the
// delegate turns a model index into drawing options. A pair has to be finished before it is
// loaded, and settings have to be in the store before the session is built. Rows are 0-based in
// the models, while MarkManualEntry and DeleteSelectedRows count entries from 1, so entry 2 is row
// 1.
class RegisterModelsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateHome> home;
    ScriptedPrompt prompt;
    ScriptedFileDialogs files;
    // Declared last so that it is destroyed first, while the prompt and the file dialogs it was
    // given still exist.
    std::unique_ptr<ui::Session> session;

    void OpenPair(const QString& path) {
        session = std::make_unique<ui::Session>(prompt, SettingsStore(), files);
        session->SetDataFilePath(path);
        session->LoadDataFiles();
    }

private slots:
    void init() {
        home = std::make_unique<PrivateHome>();
        // Assigned in place, which clears replies left by an earlier test and keeps the object's
        // address the same.
        prompt = ScriptedPrompt();
    }

    // Every model keeps Qt's model rules through loads, calculations and deletions.
    void modelsPassTheModelTesterThroughChanges() {
        const QString pair = home->Path("pay.qdf");
        // One date in each of the first three quarters, 400.00 gross apiece, so the running total
        // and a single quarter's figure differ.
        MakePair(pair, {"01/09/98", "04/10/98", "07/10/98"});
        OpenPair(pair);
        ui::RegisterGridModel current(*session, ui::RegisterGrid::Current);
        ui::RegisterGridModel ytd(*session, ui::RegisterGrid::Ytd);
        ui::RegisterGridModel quarter(*session, ui::RegisterGrid::Quarter);
        ui::CaptionGridModel caption(*session);
        // The testers listen to the models' signals until the function ends and report a broken
        // rule as a test failure, so the later calculations and the deletion are checked as well.
        QAbstractItemModelTester t1(&current, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(&ytd, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t3(&quarter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t4(&caption, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Three entries: five data rows (at least), the YTD grid one total row per entry.
        QCOMPARE(current.rowCount(), 5);
        QCOMPARE(ytd.rowCount(), 3);
        QCOMPARE(quarter.rowCount(), 4);
        QCOMPARE(current.data(current.index(1, kColDate)).toString(), QStringLiteral("4/10/98"));
        QCOMPARE(current.data(current.index(0, kColGross)).toString(), QStringLiteral("400.00"));
        // Row 3 has no entry behind it and shows nothing rather than 0.00.
        QCOMPARE(current.data(current.index(3, kColGross)).toString(), QString());
        // The total runs on: 3 x 400 = 1200 in the third row, while the second quarter below holds
        // April's 400 alone.
        QCOMPARE(ytd.data(ytd.index(2, kColGross)).toString(), QStringLiteral("1200.00"));
        QCOMPARE(quarter.data(quarter.index(1, 0)).toString(), QStringLiteral("Second"));
        QCOMPARE(quarter.data(quarter.index(1, kColGross)).toString(), QStringLiteral("400.00"));
        QCOMPARE(current.headerData(kColState, Qt::Horizontal).toString(), QStringLiteral("State"));
        QCOMPARE(quarter.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Quarter"));
        QCOMPARE(ytd.Caption(), QStringLiteral("Year-To-Date Payments and Withholding"));
        QCOMPARE(quarter.Caption(), QStringLiteral("Quarterly Payments and Withholding"));
        QCOMPARE(caption.data(caption.index(0, 5)).toString(),
                 QStringLiteral("Current Payments and Withholding - Chris Nanny"));
        QVERIFY(current.headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        // A width of zero leaves the second local column out of view; newYorkLocalHeadings has the
        // case where it is shown.
        QCOMPARE(current.ColumnTwips(kColLocal1), 0);
        QVERIFY(current.ColumnTwips(kColNet) > 0);

        // A calculation adds a row past the minimum and a total row: rows are inserted
        // or filled, never the whole model reset.
        QSignalSpy resets(&current, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&current, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&current, &QAbstractItemModel::rowsRemoved);
        QSignalSpy ytdInserted(&ytd, &QAbstractItemModel::rowsInserted);
        for (const char* date : {"07/17/98", "07/24/98", "07/31/98"}) {
            PaymentEntry e;
            e.payPeriod = date;
            e.regularHours = "40";
            e.checkNumber = "7";
            QCOMPARE(session->Calculate(e).status, Status::Done);
        }
        QCOMPARE(current.rowCount(), 6);
        QCOMPARE(ytd.rowCount(), 6);
        QCOMPARE(current.data(current.index(5, kColDate)).toString(), QStringLiteral("7/31/98"));
        QCOMPARE(inserted.size(), 1);  // the sixth entry; the fourth and fifth filled kept rows
        // Argument 1 of rowsInserted is the first new row: the sixth entry sits at row 5.
        QCOMPARE(inserted[0][1].toInt(), 5);
        // The year-to-date grid keeps no empty rows, so each calculation inserts one and it goes
        // from 3 to 6.
        QCOMPARE(ytdInserted.size(), 3);

        // Deleting goes back to the minimum.
        prompt.Then(Answer::Ok);
        QVERIFY(session->DeleteSelectedRows({1, 2, 3, 4}));
        QCOMPARE(current.rowCount(), 5);
        QCOMPARE(current.data(current.index(0, kColDate)).toString(), QStringLiteral("7/24/98"));
        QCOMPARE(quarter.data(quarter.index(0, kColGross)).toString(), QStringLiteral("0.00"));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(resets.size(), 0);
    }

    // Beside its text a cell gives the figure itself: amounts in ten-thousandths, dates
    // as dates, the entry's kind, and whether the row holds figures at all.
    void cellsGiveTypedValues() {
        const QString pair = home->Path("pay.qdf");
        MakePair(pair, {"01/09/98", "04/10/98"});
        MarkManualEntry(pair, 2);
        OpenPair(pair);
        ui::RegisterGridModel current(*session, ui::RegisterGrid::Current);
        ui::RegisterGridModel ytd(*session, ui::RegisterGrid::Ytd);
        ui::RegisterGridModel quarter(*session, ui::RegisterGrid::Quarter);
        const auto at = [](const QAbstractItemModel& m, int row, int column, int role) {
            return m.data(m.index(row, column), role);
        };
        // In ten-thousandths, 400 dollars is 4000000.
        QCOMPARE(at(current, 0, kColGross, ui::AmountRole).toLongLong(), Money::FromDollars(400).Raw());
        QCOMPARE(at(current, 1, kColDate, ui::DateRole).toDate(), QDate(1998, 4, 10));
        // A cell without an amount gives an invalid value and not zero, so a caller can tell a
        // missing figure from 0.00. The same holds for the empty row and the quarter name below.
        QVERIFY(!at(current, 1, kColDate, ui::AmountRole).isValid());
        QCOMPARE(at(current, 0, kColCheckDate, ui::DateRole).toDate(), QDate(1998, 1, 9));
        QCOMPARE(at(current, 0, kColGross, ui::EntryKindRole).toInt(), int(kPaidByCheck));
        QCOMPARE(at(current, 1, kColGross, ui::EntryKindRole).toInt(), int(kManualEntry));
        QVERIFY(at(current, 1, kColDate, ui::HoldsFiguresRole).toBool());
        QVERIFY(!at(current, 2, kColDate, ui::HoldsFiguresRole).toBool());  // a kept empty row
        QVERIFY(!at(current, 2, kColGross, ui::AmountRole).isValid());
        QCOMPARE(at(ytd, 1, kColGross, ui::AmountRole).toLongLong(), Money::FromDollars(800).Raw());
        QCOMPARE(at(ytd, 1, kColDate, ui::DateRole).toDate(), QDate(1998, 4, 10));
        QCOMPARE(at(quarter, 1, kColGross, ui::AmountRole).toLongLong(), Money::FromDollars(400).Raw());
        QVERIFY(!at(quarter, 1, ui::kQuarterNameColumn, ui::AmountRole).isValid());
    }

    // A row entered by hand (column 17 holds 1) is drawn in blue; the others are not.
    // Dates are centred, amounts to the right, the quarter names bold on the left.
    void cellsAreDrawnByTheirKind() {
        const QString pair = home->Path("pay.qdf");
        MakePair(pair, {"01/09/98", "01/16/98", "01/23/98"});
        MarkManualEntry(pair, 2);
        OpenPair(pair);
        ui::RegisterGridModel current(*session, ui::RegisterGrid::Current);
        ui::RegisterGridModel quarter(*session, ui::RegisterGrid::Quarter);
        QAbstractItemModelTester tester(&current, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ui::RegisterCellDelegate delegate;
        const auto option = [&](const QAbstractItemModel& m, int row, int column) {
            QStyleOptionViewItem o;
            delegate.initStyleOption(&o, m.index(row, column));
            return o;
        };
        // The first row's colour is the yardstick, so the test does not depend on the theme; it
        // only has to differ from blue.
        const QColor normal = option(current, 0, kColGross).palette.color(QPalette::Text);
        QVERIFY(normal != QColor(Qt::blue));
        QCOMPARE(option(current, 1, kColGross).palette.color(QPalette::Text), QColor(Qt::blue));
        // One delegate serves all these cells, so the row after the manual one shows that the blue
        // is not carried over.
        QCOMPARE(option(current, 2, kColGross).palette.color(QPalette::Text), normal);
        QCOMPARE(option(current, 4, kColGross).palette.color(QPalette::Text), normal);  // a kept empty row
        // The whole flag set is compared, so the vertical centring has to be there too.
        QCOMPARE(option(current, 0, kColDate).displayAlignment, Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(option(current, 0, kColNet).displayAlignment, Qt::AlignRight | Qt::AlignVCenter);
        QVERIFY(option(quarter, 0, ui::kQuarterNameColumn).font.bold());
        QCOMPARE(option(quarter, 0, ui::kQuarterNameColumn).displayAlignment, Qt::AlignLeft | Qt::AlignVCenter);
        QVERIFY(!option(quarter, 0, kColGross).font.bold());
    }

    // New York with both city flags: the local columns are headed NYC and Yonkers and
    // both are shown.
    void newYorkLocalHeadings() {
        const QString pair = home->Path("ny.qdf");
        SetupRecord s = TexasSetup();
        s.StateName = "New York";
        // The pair has no entries; headings and column widths can be checked on an empty register.
        MakePair(pair, {}, s);
        // OpenPair passes a default store, so this test builds its session by hand, with both
        // flags set beforehand.
        SettingsStore store;
        store.Set("NY", "EmployerNYCResidence", "True");
        store.Set("NY", "NannyYonkersResidence", "True");
        session = std::make_unique<ui::Session>(prompt, store, files);
        session->SetDataFilePath(pair);
        session->LoadDataFiles();
        ui::RegisterGridModel current(*session, ui::RegisterGrid::Current);
        QCOMPARE(current.headerData(kColLocal, Qt::Horizontal).toString(), QStringLiteral("NYC"));
        QCOMPARE(current.headerData(kColLocal1, Qt::Horizontal).toString(), QStringLiteral("Yonkers"));
        QCOMPARE(current.ColumnTwips(kColLocal1), 850);
    }
};

QTEST_MAIN(RegisterModelsTest)
#include "register_models_test.moc"
