// The set-up window inside the program: shown at start-up when the set-up is
// incomplete, reached from the register window, and handing over with Pay Now so that
// the register calculates with what the window shows.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "app/startup.h"
#include "core/data_files.h"
#include "settings/settings_store.h"
#include "ui/register/register_window.h"
#include "ui/help/help_desk.h"
#include "ui/help/help_viewer.h"
#include "ui/session/session.h"
#include "ui/setup/setup_window.h"
#include "ui/wizard/setup_wizard.h"
#include "ui/setup/state_panel.h"
#include "ui/support/desktop_fixture.h"

using namespace quillary;
using namespace quillary::test;

// Starts the whole program on a pair written for the test and drives its windows through their own
// commands. Start() writes the data and settings files, replaces two start-up dialogs and runs the
// start-up, after which either the register or the set-up window is showing. The tests then move
// from window to window and check which is visible, what reached the session and what reached the
// files. The home and the prompt belong to the test object, so they outlive the program each test
// holds.
class SetupProgramTest : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateHome> home;
    ScriptedPrompt prompt;
    ScriptedFileDialogs files;

    // Makes a pair without entries, points the settings at it and starts the program. The settings
    // have to be on disk before the store is built from their path, and the dialogs replaced
    // before the program's Start() runs. The caller owns the result; pairOut, when given, receives
    // the path of the pair.
    std::unique_ptr<app::Program> Start(const SetupRecord& setup, QString* pairOut = nullptr) {
        const QString pair = home->Path("pay.qdf");
        MakePair(pair, {}, setup);
        home->WriteSettings("[StartUp]\nDirectory=" + pair + "\nLicense=True\n");
        auto program = std::make_unique<app::Program>(prompt, files, SettingsStore(DefaultSettingsPath()));
        program->dialogs.splash = []() -> std::unique_ptr<QWidget> { return nullptr; };
        program->dialogs.outOfDateWarning = [](QWidget*) {};
        if (pairOut) *pairOut = pair;
        // A failing QVERIFY returns without a value, which this function cannot do, so it sits in
        // a lambda. A failure is recorded there and the program is still returned.
        [&] { QVERIFY(!program->Start().has_value()); }();
        return program;
    }

