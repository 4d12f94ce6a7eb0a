/*
 * Holds the wizard's wording and layout as one table. Three small builders make the common kinds
 * of item, while the sample box and the state list, which need both a text and a control name, are
 * written out in full. The table is built on the first call of Steps() and shared by reference
 * after that. Order carries meaning throughout: a step is found by its position, and the items of
 * a step run from the top of its page to the bottom.
 */
#include "ui/wizard/wizard_steps.h"

namespace quillary::ui::wizard {

namespace {

using K = ItemKind;

// The item keeps the pointer and makes no copy of the characters, so the argument has to outlive
// the table. String literals do, as they last for the whole run; the c_str() of a local string
// would not.
StepItem Text(const char* text) { return {K::Text, text}; }
// Bold is a matter of the whole item. To stress part of a passage, split it into several items, as
// the second step does with its list of forms.
StepItem Bold(const char* text) { return {K::BoldText, text}; }
// The middle argument is there to reach the third member, as members are filled in order. Without
// it the control's name would land in text, which is unused for a field, and the item would have
// no name.
StepItem Field(const char* name) { return {K::Field, "", name}; }

// Builds a new table on each call, copying the entries from the braced list into the vector;
// Steps() keeps that to once. State Residency is the fourteenth entry, so step 14 sits at position
// 13. kStepCount is written separately in the header: adding or removing an entry means changing
// it too, and the steps after that entry get new numbers.
std::vector<StepDescription> MakeSteps() {
    // An entry is a heading, its items and a help topic that may be left off. Getting Started
    // leaves it off and so has 0; both Advance Earned Income steps give 46 and open the same
    // topic. Control names are case-sensitive as keys of the page's map, so TxtExemptions_Fed has
    // to keep its capital. Option buttons that exclude each other, such as optPayWeekly and
    // optPayBiweekly, must stay in one entry, because the group is formed per step.
    return {
        {"Welcome to the Quillary Set Up Wizard!",
         {Text("Quillary is the fast and easy way to pay your nanny.  If you are looking for a convenient way to "
               "comply with the nanny tax laws,  just click \"Next\" and Quillary will guide you through the set up "
               "process. "),
          {K::SampleBox,
           "To open a sample file for viewing, click on the button below.  You may return to the Set Up Wizard at "
           "any time by clicking \"Set Up Wizard\" in the \"Edit\" menu or by quitting the application.",
           "cmdSampleFile"}},
         10},
        {"Getting Started",
         {Text("To set up Quillary software, you will need information from the following sources.  Check the "
               "Employer's Guide for detailed help."),
          Bold("Your nanny's completed IRS Form I-9, Employment Verification, if relevant;"),
          Bold("Your nanny's completed IRS Form W-4;"),
          Bold("Your nanny's completed IRS Form W-5, if your nanny is eligible for Advance Earned Income Payments; "
               "and "),
          Bold("State income tax and unemployment compensation forms and publications, where relevant."),
          Text("Once you have gathered all the necessary information, click \"Next\" and follow the directions.")}},
        {"Employer's Name and Address",
         {Text("Fill in your name, address, and telephone number below.  Quillary requires this information for "
               "printing your nanny's pay stubs and your quarterly reports."),
          Field("txtinfo0"), Field("txtinfo1"), Field("txtinfo2"),
          Field("txtinfo3")},
         43},
        {"Employer Identification Number (EIN)",
         {Text("Enter your EIN below."),
          Text("Your EIN is the nine-digit number the IRS gives you as an employer; it goes on your pay stubs, "
               "your quarterly reports and your tax forms.  If you do not have one yet, ask the IRS for it with "
               "Form SS-4, Application for Employer Identification Number."),
          Text("You may enter \"Applied For\" if you don't have an EIN number by the time you start using "
               "Quillary."),
          Field("txtinfo4")}},
        {"Nanny's Name and Address",
         {Text("Fill in your nanny's name, address, and telephone number below.  Quillary requires this information "
               "for printing your nanny's pay stubs and your quarterly reports."),
          Field("txtinfo5"), Field("txtinfo6"), Field("txtinfo7"),
          Field("txtinfo8")}},
        {"Nanny's Social Security Number (SSN)",
         {Text("Enter your nanny's Social Security number exactly as it appears on her Social Security card.  If "
               "she does not have a number yet, she can apply for one at any Social Security office with Form "
               "SS-5, Application for a Social Security Card."),
          Field("txtinfo9")}},
        {"Agreement to Withhold Federal Income Tax",
         {Text("Check the box below if you and your nanny agree to withhold income tax from her salary."),
          Text("The law does not make you withhold federal income tax from the wages of a household employee.  "
               "You withhold it only when you and your nanny both agree to it; she then gives you a Form W-4."),
          Field("chkFedNo")},
         30},
        {"Federal Social Security and MedicareTax Withholding",
         {Text("Check the box below if your nanny will earn less than $1,100 this year."),
          Text("Once you pay your nanny $1,100 or more in cash wages in a year, social security and Medicare taxes "
               "are due on all of her wages.  Half of these taxes is withheld from your nanny's pay, and you pay "
               "the other half yourself."),
          Field("chkSSno")}},
        {"Advance Earned Income Payments Eligibility (1)",
         {Text("Check the box below if you your nanny is eligible for federal Advance EIC payments."),
          Text("A nanny who qualifies for the earned income credit may receive part of it with each paycheck "
               "instead of waiting for her tax refund.  To ask for these advance payments she gives you a "
               "completed Form W-5, Earned Income Credit Advance Payment Certificate."),
          Field("chkEIC")},
         46},
        {"Advance Earned Income Payments Eligibility (2)",
         {Text("Click the appropriate options below if your nanny is eligible for advance EIC payments."),
          Field("optEICSingle"),
          Field("optEICMarriedOneFiling")},
         46},
        {"Federal Allowances",
         {Text("Fill in the number of allowances your nanny claims in his or her federal form W-4.  If you don't "
               "enter the correct number of allowances, Quillary withholding calculations may be in error."),
          Field("TxtExemptions_Fed")},
         36},
        {"Nanny's Marital Status",
         {Text("Choose the marital status your nanny marked on her Form W-4.  If she marked \"Married, but "
               "withhold at higher Single rate\", choose Single."),
          Field("OptionStatus_Married"), Field("OptionStatus_Single")}},
        {"Agreement to Withhold State Income Tax",
         {Text("Many states, like the federal government, do not make you withhold state income tax from the "
               "wages of a household employee unless you and your nanny agree to it.  Check the box below if you "
               "have such an agreement."),
          Field("chkStateOption")}},
        {"State Residency",
         {Text("To enable Quillary to calculate state income tax withholding or other taxes, select your state of "
               "residency below.  "),
          {K::StateList, "State", "cmbState"},
          Text("Some states require special information.  If the state you have selected above has any special "
               "settings, you will be taken to a special window when you click \"Next\".")}},
        {"Unemployment Compensation",
         {Text("Most states collect unemployment compensation (UC) contributions for household employees, and a "
               "few of them take part of it from the employee's wages.  Your state's department of labor can tell "
               "you the rate that applies to you.  Type it as a decimal: 2.3% is typed as .023."),
          Text("Enter the appropriate percentage in this box and Quillary will calculate the correct withholding.  "
               "If you enter nothing, Quillary will not calculate unemployment compensation contributions.  "),
          Field("txtUCRate")}},
        {"Other Deductions",
         {Text("In the box below, enter any amount you wish to be deducted from your nanny's gross wages.  You may "
               "use this feature to deduct advances, local taxes not supported by Quillary, or any other type of "
               "deduction."),
          Field("txtOtherDeductions")}},
        {"Pay Periods",
         {Text("Click on the button below that corresponds to whether you intend to pay your nanny weekly or "
               "biweekly (every two weeks)."),
          Field("optPayWeekly"),
          Field("optPayBiweekly")},
         43},
        {"Hourly Rate",
         {Text("In the box below, enter the hourly rate you intend to pay your nanny."),
          Field("txtEmployee_Rate")}},
        {"Congratulations, you have finished setting up Quillary!  Click \"Finish\" to save your new file.",
         {Text("If you made payments to your Nanny before you began using Quillary, you can add them to your "
               "payroll records by using the manual update feature.  You can find it in the Edit menu after you "
               "click \"Finish\".")}},
    };
}

}  // namespace

// The reference stays good until the program ends, so a caller may hold on to it or to an entry
// inside it. Step 3 is Steps()[2]; the step numbers 0 and 20 have no entry, and operator[] does
// not check.
const std::vector<StepDescription>& Steps() {
    // Being local, the table is built at the first call and not at program start, so it is ready
    // even for code that runs during static initialisation. The language makes the build happen
    // once even if two threads arrive together.
    static const std::vector<StepDescription> steps = MakeSteps();
    return steps;
}

}  // namespace quillary::ui::wizard
