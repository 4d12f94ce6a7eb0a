/*
 * Draws the pay stub and the quarterly report at fixed positions in points, and sends either one
 * to a printer or a PDF file. In each page the boxes come first, then the particulars flow down
 * line by line, and then the amount blocks start again from absolute heights. Labels and amounts
 * are drawn in separate passes over the same list from the same height, which keeps each amount
 * beside its label. The print and PDF functions wrap a drawing function in a callback and hand it
 * to PrintWith or WritePdf, which own the painter.
 */
#include "print/pages.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QBuffer>
#include <functional>

#include "print/page_writer.h"
#include "print/whole_file.h"

namespace quillary::print {

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kTimes = QStringLiteral("Times New Roman");

QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The local lines' labels and the columns their amounts come from.
struct LocalLine {
    QString label;
    int column;
};

// Gives one line outside New York, and in New York none, one or two, so the blocks built from it
// vary in length.
std::vector<LocalLine> LocalLinesOf(const LocalLines& local, const char* generalLabel) {
    if (!local.newYork) return {{QString::fromLatin1(generalLabel), kColLocal}};
    std::vector<LocalLine> lines;
    // The first local line shows the Local column, whichever city it is for.
    if (local.nyc) lines.push_back({QStringLiteral("NYC Wage Tax"), kColLocal});
    // Yonkers alone takes the Local column; only beside a New York City line does it move to
    // Local1.
    if (local.yonkers) lines.push_back({QStringLiteral("Yonkers Wage Tax"), local.nyc ? kColLocal1 : kColLocal});
    return lines;
}

// The labels of a block of amount lines with the columns of their amounts: the fixed
// lines before the local lines, the local lines, and the fixed lines after them.
using Labelled = std::vector<std::pair<QString, int>>;
// The order given here is the order on the page. Callers walk the result once for the labels and
// again for the amounts, so a line added here appears in both.
Labelled WithLocalLines(std::initializer_list<std::pair<const char*, int>> before,
                        const std::vector<LocalLine>& locals,
                        std::initializer_list<std::pair<const char*, int>> after) {
    Labelled lines;
    for (const auto& [label, column] : before) lines.emplace_back(QString::fromLatin1(label), column);
    for (const auto& l : locals) lines.emplace_back(l.label, l.column);
    for (const auto& [label, column] : after) lines.emplace_back(QString::fromLatin1(label), column);
    return lines;
}

// The frame, the rule under the employer and the two blocks of particulars, which
// both pages share up to the employee's last line.
void DrawFrameAndRule(PageWriter& w) {
    w.MoveTo(0, 0);
    w.SetFont(kArial, 12, true);
    // The 5-point pen is centred on the outline and reaches 2.5 points inwards, to 70.5 and 497.5;
    // kTextLeft and kTextRight, 72 and 496, lie just inside that.
    w.Rectangle({68, 72}, {500, 702}, 5);
}

// A line of the stub's check details, which holds what the user typed.
void PrintDetail(PageWriter& w, const char* label, const std::string& value) {
    // Label and value are fitted as one text, so a long value shrinks the label with it. The step
    // to the next line stays that of the unshrunk font.
    w.PrintFittedLineAt(QString::fromLatin1(label) + Text(value), 108, kTextRight);
}

}  // namespace

void DrawEmployer(PageWriter& w, const PartyLines& parties) {
    w.SetFont(kArial, 12, true);
    w.MoveTo(0, 110);
    // An empty line draws nothing but still moves down, so the block is five lines high for any
    // employer and what follows starts at the same height.
    for (const auto& line : parties.employer) w.PrintFittedCentredLine(Text(line), kTextLeft, kTextRight);
}

void DrawEmployee(PageWriter& w, const PartyLines& parties) {
    // Font and starting height are the caller's; DrawEmployer must have run and the blank lines
    // must have been stepped before this.
    for (const auto& line : parties.employee) w.PrintFittedLineAt(Text(line), 108, kTextRight);
}

void DrawFooter(PageWriter& w) {
    // Size 6 and bold stay set afterwards, as only the italic is taken back, so the pages draw the
    // footer last.
    w.SetFont(kTimes, 6, true, true);
    w.MoveTo(72.1, 685);
    w.Print(QString::fromLatin1(kFooterTitle));
    w.NewLine();
    // NewLine has put x back to 0, outside the frame.
    w.x = 72.1;
    w.Print(QString::fromUtf8(kMakersNotice));
    w.NewLine();
    w.NewLine();
    w.SetItalic(false);
}

QString QuarterTitle(int quarter) {
    static const char* const kTitles[4] = {"FIRST QUARTER REPORT", "SECOND QUARTER REPORT", "THIRD QUARTER REPORT",
                                           "FOURTH QUARTER REPORT"};
    // Out-of-range quarters are clamped before indexing: 0 gives the first title, 7 the fourth.
    return QString::fromLatin1(kTitles[(quarter < 1 ? 1 : quarter > 4 ? 4 : quarter) - 1]);
}

