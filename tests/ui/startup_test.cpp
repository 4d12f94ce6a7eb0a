// The start-up in its order: which windows and messages appear for each state of the
// settings and the data file, one copy at a time.
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>

#include "app/startup.h"
#include "ui/messages.h"
#include "ui/register/register_window.h"
#include "ui/session/session.h"
#include "ui/support/desktop_fixture.h"
#include "ui/wizard/setup_wizard.h"

using namespace quillary;
using namespace quillary::test;

class StartupTest : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateHome> home;
    ScriptedPrompt prompt;
    ScriptedFileDialogs files;
    QStringList seen;  // the windows the start-up opened, in order

    std::unique_ptr<app::Program> MakeProgram() {
        auto program = std::make_unique<app::Program>(prompt, files, SettingsStore(DefaultSettingsPath()));
        program->dialogs.splash = [this]() -> std::unique_ptr<QWidget> {
            seen << "splash";
            return nullptr;
        };
        program->dialogs.outOfDateWarning = [this](QWidget*) { seen << "warning"; };
        ui::Session& s = program->session();
        program->navigation().disclaimer = [this](QWidget*) {
            seen << "disclaimer";
            return true;
        };
        s.SetMissingFileSearch([this, &s] {
            seen << "fileSearch:" + s.DataFilePath();
            s.RequestEnd();  // the user chose Exit
        });
        return program;
    }

