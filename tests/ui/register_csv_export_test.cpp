// The File menu's export commands: each file holds what `quillary-cli export` prints for
// the same pair, the save dialog comes through the session's file dialogs, a file is
// replaced only when the user says so, and a failed write leaves the old file as it was.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QtTest>

#include "support/desktop_fixture.h"
#include "ui/register/register_csv_export.h"

using namespace quillary;
using namespace quillary::test;

// Triggers the File menu's export actions with scripted answers and reads the results back as
// bytes. Paths queued in files.saves stand for what the user picks in the save dialog, replies
// queued with prompt.Then answer the message boxes, and files.titles and prompt.shown record what
// was opened. Both queues have to be filled before trigger, since the whole export runs inside
// that call.
class RegisterCsvExportTest : public QObject, protected RegisterWindowHarness {
    Q_OBJECT

    QAction* ExportAction(const char* name = "mnuExportCsv") const {
        // File must be the first menu. Actions are matched by object name, so a changed caption
        // fails the caption check and not the lookup; no match gives null.
        QMenu* file = window->menuBar()->actions().first()->menu();
        for (QAction* a : file->actions()) {
            if (a->objectName() == QLatin1String(name)) return a;
        }
        return nullptr;
    }

    static void Write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void init() { ResetHarness(); }
    void cleanup() { CloseWindow(); }

    // The sample column is needed because window and tool could agree on an empty or wrong output.
    // Each sample holds the 04/03/98 entry in the date form of its format, such as 1998-04-03 in
    // CSV and 04/03/1998 in QIF.
    void theFileHoldsWhatTheToolExports_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<QString>("written");  // the name typed, then the file written
        QTest::addColumn<QByteArray>("sample");
        QTest::newRow("csv") << "mnuExportCsv" << "csv" << "Export Register as CS&V..." << "accounts.csv"
                             << QByteArray("\r\n3,Chris Nanny,check,1998-04-03,");
        QTest::newRow("json") << "mnuExportJson" << "json" << "Export Payments as &JSON..." << "accounts.json"
                              << QByteArray("\"payPeriod\": \"1998-04-03\"");
        QTest::newRow("ledger") << "mnuExportLedger" << "ledger" << "Export Payments as &Ledger Journal..."
                                << "accounts.journal" << QByteArray("\n1998-04-03 ");
        QTest::newRow("qif") << "mnuExportQif" << "qif" << "Export Payments as QI&F..." << "accounts.qif"
                             << QByteArray("\nD04/03/1998\n");
    }
    void theFileHoldsWhatTheToolExports() {
        QFETCH(QString, action);
        QFETCH(QString, format);
        QFETCH(QString, menuText);
        QFETCH(QString, written);
        QFETCH(QByteArray, sample);
        OpenWindow({"01/09/98", "01/16/98", "04/03/98"});
        QAction* command = ExportAction(action.toLatin1().constData());
        QVERIFY(command);
        QCOMPARE(command->text(), menuText);
        files.saves.push_back(home->Path("accounts"));  // the extension is added
        command->trigger();
        QCOMPARE(files.titles.size(), qsizetype{1});
        QVERIFY2(prompt.shown.empty(), qPrintable(prompt.Texts().join('|')));
        const QByteArray exported = ReadBytes(home->Path(written));
        // Neither group nor others may read the exported file: mode 0600 passes, while 0644 leaves
        // both bits set and fails.
        QCOMPARE(QFile::permissions(home->Path(written)) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions{});

        QProcess tool;
        tool.start(qEnvironmentVariable("QUILLARY_BINARY_DIR") + QStringLiteral("/quillary-cli"),
                   {QStringLiteral("export"), pair, QStringLiteral("--format"), format});
        // A tool that could not start also fails here. The outputs are then compared byte for
        // byte, line ends included.
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(exported, tool.readAllStandardOutput());
        QVERIFY2(exported.contains(sample), exported.constData());
    }

    // A name typed without ".csv" was not the one the dialog asked about.
    void replacingAFileIsAsked_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("answer");  // to the question, when one is asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("extension added, yes") << "old" << int(Answer::Yes) << true << true;
        QTest::newRow("extension added, no") << "old" << int(Answer::No) << true << false;
        // The queued No would keep the old file if the question came up, so a replaced file shows
        // that it did not.
        QTest::newRow("the dialog's own name") << "old.csv" << int(Answer::No) << false << true;
    }
    void replacingAFileIsAsked() {
        QFETCH(QString, chosen);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, replaced);
        OpenWindow({"01/09/98"});
        Write(home->Path("old.csv"), "old contents\n");
        files.saves.push_back(home->Path(chosen));  // after a No the dialog comes back: cancelled
        prompt.Then(Answer(answer));
        ExportAction()->trigger();
        QCOMPARE(prompt.Showed(QStringLiteral("%1 already exists.  Do you want to replace it?")
                                   .arg(home->Path("old.csv"))),
                 asked);
        // Two titles for the No row, whose queue holds a single path, and one for the others.
        QCOMPARE(files.titles.size(), asked && !replaced ? 2 : 1);
        QCOMPARE(ReadBytes(home->Path("old.csv")).startsWith("Entry,Employee,"), replaced);
    }

    void aFailedWriteSaysSoAndKeepsTheOldFile() {
        OpenWindow({"01/09/98", "01/16/98"});
        Write(home->Path("kept.csv"), "old contents\n");
        files.saves.push_back(home->Path("kept.csv"));
        {
            // The limit of 64 bytes is smaller than the export of two entries, so the write cannot
            // finish. It ends with the block, before the next export.
            ScopedFileSizeLimit full(64);
            ExportAction()->trigger();
        }
        QCOMPARE(prompt.shown.size(), std::size_t{1});
        QVERIFY(prompt.Showed(QStringLiteral("Quillary could not write the file ") + home->Path("kept.csv")));
        QCOMPARE(ReadBytes(home->Path("kept.csv")), QByteArray("old contents\n"));

        // The folder does not exist, so this write fails for another cause. The messages add up
        // over the test, hence two below.
        files.saves.push_back(home->Path("no/such/folder/x.csv"));
        ExportAction()->trigger();
        QCOMPARE(prompt.shown.size(), std::size_t{2});
        QVERIFY(!QFile::exists(home->Path("no/such/folder/x.csv")));
    }

    // Retry writes the file again once the cause is gone; the old file stood until then.
    void aFailedWriteIsWrittenOnRetry() {
        OpenWindow({"01/09/98", "01/16/98"});
        Write(home->Path("kept.csv"), "old contents\n");
        files.saves.push_back(home->Path("kept.csv"));
        QByteArray atFailure;
        {
            // Held by pointer so that the reply can lift the limit while trigger is still running.
            // A plain scoped object would last until the end of the block, and the retry would
            // fail again.
            auto full = std::make_unique<ScopedFileSizeLimit>(64);
            prompt.Then([&](const MessageRequest& box) {
                // Read inside the reply, because after a successful retry the old bytes are gone.
                // Retry is answered only to a box that offers it; after an Ok the last check of
                // the test would fail.
                atFailure = ReadBytes(home->Path("kept.csv"));
                full.reset();
                return box.buttons == Buttons::RetryCancel ? Answer::Retry : Answer::Ok;
            });
            ExportAction()->trigger();
        }
        QCOMPARE(prompt.shown.size(), std::size_t{1});
        QCOMPARE(atFailure, QByteArray("old contents\n"));
        QVERIFY(ReadBytes(home->Path("kept.csv")).startsWith("Entry,Employee,"));
    }
};

QTEST_MAIN(RegisterCsvExportTest)
#include "register_csv_export_test.moc"
