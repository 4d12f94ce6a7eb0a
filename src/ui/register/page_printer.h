#pragma once
// The run's printer as every window prints through it: the printer dialog (the page set
// to Letter before it opens), the pages drawn by the window's job, and what became of
// them. A print queue is asked before and after: a queue that is gone, refuses jobs or
// does not take this one shows the printer-error message and nothing is claimed; a job
// taken is told in the status text with its queue and number, and a job that waits in a
// paused queue is said. Pages printed to a file say where the file went.
#include <QString>

#include "ui/register/print_preview.h"

class QPrinter;
class QWidget;

namespace quillary {
class Prompt;
}

namespace quillary::ui {

// The dialogs printing opens; tests answer them through a subclass.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The print preview of job's pages on printer; true when the user asked to print.
    virtual bool Preview(QPrinter& printer, QWidget* parent, const PrintJob& job);
    // The printer dialog on printer; false when the user cancelled it.
    virtual bool ChoosePrinter(QPrinter& printer, QWidget* parent);
    // The save dialog for a PDF file; empty when the user cancelled it.
    virtual QString ChoosePdfFile(QWidget* parent, const QString& caption, const QString& suggestedPath);
    // Whether the system has any printer (without one the printer dialog offers only a file).
    virtual bool AnyPrinter() const;
};

class PagePrinter {
public:
    // printer: the session's, which keeps the printer dialog's choice for the run.
    // dialogs: nullptr for the real dialogs.
    PagePrinter(QPrinter& printer, Prompt& prompt, PrintDialogs* dialogs = nullptr);

    // The printer dialog at once, then the pages. Returns what the status bar says
    // afterwards: empty when nothing was printed (cancelled, or the error was shown).
    QString Print(QWidget* parent, const QString& documentName, const PrintJob& job);
    // The pages in the preview first; its Print leads on to the printer dialog.
    QString PreviewThenPrint(QWidget* parent, const QString& documentName, const PrintJob& job);

    QPrinter& Printer() { return *printer_; }
    PrintDialogs& Dialogs() { return *dialogs_; }
    // Puts other dialogs in place of the real ones (nullptr: the real ones again).
    void SetDialogs(PrintDialogs* dialogs) { dialogs_ = dialogs ? dialogs : &defaultDialogs_; }

private:
    QString PrintOnChosenPrinter(const QString& documentName, const PrintJob& job);
    QString PrintToFile(const QString& documentName, const PrintJob& job);
    QString PrintToQueue(const QString& documentName, const PrintJob& job);
    void ShowPrinterError();

    QPrinter* printer_;
    Prompt& prompt_;
    PrintDialogs defaultDialogs_;
    PrintDialogs* dialogs_;
};

}  // namespace quillary::ui
