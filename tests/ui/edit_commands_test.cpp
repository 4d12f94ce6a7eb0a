// Cut, Copy, Paste and Undo on the focused text box, from the menu actions and from the
// toolbar (which first gives the focus back to the last entry box).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "ui/register/edit_commands.h"

using namespace quillary::ui;

// Exercises the edit commands on real line edits in a shown, active window, and checks both the
// text of the boxes and the system clipboard. Each test gives a box the focus, sets a selection,
// and then either triggers an action or calls the command directly, where the result is an error
// number with 0 for success. Two of the three boxes are tracked as entry boxes; the third box and
// the button are there to take the focus away from them. The window, the boxes and the commands
// are built anew before each test, and the clipboard is emptied because it outlives them.
class EditCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        hours = new QLineEdit(QStringLiteral("40"));
        checkNumber = new QLineEdit(QStringLiteral("1201"));
        other = new QLineEdit(QStringLiteral("not an entry box"));
        button = new QPushButton(QStringLiteral("Calculate"));
        for (QWidget* w : {static_cast<QWidget*>(hours), static_cast<QWidget*>(checkNumber),
                           static_cast<QWidget*>(other), static_cast<QWidget*>(button)}) {
            layout->addWidget(w);
        }
        commands = std::make_unique<EditCommands>();
        // The boxes must exist by now, since the commands are handed pointers to them. The box
        // named other is left out on purpose, so that a test can show it is ignored.
        commands->TrackEntryBoxes({hours, checkNumber});
        // Adding the actions to the window does not make the window their owner.
        window->addActions({commands->CutAction(), commands->CopyAction(), commands->PasteAction(),
                            commands->UndoAction()});
        window->show();
        window->activateWindow();
        // Without an active window setFocus() only marks the widget for later, and no box would
        // really have the focus when a command runs.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() {
        // The commands go first, while the boxes they were given still exist; the window then
        // deletes the boxes as its children. The raw box pointers are stale until the next init()
        // sets them.
        commands.reset();
        window.reset();
    }

    void copyCutAndPasteActOnTheFocusedBox() {
        checkNumber->setFocus();
        checkNumber->setSelection(0, 2);  // "12"
        commands->CopyAction()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
        QCOMPARE(checkNumber->text(), QStringLiteral("1201"));

        // The arguments are start and length, so (2, 2) in "1201" picks "01" and the cut leaves
        // "12". The cut text is then what the paste below puts in place of the selected "40".
        checkNumber->setSelection(2, 2);  // "01"
        commands->CutAction()->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("01"));
        QCOMPARE(checkNumber->text(), QStringLiteral("12"));

        hours->setFocus();
        hours->selectAll();
        commands->PasteAction()->trigger();
        QCOMPARE(hours->text(), QStringLiteral("01"));
        // A triggered action returns nothing, so its outcome is read from LastError().
        QCOMPARE(commands->LastError(), 0u);
    }

    void copyWithNothingSelectedPutsAnEmptyText() {
        // The old text is planted so that an empty clipboard afterwards proves that Copy wrote to
        // it and did not simply skip the work.
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        hours->setFocus();
        hours->deselect();
        QCOMPARE(commands->CopyCommand(), 0u);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    void pasteOfNoTextLeavesTheBoxAlone() {
        auto* image = new QMimeData;
        image->setImageData(QImage(4, 4, QImage::Format_RGB32));
        // The clipboard takes ownership of the mime data, so the test must not delete it.
        QGuiApplication::clipboard()->setMimeData(image);
        hours->setFocus();
        // The whole text is selected because pasting an empty text over it would erase "40"; the
        // unchanged box shows that nothing was inserted at all.
        hours->selectAll();
        QCOMPARE(commands->PasteCommand(), 0u);
        QCOMPARE(hours->text(), QStringLiteral("40"));
    }

    void undoTakesBackTheLastTyping() {
        hours->setFocus();
        hours->selectAll();
        // The 3 replaces the selected "40" and the 5 follows it. A single Undo has to take back
        // both keys and the replacement together.
        QTest::keyClicks(hours, QStringLiteral("35"));
        QCOMPARE(hours->text(), QStringLiteral("35"));
        commands->UndoAction()->trigger();
        QCOMPARE(hours->text(), QStringLiteral("40"));
    }

    void theLastEntryBoxTakesTheFocusBack() {
        checkNumber->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("1300"));
        button->setFocus();  // a click elsewhere took the focus
        QCOMPARE(commands->LastEntryBox(), checkNumber);
        // With everything selected the paste replaces "1201" instead of adding to it. The
        // selection has to survive the return of the focus for the result to be exactly "1300".
        checkNumber->selectAll();
        QVERIFY(commands->FocusLastEntryBox());
        commands->PasteAction()->trigger();
        QVERIFY(checkNumber->hasFocus());
        QCOMPARE(checkNumber->text(), QStringLiteral("1300"));
        // A box that is not an entry box never becomes the last one.
        other->setFocus();
        QCOMPARE(commands->LastEntryBox(), checkNumber);
    }

    void clipboardErrorsStayInsideTheCommand() {
        // Before any entry box had the focus there is none to go back to; with no text
        // box focused, Copy and Paste end with their errors and show nothing.
        button->setFocus();
        // A new object is used because the one from init() has been tracking since before the
        // window was shown and may have seen a box take the focus. This one starts while the
        // button has it.
        EditCommands fresh;
        fresh.TrackEntryBoxes({hours, checkNumber});
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        QVERIFY(!fresh.FocusLastEntryBox());
        fresh.CopyAction()->trigger();
        QCOMPARE(fresh.LastError(), kErrSetClipboard);
        QCOMPARE(QString::fromLatin1(ClipboardErrorDescription(kErrSetClipboard)),
                 QStringLiteral("Could not set text from active control to clipboard."));
        // There is text to paste, so the error can come only from the lack of a focused text box.
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        QCOMPARE(fresh.PasteCommand(), kErrPasteClipboard);
        // A message box would be the active modal widget here; none means the error was kept as a
        // number.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void menuActionsCarryTheirShortcuts() {
        QCOMPARE(commands->CutAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
        QCOMPARE(commands->CopyAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QCOMPARE(commands->PasteAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
        QCOMPARE(commands->UndoAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    }

private:
    // The window owns the layout and the four widgets behind the raw pointers below. The commands
    // are declared after it and so are destroyed before it even without cleanup().
    std::unique_ptr<QWidget> window;
    std::unique_ptr<EditCommands> commands;
    QLineEdit* hours = nullptr;
    QLineEdit* checkNumber = nullptr;
    QLineEdit* other = nullptr;
    QPushButton* button = nullptr;
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(EditCommandsTest)
#include "edit_commands_test.moc"
