// "Agreed Net Pay…" in the register window's Calculate menu: the dialog finds the rate
// for the hours of the entry boxes, and posts this pay period at it, keeping the set-up's
// rate unless asked to store it.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "core/data_files.h"
#include "core/payroll_register.h"
#include "payroll/gross_up.h"
#include "ui/dialogs/agreed_net_pay_dialog.h"
#include "ui/register/register_window.h"
#include "ui/help/help_viewer.h"
#include "ui/session/session.h"
#include "ui/support/desktop_fixture.h"

using namespace quillary;
using namespace quillary::test;

namespace {

// Expected amounts pass through FormatAgreedAmount, so a test can compare a whole line of the
// dialog's answer with the engine's figure without spelling the figure out.
QString Dollars(Money m) { return QString::fromStdString(FormatAgreedAmount(m)); }

}  // namespace

// Drives the dialog as a user would and checks the outcome in three places: the dialog, the
// session's payroll and the pair on disk. Before each test, init makes a pair with one posted
// entry and fills the window's hour boxes. A test then calls Open and Find, and reads the answer
// or calls TypePayment and presses the use-rate button. A posting therefore shows as EntryCount 2
// with its figures in CurrentTable[1], and a refusal leaves the count at 1.
class AgreedNetPayTest : public QObject, protected RegisterWindowHarness {
    Q_OBJECT

    QPointer<ui::AgreedNetPayDialog> Open() {
        window->actions().agreedNetPay->trigger();
        auto* dialog = window->findChild<ui::AgreedNetPayDialog*>();
        // QVERIFY cannot be used in a function that returns a value, so a dialog that does not
        // appear in time comes back as null.
        if (dialog && !QTest::qWaitForWindowExposed(dialog)) return nullptr;
        return dialog;
    }
    // Types the net pay and finds the rate.
    static void Find(ui::AgreedNetPayDialog* dialog, const QString& net) {
        // keyClicks adds to the text already there. Without the clear, a second search for 12.345
        // after 90000 would type 9000012.345.
        dialog->wantedNetEdit()->clear();
        QTest::keyClicks(dialog->wantedNetEdit(), net);
        QTest::mouseClick(dialog->findButton(), Qt::LeftButton);
    }
    // These are the register window's own boxes, not the dialog's: the posting takes its
    // pay-period date from there.
    void TypePayment(const QString& date) {
        window->payPeriodBox()->setText(date);
        window->checkNumberBox()->setText(QStringLiteral("7"));
    }
    Money SetupRate() const { return session->payroll().Setup().HourlyRate; }
    // Reads the pair from disk again, so it shows what was saved and not what the session holds in
    // memory.
    Money SavedSetupRate() const { return LoadDataFiles(pair.toStdString()).setup.HourlyRate; }

private slots:
    void init() {
        ResetHarness();
        qputenv("QUILLARY_TODAY", "1998-06-15");
        SetupRecord setup = TexasSetup();
        // With federal tax withheld, net differs from gross by more than the other deductions, and
        // the answer has the federal line that usingTheRatePostsThisPeriodOnly looks for.
        setup.WithholdFederal = true;
        setup.FederalAllowances = 1;
        MakePair(pair, {"04/03/98"}, setup);
        OpenPair();
        // Filled before any test calls Open, because the dialog is expected to start with these
        // hours.
        window->regularHoursBox()->setText(QStringLiteral("38"));
        window->overtimeHoursBox()->setText(QStringLiteral("2"));
    }
    // One test opens the help viewer, so it is closed here along with the window.
    void cleanup() {
        help.CloseHelp();
        CloseWindow();
    }

