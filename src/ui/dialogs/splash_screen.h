#pragma once
// The splash window: a borderless window (no title bar, no taskbar button) of 6885 by
// 2100 twips, centred, showing the product picture in a sunken panel.
//
//     SplashScreen splash;
//     splash.ShowFor(SplashMilliseconds());   // QUILLARY_SPLASH_MS, default 5000; 0 skips
//     ...                                      // start-up goes on; the splash stays up
//     splash.hide();                           // when the register window loads
//
// It is an ordinary (not stays-on-top) window, and it hides itself as soon as any other
// window of the program is shown, so that no message or dialog opens behind it.
//
// ShowFor shows the window and waits that many milliseconds of wall-clock time while
// handling window events (so it is drawn and the desktop stays responsive), with the
// busy pointer over it. With 0 (or less) nothing is shown and it returns at once.
#include <QWidget>

namespace quillary::ui {

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);
    void ShowFor(int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// QUILLARY_SPLASH_MS when it holds a whole number (a negative one counts as 0),
// otherwise 5000.
int SplashMilliseconds();

}  // namespace quillary::ui
