// The start-up dialogs, the overpayment dialog, the splash window and the icons, driven
// offscreen: what they show, what they answer, and what they keep in the settings.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "dialogs_support/scripted.h"
#include "settings/settings_store.h"
#include "settings/startup_settings.h"
#include "ui/dialogs/eic_overpayment_dialog.h"
#include "ui/dialogs/license_dialog.h"
#include "ui/dialogs/splash_screen.h"
#include "ui/dialogs/out_of_date_warning.h"
#include "ui/widgets/screen_units.h"
#include "ui/widgets/toolbar_icon.h"
#include "withholding/calc_context.h"
#include "withholding/federal.h"

using namespace quillary;
using namespace quillary::ui;
using quillary::dialogs_test::OnNextModal;

namespace {

// The file lives inside the test's temporary folder, which QTemporaryDir removes when it goes out
// of scope, so the QTemporaryDir has to be declared before any store or dialog that uses the path.
std::filesystem::path SettingsFile(const QTemporaryDir& dir) {
    return std::filesystem::path(dir.path().toStdString()) / "Quillary.ini";
}

// Saves through a store of its own that is gone on return, so the value is on disk, not just in
// memory, before the store under test is opened on the same file.
void WriteLicense(const std::filesystem::path& file, const char* value) {
    SettingsStore store(file);
    store.Set("StartUp", "License", value);
    store.Save();
}

// Every control a screen reader can land on has a name, without access-key marks.
void ExpectAccessibleNames(QWidget* window) {
    // QVERIFY in a helper returns from the helper alone: a missing name is recorded as a failure
    // of the running test, but the calling test carries on with its next line.
    QVERIFY(!window->accessibleName().isEmpty());
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The casts match base classes, so check boxes, radio buttons and push buttons all count
        // as QAbstractButton. Plain containers and other helper widgets are skipped, since they
        // need no name of their own.
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QGroupBox*>(w);
        if (!control) continue;
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->metaObject()->className()));
        // In a button's text an ampersand marks the access key. An accessible name copied straight
        // from the text would carry that mark into what a screen reader says.
        if (qobject_cast<QAbstractButton*>(w)) QVERIFY(!w->accessibleName().contains(QLatin1Char('&')));
    }
}

// The advance EIC question answered by the real dialog, as the program wires it.
class DialogPrompt : public Prompt {
public:
    Answer Show(const MessageRequest&) override { return Answer::Ok; }
    // Blocks until the dialog is answered, so a test has to queue its OnNextModal handler before
    // it starts the calculation that asks. An empty result means the dialog was left without Ok.
    std::optional<bool> AskEicOverpayment() override { return EicOverpaymentDialog::Ask(nullptr); }
};

}  // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the table for
// the test it is named after. The tests make their own stores and dialogs, so none relies on what
// another left behind.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void licenseStartsCheckedOnlyWhenStoredTrueAndNotFirstRun_data();
    void licenseStartsCheckedOnlyWhenStoredTrueAndNotFirstRun();
    void licenseAgreeKeepsTheChoiceInTheSettingsFile_data();
    void licenseAgreeKeepsTheChoiceInTheSettingsFile();
    void licenseDeclineWritesNothing();
    void licenseHasNoWayOutButItsButtons();
    void licenseAgreeGoesOnWhenTheSettingsCannotBeWritten();
    void licenseFromTheHelpMenuGoesAwayWhenAgreed();
    void warningNamesTheYearAndCloses();
    void eicDialogReturnsTheChoice();
    void eicChoiceReachesTheCalculation();
    void questionsShowTheNormalPointerOverTheBusyOne();
    void splashShowsForItsTimeWhileHandlingEvents();
    void splashTimeComesFromTheEnvironment_data();
    void splashTimeComesFromTheEnvironment();
    void everyToolbarNameHasAnIcon();
    void windowsHaveTheirSizesAndAccessibleNames();
};

