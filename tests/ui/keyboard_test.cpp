// The keyboard in every window: access keys unique within a window and every dialog
// (menu titles, buttons, labels, tabs), present on every menu item and kept where the
// caption gives one; the wizard's Enter, its state
// list and its Finish rule; the state options dialog it borrows; the manual update
// window's Tab and Ctrl+Tab.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "settings/settings_store.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/agreed_net_pay_dialog.h"
#include "ui/dialogs/eic_overpayment_dialog.h"
#include "ui/dialogs/file_search_dialog.h"
#include "ui/dialogs/license_dialog.h"
#include "ui/dialogs/out_of_date_warning.h"
#include "ui/dialogs/print_quarter_dialog.h"
#include "ui/help/help_guide.h"
#include "ui/help/help_viewer.h"
#include "ui/yearend/year_end_window.h"
#include "support/household_setup.h"
#include "support/setup_window_fixture.h"
#include "support/temp_folder.h"
#include "ui/register/register_window.h"
#include "ui/update/manual_update_window.h"
#include "ui/session/session.h"
#include "ui/setup/setup_window.h"
#include "ui/setup/state_panel.h"
#include "ui/setup/state_panel_table.h"
#include "ui/support/desktop_fixture.h"
#include "ui/support/session_setup_host.h"
#include "ui/wizard/borrowed_state_tab.h"
#include "ui/wizard/setup_wizard.h"
#include "support/payroll_test_access.h"

using namespace quillary;
using namespace quillary::test;
using ui::WizardButton;

namespace {

// The access key of a caption ("&&" is a plain ampersand); null when it has none.
QChar AccessKey(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// What is wrong with the items of a menu: an item without an access key, or a key
// that two items share.
QStringList MenuProblems(const QMenu* menu, const QString& title) {
    QStringList problems;
    QMap<QChar, QStringList> items;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator() || !item->isVisible()) continue;
        const QChar key = AccessKey(item->text());
        if (key.isNull()) problems << QStringLiteral("no access key: %1").arg(item->text());
        else items[key] << item->text();
    }
    for (const QStringList& same : items) {
        if (same.size() > 1) problems << QStringLiteral("%1 menu: %2").arg(title, same.join(" / "));
    }
    return problems;
}

// What is wrong with the access keys of a window as it shows now: a key shared by two
// things the window shows at once, or a menu item without one.
QStringList AccessKeyProblems(QWidget* window) {
    QStringList problems;
    QMap<QChar, QStringList> owners;
    auto own = [&](const QString& text) {
        const QChar key = AccessKey(text);
        if (!key.isNull()) owners[key] << text;
    };
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        for (QAction* title : main->menuBar()->actions()) {
            if (!title->isVisible() || !title->menu()) continue;
            own(title->text());
            problems << MenuProblems(title->menu(), title->text());
        }
    }
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(window)) own(button->text());
    }
    for (auto* label : window->findChildren<QLabel*>()) {
        if (label->buddy() && label->isVisibleTo(window)) own(label->text());
    }
    for (auto* tabs : window->findChildren<QTabBar*>()) {
        if (!tabs->isVisibleTo(window)) continue;
        for (int i = 0; i < tabs->count(); ++i) own(tabs->tabText(i));
    }
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.value().size() > 1) problems << QStringLiteral("Alt+%1: %2").arg(it.key(), it.value().join(" / "));
    }
    return problems;
}

// A set-up window over a Maryland record of its own.
struct MarylandSetUpWindow {
    test_support::TempFolder folder;
    Payroll payroll;
    SettingsStore store{folder / "Quillary.ini"};
    test_support::RecordingPrompt prompt;
    test_support::RecordingHost host{payroll, store};
    std::unique_ptr<ui::SetupWindow> window;
    MarylandSetUpWindow() {
        payroll.ApplySetupRecord(test_support::WeeklyTexasSetup());
        ChangeSetup(payroll, [&](SetupRecord& s) { s.StateName = "Maryland"; });
        window = std::make_unique<ui::SetupWindow>(payroll, store, prompt, host);
    }
};

}  // namespace

class KeyboardTest : public QObject, protected RegisterWindowHarness {
    Q_OBJECT

    std::unique_ptr<ui::SessionSetupHost> host;
    std::unique_ptr<ui::SetupWindow> setUp;
    std::unique_ptr<ui::SetupWizard> wizard;

