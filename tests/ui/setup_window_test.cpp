// The set-up window on a temporary data file pair and settings file: tabs, the state
// list, validation, the numeric boxes, Pay Now, and when the record and the state
// options reach the disk.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <memory>

#include "core/data_files.h"
#include "payroll/payroll.h"
#include "settings/settings_store.h"
#include "settings/startup_settings.h"
#include "support/setup_window_fixture.h"
#include "support/temp_folder.h"
#include "ui/widgets/numbers_only_key_filter.h"
#include "ui/setup/count_box.h"
#include "ui/setup/state_panel_table.h"
#include "ui/setup/text_box_focus.h"
#include "ui/setup/setup_window.h"
#include "ui/setup/state_panel.h"

using namespace quillary;
using namespace quillary::ui;
using quillary::test_support::ReadFileText;

namespace {

// Drives a real set-up window against files on disk and checks three places: what the boxes show,
// what the payroll holds in memory, and what a fresh read of the files finds. A fixture writes a
// data file pair, loads it into a payroll and gives the window a prompt and a host that record
// messages and calls, so no dialog waits for a user. The window exists only after Open, so lookups
// by object name must come after it. Tests then change boxes, and leave a tab or run a command,
// since that is when values are checked and stored.
struct Fixture {
    test_support::TempFolder folder;
    std::filesystem::path dataFile = folder / "nanny.qdf";
    std::filesystem::path settingsFile = folder / "Quillary.ini";
    Payroll payroll;
    std::unique_ptr<SettingsStore> store;
    test_support::RecordingPrompt prompt;
    std::unique_ptr<test_support::RecordingHost> hostPtr;
    // Bound to what hostPtr owns. It must stay declared below payroll, store and hostPtr: MakeHost
    // fills those while this reference is being initialised, and a member declared later would not
    // be constructed yet.
    test_support::RecordingHost& host;
    // Declared last so that it is destroyed first, while the payroll, store, prompt and host it
    // was given still exist.
    std::unique_ptr<SetupWindow> window;

