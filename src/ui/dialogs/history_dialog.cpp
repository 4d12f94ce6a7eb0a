/*
 * Lists the changes kept in a data file's journal and can post a deleted payment again. Reload()
 * reads the journal into history_ and builds the rows from it; each row carries its record's seq
 * and a payment index, by which ShowSelected() and BringBack() find their way back to the record.
 * BringBack() asks first, passes the work to the restore_ callback and then reloads. ShowHistory()
 * opens the window and ties that callback to the session.
 */
#include "ui/dialogs/history_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/error.h"
#include "core/error_report.h"
#include "core/product.h"
#include "core/prompt.h"
#include "payroll/journal_recorder.h"
#include "ui/session/session.h"
#include "ui/widgets/screen_units.h"

namespace quillary::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Each listed row: the record and, for a deletion, which of its payments.
constexpr int kSeqRole = Qt::UserRole;
// Counts from 0 in the order of the record's "deleted" array; rows for other changes hold 0.
constexpr int kIndexRole = Qt::UserRole + 1;

// Gives one "label: value" line per field, in the order of the table. A field that is missing or
// not a string is passed over, so records with fewer fields give fewer lines.
QString PaymentLines(const nlohmann::json& entry) {
    static constexpr std::pair<const char*, const char*> kFields[] = {
        {"date", "Pay period"},       {"checkDate", "Check date"},   {"checkNumber", "Check number"},
        {"kind", "Paid by"},          {"gross", "Gross"},            {"socialSecurity", "Social Security"},
        {"medicare", "Medicare"},     {"federal", "Federal"},        {"state", "State"},
        {"local", "Local"},           {"local1", "Second local"},    {"uc", "UC"},
        {"eic", "EIC"},               {"other", "Other"},            {"net", "Net pay"},
        {"regularHours", "Regular hours"}, {"overtimeHours", "Overtime hours"},
    };
    QString text;
    for (const auto& [key, label] : kFields) {
        if (!entry.contains(key) || !entry[key].is_string()) continue;
        // Exact amounts shown to the cent unless they hold more; the check number whole.
        QString value = Q(entry[key].get<std::string>());
        // Check number "1234.0000" becomes "1234"; it is tested first, since the second rule would
        // leave "1234.00". An amount of "512.5000" becomes "512.50", while "512.5025" keeps all
        // its digits, and "100" is left alone because it has no point.
        if (value.endsWith(QStringLiteral(".0000")) && std::string_view(key) == "checkNumber") value.chop(5);
        else if (value.endsWith(QStringLiteral("00")) && value.contains(QLatin1Char('.'))) value.chop(2);
        text += QString::fromLatin1(label) + QStringLiteral(": ") + value + QLatin1Char('\n');
    }
    return text;
}

}  // namespace

HistoryDialog::HistoryDialog(std::filesystem::path dataFile, Prompt& prompt, Restore restore, QWidget* parent)
    : QDialog(parent), dataFile_(std::move(dataFile)), prompt_(prompt), restore_(std::move(restore)) {
    setObjectName(QStringLiteral("historyDialog"));
    setWindowTitle(QString::fromLatin1(kHistoryTitle));
    setAccessibleName(windowTitle());
    resize(TwipsSize(10800, 6600, this));

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("journalProblemLabel"));
    problem_->setWordWrap(true);
    problem_->setTextFormat(Qt::PlainText);

    auto* listLabel = new QLabel(QStringLiteral("&Changes:"), this);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("changeList"));
    list_->setAccessibleName(QStringLiteral("Changes"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("By"), QStringLiteral("Change"),
                            QStringLiteral("Amounts")});
    list_->header()->setStretchLastSection(true);
    listLabel->setBuddy(list_);

    auto* detailsLabel = new QLabel(QStringLiteral("&Details:"), this);
    details_ = new QPlainTextEdit(this);
    details_->setObjectName(QStringLiteral("detailsBox"));
    details_->setAccessibleName(QStringLiteral("Details"));
    details_->setReadOnly(true);
    details_->setMaximumHeight(Twips(2000, this));
    detailsLabel->setBuddy(details_);

    bringBack_ = new QPushButton(QStringLiteral("&Bring Back Payment"), this);
    bringBack_->setObjectName(QStringLiteral("bringBackButton"));
    bringBack_->setAccessibleName(QStringLiteral("Bring Back Payment"));
    // Close keeps the auto-default setting that buttons in a dialog start with, so Enter closes
    // the window rather than starting to bring back a payment.
    bringBack_->setAutoDefault(false);
    close_ = new QPushButton(QStringLiteral("Cl&ose"), this);
    close_->setObjectName(QStringLiteral("closeButton"));
    close_->setAccessibleName(QStringLiteral("Close"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bringBack_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(problem_);
    layout->addWidget(listLabel);
    layout->addWidget(list_, 1);
    layout->addWidget(detailsLabel);
    layout->addWidget(details_);
    layout->addLayout(buttons);

    connect(list_, &QTreeWidget::currentItemChanged, this, &HistoryDialog::ShowSelected);
    connect(bringBack_, &QPushButton::clicked, this, &HistoryDialog::BringBack);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last because it fills the widgets made above and, through ShowSelected(), sets the
    // button and the details box.
    Reload();
}

void HistoryDialog::Reload() {
    // An empty path is not read at all; it gives an empty history and so the message that there is
    // none.
    history_ = dataFile_.empty() ? History{} : ReadHistory(dataFile_);
    list_->clear();
    for (const auto& item : history_.items) {
        // A deletion of several payments lists each, so that each can be brought back.
        const int rows = item.deletedPayments > 1 ? item.deletedPayments : 1;
        // A record with three deleted payments gives three rows with the same seq and the indexes
        // 0, 1 and 2. A record with one or none gives a single row worded by the record itself.
        for (int i = 0; i < rows; ++i) {
            QString what = Q(item.what);
            QString amounts = Q(item.amounts);
            if (item.deletedPayments > 1) {
                // The index is not checked here, so deletedPayments must not exceed the length of
                // the "deleted" array. A date or amount missing from the entry shows as empty
                // text.
                const auto& d = item.record["deleted"][static_cast<std::size_t>(i)];
                what = QStringLiteral("Payment of %1 deleted").arg(Q(d.value("date", std::string())));
                amounts = QStringLiteral("gross %1, net %2")
                              .arg(Q(d.value("gross", std::string())), Q(d.value("net", std::string())));
            }
            auto* row = new QTreeWidgetItem(list_, {Q(item.time), Q(item.program), what, amounts});
            row->setData(0, kSeqRole, item.seq);
            row->setData(0, kIndexRole, i);
            // A change that was not taken stays in the list, greyed in all four columns.
            if (!item.taken) {
                for (int c = 0; c < 4; ++c) row->setForeground(c, palette().brush(QPalette::Disabled, QPalette::Text));
            }
        }
    }
    // The fourth column is left out because the header stretches it over the remaining width.
    for (int c = 0; c < 3; ++c) list_->resizeColumnToContents(c);
    QString problem;
    // A problem with the journal goes before the "no history" message, so an empty list caused by
    // a problem is explained by the problem. With neither, the label is hidden.
    if (!history_.problem.empty()) {
        problem = QString::fromLatin1(kJournalNoticeStart) + Q(JournalFilePath(dataFile_).filename().string()) +
                  QLatin1Char(' ') + Q(history_.problem) + QString::fromLatin1(kJournalNoticeEnd);
    } else if (history_.items.empty()) {
        problem = QString::fromLatin1(kNoHistoryMessage);
    }
    problem_->setText(problem);
    problem_->setAccessibleName(problem);
    problem_->setVisible(!problem.isEmpty());
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(list_->topLevelItemCount() - 1));
    // Called directly as well as through the selection signal, because an empty list selects
    // nothing and would otherwise leave old details and the button's old state.
    ShowSelected();
}

