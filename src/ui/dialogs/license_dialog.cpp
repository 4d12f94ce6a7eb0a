/*
 * Shows the licence text and records the user's answer. ShouldShowAtStartup reads the stored flag
 * to decide whether to ask, the constructor turns the same flag into the state of the check box,
 * and Agree writes the box back to the store. Agree and Decline set closingByButton_ before they
 * end the dialog, and closeEvent reads it to tell an answer from a mere attempt to close the
 * window. The store is held by reference, so it is needed for as long as the window lives.
 */
#include "ui/dialogs/license_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/product.h"
#include "settings/settings_store.h"
#include "settings/startup_settings.h"
#include "ui/widgets/normal_pointer.h"
#include "ui/widgets/screen_units.h"

namespace quillary::ui {

namespace {

// The raw literals and the product name are joined at compile time, so the macro has to be a
// string literal. Inside the text, a closing parenthesis directly followed by a double quote would
// end the literal early. Line breaks appear as they stand here, so each paragraph is one long line
// that the text box wraps.
constexpr const char* kAgreement = R"(DISCLAIMER

)" QUILLARY_PRODUCT_NAME R"( calculates the federal and state withholding for one household employee: Social Security, Medicare, federal income tax, the advance earned income credit, the income tax of the employee's state or the District of Columbia, certain local wage taxes, and the net pay. It keeps a register of the payments with year-to-date and quarterly totals and prints pay stubs and quarterly reports.

Its calculations use the tax tables, rates and rules in force for the 1998 tax year. They are not right for any other year. Tax laws, rates and forms change; for a later year, use a version of the program made for that year.

Quillary is a calculation aid. It is not tax, legal or accounting advice. It cannot know everything about your situation, and it does not file anything for you. You, the employer, remain responsible for withholding the right amounts, for paying the taxes on time, and for filing every return and form that applies to you (for example the employee's Form W-2, Schedule H with your own income tax return, and your state's returns). Please check the results against the official tables and instructions, and consult a qualified tax adviser when you are unsure.

Neither Corvane Software Corporation nor anyone else who made or distributed Quillary is liable for any taxes, interest or penalties you owe, for audits or assessments, or for any other loss that arises from using the program or from relying on its results.

LICENCE AGREEMENT

By choosing "I Agree" you accept the terms below. If you do not accept them, choose "I Do Not Agree"; the program will close and nothing will be changed.

1. Licence. You may install and use this copy of Quillary on the computers of your household to keep the payroll of your own household employees. You may make copies for backup.

2. Your data. The data files you make belong to you. They hold names, addresses and Social Security numbers; keep them, and their backups, private.

3. No warranty. The program is provided "as is", without any warranty of any kind, express or implied, including any warranty that it is free of errors, that its results are correct, or that it is fit for a particular purpose. You bear the whole risk of using it.

4. Limitation of liability. To the extent the law allows, the maker is not liable for any direct, indirect, incidental or consequential damages, including lost data, lost time, taxes, interest and penalties, even if told that such damages were possible. Where liability cannot be excluded, it is limited to the amount you paid for the program.

5. Ending the licence. The licence ends if you break these terms; you must then stop using the program and delete your copies of it (your own data files remain yours).

6. Whole agreement. This is the whole agreement between you and the maker about the program.
)";

}  // namespace

