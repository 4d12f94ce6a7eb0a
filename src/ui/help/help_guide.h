#pragma once
// The employer's guide: a folder of HTML pages with topics.txt naming them in the order
// of the contents and giving the context numbers the program opens them by; each page
// lists its index terms in <meta name="keywords">.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace quillary::ui {

// The context numbers of the guide's topics (help/topics.txt gives their pages).
inline constexpr int kGuideStartTopic = 10;        // "&The Quillary Employer's Guide"; the wizard's first step
inline constexpr int kTopicGettingStarted = 20;
inline constexpr int kTopicFederalAgreement = 30;  // wizard step 7
inline constexpr int kTopicAllowances = 36;        // wizard step 11
inline constexpr int kTopicParticulars = 43;       // wizard steps 3 and 17
inline constexpr int kTopicAdvanceEic = 46;        // wizard steps 9 and 10
inline constexpr int kTopicSetupWindow = 50;
inline constexpr int kTopicStateOptions = 51;
inline constexpr int kTopicPayPeriod = 60;
inline constexpr int kTopicCashOrCheck = 61;
inline constexpr int kTopicRegisters = 62;
inline constexpr int kTopicDeleting = 63;
inline constexpr int kTopicManualUpdate = 64;
inline constexpr int kTopicPrinting = 70;
inline constexpr int kTopicFiles = 80;
inline constexpr int kTopicLimits = 90;

struct HelpPage {
    QString file;   // relative to the guide's folder
    QString title;
    int context = -1;  // -1 when no context number opens it
    QStringList keywords;
};

// The guide compiled into the program (cmake/Guide.cmake).
inline const QString kCompiledGuideFolder = QStringLiteral(":/quillary/help");

// The guide's folder: $QUILLARY_SOURCE_DIR/help when that is set (tests, and a writer
// checking pages without building), else the guide compiled into the program; empty when
// neither holds topics.txt.
QString FindHelpFolder();
// The address of a page of the guide in folder (a file, or a compiled-in resource).
QUrl GuidePageUrl(const QString& folder, const QString& file);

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
