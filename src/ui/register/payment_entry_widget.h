#pragma once
// PaymentEntryWidget: the boxes of one pay period at the top of the register window:
// the hours worked, the pay period's end, and how it is paid (cash, or a check with its
// date and number). It says what they hold; the window posts it.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "payroll/payroll.h"
#include "print/page_data.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace quillary {
class Prompt;
}

namespace quillary::ui {

class NumbersOnlyKeyFilter;

// What a posted row of the current register says of its payment, as the boxes show it.
struct PaidRowDetails {
    int kind = kPaidByCheck;  // EntryKind
    QString checkDate;        // empty when the row has none
    QString checkNumber;
    QString regularHours;
    QString overtimeHours;
};

class PaymentEntryWidget : public QWidget {
    Q_OBJECT
public:
    PaymentEntryWidget(Prompt& prompt, QWidget* parent = nullptr);

    QLineEdit* regularHoursBox() const { return regularHoursBox_; }
    QLineEdit* overtimeHoursBox() const { return overtimeHoursBox_; }
    QLineEdit* payPeriodBox() const { return payPeriodBox_; }
    QLineEdit* checkDateBox() const { return checkDateBox_; }
    QLineEdit* checkNumberBox() const { return checkNumberBox_; }
    QRadioButton* payInCashOption() const { return payInCashOption_; }
    QRadioButton* payByCheckOption() const { return payByCheckOption_; }
    QLabel* checkDateLabel() const { return checkDateLabel_; }
    // The controls in the order Tab visits them.
    std::vector<QWidget*> TabOrder() const;

    // What the boxes hold, for a posting.
    PaymentEntry Entry() const;
    // What the check-number and check-date boxes and the payment method say now.
    print::CheckDetails CheckDetails() const;
    // Cash or check, with the boxes that go with it.
    void ShowPaymentMethod(bool cash);
    // The details of a posted row; cashChosen: the payment method now chosen.
    void ShowPaidRow(const PaidRowDetails& row, bool cashChosen);
    // The focus back to the box last typed in (not the pay period's), where there is one.
    void FocusLastEntryBox();
    // The focus to a box whose text was refused, all of it selected: typing replaces it.
    void FocusToRetype(QLineEdit* box);

signals:
    // Cash or Check was clicked: true for Cash.
    void paymentMethodChosen(bool cash);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Box(const QString& name, QWidget* parent);
    // Tab reaches the chosen payment method only; the arrow keys move between the two.
    void FollowChosenMethod();
    void ShowCheckDateCaption(const QString& caption);

    Prompt& prompt_;
    NumbersOnlyKeyFilter* numbersOnly_ = nullptr;
    QLineEdit* regularHoursBox_ = nullptr;
    QLineEdit* overtimeHoursBox_ = nullptr;
    QLineEdit* payPeriodBox_ = nullptr;
    QLineEdit* checkDateBox_ = nullptr;
    QLineEdit* checkNumberBox_ = nullptr;
    QRadioButton* payInCashOption_ = nullptr;
    QRadioButton* payByCheckOption_ = nullptr;
    QLabel* checkDateLabel_ = nullptr;
    QLabel* checkNumberLabel_ = nullptr;
    QPointer<QLineEdit> lastEntryBox_;
    bool checkingDate_ = false;
};

}  // namespace quillary::ui
