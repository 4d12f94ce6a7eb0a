/*
 * Works out a year-end summary from the payroll and shows it as two form tables, a table of
 * shares, a chart and notes, with printing and PDF export. Refresh is where the summary is rebuilt
 * and handed to the models and widgets; it runs in the constructor, on showing, and ahead of each
 * print, preview or export, so paper and screen come from the same figures. The models hold their
 * own data and turn it into cells by role. Spans and column widths depend on the rows, so Refresh
 * sets them after the models are filled.
 */
#include "ui/yearend/year_end_window.h"

#include <QDir>
#include <QFontMetrics>
#include <algorithm>
#include <QFileDialog>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "core/product.h"
#include "core/prompt.h"
#include "payroll/payroll.h"
#include "print/year_end_page.h"
#include "ui/yearend/year_end_chart_widget.h"
#include "ui/messages.h"
#include "ui/register/print_preview.h"

namespace quillary::ui {

namespace {

// Passes the length along, so nothing depends on a terminating null, and reads the bytes as UTF-8
// whatever the system's own encoding is.
QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// A line may carry an answer, an amount, both or neither. With both, three spaces part them; an
// amount alone gets no leading spaces; with neither the cell is empty. The test is for the
// presence of an amount, so a zero is still shown.
QString ValueText(const YearEndLine& line) {
    QString value = Text(line.answer);
    if (line.amount) value += (value.isEmpty() ? QString() : QStringLiteral("   ")) + Text(FormatWorksheetAmount(*line.amount));
    return value;
}

// The view does not take ownership of the model, which has to stay alive while the view uses it;
// the constructor passes the window's own members.
QTableView* MakeTable(QAbstractItemModel* model, const QString& name, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setAccessibleName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A caption longer than its column wraps onto a further line rather than ending in
    // "...": a form's caption is what the employer looks for on the paper form.
    view->setWordWrap(true);
    view->setTextElideMode(Qt::ElideNone);
    view->verticalHeader()->hide();
    // A floor for the row height: with a 16-pixel font no row goes below 22.
    view->verticalHeader()->setMinimumSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}

// Adding the widget to the box's layout makes the box its parent, whatever parent it was created
// with, so the box then deletes it.
QGroupBox* Framed(const QString& title, QWidget* inside, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setAccessibleName(title);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(inside);
    return box;
}

}  // namespace

// ---------------------------------------------------------------------------------------

void YearEndLinesModel::SetSections(std::vector<YearEndSection> sections) {
    // The begin and end calls enclose the whole change: attached views drop their old indexes and
    // read the model again once it is complete.
    beginResetModel();
    sections_ = std::move(sections);
    // The rows point into sections_, so they are void once it is replaced and must be built again
    // from the stored sections. Changing sections_ without doing this would leave them dangling.
    rows_.clear();
    for (const YearEndSection& s : sections_) {
        // The heading row has no line. A section with two lines, one of which has an outcome,
        // takes 1 + 2 + 1 = 4 rows.
        rows_.push_back({&s, nullptr});
        for (const YearEndLine& l : s.lines) {
            rows_.push_back({&s, &l});
            // Follows its line directly and points to the same one; the flag is what tells the two
            // rows apart.
            if (!l.outcome.empty()) rows_.push_back({&s, &l, true});
        }
    }
    endResetModel();
}

// A valid parent is a cell, and the cells of a table have no children, hence 0.
int YearEndLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int YearEndLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

// A row number outside the table answers false, so a caller need not check the range first.
bool YearEndLinesModel::IsHeading(int row) const {
    return row >= 0 && row < rowCount() && rows_[static_cast<std::size_t>(row)].line == nullptr;
}

bool YearEndLinesModel::IsOutcome(int row) const {
    return row >= 0 && row < rowCount() && rows_[static_cast<std::size_t>(row)].outcome;
}

QVariant YearEndLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= 3) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            // Has to come before the tests that read through row.line, which is null on a heading.
            if (!row.line) return index.column() == 0 ? Text(row.section->title) : QVariant();
            // The outcome sits under the caption, in the second column; Refresh lets it run on
            // across the third.
            if (row.outcome) return index.column() == 1 ? Text(row.line->outcome) : QVariant();
            if (index.column() == 0) return Text(row.line->form);
            if (index.column() == 1) return Text(row.line->label);
            return ValueText(*row.line);
        case Qt::TextAlignmentRole:
            return index.column() == 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::FontRole:
            // Tested ahead of the bold case, which would otherwise claim the first column of an
            // outcome row.
            if (row.outcome) {
                QFont italic;
                italic.setItalic(true);
                return italic;
            }
            if (!row.line || index.column() == 0) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        default: return {};
    }
}

