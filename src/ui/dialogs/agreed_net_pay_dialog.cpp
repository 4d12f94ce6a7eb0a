/*
 * Searches for the hourly rate that gives an agreed net pay and offers to post the pay period at
 * that rate. FindRate reads the boxes, runs the search on the session's payroll and keeps the
 * result in result_, from which ShowAnswer fills the grid and the explanation. ForgetAnswer
 * returns to the state without an answer whenever a box is edited or the register changes, so an
 * answer on show belongs to the present inputs. UseRate hands the found rate to the caller's post
 * function and closes the dialog if that accepts it.
 */
#include "ui/dialogs/agreed_net_pay_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/convert.h"
#include "core/format.h"
#include "core/payroll_register.h"
#include "core/product.h"
#include "ui/widgets/busy_cursor.h"
#include "ui/help/help_desk.h"
#include "ui/widgets/numbers_only_key_filter.h"
#include "ui/session/session.h"

namespace quillary::ui {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }
QString Dollars(Money m) { return Text(FormatAgreedAmount(m)); }

// The answer's name for a withholding the register shows under a heading.
QString WithholdingName(const GrossUpLine& line) {
    // Columns with a fixed meaning are named here; the local taxes share a column, so they are
    // told apart by their heading below.
    switch (line.column) {
        case kColSocialSecurity: return QStringLiteral("Social Security");
        case kColMedicare: return QStringLiteral("Medicare");
        case kColFederal: return QStringLiteral("Federal income tax");
        case kColState: return QStringLiteral("State income tax");
        case kColUc: return QStringLiteral("UC contribution");
        case kColEic: return QStringLiteral("Advance EIC payment");
        case kColOther: return QStringLiteral("Other deduction");
        default: break;
    }
    const QString heading = Text(line.heading);  // "Local", "NYC" or "Yonkers"
    // A heading of "Local" gives "Local tax", while "NYC" is spelled out.
    return heading == QStringLiteral("NYC") ? QStringLiteral("New York City tax") : heading + QStringLiteral(" tax");
}

QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Without this Qt guesses the format, and text that looks like markup would be shown as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(text);
    return label;
}

}  // namespace

