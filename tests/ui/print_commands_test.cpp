// The printing commands as the register window calls them: the one-entry rule and its
// messages, the printer dialog's cancel, the printer error, the printer kept for the
// run, the quarter window PrintQuarterDialog, and the PDF exports.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "core/prompt.h"
#include "payroll/payroll.h"
#include "../support/register_fixture.h"
#include "print/pages.h"
#include "settings/settings_store.h"
#include "ui/session/navigation.h"
#include "ui/session/data_file_dialogs.h"
#include "ui/register/print_commands.h"
#include "ui/register/print_preview.h"
#include "ui/dialogs/print_quarter_dialog.h"
#include "support/payroll_test_access.h"
#include "ui/support/print_dialogs.h"
#include "ui/session/session.h"

using namespace quillary;
using quillary::test::PdfText;

namespace {

class RecordingPrompt : public Prompt {
public:
    // Requests are kept whole, so the tests can check title, buttons and icon as well as the text.
    std::vector<MessageRequest> shown;
    Answer Show(const MessageRequest& request) override {
        shown.push_back(request);
        return Answer::Ok;
    }
    std::optional<bool> AskEicOverpayment() override { return std::nullopt; }
};

// Answers the printer dialog by printing into a PDF file (or cancelling), and the save
// dialog with a given path.
class ScriptedDialogs : public ui::PrintDialogs {
public:
    bool acceptPreview = true;
    QString previewTo;       // the preview's pages drawn into this PDF file when set
    // Counts the previews opened, including those answered with a refusal.
    int previews = 0;
    QString previewedDocument;
    QStringList steps;  // "preview" and "printer" in the order the dialogs opened
    bool acceptPrinter = true;
    QString printTo;         // the printer's PDF output; empty leaves the printer as it is
    QString savePath;        // the save dialog's answer
    int printerDialogs = 0;
    QString lastSuggestion;
    QString printerFileSeen;  // the printer's output file when the dialog opened
    QPageSize pageSeen;       // the printer's paper when the dialog opened
    bool anyPrinter = true;

    // Stands in for the preview window. The job is drawn on a printer of its own, so the printer
    // under test keeps its output settings, and the return value says whether printing may follow.
    bool Preview(QPrinter& printer, QWidget*, const ui::PrintJob& job) override {
        ++previews;
        steps << QStringLiteral("preview");
        previewedDocument = printer.docName();
        if (!previewTo.isEmpty()) {
            QPrinter preview(QPrinter::HighResolution);
            // The page is set up as Letter so that the preview's text can be compared with the
            // printed file.
            print::SetUpLetterPage(preview);
            preview.setOutputFormat(QPrinter::PdfFormat);
            preview.setOutputFileName(previewTo);
            job(preview);
        }
        return acceptPreview;
    }
    bool ChoosePrinter(QPrinter& printer, QWidget*) override {
        steps << QStringLiteral("printer");
        ++printerDialogs;
        // File and paper are noted before the answer changes the printer, so they show the state
        // the caller handed over.
        printerFileSeen = printer.outputFileName();
        pageSeen = printer.pageLayout().pageSize();
        if (!printTo.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printTo);
        }
        return acceptPrinter;
    }
    // An empty savePath answers as a cancelled save dialog does. The suggestion is recorded either
    // way.
    QString ChoosePdfFile(QWidget*, const QString&, const QString& suggestion) override {
        lastSuggestion = suggestion;
        return savePath;
    }
    bool AnyPrinter() const override { return anyPrinter; }
};

// Two July 1998 entries in a register of two rows. The 800.00 totals are put in directly and are
// not summed from the entries, of which just the second is given a gross, 400.00.
void FillPayroll(Payroll& p) {
    ChangeSetup(p, [&](SetupRecord& s) {
        s.Particulars = {"Pat Employer", "1 Main St", "Albany, NY 12207", "518-555-0100", "14-1234567",
                         "Chris Nanny", "2 Elm St", "Ithaca, NY 14850", "607-555-0199", "123-45-6789"};
        s.StateName = "Pennsylvania";
        s.HourlyRate = Money::FromDollars(10);
    });
    PayrollTestAccess::SetEntryCount(p, 2);
    p.ShowRegister();
    test_support::PutEntry(p, 1, kColDate, "7/03/98");
    test_support::PutEntry(p, 2, kColDate, "7/10/98");
    test_support::PutEntry(p, 2, kColGross, "400.00");
    test_support::PutYtd(p, 2, kColGross, "800.00");
    // The 3 is the third quarter, the one July falls in; the quarterly report tests look for this
    // 800.00.
    test_support::PutQuarter(p, 3, kColGross, "800.00");
}