    // Without an argument the record is blank, which gives the tests a set-up with no names, no
    // state and no rate. Pass CompleteSetup() when a test must be able to leave tabs freely.
    explicit Fixture(const SetupRecord& setup = {}) : host(MakeHost(setup)) {}
    test_support::RecordingHost& MakeHost(const SetupRecord& setup) {
        // The pair is written before it is loaded, so the payroll has a file behind it and
        // RecordOnDisk has something to decode even if the window never saves.
        quillary::SaveDataFiles(dataFile, setup, PayrollRegister{});
        payroll.LoadDataFiles(dataFile);
        store = std::make_unique<SettingsStore>(settingsFile);
        hostPtr = std::make_unique<test_support::RecordingHost>(payroll, *store);
        return *hostPtr;
    }
    // Anything the window should find at start, such as stored options or the host's firstRun, has
    // to be set before this call. Calling it again replaces the window and leaves pointers to the
    // old one's controls dangling.
    SetupWindow& Open() {
        window = std::make_unique<SetupWindow>(payroll, *store, prompt, host);
        window->show();
        window->activateWindow();
        // Qt gives keyboard focus only inside an active window. A failure here is just a warning,
        // so on a desktop that refuses activation the tests about focus and selection fail later
        // at their own checks, with this line in the log as the hint.
        if (!QTest::qWaitForWindowActive(window.get())) qWarning("the set-up window did not become active");
        return *window;
    }
    // Searches all levels below the window and gives null if the name or the type does not match.
    // Most callers use the result unchecked, so a renamed control shows up as a crash in the test.
    template <class T>
    T* Find(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Decodes the file afresh instead of asking the payroll, so a value that was taken into memory
    // but not written is noticed.
    SetupRecord RecordOnDisk() const { return DecodeSetupRecord(ReadFileText(dataFile)); }
    // Opens a second store on the same file for the same reason: what only the window's own store
    // knows does not count as saved.
    SettingsStore StoreOnDisk() const { return SettingsStore(settingsFile); }
    // Sends real key events, so key filters see each character, which setText would bypass.
    // Selecting first makes the typed text replace the old one instead of being added to it.
    void Type(const char* box, const QString& text) {
        auto* edit = Find<QLineEdit>(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The name must match the list text exactly. An unknown name gives index -1, which empties the
    // choice without any error.
    void ChooseState(const QString& name) {
        auto* list = Find<QComboBox>("cmbState");
        list->setCurrentIndex(list->findText(name));
    }
};

// Holds enough to pass the checks on the tabs: both names, a state, a rate and one choice each for
// pay period and filing status. 1250 cents appear in the rate box as "12.5", a text several tests
// rely on.
SetupRecord CompleteSetup() {
    SetupRecord s;
    s.Particulars[kEmployerName] = "Pat Employer";
    s.Particulars[kEmployeeName] = "Mary Nanny";
    s.StateName = "New York";
    s.HourlyRate = Money::FromCents(1250);
    s.PaysWeekly = true;
    s.FederalSingle = true;
    return s;
}

SetupRecord CompleteSetupIn(const char* state) {
    SetupRecord s = CompleteSetup();
    s.StateName = state;
    return s;
}

}  // namespace

// Each private slot is a test that QTest runs by itself, with its own Fixture; a slot ending in
// _data supplies the rows for the test of the same name.
class SetupWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The clipboard belongs to the application and
    // outlives a Fixture, so text copied by one test could otherwise be pasted in the next.
    void init() { QApplication::clipboard()->clear(); }

    void tabsToolbarAndMenus() {
        Fixture f;
        auto& w = f.Open();
        // With no state chosen two tabs read "State", and the keys below tell them apart: one is
        // "StateOptions", the other is empty. The blank after "Payment" is part of the caption and
        // is compared too.
        const QStringList captions{"Employer", "Employee", "Federal", "State", "State", "Payment "};
        const QStringList keys{"Employer", "Employee", "FedOptions", "StateOptions", "", "PaymentOptions"};
        QCOMPARE(w.Tabs()->count(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(w.Tabs()->tabText(i), captions[i]);
            QCOMPARE(w.Tabs()->widget(i)->property("tabKey").toString(), keys[i]);
        }
        QCOMPARE(w.windowTitle(), QStringLiteral("Quillary 98: ") + QString::fromStdString(f.dataFile.string()));
        QVERIFY(!w.BackButton()->isVisible());
        QVERIFY(!w.NextButton()->isVisible());
        auto* toolbar = f.Find<QToolBar>("Toolbar2");
        QStringList tips;
        // Separators become "|" so that one comparison covers both the order of the buttons and
        // their grouping.
        for (auto* a : toolbar->actions()) tips << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
        QCOMPARE(tips, (QStringList{"Create New File", "Open File", "Save As", "|", "Cut", "Copy", "Paste", "Undo",
                                    "|", "Pay Now", "|", "Help", "|", "Save and Exit"}));
        QCOMPARE(w.Action("SaveAs")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
        QCOMPARE(w.Action("Calculate")->shortcut(), QKeySequence(Qt::Key_F4));
        // Fifty states and the District of Columbia. There is no blank entry; no choice is index
        // -1.
        QCOMPARE(f.Find<QComboBox>("cmbState")->count(), 51);
    }

    void everyControlHasAnAccessibleName() {
        Fixture f;
        auto& w = f.Open();
        for (auto* c : w.findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
                                 qobject_cast<QComboBox*>(c) || qobject_cast<QGroupBox*>(c);
            // Skips the parts a combo box builds inside itself, such as its edit line. The combo
            // box has to carry the name and is still checked.
            if (!control || (c->parent() && qobject_cast<QComboBox*>(c->parent()))) continue;
            if (c->objectName().endsWith(QStringLiteral("_ext_button"))) continue;  // Qt's overflow buttons
            if (qobject_cast<QTabBar*>(c->parentWidget())) continue;  // the tab bar's scroll arrows
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(QString(c->metaObject()->className()) + " " +
                                                                c->objectName()));
            // In a Qt caption '&' marks the shortcut letter. A name copied straight from the
            // caption would hand that character to a screen reader.
            QVERIFY2(!c->accessibleName().contains(QLatin1Char('&')), qPrintable(c->accessibleName()));
        }
    }

    void stateListRules() {
        Fixture f;
        auto& w = f.Open();
        auto* agreement = f.Find<QCheckBox>("chkStateOption");
        // Idaho leaves no choice about withholding, so the box is ticked and locked and its
        // caption says why.
        f.ChooseState("Idaho");
        QVERIFY(agreement->isChecked());
        QVERIFY(!agreement->isEnabled());
        QCOMPARE(agreement->text(), QStringLiteral("Idaho requires you to withhold your Nanny's Income Tax."));
        // Moving on from Idaho must lift the lock and bring back the usual caption. The tick is
        // still there, but the user can now remove it.
        f.ChooseState("Ohio");
        QVERIFY(agreement->isChecked());
        QVERIFY(agreement->isEnabled());
        QCOMPARE(agreement->text(), QString::fromLatin1(kStateAgreementCaption));
        // One state, three spellings: the list has the full name, the tab "D.C.", and the record a
        // form of 15 characters. The record in memory follows the choice at once, without a tab
        // change. The index counts from zero in the alphabetical list: Alabama is 0, Delaware 7,
        // D.C. 8.
        f.ChooseState("District of Columbia");
        QCOMPARE(w.Tabs()->tabText(kTabStateOptions), QStringLiteral("D.C."));
        QCOMPARE(f.payroll.Setup().StateName, std::string("District of Col"));
        QCOMPARE(f.host.StateRateIndex(), std::int16_t{8});
    }

    void validationKeepsTheTab_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("message");
        QTest::newRow("employee") << int(kTabEmployee) << QString::fromLatin1(kNanniesNameRequired);
        QTest::newRow("state") << int(kTabState) << QString::fromLatin1(kStateRequired);
        QTest::newRow("payment") << int(kTabPayment) << QString::fromLatin1(kHourlyRateRequired);
    }
    void validationKeepsTheTab() {
        QFETCH(int, tab);
        QFETCH(QString, message);
        Fixture f;
        auto& w = f.Open();
        w.Tabs()->setCurrentIndex(tab);
        // Empties the rate whatever the window put there for a blank record, so the payment row
        // really has no rate to accept.
        f.Find<QLineEdit>("txtEmployee_Rate")->clear();
        // Read after arriving on the tab, because getting there is a tab change too and may write
        // the file. Only the refused change is measured.
        const std::string before = ReadFileText(f.dataFile);
        w.Tabs()->setCurrentIndex(kTabEmployer);
        QCOMPARE(w.Tabs()->currentIndex(), tab);
        QVERIFY(!w.TabValid());
        QCOMPARE(w.StatusText(), message);
        QVERIFY(f.prompt.beeps > 0);
        // Pay Now from the same tab stops at the check.
        w.PayNow();
        QCOMPARE(f.host.Count("ShowRegisterWindow"), 0);
        QCOMPARE(ReadFileText(f.dataFile), before);
    }

    void numericBoxesRefuseOtherKeys() {
        Fixture f(CompleteSetup());
        auto& w = f.Open();
        w.Tabs()->setCurrentIndex(kTabPayment);
        auto* rate = f.Find<QLineEdit>("txtEmployee_Rate");
        rate->setFocus();
        QCOMPARE(rate->selectedText(), rate->text());  // the text is selected on entry
        QCOMPARE(w.LastTextBox(), rate);
        // Drops the selection made on entry and puts the cursor at the end. Otherwise the "5"
        // typed below would replace "12.5" instead of making it "12.55".
        QTest::keyClick(rate, Qt::Key_End);
        QTest::keyClicks(rate, "x");
        QCOMPARE(rate->text(), QStringLiteral("12.5"));
        QVERIFY(f.prompt.Saw(kNumbersOnlyMessage));
        QCOMPARE(f.prompt.shown.back().title, std::string(kNumbersOnlyTitle));
        QCOMPARE(f.prompt.shown.back().icon, Icon::Exclamation);
        QVERIFY(f.prompt.shown.back().systemModal);
        // One refused key, one beep: the key must not be reported twice on its way through the
        // window.
        QCOMPARE(f.prompt.beeps, 1);
        QTest::keyClicks(rate, "5");
        QCOMPARE(rate->text(), QStringLiteral("12.55"));
    }

    // The toolbar's edit buttons act on the text box that last had the focus.
    void editButtonsActOnTheLastTextBox() {
        Fixture f(CompleteSetup());
        auto& w = f.Open();
        auto* employer = f.Find<QLineEdit>("txtinfo0");
        employer->setFocus();
        QCOMPARE(employer->selectedText(), QStringLiteral("Pat Employer"));
        f.Find<QComboBox>("cmbState")->setFocus();
        QCOMPARE(w.LastTextBox(), employer);
        w.Action("Copy")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Pat Employer"));
        // Copy leaves the selection alone, so Cut takes the whole name, and a single Undo brings
        // it back.
        w.Action("Cut")->trigger();
        QCOMPARE(employer->text(), QString());
        w.Action("Undo")->trigger();
        QCOMPARE(employer->text(), QStringLiteral("Pat Employer"));
    }

    void pastedNonNumberIsCaughtBeforeItIsUsed() {
        Fixture f(CompleteSetup());
        auto& w = f.Open();
        w.Tabs()->setCurrentIndex(kTabPayment);
        auto* rate = f.Find<QLineEdit>("txtEmployee_Rate");
        QApplication::clipboard()->setText(QStringLiteral("twelve"));
        rate->setFocus();
        rate->selectAll();
        // Pasting sends no key for each character, so the key filter cannot stop it and "twelve"
        // does land in the box. The check on leaving the tab is what keeps it out of the record.
        w.Action("Paste")->trigger();
        QCOMPARE(rate->text(), QStringLiteral("twelve"));
        // Forgets earlier messages, so that the one found below can only come from the attempt to
        // leave the tab.
        f.prompt.shown.clear();
        w.Tabs()->setCurrentIndex(kTabEmployer);
        QCOMPARE(w.Tabs()->currentIndex(), int(kTabPayment));
        QVERIFY(f.prompt.Saw(kNumbersOnlyMessage));
        w.PayNow();
        QCOMPARE(f.host.Count("ShowRegisterWindow"), 0);
        // Neither the tab change nor Pay Now may turn "twelve" into zero: memory and disk both
        // keep the 12.50 they had.
        QCOMPARE(f.payroll.Setup().HourlyRate, Money::FromCents(1250));
        QCOMPARE(f.RecordOnDisk().HourlyRate, Money::FromCents(1250));

        // The same in a state panel box.
        rate->setText(QStringLiteral("12.50"));
        // The rate is a number again, so this change goes through and New York's panel becomes the
        // current one.
        w.Tabs()->setCurrentIndex(kTabStateOptions);
        QCOMPARE(w.Tabs()->currentIndex(), int(kTabStateOptions));
        auto* allowances = w.CurrentPanel()->findChild<QLineEdit*>(QStringLiteral("txtNYAllowances"));
        QVERIFY(allowances);
        allowances->setText(QStringLiteral("2x"));
        f.prompt.shown.clear();
        w.Tabs()->setCurrentIndex(kTabPayment);
        QCOMPARE(w.Tabs()->currentIndex(), int(kTabStateOptions));
        QVERIFY(f.prompt.Saw(kNumbersOnlyMessage));
        // "2x" must not be stored as it stands, nor cut down to 2; the option still has no value
        // in the file.
        QCOMPARE(f.StoreOnDisk().Get("NY", "StateAllowances"), std::string());
    }

    void ucRateFormatMessage() {
        Fixture f(CompleteSetup());
        auto& w = f.Open();
        w.Tabs()->setCurrentIndex(kTabState);
        // The rate is a fraction, so 2.3 percent is entered as .023. The unfinished texts on the
        // way, such as "." and ".0", must not raise the message either.
        f.Type("txtUCRate", ".023");
        QVERIFY(!f.prompt.Saw(kFormatMessage));
        f.Type("txtUCRate", "2.3");
        // Here the message comes while the tab is still showing, before any attempt to leave it.
        QVERIFY(f.prompt.Saw(kFormatMessage));
        QCOMPARE(f.prompt.shown.back().title, std::string(kFormatTitle));
        QCOMPARE(f.Find<QLineEdit>("txtUCRate")->text(), QStringLiteral("2.3"));

        // A percentage is kept in the box but not taken: the tab stays until it is mended.
        const double before = f.payroll.Setup().UcRate;
        f.prompt.shown.clear();
        w.Tabs()->setCurrentIndex(kTabPayment);
        QCOMPARE(w.Tabs()->currentIndex(), int(kTabState));
        QVERIFY(f.prompt.Saw(kFormatMessage));
        QCOMPARE(w.StatusText(), QString::fromLatin1(kFormatMessage));
        QCOMPARE(f.payroll.Setup().UcRate, before);
        f.Type("txtUCRate", ".023");
        w.Tabs()->setCurrentIndex(kTabPayment);
        QCOMPARE(w.Tabs()->currentIndex(), int(kTabPayment));
        // QCOMPARE allows a tiny relative difference between doubles, so the conversion from text
        // need not match to the last bit.
        QCOMPARE(f.payroll.Setup().UcRate, 0.023);
        QCOMPARE(f.RecordOnDisk().UcRate, 0.023);
    }

    // Values the record cannot hold stay in their box, are named, and are not stored.
    void valuesTheRecordCannotHoldAreNotStored_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The count is kept in 16 bits with a sign, so 32767 is the highest it can hold and 40000
        // does not fit.
        QTest::newRow("allowances too many") << "TxtExemptions_Fed" << int(kTabFederal) << "40000"
                                             << QString::fromLatin1(kCountBoxMessage);
        // setText puts the text in without key events, just as a paste does; typing the minus sign
        // would not test the same path.
        QTest::newRow("allowances pasted") << "TxtExemptions_Fed" << int(kTabFederal) << "-3"
                                           << QString::fromLatin1(kNumbersOnlyMessage);
        // All digits, so it passes the test for numbers and has to be stopped by its size, with a
        // message of its own.
        QTest::newRow("rate too large") << "txtEmployee_Rate" << int(kTabPayment) << "20000000000"
                                        << QString::fromLatin1(kAmountRangeMessage);
        // The comma makes this no number at all. It must not be read as 1 by stopping at the
        // comma.
        QTest::newRow("deduction pasted") << "txtOtherDeductions" << int(kTabState) << "1,000"
                                          << QString::fromLatin1(kNumbersOnlyMessage);
    }
    void valuesTheRecordCannotHoldAreNotStored() {
        QFETCH(QString, box);
        QFETCH(int, tab);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f(CompleteSetup());
        auto& w = f.Open();
        w.Tabs()->setCurrentIndex(tab);
        // Taken once the tab is showing, so that anything stored by the change to it is already
        // included.
        const SetupRecord before = f.payroll.Setup();
        f.Find<QLineEdit>(box.toLatin1().constData())->setText(text);
        // The target has to differ from the tab under test, since setting the current index again
        // is no change and would run no check.
        w.Tabs()->setCurrentIndex(tab == kTabEmployer ? kTabEmployee : kTabEmployer);
        QCOMPARE(w.Tabs()->currentIndex(), tab);
        QCOMPARE(w.StatusText(), message);
        QVERIFY(f.prompt.Saw(message.toStdString().c_str()));
        QCOMPARE(f.Find<QLineEdit>(box.toLatin1().constData())->text(), text);
        // Compares whole records, so other boxes of the same tab must not be stored either when
        // one of them is refused.
        QVERIFY(f.payroll.Setup() == before);
        QVERIFY(f.RecordOnDisk() == before);
    }

