/*
 * Holds the content of the state option panels as data: the frames, controls, option keys and
 * notes of the states, and the rules that enable or lock controls. BuildPanelDescriptions first
 * makes an empty entry for each name in kStateNames, then fills in the states that have options,
 * with small helpers that each make one kind of control. A state's position in kStateNames ties
 * the parts together: it is the index of its description and the number StateListPosition returns.
 * States left without frames get their text and drawing positions from NoOptionsNoteFor. Controls
 * point to the lists kept here, and panels point into the descriptions, so both must stay
 * unchanged once built.
 */
#include "ui/setup/state_panel_table.h"

#include <algorithm>

#include "core/convert.h"
#include "core/setup_record.h"

namespace quillary::ui {

namespace {

using K = PanelControlKind;

// A button with a flag of its own: StatePanel selects it when the flag is true, and reading back
// stores whether it is checked. The name must be unique within the panel, because rules look
// controls up by it.
PanelControl Opt(std::string_view name, std::string_view caption, std::string_view key) {
    return {K::Option, name, caption, key};
}
// The second button of a two-way choice: selected when the key is false.
PanelControl OptFalse(std::string_view name, std::string_view caption, std::string_view key) {
    PanelControl c{K::Option, name, caption, key};
    // Marks the button as the false side of a flag it shares with an Opt button. When the panel is
    // read back it writes nothing; the partner's unchecked state already stores false.
    c.selectsFalse = true;
    return c;
}
// Letter choices all share the one text option "Filing Status", and what is stored is the letter
// of the checked button. The panel also shows that letter in bold to the left of the choice.
PanelControl Letter(std::string_view name, std::string_view caption, std::string_view letter) {
    PanelControl c{K::Option, name, caption, "Filing Status"};
    c.letter = letter;
    return c;
}
// A check box tied to one option. The panel writes its state back as a flag, so the key must have
// a bool member among the panel values.
PanelControl Chk(std::string_view name, std::string_view caption, std::string_view key) {
    return {K::Check, name, caption, key};
}
// The label stands before the box in the same row. Pass labelName when an enable rule must reach
// the label; without it only the box can be greyed.
PanelControl Box(std::string_view name, std::string_view label, std::string_view key,
                 std::string_view labelName = {}) {
    PanelControl c{K::TextBox, name, label, key};
    c.labelName = labelName;
    return c;
}
// Headings and breaks have neither name nor key: nothing is read from them and no rule can point
// at them.
PanelControl Heading(std::string_view caption) { return {K::Heading, {}, caption, {}}; }
PanelControl ColumnBreak() { return {K::ColumnBreak, {}, {}, {}}; }

// The order is part of the data. The panel selects an entry by the stored "County Index", counted
// from 0, so "Adams" is 0 and "Allen" is 1. Inserting, removing or moving a name would make saved
// positions select another county.
const std::vector<std::string_view> kIndianaCounties = {
    "Adams", "Allen", "Bartholomew", "Benton", "Blackford", "Boone", "Brown", "Carroll", "Cass", "Clay",
    "Clinton", "Crawford", "Daviess", "Dearborn", "Decatur", "DeKalb", "Delaware", "Dubois", "Elkhart",
    "Fayette", "Floyd", "Fountain", "Franklin", "Fulton", "Gibson", "Grant", "Greene", "Hamilton", "Hancock",
    "Harrison", "Hendricks", "Henry", "Howard", "Huntington", "Jackson", "Jasper", "Jay", "Jennings",
    "Johnson", "Kosciusko", "Lagrange", "Laporte", "Lawrence", "Madison", "Marion", "Marshall", "Martin",
    "Miami", "Monroe", "Montgomery", "Morgan", "Newton", "Noble", "Ohio", "Orange", "Owen", "Parke", "Perry",
    "Pike", "Pulaski", "Putnam", "Randolph", "Ripley", "Rush", "St.Joseph", "Scott", "Shelby", "Spencer",
    "Starke", "Steuben", "Switzerland", "Tippecanoe", "Tipton", "Union", "Vanderburgh", "Vermillion",
    "Wabash", "Warren", "Warrick", "Washington", "Wayne", "Wells", "White", "Whitely"};

// This list has no position key, so the panel finds the stored residency by its exact text. An
// entry spelt differently from the stored one is not selected. "Non-Resident" must stay in the
// list, as the Maryland lock selects it by that text.
const std::vector<std::string_view> kMarylandPlaces = {
    "Allegany County", "Anne Arundel County", "Baltimore City", "Baltimore County", "Calvert County",
    "Caroline County", "Carroll County", "Cecil County", "Charles County", "Dorchester County",
    "Frederick County", "Garrett County", "Hartford County", "Howard County", "Kent County",
    "Montgomery County", "Non-Resident", "Prince George's County", "Queen Anne's County", "Somerset County",
    "St. Mary's County", "Talbot County", "Washington County", "Wicomico County", "Worcester County"};

// With a positionKey the panel fills the list by position and reads back both text and position;
// without one it goes by text alone.
PanelControl List(std::string_view name, std::string_view label, std::string_view key,
                  const std::vector<std::string_view>& items, std::string_view positionKey = {}) {
    PanelControl c{K::Combo, name, label, key};
    // Only the address is kept, so items must be one of the lists at namespace level, never a
    // temporary.
    c.items = &items;
    c.positionKey = positionKey;
    return c;
}

// The order fixes the numbers used elsewhere: "Alabama" is 0 and "Arizona" is 2, both as list
// position and as index of the panel description. A new or moved name shifts the ones after it,
// including any position that was saved.
const std::vector<std::string_view> kStateNames = {
    "Alabama", "Alaska", "Arizona", "Arkansas", "California", "Colorado", "Connecticut", "Delaware",
    "District of Columbia", "Florida", "Georgia", "Hawaii", "Idaho", "Illinois", "Indiana", "Iowa", "Kansas",
    "Kentucky", "Louisiana", "Maine", "Maryland", "Massachusetts", "Michigan", "Minnesota", "Mississippi",
    "Missouri", "Montana", "Nebraska", "Nevada", "New Hampshire", "New Jersey", "New Mexico", "New York",
    "North Carolina", "North Dakota", "Ohio", "Oklahoma", "Oregon", "Pennsylvania", "Rhode Island",
    "South Carolina", "South Dakota", "Tennessee", "Texas", "Utah", "Vermont", "Virginia", "Washington",
    "West Virginia", "Wisconsin", "Wyoming"};

// Two passes: the first gives every state its place, the second assigns frames, notes, rules and
// locks through at(). Because no entry is added in the second pass, the references that at()
// returns stay valid while a state is filled in.
std::vector<StatePanelDescription> BuildPanelDescriptions() {
    std::vector<StatePanelDescription> panels;
    // All states get an entry, even those without options, so that the index always equals the
    // list position.
    for (auto name : kStateNames) panels.push_back({name, {}, {}, {}, {}});
    auto at = [&](std::string_view name) -> StatePanelDescription& {
        // The name must be one from kStateNames. For another, StateListPosition gives -1, and the
        // cast would turn that into an index far outside the vector.
        return panels[static_cast<std::size_t>(StateListPosition(name))];
    };

    // Each exemption choice is a flag of its own, so the key names which button is meant, not a
    // shared value. The number of dependents is a separate box with its own key.
    at("Alabama").frames = {
        {"fraALExemptions", "Form A-4 Withholding Exemptions",
         {Opt("optALsExemp", "&My Nanny is single and claims one personal exemption (\"S\" Exemption).",
              "S Exemption"),
          Opt("optALMexemp",
              "M&y Nanny is married and claims exemptions for herself and her spouse (\"M\" Exemption).",
              "M Exemption"),
          Opt("optALMSexemp", "My &Nanny is single and claims head of family (\"M\" Exemption).", "M-HH Exemption"),
          Opt("optAL0exemp", "My N&anny claims no exemptions (\"O\" Exemption).", "0 Exemption")}},
        {"fraALDependents", "Dependents",
         {Box("txtAlDependents", "Not including her spouse, my Nanny has the following number of dependents:",
              "Dependents")}}};

    {
        // Built apart from the frame because percentBox has to be set on it. That flag makes the
        // panel check each keystroke and clear an entry typed as a whole percentage: 2.3% is
        // entered as .023.
        PanelControl percent = Box("txtAZpercent", "Enter the percentage here.", "Percent", "lblAZpercent");
        percent.percentBox = true;
        auto& az = at("Arizona");
        // The ColumnBreak splits the frame in two, one side for each earnings heading. Two columns
        // also halve the caption length at which the panel wraps text, from 70 to 35, so these
        // choices are shown with wrapped labels.
        az.frames = {{"fraAZRates", "Arizona Withholding Rates",
                      {Heading("My Nanny will earn less than $15,000 this year."),
                       Opt("opt10percent", "Withhold &10% of my Nanny's federal withholding tax.", "10% Option"),
                       Opt("opt20percent1", "Withhold &20% of my Nanny's federal withholding tax.", "20-1% Option"),
                       Opt("opt25percent", "Withhold 2&5% of my Nanny's federal withholding tax.", "25% Option"),
                       Opt("opt29percent", "Withhold 2&9% of my Nanny's federal withholding tax.", "29% Option"),
                       ColumnBreak(), Heading("My Nanny will earn $15,000  or more this year."),
                       Opt("opt20percent2", "Withhold 20% of my Nanny's federal withholding ta&x.", "20-2% Option"),
                       Opt("opt25to29pecent", "W&ithhold 25% to 29% of my Nanny's federal withholding tax.",
                           "25to29% Option"),
                       percent}}};
        // The percentage counts only for the 25% to 29% choice, so the box and its label are
        // usable only while that button is checked. The source text must equal the control's name
        // letter for letter, odd spelling included.
        az.rules = {{"opt25to29pecent", true, {"txtAZpercent", "lblAZpercent"}}};
    }

    // The key "Dependents" also appears for Alabama and Georgia. The panel looks a key up together
    // with the state's name, so the same text can stand for a different option in each state.
    at("Arkansas").frames = {
        {"fraARStatus", "Form AR4EC Withholding Status",
         {Opt("optARSingleSelf", "&My Nanny is single and claims herself as an exemption.", "Single Claiming Self"),
          Opt("optARMarriedSelf", "M&y Nanny is married and only claims herself as an exemption.",
              "Married Claiming Self"),
          Opt("optArMarriedBoth", "My &Nanny is married and claims both herself and her spouse as exemptions.",
              "Married Claiming Both"),
          Opt("optARHH", "My N&anny is a Head of Household and claims herself as an exemption.",
              "Head of Household"),
          Opt("optARNoExemptions", "My Nanny &claims no exemptions.", "No Exemptions")}},
        {"fraARDependents", "Dependents",
         {Box("txtARDependents", "My Nanny has the following number of children or dependents:", "Dependents")}}};

    {
        auto& ca = at("California");
        // The choice of form uses two flags, "Use Fed Frm" and "Use Ca Frm", and the panel stores
        // each from its own button. West Virginia, by contrast, keeps the same kind of choice in a
        // single flag.
        ca.frames = {
            {"fraCAStatus", "Employee's State Filing Status",
             {Opt("optSingle", "&Single, Dual Income Married, or Married with Multiple Employers",
                  "Single Filing Status"),
              Opt("optMarried", "&Married", "Married Filing Status"),
              Opt("optUnmarried", "&Unmarried Head of Household", "Unmarried Filing Status")}},
            {"fraCAAllowances", "Withholding Allowances",
             {Opt("optUseFedForm",
                  "&I will use the Federal Form W-4 for California withholding purposes (Federal Settings).",
                  "Use Fed Frm"),
              Opt("optUseCaForm", "I will use California Form &DE-4 for California withholding purposes.",
                  "Use Ca Frm"),
              Box("txtRegAllowances", "Number of regular Form DE-4 withholding allowances.", "Ca Reg. Allowances",
                  "lblCAregAllow"),
              Box("txtAddAllowances", "Number of additional Form DE-4 withholding allowances.",
                  "Ca Add. Allowances", "lblCAaddAllow")}}};
        // The false means enabled while the source is not checked. Choosing the federal form
        // disables both DE-4 boxes and their labels; with the button unchecked they can be filled
        // in.
        ca.rules = {{"optUseFedForm",
                     false,
                     {"txtRegAllowances", "lblCAregAllow", "txtAddAllowances", "lblCAaddAllow"}}};
    }

    // The last argument is the letter that is stored and compared. A held text other than A to E
    // selects no button, and the panel clears them all.
    at("Connecticut").frames = {
        {"fraCTStatus", "Connecticut Filing Status (Form CT-W4)",
         {Letter("optCTStatusA",
                 "&Your Nanny is single, or married filing separately, or married filing jointly and meets the "
                 "requirements of Form CT-W4, Filing Status \"A\".",
                 "A"),
          Letter("optCTStatusB", "Y&our Nanny is a \"head of household\" on her federal tax return.", "B"),
          Letter("optCTStatusC", "Yo&ur Nanny files jointly and her spouse is not employed.", "C"),
          Letter("optCTStatusD",
                 "You&r Nanny is filing jointly and meets the requirements of Form CT-W4, Filing Status \"D\".", "D"),
          Letter("optCTStatusE", "Your &Nanny is exempt.", "E")}}};

    // Three separate flags, one for each status. These captions carry no ampersand, so the buttons
    // have no access key.
    at("Delaware").frames = {{"fraDelStatus",
                              "Employee Filing Status",
                              {Opt("optDelMarried", "Married", "Married Status"),
                               Opt("optDelSingle", "Single", "Single Status"),
                               Opt("optDelMarriedSep", "Married, filing separate returns", "Married Sep Status")}}};

    {
        PanelControl single = Opt("optDCsingle", "&Single or married filing jointly.", "Filing Status");
        // Single is the true side of the "Filing Status" flag. Selecting it here only decides what
        // a freshly built panel shows; Fill then follows the stored flag: true selects this
        // button, false the separate-return button.
        single.initiallySelected = true;
        auto& dc = at("District of Columbia");
        dc.frames = {
            {"fraDCResidency",
             "Residency",
             {Chk("chkDCresidency", "&My Nanny is a resident of the District of Columbia.", "Residency")}},
            {"fraDCAllowances", "Form D-4 Withholding Allowances",
             {Box("txtDCAllowances",
                  "Number of exemptions claimed by my Nanny for District of Columbia income tax withholding "
                  "purposes.",
                  "Exemptions", "lblDCAllowances")}},
            {"fraDCStatus", "Employee Filing Status",
             {single, OptFalse("optMarriedSeparate",
                               "M&arried filing separate return or combined separate return.", "Filing Status")}}};
        // Frames can be targets too, since a group box is found by its name like any control.
        // While the residency box is unchecked, the allowances and the filing status are disabled,
        // both as frames and control by control.
        dc.rules = {{"chkDCresidency",
                     true,
                     {"fraDCAllowances", "fraDCStatus", "lblDCAllowances", "txtDCAllowances", "optDCsingle",
                      "optMarriedSeparate"}}};
    }

    // Status, allowances and dependents are stored under separate keys, so the two number boxes do
    // not affect each other. The blanks at the end of the allowances text are shown but trimmed
    // from the accessible name.
    at("Georgia").frames = {
        {"fraGAStatus", "Form G-4 Withholding Status",
         {Opt("optGASingle", "My Nanny is single.", "Single"),
          Opt("optGAMarried", "My Nanny is married and files a joint return with her spouse who does not work.",
              "Married Spouse Unemployed"),
          Opt("optGaHH", "My Nanny is an unmarried Head of Household.", "Head of Household"),
          Opt("optGAMarriedSpouseWorks", "My Nanny is married and files a joint return with her spouse who does work.",
              "Married Spouse Employed"),
          Opt("optGaMarriedSep", "My Nanny is married and files a separate return.", "Married Separate Returns")}},
        {"fraGAAllowances", "Allowances",
         {Box("txtGAAllowances",
              "Number of allowances your Nanny claims for Georgia income tax withholding purposes on her Form "
              "G-4.  ",
              "Allowances")}},
        {"fraGADependents", "Dependents",
         {Box("txtGADependents",
              "Not including her spouse or herself, your Nanny has the following number of dependents:",
              "Dependents")}}};

    // "Single" and "Married" recur as keys in other states' entries; they are told apart by the
    // state under which the panel looks them up.
    at("Hawaii").frames = {
        {"fraHIStatus",
         "Employee's State Filing Status",
         {Opt("optHISingle", "Single or Unmarried Head of Household.", "Single"),
          Opt("optHIMarried", "Married.", "Married")}},
        {"fraHIAllowances",
         "Withholding Allowances",
         {Box("txtHIAllowances", "Number of Form HW-4 withholding allowances claimed by your Nanny.", "Allowances")}}};

    {
        // Four withholding methods, each with its own flag, and an amount that belongs to the last
        // of them. All four captions are longer than 70 characters, so the panel shows them with
        // wrapped labels.
        auto& id = at("Idaho");
        // The box has no label of its own: the choice above it ends "in the following box:".
        PanelControl amount = Box("txtIDWithholding", "", "Withholding Amount");
        id.frames = {
            {"fraIDOptions", "Idaho Options",
             {Opt("optNoWithholding",
                  "&My Nanny will earn less than $1000 this year and, therefore, I do not have to withhold Idaho "
                  "income tax from her wages.",
                  "No Withholding"),
              Opt("optOnePercent",
                  "&I choose to withhold my Nanny's Idaho income tax at the one percent of total compensation rate "
                  "(Idaho Tax Doc. R001451, 11-06-96).",
                  "One Percent Rate"),
              Opt("optIDUseTables",
                  "I have an agreement with my Nanny to withhold her income tax using the &standard Idaho "
                  "withholding tax tables.  Quillary will calculate withholding based upon the withholding "
                  "allowances and filing status specified in your Nanny's federal Form W-4.",
                  "Idaho Tax Tables"),
              Opt("optIDWithholdOther",
                  "I ha&ve an agreement with my Nanny to withhold additional tax.  Quillary will calculate "
                  "withholding at the one percent rate and automatically add the additional amount specified in "
                  "the following box:",
                  "Use Other Amount"),
              amount}}};
        // The target list has the box alone, as there is no label to grey. The amount can be typed
        // only while the additional-tax choice is checked.
        id.rules = {{"optIDWithholdOther", true, {"txtIDWithholding"}}};
    }

    // A single box and no rules: the panel shows the stored count and reads the text back as
    // typed.
    at("Illinois").frames = {{"fraILAllowances",
                              "Withholding Allowances",
                              {Box("txtILAllowances",
                                   "Number of Form IL-W-4 withholding allowances claimed by your Nanny.",
                                   "IL Exemptions")}}};

    // The county is kept twice, as text under "In County" and as a number under "County Index".
    // Choosing "Allen" gives the text "Allen" and position 1. On filling, the position decides
    // which entry is shown, so the two keys must stay together on this list.
    at("Indiana").frames = {
        {"fraINAllowances",
         "Form WH-4 Withholding Allowances",
         {Box("txtInExemptions", "Number of exemptions claimed by your Nanny for Indiana income tax withholding purposes.",
              "In Exemptions")}},
        {"fraINCounty",
         "County Withholding Tax",
         {Heading(kIndianaCountyNeeded),
          List("cmbIndianaCounties", "Select your county.", "In County", kIndianaCounties, "County Index"),
          Chk("chkINResidency", "Check this box if your nanny is resident of your county.", "In Nanny Res")}}};

    // The key starts with the state's letters here, unlike the plain "Exemptions" used for
    // Louisiana. Key texts follow no single pattern, so copy them exactly: a key that is not found
    // leaves its box unfilled and unread.
    at("Iowa").frames = {{"fraIAAllowances",
                          "Withholding Allowances",
                          {Box("txtIAAllowances", "Number of Form IA W4 withholding allowances claimed by your Nanny.",
                               "IA Exemptions")}}};

    at("Kentucky").frames = {
        {"fraKYAllowances",
         "Withholding Allowances",
         {Box("txtKyExemptions",
              "Number of exemptions claimed by your Nanny for Kentucky  income tax withholding purposes.",
              "KY Exemptions")}}};

    // Exemptions and dependents are two boxes with separate keys, each in a frame of its own.
    at("Louisiana").frames = {
        {"fraLAStatus",
         "Employee's State Filing Status",
         {Opt("optLASingle", "&Single", "Single"), Opt("optLAMarried", "&Married", "Married")}},
        {"fraLAExemptions",
         "Withholding Exemptions",
         {Box("txtLAExemptions",
              "Number of Form L-4 withholding exemptions claimed by your Nanny.  Maximum of 2 (0, 1, or 2).",
              "Exemptions")}},
        {"fraLADependents",
         "Dependents",
         {Box("txtLADependents", "Number of dependents claimed by your Nanny.", "Dependents")}}};

    // There is no allowance box because, as the note says, the federal allowances are used; only
    // the status is asked for.
    at("Maine").frames = {{"fraMEStatus",
                           "Employee Filing Status",
                           {Opt("optMeMarried", "&Married", "Married"), Opt("optMeSingle", "&Single", "Single"),
                            Opt("optMeMarriedTwoIncome", "M&arried with two incomes (optional)",
                                "Married Two Income")}}};
    // Notes are separate from frames: the panel puts them below the last frame as wrapped text.
    // Calling at() again returns the same entry, so this adds to the frames set above.
    at("Maine").notes = {
        "Quillary will calculate Maine withholding using the number of federal allowances your Nanny has claimed."};

    {
        // "Non-Resident" plays two parts: it is the key of the check box and also an entry of the
        // place list. The list's own choice is stored under "Maryland Residency".
        auto& md = at("Maryland");
        md.frames = {
            {"fraMDResidency", "Employee Residency",
             {List("cmbMdResidence", "My Nanny is a resident of one of the following places in Maryland:",
                   "Maryland Residency", kMarylandPlaces),
              Chk("chkMdNonResident", "My Nanny is not a resident of Maryland.", "Non-Resident"),
              Chk("chkMdStudentStatus", "My Nanny is single or is a student.", "MD Student/Single Status")}},
            {"fraMDAllowances",
             "Withholding Allowances",
             {Box("txtMdExemptions",
                  "Number of exemptions claimed by your Nanny for Maryland income tax withholding purposes.",
                  "MD Exemptions")}}};
        // Ties the list to the check box: while it is checked, the list shows "Non-Resident" and
        // is disabled. The last value is the entry selected when the user unchecks the box, here
        // 0, the first place. Filling from stored values does not apply that 0, so a saved place
        // is kept.
        md.locks = {{"chkMdNonResident", "cmbMdResidence", "Non-Resident", 0}};
    }

    // The head-of-household answer is one check box, so unchecked is stored as false and no second
    // button is needed.
    at("Massachusetts").frames = {
        {"fraMAAllowances",
         "Withholding Allowances",
         {Box("txtMaExemptions",
              "Number of exemptions claimed by your Nanny for Massachusetts  income tax withholding purposes.",
              "MA Exemptions")}},
        {"fraMAHousehold",
         "Head of Household",
         {Chk("chkMaHHousehold", "My Nanny is the head of her household.", "MA HHousehold")}}};

    // Ordinary and special exemptions are counted apart, under two keys, so neither box is added
    // to the other here.
    at("Michigan").frames = {
        {"fraMIAllowances",
         "Form MI-W4 Withholding Allowances",
         {Box("txtMIExemptions", "Number of exemptions for Michigan income tax withholding purposes.",
              "MI Exemptions")}},
        {"fraMISpecial",
         "Form MI-W4 Special Withholding Allowances (No Form Program)",
         {Box("txtMISpecialExemptions",
              "Number of special exemptions for Michigan income tax withholding purposes (No Form Program).",
              "MI Special Exemptions")}}};

    // The box takes a dollar total, not a number of exemptions, which is why its key says
    // "Exemption Amount". The three statuses are separate flags.
    at("Mississippi").frames = {
        {"fraMSStatus",
         "Employee's State Filing Status",
         {Opt("optMSSingle", "Single.", "MS Single"),
          Opt("optMSMarriedHF", "Married (spouse not employed) or Head-of-Family.", "MS Married Head-of-Family"),
          Opt("optMSmarried", "Married (both spouses employed).", "MS Married")}},
        {"fraMSExemptions",
         "Form 62-420 Exemptions",
         {Box("txtMSExemptionAmt",
              "Total dollar amount of exemptions claimed by your Nanny on Line 6 of Employee's Withholding "
              "Exemption Certificate (Form 62-420).",
              "Exemption Amount")}}};

    // The doubled blank in the caption is shown as it stands; StatePanel trims only the ends of a
    // box's accessible name.
    at("Missouri").frames = {
        {"fraMOAllowances",
         "Form MO W-4 Withholding Allowances",
         {Box("txtMoExemptions",
              "Number of exemptions claimed by your Nanny for Missouri  income tax withholding purposes.",
              "Mo Exemptions")}}};

    {
        // Filing status and choice of form sit in separate frames, and each button has its own
        // flag. The form choice uses two flags, like California's.
        auto& nj = at("New Jersey");
        nj.frames = {
            {"fraNJStatus", "Withholding Allowances",
             {Opt("optNJSingle", "&Single.", "Single"), Opt("optNJMarriedJoint", "&Married Joint.", "Married Joint"),
              Opt("optNJMarriedSep", "M&arried Separate.", "Married Separate"),
              Opt("optNJHH", "Head &of Household.", "Head of Household"),
              Opt("optNJwidow", "&Qualifying Widow(er).", "Widow")}},
            {"fraNJAllowances", "Withholding Allowances",
             {Opt("optNJUseFedForm",
                  "&I will use the Federal Form W-4 for New Jersey withholding purposes (Federal Settings).",
                  "Use Fed Form"),
              Opt("optUseNJForm", "I will use New Jersey Form NJ-W&4 for withholding purposes.", "Use NJ Form"),
              Box("txtNJAllowances", "Number of Form NJ-W4 withholding allowances claimed by your Nanny.",
                  "NJ Allowances", "lblNJAllowances")}}};
        // Works like California's rule: while the federal form is chosen, the NJ-W4 box and its
        // label are disabled.
        nj.rules = {{"optNJUseFedForm", false, {"txtNJAllowances", "lblNJAllowances"}}};
    }

    // Employer residency, nanny residency and filing status are independent choices, each in a
    // frame with keys of its own. The place names recur, so the keys begin with Employer or Nanny
    // to keep the two answers apart.
    at("New York").frames = {
        {"fraNYEmployer", "Employer Residency",
         {Opt("optNYCResident", "&I live in New York City and that is where my Nanny works.", "EmployerNYCResidence"),
          Opt("optYonkersResident", "I &live in Yonkers and that is where my Nanny works.",
              "EmployerYonkersResidence"),
          Opt("optOtherNYResident", "I live &somewhere else in New York state and that is where my Nanny works.",
              "EmployerOtherResidence")}},
        {"fraNYNanny", "Nanny Residency",
         {Opt("optNannyNYCResident", "&My Nanny is a resident of New York City.", "NannyNYCResidence"),
          Opt("optNannyYonkersResident", "M&y Nanny is a resident of Yonkers.", "NannyYonkersResidence"),
          Opt("optNannyOtherResident", "My &Nanny lives somewhere else in New York state.", "NannyOtherResidence")}},
        {"fraNYAllowances",
         "Withholding Allowances",
         {Box("txtNYAllowances", "Number of Form IT-2104 Allowances", "StateAllowances", "lblNYAllowances")}},
        {"fraNYStatus",
         "Form IT-2104 Filing Status",
         {Opt("OptNYSingle", "Single or Head &of Household", "Single"),
          Opt("optNYmarried", "Married or &Qualified Widow(er)", "Married")}}};
    at("New York").notes = {
        "When applicable, Quillary will automatically calculate local taxes for Yonkers and New York City, or both."};

    // Three status flags and one allowance count, with no rule, so all of the inputs stay enabled.
    at("North Carolina").frames = {
        {"fraNCStatus",
         "Employee's State Filing Status",
         {Opt("optNCSingle", "&Single.", "Single"), Opt("optNCMarried", "&Married or Qualifying Widow(er).", "Married"),
          Opt("optNCHH", "Head &of Household.", "Head of Household")}},
        {"fraNCAllowances",
         "Withholding Allowances",
         {Box("txtNCAllowances", "Number of Form NC-4 withholding allowances claimed by your Nanny.",
              "NC Allowances")}}};

    // One count of exemptions; what the program leaves out is told to the user in the note below
    // the frame.
    at("Ohio").frames = {{"fraOHAllowances",
                          "Withholding Exemptions",
                          {Box("txtOHAllowances", "Number of Form IT-4 withholding exemptions claimed by your Nanny.",
                               "OH Exemptions")}}};
    at("Ohio").notes = {"Note that Quillary does not calculate Ohio Employer's School District Withholding Tax."};

    // As for Maine, no allowances are asked for, since the federal ones are used; the three flags
    // cover the filing status alone.
    at("Oklahoma").frames = {
        {"fraOKStatus",
         "Employee Filing Status",
         {Opt("optOkSingle", "Single, or Married filing separate returns", "Single"),
          Opt("optOkMarried", "Married filing a joint return, or Head of Household", "Married"),
          Opt("optOkMarriedTwoIncome", "Married with dual incomes filing a joint return", "Married Two Income")}}};
    at("Oklahoma").notes = {
        "Quillary will calculate Oklahoma withholding using the federal allowances your Nanny has designated in "
        "his or her Form W-4."};

    {
        auto& pa = at("Pennsylvania");
        // The nanny's residency is a single flag shown as two buttons. With "Nanny Phila Res" true
        // the first is selected, with false the second, and reading back takes the value from the
        // first button only.
        pa.frames = {{"fraPAWageTax", "Philadelphia Wage Tax",
                      {Chk("chkPhilaResident", "&I am a resident of Philadelphia", "Phila Res"),
                       Opt("optNannyResident", "&My Nanny is a resident of Philadelphia.", "Nanny Phila Res"),
                       OptFalse("optNannyNotResident", "M&y Nanny is not a resident of Philadelphia.",
                                "Nanny Phila Res")}}};
        // Both residency buttons are usable only while the employer's box is checked. The rule
        // disables them but does not change which one is selected, so the stored answer survives
        // unchecking the box.
        pa.rules = {{"chkPhilaResident", true, {"optNannyResident", "optNannyNotResident"}}};
    }

    // One allowance count under "VA Exemptions"; the caption speaks of allowances, but the key is
    // what ties the box to its option.
    at("Virginia").frames = {{"fraVAAllowances",
                              "Withholding Allowances",
                              {Box("txtVaAllowances", "Number of Form Va-4 withholding allowances claimed by your Nanny.",
                                   "VA Exemptions")}}};

    {
        auto& wv = at("West Virginia");
        // Both buttons use the key "Use fed Form": true selects the federal form, false the
        // state's IT-104. The spelling differs from New Jersey's "Use Fed Form", and each must
        // match its own state's key.
        wv.frames = {
            {"fraWVAllowances", "Withholding Allowances",
             {Opt("optWVUseFedForm",
                  "&I will use the Federal Form W-4 for West Virginia withholding purposes (Federal Settings).",
                  "Use fed Form"),
              OptFalse("optWVUseWVForm", "I will use West Virginia Form IT-&104 for withholding purposes.",
                       "Use fed Form"),
              Box("txtWVAllowances", "Number of Form IT-104 withholding allowances claimed by your Nanny.",
                  "WV Allowances", "lblWVAllowances")}}};
        // Checking the federal button disables the IT-104 box and label. Selecting the other
        // button unchecks nothing in the rule itself; only the state of the named source counts.
        wv.rules = {{"optWVUseFedForm", false, {"txtWVAllowances", "lblWVAllowances"}}};
    }

    {
        // Status and form choice are separate groups of flags. "Use Fed Frm" is also California's
        // key text, which is no clash because lookups include the state.
        auto& wi = at("Wisconsin");
        wi.frames = {
            {"fraWIStatus",
             "Employee's Filing Status",
             {Opt("optWIsingle", "&Single", "Single Filing Status"),
              Opt("optWImarried", "&Married", "Married Filing Status")}},
            {"fraWIAllowances", "Withholding Allowances",
             {Opt("optWIUseFedForm",
                  "&I will use the Federal Form W-4 for Wisconsin withholding purposes (Federal Settings).",
                  "Use Fed Frm"),
              Opt("optWIUseWiForm", "I will use Wisconsin Form WT-&4 for Wisconsin withholding purposes.",
                  "Use Wi Frm"),
              Box("txtWiAllowances", "Number of Form WT-4 withholding allowances claimed by your Nanny.",
                  "Wi Reg. Allowances", "lblWIAllowances")}}};
        // The source is the federal button, so the WT-4 box is enabled whenever that button is
        // unchecked, even if the WT-4 button is not checked either.
        wi.rules = {{"optWIUseFedForm", false, {"txtWiAllowances", "lblWIAllowances"}}};
    }
    return panels;
}

}  // namespace

const std::vector<std::string_view>& StateListNames() { return kStateNames; }

// Built at the first call and then kept for the rest of the run. Panels hold references to an
// entry and pointers to its controls and locks, which works only because the vector is never
// changed after this.
const std::vector<StatePanelDescription>& StatePanelDescriptions() {
    static const std::vector<StatePanelDescription> panels = BuildPanelDescriptions();
    return panels;
}

// Accepts both the full list name and the stored, possibly shortened one, and returns the first
// match counted from 0, or -1 for blank or unknown text. Case matters: "Arizona" gives 2,
// "arizona" gives -1.
int StateListPosition(std::string_view name) {
    name = TrimBlanks(name);
    // Leaves early, so that an unset state name is plainly "no state" and is never compared.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < kStateNames.size(); ++i) {
        if (kStateNames[i] == name || StoredStateName(kStateNames[i]) == name) return static_cast<int>(i);
    }
    return -1;
}

