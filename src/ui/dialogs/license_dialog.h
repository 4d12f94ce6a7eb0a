#pragma once
// The disclaimer and licence agreement. A fixed cyan dialog of 7260 by 6390 twips without
// a close button, captioned "Quillary 98 License and Disclaimer - PLEASE READ": the text
// (read-only), "Don't &Show Me Again", "I &Do Not Agree" and "I &Agree".
//
// "I &Agree" writes the check box to the settings (section "StartUp", key "License",
// "True"/"False"; a failure to write is ignored, as every start-up step's is) and accepts.
// "I &Do Not Agree" writes nothing, emits declined() and rejects: the caller ends the
// program at once. Escape does nothing; closing the window does nothing while it is
// modal (the start-up gate) and, shown from the Help menu, closes it without an answer.
//
// Start-up gate (modal):
//     if (LicenseDialog::ShouldShowAtStartup(store, firstRun)) {
//         LicenseDialog license(store, firstRun);
//         if (license.exec() != QDialog::Accepted) return 0;   // end at once
//     }
// Help menu (without waiting; the store must outlive the window):
//     auto* license = LicenseDialog::ShowModeless(store, mainWindow);
//     connect(license, &LicenseDialog::declined, ...end the program at once...);
#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace quillary {
class SettingsStore;
}

namespace quillary::ui {

class LicenseDialog : public QDialog {
    Q_OBJECT
public:
    // firstRun: the check box starts clear whatever the settings say.
    LicenseDialog(SettingsStore& store, bool firstRun, QWidget* parent = nullptr);

    // On a first run always; otherwise only when "License" reads false (missing or
    // unreadable: not shown).
    static bool ShouldShowAtStartup(const SettingsStore& store, bool firstRun);
    // Shows a new window that deletes itself when closed.
    static LicenseDialog* ShowModeless(SettingsStore& store, QWidget* parent);
    // The disclaimer and licence text shown in the window.
    static QString AgreementText();

    QPlainTextEdit* agreementText = nullptr;
    QCheckBox* dontShowAgainCheck = nullptr;
    QPushButton* declineButton = nullptr;  // I Do Not Agree
    QPushButton* agreeButton = nullptr;  // I Agree

signals:
    void declined();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Agree();
    void Decline();

    SettingsStore& store_;
    bool closingByButton_ = false;
};

}  // namespace quillary::ui