    void calculateMenuOpensItWithTheEntryBoxesHours() {
        QAction* item = window->actions().agreedNetPay;
        QCOMPARE(item->text(), QStringLiteral("&Agreed Net Pay\u2026"));
        QMenu* calculate = nullptr;
        // The menu is looked up by its title in the menu bar, which shows that the action can be
        // reached there and not merely that it exists.
        for (QAction* menu : window->menuBar()->actions()) {
            if (menu->text() == QStringLiteral("&Calculate")) calculate = menu->menu();
        }
        QVERIFY(calculate);
        QVERIFY(calculate->actions().contains(item));

        QPointer<ui::AgreedNetPayDialog> dialog = Open();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Quillary 98: Agreed Net Pay"));
        QCOMPARE(dialog->regularHoursEdit()->text(), QStringLiteral("38"));
        QCOMPARE(dialog->overtimeHoursEdit()->text(), QStringLiteral("2"));
        // No rate has been found yet, so there is nothing to use.
        QVERIFY(!dialog->useRateButton()->isEnabled());
        // Chosen again, the same dialog comes forward.
        QCOMPARE(Open(), dialog);
        // Its Help button opens the guide's page on it.
        QPushButton* helpButton = nullptr;
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->accessibleName() == QStringLiteral("Help")) helpButton = button;
        }
        QVERIFY(helpButton);
        QTest::mouseClick(helpButton, Qt::LeftButton);
        QVERIFY(help.Viewer());
        QCOMPARE(help.Viewer()->CurrentPage(), QStringLiteral("agreed-net-pay.html"));
    }

    // The answer is the engine's for the next entry; using it posts that net for this
    // period while the set-up keeps its rate, in memory and in the file.
    void usingTheRatePostsThisPeriodOnly() {
        QPointer<ui::AgreedNetPayDialog> dialog = Open();
        Find(dialog, QStringLiteral("400"));
        // Worked out before the posting, while the payroll still has one entry. Afterwards the
        // year-to-date totals would differ, and so might the answer.
        const GrossUpResult expected =
            FindAgreedNetRate(GrossUpInputsFor(session->payroll(), "38", "2", Money::FromDollars(400)));
        QVERIFY(expected.found);
        QCOMPARE(dialog->result().rate, expected.rate);
        const QStringList lines = dialog->AnswerLines();
        QCOMPARE(lines.first(), QStringLiteral("Hourly rate: ") + Dollars(expected.rate));
        QCOMPARE(lines.last(), QStringLiteral("Net pay: ") + Dollars(expected.amounts.NetPay));
        QVERIFY(lines.contains(QStringLiteral("Federal income tax: ") + Dollars(expected.amounts.FederalTax)));
        // Either wording passes: the test does not fix whether some rate gives 400.00 exactly.
        QVERIFY2(dialog->Explanation().contains(QStringLiteral("an hour the net pay would be")) ||
                     dialog->Explanation().contains(QStringLiteral("exactly")),
                 qPrintable(dialog->Explanation()));
        QVERIFY(dialog->useRateButton()->isEnabled());

        const Money setupRate = SetupRate();
        TypePayment(QStringLiteral("04/10/98"));
        QTest::mouseClick(dialog->useRateButton(), Qt::LeftButton);
        // The QPointer turns null when the dialog is deleted. QTRY_VERIFY keeps the event loop
        // running while it waits, so a deferred deletion can take place.
        QTRY_VERIFY(!dialog);  // closed once posted
        const Payroll& p = session->payroll();
        QCOMPARE(p.EntryCount(), 2);
        // The register's net is compared after rounding to cents, the gross just as the engine
        // gave it.
        QCOMPARE(p.Register().CurrentTable[1][kColNet], RoundToCents(expected.amounts.NetPay));
        QCOMPARE(p.Register().CurrentTable[1][kColGross], expected.amounts.Gross);
        QCOMPARE(SetupRate(), setupRate);
        QCOMPARE(SavedSetupRate(), setupRate);
        QCOMPARE(LoadDataFiles(pair.toStdString()).reg.CurrentTable, p.Register().CurrentTable);
    }

    void storingTheRateMakesItTheSetupsRate() {
        QPointer<ui::AgreedNetPayDialog> dialog = Open();
        Find(dialog, QStringLiteral("400"));
        // Copied now, because the dialog and its result are gone once the rate has been posted.
        const Money rate = dialog->result().rate;
        dialog->storeRateCheck()->setChecked(true);
        TypePayment(QStringLiteral("04/10/98"));
        QTest::mouseClick(dialog->useRateButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        QCOMPARE(session->payroll().EntryCount(), 2);
        QCOMPARE(SetupRate(), rate);
        QCOMPARE(SavedSetupRate(), rate);
    }

    // Hours changed in the dialog are the ones posted.
    void theDialogsHoursArePosted() {
        QPointer<ui::AgreedNetPayDialog> dialog = Open();
        dialog->regularHoursEdit()->setText(QStringLiteral("20"));
        // An overtime box left empty counts as no hours; the posted overtime column is checked for
        // zero below.
        dialog->overtimeHoursEdit()->clear();
        Find(dialog, QStringLiteral("150"));
        QVERIFY(dialog->result().found);
        const Money gross = dialog->result().amounts.Gross;
        TypePayment(QStringLiteral("04/10/98"));
        QTest::mouseClick(dialog->useRateButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        // The dialog's 20 has replaced the 38 that init put in the window's box.
        QCOMPARE(window->regularHoursBox()->text(), QStringLiteral("20"));
        QCOMPARE(session->payroll().Register().CurrentTable[1][kColGross], gross);
        QCOMPARE(session->payroll().Register().CurrentTable[1][kColOvertimeHours], Money());
    }

    void refusalsShowInTheDialogAndPostNothing() {
        QPointer<ui::AgreedNetPayDialog> dialog = Open();
        // Out of reach even before taxes: at 1,000.00 an hour, 38 regular hours earn 38,000.00, so
        // the two overtime hours would have to bring 26,000.00 each.
        Find(dialog, QStringLiteral("90000"));
        QVERIFY2(dialog->Explanation().startsWith(QStringLiteral("Even at $1,000.00 an hour")),
                 qPrintable(dialog->Explanation()));
        QVERIFY(dialog->AnswerLines().isEmpty());
        QVERIFY(!dialog->useRateButton()->isEnabled());
        // A third decimal is finer than a cent, so the amount itself is refused.
        Find(dialog, QStringLiteral("12.345"));
        QCOMPARE(dialog->Explanation(), QString::fromLatin1(ui::kAgreedNetAmountMessage));
        // The net of 400 was accepted in other tests with hours given, so here the zero hours
        // alone cause the refusal.
        dialog->regularHoursEdit()->setText(QStringLiteral("0"));
        dialog->overtimeHoursEdit()->setText(QStringLiteral("0"));
        Find(dialog, QStringLiteral("400"));
        QCOMPARE(dialog->Explanation(), QString::fromLatin1(kGrossUpHoursMessage));
        QCOMPARE(session->payroll().EntryCount(), 1);
        // The refusals appear only as the dialog's explanation; no message box was asked for.
        QVERIFY(prompt.shown.empty());
    }

    // Without a pay-period date nothing is posted: the date is asked for and the dialog
    // stays open with its answer.
    void usingTheRateWithoutADateAsksForOne() {
        QPointer<ui::AgreedNetPayDialog> dialog = Open();
        Find(dialog, QStringLiteral("400"));
        window->payPeriodBox()->clear();
        QTest::mouseClick(dialog->useRateButton(), Qt::LeftButton);
        QVERIFY(prompt.Showed(QString::fromLatin1(kInvalidDateMessage)));
        QVERIFY(dialog);
        QVERIFY(dialog->useRateButton()->isEnabled());
        QCOMPARE(session->payroll().EntryCount(), 1);
    }

    // Another posting moves the year-to-date totals: the answer found before is dropped.
    void aChangedRegisterDropsTheAnswer() {
        QPointer<ui::AgreedNetPayDialog> dialog = Open();
        Find(dialog, QStringLiteral("400"));
        QVERIFY(dialog->useRateButton()->isEnabled());
        // Posts through the session, past the dialog, which has to notice the change by itself.
        QCOMPARE(session->Calculate({"04/10/98", "40", "0", "04/10/98", "8"}).status, Status::Done);
        QVERIFY(!dialog->useRateButton()->isEnabled());
        QVERIFY(dialog->AnswerLines().isEmpty());
        // Typing in a box drops it too.
        Find(dialog, QStringLiteral("400"));
        QVERIFY(dialog->useRateButton()->isEnabled());
        // One more digit makes the hours differ from those the rate was found for.
        QTest::keyClicks(dialog->regularHoursEdit(), QStringLiteral("1"));
        QVERIFY(!dialog->useRateButton()->isEnabled());
    }
};

// Qt Test runs init and cleanup around each test slot, so no test sees another's postings.
QTEST_MAIN(AgreedNetPayTest)
#include "agreed_net_pay_test.moc"
