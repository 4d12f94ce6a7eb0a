#include "ui/wizard/borrowed_state_tab.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include "ui/widgets/screen_units.h"
#include "ui/setup/setup_window.h"
#include "ui/setup/state_panel.h"
#include "ui/wizard/setup_wizard.h"

namespace quillary::ui {

namespace {

// While the tab is lent, the close box leaves the dialog as Next does instead of
// asking to quit the program.
class CloseAsNext : public QObject {
public:
    CloseAsNext(QWidget* window, std::function<void()> onClose) : QObject(window), onClose_(std::move(onClose)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        event->ignore();
        onClose_();
        return true;
    }

private:
    std::function<void()> onClose_;
};

// The parts of the window that are out of reach while the tab is lent.
void LendWindow(SetupWindow& w, bool lent) {
    w.BackButton()->setVisible(lent);
    w.NextButton()->setVisible(lent);
    w.BackButton()->setEnabled(true);
    if (auto* frame = w.findChild<QWidget*>(QStringLiteral("fraPayNow"))) frame->setVisible(!lent);
    for (QAction* menu : w.menuBar()->actions()) {
        if (menu->text() == QStringLiteral("&File") || menu->text() == QStringLiteral("&Window")) {
            menu->setEnabled(!lent);
        }
    }
    if (QAction* wizard = w.Action("SetUpWizard")) wizard->setEnabled(!lent);
    if (auto* toolbar = w.findChild<QToolBar*>(QStringLiteral("Toolbar2"))) toolbar->setVisible(!lent);
    w.Tabs()->tabBar()->setEnabled(!lent);
    w.resize(w.width(), Twips(lent ? 5750 : 6495, &w));
}

// While lent, the window says what it is for: its caption and a heading name the
// state, and the focus starts in the panel's first box.
void Introduce(SetupWindow& w, bool lent) {
    const QString state = w.Tabs()->tabText(kTabStateOptions).remove(QLatin1Char('&'));
    auto* heading = w.findChild<QLabel*>(QStringLiteral("lblWizardStateOptions"));
    if (!heading && lent) {
        heading = new QLabel(w.Tabs()->parentWidget());
        heading->setObjectName(QStringLiteral("lblWizardStateOptions"));
        heading->setWordWrap(true);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        if (auto* column = qobject_cast<QBoxLayout*>(w.Tabs()->parentWidget()->layout())) {
            column->insertWidget(column->indexOf(w.Tabs()), heading);
        }
    }
    if (heading) {
        heading->setText(QStringLiteral("Enter your %1 withholding options, then choose Next.").arg(state));
        heading->setAccessibleName(heading->text());
        heading->setVisible(lent);
    }
    if (!lent) {
        w.WriteCaption();
        return;
    }
    w.setWindowTitle(QStringLiteral("%1 - %2 Options").arg(QString::fromLatin1(kWizardTitle), state));
    if (QWidget* panel = w.CurrentPanel()) {
        for (QWidget* c = panel->nextInFocusChain(); c && c != panel; c = c->nextInFocusChain()) {
            if (panel->isAncestorOf(c) && c->isEnabled() && c->isVisibleTo(&w) && (c->focusPolicy() & Qt::TabFocus)) {
                c->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}

}  // namespace

BorrowedTabExit ShowBorrowedStateTab(SetupWindow& w, int statePosition) {
    auto* list = w.findChild<QComboBox*>(QStringLiteral("cmbState"));
    if (!list) return BorrowedTabExit::NotShown;
    list->setCurrentIndex(statePosition);
    if (w.Tabs()->currentIndex() == kTabStateOptions) {
        // Already on the tab: the change of tab would not run, so its steps run here.
        w.CollectSetupFields();
        w.LoadStateOptions();
        w.PlaceStatePanel();
        w.SaveStateOptions();
    } else {
        w.Tabs()->setCurrentIndex(kTabStateOptions);
        if (w.Tabs()->currentIndex() != kTabStateOptions) return BorrowedTabExit::NotShown;
    }

    LendWindow(w, true);
    Introduce(w, true);
    QEventLoop loop;
    BorrowedTabExit exit = BorrowedTabExit::Next;
    const auto leave = [&](BorrowedTabExit how) {
        // Nothing is stored from a box that holds what its option cannot.
        if (!w.ValidateSetupTab()) return;
        exit = how;
        w.hide();
        loop.quit();
    };
    const auto next = QObject::connect(w.NextButton(), &QPushButton::clicked, &loop,
                                       [&] { leave(BorrowedTabExit::Next); });
    const auto back = QObject::connect(w.BackButton(), &QPushButton::clicked, &loop,
                                       [&] { leave(BorrowedTabExit::Back); });
    auto* closeFilter = new CloseAsNext(&w, [&] { leave(BorrowedTabExit::Next); });
    w.setWindowModality(Qt::ApplicationModal);
    w.show();
    w.raise();
    w.activateWindow();
    Introduce(w, true);  // the focus, once the window can take it
    loop.exec();
    QObject::disconnect(next);
    QObject::disconnect(back);
    delete closeFilter;
    w.hide();
    w.setWindowModality(Qt::NonModal);

    w.SaveStateOptions();
    LendWindow(w, false);
    Introduce(w, false);
    return exit;
}

}  // namespace quillary::ui