// The check number and check date handed over with each pay stub. They are printed as given, apart
// from the entry's own date.
const print::CheckDetails kBoxes{false, "102", "07/11/98"};

}  // namespace

class PrintCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // emplace destroys the previous object first, so the old folder goes with its files and each
    // test starts with no printed.pdf. The folder must come before the payroll path that is built
    // from it.
    void init() {
        dir_.emplace();
        payroll_.emplace();
        FillPayroll(*payroll_);
        payroll_->SetDataFilePath(QDir(dir_->path()).filePath(QStringLiteral("pay.qdf")).toStdString());
        prompt_ = RecordingPrompt{};
        dialogs_ = ScriptedDialogs{};
        // By default the scripted dialog sends the output to a PDF file, so no test needs a real
        // printer.
        dialogs_.printTo = Path("printed.pdf");
        // A new printer each time, because output file and page size stay on the object and would
        // carry over into the next test.
        printer_.emplace(QPrinter::HighResolution);
    }

    // Only rows that hold an entry count. With two entries, no rows and rows 4 and 5 both come to
    // none, while rows 1 and 2 come to two; each is refused.
    void payStubNeedsExactlyOneEntry() {
        ui::PrintCommands commands(*payroll_, prompt_, *printer_, nullptr, &dialogs_);
        struct Case {
            std::vector<int> rows;
            const char* message;
        };
        const Case cases[] = {{{}, ui::kSelectTransactionMessage},
                              {{4, 5}, ui::kSelectTransactionMessage},  // rows without an entry
                              {{1, 2}, ui::kOneTransactionMessage}};
        for (const Case& c : cases) {
            // Cleared for each case, so the size check means one message per call.
            prompt_.shown.clear();
            commands.PrintPayStub(c.rows, kBoxes);
            QCOMPARE(prompt_.shown.size(), std::size_t{1});
            QCOMPARE(prompt_.shown[0].text, std::string(c.message));
            QCOMPARE(prompt_.shown[0].title, std::string("Quillary 98"));
            QCOMPARE(prompt_.shown[0].buttons, Buttons::Ok);
            QCOMPARE(prompt_.shown[0].icon, Icon::Exclamation);
        }
        // The selection is checked before the printer dialog opens, so a refused call must not
        // have reached it.
        QCOMPARE(dialogs_.printerDialogs, 0);
        QVERIFY(!QFile::exists(Path("printed.pdf")));
    }

    // Follows one stub from the selected rows through the printer dialog to the text of the
    // finished PDF.
    void payStubPrintsTheSelectedEntry() {
        ui::PrintCommands commands(*payroll_, prompt_, *printer_, nullptr, &dialogs_);
        QSignalSpy printed(&commands, &ui::PrintCommands::printed);
        // Starting from A4 proves that the command sets Letter itself, and does so before the
        // dialog opens, since the dialog records the paper it finds.
        printer_->setPageSize(QPageSize(QPageSize::A4));  // left so by another program's page, say
        commands.PrintPayStub({2, 5}, kBoxes);  // an empty row beside the entry does not count
        QVERIFY(prompt_.shown.empty());
        QCOMPARE(dialogs_.steps, QStringList{QStringLiteral("printer")});  // no preview on the way
        // The dialog's Properties show the paper the page is drawn for.
        QCOMPARE(dialogs_.pageSeen.id(), QPageSize::Letter);
        QCOMPARE(printed.size(), 1);
        // The output went to a PDF file, so the signal's text names that file, with the platform's
        // own path separators.
        QCOMPARE(printed[0][0].toString(),
                 QStringLiteral("Pay Stub saved as %1").arg(QDir::toNativeSeparators(Path("printed.pdf"))));
        const QString text = PdfText(Path("printed.pdf"));
        // The entry's date appears as stored, 7/10/98, while the check date below keeps the padded
        // form it was passed in.
        QVERIFY2(text.contains(QStringLiteral("For Pay Period Ending: 7/10/98")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Check Number: 102")));
        QVERIFY(text.contains(QStringLiteral("Check Date: 07/11/98")));
        QVERIFY(text.contains(QStringLiteral("Local Wage Tax")));
        QCOMPARE(printer_->pageLayout().pageSize().id(), QPageSize::Letter);
        QCOMPARE(printer_->pageLayout().orientation(), QPageLayout::Portrait);
    }

    // Both the stub and the report ask for a printer, hence two dialogs. A cancel is the user's
    // choice and so brings neither a message nor a file.
    void cancellingThePrinterDialogEndsQuietly() {
        dialogs_.acceptPrinter = false;
        ui::PrintCommands commands(*payroll_, prompt_, *printer_, nullptr, &dialogs_);
        commands.PrintPayStub({1}, kBoxes);
        commands.PrintQuarterlyReport(1);
        QCOMPARE(dialogs_.printerDialogs, 2);
        QVERIFY(prompt_.shown.empty());
        QVERIFY(!QFile::exists(Path("printed.pdf")));
    }

    // With no printer at all the printer dialog offers only a file; where it went is said.
    void withoutAnyPrinterTheFileIsNamed() {
        // The scripted dialog still directs the output to printed.pdf, so the report is written
        // and the message has a path to name.
        dialogs_.anyPrinter = false;
        ui::PrintCommands commands(*payroll_, prompt_, *printer_, nullptr, &dialogs_);
        commands.PrintQuarterlyReport(3);
        QCOMPARE(prompt_.shown.size(), std::size_t{1});
        const QString text = QString::fromStdString(prompt_.shown[0].text);
        QVERIFY2(text.contains(QDir::toNativeSeparators(Path("printed.pdf"))), qPrintable(text));
        QVERIFY(text.startsWith(QStringLiteral("There is no printer on this computer")));
        QVERIFY(PdfText(Path("printed.pdf")).contains(QStringLiteral("THIRD QUARTER REPORT")));
    }

    void aFailingPrinterIsReported() {
        // The folder does not exist and is not created, so the PDF cannot be opened for writing
        // and printing fails.
        dialogs_.printTo = Path("no/such/folder/printed.pdf");
        ui::PrintCommands commands(*payroll_, prompt_, *printer_, nullptr, &dialogs_);
        commands.PrintPayStub({1}, kBoxes);
        QCOMPARE(prompt_.shown.size(), std::size_t{1});
        QCOMPARE(prompt_.shown[0].text, std::string(print::kPrinterErrorMessage));
        QCOMPARE(prompt_.shown[0].title, std::string("Quillary 97"));
        QCOMPARE(prompt_.shown[0].icon, Icon::Exclamation);
    }

    // The printer belongs to Navigation, not to PrintCommands. The first command object is gone
    // before the second is made, and the chosen output must survive that.
    void theChosenPrinterStaysForTheRun() {
        ui::Navigation navigation;
        {
            ui::PrintCommands first(*payroll_, prompt_, navigation.printer(), nullptr, &dialogs_);
            first.PrintPayStub({1}, kBoxes);
        }
        // A later window (after a new file, say) finds the run's printer as it was chosen.
        dialogs_.printTo.clear();
        ui::PrintCommands second(*payroll_, prompt_, navigation.printer(), nullptr, &dialogs_);
        // Addresses are compared because a copy with equal settings would not carry later choices
        // back to the run's printer.
        QCOMPARE(&second.Printer(), &navigation.printer());
        second.PrintQuarterlyReport(3);
        // printTo is empty by now, so this path can only have been left by the first print.
        QCOMPARE(dialogs_.printerFileSeen, Path("printed.pdf"));
        // The report has replaced the pay stub in the same file, which shows that the second print
        // really used the kept printer.
        QVERIFY(PdfText(Path("printed.pdf")).contains(QStringLiteral("THIRD QUARTER REPORT")));
    }

    // Positions are given in twips, 1440 to the inch, and turned into pixels for the screen in
    // use. At 96 dpi one pixel is 15 twips, so the width of 5205 is 347 pixels.
    void quarterWindowAsLaidOut() {
        ui::PrintQuarterDialog dialog(prompt_);
        QCOMPARE(dialog.objectName(), QStringLiteral("printQuarterDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Quillary 98"));
        QVERIFY(!dialog.isModal());
        const double twip = dialog.logicalDpiX() / 1440.0;
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.width(), qRound(5205 * twip));
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(Qt::cyan));
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("quarterLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Select the Quarterly Report you wish to print:"));
        QVERIFY(label->font().bold());
        // Object names are matched with regard to case, so OptQ3 must stay spelled with its
        // capital.
        const char* names[] = {"optQ1", "optQ2", "OptQ3", "optQ4"};
        const char* captions[] = {"&First Quarter", "&Second Quarter", "&Third Quarter", "F&ourth Quarter"};
        const int tops[] = {600, 960, 1320, 1680};
        for (int i = 0; i < 4; ++i) {
            auto* b = dialog.findChild<QRadioButton*>(QString::fromLatin1(names[i]));
            QVERIFY(b);
            QCOMPARE(b->text(), QString::fromLatin1(captions[i]));
            // The ampersand marks the access key and must not reach a screen reader: F&ourth
            // Quarter is announced as Fourth Quarter.
            QCOMPARE(b->accessibleName(), QString::fromLatin1(captions[i]).remove(QLatin1Char('&')));
            QVERIFY(!b->isChecked());
            QCOMPARE(b->geometry(), QRect(qRound(1680 * twip), qRound(tops[i] * twip), qRound(1935 * twip),
                                          qRound(255 * twip)));
        }
        auto* print = dialog.findChild<QPushButton*>(QStringLiteral("cmdPrint"));
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
        QVERIFY(print && cancel);
        QCOMPARE(print->text(), QStringLiteral("&Print"));
        QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
        QVERIFY(print->isDefault());
        // Print stands to the right of Cancel on the same line: at 96 dpi their left edges are at
        // 248 and 152 pixels and both tops at 144.
        QCOMPARE(print->geometry().topLeft(), QPoint(qRound(3720 * twip), qRound(2160 * twip)));
        QCOMPARE(cancel->geometry().topLeft(), QPoint(qRound(2280 * twip), qRound(2160 * twip)));
        // No button starts out checked, and 0 reports that; quarters count from 1.
        QCOMPARE(dialog.ChosenQuarter(), 0);
    }

    // The first click comes with no quarter chosen and must leave the window open with a message.
    // The second, after a choice, closes it and prints.
    void quarterWindowPrintsTheChosenQuarter() {
        ui::PrintCommands commands(*payroll_, prompt_, *printer_, nullptr, &dialogs_);
        // QPointer turns null when the dialog is deleted, so the test can watch for its end
        // without holding a dangling pointer.
        QPointer<ui::PrintQuarterDialog> dialog = commands.ShowQuarterlyReportDialog();
        QVERIFY(dialog && dialog->isVisible());
        QTest::mouseClick(dialog->PrintButton(), Qt::LeftButton);
        QCOMPARE(prompt_.shown.size(), std::size_t{1});
        QCOMPARE(prompt_.shown[0].text, std::string(ui::kSelectQuarterMessage));
        QCOMPARE(prompt_.shown[0].title, std::string("Quillary 98"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialogs_.printerDialogs, 0);

        dialog->QuarterButton(3)->setChecked(true);
        QTest::mouseClick(dialog->PrintButton(), Qt::LeftButton);
        // The window may be only hidden or already deleted at this point; both count as closed.
        QVERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(dialogs_.printerDialogs, 1);
        const QString text = PdfText(Path("printed.pdf"));
        QVERIFY2(text.contains(QStringLiteral("THIRD QUARTER REPORT 1998")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Gross Income 800.00")));
        // Deletion may wait for the event loop, so this retries until the pointer is null.
        QTRY_VERIFY(!dialog);  // closed windows go away
    }

    // A quarter is chosen before Cancel, so the test shows that a choice alone prints nothing.
    void quarterWindowCancel() {
        ui::PrintCommands commands(*payroll_, prompt_, *printer_, nullptr, &dialogs_);
        QPointer<ui::PrintQuarterDialog> dialog = commands.ShowQuarterlyReportDialog();
        dialog->QuarterButton(1)->setChecked(true);
        QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        QCOMPARE(dialogs_.printerDialogs, 0);
        QVERIFY(prompt_.shown.empty());
    }

    // Exports ask for a file name and never open the printer dialog. The stub goes through the
    // direct call and the report through the quarter window.
    void exportsAsPdf() {
        ui::PrintCommands commands(*payroll_, prompt_, *printer_, nullptr, &dialogs_);
        dialogs_.savePath = Path("stub");  // the extension is added
        commands.ExportPayStub({2}, kBoxes);
        // The suggestion lies in the data file's folder. The slashes of 7/10/98 become dashes,
        // because a slash would separate folders.
        QCOMPARE(dialogs_.lastSuggestion, Path("Pay Stub 7-10-98.pdf"));
        QVERIFY(PdfText(Path("stub.pdf")).contains(QStringLiteral("Check Number: 102")));

        // A name that already ends in .pdf is used as it is, without a second extension.
        dialogs_.savePath = Path("q.pdf");
        QPointer<ui::PrintQuarterDialog> dialog = commands.ShowExportQuarterlyReportDialog();
        QCOMPARE(dialog->PrintButton()->text(), QStringLiteral("&Export"));
        dialog->QuarterButton(3)->setChecked(true);
        QTest::mouseClick(dialog->PrintButton(), Qt::LeftButton);
        QCOMPARE(dialogs_.lastSuggestion, Path("Third quarter report 1998.pdf"));
        QVERIFY(PdfText(Path("q.pdf")).contains(QStringLiteral("THIRD QUARTER REPORT")));
        QCOMPARE(dialogs_.printerDialogs, 0);

        // A cancelled save dialog writes nothing; a file that cannot be written is said.
        dialogs_.savePath.clear();
        commands.ExportQuarterlyReport(1);
        // Still empty after two successful exports and a cancelled one, so none of them shows a
        // message.
        QVERIFY(prompt_.shown.empty());
        dialogs_.savePath = Path("no/such/folder/x.pdf");
        commands.ExportPayStub({1}, kBoxes);
        QCOMPARE(prompt_.shown.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(prompt_.shown[0].text).startsWith(QStringLiteral("Quillary could not write")));
        QVERIFY(!QFile::exists(Path("no/such/folder/x.pdf")));
    }

    // The preview must open before the printer dialog, and both outputs must carry the same text,
    // for the stub and for the quarterly report.
    void thePreviewComesFirstAndShowsThePrintedPages() {
        dialogs_.previewTo = Path("preview.pdf");
        ui::PrintCommands commands(*payroll_, prompt_, *printer_, nullptr, &dialogs_);
        commands.PreviewPayStub({2}, kBoxes);
        QCOMPARE(dialogs_.steps, QStringList({QStringLiteral("preview"), QStringLiteral("printer")}));
        QCOMPARE(dialogs_.previewedDocument, QStringLiteral("Pay Stub"));
        const QString printed = PdfText(Path("printed.pdf"));
        QVERIFY(printed.contains(QStringLiteral("Check Number: 102")));
        QCOMPARE(PdfText(Path("preview.pdf")), printed);

        // This writes both files again, so the comparison below is between two reports and not the
        // earlier stubs.
        commands.PreviewQuarterlyReport(3);
        QCOMPARE(dialogs_.previewedDocument, QStringLiteral("THIRD QUARTER REPORT"));
        QCOMPARE(PdfText(Path("preview.pdf")), PdfText(Path("printed.pdf")));
    }

    // Refusing the preview ends the command before the printer dialog, whether it began with a
    // direct call or in the quarter window.
    void closingThePreviewPrintsNothing() {
        dialogs_.acceptPreview = false;
        ui::PrintCommands commands(*payroll_, prompt_, *printer_, nullptr, &dialogs_);
        commands.PreviewPayStub({1}, kBoxes);
        QPointer<ui::PrintQuarterDialog> dialog = commands.ShowPreviewQuarterlyReportDialog();
        QCOMPARE(dialog->PrintButton()->text(), QStringLiteral("Pre&view"));
        dialog->QuarterButton(1)->setChecked(true);
        QTest::mouseClick(dialog->PrintButton(), Qt::LeftButton);
        // Two previews show that both commands got that far, so the missing printer dialog comes
        // from the refusal and not from an earlier stop.
        QCOMPARE(dialogs_.previews, 2);
        QCOMPARE(dialogs_.printerDialogs, 0);
        QVERIFY(prompt_.shown.empty());
        QVERIFY(!QFile::exists(Path("printed.pdf")));
    }

    // The real preview window: its pages come from the job, and its Print button hands
    // the choice back instead of printing.
    void thePreviewWindowDrawsTheJobAndPrintOnlyAccepts() {
        const print::PayStubData stub = print::GatherPayStub(*payroll_, 1, kBoxes);
        // The printer is pointed at a file so that any printing by the preview window would leave
        // printed.pdf behind for the last check.
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(Path("printed.pdf"));
        print::SetUpLetterPage(*printer_);
        printer_->setDocName(QStringLiteral("Pay Stub"));
        int drawn = 0;
        // The job counts its own runs; later the count shows whether the Print button drew the
        // pages again.
        const auto dialog = ui::MakePrintPreview(*printer_, nullptr, [&](QPrinter& p) {
            ++drawn;
            return print::PrintPayStub(p, stub);
        });
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Print Preview - Pay Stub"));
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        QVERIFY(preview);
        dialog->show();
        // Forces the pages to be drawn now. The widget may also have drawn them on showing, so the
        // check asks for at least one run, not exactly one.
        preview->updatePreview();
        QVERIFY(drawn >= 1);
        QCOMPARE(preview->pageCount(), 1);

        QAction* print = nullptr;
        // The action is looked up by its visible text, so a changed caption makes the search fail
        // at the check below.
        for (QAction* a : dialog->findChildren<QAction*>()) {
            if (a->text() == QStringLiteral("Print")) print = a;
        }
        QVERIFY(print);
        const int drawnBefore = drawn;
        print->trigger();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        // Accepting must not run the job again: the count is unchanged and no file appears, so
        // printing is left to the caller.
        QCOMPARE(drawn, drawnBefore);
        QVERIFY(!QFile::exists(Path("printed.pdf")));
    }

    // The preview is left toward the printer by keyboard: its Print button (Alt+P) has the
    // focus and takes Return, Ctrl+P prints from anywhere in it, Escape closes it.
    void thePreviewPrintsByKeyboard() {
        const print::PayStubData stub = print::GatherPayStub(*payroll_, 1, kBoxes);
        // The job holds the stub by reference. The stub is declared first and outlives the dialogs
        // made in the loop.
        const ui::PrintJob job = [&stub](QPrinter& p) { return print::PrintPayStub(p, stub); };
        struct Key {
            const char* name;
            QKeySequence key;
            int result;
        };
        // Return works through the focused button, while the print key sequence and Escape belong
        // to the window as a whole. Each key gets a new dialog, since it closes the one it is sent
        // to.
        const Key keys[] = {{"Return", QKeySequence(Qt::Key_Return), QDialog::Accepted},
                            {"Ctrl+P", QKeySequence::Print, QDialog::Accepted},
                            {"Escape", QKeySequence(Qt::Key_Escape), QDialog::Rejected}};
        for (const Key& k : keys) {
            const auto dialog = ui::MakePrintPreview(*printer_, nullptr, job);
            // A new dialog's result is 0, the same as Rejected. Starting from -1 makes the Escape
            // case prove that the key really set it.
            dialog->setResult(-1);
            dialog->show();
            // The button can hold the keyboard focus only in an active window, and the keys below
            // go to the focused widget.
            QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
            auto* print = dialog->findChild<QPushButton*>(QStringLiteral("previewPrintButton"));
            QVERIFY(print);
            QCOMPARE(print->text(), QStringLiteral("&Print"));
            QCOMPARE(print->accessibleName(), QStringLiteral("Print"));
            QVERIFY(print->focusPolicy() & Qt::TabFocus);
            // The key's name is the failure text, so a failing round of the loop can be told from
            // the others.
            QVERIFY2(print->hasFocus(), k.name);
            QTest::keySequence(QApplication::focusWidget(), k.key);
            QVERIFY2(!dialog->isVisible(), k.name);
            QCOMPARE(dialog->result(), k.result);
        }
    }

private:
    // Makes a full path in the current test's folder. It may be called only after init has created
    // dir_.
    QString Path(const char* name) const { return QDir(dir_->path()).filePath(QString::fromLatin1(name)); }

    // Optionals let init replace these objects in place. Being declared first, the folder is
    // destroyed last, after the printer and the payroll that refer to paths in it.
    std::optional<QTemporaryDir> dir_;
    std::optional<Payroll> payroll_;
    RecordingPrompt prompt_;
    ScriptedDialogs dialogs_;
    std::optional<QPrinter> printer_;
};

// Supplies main with a QApplication, which the widgets need. The moc file included below holds the
// code for the Q_OBJECT class defined in this source file.
QTEST_MAIN(PrintCommandsTest)
#include "print_commands_test.moc"
