/*
 * Takes a window's drawing job from the printer dialog to a saved PDF or a submitted queue job,
 * and returns the status text for it. The session's QPrinter carries the choice between the steps:
 * it is set to Letter, offered to the dialog, set to Letter again, then read to decide between
 * file and queue. For a queue, the job draws into a second QPrinter that writes a temporary PDF,
 * and those bytes are submitted with options read from the first. An empty result means a cancel
 * or an error already shown.
 */
#include "ui/register/page_printer.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QWidget>

#include "core/prompt.h"
#include "print/pages.h"
#include "print/print_queue.h"
#include "ui/messages.h"
#include "ui/widgets/busy_cursor.h"

namespace quillary::ui {

namespace {

// Where the printer dialog's Properties keep the options the user set for the queue.
constexpr auto kQueueOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// What the queue is told besides the pages: the paper, copies and sides the printer dialog
// chose, and the queue's own options from its Properties.
print::JobOptions JobOptionsOf(QPrinter& printer) {
    // Options are name and value pairs. Two collated copies printed on both sides along the long
    // edge give copies=2, Collate=True and sides=two-sided-long-edge after the media entry.
    print::JobOptions options;
    options.emplace_back("media", printer.pageLayout().pageSize().key().toStdString());
    if (printer.copyCount() > 1) {
        options.emplace_back("copies", std::to_string(printer.copyCount()));
        if (printer.collateCopies()) options.emplace_back("Collate", "True");
    }
    switch (printer.duplex()) {
        case QPrinter::DuplexNone: options.emplace_back("sides", "one-sided"); break;
        case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
        case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
        // Automatic duplex adds no sides entry, which leaves the choice to the queue.
        case QPrinter::DuplexAuto: break;
    }
    // The paper is always the page's own: the dialog may hold the queue's default paper.
    static const QStringList kPaperOptions{QStringLiteral("media"), QStringLiteral("PageSize"),
                                           QStringLiteral("PageRegion")};
    const QStringList queueOptions = printer.printEngine()->property(kQueueOptionsProperty).toStringList();
    // The property is a flat list of alternating names and values, hence the step of two; the
    // bound drops a last name without a value. From PageSize, A4, ColorModel, Gray only
    // ColorModel=Gray is passed on.
    for (qsizetype i = 0; i + 1 < queueOptions.size(); i += 2) {
        if (kPaperOptions.contains(queueOptions[i], Qt::CaseInsensitive)) continue;
        options.emplace_back(queueOptions[i].toStdString(), queueOptions[i + 1].toStdString());
    }
    return options;
}

}  // namespace

bool PrintDialogs::Preview(QPrinter& printer, QWidget* parent, const PrintJob& job) {
    return ShowPrintPreview(printer, parent, job);
}

bool PrintDialogs::ChoosePrinter(QPrinter& printer, QWidget* parent) { return ShowPrinterDialog(printer, parent); }

QString PrintDialogs::ChoosePdfFile(QWidget* parent, const QString& caption, const QString& suggestedPath) {
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, QString::fromLatin1(kPdfFileFilter));
}

