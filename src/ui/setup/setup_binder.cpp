#include "ui/setup/setup_binder.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include "core/convert.h"
#include "core/error.h"
#include "core/format.h"
#include "core/prompt.h"
#include "ui/widgets/numbers_only_key_filter.h"
#include "ui/setup/count_box.h"
#include "ui/setup/text_box_focus.h"

namespace quillary::ui {

namespace {

using K = SetupFieldKind;

SetupFieldDescription Particular(int slot, const char* label, bool required = false) {
    SetupFieldDescription field{K::Particular, kParticularFields, "", label, label};
    field.particular = slot;
    field.maxLength = static_cast<int>(kParticularWidth);
    field.required = required;
    return field;
}

SetupFieldDescription Flag(unsigned group, const char* name, bool SetupRecord::*flag, const char* windowCaption,
                           const char* wizardCaption) {
    SetupFieldDescription field{K::Flag, group, name, windowCaption, wizardCaption};
    field.flag = flag;
    return field;
}

SetupFieldDescription Option(unsigned group, const char* name, bool SetupRecord::*flag, const char* windowCaption,
                             const char* wizardCaption, const char* partner, bool decidesPair) {
    SetupFieldDescription field{K::Option, group, name, windowCaption, wizardCaption};
    field.flag = flag;
    field.partner = partner;
    field.decidesPair = decidesPair;
    return field;
}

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
        Flag(kFederalFlagFields, "chkFedNo", &SetupRecord::WithholdFederal,
             "&I have a voluntary agreement with my Nanny to withhold federal income tax.",
             "&I have a voluntary agreement with my nanny to withhold federal income tax."),
        Flag(kFederalFlagFields, "chkSSno", &SetupRecord::SkipSocialSecurity,
             "&My Nanny will earn less than $1100 this year so I choose not to withhold social security tax.",
             "&My Nanny will earn less than $1,100 this year so I choose not to withhold social security tax."),
        Flag(kFederalFlagFields, "chkEIC", &SetupRecord::AdvanceEic, "My &Nanny is eligible for Advance EIC Payments.",
             "&My Nanny is eligible for Advance EIC Payments."),
        {K::Count, kAllowanceField, "TxtExemptions_Fed", "Number of Allowances", "Number of federal allowances:"},
        Option(kFilingStatusFields, "OptionStatus_Married", &SetupRecord::FederalMarried, "M&arried", "&Married",
               "OptionStatus_Single", true),
        Option(kFilingStatusFields, "OptionStatus_Single", &SetupRecord::FederalSingle, "&Single", "&Single",
               "OptionStatus_Married", false),
        Option(kAdvanceChoiceFields, "optEICSingle", &SetupRecord::EicSingleOrOneFiled,
               "M&y Nanny is single, or married and her spouse has not filed a W-5 Certificate.",
               "&My Nanny is single, or married and her spouse has not filed a W-5 Certificate.",
               "optEICMarriedOneFiling", false),
        Option(kAdvanceChoiceFields, "optEICMarriedOneFiling", &SetupRecord::EicBothFiled,
               "My Nanny is married and &both spouses filed a W-5 Certificate.",
               "My Nanny is m&arried and both spouses filed a W-5 Certificate.", "optEICSingle", true),
        Flag(kStateAgreementField, "chkStateOption", &SetupRecord::WithholdState, kStateAgreementCaption,
             kStateAgreementCaption),
        {K::Rate, kStateAmountFields, "txtUCRate", "UC Rate", "UC Rate"},
        {K::Amount, kStateAmountFields, "txtOtherDeductions", "Other Deductions", "Other Deductions:"},
        Option(kPayFields, "optPayWeekly", &SetupRecord::PaysWeekly, "&I pay my Nanny weekly.",
               "&I pay my Nanny weekly.", "optPayBiweekly", true),
        Option(kPayFields, "optPayBiweekly", &SetupRecord::PaysBiweekly, "I &pay my Nanny biweekly (every two weeks ).",
               "I &pay my Nanny biweekly (every two weeks ).", "optPayWeekly", false),
        {K::Amount, kPayFields, "txtEmployee_Rate", "Hourly Rate", "Hourly Rate:"},
    };
    for (auto& field : fields) {
        if (field.kind == K::Particular) field.name = kParticularNames[field.particular];
        if (field.kind == K::Count) {
            field.count = &SetupRecord::FederalAllowances;
            field.maxLength = 6;
        }
        if (field.kind == K::Rate) field.rate = &SetupRecord::UcRate;
        if (field.kind == K::Amount) {
            field.amount = field.name == std::string_view("txtEmployee_Rate") ? &SetupRecord::HourlyRate
                                                                              : &SetupRecord::OtherDeductionAmount;
            field.required = field.amount == &SetupRecord::HourlyRate;
        }
    }
    return fields;
}

bool IsNumberBox(SetupFieldKind kind) { return kind == K::Count || kind == K::Rate || kind == K::Amount; }

