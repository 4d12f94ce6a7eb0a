#pragma once
// The register window's printing commands: "&Print Pay Stub" and "P&rint Quarterly
// Report" through the printer dialog (or the print preview first), and "Export Pay Stub as PDF..." and "Export
// Quarterly Report as PDF..." through a save dialog. The window gives its selection
// and its check boxes; the commands read the payroll and write nothing back.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "print/page_data.h"
#include "ui/register/page_printer.h"
#include "ui/register/print_preview.h"
#include "ui/dialogs/print_quarter_dialog.h"

class QAction;
class QPrinter;
class QWidget;

namespace quillary {
class Payroll;
class Prompt;
}  // namespace quillary

namespace quillary::ui {

// The print commands' menu items and tool tip, the same wherever they are offered.
inline constexpr const char* kPrintPayStubMenuText = "&Print Pay Stub";
inline constexpr const char* kPrintPayStubTip = "Print Pay Stub";
inline constexpr const char* kPrintQuarterlyMenuText = "P&rint Quarterly Report";
// The same pages in the print preview first, whose Print leads on to the printer dialog.
inline constexpr const char* kPreviewPayStubMenuText = "Pay Stub Print Previe&w...";
inline constexpr const char* kPreviewQuarterlyMenuText = "Quarterly Report Pr&int Preview...";

inline constexpr const char* kSelectTransactionMessage =
    "To print your nanny's pay stub, you must first select a transaction!  Please try again.";
inline constexpr const char* kOneTransactionMessage =
    "You have selected more than one transaction.  Sorry, but you can only print one transaction at a time.  "
    "Please try again.";

class PrintCommands : public QObject {
    Q_OBJECT
public:
    // printer: the run's printer (the session's), which keeps the printer dialog's choice.
    // window: the register window (parent of the dialogs, repainted after the printer
    // dialog). dialogs: nullptr for the real dialogs.
    PrintCommands(const Payroll& payroll, Prompt& prompt, QPrinter& printer, QWidget* window,
                  PrintDialogs* dialogs = nullptr);
    ~PrintCommands() override;

    // "&Print Pay Stub": selectedRows are the selected rows of the current grid (entries
    // are rows 1 to n; other rows do not count); boxes are the window's check boxes.
    // None or several selected: the window's message, nothing printed. The printer
    // dialog opens at once.
    void PrintPayStub(const std::vector<int>& selectedRows, const print::CheckDetails& boxes);
    // The same through the print preview.
    void PreviewPayStub(const std::vector<int>& selectedRows, const print::CheckDetails& boxes);
    // "Export Pay Stub as PDF...": the same rule, then a save dialog.
    void ExportPayStub(const std::vector<int>& selectedRows, const print::CheckDetails& boxes);

    // "P&rint Quarterly Report": shows PrintQuarterDialog; its Print button prints the report.
    PrintQuarterDialog* ShowQuarterlyReportDialog();
    // "Export Quarterly Report as PDF...": the same window, then a save dialog.
    PrintQuarterDialog* ShowExportQuarterlyReportDialog();
    // The same window, then the print preview.
    PrintQuarterDialog* ShowPreviewQuarterlyReportDialog();

    // The reports themselves, once the quarter (1 to 4) is known.
    void PrintQuarterlyReport(int quarter);
    void PreviewQuarterlyReport(int quarter);
    void ExportQuarterlyReport(int quarter);

    QPrinter& Printer() { return printer_.Printer(); }
    // Puts other dialogs in place of the real ones (nullptr: the real ones again).
    void SetDialogs(PrintDialogs* dialogs) { printer_.SetDialogs(dialogs); }

    // What the register window shows when a command starts: the selected rows of the
    // current grid and the check boxes.
    struct Selection {
        std::vector<int> rows;
        print::CheckDetails boxes;
    };

signals:
    // Pages went to a printer or a file; status says where, for the status bar.
    void printed(const QString& status);

private:
    // The one selected entry, or 0 after the message for none or several.
    int SingleSelectedEntry(const std::vector<int>& selectedRows);
    // The pages through the printer dialog, after the preview when preview is set.
    void PrintThrough(const QString& documentName, const PrintJob& job, bool preview);
    void PrintPayStubRows(const std::vector<int>& selectedRows, const print::CheckDetails& boxes, bool preview);
    void PrintQuarter(int quarter, bool preview);
    void WritePdf(const QString& caption, const QString& suggestedName,
                  const std::function<bool(const QString&, QString*)>& write);
    PrintQuarterDialog* ShowQuarterDialog(PrintQuarterDialog::Purpose purpose);

    const Payroll& payroll_;
    Prompt& prompt_;
    QPointer<QWidget> window_;
    PagePrinter printer_;
    QPointer<PrintQuarterDialog> quarterDialog_;
};

}  // namespace quillary::ui