// The two expected answers are not opposites. Only a first run or a stored False brings the dialog
// up at start-up; with no key, or a value that is neither True nor False, the box starts clear and
// yet the dialog is not shown.
void DialogsTest::licenseStartsCheckedOnlyWhenStoredTrueAndNotFirstRun_data() {
    QTest::addColumn<QString>("stored");  // empty: no "License" key
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("shownAtStartup");
    QTest::newRow("first run, nothing stored") << "" << true << false << true;
    QTest::newRow("first run, stored True") << "True" << true << false << true;
    QTest::newRow("stored True") << "True" << false << true << false;
    QTest::newRow("stored true, any case") << "TRUE" << false << true << false;
    QTest::newRow("stored False") << "False" << false << false << true;
    QTest::newRow("nothing stored") << "" << false << false << false;
    QTest::newRow("unreadable") << "maybe" << false << false << false;
}

void DialogsTest::licenseStartsCheckedOnlyWhenStoredTrueAndNotFirstRun() {
    QFETCH(QString, stored);
    QFETCH(bool, firstRun);
    QFETCH(bool, checked);
    QFETCH(bool, shownAtStartup);
    SettingsStore store;
    // An empty cell leaves the key out altogether instead of storing an empty value. The section
    // is spelled "Startup" here and "StartUp" in other tests, and the dialog has to find the key
    // under both spellings.
    if (!stored.isEmpty()) store.Set("Startup", "License", stored.toStdString());
    LicenseDialog license(store, firstRun);
    QCOMPARE(license.dontShowAgainCheck->isChecked(), checked);
    QCOMPARE(LicenseDialog::ShouldShowAtStartup(store, firstRun), shownAtStartup);
}

void DialogsTest::licenseAgreeKeepsTheChoiceInTheSettingsFile_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("after");
    QTest::newRow("checks the box") << "False" << true << "True";
    QTest::newRow("clears the box from the Help menu") << "True" << false << "False";
    // Agreeing with the box untouched still writes False. That differs from having no key: by the
    // table of the start-up test, a stored False shows the dialog at the next start, while a
    // missing key does not.
    QTest::newRow("leaves it clear") << "" << false << "False";
}

void DialogsTest::licenseAgreeKeepsTheChoiceInTheSettingsFile() {
    QFETCH(QString, before);
    QFETCH(bool, check);
    QFETCH(QString, after);
    QTemporaryDir dir;
    const auto file = SettingsFile(dir);
    // Has to come before the store below is made, so that the dialog starts from the value in the
    // file. An empty cell means there is no file at all.
    if (!before.isEmpty()) WriteLicense(file, before.toUtf8().constData());
    SettingsStore store(file);
    // Set in memory and not saved here. Finding it in the reread file at the end proves that
    // agreeing saves the whole store and not just the licence key.
    store.Set("StartUp", "Directory", "/home/pat/nanny.qdf");
    LicenseDialog license(store, false);
    license.show();
    // A click flips the box, so it is sent only when the box is not yet as the row wants it. The
    // row that starts from True is clicked to clear it; the row with nothing stored already starts
    // clear and is left alone.
    if (license.dontShowAgainCheck->isChecked() != check) QTest::mouseClick(license.dontShowAgainCheck, Qt::LeftButton);
    QTest::mouseClick(license.agreeButton, Qt::LeftButton);
    QCOMPARE(license.result(), int(QDialog::Accepted));
    QVERIFY(!license.isVisible());

    // A second store on the same path sees what reached the disk; asking the first one would only
    // show what it holds in memory.
    const SettingsStore reread(file);
    QCOMPARE(QString::fromStdString(reread.Get("Startup", "License")), after);
    QCOMPARE(ReadLicenseAccepted(reread), std::optional<bool>(check));
    QCOMPARE(reread.Get("StartUp", "Directory"), std::string("/home/pat/nanny.qdf"));
}