QVariant YearEndLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kHeadings[3] = {"Box / Line", "Figure", "Amount"};
    return section >= 0 && section < 3 ? QString::fromLatin1(kHeadings[section]) : QVariant();
}

void YearEndSharesModel::SetRows(std::vector<ShareRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int YearEndSharesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int YearEndSharesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 7; }

QVariant YearEndSharesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= 7) return {};
    const ShareRow& r = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole: {
            if (index.column() == 0) return Text(r.tax);
            // Column 0 is the name of the tax, so column c shows amounts[c - 1]: column 5 is
            // amounts[4], the difference. The red for a shortfall is tied to column 5 and the
            // headings use the same shift, so a change of order here has to be carried to both.
            const Money amounts[6] = {r.wages, r.scheduleTax, r.employeeShare, r.withheld, r.difference, r.employerShare};
            return Text(FormatWorksheetAmount(amounts[index.column() - 1]));
        }
        case Qt::TextAlignmentRole:
            return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::FontRole:
            // Goes by position alone, so the rows have to arrive with the total last.
            if (index.row() + 1 == rowCount()) {  // the total
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case Qt::ForegroundRole:
            // A shortfall shows in red: it is still due from the employer.
            if (index.column() == 5 && r.difference.IsNegative()) return QColor(Qt::red);
            return {};
        default: return {};
    }
}

QVariant YearEndSharesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 7) return {};
    if (section == 0) return QStringLiteral("Tax");
    // The shared headings leave out the tax column, so section 1 takes the first of them.
    return QString::fromLatin1(print::kYearEndShareHeadings[section - 1]);
}

// ---------------------------------------------------------------------------------------

