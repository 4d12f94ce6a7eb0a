// Open, New, Save As, leaving with the backup, and what the user sees when a disk
// refuses a save: every failure leaves the pair as it was and says so.
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "core/data_files.h"
#include "settings/startup_settings.h"
#include "ui/dialogs/eic_overpayment_dialog.h"
#include "ui/register/register_window.h"
#include "ui/session/message_box_prompt.h"
#include "ui/session/session.h"
#include "ui/support/desktop_fixture.h"

using namespace quillary;
using namespace quillary::test;

class DataFileCommandsTest : public QObject, protected RegisterWindowHarness {
    Q_OBJECT
    QString Register(const QString& data) { return QString::fromStdString(RegisterFilePath(data.toStdString())); }
    PaymentEntry Entry(const char* date) {
        PaymentEntry e;
        e.payPeriod = date;
        e.regularHours = "40";
        e.checkNumber = "5";
        return e;
    }

private slots:
    void init() { ResetHarness(); }
    void cleanup() { CloseWindow(); }

    // A damaged pair is refused with the table's message; the open pair, its grids and
    // its files stay exactly as they were.
    void openDamagedPairChangesNothing() {
        OpenWindow({"01/09/98", "01/16/98"});
        const QString damaged = home->Path("damaged.qdf");
        MakePair(damaged, {"02/06/98"});
        QFile reg(Register(damaged));
        QVERIFY(reg.open(QIODevice::ReadWrite));
        reg.resize(reg.size() / 2);
        reg.close();
        const QByteArray data = ReadBytes(pair), regBytes = ReadBytes(Register(pair));
        files.opens = {damaged};
        prompt.Then(Answer::Cancel);
        window->actions().open->trigger();
        QCOMPARE(prompt.Texts(), QStringList{"Quillary does not recognize this file.  Try Again!"});
        QCOMPARE(prompt.shown[0].buttons, Buttons::RetryCancel);
        QCOMPARE(session->DataFilePath(), pair);
        QCOMPARE(session->payroll().EntryCount(), 2);
        QCOMPARE(window->currentGrid()->model()->data(window->currentGrid()->model()->index(1, 0)).toString(),
                 QStringLiteral("1/16/98"));
        QCOMPARE(window->windowTitle(), "Quillary 98: " + pair);
        // The next save still goes to the open pair, whole.
        QVERIFY(session->SaveDataFiles());
        QCOMPARE(ReadBytes(pair), data);
        QCOMPARE(ReadBytes(Register(pair)), regBytes);
    }

    // A good pair opens: its rows, the "Current Payments - " caption, the caption of the
    // window and the state-settings reminder. A file that is not .qdf is questioned
    // first, and Retry asks again.
    void openGoodPairAfterWrongExtension() {
        OpenWindow({"01/09/98"});
        const QString other = home->Path("other.qdf");
        MakePair(other, {"03/06/98", "03/13/98", "03/20/98"});
        files.opens = {home->Path("notes.txt"), other};
        prompt.Then(Answer::Retry);
        window->actions().open->trigger();
        QCOMPARE(files.titles, QStringList({"Open. . . .", "Open. . . ."}));
        QVERIFY(files.filters[0].startsWith("Quillary Data Files (*.qdf)"));
        QCOMPARE(prompt.Texts(),
                 QStringList({"The File you have selected is not a Quillary file!  Please try again.",
                              "Before making additional calculations, please restore your state settings "
                              "(Quillary Set Up Window)."}));
        QCOMPARE(session->DataFilePath(), other);
        QCOMPARE(session->payroll().EntryCount(), 3);
        QCOMPARE(session->payroll().Grids().caption, std::string("Current Payments - Chris Nanny"));
        QCOMPARE(window->windowTitle(), "Quillary 98: " + other);
    }

