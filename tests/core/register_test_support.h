#pragma once
// Helpers shared by the data-file, register and error-table tests: a throw-away folder,
// a prompt that answers from a script and records what it was shown, and plain views of
// grids and files that gtest can compare.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "../support/temp_folder.h"
#include "core/prompt.h"
#include "core/register_grids.h"

namespace quillary::test {

using test_support::TempFolder;

// FNV-1a, 64 bits, in hex: how the first commit records and journals hashed the pair.
inline std::string Fnv1aHex(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Answers the engine's questions by name where the test says how (answerTo), every other
// message in the order scripted. A message beyond the script fails the test, so a test
// also proves which messages were not shown.
class ScriptedPrompt : public Prompt {
public:
    ScriptedPrompt() = default;
    ScriptedPrompt(std::initializer_list<Answer> script) : answers(script) {}

    std::deque<Answer> answers;
    std::map<Question, Answer> answerTo;
    std::vector<Question> asked;
    // Runs before the answer is taken, e.g. to repair the cause of a failure.
    std::function<void(const MessageRequest&)> onShow;
    std::vector<MessageRequest> shown;
    int beeps = 0;

    Answer Show(const MessageRequest& request) override {
        shown.push_back(request);
        if (onShow) onShow(request);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected message: " << request.text;
            return Answer::Ok;
        }
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    Answer Ask(const EngineQuestion& question) override {
        asked.push_back(question.what);
        const auto answer = answerTo.find(question.what);
        if (answer == answerTo.end()) return Prompt::Ask(question);
        shown.push_back(MessageFor(question));
        return answer->second;
    }
    std::optional<bool> AskEicOverpayment() override {
        ADD_FAILURE() << "unexpected advance EIC dialog";
        return std::nullopt;
    }
    void Beep() override { ++beeps; }

    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& r : shown) t.push_back(r.text);
        return t;
    }
};

// A grid as rows of cell texts, with a trailing "blue" marker on blue rows.
inline std::vector<std::vector<std::string>> Cells(const RegisterGridView& g) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < g.Rows(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < g.Columns(); ++c) row.push_back(g.Cell(r, c));
        if (g.RowBlue(r)) row.push_back("blue");
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace quillary::test
