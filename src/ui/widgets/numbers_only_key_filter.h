#pragma once
// The key filter of every numeric text box: digits, the decimal point, Backspace, Tab,
// Enter, Escape and Ctrl+Z pass; any other character is refused with a beep and the
// "numbers only" message. Keys that type nothing (arrows, Delete, Home) pass.
#include <QObject>

#include "payroll/manual_entry.h"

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

// The "numbers only" message (the engine's text, as the manual update's check shows it),
// for a key refused or a box found holding other text.
void ShowNumbersOnlyMessage(Prompt& prompt);

}  // namespace quillary::ui