    // Open ends as the user chose: a cancelled dialog shows nothing and keeps the open
    // pair; Retry after a damaged pair asks for a file again, and the one chosen opens.
    void openEndsAsTheUserChose_data() {
        QTest::addColumn<QStringList>("opens");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("opened");
        const QString damaged = QStringLiteral("damaged.qdf"), other = QStringLiteral("other.qdf");
        const QString unrecognized = QStringLiteral("Quillary does not recognize this file.  Try Again!");
        const QString reminder = QStringLiteral(
            "Before making additional calculations, please restore your state settings (Quillary Set Up Window).");
        QTest::newRow("cancelled") << QStringList{QString()} << QList<int>{} << QStringList{} << QStringLiteral("pay.qdf");
        QTest::newRow("damaged, Cancel") << QStringList{damaged} << QList<int>{int(Answer::Cancel)}
                                         << QStringList{unrecognized} << QStringLiteral("pay.qdf");
        QTest::newRow("damaged, Retry, another") << QStringList{damaged, other} << QList<int>{int(Answer::Retry)}
                                                 << QStringList{unrecognized, reminder} << other;
    }
    void openEndsAsTheUserChose() {
        QFETCH(QStringList, opens);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, texts);
        QFETCH(QString, opened);
        OpenWindow({"01/09/98"});
        MakePair(home->Path("other.qdf"), {"03/06/98", "03/13/98"});
        MakePair(home->Path("damaged.qdf"), {"02/06/98"});
        QFile reg(Register(home->Path("damaged.qdf")));
        QVERIFY(reg.open(QIODevice::ReadWrite));
        reg.resize(reg.size() / 2);
        reg.close();
        for (const QString& name : opens) files.opens.push_back(name.isEmpty() ? name : home->Path(name));
        for (int a : answers) prompt.Then(Answer(a));
        window->actions().open->trigger();
        QCOMPARE(prompt.Texts(), texts);
        QCOMPARE(files.titles.size(), opens.size());
        QCOMPARE(session->DataFilePath(), home->Path(opened));
        QCOMPARE(window->windowTitle(), "Quillary 98: " + home->Path(opened));
    }

    // Save As onto the current file writes it whole (nothing is truncated on the way).
    void saveAsOntoCurrentFile() {
        OpenWindow({"01/09/98", "01/16/98"});
        const QByteArray data = ReadBytes(pair), regBytes = ReadBytes(Register(pair));
        files.saves = {pair};
        window->actions().saveAs->trigger();
        QVERIFY2(prompt.shown.empty(), qPrintable(prompt.Texts().join('|')));
        QCOMPARE(ReadBytes(pair), data);
        QCOMPARE(ReadBytes(Register(pair)), regBytes);
        QCOMPARE(session->DataFilePath(), pair);
    }

    // Save As to a new name: both files there, owner-only; the caption and the settings
    // name the new file.
    void saveAsNewName() {
        OpenWindow({"01/09/98"});
        const QString copy = home->Path("copy");
        files.saves = {copy};
        window->actions().saveAs->trigger();
        const QString named = copy + ".qdf";
        QVERIFY(QFile::exists(named) && QFile::exists(Register(named)));
        QCOMPARE(ReadBytes(named), ReadBytes(pair));
        QCOMPARE(QFileInfo(named).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QCOMPARE(window->windowTitle(), "Quillary 98: " + named);
        QCOMPARE(ReadDataFilePath(SettingsStore(DefaultSettingsPath())), named.toStdString());
    }

    // Save As into a folder that is gone or that the user may not write: the table's
    // box; giving up keeps the old path and writes nothing.
    void saveAsIntoUnwritableFolder_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("buttons");
        QTest::newRow("vanished folder") << false << "That path doesn't exist." << int(Buttons::Ok);
        QTest::newRow("read-only folder") << true << "Can't open your file for that type of access."
                                          << int(Buttons::AbortRetryIgnore);
    }
    void saveAsIntoUnwritableFolder() {
        QFETCH(bool, readOnly);
        QFETCH(QString, message);
        QFETCH(int, buttons);
        OpenWindow({"01/09/98"});
        const QString folder = home->Path("elsewhere");
        if (readOnly) {
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            if (QFileInfo(folder).isWritable()) QSKIP("running with rights that ignore folder permissions");
        }
        files.saves = {folder + "/pay.qdf"};
        prompt.Then(Answer::Abort);
        window->actions().saveAs->trigger();
        QCOMPARE(prompt.Texts(), QStringList{message});
        QCOMPARE(int(prompt.shown[0].buttons), buttons);
        QCOMPARE(prompt.shown[0].title, std::string("Quillary 98: Disk Error!"));
        QCOMPARE(session->DataFilePath(), pair);
        QCOMPARE(window->windowTitle(), "Quillary 98: " + pair);
        QVERIFY(!QFile::exists(folder + "/pay.qdf"));
    }

    // A full disk while the calculation saves: Abort, Retry, Ignore; Retry once there is
    // room saves the pair; a given-up save leaves the old files whole.
    void fullDiskOnSave() {
        OpenWindow({"01/09/98"});
        const QByteArray before = ReadBytes(pair), regBefore = ReadBytes(Register(pair));
        {
            ScopedFileSizeLimit full(64);
            prompt.Then(Answer::Abort);
            QCOMPARE(session->Calculate(Entry("01/16/98")).status, Status::NotSaved);
        }
        QCOMPARE(prompt.Texts(),
                 QStringList{"Disk is full. Please save your Quillary file to another location.  Continue?"});
        QCOMPARE(prompt.shown[0].buttons, Buttons::AbortRetryIgnore);
        QCOMPARE(ReadBytes(pair), before);
        QCOMPARE(ReadBytes(Register(pair)), regBefore);
        // No temporary is left; the lock beside the open pair is the program's while it runs.
        QCOMPARE(QDir(home->Path("")).entryList(QStringList{".*"}, QDir::Files | QDir::Hidden),
                 QStringList{"." + QFileInfo(pair).fileName() + ".lock"});

        prompt.shown.clear();
        ScopedFileSizeLimit full(64);
        prompt.Then([&full](const MessageRequest&) {
            full.Lift();  // room again
            return Answer::Retry;
        });
        QCOMPARE(session->Calculate(Entry("01/23/98")).status, Status::Done);
        QCOMPARE(prompt.shown.size(), std::size_t(1));
        QCOMPARE(LoadDataFiles(pair.toStdString()).setup.EntryCount, 3);
    }

    // Quit: the question, then the pair, the settings and the backup; the backup holds
    // the same bytes as the pair, readable by its owner only.
    void quitSavesPairSettingsAndBackup() {
        OpenWindow({"01/09/98", "01/16/98"});
        QSignalSpy left(window.get(), &ui::RegisterWindow::leaving);
        prompt.Then(Answer::Yes);
        QVERIFY(window->QuitCommand());
        QCOMPARE(prompt.shown[0].text, std::string("Are you sure you wish to quit Quillary?"));
        QCOMPARE(prompt.shown[0].icon, Icon::Question);
        QCOMPARE(left.count(), 1);
        const QString backup = ui::Session::BackupDataFile();
        QVERIFY(backup.startsWith(home->Path("data")));
        QCOMPARE(ReadBytes(backup), ReadBytes(pair));
        QCOMPARE(ReadBytes(Register(backup)), ReadBytes(Register(pair)));
        QCOMPARE(QFileInfo(backup).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        const SettingsStore saved(DefaultSettingsPath());
        QCOMPARE(saved.Get("StartUp", "Directory"), pair.toStdString());
        QCOMPARE(saved.Get("StartUp", "Version"), std::string("1.5.18"));
        QCOMPARE(LoadDataFiles(pair.toStdString()).setup.RecordTag, std::string("1.5.18"));
    }

    // The close box: No keeps the window; a save that fails and is given up keeps the
    // window open and the program running.
    void closeBoxStaysOnNoAndOnGivenUpError() {
        OpenWindow({"01/09/98"});
        prompt.Then(Answer::No);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());

        prompt.shown.clear();
        const QByteArray before = ReadBytes(pair);
        prompt.Then(Answer::Yes);
        prompt.Then(Answer::Abort);
        bool closed = true;
        {
            ScopedFileSizeLimit full(64);
            closed = window->close();
        }
        QVERIFY(!closed);
        QVERIFY(window->isVisible());
        QCOMPARE(ReadBytes(pair), before);
        QVERIFY(!QFile::exists(ui::Session::BackupDataFile()));
        QCOMPARE(prompt.shown[1].title, std::string("Quillary 98: Disk Error!"));
        // Then whether to leave without the changes; not Yes, so the window stays.
        QVERIFY(prompt.Showed("Your latest changes could not be saved"));
    }

    // Leaving before the first set-up was saved asks first; No stays.
    void unsavedFirstSetupQuestion() {
        OpenWindow({});
        session->SetDataFilePath({});
        prompt.Then(Answer::Yes);
        prompt.Then(Answer::No);
        QVERIFY(!window->QuitCommand());
        QCOMPARE(prompt.shown[1].text, std::string("You haven't saved your first 'setup'! Do you still wish to exit?"));
        QCOMPARE(prompt.shown[1].title, std::string("Quillary 98:  Please Read This!"));
        QVERIFY(window->isVisible());
    }

    // With the sample open, Quit offers the wizard; Yes goes back to it and the settings
    // never name the sample.
    void sampleQuitReturnsToWizard() {
        OpenWindow({});
        MakePair(ui::Session::SampleWorkingFile(), {"01/09/98"});
        QVERIFY(session->OpenSampleFile());
        QCOMPARE(session->DataFilePath(), ui::Session::SampleWorkingFile());
        QVERIFY(!window->actions().open->isEnabled() && !window->actions().saveAs->isEnabled());
        bool wizard = false;
        navigation.showWizard = [&] { return wizard = true; };
        prompt.Then(Answer::Yes);
        QVERIFY(!window->QuitCommand());
        QCOMPARE(prompt.shown[0].text, std::string("Do you wish to return to the Set Up Wizard?"));
        QVERIFY(wizard);
        QVERIFY(session->DataFilePath().isEmpty());
        QCOMPARE(SettingsStore(DefaultSettingsPath()).Get("StartUp", "Directory"), std::string());
    }

    // The first choice of the sample copies the delivered pair into the user's data
    // folder, owner-only, and opens that copy; the delivered pair is never written.
    void sampleIsCopiedToDataFolder() {
        const QString delivered = ui::Session::DeliveredSampleFile();
        if (delivered.isEmpty()) QSKIP("the sample pair has not been built");
        const QByteArray original = ReadBytes(delivered);
        session = std::make_unique<ui::Session>(prompt, SettingsStore(DefaultSettingsPath()), files);
        QVERIFY(session->OpenSampleFile());
        const QString copy = ui::Session::SampleWorkingFile();
        QVERIFY(copy.startsWith(home->Path("data")));
        QCOMPARE(session->DataFilePath(), copy);
        QCOMPARE(ReadBytes(copy), original);
        QVERIFY(QFile::exists(Register(copy)));
        QCOMPARE(QFileInfo(copy).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QVERIFY(session->payroll().EntryCount() > 0);
        QVERIFY(session->SaveDataFiles());
        QCOMPARE(ReadBytes(delivered), original);
    }

    // New replaces the chosen pair by a blank one and opens it: an empty register and an
    // incomplete set-up.
    void newMakesBlankPair() {
        OpenWindow({"01/09/98"});
        const QString fresh = home->Path("fresh.qdf");
        MakePair(fresh, {"02/06/98"});
        files.saves = {fresh};
        session->NewDataFile(window.get());
        QVERIFY(!session->values().OpenCancelled);
        QCOMPARE(files.titles.last(), QStringLiteral("New File . . ."));
        QCOMPARE(session->DataFilePath(), fresh);
        QCOMPARE(session->payroll().EntryCount(), 0);
        QVERIFY(session->SetupIncomplete());
        QCOMPARE(LoadDataFiles(fresh.toStdString()).setup.EntryCount, 0);
    }

    // The overpayment question of the calculation opens the overpayment dialog; its
    // choice to reduce makes the payment equal the taxes.
    void eicOverpaymentDialogAnswersTheEngine() {
        pair = home->Path("eic.qdf");
        SetupRecord s = TexasSetup();
        s.WithholdFederal = false;
        s.AdvanceEic = true;
        s.EicSingleOrOneFiled = true;
        s.HourlyRate = Money::FromDollars(10);
        MakePair(pair, {}, s);
        ui::MessageBoxPrompt boxes;
        session = std::make_unique<ui::Session>(boxes, SettingsStore(), files);
        session->SetDataFilePath(pair);
        session->LoadDataFiles();
        bool dialogSeen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ui::EicOverpaymentDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialogSeen = true;
            QVERIFY(dialog->reduceOption->isChecked());
            dialog->okButton->click();
        });
        PaymentEntry e = Entry("01/09/98");
        e.regularHours = "10";  // gross 100.00: EIC 20.40 above 2 x 6.20 + 1.45
        QCOMPARE(session->Calculate(e).status, Status::Done);
        QVERIFY(dialogSeen);
        QCOMPARE(session->payroll().Grids().current.Cell(1, kColEic), std::string("13.85"));
    }

    // Every box's buttons carry access keys of their own letters, and Alt with the letter
    // answers (Alt+I is Ignore wherever Ignore is offered).
    void messageBoxButtonsHaveTheirOwnAccessKeys_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("Ignore") << int(Buttons::AbortRetryIgnore) << int(Qt::Key_I) << int(Answer::Ignore);
        QTest::newRow("Abort") << int(Buttons::AbortRetryIgnore) << int(Qt::Key_A) << int(Answer::Abort);
        QTest::newRow("Retry") << int(Buttons::AbortRetryIgnore) << int(Qt::Key_R) << int(Answer::Retry);
        QTest::newRow("Cancel of Retry") << int(Buttons::RetryCancel) << int(Qt::Key_C) << int(Answer::Cancel);
        QTest::newRow("Cancel of OK") << int(Buttons::OkCancel) << int(Qt::Key_C) << int(Answer::Cancel);
        QTest::newRow("OK") << int(Buttons::OkCancel) << int(Qt::Key_O) << int(Answer::Ok);
        QTest::newRow("No") << int(Buttons::YesNo) << int(Qt::Key_N) << int(Answer::No);
        QTest::newRow("Yes") << int(Buttons::YesNo) << int(Qt::Key_Y) << int(Answer::Yes);
        QTest::newRow("only OK") << int(Buttons::Ok) << int(Qt::Key_O) << int(Answer::Ok);
    }
    void messageBoxButtonsHaveTheirOwnAccessKeys() {
        QFETCH(int, buttons);
        QFETCH(int, key);
        QFETCH(int, answer);
        ui::MessageBoxPrompt boxes;
        QStringList letters;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            for (QAbstractButton* b : box->buttons()) {
                const qsizetype amp = b->text().indexOf(QLatin1Char('&'));
                letters << (amp < 0 ? QString() : b->text().mid(amp + 1, 1).toUpper());
            }
            // A key that answered nothing must not leave the test waiting.
            QTimer::singleShot(2000, box, [box] { box->done(-1); });
            box->activateWindow();
            if (QTest::qWaitForWindowActive(box)) QTest::keyClick(box, Qt::Key(key), Qt::AltModifier);
        });
        const Answer got = boxes.Show({"Disk is full.", "Quillary 98", Buttons(buttons), Icon::Exclamation, true});
        QCOMPARE(int(got), answer);
        QVERIFY(!letters.isEmpty());
        QVERIFY2(!letters.contains(QString()), qPrintable(letters.join(',')));
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    }
};

QTEST_MAIN(DataFileCommandsTest)
#include "data_file_commands_test.moc"
