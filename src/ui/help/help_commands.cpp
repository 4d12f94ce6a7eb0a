/*
 * Turns menu picks and the help key into calls on the shared HelpDesk. The constructor makes the
 * actions and wires each to one desk call; AddTo puts the menu's share of them into a menu later.
 * The lambdas hold the desk by reference, so it must live as long as the actions can be triggered.
 */
#include "ui/help/help_commands.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "ui/help/help_guide.h"
#include "ui/help/help_desk.h"

namespace quillary::ui {

namespace {

QAction* Make(QObject* parent, const QString& text, const char* name) {
    auto* a = new QAction(text, parent);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

}  // namespace

HelpCommands::HelpCommands(QWidget* owner, HelpDesk& desk, int topic, const QString& guideText) : QObject(owner) {
    guide_ = Make(this, guideText, "mnuGuide");
    contents_ = Make(this, QString::fromLatin1(kContentsMenuText), "mnuContents");
    search_ = Make(this, QString::fromLatin1(kSearchContentsMenuText), "mnuSearch");
    about_ = Make(this, QString::fromLatin1(kAboutMenuText), "mnuAbout");
    topic_ = Make(this, QStringLiteral("Help"), "helpTopic");
    topic_->setShortcut(QKeySequence::HelpContents);
    // AddTo leaves this action out, and a shortcut works only for an action that some widget
    // holds, so without this line the key would do nothing.
    owner->addAction(topic_);
    connect(guide_, &QAction::triggered, this, [&desk] { desk.ShowTopic(kGuideStartTopic); });
    connect(contents_, &QAction::triggered, this, [&desk] { desk.ShowContents(); });
    connect(search_, &QAction::triggered, this, [&desk] { desk.SearchContents(); });
    connect(about_, &QAction::triggered, this, [&desk, owner] { desk.ShowAbout(owner); });
    connect(topic_, &QAction::triggered, this, [&desk, topic] { desk.ShowTopic(topic); });
}

void HelpCommands::AddTo(QMenu* menu) const {
    menu->addAction(guide_);
    menu->addAction(contents_);
    menu->addAction(search_);
    menu->addSeparator();
    menu->addAction(about_);
}

}  // namespace quillary::ui
