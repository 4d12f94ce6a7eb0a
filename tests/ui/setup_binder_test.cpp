// The binder between the set-up record and the controls the set-up window and the
// wizard share: every field goes into its control and comes back the same, a pair of
// options shows the record's choice, the groups keep apart what a window reads at
// different times, and the checks of the numeric and required boxes.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "support/setup_window_fixture.h"
#include "ui/setup/count_box.h"
#include "ui/setup/setup_binder.h"

using namespace quillary;
using namespace quillary::ui;

namespace {

// The controls of every field, named as the table names them; the options of a pair
// side by side in a box of their own, as both windows lay them out.
struct FieldPage {
    // The root comes first because numbers is created as its child. Members are destroyed in
    // reverse order, so the binder goes before the controls that the root deletes.
    QWidget root;
    QWidget* numbers = new QWidget(&root);  // the numeric boxes, on a page of their own
    std::unique_ptr<SetupBinder> binder;

    // Walks the field table once and makes a control for each entry: options go into a box per
    // pair, numeric fields onto the numbers page, the rest straight onto the root. The binder is
    // made last, when every control has its name and its place under the root.
    FieldPage() {
        auto* layout = new QVBoxLayout(&root);
        layout->addWidget(numbers);
        auto* numberLayout = new QVBoxLayout(numbers);
        QWidget* pair = nullptr;
        for (const SetupFieldDescription& field : SetupFields()) {
            QWidget* control = nullptr;
            switch (field.kind) {
                case SetupFieldKind::Particular: control = new QLineEdit; break;
                case SetupFieldKind::Flag: control = new QCheckBox(QString::fromLatin1(field.windowCaption)); break;
                case SetupFieldKind::Option:
                    // Radio buttons under one parent exclude each other, so each pair needs a
                    // parent of its own. The first option finds no box and makes one, the second
                    // joins it, and the third finds two buttons there and starts the next box.
                    // This relies on the table listing the two options of a pair next to each
                    // other.
                    if (!pair || pair->findChildren<QRadioButton*>().size() == 2) {
                        pair = new QWidget;
                        new QVBoxLayout(pair);
                        layout->addWidget(pair);
                    }
                    control = new QRadioButton(QString::fromLatin1(field.windowCaption), pair);
                    pair->layout()->addWidget(control);
                    break;
                case SetupFieldKind::Count:
                case SetupFieldKind::Rate:
                case SetupFieldKind::Amount: control = new QLineEdit; break;
            }
            // The tests reach the controls by this name, as in Box("txtinfo5").
            control->setObjectName(QString::fromLatin1(field.name));
            // An option already sits in its pair's layout. Adding it to the page's layout as well
            // would move it out of the box and undo the pairing.
            if (field.kind == SetupFieldKind::Option) continue;
            const bool numeric = field.kind != SetupFieldKind::Particular && field.kind != SetupFieldKind::Flag;
            (numeric ? numberLayout : layout)->addWidget(control);
        }
        // The binder gets the root, so it covers the numbers page too; a test that wants only one
        // page passes that page to the Within calls.
        binder = std::make_unique<SetupBinder>(&root);
    }
    QLineEdit* Box(const char* name) const { return binder->Box(name); }
    bool Chosen(const char* name) const { return binder->Button(name)->isChecked(); }
};

// A record for the round trip. The numbered texts show up two boxes that have been swapped, and
// each pair of options has exactly one flag set, as a choice in a window would leave it.
SetupRecord EveryFieldSet() {
    SetupRecord r;
    for (std::size_t i = 0; i < r.Particulars.size(); ++i) r.Particulars[i] = "Particular " + std::to_string(i);
    r.WithholdFederal = true;
    r.SkipSocialSecurity = false;
    r.AdvanceEic = true;
    r.FederalAllowances = 3;
    r.FederalMarried = false;
    r.FederalSingle = true;
    r.EicBothFiled = true;
    r.EicSingleOrOneFiled = false;
    r.WithholdState = true;
    r.UcRate = 0.023;
    r.OtherDeductionAmount = ToMoney(12.5);
    r.PaysWeekly = false;
    r.PaysBiweekly = true;
    r.HourlyRate = ToMoney(7.25);
    return r;
}

}  // namespace

// Each test builds its own FieldPage, so no text or choice carries over to the next. Most of them
// pass a record through Show(), change some controls, and look at what Collect() writes into a
// second record.
class SetupBinderTest : public QObject {
    Q_OBJECT
private slots:
    void everyFieldHasOneControl() {
        FieldPage page;
        for (const SetupFieldDescription& field : SetupFields()) {
            QVERIFY2(page.binder->Control(field), field.name);
            // The addresses are compared, so the lookup has to return the table's own entry and
            // not an equal copy.
            QCOMPARE(FindSetupField(QString::fromLatin1(field.name)), &field);
        }
        QCOMPARE(FindSetupField(QStringLiteral("cmbState")), nullptr);
    }

