/*
 * Makes a window taller when a scroll area's content needs more height than its viewport gives. An
 * event filter requests a check on show, resize and layout events, and the check runs later from
 * the event loop.
 */
#include "ui/widgets/grow_to_content.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

namespace quillary::ui {

namespace {

class ContentWatcher : public QObject {
public:
    explicit ContentWatcher(QScrollArea* scroll) : QObject(scroll), scroll_(scroll) {
        scroll->installEventFilter(this);
        // A widget set later is not watched, so the panel must be in place first.
        if (scroll->widget()) scroll->widget()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::LayoutRequest:
            case QEvent::Resize: Schedule(); break;
            default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Schedule() {
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before Grow(), whose own resize sends new events: they may schedule another
            // pass, and the passes end once the height can no longer increase.
            pending_ = false;
            Grow();
        });
    }

    void Grow() {
        QWidget* content = scroll_->widget();
        QWidget* window = scroll_->window();
        if (!content || !scroll_->isVisible() || window->isMaximized() || window->isFullScreen()) return;
        const int missing = content->sizeHint().height() - scroll_->viewport()->height();
        if (missing <= 0) return;
        const QScreen* screen = window->screen();
        if (!screen) return;
        const QRect room = screen->availableGeometry();
        const int frame = std::max(0, window->frameGeometry().height() - window->height());
        // A 400 pixel window missing 150, in a room of 500 with a 30 pixel frame, gets min(550,
        // 470) = 470.
        const int height = std::min(window->height() + missing, room.height() - frame);
        if (height <= window->height()) return;
        window->resize(window->width(), height);
        // Kept on the screen: moved up when the taller window would run off its bottom.
        const int overflow = window->frameGeometry().bottom() - room.bottom();
        if (overflow > 0) window->move(window->x(), std::max(room.top(), window->y() - overflow));
    }

    QScrollArea* scroll_;
    bool pending_ = false;
};

}  // namespace

// The watcher is the scroll area's child and is deleted with it.
void GrowWindowToShowContent(QScrollArea* scroll) { new ContentWatcher(scroll); }

}  // namespace quillary::ui
