/*
 * Builds the row of boxes for a payment's hours, pay period and method, and moves their values in
 * and out as text. A click on a payment option emits a signal and shifts the Tab stop, but
 * ShowPaymentMethod is what changes the date caption and the check number. An event filter shared
 * by the line edits remembers the last one used, selects its text on entry and checks the check
 * date on leaving. Entry and CheckDetails return the boxes as they stand, without validating them.
 */
#include "ui/register/payment_entry_widget.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/error_report.h"
#include "core/prompt.h"
#include "ui/widgets/numbers_only_key_filter.h"
#include "ui/widgets/screen_units.h"

namespace quillary::ui {

namespace {

// Each 9 requires a digit and the part after the semicolon is the blank character, so an untouched
// box displays __/__/__. QLineEdit::text() leaves the blanks out but keeps the separators, so that
// box reads as // and not as an empty string.
constexpr const char* kDateMask = "99/99/99;_";

QLabel* Label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAccessibleName(text);
    return l;
}

}  // namespace

PaymentEntryWidget::PaymentEntryWidget(Prompt& prompt, QWidget* parent) : QWidget(parent), prompt_(prompt) {
    setObjectName(QStringLiteral("paymentEntry"));
    numbersOnly_ = new NumbersOnlyKeyFilter(prompt_, this);
    auto* entries = new QHBoxLayout(this);
    entries->setContentsMargins(0, 0, 0, 0);
    // As the window's column spaces its rows.
    entries->setSpacing(Twips(60, parent));

    // Hours worked.
    auto* hours = new QGroupBox(QStringLiteral("Hours Worked"), this);
    hours->setAccessibleName(hours->title());
    auto* hoursGrid = new QGridLayout(hours);
    regularHoursBox_ = Box(QStringLiteral("txtRegHrs"), hours);
    // The limit counts the decimal point too: 112.5 just fits.
    regularHoursBox_->setMaxLength(5);
    regularHoursBox_->setAccessibleName(QStringLiteral("Regular:"));
    overtimeHoursBox_ = Box(QStringLiteral("txtOtHrs"), hours);
    overtimeHoursBox_->setMaxLength(5);
    overtimeHoursBox_->setText(QStringLiteral("0"));
    overtimeHoursBox_->setAccessibleName(QStringLiteral("Overtime:"));
    for (QLineEdit* e : {regularHoursBox_, overtimeHoursBox_}) e->setFixedWidth(Twips(600, parent));
    hoursGrid->addWidget(Label(QStringLiteral("Regular:"), hours), 0, 0);
    hoursGrid->addWidget(regularHoursBox_, 0, 1);
    hoursGrid->addWidget(Label(QStringLiteral("Overtime:"), hours), 1, 0);
    hoursGrid->addWidget(overtimeHoursBox_, 1, 1);
    entries->addWidget(hours);

    // Pay period ending.
    auto* period = new QGroupBox(QStringLiteral("Pay Period Ending"), this);
    period->setAccessibleName(period->title());
    auto* periodColumn = new QVBoxLayout(period);
    payPeriodBox_ = Box(QStringLiteral("MaskEdBoxPayPeriod"), period);
    payPeriodBox_->setInputMask(QString::fromLatin1(kDateMask));
    payPeriodBox_->setAccessibleName(QStringLiteral("Pay Period Ending"));
    payPeriodBox_->setFixedWidth(Twips(1000, parent));
    auto* format = Label(QStringLiteral("(mm/dd/yy)"), period);
    format->setStyleSheet(QStringLiteral("color: blue"));
    periodColumn->addWidget(payPeriodBox_, 0, Qt::AlignHCenter);
    periodColumn->addWidget(format, 0, Qt::AlignHCenter);
    entries->addWidget(period);

    // Payment method.
    auto* method = new QGroupBox(QStringLiteral("Payment Method"), this);
    method->setAccessibleName(method->title());
    auto* methodGrid = new QGridLayout(method);
    payInCashOption_ = new QRadioButton(QStringLiteral("C&ash"), method);
    payInCashOption_->setObjectName(QStringLiteral("optCash"));
    // The accessible name is given without the ampersand, which only marks the Alt key letter in
    // the caption.
    payInCashOption_->setAccessibleName(QStringLiteral("Cash"));
    payByCheckOption_ = new QRadioButton(QStringLiteral("Chec&k"), method);
    payByCheckOption_->setObjectName(QStringLiteral("optCheck"));
    payByCheckOption_->setAccessibleName(QStringLiteral("Check"));
    // Set before the signals are connected, so building the widget announces no choice; the direct
    // call to FollowChosenMethod below sets up the Tab stop instead.
    payByCheckOption_->setChecked(true);
    checkDateLabel_ = Label(QStringLiteral("Check Date:"), method);
    checkDateLabel_->setObjectName(QStringLiteral("checkDateLabel"));
    checkDateBox_ = Box(QStringLiteral("txtCheckDate"), method);
    checkDateBox_->setInputMask(QString::fromLatin1(kDateMask));
    checkDateBox_->setAccessibleName(QStringLiteral("Check Date:"));
    checkDateBox_->setFixedWidth(Twips(1000, parent));
    checkNumberLabel_ = Label(QStringLiteral("Check Number:"), method);
    checkNumberLabel_->setObjectName(QStringLiteral("checkNumberLabel"));
    checkNumberBox_ = Box(QStringLiteral("txtChkNo"), method);
    checkNumberBox_->setAccessibleName(QStringLiteral("Check Number:"));
    checkNumberBox_->setFixedWidth(Twips(1000, parent));
    methodGrid->addWidget(payInCashOption_, 0, 0);
    methodGrid->addWidget(payByCheckOption_, 1, 0);
    methodGrid->addWidget(checkDateLabel_, 0, 1, Qt::AlignRight);
    methodGrid->addWidget(checkDateBox_, 0, 2);
    methodGrid->addWidget(checkNumberLabel_, 1, 1, Qt::AlignRight);
    methodGrid->addWidget(checkNumberBox_, 1, 2);
    entries->addWidget(method, 1);

    // The two date boxes are not watched, as their input mask already admits digits only.
    for (QLineEdit* e : {regularHoursBox_, overtimeHoursBox_, checkNumberBox_}) numbersOnly_->Watch(e);
    // clicked is not emitted by setChecked, so showing a method from code does not come back as a
    // user's choice.
    connect(payByCheckOption_, &QRadioButton::clicked, this, [this] { emit paymentMethodChosen(false); });
    connect(payInCashOption_, &QRadioButton::clicked, this, [this] { emit paymentMethodChosen(true); });
    // toggled also fires for changes made by code. The options share a parent and exclude each
    // other, so a switch either way toggles the cash option and one connection is enough.
    connect(payInCashOption_, &QRadioButton::toggled, this, &PaymentEntryWidget::FollowChosenMethod);
    FollowChosenMethod();
}

