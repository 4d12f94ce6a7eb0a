/*
 * Sets up real payroll files and a real register window while the test decides every outside
 * answer. PrivateHome redirects the environment first, because the settings path is worked out
 * when a session is opened; MakePair then writes the data files through the engine, and OpenPair
 * loads them into a session and window. The scripted prompt and dialogs record each request and
 * take replies from the front of their queues. Environment variables and the file-size limit
 * belong to the whole process, so they reach beyond the object that sets them.
 */
#include "ui/support/desktop_fixture.h"

#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTableView>
#include <QtTest>

#include "core/data_files.h"
#include "payroll/payroll.h"
#include "settings/settings_store.h"

namespace quillary::test {

PrivateHome::PrivateHome() {
    for (const char* sub : {"config", "data", "run"}) QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    // The runtime folder must be open to its owner only, as the XDG rules require; Qt complains
    // about wider permissions.
    QFile::setPermissions(dir_.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", dir_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", dir_.filePath("run").toUtf8());
}

QString PrivateHome::SettingsFile() const { return dir_.filePath("config/Quillary/Quillary.ini"); }

void PrivateHome::WriteSettings(const QString& iniText) const {
    // Opening a file for writing does not create missing folders.
    QDir().mkpath(dir_.filePath("config/Quillary"));
    QFile file(SettingsFile());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(iniText.toUtf8());
}

Answer ScriptedPrompt::Show(const MessageRequest& request) {
    shown.push_back(request);
    if (handlers.empty()) return Answer::Ok;
    // The handler leaves the queue before it runs, so a message raised from inside it gets the
    // next handler and not the same one again.
    Handler next = std::move(handlers.front());
    handlers.pop_front();
    return next(request);
}

Answer ScriptedPrompt::Ask(const EngineQuestion& question) {
    asked.push_back(question.what);
    const auto answer = answerTo.find(question.what);
    // Only questions without a scripted answer go on to the base class. A scripted one never
    // reaches Show, so its message is recorded here; the answer stays in the map and serves
    // repeated questions.
    if (answer == answerTo.end()) return Prompt::Ask(question);
    shown.push_back(MessageFor(question));
    return answer->second;
}

std::optional<bool> ScriptedPrompt::AskEicOverpayment() {
    ++eicAsked;
    // nullopt also stands for an empty queue, so eicAsked is what shows whether the question came
    // up.
    if (eicAnswers.empty()) return std::nullopt;
    auto answer = eicAnswers.front();
    eicAnswers.pop_front();
    return answer;
}

QStringList ScriptedPrompt::Texts() const {
    QStringList out;
    for (const auto& r : shown) out << QString::fromStdString(r.text);
    return out;
}

bool ScriptedPrompt::Showed(const QString& textStart) const {
    for (const auto& r : shown) {
        if (QString::fromStdString(r.text).startsWith(textStart)) return true;
    }
    return false;
}

QString ScriptedFileDialogs::OpenFile(QWidget*, const QString& title, const QString&, const QString& filter) {
    titles << title;
    filters << filter;
    // An empty path means cancelled. The title and filter are kept even then, in lists shared with
    // SaveFile.
    if (opens.empty()) return {};
    QString next = opens.front();
    opens.pop_front();
    return next;
}

QString ScriptedFileDialogs::SaveFile(QWidget*, const QString& title, const QString&, const QString& filter) {
    titles << title;
    filters << filter;
    if (saves.empty()) return {};
    QString next = saves.front();
    saves.pop_front();
    return next;
}

SetupRecord TexasSetup(const std::string& employeeName) {
    SetupRecord s;
    // Ten entries in fixed order: five for the employer, then the same five for the employee,
    // whose name is therefore at index 5.
    s.Particulars = {"Pat Employer", "1 Main St", "Austin, TX", "512-555-0100", "74-1234567",
                     employeeName,   "2 Elm St",  "Austin, TX", "512-555-0199", "123-45-6789"};
    s.StateName = "Texas";
    s.WithholdFederal = true;
    s.FederalAllowances = 1;
    s.FederalSingle = true;
    s.PaysWeekly = true;
    s.HourlyRate = Money::FromDollars(10);
    s.UcRate = 0.005;
    return s;
}

void MakePair(const QString& dataFile, const std::vector<std::string>& dates, const SetupRecord& setup) {
    Payroll p;
    p.ApplySetupRecord(setup);
    p.SetDataFilePath(dataFile.toStdString());
    p.ShowRegister();
    // Saved before anything is posted, so an empty date list still leaves a pair on disk.
    p.SaveDataFiles();
    ScriptedPrompt prompt;
    int check = 100;
    for (const std::string& date : dates) {
        PaymentEntry e;
        e.payPeriod = date;
        e.regularHours = "40";
        e.checkDate = date;
        // Three dates give checks 100, 101 and 102.
        e.checkNumber = std::to_string(check++);
        // qFatal ends the whole run, since a test over an incomplete pair would mean nothing.
        if (!p.CalculateWithholding(e, prompt)) qFatal("could not post %s", date.c_str());
    }
}

void MarkManualEntry(const QString& dataFile, int row) {
    DataFilePair pair = LoadDataFiles(dataFile.toStdString());
    // Rows count from 1, so row 1 is index 0; row 0 would wrap to a huge index.
    pair.reg.CurrentTable[static_cast<std::size_t>(row - 1)][kColEntryKind] = Money::FromDollars(kManualEntry);
    SaveDataFiles(dataFile.toStdString(), pair.setup, pair.reg);
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same result as an empty one.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// SIGXFSZ would by default kill the process at the first write past the limit; ignored, it lets
// the write fail with an error. Only the soft limit is lowered, so Lift can raise it again without
// special rights.
ScopedFileSizeLimit::ScopedFileSizeLimit(long bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    saved_ = static_cast<long>(limit.rlim_cur);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() { Lift(); }

void ScopedFileSizeLimit::Lift() {
    // Makes a second call harmless: a test may lift the limit early, and the destructor calls this
    // again.
    if (!active_) return;
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(saved_);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    active_ = false;
}

void RegisterWindowHarness::ResetHarness() {
    // The window and session go first, while the home, prompt and dialogs they were opened with
    // are still in place.
    CloseWindow();
    home = std::make_unique<PrivateHome>();
    prompt = ScriptedPrompt();
    files = ScriptedFileDialogs();
    pair = home->Path("pay.qdf");
}

void RegisterWindowHarness::OpenPair() {
    // Needs ResetHarness beforehand, which creates the home and sets `pair`.
    session = std::make_unique<ui::Session>(prompt, SettingsStore(DefaultSettingsPath()), files);
    session->SetDataFilePath(pair);
    session->LoadDataFiles();
    window = std::make_unique<ui::RegisterWindow>(*session, help, navigation);
    window->show();
    // A failure here returns from this helper only; the calling test carries on.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void RegisterWindowHarness::OpenWindow(const std::vector<std::string>& dates) {
    MakePair(pair, dates);
    OpenPair();
}

void RegisterWindowHarness::SelectRows(std::initializer_list<int> rows) {
    QTableView* grid = window->currentGrid();
    grid->clearSelection();
    for (int r : rows) {
        // Each call adds to the selection, and Rows widens the single cell to its full row: {1, 3}
        // selects model rows 0 and 2.
        grid->selectionModel()->select(grid->model()->index(r - 1, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void RegisterWindowHarness::Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    // In a box with an input mask the cursor may stand elsewhere after deleting, and typing would
    // then begin in the middle of the mask.
    box->setCursorPosition(0);
    QTest::keyClicks(box, text);
}

}  // namespace quillary::test
