#pragma once
// The print preview: the pages in Qt's preview window, drawn by the very function that
// prints them, before anything goes to the printer. The preview's Print button closes it
// with "print"; the caller then shows the printer dialog and prints with the same
// function, so that a sheet of check stock is only used for a layout already seen.
//
//     const PrintJob job = [&stub](QPrinter& p) { return print::PrintPayStub(p, stub); };
//     if (ShowPrintPreview(printer, window, job) && ShowPrinterDialog(printer, window)) job(printer);
#include <QString>
#include <functional>
#include <memory>

#include "print/pages.h"

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace quillary::ui {

// Draws the pages onto a printer as it is set up (the preview's, or the real one).
using PrintJob = std::function<print::PageOutcome(QPrinter&)>;

// The preview window over printer, not yet shown: each repaint runs job on the preview's
// pages; its Print buttons and Ctrl+P accept the window instead of printing at once.
std::unique_ptr<QPrintPreviewDialog> MakePrintPreview(QPrinter& printer, QWidget* parent, const PrintJob& job);
// Shows the preview modal; true when the user asked to print.
bool ShowPrintPreview(QPrinter& printer, QWidget* parent, const PrintJob& job);
// The printer dialog (with printing to a file); false when the user cancelled.
bool ShowPrinterDialog(QPrinter& printer, QWidget* parent);

}  // namespace quillary::ui
