/*
 * Asks one question with two radio buttons and hands the answer back as an optional bool. Ask()
 * builds the dialog on the stack, blocks in exec() and reads Choice() before the dialog is
 * destroyed. What exec() returns is not looked at: choice_ starts empty and is filled by the Ok
 * handler alone, so Escape or the close box leaves it empty.
 */
#include "ui/dialogs/eic_overpayment_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/product.h"
#include "ui/widgets/normal_pointer.h"
#include "ui/widgets/screen_units.h"

namespace quillary::ui {

namespace {

constexpr const char* kExplanation =
    "Your advance EIC payment for this pay period exceeds the total amount of federal taxes withheld from your "
    "Nanny.  You have two options.  Please choose one:";
constexpr const char* kReduce = "You may reduce your Nanny's advance EIC payment to equal the amount of taxes; or";
constexpr const char* kPay =
    "You may make the full payment of the advance EIC and treat the excess as an advance payment of employment "
    "taxes.";

// A radio button does not wrap its text: a long one breaks at the blank nearest its
// middle, shown on two lines; its accessible name stays the one sentence.
QRadioButton* Option(const char* text, QWidget* parent) {
    const QString sentence = QString::fromUtf8(text);
    QString shown = sentence;
    // The break goes at the last blank at or before the middle, or at the next one after it if
    // there is none. kPay has 112 characters, so the search runs back from 56 to the blank at 52
    // and the second line starts with "treat". kReduce has exactly 80 and stays on one line.
    if (shown.size() > 80) {
        const int middle = static_cast<int>(shown.size() / 2);
        int cut = static_cast<int>(shown.lastIndexOf(QLatin1Char(' '), middle));
        if (cut < 0) cut = static_cast<int>(shown.indexOf(QLatin1Char(' '), middle));
        // The blank is overwritten, not added to, so no other character moves. A cut of -1 (no
        // blank) or 0 (a leading one) leaves the text whole.
        if (cut > 0) shown[cut] = QLatin1Char('\n');
    }
    auto* option = new QRadioButton(shown, parent);
    option->setAccessibleName(sentence);
    return option;
}

}  // namespace

EicOverpaymentDialog::EicOverpaymentDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral(QUILLARY_PRODUCT_NAME " Excess EIC Options"));
    setAccessibleName(windowTitle());
    KeepNormalPointer(this);  // the calculation has the busy pointer up

    auto* frame = new QGroupBox(QStringLiteral("Advance EIC Overpayment"), this);
    frame->setAccessibleName(frame->title());
    auto* explanation = new QLabel(QString::fromUtf8(kExplanation), frame);
    explanation->setWordWrap(true);
    explanation->setAccessibleName(explanation->text());
    reduceOption = Option(kReduce, frame);
    payInFullOption = Option(kPay, frame);
    // With one option checked from the start, and the two exclusive as buttons of one parent, the
    // Ok handler needs to read reduceOption only.
    reduceOption->setChecked(true);

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(explanation);
    frameLayout->addSpacing(Twips(120, this));
    frameLayout->addWidget(reduceOption);
    frameLayout->addWidget(payInFullOption);

    okButton = new QPushButton(QStringLiteral("&Ok"), this);
    okButton->setAccessibleName(QStringLiteral("Ok"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, [this] {
        // Stored before accept() ends exec(), so the choice is there when Ask() reads it.
        choice_ = reduceOption->isChecked();
        accept();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    okButton->setMinimumWidth(Twips(1215, this));
    // The size hint is taken once all widgets and the button's minimum width are in place, and
    // centring follows because it depends on the final size.
    setFixedSize(sizeHint());
    CenterWindowOnScreen(this);
}

std::optional<bool> EicOverpaymentDialog::Ask(QWidget* parent) {
    EicOverpaymentDialog dialog(parent);
    dialog.exec();
    return dialog.Choice();
}

}  // namespace quillary::ui
