#pragma once
// "Agreed Net Pay…": the employer types the take-home pay agreed with the nanny; the
// dialog finds the hourly rate that pays it for the next entry and offers to post this
// pay period at that rate. Not modal, so that the pay-period date and the check can still
// be typed in the register window; it forgets its answer when the register changes.
#include <QDialog>
#include <functional>

#include "core/money.h"
#include "payroll/gross_up.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillary::ui {

class HelpDesk;
class Session;

inline constexpr const char* kAgreedNetPayMenuText = "&Agreed Net Pay\u2026";
inline constexpr int kTopicAgreedNetPay = 65;  // help/topics.txt
inline constexpr const char* kAgreedNetAmountMessage =
    "Please enter the agreed net pay in dollars and cents, such as 500 or 512.50.";

// The rate to post this pay period at, with the hours it was found for.
struct AgreedRate {
    Money rate;
    bool storeRate = false;  // also make it the set-up's hourly rate
    QString regularHours;
    QString overtimeHours;
};

class AgreedNetPayDialog : public QDialog {
    Q_OBJECT
public:
    // The hours start as the register window's entry boxes show them. post is asked to
    // post the pay period at the rate and says whether it was posted (the dialog then
    // closes). help: the program's help windows, which the Help button opens.
    AgreedNetPayDialog(Session& session, HelpDesk& help, const QString& regularHours, const QString& overtimeHours,
                       std::function<bool(const AgreedRate&)> post, QWidget* parent = nullptr);

    QLineEdit* wantedNetEdit() const { return wantedNetEdit_; }
    QLineEdit* regularHoursEdit() const { return regularHoursEdit_; }
    QLineEdit* overtimeHoursEdit() const { return overtimeHoursEdit_; }
    QPushButton* findButton() const { return findButton_; }
    QPushButton* useRateButton() const { return useRateButton_; }
    QCheckBox* storeRateCheck() const { return storeRateCheck_; }
    // The answer's lines ("Hourly rate", "Gross pay", each withholding, "Net pay") and the
    // explanation below them, or the reason no rate was found.
    QStringList AnswerLines() const;
    QString Explanation() const;
    const GrossUpResult& result() const { return result_; }

    // Finds the rate for what the boxes hold.
    void FindRate();

    // Shows the dialog beside its register window where the screen has room, else below
    // or above keepInView (global coordinates: the window's date and check boxes).
    void ShowBesideOwner(const QRect& keepInView = {});

private:
    void ForgetAnswer();
    void ShowAnswer();
    void UseRate();

    Session& session_;
    HelpDesk& help_;
    std::function<bool(const AgreedRate&)> post_;
    QLineEdit* wantedNetEdit_ = nullptr;
    QLineEdit* regularHoursEdit_ = nullptr;
    QLineEdit* overtimeHoursEdit_ = nullptr;
    QPushButton* findButton_ = nullptr;
    QGridLayout* answerGrid_ = nullptr;
    QLabel* explanation_ = nullptr;
    QCheckBox* storeRateCheck_ = nullptr;
    QPushButton* useRateButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    GrossUpResult result_;
    // The hours the answer was found for.
    QString foundRegular_, foundOvertime_;
};

}  // namespace quillary::ui