// The session is used for as long as the dialog is open, so it must outlive it. The hours are
// starting values that the user may change, and post returns true when the pay period was posted.
AgreedNetPayDialog::AgreedNetPayDialog(Session& session, HelpDesk& help, const QString& regularHours, const QString& overtimeHours,
                                       std::function<bool(const AgreedRate&)> post, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      session_(session),
      help_(help),
      post_(std::move(post)) {
    setObjectName(QStringLiteral("AgreedNetPayDialog"));
    setWindowTitle(QStringLiteral(QUILLARY_PRODUCT_NAME ": Agreed Net Pay"));
    setAccessibleName(windowTitle());
    // The register window stays usable while this one is open, which is why changes to the
    // register are watched below.
    setModal(false);

    auto* column = new QVBoxLayout(this);
    // The dialog follows its layout's size hint, growing and shrinking with the answer's rows, and
    // the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto* intro = new QLabel(QStringLiteral("Type the net pay you agreed with your Nanny for this pay period. "
                                            "Quillary finds the lowest hourly rate, in whole cents, that pays at "
                                            "least that much after every withholding of the next entry."),
                             this);
    intro->setWordWrap(true);
    // A wrapped label has no natural width; fixing it at about 40 characters settles its height as
    // well.
    intro->setFixedWidth(intro->fontMetrics().averageCharWidth() * 40);
    intro->setAccessibleName(intro->text());
    // The question on the left, the answer on the right: a wide, low dialog leaves the
    // register window's entry boxes in view.
    auto* sides = new QHBoxLayout;
    auto* question = new QVBoxLayout;
    question->addWidget(intro);

    auto* form = new QFormLayout;
    auto* filter = new NumbersOnlyKeyFilter(session.prompt(), this);
    auto box = [&](const char* name, const QString& label, const QString& text) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        // Works on a copy, because remove() changes the string: "Agreed &net pay:" is announced as
        // "Agreed net pay", while the caption keeps its shortcut.
        edit->setAccessibleName(QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
        edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * 14);
        filter->Watch(edit);
        auto* caption = new QLabel(label, this);
        caption->setBuddy(edit);
        form->addRow(caption, edit);
        // textEdited comes from the user's typing and not from setText(), so filling a box in code
        // does not drop an answer.
        connect(edit, &QLineEdit::textEdited, this, &AgreedNetPayDialog::ForgetAnswer);
        return edit;
    };
    wantedNetEdit_ = box("wantedNetEdit", QStringLiteral("Agreed &net pay:"), {});
    regularHoursEdit_ = box("regularHoursEdit", QStringLiteral("&Regular hours:"), regularHours);
    overtimeHoursEdit_ = box("overtimeHoursEdit", QStringLiteral("&Overtime hours:"), overtimeHours);
    findButton_ = new QPushButton(QStringLiteral("&Find Rate"), this);
    findButton_->setObjectName(QStringLiteral("findButton"));
    findButton_->setAccessibleName(QStringLiteral("Find Rate"));
    // Enter runs the search. The other buttons have autoDefault switched off so that the focus
    // cannot make Enter post a pay period or close the dialog.
    findButton_->setDefault(true);
    question->addLayout(form);
    question->addWidget(findButton_, 0, Qt::AlignRight);
    question->addStretch();
    sides->addLayout(question);

    auto* answer = new QGroupBox(QStringLiteral("Answer"), this);
    answer->setAccessibleName(QStringLiteral("Answer"));
    auto* answerColumn = new QVBoxLayout(answer);
    answerGrid_ = new QGridLayout;
    answerGrid_->setColumnStretch(0, 1);
    answerColumn->addLayout(answerGrid_);
    explanation_ = PlainLabel(QStringLiteral("Type the agreed net pay and choose Find Rate."), answer);
    explanation_->setObjectName(QStringLiteral("explanationLabel"));
    explanation_->setWordWrap(true);
    explanation_->setFixedWidth(intro->fontMetrics().averageCharWidth() * 44);
    answerColumn->addWidget(explanation_);
    sides->addWidget(answer, 0, Qt::AlignTop);
    column->addLayout(sides);

    storeRateCheck_ = new QCheckBox(QStringLiteral("Also make this rate the hourly rate of the &set-up"), this);
    storeRateCheck_->setObjectName(QStringLiteral("storeRateCheck"));
    storeRateCheck_->setAccessibleName(QStringLiteral("Also make this rate the hourly rate of the set-up"));
    column->addWidget(storeRateCheck_);

    auto* buttons = new QHBoxLayout;
    helpButton_ = new QPushButton(QStringLiteral("&Help"), this);
    helpButton_->setAccessibleName(QStringLiteral("Help"));
    helpButton_->setAutoDefault(false);
    useRateButton_ = new QPushButton(QStringLiteral("&Use Rate for This Pay Period"), this);
    useRateButton_->setObjectName(QStringLiteral("useRateButton"));
    useRateButton_->setAccessibleName(QStringLiteral("Use Rate for This Pay Period"));
    useRateButton_->setToolTip(QStringLiteral("Calculates and posts this pay period at the rate, with the date "
                                              "and the payment typed in the register window"));
    useRateButton_->setAutoDefault(false);
    closeButton_ = new QPushButton(QStringLiteral("Close"), this);
    closeButton_->setAccessibleName(QStringLiteral("Close"));
    closeButton_->setAutoDefault(false);
    buttons->addWidget(helpButton_);
    buttons->addStretch();
    buttons->addWidget(useRateButton_);
    buttons->addWidget(closeButton_);
    column->addLayout(buttons);

    connect(findButton_, &QPushButton::clicked, this, &AgreedNetPayDialog::FindRate);
    connect(useRateButton_, &QPushButton::clicked, this, &AgreedNetPayDialog::UseRate);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
    connect(helpButton_, &QPushButton::clicked, this, [this] { help_.ShowTopic(kTopicAgreedNetPay); });
    // A posting or a deletion moves the next entry's year-to-date totals.
    connect(&session_, &Session::registerChanged, this, &AgreedNetPayDialog::ForgetAnswer);
    // Sets the starting state, with the posting controls disabled. It has to follow the creation
    // of the grid, the explanation, the check box and the button, as it uses all four.
    ForgetAnswer();
    wantedNetEdit_->setFocus();
}