bool PrintDialogs::AnyPrinter() const { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

// The printer, the prompt and any dialogs passed in are not owned and must outlive this object.
PagePrinter::PagePrinter(QPrinter& printer, Prompt& prompt, PrintDialogs* dialogs)
    : printer_(&printer), prompt_(prompt), dialogs_(dialogs ? dialogs : &defaultDialogs_) {}

QString PagePrinter::Print(QWidget* parent, const QString& documentName, const PrintJob& job) {
    // The dialog's Properties show the paper the pages are drawn for.
    print::SetUpLetterPage(*printer_);
    printer_->setDocName(documentName);
    const bool chosen = dialogs_->ChoosePrinter(*printer_, parent);
    // Repainting at once clears the area the dialog covered before drawing keeps the event loop
    // waiting.
    if (parent) parent->repaint();
    if (!chosen) return {};  // cancelled: nothing printed, nothing said
    // The dialog can change the page layout, and the job must draw on the same Letter page as
    // before it opened.
    print::SetUpLetterPage(*printer_);
    return PrintOnChosenPrinter(documentName, job);
}

// The job goes to the preview and then again to Print, so it must be able to draw its pages more
// than once.
QString PagePrinter::PreviewThenPrint(QWidget* parent, const QString& documentName, const PrintJob& job) {
    print::SetUpLetterPage(*printer_);
    printer_->setDocName(documentName);
    if (!dialogs_->Preview(*printer_, parent, job)) return {};
    return Print(parent, documentName, job);
}

QString PagePrinter::PrintOnChosenPrinter(const QString& documentName, const PrintJob& job) {
    BusyCursor busy;
    // An empty printer name means no queue was chosen, so it is handled like PDF output.
    if (printer_->outputFormat() == QPrinter::PdfFormat || printer_->printerName().isEmpty()) {
        return PrintToFile(documentName, job);
    }
    return PrintToQueue(documentName, job);
}

QString PagePrinter::PrintToFile(const QString& documentName, const PrintJob& job) {
    const QString path = QDir::toNativeSeparators(QFileInfo(printer_->outputFileName()).absoluteFilePath());
    // The name is tested first so that the job does not run without a file to write to.
    if (printer_->outputFileName().isEmpty() || job(*printer_) != print::PageOutcome::Printed) {
        ShowPrinterError();
        return {};
    }
    // With no printer at all the dialog offers only a file: the user may not know one was written.
    if (!dialogs_->AnyPrinter()) {
        MessageRequest request;
        request.text = QStringLiteral("There is no printer on this computer, so %1 was saved as a PDF file:\n%2")
                           .arg(documentName, path)
                           .toStdString();
        request.icon = Icon::None;
        request.systemModal = false;
        prompt_.Show(request);
    }
    return QStringLiteral("%1 saved as %2").arg(documentName, path);
}

QString PagePrinter::PrintToQueue(const QString& documentName, const PrintJob& job) {
    const std::string destination = printer_->printerName().toStdString();
    const QString queue = QString::fromStdString(print::QueueName(destination));
    // Asking the queue before drawing spares the work when it is gone or refuses jobs. Being
    // paused does not stop the job here; that is looked at after submission, when there is a job
    // number to tell.
    const print::QueueState before = print::CheckQueue(destination);
    if (!before.found || !before.accepting) {
        ShowPrinterError();
        return {};
    }
    // The pages as the queue will take them: a PDF of the chosen page layout.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("pages.pdf"));
    QByteArray pdf;
    {
        // This printer takes over the page layout but not the copies or sides. The PDF holds one
        // set of pages, and the queue multiplies them from the options.
        QPrinter pages(QPrinter::HighResolution);
        pages.setOutputFormat(QPrinter::PdfFormat);
        pages.setOutputFileName(file);
        pages.setPageLayout(printer_->pageLayout());
        pages.setDocName(documentName);
        pages.setCreator(QStringLiteral("Quillary"));
        if (!folder.isValid() || job(pages) != print::PageOutcome::Printed) {
            ShowPrinterError();
            return {};
        }
        // The bytes are read while the printer object still exists, so the job must have ended its
        // painting before it returns. The folder and the file in it are removed when the method
        // ends.
        QFile drawn(file);
        if (drawn.open(QIODevice::ReadOnly)) pdf = drawn.readAll();
    }
    // A file that could not be opened or read leaves pdf empty, and then nothing is submitted.
    const print::QueueJob sent =
        pdf.isEmpty() ? print::QueueJob{}
                      : print::SubmitPdf(destination, documentName.toStdString(),
                                         std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())),
                                         JobOptionsOf(*printer_));
    if (sent.id <= 0) {
        ShowPrinterError();
        return {};
    }
    if (print::CheckQueue(destination).paused) {
        MessageRequest request;
        request.text = QStringLiteral("%1 waits as job %2 in the paused print queue \"%3\". It prints when the "
                                      "queue is resumed.")
                           .arg(documentName)
                           .arg(sent.id)
                           .arg(queue)
                           .toStdString();
        request.systemModal = false;
        prompt_.Show(request);
        return QStringLiteral("%1 waits in the paused queue %2 as job %3").arg(documentName, queue).arg(sent.id);
    }
    return QStringLiteral("%1 sent to %2 as job %3").arg(documentName, queue).arg(sent.id);
}

// Used for file and queue failures alike; the callers return an empty status text after it.
void PagePrinter::ShowPrinterError() {
    MessageRequest request;
    request.text = print::kPrinterErrorMessage;
    request.title = print::kPrinterErrorTitle;
    prompt_.Show(request);
}

}  // namespace quillary::ui
