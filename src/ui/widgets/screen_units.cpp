/*
 * Converts twips to whole pixels and centres windows, using the primary screen when a widget has
 * none.
 */
#include "ui/widgets/screen_units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace quillary::ui {

namespace {

const QScreen* ScreenOf(const QWidget* w) {
    if (w && w->screen()) return w->screen();
    return QGuiApplication::primaryScreen();
}

}  // namespace

int Twips(int twips, const QWidget* onScreenOf) {
    const QScreen* screen = ScreenOf(onScreenOf);
    // With no screen at all 96 DPI is assumed, where 1440 twips are 96 pixels.
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

QSize TwipsSize(int widthTwips, int heightTwips, const QWidget* onScreenOf) {
    return {Twips(widthTwips, onScreenOf), Twips(heightTwips, onScreenOf)};
}

void CenterWindowOnScreen(QWidget* window) {
    const QScreen* screen = ScreenOf(window);
    if (!window || !screen) return;
    const QRect area = screen->availableGeometry();
    // The frame may not be known before the window is first shown, so the larger size counts.
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

}  // namespace quillary::ui
