#pragma once
// The key filter of every numeric text box: digits, the decimal point, Backspace, Tab,
// Enter, Escape and Ctrl+Z pass; any other character is refused with a beep and the
// "numbers only" message. Keys that type nothing (arrows, Delete, Home) pass.
#include <QObject>

namespace quillary {
class Prompt;
}

namespace quillary::ui {

class NumbersOnlyKeyFilter : public QObject {
    Q_OBJECT
public:
    NumbersOnlyKeyFilter(Prompt& prompt, QObject* parent);
    // Filters the keys of the box.
    void Watch(QObject* box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Prompt* prompt_;
};

inline constexpr const char* kNumbersOnlyMessage = "Quillary only permits positive numbers in this field!";

}  // namespace quillary::ui
