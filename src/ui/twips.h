#pragma once
// Sizes are given in twips, 1440 to the logical inch. One conversion, at the logical DPI
// of the screen the widget is on, so that windows keep their proportions on any screen.
#include <QSize>

class QWidget;

namespace quillary::ui {

inline constexpr int kTwipsPerInch = 1440;

// Pixels for a length in twips on the screen of the widget (the primary screen when the
// widget is null or not yet on a screen).
int Twips(int twips, const QWidget* widget = nullptr);
QSize TwipsSize(int width, int height, const QWidget* widget = nullptr);

}  // namespace quillary::ui