YearEndWindow::YearEndWindow(const Payroll& payroll, Prompt& prompt, QPrinter& printer, QWidget* parent)
    : QDialog(parent), payroll_(payroll), prompt_(prompt), printer_(printer, prompt) {
    setWindowTitle(QString::fromLatin1(kYearEndWindowTitle));
    setAccessibleName(QString::fromLatin1(kYearEndWindowTitle));
    setModal(false);
    setSizeGripEnabled(true);

    heading_ = new QLabel(this);
    QFont headingFont = heading_->font();
    headingFont.setBold(true);
    // A 10-point label font becomes 12.5 points.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    heading_->setFont(headingFont);
    // The heading carries the employee's name as typed: never read as markup.
    heading_->setTextFormat(Qt::PlainText);
    notice_ = new QLabel(QString::fromLatin1(kYearEndWorksheetNotice), this);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setWordWrap(true);
    notice_->setAccessibleName(notice_->text());
    due_ = new QLabel(this);
    due_->setTextFormat(Qt::PlainText);
    due_->setWordWrap(true);
    QFont dueFont = due_->font();
    dueFont.setBold(true);
    due_->setFont(dueFont);

    // Each view gets its model once, here; a refresh refills the model and leaves the view
    // attached to it.
    w2View_ = MakeTable(&w2Model_, QStringLiteral("Form W-2"), this);
    scheduleHView_ = MakeTable(&scheduleHModel_, QStringLiteral("Schedule H"), this);
    sharesView_ = MakeTable(&sharesModel_, QStringLiteral("Shares of the taxes and what was withheld"), this);
    // Short names and amounts: one line a row, the columns as wide as their contents.
    sharesView_->setWordWrap(false);
    sharesView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sharesView_->verticalHeader()->setDefaultSectionSize(sharesView_->fontMetrics().height() + 6);
    notes_ = new QListWidget(this);
    notes_->setAccessibleName(QStringLiteral("Notes"));
    notes_->setWordWrap(true);
    notes_->setSpacing(4);
    notes_->setAlternatingRowColors(true);

    auto* forms = new QSplitter(Qt::Horizontal, this);
    forms->setAccessibleName(QStringLiteral("Form W-2 and Schedule H"));
    // The W-2 is short: the chart of the quarters sits below it.
    chart_ = new YearEndChartWidget(this);
    auto* w2AndChart = new QSplitter(Qt::Vertical, forms);
    w2AndChart->setAccessibleName(QStringLiteral("Form W-2 and the year by quarter"));
    w2AndChart->addWidget(Framed(QStringLiteral("Form W-2"), w2View_, w2AndChart));
    w2AndChart->addWidget(Framed(QString::fromLatin1(print::kYearEndChartTitle), chart_, w2AndChart));
    w2AndChart->setStretchFactor(0, 3);
    w2AndChart->setStretchFactor(1, 2);
    forms->addWidget(w2AndChart);
    forms->addWidget(Framed(QStringLiteral("Schedule H (Form 1040)"), scheduleHView_, forms));
    // The schedule has more lines, and longer captions, than the W-2.
    forms->setStretchFactor(0, 2);
    forms->setStretchFactor(1, 3);

    print_ = new QPushButton(QStringLiteral("&Print"), this);
    print_->setAccessibleName(QStringLiteral("Print"));
    print_->setToolTip(QStringLiteral("Print (Ctrl+P)"));
    preview_ = new QPushButton(QStringLiteral("Print Pre&view..."), this);
    preview_->setAccessibleName(QStringLiteral("Print Preview"));
    // The standard print key leads to the same slot as the Print button, so both give the same
    // result.
    auto* printKey = new QShortcut(QKeySequence::Print, this);
    connect(printKey, &QShortcut::activated, this, &YearEndWindow::PrintCommand);
    export_ = new QPushButton(QString::fromLatin1(kExportPdfButtonText), this);
    export_->setAccessibleName(QString::fromLatin1(kExportPdfText));
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setAccessibleName(QStringLiteral("Close"));
    connect(print_, &QPushButton::clicked, this, &YearEndWindow::PrintCommand);
    connect(preview_, &QPushButton::clicked, this, &YearEndWindow::PreviewCommand);
    connect(export_, &QPushButton::clicked, this, &YearEndWindow::ExportCommand);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(print_);
    buttons->addWidget(preview_);
    buttons->addWidget(export_);
    buttons->addWidget(close_);

    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->setAccessibleName(QStringLiteral("Shares and notes"));
    lower->addWidget(Framed(QStringLiteral("Shares of the taxes and what was withheld"), sharesView_, lower));
    lower->addWidget(Framed(QStringLiteral("Notes"), notes_, lower));
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(notice_);
    // The forms take the room; the shares and notes keep to a few lines.
    layout->addWidget(forms, 6);
    layout->addWidget(due_);
    layout->addWidget(lower, 1);
    layout->addLayout(buttons);

    // ExportCommand calls this for the file name. The dialog returns an empty string when the user
    // cancels, which ends the export.
    chooseExportPath = [](QWidget* owner, const QString& suggested) {
        return QFileDialog::getSaveFileName(owner, QString::fromLatin1(kExportPdfText), suggested,
                                            QString::fromLatin1(kPdfFileFilter));
    };
    // Has to follow the creation of the widgets, because Refresh writes to the labels, views,
    // chart and notes without checking that they exist.
    Refresh();
    resize(1160, 900);
}