// keepInView is in screen coordinates, since it is compared with the screen's free area; a null
// rectangle means there is nothing to keep clear.
void AgreedNetPayDialog::ShowBesideOwner(const QRect& keepInView) {
    show();
    raise();
    activateWindow();
    // Placed once shown: window managers centre a new dialog on its owner whatever
    // position it asked for.
    QTimer::singleShot(0, this, [this, keepInView] {
        QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (!owner || !owner->screen()) return;
        const QRect beside = owner->frameGeometry();
        const QRect room = owner->screen()->availableGeometry();
        const QSize size = frameGeometry().size();
        // Beside the owner, else below (or above) the part of it to keep in view.
        QPoint at(beside.right() + 1, beside.top());
        // QRect::right() is the last pixel inside. An owner at 100 with a width of 800 has right()
        // 899, so the dialog is tried at 900; if it is 500 wide on a screen ending at 1279, it is
        // tried on the left at -400, which fails too and leads to the placing below.
        if (at.x() + size.width() > room.right()) at.setX(beside.left() - size.width());
        if (at.x() < room.left()) {
            // The inner max keeps the upper bound from falling under the lower one when the dialog
            // is wider than the screen; std::clamp is undefined for reversed bounds.
            at.setX(std::clamp(frameGeometry().left(), room.left(), std::max(room.left(), room.right() - size.width())));
            if (keepInView.isNull()) return;
            // Window managers differ in whether the frame or the inside lands at the point
            // asked for: leave a title bar's height to spare.
            at.setY(keepInView.bottom() + 1 + (owner->geometry().top() - beside.top()));
            if (at.y() + size.height() > room.bottom()) at.setY(keepInView.top() - size.height());
            if (at.y() < room.top()) return;  // no room anywhere: where the system put it
        }
        // Applies to all placings: the dialog is moved up if its bottom would leave the screen,
        // and its top edge wins when it is too tall to fit.
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
        move(at);
    });
}