    void aRecordComesBackAsItWasShown() {
        FieldPage page;
        const SetupRecord shown = EveryFieldSet();
        page.binder->Show(shown);
        QCOMPARE(page.Box("txtinfo5")->text(), QStringLiteral("Particular 5"));
        QCOMPARE(page.Box("TxtExemptions_Fed")->text(), QStringLiteral("3"));
        QCOMPARE(page.Box("txtUCRate")->text(), QStringLiteral("0.023"));
        QCOMPARE(page.Box("txtEmployee_Rate")->text(), QStringLiteral("7.25"));
        // Starts as a fresh record, so whatever matches the shown one afterwards was brought by
        // Collect().
        SetupRecord back;
        back.StateName = "Ohio";  // not a field of the binder: left alone
        page.binder->Collect(back);
        SetupRecord expected = shown;
        expected.StateName = "Ohio";
        QVERIFY(back == expected);
    }

    // A record that sets neither flag of a pair (a blank one) shows the choice each window
    // always showed for it.
    void aPairShowsTheRecordsChoice_data() {
        // The flag is given by name and the test maps it with three comparisons. A row with any
        // other name would leave the record blank and check nothing of its own.
        QTest::addColumn<QString>("decidingFlag");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("shown");
        QTest::newRow("married") << "FederalMarried" << true << "OptionStatus_Married";
        QTest::newRow("not married") << "FederalMarried" << false << "OptionStatus_Single";
        QTest::newRow("both filed") << "EicBothFiled" << true << "optEICMarriedOneFiling";
        QTest::newRow("not both filed") << "EicBothFiled" << false << "optEICSingle";
        QTest::newRow("weekly") << "PaysWeekly" << true << "optPayWeekly";
        QTest::newRow("not weekly") << "PaysWeekly" << false << "optPayBiweekly";
    }
    void aPairShowsTheRecordsChoice() {
        QFETCH(QString, decidingFlag);
        QFETCH(bool, set);
        QFETCH(QString, shown);
        FieldPage page;
        // Only the deciding flag is ever set, and its partner stays clear. With FederalMarried
        // false, FederalSingle is false too, and Show() still has to choose OptionStatus_Single.
        SetupRecord record;  // every flag clear
        if (decidingFlag == QLatin1String("FederalMarried")) record.FederalMarried = set;
        if (decidingFlag == QLatin1String("EicBothFiled")) record.EicBothFiled = set;
        if (decidingFlag == QLatin1String("PaysWeekly")) record.PaysWeekly = set;
        page.binder->Show(record);
        QVERIFY(page.Chosen(shown.toLatin1().constData()));
    }

    void onlyTheGroupsAskedForAreReadAndWritten() {
        FieldPage page;
        // The groups are bits joined with |. The box txtinfo0 belongs to neither of these two, so
        // it stays empty.
        page.binder->Show(EveryFieldSet(), kFilingStatusFields | kAdvanceChoiceFields);
        QVERIFY(page.Chosen("OptionStatus_Single"));
        QVERIFY(page.Box("txtinfo0")->text().isEmpty());
        page.Box("txtinfo0")->setText(QStringLiteral("Changed"));
        page.Box("TxtExemptions_Fed")->setText(QStringLiteral("7"));
        SetupRecord record = EveryFieldSet();
        // Both boxes were changed, but only the allowance group is asked for: 7 replaces the
        // record's 3, while "Changed" is not read and the record keeps "Particular 0".
        page.binder->Collect(record, kAllowanceField | kFilingStatusFields | kAdvanceChoiceFields);
        QCOMPARE(record.FederalAllowances, std::int16_t{7});
        QCOMPARE(record.Particulars[0], std::string("Particular 0"));
        QVERIFY(record.FederalSingle && !record.FederalMarried && record.EicBothFiled);
    }

    void textIsCutToTheRecordsWidthAndAmountsAreExact() {
        FieldPage page;
        page.Box("txtinfo0")->setText(QString(50, QLatin1Char('x')));
        page.Box("txtinfo1")->setText(QStringLiteral("12 Elm St   "));
        // 0.07 has no exact binary fraction, so this amount would show a rounding slip on its way
        // from text to money.
        page.Box("txtOtherDeductions")->setText(QStringLiteral("0.07"));
        page.Box("txtEmployee_Rate")->setText(QStringLiteral("8.5 an hour"));
        // The count is a 16-bit number that ends at 32767, so 99999 does not fit.
        page.Box("TxtExemptions_Fed")->setText(QStringLiteral("99999"));
        SetupRecord record;
        // Set beforehand so that a kept value can be told from one stored as zero.
        record.FederalAllowances = 2;
        page.binder->Collect(record);
        QCOMPARE(record.Particulars[0].size(), kParticularWidth);
        QCOMPARE(record.Particulars[1], std::string("12 Elm St"));
        QCOMPARE(record.OtherDeductionAmount, ToMoney(0.07));
        QCOMPARE(record.HourlyRate, ToMoney(8.5));  // its leading number
        QCOMPARE(record.FederalAllowances, std::int16_t{2});  // too large for a count: kept
    }

