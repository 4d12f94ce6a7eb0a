#pragma once
// ManualUpdateWindow, the manual update facility: the employer types the date and the amounts of
// one payment into a one-row grid, and Update posts the row as typed (no tax computed)
// through the engine, marked as a manual entry. Not modal.
#include <QMainWindow>

#include <functional>

#include "core/prompt.h"
#include "payroll/manual_entry.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quillary {
class Payroll;
}

namespace quillary::ui {

class HelpDesk;

class ManualUpdateWindow : public QMainWindow {
    Q_OBJECT
public:
    // Grid columns: 0 the date, 1 to 10 the amounts (Gross to Net), 11 to 13 hidden.
    static constexpr int kColumns = 14;
    static constexpr int kDateColumn = 0;

    // Posts a typed entry (through the session, which hands it to the payroll); help: the
    // program's help windows, which the Help menu opens.
    using PostEntry = std::function<ManualResult(const ManualEntry&)>;
    ManualUpdateWindow(PostEntry post, Prompt& prompt, HelpDesk& help, QWidget* parent = nullptr);

    // The register window's check-number box after it chose Check (when Cash was chosen):
    // called when an entry is about to be posted. Without it the row has no check number.
    void SetChoosePayment(std::function<QString()> choosePayment) { choosePayment_ = std::move(choosePayment); }

    QTableWidget* Grid() const { return grid_; }
    QLineEdit* HoursBox() const { return hours_; }
    QLineEdit* OvertimeHoursBox() const { return otHours_; }
    QPushButton* UpdateButton() const { return update_; }
    // Sets a cell of the entry row as if typed (the date cell's check included).
    void SetCell(int column, const QString& text);
    QString Cell(int column) const;

public slots:
    // The Update button.
    void Update();
    // "Edit Cell      F2": starts editing the current cell.
    void EditCurrentCell();

signals:
    // A row was posted: the registers changed and both files were saved (or the save was
    // given up). The register window redraws its grids.
    void registersPosted();
    // The register window's pay-period box gets this date ("mm/dd/yy").
    void payPeriodChosen(const QString& date);
    // The Help menu's commands that belong to other windows.
    void licenseRequested();

private:
    void BuildGrid();
    void BuildMenus();
    void CheckDateCell(int row, int column);
    void EditCell(int column);

    PostEntry post_;
    Prompt& prompt_;
    HelpDesk& help_;
    std::function<QString()> choosePayment_;
    QTableWidget* grid_ = nullptr;
    QLineEdit* hours_ = nullptr;
    QLineEdit* otHours_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* exit_ = nullptr;
    QString acceptedDate_;
    bool checkingDate_ = false;
};

}  // namespace quillary::ui
