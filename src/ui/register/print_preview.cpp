#include "ui/register/print_preview.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>
#include <QShortcut>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace quillary::ui {

std::unique_ptr<QPrintPreviewDialog> MakePrintPreview(QPrinter& printer, QWidget* parent, const PrintJob& job) {
    auto dialog = std::make_unique<QPrintPreviewDialog>(&printer, parent);
    dialog->setObjectName(QStringLiteral("printPreview"));
    const QString title = printer.docName().isEmpty() ? QStringLiteral("Print Preview")
                                                      : QStringLiteral("Print Preview - ") + printer.docName();
    dialog->setWindowTitle(title);
    dialog->setAccessibleName(title);
    QObject::connect(dialog.get(), &QPrintPreviewDialog::paintRequested, dialog.get(),
                     [job](QPrinter* previewPrinter) { job(*previewPrinter); });
    // The window's own Print button would open its own printer dialog and print at once;
    // here it hands the choice back, so the caller's printer dialog and error handling run.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    QPrintPreviewDialog* raw = dialog.get();
    for (QAction* action : dialog->findChildren<QAction*>()) {
        if (action->text() != printText) continue;
        QObject::disconnect(action, &QAction::triggered, raw, nullptr);
        QObject::connect(action, &QAction::triggered, raw, &QDialog::accept);
    }
    // The toolbar takes no focus: a Print button in the tab order, the default for Return,
    // and Ctrl+P, so that the window is left toward the printer by keyboard too.
    auto* buttons = new QDialogButtonBox(raw);
    buttons->setObjectName(QStringLiteral("previewButtons"));
    QPushButton* print = buttons->addButton(QStringLiteral("&Print"), QDialogButtonBox::AcceptRole);
    print->setObjectName(QStringLiteral("previewPrintButton"));
    print->setAccessibleName(QStringLiteral("Print"));
    print->setDefault(true);
    QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("previewCloseButton"));
    close->setAccessibleName(QStringLiteral("Close"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, raw, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, raw, &QDialog::reject);
    if (raw->layout()) raw->layout()->addWidget(buttons);
    auto* printKey = new QShortcut(QKeySequence::Print, raw);
    QObject::connect(printKey, &QShortcut::activated, raw, &QDialog::accept);
    print->setFocus();
    return dialog;
}

bool ShowPrintPreview(QPrinter& printer, QWidget* parent, const PrintJob& job) {
    const auto dialog = MakePrintPreview(printer, parent, job);
    // A whole page at a readable size, within the screen.
    QSize size(760, 900);
    if (const QScreen* screen = dialog->screen()) size = size.boundedTo(screen->availableSize() * 0.9);
    dialog->resize(size);
    return dialog->exec() == QDialog::Accepted;
}

bool ShowPrinterDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace quillary::ui
