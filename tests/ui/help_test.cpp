// The employer's guide and its window: every context number the program uses opens a
// real page, the contents and the keyword search work, back and forward walk the pages
// seen; and the About box.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "ui/dialogs/about_dialog.h"
#include "ui/help/help_commands.h"
#include "ui/help/help_desk.h"
#include "ui/help/help_guide.h"
#include "ui/help/help_viewer.h"

using namespace quillary::ui;

// Opens the employer's guide through one HelpDesk and checks what its viewer shows: the current
// page, the marked entry in the contents, the search results and the history. A context number
// goes from the desk to the viewer, which looks up the page in the guide and loads it into a text
// browser. Two tests read the guide's files themselves, to check that the pages are complete and
// that the compiled copy matches the source folder. The last tests cover the actions of the help
// menu and the About box.
class HelpTest : public QObject {
    Q_OBJECT
    HelpDesk desk;

private slots:
    // Closing drops the viewer, so the next test gets a new one with an empty history and no
    // search left over. The tests of Back and of the search pane depend on this.
    void cleanup() { desk.CloseHelp(); }

    void guideFolderIsFoundAndComplete() {
        const QString folder = FindHelpFolder();
        QVERIFY2(!folder.isEmpty(), "help folder not found");
        HelpGuide guide(folder);
        QVERIFY(guide.Pages().size() >= 15);
        // Collects the context numbers seen so far, to catch one that is given to two pages.
        QSet<int> contexts;
        for (const auto& p : guide.Pages()) {
            QFile f(folder + QLatin1Char('/') + p.file);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(p.file));
            const QString html = QString::fromUtf8(f.readAll());
            // A real page: its own title, an index, and more than a heading.
            QVERIFY2(html.contains(QStringLiteral("<title>") + p.title + QStringLiteral("</title>")), qPrintable(p.file));
            QVERIFY2(!p.keywords.isEmpty(), qPrintable(p.file));
            // Paragraphs and list items are counted together, so a page with one paragraph and two
            // items just passes.
            QVERIFY2(html.count(QStringLiteral("<p>")) + html.count(QStringLiteral("<li>")) >= 3, qPrintable(p.file));
            // Every link leads to a page of the guide.
            static const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
            // The capture stops at a quote or a #, so "files.html#backup" is checked as
            // "files.html", and a link that starts with # is not matched at all. Each captured
            // target is taken as a file in the guide's folder, so a web address on a page would
            // fail here.
            for (auto it = link.globalMatch(html); it.hasNext();) {
                const QString target = it.next().captured(1);
                QVERIFY2(QFileInfo::exists(folder + QLatin1Char('/') + target), qPrintable(p.file + " -> " + target));
            }
            // A negative number marks a page without a context; many pages may share it, so it
            // stays out of the duplicate check.
            if (p.context >= 0) {
                QVERIFY2(!contexts.contains(p.context), "a context number names two pages");
                contexts.insert(p.context);
            }
        }
    }

    // Whatever folder the program was built or installed in, the guide is compiled into
    // it: every file of help/ is there, byte for byte, and the viewer opens its pages.
    void theProgramCarriesEveryPageOfTheGuide() {
        const QString source = qEnvironmentVariable("QUILLARY_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        // With the variable gone the lookup cannot be led to the source folder by it and has to
        // find the compiled guide.
        qunsetenv("QUILLARY_SOURCE_DIR");
        const QString folder = FindHelpFolder();
        QCOMPARE(folder, kCompiledGuideFolder);
        QDir pages(source + QStringLiteral("/help"));
        // entryList() sorts by name by default, on disk and in the compiled folder alike, so the
        // two lists can be compared directly further down.
        const QStringList files = pages.entryList(QDir::Files);
        QVERIFY(files.contains(QStringLiteral("topics.txt")));
        for (const QString& file : files) {
            QFile onDisk(pages.filePath(file));
            QFile compiled(folder + QLatin1Char('/') + file);
            QVERIFY2(onDisk.open(QIODevice::ReadOnly) && compiled.open(QIODevice::ReadOnly), qPrintable(file));
            QVERIFY2(onDisk.readAll() == compiled.readAll(), qPrintable(file + QStringLiteral(" differs")));
        }
        // The loop shows that no file is absent or different; this shows that the compiled folder
        // has no extra ones.
        QCOMPARE(QDir(folder).entryList(QDir::Files), files);

        desk.ShowTopic(kTopicPrinting);
        HelpViewer* v = desk.Viewer();
        QCOMPARE(v->Guide().Folder(), kCompiledGuideFolder);
        QCOMPARE(v->CurrentPage(), QStringLiteral("printing.html"));
        auto* browser = v->findChild<QTextBrowser*>();
        // The browser takes this title from the loaded HTML, so a match means the page was really
        // read from the compiled folder and not just named as current.
        QCOMPARE(browser->documentTitle(), v->Guide().TitleOf(QStringLiteral("printing.html")));
        QVERIFY(!browser->toPlainText().contains(QStringLiteral("were not found")));
        // Puts the variable back for the tests that follow in the same process.
        qputenv("QUILLARY_SOURCE_DIR", source.toLocal8Bit());
    }

    // QTest pairs this with the function of the same name without _data and runs that once for
    // each row.
    void everyContextNumberOpensItsPage_data() {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("page");
        // The guide's start page; the wizard's steps; the other topics of the guide.
        QTest::newRow("guide") << 10 << "index.html";
        QTest::newRow("federal agreement") << 30 << "federal.html";
        QTest::newRow("allowances") << 36 << "allowances.html";
        QTest::newRow("particulars and pay periods") << 43 << "setup-details.html";
        QTest::newRow("advance EIC") << 46 << "advance-eic.html";
        QTest::newRow("set-up window") << 50 << "setup-window.html";
        QTest::newRow("state options") << 51 << "state-options.html";
        QTest::newRow("manual update") << 64 << "manual-update.html";
        // A number that no page has must lead to the start page, not to an empty window or an
        // error.
        QTest::newRow("unknown number") << 12345 << "index.html";
    }
    void everyContextNumberOpensItsPage() {
        QFETCH(int, context);
        QFETCH(QString, page);
        desk.ShowTopic(context);
        HelpViewer* v = desk.Viewer();
        QVERIFY(v);
        QVERIFY(v->isVisible());
        QCOMPARE(v->CurrentPage(), page);
        QVERIFY(!v->findChild<QTextBrowser*>()->toPlainText().trimmed().isEmpty());
    }

    // Takes the numbers from the guide itself, so a page added to the guide is covered without a
    // new row in the table above. The title in the guide's list must also match the one in the
    // HTML.
    void everyListedContextOpensAnExistingPage() {
        desk.ShowTopic(10);
        HelpViewer* v = desk.Viewer();
        for (const auto& p : v->Guide().Pages()) {
            if (p.context < 0) continue;
            v->OpenContext(p.context);
            QCOMPARE(v->CurrentPage(), p.file);
            QCOMPARE(v->findChild<QTextBrowser*>()->documentTitle(), p.title);
        }
    }

    // The contents mark the page shown however it was reached (a topic, a link followed
    // in the page, Back); the title names the guide once; Escape puts the guide away.
    void contentsFollowThePageAndEscapeCloses() {
        desk.ShowTopic(10);
        HelpViewer* v = desk.Viewer();
        QVERIFY(QTest::qWaitForWindowExposed(v));
        QCOMPARE(v->windowTitle(), QStringLiteral("The Quillary Employer's Guide"));
        auto* contents = v->findChild<QListWidget*>(QStringLiteral("helpContents"));
        QVERIFY(contents);
        // Gives the page file stored in the marked entry, but only if exactly one entry is
        // selected and it is also the current one. Otherwise it gives an empty string, which fails
        // the comparisons below.
        auto marked = [contents] {
            const QList<QListWidgetItem*> chosen = contents->selectedItems();
            return chosen.size() == 1 && chosen.front() == contents->currentItem()
                       ? chosen.front()->data(Qt::UserRole).toString()
                       : QString();
        };
        QCOMPARE(marked(), QStringLiteral("index.html"));
        v->OpenContext(60);
        QCOMPARE(marked(), QStringLiteral("pay-period.html"));
        // Other pages add their own title after the guide's name, while the start page above shows
        // the name alone.
        QCOMPARE(v->windowTitle(), QStringLiteral("The Quillary Employer's Guide - Calculating a pay period"));
        auto* browser = v->findChild<QTextBrowser*>();
        browser->setSource(QUrl(QStringLiteral("deleting.html")));  // as a followed link does
        QCOMPARE(v->CurrentPage(), QStringLiteral("deleting.html"));
        QCOMPARE(marked(), QStringLiteral("deleting.html"));
        // The page reached through the browser counts in the history too, so Back leads from
        // deleting.html to pay-period.html, and the mark must move with it.
        v->BackAction()->trigger();
        QCOMPARE(marked(), QStringLiteral("pay-period.html"));
        // The key goes to the browser, a child of the viewer, so Escape has to work while the page
        // itself has the focus.
        QTest::keyClick(browser, Qt::Key_Escape);
        QVERIFY(!v->isVisible());
    }

    void oneViewerPerRunAndQuitClosesIt() {
        desk.ShowTopic(10);
        HelpViewer* first = desk.Viewer();
        desk.ShowContents();
        // The contents must open in the viewer already on screen; a second window would give a
        // different pointer.
        QCOMPARE(desk.Viewer(), first);
        QCOMPARE(first->CurrentPage(), QStringLiteral("contents.html"));
        QVERIFY(!first->SearchPaneShown());
        desk.CloseHelp();
        QVERIFY(!desk.Viewer());
    }

    void searchWithAnEmptyKeywordListsTheWholeIndex() {
        desk.SearchContents();
        HelpViewer* v = desk.Viewer();
        QVERIFY(v->SearchPaneShown());
        QCOMPARE(v->CurrentPage(), QStringLiteral("index.html"));  // the start page beside the search
        const QStringList terms = v->ListedTerms();
        // An empty keyword filters nothing out, so the list is as long as the guide's index.
        QCOMPARE(terms.size(), v->Guide().Index().size());
        QVERIFY(terms.contains(QStringLiteral("backup")));
        // Sorted without regard to case.
        QStringList sorted = terms;
        // A plain comparison would put all capitals first, so a term with a capital W would come
        // before "backup". Ignoring case gives the order of a printed index.
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(terms, sorted);
    }

    // Some keywords are written in small letters and "Cash" with a capital, so the rows also try
    // the search without regard to case.
    void keywordSearchFindsPagesByIndexTerm_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("page");
        QTest::newRow("backup") << "backup" << "files.html";
        QTest::newRow("W-5") << "w-5" << "advance-eic.html";
        QTest::newRow("cash") << "Cash" << "cash-check.html";
        QTest::newRow("past payments") << "past payments" << "manual-update.html";
        QTest::newRow("Schedule H") << "schedule h" << "limits.html";
    }
    void keywordSearchFindsPagesByIndexTerm() {
        QFETCH(QString, keyword);
        QFETCH(QString, page);
        desk.SearchContents(keyword);
        HelpViewer* v = desk.Viewer();
        QVERIFY(!v->ListedTerms().isEmpty());
        // The first term listed must begin with the keyword; containing it somewhere is not
        // enough.
        QVERIFY(v->ListedTerms().first().startsWith(keyword, Qt::CaseInsensitive));
        QVERIFY2(v->FoundPages().contains(page), qPrintable(v->FoundPages().join(',')));
        // The same search is made on the guide directly, so the viewer's result and the guide's
        // must both include the page.
        QVERIFY(v->Guide().Search(keyword).contains(page));
    }

    void aKeywordOfNoPageFindsNothing() {
        // No index term matches this word, and without a matching term no pages may be offered
        // either.
        desk.SearchContents(QStringLiteral("zebra"));
        HelpViewer* v = desk.Viewer();
        QVERIFY(v->ListedTerms().isEmpty());
        QVERIFY(v->FoundPages().isEmpty());
    }

    void backAndForwardWalkThePagesSeen() {
        desk.ShowTopic(10);
        HelpViewer* v = desk.Viewer();
        QVERIFY(!v->BackAction()->isEnabled());
        // The same viewer is used again, so the history grows to index, advance-eic, federal. Two
        // steps back reach the start page, where Back must go grey, and one step forward returns
        // to advance-eic.
        desk.ShowTopic(46);
        desk.ShowTopic(30);
        QVERIFY(v->BackAction()->isEnabled());
        QVERIFY(!v->ForwardAction()->isEnabled());
        v->BackAction()->trigger();
        QCOMPARE(v->CurrentPage(), QStringLiteral("advance-eic.html"));
        v->BackAction()->trigger();
        QCOMPARE(v->CurrentPage(), QStringLiteral("index.html"));
        QVERIFY(!v->BackAction()->isEnabled());
        QVERIFY(v->ForwardAction()->isEnabled());
        v->ForwardAction()->trigger();
        QCOMPARE(v->CurrentPage(), QStringLiteral("advance-eic.html"));
    }

    void aLinkOnAPageOpensThePage() {
        desk.ShowTopic(10);
        HelpViewer* v = desk.Viewer();
        auto* browser = v->findChild<QTextBrowser*>();
        // Setting the source on the browser goes past the viewer's own methods, so this shows that
        // the viewer follows the browser's changes of page.
        browser->setSource(QUrl(QStringLiteral("limits.html")));
        QCOMPARE(v->CurrentPage(), QStringLiteral("limits.html"));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("1998")));
    }

    void eachHelpCommandOpensItsPage() {
        QWidget window;
        // The last argument is the topic that belongs to this window; TopicAction() opens it,
        // while GuideAction() opens the start page.
        HelpCommands commands(&window, desk, kTopicManualUpdate);
        QMenu menu;
        commands.AddTo(&menu);
        QStringList items;
        // A separator has an empty text and shows up as the "" in the expected list. The topic
        // action is not in the menu; it is reached by its shortcut.
        for (QAction* a : menu.actions()) items << a->text();
        QCOMPARE(items, (QStringList{"&The Quillary Employer's Guide", "&Contents", "&Search Contents", "",
                                     "&About Quillary"}));

        commands.GuideAction()->trigger();
        HelpViewer* v = desk.Viewer();
        QCOMPARE(v->CurrentPage(), QStringLiteral("index.html"));
        commands.TopicAction()->trigger();
        QCOMPARE(v->CurrentPage(), QStringLiteral("manual-update.html"));
        // HelpContents is the platform's standard help key, F1 on most systems.
        QCOMPARE(commands.TopicAction()->shortcut(), QKeySequence(QKeySequence::HelpContents));
        commands.ContentsAction()->trigger();
        QCOMPARE(v->CurrentPage(), QStringLiteral("contents.html"));
        QVERIFY(!v->SearchPaneShown());
        commands.SearchAction()->trigger();
        QVERIFY(v->SearchPaneShown());
        // The menu command opens the search with an empty keyword box, the case that lists the
        // whole index.
        QCOMPARE(v->findChild<QLineEdit*>(QStringLiteral("helpKeyword"))->text(), QString());
        QCOMPARE(desk.Viewer(), v);
        commands.AboutAction()->trigger();
        // Opened from the menu, the box is a child of the window, which is how it can be found
        // here.
        AboutDialog* box = window.findChild<AboutDialog*>();
        QVERIFY(box && box->isVisible());
        box->close();
    }

    void aboutBoxShowsWithoutHoldingAndClosesOnEscape() {
        AboutDialog* box = desk.ShowAbout();
        QVERIFY(box->isVisible());
        QVERIFY(!box->isModal());
        QCOMPARE(box->windowTitle(), QStringLiteral("About Quillary 98"));
        // While the box is open, a second call must return the same one and not stack another on
        // top.
        QCOMPARE(desk.ShowAbout(), box);  // one box
        QStringList texts;
        for (auto* l : box->findChildren<QLabel*>()) texts << l->text();
        QVERIFY(texts.contains(QStringLiteral("Quillary  98")));
        QVERIFY(texts.contains(QStringLiteral("TM")));
        QVERIFY(texts.contains(QStringLiteral("v. 1.5.18")));
        auto* ok = box->findChild<QPushButton*>(QStringLiteral("okButton"));
        QVERIFY(ok && ok->isDefault());
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        QSignalSpy closed(box, &AboutDialog::closed);
        // A QPointer turns null when its object is deleted, so the end of the box can be seen
        // without touching a dead pointer.
        QPointer<AboutDialog> guard(box);
        box->activateWindow();
        QTest::keyClick(box, Qt::Key_Escape);
        // The signal arrives while the key press is being handled, so it can be counted at once.
        // The deletion comes later, from the event loop, which is why the next check keeps trying
        // for a while.
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(guard.isNull());  // deleted once closed
    }
};

// The viewer, the menu and the About box are widgets, so the main() made here has to create a full
// QApplication.
QTEST_MAIN(HelpTest)
#include "help_test.moc"
