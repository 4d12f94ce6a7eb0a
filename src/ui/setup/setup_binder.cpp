/*
 * Moves the set-up record's values to and from the controls by one table of fields. The table is
 * built at its first use, and the binder looks up the control of each row by object name, keeping
 * the pointers in row order, so that a row's place in the table is also its control's place. Show
 * runs from the record through SetupEntriesOf to the controls; Collect runs back through Entries
 * and BuildSetupRecord. CheckWithin builds a throwaway record from the same entries and matches
 * the problems it reports to rows. The controls must exist before the binder is made.
 */
#include "ui/setup/setup_binder.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include "core/convert.h"
#include "core/error.h"
#include "core/format.h"
#include "core/error_report.h"
#include "core/prompt.h"
#include "ui/widgets/numbers_only_key_filter.h"
#include "ui/setup/count_box.h"
#include "ui/setup/state_panel.h"
#include "ui/setup/text_box_focus.h"

namespace quillary::ui {

namespace {

using K = SetupFieldKind;

// The name is left empty here because MakeFields fills it from the slot; both windows get the same
// label.
SetupFieldDescription Particular(int slot, const char* label, bool required = false) {
    SetupFieldDescription field{K::Particular, kParticularFields, "", label, label};
    field.particular = slot;
    field.maxLength = static_cast<int>(kParticularWidth);
    field.required = required;
    return field;
}

using EntryFlag = std::optional<bool> SetupEntries::*;

SetupFieldDescription Flag(unsigned group, const char* name, EntryFlag flag, const char* windowCaption,
                           const char* wizardCaption) {
    SetupFieldDescription field{K::Flag, group, name, windowCaption, wizardCaption};
    field.flag = flag;
    return field;
}

// One row of a pair must pass decidesPair as true and the other false, since Show sets the pair
// from the deciding row and passes over its partner's.
SetupFieldDescription Option(unsigned group, const char* name, EntryFlag flag, const char* windowCaption,
                             const char* wizardCaption, const char* partner, bool decidesPair) {
    SetupFieldDescription field{K::Option, group, name, windowCaption, wizardCaption};
    field.flag = flag;
    field.partner = partner;
    field.decidesPair = decidesPair;
    return field;
}

// Rows are written with what sets them apart, and the loop at the end adds what follows from their
// kind. The rows' order counts: it is the order in which missing fields are looked for, and within
// an option pair the earlier row is the one Clear chooses.
std::vector<SetupFieldDescription> MakeFields() {
    // The particulars' boxes are named by their slot: txtinfo0 to txtinfo9.
    static const char* const kParticularNames[] = {"txtinfo0", "txtinfo1", "txtinfo2", "txtinfo3", "txtinfo4",
                                                   "txtinfo5", "txtinfo6", "txtinfo7", "txtinfo8", "txtinfo9"};
    std::vector<SetupFieldDescription> fields = {
        Particular(kEmployerName, "Employer's Name"),
        Particular(kEmployerStreet, "Street Address"),
        Particular(kEmployerCity, "City, State and Zip"),
        Particular(kEmployerPhone, "Telephone Number"),
        Particular(kEmployerEin, "EIN"),
        Particular(kEmployeeName, "Employee's Name", /*required=*/true),
        Particular(kEmployeeStreet, "Street Address"),
        Particular(kEmployeeCity, "City, State and Zip"),
        Particular(kEmployeePhone, "Telephone Number"),
        Particular(kEmployeeSsn, "Social Security No."),
        Flag(kFederalFlagFields, "chkFedNo", &SetupEntries::WithholdFederal,
             "&I have a voluntary agreement with my Nanny to withhold federal income tax.",
             "&I have a voluntary agreement with my nanny to withhold federal income tax."),
        Flag(kFederalFlagFields, "chkSSno", &SetupEntries::SkipSocialSecurity,
             "&My Nanny will earn less than $1100 this year so I choose not to withhold social security tax.",
             "&My Nanny will earn less than $1,100 this year so I choose not to withhold social security tax."),
        Flag(kFederalFlagFields, "chkEIC", &SetupEntries::AdvanceEic, "My &Nanny is eligible for Advance EIC Payments.",
             "&My Nanny is eligible for Advance EIC Payments."),
        {K::Count, kAllowanceField, "TxtExemptions_Fed", "Number of Allowances", "Number of federal allowances:"},
        Option(kFilingStatusFields, "OptionStatus_Married", &SetupEntries::FederalMarried, "M&arried", "&Married",
               "OptionStatus_Single", true),
        Option(kFilingStatusFields, "OptionStatus_Single", &SetupEntries::FederalSingle, "&Single", "&Single",
               "OptionStatus_Married", false),
        Option(kAdvanceChoiceFields, "optEICSingle", &SetupEntries::EicSingleOrOneFiled,
               "M&y Nanny is single, or married and her spouse has not filed a W-5 Certificate.",
               "&My Nanny is single, or married and her spouse has not filed a W-5 Certificate.",
               "optEICMarriedOneFiling", false),
        Option(kAdvanceChoiceFields, "optEICMarriedOneFiling", &SetupEntries::EicBothFiled,
               "My Nanny is married and &both spouses filed a W-5 Certificate.",
               "My Nanny is m&arried and both spouses filed a W-5 Certificate.", "optEICSingle", true),
        Flag(kStateAgreementField, "chkStateOption", &SetupEntries::WithholdState, kStateAgreementCaption,
             kStateAgreementCaption),
        {K::Rate, kStateAmountFields, "txtUCRate", "UC Rate", "UC Rate"},
        {K::Amount, kStateAmountFields, "txtOtherDeductions", "Other Deductions", "Other Deductions:"},
        Option(kPayFields, "optPayWeekly", &SetupEntries::PaysWeekly, "&I pay my Nanny weekly.",
               "&I pay my Nanny weekly.", "optPayBiweekly", true),
        Option(kPayFields, "optPayBiweekly", &SetupEntries::PaysBiweekly, "I &pay my Nanny biweekly (every two weeks ).",
               "I &pay my Nanny biweekly (every two weeks ).", "optPayWeekly", false),
        {K::Amount, kPayFields, "txtEmployee_Rate", "Hourly Rate", "Hourly Rate:"},
    };
    for (auto& field : fields) {
        // The slot is the index into the ten names, so a slot outside 0 to 9 would read past the
        // array.
        if (field.kind == K::Particular) field.name = kParticularNames[field.particular];
        if (field.kind == K::Count) {
            field.number = &SetupEntries::FederalAllowances;
            field.value = SetupValue::FederalAllowances;
            field.maxLength = 6;
        }
        if (field.kind == K::Rate) {
            field.number = &SetupEntries::UcRate;
            field.value = SetupValue::UcRate;
        }
        if (field.kind == K::Amount) {
            // Going through string_view compares the characters; two const char pointers would
            // compare addresses. An amount row of any other name is bound to OtherDeductionAmount,
            // so a third amount needs a branch here.
            const bool hourly = field.name == std::string_view("txtEmployee_Rate");
            field.number = hourly ? &SetupEntries::HourlyRate : &SetupEntries::OtherDeductionAmount;
            field.value = hourly ? SetupValue::HourlyRate : SetupValue::OtherDeductionAmount;
            field.required = hourly;
        }
    }
    return fields;
}

bool IsNumberBox(SetupFieldKind kind) { return kind == K::Count || kind == K::Rate || kind == K::Amount; }

QString Q(const std::optional<std::string>& text) { return QString::fromStdString(text.value_or(std::string())); }

// The field a problem of the engine's names.
bool Names(const SetupFieldDescription& field, const SetupProblem& problem) {
    // The particulars share one SetupValue and are told apart by slot. For the rest the kind is
    // tested too, because flag and option rows keep the default value Particular and would
    // otherwise match a problem of some name or address.
    if (field.kind == K::Particular) return problem.value == SetupValue::Particular && problem.particular == field.particular;
    return IsNumberBox(field.kind) && field.value == problem.value;
}

}  // namespace

const std::vector<SetupFieldDescription>& SetupFields() {
    static const std::vector<SetupFieldDescription> fields = MakeFields();
    return fields;
}

const SetupFieldDescription* FindSetupField(const QString& name) {
    for (const auto& field : SetupFields()) {
        if (name == QLatin1String(field.name)) return &field;
    }
    return nullptr;
}

SetupBinder::SetupBinder(QWidget* root) : root_(root) {
    for (const auto& field : SetupFields()) {
        // A name that is not found still adds its null pointer; leaving it out would shift every
        // later row onto the wrong control.
        controls_.push_back(root_->findChild<QWidget*>(QString::fromLatin1(field.name)));
    }
}

QWidget* SetupBinder::Control(const SetupFieldDescription& field) const {
    // The index is the row's distance from the start of the table, so the third row gives 2. Pass
    // a row by reference out of SetupFields(): a copy lies elsewhere in memory and its distance
    // means nothing.
    return controls_.at(static_cast<std::size_t>(&field - SetupFields().data()));
}

QLineEdit* SetupBinder::Box(const char* name) const {
    const SetupFieldDescription* field = FindSetupField(QString::fromLatin1(name));
    // Null covers three cases: no row of that name, no control for the row, or a control that is
    // not a line edit.
    return field ? qobject_cast<QLineEdit*>(Control(*field)) : nullptr;
}

QAbstractButton* SetupBinder::Button(const char* name) const {
    const SetupFieldDescription* field = FindSetupField(QString::fromLatin1(name));
    return field ? qobject_cast<QAbstractButton*>(Control(*field)) : nullptr;
}

void SetupBinder::ForEachField(unsigned groups,
                               const std::function<void(const SetupFieldDescription&, QWidget*)>& visit) const {
    for (const auto& field : SetupFields()) {
        // Groups are bits, so one mask can name several: with kPayFields | kAllowanceField, 128 +
        // 2 = 130, a row of group 2 is visited and one of group 4 is not.
        if ((field.group & groups) != 0) visit(field, Control(field));
    }
}

void SetupBinder::Show(const SetupRecord& record, unsigned groups) const {
    // The entries are made once, ahead of the visits, so that the controls all show one state of
    // the record even if setting one of them sets off a handler that changes it.
    const SetupEntries entries = SetupEntriesOf(record);
    ForEachField(groups, [&](const SetupFieldDescription& field, QWidget* control) {
        auto* box = qobject_cast<QLineEdit*>(control);
        switch (field.kind) {
            case K::Particular: box->setText(Q(entries.Particulars[static_cast<std::size_t>(field.particular)])); break;
            case K::Flag: qobject_cast<QAbstractButton*>(control)->setChecked((entries.*field.flag).value_or(false)); break;
            case K::Option:
                // Of the pair, the deciding button is chosen when its flag is set, else the
                // other one (a record with neither flag shows the other one chosen).
                if (field.decidesPair) {
                    ((entries.*field.flag).value_or(false) ? Button(field.name) : Button(field.partner))->setChecked(true);
                }
                break;
            case K::Count:
            case K::Rate:
            case K::Amount: box->setText(Q(entries.*field.number)); break;
        }
    });
}

SetupEntries SetupBinder::Entries(unsigned groups) const {
    // Fields outside the groups stay unset, which tells them from a box that was read and found
    // empty: that one gives an empty text.
    SetupEntries entries;
    ForEachField(groups, [&](const SetupFieldDescription& field, QWidget* control) {
        if (field.kind == K::Flag || field.kind == K::Option) {
            entries.*field.flag = qobject_cast<QAbstractButton*>(control)->isChecked();
            return;
        }
        std::string text = qobject_cast<QLineEdit*>(control)->text().toStdString();
        if (field.kind == K::Particular) entries.Particulars[static_cast<std::size_t>(field.particular)] = std::move(text);
        else entries.*field.number = std::move(text);
    });
    return entries;
}

void SetupBinder::Collect(SetupRecord& record, unsigned groups) const {
    // The problems BuildSetupRecord lists are dropped here, so a refused text leaves no sign; run
    // CheckWithin first where the user must hear of it.
    record = BuildSetupRecord(record, Entries(groups)).record;
}

void SetupBinder::Clear(unsigned groups) const {
    ForEachField(groups, [&](const SetupFieldDescription& field, QWidget* control) {
        if (auto* box = qobject_cast<QLineEdit*>(control)) box->clear();
        if (field.kind == K::Flag) qobject_cast<QAbstractButton*>(control)->setChecked(false);
        // Both rows lie in one vector, so the smaller address is the earlier row. For the filing
        // status that is OptionStatus_Married, whereas Show falls back to OptionStatus_Single for
        // a record with neither flag; for the advance choice both pick optEICSingle.
        if (field.kind == K::Option && &field < FindSetupField(QString::fromLatin1(field.partner))) {
            qobject_cast<QAbstractButton*>(control)->setChecked(true);
        }
    });
}

std::vector<QLineEdit*> SetupBinder::NumberBoxesWithin(const QWidget* page) const {
    std::vector<QLineEdit*> boxes;
    for (const auto& field : SetupFields()) {
        QWidget* control = Control(field);
        if (IsNumberBox(field.kind) && page->isAncestorOf(control)) boxes.push_back(qobject_cast<QLineEdit*>(control));
    }
    return boxes;
}

std::vector<QLineEdit*> SetupBinder::CountBoxesWithin(const QWidget* page) const {
    std::vector<QLineEdit*> boxes;
    for (QLineEdit* box : NumberBoxesWithin(page)) {
        // The binder found this box by its object name, so the same name leads back to its row;
        // renaming a box after construction would make this a null pointer.
        if (FindSetupField(box->objectName())->kind == K::Count) boxes.push_back(box);
    }
    return boxes;
}

const SetupFieldDescription* SetupBinder::MissingWithin(const QWidget* page) const {
    for (const auto& field : SetupFields()) {
        QWidget* control = Control(field);
        // Required rows have to be line edits, because the text is read from the cast without a
        // test.
        if (!field.required || !page->isAncestorOf(control)) continue;
        const QString text = qobject_cast<QLineEdit*>(control)->text();
        // A name of blanks is no name; an amount box is empty only when it holds nothing.
        const bool empty = field.kind == K::Particular ? TrimBlanks(text.toStdString()).empty() : text.isEmpty();
        if (empty) return &field;
    }
    return nullptr;
}

NumberBoxCheck SetupBinder::CheckWithin(const QWidget* page, Prompt& prompt) const {
    // The record passed in is empty and the built one is discarded; the problems are what counts
    // here. The controls of every group are read, whatever the page, and the page is applied
    // below.
    const SetupBuild build = BuildSetupRecord(SetupRecord{}, Entries());
    for (const SetupProblem& problem : build.problems) {
        for (const auto& field : SetupFields()) {
            auto* box = qobject_cast<QLineEdit*>(Control(field));
            // A problem on another page is passed over, so a wrong rate on one tab does not hold
            // the user on a different one.
            if (!Names(field, problem) || !box || !page->isAncestorOf(box)) continue;
            prompt.Beep();
            NumberBoxCheck check = NumberBoxCheck::Passed;
            switch (problem.fault) {
                case SetupFault::NotANumber:
                    ShowNumbersOnlyMessage(prompt);
                    check = NumberBoxCheck::NotANumber;
                    break;
                case SetupFault::NotACount:
                    prompt.Show({kCountBoxMessage, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
                    check = NumberBoxCheck::NotACount;
                    break;
                case SetupFault::RateAboveOne:
                    prompt.Show({kFormatMessage, kFormatTitle, Buttons::Ok, Icon::Exclamation, true});
                    check = NumberBoxCheck::RateAboveOne;
                    break;
                case SetupFault::OutOfRange:
                    prompt.Show({kAmountRangeMessage, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
                    check = NumberBoxCheck::OutOfRange;
                    break;
                case SetupFault::TooLong:
                    prompt.Show({kTextTooLongMessage, kProgramTitle, Buttons::Ok, Icon::Exclamation, true});
                    check = NumberBoxCheck::TooLong;
                    break;
            }
            box->setFocus();
            box->selectAll();
            return check;
        }
    }
    return NumberBoxCheck::Passed;
}

NumberBoxCheck CheckNumericBoxes(const std::vector<QLineEdit*>& boxes, const std::vector<QLineEdit*>& countBoxes,
                                 Prompt& prompt) {
    // The first pass ends before a count is looked at. With 1.5 in a count box and abc in a later
    // box, the box with abc is named, and the 1.5 comes up at the next check.
    for (QLineEdit* box : boxes) {
        if (!IsNumericBoxText(box->text())) {
            prompt.Beep();
            ShowNumbersOnlyMessage(prompt);
            box->setFocus();
            box->selectAll();
            return NumberBoxCheck::NotANumber;
        }
    }
    // A count the field cannot hold (a fraction, too many) would come back as another
    // number and be taxed.
    for (QLineEdit* box : countBoxes) {
        if (!CheckCountBox(box, prompt)) return NumberBoxCheck::NotACount;
    }
    return NumberBoxCheck::Passed;
}

}  // namespace quillary::ui