void DrawPayStub(QPainter& painter, const PayStubData& s) {
    PageWriter w(painter);
    DrawFrameAndRule(w);
    w.Rectangle({83, 425}, {485, 472}, 2);                                   // earnings
    // With both cities the list has nine lines (four, two local, three) instead of at most eight,
    // so the box reaches 9 points lower. The totals box starts at 635, which leaves 10 points
    // between them.
    w.Rectangle({83, 482}, {485, s.local.Crossed() ? 625.0 : 616.0}, 2);     // deductions
    w.Rectangle({83, 635}, {485, 670}, 2);                                   // totals
    w.Line({68, 207}, {500, 207}, 1);
    w.Line({108, 403}, {234, 403}, 1);
    w.Line({108, 405}, {234, 405}, 1);

    DrawEmployer(w, s.parties);
    // This blank line is stepped while Arial is still set, and the next three in Times; moving the
    // font change would shift everything that flows below by the difference in line spacing.
    w.NewLine();
    w.SetFont(kTimes, 12, true);
    w.BlankLines(3);
    DrawEmployee(w, s.parties);
    w.BlankLines(3);
    PrintDetail(w, "For Pay Period Ending: ", s.periodEnding);
    PrintDetail(w, "Check Number: ", s.checkNumber);
    PrintDetail(w, "Check Date: ", s.checkDate);
    PrintDetail(w, "Rate: ", s.rate);

    // Labels, bold; the year-to-date labels by print zones.
    w.SetFontSize(10);
    // The year-to-date label starts at a print zone, so the number of steps depends on where the
    // first label ends: the short "Current Hours" takes three, the longer ones two. A changed
    // label or font can need another count.
    auto zoned = [&w](const char* current, int steps, const char* ytd) {
        w.x = 108;
        w.Print(QString::fromLatin1(current));
        for (int i = 0; i < steps; ++i) w.ZoneStep();
        w.Print(QString::fromLatin1(ytd));
        w.NewLine();
    };
    w.y = 432;
    zoned("Current Gross Earnings", 2, "Y-T-D Gross Earnings");
    zoned("Current Hours", 3, "Y-T-D Hours");
    zoned("Current OT Hours", 2, "Y-T-D OT Hours");

    w.y = 490;
    // These centres, 252 and 396, are also the right edges of the two amount columns below.
    w.PrintCentredOn(QStringLiteral("Current Deductions"), 252);
    w.PrintCentredOn(QStringLiteral("Y-T-D Deductions"), 396);
    w.NewLine();

    // Built once and walked three times, for the labels, the current amounts and the year-to-date
    // amounts, each time from y = 513. All three starts must change together, and the rows stay
    // level only while bold and regular have the same line spacing.
    const Labelled deductions = WithLocalLines({{"Social Security Tax", kColSocialSecurity},
                                                {"Medicare Tax", kColMedicare},
                                                {"Federal Income Tax", kColFederal},
                                                {"State Income Tax", kColState}},
                                               LocalLinesOf(s.local, "Local Wage Tax"),
                                               {{"SDI/UC Tax", kColUc}, {"EIC Payments", kColEic}, {"Other", kColOther}});
    w.y = 513;
    for (const auto& d : deductions) w.PrintLineAt(d.first, 108);

    w.y = 639;
    zoned("Total Current Deductions", 2, "Total Y-T-D Deductions");
    zoned("Current Net Pay", 2, "Y-T-D Net Pay");

    // Amounts, regular.
    w.SetBold(false);
    // Sets its own starting height, so the columns can be drawn in any order; the top must match
    // that of the labels, 432 for the earnings.
    auto column = [&w](const std::array<std::string, kPageColumns>& row, std::initializer_list<int> columns,
                       double top, double e) {
        w.y = top;
        for (int c : columns) w.PrintRightAlignedLine(Text(row[c]), e);
    };
    column(s.current, {kColGross, kColRegularHours, kColOvertimeHours}, 432, 256);
    column(s.ytd, {kColGross, kColRegularHours, kColOvertimeHours}, 432, 468);
    w.y = 513;
    for (const auto& d : deductions) w.PrintRightAlignedLine(Text(s.current[d.second]), 252);
    w.y = 513;
    for (const auto& d : deductions) w.PrintRightAlignedLine(Text(s.ytd[d.second]), 396);
    // Each printed line feeds down, so the height is set again to 639 for the second pair; total
    // and net pay then stand level with their labels in both columns.
    w.y = 639;
    w.PrintRightAlignedLine(Text(s.totalDeductions), 270);
    w.PrintRightAlignedLine(Text(s.current[kColNet]), 270);
    w.y = 639;
    w.PrintRightAlignedLine(Text(s.ytdTotalDeductions), 459);
    w.PrintRightAlignedLine(Text(s.ytd[kColNet]), 459);

    DrawFooter(w);
}

