#pragma once
// The year-end summary window: the W-2 figures and Schedule H of the open register, the
// employer's share of each tax beside what was withheld, and the notes, with Print and
// "Export as PDF..." drawing the pages of the printing layer. It reads the payroll and
// changes nothing; Refresh reads it again after the register changed.
#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <vector>

#include "core/product.h"
#include "payroll/year_end.h"
#include "ui/register/page_printer.h"

class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QTableView;

namespace quillary {
class Payroll;
class Prompt;
}  // namespace quillary

namespace quillary::ui {

inline constexpr const char* kYearEndMenuText = "Year-End Summary...";
inline constexpr const char* kYearEndWindowTitle = QUILLARY_PRODUCT_NAME " Year-End Summary";
inline constexpr const char* kExportPdfText = "Export as PDF...";
// The window's button for it, with its access key.
inline constexpr const char* kExportPdfButtonText = "&Export as PDF...";

// Sections of labelled figures: a heading row per section, then one row per line with
// the form's box or line, what it is, and the amount or answer.
class YearEndLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetSections(std::vector<YearEndSection> sections);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // True for a section's heading row.
    bool IsHeading(int row) const;
    // True for the row under a line that says where the form goes next.
    bool IsOutcome(int row) const;

private:
    struct Row {
        const YearEndSection* section;
        const YearEndLine* line;  // nullptr on the heading row
        bool outcome = false;     // the line's next step, in a row of its own
    };
    std::vector<YearEndSection> sections_;
    std::vector<Row> rows_;
};

// The shares table: one row per tax, the amounts in columns.
class YearEndSharesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetRows(std::vector<ShareRow> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<ShareRow> rows_;
};

class YearEndChartWidget;

class YearEndWindow : public QDialog {
    Q_OBJECT
public:
    // printer: the session's, shared with every window that prints.
    YearEndWindow(const Payroll& payroll, Prompt& prompt, QPrinter& printer, QWidget* parent = nullptr);

    // Adds the register up again.
    void Refresh();
    const YearEndSummary& Summary() const { return summary_; }

    // The commands of the buttons: Print (Ctrl+P) opens the printer dialog at once, Print
    // Preview shows the pages first.
    void PrintCommand();
    void PreviewCommand();
    void ExportCommand();

    // Where "Export as PDF..." writes (an empty path: cancelled). The program's file
    // dialog unless replaced.
    std::function<QString(QWidget* parent, const QString& suggested)> chooseExportPath;
    // The printer and preview dialogs (tests put theirs in place).
    PagePrinter& Printing() { return printer_; }

    QLabel* HeadingLabel() const { return heading_; }
    QLabel* NoticeLabel() const { return notice_; }
    QLabel* DueLabel() const { return due_; }
    QTableView* W2View() const { return w2View_; }
    QTableView* ScheduleHView() const { return scheduleHView_; }
    QTableView* SharesView() const { return sharesView_; }
    QListWidget* NotesList() const { return notes_; }
    YearEndChartWidget* Chart() const { return chart_; }
    QPushButton* PrintButton() const { return print_; }
    QPushButton* PreviewButton() const { return preview_; }
    QPushButton* ExportButton() const { return export_; }
    QPushButton* CloseButton() const { return close_; }

signals:
    // The pages went to a printer or a file; status says where, for the status bar.
    void printed(const QString& status);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString SuggestedPdfPath() const;
    void PrintPages(bool preview);

    const Payroll& payroll_;
    Prompt& prompt_;
    PagePrinter printer_;
    YearEndSummary summary_;
    YearEndLinesModel w2Model_;
    YearEndLinesModel scheduleHModel_;
    YearEndSharesModel sharesModel_;
    QLabel* heading_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* due_ = nullptr;
    QTableView* w2View_ = nullptr;
    QTableView* scheduleHView_ = nullptr;
    QTableView* sharesView_ = nullptr;
    QListWidget* notes_ = nullptr;
    YearEndChartWidget* chart_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace quillary::ui
