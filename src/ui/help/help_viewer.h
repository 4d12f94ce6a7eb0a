#pragma once
// The help window of the program: the employer's guide in a text browser, a contents
// pane, back and forward, and a keyword search over the pages' index terms. The program's
// HelpDesk makes the one viewer of a run on the first help command.
#include <QMainWindow>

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
    explicit HelpViewer(const QString& folder, QWidget* parent = nullptr);

    // The help commands of every window; each brings the viewer to the front.
    void ShowTopic(int context);                       // a context number; 10 = the guide's start page
    void ShowContents();                               // "&Contents"
    void SearchContents(const QString& keyword = {});  // "&Search Contents": an empty keyword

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
    // The contents and the title follow the page shown.
    void PageShown();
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
};

}  // namespace quillary::ui
