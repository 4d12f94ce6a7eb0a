/*
 * Runs the clipboard and undo commands against whichever widget has the focus when an action
 * fires. Cut, copy and paste look up that widget anew, wrap it in a TextBox that hides which Qt
 * editor class it is, and end in Done, which both records and returns the result code. Separately,
 * an event filter on the tracked boxes remembers the last one focused. The commands never consult
 * that memory, so a caller that took the focus away has to call FocusLastEntryBox before the
 * command.
 */
#include "ui/register/edit_commands.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quillary::ui {

namespace {

// The text box behind the focused widget: a line edit (a spin box's or a combo box's
// too), a text edit or a plain text edit. Other kinds have no selection to act on.
struct TextBox {
    QLineEdit* line = nullptr;
    QTextEdit* rich = nullptr;
    QPlainTextEdit* plain = nullptr;

    // Sets at most one of the three pointers. A spin box or an editable combo box is reported as
    // the focus widget in place of its inner line edit, so that edit is looked for among the
    // direct children only; a deeper search could reach boxes nested far inside a container.
    explicit TextBox(QWidget* w) {
        if (!w) return;
        line = qobject_cast<QLineEdit*>(w);
        rich = qobject_cast<QTextEdit*>(w);
        plain = qobject_cast<QPlainTextEdit*>(w);
        if (!line && !rich && !plain) line = w->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }
    bool Valid() const { return line || rich || plain; }
    bool ReadOnly() const {
        return line ? line->isReadOnly() : rich ? rich->isReadOnly() : plain ? plain->isReadOnly() : true;
    }
    QString Selected() const {
        if (line) return line->selectedText();
        if (rich) return rich->textCursor().selectedText();
        if (plain) return plain->textCursor().selectedText();
        return {};
    }
    void Replace(const QString& text) {
        if (line) line->insert(text);
        if (rich) rich->insertPlainText(text);
        if (plain) plain->insertPlainText(text);
    }
    // Needs a selection: QLineEdit::del without one deletes the character right of the cursor.
    // textCursor() returns a copy, but the copy edits the same document.
    void RemoveSelection() {
        if (line) line->del();
        if (rich) rich->textCursor().removeSelectedText();
        if (plain) plain->textCursor().removeSelectedText();
    }
};

QAction* MakeAction(QObject* parent, const QString& text, const QString& name, QKeySequence key = {}) {
    auto* a = new QAction(text, parent);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // The text boxes handle their own clipboard keys; the action serves elsewhere.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

}  // namespace

const char* ClipboardErrorDescription(unsigned error) {
    switch (error) {
        case kErrClearClipboard: return "Could not clear clipboard.";
        case kErrSetClipboard: return "Could not set text from active control to clipboard.";
        case kErrPasteClipboard: return "Could not paste text from clipboard to active control.";
        default: return "";
    }
}

EditCommands::EditCommands(QObject* parent) : QObject(parent) {
    cut_ = MakeAction(this, QStringLiteral("Cut"), QStringLiteral("mnuCut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    copy_ = MakeAction(this, QStringLiteral("Copy"), QStringLiteral("mnuCopy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    paste_ = MakeAction(this, QStringLiteral("Paste"), QStringLiteral("mnuPaste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    undo_ = MakeAction(this, QStringLiteral("Undo"), QStringLiteral("mnuUndo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The actions drop the returned code, so after a menu command only LastError() tells the
    // outcome.
    connect(cut_, &QAction::triggered, this, [this] { CutCommand(); });
    connect(copy_, &QAction::triggered, this, [this] { CopyCommand(); });
    connect(paste_, &QAction::triggered, this, [this] { PasteCommand(); });
    connect(undo_, &QAction::triggered, this, [this] { UndoCommand(); });
}

void EditCommands::TrackEntryBoxes(const QList<QWidget*>& boxes) {
    for (QWidget* w : boxes) {
        if (!w) continue;
        tracked_ << w;
        w->installEventFilter(this);
    }
}

bool EditCommands::FocusLastEntryBox() {
    if (!last_) return false;  // nothing to focus yet: the command goes on without it
    last_->setFocus(Qt::OtherFocusReason);
    return true;
}

bool EditCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (const auto& w : tracked_) {
            // A destroyed box leaves a null entry in the list, which matches no watched object.
            if (w == watched) last_ = w;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Success passes through here as well, so a 0 replaces the error of an earlier command.
unsigned EditCommands::Done(unsigned error) {
    lastError_ = error;
    return error;
}

unsigned EditCommands::CopyOrCut(bool cut) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return Done(kErrClearClipboard);
    // The clipboard is emptied before the focus is looked at, so its old content is gone even when
    // no text box has the focus. With nothing selected it stays empty and the result is 0.
    clipboard->clear();
    if (!clipboard->text().isEmpty()) return Done(kErrClearClipboard);
    TextBox box(QApplication::focusWidget());
    if (!box.Valid()) return Done(kErrSetClipboard);
    const QString text = box.Selected();
    clipboard->setText(text);
    if (clipboard->text() != text) return Done(kErrSetClipboard);
    // A read-only box is still copied from, and cutting there reports success with the text left
    // in place.
    if (cut && !box.ReadOnly() && !text.isEmpty()) box.RemoveSelection();
    return Done(0);
}

unsigned EditCommands::CopyCommand() { return CopyOrCut(false); }

unsigned EditCommands::CutCommand() { return CopyOrCut(true); }

unsigned EditCommands::PasteCommand() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return Done(kErrPasteClipboard);
    const QString text = clipboard->text();
    // An empty clipboard, or one without text, counts as success before the focus is examined.
    if (text.isEmpty()) return Done(0);
    TextBox box(QApplication::focusWidget());
    if (!box.Valid() || box.ReadOnly()) return Done(kErrPasteClipboard);
    box.Replace(text);
    return Done(0);
}

// Undo is left to the focused widget: it gets a made-up Ctrl+Z press and release, with the control
// character that key produces, and uses its own undo history.
unsigned EditCommands::UndoCommand() {
    QWidget* w = QApplication::focusWidget();
    if (!w) return Done(0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
    return Done(0);
}

}  // namespace quillary::ui
