/*
 * Turns the register window's print, preview and PDF commands into pages. A pay stub command first
 * settles on one selected entry, and a quarterly command first gets its quarter from a dialog
 * through quarterChosen. Both then gather the page data from the payroll and hand a drawing
 * function to PrintThrough, or a file writer to WritePdf. Those functions refer to page data on
 * the caller's stack, so they must run before the call that takes them returns and must not be
 * stored.
 */
#include "ui/register/print_commands.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>

#include "core/prompt.h"
#include "payroll/payroll.h"
#include "print/pages.h"
#include "ui/widgets/busy_cursor.h"
#include "ui/messages.h"

namespace quillary::ui {

namespace {

// A file name from a date or a title: no path separators.
QString FileNamePart(QString text) {
    // A date such as 3/31/2024 becomes 3-31-2024. Left in, the slashes would be read as folders
    // once WritePdf joins the name to a directory.
    text.replace(QLatin1Char('/'), QLatin1Char('-'));
    text.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return text.trimmed();
}

}  // namespace

// The window is the QObject parent and deletes this object with its other children. The payroll
// and the prompt are held by reference and must outlive it.
PrintCommands::PrintCommands(const Payroll& payroll, Prompt& prompt, QPrinter& printer, QWidget* window,
                             PrintDialogs* dialogs)
    : QObject(window),
      payroll_(payroll),
      prompt_(prompt),
      window_(window),
      printer_(printer, prompt, dialogs) {}

// An open dialog would have nobody left to answer its quarterChosen signal, so it goes too. The
// QPointer is null if the dialog has already been deleted.
PrintCommands::~PrintCommands() {
    if (quarterDialog_) quarterDialog_->deleteLater();
}

// Reduces the selection to distinct entry rows. With four entries, {0, 3, 3, 9} leaves just 3,
// which is returned; {2, 4} leaves two and {0} none, and each of these gets its own message.
// Entries start at row 1, so 0 is free to mean "stop" to the callers.
int PrintCommands::SingleSelectedEntry(const std::vector<int>& selectedRows) {
    std::vector<int> entries;
    for (int r : selectedRows) {
        if (r >= 1 && r <= payroll_.EntryCount() && std::find(entries.begin(), entries.end(), r) == entries.end()) {
            entries.push_back(r);
        }
    }
    if (entries.size() == 1) return entries.front();
    MessageRequest request;
    request.text = entries.empty() ? kSelectTransactionMessage : kOneTransactionMessage;
    prompt_.Show(request);
    return 0;
}

// An empty status means there is nothing to announce, so printed is not emitted.
void PrintCommands::PrintThrough(const QString& documentName, const PrintJob& job, bool preview) {
    const QString status = preview ? printer_.PreviewThenPrint(window_, documentName, job)
                                   : printer_.Print(window_, documentName, job);
    if (!status.isEmpty()) emit printed(status);
}

void PrintCommands::PrintPayStubRows(const std::vector<int>& selectedRows, const print::CheckDetails& boxes,
                                     bool preview) {
    const int row = SingleSelectedEntry(selectedRows);
    if (row == 0) return;
    // Gathered once, before any dialog opens: the job may run many times, once for each preview
    // repaint and again for the printer, and draws from this same stub each time.
    const print::PayStubData stub = print::GatherPayStub(payroll_, row, boxes);
    PrintThrough(QStringLiteral("Pay Stub"), [&stub](QPrinter& p) { return print::PrintPayStub(p, stub); }, preview);
}

void PrintCommands::PrintPayStub(const std::vector<int>& selectedRows, const print::CheckDetails& boxes) {
    PrintPayStubRows(selectedRows, boxes, false);
}

void PrintCommands::PreviewPayStub(const std::vector<int>& selectedRows, const print::CheckDetails& boxes) {
    PrintPayStubRows(selectedRows, boxes, true);
}

void PrintCommands::PrintQuarter(int quarter, bool preview) {
    const print::QuarterlyReportData report = print::GatherQuarterlyReport(payroll_, quarter);
    // The title comes from the gathered report, not from the argument, and serves as the print
    // job's document name.
    PrintThrough(print::QuarterTitle(report.quarter),
                 [&report](QPrinter& p) { return print::PrintQuarterlyReport(p, report); }, preview);
}

void PrintCommands::PrintQuarterlyReport(int quarter) { PrintQuarter(quarter, false); }

void PrintCommands::PreviewQuarterlyReport(int quarter) { PrintQuarter(quarter, true); }

void PrintCommands::WritePdf(const QString& caption, const QString& suggestedName,
                             const std::function<bool(const QString&, QString*)>& write) {
    // The save dialog starts beside the data file, or in the home folder while the payroll has no
    // file path.
    const QString folder = payroll_.DataFilePath().empty()
                               ? QDir::homePath()
                               : QFileInfo(QString::fromStdString(payroll_.DataFilePath().string())).absolutePath();
    QString path = printer_.Dialogs().ChoosePdfFile(window_, caption, QDir(folder).filePath(suggestedName));
    if (path.isEmpty()) return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QLatin1String(".pdf");
    QString error;
    bool written = false;
    {
        // The inner block ends the busy cursor before a failure message can appear and wait for an
        // answer.
        BusyCursor busy;
        written = write(path, &error);
    }
    if (!written) {
        MessageRequest request;
        request.text = "Quillary could not write the file " + path.toStdString() + ": " + error.toStdString();
        prompt_.Show(request);
    }
}

void PrintCommands::ExportPayStub(const std::vector<int>& selectedRows, const print::CheckDetails& boxes) {
    const int row = SingleSelectedEntry(selectedRows);
    if (row == 0) return;
    const print::PayStubData stub = print::GatherPayStub(payroll_, row, boxes);
    WritePdf(QStringLiteral("Export Pay Stub as PDF"),
             QStringLiteral("Pay Stub %1.pdf").arg(FileNamePart(QString::fromStdString(stub.periodEnding))),
             [&stub](const QString& path, QString* error) { return print::WritePayStubPdf(path, stub, error); });
}

void PrintCommands::ExportQuarterlyReport(int quarter) {
    const print::QuarterlyReportData report = print::GatherQuarterlyReport(payroll_, quarter);
    QString name = print::QuarterTitle(report.quarter).toLower();
    // Only the first letter stays a capital: a title "ABC DEF" gives "Abc def". Indexing the first
    // character needs a title that is not empty. The year follows only when the report has one.
    name[0] = name[0].toUpper();
    if (report.year) name += QStringLiteral(" %1").arg(*report.year);
    WritePdf(QStringLiteral("Export Quarterly Report as PDF"), FileNamePart(name) + QStringLiteral(".pdf"),
             [&report](const QString& path, QString* error) {
                 return print::WriteQuarterlyReportPdf(path, report, error);
             });
}

PrintQuarterDialog* PrintCommands::ShowQuarterDialog(PrintQuarterDialog::Purpose purpose) {
    // One quarter dialog at a time: asking again, even for another purpose, closes the earlier
    // one.
    if (quarterDialog_) quarterDialog_->close();
    auto* dialog = new PrintQuarterDialog(prompt_, window_, purpose);
    // The dialog deletes itself on closing, which also clears quarterDialog_. Callers may use the
    // returned pointer only while the dialog is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The purpose is captured by value because the choice arrives after this call has returned.
    // With this as the context object, the connection ends when the commands are destroyed.
    connect(dialog, &PrintQuarterDialog::quarterChosen, this, [this, purpose](int quarter) {
        switch (purpose) {
            case PrintQuarterDialog::Purpose::Export: ExportQuarterlyReport(quarter); break;
            case PrintQuarterDialog::Purpose::Preview: PreviewQuarterlyReport(quarter); break;
            case PrintQuarterDialog::Purpose::Print: PrintQuarterlyReport(quarter); break;
        }
    });
    quarterDialog_ = dialog;
    dialog->ShowCentred();
    return dialog;
}

PrintQuarterDialog* PrintCommands::ShowQuarterlyReportDialog() {
    return ShowQuarterDialog(PrintQuarterDialog::Purpose::Print);
}

PrintQuarterDialog* PrintCommands::ShowExportQuarterlyReportDialog() {
    return ShowQuarterDialog(PrintQuarterDialog::Purpose::Export);
}

PrintQuarterDialog* PrintCommands::ShowPreviewQuarterlyReportDialog() {
    return ShowQuarterDialog(PrintQuarterDialog::Purpose::Preview);
}

}  // namespace quillary::ui
