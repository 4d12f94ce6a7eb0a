// The session's signals come from the engine's change notices: each command sends the
// signals of what it changed, once, and a refused command sends none.
#include <QSignalSpy>
#include <QtTest>

#include "core/error.h"
#include "payroll/manual_entry.h"
#include "ui/session/session.h"
#include "ui/support/desktop_fixture.h"

using namespace quillary;
using namespace quillary::test;

// Runs one session command at a time between fresh signal spies and compares how often each of the
// three signals came. init() gives every test, and every row of the table, a new home folder, an
// empty prompt and a session that has already loaded a pair with two entries. Where a command asks
// the user something, its step queues the answer first, because the question comes up inside the
// call. The failed-save test uses the same counting twice in a row, once for the failure and once
// for the save that follows.
class SessionNoticesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateHome> home;
    ScriptedPrompt prompt;
    ScriptedFileDialogs files;
    std::unique_ptr<ui::Session> session;
    QString pair;

    // The signals sent while the step ran, as "setup register file" counts.
    QString Signals(const std::function<void()>& step) {
        // The spies live only for this call. The load in init() is over before they exist, so its
        // signals are not counted, and two calls in one test start from zero each time.
        QSignalSpy setup(session.get(), &ui::Session::setupChanged);
        QSignalSpy reg(session.get(), &ui::Session::registerChanged);
        QSignalSpy file(session.get(), &ui::Session::fileChanged);
        step();
        return QStringLiteral("%1 %2 %3").arg(setup.count()).arg(reg.count()).arg(file.count());
    }

private slots:
    void init() {
        home = std::make_unique<PrivateHome>();
        // Assigning a new prompt drops the answers and messages left by the test before.
        prompt = ScriptedPrompt();
        pair = home->Path(QStringLiteral("pay.qdf"));
        MakePair(pair, {"01/09/98", "01/16/98"});
        session = std::make_unique<ui::Session>(prompt, SettingsStore(), files);
        // The path comes first, since LoadDataFiles() takes no argument and reads the pair set
        // here.
        session->SetDataFilePath(pair);
        session->LoadDataFiles();
    }
    // The session goes before the next init() replaces the home and the prompt it was built with.
    void cleanup() { session.reset(); }

    void eachCommandSendsTheSignalsOfWhatItChanged_data() {
        // The number is a position in the commands array of the test below, so a row and its step
        // have to be added or moved together.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("expected");  // setupChanged, registerChanged, fileChanged
        QTest::newRow("posting a pay period") << 0 << "0 1 0";
        QTest::newRow("Calculate with no date") << 1 << "0 0 0";
        QTest::newRow("the same date again, refused") << 2 << "0 0 0";
        QTest::newRow("deleting a row") << 3 << "0 1 0";
        QTest::newRow("deleting a row, cancelled") << 4 << "0 0 0";
        QTest::newRow("a manual entry") << 5 << "0 1 0";
        QTest::newRow("a changed set-up") << 6 << "1 0 0";
        QTest::newRow("the same set-up again") << 7 << "0 0 0";
        QTest::newRow("opening another pair") << 8 << "1 1 1";
        QTest::newRow("opening a pair that is not a pair") << 9 << "0 0 0";
        QTest::newRow("Save As") << 10 << "0 0 1";
    }
    void eachCommandSendsTheSignalsOfWhatItChanged() {
        QFETCH(int, command);
        QFETCH(QString, expected);
        // This date is neither 01/09/98 nor 01/16/98, so posting it raises no question about a
        // duplicate.
        const PaymentEntry entry{"01/23/98", "40", "0", "01/24/98", "1203"};
        const QString other = home->Path(QStringLiteral("other.qdf"));
        // This pair differs from the loaded one in its set-up name and its entries, so opening it
        // has to report set-up, register and file alike: "1 1 1".
        MakePair(other, {"02/06/98"}, TexasSetup("Robin Ames"));
        const QString notAPair = home->Path(QStringLiteral("broken.qdf"));
        QFile broken(notAPair);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a data file");
        broken.close();
        // This is a copy, so the session's own record keeps the old name until step 6 applies the
        // new one.
        SetupRecord renamed = session->payroll().Setup();
        renamed.Particulars[kEmployeeName] = "Robin Ames";
        ManualEntry manual;
        manual.date = "01/30/98";
        manual.amounts[kManualGross] = "100";
        manual.amounts[kManualNet] = "100";

        // Only the step picked by the row runs. A QCOMPARE or QVERIFY that fails in a step returns
        // from that step alone, and the signals are still counted and compared.
        const std::function<void()> commands[] = {
            [&] { QCOMPARE(session->Calculate(entry).status, Status::Done); },
            [&] { session->Calculate({"__/__/__", "40", "0", "__/__/__", "1203"}); },
            [&] {
                prompt.Then(Answer::No);
                QCOMPARE(session->Calculate({"01/16/98", "40", "0", "01/17/98", "1203"}).detail, CalcStop::DuplicateDate);
            },
            [&] {
                prompt.Then(Answer::Ok);
                QVERIFY(session->DeleteSelectedRows({1}));
            },
            [&] {
                prompt.Then(Answer::Cancel);
                QVERIFY(!session->DeleteSelectedRows({1}));
            },
            [&] { QCOMPARE(session->PostManualEntry(manual).status, Status::Done); },
            [&] { session->ApplySetupRecord(renamed); },
            [&] { session->ApplySetupRecord(session->payroll().Setup()); },
            [&] { session->OpenChosenDataFile(other); },
            [&] {
                prompt.Then(Answer::Ok);
                // The refusal may arrive as an exception. It is caught inside the step, because
                // otherwise it would leave Signals() before the counts are read.
                try {
                    session->OpenChosenDataFile(notAPair);
                } catch (const QuillaryError&) {
                }
                // After the refusal the session still points at the first pair.
                QCOMPARE(session->DataFilePath(), pair);
            },
            [&] { session->SaveDataFileAs(home->Path(QStringLiteral("copy.qdf"))); },
        };
        QCOMPARE(Signals(commands[command]), expected);
    }

    // A save that fails says so (the caption's mark), and the next one that succeeds too.
    void aFailedSaveAndTheNextGoodOneChangeTheFileState() {
        ScopedFileSizeLimit full(64);
        // Abort ends the question the failed save asks, so SaveDataFiles() returns false and the
        // changes stay marked as unsaved.
        prompt.Then(Answer::Abort);
        QCOMPARE(Signals([&] { QVERIFY(!session->SaveDataFiles()); }), QStringLiteral("0 0 1"));
        QVERIFY(session->HasUnsavedChanges());
        // The limit has to go before the second save, or that one would fail as well.
        full.Lift();
        QCOMPARE(Signals([&] { QVERIFY(session->SaveDataFiles()); }), QStringLiteral("0 0 1"));
        QVERIFY(!session->HasUnsavedChanges());
    }
};

QTEST_MAIN(SessionNoticesTest)
#include "session_notices_test.moc"
