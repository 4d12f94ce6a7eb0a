/*
 * Finds the guide's folder, loads its list of topics and answers lookups by context number, file
 * and index term. The constructor reads topics.txt and, for the pages it names, the keywords in
 * their HTML; later lookups use that list in memory and read no files. File names stay relative to
 * the folder until GuidePageUrl joins the two.
 */
#include "ui/help/help_guide.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QUrl>

// Outside the namespace: the resource's initializer is a global function.
static void InitGuideResources() { Q_INIT_RESOURCE(quillary_help); }

namespace quillary::ui {

namespace {

bool HoldsGuide(const QString& folder) { return QFileInfo::exists(folder + QStringLiteral("/topics.txt")); }

QStringList ReadKeywords(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    const QString html = QString::fromUtf8(f.readAll());
    static const QRegularExpression meta(
        QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = meta.match(html);
    if (!m.hasMatch()) return {};
    QStringList words;
    for (const QString& w : m.captured(1).split(QLatin1Char(','))) {
        const QString t = w.trimmed();
        if (!t.isEmpty()) words << t;
    }
    return words;
}

}  // namespace

QString FindHelpFolder() {
    const QString source = qEnvironmentVariable("QUILLARY_SOURCE_DIR");
    if (!source.isEmpty() && HoldsGuide(source + QStringLiteral("/help"))) {
        return QDir::cleanPath(source + QStringLiteral("/help"));
    }
    // A resource linked in from a static library is not found until it is initialised, so this
    // comes before the check below.
    InitGuideResources();
    return HoldsGuide(kCompiledGuideFolder) ? kCompiledGuideFolder : QString();
}

QUrl GuidePageUrl(const QString& folder, const QString& file) {
    const QString path = folder + QLatin1Char('/') + file;
    // Qt opens a ":/" path as a file, but an address needs the qrc scheme:
    // :/quillary/help/contents.html becomes qrc:/quillary/help/contents.html.
    if (path.startsWith(QStringLiteral(":/"))) return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

HelpGuide::HelpGuide(const QString& folder) : folder_(folder) {
    QFile f(folder + QStringLiteral("/topics.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() < 3) continue;
        HelpPage page;
        bool ok = false;
        const int context = parts[0].trimmed().toInt(&ok);
        // A first field that is not a number keeps the page in the list, but without a context
        // number.
        page.context = ok ? context : -1;
        page.file = parts[1].trimmed();
        page.title = parts[2].trimmed();
        page.keywords = ReadKeywords(folder + QLatin1Char('/') + page.file);
        pages_ << page;
    }
}

QString HelpGuide::FileForContext(int context) const {
    QString start;
    for (const auto& p : pages_) {
        if (p.context == context) return p.file;
        // Remembered in passing as the fallback, returned only when no page matches; it stays
        // empty if the guide has no start topic either.
        if (p.context == kGuideStartTopic) start = p.file;
    }
    return start;
}

QString HelpGuide::TitleOf(const QString& file) const {
    for (const auto& p : pages_) {
        if (p.file == file) return p.title;
    }
    return {};
}

QList<HelpGuide::IndexEntry> HelpGuide::Index() const {
    // Keyed by the lower-case term, so that the map's order is the order without case.
    QMap<QString, IndexEntry> byLower;
    for (const auto& p : pages_) {
        for (const QString& k : p.keywords) {
            IndexEntry& e = byLower[k.toLower()];
            // The first spelling met is the one shown: Wages on one page and wages on a later one
            // give a single entry, Wages, with both files.
            if (e.term.isEmpty()) e.term = k;
            if (!e.files.contains(p.file)) e.files << p.file;
        }
    }
    return byLower.values();
}

QStringList HelpGuide::Search(const QString& keyword) const {
    const QString k = keyword.trimmed();
    QStringList found;
    for (const auto& p : pages_) {
        if (k.isEmpty()) {
            found << p.file;
            continue;
        }
        for (const QString& term : p.keywords) {
            if (term.contains(k, Qt::CaseInsensitive)) {
                found << p.file;
                // One matching term is enough; going on could list the page twice.
                break;
            }
        }
    }
    return found;
}

}  // namespace quillary::ui
