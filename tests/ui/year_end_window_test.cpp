// The year-end summary window over a register posted through the engine: what it shows,
// its models, Export as PDF and Print (to a PDF printer), and the failures it reports.
#include <QAbstractItemModelTester>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "core/prompt.h"
#include "payroll/payroll.h"
#include "payroll/year_end.h"
#include "support/household_setup.h"
#include "ui/yearend/year_end_chart_widget.h"
#include "ui/yearend/year_end_window.h"
#include "support/payroll_test_access.h"

using namespace quillary;
using namespace quillary::ui;

namespace {

// Records what it was shown; answers OK.
class RecordingPrompt : public Prompt {
public:
    std::vector<MessageRequest> shown;
    Answer Show(const MessageRequest& r) override {
        // Keeps a copy of the request, so that its text and title can be checked after the
        // window's command has returned.
        shown.push_back(r);
        return Answer::Ok;
    }
    std::optional<bool> AskEicOverpayment() override { return true; }
};

// The value column of the row whose first column reads form (the first such row).
QString ValueOf(const QTableView* view, const QString& form) {
    const QAbstractItemModel* m = view->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() == form) return m->index(r, 2).data().toString();
    }
    return QStringLiteral("(no %1)").arg(form);
}

// Returns at most the given number of bytes, and an empty array when the file cannot be opened. A
// comparison with "%PDF-" therefore covers both that the file exists and that it starts as a PDF.
QByteArray Head(const QString& path, int bytes) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

// Prints into a PDF file (or cancels), after a preview that only counts.
class ToFile : public PrintDialogs {
public:
    QString out;
    bool accept = true;
    int previews = 0;
    // The increment makes the result true, so a preview is counted and answered with consent in
    // one step, and printing goes on to ChoosePrinter().
    bool Preview(QPrinter&, QWidget*, const PrintJob&) override { return ++previews > 0; }
    // The output file is set even when the answer will be a refusal. A cancelled print then has a
    // valid destination, and only the returned false can keep the file from being written.
    bool ChoosePrinter(QPrinter& p, QWidget*) override {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out);
        return accept;
    }
    // Answers yes whatever the machine has installed, so the print tests do not depend on a real
    // printer.
    bool AnyPrinter() const override { return true; }
};

}  // namespace

// The payroll, prompt and printer are shared by all tests, while each window is a local of its
// test. The window is therefore gone before init() replaces the payroll it was built on.
class YearEndWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    Payroll payroll;
    RecordingPrompt prompt;
    QPrinter printer{QPrinter::HighResolution};

    // Posts one pay period, using the same date for the first and fourth fields; at the $10 rate
    // 40 hours make 400.00 gross. Its own prompt takes any messages of the posting, so they never
    // count in the prompt the window reports to. A failed QCOMPARE returns from this helper only:
    // the test is marked failed, but its next lines still run.
    void Post(const char* date, const char* hours) {
        RecordingPrompt quiet;
        QCOMPARE(payroll.CalculateWithholding({date, hours, "0", date, "100"}, quiet).status, Status::Done);
    }

