#pragma once
// Sizes given in twips (1440 to the inch) in screen pixels at the widget's logical DPI.
#include <QWidget>

namespace quillary::ui {

inline int TwipsToPixelsX(const QWidget* w, int twips) { return twips * w->logicalDpiX() / 1440; }
inline int TwipsToPixelsY(const QWidget* w, int twips) { return twips * w->logicalDpiY() / 1440; }

}  // namespace quillary::ui
