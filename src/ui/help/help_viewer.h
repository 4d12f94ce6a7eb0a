#pragma once
// The help window of the program: the employer's guide in a text browser, a contents
// pane, back and forward, and a keyword search over the pages' index terms. There is one
// viewer per run; the static commands create it on first use.
#include <QMainWindow>
#include <QPointer>

#include "ui/help/help_guide.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTextBrowser;
class QAction;

namespace quillary::ui {

class HelpViewer : public QMainWindow {
    Q_OBJECT
public:
    // The help commands of every window.
    static void ShowTopic(int context);           // a context number; 10 = the guide's start page
    static void ShowContents();                   // "&Contents"
    static void SearchContents(const QString& keyword = {});  // "&Search Contents": an empty keyword
    static void CloseHelp();                      // on Quit: closes and ends the viewer
    // The viewer of this run, or nullptr before the first help command.
    static HelpViewer* Instance();

    explicit HelpViewer(const QString& folder, QWidget* parent = nullptr);

    const HelpGuide& Guide() const { return guide_; }
    // The file name (relative to the guide's folder) of the page shown.
    QString CurrentPage() const;
    bool SearchPaneShown() const;
    // The index terms the search pane lists, and the pages found for the term chosen.
    QStringList ListedTerms() const;
    QStringList FoundPages() const;

    void OpenPage(const QString& file);
    void OpenContext(int context);
    void ShowContentsPane();
    void ShowSearchPane(const QString& keyword);
    // Chooses a listed index term, as a click on it does.
    void ChooseTerm(const QString& term);
    QAction* BackAction() const { return back_; }
    QAction* ForwardAction() const { return forward_; }

private:
    void FilterTerms(const QString& typed);
    void MarkContentsRow();
    void Present();

    HelpGuide guide_;
    QTabWidget* panes_ = nullptr;
    QListWidget* contents_ = nullptr;
    QLineEdit* keyword_ = nullptr;
    QListWidget* terms_ = nullptr;
    QListWidget* found_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* home_ = nullptr;
    QList<HelpGuide::IndexEntry> index_;
    static QPointer<HelpViewer> instance_;
};

}  // namespace quillary::ui
