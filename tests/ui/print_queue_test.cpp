// Printing from the register window through a real print queue of a scheduler of the
// test's own: a stub and a quarterly report printed by keyboard reach the queue as the
// very pages of the PDF export; a queue that refuses the job, goes away while the printer
// dialog is open, or whose scheduler stops shows the printer-error message and claims
// nothing; a paused queue takes the job and says so.
#include <QAction>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QtTest>
#include <functional>

#include "print/pages.h"
#include "support/desktop_fixture.h"
#include "support/print_dialogs.h"
#include "support/print_scheduler.h"
#include "ui/dialogs/print_quarter_dialog.h"
#include "ui/register/print_commands.h"
#include "ui/register/register_window.h"

using namespace quillary;
using namespace quillary::test;

namespace {

const QString kQueue = QStringLiteral("QuillaryPDF");

// The printer dialog choosing a queue; whileOpen runs before the dialog closes, as if
// the queue changed while the user looked at it.
class QueueDialogs : public AnsweredPrintDialogs {
public:
    QString queue = kQueue;
    std::function<void()> whileOpen;

protected:
    void Choose(QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(queue);
        if (whileOpen) whileOpen();
    }
};

}  // namespace

class PrintQueueTest : public QObject, protected RegisterWindowHarness {
    Q_OBJECT

    PrintScheduler scheduler;
    QueueDialogs dialogs;

    void OpenQueueWindow() {
        OpenWindow({"01/09/98", "01/16/98", "04/03/98"});
        window->printCommands().SetDialogs(&dialogs);
        window->statusBar()->clearMessage();
    }

    // The job number the status bar gives for a print to queue; 0 when it claims none.
    int JobInStatus(const QString& document, const QString& queue) const {
        const QRegularExpression said(QRegularExpression::escape(document + QStringLiteral(" sent to ") + queue) +
                                      QStringLiteral(" as job (\\d+)$"));
        const auto match = said.match(window->statusBar()->currentMessage());
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    void PrintStubByKeyboard() {
        SelectRows({2});
        QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+P")));
    }

private slots:
    void initTestCase() {
        if (const QString missing = PrintScheduler::Missing(); !missing.isEmpty()) QSKIP(qPrintable(missing));
        QVERIFY2(scheduler.Start(), qPrintable(scheduler.Error()));
        QVERIFY2(scheduler.AddPdfQueue(kQueue), qPrintable(scheduler.Error()));
    }
    void init() {
        ResetHarness();
        dialogs = QueueDialogs{};
    }
    void cleanup() { CloseWindow(); }

    void aStubAndAReportPrintAsTheirExports() {
        OpenQueueWindow();
        SelectRows({2});
        window->checkNumberBox()->setText(QStringLiteral("1234"));
        QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+P")));
        QVERIFY2(prompt.shown.empty(), qPrintable(prompt.Texts().join('|')));
        const int stubJob = JobInStatus(QStringLiteral("Pay Stub"), kQueue);
        QVERIFY2(stubJob > 0, qPrintable(window->statusBar()->currentMessage()));

        // The quarter window by keyboard: Space picks the second quarter, Return prints.
        window->actions().printQuarterly->trigger();
        auto* quarterWindow = window->findChild<ui::PrintQuarterDialog*>();
        QVERIFY(quarterWindow);
        QVERIFY(QTest::qWaitForWindowActive(quarterWindow));
        quarterWindow->QuarterButton(2)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(quarterWindow->QuarterButton(2), Qt::Key_Space);
        QVERIFY(quarterWindow->QuarterButton(2)->isChecked());
        QTest::keyClick(quarterWindow->focusWidget(), Qt::Key_Return);
        const int reportJob = JobInStatus(QStringLiteral("SECOND QUARTER REPORT"), kQueue);
        QVERIFY2(reportJob > stubJob, qPrintable(window->statusBar()->currentMessage()));
        QVERIFY2(prompt.shown.empty(), qPrintable(prompt.Texts().join('|')));

        // What the queue took is what the exports write.
        dialogs.savePath = home->Path(QStringLiteral("stub.pdf"));
        window->actions().exportPayStub->trigger();
        dialogs.savePath = home->Path(QStringLiteral("report.pdf"));
        window->printCommands().ExportQuarterlyReport(2);
        for (const auto& [job, exported] : {std::pair{stubJob, QStringLiteral("stub.pdf")},
                                            std::pair{reportJob, QStringLiteral("report.pdf")}}) {
            QVERIFY2(scheduler.WaitForCompleted(job), qPrintable(scheduler.Error()));
            const QString printed = PdfText(scheduler.SpoolFile(job));
            QVERIFY2(printed.contains(QStringLiteral("Quillary")), qPrintable(printed));
            QCOMPARE(printed, PdfText(home->Path(exported)));
        }
        QVERIFY(PdfText(scheduler.SpoolFile(stubJob)).contains(QStringLiteral("Check Number: 1234")));
    }

    void aPausedQueueTakesTheJobAndSaysSo() {
        const QString paused = QStringLiteral("Paused");
        QVERIFY2(scheduler.AddPdfQueue(paused) && scheduler.Pause(paused), qPrintable(scheduler.Error()));
        OpenQueueWindow();
        dialogs.queue = paused;
        PrintStubByKeyboard();
        QCOMPARE(prompt.shown.size(), std::size_t{1});
        const QString message = QString::fromStdString(prompt.shown[0].text);
        QVERIFY2(message.contains(QStringLiteral("paused print queue \"Paused\"")), qPrintable(message));
        QVERIFY2(window->statusBar()->currentMessage().startsWith(QStringLiteral("Pay Stub waits in the paused queue Paused")),
                 qPrintable(window->statusBar()->currentMessage()));
        QVERIFY(scheduler.Delete(paused));
    }

    // The last test: its final case stops the scheduler.
    void aRefusedOrLostJobShowsThePrinterError() {
        struct Case {
            const char* what;
            QString queue;
            std::function<bool()> prepare;  // before the printer dialog
            std::function<bool()> whileOpen;
        };
        const QString rejecting = QStringLiteral("Rejecting");
        const QString deleted = QStringLiteral("Deleted");
        const Case cases[] = {
            {"a queue that rejects jobs", rejecting,
             [&] { return scheduler.AddPdfQueue(rejecting) && scheduler.Reject(rejecting); }, {}},
            {"a queue deleted while the dialog is open", deleted, [&] { return scheduler.AddPdfQueue(deleted); },
             [&] { return scheduler.Delete(deleted); }},
            {"the scheduler stopped while the dialog is open", kQueue, {}, [&] {
                 scheduler.Stop();
                 return !scheduler.Running();
             }},
        };
        OpenQueueWindow();
        for (const Case& c : cases) {
            prompt.shown.clear();
            window->statusBar()->clearMessage();
            if (c.prepare) QVERIFY2(c.prepare(), qPrintable(scheduler.Error()));
            dialogs.queue = c.queue;
            bool changed = true;
            dialogs.whileOpen = [&] { changed = !c.whileOpen || c.whileOpen(); };
            PrintStubByKeyboard();
            QVERIFY2(changed, c.what);
            QCOMPARE(prompt.shown.size(), std::size_t{1});
            QCOMPARE(prompt.shown[0].text, std::string(print::kPrinterErrorMessage));
            QCOMPARE(prompt.shown[0].title, std::string(print::kPrinterErrorTitle));
            QVERIFY2(window->statusBar()->currentMessage().isEmpty(), c.what);  // nothing claimed
        }
    }
};

QTEST_MAIN(PrintQueueTest)
#include "print_queue_test.moc"