// Trims first and cuts afterwards, so leading blanks do not use up the width. A name no longer
// than kStateNameWidth comes back whole. StateListPosition relies on this same form to recognise
// saved names.
std::string StoredStateName(std::string_view listName) {
    return std::string(TrimBlanks(listName).substr(0, kStateNameWidth));
}

// Gives the text and drawing positions for a state that has no frames in the table. The name is
// compared as given, without trimming or shortening, so it must be the list name. A name found in
// none of the groups returns a note with no lines.
NoOptionsNote NoOptionsNoteFor(std::string_view listName) {
    // Between them the two lists and Montana cover the states that BuildPanelDescriptions leaves
    // without frames. When a state gains options or loses them, change both places.
    static const std::vector<std::string_view> fourLines = {
        "Nebraska", "Minnesota", "Kansas", "Utah", "Oregon", "Colorado", "South Carolina", "Rhode Island",
        "New Mexico", "Vermont"};
    static const std::vector<std::string_view> oneLine = {
        "North Dakota", "Nevada", "South Dakota", "Texas", "Washington", "Wyoming", "New Hampshire", "Tennessee",
        "Florida", "Alaska"};
    // A real string is needed to join the name into the sentences below; a string_view cannot be
    // added to text with +.
    const std::string name(listName);
    NoOptionsNote note;
    auto has = [&](const std::vector<std::string_view>& v) { return std::ranges::find(v, listName) != v.end(); };
    // Montana stands alone because of its extra tax: six lines instead of four, and so a taller
    // rectangle, 2025 - 725 = 1300 against 975 units for the four-line note.
    if (listName == "Montana") {
        note.lines = {"There are no special settings for Montana.", "Quillary will calculate Montana withholding",
                      "using the number of federal allowances your", "Nanny has designated in his or her Federal W-4.",
                      "Quillary will also calculate the Montana",
                      "'Old Fund Liability Tax' as an 'Other Deduction'."};
        // Positions are in twips, which NoOptionsNotePage converts to pixels. In all three layouts
        // the first line starts 75 below the top of the rectangle, here 800 - 725, so move the two
        // values together.
        note.firstLineTop = 800;
        note.rectLeft = 2000, note.rectTop = 725, note.rectRight = 5700, note.rectBottom = 2025;
    } else if (has(fourLines)) {
        note.lines = {"There are no special settings for " + name + ".", "Quillary will calculate " + name + " withholding",
                      "using the number of federal allowances your", "Nanny has designated in his or her Federal W-4."};
        note.firstLineTop = 800;
        note.rectLeft = 2000, note.rectTop = 725, note.rectRight = 5900, note.rectBottom = 1700;
    } else if (has(oneLine)) {
        note.lines = {"There are no special settings for " + name + "."};
        // The single line sits lower on the page than the longer notes, in a rectangle 1600 - 1225
        // = 375 high.
        note.firstLineTop = 1300;
        note.rectLeft = 2000, note.rectTop = 1225, note.rectRight = 5800, note.rectBottom = 1600;
    }
    return note;
}

// Gives out the same list object that the Indiana control points to, so positions found here agree
// with those in the panel.
const std::vector<std::string_view>& IndianaCounties() { return kIndianaCounties; }
const std::vector<std::string_view>& MarylandPlaces() { return kMarylandPlaces; }

}  // namespace quillary::ui