    // This is about edits against tab changes. Pay Now, Open and a confirmed quit save as well, as
    // the tests further down show.
    void recordIsWrittenOnTabChangeOnly() {
        Fixture f(CompleteSetup());
        auto& w = f.Open();
        f.Find<QLineEdit>("txtinfo5")->setText(QStringLiteral("Ann Other"));
        QCOMPARE(f.RecordOnDisk().Particulars[kEmployeeName], std::string("Mary Nanny"));
        w.Tabs()->setCurrentIndex(kTabFederal);
        QCOMPARE(f.RecordOnDisk().Particulars[kEmployeeName], std::string("Ann Other"));

        // The filing status is taken when the Federal tab is left.
        f.Find<QRadioButton>("OptionStatus_Married")->setChecked(true);
        f.Find<QLineEdit>("TxtExemptions_Fed")->setText(QStringLiteral("3"));
        w.Tabs()->setCurrentIndex(kTabPayment);
        const auto disk = f.RecordOnDisk();
        // The record keeps the two filing choices as separate flags. CompleteSetup set single, so
        // taking married must also clear it, or both would be true.
        QVERIFY(disk.FederalMarried);
        QVERIFY(!disk.FederalSingle);
        QCOMPARE(disk.FederalAllowances, std::int16_t{3});

        // While the first set-up is made nothing is written to a file.
        Fixture first(CompleteSetup());
        // Set before the window is made. The fixture has already written a pair, so there is a
        // stored name to compare with, and it must stay "Pat Employer" even though the tab change
        // succeeds.
        first.host.firstRun = true;
        auto& w2 = first.Open();
        first.Find<QLineEdit>("txtinfo0")->setText(QStringLiteral("Someone"));
        w2.Tabs()->setCurrentIndex(kTabEmployee);
        QCOMPARE(first.RecordOnDisk().Particulars[kEmployerName], std::string("Pat Employer"));
    }

