#pragma once
// The small dialogs the start-up, the data-file commands and the calculation open:
// the splash window, the out-of-date warning, the disclaimer, the moved-file dialog and
// the advance EIC overpayment choice. One function each, so that the callers do not
// depend on how the dialogs are built.
#include <QWidget>
#include <memory>
#include <optional>

namespace quillary {
class SettingsStore;
}

namespace quillary::ui {

class Session;

// The splash window, shown; nullptr when there is none.
std::unique_ptr<QWidget> ShowSplashWindow();
// The out-of-date warning, modal; returns when it closes.
void ShowOutOfDateWarning(QWidget* parent);
// The disclaimer, modal; it keeps the "don't show again" choice in the settings.
void ShowDisclaimerWindow(QWidget* parent, Session& session);
// The moved-or-deleted dialog over the session's current path; returns when it closes.
void ShowFileSearchDialog(Session& session);
// The overpayment choice: true to reduce the payment, false to pay it in full, nullopt
// when the dialog was closed without a choice.
std::optional<bool> AskEicOverpaymentChoice(QWidget* parent);

// Puts the program's dialogs into the session's dialog slots.
void InstallProgramDialogs(Session& session);

}  // namespace quillary::ui
