// Edit > History...: the journal's changes listed with their dates and amounts, what a
// set-up change replaced, and a deleted payment brought back from the window.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "core/data_files.h"
#include "payroll/journal_history.h"
#include "payroll/payroll.h"
#include "ui/dialogs/history_dialog.h"

using namespace quillary;
using quillary::ui::HistoryDialog;

namespace {

// Answers every question as told and records what was shown.
class AnsweringPrompt : public Prompt {
public:
    // Returned for every request except an Ok-only one; a test may change it between clicks, as
    // the bring-back test does.
    Answer answer = Answer::Yes;
    // Message texts in the order shown, so index 0 is the first question of the test.
    std::vector<std::string> shown;
    Answer Show(const MessageRequest& r) override {
        shown.push_back(r.text);
        return r.buttons == Buttons::Ok ? Answer::Ok : answer;
    }
    std::optional<bool> AskEicOverpayment() override { return std::nullopt; }
};

// Consents to everything, so the payments, the deletion and the save in init() go through
// unattended.
class NoQuestions : public Prompt {
public:
    Answer Show(const MessageRequest& r) override { return r.buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes; }
    std::optional<bool> AskEicOverpayment() override { return std::nullopt; }
};

}  // namespace

// Qt Test runs init() before and cleanup() after each test slot, so every test starts from the
// same household: two payments posted, the earlier one deleted, then the hourly rate raised.
class HistoryDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(dir.isValid());
        file = dir.filePath(QStringLiteral("household.qdf")).toStdString();
        QFile::remove(dir.filePath(QStringLiteral("household.qjl")));  // each test's journal starts afresh
        SetupRecord s;
        s.Particulars[kEmployeeName] = "Rosa Delgado";
        s.StateName = "Texas";
        s.PaysWeekly = true;
        s.FederalSingle = true;
        s.HourlyRate = Money::FromDollars(10);
        SaveDataFiles(file, s, PayrollRegister{});
        payroll = std::make_unique<Payroll>();
        payroll->LoadDataFiles(file);
        NoQuestions yes;
        for (const char* day : {"01/02/98", "01/09/98"}) {
            PaymentEntry e;
            e.payPeriod = day;
            // 40 hours at the 10 dollar rate give the gross of 400.00 that the tests look for.
            e.regularHours = "40";
            e.checkNumber = "300";
            QCOMPARE(payroll->CalculateWithholding(e, yes).status, Status::Done);
        }
        // Row 1 is the payment of 01/02/98, as the journal's deletion entry confirms; the one of
        // 01/09/98 stays.
        QVERIFY(payroll->DeleteSelectedRows({1}, yes));
        // Starts from the current record so that the rate is the only field that differs.
        SetupRecord changed = payroll->Setup();
        changed.HourlyRate = Money::FromDollars(12);
        payroll->ApplySetupRecord(changed);
        QVERIFY(payroll->SaveDataFilesReporting(yes));
    }
    // Releases the Payroll before the next init() writes the same data file again.
    void cleanup() { payroll.reset(); }

    void listsEveryChangeWithItsAmounts() {
        AnsweringPrompt prompt;
        // The callback carries out a restore; this test never presses the button, so a plain
        // refusal will do.
        HistoryDialog dialog(file, prompt, [](const History&, int, int) { return false; });
        dialog.show();
        QTreeWidget* list = dialog.ChangeList();
        QCOMPARE(list->topLevelItemCount(), 5);
        QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("Payment of 01/02/1998 posted"));
        // Only the gross and the check number are pinned down; the net depends on the withholding
        // calculated.
        QVERIFY(list->topLevelItem(1)->text(3).startsWith(QStringLiteral("gross 400.00, net ")));
        QVERIFY(list->topLevelItem(1)->text(3).endsWith(QStringLiteral(", check 300")));
        QCOMPARE(list->topLevelItem(3)->text(2), QStringLiteral("Payment of 01/02/1998 deleted"));
        QVERIFY(list->topLevelItem(0)->text(0).startsWith(QStringLiteral("1998-06-15 ")));  // today's date
        // The newest change is chosen: the set-up change, with what was before.
        QCOMPARE(list->currentItem(), list->topLevelItem(4));
        QVERIFY(dialog.DetailsBox()->toPlainText().contains(QStringLiteral("HourlyRate: \"10.0000\" -> \"12.0000\"")));
        // A set-up change cannot be brought back from here; the button is enabled for the deletion
        // in row 3.
        QVERIFY(!dialog.BringBackButton()->isEnabled());
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            if (qobject_cast<QPushButton*>(w) || qobject_cast<QTreeWidget*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            }
        }
    }

    void bringsADeletedPaymentBackAfterAsking() {
        AnsweringPrompt prompt;
        // Counts calls of the restore callback, which shows whether the dialog went ahead after
        // its question.
        int restored = 0;
        HistoryDialog dialog(file, prompt, [&](const History& h, int seq, int index) {
            ++restored;
            return RestoreDeletedPayment(*payroll, h, seq, index, prompt).Done();
        });
        dialog.show();
        QTreeWidget* list = dialog.ChangeList();
        list->setCurrentItem(list->topLevelItem(3));
        QVERIFY(dialog.BringBackButton()->isEnabled());
        QVERIFY(dialog.DetailsBox()->toPlainText().contains(QStringLiteral("Gross: 400.00\n")));

        // Declining must stop before the callback: the register keeps its single payment, two
        // posted less one deleted.
        prompt.answer = Answer::No;
        QTest::mouseClick(dialog.BringBackButton(), Qt::LeftButton);
        QCOMPARE(restored, 0);
        QCOMPARE(payroll->EntryCount(), 1);

        prompt.answer = Answer::Yes;
        QTest::mouseClick(dialog.BringBackButton(), Qt::LeftButton);
        QCOMPARE(restored, 1);
        QCOMPARE(payroll->EntryCount(), 2);
        // Index 0 holds the question that was declined, index 1 the one just accepted.
        QVERIFY(QString::fromStdString(prompt.shown.at(1))
                    .startsWith(QStringLiteral("Bring back the payment of 01/02/1998?")));
        QCOMPARE(list->topLevelItemCount(), 6);  // read again: the payment brought back is listed
        QCOMPARE(list->topLevelItem(5)->text(2), QStringLiteral("Deleted payment of 01/02/1998 brought back"));
    }

    // The file is written directly from an empty record, with no change made through a Payroll, so
    // the list is empty and the message appears instead.
    void aFileWithoutAJournalSaysItsJournalStartsWithTheNextChange() {
        const std::string other = dir.filePath(QStringLiteral("other.qdf")).toStdString();
        SaveDataFiles(other, SetupRecord{}, PayrollRegister{});
        AnsweringPrompt prompt;
        HistoryDialog dialog(other, prompt, [](const History&, int, int) { return false; });
        dialog.show();
        QCOMPARE(dialog.ChangeList()->topLevelItemCount(), 0);
        QLabel* problem = dialog.findChild<QLabel*>(QStringLiteral("journalProblemLabel"));
        // A failed QVERIFY returns from the test, so the null check also protects the next line.
        QVERIFY(problem && problem->isVisible());
        QCOMPARE(problem->text(), QString::fromLatin1(ui::kNoHistoryMessage));
    }

private:
    // One folder serves all the tests of a run, so files left by one test are still there for the
    // next.
    QTemporaryDir dir;
    std::string file;
    // The bring-back test restores into this same object, then counts its entries.
    std::unique_ptr<Payroll> payroll;
};

QTEST_MAIN(HistoryDialogTest)
#include "history_dialog_test.moc"
