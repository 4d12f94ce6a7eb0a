// The state option panels: the table covers every state and every stored key, a panel
// shows again what was saved, and the enable and disable rules follow the choices.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <set>

#include "settings/settings_store.h"
#include "settings/state_options.h"
#include "support/setup_window_fixture.h"
#include "ui/setup/option_keys.h"
#include "ui/setup/state_panel.h"
#include "ui/setup/state_panel_table.h"

using namespace quillary;
using namespace quillary::ui;

namespace {

// The view's length goes in explicitly, because a string_view need not end in a null character.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// StateListPosition indexes StateListNames, and this lookup works because the description table
// keeps the same order, which tableCoversEveryStateAndKey checks name by name. A negative position
// would become a huge index in the cast, so at() throws instead of reading outside the table.
const StatePanelDescription& DescriptionOf(std::string_view listName) {
    return StatePanelDescriptions().at(static_cast<std::size_t>(StateListPosition(listName)));
}

// Every key of a state, bound by name from the table's controls.
std::set<std::string_view> BoundKeys(const StatePanelDescription& description) {
    // A set, since several controls may name the same key. The views come from the key table's
    // entries, not from the controls, so later lookups compare the table's own spelling.
    std::set<std::string_view> keys;
    for (const auto& frame : description.frames) {
        for (const auto& c : frame.controls) {
            // A name that matches no key gives a null pointer and adds nothing here; wrong names
            // in c.key are caught by the separate check in tableCoversEveryStateAndKey.
            if (const auto* k = FindOptionKey(StoredStateName(description.listName), c.key)) keys.insert(k->key);
            // One control can bind two keys, its value and its position, and both count as shown.
            if (const auto* k = FindOptionKey(StoredStateName(description.listName), c.positionKey)) keys.insert(k->key);
        }
    }
    return keys;
}

// The panel values of one state's keys as text, for comparing two readings.
std::map<std::string, std::string> PanelText(const StatePanelValues& v, std::string_view state) {
    // OptionKeys lists the keys of all states together, so the loop keeps those of the one asked
    // for. Each key's panel entry is a variant of member pointers, and the visit reads the member
    // it points to. Types other than bool, int and string give "(derived)" in both readings, so
    // they can never make two maps differ; the Arizona rate therefore has its own comparison in
    // savedPanelShowsAgainForEveryState.
    std::map<std::string, std::string> out;
    for (const auto& k : OptionKeys()) {
        if (k.state != state) continue;
        out[std::string(k.key)] = std::visit(
            [&](auto member) -> std::string {
                const auto& value = v.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                // The branches must be if constexpr: each is compiled only for the type it fits,
                // and std::to_string on a string member would not compile.
                if constexpr (std::is_same_v<T, bool>) return value ? "true" : "false";
                else if constexpr (std::is_same_v<T, int>) return std::to_string(value);
                else if constexpr (std::is_same_v<T, std::string>) return value;
                else return "(derived)";
            },
            k.panel);
    }
    return out;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table of
// rows for the slot without that ending, which then runs once per row.
class StatePanelsTest : public QObject {
    Q_OBJECT

private slots:
    void tableCoversEveryStateAndKey() {
        // Fifty states and the District of Columbia.
        QCOMPARE(StatePanelDescriptions().size(), std::size_t{51});
        QCOMPARE(StateListNames().size(), std::size_t{51});
        // Positions count from 0 in alphabetical order: Alabama is 0, Delaware 7 and the District
        // 8. The shortened name must find the same entry as the full one.
        QCOMPARE(StateListPosition("District of Columbia"), 8);
        QCOMPARE(StateListPosition("District of Col"), 8);
        QCOMPARE(StateListPosition("Pennsylvania"), 38);
        // Gathered from the key table alone, so that it can be held against the panel table, which
        // is kept separately.
        std::set<std::string_view> statesWithKeys;
        for (const auto& k : OptionKeys()) statesWithKeys.insert(k.state);
        int withOptions = 0;
        for (std::size_t i = 0; i < StatePanelDescriptions().size(); ++i) {
            const auto& description = StatePanelDescriptions()[i];
            // Other code takes a position from the name list and uses it in the description table,
            // so a single entry out of order would open another state's panel.
            QCOMPARE(Q(description.listName), Q(StateListNames()[i]));
            const std::string stored = StoredStateName(description.listName);
            // The comparison works both ways: a state with stored keys but no controls fails, and
            // so does a state with controls but no keys. The set holds names once, so count is 0
            // or 1.
            QCOMPARE(description.HasOptions(), statesWithKeys.count(stored) == 1);
            if (!description.HasOptions()) {
                // A state without options has to explain itself, so an empty note is an error
                // here, while it is the normal result for a state with options such as Ohio.
                QVERIFY2(!NoOptionsNoteFor(description.listName).lines.empty(), stored.c_str());
                continue;
            }
            ++withOptions;
            // Every control names a key of its own state; every stored key but the
            // derived Arizona rate is shown by some control.
            for (const auto& frame : description.frames) {
                for (const auto& c : frame.controls) {
                    // A control may leave its key empty, but a key that is given must be found
                    // under this state's stored name.
                    if (!c.key.empty()) QVERIFY2(FindOptionKey(stored, c.key), std::string(c.key).c_str());
                }
            }
            // The opposite direction to the loop above: that one goes from controls to keys, this
            // one from keys to controls, with position keys included.
            const auto bound = BoundKeys(description);
            for (const auto& k : OptionKeys()) {
                if (k.state != stored || k.stored == "Rate") continue;
                QVERIFY2(bound.count(k.key), (stored + ": " + std::string(k.key)).c_str());
            }
        }
        // The check on HasOptions would still pass if a state lost its keys and its controls
        // together; the fixed total catches that. It leaves 21 states that show a note.
        QCOMPARE(withOptions, 30);
        // Valid county positions are therefore 0 to 83; fillingFollowsTheStoredValues relies on 83
        // being the last and 84 the first outside the list.
        QCOMPARE(IndianaCounties().size(), std::size_t{84});
        QCOMPARE(Q(IndianaCounties()[83]), QStringLiteral("Whitely"));
        QCOMPARE(MarylandPlaces().size(), std::size_t{25});
    }

    void everyControlHasAnAccessibleName() {
        RecordingPromptHolder p;
        // States without options are included, so the labels of their note pages are checked too.
        for (const auto& description : StatePanelDescriptions()) {
            StatePanel panel(description, p.prompt);
            for (auto* w : panel.findChildren<QWidget*>()) {
                // QAbstractButton takes in both the radio buttons and the check boxes.
                const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                     qobject_cast<QComboBox*>(w) || qobject_cast<QGroupBox*>(w) ||
                                     qobject_cast<QLabel*>(w);
                // A combo box creates child widgets of its own, which the panel does not name, so
                // direct children of a combo box are passed over.
                if (!control || (w->parent() && qobject_cast<QComboBox*>(w->parent()))) continue;
                QVERIFY2(!w->accessibleName().isEmpty(),
                         qPrintable(Q(description.listName) + ": " + w->metaObject()->className() + " " + w->objectName()));
                // In a caption, & marks the shortcut letter. A name copied from the caption
                // unchanged would carry it along, so it must be gone from everything except
                // labels.
                if (!qobject_cast<QLabel*>(w)) QVERIFY(!w->accessibleName().contains(QLatin1Char('&')));
            }
        }
    }

    // For every state and two settings of its controls: what the panel shows is saved,
    // read back from the store into fresh working values, and shown again unchanged by a
    // fresh panel; the working values hold what the boxes said.
    void savedPanelShowsAgainForEveryState_data() {
        // The row carries the position instead of the description, because a column needs a type
        // that Qt's meta-type system knows; int already is one.
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("firstChoices");
        for (const auto& description : StatePanelDescriptions()) {
            // The 30 states with options give two rows each, 60 runs in all.
            if (!description.HasOptions()) continue;
            const int pos = StateListPosition(description.listName);
            QTest::newRow(qPrintable(Q(description.listName) + " first")) << pos << true;
            QTest::newRow(qPrintable(Q(description.listName) + " last")) << pos << false;
        }
    }
    void savedPanelShowsAgainForEveryState() {
        QFETCH(int, position);
        QFETCH(bool, firstChoices);
        const auto& description = StatePanelDescriptions()[static_cast<std::size_t>(position)];
        const std::string state = StoredStateName(description.listName);
        RecordingPromptHolder p;
        StatePanel panel(description, p.prompt);
        // Text boxes get 2, 3, 4 and so on, so that two boxes of a state bound to each other's
        // keys would show up as a wrong number.
        int n = 2;
        std::map<std::string, std::string> boxText;
        for (const auto& frame : description.frames) {
            // Collected anew for each frame, because the radio buttons of a frame exclude one
            // another and each frame needs a choice of its own.
            std::vector<QRadioButton*> options;
            for (const auto& c : frame.controls) {
                // The casts below trust c.kind to match the widget that Control returns for the
                // name.
                QWidget* w = panel.Control(c.name);
                if (c.kind == PanelControlKind::Option) options.push_back(static_cast<QRadioButton*>(w));
                // click() acts as the user would and also sends the clicked signal, which
                // setChecked does not. In the "last" run the check boxes stay as the new panel has
                // them.
                if (c.kind == PanelControlKind::Check && firstChoices) static_cast<QCheckBox*>(w)->click();
                if (c.kind == PanelControlKind::TextBox) {
                    // A percent box accepts only a fraction, so the running number cannot be used
                    // there; n is not advanced for it.
                    const QString text = c.percentBox ? QStringLiteral(".27") : QString::number(n++);
                    static_cast<QLineEdit*>(w)->setText(text);
                    boxText[std::string(c.key)] = text.toStdString();
                }
                // A disabled list holds what the panel itself put there, as Maryland's does for a
                // non-resident, and is left alone. Index 5 needs a list of at least six entries; a
                // list of 84 gives 5 in the first run and 83 in the last.
                if (c.kind == PanelControlKind::Combo && w->isEnabled()) {
                    static_cast<QComboBox*>(w)->setCurrentIndex(firstChoices ? 5 : int(c.items->size()) - 1);
                }
            }
            // The option is chosen after the frame's boxes are filled, so a choice may disable a
            // box that already has text. The checks below still expect that text to be saved.
            if (!options.empty()) (firstChoices ? options.front() : options.back())->setChecked(true);
        }
        StatePanelValues shown;
        panel.Read(shown);

        SettingsStore store;
        StateOptions working;
        SaveStateOptions(store, state, shown, working);
        // Saving must write every key of the state, also those whose value is still the default.
        for (const auto& k : OptionKeys()) {
            if (k.state == state) QVERIFY2(store.Find(k.section, k.key).has_value(), std::string(k.key).c_str());
        }
        // A new object, not `working`, so that a value can only have come out of the store and not
        // from the save call.
        StateOptions reloaded;
        LoadStateOptions(store, state, reloaded);
        for (const auto& [key, text] : boxText) {
            // Used without a null check: every text box must name a key of its own state.
            const auto* k = FindOptionKey(state, key);
            // This visits the key's member in StateOptions, whereas PanelText visits the one in
            // StatePanelValues. A text box may be bound to a 16-bit number or a string, and any
            // other type fails. The check macros return from the lambda only, so the loop goes on
            // to the next box after a failure.
            std::visit(
                [&](auto member) {
                    const auto& value = reloaded.*member;
                    using T = std::remove_cvref_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, std::int16_t>) QCOMPARE(std::to_string(value), text);
                    else if constexpr (std::is_same_v<T, std::string>) QCOMPARE(value, text);
                    else QFAIL("a box bound to a flag or rate");
                },
                k->working);
        }
        // A second panel, because the first still shows the choices made above and would hide a
        // value that Fill leaves out.
        StatePanel fresh(description, p.prompt);
        fresh.Fill(reloaded);
        StatePanelValues again;
        fresh.Read(again);
        QCOMPARE(PanelText(again, state), PanelText(shown, state));
        // The first option stands for 10%, giving 0.10, although the box holds .27; the last
        // option takes the box, giving 0.27. QCOMPARE allows floats a small relative difference.
        if (state == "Arizona") QCOMPARE(reloaded.AZ_TaxRate, firstChoices ? 0.10f : 0.27f);
    }

    void enableRulesFollowTheChoices_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("choose");  // an option to select, or a check box to click
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<bool>("enabled");
        // The labels are listed with their boxes, since both must follow the choice. Most states
        // appear twice, once for each side of the rule.
        const QStringList ca{"txtRegAllowances", "lblCAregAllow", "txtAddAllowances", "lblCAaddAllow"};
        QTest::newRow("CA federal form") << "California" << "optUseFedForm" << ca << false;
        QTest::newRow("CA DE-4") << "California" << "optUseCaForm" << ca << true;
        QTest::newRow("NJ federal form") << "New Jersey" << "optNJUseFedForm"
                                         << QStringList{"txtNJAllowances", "lblNJAllowances"} << false;
        QTest::newRow("NJ NJ-W4") << "New Jersey" << "optUseNJForm"
                                  << QStringList{"txtNJAllowances", "lblNJAllowances"} << true;
        QTest::newRow("WI federal form") << "Wisconsin" << "optWIUseFedForm"
                                         << QStringList{"txtWiAllowances", "lblWIAllowances"} << false;
        QTest::newRow("WI WT-4") << "Wisconsin" << "optWIUseWiForm"
                                 << QStringList{"txtWiAllowances", "lblWIAllowances"} << true;
        QTest::newRow("WV federal form") << "West Virginia" << "optWVUseFedForm"
                                         << QStringList{"txtWVAllowances", "lblWVAllowances"} << false;
        QTest::newRow("WV IT-104") << "West Virginia" << "optWVUseWVForm"
                                   << QStringList{"txtWVAllowances", "lblWVAllowances"} << true;
        QTest::newRow("AZ 10%") << "Arizona" << "opt10percent" << QStringList{"txtAZpercent", "lblAZpercent"}
                                << false;
        // These names are looked up as they stand by Control(), so their spelling has to match the
        // panel table letter for letter.
        QTest::newRow("AZ 25 to 29%") << "Arizona" << "opt25to29pecent"
                                      << QStringList{"txtAZpercent", "lblAZpercent"} << true;
        QTest::newRow("ID other amount") << "Idaho" << "optIDWithholdOther" << QStringList{"txtIDWithholding"}
                                         << true;
        QTest::newRow("ID one percent") << "Idaho" << "optOnePercent" << QStringList{"txtIDWithholding"} << false;
        // The check box rows need no opposite row: the test itself first confirms that the targets
        // are disabled before the click.
        QTest::newRow("DC resident") << "District of Columbia" << "chkDCresidency"
                                     << QStringList{"fraDCAllowances", "fraDCStatus", "txtDCAllowances",
                                                    "optDCsingle", "optMarriedSeparate"}
                                     << true;
        QTest::newRow("PA Philadelphia") << "Pennsylvania" << "chkPhilaResident"
                                         << QStringList{"optNannyResident", "optNannyNotResident"} << true;
    }
    void enableRulesFollowTheChoices() {
        QFETCH(QString, state);
        QFETCH(QString, choose);
        QFETCH(QStringList, targets);
        QFETCH(bool, enabled);
        RecordingPromptHolder p;
        StatePanel panel(DescriptionOf(state.toStdString()), p.prompt);
        // Default options give every row the same starting point, whatever the new panel's widgets
        // hold.
        panel.Fill(StateOptions{});
        auto* button = qobject_cast<QAbstractButton*>(panel.Control(choose.toStdString()));
        QVERIFY(button);
        if (qobject_cast<QCheckBox*>(button)) {
            // A fresh panel has the box clear and the targets disabled.
            for (const auto& t : targets) QVERIFY2(!panel.Control(t.toStdString())->isEnabled(), qPrintable(t));
            button->click();
        } else {
            // setChecked sends toggled but not clicked, and nothing at all if Fill has already
            // selected this option; in that case the row tests the state Fill left behind.
            button->setChecked(true);
        }
        for (const auto& t : targets) {
            // Control gives a null pointer for an unknown name in this check, so a misspelt target
            // is reported by name before it is used.
            QVERIFY2(panel.Control(t.toStdString()), qPrintable(t));
            QCOMPARE(panel.Control(t.toStdString())->isEnabled(), enabled);
        }
    }

