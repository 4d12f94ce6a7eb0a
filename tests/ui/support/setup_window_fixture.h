/*
 * Stands in for the user and the program around the set-up window. A test queues answers and sets
 * the host's public fields, drives the window, then checks the logs in shown and calls. Host
 * requests not overridden here keep the behaviour of StandaloneSetupHost.
 */
#pragma once
// A scripted prompt and a recording host for driving the set-up window offscreen.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/prompt.h"
#include "ui/setup/standalone_setup_host.h"

namespace quillary::test_support {

class RecordingPrompt : public Prompt {
public:
    std::vector<MessageRequest> shown;
    std::deque<Answer> answers;  // answered in order; Ok or Yes when empty
    int beeps = 0;

    Answer Show(const MessageRequest& request) override {
        shown.push_back(request);
        if (!answers.empty()) {
            // Copied before pop_front, which destroys the element that front() refers to.
            Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return request.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    std::optional<bool> AskEicOverpayment() override { return std::nullopt; }
    void Beep() override { ++beeps; }

    // Compares the whole text, so part of a message does not match.
    bool Saw(const std::string& text) const {
        for (const auto& r : shown) {
            if (r.text == text) return true;
        }
        return false;
    }
};

class RecordingHost : public ui::StandaloneSetupHost {
public:
    using StandaloneSetupHost::StandaloneSetupHost;
    bool firstRun = false;
    bool sampleMode = false;
    bool confirmQuit = true;
    bool wizardShown = true;
    // Tests replace these to act as the file commands; the default false reports that no file was
    // made or opened. They must hold a function, as calling an empty one throws.
    std::function<bool()> onNew = [] { return false; };
    std::function<bool()> onOpen = [] { return false; };
    std::vector<std::string> calls;

    bool FirstRun() const override { return firstRun; }
    bool SampleMode() const override { return sampleMode; }
    bool NewDataFile() override {
        // Logged before onNew runs, so requests made from within it come later in calls.
        calls.push_back("NewDataFile");
        return onNew();
    }
    bool OpenDataFile() override {
        calls.push_back("OpenDataFile");
        return onOpen();
    }
    void SaveDataFileAs() override { calls.push_back("SaveDataFileAs"); }
    bool SaveDataFiles() override {
        calls.push_back("SaveDataFiles");
        return true;
    }
    bool ConfirmQuit() override {
        calls.push_back("ConfirmQuit");
        return confirmQuit;
    }
    bool SaveAndExit() override {
        calls.push_back("SaveAndExit");
        return true;
    }
    void ShowRegisterWindow() override { calls.push_back("ShowRegisterWindow"); }
    void UnloadRegisterWindow() override { calls.push_back("UnloadRegisterWindow"); }
    bool ShowWizard() override {
        calls.push_back("ShowWizard");
        return wizardShown;
    }
    void ShowAbout() override { calls.push_back("ShowAbout"); }

    int Count(const std::string& call) const {
        int n = 0;
        // Each match adds 1: SaveDataFiles, ConfirmQuit, SaveDataFiles gives 2 for
        // "SaveDataFiles".
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

}  // namespace quillary::test_support
