#pragma once
// The two printed pages: the pay stub of one register entry and the report of one
// calendar quarter, each one US-letter portrait page, drawn onto any painter.
#include <QString>
#include <functional>

#include "core/product.h"
#include "print/page_data.h"

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace quillary::print {

inline constexpr const char* kFooterTitle = kProductName;
inline constexpr const char* kMakersNotice = "Household payroll prepared with Quillary, by Corvane.";
inline constexpr const char* kPrinterErrorMessage =
    "Quillary has encountered printer error!  Please make sure your printer is functioning properly.";
inline constexpr const char* kPrinterErrorTitle = "Quillary 97";

// Inside the pages' frame, clear of its pen: no text passes these edges.
inline constexpr double kTextLeft = 72;
inline constexpr double kTextRight = 496;

// Draws the page with the painter active on its device; positions are points from the
// device's top-left (the printable area of a printer).
void DrawPayStub(QPainter& painter, const PayStubData& stub);
void DrawQuarterlyReport(QPainter& painter, const QuarterlyReportData& report);

// "FIRST QUARTER REPORT" to "FOURTH QUARTER REPORT".
QString QuarterTitle(int quarter);

// Letter, portrait, quarter-inch margins (or the printer's own when they are wider).
void SetUpLetterPage(QPrinter& printer);

enum class PageOutcome {
    Printed,
    DeviceFailed,  // the device would not start the page or reported an error at its end
};

class PageWriter;
// The employer's lines centred under the frame's top, from y = 110, and the employee's
// lines at x = 108 from the current line: each kept inside the frame.
void DrawEmployer(PageWriter& w, const PartyLines& parties);
void DrawEmployee(PageWriter& w, const PartyLines& parties);
// The two footer lines at (72.1, 685): the program's name and the maker's notice.
void DrawFooter(PageWriter& w);

// Draws on the printer as it is set up, or into a PDF file that appears whole or not at
// all (the reason of a failure goes to *error): the shared ends of every printed page.
PageOutcome PrintWith(QPrinter& printer, const std::function<void(QPainter&)>& draw);
bool WritePdf(const QString& path, const QString& title, const std::function<void(QPainter&)>& draw, QString* error);

// Prints one page on the printer as it is set up.
PageOutcome PrintPayStub(QPrinter& printer, const PayStubData& stub);
PageOutcome PrintQuarterlyReport(QPrinter& printer, const QuarterlyReportData& report);

// Writes the page as a PDF file; the file appears whole or not at all. On failure the
// reason goes to *error.
bool WritePayStubPdf(const QString& path, const PayStubData& stub, QString* error = nullptr);
bool WriteQuarterlyReportPdf(const QString& path, const QuarterlyReportData& report, QString* error = nullptr);

}  // namespace quillary::print