void YearEndWindow::Refresh() {
    // Kept in a member because the suggested file name and the printed pages read it later; they
    // show the payroll as it was at the last Refresh.
    summary_ = BuildYearEndSummary(payroll_.Setup(), payroll_.Register(), payroll_.Options());
    QString heading = QStringLiteral("Year-End Summary %1").arg(summary_.year);
    if (!summary_.employeeName.empty()) heading += QStringLiteral(": ") + Text(summary_.employeeName);
    heading_->setText(heading);
    heading_->setAccessibleName(heading);
    due_->setText(Text(YearEndDueLine(summary_)));
    due_->setAccessibleName(due_->text());

    std::vector<YearEndSection> w2, scheduleH;
    // The key w2 alone leads to the first table. A section with another key goes to Schedule H, so
    // a new kind of section would appear there unless this line is changed. Each section is used
    // once and is therefore moved.
    for (YearEndSection& s : YearEndSections(summary_)) (s.key == "w2" ? w2 : scheduleH).push_back(std::move(s));
    w2Model_.SetSections(std::move(w2));
    scheduleHModel_.SetSections(std::move(scheduleH));
    sharesModel_.SetRows(YearEndShareRows(summary_));
    chart_->SetData(print::GatherYearEndChart(summary_));
    // Without this the list would gain a second set of notes at the next refresh.
    notes_->clear();
    for (const std::string& note : summary_.notes) notes_->addItem(Text(note));

    for (QTableView* view : {w2View_, scheduleHView_}) {
        // The cast holds because the constructor gave both of these views a YearEndLinesModel. The
        // shares view has a different model and must stay out of this loop.
        auto* model = static_cast<YearEndLinesModel*>(view->model());
        // Spans belong to row numbers in the view and not to the lines shown there. One left from
        // the last refresh could merge the cells of a row that is now an ordinary line.
        view->clearSpans();
        // The first column as wide as its widest box or line; the headings span the row.
        QFont bold = view->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // Starts from the column's own title, so the title fits even when the entries are
        // narrower. The metrics are bold because the first column is drawn in bold.
        int formWidth = metrics.horizontalAdvance(model->headerData(0, Qt::Horizontal).toString());
        for (int r = 0; r < model->rowCount(); ++r) {
            // Section titles are left out of the width: they run over all three columns and would
            // widen the first for nothing.
            if (model->IsHeading(r)) {
                view->setSpan(r, 0, 1, 3);
            } else if (model->IsOutcome(r)) {
                view->setSpan(r, 1, 1, 2);
            } else {
                formWidth = std::max(formWidth, metrics.horizontalAdvance(model->index(r, 0).data().toString()));
            }
        }
        // The amounts get the width they need, the first column its widest text plus 16 (90 pixels
        // make 106), and the captions between them stretch over what is left and wrap there.
        view->resizeColumnToContents(2);
        view->setColumnWidth(0, formWidth + 16);
        view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    }
    sharesView_->resizeColumnsToContents();
    sharesView_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Every tax and the total in sight, whatever room the forms take.
    sharesView_->setMinimumHeight(sharesView_->horizontalHeader()->sizeHint().height() +
                                  sharesModel_.rowCount() * sharesView_->verticalHeader()->defaultSectionSize() +
                                  2 * sharesView_->frameWidth());
}

void YearEndWindow::showEvent(QShowEvent* event) {
    // Catches up with payroll changes made while the window was hidden, before the base class
    // handles the event.
    Refresh();
    QDialog::showEvent(event);
}

// Takes the year from summary_, so a Refresh has to come first. For 2000 the name is Year-End
// Summary 2000.pdf, placed beside the data file.
QString YearEndWindow::SuggestedPdfPath() const {
    const QString name = QStringLiteral("Year-End Summary %1.pdf").arg(summary_.year);
    const auto folder = payroll_.DataFilePath().parent_path();
    // The folder is empty when the data file path is empty or a bare file name; the home folder
    // then stands in.
    if (folder.empty()) return QDir::home().filePath(name);
    return QDir(QString::fromStdString(folder.string())).filePath(name);
}

void YearEndWindow::PrintPages(bool preview) {
    // Comes before the page is gathered, since the page and the job's name are both taken from
    // summary_.
    Refresh();
    const auto page = print::GatherYearEndPage(summary_, payroll_.Setup().Particulars);
    const QString name = QStringLiteral("Year-End Summary %1").arg(summary_.year);
    // Borrows page by reference, so the job is good only while this function runs and must not be
    // kept for later.
    const PrintJob job = [&page](QPrinter& p) { return print::PrintYearEndSummary(p, page); };
    const QString status = preview ? printer_.PreviewThenPrint(this, name, job) : printer_.Print(this, name, job);
    // An empty status is not reported, so listeners to the signal get a text they can show as it
    // is.
    if (!status.isEmpty()) emit printed(status);
}

void YearEndWindow::PrintCommand() { PrintPages(false); }

void YearEndWindow::PreviewCommand() { PrintPages(true); }

void YearEndWindow::ExportCommand() {
    // Done before the path is asked for, so the suggested name carries the year of the fresh
    // summary.
    Refresh();
    QString path = chooseExportPath(this, SuggestedPdfPath());
    if (path.isEmpty()) return;
    // A name ending in .PDF is kept; taxes becomes taxes.pdf, and taxes.txt becomes taxes.txt.pdf.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    QString reason;
    const auto page = print::GatherYearEndPage(summary_, payroll_.Setup().Particulars);
    // Success shows no message. On failure the reason filled in by the writer goes into the
    // message, next to the path in the platform's own notation.
    if (!print::WriteYearEndPdf(path, page, &reason)) {
        const QString text = QStringLiteral("Quillary could not save the year-end summary as \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(path), reason);
        prompt_.Show({text.toStdString(), kProductName, Buttons::Ok, Icon::Exclamation, true});
    }
}

}  // namespace quillary::ui
