#pragma once
// The employer's guide: a folder of HTML pages with topics.txt naming them in the order
// of the contents and giving the context numbers the program opens them by; each page
// lists its index terms in <meta name="keywords">.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace quillary::ui {

inline constexpr int kGuideStartTopic = 10;

struct HelpPage {
    QString file;   // relative to the guide's folder
    QString title;
    int context = -1;  // -1 when no context number opens it
    QStringList keywords;
};

// The guide's folder: $QUILLARY_SOURCE_DIR/help when that is set (tests), else
// share/quillary/help beside the installed program, else help/ beside the program or in
// a folder above it (a build tree inside the source tree). Empty when none is found.
QString FindHelpFolder();

class HelpGuide {
public:
    // Reads topics.txt and each page's keywords; an unreadable folder gives no pages.
    explicit HelpGuide(const QString& folder);

    const QString& Folder() const { return folder_; }
    const QList<HelpPage>& Pages() const { return pages_; }
    // The page a context number opens; the start page for a number the guide lacks.
    QString FileForContext(int context) const;
    QString ContentsFile() const { return QStringLiteral("contents.html"); }
    QString TitleOf(const QString& file) const;
    // Every index term with the pages that list it, sorted without regard to case.
    struct IndexEntry {
        QString term;
        QStringList files;
    };
    QList<IndexEntry> Index() const;
    // The pages with an index term containing the keyword (without regard to case), in
    // contents order; every page for an empty keyword.
    QStringList Search(const QString& keyword) const;

private:
    QString folder_;
    QList<HelpPage> pages_;
};

}  // namespace quillary::ui