void AgreedNetPayDialog::ForgetAnswer() {
    result_ = GrossUpResult{};
    // takeAt() gives up the layout item but not the widget, which belongs to its parent, so both
    // are deleted. It returns null once the grid is empty, which ends the loop.
    while (QLayoutItem* item = answerGrid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    explanation_->setText(QStringLiteral("Type the agreed net pay and choose Find Rate."));
    explanation_->setAccessibleName(explanation_->text());
    // Disabling keeps the tick, so the user's choice is still there when the next answer enables
    // the box again.
    storeRateCheck_->setEnabled(false);
    useRateButton_->setEnabled(false);
}

void AgreedNetPayDialog::FindRate() {
    // Clears first, so that an early return below cannot leave an older answer ready to be posted.
    ForgetAnswer();
    const std::string typed = wantedNetEdit_->text().toStdString();
    Money wanted;  // nothing typed: the engine asks for the net pay
    if (!TrimBlanks(typed).empty()) {
        const auto net = TryStrictMoney(typed);
        // An amount must be in whole cents: 412.50 passes, while 412.505 changes when rounded and
        // is refused.
        if (!net || RoundToCents(*net) != *net) {
            explanation_->setText(QString::fromLatin1(kAgreedNetAmountMessage));
            explanation_->setAccessibleName(explanation_->text());
            wantedNetEdit_->setFocus();
            return;
        }
        wanted = *net;
    }
    // The hours are kept as searched, for UseRate to post with the rate. Empty overtime counts as
    // "0", but regular hours are passed on as typed.
    foundRegular_ = regularHoursEdit_->text();
    foundOvertime_ = overtimeHoursEdit_->text().trimmed().isEmpty() ? QStringLiteral("0") : overtimeHoursEdit_->text();
    {
        // The inner block ends the busy cursor before the answer is shown.
        BusyCursor busy;
        result_ = FindAgreedNetRate(
            GrossUpInputsFor(session_.payroll(), foundRegular_.toStdString(), foundOvertime_.toStdString(), wanted));
    }
    ShowAnswer();
}

void AgreedNetPayDialog::ShowAnswer() {
    // The search explains a refusal in its own words. The grid stays empty and the posting
    // controls stay disabled, as ForgetAnswer left them.
    if (!result_.found) {
        explanation_->setText(Text(result_.refusal));
        explanation_->setAccessibleName(explanation_->text());
        return;
    }
    const GrossUpResult& r = result_;
    int row = 0;
    // Adds one name and amount as a grid row and moves row on, so the order of the calls is the
    // order on screen.
    auto add = [&](const QString& name, Money amount, bool bold = false) {
        QLabel* label = PlainLabel(name, this);
        QLabel* value = PlainLabel(Dollars(amount), this);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (bold) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
            value->setFont(f);
        }
        answerGrid_->addWidget(label, row, 0);
        answerGrid_->addWidget(value, row, 1);
        ++row;
    };
    add(QStringLiteral("Hourly rate"), r.rate, true);
    add(QStringLiteral("Gross pay"), r.amounts.Gross);
    for (const GrossUpLine& line : GrossUpWithholdings(session_.payroll(), r.amounts)) {
        add(WithholdingName(line), line.amount);
    }
    add(QStringLiteral("Net pay"), r.amounts.NetPay, true);

    QString text;
    // There are three cases: an exact match, an excess that one cent less an hour would turn into
    // a shortfall, and an excess at the lowest rate. With a rate of 12.35 and an excess of 0.12,
    // the second case quotes 12.34 and the net pay at that rate.
    if (RoundToCents(r.excess).IsZero()) {
        text = QStringLiteral("This rate pays exactly the agreed net pay.");
    } else if (r.hasLowerRate) {
        text = QStringLiteral("The net pay is %1 more than agreed: the rate goes in whole cents, and at %2 an hour "
                              "the net pay would be %3, less than agreed.")
                   .arg(Dollars(r.excess), Dollars(r.rate - Money::FromCents(1)), Dollars(r.lowerNet));
    } else {
        text = QStringLiteral("The net pay is %1 more than agreed, at the lowest rate there is.").arg(Dollars(r.excess));
    }
    if (r.eicOverpayment) {
        text += QStringLiteral(" At this rate the advance EIC payment exceeds the federal taxes withheld; the "
                               "answer takes it as reduced to the taxes (the search asks no questions). If you "
                               "choose to pay it in full when Quillary asks, the net pay will be higher.");
    }
    explanation_->setText(text);
    explanation_->setAccessibleName(text);
    // The one place that enables posting, reached after a successful search.
    storeRateCheck_->setEnabled(true);
    useRateButton_->setEnabled(true);
}

QStringList AgreedNetPayDialog::AnswerLines() const {
    QStringList lines;
    // A grid layout does not reduce its row count when items are taken out, so rows left from a
    // longer answer can be empty and are skipped.
    for (int row = 0; row < answerGrid_->rowCount(); ++row) {
        QLayoutItem* name = answerGrid_->itemAtPosition(row, 0);
        QLayoutItem* value = answerGrid_->itemAtPosition(row, 1);
        if (!name || !value) continue;
        // The casts rely on add() in ShowAnswer, which puts a QLabel into both columns. A row
        // reads as its name, a colon and its amount.
        lines << qobject_cast<QLabel*>(name->widget())->text() + QStringLiteral(": ") +
                     qobject_cast<QLabel*>(value->widget())->text();
    }
    return lines;
}

QString AgreedNetPayDialog::Explanation() const { return explanation_->text(); }

void AgreedNetPayDialog::UseRate() {
    if (!result_.found) return;
    // Uses the hours of the search and not the boxes, so the rate is posted with the hours it was
    // found for.
    const AgreedRate chosen{result_.rate, storeRateCheck_->isChecked(), foundRegular_, foundOvertime_};
    // An empty post function is tested first because calling one throws. When posting is refused
    // the dialog stays open, so the user can change something and try again.
    if (post_ && post_(chosen)) close();
}

}  // namespace quillary::ui
