// Printing from the register window: the File menu, Ctrl+P, the toolbar and the
// right-click menu reach the print commands with the window's selection and check boxes.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QMenuBar>
#include <QPrinter>
#include <QTableView>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "settings/settings_store.h"
#include "support/desktop_fixture.h"
#include "support/print_dialogs.h"
#include "ui/register/register_window.h"
#include "ui/register/print_commands.h"
#include "ui/dialogs/print_quarter_dialog.h"
#include "ui/session/session.h"

using namespace quillary;
using namespace quillary::test;

namespace {

// The printer dialog choosing a PDF file.
class PdfPrinterDialogs : public AnsweredPrintDialogs {
public:
    // Must be set before a print command runs, because Choose reads it when the printer dialog is
    // answered.
    QString printTo;

protected:
    // Stands in for the user's choice by changing the printer it is handed. With the PDF format
    // set first, the output does not depend on the file name's suffix, and the pages land in a
    // file that PdfText can read back.
    void Choose(QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
    }
};

}  // namespace

class PrintWindowTest : public QObject, protected RegisterWindowHarness {
    Q_OBJECT

    PdfPrinterDialogs dialogs;

    // Opens a window on one entry per date and points its print commands at the scripted dialogs.
    // OpenWindow has to come first, since the print commands belong to the window. The window
    // keeps the address of the member, so init assigns a new value in place and that address stays
    // good.
    void OpenPrintingWindow(const std::vector<std::string>& dates) {
        OpenWindow(dates);
        window->printCommands().SetDialogs(&dialogs);
    }

private slots:
    void init() {
        ResetHarness();
        // A fresh value puts the dialog and preview counts back to zero, so each test can compare
        // exact numbers. It also clears the paths, which is why printTo is set afterwards.
        dialogs = PdfPrinterDialogs{};
        dialogs.printTo = home->Path("printed.pdf");
    }
    // Qt Test runs this even when a failed check has returned early from the test.
    void cleanup() { CloseWindow(); }

    // The printer belongs to the run: a register window made again (after another file
    // was opened, say) prints where the user chose before.
    void aRegisterWindowMadeAgainKeepsTheRunsPrinter() {
        OpenPrintingWindow({"01/09/98"});
        // Compares addresses: it must be the same printer object, not one with equal settings.
        QCOMPARE(&window->printCommands().Printer(), &navigation.printer());
        // Destroys the old window before the new one is built; assigning alone would have both
        // alive for a moment.
        window.reset();
        window = std::make_unique<ui::RegisterWindow>(*session, help, navigation);
        QCOMPARE(&window->printCommands().Printer(), &navigation.printer());
    }

    void printsTheSelectedEntryWithTheCheckBoxes() {
        OpenPrintingWindow({"01/09/98", "01/16/98"});
        // Rows count from 1, so 2 is the 01/16/98 entry, which the stub prints as 1/16/98.
        SelectRows({2});
        window->checkNumberBox()->setText(QStringLiteral("1234"));
        // Differs from the period's end date, so finding it in the stub shows that the box was
        // read.
        window->checkDateBox()->setText(QStringLiteral("01/17/98"));
        QTest::keySequence(window.get(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(dialogs.printerDialogs, 1);
        QCOMPARE(dialogs.previews, 0);  // Ctrl+P opens the printer dialog at once
        QVERIFY2(window->statusBar()->currentMessage().contains(QStringLiteral("printed.pdf")),
                 qPrintable(window->statusBar()->currentMessage()));
        const QString text = PdfText(home->Path("printed.pdf"));
        QVERIFY2(text.contains(QStringLiteral("For Pay Period Ending: 1/16/98")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Check Number: 1234")));
        QVERIFY(text.contains(QStringLiteral("Check Date: 01/17/98")));
        QVERIFY(text.contains(QStringLiteral("Local Wage Tax")));
        QVERIFY2(prompt.shown.empty(), qPrintable(prompt.Texts().join('|')));
    }

    void theCommandsSitInTheMenusAndTheToolbar() {
        OpenPrintingWindow({"01/09/98"});
        const auto& a = window->actions();
        QVERIFY(window->toolbar()->actions().contains(a.printPayStub));
        QVERIFY(window->contextMenu()->actions().contains(a.printPayStub));
        // Relies on File being the first menu in the bar.
        QMenu* file = window->menuBar()->actions().first()->menu();
        QVERIFY(file);
        for (QAction* action : {a.printPayStub, a.previewPayStub, a.printQuarterly, a.previewQuarterly,
                                a.exportPayStub, a.exportQuarterly}) {
            QVERIFY2(file->actions().contains(action), qPrintable(action->text()));
        }
        QCOMPARE(a.exportPayStub->text().remove(QLatin1Char('&')), QStringLiteral("Export Pay Stub as PDF..."));
        QCOMPARE(a.exportQuarterly->text().remove(QLatin1Char('&')), QStringLiteral("Export Quarterly Report as PDF..."));
    }

    void quarterlyReportThroughItsWindow() {
        // One entry falls in each of the first two quarters, so the second-quarter report covers
        // 04/03/98 alone, with a gross of 400.00.
        OpenPrintingWindow({"01/09/98", "04/03/98"});
        window->actions().printQuarterly->trigger();
        auto* dialog = window->findChild<ui::PrintQuarterDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        dialog->QuarterButton(2)->setChecked(true);
        QTest::mouseClick(dialog->PrintButton(), Qt::LeftButton);
        QCOMPARE(dialogs.printerDialogs, 1);
        const QString text = PdfText(home->Path("printed.pdf"));
        QVERIFY2(text.contains(QStringLiteral("SECOND QUARTER REPORT 1998")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Gross Income 400.00")));
    }

    // The previews are commands of their own; their Print leads on to the printer dialog.
    void previewsFromTheFileMenu() {
        OpenPrintingWindow({"01/09/98", "04/03/98"});
        SelectRows({1});
        // The scripted preview goes on to print, so this one trigger raises both counts.
        window->actions().previewPayStub->trigger();
        QCOMPARE(dialogs.previews, 1);
        QCOMPARE(dialogs.printerDialogs, 1);
        QVERIFY(PdfText(home->Path("printed.pdf")).contains(QStringLiteral("For Pay Period Ending: 1/09/98")));
        window->actions().previewQuarterly->trigger();
        auto* dialog = window->findChild<ui::PrintQuarterDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        dialog->QuarterButton(2)->setChecked(true);
        QTest::mouseClick(dialog->PrintButton(), Qt::LeftButton);
        // The count runs on from the stub's preview earlier in this test.
        QCOMPARE(dialogs.previews, 2);
        // The stub went to this same file, so the report's heading shows that the second print
        // replaced it.
        QVERIFY(PdfText(home->Path("printed.pdf")).contains(QStringLiteral("SECOND QUARTER REPORT 1998")));
    }

    void exportsFromTheFileMenu() {
        OpenPrintingWindow({"01/09/98"});
        SelectRows({1});
        dialogs.savePath = home->Path("stub.pdf");
        window->actions().exportPayStub->trigger();
        QVERIFY(PdfText(home->Path("stub.pdf")).contains(QStringLiteral("For Pay Period Ending: 1/09/98")));
        // An export takes its path from the save dialog and never asks for a printer.
        QCOMPARE(dialogs.printerDialogs, 0);
    }
};

QTEST_MAIN(PrintWindowTest)
#include "print_window_test.moc"
