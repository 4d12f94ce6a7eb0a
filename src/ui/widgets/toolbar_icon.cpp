/*
 * Turns a loosely written name into an icon through one table that holds both the theme's name and
 * the bundled file's name. Find() does the matching for ToolbarIcon() and BundledIconPath(), and
 * the drawing is the fallback when the theme has no such icon.
 */
#include "ui/widgets/toolbar_icon.h"

#include <QFile>

// Resources compiled into a static library are registered only when asked for by name.
static void InitQuillaryUiResources() { Q_INIT_RESOURCE(quillary_ui); }

namespace quillary::ui {

namespace {

struct IconEntry {
    const char* key;        // canonical name and bundled file name
    const char* themeName;  // the freedesktop icon theme name
};

constexpr IconEntry kIcons[] = {
    {"open", "document-open"},      {"save", "document-save-as"},   {"new", "document-new"},
    {"cut", "edit-cut"},            {"copy", "edit-copy"},          {"paste", "edit-paste"},
    {"undo", "edit-undo"},          {"print", "document-print"},    {"calculate", "accessories-calculator"},
    {"delete", "edit-delete"},      {"setup", "document-properties"}, {"help", "help-contents"},
    {"exit", "application-exit"},
};

struct Alias {
    const char* alias;
    const char* key;
};

constexpr Alias kAliases[] = {
    {"saveas", "save"}, {"paynow", "calculate"}, {"quit", "exit"},
};

const IconEntry* Find(const QString& name) {
    // "Save As" becomes "saveas", which the alias table turns into "save". An alias must lead to a
    // key in kIcons, or the name counts as unknown.
    QString key = name.toLower();
    key.remove(QLatin1Char(' '));
    for (const Alias& a : kAliases) {
        if (key == QLatin1String(a.alias)) key = QLatin1String(a.key);
    }
    for (const IconEntry& e : kIcons) {
        if (key == QLatin1String(e.key)) return &e;
    }
    return nullptr;
}

}  // namespace

void InitUiResources() {
    // A static local is initialised once, so later calls do not register the resources again.
    static const bool done = [] {
        InitQuillaryUiResources();
        return true;
    }();
    (void)done;
}

QString BundledIconPath(const QString& name) {
    InitUiResources();
    // The program's icon is not in kIcons, so it is tested before Find().
    if (name.compare(QLatin1String("quillary"), Qt::CaseInsensitive) == 0) return QStringLiteral(":/quillary/icons/quillary.svg");
    const IconEntry* e = Find(name);
    return e ? QStringLiteral(":/quillary/icons/%1.svg").arg(QLatin1String(e->key)) : QString();
}

QIcon ToolbarIcon(const QString& name) {
    const IconEntry* e = Find(name);
    if (!e) return {};
    // The canonical key is passed on, so an alias such as "quit" loads exit.svg.
    return QIcon::fromTheme(QLatin1String(e->themeName), QIcon(BundledIconPath(QLatin1String(e->key))));
}

QIcon ProgramIcon() {
    return QIcon::fromTheme(QStringLiteral("quillary"), QIcon(BundledIconPath(QStringLiteral("quillary"))));
}

}  // namespace quillary::ui
