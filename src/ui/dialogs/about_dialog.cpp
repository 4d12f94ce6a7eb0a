/*
 * Builds a small fixed-size box from centred lines of text and an OK button, then centres it on
 * the screen. The constructor does all the layout, and the box does not block other windows. Every
 * way of closing ends in done(), which sends the closed() signal that other windows can act on.
 */
#include "ui/dialogs/about_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/product.h"
#include "settings/startup_settings.h"
#include "ui/widgets/screen_units.h"

namespace quillary::ui {

namespace {

// The label has no parent yet, so the caller must put it into a layout. The object name must be
// plain Latin-1 text.
QLabel* Text(const QString& text, const QString& family, qreal points, bool bold, bool italic, const char* name) {
    auto* l = new QLabel(text);
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    l->setFont(f);
    l->setObjectName(QString::fromLatin1(name));
    l->setAccessibleName(text);
    l->setAlignment(Qt::AlignHCenter);
    return l;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    // The literals are joined by the preprocessor's output, so QUILLARY_PRODUCT_NAME has to be a
    // string literal.
    setWindowTitle(QStringLiteral("About " QUILLARY_PRODUCT_NAME));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setAutoFillBackground(true);
    // Starts from the present palette so that the other colour roles keep their values.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::cyan);
    setPalette(pal);

    // The box's lettering of the name, set wide: its own text, not the captions' name.
    auto* name = Text(QStringLiteral("Quillary  98"), QStringLiteral("Times New Roman"), 18, true, false, "lblName");
    auto* tm = Text(QStringLiteral("TM"), QStringLiteral("Times New Roman"), 7, false, false, "lblTM");
    // Replaces the accessible name "TM" set by Text(), which a screen reader would spell out.
    tm->setAccessibleName(QStringLiteral("Trade mark"));
    tm->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* nameRow = new QHBoxLayout;
    // Equal stretches at both ends keep the name and its mark together in the middle.
    nameRow->addStretch();
    nameRow->addWidget(name);
    nameRow->addWidget(tm, 0, Qt::AlignTop);
    nameRow->addStretch();
    nameRow->setSpacing(1);

    auto* slogan = Text(QString::fromLatin1(kAboutSlogan), QStringLiteral("Times New Roman"), 9.75, true, true,
                        "lblSlogan");
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setAccessibleName(QStringLiteral("Rule"));
    auto* version = Text(QStringLiteral("v. ") + QString::fromLatin1(kProgramVersion), QStringLiteral("Arial"), 8.25,
                         false, false, "lblVersion");
    auto* maker = Text(QString::fromLatin1(kAboutMaker), QStringLiteral("Arial"), 8.25, false, false, "lblMaker");
    maker->setWordWrap(true);

    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setAccessibleName(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok);
    buttonRow->addStretch();

    // Being the dialog's own layout, this one makes the dialog the parent of the widgets added to
    // it and to its rows, and so their owner.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(slogan);
    layout->addWidget(rule);
    layout->addWidget(version);
    layout->addWidget(maker);
    layout->addStretch();
    layout->addLayout(buttonRow);

    setFixedSize(TwipsSize(6540, 3105, this));
    CenterWindowOnScreen(this);
}

// OK arrives here through accept(), and Esc or the title bar's close button through reject(). The
// signal goes out after the base call, when the box is already hidden, so a listener that redraws
// does not find it in the way.
void AboutDialog::done(int r) {
    QDialog::done(r);
    emit closed();
}

}  // namespace quillary::ui
