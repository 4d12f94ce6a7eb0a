// What a user meets on a real desktop: no window stands in front of a dialog, every
// window keeps the title it is given, no message is a dead end, a damaged or incomplete
// pair is called what it is, unsaved data is marked, the user's folders keep their
// permissions, fixed dialogs cannot be maximised, and the user's texts stay plain.
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <functional>
#include <QtTest>

#include "app/startup.h"
#include "core/data_files.h"
#include "core/dates.h"
#include "core/error.h"
#include "dialogs_support/scripted.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/session/dialog_seams.h"
#include "ui/session/file_dialog_columns.h"
#include "ui/dialogs/eic_overpayment_dialog.h"
#include "ui/dialogs/license_dialog.h"
#include "ui/dialogs/print_quarter_dialog.h"
#include "ui/dialogs/file_search_dialog.h"
#include "ui/register/register_window.h"
#include "ui/dialogs/splash_screen.h"
#include "ui/dialogs/out_of_date_warning.h"
#include "ui/session/load_errors.h"
#include "ui/session/message_box_prompt.h"
#include "ui/session/session.h"
#include "ui/setup/setup_window.h"
#include "ui/support/desktop_fixture.h"
#include "ui/wizard/setup_wizard.h"

using namespace quillary;
using namespace quillary::test;
using quillary::dialogs_test::OnNextModal;

namespace {

// A posting the Texas pair accepts.
PaymentEntry Week(const std::string& date) { return {date, "40", "0", "", "101", false}; }

void Damage(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a data file");
}

bool NoMinMaxButtons(const QWidget* w) {
    const Qt::WindowFlags f = w->windowFlags();
    return (f & Qt::CustomizeWindowHint) && !(f & Qt::WindowMinimizeButtonHint) &&
           !(f & Qt::WindowMaximizeButtonHint);
}

// Acts on the next message box once it is up (polling, as it blocks in exec()).
void OnNextMessageBox(const QString& text, std::function<void(QMessageBox*)> act, int triesLeft = 500) {
    QTimer::singleShot(10, [text, act = std::move(act), triesLeft]() mutable {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (box && box->isVisible() && box->text() == text) {
                act(box);
                return;
            }
        }
        if (triesLeft > 0) OnNextMessageBox(text, std::move(act), triesLeft - 1);
    });
}

}  // namespace

class RealDesktopTest : public QObject, protected RegisterWindowHarness {
    Q_OBJECT

private slots:
    void init() {
        ResetHarness();
        qputenv("QUILLARY_TODAY", "1998-06-15");
    }
    void cleanup() { CloseWindow(); }

    // The splash is an ordinary window and goes as soon as any dialog opens; the start-up
    // hides it before its own dialogs.
    void splashNeverCoversADialog() {
        ui::SplashScreen splash;
        QVERIFY(!(splash.windowFlags() & Qt::WindowStaysOnTopHint));
        splash.ShowFor(1);
        QVERIFY(splash.isVisible());
        QDialog dialog;
        dialog.show();
        QVERIFY(!splash.isVisible());

        qputenv("QUILLARY_TODAY", "1999-01-04");
        const QString file = home->Path("pay.qdf");
        MakePair(file, {"01/09/98"});
        home->WriteSettings("[StartUp]\nDirectory=" + file + "\nLicense=False\n");
        app::Program program(prompt, files, SettingsStore(DefaultSettingsPath()));
        QWidget* shown = nullptr;
        program.dialogs.splash = [&shown]() {
            auto w = std::make_unique<QWidget>();
            w->show();
            shown = w.get();
            return w;
        };
        QStringList visibleAt;
        program.dialogs.outOfDateWarning = [&](QWidget* parent) {
            visibleAt << QString("warning:%1:%2").arg(shown->isVisible()).arg(parent != nullptr);
        };
        program.navigation().disclaimer = [&](QWidget* parent) {
            visibleAt << QString("disclaimer:%1:%2").arg(shown->isVisible()).arg(parent != nullptr);
            return true;
        };
        QVERIFY(!program.Start().has_value());
        QCOMPARE(visibleAt, QStringList({"warning:0:0", "disclaimer:0:0"}));
    }