// CustomizeWindowHint turns off the default title bar controls and WindowTitleHint brings back the
// caption alone.
LicenseDialog::LicenseDialog(SettingsStore& store, bool firstRun, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      store_(store) {
    setWindowTitle(QStringLiteral(QUILLARY_PRODUCT_NAME " License and Disclaimer - PLEASE READ"));
    setAccessibleName(windowTitle());
    // A twip is 1/1440 inch, so this is about 5.04 by 4.44 inches.
    setFixedSize(TwipsSize(7260, 6390, this));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 255, 255));
    setPalette(p);
    KeepNormalPointer(this);

    agreementText = new QPlainTextEdit(this);
    agreementText->setReadOnly(true);
    agreementText->setPlainText(AgreementText());
    agreementText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    agreementText->setAccessibleName(QStringLiteral("License and Disclaimer"));
    QPalette textPalette = agreementText->palette();
    // Base and Text are set as a pair, so the text stays black on light grey whatever colours the
    // desktop theme gives to text boxes.
    textPalette.setColor(QPalette::Base, QColor(224, 224, 224));
    textPalette.setColor(QPalette::Text, Qt::black);
    agreementText->setPalette(textPalette);

    QFont bold = font();
    bold.setBold(true);
    dontShowAgainCheck = new QCheckBox(QStringLiteral("Don't &Show Me Again"), this);
    dontShowAgainCheck->setFont(bold);
    dontShowAgainCheck->setAccessibleName(QStringLiteral("Don't Show Me Again"));
    // On a later run the box shows the stored answer, and a missing value counts as clear. With
    // firstRun the && stops before the store is read.
    dontShowAgainCheck->setChecked(!firstRun && ReadLicenseAccepted(store).value_or(false));
    declineButton = new QPushButton(QStringLiteral("I &Do Not Agree"), this);
    declineButton->setFont(bold);
    declineButton->setAccessibleName(QStringLiteral("I Do Not Agree"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // one of them. With this off for both buttons, Enter in the text does not answer the agreement
    // by accident.
    declineButton->setAutoDefault(false);
    agreeButton = new QPushButton(QStringLiteral("I &Agree"), this);
    agreeButton->setFont(bold);
    agreeButton->setAccessibleName(QStringLiteral("I Agree"));
    agreeButton->setAutoDefault(false);
    connect(agreeButton, &QPushButton::clicked, this, &LicenseDialog::Agree);
    connect(declineButton, &QPushButton::clicked, this, &LicenseDialog::Decline);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(dontShowAgainCheck);
    buttons->addStretch(1);
    buttons->addWidget(declineButton);
    buttons->addWidget(agreeButton);
    auto* layout = new QVBoxLayout(this);
    const int margin = Twips(180, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(agreementText, 1);
    layout->addSpacing(Twips(120, this));
    layout->addLayout(buttons);
    // Focus starts in the text, so the arrow and page keys scroll it at once.
    agreementText->setFocus();
    CenterWindowOnScreen(this);
}

bool LicenseDialog::ShouldShowAtStartup(const SettingsStore& store, bool firstRun) {
    if (firstRun) return true;
    const std::optional<bool> accepted = ReadLicenseAccepted(store);
    // Three cases: a stored false shows the window, a stored true does not, and no value does not
    // either. Testing only !value_or(false) would wrongly show it in the third case.
    return accepted.has_value() && !*accepted;
}

// Passes firstRun as false, so the check box shows the stored choice. The window deletes itself on
// closing, so the returned pointer must not be used after that.
LicenseDialog* LicenseDialog::ShowModeless(SettingsStore& store, QWidget* parent) {
    auto* license = new LicenseDialog(store, false, parent);
    license->setAttribute(Qt::WA_DeleteOnClose);
    license->show();
    return license;
}

QString LicenseDialog::AgreementText() { return QString::fromUtf8(kAgreement); }

void LicenseDialog::Agree() {
    // The box, not the button, decides what is stored: agreeing with the box clear saves false,
    // and ShouldShowAtStartup then asks again at the next start. The value goes into the store
    // first, and Save() may throw while writing it out.
    SaveLicenseAccepted(store_, dontShowAgainCheck->isChecked());
    try {
        store_.Save();
    } catch (const std::exception&) {
        // The choice then holds for this run only; the start-up goes on.
    }
    // Set before accept(), because Qt may send a close event while ending the dialog, and
    // closeEvent would refuse it in a modal window.
    closingByButton_ = true;
    accept();
}

void LicenseDialog::Decline() {
    closingByButton_ = true;
    // Emitted apart from rejected(), which QDialog also sends when a modeless window is simply
    // closed. A caller that ends the program has to listen to this signal, not to rejected().
    emit declined();
    reject();
}

void LicenseDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // no way out but the two buttons
        return;
    }
    // Other keys keep their usual handling; QDialog itself would answer Escape with reject().
    QDialog::keyPressEvent(event);
}

// At start-up (modal) only the two buttons end the window. Shown from the Help menu it
// may simply be closed, answering nothing: the setting stays as it was, and closing
// the program (which closes every window) is never held up by it.
void LicenseDialog::closeEvent(QCloseEvent* event) {
    if (closingByButton_ || !isModal()) {
        QDialog::closeEvent(event);
    } else {
        event->ignore();
    }
}

}  // namespace quillary::ui