void DialogsTest::licenseDeclineWritesNothing() {
    QTemporaryDir dir;
    const auto file = SettingsFile(dir);
    WriteLicense(file, "False");
    SettingsStore store(file);
    LicenseDialog license(store, false);
    // The spy has to be connected before the click, because it counts only signals sent after it
    // was made.
    QSignalSpy declined(&license, &LicenseDialog::declined);
    license.show();
    // The box starts clear from the stored False, so this click ticks it. If declining saved the
    // choice, the file would then say True and the last comparison would fail.
    QTest::mouseClick(license.dontShowAgainCheck, Qt::LeftButton);
    QTest::mouseClick(license.declineButton, Qt::LeftButton);
    QCOMPARE(declined.count(), 1);
    QCOMPARE(license.result(), int(QDialog::Rejected));
    QCOMPARE(SettingsStore(file).Get("StartUp", "License"), std::string("False"));
}

void DialogsTest::licenseHasNoWayOutButItsButtons() {
    SettingsStore store;
    LicenseDialog license(store, true);
    QVERIFY(!(license.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(license.windowFlags() & Qt::WindowSystemMenuHint));
    // Shown with show() and not exec(), so the test keeps control while the dialog is modal.
    license.setModal(true);  // as the start-up gate shows it
    license.show();
    // A plain QDialog is rejected by Escape and hidden by close(). Both have to leave this one
    // standing, or the user could get past the agreement without answering it.
    QTest::keyClick(&license, Qt::Key_Escape);
    QVERIFY(license.isVisible());
    license.close();
    QVERIFY(license.isVisible());
    QTest::keyClick(&license, Qt::Key_Return);  // no default button: Enter agrees to nothing
    QVERIFY(license.isVisible());
    QVERIFY(license.agreementText->isReadOnly());
    QVERIFY(license.agreementText->toPlainText().contains(QLatin1String("1998")));
    QVERIFY(license.agreementText->toPlainText().contains(QLatin1String("no warranty"), Qt::CaseInsensitive) ||
            license.agreementText->toPlainText().contains(QLatin1String("without any warranty")));
}

void DialogsTest::licenseAgreeGoesOnWhenTheSettingsCannotBeWritten() {
    QTemporaryDir dir;
    const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "Quillary";
    std::filesystem::create_directory(folder);
    // The store is made while its folder still exists and is empty, which is what lets the remove
    // below succeed: it does not delete a folder with files in it. Putting a file in the folder's
    // place makes the write fail even for a user whom file permissions would not stop.
    SettingsStore store(folder / "Quillary.ini");
    std::filesystem::remove(folder);  // the settings folder is now a file: the write fails
    std::ofstream(folder) << "x";
    LicenseDialog license(store, false);
    license.show();
    QTest::mouseClick(license.dontShowAgainCheck, Qt::LeftButton);
    QTest::mouseClick(license.agreeButton, Qt::LeftButton);
    // A failed save must not keep the user out: the dialog is accepted as usual, and the ticked
    // box is kept in the store's memory.
    QCOMPARE(license.result(), int(QDialog::Accepted));
    QCOMPARE(ReadLicenseAccepted(store), std::optional<bool>(true));  // held for this run
}

void DialogsTest::licenseFromTheHelpMenuGoesAwayWhenAgreed() {
    SettingsStore store;
    store.Set("StartUp", "License", "True");
    // QPointer turns null when the dialog is destroyed, which is how the test can see that it
    // deleted itself without touching freed memory.
    QPointer<LicenseDialog> license = LicenseDialog::ShowModeless(store, nullptr);
    QVERIFY(license->isVisible());
    QVERIFY(!license->isModal());
    QVERIFY(license->dontShowAgainCheck->isChecked());
    QTest::mouseClick(license->dontShowAgainCheck, Qt::LeftButton);
    QTest::mouseClick(license->agreeButton, Qt::LeftButton);
    // The dialog is deleted through a posted event, and no event loop is running here to deliver
    // it. Without this call the pointer would still be set on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(license.isNull());
    QCOMPARE(store.Get("StartUp", "License"), std::string("False"));

    // Closed without an answer (or by the program closing its windows): nothing written.
    license = LicenseDialog::ShowModeless(store, nullptr);
    // The box starts clear now, because the first half stored False. Ticking it makes a wrong
    // write visible: the store would say True after the close.
    QTest::mouseClick(license->dontShowAgainCheck, Qt::LeftButton);
    // close() succeeds on the modeless dialog, where the modal one in
    // licenseHasNoWayOutButItsButtons refuses it.
    QVERIFY(license->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(license.isNull());
    QCOMPARE(store.Get("StartUp", "License"), std::string("False"));
}

void DialogsTest::warningNamesTheYearAndCloses() {
    // An earlier year counts as out of date just as a later one does; 1998 itself does not.
    QVERIFY(OutOfDateWarning::IsOutOfDate(1997));
    QVERIFY(!OutOfDateWarning::IsOutOfDate(1998));
    QVERIFY(OutOfDateWarning::IsOutOfDate(2001));

    OutOfDateWarning warning(2001);
    QCOMPARE(warning.windowTitle(), QStringLiteral("Quillary 98"));
    QCOMPARE(warning.yearLabel->text(), QStringLiteral("It Is 2001!"));
    QCOMPARE(warning.versionLabel->text(), QStringLiteral("v. 1.5.18"));
    QCOMPARE(warning.warningLabel->text(),
             QStringLiteral("Your version of Quillary is no longer current.  Federal and State Tax laws may have "
                            "changed.  Calculations made by Quillary may be in error.  Don't risk potential "
                            "penalties, contact Corvane Software Corporation to obtain the current version of "
                            "Quillary."));
    QVERIFY(warning.okButton->isDefault());
    warning.show();
    QTest::keyClick(&warning, Qt::Key_Escape);
    QVERIFY(!warning.isVisible());

    // A fresh dialog, so that the accepted result can only come from Return pressing the default
    // button and not from the Escape above.
    OutOfDateWarning again(2001);
    again.show();
    QTest::keyClick(&again, Qt::Key_Return);
    QVERIFY(!again.isVisible());
    QCOMPARE(again.result(), int(QDialog::Accepted));
}

void DialogsTest::eicDialogReturnsTheChoice() {
    // Queued before Ask, which blocks in the dialog's own event loop; the timer fires inside that
    // loop. The handler has to close the dialog, or Ask never returns.
    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<EicOverpaymentDialog*>(w);
        QVERIFY(d && d->reduceOption->isChecked() && !d->payInFullOption->isChecked());
        QCOMPARE(d->windowTitle(), QStringLiteral("Quillary 98 Excess EIC Options"));
        QTest::mouseClick(d->okButton, Qt::LeftButton);
    });
    // True stands for reducing the payment, the option selected at the start; false stands for
    // paying it in full.
    QCOMPARE(EicOverpaymentDialog::Ask(nullptr), std::optional<bool>(true));

    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<EicOverpaymentDialog*>(w);
        QTest::mouseClick(d->payInFullOption, Qt::LeftButton);
        QTest::mouseClick(d->okButton, Qt::LeftButton);
    });
    QCOMPARE(EicOverpaymentDialog::Ask(nullptr), std::optional<bool>(false));

    OnNextModal([](QWidget* w) {  // the choice is made, then the window closed without Ok
        auto* d = qobject_cast<EicOverpaymentDialog*>(w);
        QTest::mouseClick(d->payInFullOption, Qt::LeftButton);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // Choosing an option is not an answer by itself. Leaving with Escape gives no value at all, so
    // the caller can tell it from both choices.
    QCOMPARE(EicOverpaymentDialog::Ask(nullptr), std::nullopt);
}

void DialogsTest::eicChoiceReachesTheCalculation() {
    SetupRecord setup;
    setup.AdvanceEic = true;
    setup.PaysWeekly = true;
    setup.EicSingleOrOneFiled = true;
    StateOptions options;
    CalcContext ctx(setup, options);
    DialogPrompt prompt;
    ctx.prompt = &prompt;
    // Sets the amounts afresh for each run, so a payment already worked out cannot affect the next
    // one. The context itself is shared by the three runs, and that is where the last choice is
    // carried over; their order therefore matters.
    auto period = [&] {  // 100.00 gross, no income tax: the 20.40 payment exceeds 13.85 of taxes
        ctx.amounts.Gross = Money::FromCents(10000);
        ctx.amounts.FederalTax = Money();
        ctx.amounts.SocialSecurity = Money::FromCents(620);
        ctx.amounts.Medicare = Money::FromCents(145);
        CalculateAdvanceEic(ctx);
        return ctx.amounts.EicPayment;
    };
    OnNextModal([](QWidget* w) { QTest::mouseClick(qobject_cast<EicOverpaymentDialog*>(w)->okButton, Qt::LeftButton); });
    QCOMPARE(period(), Money::FromCents(1385));
    OnNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    QCOMPARE(period(), Money::FromCents(1385));  // closed without Ok: the last choice holds
    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<EicOverpaymentDialog*>(w);
        QTest::mouseClick(d->payInFullOption, Qt::LeftButton);
        QTest::mouseClick(d->okButton, Qt::LeftButton);
    });
    // Paid in full, the 20.40 is no longer held down to the 13.85 of taxes.
    QCOMPARE(period(), Money::FromCents(2040));
}