void PaymentEntryWidget::FollowChosenMethod() {
    // The two options are one stop in the Tab order, as a group of radio buttons is: the
    // one not chosen takes the focus by a click or an arrow key, never by Tab, so that
    // Space there cannot switch the method by surprise.
    for (QRadioButton* option : {payInCashOption_, payByCheckOption_}) {
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// Boxes have to be made here to get the focus handling in eventFilter.
QLineEdit* PaymentEntryWidget::Box(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->installEventFilter(this);
    return e;
}

// Both options are listed although Tab stops only at the checked one, because which one that is
// changes while the window is open.
std::vector<QWidget*> PaymentEntryWidget::TabOrder() const {
    return {regularHoursBox_, overtimeHoursBox_, payPeriodBox_, payInCashOption_,
            payByCheckOption_, checkDateBox_,    checkNumberBox_};
}

PaymentEntry PaymentEntryWidget::Entry() const {
    PaymentEntry entry;
    entry.payPeriod = payPeriodBox_->text().toStdString();
    entry.regularHours = regularHoursBox_->text().toStdString();
    entry.overtimeHours = overtimeHoursBox_->text().toStdString();
    entry.checkDate = checkDateBox_->text().toStdString();
    entry.checkNumber = checkNumberBox_->text().toStdString();
    entry.cash = payInCashOption_->isChecked();
    return entry;
}

print::CheckDetails PaymentEntryWidget::CheckDetails() const {
    // The values are matched by position, cash flag, number, then date. The last two are both
    // strings, so a swap would go unnoticed by the compiler.
    return {payInCashOption_->isChecked(), checkNumberBox_->text().toStdString(), checkDateBox_->text().toStdString()};
}

// The caption doubles as the box's accessible name, so the two have to change together.
void PaymentEntryWidget::ShowCheckDateCaption(const QString& caption) {
    checkDateLabel_->setText(caption);
    checkDateBox_->setAccessibleName(checkDateLabel_->text());
}

// Resets the method part of the row: switching to check empties the number box, and switching to
// cash fills it with the word Cash and disables it.
void PaymentEntryWidget::ShowPaymentMethod(bool cash) {
    payInCashOption_->setChecked(cash);
    // Both calls are needed. Qt ignores unchecking the checked button of an exclusive group, so
    // going from cash to check, the first call does nothing and this one makes the switch.
    payByCheckOption_->setChecked(!cash);
    ShowCheckDateCaption(cash ? QStringLiteral("Date Paid:") : QStringLiteral("Check Date:"));
    checkDateBox_->setEnabled(true);
    checkNumberBox_->setText(cash ? QStringLiteral("Cash") : QString());
    checkNumberBox_->setEnabled(!cash);
}

// Fills the boxes from a paid row but leaves the options, the pay period and the enabled states
// alone. cashChosen is the method now chosen for entry, which may differ from how the row was
// paid.
void PaymentEntryWidget::ShowPaidRow(const PaidRowDetails& row, bool cashChosen) {
    if (row.kind == kManualEntry) {
        checkDateLabel_->setText(QStringLiteral("Updated On:"));
        checkNumberBox_->clear();
    } else if (row.kind == kPaidInCash) {
        checkNumberBox_->setText(QStringLiteral("Cash"));
        checkDateLabel_->setText(QStringLiteral("Date Paid:"));
    } else {
        checkDateLabel_->setText(QStringLiteral("Check Date:"));
        checkNumberBox_->clear();
    }
    checkDateBox_->setAccessibleName(checkDateLabel_->text());
    checkDateBox_->setText(row.checkDate);
    // For a row paid by check 1042, the number appears while check is chosen; with cash chosen the
    // box stays empty as cleared above. A cash row keeps the word Cash in both cases.
    if (!cashChosen && row.kind != kPaidInCash) checkNumberBox_->setText(row.checkNumber);
    regularHoursBox_->setText(row.regularHours);
    overtimeHoursBox_->setText(row.overtimeHours);
}

void PaymentEntryWidget::FocusLastEntryBox() {
    // The check number box may have been disabled by a switch to cash since it was last used; then
    // the focus stays where it is.
    if (lastEntryBox_ && lastEntryBox_->isEnabled()) lastEntryBox_->setFocus();
}

void PaymentEntryWidget::FocusToRetype(QLineEdit* box) {
    box->setFocus(Qt::OtherFocusReason);
    // A box that had the focus already gets no focus-in to select its text.
    box->selectAll();
}

bool PaymentEntryWidget::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        // The pay period box is left out, so FocusLastEntryBox returns to the box used before it.
        if (box != payPeriodBox_) lastEntryBox_ = box;
        if (box == checkDateBox_) {
            // Entering the date box puts back the caption of the chosen method, which replaces the
            // Updated On: that ShowPaidRow sets for a manual entry.
            ShowCheckDateCaption(payInCashOption_->isChecked() ? QStringLiteral("Date Paid:")
                                                               : QStringLiteral("Check Date:"));
        }
        // Selecting waits for the event loop, because a mouse press that gives the focus would
        // then place the cursor and drop the selection. With the box as context, the call is
        // cancelled if the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    // Checked on every loss of focus, whatever its reason. Showing the message and moving the
    // focus back can cause further focus changes, and checkingDate_ keeps those from opening a
    // second message.
    if (box == checkDateBox_ && event->type() == QEvent::FocusOut && !checkingDate_) {
        const std::string text = box->text().toStdString();
        // An empty date may be left; only text that does not parse as a date brings the focus
        // back.
        if (!IsEmptyDateBox(text) && !ParseDate(text)) {
            checkingDate_ = true;
            prompt_.Show({kInvalidDateMessage, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
            box->setFocus();
            box->selectAll();
            checkingDate_ = false;
        }
    }
    // The base class lets the event through, so the box still does its own focus handling
    // afterwards.
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillary::ui