private slots:
    void init() {
        home = std::make_unique<PrivateHome>();
        prompt = ScriptedPrompt();
        qputenv("QUILLARY_TODAY", "1998-06-15");
    }

    void incompleteSetupShowsTheSetUpWindowUntilPayNow() {
        QString pair;
        // A name made only of blanks counts as missing, so start-up goes to the set-up window and
        // not to the register.
        auto program = Start(TexasSetup("   "), &pair);
        ui::SetupWindow* setUp = program->setUp();
        QVERIFY(setUp && setUp->isVisible());
        QVERIFY(!program->registers()->isVisible());
        QVERIFY(prompt.Showed("Important information"));

        setUp->PayNow();  // still no name: the window stays
        QVERIFY(setUp->isVisible());
        setUp->Tabs()->setCurrentIndex(ui::kTabEmployee);
        setUp->findChild<QLineEdit*>("txtinfo5")->setText(QStringLiteral("Chris Nanny"));
        setUp->PayNow();
        QVERIFY(!setUp->isVisible());
        QVERIFY(program->registers()->isVisible());
        // Read from the file and not from the session, so this shows that Pay Now saved the
        // record.
        QCOMPARE(DecodeSetupRecord(ReadBytes(pair).toStdString()).Particulars[kEmployeeName],
                 std::string("Chris Nanny"));
        // A new store reads the settings file again, so the value must have been written there.
        QCOMPARE(SettingsStore(home->SettingsFile().toStdString()).Get("StartUp", "StateRateIndex"),
                 std::string("43"));
    }

    void registerCalculatesWithTheOptionsTheSetUpWindowShows() {
        auto program = Start(TexasSetup());
        ui::RegisterWindow* registers = program->registers();
        QVERIFY(registers->isVisible());
        registers->actions().showSetUp->trigger();
        ui::SetupWindow* setUp = program->setUp();
        QVERIFY(setUp && setUp->isVisible());
        QVERIFY(!registers->isVisible());

        setUp->Tabs()->setCurrentIndex(ui::kTabState);
        auto* states = setUp->findChild<QComboBox*>("cmbState");
        // Choosing the state comes before the options tab is opened: it gives that tab its title
        // and decides which panel CurrentPanel() returns.
        states->setCurrentIndex(states->findText(QStringLiteral("California")));
        setUp->Tabs()->setCurrentIndex(ui::kTabStateOptions);
        QCOMPARE(setUp->Tabs()->tabText(ui::kTabStateOptions), QStringLiteral("California"));
        ui::StatePanel* panel = setUp->CurrentPanel();
        // The casts are unchecked, so each name has to belong to a control of exactly that kind on
        // California's panel.
        static_cast<QRadioButton*>(panel->Control("optMarried"))->setChecked(true);
        static_cast<QRadioButton*>(panel->Control("optUseCaForm"))->setChecked(true);
        static_cast<QLineEdit*>(panel->Control("txtRegAllowances"))->setText(QStringLiteral("2"));
        setUp->PayNow();
        QVERIFY(registers->isVisible());

        ui::Session& s = program->session();
        // Pay Now has to carry over both the state's name, which is in the set-up record, and the
        // panel's choices, which are in the separate options.
        QCOMPARE(s.payroll().Setup().StateName, std::string("California"));
        QVERIFY(s.payroll().Options().CA_MarriedFilingStatus);
        QVERIFY(s.payroll().Options().CA_UseCaFrm);
        QCOMPARE(s.payroll().Options().CA_RegAllowances, std::int16_t{2});
        // A copy, which changes nothing in the session until it is applied. State withholding is
        // switched on this way because the steps above never touch it in the window.
        SetupRecord record = s.payroll().Setup();
        record.WithholdState = true;
        s.ApplySetupRecord(record);
        // The date lies in the year set by init() and the pair has no entries yet, so the
        // calculation meets neither the question about the year nor the one about a duplicate
        // date.
        const PaymentEntry entry{"06/12/98", "40", "0", "06/12/98", "101", false};
        QCOMPARE(s.Calculate(entry).status, Status::Done);
        QCOMPARE(s.payroll().EntryCount(), 1);
    }

    // The set-up window's help commands open the guide's pages.
    void helpCommandsOpenTheirPages() {
        auto program = Start(TexasSetup());
        program->registers()->actions().showSetUp->trigger();
        ui::SetupWindow* setUp = program->setUp();
        QVERIFY(setUp && setUp->isVisible());
        const struct {
            const char* action;
            const char* page;
        } cases[] = {{"Help", "setup-window.html"}, {"HelpGuide", "index.html"}, {"HelpContents", "contents.html"}};
        for (const auto& c : cases) {
            setUp->Action(c.action)->trigger();
            // Checked before the next line uses the viewer, and the action's name is printed if it
            // is missing.
            QVERIFY2(program->help().Viewer(), c.action);
            QCOMPARE(program->help().Viewer()->CurrentPage(), QString::fromLatin1(c.page));
        }
        // Search is tested apart from the table because it is judged by its pane and not by a
        // page.
        setUp->Action("HelpSearch")->trigger();
        QVERIFY(program->help().Viewer()->SearchPaneShown());
        // The viewer is closed while the program that owns the help desk still exists.
        program->help().CloseHelp();
    }

    // The menu item hands over to the wizard, which goes through the current set-up.
    void setUpWizardOpensTheWizardOnTheFile() {
        // The blank name brings up the set-up window at start-up, so the test need not go through
        // the register to reach it.
        auto program = Start(TexasSetup("   "));
        ui::SetupWindow* setUp = program->setUp();
        setUp->Action("SetUpWizard")->trigger();
        QVERIFY(!setUp->isVisible());
        QVERIFY(program->wizard() && program->wizard()->isVisible());
        QVERIFY(program->wizard()->EditingSetup());
    }
};

QTEST_MAIN(SetupProgramTest)
#include "setup_program_test.moc"
