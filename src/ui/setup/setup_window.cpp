/*
 * Runs the set-up window over the record and the state options that payroll_ holds. The window
 * reads both from payroll_ but changes a copy and hands it to host_, which applies it. A tab
 * change validates the tab being left, collects the controls into the record, shows the record
 * again and saves. currentTab_ lags behind the tab widget until that check passes, tabValid_ keeps
 * its result, and panelFilled_ marks the state panels that show loaded options. PayNow, FileQuit
 * and closeEvent take the Federal tab's choices before the other fields, because the general
 * collection leaves two of those groups out.
 */
#include "ui/setup/setup_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/convert.h"
#include "core/data_files.h"
#include "core/error.h"
#include "core/format.h"
#include "core/product.h"
#include "payroll/payroll.h"
#include "settings/settings_store.h"
#include "settings/startup_settings.h"
#include "settings/state_options.h"
#include "ui/widgets/busy_cursor.h"
#include "ui/widgets/grow_to_content.h"
#include "ui/widgets/numbers_only_key_filter.h"
#include "ui/setup/count_box.h"
#include "ui/setup/setup_binder.h"
#include "ui/setup/text_box_focus.h"
#include "ui/setup/state_panel.h"
#include "ui/widgets/screen_units.h"
#include "ui/widgets/toolbar_icon.h"

