/*
 * Builds a fixed warning window from centred labels, two rules and one button, and keeps no state
 * beyond the widgets. The constructor does all the work and takes the year as given: the test of
 * the year is IsOutOfDate, which the caller makes first.
 */
#include "ui/dialogs/out_of_date_warning.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/product.h"
#include "settings/startup_settings.h"
#include "ui/widgets/normal_pointer.h"
#include "ui/widgets/screen_units.h"

namespace quillary::ui {

namespace {

// The pieces are joined without a separator, so each one but the last ends with its own space. The
// text is read as Latin-1, so characters outside that set would come out wrong.
constexpr const char* kWarningText =
    "Your version of Quillary is no longer current.  Federal and State Tax laws may have changed.  "
    "Calculations made by Quillary may be in error.  Don't risk potential penalties, contact Corvane "
    "Software Corporation to obtain the current version of Quillary.";

// An empty colour sets no style sheet, and the label keeps the text colour of its palette. The
// text doubles as the accessible name.
QLabel* CentredLabel(const QString& text, const QFont& font, const QString& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAccessibleName(text);
    if (!colour.isEmpty()) label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    return label;
}

QFrame* Rule(QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setAccessibleName(QStringLiteral("Rule"));
    return rule;
}

// The size must be above zero, as Qt rejects other point sizes; callers check a size they take
// from another font.
QFont Font(const QString& family, int points, bool bold) {
    QFont f(family);
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

}  // namespace

// Nothing here compares the year: passing 1998 would show "It Is 1998!".
OutOfDateWarning::OutOfDateWarning(int currentYear, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral(QUILLARY_PRODUCT_NAME));
    setAccessibleName(QStringLiteral(QUILLARY_PRODUCT_NAME));
    KeepNormalPointer(this);
    setFixedSize(TwipsSize(6375, 5640, this));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 255, 255));
    setPalette(p);

    const QFont base = font();
    const QFont times18 = Font(QStringLiteral("Times New Roman"), 18, true);
    QFont bold = base;
    bold.setBold(true);
    QFont red18 = base;
    red18.setPointSize(18);
    red18.setBold(true);

    auto* heading = CentredLabel(QStringLiteral(QUILLARY_PRODUCT_NAME), times18, {}, this);
    yearLabel = CentredLabel(QStringLiteral("It Is %1!").arg(currentYear), red18, QStringLiteral("#ff0000"), this);
    warningLabel = CentredLabel(QLatin1String(kWarningText), bold, QStringLiteral("#ff0000"), this);
    // pointSize() is -1 when the base font was set in pixels, and the label then falls back to 9
    // points.
    versionLabel = CentredLabel(QStringLiteral("v. %1").arg(QLatin1String(kProgramVersion)),
                              Font(QStringLiteral("Times New Roman"), base.pointSize() > 0 ? base.pointSize() : 9, true),
                              {}, this);
    okButton = new QPushButton(QStringLiteral("&OK"), this);
    okButton->setAccessibleName(QStringLiteral("OK"));
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    // OK ends with Accepted, while Escape and the title bar's close button end with Rejected; both
    // just close the window.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Twips(360, this), Twips(240, this), Twips(360, this), Twips(300, this));
    layout->addWidget(heading);
    layout->addWidget(Rule(this));
    // The three stretches have equal weight, so the spare height is split evenly above the year,
    // between year and warning, and below the warning.
    layout->addStretch(1);
    layout->addWidget(yearLabel);
    layout->addStretch(1);
    layout->addWidget(warningLabel);
    layout->addStretch(1);
    layout->addWidget(Rule(this));
    layout->addWidget(versionLabel);
    layout->addSpacing(Twips(120, this));
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    // A minimum, not a fixed width, so a larger font can still widen the button.
    okButton->setMinimumWidth(Twips(1215, this));
    CenterWindowOnScreen(this);
}

}  // namespace quillary::ui
