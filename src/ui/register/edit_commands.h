#pragma once
// Cut, Copy, Paste and Undo on the text box that has the focus, through the clipboard:
// one QAction each, shared by a window's menu, toolbar and shortcuts. The toolbar's
// buttons first give the focus back to the last entry box that had it (a toolbar click
// takes the focus away from it).
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace quillary::ui {

// The errors of the clipboard commands (program-defined, counted from 0x80040000). They
// stay inside the command: nothing is shown, the caller goes on.
inline constexpr unsigned kErrClearClipboard = 0x80040203u;  // "Could not clear clipboard."
inline constexpr unsigned kErrSetClipboard = 0x80040204u;    // "Could not set text from active control to clipboard."
inline constexpr unsigned kErrPasteClipboard = 0x80040205u;  // "Could not paste text from clipboard to active control."
// The source the errors name.
inline constexpr const char* kClipboardErrorSource = "CApplication";
const char* ClipboardErrorDescription(unsigned error);

class EditCommands : public QObject {
    Q_OBJECT
public:
    explicit EditCommands(QObject* parent = nullptr);

    // The menu actions, with the shortcuts Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+Z. They act on
    // the focused text box.
    QAction* CutAction() const { return cut_; }
    QAction* CopyAction() const { return copy_; }
    QAction* PasteAction() const { return paste_; }
    QAction* UndoAction() const { return undo_; }

    // The boxes that may become LastEntryBox when they receive the focus.
    void TrackEntryBoxes(const QList<QWidget*>& boxes);
    QWidget* LastEntryBox() const { return last_.data(); }
    // Gives LastEntryBox the focus; false when no entry box has had it yet.
    bool FocusLastEntryBox();

    // The commands on the focused control; each returns 0 or the error above, which is
    // also kept in LastError().
    unsigned CopyCommand();
    unsigned CutCommand();
    unsigned PasteCommand();
    unsigned UndoCommand();
    unsigned LastError() const { return lastError_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    unsigned CopyOrCut(bool cut);
    unsigned Done(unsigned error);

    QAction* cut_;
    QAction* copy_;
    QAction* paste_;
    QAction* undo_;
    QList<QPointer<QWidget>> tracked_;
    QPointer<QWidget> last_;
    unsigned lastError_ = 0;
};

}  // namespace quillary::ui
