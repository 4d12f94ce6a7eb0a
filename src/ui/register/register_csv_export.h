#pragma once
// "Export Register as CSV..." of the register window's File menu: the three registers
// as comma-separated values for the accountant, in the columns and formats of
// `quillary-cli show --format csv` (payroll/register_csv.h). The save dialog comes
// through the session's FileDialogs; the file is written whole or not at all.
#include <QString>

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

// Asks for the file (suggesting "<data file's name>.csv" beside the data file), adds
// ".csv" when the name has no extension, asks before replacing a file the dialog did not
// ask about, and writes it. A failure is said through prompt; false when nothing was
// written (cancelled or failed).
bool ExportRegisterCsv(const Payroll& payroll, FileDialogs& dialogs, Prompt& prompt, QWidget* parent);
// Writes the register's CSV into path through a safe save; the reason of a failure goes
// to *error.
bool WriteRegisterCsvFile(const Payroll& payroll, const QString& path, QString* error = nullptr);

// The command as an action (a child of parent, the dialogs' parent) for the File menu,
// on the session's payroll, file dialogs and prompt as they are when it runs.
QAction* CreateExportCsvAction(Session& session, QWidget* parent);

}  // namespace quillary::ui
