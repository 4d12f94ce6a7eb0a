#pragma once
// The Help menu's commands, one QAction each, for any window: the guide's start page,
// the contents, the keyword search with an empty keyword, and the About box; F1 opens the
// window's own topic of the guide.
#include <QObject>

#include "ui/messages.h"

class QAction;
class QMenu;
class QWidget;

namespace quillary::ui {

class HelpDesk;

class HelpCommands : public QObject {
    Q_OBJECT
public:
    // owner: the window that holds the actions (F1 works while it is active).
    // desk: the program's help windows, which the actions open.
    // guideText: the guide item's caption, which differs between windows.
    // topic: the context number F1 opens.
    HelpCommands(QWidget* owner, HelpDesk& desk, int topic,
                 const QString& guideText = QString::fromLatin1(kGuideMenuText));

    QAction* GuideAction() const { return guide_; }
    QAction* ContentsAction() const { return contents_; }
    QAction* SearchAction() const { return search_; }
    QAction* AboutAction() const { return about_; }
    QAction* TopicAction() const { return topic_; }  // F1, not shown in the menu

    // Adds the guide, contents and search items, a separator and About to menu.
    void AddTo(QMenu* menu) const;

private:
    QAction* guide_;
    QAction* contents_;
    QAction* search_;
    QAction* about_;
    QAction* topic_;
};

}  // namespace quillary::ui