    // A blank set-up must neither open the register nor hide the window; the status line tells the
    // user what is wrong.
    void payNowWithAnIncompleteSetupStays() {
        Fixture f;
        auto& w = f.Open();
        w.PayNow();
        QCOMPARE(f.host.Count("ShowRegisterWindow"), 0);
        QVERIFY(w.isVisible());
        QVERIFY(f.payroll.SetupIncomplete());
        QCOMPARE(w.StatusText(), QString::fromLatin1(kSetupIncompleteMessage));
    }

    // Fills the tabs in order, because each has to pass its own check before the next can be
    // reached.
    void payNowHandsOverAndEverythingSurvivesARestart() {
        Fixture f;
        auto& w = f.Open();
        f.Find<QLineEdit>("txtinfo0")->setText(QStringLiteral("Pat Employer"));
        w.Tabs()->setCurrentIndex(kTabEmployee);
        f.Find<QLineEdit>("txtinfo5")->setText(QStringLiteral("Mary Nanny"));
        f.Find<QLineEdit>("txtinfo9")->setText(QStringLiteral("123-45-6789"));
        w.Tabs()->setCurrentIndex(kTabState);
        f.ChooseState("New York");
        f.Find<QCheckBox>("chkStateOption")->setChecked(true);
        f.Find<QLineEdit>("txtUCRate")->setText(QStringLiteral(".023"));
        w.Tabs()->setCurrentIndex(kTabStateOptions);
        QCOMPARE(w.Tabs()->tabText(kTabStateOptions), QStringLiteral("New York"));
        auto* panel = w.CurrentPanel();
        QCOMPARE(panel->StoredName(), std::string("New York"));
        // Control gives a general widget pointer and the cast is unchecked, so the type written
        // here must be the control's real one.
        static_cast<QRadioButton*>(panel->Control("optNYCResident"))->setChecked(true);
        static_cast<QRadioButton*>(panel->Control("optNannyNYCResident"))->setChecked(true);
        static_cast<QRadioButton*>(panel->Control("optNYmarried"))->setChecked(true);
        static_cast<QLineEdit*>(panel->Control("txtNYAllowances"))->setText(QStringLiteral("2"));
        w.Tabs()->setCurrentIndex(kTabPayment);
        f.Find<QRadioButton>("optPayBiweekly")->setChecked(true);
        f.Find<QLineEdit>("txtEmployee_Rate")->setText(QStringLiteral("12.5"));
        w.PayNow();
        // The pay period and the rate were entered on the tab still showing, so Pay Now has to
        // store that tab itself before it hands over.
        QCOMPARE(f.host.Count("ShowRegisterWindow"), 1);
        QVERIFY(!w.isVisible());
        // The calculation sees what the panel showed.
        QVERIFY(f.payroll.Options().NY_EmployerNYCResidence);
        QCOMPARE(f.payroll.Options().NY_StateAllowances, std::string("2"));

        const SetupRecord disk = f.RecordOnDisk();
        QCOMPARE(disk.Particulars[kEmployeeName], std::string("Mary Nanny"));
        QCOMPARE(disk.StateName, std::string("New York"));
        QVERIFY(disk.WithholdState);
        QCOMPARE(disk.UcRate, 0.023);
        QCOMPARE(disk.HourlyRate, Money::FromCents(1250));
        QVERIFY(disk.PaysBiweekly);
        const SettingsStore settings = f.StoreOnDisk();
        // New York's place in the list, counted from zero, with D.C. included among the states.
        QCOMPARE(settings.Get("StartUp", "StateRateIndex"), std::string("32"));
        QCOMPARE(settings.Get("NY", "EmployerNYCResidence"), std::string("True"));
        QCOMPARE(settings.Get("NY", "Married"), std::string("True"));
        QCOMPARE(settings.Get("NY", "StateAllowances"), std::string("2"));

        // A restart: a fresh payroll, store and window show the same (the first run has let go of the pair).
        f.payroll.CloseFile();
        Payroll payroll;
        payroll.LoadDataFiles(f.dataFile);
        SettingsStore store(f.settingsFile);
        test_support::RecordingPrompt prompt;
        test_support::RecordingHost host(payroll, store);
        // This window is never shown. Its constructor alone must fill the boxes and the state
        // panel from the two files.
        SetupWindow again(payroll, store, prompt, host);
        QCOMPARE(again.findChild<QLineEdit*>("txtinfo5")->text(), QStringLiteral("Mary Nanny"));
        QCOMPARE(again.findChild<QComboBox*>("cmbState")->currentText(), QStringLiteral("New York"));
        QCOMPARE(again.findChild<QLineEdit*>("txtEmployee_Rate")->text(), QStringLiteral("12.5"));
        QVERIFY(again.findChild<QRadioButton*>("optPayBiweekly")->isChecked());
        // Asks for the panel by list index, 32 being New York, without going to its tab first.
        auto* ny = again.Panel(32);
        QVERIFY(static_cast<QRadioButton*>(ny->Control("optNYCResident"))->isChecked());
        QVERIFY(static_cast<QRadioButton*>(ny->Control("optNYmarried"))->isChecked());
        QCOMPARE(static_cast<QLineEdit*>(ny->Control("txtNYAllowances"))->text(), QStringLiteral("2"));
    }

