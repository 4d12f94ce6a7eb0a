/*
 * Shows the guide in one window, with contents and search panes beside a text browser. A page
 * asked for by a command or a list click goes through OpenPage, which sets the browser's source; a
 * followed link sets it too. Each such change runs PageShown, and Back and Forward reach it
 * through the history signal, so the window title and the marked contents row follow the browser.
 * In the search pane, typed text narrows the list of terms, a chosen term fills the list of found
 * pages, and a click there opens one.
 */
#include "ui/help/help_viewer.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <functional>
#include <QVBoxLayout>

namespace quillary::ui {

namespace {

// The viewer's title, before the page's own.
constexpr const char* kGuideTitle = "The Quillary Employer's Guide";

// A text browser that says when it is given another page (a command or a followed
// link): its change-of-source signal does not come for every one.
class GuideBrowser : public QTextBrowser {
public:
    // Empty until the viewer sets it, hence the test before the call.
    std::function<void()> pageShown;

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
        // The base class has to load the page first, because the callback reads the new source and
        // document title.
        QTextBrowser::doSetSource(name, type);
        if (pageShown) pageShown();
    }
};

}  // namespace

void HelpViewer::ShowTopic(int context) {
    OpenContext(context);
    Present();
}

void HelpViewer::ShowContents() {
    ShowContentsPane();
    OpenPage(guide_.ContentsFile());
    Present();
}

void HelpViewer::SearchContents(const QString& keyword) {
    ShowSearchPane(keyword);
    if (CurrentPage().isEmpty()) OpenContext(kGuideStartTopic);  // not an empty page beside the search
    Present();
}

