// The manual update window on a real data pair: a payment typed by hand is posted as a
// blue manual row, totalled, saved and read back; the refusals post nothing.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>

#include "core/dates.h"
#include "core/format.h"
#include "payroll/manual_entry.h"
#include "payroll/payroll.h"
#include "ui/help/help_desk.h"
#include "ui/update/manual_update_window.h"
#include "support/payroll_test_access.h"

using namespace quillary;
using quillary::ui::ManualUpdateWindow;

namespace {

// Answers OK to every message and records what was shown.
class RecordingPrompt : public Prompt {
public:
    // Kept in order of showing. Tests compare the whole list, so a second, unexpected message
    // fails them just as a missing one does.
    std::vector<MessageRequest> shown;
    int beeps = 0;
    Answer Show(const MessageRequest& r) override {
        shown.push_back(r);
        return Answer::Ok;
    }
    std::optional<bool> AskEicOverpayment() override { return std::nullopt; }
    void Beep() override { ++beeps; }
    QStringList Texts() const {
        QStringList t;
        for (const auto& r : shown) t << QString::fromStdString(r.text);
        return t;
    }
};

}  // namespace

// Qt Test runs init and cleanup around each test and around each data row, so payroll, prompt and
// window are new each time. The temporary folder and the help desk live as long as the test object
// and are shared.
class ManualUpdateTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(dir.isValid());
        payroll = std::make_unique<Payroll>();
        ChangeSetup(*payroll, [&](SetupRecord& s) {
            s.Particulars[kEmployeeName] = "Rosa Delgado";
            s.StateName = "Texas";
            s.PaysWeekly = true;
            s.FederalSingle = true;
            s.HourlyRate = Money::FromDollars(10);
        });
        // Posting writes to this path without a separate save call from the tests. Setting it does
        // not create the file, which refusalsPostNothing relies on.
        payroll->SetDataFilePath(DataFile().toStdString());
        payroll->ShowRegister();
        prompt = std::make_unique<RecordingPrompt>();
        // The callback looks up payroll and prompt through this when an entry is posted, so both
        // must still exist for as long as the window can post.
        window = std::make_unique<ManualUpdateWindow>(
            [this](const ManualEntry& e) { return PostManualEntry(*payroll, e, *prompt); }, *prompt, help);
        window->show();
        window->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and the tests that type
        // through a cell editor or check the focus would fail.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // The window goes first because its callback uses payroll and prompt. The folder outlives the
    // test, so a data file left here would break the check in refusalsPostNothing that none
    // exists.
    void cleanup() {
        window.reset();
        QFile::remove(DataFile());
        QFile::remove(dir.filePath(QStringLiteral("pay.qrf")));
    }

    // The amounts agree with each other: 500 gross less 31 and 7.25 withheld leaves 461.75 net.
    // The test follows them from the window to the grids, the totals and the saved file.
    void aTypedPaymentIsPostedBlueTotalledAndSurvivesAReload() {
        int paymentAsked = 0;
        window->SetChoosePayment([&paymentAsked] {
            ++paymentAsked;
            return QStringLiteral("1044");
        });
        // Both spies are attached before the date is typed, so a signal sent as soon as the cell
        // is committed is counted too.
        QSignalSpy posted(window.get(), &ManualUpdateWindow::registersPosted);
        QSignalSpy period(window.get(), &ManualUpdateWindow::payPeriodChosen);
        // The date and the gross typed into the grid as a user does.
        TypeIntoCell(0, QStringLiteral("1/10/98"));
        TypeIntoCell(1, QStringLiteral("500"));
        // SetCell puts the text in directly, with no editor and no key presses, unlike
        // TypeIntoCell above.
        window->SetCell(2, QStringLiteral("31"));
        window->SetCell(3, QStringLiteral("7.25"));
        window->SetCell(10, QStringLiteral("461.75"));
        QTest::keyClicks(window->HoursBox(), QStringLiteral("40"));
        QTest::mouseClick(window->UpdateButton(), Qt::LeftButton);

        QCOMPARE(prompt->Texts(), QStringList{QString::fromLatin1(kManualPostedMessage)});
        QCOMPARE(payroll->EntryCount(), 1);
        QCOMPARE(posted.count(), 1);
        // The signal carries the date padded to two digits, while the grid keeps it as typed:
        // 1/10/98 goes in, 01/10/98 is announced.
        QCOMPARE(period.at(0).at(0).toString(), QStringLiteral("01/10/98"));
        QCOMPARE(paymentAsked, 1);
        const auto& g = payroll->Grids().current;
        QCOMPARE(g.Cell(1, kColDate), std::string("1/10/98"));
        // Amounts are shown with two decimals whatever was typed, so 500 becomes 500.00.
        QCOMPARE(g.Cell(1, kColGross), std::string("500.00"));
        QCOMPARE(g.Cell(1, kColNet), std::string("461.75"));
        const PayrollRegister::CurrentRow entry = payroll->ShownEntry(1);
        // The check number is the text returned by the payment chooser, which was asked once for
        // the one posting.
        QCOMPARE(FormatWhole(entry[kColCheckNumber]), std::string("1044"));
        QCOMPARE(CheckDateBoxText(entry[kColCheckDate]), std::string("06/15/98"));
        QCOMPARE(g.Cell(1, kColRegularHours), std::string("40.00"));
        QCOMPARE(entry[kColEntryKind], Money::FromDollars(kManualEntry));
        QVERIFY(g.RowBlue(1));
        // This is the first payment in the file, so the year and quarter totals equal its own
        // gross.
        QCOMPARE(payroll->Grids().ytd.Cell(2, kColGross), std::string("500.00"));
        QCOMPARE(payroll->Grids().quarter.Cell(2, kColGross), std::string("500.00"));
        // The entry row is emptied for the next payment; the window stays.
        for (int c = 0; c < ManualUpdateWindow::kColumns; ++c) QVERIFY(window->Cell(c).isEmpty());
        QVERIFY(window->isVisible());

        // A second Payroll that shares nothing with the first shows what really reached the disk.
        Payroll reloaded;
        reloaded.ReadDataFiles(DataFile().toStdString());
        QCOMPARE(reloaded.EntryCount(), 1);
        // The table counts from 0 and the grid from 1, so grid row 1 is CurrentTable[0]. The kind
        // is compared with a plain 1 to pin the stored value as well as the constant.
        QCOMPARE(reloaded.Register().CurrentTable[0][kColEntryKind], Money::FromDollars(1));
        QCOMPARE(reloaded.Register().CurrentTable[0][kColMedicare], ToMoney(7.25));
        QVERIFY(reloaded.Grids().current.RowBlue(1));
        QCOMPARE(reloaded.Grids().ytd.Cell(2, kColNet), std::string("461.75"));
    }

    // The first payment settles the year as 1998, and the second, dated 1999, is then refused.
    void anotherYearIsRefusedAndTheDateCellEditedAgain() {
        Post(QStringLiteral("01/10/98"));
        // Drops the message of the successful posting so that the count below covers the refusal
        // alone.
        prompt->shown.clear();
        window->SetCell(0, QStringLiteral("01/08/99"));
        window->SetCell(1, QStringLiteral("200"));
        window->Update();
        QCOMPARE(prompt->shown.size(), size_t(1));
        QVERIFY(prompt->Texts().at(0).startsWith(QStringLiteral("The year of this transaction is different")));
        QCOMPARE(payroll->EntryCount(), 1);
        QVERIFY(window->isVisible());
        QCOMPARE(window->Cell(1), QStringLiteral("200"));  // nothing typed is lost
        // Waits with the event loop running, since the editor may open only after Update has
        // returned.
        QTRY_VERIFY(EditingCell());
        QCOMPARE(window->Grid()->currentColumn(), 0);
    }

    // Each row fills the date and one other cell, then names the message expected and the column
    // the user is put back in: 0 for a missing date, otherwise the cell at fault.
    void refusalsPostNothing_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("editedColumn");
        // The amount is valid here, so the missing date is the one reason to refuse. Qt Test turns
        // the char pointers into QString, matching the column types declared above.
        QTest::newRow("no date") << "" << 1 << "500" << kManualNoDateMessage << 0;
        QTest::newRow("only a date") << "01/10/98" << 1 << "" << kManualNoNumbersMessage << 1;
        QTest::newRow("a pasted word") << "01/10/98" << 4 << "ten" << kNumbersOnlyMessage << 4;
        QTest::newRow("a pasted amount with a comma") << "01/10/98" << 1 << "1,000" << kNumbersOnlyMessage << 1;
    }
    void refusalsPostNothing() {
        QFETCH(QString, date);
        QFETCH(int, column);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        QFETCH(int, editedColumn);
        window->SetCell(0, date);
        window->SetCell(column, amount);
        window->Update();
        QCOMPARE(prompt->Texts(), QStringList{message});
        QCOMPARE(payroll->EntryCount(), 0);
        // A refusal must come before the save, so not even an empty data file may appear.
        QVERIFY(!QFile::exists(DataFile()));
        QCOMPARE(window->Cell(column), amount);
        QTRY_COMPARE(window->Grid()->currentColumn(), editedColumn);
    }

    // F2 opens an editor on the gross cell and 250 is typed without Enter, so the grid does not
    // hold the amount yet when Update starts.
    void anEditStillOpenIsPartOfTheEntry() {
        window->SetCell(0, QStringLiteral("02/06/98"));
        QTableWidget* g = window->Grid();
        g->setFocus();
        g->setCurrentCell(0, 1);
        QTest::keyClick(g, Qt::Key_F2);
        QVERIFY(EditingCell());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("250"));
        // A mouse click could move the focus and commit the edit by itself. click() leaves the
        // focus alone, so the update has to take in the open editor.
        window->UpdateButton()->click();  // as its shortcut does: the focus stays in the cell
        QCOMPARE(prompt->Texts(), QStringList{QString::fromLatin1(kManualPostedMessage)});
        QCOMPARE(payroll->Grids().current.Cell(1, kColGross), std::string("250.00"));
    }

    // Date and gross are both valid, so the overtime box alone causes the refusal and receives the
    // focus.
    void hoursThatAreNotANumberAreRefused() {
        window->SetCell(0, QStringLiteral("01/10/98"));
        window->SetCell(1, QStringLiteral("500"));
        window->OvertimeHoursBox()->setText(QStringLiteral("two"));  // pasted past the key rule
        window->Update();
        QCOMPARE(prompt->Texts(), QStringList{QString::fromLatin1(kNumbersOnlyMessage)});
        QCOMPARE(payroll->EntryCount(), 0);
        QTRY_VERIFY(window->OvertimeHoursBox()->hasFocus());
    }

    // There is no month 13. The good date is entered first to show that the cell returns to its
    // former value instead of becoming empty.
    void theDateCellRefusesANonDate() {
        TypeIntoCell(0, QStringLiteral("01/10/98"));
        TypeIntoCell(0, QStringLiteral("13/01/98"));
        QCOMPARE(prompt->Texts(), QStringList{QString::fromLatin1(kInvalidDateMessage)});
        QCOMPARE(window->Cell(0), QStringLiteral("01/10/98"));
        QTRY_VERIFY(EditingCell());
    }

    // The x is dropped with a beep and a message and the other keys go through, so 3x1.5 leaves
    // 31.5. The dash in 4-0 is the second beep and leaves 40.
    void amountCellsAndHoursTakeNumbersOnly() {
        TypeIntoCell(2, QStringLiteral("3x1.5"));
        QCOMPARE(window->Cell(2), QStringLiteral("31.5"));
        QCOMPARE(prompt->beeps, 1);
        QCOMPARE(prompt->shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(prompt->shown[0].title), QStringLiteral("Quillary 98: Oops, Numbers Only, Please!"));
        QTest::keyClicks(window->HoursBox(), QStringLiteral("4-0"));
        QCOMPARE(window->HoursBox()->text(), QStringLiteral("40"));
        QCOMPARE(prompt->beeps, 2);
    }

    void theWindowIsLaidOutAsTheFacility() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Quillary 98 Manual Update Facility"));
        QTableWidget* g = window->Grid();
        QCOMPARE(g->objectName(), QStringLiteral("vsUpdate"));
        const QStringList expected = {"Date", "Gross", "SSA", "Med", "Fed", "State", "Local", "UC", "EIC", "Other", "Net"};
        for (int c = 0; c < ManualUpdateWindow::kColumns; ++c) {
            // Columns 0 to 10 are the visible ones, matching the eleven headings; a column past
            // them must stay hidden.
            QCOMPARE(g->isColumnHidden(c), c > 10);
            if (c <= 10) QCOMPARE(g->horizontalHeaderItem(c)->text(), expected.at(c));
        }
        QVERIFY(window->findChild<QPushButton*>(QStringLiteral("cmdExit")));
        QCOMPARE(window->minimumSize(), window->maximumSize());  // fixed size
    }