void DialogsTest::questionsShowTheNormalPointerOverTheBusyOne() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Starts as the busy shape, so the comparison with the arrow fails if the handler never runs.
    Qt::CursorShape during = Qt::WaitCursor;
    OnNextModal([&](QWidget* w) {
        // Read while the dialog is up, since the override is gone again once Ask returns. Qt keeps
        // override cursors as a stack: the dialog puts an arrow on top of the busy pointer and
        // takes it off when it ends.
        during = QApplication::overrideCursor()->shape();
        qobject_cast<QDialog*>(w)->reject();
    });
    EicOverpaymentDialog::Ask(nullptr);
    QCOMPARE(during, Qt::ArrowCursor);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    {
        SettingsStore store;
        LicenseDialog license(store, true);
        license.show();
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    }  // destroyed while shown: the busy pointer is back all the same
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Takes off the one override this test pushed. If a dialog had left its own behind, the stack
    // would not be empty and the next check would fail.
    QApplication::restoreOverrideCursor();
    QVERIFY(!QApplication::overrideCursor());
}

void DialogsTest::splashShowsForItsTimeWhileHandlingEvents() {
    SplashScreen splash;
    QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash.windowTitle(), QStringLiteral("Quillary 98"));
    // A time of zero does not even flash the window up.
    splash.ShowFor(0);
    QVERIFY(!splash.isVisible());

    bool shownWhileWaiting = false;
    // A zero timer fires only once events are handled, so the flag can turn true only if ShowFor
    // runs the event loop while it waits. A wait that simply slept would leave it false.
    QTimer::singleShot(0, &splash, [&] { shownWhileWaiting = splash.isVisible(); });
    QElapsedTimer clock;
    clock.start();
    splash.ShowFor(40);
    QVERIFY(clock.elapsed() >= 40);
    QVERIFY(shownWhileWaiting);
    QVERIFY(splash.isVisible());  // it stays up until the register window hides it

    const QList<QLabel*> pictures = splash.findChildren<QLabel*>();
    QCOMPARE(pictures.size(), 1);
    QVERIFY(!pictures.front()->pixmap().isNull());
    QVERIFY(QSvgRenderer(QStringLiteral(":/quillary/splash.svg")).isValid());
}

