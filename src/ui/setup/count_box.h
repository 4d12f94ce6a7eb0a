#pragma once
// Boxes that hold a count (allowances, exemptions, dependents): the option stores a
// 16-bit whole number, so a fraction or a number too big for it is refused when the box
// is left, with what is allowed, instead of being stored and later read as something
// else.
#include <QString>

class QLineEdit;

namespace quillary {
class Prompt;
}

namespace quillary::ui {

inline constexpr const char* kCountBoxMessage =
    "Please enter a whole number from 0 to 32767 in this box (no fractions), or leave it empty for none.";

// Empty, or digits standing for 0 to 32767 (blanks at both ends allowed).
bool IsCountBoxText(const QString& text);

// When the box holds no count: beeps, says what is allowed, puts the focus in the box
// with its text selected, and returns false.
bool CheckCountBox(QLineEdit* box, Prompt& prompt);

}  // namespace quillary::ui
