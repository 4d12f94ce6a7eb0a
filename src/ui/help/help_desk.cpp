/*
 * Makes the help windows on demand and tracks them through QPointers, which turn null when a
 * window is deleted, so a command can reuse a living window or build a new one.
 */
#include "ui/help/help_desk.h"

#include "ui/dialogs/about_dialog.h"
#include "ui/help/help_guide.h"
#include "ui/help/help_viewer.h"

namespace quillary::ui {

HelpDesk::~HelpDesk() {
    CloseHelp();
    delete about_.data();
}

HelpViewer& HelpDesk::OpenViewer() {
    if (!viewer_) viewer_ = new HelpViewer(FindHelpFolder());
    return *viewer_;
}

void HelpDesk::ShowTopic(int context) { OpenViewer().ShowTopic(context); }

void HelpDesk::ShowContents() { OpenViewer().ShowContents(); }

void HelpDesk::SearchContents(const QString& keyword) { OpenViewer().SearchContents(keyword); }

void HelpDesk::CloseHelp() {
    if (!viewer_) return;
    viewer_->close();
    delete viewer_.data();
}

HelpViewer* HelpDesk::Viewer() const { return viewer_.data(); }

AboutDialog* HelpDesk::ShowAbout(QWidget* parent) {
    if (!about_) {
        about_ = new AboutDialog(parent);
        // Closing the box deletes it and so clears about_; the next call builds a new one over the
        // parent given then.
        about_->setAttribute(Qt::WA_DeleteOnClose);
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
    return about_.data();
}

}  // namespace quillary::ui
