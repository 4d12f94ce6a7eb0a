#pragma once
// The windows behind every Help menu: the guide's viewer and the About box, at most one of
// each. The program owns one desk and hands it to the windows that have help commands; the
// viewer is made on the first help command, Quit closes it, and the desk closes both
// windows when it goes.
#include <QPointer>
#include <QString>

class QWidget;

namespace quillary::ui {

class AboutDialog;
class HelpViewer;

class HelpDesk {
public:
    HelpDesk() = default;
    ~HelpDesk();
    HelpDesk(const HelpDesk&) = delete;
    HelpDesk& operator=(const HelpDesk&) = delete;

    void ShowTopic(int context);                       // a context number; 10 = the guide's start page
    void ShowContents();                               // "&Contents"
    void SearchContents(const QString& keyword = {});  // "&Search Contents": an empty keyword
    void CloseHelp();                                  // on Quit: closes and ends the viewer
    // The viewer, or nullptr before the first help command and after CloseHelp.
    HelpViewer* Viewer() const;

    // Shows the About box (made on first use over parent, kept until it closes), not modal.
    AboutDialog* ShowAbout(QWidget* parent = nullptr);

private:
    HelpViewer& OpenViewer();

    QPointer<HelpViewer> viewer_;
    QPointer<AboutDialog> about_;
};

}  // namespace quillary::ui
