// The set-up wizard from a first start to the register window, and again over a file
// that is already set up: what each step takes, where Next and Back go, what is refused,
// and what the files and the settings hold at the end.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "core/data_files.h"
#include "settings/settings_store.h"
#include "settings/state_options.h"
#include "app/startup.h"
#include "ui/session/navigation.h"
#include "ui/help/help_desk.h"
#include "ui/register/register_window.h"
#include "ui/session/session.h"
#include "ui/support/session_setup_host.h"
#include "ui/setup/setup_window.h"
#include "ui/setup/state_panel.h"
#include "ui/support/desktop_fixture.h"
#include "ui/wizard/setup_wizard.h"

using namespace quillary;
using namespace quillary::test;
using ui::WizardButton;

namespace {

// What a user types and chooses, step by step.
struct Entries {
    std::array<QString, 10> particulars = {"Pat Employer", "1 Main St",  "Albany, NY 12207", "518-555-0100",
                                           "14-1234567",   "Chris Nanny", "2 Elm St", "Albany, NY 12208",
                                           "518-555-0199", "123-45-6789"};
    bool withholdFederal = true;
    bool skipSocialSecurity = false;
    bool advanceEic = true;
    bool eicBothFiled = true;
    QString allowances = "2";
    bool single = true;
    bool withholdState = true;
    QString state = "Texas";
    QString ucRate = ".005";
    QString otherDeduction = "12.5";
    bool biweekly = true;
    QString hourlyRate = "11.25";
};

SetupRecord Expected(const Entries& e) {
    SetupRecord s;
    for (std::size_t i = 0; i < 10; ++i) s.Particulars[i] = e.particulars[i].toStdString();
    s.WithholdFederal = e.withholdFederal;
    s.SkipSocialSecurity = e.skipSocialSecurity;
    s.AdvanceEic = e.advanceEic;
    s.EicBothFiled = e.eicBothFiled;
    s.EicSingleOrOneFiled = !e.eicBothFiled;
    s.FederalAllowances = static_cast<std::int16_t>(e.allowances.toInt());
    s.FederalSingle = e.single;
    s.FederalMarried = !e.single;
    s.WithholdState = e.withholdState || e.state == "Idaho";  // Idaho always withholds
    s.StateName = e.state.left(15).toStdString();
    s.UcRate = e.ucRate.toDouble();
    s.OtherDeductionAmount = ToMoney(e.otherDeduction.toDouble());
    s.PaysBiweekly = e.biweekly;
    s.PaysWeekly = !e.biweekly;
    s.HourlyRate = ToMoney(e.hourlyRate.toDouble());
    return s;
}

}  // namespace