    // A first run's wizard, wired as the program wires it.
    void OpenFirstRunWizard() {
        session = std::make_unique<ui::Session>(prompt, SettingsStore(DefaultSettingsPath()), files);
        session->SetFirstRun(true);
        host = std::make_unique<ui::SessionSetupHost>(*session, navigation);
        ui::WizardHooks hooks;
        hooks.setUpWindow = [this] {
            if (!setUp) setUp = std::make_unique<ui::SetupWindow>(session->payroll(), session->settings(), prompt, *host);
            return setUp.get();
        };
        wizard = std::make_unique<ui::SetupWizard>(*session, hooks);
        wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
    }
    template <typename T>
    T* Control(const char* name) {
        return qobject_cast<T*>(wizard->Control(QString::fromLatin1(name)));
    }
    void CheckWindow(QWidget* shown, const QString& what) {
        const QStringList problems = AccessKeyProblems(shown);
        QVERIFY2(problems.isEmpty(), qPrintable(what + QStringLiteral(": ") + problems.join(QStringLiteral("; "))));
    }

private slots:
    void init() {
        ResetHarness();
        qputenv("QUILLARY_TODAY", "1998-06-15");
    }
    void cleanup() {
        wizard.reset();
        setUp.reset();
        host.reset();
        CloseWindow();
    }

    // The register window, its manual update window and the set-up window on each tab
    // and state panel.
    void accessKeysOfTheWindows() {
        OpenWindow({"01/09/98"});
        CheckWindow(window.get(), QStringLiteral("register window"));
        window->actions().updateRegisters->trigger();
        auto* update = window->findChild<ui::ManualUpdateWindow*>();
        QVERIFY(update);
        CheckWindow(update, QStringLiteral("manual update"));

        MarylandSetUpWindow setUpWindow;
        ui::SetupWindow& w = *setUpWindow.window;
        w.show();
        for (int tab = 0; tab < w.Tabs()->count(); ++tab) {
            w.Tabs()->setCurrentIndex(tab);
            CheckWindow(&w, QStringLiteral("set-up tab %1").arg(tab));
        }
        // Each state's options panel, as the window shows it.
        auto* states = w.findChild<QComboBox*>(QStringLiteral("cmbState"));
        for (int position = 0; position < states->count(); ++position) {
            w.Tabs()->setCurrentIndex(ui::kTabState);
            states->setCurrentIndex(position);
            w.Tabs()->setCurrentIndex(ui::kTabStateOptions);
            QCOMPARE(w.Tabs()->currentIndex(), int(ui::kTabStateOptions));
            CheckWindow(&w, states->itemText(position) + QStringLiteral(" options"));
        }
    }

