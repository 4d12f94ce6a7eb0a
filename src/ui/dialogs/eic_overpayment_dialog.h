#pragma once
// The advance EIC overpayment dialog: the period's advance EIC payment exceeds the federal
// taxes withheld, and the employer chooses to reduce it to the taxes or pay it in full.
// Fixed size, no minimise or maximise button, caption "Quillary 98 Excess EIC Options";
// frame "Advance EIC Overpayment" with the explanation, reduceOption (selected when it
// opens), payInFullOption and "&Ok".
//
// For the engine's Prompt::AskEicOverpayment():
//     std::optional<bool> AskEicOverpayment() override { return EicOverpaymentDialog::Ask(window); }
// Ask() shows the dialog modally and returns true (reduce), false (pay in full), or
// nullopt when it was closed without "&Ok" (the engine then keeps the previous choice).
#include <QDialog>
#include <optional>

class QPushButton;
class QRadioButton;

namespace quillary::ui {

class EicOverpaymentDialog : public QDialog {
    Q_OBJECT
public:
    explicit EicOverpaymentDialog(QWidget* parent = nullptr);
    static std::optional<bool> Ask(QWidget* parent);

    // After exec(): the choice when "&Ok" closed the dialog, nullopt otherwise.
    std::optional<bool> Choice() const { return choice_; }

    QRadioButton* reduceOption = nullptr;
    QRadioButton* payInFullOption = nullptr;
    QPushButton* okButton = nullptr;

private:
    std::optional<bool> choice_;
};

}  // namespace quillary::ui