// The amount of a box: exact when the box holds a plain number, else its leading number.
Money BoxMoney(const QLineEdit* box) {
    const std::string text = box->text().toStdString();
    if (auto exact = TryStrictMoney(text)) return *exact;
    return ToMoney(LeadingNumber(text));
}

QString Shortest(double d) { return QString::fromStdString(ShortestDecimal(d)); }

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

std::string LeftAligned(const QString& text, std::size_t width) {
    std::string s = text.left(static_cast<qsizetype>(width)).toStdString();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

SetupBinder::SetupBinder(QWidget* root) : root_(root) {
    for (const auto& field : SetupFields()) {
        controls_.push_back(root_->findChild<QWidget*>(QString::fromLatin1(field.name)));
    }
}

QWidget* SetupBinder::Control(const SetupFieldDescription& field) const {
    return controls_.at(static_cast<std::size_t>(&field - SetupFields().data()));
}

QLineEdit* SetupBinder::Box(const char* name) const {
    const SetupFieldDescription* field = FindSetupField(QString::fromLatin1(name));
    return field ? qobject_cast<QLineEdit*>(Control(*field)) : nullptr;
}

QAbstractButton* SetupBinder::Button(const char* name) const {
    const SetupFieldDescription* field = FindSetupField(QString::fromLatin1(name));
    return field ? qobject_cast<QAbstractButton*>(Control(*field)) : nullptr;
}

void SetupBinder::ForEachField(unsigned groups,
                               const std::function<void(const SetupFieldDescription&, QWidget*)>& visit) const {
    for (const auto& field : SetupFields()) {
        if ((field.group & groups) != 0) visit(field, Control(field));
    }
}

void SetupBinder::Show(const SetupRecord& record, unsigned groups) const {
    ForEachField(groups, [&](const SetupFieldDescription& field, QWidget* control) {
        auto* box = qobject_cast<QLineEdit*>(control);
        switch (field.kind) {
            case K::Particular:
                box->setText(QString::fromStdString(
                    std::string(TrimBlanks(record.Particulars[static_cast<std::size_t>(field.particular)]))));
                break;
            case K::Flag: qobject_cast<QAbstractButton*>(control)->setChecked(record.*field.flag); break;
            case K::Option:
                // Of the pair, the deciding button is chosen when its flag is set, else the
                // other one (a record with neither flag shows the other one chosen).
                if (field.decidesPair) (record.*field.flag ? Button(field.name) : Button(field.partner))->setChecked(true);
                break;
            case K::Count: box->setText(QString::number(record.*field.count)); break;
            case K::Rate: box->setText(Shortest(record.*field.rate)); break;
            case K::Amount: box->setText(Shortest(ToDouble(record.*field.amount))); break;
        }
    });
}

void SetupBinder::Collect(SetupRecord& record, unsigned groups) const {
    ForEachField(groups, [&](const SetupFieldDescription& field, QWidget* control) {
        auto* box = qobject_cast<QLineEdit*>(control);
        switch (field.kind) {
            case K::Particular:
                record.Particulars[static_cast<std::size_t>(field.particular)] =
                    LeftAligned(box->text(), kParticularWidth);
                break;
            case K::Flag:
            case K::Option: record.*field.flag = qobject_cast<QAbstractButton*>(control)->isChecked(); break;
            case K::Count:
                try {
                    record.*field.count = WholeFromDouble(LeadingNumber(box->text().toStdString()));
                } catch (const QuillaryError&) {
                    // Too large for a count: the check of the box names it.
                }
                break;
            case K::Rate: record.*field.rate = LeadingNumber(box->text().toStdString()); break;
            case K::Amount: record.*field.amount = BoxMoney(box); break;
        }
    });
}

void SetupBinder::Clear(unsigned groups) const {
    ForEachField(groups, [&](const SetupFieldDescription& field, QWidget* control) {
        if (auto* box = qobject_cast<QLineEdit*>(control)) box->clear();
        if (field.kind == K::Flag) qobject_cast<QAbstractButton*>(control)->setChecked(false);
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
        if (FindSetupField(box->objectName())->kind == K::Count) boxes.push_back(box);
    }
    return boxes;
}

const SetupFieldDescription* SetupBinder::MissingWithin(const QWidget* page) const {
    for (const auto& field : SetupFields()) {
        QWidget* control = Control(field);
        if (!field.required || !page->isAncestorOf(control)) continue;
        const QString text = qobject_cast<QLineEdit*>(control)->text();
        // A name of blanks is no name; an amount box is empty only when it holds nothing.
        const bool empty = field.kind == K::Particular ? TrimBlanks(text.toStdString()).empty() : text.isEmpty();
        if (empty) return &field;
    }
    return nullptr;
}

NumberBoxCheck CheckNumericBoxes(const std::vector<QLineEdit*>& boxes, const std::vector<QLineEdit*>& countBoxes,
                                 Prompt& prompt) {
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
