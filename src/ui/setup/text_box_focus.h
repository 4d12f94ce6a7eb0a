#pragma once
// The text boxes of the set-up window: the watcher that makes a box select its text and
// become the last text box when it receives the focus, and the check of a numeric box's
// text before it is used (a pasted text does not pass the key filter).
#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include "ui/widgets/numbers_only_key_filter.h"

namespace quillary {
class Prompt;
}

namespace quillary::ui {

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
