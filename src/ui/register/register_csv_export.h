#pragma once
// The register window's File > Export commands for the payments: "Export Register as
// CSV..." for a spreadsheet, and JSON, a ledger journal and QIF for the employer's
// books. Each file is what `quillary-cli export FILE.qdf --format ...` writes for the
// same pair (payroll/payment_export.h). The save dialog comes through the session's
// FileDialogs; the file is written whole or not at all, readable by its owner only.
#include <QString>

#include "payroll/payment_export.h"

class QAction;
class QWidget;

namespace quillary {
class Payroll;
class Prompt;
}  // namespace quillary

namespace quillary::ui {

class FileDialogs;
class Session;

inline constexpr const char* kExportCsvText = "Export Register as CS&V...";
inline constexpr const char* kExportCsvTitle = "Export Register as CSV";
inline constexpr const char* kCsvFilter = "CSV files (*.csv);;All files (*)";

// One export command: its menu text, the save dialog's title and filter, the extension
// added to a name without one, and the action's object name.
struct ExportCommandDescription {
    ExportFormat format;
    const char* menuText;
    const char* title;
    const char* filter;
    const char* extension;
    const char* objectName;
};
inline constexpr ExportCommandDescription kExportCommands[] = {
    {ExportFormat::Csv, kExportCsvText, kExportCsvTitle, kCsvFilter, "csv", "mnuExportCsv"},
    {ExportFormat::Json, "Export Payments as &JSON...", "Export Payments as JSON", "JSON files (*.json);;All files (*)",
     "json", "mnuExportJson"},
    {ExportFormat::Ledger, "Export Payments as &Ledger Journal...", "Export Payments as Ledger Journal",
     "Journal files (*.journal *.ledger);;All files (*)", "journal", "mnuExportLedger"},
    {ExportFormat::Qif, "Export Payments as QI&F...", "Export Payments as QIF", "QIF files (*.qif);;All files (*)",
     "qif", "mnuExportQif"},
};

// Asks for the file (suggesting "<data file's name>.<extension>" beside the data file),
// adds the extension when the name has none, asks before replacing a file the dialog did
// not ask about, and writes it. A failure names the file and why, and Retry writes it
// again; false when nothing was written (cancelled or given up).
bool ExportPayments(const ExportCommandDescription& command, const Payroll& payroll, FileDialogs& dialogs,
                    Prompt& prompt, QWidget* parent);

// The commands as actions (children of parent, the dialogs' parent) for the File menu,
// on the session's payroll, file dialogs and prompt as they are when they run.
QList<QAction*> CreateExportActions(Session& session, QWidget* parent);

}  // namespace quillary::ui
