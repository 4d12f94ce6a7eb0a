/*
 * Lays out the year-end summary on pages for a printer or a PDF. GatherYearEndPage turns the
 * figures into texts first; DrawYearEndSummary then places them through a PageFlow, which owns the
 * current PageWriter, and that writer's y is the shared position the helpers move down. Helpers
 * ask Ensure for room before they draw, and a page break builds a new PageWriter, so the font is
 * set again after it. Finish has to come last, since it puts the footer on the page still open.
 */
#include "print/year_end_page.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <optional>

#include "print/page_writer.h"

namespace quillary::print {

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kTimes = QStringLiteral("Times New Roman");

// Inside the frame (68, 72) to (500, 702), clear of its pen; the footer starts at 685.
constexpr double kLeft = 84;
constexpr double kLabelX = 130;
constexpr double kRight = 484;
constexpr double kBottom = 672;
constexpr double kContinuedTop = 90;
// The right edges of the six amount columns of the shares table.
// Each heading has at least a dozen points of room before the next.
constexpr double kShareEnds[6] = {206, 264, 326, 378, 432, 484};
// The gap between a wrapped caption and its figure.
constexpr double kValueGap = 12;

QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The lines of a text broken at blanks so that none is wider than width.
QStringList Wrapped(const PageWriter& w, const QString& text, double width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The test for an empty line lets a single word wider than width stand alone on its line
        // instead of putting an empty line before it.
        if (!line.isEmpty() && w.TextWidth(candidate) > width) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

// Draws page after page: the frame and footer on each, a new page when the next block
// does not fit above the footer.
class PageFlow {
public:
    PageFlow(QPainter& painter, std::function<bool()> newPage) : painter_(painter), newPage_(std::move(newPage)) {
        StartPage();
    }

    PageWriter& W() { return *w_; }
    int Pages() const { return pages_; }
    bool Stopped() const { return stopped_; }

    // Room for height points below the position, or a new page.
    void Ensure(double height) {
        // A block that ends exactly at kBottom still fits: at y 660, 12 points stay and 13 move
        // on. A block higher than a page is not split.
        if (w_->y + height > kBottom) NextPage();
    }
    void NextPage() {
        if (stopped_) return;
        // The footer goes on before newPage, because a page the device has left cannot be drawn on
        // again.
        Footer();
        if (!newPage_ || !newPage_()) {
            // The device takes no further page (it failed): the rest goes on down this one,
            // and the caller's device reports the failure.
            stopped_ = true;
            return;
        }
        StartPage();
        w_->MoveTo(0, kContinuedTop);
    }
    void Finish() {
        if (!stopped_) Footer();
    }

private:
    void StartPage() {
        w_.emplace(painter_);
        ++pages_;
        w_->MoveTo(0, 0);
        w_->Rectangle({68, 72}, {500, 702}, 5);
    }
    void Footer() {
        // The position is put back after the footer so that, when the device refuses a page, the
        // text goes on where it stood.
        const double y = w_->y;
        DrawFooter(*w_);
        w_->y = y;
    }

    QPainter& painter_;
    std::function<bool()> newPage_;
    std::optional<PageWriter> w_;
    int pages_ = 0;
    bool stopped_ = false;
};

// A section's title, ruled, with room below it for extra points (on a new page if need be).
void DrawHeading(PageFlow& flow, const QString& title, double extra) {
    flow.W().SetFont(kTimes, 11, true);
    // LineHeight measures the font set just above; the 8 points are the 6 before the title and the
    // 2 after the rule. Through extra, a heading is kept from standing alone at the foot of a
    // page.
    flow.Ensure(flow.W().LineHeight() + 8 + extra);
    PageWriter& w = flow.W();
    w.SetFont(kTimes, 11, true);
    w.y += 6;
    w.PrintLineAt(title, kLeft);
    w.Line({kLeft, w.y}, {kRight, w.y}, 0.75);
    w.y += 2;
}

void DrawSection(PageFlow& flow, const YearEndPageSection& section) {
    DrawHeading(flow, Text(section.title), flow.W().LineHeight());
    for (const YearEndPageLine& line : section.lines) {
        flow.W().SetFont(kTimes, 9, false);
        const QString value = Text(line.value);
        // A caption longer than the room left of its figure goes on over further lines;
        // the figure stands on the last, as on the form.
        const QStringList label =
            Wrapped(flow.W(), Text(line.label), kRight - kLabelX - flow.W().TextWidth(value) - kValueGap);
        // There is at least one pass, so that a line without a caption still shows its form and
        // value. With a caption of two parts, the first pass prints the form and the first part,
        // the second the rest and the value.
        for (qsizetype i = 0; i < std::max<qsizetype>(label.size(), 1); ++i) {
            flow.W().SetFont(kTimes, 9, false);
            flow.Ensure(flow.W().LineHeight());
            PageWriter& lw = flow.W();
            if (i == 0) {
                lw.SetFont(kTimes, 9, true);
                lw.x = kLeft;
                lw.Print(Text(line.form));
                // Plain again before the width of the value is taken, as the caption was wrapped
                // in the plain font.
                lw.SetBold(false);
            }
            lw.x = kLabelX;
            if (i < label.size()) lw.PrintFitted(label[i], kRight - kLabelX - lw.TextWidth(value) - kValueGap);
            if (i + 1 >= label.size()) {
                lw.PrintRightAlignedLine(value, kRight);
            } else {
                lw.NewLine();
            }
        }
        if (!line.outcome.empty()) {
            flow.W().SetFont(kTimes, 9, false, true);
            flow.Ensure(flow.W().LineHeight());
            flow.W().PrintFittedLineAt(Text(line.outcome), kLabelX, kRight);
        }
    }
}

void DrawShares(PageFlow& flow, const YearEndPageData& d) {
    // Room for the whole table at 9.5 points a line, the rows plus the headings and the footnote:
    // five rows ask for 66.5. The code below therefore asks for no more room and can keep one
    // writer throughout.
    DrawHeading(flow, QStringLiteral("Shares of the taxes and what was withheld"),
                9.5 * static_cast<double>(d.shares.size() + 2));
    PageWriter& w = flow.W();
    w.SetFont(kTimes, 8, true);
    w.x = kLeft;
    w.Print(QStringLiteral("Tax"));
    for (int i = 0; i < 6; ++i) {
        w.x = kShareEnds[i] - w.TextWidth(QString::fromLatin1(kYearEndShareHeadings[i]));
        w.Print(QString::fromLatin1(kYearEndShareHeadings[i]));
    }
    w.NewLine();
    for (std::size_t r = 0; r < d.shares.size(); ++r) {
        // The last row is taken for the total, so the order in d.shares matters.
        const bool total = r + 1 == d.shares.size();
        w.SetFont(kTimes, 8, total);
        if (total) w.Line({kShareEnds[0] - 36, w.y}, {kRight, w.y}, 0.5);
        w.x = kLeft;
        w.Print(Text(d.shares[r].tax));
        for (int i = 0; i < 6; ++i) {
            const QString amount = Text(d.shares[r].amounts[static_cast<std::size_t>(i)]);
            w.x = kShareEnds[i] - w.TextWidth(amount);
            w.Print(amount);
        }
        w.NewLine();
    }
    w.SetFont(kTimes, 8, false, true);
    w.PrintLineAt(QStringLiteral("Difference: withheld less your Nanny's share; below zero, a shortfall that is "
                                 "still due."),
                  kLeft);
}

void DrawParagraph(PageFlow& flow, const QString& text, bool italic, const QString& bullet = {}) {
    flow.W().SetFont(kTimes, 9, false, italic);
    const double indent = bullet.isEmpty() ? 0 : 10;
    const QStringList lines = Wrapped(flow.W(), text, kRight - kLeft - indent);
    for (int i = 0; i < lines.size(); ++i) {
        flow.Ensure(flow.W().LineHeight());
        PageWriter& w = flow.W();
        w.SetFont(kTimes, 9, false, italic);
        if (i == 0 && !bullet.isEmpty()) {
            w.x = kLeft;
            w.Print(bullet);
        }
        w.PrintFittedLineAt(lines[i], kLeft + indent, kRight);
    }
}

}  // namespace

YearEndPageData GatherYearEndPage(const YearEndSummary& s, const std::array<std::string, 10>& particulars) {
    YearEndPageData d;
    d.parties = PartyLinesOf(particulars);
    d.title = "YEAR-END SUMMARY " + std::to_string(s.year);
    d.subtitle = "Worksheet for the 1998 Form W-2 and Schedule H (Form 1040)";
    for (const YearEndSection& section : YearEndSections(s)) {
        // The key sends a section to its part: w2 to the first, any other to Schedule H.
        YearEndPageSection page{section.title, {}};
        for (const YearEndLine& line : section.lines) {
            std::string value = line.answer;
            // An answer and an amount are joined by three blanks; an amount alone gets none in
            // front.
            if (line.amount) value += (value.empty() ? "" : "   ") + FormatWorksheetAmount(*line.amount);
            page.lines.push_back({line.form, line.label, value, line.outcome});
        }
        (section.key == "w2" ? d.w2 : d.scheduleH).push_back(std::move(page));
    }
    for (const ShareRow& r : YearEndShareRows(s)) {
        // The order has to match kYearEndShareHeadings, since DrawShares pairs headings and
        // amounts by index.
        d.shares.push_back({r.tax,
                            {FormatWorksheetAmount(r.wages), FormatWorksheetAmount(r.scheduleTax),
                             FormatWorksheetAmount(r.employeeShare), FormatWorksheetAmount(r.withheld),
                             FormatWorksheetAmount(r.difference), FormatWorksheetAmount(r.employerShare)}});
    }
    d.dueLine = YearEndDueLine(s);
    d.chart = GatherYearEndChart(s);
    d.notes = s.notes;
    d.notice = kYearEndWorksheetNotice;
    return d;
}

int DrawYearEndSummary(QPainter& painter, const YearEndPageData& d, const std::function<bool()>& newPage) {
    PageFlow flow(painter, newPage);
    {
        PageWriter& w = flow.W();
        // The top of the first page has fixed places: this rule at 207 and the title from 214.
        // Nothing in this block asks for room, so one writer serves it.
        w.Line({68, 207}, {500, 207}, 1);
        DrawEmployer(w, d.parties);
        w.y = 214;
        w.SetFont(kTimes, 16, true);
        w.PrintCentredLine(Text(d.title));
        w.SetFont(kTimes, 10, false, true);
        w.PrintCentredLine(Text(d.subtitle));
        w.y += 6;
        w.SetFont(kTimes, 11, true);
        DrawEmployee(w, d.parties);
    }
    for (const auto& section : d.w2) DrawSection(flow, section);
    DrawShares(flow, d);
    flow.W().y += 10;
    DrawParagraph(flow, Text(d.notice), true);

    // Schedule H begins a page of its own even when the first part has room left; if the device
    // refuses, it follows on the same page.
    flow.NextPage();
    {
        PageWriter& w = flow.W();
        w.SetFont(kTimes, 12, true);
        w.PrintCentredLine(Text(d.title) + QStringLiteral(", SCHEDULE H"));
        w.SetFont(kTimes, 10, false, true);
        w.PrintFittedCentredLine(Text(d.parties.employee[0]), kTextLeft, kTextRight);
        w.y += 6;
    }
    for (const auto& section : d.scheduleH) DrawSection(flow, section);
    flow.W().y += 8;
    flow.W().SetFont(kTimes, 9, true);
    for (const QString& line : Wrapped(flow.W(), Text(d.dueLine), kRight - kLeft)) {
        flow.W().SetFont(kTimes, 9, true);
        flow.Ensure(flow.W().LineHeight());
        flow.W().PrintFittedLineAt(line, kLeft, kRight);
    }

    if (!d.notes.empty()) {
        DrawHeading(flow, QStringLiteral("Notes"), 2 * 11.0);
        for (const std::string& note : d.notes) DrawParagraph(flow, Text(note), false, QStringLiteral("-"));
    }
    if (!d.chart.Empty()) {
        constexpr double kChartHeight = 150;
        // The chart is drawn in one piece, so its full height and the 4 points above it are
        // reserved together with the heading.
        DrawHeading(flow, QString::fromLatin1(kYearEndChartTitle), kChartHeight + 4);
        PageWriter& w = flow.W();
        DrawYearEndChart(painter, QRectF(kLeft, w.y + 4, kRight - kLeft, kChartHeight), d.chart,
                         PageFont(kArial, 7, false, false));
        // The chart is painted past the writer, so y is moved by hand: 4 points above, 150 of
        // chart, 4 below.
        w.y += kChartHeight + 8;
    }
    flow.W().y += 6;
    DrawParagraph(flow, Text(d.notice), true);
    flow.Finish();
    return flow.Pages();
}

namespace {

std::function<bool()> NewPageOf(QPainter& painter) {
    // The painter is held by reference, so the function must not outlive it.
    return [&painter] {
        // The cast gives null for a device without pages, such as an image; that counts as a
        // refusal, and everything is drawn on the one page.
        auto* paged = dynamic_cast<QPagedPaintDevice*>(painter.device());
        return paged != nullptr && paged->newPage();
    };
}

}  // namespace

PageOutcome PrintYearEndSummary(QPrinter& printer, const YearEndPageData& data) {
    return PrintWith(printer, [&data](QPainter& p) { DrawYearEndSummary(p, data, NewPageOf(p)); });
}

bool WriteYearEndPdf(const QString& path, const YearEndPageData& data, QString* error) {
    return WritePdf(path, QString::fromUtf8(data.title.c_str()),
                    [&data](QPainter& p) { DrawYearEndSummary(p, data, NewPageOf(p)); }, error);
}

}  // namespace quillary::print