private slots:
    void init() {
        home = std::make_unique<PrivateHome>();
        prompt = ScriptedPrompt();
        seen.clear();
        qputenv("QUILLARY_TODAY", "1998-06-15");
    }

    // No "Directory": the disclaimer, then the wizard (always the disclaimer on a first
    // run, whatever "License" says).
    void firstRunShowsDisclaimerThenWizard() {
        home->WriteSettings("[StartUp]\nLicense=True\n");
        auto program = MakeProgram();
        const auto ended = program->Start();
        QCOMPARE(seen, QStringList({"splash", "disclaimer"}));
        QVERIFY(program->session().values().FirstRun);
        QVERIFY(!ended.has_value());
        QVERIFY(program->wizard() && program->wizard()->isVisible());
        QCOMPARE(program->wizard()->WizardStep(), 1);
        QVERIFY(!program->wizard()->EditingSetup());
        QVERIFY(!program->registers());
    }

    // A file whose employee's name is blank: the set-up window with the stop message, no
    // register window.
    void blankEmployeeNameGoesToSetUp() {
        const QString pair = home->Path("pay.qdf");
        MakePair(pair, {}, TexasSetup("   "));
        home->WriteSettings("[StartUp]\nDirectory=" + pair + "\nLicense=True\n");
        auto program = MakeProgram();
        bool setUpShown = false;
        program->navigation().showSetUp = [&] { return setUpShown = true; };
        const auto ended = program->Start();
        QVERIFY(!ended.has_value());
        QVERIFY(setUpShown);
        QVERIFY(program->registers() && !program->registers()->isVisible());
        const auto& last = prompt.shown.back();
        QCOMPARE(QString::fromStdString(last.text), QString::fromLatin1(ui::kSetupIncompleteMessage));
        QCOMPARE(last.icon, Icon::Stop);
        QCOMPARE(last.title, std::string("Quillary 98"));
    }

    // "License": "True" skips the disclaimer, "False" shows it, a missing or unreadable
    // value skips it.
    void disclaimerGate_data() {
        QTest::addColumn<QString>("license");
        QTest::addColumn<bool>("shown");
        QTest::newRow("True") << "License=True\n" << false;
        QTest::newRow("False") << "License=False\n" << true;
        QTest::newRow("missing") << "" << false;
        QTest::newRow("unreadable") << "License=perhaps\n" << false;
    }
    void disclaimerGate() {
        QFETCH(QString, license);
        QFETCH(bool, shown);
        const QString pair = home->Path("pay.qdf");
        MakePair(pair, {"01/09/98"});
        home->WriteSettings("[StartUp]\nDirectory=" + pair + "\n" + license);
        auto program = MakeProgram();
        QVERIFY(!program->Start().has_value());
        QCOMPARE(seen.contains("disclaimer"), shown);
        QVERIFY(program->registers()->isVisible());
        QCOMPARE(program->registers()->windowTitle(), "Quillary 98: " + pair);
    }

    // Another year than 1998: the warning comes right after the splash.
    void otherYearShowsWarningFirst() {
        qputenv("QUILLARY_TODAY", "1999-01-04");
        const QString pair = home->Path("pay.qdf");
        MakePair(pair, {"01/09/98"});
        home->WriteSettings("[StartUp]\nDirectory=" + pair + "\nLicense=False\n");
        auto program = MakeProgram();
        QVERIFY(!program->Start().has_value());
        QCOMPARE(seen, QStringList({"splash", "warning", "disclaimer"}));
    }

    // The file named in the settings is gone: the moved-file dialog names it; Exit ends
    // the program and writes nothing.
    void movedFileOffersSearchAndExitWritesNothing() {
        const QString pair = home->Path("gone.qdf");
        home->WriteSettings("[StartUp]\nDirectory=" + pair + "\nLicense=True\n");
        const QByteArray settingsBefore = ReadBytes(home->SettingsFile());
        auto program = MakeProgram();
        const auto ended = program->Start();
        QVERIFY(ended.has_value());
        QCOMPARE(seen.last(), "fileSearch:" + pair);
        QVERIFY(!program->registers());
        QVERIFY(!QFile::exists(pair));
        QCOMPARE(ReadBytes(home->SettingsFile()), settingsBefore);
    }

    // A damaged pair gets the damaged-file dialog (never the moved-file one); the damaged
    // file is left as it was.
    void damagedFileIsReportedAndKept() {
        const QString pair = home->Path("pay.qdf");
        MakePair(pair, {"01/09/98"});
        QFile f(pair);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a data file");
        f.close();
        const QByteArray before = ReadBytes(pair);
        home->WriteSettings("[StartUp]\nDirectory=" + pair + "\nLicense=True\n");
        auto program = MakeProgram();
        program->dialogs.damagedFile = [this, &program](const QString& problem) {
            seen << "damaged:" + problem.left(10);
            program->session().RequestEnd();  // the user chose Exit
        };
        QVERIFY(program->Start().has_value());
        QCOMPARE(seen.last(), QStringLiteral("damaged:is damaged"));
        QCOMPARE(ReadBytes(pair), before);
    }

    // A second copy says so and ends.
    void secondCopyEnds() {
        QLockFile first(app::Program::LockFilePath());
        QVERIFY(first.tryLock(0));
        auto program = MakeProgram();
        const auto ended = program->Start();
        QVERIFY(ended.has_value());
        QCOMPARE(prompt.shown.size(), std::size_t(1));
        QCOMPARE(prompt.shown[0].text, std::string("Sorry, Quillary is already loaded!"));
        QCOMPARE(prompt.shown[0].title, std::string("The requested application is already open"));
        QCOMPARE(prompt.shown[0].icon, Icon::Exclamation);
        QVERIFY(!seen.contains("disclaimer"));
    }

    // A lock left behind by a copy that crashed does not keep the program from starting.
    void staleLockDoesNotBlock() {
        QProcess gone;
        gone.start("true");
        QVERIFY(gone.waitForFinished());
        const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
        QFile lock(app::Program::LockFilePath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(deadPid) + "\nquillary\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        const QString pair = home->Path("pay.qdf");
        MakePair(pair, {"01/09/98"});
        home->WriteSettings("[StartUp]\nDirectory=" + pair + "\nLicense=True\n");
        auto program = MakeProgram();
        QVERIFY(!program->Start().has_value());
        QVERIFY(!prompt.Showed("Sorry, Quillary is already loaded!"));
        QVERIFY(program->registers()->isVisible());
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
