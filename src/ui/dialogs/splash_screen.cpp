#include "ui/dialogs/splash_screen.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

#include "core/product.h"
#include "ui/widgets/screen_units.h"
#include "ui/widgets/toolbar_icon.h"

namespace quillary::ui {

SplashScreen::SplashScreen(QWidget* parent)
    // Not on top of everything: under a window manager a stays-on-top splash would cover
    // the start-up's own dialogs and the program would look frozen.
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    InitUiResources();
    setWindowTitle(QStringLiteral(QUILLARY_PRODUCT_NAME));
    setAccessibleName(QStringLiteral(QUILLARY_PRODUCT_NAME));
    setFixedSize(TwipsSize(6885, 2100, this));
    setCursor(Qt::WaitCursor);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setAccessibleName(QStringLiteral(QUILLARY_PRODUCT_NAME));
    auto* picture = new QLabel(panel);
    picture->setScaledContents(true);
    picture->setAccessibleName(QStringLiteral(QUILLARY_PRODUCT_NAME));
    picture->setAccessibleDescription(QStringLiteral("Household payroll, 1998 tax tables"));

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    // Drawn at the size it is shown, in device pixels, so it stays sharp on a high-DPI screen.
    const QSize shown = size() - QSize(8, 8);
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(shown * ratio);
    pixmap.fill(Qt::white);
    QSvgRenderer renderer(QStringLiteral(":/quillary/splash.svg"));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    picture->setPixmap(pixmap);
    panelLayout->addWidget(picture);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

void SplashScreen::ShowFor(int milliseconds) {
    if (milliseconds <= 0) return;
    CenterWindowOnScreen(this);
    show();
    raise();
    qApp->installEventFilter(this);
    QEventLoop wait;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

bool SplashScreen::eventFilter(QObject* watched, QEvent* event) {
    // Any other window of the program that opens (a message, a dialog, the first main
    // window) takes the splash's place: the splash never stands in front of it.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen) hide();
    }
    return QWidget::eventFilter(watched, event);
}

void SplashScreen::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

int SplashMilliseconds() {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("QUILLARY_SPLASH_MS", &ok);
    if (!ok) return 5000;
    return value < 0 ? 0 : value;
}

}  // namespace quillary::ui