    // No application display name: Qt would append it to every title.
    void titlesAreNotSuffixed() {
        const QString before = QCoreApplication::applicationName();
        app::SetApplicationNames();
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Quillary"));
        // A display name that was never set follows the application name.
        QCoreApplication::setApplicationName(QStringLiteral("probe"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
        QCoreApplication::setApplicationName(before);
        OpenWindow({"01/09/98"});
        QCOMPARE(window->windowTitle(), "Quillary 98: " + pair);
    }

    // A box shows the title it is given, and a fixed box offers no minimise or maximise.
    void messageBoxTitleAndFlags() {
        ui::MessageBoxPrompt boxes;
        QString title;
        bool fixed = false;
        OnNextMessageBox("Disk Failure!", [&](QMessageBox* box) {
            title = box->windowTitle();
            fixed = NoMinMaxButtons(box) && box->minimumSize() == box->maximumSize();
            box->reject();
        });
        boxes.Show({"Disk Failure!", "Quillary 98: Disk Error!", Buttons::Ok, Icon::Exclamation, true});
        QCOMPARE(title, QStringLiteral("Quillary 98: Disk Error!"));
        QVERIFY(fixed);
    }

    // Quitting while the settings file cannot be written: the box names the file and why;
    // Retry tries again, Ignore goes on leaving (the pair is saved), Abort stays.
    void quitWithSettingsThatCannotBeWritten_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("decision");
        QTest::addColumn<int>("boxes");
        const int ignore = int(Answer::Ignore), retry = int(Answer::Retry), abort = int(Answer::Abort);
        QTest::newRow("Ignore") << QList<int>{ignore} << int(Status::Done) << 1;
        QTest::newRow("Abort") << QList<int>{abort} << int(Status::Failed) << 1;
        QTest::newRow("Retry, Ignore") << QList<int>{retry, ignore} << int(Status::Done) << 2;
    }
    void quitWithSettingsThatCannotBeWritten() {
        QFETCH(QList<int>, answers);
        QFETCH(int, decision);
        QFETCH(int, boxes);
        MakePair(pair, {"01/09/98"});
        // A file where the settings folder should be: no user, root or not, can write there.
        const QString blocker = home->Path("blocked");
        QFile(blocker).open(QIODevice::WriteOnly);
        const QString settingsFile = blocker + "/Quillary.ini";
        ui::Session s(prompt, SettingsStore(settingsFile.toStdString()), files);
        s.SetDataFilePath(pair);
        s.LoadDataFiles();
        for (int a : answers) prompt.Then(Answer(a));
        QCOMPARE(int(s.SaveAndExit().status), decision);
        QCOMPARE(int(prompt.shown.size()), boxes);
        const MessageRequest& box = prompt.shown.front();
        QVERIFY2(QString::fromStdString(box.text).contains(settingsFile), box.text.c_str());
        QVERIFY(!QString::fromStdString(box.text).contains("Disk is full"));
        QCOMPARE(box.buttons, Buttons::AbortRetryIgnore);
        QCOMPARE(LoadDataFiles(pair.toStdString()).setup.EntryCount, 1);
    }

    // A damaged file at start-up is called damaged, by name; the dialog offers the backup,
    // another file or Exit, never New.
    void damagedFileAtStartUp() {
        MakePair(pair, {"01/09/98"});
        Damage(pair);
        const QByteArray before = ReadBytes(pair);
        home->WriteSettings("[StartUp]\nDirectory=" + pair + "\nLicense=True\n");
        app::Program program(prompt, files, SettingsStore(DefaultSettingsPath()));
        program.dialogs.splash = nullptr;
        QString problem;
        program.dialogs.damagedFile = [&](const QString& p) {
            problem = p;
            program.session().RequestEnd();
        };
        bool searched = false;
        program.session().SetMissingFileSearch([&] { searched = true; });
        QVERIFY(program.Start().has_value());
        QVERIFY2(problem.startsWith("is damaged and cannot be read"), qPrintable(problem));
        QVERIFY(!searched);
        QVERIFY(prompt.shown.empty());  // no "Try Again!" that would read the same file again
        QCOMPARE(ReadBytes(pair), before);

        FileSearchShowsDamage(problem, true);
        FileSearchShowsDamage(problem, false);
    }

    // Backup offers the last exit's copy by its file and date, says when the file was
    // saved since, puts the copy in the damaged file's place, and keeps the damaged files
    // beside it without touching any copy kept before.
    void backupReplacesTheDamagedPair() {
        MakePair(pair, {"01/09/98"});
        ui::Session s(prompt, SettingsStore(DefaultSettingsPath()), files);
        s.SetDataFilePath(pair);
        s.LoadDataFiles();
        s.WriteBackupFiles();
        QTest::qWait(20);
        QVERIFY(s.SaveDataFiles());  // saved again after the backup was written
        Damage(pair);
        QFile earlier(pair + ".damaged");
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier damaged copy") > 0);
        earlier.close();
        QString offer;
        OnNextModal([&offer](QWidget* dialog) {
            auto* search = qobject_cast<ui::FileSearchDialog*>(dialog);
            QVERIFY(search && search->cmdBackup->isVisible());
            offer = search->lblMessage->accessibleName();
            search->cmdBackup->click();
        });
        ui::ShowDamagedFileDialog(s, "is damaged and cannot be read (test).");
        const QString date = QString::fromStdString(FormatDateShort(Today()));
        QVERIFY2(offer.contains("restore the backup copy of '" + QFileInfo(pair).canonicalFilePath() + "' saved on " +
                                date + ", which is older than the last save of this file"),
                 qPrintable(offer));
        QVERIFY(!s.values().EndRequested);
        QCOMPARE(s.DataFilePath(), pair);
        QCOMPARE(LoadDataFiles(pair.toStdString()).setup.EntryCount, 1);
        QCOMPARE(ReadBytes(pair + ".damaged"), QByteArray("an earlier damaged copy"));
        QCOMPARE(ReadBytes(pair + ".damaged-2"), QByteArray("not a data file"));
        QVERIFY(QFileInfo::exists(home->Path("pay.qrf.damaged-2")));
        QVERIFY2(prompt.Texts().last().contains(pair + ".damaged-2"), qPrintable(prompt.Texts().last()));
    }

    // A data file without its register file: the message names the register file, and
    // Retry reads again once it is back.
    void missingRegisterFileIsNamed() {
        MakePair(pair, {"01/09/98"});
        const QString reg = home->Path("pay.qrf");
        QVERIFY(QFile::rename(reg, reg + ".away"));
        try {
            LoadDataFiles(pair.toStdString());
            QFAIL("the load should fail");
        } catch (const QuillaryError& e) {
            QCOMPARE(e.Number(), int(kErrRegisterFileMissing));
        }
        ui::Session s(prompt, SettingsStore(DefaultSettingsPath()), files);
        prompt.Then([&](const MessageRequest&) {
            QFile::rename(reg + ".away", reg);
            return Answer::Retry;
        });
        QVERIFY(ui::RunReportingErrors(prompt, [&] { s.OpenChosenDataFile(pair); }).Done());
        QCOMPARE(prompt.shown.size(), std::size_t(1));
        QVERIFY2(QString::fromStdString(prompt.shown[0].text).contains("'" + reg + "' is missing"),
                 prompt.shown[0].text.c_str());
        QVERIFY(!QString::fromStdString(prompt.shown[0].text).contains("unrecognized"));
        QCOMPARE(s.payroll().EntryCount(), 1);
    }

    // Find in the moved-file dialog on a file Quillary does not recognize: Retry opens the
    // file dialog again, and the next file chosen is the one opened.
    void retryAfterAnUnreadableFileChoosesAgain() {
        const QString bad = home->Path("bad.qdf");
        MakePair(bad, {"01/09/98"});
        Damage(bad);
        const QString good = home->Path("good.qdf");
        MakePair(good, {"01/09/98", "01/16/98"});
        ui::Session s(prompt, SettingsStore(DefaultSettingsPath()), files);
        s.SetDataFilePath(home->Path("gone.qdf"));
        files.opens = {bad, good};
        prompt.Then(Answer::Retry);
        OnNextModal([](QWidget* dialog) { qobject_cast<ui::FileSearchDialog*>(dialog)->cmdFind->click(); });
        ui::ShowFileSearchDialog(s);
        QCOMPARE(files.titles.size(), 2);
        QVERIFY(prompt.Showed("Quillary does not recognize this file."));
        QCOMPARE(s.DataFilePath(), good);
        QCOMPARE(s.payroll().EntryCount(), 2);
    }

    // A save given up: the caption and the status line say so until a save succeeds; at
    // Quit the user is asked whether to leave without the changes.
    void unsavedStateIsMarkedAndAskedAtQuit() {
        OpenWindow({"01/09/98"});
        const QString reg = home->Path("pay.qrf");
        // A folder in the register file's place makes every save fail.
        QVERIFY(QFile::rename(reg, reg + ".away"));
        QVERIFY(QDir().mkdir(reg));
        prompt.Then(Answer::Abort);
        QCOMPARE(session->Calculate(Week("01/16/98")).status, Status::NotSaved);
        QVERIFY(session->HasUnsavedChanges());
        QCOMPARE(window->windowTitle(), "Quillary 98: " + pair + " (not saved)");
        QVERIFY(window->statusBar()->isVisible());
        auto* line = window->findChild<QLabel*>("unsavedStateLabel");
        QVERIFY(line && line->text().contains(pair) && line->textFormat() == Qt::PlainText);

        // Quit: the save fails again; Abort, then No stays; Abort, then Yes leaves.
        prompt.Then(Answer::Abort);
        prompt.Then(Answer::No);
        QCOMPARE(session->SaveAndExit().status, Status::Refused);
        QVERIFY(prompt.Showed("Your latest changes could not be saved in '" + pair + "'."));
        prompt.Then(Answer::Abort);
        prompt.Then(Answer::Yes);
        QCOMPARE(session->SaveAndExit().status, Status::NotSaved);

        // The next save that succeeds clears the mark.
        QVERIFY(QDir().rmdir(reg));
        QVERIFY(QFile::rename(reg + ".away", reg));
        QCOMPARE(session->Calculate(Week("01/23/98")).status, Status::Done);
        QVERIFY(!session->HasUnsavedChanges());
        QCOMPARE(window->windowTitle(), "Quillary 98: " + pair);
        QVERIFY(!window->statusBar()->isVisible());
    }

    // Folders: one the program makes is its owner's only; one the user has keeps its
    // permissions.
    void onlyFoldersItMakesBecomeOwnerOnly() {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const auto userOwn = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                             QFileDevice::ReadGroup | QFileDevice::ExeGroup;
        QVERIFY(QDir().mkpath(data));
        QVERIFY(QFile::setPermissions(data, userOwn));
        // The owner's, group's and others' bits (not the bits of whoever runs the test).
        const auto bits = [](QFileDevice::Permissions p) { return p.toInt() & 0x7077; };
        QCOMPARE(ui::Session::DataFolder(), data);
        QCOMPARE(bits(QFile::permissions(data)), bits(userOwn));
        QVERIFY(QDir(data).removeRecursively());
        ui::Session::DataFolder();
        QCOMPARE(bits(QFile::permissions(data)),
                 bits(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    // The out-of-date warning is fixed: no minimise or maximise, one size.
    void fixedDialogsOfferNoMinimiseOrMaximise() {
        ui::OutOfDateWarning warning(1999);
        QVERIFY(NoMinMaxButtons(&warning));
        QCOMPARE(warning.minimumSize(), warning.maximumSize());
        ui::Session s(prompt, SettingsStore(DefaultSettingsPath()), files);
        ui::SetupWizard wizard(s, {});
        QVERIFY(NoMinMaxButtons(&wizard));
        QCOMPARE(wizard.minimumSize(), wizard.maximumSize());
    }

    // A hostile employee name and folder name: every label of every window that shows
    // them shows them as plain text, and so does a message box.
    void hostileTextsStayPlain() {
        const QString folder = home->Path("<b>bold</b>");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + "/pay.qdf";
        const QString name = QStringLiteral("<h1>Robin</h1>");
        MakePair(file, {"01/09/98"}, TexasSetup(name.toStdString()));
        home->WriteSettings("[StartUp]\nDirectory=" + file + "\nLicense=True\n");
        app::Program program(prompt, files, SettingsStore(DefaultSettingsPath()));
        program.dialogs.splash = nullptr;
        QVERIFY(!program.Start().has_value());
        QVERIFY(program.registers()->isVisible());
        program.registers()->actions().updateRegisters->trigger();
        QVERIFY(program.navigation().showSetUp());
        ui::SetupWizard wizard(program.session(), {});
        wizard.show();
        ui::FileSearchDialog search(file, files, prompt);
        search.show();
        QStringList rich;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            for (QLabel* label : top->findChildren<QLabel*>()) {
                const QString text = label->text();
                if (!text.contains(name) && !text.contains("<b>bold</b>")) continue;
                if (label->textFormat() != Qt::PlainText) rich << top->objectName() + "/" + label->objectName() + ": " + text;
            }
        }
        QVERIFY2(rich.isEmpty(), qPrintable(rich.join('\n')));

        ui::MessageBoxPrompt boxes;
        Qt::TextFormat format = Qt::AutoText;
        const QString exists = "'" + file + "' already exists.";
        OnNextMessageBox(exists, [&](QMessageBox* box) {
            format = box->textFormat();
            box->reject();
        });
        boxes.Show({exists.toStdString(), "Quillary 98", Buttons::Ok, Icon::None, true});
        QCOMPARE(format, Qt::PlainText);
    }

    // The set-up window shows the whole state panel without scrolling: New York's filing
    // status frame and California's second form box included.
    void statePanelsShowWithoutScrolling_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("New York") << "New York";
        QTest::newRow("California") << "California";
    }
    void statePanelsShowWithoutScrolling() {
        QFETCH(QString, state);
        SetupRecord setup = TexasSetup();
        setup.StateName = state.toStdString();
        MakePair(pair, {"01/09/98"}, setup);
        home->WriteSettings("[StartUp]\nDirectory=" + pair + "\nLicense=True\n");
        app::Program program(prompt, files, SettingsStore(DefaultSettingsPath()));
        program.dialogs.splash = nullptr;
        QVERIFY(!program.Start().has_value());
        QVERIFY(program.navigation().showSetUp());
        ui::SetupWindow* setUp = program.setUp();
        QVERIFY(QTest::qWaitForWindowExposed(setUp));
        setUp->Tabs()->setCurrentIndex(ui::kTabStateOptions);
        auto* scroll = qobject_cast<QScrollArea*>(setUp->Tabs()->currentWidget());
        QVERIFY(scroll);
        // On a screen too small for the whole panel the window takes the screen's height
        // and the panel scrolls.
        const int room = setUp->screen()->availableGeometry().height();
        QTRY_VERIFY2(scroll->verticalScrollBar()->maximum() == 0 || setUp->frameGeometry().height() >= room - 2,
                     qPrintable(QString("%1 to scroll, window %2 of %3")
                                    .arg(scroll->verticalScrollBar()->maximum())
                                    .arg(setUp->frameGeometry().height())
                                    .arg(room)));
    }

    // No text is cut off in any window, at the scale the test runs at (ctest runs this at
    // 100% and, again, at QT_SCALE_FACTOR=2).
    void noTextIsCutOff() {
        const QString file = home->Path("a folder with a rather long name/and another one below it/household.qdf");
        QDir().mkpath(QFileInfo(file).path());
        MakePair(file, {"01/09/98"});
        home->WriteSettings("[StartUp]\nDirectory=" + file + "\nLicense=True\n");
        app::Program program(prompt, files, SettingsStore(DefaultSettingsPath()));
        program.dialogs.splash = nullptr;
        QVERIFY(!program.Start().has_value());
        program.registers()->actions().updateRegisters->trigger();
        QVERIFY(program.navigation().showSetUp());
        ui::OutOfDateWarning warning(1999);
        ui::LicenseDialog license(program.session().settings(), false);
        ui::FileSearchDialog moved(file, files, prompt);
        ui::FileSearchDialog damaged(file, files, prompt);
        damaged.ShowAsDamaged("is damaged and cannot be read (the data file holds a negative entry count).", true);
        ui::EicOverpaymentDialog overpay;
        ui::AboutDialog about;
        ui::PrintQuarterDialog quarter(prompt);
        ui::SetupWizard wizard(program.session(), {});
        for (QWidget* w : std::initializer_list<QWidget*>{&warning, &license, &moved, &damaged, &overpay, &about,
                                                          &quarter, &wizard}) {
            w->show();
        }
        QStringList cut;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            QVERIFY(QTest::qWaitForWindowExposed(top));
            cut << CutOffTexts(top);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    // The file dialog's columns show their texts whole.
    void fileDialogColumnsAreWhole() {
        MakePair(pair, {"01/09/98"});
        QFileDialog dialog(nullptr, "Open. . . .", home->Path(""), "Quillary Data Files (*.qdf)");
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        ui::FitFileDialogColumns(dialog);
        dialog.show();
        auto* tree = dialog.findChild<QTreeView*>("treeView");
        QVERIFY(tree);
        QTRY_VERIFY(tree->model()->rowCount(tree->rootIndex()) > 0);
        QTest::qWait(50);
        QAbstractItemModel* model = tree->model();
        for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
            for (int column = 1; column < tree->header()->count(); ++column) {
                const QString text = model->index(row, column, tree->rootIndex()).data().toString();
                const int need = tree->fontMetrics().horizontalAdvance(text);
                QVERIFY2(tree->header()->sectionSize(column) >= need,
                         qPrintable(QString("'%1': %2 < %3").arg(text).arg(tree->header()->sectionSize(column)).arg(need)));
            }
        }
    }

    // Last: leaving ends the program's event loop, and no later test could open a modal
    // window. Quitting ("Save and Exit") stores the register window's settings ("Wage Grids",
    // "Cash Option"), from the register window and from the set-up window alike.
    void quitStoresTheWindowSettings_data() {
        QTest::addColumn<bool>("fromSetUp");
        QTest::newRow("register window") << false;
        QTest::newRow("set-up window") << true;
    }
    void quitStoresTheWindowSettings() {
        QFETCH(bool, fromSetUp);
        MakePair(pair, {"01/09/98"});
        home->WriteSettings("[StartUp]\nDirectory=" + pair + "\nLicense=True\nWage Grids=False\nCash Option=False\n");
        app::Program program(prompt, files, SettingsStore(DefaultSettingsPath()));
        program.dialogs.splash = nullptr;
        QVERIFY(!program.Start().has_value());
        ui::RegisterWindow* registers = program.registers();
        QVERIFY(registers && registers->isVisible());
        registers->actions().showYtd->trigger();
        registers->payInCashOption()->click();
        prompt.Then(Answer::Yes);  // quit? yes
        if (fromSetUp) {
            registers->actions().showSetUp->trigger();
            QVERIFY(program.setUp() && program.setUp()->isVisible());
            program.setUp()->FileQuit();
        } else {
            registers->actions().quit->trigger();
        }
        QVERIFY(prompt.Showed(ui::kQuitQuestion));
        SettingsStore stored(DefaultSettingsPath());
        QCOMPARE(QString::fromStdString(stored.Get("Startup", "Wage Grids")), QStringLiteral("True"));
        QCOMPARE(QString::fromStdString(stored.Get("Startup", "Cash Option")), QStringLiteral("True"));
    }

private:
    // The labels and buttons of a window whose text needs more room than they have.
    static QStringList CutOffTexts(QWidget* top) {
        QStringList out;
        const QString where = top->metaObject()->className();
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(top) || w->width() <= 0) continue;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                if (label->text().isEmpty()) continue;
                const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                                    : label->sizeHint().width() <= label->width() &&
                                                          label->sizeHint().height() <= label->height();
                if (!fits) out << QString("%1 label '%2'").arg(where, label->text().left(60));
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                if (button->text().isEmpty()) continue;
                QString text = button->text();
                text.remove(QLatin1Char('&'));
                int need = button->fontMetrics().horizontalAdvance(text);
                if (!qobject_cast<QPushButton*>(button)) need = button->sizeHint().width() - 2;
                if (need > button->width()) out << QString("%1 button '%2'").arg(where, text);
            }
        }
        return out;
    }

    void FileSearchShowsDamage(const QString& problem, bool withBackup) {
        ui::FileSearchDialog dialog(pair, files, prompt);
        dialog.ShowAsDamaged(problem, withBackup);
        dialog.show();
        const QString text = dialog.lblMessage->accessibleName();
        QVERIFY(text.contains("'" + pair + "' is damaged"));
        QVERIFY(!text.contains("moved or deleted"));
        QVERIFY(!dialog.cmdNew->isVisible());
        QCOMPARE(dialog.cmdBackup->isVisible(), withBackup);
        QCOMPARE(text.contains("'Backup'"), withBackup);
        QVERIFY(dialog.height() >= dialog.layout()->totalHeightForWidth(dialog.width()));
    }
};

QTEST_MAIN(RealDesktopTest)
#include "real_desktop_test.moc"