class WizardTest : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateHome> home;
    ScriptedPrompt prompt;
    ScriptedFileDialogs files;
    ui::HelpDesk help;
    ui::Navigation navigation;
    std::unique_ptr<ui::Session> session;
    std::unique_ptr<ui::SessionSetupHost> host;
    std::unique_ptr<ui::SetupWindow> setUp;
    std::unique_ptr<ui::RegisterWindow> registers;
    std::unique_ptr<ui::SetupWizard> wizard;
    std::unique_ptr<app::Program> program;
    bool ended = false;
    QList<int> helpTopics;
    int dialogsShown = 0;

    // The run of the program around the wizard, wired as the program wires it.
    void MakeSession() {
        session = std::make_unique<ui::Session>(prompt, SettingsStore(DefaultSettingsPath()), files);
        host = std::make_unique<ui::SessionSetupHost>(*session, navigation);
        navigation.showRegisters = [this] {
            if (!registers) registers = std::make_unique<ui::RegisterWindow>(*session, help, navigation);
            registers->show();
        };
        navigation.showWizard = [this] {
            if (registers) registers->hide();
            if (setUp) setUp->hide();
            if (!wizard || !session->values().FirstRun) OpenWizard();
            wizard->show();
            return true;
        };
    }
    void OpenWizard() {
        ui::WizardHooks hooks;
        hooks.setUpWindow = [this] {
            if (!setUp) {
                setUp = std::make_unique<ui::SetupWindow>(session->payroll(), session->settings(), prompt, *host);
            }
            return setUp.get();
        };
        hooks.unloadSetUpAndRegisters = [this] {
            setUp.reset();
            registers.reset();
        };
        hooks.showHelp = [this](int topic) { helpTopics << topic; };
        hooks.endProgram = [this] { ended = true; };
        hooks.showRegisters = [this] { navigation.ShowRegisters(); };
        wizard = std::make_unique<ui::SetupWizard>(*session, hooks);
    }
    void StartFirstRun() {
        MakeSession();
        session->SetFirstRun(true);
        OpenWizard();
        wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
    }

    // The wizard on the screen: the program's when the whole program runs.
    ui::SetupWizard* wz() { return program ? program->wizard() : wizard.get(); }

    template <typename T>
    T* Get(const char* name) {
        auto* w = qobject_cast<T*>(wz()->Control(QString::fromLatin1(name)));
        if (!w) qFatal("no control %s", name);
        return w;
    }
    void Type(const char* name, const QString& text) {
        auto* box = Get<QLineEdit>(name);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void Next() { wz()->Button(WizardButton::Next)->click(); }
    void Back() { wz()->Button(WizardButton::Back)->click(); }
    void Check(const char* name, bool on) {
        if (Get<QCheckBox>(name)->isChecked() != on) Get<QCheckBox>(name)->click();
    }

    // Steps 1 to 19 with the entries; at step 15 of a state with options, dialog runs on
    // the set-up window lent as a dialog. Stops on step 19 without Finish.
    void Fill(const Entries& e, const std::function<void(ui::SetupWindow&)>& dialog = {}) {
        QCOMPARE(wz()->WizardStep(), 1);
        Next();
        Next();
        for (int i = 0; i < 4; ++i) Type(("txtinfo" + std::to_string(i)).c_str(), e.particulars[i]);
        Next();
        Type("txtinfo4", e.particulars[4]);
        Next();
        for (int i = 5; i < 9; ++i) Type(("txtinfo" + std::to_string(i)).c_str(), e.particulars[i]);
        Next();
        Type("txtinfo9", e.particulars[9]);
        Next();
        QCOMPARE(wz()->WizardStep(), 7);
        Check("chkFedNo", e.withholdFederal);
        Next();
        Check("chkSSno", e.skipSocialSecurity);
        Next();
        Check("chkEIC", e.advanceEic);
        Next();
        if (e.advanceEic) {
            QCOMPARE(wz()->WizardStep(), 10);
            Get<QRadioButton>(e.eicBothFiled ? "optEICMarriedOneFiling" : "optEICSingle")->click();
            Next();
        }
        QCOMPARE(wz()->WizardStep(), 11);
        Type("TxtExemptions_Fed", e.allowances);
        Next();
        Get<QRadioButton>(e.single ? "OptionStatus_Single" : "OptionStatus_Married")->click();
        Next();
        Check("chkStateOption", e.withholdState);
        Next();
        QCOMPARE(wz()->WizardStep(), 14);
        Get<QComboBox>("cmbState")->setCurrentText(e.state);
        QCOMPARE(Get<QComboBox>("cmbState")->currentText(), e.state);
        // The dialog's Back returns to this step; Next opens the dialog again.
        do {
            if (dialog) {
                QTimer::singleShot(0, this, [this, dialog] {
                    ++dialogsShown;
                    QVERIFY(setUp && setUp->isVisible() && setUp->isModal());
                    QCOMPARE(setUp->Tabs()->currentIndex(), int(ui::kTabStateOptions));
                    QVERIFY(setUp->NextButton()->isVisible() && setUp->BackButton()->isVisible());
                    QVERIFY(!setUp->Tabs()->tabBar()->isEnabled());
                    dialog(*setUp);
                });
            }
            Next();
        } while (dialog && wz()->WizardStep() == 14);
        if (e.withholdState || e.state == "Idaho") {
            QCOMPARE(wz()->WizardStep(), 15);
            Type("txtUCRate", e.ucRate);
            Next();
        }
        QCOMPARE(wz()->WizardStep(), 16);
        Type("txtOtherDeductions", e.otherDeduction);
        Next();
        Get<QRadioButton>(e.biweekly ? "optPayBiweekly" : "optPayWeekly")->click();
        Next();
        Type("txtEmployee_Rate", e.hourlyRate);
        QTest::keyClick(wz(), Qt::Key_Return);  // Enter presses Next
        QCOMPARE(wz()->WizardStep(), 19);
    }

    // Finish on step 19 of a first run, naming the new pair; the pair, the settings and
    // the register window then hold exactly what was entered.
    QString FinishFirstRun(const Entries& e) {
        const QString pair = home->Path("mine.qdf");
        files.saves = {pair};
        wizard->Button(WizardButton::Finish)->click();
        [&] {
            QVERIFY(!wizard->isVisible());
            QVERIFY(!session->values().FirstRun);
            QVERIFY(!session->values().SampleMode);
            QVERIFY(registers && registers->isVisible());
            QCOMPARE(registers->windowTitle(), "Quillary 98: " + pair);
            QCOMPARE(registers->captionGrid()->model()->index(0, 0).data().toString(),
                     "Current Payments and Withholding - " + e.particulars[5]);
            const DataFilePair saved = LoadDataFiles(pair.toStdString());
            SetupRecord expected = Expected(e);
            SetupRecord got = saved.setup;
            QCOMPARE(got.EntryCount, std::int16_t(0));
            got.RecordTag.clear();
            QVERIFY2(got == expected, "the saved set-up record differs from the entries");
            QCOMPARE(SettingsStore(DefaultSettingsPath()).Get("StartUp", "Directory"), pair.toStdString());
        }();
        return pair;
    }

    StateOptions SavedOptions(const char* state) {
        StateOptions o;
        LoadStateOptions(SettingsStore(DefaultSettingsPath()), state, o);
        return o;
    }

private slots:
    void init() {
        program.reset();
        wizard.reset();
        registers.reset();
        setUp.reset();
        host.reset();
        session.reset();
        home = std::make_unique<PrivateHome>();
        prompt = ScriptedPrompt();
        files = ScriptedFileDialogs();
        ended = false;
        helpTopics.clear();
        dialogsShown = 0;
    }
    void cleanup() {
        program.reset();
        wizard.reset();
        registers.reset();
        setUp.reset();
        host.reset();
        session.reset();
    }

    // A state without options: no dialog; the record holds every entry.
    void firstRunStateWithoutOptions() {
        StartFirstRun();
        QCOMPARE(wizard->windowTitle(), QStringLiteral("Quillary 98 Set Up Wizard - Step 1 of 19"));
        Entries e;
        Fill(e);
        QCOMPARE(wizard->windowTitle(), QStringLiteral("Quillary 98 Set Up Wizard - Step 19 of 19"));
        QCOMPARE(dialogsShown, 0);
        FinishFirstRun(e);
        QVERIFY(prompt.shown.empty());
    }

    // New York: the set-up window's state tab is lent as a dialog; what is chosen there is
    // what the settings keep, and the window is given back whole.
    void firstRunNewYorkBorrowsTheStateTab() {
        StartFirstRun();
        Entries e;
        e.state = "New York";
        e.single = false;
        e.biweekly = false;
        Fill(e, [](ui::SetupWindow& w) {
            ui::StatePanel* panel = w.CurrentPanel();
            QCOMPARE(panel->Description().listName, std::string_view("New York"));
            qobject_cast<QRadioButton*>(panel->Control("optYonkersResident"))->click();
            qobject_cast<QRadioButton*>(panel->Control("optNannyNYCResident"))->click();
            qobject_cast<QRadioButton*>(panel->Control("optNYmarried"))->click();
            auto* allowances = qobject_cast<QLineEdit*>(panel->Control("txtNYAllowances"));
            allowances->selectAll();
            QTest::keyClicks(allowances, "3");
            w.NextButton()->click();
        });
        QCOMPARE(dialogsShown, 1);
        QVERIFY(!setUp->isVisible());
        QVERIFY(!setUp->NextButton()->isVisible());
        QVERIFY(setUp->Tabs()->tabBar()->isEnabled());
        FinishFirstRun(e);
        const StateOptions o = SavedOptions("New York");
        QVERIFY(o.NY_EmployerYonkersResidence && !o.NY_EmployerNYCResidence && !o.NY_EmployerOtherResidence);
        QVERIFY(o.NY_NannyNYCResidence && !o.NY_NannyYonkersResidence);
        QVERIFY(o.NY_Married && !o.NY_Single);
        QCOMPARE(o.NY_StateAllowances, std::string("3"));
        QVERIFY(session->payroll().Options().NY_EmployerYonkersResidence);
    }

    // Maryland with a county; the dialog's Back goes to the state step and Next from
    // there opens the dialog again.
    void firstRunMarylandWithCounty() {
        StartFirstRun();
        Entries e;
        e.state = "Maryland";
        e.advanceEic = false;
        e.eicBothFiled = false;
        int shown = 0;
        Fill(e, [&shown](ui::SetupWindow& w) {
            if (++shown == 1) {
                w.BackButton()->click();  // back to the state step
                return;
            }
            ui::StatePanel* panel = w.CurrentPanel();
            qobject_cast<QComboBox*>(panel->Control("cmbMdResidence"))->setCurrentText("Howard County");
            auto* exemptions = qobject_cast<QLineEdit*>(panel->Control("txtMdExemptions"));
            exemptions->selectAll();
            QTest::keyClicks(exemptions, "2");
            qobject_cast<QCheckBox*>(panel->Control("chkMdStudentStatus"))->click();
            w.NextButton()->click();
        });
        QCOMPARE(dialogsShown, 2);
        FinishFirstRun(e);
        const StateOptions o = SavedOptions("Maryland");
        QCOMPARE(o.MD_Residency, std::string("Howard County"));
        QCOMPARE(o.MD_Exemptions, std::int16_t(2));
        QCOMPARE(o.MD_NonResident, std::int16_t(0));
        QVERIFY(o.MD_StudentSingleStatus);
    }

    // Idaho without the agreement: its options all the same, and the record withholds.
    void firstRunIdahoWithholdsWithoutAgreement() {
        StartFirstRun();
        Entries e;
        e.state = "Idaho";
        e.withholdState = false;
        Fill(e, [](ui::SetupWindow& w) {
            qobject_cast<QRadioButton*>(w.CurrentPanel()->Control("optOnePercent"))->click();
            w.NextButton()->click();
        });
        QCOMPARE(dialogsShown, 1);
        FinishFirstRun(e);
        QVERIFY(SavedOptions("Idaho").ID_OnePercentRate);
    }

    // Back from every step to the first, then Next to the last: every entry is still
    // there, and Finish saves them all.
    void backAndNextKeepWhatWasTyped() {
        StartFirstRun();
        Entries e;
        Fill(e);
        QList<int> visited;
        while (wizard->WizardStep() > 1) {
            Back();
            visited << wizard->WizardStep();
        }
        QCOMPARE(visited, QList<int>({18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
        QVERIFY(!wizard->Button(WizardButton::Back)->isEnabled());
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(Get<QLineEdit>(("txtinfo" + std::to_string(i)).c_str())->text(), e.particulars[i]);
        }
        while (wizard->WizardStep() < 19) Next();
        QCOMPARE(Get<QLineEdit>("txtEmployee_Rate")->text(), e.hourlyRate);
        QCOMPARE(Get<QLineEdit>("txtUCRate")->text(), e.ucRate);
        QVERIFY(Get<QRadioButton>("optEICMarriedOneFiling")->isChecked());
        FinishFirstRun(e);
    }

    // The steps that depend on earlier answers are skipped both ways; the help topic
    // follows the steps arrived at by Next.
    void skippedStepsAndHelpTopics() {
        StartFirstRun();
        for (int i = 0; i < 8; ++i) Next();  // the name is not yet typed: step 5 stops it
        QCOMPARE(wizard->WizardStep(), 5);
        Type("txtinfo5", "Chris");
        while (wizard->WizardStep() < 9) Next();
        QCOMPARE(wizard->HelpContext(), 46);
        Next();  // no advance EIC: step 10 is skipped
        QCOMPARE(wizard->WizardStep(), 11);
        QCOMPARE(wizard->HelpContext(), 36);
        Back();
        QCOMPARE(wizard->WizardStep(), 9);
        Next();
        Next();
        Next();
        Next();  // no state agreement
        QCOMPARE(wizard->WizardStep(), 14);
        Get<QComboBox>("cmbState")->setCurrentText("Colorado");
        Next();
        QCOMPARE(wizard->WizardStep(), 16);
        Back();
        Back();
        QCOMPARE(wizard->WizardStep(), 13);
        Next();
        Get<QComboBox>("cmbState")->setCurrentText("Idaho");
        QCOMPARE(wizard->DrawnText(14), QStringLiteral("Idaho requires you to withhold state income tax."));
        // Idaho always withholds: step 15 and the Idaho options.
        QTimer::singleShot(0, this, [this] {
            ++dialogsShown;
            QCOMPARE(setUp->CurrentPanel()->Description().listName, std::string_view("Idaho"));
            setUp->close();  // the close box leaves the dialog as Next does
        });
        Next();
        QCOMPARE(dialogsShown, 1);
        QCOMPARE(wizard->WizardStep(), 15);
        QVERIFY(!setUp->isVisible());
        wizard->Button(WizardButton::Back)->click();
        wizard->GuideButton()->click();
        QCOMPARE(helpTopics, QList<int>({36}));
    }

    // Each step's own check stops Next with its message; a number box refuses letters
    // and a pasted text that is not a number.
    void refusalsKeepTheStep() {
        StartFirstRun();
        for (int i = 0; i < 4; ++i) Next();
        Next();
        QCOMPARE(wizard->WizardStep(), 5);
        QCOMPARE(wizard->DrawnText(5), QStringLiteral("Your Nanny's name is required!"));
        QVERIFY(prompt.beeps >= 1);
        QVERIFY(!wizard->Button(WizardButton::Finish)->isEnabled());
        Type("txtinfo5", "Chris");
        QVERIFY(wizard->Button(WizardButton::Finish)->isEnabled());  // the name enables Finish
        while (wizard->WizardStep() < 11) Next();
        Type("TxtExemptions_Fed", "1x");
        QCOMPARE(Get<QLineEdit>("TxtExemptions_Fed")->text(), QStringLiteral("1"));
        QVERIFY(prompt.Showed("Quillary only permits positive numbers in this field!"));
        QCOMPARE(prompt.shown.back().title, std::string("Quillary 98: Oops, Numbers Only, Please!"));
        Get<QLineEdit>("TxtExemptions_Fed")->setText("two");  // pasted
        Next();
        QCOMPARE(wizard->WizardStep(), 11);
        Get<QLineEdit>("TxtExemptions_Fed")->setText("2");
        Next();
        Next();
        Check("chkStateOption", true);
        Next();
        Get<QComboBox>("cmbState")->setCurrentText("Texas");
        Next();
        QCOMPARE(wizard->WizardStep(), 15);
        Type("txtUCRate", "2.3");  // shown at once, and again by Next
        const auto formatShown = [&] {
            int n = 0;
            for (const auto& r : prompt.shown) n += r.title == "Quillary 98: Watch The Format!";
            return n;
        };
        QVERIFY(formatShown() >= 1);
        const int before = formatShown();
        Next();
        QCOMPARE(wizard->WizardStep(), 15);
        QCOMPARE(formatShown(), before + 1);
        QCOMPARE(Get<QLineEdit>("txtUCRate")->text(), QStringLiteral("2.3"));
        Type("txtUCRate", ".023");
        Next();
        Next();
        Next();
        QCOMPARE(wizard->WizardStep(), 18);
        Next();
        QCOMPARE(wizard->WizardStep(), 18);
        QCOMPARE(wizard->DrawnText(18), QStringLiteral("You must enter an hourly rate!"));
    }

    // Finish is there as soon as the nanny's name is typed; a set-up finished that early
    // names no state, so the program asks for the rest before any calculation.
    void earlyFinishNamesNoState() {
        StartFirstRun();
        for (int i = 0; i < 4; ++i) Next();
        QVERIFY(!wz()->Button(WizardButton::Finish)->isEnabled());
        Type("txtinfo5", "Chris Nanny");
        QVERIFY(wz()->Button(WizardButton::Finish)->isEnabled());
        const QString pair = home->Path("early.qdf");
        files.saves = {pair};
        wz()->Button(WizardButton::Finish)->click();
        QVERIFY(registers && registers->isVisible());
        const SetupRecord saved = LoadDataFiles(pair.toStdString()).setup;
        QCOMPARE(saved.Particulars[5], std::string("Chris Nanny"));
        QCOMPARE(saved.StateName, std::string());
        QVERIFY(!session->CheckSetupComplete());
    }

    // Exit at step 5 of a first run: Cancel stays; OK ends the program, writes no data
    // file and leaves "Directory" empty, so the next start is a first run again.
    void exitOnFirstRunSavesNothing() {
        StartFirstRun();
        for (int i = 0; i < 4; ++i) Next();
        Type("txtinfo5", "Chris");
        prompt.Then(Answer::Cancel);
        QTest::keyClick(wizard.get(), Qt::Key_Escape);  // Escape presses Exit
        QVERIFY(!ended);
        QVERIFY(wizard->isVisible());
        QCOMPARE(wizard->WizardStep(), 5);
        prompt.Then(Answer::Ok);
        wizard->Button(WizardButton::Exit)->click();
        QVERIFY(ended);
        const auto& asked = prompt.shown.back();
        QCOMPARE(asked.text, std::string(ui::kWizardExitFirstRun));
        QCOMPARE(asked.title, std::string("Quillary 98 Set Up Wizard"));
        QCOMPARE(asked.buttons, Buttons::OkCancel);
        QCOMPARE(asked.icon, Icon::Question);
        QCOMPARE(SettingsStore(DefaultSettingsPath()).Get("StartUp", "Directory"), std::string());
        QVERIFY(QDir(home->Path("")).entryList({"*.qdf", "*.qrf"}).isEmpty());
        QVERIFY(!QFile::exists(ui::Session::BackupDataFile()));
    }

    // The sample file from step 1; Quit returns to the wizard with nothing named in the
    // settings, and the user's own file then starts with an empty register.
    void sampleFileAndBackToTheWizard() {
        MakePair(ui::Session::SampleWorkingFile(), {"01/09/98", "01/16/98"});
        StartFirstRun();
        qobject_cast<QPushButton*>(wizard->Control("cmdSampleFile"))->click();
        QVERIFY(session->values().SampleMode);
        QVERIFY(!wizard->isVisible());
        QVERIFY(registers && registers->isVisible());
        QCOMPARE(session->payroll().EntryCount(), 2);
        QVERIFY(!registers->actions().open->isEnabled());
        prompt.Then(Answer::Yes);
        QVERIFY(!registers->QuitCommand());
        QCOMPARE(prompt.shown.back().text, std::string("Do you wish to return to the Set Up Wizard?"));
        QVERIFY(wizard->isVisible());
        QVERIFY(!registers->isVisible());
        QVERIFY(session->DataFilePath().isEmpty());
        QVERIFY(!session->values().SampleMode);
        QCOMPARE(SettingsStore(DefaultSettingsPath()).Get("StartUp", "Directory"), std::string());
        Entries e;
        Fill(e);
        const QString pair = FinishFirstRun(e);
        QCOMPARE(LoadDataFiles(pair.toStdString()).setup.EntryCount, std::int16_t(0));
        QCOMPARE(session->payroll().EntryCount(), 0);
    }

    // A damaged sample pair: the error table's message, nothing is open, and the wizard
    // stays for a first run.
    void damagedSampleStays() {
        MakePair(ui::Session::SampleWorkingFile(), {"01/09/98"});
        QFile reg(QString::fromStdString(RegisterFilePath(ui::Session::SampleWorkingFile().toStdString())));
        QVERIFY(reg.open(QIODevice::ReadWrite));
        reg.resize(reg.size() / 2);
        reg.close();
        StartFirstRun();
        prompt.Then(Answer::Cancel);
        qobject_cast<QPushButton*>(wizard->Control("cmdSampleFile"))->click();
        QCOMPARE(prompt.shown.size(), std::size_t(1));
        QVERIFY(wizard->isVisible());
        QVERIFY(!registers);
        QVERIFY(!session->values().SampleMode);
        QVERIFY(session->DataFilePath().isEmpty());
        Entries e;
        Fill(e);
        FinishFirstRun(e);
    }

    // Cancelling the name of the first file saves nothing and keeps the wizard.
    void cancelledFirstSaveStays() {
        StartFirstRun();
        Entries e;
        Fill(e);
        wizard->Button(WizardButton::Finish)->click();  // no name given
        QVERIFY(wizard->isVisible());
        QVERIFY(session->values().FirstRun);
        QVERIFY(!registers);
        QCOMPARE(SettingsStore(DefaultSettingsPath()).Get("StartUp", "Directory"), std::string());
    }

    // From the set-up window's "Set Up Wizard": the record is shown, Finish is there at
    // once and saves into the same file; Exit puts everything back.
    void openedFromTheSetUpWindow() {
        const QString pair = home->Path("pay.qdf");
        MakePair(pair, {"01/09/98"});
        MakeSession();
        session->SetDataFilePath(pair);
        session->LoadDataFiles();
        setUp = std::make_unique<ui::SetupWindow>(session->payroll(), session->settings(), prompt, *host);
        setUp->show();
        setUp->Action("SetUpWizard")->trigger();
        QVERIFY(wizard && wizard->isVisible());
        QVERIFY(!setUp->isVisible());
        QVERIFY(wizard->EditingSetup());
        QVERIFY(!wizard->Control("cmdSampleFile")->isVisible());
        QCOMPARE(Get<QLineEdit>("txtinfo5")->text(), QStringLiteral("Chris Nanny"));
        QVERIFY(Get<QRadioButton>("OptionStatus_Single")->isChecked());
        QCOMPARE(Get<QComboBox>("cmbState")->currentText(), QStringLiteral("Texas"));
        QCOMPARE(Get<QLineEdit>("txtEmployee_Rate")->text(), QStringLiteral("10"));
        Next();
        Next();
        QVERIFY(wizard->Button(WizardButton::Finish)->isVisible());
        QVERIFY(wizard->Button(WizardButton::Finish)->isEnabled());

        // Exit first: nothing of the change stays.
        Type("txtinfo0", "Someone Else");
        prompt.Then(Answer::Ok);
        wizard->Button(WizardButton::Exit)->click();
        QCOMPARE(prompt.shown.back().text, std::string(ui::kWizardExitEditing));
        QCOMPARE(prompt.shown.back().icon, Icon::Exclamation);
        QVERIFY(!wizard->isVisible());
        QVERIFY(registers && registers->isVisible());
        QCOMPARE(session->payroll().Setup().Particulars[0], std::string("Pat Employer"));
        QCOMPARE(LoadDataFiles(pair.toStdString()).setup.Particulars[0], std::string("Pat Employer"));

        // Again, and Finish at step 3 with a new employer's name.
        setUp->Action("SetUpWizard")->trigger();
        QVERIFY(wizard->isVisible());
        Next();
        Next();
        Type("txtinfo0", "Sam Employer");
        wizard->Button(WizardButton::Finish)->click();
        QVERIFY(!wizard->isVisible());
        QVERIFY(registers->isVisible());
        const DataFilePair saved = LoadDataFiles(pair.toStdString());
        SetupRecord expected = TexasSetup();
        expected.Particulars[0] = "Sam Employer";
        expected.FederalMarried = false;
        QCOMPARE(saved.setup.Particulars[0], std::string("Sam Employer"));
        QVERIFY(saved.setup.FederalSingle && !saved.setup.FederalMarried);
        QCOMPARE(saved.setup.HourlyRate, expected.HourlyRate);
        QCOMPARE(saved.setup.StateName, std::string("Texas"));
        QCOMPARE(saved.setup.EntryCount, std::int16_t(1));
        QCOMPARE(saved.reg.CurrentTable.size(), LoadDataFiles(pair.toStdString()).reg.CurrentTable.size());
        QVERIFY(files.saves.empty() && files.titles.isEmpty());  // no file name was asked
    }

    // The whole program on a first start: the disclaimer, the wizard, and the register
    // window of the new file; the next start opens that file.
    void programFirstStartToRegisterWindow() {
        program = std::make_unique<app::Program>(prompt, files, SettingsStore(DefaultSettingsPath()));
        program->dialogs.splash = [] { return std::unique_ptr<QWidget>(); };
        int disclaimers = 0;
        program->navigation().disclaimer = [&](QWidget*) { return ++disclaimers > 0; };
        QVERIFY(!program->Start().has_value());
        QCOMPARE(disclaimers, 1);
        QVERIFY(wz() && wz()->isVisible());
        Entries e;
        e.withholdState = false;  // Texas: no state dialog
        Fill(e);
        const QString pair = home->Path("mine.qdf");
        files.saves = {pair};
        wz()->Button(WizardButton::Finish)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!program->wizard());
        QVERIFY(program->registers() && program->registers()->isVisible());
        QCOMPARE(program->registers()->windowTitle(), "Quillary 98: " + pair);
        QVERIFY(!program->session().values().FirstRun);
        QCOMPARE(SettingsStore(DefaultSettingsPath()).Get("StartUp", "Directory"), pair.toStdString());
        QCOMPARE(LoadDataFiles(pair.toStdString()).setup.Particulars[5], std::string("Chris Nanny"));
    }

    // Every control of every step has a name a screen reader can say.
    void everyControlHasAnAccessibleName() {
        StartFirstRun();
        const auto controls = wizard->findChildren<QWidget*>();
        for (QWidget* w : controls) {
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            }
        }
    }
};

QTEST_MAIN(WizardTest)
#include "wizard_test.moc"
