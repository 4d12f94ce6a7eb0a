#include "ui/help/help_commands.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "ui/about_dialog.h"
#include "ui/help/help_guide.h"
#include "ui/help/help_viewer.h"

namespace quillary::ui {

namespace {

QAction* Make(QObject* parent, const QString& text, const char* name) {
    auto* a = new QAction(text, parent);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

}  // namespace

HelpCommands::HelpCommands(QWidget* owner, int topic, const QString& guideText) : QObject(owner) {
    guide_ = Make(this, guideText, "mnuGuide");
    contents_ = Make(this, QStringLiteral("&Contents"), "mnuContents");
    search_ = Make(this, QStringLiteral("&Search Contents"), "mnuSearch");
    about_ = Make(this, QStringLiteral("&About Quillary"), "mnuAbout");
    topic_ = Make(this, QStringLiteral("Help"), "helpTopic");
    topic_->setShortcut(QKeySequence::HelpContents);
    owner->addAction(topic_);
    connect(guide_, &QAction::triggered, this, [] { HelpViewer::ShowTopic(kGuideStartTopic); });
    connect(contents_, &QAction::triggered, this, [] { HelpViewer::ShowContents(); });
    connect(search_, &QAction::triggered, this, [] { HelpViewer::SearchContents(); });
    connect(about_, &QAction::triggered, this, [owner] { AboutDialog::ShowAbout(owner); });
    connect(topic_, &QAction::triggered, this, [topic] { HelpViewer::ShowTopic(topic); });
}

void HelpCommands::AddTo(QMenu* menu) const {
    menu->addAction(guide_);
    menu->addAction(contents_);
    menu->addAction(search_);
    menu->addSeparator();
    menu->addAction(about_);
}

}  // namespace quillary::ui