    void anotherStateAndBackKeepsTheFirstStatesOptions() {
        Fixture f(CompleteSetup());
        auto& w = f.Open();
        w.Tabs()->setCurrentIndex(kTabStateOptions);
        static_cast<QRadioButton*>(w.CurrentPanel()->Control("optYonkersResident"))->setChecked(true);
        w.Tabs()->setCurrentIndex(kTabState);
        // Leaving the panel's tab is enough to store its options; no other command is needed.
        QCOMPARE(f.StoreOnDisk().Get("NY", "EmployerYonkersResidence"), std::string("True"));

        f.ChooseState("California");
        w.Tabs()->setCurrentIndex(kTabStateOptions);
        QCOMPARE(w.Tabs()->tabText(kTabStateOptions), QStringLiteral("California"));
        QCOMPARE(w.CurrentPanel()->StoredName(), std::string("California"));
        static_cast<QRadioButton*>(w.CurrentPanel()->Control("optMarried"))->setChecked(true);
        w.Tabs()->setCurrentIndex(kTabState);
        f.ChooseState("New York");
        w.Tabs()->setCurrentIndex(kTabPayment);  // saves New York's panel without showing it
        w.Tabs()->setCurrentIndex(kTabStateOptions);
        // The save just before ran while New York's panel was out of sight. Had the panel not been
        // filled from the store first, that save would have replaced "True" with an empty choice.
        QVERIFY(static_cast<QRadioButton*>(w.CurrentPanel()->Control("optYonkersResident"))->isChecked());
        const SettingsStore settings = f.StoreOnDisk();
        QCOMPARE(settings.Get("NY", "EmployerYonkersResidence"), std::string("True"));
        // California's choice stays under its own section, so going back to New York neither moves
        // nor clears it.
        QCOMPARE(settings.Get("CA", "Married Filing Status"), std::string("True"));
        QCOMPARE(f.RecordOnDisk().StateName, std::string("New York"));
    }

