#pragma once
// Scripted stand-ins for the dialog tests: a Prompt that answers from a list and keeps
// what it was asked, file dialogs that answer from a list and keep their titles and
// filters, and a helper that acts on the next modal dialog once it is up.
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/prompt.h"
#include "ui/session/data_file_dialogs.h"

namespace quillary::dialogs_test {

class ScriptedPrompt : public Prompt {
public:
    std::deque<Answer> answers;
    std::vector<MessageRequest> asked;
    Answer Show(const MessageRequest& request) override {
        asked.push_back(request);
        if (answers.empty()) return Answer::Closed;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<bool> AskEicOverpayment() override { return std::nullopt; }
};

class ScriptedFileDialogs : public ui::FileDialogs {
public:
    struct Shown {
        bool save;
        QString title;
        QString folder;
        QString filter;
    };
    std::deque<QString> answers;  // an empty answer is a cancel
    std::vector<Shown> shown;

    QString OpenFile(QWidget*, const QString& title, const QString& folder, const QString& filter) override {
        return Next({false, title, folder, filter});
    }
    QString SaveFile(QWidget*, const QString& title, const QString& folder, const QString& filter) override {
        return Next({true, title, folder, filter});
    }

private:
    QString Next(Shown s) {
        shown.push_back(std::move(s));
        if (answers.empty()) return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Runs `act` on the modal dialog that is up next (polling until it is shown), so that
// a test can answer a dialog that blocks in exec().
inline void OnNextModal(std::function<void(QWidget*)> act, int triesLeft = 200) {
    QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            act(modal);
        } else if (triesLeft > 0) {
            OnNextModal(std::move(act), triesLeft - 1);
        }
    });
}

}  // namespace quillary::dialogs_test