HelpViewer::HelpViewer(const QString& folder, QWidget* parent) : QMainWindow(parent), guide_(folder) {
    setObjectName(QStringLiteral("helpViewer"));
    setWindowTitle(QString::fromLatin1(kGuideTitle));
    setAccessibleName(windowTitle());
    resize(860, 620);

    // Widgets made here without a parent get one when they join a layout, tab or splitter, and
    // setCentralWidget hands the whole tree to the window, which then deletes it.
    auto* browser = new GuideBrowser;
    browser->pageShown = [this] { PageShown(); };
    browser_ = browser;
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setAccessibleName(QStringLiteral("Help page"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    browser_->setSearchPaths({guide_.Folder()});

    contents_ = new QListWidget;
    contents_->setObjectName(QStringLiteral("helpContents"));
    contents_->setAccessibleName(QStringLiteral("Contents"));
    contents_->setWordWrap(true);
    contents_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const auto& p : guide_.Pages()) {
        // The contents page gets no row of its own, so MarkContentsRow finds none for it and
        // clears the selection.
        if (p.file == guide_.ContentsFile()) continue;
        auto* item = new QListWidgetItem(p.title, contents_);
        // The row shows the title but carries the file name, which OpenPage and MarkContentsRow go
        // by.
        item->setData(Qt::UserRole, p.file);
    }
    connect(contents_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OpenPage(item->data(Qt::UserRole).toString()); });
    // Enter gives only an activation, while a double click can give both signals; OpenPage ignores
    // the second request, as the page is already shown.
    connect(contents_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenPage(item->data(Qt::UserRole).toString()); });

    auto* searchPane = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchPane);
    auto* typeLabel = new QLabel(QStringLiteral("&Type the word you are looking for:"));
    keyword_ = new QLineEdit;
    keyword_->setObjectName(QStringLiteral("helpKeyword"));
    keyword_->setAccessibleName(QStringLiteral("Type the word you are looking for:"));
    typeLabel->setBuddy(keyword_);
    terms_ = new QListWidget;
    terms_->setObjectName(QStringLiteral("helpTerms"));
    terms_->setAccessibleName(QStringLiteral("Index terms"));
    auto* foundLabel = new QLabel(QStringLiteral("Topics &found:"));
    found_ = new QListWidget;
    found_->setObjectName(QStringLiteral("helpFound"));
    found_->setAccessibleName(QStringLiteral("Topics found:"));
    foundLabel->setBuddy(found_);
    searchLayout->addWidget(typeLabel);
    searchLayout->addWidget(keyword_);
    searchLayout->addWidget(terms_, 3);
    searchLayout->addWidget(foundLabel);
    searchLayout->addWidget(found_, 1);
    index_ = guide_.Index();
    // textEdited comes from the user's typing and not from setText, so ShowSearchPane has to call
    // FilterTerms itself.
    connect(keyword_, &QLineEdit::textEdited, this, &HelpViewer::FilterTerms);
    connect(keyword_, &QLineEdit::returnPressed, this, [this] {
        // Enter takes the first listed term and opens the first of its pages. When no term
        // matches, FilterTerms has left both lists empty and nothing happens.
        if (terms_->count() > 0) ChooseTerm(terms_->item(0)->text());
        if (found_->count() > 0) OpenPage(found_->item(0)->data(Qt::UserRole).toString());
    });
    // Emptying the list reports an empty current text, which is no choice of a term.
    connect(terms_, &QListWidget::currentTextChanged, this, [this](const QString& t) {
        if (!t.isEmpty()) ChooseTerm(t);
    });
    auto openFound = [this](QListWidgetItem* item) { OpenPage(item->data(Qt::UserRole).toString()); };
    connect(found_, &QListWidget::itemClicked, this, openFound);
    connect(found_, &QListWidget::itemActivated, this, openFound);

    panes_ = new QTabWidget;
    panes_->setObjectName(QStringLiteral("helpPanes"));
    panes_->setAccessibleName(QStringLiteral("Contents and search"));
    panes_->addTab(contents_, QStringLiteral("&Contents"));
    panes_->addTab(searchPane, QStringLiteral("&Search"));

    auto* splitter = new QSplitter;
    splitter->addWidget(panes_);
    splitter->addWidget(browser_);
    // Only the browser has a stretch factor, so it takes the extra width when the window grows.
    // The starting widths, 300 and 560, add up to the window's 860.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 560});
    setCentralWidget(splitter);

    auto* bar = addToolBar(QStringLiteral("Help"));
    bar->setObjectName(QStringLiteral("helpToolbar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Back"));
    back_->setShortcut(QKeySequence::Back);
    back_->setEnabled(false);
    forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Forward"));
    forward_->setShortcut(QKeySequence::Forward);
    forward_->setEnabled(false);
    home_ = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("&Start Page"));
    auto* contentsAction = bar->addAction(QStringLiteral("C&ontents"));
    auto* searchAction = bar->addAction(QStringLiteral("Sea&rch"));
    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    // Back and Forward restore a page without setting a source.
    connect(browser_, &QTextBrowser::historyChanged, this, &HelpViewer::PageShown);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(home_, &QAction::triggered, this, [this] { OpenContext(kGuideStartTopic); });
    connect(contentsAction, &QAction::triggered, this, [this] {
        ShowContentsPane();
        OpenPage(guide_.ContentsFile());
    });
    connect(searchAction, &QAction::triggered, this, [this] { ShowSearchPane(keyword_->text()); });

    // Escape puts the guide away, as it does a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    // Lists every term before anything is typed. It reads index_ and fills the lists, so it must
    // come after they are set up.
    FilterTerms({});
    // OpenPage does nothing when the guide has no pages, so no later command replaces this text.
    if (guide_.Pages().isEmpty()) {
        browser_->setHtml(QStringLiteral("<h1>") + QString::fromLatin1(kGuideTitle) +
                          QStringLiteral("</h1><p>The guide's pages were not found "
                                         "beside the program. Reinstalling Quillary puts them back.</p>"));
    }
}