    void switchingStatesNeverOverwritesAStoredPanel() {
        // Options stored earlier for Maryland survive choosing Maryland and leaving the
        // State tab for another tab than the panel's.
        Fixture f(CompleteSetup());
        // Put in before the window exists, so that it meets them as options left by an earlier
        // run.
        f.store->Set("MD", "Maryland Residency", "Howard County");
        f.store->Set("MD", "MD Exemptions", "4");
        auto& w = f.Open();
        w.Tabs()->setCurrentIndex(kTabState);
        f.ChooseState("Maryland");
        // Goes straight to Payment, so Maryland's panel is never on screen. If it were saved with
        // empty boxes, both values set above would be lost.
        w.Tabs()->setCurrentIndex(kTabPayment);
        const SettingsStore settings = f.StoreOnDisk();
        QCOMPARE(settings.Get("MD", "Maryland Residency"), std::string("Howard County"));
        QCOMPARE(settings.Get("MD", "MD Exemptions"), std::string("4"));
    }

    void fileNewClearsOnlyWhenAFileWasMade() {
        Fixture f(CompleteSetup());
        auto& w = f.Open();
        w.FileNew();
        QCOMPARE(f.Find<QLineEdit>("txtinfo5")->text(), QStringLiteral("Mary Nanny"));
        // Plays the part of a user who did make a new file: the payroll gets a blank record and
        // the host reports success. The first call had no such handler, and the boxes kept their
        // contents.
        f.host.onNew = [&] {
            f.payroll.ApplySetupRecord(SetupRecord{});
            return true;
        };
        w.FileNew();
        QCOMPARE(f.Find<QLineEdit>("txtinfo5")->text(), QString());
        // A blank record shows no state at all, yet the pay period still falls back to weekly, so
        // that group is not left without a choice.
        QCOMPARE(f.Find<QComboBox>("cmbState")->currentIndex(), -1);
        QVERIFY(f.Find<QRadioButton>("optPayWeekly")->isChecked());
        // One unload over both calls, which shows that the first, where no file was made, left the
        // register window alone.
        QCOMPARE(f.host.Count("UnloadRegisterWindow"), 1);
        QVERIFY(w.isVisible());

        f.host.sampleMode = true;
        // Removes the calls recorded above, so the count below covers this one alone: in sample
        // mode the host is not even asked for a new file.
        f.host.calls.clear();
        w.FileNew();
        QCOMPARE(f.host.Count("NewDataFile"), 0);
    }