    void fillingFollowsTheStoredValues() {
        RecordingPromptHolder p;
        // One object serves all the blocks. Each block sets the fields of its own state before
        // filling, so the blocks do not depend on one another.
        StateOptions options;
        {
            // A never-saved District filing status is false: the separate-return choice;
            // the residency box clear keeps both frames unusable.
            StatePanel dc(DescriptionOf("District of Columbia"), p.prompt);
            dc.Fill(options);
            QVERIFY(static_cast<QRadioButton*>(dc.Control("optMarriedSeparate"))->isChecked());
            QVERIFY(!dc.Control("fraDCStatus")->isEnabled());
        }
        {
            StatePanel in(DescriptionOf("Indiana"), p.prompt);
            auto* list = static_cast<QComboBox*>(in.Control("cmbIndianaCounties"));
            options.IN_CountyIndex = 83;
            in.Fill(options);
            QCOMPARE(list->currentText(), QStringLiteral("Whitely"));
            // One past the last county: the list must show nothing, not keep "Whitely" from the
            // fill before, and reading it back gives -1 and an empty name.
            options.IN_CountyIndex = 84;
            in.Fill(options);
            QCOMPARE(list->currentIndex(), -1);
            StatePanelValues v;
            in.Read(v);
            QCOMPARE(v.IN_CountyIndex, -1);
            QCOMPARE(v.IN_County, std::string());
        }
        {
            StatePanel ct(DescriptionOf("Connecticut"), p.prompt);
            options.CT_FilingStatus = "C";
            ct.Fill(options);
            QVERIFY(static_cast<QRadioButton*>(ct.Control("optCTStatusC"))->isChecked());
            // An unknown letter has to clear the whole group, including the C selected by the
            // previous fill.
            options.CT_FilingStatus = "Z";
            ct.Fill(options);
            for (auto name : {"optCTStatusA", "optCTStatusB", "optCTStatusC", "optCTStatusD", "optCTStatusE"}) {
                QVERIFY(!static_cast<QRadioButton*>(ct.Control(name))->isChecked());
            }
        }
        {
            // A false flag leaves the group as it was.
            StatePanel ny(DescriptionOf("New York"), p.prompt);
            // Set first so that the second fill meets an existing selection; without it the test
            // could not tell "left alone" from "never selected".
            options.NY_Married = true;
            ny.Fill(options);
            options.NY_Married = false;
            ny.Fill(options);
            QVERIFY(static_cast<QRadioButton*>(ny.Control("optNYmarried"))->isChecked());
        }
        {
            StatePanel md(DescriptionOf("Maryland"), p.prompt);
            auto* list = static_cast<QComboBox*>(md.Control("cmbMdResidence"));
            options.MD_Residency = "Howard County";
            options.MD_NonResident = 0;
            md.Fill(options);
            QCOMPARE(list->currentText(), QStringLiteral("Howard County"));
            QVERIFY(list->isEnabled());
            // MD_Residency still says Howard County, but the non-resident flag takes precedence
            // over it and locks the list.
            options.MD_NonResident = 1;
            md.Fill(options);
            QCOMPARE(list->currentText(), QStringLiteral("Non-Resident"));
            QVERIFY(!list->isEnabled());
            // Clearing the box by hand selects the first place.
            static_cast<QCheckBox*>(md.Control("chkMdNonResident"))->click();
            QVERIFY(list->isEnabled());
            QCOMPARE(list->currentText(), QStringLiteral("Allegany County"));
            // The second click must bring back the non-resident entry and lock the list again,
            // just as filling from a stored flag does.
            static_cast<QCheckBox*>(md.Control("chkMdNonResident"))->click();
            QCOMPARE(list->currentText(), QStringLiteral("Non-Resident"));
            QVERIFY(!list->isEnabled());
        }
        {
            StatePanel pa(DescriptionOf("Pennsylvania"), p.prompt);
            options.PA_PhilaRes = true;
            // Here a false flag does select an option, the "not resident" one, unlike the New York
            // flag above. The residency flag must also enable the pair.
            options.PA_NannyPhilaRes = false;
            pa.Fill(options);
            QVERIFY(static_cast<QRadioButton*>(pa.Control("optNannyNotResident"))->isChecked());
            QVERIFY(pa.Control("optNannyResident")->isEnabled());
        }
    }

