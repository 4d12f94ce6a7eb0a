// "Year-End Summary..." in the register window's File menu: it opens the summary of the
// open register, follows the register while it is open, and exports through the
// program's file dialogs.
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "ui/session/navigation.h"
#include "ui/help/help_desk.h"
#include "ui/register/register_window.h"
#include "ui/session/session.h"
#include "ui/support/desktop_fixture.h"
#include "ui/yearend/year_end_window.h"

using namespace quillary;
using namespace quillary::test;

namespace {

// Reads the model instead of the painted table, with the form's label in column 0 and the amount
// in column 2. Without a matching row it returns a null string, so the comparison with an amount
// fails.
QString Box1(const ui::YearEndWindow* w) {
    const QAbstractItemModel* m = w->W2View()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() == QStringLiteral("Box 1")) return m->index(r, 2).data().toString();
    }
    return {};
}

}  // namespace

class YearEndMenuTest : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateHome> home;
    ScriptedPrompt prompt;
    ScriptedFileDialogs files;
    ui::HelpDesk help;
    ui::Navigation navigation;
    std::unique_ptr<ui::Session> session;
    std::unique_ptr<ui::RegisterWindow> window;

private slots:
    void init() {
        home = std::make_unique<PrivateHome>();
        prompt = ScriptedPrompt();
        // Set before the session is built, so the fixed day is already in place when the data
        // files are loaded.
        qputenv("QUILLARY_TODAY", "1998-06-15");
        const QString pair = home->Path("pay.qdf");
        // The two pay dates are what the 800.00 in Box 1 rests on.
        MakePair(pair, {"01/09/98", "01/16/98"});
        session = std::make_unique<ui::Session>(prompt, SettingsStore(DefaultSettingsPath()), files);
        session->SetDataFilePath(pair);
        session->LoadDataFiles();
        window = std::make_unique<ui::RegisterWindow>(*session, help, navigation);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() {
        // The window was built on *session, so it has to go first.
        window.reset();
        session.reset();
    }

    void fileMenuOpensTheSummaryOfTheOpenRegister() {
        QAction* item = window->actions().yearEnd;
        // The mnemonic mark is removed, so the check holds whichever letter carries it.
        QCOMPARE(item->text().remove(QLatin1Char('&')), QStringLiteral("Year-End Summary..."));
        QMenu* file = nullptr;
        for (QAction* menu : window->menuBar()->actions()) {
            if (menu->text() == QStringLiteral("&File")) file = menu->menu();
        }
        // A failed QVERIFY returns from the test, so the pointer is not used when no File menu was
        // found.
        QVERIFY(file);
        QVERIFY(file->actions().contains(item));

        item->trigger();
        ui::YearEndWindow* w = window->yearEndWindow();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(Box1(w), QStringLiteral("800.00"));  // two weeks of 40 hours at $10

        // Once more: the same window comes to the front.
        item->trigger();
        QCOMPARE(window->yearEndWindow(), w);

        // A new pay period shows at once.
        QCOMPARE(session->Calculate({"01/23/98", "40", "0", "01/23/98", "7"}).status, Status::Done);
        // The new week adds 40 hours at $10, so 800.00 becomes 1,200.00. The test calls no
        // refresh, so the open window has to follow the session by itself.
        QCOMPARE(Box1(w), QStringLiteral("1,200.00"));
        QVERIFY2(prompt.shown.empty(), qPrintable(prompt.Texts().join('|')));
    }

    void exportAsksThroughTheProgramsFileDialog() {
        window->YearEndSummaryCommand();
        const QString out = home->Path("year-end.pdf");
        // The answer is queued before the click, because the export asks for its path while
        // click() is still running.
        files.saves.push_back(out);
        window->yearEndWindow()->ExportButton()->click();
        QVERIFY(QFile::exists(out));
        // The newest title is read because init() resets the prompt but not the file dialogs.
        QCOMPARE(files.titles.last(), QStringLiteral("Export as PDF..."));
        QVERIFY(prompt.shown.empty());
    }
};

QTEST_MAIN(YearEndMenuTest)
#include "year_end_menu_test.moc"
