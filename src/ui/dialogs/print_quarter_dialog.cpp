/*
 * Lets the user pick one of four quarters and reports the choice by signal. The constructor places
 * the widgets at fixed twip positions without a layout, and the purpose changes only the wording.
 * OnPrint asks ChosenQuarter for the choice, then either prompts and stays open or closes and
 * emits quarterChosen. The prompt is held by reference and must outlive the window.
 */
#include "ui/dialogs/print_quarter_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/product.h"
#include "core/prompt.h"
#include "ui/widgets/screen_units.h"

namespace quillary::ui {

namespace {

QRect TwipsRect(const QWidget* w, int left, int top, int width, int height) {
    return QRect(Twips(left, w), Twips(top, w), Twips(width, w), Twips(height, w));
}

QFont BoldFont(const QFont& base, double pointSize) {
    QFont f(base);
    f.setPointSizeF(pointSize);
    f.setBold(true);
    return f;
}

struct QuarterOption {
    const char* objectName;
    const char* caption;
    int top;
};
// Entry i is quarter i + 1. The rows are 360 twips apart and 255 high, which leaves a gap of 105.
// "Fourth" uses Alt+O because "First" has Alt+F. Object names are case-sensitive, so a lookup of
// the third needs its capital O.
constexpr QuarterOption kQuarterOptions[4] = {{"optQ1", "&First Quarter", 600},
                                              {"optQ2", "&Second Quarter", 960},
                                              {"OptQ3", "&Third Quarter", 1320},
                                              {"optQ4", "F&ourth Quarter", 1680}};

QString WithoutMnemonic(const char* caption) { return QString::fromLatin1(caption).remove(QLatin1Char('&')); }

}  // namespace

PrintQuarterDialog::PrintQuarterDialog(Prompt& prompt, QWidget* parent, Purpose purpose)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      prompt_(prompt) {
    setObjectName(QStringLiteral("printQuarterDialog"));
    setWindowTitle(QStringLiteral(QUILLARY_PRODUCT_NAME));
    setAccessibleName(QStringLiteral(QUILLARY_PRODUCT_NAME));
    setModal(false);
    setFixedSize(TwipsSize(5205, 2745, this));
    QPalette cyan = palette();
    cyan.setColor(QPalette::Window, Qt::cyan);
    setPalette(cyan);
    setAutoFillBackground(true);

    const bool exporting = purpose == Purpose::Export;
    label_ = new QLabel(exporting ? QStringLiteral("Select the Quarterly Report you wish to export:")
                                  : QStringLiteral("Select the Quarterly Report you wish to print:"),
                        this);
    label_->setObjectName(QStringLiteral("quarterLabel"));
    label_->setFont(BoldFont(font(), 9.75));
    label_->move(Twips(120, this), Twips(120, this));
    // No layout sizes the label, so it is fitted to its text here, after the font is set.
    label_->adjustSize();
    label_->setAccessibleName(label_->text());

    // Radio buttons with the same parent exclude each other, so at most one is checked. None is
    // checked at first, which makes the user choose.
    for (int i = 0; i < 4; ++i) {
        const QuarterOption& o = kQuarterOptions[i];
        auto* b = new QRadioButton(QString::fromLatin1(o.caption), this);
        b->setObjectName(QString::fromLatin1(o.objectName));
        b->setAccessibleName(WithoutMnemonic(o.caption));
        b->setFont(BoldFont(font(), 8.25));
        b->setGeometry(TwipsRect(this, 1680, o.top, 1935, 255));
        b->setAutoFillBackground(false);  // cyan like the window, which shows through
        b->setChecked(false);
        quarters_[i] = b;
    }

    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    cancel_->setGeometry(TwipsRect(this, 2280, 2160, 1215, 450));
    // Keeps Print the default button even while Cancel has the focus.
    cancel_->setAutoDefault(false);
    const QString button = exporting                      ? QStringLiteral("&Export")
                           : purpose == Purpose::Preview ? QStringLiteral("Pre&view")
                                                         : QStringLiteral("&Print");
    print_ = new QPushButton(button, this);
    print_->setObjectName(QStringLiteral("cmdPrint"));
    print_->setAccessibleName(QString(button).remove(QLatin1Char('&')));
    print_->setGeometry(TwipsRect(this, 3720, 2160, 1215, 450));
    print_->setDefault(true);

    connect(print_, &QPushButton::clicked, this, &PrintQuarterDialog::OnPrint);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
}

int PrintQuarterDialog::ChosenQuarter() const {
    for (int q = 1; q <= 4; ++q) {
        if (quarters_[q - 1]->isChecked()) return q;
    }
    return 0;
}

// Centred before it is shown, so it does not jump. As the window is not modal, it may already be
// open behind others; raise() and activateWindow() then bring it forward.
void PrintQuarterDialog::ShowCentred() {
    CenterWindowOnScreen(this);
    show();
    raise();
    activateWindow();
}

void PrintQuarterDialog::OnPrint() {
    const int quarter = ChosenQuarter();
    // Returning before close() leaves the window open for another try.
    if (quarter == 0) {
        MessageRequest request;
        request.text = kSelectQuarterMessage;
        prompt_.Show(request);
        return;
    }
    // Closed first, because directly connected slots run inside the emit and the window would
    // otherwise stay up while the report is made. Closing does not clear the radio buttons, so the
    // same window shown again keeps its last choice.
    close();
    emit quarterChosen(quarter);
}

}  // namespace quillary::ui
