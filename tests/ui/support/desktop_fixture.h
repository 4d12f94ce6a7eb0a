#pragma once
// What the window tests share: a private home for each test (settings, data and
// runtime folders), a Prompt and file dialogs answered from a script, data pairs made
// through the engine, and a file-size limit that makes saves fail as on a full disk.
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/prompt.h"
#include "core/setup_record.h"
#include "ui/session/navigation.h"
#include "ui/session/data_file_dialogs.h"
#include "ui/register/register_window.h"
#include "ui/help/help_desk.h"
#include "ui/session/session.h"

namespace quillary::test {

// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR inside one temporary folder.
class PrivateHome {
public:
    PrivateHome();
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString SettingsFile() const;
    // Writes the start-up section of the settings file.
    void WriteSettings(const QString& iniText) const;

private:
    QTemporaryDir dir_;
};

// Answers the engine's questions by name where the test says how (answerTo), every other
// message from a queue (OK when it is empty), and keeps every question and request.
class ScriptedPrompt : public Prompt {
public:
    using Handler = std::function<Answer(const MessageRequest&)>;
    Answer Show(const MessageRequest& request) override;
    Answer Ask(const EngineQuestion& question) override;
    std::optional<bool> AskEicOverpayment() override;
    void Beep() override { ++beeps; }

    void Then(Answer answer) {
        handlers.push_back([answer](const MessageRequest&) { return answer; });
    }
    void Then(Handler handler) { handlers.push_back(std::move(handler)); }
    // The texts shown, in order.
    QStringList Texts() const;
    bool Showed(const QString& textStart) const;

    std::deque<Handler> handlers;
    std::map<Question, Answer> answerTo;
    std::vector<Question> asked;
    std::vector<MessageRequest> shown;
    std::deque<std::optional<bool>> eicAnswers;
    int eicAsked = 0;
    int beeps = 0;
};

// File dialogs answered from queues of paths (empty: cancelled).
class ScriptedFileDialogs : public ui::FileDialogs {
public:
    QString OpenFile(QWidget*, const QString& title, const QString&, const QString& filter) override;
    QString SaveFile(QWidget*, const QString& title, const QString&, const QString& filter) override;
    std::deque<QString> opens, saves;
    QStringList titles, filters;
};

// A complete Texas set-up, paid weekly at $10 an hour.
SetupRecord TexasSetup(const std::string& employeeName = "Chris Nanny");
// Writes a pair with one posted entry per date (40 hours, paid by check).
void MakePair(const QString& dataFile, const std::vector<std::string>& dates,
              const SetupRecord& setup = TexasSetup());
// Marks entry row (1 to n) of a pair as entered by hand.
void MarkManualEntry(const QString& dataFile, int row);
QByteArray ReadBytes(const QString& path);

// While it lives, files cannot grow beyond the limit: a write past it fails with EFBIG,
// the condition of a full disk.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(long bytes);
    ~ScopedFileSizeLimit();
    void Lift();

private:
    long saved_ = -1;
    bool active_ = false;
};

// A register window over a pair of its own in a private home, as the window tests open
// it. Test classes derive from it beside QObject.
class RegisterWindowHarness {
protected:
    // A fresh home, prompt and file dialogs; no window.
    void ResetHarness();
    // Loads the pair at `pair` into a new session and shows a register window over it.
    void OpenPair();
    // Makes `pair` with one entry per date (see MakePair), then OpenPair.
    void OpenWindow(const std::vector<std::string>& dates);
    // Selects the current-grid rows (1 to n) as a user's clicks would.
    void SelectRows(std::initializer_list<int> rows);
    // Replaces a box's text by typing, as a user does (the date masks included).
    static void Type(QLineEdit* box, const QString& text);
    void CloseWindow() {
        window.reset();
        session.reset();
    }

    std::unique_ptr<PrivateHome> home;
    ScriptedPrompt prompt;
    ScriptedFileDialogs files;
    ui::HelpDesk help;
    ui::Navigation navigation;
    std::unique_ptr<ui::Session> session;
    std::unique_ptr<ui::RegisterWindow> window;
    QString pair;
};

}  // namespace quillary::test
