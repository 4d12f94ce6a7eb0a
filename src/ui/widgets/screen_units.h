#pragma once
// Window geometry is given in twips (1440 to the inch). Twips() converts once, at the
// logical DPI of the screen the widget is on (the primary screen when none), so a window
// keeps its proportions on a high-DPI screen.
//
//     dialog->setFixedSize(TwipsSize(6375, 5640, dialog));
#include <QSize>

class QWidget;

namespace quillary::ui {

int Twips(int twips, const QWidget* onScreenOf = nullptr);
QSize TwipsSize(int widthTwips, int heightTwips, const QWidget* onScreenOf = nullptr);

// CenterOnScreen: moves a top-level window so that its middle is the middle of its screen's available area.
void CenterWindowOnScreen(QWidget* window);

}  // namespace quillary::ui
