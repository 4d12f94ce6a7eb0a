/*
 * Converts twips to whole pixels at the horizontal DPI for both axes, so shapes keep their
 * proportions.
 */
#include "ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace quillary::ui {

namespace {

double LogicalDpi(const QWidget* widget) {
    if (widget) return widget->logicalDpiX();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->logicalDotsPerInchX();
    return 96.0;
}

}  // namespace

int Twips(int twips, const QWidget* widget) {
    // At 96 DPI, 100 twips are 6.67 pixels and give 7, where truncation would give 6.
    return static_cast<int>(std::lround(twips * LogicalDpi(widget) / kTwipsPerInch));
}

QSize TwipsSize(int width, int height, const QWidget* widget) {
    return {Twips(width, widget), Twips(height, widget)};
}

}  // namespace quillary::ui