    void fileOpenShowsTheOpenedFileAndTheReminder() {
        Fixture f(CompleteSetup());
        auto& w = f.Open();
        // Left unsaved on purpose. FileOpen must write it before the host loads the other file, as
        // the payroll then holds the second record and the edit would be lost.
        f.Find<QLineEdit>("txtinfo0")->setText(QStringLiteral("Edited Employer"));
        SetupRecord other = CompleteSetup();
        other.Particulars[kEmployeeName] = "Second Nanny";
        other.StateName = "Ohio";
        const auto otherFile = f.folder / "second.qdf";
        quillary::SaveDataFiles(otherFile, other, PayrollRegister{});
        // Loads into the same payroll object the window already uses, so the window has to refill
        // its boxes from it after the call.
        f.host.onOpen = [&] {
            f.payroll.LoadDataFiles(otherFile);
            return true;
        };
        w.FileOpen();
        // The first file kept the edit made before Open.
        QCOMPARE(f.RecordOnDisk().Particulars[kEmployerName], std::string("Edited Employer"));
        QCOMPARE(f.Find<QLineEdit>("txtinfo5")->text(), QStringLiteral("Second Nanny"));
        QCOMPARE(f.Find<QComboBox>("cmbState")->currentText(), QStringLiteral("Ohio"));
        QVERIFY(f.prompt.Saw(kRestoreStateSettings));
        QVERIFY(w.windowTitle().endsWith(QStringLiteral("second.qdf")));
        // The next tab change keeps the opened file's state.
        w.Tabs()->setCurrentIndex(kTabEmployee);
        // Reads the second file directly, because RecordOnDisk always decodes the first. A state
        // list still on New York would have been written into this file by the tab change.
        QCOMPARE(DecodeSetupRecord(ReadFileText(otherFile)).StateName, std::string("Ohio"));
    }

    void quitSavesWhenConfirmed() {
        Fixture f(CompleteSetup());
        auto& w = f.Open();
        w.Tabs()->setCurrentIndex(kTabStateOptions);
        static_cast<QRadioButton*>(w.CurrentPanel()->Control("OptNYSingle"))->setChecked(true);
        f.Find<QLineEdit>("txtinfo0")->setText(QStringLiteral("Changed"));
        // The user answers no, so the program must not end and the panel's choice must not be
        // stored.
        f.host.confirmQuit = false;
        w.FileQuit();
        QCOMPARE(f.host.Count("SaveAndExit"), 0);
        // Two outcomes are right: the option was never written, or it was written as unselected.
        // Only "True" would show that the refused quit had saved.
        QVERIFY(!f.StoreOnDisk().Find("NY", "Single").has_value() ||
                f.StoreOnDisk().Get("NY", "Single") == "False");
        f.host.confirmQuit = true;
        w.FileQuit();
        QCOMPARE(f.host.Count("SaveAndExit"), 1);
        // The panel on screen and the employer's name on another tab must both be on disk by the
        // time the quit is done.
        QCOMPARE(f.StoreOnDisk().Get("NY", "Single"), std::string("True"));
        QCOMPARE(f.RecordOnDisk().Particulars[kEmployerName], std::string("Changed"));
    }