    void clearEmptiesTheGroupsAndChoosesTheFirstOption() {
        FieldPage page;
        page.binder->Show(EveryFieldSet());
        // Clears every group but the two named. The record shown before had biweekly pay and both
        // filed, so the weekly and single choices below come from Clear(), while the 3 allowances
        // and the single status are left from Show().
        page.binder->Clear(kAllSetupFields & ~(kAllowanceField | kFilingStatusFields));
        QVERIFY(page.Box("txtinfo9")->text().isEmpty());
        QVERIFY(page.Box("txtEmployee_Rate")->text().isEmpty());
        QVERIFY(!page.binder->Button("chkFedNo")->isChecked());
        QVERIFY(!page.binder->Button("chkStateOption")->isChecked());
        QVERIFY(page.Chosen("optPayWeekly"));
        QVERIFY(page.Chosen("optEICSingle"));
        QCOMPARE(page.Box("TxtExemptions_Fed")->text(), QStringLiteral("3"));
        QVERIFY(page.Chosen("OptionStatus_Single"));
    }

    void requiredFieldsAreNamedWhenEmpty() {
        FieldPage page;
        // Blanks alone count as empty for a required box.
        page.Box("txtinfo5")->setText(QStringLiteral("   "));
        page.Box("txtEmployee_Rate")->setText(QStringLiteral("7"));
        // The result is the table entry of a field that still has to be filled in, or null when
        // none is missing.
        const SetupFieldDescription* missing = page.binder->MissingWithin(&page.root);
        QVERIFY(missing);
        QCOMPARE(missing->particular, int{kEmployeeName});
        page.Box("txtinfo5")->setText(QStringLiteral("Ann"));
        page.Box("txtEmployee_Rate")->clear();
        missing = page.binder->MissingWithin(&page.root);
        QVERIFY(missing);
        QCOMPARE(QString::fromLatin1(missing->name), QStringLiteral("txtEmployee_Rate"));
        // Only the page asked about is looked at: the rate's box lies on the numbers' page.
        QCOMPARE(page.binder->MissingWithin(page.numbers), missing);
        page.Box("txtEmployee_Rate")->setText(QStringLiteral("7"));
        // Only the name and the rate have been filled on this page, so no other field is required.
        QCOMPARE(page.binder->MissingWithin(&page.root), nullptr);
    }

    void numericBoxesAreCheckedBeforeTheyAreStored() {
        FieldPage page;
        test_support::RecordingPrompt prompt;
        // The four numeric boxes include the allowances box, which is also the only count. It
        // therefore has to pass both checks: be a number, and be a whole one.
        const auto boxes = page.binder->NumberBoxesWithin(page.numbers);
        const auto counts = page.binder->CountBoxesWithin(page.numbers);
        QCOMPARE(boxes.size(), std::size_t{4});
        QCOMPARE(counts.size(), std::size_t{1});
        QCOMPARE(counts.front(), page.Box("TxtExemptions_Fed"));
        // A check box has no boxes inside it, so the list is empty.
        QVERIFY(page.binder->NumberBoxesWithin(page.binder->Button("chkFedNo")).empty());

        // Nothing has been typed yet, so empty boxes pass.
        QCOMPARE(CheckNumericBoxes(boxes, counts, prompt), NumberBoxCheck::Passed);
        // A count with a fraction is a number but no count.
        page.Box("TxtExemptions_Fed")->setText(QStringLiteral("1.5"));
        QCOMPARE(CheckNumericBoxes(boxes, counts, prompt), NumberBoxCheck::NotACount);
        QVERIFY(prompt.Saw(kCountBoxMessage));
        // Text that is no number is named first, whichever box it is in.
        page.Box("txtUCRate")->setText(QStringLiteral("2%"));
        // Taken here because the refusal before may have beeped too; only the next one is counted.
        const int beeps = prompt.beeps;
        QCOMPARE(CheckNumericBoxes(boxes, counts, prompt), NumberBoxCheck::NotANumber);
        QCOMPARE(prompt.beeps, beeps + 1);
        // The refused text is left selected, so the user's next typing replaces it.
        QCOMPARE(page.Box("txtUCRate")->selectedText(), QStringLiteral("2%"));
    }
};

QTEST_MAIN(SetupBinderTest)
#include "setup_binder_test.moc"
