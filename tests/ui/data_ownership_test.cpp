// Only the engine writes the pair, always whole: a set-up change after a given-up save
// never tears it, a second writer (the command-line tool) is refused while the program
// has the pair open, and a pair changed on disk behind the program's back is never
// written over.
#include <QProcess>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include "core/data_files.h"
#include "core/error.h"
#include "settings/settings_store.h"
#include "settings/startup_settings.h"
#include "support/session_setup_host.h"
#include "ui/session/session.h"
#include "ui/setup/setup_window.h"
#include "ui/support/desktop_fixture.h"
#include "support/payroll_test_access.h"

using namespace quillary;
using namespace quillary::test;

namespace {

PaymentEntry Entry(const char* date, const char* check = "5") {
    PaymentEntry e;
    e.payPeriod = date;
    e.regularHours = "40";
    e.checkNumber = check;
    return e;
}

QString Cli() { return qEnvironmentVariable("QUILLARY_BINARY_DIR") + QStringLiteral("/quillary-cli"); }

}  // namespace

class DataOwnershipTest : public QObject, protected RegisterWindowHarness {
    Q_OBJECT

    // A calculation whose save the user gives up on a full disk.
    void PostNotSaved(const char* date) {
        ScopedFileSizeLimit full(64);
        prompt.Then(Answer::Abort);
        QCOMPARE(session->Calculate(Entry(date)).status, Status::NotSaved);
    }

private slots:
    void init() { ResetHarness(); }
    void cleanup() { CloseWindow(); }

    // The save was given up; then the set-up is changed (a tab of the set-up window, or
    // the wizard putting the record back). The next write is the whole pair: it loads,
    // and it holds the unsaved entry and the changed name together.
    void setupChangeAfterGivenUpSaveWritesTheWholePair_data() {
        QTest::addColumn<bool>("byTabChange");
        QTest::newRow("set-up tab change") << true;
        QTest::newRow("record written back (wizard)") << false;
    }
    void setupChangeAfterGivenUpSaveWritesTheWholePair() {
        QFETCH(bool, byTabChange);
        OpenWindow({"01/09/98"});
        PostNotSaved("01/16/98");
        QVERIFY(session->payroll().SaveGivenUp());

        ui::SessionSetupHost host(*session, navigation);
        ui::SetupWindow setUp(session->payroll(), session->settings(), prompt, host);
        setUp.show();
        setUp.Activate();
        auto* name = setUp.findChild<QLineEdit*>(QStringLiteral("txtinfo5"));
        QVERIFY(name);
        name->setText(QStringLiteral("Ann Other"));
        if (byTabChange) {
            setUp.Tabs()->setCurrentIndex(ui::kTabFederal);
        } else {
            setUp.CollectSetupFields();
            setUp.WriteSetupRecord();
        }

        DataFilePair onDisk;
        try {
            onDisk = LoadDataFiles(pair.toStdString());
        } catch (const QuillaryError& e) {
            QFAIL(qPrintable(QStringLiteral("the pair no longer loads: error %1").arg(e.Number())));
        }
        QCOMPARE(onDisk.setup.EntryCount, 2);
        QCOMPARE(onDisk.reg.CurrentTable.size(), std::size_t(2));
        QCOMPARE(onDisk.setup.Particulars[kEmployeeName].substr(0, 9), std::string("Ann Other"));
        QVERIFY(!session->payroll().SaveGivenUp());
    }

    // The same, while the disk is still full: nothing is written, the change stays in
    // memory, and the user is told again.
    void setupChangeWhileTheDiskIsStillFullWritesNothing() {
        OpenWindow({"01/09/98"});
        ui::SessionSetupHost host(*session, navigation);
        ui::SetupWindow setUp(session->payroll(), session->settings(), prompt, host);
        setUp.show();
        setUp.Activate();
        const QString regFile = QString::fromStdString(RegisterFilePath(pair.toStdString()).string());
        const QByteArray data = ReadBytes(pair), regBytes = ReadBytes(regFile);
        PostNotSaved("01/16/98");
        setUp.findChild<QLineEdit*>(QStringLiteral("txtinfo5"))->setText(QStringLiteral("Ann Other"));
        prompt.shown.clear();
        {
            ScopedFileSizeLimit full(64);
            prompt.Then(Answer::Abort);
            setUp.Tabs()->setCurrentIndex(ui::kTabFederal);
        }
        QVERIFY(prompt.Showed(QStringLiteral("Disk is full.")));
        QCOMPARE(ReadBytes(pair), data);
        QCOMPARE(ReadBytes(regFile), regBytes);
        QVERIFY(session->payroll().SaveGivenUp());
        QCOMPARE(session->payroll().Setup().Particulars[kEmployeeName].substr(0, 9), std::string("Ann Other"));
        QCOMPARE(session->payroll().EntryCount(), 2);
    }