void HistoryDialog::ShowSelected() {
    const QTreeWidgetItem* row = list_->currentItem();
    const HistoryItem* item = nullptr;
    if (row) {
        // Rows are matched by seq, not by position, since a deletion of several payments takes
        // several rows and shifts those after it. The pointer found leads into history_ and holds
        // only until the next Reload().
        for (const auto& i : history_.items) {
            if (i.seq == row->data(0, kSeqRole).toInt()) item = &i;
        }
    }
    // Needs a deletion that was really taken; a posting, a set-up change or an unfinished save has
    // no payment to bring back.
    bringBack_->setEnabled(item && item->taken && item->deletedPayments > 0);
    if (!item) {
        details_->clear();
        return;
    }
    QString text;
    if (!item->taken) text += QStringLiteral("This change was not taken: the save did not finish.\n");
    if (item->deletedPayments > 0) {
        const int index = row->data(0, kIndexRole).toInt();
        text += QStringLiteral("The deleted payment:\n") +
                PaymentLines(item->record["deleted"][static_cast<std::size_t>(index)]);
    } else if (item->record.contains("posted")) {
        text += QStringLiteral("The payment:\n") + PaymentLines(item->record["posted"]);
    }
    // Set-up changes are added whatever the record holds, so one record can show both a payment
    // and its changes. With no such lines the heading is left out too.
    const auto lines = SetupChangeLines(item->record);
    if (!lines.empty()) {
        text += QStringLiteral("What was before -> what it became:\n");
        for (const auto& l : lines) text += Q(l) + QLatin1Char('\n');
    }
    details_->setPlainText(text);
}

void HistoryDialog::BringBack() {
    const QTreeWidgetItem* row = list_->currentItem();
    // Relies on the enabled state set by ShowSelected(), which keeps the rule for what can be
    // brought back in one place.
    if (!row || !bringBack_->isEnabled()) return;
    const int seq = row->data(0, kSeqRole).toInt();
    const int index = row->data(0, kIndexRole).toInt();
    std::string date;
    try {
        // Gets the date for the question and also finds out, before anything is asked, whether the
        // entry can be rebuilt from the record.
        date = DeletedPaymentEntry(history_, seq, index).date;
    } catch (const QuillaryError&) {
        return;  // the list is older than the journal: nothing to bring back from this row
    }
    const std::string question = "Bring back the payment of " + date +
                                 "?  It is posted again with its own amounts as a manual entry, and the "
                                 "totals after it are recomputed.";
    if (prompt_.Show({question, kProgramTitle, Buttons::YesNo, Icon::Question, true}) != Answer::Yes) return;
    // restore_ works on history_ by reference, so Reload(), which replaces it, has to wait until
    // the call is over. The list is read again whatever the callback returns and so shows what the
    // journal now holds.
    restore_(history_, seq, index);
    Reload();
}

// Opens the window without blocking the caller. The data file's path is copied when the window
// opens, but the session and its prompt are held by reference and must outlive the window.
void ShowHistory(Session& session, QWidget* parent) {
    auto* dialog = new HistoryDialog(
        session.payroll().DataFilePath(), session.prompt(),
        [&session](const History& history, int seq, int index) {
            return session.RestoreDeletedPayment(history, seq, index).Made();
        },
        parent);
    // The dialog is made with new and no pointer to it is kept, so it deletes itself on closing,
    // which includes the accept() behind the Close button.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace quillary::ui
