#pragma once
// The small dialogs the start-up, the data-file commands and the calculation open,
// one function each, so that the callers and their tests do not depend on how the
// dialogs are built.
#include <QWidget>
#include <memory>
#include <optional>

namespace quillary {
class QuillaryError;
}

namespace quillary::ui {

class Navigation;
class Session;

// The splash window, shown and waited for (QUILLARY_SPLASH_MS, 5 s by default);
// nullptr when the wait is 0.
std::unique_ptr<QWidget> ShowSplashWindow();
// The out-of-date warning for today's year, modal.
void ShowOutOfDateWarning(QWidget* parent);
// The disclaimer, modal; it keeps the "don't show again" choice in the settings. False
// when the user did not agree.
bool ShowDisclaimerWindow(QWidget* parent, Session& session);
// The moved-or-deleted dialog over the session's current path: Find opens another
// pair, New makes a blank one, Exit sets EndRequested. Returns when it closes.
void ShowFileSearchDialog(Session& session);
// The data file is there but cannot be read: the same dialog saying so (with the file's
// name and the problem), offering the backup pair, another file or Exit (EndRequested).
void ShowDamagedFileDialog(Session& session, const QString& problem);
// The load's error means the pair's content is wrong (not ours, cut short, missing its
// register file), not that it could not be reached.
bool IsDamagedPairError(int number);
// The words that follow the file's name in that dialog, for the error that stopped the load.
QString DamagedFileProblem(const QuillaryError& error);
// The overpayment choice: true to reduce the payment, false to pay it in full, nullopt
// when the dialog was closed without a choice.
std::optional<bool> AskEicOverpaymentChoice(QWidget* parent);

// Puts the program's dialogs into their slots: the moved-file dialog into the session's,
// the disclaimer into the navigation's.
void InstallProgramDialogs(Session& session, Navigation& navigation);

}  // namespace quillary::ui