    // The program has the pair open: the tool is refused and says who holds the pair; the
    // program's next calculation therefore loses nothing of anyone's.
    void toolIsRefusedWhileTheProgramHasThePairOpen() {
        OpenWindow({"01/09/98"});
        QProcess tool;
        tool.start(Cli(), {QStringLiteral("post"), pair, QStringLiteral("--date"), QStringLiteral("01/16/98"),
                           QStringLiteral("--regular"), QStringLiteral("40"), QStringLiteral("--check-number"),
                           QStringLiteral("77")});
        QVERIFY(tool.waitForFinished(30000));
        const QString said = QString::fromLocal8Bit(tool.readAllStandardError());
        QVERIFY2(tool.exitCode() != 0, "the tool posted to a pair the program has open");
        QVERIFY2(said.contains(QStringLiteral("This file is already open.")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("(process %1) on ").arg(QCoreApplication::applicationPid())),
                 qPrintable(said));

        QCOMPARE(session->Calculate(Entry("01/23/98")).status, Status::Done);
        QCOMPARE(LoadDataFiles(pair.toStdString()).setup.EntryCount, 2);

        // Once the program lets go, the tool posts.
        CloseWindow();
        tool.start(Cli(), {QStringLiteral("post"), pair, QStringLiteral("--date"), QStringLiteral("01/30/98"),
                           QStringLiteral("--regular"), QStringLiteral("40"), QStringLiteral("--check-number"),
                           QStringLiteral("78")});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(LoadDataFiles(pair.toStdString()).setup.EntryCount, 3);
    }

    // A pair replaced on disk after the program read it (another program, a restored
    // copy) is not written over: the save is refused and the user is offered a reload.
    void pairChangedOnDiskIsNeverWrittenOver_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("posting");
        // A reload replaces the posting with the file's register: it failed.
        QTest::newRow("reload") << int(Answer::Yes) << int(Status::Failed);
        QTest::newRow("keep the program's") << int(Answer::No) << int(Status::NotSaved);
    }
    void pairChangedOnDiskIsNeverWrittenOver() {
        QFETCH(int, answer);
        QFETCH(int, posting);
        OpenWindow({"01/09/98"});
        // Written around the program's lock, as a copy from elsewhere would be.
        DataFilePair other = LoadDataFiles(pair.toStdString());
        other.setup.Particulars[kEmployeeName] = "Changed Elsewhere";
        QTest::qWait(20);  // a time stamp of its own
        SaveDataFiles(pair.toStdString(), other.setup, other.reg);
        const QByteArray changed = ReadBytes(pair);

        prompt.Then(Answer(answer));
        const CalcResult posted = session->Calculate(Entry("01/16/98"));
        QCOMPARE(int(posted.status), posting);
        QCOMPARE(posted.error, int(kErrChangedOnDisk));
        QVERIFY(prompt.Showed(QStringLiteral("This file was changed by another program")));
        QCOMPARE(ReadBytes(pair), changed);
        if (Answer(answer) == Answer::Yes) {
            QCOMPARE(session->payroll().EntryCount(), 1);
            QCOMPARE(session->payroll().Setup().Particulars[kEmployeeName].substr(0, 17),
                     std::string("Changed Elsewhere"));
            QVERIFY(!session->payroll().SaveGivenUp());
        } else {
            QCOMPARE(session->payroll().EntryCount(), 2);
            QVERIFY(session->payroll().SaveGivenUp());
        }
    }
};

QTEST_MAIN(DataOwnershipTest)
#include "data_ownership_test.moc"