// Drops the folder and any anchor so that the result compares with the names in topics.txt:
// qrc:/quillary/help/contents.html#top gives contents.html. Empty before the first page.
QString HelpViewer::CurrentPage() const { return QFileInfo(browser_->source().path()).fileName(); }

// Tabs are numbered in the order the constructor adds them: 0 is the contents, 1 the search.
bool HelpViewer::SearchPaneShown() const { return panes_->currentIndex() == 1; }

QStringList HelpViewer::ListedTerms() const {
    QStringList t;
    for (int i = 0; i < terms_->count(); ++i) t << terms_->item(i)->text();
    return t;
}

QStringList HelpViewer::FoundPages() const {
    QStringList t;
    for (int i = 0; i < found_->count(); ++i) t << found_->item(i)->data(Qt::UserRole).toString();
    return t;
}

void HelpViewer::OpenPage(const QString& file) {
    // The name is empty when FileForContext finds neither the topic nor the start page.
    if (file.isEmpty() || guide_.Pages().isEmpty()) return;
    const QUrl url = GuidePageUrl(guide_.Folder(), file);
    if (browser_->source() == url) return;
    browser_->setSource(url);
}

void HelpViewer::OpenContext(int context) { OpenPage(guide_.FileForContext(context)); }

void HelpViewer::ShowContentsPane() { panes_->setCurrentIndex(0); }

void HelpViewer::ShowSearchPane(const QString& keyword) {
    panes_->setCurrentIndex(1);
    keyword_->setText(keyword);
    FilterTerms(keyword);
    // FilterTerms has just emptied the found list. A keyword fills it again from the first
    // matching term; without one it stays empty until the user chooses.
    if (!keyword.isEmpty() && terms_->count() > 0) ChooseTerm(terms_->item(0)->text());
    keyword_->setFocus();
    keyword_->selectAll();
}

void HelpViewer::ChooseTerm(const QString& term) {
    found_->clear();
    for (const auto& e : index_) {
        if (e.term.compare(term, Qt::CaseInsensitive) != 0) continue;
        for (const QString& file : e.files) {
            auto* item = new QListWidgetItem(guide_.TitleOf(file), found_);
            item->setData(Qt::UserRole, file);
        }
    }
}

void HelpViewer::FilterTerms(const QString& typed) {
    // The terms that begin with the typed text come first, then those that contain it.
    const QString k = typed.trimmed();
    // Both lists keep the order of the index. Typing tax puts Tax tables before State tax,
    // although S sorts before T.
    QStringList starting, containing;
    for (const auto& e : index_) {
        if (k.isEmpty() || e.term.startsWith(k, Qt::CaseInsensitive)) {
            starting << e.term;
        } else if (e.term.contains(k, Qt::CaseInsensitive)) {
            containing << e.term;
        }
    }
    terms_->clear();
    terms_->addItems(starting + containing);
    // The pages found belonged to a term chosen from the old list.
    found_->clear();
}

void HelpViewer::PageShown() {
    MarkContentsRow();
    // The guide's start page is titled as the guide is: its name once.
    const QString title = browser_->documentTitle();
    const QString guide = QString::fromLatin1(kGuideTitle);
    // A page titled Printing gives "The Quillary Employer's Guide - Printing"; an untitled page
    // gives the guide's name alone.
    setWindowTitle(title.isEmpty() || title == guide ? guide : guide + QStringLiteral(" - ") + title);
}

void HelpViewer::MarkContentsRow() {
    const QString page = CurrentPage();
    for (int i = 0; i < contents_->count(); ++i) {
        if (contents_->item(i)->data(Qt::UserRole).toString() == page) {
            // Setting the row from code sends neither itemClicked nor itemActivated, so this does
            // not open the page again.
            contents_->setCurrentRow(i);
            return;
        }
    }
    contents_->clearSelection();
}

void HelpViewer::Present() {
    show();
    // show leaves a minimised window minimised, so it must be restored before it can come to the
    // front.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

}  // namespace quillary::ui