    // The menu items keep the access keys their captions were given; items without one
    // took keys that do not collide (Undo gives way to Update Registers).
    void givenAccessKeysAreKept_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("key");
        const char* table[][3] = {
            {"File", "Open", "o"},          {"File", "Save As", "s"},
            {"File", "Print Pay Stub", "p"}, {"File", "Print Quarterly Report", "r"},
            {"File", "Quit", "q"},          {"Edit", "Update Registers", "u"},
            {"Edit", "Delete Entry", "d"},  {"Help", "The Quillary Employer's Guide", "t"},
            {"Help", "Contents", "c"},      {"Help", "Search Contents", "s"},
            {"Help", "About Quillary", "a"},
        };
        for (const auto& row : table) {
            QTest::newRow(row[1]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1])
                                  << QString::fromLatin1(row[2]);
        }
    }
    void givenAccessKeysAreKept() {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(QString, key);
        OpenWindow({"01/09/98"});
        QMenu* found = nullptr;
        for (QAction* title : window->menuBar()->actions()) {
            if (title->menu() && title->menu()->accessibleName() == menu) found = title->menu();
        }
        QVERIFY(found);
        QAction* action = nullptr;
        for (QAction* a : found->actions()) {
            if (QString(a->text()).remove(QLatin1Char('&')) == item) action = a;
        }
        QVERIFY2(action, qPrintable(item));
        QCOMPARE(QString(AccessKey(action->text())), key);
    }

    // Alt+E, U by real keys opens the manual update window and leaves the check number
    // just typed alone.
    void altEUOpensUpdateRegisters() {
        OpenWindow({"01/09/98"});
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        Type(window->checkNumberBox(), QStringLiteral("1042"));
        window->checkNumberBox()->setFocus();
        QTest::keyClick(window->checkNumberBox(), Qt::Key_E, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QTest::keyClick(popup, Qt::Key_U);
        QTRY_VERIFY(window->findChild<ui::ManualUpdateWindow*>());
        QCOMPARE(window->checkNumberBox()->text(), QStringLiteral("1042"));
    }

    // The register's right-click menu, the small dialogs, the year-end window and the
    // guide's viewer.
    void accessKeysOfTheDialogs() {
        OpenWindow({"01/09/98"});
        const QStringList contextProblems = MenuProblems(window->contextMenu(), QStringLiteral("right-click"));
        QVERIFY2(contextProblems.isEmpty(), qPrintable(contextProblems.join(QStringLiteral("; "))));

        std::vector<std::pair<QString, std::unique_ptr<QWidget>>> windows;
        windows.emplace_back(QStringLiteral("about"), std::make_unique<ui::AboutDialog>());
        windows.emplace_back(QStringLiteral("license"),
                             std::make_unique<ui::LicenseDialog>(session->settings(), false));
        windows.emplace_back(QStringLiteral("license, first run"),
                             std::make_unique<ui::LicenseDialog>(session->settings(), true));
        windows.emplace_back(QStringLiteral("print quarterly report"), std::make_unique<ui::PrintQuarterDialog>(prompt));
        windows.emplace_back(QStringLiteral("export quarterly report"),
                             std::make_unique<ui::PrintQuarterDialog>(prompt, nullptr,
                                                                      ui::PrintQuarterDialog::Purpose::Export));
        windows.emplace_back(QStringLiteral("agreed net pay"),
                             std::make_unique<ui::AgreedNetPayDialog>(*session, help, QStringLiteral("40"),
                                                                      QStringLiteral("0"),
                                                                      [](const ui::AgreedRate&) { return false; }));
        windows.emplace_back(QStringLiteral("file search"),
                             std::make_unique<ui::FileSearchDialog>(pair, files, prompt));
        windows.emplace_back(QStringLiteral("advance EIC overpayment"), std::make_unique<ui::EicOverpaymentDialog>());
        windows.emplace_back(QStringLiteral("out of date"), std::make_unique<ui::OutOfDateWarning>(1999));
        windows.emplace_back(QStringLiteral("year-end summary"),
                             std::make_unique<ui::YearEndWindow>(session->payroll(), prompt, navigation.printer()));
        windows.emplace_back(QStringLiteral("guide"), std::make_unique<ui::HelpViewer>(ui::FindHelpFolder()));
        for (auto& [what, w] : windows) {
            w->show();
            CheckWindow(w.get(), what);
        }
    }

    // Every step of the wizard with its buttons.
    void accessKeysOfTheWizardSteps() {
        OpenFirstRunWizard();
        auto* pages = wizard->findChild<QStackedWidget*>(QStringLiteral("WizardPages"));
        QVERIFY(pages);
        for (int step = 1; step <= pages->count(); ++step) {
            pages->setCurrentIndex(step - 1);
            wizard->Button(WizardButton::Finish)->setVisible(step > 2);
            CheckWindow(wizard.get(), QStringLiteral("wizard step %1").arg(step));
        }
    }

    // The state list starts at its first state; a refused step disables Finish, and its
    // complaint goes once the field is mended; Enter on the last step finishes.
    void wizardStateListFinishAndEnter() {
        OpenFirstRunWizard();
        auto* states = Control<QComboBox>("cmbState");
        QCOMPARE(states->currentText(), QStringLiteral("Alabama"));
        auto* finish = wizard->Button(WizardButton::Finish);
        while (wizard->WizardStep() < 5) {
            QVERIFY(!finish->isEnabled());
            wizard->Next();
        }
        wizard->Next();  // no name: refused
        QCOMPARE(wizard->WizardStep(), 5);
        QCOMPARE(wizard->DrawnText(5), QString::fromLatin1(ui::kWizardNameRequired));
        QVERIFY(!finish->isEnabled());
        QTest::keyClicks(Control<QLineEdit>("txtinfo5"), QStringLiteral("Chris Nanny"));
        QCOMPARE(wizard->DrawnText(5), QString());
        QVERIFY(finish->isEnabled());
        while (wizard->WizardStep() < 14) {
            wizard->Next();
            QVERIFY2(finish->isEnabled(), qPrintable(QString::number(wizard->WizardStep())));
        }
        // A list that names no state (a file whose state it does not know) is refused.
        states->setCurrentIndex(-1);
        wizard->Next();
        QCOMPARE(wizard->WizardStep(), 14);
        QCOMPARE(wizard->DrawnText(14), QString::fromLatin1(ui::kStateRequired));
        QVERIFY(!finish->isEnabled());
        states->setFocus();
        QTest::keyClick(states, Qt::Key_T);  // the first state beginning with T
        QCOMPARE(states->currentText(), QStringLiteral("Tennessee"));
        QCOMPARE(wizard->DrawnText(14), QString());
        QVERIFY(finish->isEnabled());
        while (wizard->WizardStep() < 18) wizard->Next();
        wizard->Next();  // no hourly rate: refused
        QCOMPARE(wizard->WizardStep(), 18);
        QCOMPARE(wizard->DrawnText(18), QString::fromLatin1(ui::kHourlyRateRequired));
        QVERIFY(!finish->isEnabled());
        QTest::keyClicks(Control<QLineEdit>("txtEmployee_Rate"), QStringLiteral("10"));
        QCOMPARE(wizard->DrawnText(18), QString());
        for (int guard = 0; wizard->WizardStep() < 19 && guard < 19; ++guard) {
            QVERIFY2(finish->isEnabled(), qPrintable(QString::number(wizard->WizardStep())));
            QVERIFY(wizard->Button(WizardButton::Next)->isDefault());
            wizard->Next();
        }
        QVERIFY(finish->isEnabled());
        QVERIFY(finish->isDefault());
        files.saves.clear();  // the save dialog is cancelled: the wizard stays
        QTest::keyClick(wizard.get(), Qt::Key_Return);
        QCOMPARE(files.titles.size(), 1);
    }

    // The state options dialog names its state in its caption and a heading and starts
    // with the focus in its panel.
    void borrowedStateDialogIntroducesItself() {
        MarylandSetUpWindow setUpWindow;
        ui::SetupWindow& w = *setUpWindow.window;
        QString title, heading;
        QWidget* focus = nullptr;
        QTimer::singleShot(50, [&] {
            title = w.windowTitle();
            if (auto* label = w.findChild<QLabel*>(QStringLiteral("lblWizardStateOptions"))) {
                if (label->isVisible()) heading = label->text();
            }
            focus = w.focusWidget();
            w.NextButton()->click();
        });
        QCOMPARE(ui::ShowBorrowedStateTab(w, ui::StateListPosition("Maryland")), ui::BorrowedTabExit::Next);
        QCOMPARE(title, QStringLiteral("Quillary 98 Set Up Wizard - Maryland Options"));
        QVERIFY(heading.contains(QStringLiteral("Maryland")));
        QVERIFY(focus && w.CurrentPanel() && w.CurrentPanel()->isAncestorOf(focus));
    }

    // Tab leaves the manual update grid after its last amount; Ctrl+Tab in the middle
    // of typing a date keeps the date and takes the next keys elsewhere.
    void manualUpdateTabAndCtrlTab() {
        OpenWindow({"01/09/98"});
        window->actions().updateRegisters->trigger();
        auto* update = window->findChild<ui::ManualUpdateWindow*>();
        QVERIFY(update);
        QApplication::setActiveWindow(update);
        QVERIFY(QTest::qWaitForWindowActive(update));
        QTableWidget* grid = update->Grid();
        grid->setFocus();
        grid->setCurrentCell(0, ui::ManualUpdateWindow::kDateColumn);
        QTest::keyClick(grid, Qt::Key_0);  // starts editing the date
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        QTest::keyClicks(editor, QStringLiteral("3/06/98"));
        QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        QCOMPARE(update->Cell(ui::ManualUpdateWindow::kDateColumn), QStringLiteral("03/06/98"));
        QCOMPARE(update->HoursBox()->text(), QStringLiteral("5"));

        grid->setFocus();
        grid->setCurrentCell(0, 10);
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(update->HoursBox()));
        // Within the grid Tab still goes from cell to cell.
        grid->setFocus();
        grid->setCurrentCell(0, 1);
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(grid->currentColumn(), 2);
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