    // A count the option cannot hold is refused when its tab is left, saying what is
    // allowed, and nothing of it is stored; the window stays on the tab.
    void countBoxesRefuseWhatTheyCannotHold_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        const QString md = QStringLiteral("txtMdExemptions");
        const QString fed = QStringLiteral("TxtExemptions_Fed");
        QTest::newRow("too many") << int(kTabStateOptions) << md << QStringLiteral("40000");
        // Larger than any built-in integer type can hold, so the conversion has to report failure
        // instead of wrapping round to some smaller number that looks valid.
        QTest::newRow("forty digits") << int(kTabStateOptions) << md << QString(40, QLatin1Char('9'));
        // A count must be whole. 2.5 has to be refused, not cut to 2 or rounded to 3.
        QTest::newRow("fraction") << int(kTabStateOptions) << md << QStringLiteral("2.5");
        QTest::newRow("federal fraction") << int(kTabFederal) << fed << QStringLiteral("2.5");
        QTest::newRow("federal too many") << int(kTabFederal) << fed << QStringLiteral("40000");
    }
    void countBoxesRefuseWhatTheyCannotHold() {
        QFETCH(int, tab);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        Fixture f(CompleteSetupIn("Maryland"));
        auto& w = f.Open();
        w.Tabs()->setCurrentIndex(tab);
        auto* edit = w.findChild<QLineEdit*>(box);
        QVERIFY(edit);
        edit->setText(typed);
        w.Tabs()->setCurrentIndex(kTabEmployer);
        QCOMPARE(w.Tabs()->currentIndex(), tab);
        QVERIFY(f.prompt.Saw(kCountBoxMessage));
        QCOMPARE(edit->text(), typed);
        QVERIFY(f.StoreOnDisk().Get("MD", "MD Exemptions") != typed.toStdString());
        // Catches a federal 2.5 that was cut to 2 and stored in spite of the message.
        QVERIFY(f.payroll.Setup().FederalAllowances != 2);
        // Mended, the tab is left and the count stored.
        edit->setText(QStringLiteral("2"));
        w.Tabs()->setCurrentIndex(kTabEmployer);
        QCOMPARE(w.Tabs()->currentIndex(), int(kTabEmployer));
        // Each row looks where its own count is kept: the state's in the settings file, the
        // federal one in the record.
        if (tab == kTabStateOptions) QCOMPARE(f.StoreOnDisk().Get("MD", "MD Exemptions"), std::string("2"));
        else QCOMPARE(f.payroll.Setup().FederalAllowances, std::int16_t{2});
    }

    // An emptied count box stops counting at once: the next calculation uses what the
    // box shows and the file holds.
    void emptiedCountStopsCounting() {
        Fixture f(CompleteSetupIn("Maryland"));
        auto& w = f.Open();
        w.Tabs()->setCurrentIndex(kTabStateOptions);
        auto* exemptions = f.Find<QLineEdit>("txtMdExemptions");
        exemptions->setText(QStringLiteral("3"));
        w.PayNow();
        QCOMPARE(f.payroll.Options().MD_Exemptions, std::int16_t{3});
        // Pay Now hid the window. It is shown again, not rebuilt, so the pointer to the box is
        // still good.
        w.show();
        w.Tabs()->setCurrentIndex(kTabStateOptions);
        exemptions->clear();
        w.PayNow();
        // The file must hold an empty text and the calculation a zero. A save that skipped empty
        // boxes would leave the 3 from the first Pay Now at work.
        QCOMPARE(f.StoreOnDisk().Get("MD", "MD Exemptions"), std::string());
        QCOMPARE(f.payroll.Options().MD_Exemptions, std::int16_t{0});
    }

    // Indiana starts with no county (no county tax) and says a county is needed.
    void indianaStartsWithoutACounty() {
        Fixture f(CompleteSetupIn("Indiana"));
        auto& w = f.Open();
        w.Tabs()->setCurrentIndex(kTabStateOptions);
        auto* counties = f.Find<QComboBox>("cmbIndianaCounties");
        QVERIFY(counties);
        QCOMPARE(counties->currentIndex(), -1);
        bool said = false;
        // Goes through the labels of the panel and is satisfied if one of them carries the notice,
        // wherever it is placed.
        for (auto* label : w.CurrentPanel()->findChildren<QLabel*>()) said |= label->text() == kIndianaCountyNeeded;
        QVERIFY(said);
        w.PayNow();
        // No choice is stored as -1 with an empty name. Index 0 would be wrong here, since it
        // stands for the first county in the list.
        QCOMPARE(f.StoreOnDisk().Get("IN", "County Index"), std::string("-1"));
        QCOMPARE(f.StoreOnDisk().Get("IN", "In County"), std::string());
        QCOMPARE(f.payroll.Options().IN_County, std::string());
    }
};

// Supplies main with an application object, which widgets need. The include after it brings in the
// generated code for Q_OBJECT, as the class is declared in this source file and not in a header.
QTEST_MAIN(SetupWindowTest)
#include "setup_window_test.moc"
