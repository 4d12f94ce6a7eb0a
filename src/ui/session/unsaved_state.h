#pragma once
// A main window tells the user when its data is not saved: after a save of the pair was
// given up, the caption carries " (not saved)" and the status line says what to do,
// until a save succeeds.
class QMainWindow;

namespace quillary::ui {

class Session;

// Renews the caption (WriteCaption) and shows or hides the status line.
void ShowSaveState(QMainWindow* window, const Session& session);

}  // namespace quillary::ui