    void arizonaPercentageMustBeAFraction() {
        RecordingPromptHolder p;
        StatePanel az(DescriptionOf("Arizona"), p.prompt);
        az.show();
        // Needed before typing: the box is disabled until this option is chosen, and a disabled
        // widget ignores key presses.
        static_cast<QRadioButton*>(az.Control("opt25to29pecent"))->setChecked(true);
        auto* box = static_cast<QLineEdit*>(az.Control("txtAZpercent"));
        // Typed key by key, since the check answers to input as it is entered. 1.5 is above one,
        // so the message appears and the box is emptied.
        QTest::keyClicks(box, "1.5");
        QVERIFY(p.prompt.Saw(kFormatMessage));
        QCOMPARE(p.prompt.shown.back().title, std::string(kFormatTitle));
        QCOMPARE(p.prompt.shown.back().icon, Icon::Exclamation);
        QVERIFY(box->text().isEmpty());
        box->clear();
        // Forgets the first message, so that the check after .27 sees only what the second entry
        // caused.
        p.prompt.shown.clear();
        QTest::keyClicks(box, ".27");
        QVERIFY(p.prompt.shown.empty());
        StatePanelValues v;
        az.Read(v);
        QCOMPARE(ArizonaRateFromPanel(v), 0.27f);
    }

    void statesWithoutOptionsShowTheirNote() {
        RecordingPromptHolder p;
        StatePanel texas(DescriptionOf("Texas"), p.prompt);
        auto* note = texas.findChild<NoOptionsNotePage*>();
        QVERIFY(note);
        QCOMPARE(note->Note().lines, std::vector<std::string>{"There are no special settings for Texas."});
        QCOMPARE(note->Note().rectTop, 1225);
        const auto montana = NoOptionsNoteFor("Montana");
        QCOMPARE(montana.lines.size(), std::size_t{6});
        QCOMPARE(montana.lines[5], std::string("'Old Fund Liability Tax' as an 'Other Deduction'."));
        const auto utah = NoOptionsNoteFor("Utah");
        QCOMPARE(utah.lines[1], std::string("Quillary will calculate Utah withholding"));
        // Ohio has options of its own, so there is no note to give.
        QVERIFY(NoOptionsNoteFor("Ohio").lines.empty());
    }

private:
    // Each test creates its own holder, so messages recorded in one do not count in another. It
    // stands outside the slots section, where moc expects functions only.
    struct RecordingPromptHolder {
        test_support::RecordingPrompt prompt;
    };
};

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(StatePanelsTest)
#include "state_panels_test.moc"