private slots:
    void init() {
        // A fresh pair each time: a payroll never writes over a pair it did not read.
        QFile::remove(dir.filePath(QStringLiteral("payroll.qdf")));
        // Both files of the pair have to go, since the temporary directory lives as long as the
        // test object and keeps what the previous test left.
        QFile::remove(dir.filePath(QStringLiteral("payroll.qrf")));
        payroll = Payroll();
        payroll.ApplySetupRecord(test_support::WeeklyTexasSetup());
        payroll.SetDataFilePath(dir.filePath(QStringLiteral("payroll.qdf")).toStdString());
        payroll.ShowRegister();
        // The prompt outlives each test, so its record is emptied for the exact counts the tests
        // make.
        prompt.shown.clear();
    }

    void showsBothFormsTheSharesAndTheNotice() {
        Post("03/27/98", "45");
        Post("04/03/98", "40");
        Post("04/10/98", "30");  // 450 + 400 + 300 = 1,150.00
        YearEndWindow w(payroll, prompt, printer);
        w.show();

        QCOMPARE(w.windowTitle(), QStringLiteral("Quillary 98 Year-End Summary"));
        QCOMPARE(w.HeadingLabel()->text(), QStringLiteral("Year-End Summary 1998: Rosa Delgado"));
        QVERIFY(w.NoticeLabel()->text().contains(QStringLiteral("worksheet for the 1998 Form W-2 and Schedule H")));
        QVERIFY(w.NoticeLabel()->text().contains(QStringLiteral("remain responsible")));

        QCOMPARE(ValueOf(w.W2View(), QStringLiteral("Box 1")), QStringLiteral("1,150.00"));
        // The employee's 6.2% of 1,150.00 is 71.30.
        QCOMPARE(ValueOf(w.W2View(), QStringLiteral("Box 4")), QStringLiteral("71.30"));
        QCOMPARE(ValueOf(w.W2View(), QStringLiteral("Box 16")), QStringLiteral("Texas"));
        QCOMPARE(ValueOf(w.ScheduleHView(), QStringLiteral("Line A")), QStringLiteral("Yes"));
        // Schedule H takes both halves of Social Security: 12.4% of 1,150.00 is 142.60, twice the
        // amount in Box 4.
        QCOMPARE(ValueOf(w.ScheduleHView(), QStringLiteral("Line 2")), QStringLiteral("142.60"));
        // Medicare for both sides: 2.9% of 1,150.00 is 33.35.
        QCOMPARE(ValueOf(w.ScheduleHView(), QStringLiteral("Line 4")), QStringLiteral("33.35"));
        QCOMPARE(ValueOf(w.ScheduleHView(), QStringLiteral("Line 9")), QStringLiteral("No"));
        // The section headings span the table.
        QCOMPARE(w.W2View()->model()->index(0, 0).data().toString(),
                 QStringLiteral("Form W-2: Wage and Tax Statement 1998"));
        // Line 9 is No: the form stops there, Parts II and III are not shown.
        QCOMPARE(ValueOf(w.ScheduleHView(), QStringLiteral("Line 16")), QStringLiteral("(no Line 16)"));
        QCOMPARE(w.DueLabel()->text(), QStringLiteral("Form W-2 due: Yes.  Schedule H due: Yes.  Household "
                                                      "employment taxes for Form 1040: 175.95"));
        // The heading in row 0 is one cell across the three columns of form, caption and value, so
        // the columns below do not squeeze it.
        QCOMPARE(w.W2View()->columnSpan(0, 0), 3);

        const QAbstractItemModel* shares = w.SharesView()->model();
        QCOMPARE(shares->index(0, 0).data().toString(), QStringLiteral("Social Security 12.4%"));
        QCOMPARE(shares->index(0, 3).data().toString(), QStringLiteral("71.30"));  // the Nanny's share
        QCOMPARE(shares->index(0, 6).data().toString(), QStringLiteral("71.30"));  // the employer's
        QCOMPARE(shares->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Your share"));
        QVERIFY(w.NotesList()->count() > 0);

        // Every control carries a name for assistive tools.
        for (QWidget* c : std::initializer_list<QWidget*>{w.HeadingLabel(), w.NoticeLabel(), w.W2View(),
                                                           w.ScheduleHView(), w.SharesView(), w.NotesList(),
                                                           w.PrintButton(), w.ExportButton(), w.CloseButton()}) {
            // The object name is the failure message, because a control without an accessible name
            // could not be told from the others otherwise.
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
        }
        // Group boxes are looked up among the window's children, so one added later is held to the
        // same rule: its accessible name equals its visible title.
        for (QGroupBox* g : w.findChildren<QGroupBox*>()) QCOMPARE(g->accessibleName(), g->title());
        QCOMPARE(w.ExportButton()->text(), QStringLiteral("&Export as PDF..."));
        QVERIFY(prompt.shown.empty());
    }

    // The employee's name is shown as typed, markup and all, on every label of the window.
    void labelsShowTheUsersTextLiterally() {
        // The tags are chosen because a label left on Qt's automatic text format would take them
        // for rich text and hide them.
        ChangeSetup(payroll, [&](SetupRecord& s) { s.Particulars[kEmployeeName] = "<h1>Robin</h1>"; });
        Post("04/03/98", "40");
        YearEndWindow w(payroll, prompt, printer);
        w.show();
        QCOMPARE(w.HeadingLabel()->text(), QStringLiteral("Year-End Summary 1998: <h1>Robin</h1>"));
        for (QLabel* label : w.findChildren<QLabel*>()) {
            // The format is checked on each label, not just the heading, since any of them could
            // come to show text the user typed.
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->text()));
        }
        // Drawn as plain text, the heading is as wide as its characters, tags included.
        const QFontMetrics metrics(w.HeadingLabel()->font());
        QVERIFY(w.HeadingLabel()->sizeHint().width() >=
                metrics.horizontalAdvance(QStringLiteral("Year-End Summary 1998: <h1>Robin</h1>")));
    }

    // No caption ends in "...": every row is tall enough for its caption wrapped to the
    // column, in the window's first size.
    void captionsAreWrappedNotCut() {
        ChangeSetup(payroll, [&](SetupRecord& s) { s.WithholdFederal = true; });
        Post("01/02/98", "40");
        Post("01/09/98", "40");
        Post("01/16/98", "40");
        YearEndWindow w(payroll, prompt, printer);
        w.show();
        // Row heights and column widths are read only once the window is up, when its first layout
        // has been applied.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (QTableView* view : {w.W2View(), w.ScheduleHView(), w.SharesView()}) {
            QCOMPARE(view->textElideMode(), Qt::ElideNone);
            const QAbstractItemModel* m = view->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                for (int c = 0; c < m->columnCount(); ++c) {
                    // Leaves out merged cells and the rest of their row. Their text runs over
                    // several columns, so the width of a single column says nothing about whether
                    // it fits.
                    if (view->columnSpan(r, c) > 1 || (c > 0 && view->columnSpan(r, 0) > 1)) continue;
                    const QString text = m->index(r, c).data().toString();
                    if (text.isEmpty()) continue;
                    // The cell's text margins, as the item delegate leaves them.
                    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
                    // The margin is taken off on both sides, which leaves the width in which the
                    // text is really wrapped.
                    const int width = view->columnWidth(c) - 2 * margin;
                    // A model may give a cell its own font, and measuring with the view's font
                    // would then give the wrong height. The view's font is used only where the
                    // model has none.
                    const QFontMetrics metrics(m->index(r, c).data(Qt::FontRole).isValid()
                                                   ? m->index(r, c).data(Qt::FontRole).value<QFont>()
                                                   : view->font());
                    // The height of 10000 is just room to grow: the text wraps at the cell's
                    // width, and the returned rectangle tells how high it becomes.
                    const QRect needed = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text);
                    QVERIFY2(needed.height() <= view->rowHeight(r),
                             qPrintable(QStringLiteral("%1: %2 high in %3, width %4 of %5").arg(text).arg(needed.height()).arg(view->rowHeight(r)).arg(width).arg(view->accessibleName())));
                    // Wrapping breaks between words, so a single word cannot become narrower and
                    // has to fit the column as it stands. The height check alone would not notice
                    // one that is too wide.
                    const bool oneWord = !text.contains(QLatin1Char(' '));
                    if (oneWord) QVERIFY2(metrics.horizontalAdvance(text) <= view->columnWidth(c), qPrintable(text));
                }
            }
        }
    }

    // The chart of the quarters follows the register and draws without a fault.
    void theChartShowsTheQuarters() {
        // The dates lie on both sides of a quarter's end: March 27 falls in the first quarter with
        // 40 x 10 = 400, April 3 in the second with 30 x 10 = 300.
        Post("03/27/98", "40");
        Post("04/03/98", "30");
        YearEndWindow w(payroll, prompt, printer);
        w.show();
        YearEndChartWidget* chart = w.Chart();
        QVERIFY(chart->isVisible());
        QCOMPARE(chart->accessibleName(), QStringLiteral("The year by quarter"));
        QCOMPARE(chart->Data().gross[0], Money::FromDollars(400));
        QCOMPARE(chart->Data().gross[1], Money::FromDollars(300));
        QVERIFY(chart->accessibleDescription().startsWith(QStringLiteral("Q1 gross pay 400.00; Q2 gross pay 300.00")));
        Post("07/03/98", "10");
        // The posting went straight to the payroll, so the window has to be told to read it again.
        // July 3 belongs to the third quarter, index 2, with 10 x 10 = 100.
        w.Refresh();
        QCOMPARE(chart->Data().gross[2], Money::FromDollars(100));
        const QImage picture = chart->grab().toImage();
        // Any pixel that differs from the one near the corner counts as drawn. Looking at every
        // second pixel in both directions is enough for bars and text, and the loops stop at the
        // first hit.
        QVERIFY(!picture.isNull());
        // Something besides the background was drawn.
        const QRgb background = picture.pixel(1, 1);
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; y += 2) {
            for (int x = 0; x < picture.width() && !drawn; x += 2) drawn = picture.pixel(x, y) != background;
        }
        QVERIFY(drawn);
    }

    void modelsKeepTheirContract() {
        Post("04/03/98", "40");
        YearEndWindow w(payroll, prompt, printer);
        // The testers are attached before the refresh, so they watch the reset itself as well as
        // the models' first state. Their findings count as ordinary test failures.
        QAbstractItemModelTester lines(w.W2View()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester shares(w.SharesView()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Post("04/10/98", "30");
        w.Refresh();  // resets both models under the testers
        // 400 for the first week and 300 for the second, which shows that the reset brought in the
        // new row.
        QCOMPARE(ValueOf(w.W2View(), QStringLiteral("Box 1")), QStringLiteral("700.00"));
    }

    void anEmptyRegisterShowsZerosAndTheMessage() {
        YearEndWindow w(payroll, prompt, printer);
        w.show();
        // With nothing posted the notes hold the message alone, and the amounts read 0.00 instead
        // of being blank.
        QCOMPARE(w.NotesList()->count(), 1);
        QCOMPARE(w.NotesList()->item(0)->text(), QString::fromLatin1(kYearEndEmptyMessage));
        QCOMPARE(ValueOf(w.W2View(), QStringLiteral("Box 1")), QStringLiteral("0.00"));
        QCOMPARE(ValueOf(w.ScheduleHView(), QStringLiteral("Line C")), QStringLiteral("No"));
        QVERIFY(prompt.shown.empty());
    }

    void exportWritesAPdfAndReportsAFailure() {
        Post("04/03/98", "40");
        YearEndWindow w(payroll, prompt, printer);
        QString suggested;
        // Takes the place of the file dialog, so the export runs without waiting for a user, and
        // keeps the name the window proposes.
        w.chooseExportPath = [&](QWidget*, const QString& s) {
            suggested = s;
            return dir.filePath(QStringLiteral("summary"));  // the extension is added
        };
        w.ExportButton()->click();
        // The proposal combines the folder of the data files with the year of the summary.
        QCOMPARE(suggested, dir.filePath(QStringLiteral("Year-End Summary 1998.pdf")));
        QCOMPARE(Head(dir.filePath(QStringLiteral("summary.pdf")), 5), QByteArray("%PDF-"));
        QVERIFY(prompt.shown.empty());

        // A folder that does not exist: a message, and no file.
        const QString nowhere = dir.filePath(QStringLiteral("missing/summary.pdf"));
        w.chooseExportPath = [&](QWidget*, const QString&) { return nowhere; };
        w.ExportCommand();
        // The earlier export left the record empty, so this one message comes from the failed
        // save.
        QCOMPARE(prompt.shown.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(prompt.shown[0].text).startsWith(
            QStringLiteral("Quillary could not save the year-end summary as")));
        QCOMPARE(QString::fromStdString(prompt.shown[0].title), QStringLiteral("Quillary 98"));
        QVERIFY(!QFile::exists(nowhere));

        // Cancelled: nothing written, nothing said.
        w.chooseExportPath = [](QWidget*, const QString&) { return QString(); };
        w.ExportCommand();
        QCOMPARE(prompt.shown.size(), std::size_t(1));
    }

    void printGoesToTheChosenPrinter() {
        Post("04/03/98", "40");
        YearEndWindow w(payroll, prompt, printer);
        ToFile dialogs;
        // Installed before the first click, so that no real dialog opens and blocks the test.
        w.Printing().SetDialogs(&dialogs);
        // The spy has to be connected before the click, since it records only signals sent after
        // that.
        QSignalSpy printed(&w, &YearEndWindow::printed);
        dialogs.out = dir.filePath(QStringLiteral("printed.pdf"));
        w.PrintButton()->click();
        QCOMPARE(dialogs.previews, 0);  // the printer dialog at once
        QCOMPARE(Head(dialogs.out, 5), QByteArray("%PDF-"));
        QVERIFY(prompt.shown.empty());
        // Exactly one signal for one print, and its first argument names the output file.
        QCOMPARE(printed.size(), 1);
        QVERIFY(printed[0][0].toString().contains(QStringLiteral("printed.pdf")));

        // The preview first, then the printer dialog; Ctrl+P prints as the button does.
        dialogs.out = dir.filePath(QStringLiteral("previewed.pdf"));
        w.PreviewButton()->click();
        // Only the preview button raises the count. The fake accepts the preview, so the printer
        // dialog follows and the file is written.
        QCOMPARE(dialogs.previews, 1);
        QCOMPARE(Head(dialogs.out, 5), QByteArray("%PDF-"));
        dialogs.out = dir.filePath(QStringLiteral("by key.pdf"));
        w.show();
        // Qt delivers a shortcut only to an active window, so the key press has to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keySequence(&w, QKeySequence::Print);
        QCOMPARE(Head(dialogs.out, 5), QByteArray("%PDF-"));
        // The window prints through the printer it was given and not through a copy, so settings
        // made in the dialog stay with the caller's object.
        QCOMPARE(&w.Printing().Printer(), &printer);

        const QString cancelled = dir.filePath(QStringLiteral("cancelled.pdf"));
        dialogs.out = cancelled;
        // The path is valid and the printer is set up, so the refusal alone has to prevent the
        // file. A cancelled print is no error, hence no message either.
        dialogs.accept = false;
        w.PrintCommand();
        QVERIFY(!QFile::exists(cancelled));
        QVERIFY(prompt.shown.empty());
    }
};

QTEST_MAIN(YearEndWindowTest)
#include "year_end_window_test.moc"
