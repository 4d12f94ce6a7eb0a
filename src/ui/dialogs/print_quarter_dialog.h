#pragma once
// PrintQuarterDialog: the small window in which the employer picks the quarter whose report is
// printed (or exported). Not modal; it closes itself before the report is made.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace quillary {
class Prompt;
}

namespace quillary::ui {

inline constexpr const char* kSelectQuarterMessage = "Please select a quarterly report.";

class PrintQuarterDialog : public QDialog {
    Q_OBJECT
public:
    // Printing, printing after the preview, or exporting the report as a PDF (the same
    // window, its button saying which).
    enum class Purpose { Print, Export, Preview };
    explicit PrintQuarterDialog(Prompt& prompt, QWidget* parent = nullptr, Purpose purpose = Purpose::Print);

    // The first chosen quarter in the order First to Fourth; 0 when none is chosen.
    int ChosenQuarter() const;

    QRadioButton* QuarterButton(int quarter) const { return quarters_[quarter - 1]; }
    QPushButton* PrintButton() const { return print_; }
    QPushButton* CancelButton() const { return cancel_; }

    // Shows the window centred on the screen.
    void ShowCentred();

signals:
    // The window has closed and the report of this quarter is wanted.
    void quarterChosen(int quarter);

private:
    void OnPrint();

    Prompt& prompt_;
    QLabel* label_ = nullptr;
    QRadioButton* quarters_[4] = {};
    QPushButton* print_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace quillary::ui
