#pragma once
// The print dialogs a test answers: no preview is shown (Print is chosen at once), the
// save dialog gives savePath, and the printer dialog's choice is the test's own.
#include <QString>

#include "ui/register/page_printer.h"

namespace quillary::test {

class AnsweredPrintDialogs : public ui::PrintDialogs {
public:
    QString savePath;
    int printerDialogs = 0;
    int previews = 0;
    bool Preview(QPrinter&, QWidget*, const ui::PrintJob&) override { return ++previews > 0; }
    bool ChoosePrinter(QPrinter& printer, QWidget*) override {
        ++printerDialogs;
        Choose(printer);
        return true;
    }
    QString ChoosePdfFile(QWidget*, const QString&, const QString&) override { return savePath; }
    bool AnyPrinter() const override { return true; }

protected:
    // What the user picks in the printer dialog.
    virtual void Choose(QPrinter& printer) = 0;
};

// The text of a PDF as pdftotext lays it out, runs of white space made one.
QString PdfText(const QString& path);

}  // namespace quillary::test