void DrawQuarterlyReport(QPainter& painter, const QuarterlyReportData& r) {
    PageWriter w(painter);
    DrawFrameAndRule(w);
    // The report has ten lines with one local line and eleven with both cities, for which the box
    // grows by 15 points.
    w.Rectangle({117, 412}, {450, r.local.Crossed() ? 575.0 : 560.0}, 1);
    w.Line({68, 207}, {500, 207}, 1);

    DrawEmployer(w, r.parties);
    w.SetFont(kTimes, 12, true);
    w.BlankLines(4);
    DrawEmployee(w, r.parties);
    w.BlankLines(3);
    // Only the size changes from here on; Times and bold carry over from the employee block to the
    // titles and labels.
    w.SetFontSize(18);
    w.PrintCentredLine(QuarterTitle(r.quarter));
    w.SetFontSize(14);
    // With no entry there is no year to tell; the line is left out.
    if (r.year) w.PrintCentredLine(QString::number(*r.year));
    w.BlankLines(3);

    const Labelled lines = WithLocalLines(
        {{"Gross Income", kColGross}, {"SSA", kColSocialSecurity}, {"Medicare", kColMedicare},
         {"Federal", kColFederal}, {"State", kColState}},
        LocalLinesOf(r.local, "Local Tax"),
        {{"SDI/UC", kColUc}, {"EIC Payments", kColEic}, {"Other", kColOther}, {"Net Pay", kColNet}});

    w.SetFontSize(12);
    // An absolute height, so a missing year line does not move the table. The amounts start from
    // the same 414.
    w.y = 414;
    for (const auto& l : lines) w.PrintLineAt(l.first, 202);
    w.SetBold(false);
    w.y = 414;
    for (const auto& l : lines) w.PrintRightAlignedLine(Text(r.figures[l.second]), 369);

    DrawFooter(w);
}

void SetUpLetterPage(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Without full-page mode the painter's origin is the corner inside the margins, so wider
    // margins move the whole drawing right and down on the paper.
    printer.setFullPage(false);
    const QMarginsF wanted(18, 18, 18, 18);
    // Read after size and orientation are set, since the printer's minimum belongs to the page
    // layout. Each side takes the larger value: a minimum of 12 gives 18, one of 24 gives 24.
    const QMarginsF least = printer.pageLayout().minimumMargins();
    printer.setPageMargins(QMarginsF(std::max(wanted.left(), least.left()), std::max(wanted.top(), least.top()),
                                     std::max(wanted.right(), least.right()),
                                     std::max(wanted.bottom(), least.bottom())),
                           QPageLayout::Point);
}

PageOutcome PrintWith(QPrinter& printer, const std::function<void(QPainter&)>& draw) {
    QPainter painter;
    // When the device does not start, draw is never called.
    if (!painter.begin(&printer)) return PageOutcome::DeviceFailed;
    draw(painter);
    // The job is closed before the printer's state is read, so an error raised while finishing the
    // page is counted too.
    const bool ended = painter.end();
    return ended && printer.printerState() != QPrinter::Error ? PageOutcome::Printed : PageOutcome::DeviceFailed;
}

bool WritePdf(const QString& path, const QString& title, const std::function<void(QPainter&)>& draw, QString* error) {
    // Drawn in memory first: the PDF writer does not look at what its writes return.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer keeps a pointer to the buffer, so the buffer is declared outside this block
        // and outlives it. By the time the bytes are read, the painter has ended and the writer is
        // gone, and the document is complete.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Quillary"));
        pdf.setTitle(title);
        // Margins of 18 points leave 576 by 756 points of Letter's 612 by 792, the same area a
        // printer gives when its own minimum margins are no wider.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                      QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            if (error) *error = QStringLiteral("the PDF could not be started");
            // Returns before anything is saved, so the path is left untouched.
            return false;
        }
        draw(painter);
        painter.end();
    }
    return SaveWholeFile(path, buffer.data(), error);
}

PageOutcome PrintPayStub(QPrinter& printer, const PayStubData& stub) {
    // The stub is captured by reference, which holds because PrintWith calls the drawing before it
    // returns and does not keep it.
    return PrintWith(printer, [&stub](QPainter& p) { DrawPayStub(p, stub); });
}

PageOutcome PrintQuarterlyReport(QPrinter& printer, const QuarterlyReportData& report) {
    return PrintWith(printer, [&report](QPainter& p) { DrawQuarterlyReport(p, report); });
}

bool WritePayStubPdf(const QString& path, const PayStubData& stub, QString* error) {
    return WritePdf(path, QStringLiteral("Pay Stub"), [&stub](QPainter& p) { DrawPayStub(p, stub); }, error);
}

bool WriteQuarterlyReportPdf(const QString& path, const QuarterlyReportData& report, QString* error) {
    // The document's title is the heading printed on the page, clamped in the same way.
    return WritePdf(path, QuarterTitle(report.quarter), [&report](QPainter& p) { DrawQuarterlyReport(p, report); },
                    error);
}

}  // namespace quillary::print