namespace quillary::ui {

namespace {

void WithWaitCursor(const std::function<void()>& work) {
    BusyCursor busy;
    work();
}

}  // namespace

SetupWindow::SetupWindow(const Payroll& payroll, SettingsStore& store, Prompt& prompt, SetupWindowHost& host,
                         QWidget* parent)
    : QMainWindow(parent), payroll_(payroll), store_(store), prompt_(prompt), host_(host) {
    setObjectName(QStringLiteral("setupWindow"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    numbersOnly_ = new NumbersOnlyKeyFilter(prompt_, this);
    focusWatcher_ = new TextBoxFocusWatcher(this);

    BusyCursor busy;
    BuildActions();
    BuildPages();
    // The binder looks its controls up in its constructor, so BuildPages has to come first.
    binder_ = std::make_unique<SetupBinder>(tabs_);
    resize(Twips(8760, this), Twips(6495, this));
    CenterWindowOnScreen(this);
    ShowStatusTitle();
    SetStateTabCaption();
    // On a first run nothing is read; otherwise the options are loaded ahead of FillStatePanel,
    // which copies them into the panel.
    if (!host_.FirstRun()) {
        host_.ReadStartupSettings();
        LoadStateOptions();
        ShowSetupFields();
        FillStatePanel();
    }
    if (host_.SampleMode()) {
        stateList_->setCurrentIndex(StateListPosition("Pennsylvania"));
        for (const char* name : {"New", "Open", "SaveAs"}) Action(name)->setEnabled(false);
    }
    WriteCaption();
    busy.Release();
    // The rule reads the list and not the record, so it runs once the list has its starting
    // position.
    ApplyIdahoRule();
    loading_ = false;
}

SetupWindow::~SetupWindow() = default;

// ---- Status line and validation ------------------------------------------------------

void SetupWindow::ShowStatusMessage(const QString& text) {
    QFont font = statusLabel_->font();
    font.setPointSize(8);
    font.setBold(true);
    statusLabel_->setFont(font);
    statusLabel_->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    statusLabel_->setWordWrap(true);
    // This sets the minimum and the maximum height together, so ShowStatusTitle has to reset both
    // to let the label size itself again.
    statusLabel_->setFixedHeight(Twips(550, this));
    statusLabel_->setText(text);
}

void SetupWindow::ShowStatusTitle() {
    QFont font(QStringLiteral("Arial"), 14);
    font.setBold(false);
    statusLabel_->setFont(font);
    statusLabel_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    statusLabel_->setWordWrap(false);
    statusLabel_->setMinimumHeight(0);
    statusLabel_->setMaximumHeight(QWIDGETSIZE_MAX);
    statusLabel_->setText(QString::fromLatin1(kProductName));
}

QString SetupWindow::StatusText() const { return statusLabel_->text(); }

bool SetupWindow::ValidateSetupTab() { return ValidateTab(currentTab_); }

// Checks in three stages and stops at the first failure: a required field, the state's choice,
// then the numeric boxes. The result is returned and also kept in tabValid_, which AfterTabChange
// reads.
bool SetupWindow::ValidateTab(int tab) {
    tabValid_ = true;
    QString failure;
    if (const SetupFieldDescription* missing = binder_->MissingWithin(tabs_->widget(tab))) {
        // The table has two required fields, and the slot tells them apart: the hourly rate is no
        // particular and has slot -1. A third required field would get the rate's message here.
        failure = tr(missing->particular == kEmployeeName ? kNanniesNameRequired : kHourlyRateRequired);
    } else if (tab == kTabState && stateList_->currentIndex() < 0) {
        failure = tr(kStateRequired);
    }
    if (failure.isEmpty()) {
        // A pasted text that is not a number would otherwise be taken as 0 or as its
        // leading digits; the box keeps the text and the tab stays until it is mended.
        // The set-up's own boxes go by the engine's rules; a state panel's by the
        // panel's.
        const NumberBoxCheck check = tab == kTabStateOptions
                                         ? CheckNumericBoxes(NumberBoxes(tab), CountBoxes(tab), prompt_)
                                         : binder_->CheckWithin(tabs_->widget(tab), prompt_);
        switch (check) {
            case NumberBoxCheck::NotANumber: failure = tr(kNumbersOnlyMessage); break;
            case NumberBoxCheck::NotACount: failure = tr(kCountBoxMessage); break;
            case NumberBoxCheck::RateAboveOne: failure = tr(kFormatMessage); break;
            case NumberBoxCheck::OutOfRange: failure = tr(kAmountRangeMessage); break;
            case NumberBoxCheck::TooLong: failure = tr(kTextTooLongMessage); break;
            case NumberBoxCheck::Passed: break;
        }
        // The box's message has beeped already.
        if (check != NumberBoxCheck::Passed) {
            tabValid_ = false;
            ShowStatusMessage(failure);
            return false;
        }
    }
    if (!failure.isEmpty()) {
        prompt_.Beep();
        tabValid_ = false;
        ShowStatusMessage(failure);
        return false;
    }
    if (tab == kTabEmployee || tab == kTabState || tab == kTabPayment) ShowStatusTitle();
    return true;
}

std::vector<QLineEdit*> SetupWindow::NumberBoxes(int tab) const {
    if (tab == kTabStateOptions) return CurrentPanel() ? CurrentPanel()->TextBoxes() : std::vector<QLineEdit*>{};
    return binder_->NumberBoxesWithin(tabs_->widget(tab));
}

std::vector<QLineEdit*> SetupWindow::CountBoxes(int tab) const {
    if (tab == kTabStateOptions) return CurrentPanel() ? CurrentPanel()->CountBoxes() : std::vector<QLineEdit*>{};
    return binder_->CountBoxesWithin(tabs_->widget(tab));
}

// Narrower than ValidateTab: it looks at the counts alone and leaves the status line be, so
// closeEvent can close a window whose required fields are still empty.
bool SetupWindow::CheckCountBoxes(int tab) {
    // A count the option cannot hold (a fraction, too many) is refused before it is
    // stored: it would come back as another number and be taxed.
    for (auto* box : CountBoxes(tab)) {
        if (!CheckCountBox(box, prompt_)) return false;
    }
    return true;
}

// ---- Fields --------------------------------------------------------------------------

void SetupWindow::CollectSetupFields() {
    // The binder's table has no row for the state list, so its name goes in separately.
    TakeStateNameFromList();
    EditRecord([&](SetupRecord& s) { CollectInto(s); });
}

void SetupWindow::CollectInto(SetupRecord& s) {
    // The filing status and the advance-payment choice are taken when the Federal tab is
    // left (TakeFederalChoices): elsewhere their buttons may not show the record yet.
    binder_->Collect(s, kAllSetupFields & ~(kFilingStatusFields | kAdvanceChoiceFields));
}

void SetupWindow::TakeStateNameFromList() {
    SetupEntries entries;
    // No choice gives an empty text and not an unset entry, so BuildSetupRecord gets told that
    // there is no state.
    entries.StateName = stateList_->currentIndex() >= 0 ? stateList_->currentText().toStdString() : std::string();
    EditRecord([&](SetupRecord& s) { s = BuildSetupRecord(s, entries).record; });
}

int SetupWindow::PositionForShow() const {
    // The list follows the record's state; the remembered position serves only when the
    // record names none, so that opening another employee's file never puts the last
    // file's state into it.
    const int byName = StateListPosition(payroll_.Setup().StateName);
    if (byName >= 0) return byName;
    // The key is looked for itself because an index alone cannot tell a first start from a real
    // choice. A remembered 60 in a list of 51 rows gives -1 below.
    if (!store_.Find(kStartupSection, "StateRateIndex")) return -1;  // nothing chosen yet
    const int remembered = host_.StateRateIndex();
    return remembered >= 0 && remembered < stateList_->count() ? remembered : -1;
}

void SetupWindow::ShowSetupFields() {
    const SetupRecord& s = payroll_.Setup();
    // The filing status is shown when the Federal tab is, the state agreement below, and
    // the pay choices after the state list.
    unsigned groups = kAllSetupFields & ~(kStateAgreementField | kPayFields);
    // In numbers: 255 less 32 and 128 leaves 95, and off the Federal tab less 8 is 87.
    if (currentTab_ != kTabFederal) groups &= ~kFilingStatusFields;
    binder_->Show(s, groups);
    eicSingleOption_->setEnabled(advanceEicCheck_->isChecked());
    eicMarriedOneFilingOption_->setEnabled(advanceEicCheck_->isChecked());
    EditRecord([&](SetupRecord& record) { record.AdvanceEic = advanceEicCheck_->isChecked(); });
    // A record without the agreement leaves the box as it is (Idaho's rule may hold it).
    if (s.WithholdState) withholdStateCheck_->setChecked(true);
    stateList_->setCurrentIndex(PositionForShow());
    binder_->Show(s, kPayFields);
}

void SetupWindow::ClearSetupFields() {
    // The allowances, the filing status and the advance choice keep what they show; the list is
    // left with no choice, which TakeStateNameFromList turns into an empty name.
    binder_->Clear(kAllSetupFields & ~(kAllowanceField | kFilingStatusFields | kAdvanceChoiceFields));
    stateList_->setCurrentIndex(-1);
}

void SetupWindow::TakeFederalChoices() {
    // The advance choice has to be taken before ShowSetupFields runs, since showing the record's
    // old value would undo what the user has just clicked.
    EditRecord([&](SetupRecord& s) { binder_->Collect(s, kAllowanceField | kFilingStatusFields | kAdvanceChoiceFields); });
}

// payroll_ is const in this window, so a change is made on a copy of the record and the host puts
// it in place.
void SetupWindow::EditRecord(const std::function<void(SetupRecord&)>& change) {
    SetupRecord record = payroll_.Setup();
    change(record);
    host_.ApplySetupRecord(record);
}

void SetupWindow::WriteSetupRecord() {
    if (payroll_.DataFilePath().empty()) return;
    // The engine writes the pair whole: a record written alone would count entries that
    // a given-up save left out of the register file.
    host_.WriteDataFiles();
}

// ---- State options -------------------------------------------------------------------

StatePanel* SetupWindow::CurrentPanel() const {
    // The cast is unchecked, so the stack may hold nothing but StatePanels; an empty stack gives
    // null.
    return static_cast<StatePanel*>(panelStack_->currentWidget());
}

void SetupWindow::LoadStateOptions() {
    StateOptions options = payroll_.Options();
    // The quillary:: is needed: a bare LoadStateOptions would find this member and not the
    // settings function of the same name.
    quillary::LoadStateOptions(store_, payroll_.Setup().StateName, options);
    host_.ApplyStateOptions(options);
}

// A state's position in the list is also the index of its panel and of its mark in panelFilled_,
// so the three must keep one order. The panel filled is that of the record's state, which need not
// be the one on display.
void SetupWindow::FillStatePanel() {
    const int position = StateListPosition(payroll_.Setup().StateName);
    if (position < 0) return;
    panels_[static_cast<std::size_t>(position)]->Fill(payroll_.Options());
    panelFilled_[static_cast<std::size_t>(position)] = true;
}

void SetupWindow::SaveStateOptions() {
    const int position = StateListPosition(payroll_.Setup().StateName);
    if (position < 0 || !panels_[static_cast<std::size_t>(position)]->Description().HasOptions()) return;
    if (!panelFilled_[static_cast<std::size_t>(position)]) {
        // A panel that never showed the stored choices would write its blanks over them.
        LoadStateOptions();
        FillStatePanel();
    }
    StatePanelValues values;
    panels_[static_cast<std::size_t>(position)]->Read(values);
    StateOptions options = payroll_.Options();
    quillary::SaveStateOptions(store_, payroll_.Setup().StateName, values, options);
    host_.ApplyStateOptions(options);
    SaveStore();
}

void SetupWindow::PlaceStatePanel() {
    SetStateTabCaption();
    const int position = stateList_->currentIndex();
    if (position >= 0) panelStack_->setCurrentIndex(position);
    FillStatePanel();
}

void SetupWindow::SetStateTabCaption() {
    const std::string name(TrimBlanks(payroll_.Setup().StateName));
    QString caption;
    if (name.empty()) caption = tr("State");
    else if (name == "District of Col") caption = QStringLiteral("D.C.");
    else caption = QString::fromStdString(name);
    tabs_->setTabText(kTabStateOptions, caption);
}

void SetupWindow::SaveStore() {
    // A failed write must not break off the tab change or command that asked for it.
    try {
        store_.Save();
    } catch (const std::exception&) {
        // The values stay in memory and are written again at the next save.
    }
}

void SetupWindow::SaveStartupSettingsNow() {
    try {
        host_.SaveStartupSettings();
    } catch (const std::exception&) {
        // The values stay in memory and are written again at the next save.
    }
}

// ---- Tabs and the state list ---------------------------------------------------------

void SetupWindow::OnTabChanged(int index) {
    // Putting the old tab back below raises this same signal; without the flag the refused tab
    // would be checked and its message shown again.
    if (switchingTabs_) return;
    // tabs_ already shows the new page, while currentTab_ still names the one being left.
    const int old = currentTab_;
    if (!ValidateTab(old)) {
        switchingTabs_ = true;
        tabs_->setCurrentIndex(old);
        switchingTabs_ = false;
        return;
    }
    if (old == kTabFederal) TakeFederalChoices();
    currentTab_ = index;
    AfterTabChange();
}

void SetupWindow::AfterTabChange() {
    if (!tabValid_) return;
    TakeStateNameFromList();
    panelState_ = QString::fromStdString(std::string(TrimBlanks(payroll_.Setup().StateName)));
    // Collecting comes before showing, or the record's old values would overwrite what was typed.
    CollectSetupFields();
    ShowSetupFields();
    if (currentTab_ == kTabStateOptions) {
        LoadStateOptions();
        PlaceStatePanel();
    }
    // On the state options tab the panel has just been filled from the store; on the others this
    // keeps what the panel of the record's state holds.
    SaveStateOptions();
    if (!host_.FirstRun()) WriteSetupRecord();
}

void SetupWindow::OnStateChosen(int position) {
    ApplyIdahoRule();
    // Losing the choice (-1) keeps the last remembered position, while the record's state name is
    // emptied below.
    if (position >= 0) host_.SetStateRateIndex(static_cast<std::int16_t>(position));
    TakeStateNameFromList();
    SetStateTabCaption();
}

void SetupWindow::ApplyIdahoRule() {
    if (stateList_->currentText() == QStringLiteral("Idaho") && stateList_->currentIndex() >= 0) {
        // The box is ticked and locked for Idaho. Leaving Idaho frees the box but keeps the tick,
        // and the user decides.
        withholdStateCheck_->setChecked(true);
        withholdStateCheck_->setEnabled(false);
        withholdStateCheck_->setText(tr(kIdahoCaption));
        withholdStateCheck_->setAccessibleName(tr(kIdahoCaption));
    } else {
        withholdStateCheck_->setEnabled(true);
        withholdStateCheck_->setText(tr(kStateAgreementCaption));
        withholdStateCheck_->setAccessibleName(StripAccessKey(kStateAgreementCaption));
    }
}

// ---- Commands ------------------------------------------------------------------------

void SetupWindow::WriteCaption() {
    setWindowTitle(QStringLiteral("%1: %2").arg(QString::fromLatin1(kProductName),
                                                QString::fromStdString(payroll_.DataFilePath().string())));
}

QLineEdit* SetupWindow::LastTextBox() const { return focusWatcher_->LastTextBox(); }

void SetupWindow::EditCommand(const std::function<void(QLineEdit*)>& command) {
    QLineEdit* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // A menu, a button or another window may have the focus; the command then goes to the text box
    // used last.
    if (!box || box->window() != this) box = LastTextBox();
    if (!box) return;
    box->setFocus();
    command(box);
}

void SetupWindow::PayNow() {
    if (!ValidateSetupTab()) return;
    if (currentTab_ == kTabFederal) TakeFederalChoices();
    bool complete = false;
    WithWaitCursor([&] {
        SaveStartupSettingsNow();
        // Saving precedes loading, so that the options read back from the store are those the
        // panel has just given.
        SaveStateOptions();
        LoadStateOptions();
        CollectSetupFields();
        WriteSetupRecord();
        complete = host_.CheckSetupComplete();
    });
    if (!complete) {
        ShowStatusMessage(tr(kSetupIncompleteMessage));
        return;
    }
    hide();
    host_.ShowRegisterWindow();
    emit payNowAccepted();
}

void SetupWindow::FileNew() {
    if (host_.SampleMode()) return;
    if (host_.NewDataFile()) {
        ClearSetupFields();
        // With every mark cleared, the next SaveStateOptions loads and fills a panel before
        // reading it.
        panelFilled_.assign(panels_.size(), false);
        WriteCaption();
        host_.UnloadRegisterWindow();
    }
    show();
    raise();
}

void SetupWindow::FileOpen() {
    // What was typed belongs to the file still open, so it is written before another one takes its
    // place.
    CollectSetupFields();
    WriteSetupRecord();
    if (host_.SampleMode()) return;
    if (!host_.OpenDataFile()) {
        WriteCaption();
        return;
    }
    WithWaitCursor([&] {
        WriteCaption();
        SaveStartupSettingsNow();
        host_.ReadStartupSettings();
        LoadStateOptions();
        ShowSetupFields();
        FillStatePanel();
        SetStateTabCaption();
        host_.UnloadRegisterWindow();
    });
    if (!host_.SampleMode()) {
        prompt_.Show({kRestoreStateSettings, kProductName, Buttons::Ok, Icon::Exclamation, false});
    }
}

void SetupWindow::FileSaveAs() {
    if (host_.SampleMode()) return;
    host_.SaveDataFileAs();
    WriteCaption();
}

void SetupWindow::FileQuit() {
    if (!ValidateSetupTab()) return;
    if (currentTab_ == kTabFederal) TakeFederalChoices();
    if (!host_.ConfirmQuit()) return;
    host_.CloseHelp();
    CollectSetupFields();
    SaveStartupSettingsNow();
    SaveStateOptions();
    WriteSetupRecord();
    host_.SaveAndExit();
}

void SetupWindow::SetUpWizard() {
    host_.SaveDataFiles();
    if (host_.SampleMode()) host_.ForgetSampleFile();
    hide();
    // Asked afresh, since ForgetSampleFile may have changed the answer; a sample's fields are not
    // collected.
    if (!host_.SampleMode()) CollectSetupFields();
    if (!host_.ShowWizard()) show();  // never left without a window
}

void SetupWindow::Activate() {
    WithWaitCursor([&] {
        FillStatePanel();
        ShowSetupFields();
        // A check that failed earlier would make AfterTabChange return at once. The record is
        // shown before it runs, because it collects from the controls and stale ones would
        // overwrite the record.
        tabValid_ = true;
        AfterTabChange();
        WriteCaption();
    });
}

void SetupWindow::closeEvent(QCloseEvent* event) {
    // A close that the program asked for goes through without a question or a save; a spontaneous
    // one comes from the window system, as from the title bar.
    if (!event->spontaneous()) {
        event->accept();
        return;
    }
    // A box that would be stored wrong keeps the window until it is mended.
    if (!CheckCountBoxes(currentTab_) || !host_.ConfirmQuit()) {
        event->ignore();
        return;
    }
    // What the current tab holds goes into the files that SaveAndExit writes.
    if (currentTab_ == kTabFederal) TakeFederalChoices();
    CollectSetupFields();
    SaveStateOptions();
    // A save that was not carried out keeps the window and its entries.
    if (host_.SaveAndExit()) event->accept();
    else event->ignore();
}

bool SetupWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == aboutPicture_ || watched == statusLabel_) && event->type() == QEvent::MouseButtonRelease) {
        host_.ShowAbout();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace quillary::ui