void DialogsTest::splashTimeComesFromTheEnvironment_data() {
    QTest::addColumn<QByteArray>("value");  // "unset": not in the environment
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("unset") << QByteArray("unset") << 5000;
    QTest::newRow("zero skips") << QByteArray("0") << 0;
    QTest::newRow("shortened") << QByteArray("250") << 250;
    // A negative number is read as a number and raised to 0, so it skips the splash; text that is
    // no number falls back to the 5000 of an unset variable.
    QTest::newRow("negative") << QByteArray("-5") << 0;
    QTest::newRow("not a number") << QByteArray("soon") << 5000;
}

void DialogsTest::splashTimeComesFromTheEnvironment() {
    QFETCH(QByteArray, value);
    QFETCH(int, milliseconds);
    // The variable belongs to the whole process, so its value is kept here and put back at the end
    // for the tests that follow.
    const QByteArray saved = qgetenv("QUILLARY_SPLASH_MS");
    if (value == "unset") {
        qunsetenv("QUILLARY_SPLASH_MS");
    } else {
        qputenv("QUILLARY_SPLASH_MS", value);
    }
    QCOMPARE(SplashMilliseconds(), milliseconds);
    qputenv("QUILLARY_SPLASH_MS", saved);
}

void DialogsTest::everyToolbarNameHasAnIcon() {
    // The register window's and the set-up window's toolbar keys, as those tables spell them.
    const char* names[] = {"Open", "Save",  "Copy", "Cut",       "Paste",   "Undo",  "Print", "Calculate",
                           "Delete", "Set Up", "Help", "Exit",   "New",     "SaveAs", "Pay Now", "Quit"};
    for (const char* name : names) {
        const QIcon icon = ToolbarIcon(QLatin1String(name));
        // An icon can be non-null and still have nothing to draw, so a 24 by 24 picture is asked
        // for as well.
        QVERIFY2(!icon.isNull() && !icon.pixmap(24, 24).isNull(), name);
        const QString bundled = BundledIconPath(QLatin1String(name));
        // The bundled drawing is checked apart from the icon: the renderer is valid only if the
        // file is there and parses as SVG.
        QVERIFY2(QSvgRenderer(bundled).isValid(), name);
    }
    // An unknown name gives an empty icon and an empty path, not some substitute picture, so a
    // misspelt toolbar key can be noticed.
    QVERIFY(ToolbarIcon(QStringLiteral("frobnicate")).isNull());
    QVERIFY(BundledIconPath(QStringLiteral("frobnicate")).isEmpty());
    QVERIFY(!ProgramIcon().pixmap(48, 48).isNull());
    QVERIFY(QSvgRenderer(BundledIconPath(QStringLiteral("quillary"))).isValid());
}

void DialogsTest::windowsHaveTheirSizesAndAccessibleNames() {
    SettingsStore store;
    OutOfDateWarning warning(2001);
    // A twip is 1/1440 inch. At 96 dots per inch that is 15 twips to a pixel, which makes 6375 by
    // 5640 come to 425 by 376. The window is passed in as well, so the expected size is worked out
    // for the same widget that is measured.
    QCOMPARE(warning.size(), TwipsSize(6375, 5640, &warning));
    ExpectAccessibleNames(&warning);
    LicenseDialog license(store, true);
    QCOMPARE(license.size(), TwipsSize(7260, 6390, &license));
    QCOMPARE(license.windowTitle(), QStringLiteral("Quillary 98 License and Disclaimer - PLEASE READ"));
    ExpectAccessibleNames(&license);
    SplashScreen splash;
    QCOMPARE(splash.size(), TwipsSize(6885, 2100, &splash));
    ExpectAccessibleNames(&splash);
    EicOverpaymentDialog eic;
    ExpectAccessibleNames(&eic);
    // Equal smallest and largest sizes mean the user cannot resize the dialog.
    QCOMPARE(eic.minimumSize(), eic.maximumSize());
}

// Makes the QApplication that the widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
