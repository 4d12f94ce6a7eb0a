#pragma once
// The key filter of every numeric text box, and the watcher that makes a text box
// select its text and become the last text box when it receives the focus.
#include <QObject>
#include <QPointer>

#include <QLineEdit>

namespace quillary {
class Prompt;
}

namespace quillary::ui {

inline constexpr const char* kNumbersOnlyMessage = "Quillary only permits positive numbers in this field!";
inline constexpr const char* kNumbersOnlyTitle = "Quillary 98: Oops, Numbers Only, Please!";

// Lets through the digits, the decimal point, Backspace, Tab, Enter, Escape, keys that
// type no character (arrows, Home, Delete) and the clipboard and undo keys (Ctrl+Z, X,
// C, V, A); any other character is discarded with a beep and the numbers-only message.
// A pasted text is not filtered here: the window checks the box before using it.
class NumbersOnlyKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit NumbersOnlyKeyFilter(Prompt& prompt, QObject* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Filters the keys of the box.
    void Watch(QObject* box) { box->installEventFilter(this); }

    // The numbers-only message, also shown by the window's checks.
    static void ShowMessage(Prompt& prompt);

private:
    Prompt& prompt_;
};

// On focus: selects all the text (after the click that gave the focus has placed the
// cursor) and reports the box as the last text box.
class TextBoxFocusWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QLineEdit* LastTextBox() const { return last_; }

signals:
    void focused(QLineEdit* box);

private:
    QPointer<QLineEdit> last_;
};

// A text is usable in a numeric box when it is empty or a plain number that is not
// negative (blanks at both ends allowed).
bool IsNumericBoxText(const QString& text);

}  // namespace quillary::ui