private:
    QString DataFile() const { return dir.filePath(QStringLiteral("pay.qdf")); }

    // An editor of the grid has the focus.
    bool EditingCell() const {
        QWidget* f = QApplication::focusWidget();
        // The ancestor test tells a cell editor from a line edit elsewhere in the window.
        return qobject_cast<QLineEdit*>(f) && window->Grid()->isAncestorOf(f);
    }

    // A QVERIFY that fails in here ends this helper but not the calling test, which runs on with
    // the failure already recorded.
    void TypeIntoCell(int column, const QString& text) {
        QTableWidget* g = window->Grid();
        g->setFocus();
        g->setCurrentCell(0, column);
        QTest::keyClick(g, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        // If F2 opened no editor, the focus is still on the grid itself.
        QVERIFY(editor && editor != g);
        auto* line = qobject_cast<QLineEdit*>(editor);
        QVERIFY(line);
        // Selecting the old text makes the keys replace it; otherwise a second date would be added
        // to the first.
        line->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid commits an edit ended by Enter a moment later
    }

    void Post(const QString& date) {
        window->SetCell(0, date);
        window->SetCell(1, QStringLiteral("100"));
        window->Update();
        QCOMPARE(prompt->Texts().last(), QString::fromLatin1(kManualPostedMessage));
    }

    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the window goes before the help desk, prompt and
    // payroll it works with, even if cleanup did not run.
    std::unique_ptr<Payroll> payroll;
    std::unique_ptr<RecordingPrompt> prompt;
    ui::HelpDesk help;
    std::unique_ptr<ManualUpdateWindow> window;
};

QTEST_MAIN(ManualUpdateTest)
#include "manual_update_test.moc"
