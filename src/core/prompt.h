#pragma once
// How the program talks to the user: a caller's own messages, and the engine's questions
// by name. The desktop program answers with message boxes; tests and the command-line
// tool answer from a script or their options.
#include <optional>
#include <string>

#include "core/product.h"
#include "core/questions.h"

namespace quillary {

enum class Buttons { Ok, OkCancel, YesNo, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Exclamation, Question, Stop };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore, Closed };

struct MessageRequest {
    std::string text;
    std::string title = kProductName;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::Exclamation;
    bool systemModal = true;
    bool defaultNo = false;  // a Yes/No question whose Enter answers No
};

class Prompt {
public:
    virtual ~Prompt() = default;
    // A message whose words the caller chose (a window's own).
    virtual Answer Show(const MessageRequest& request) = 0;
    // The engine's question. By default it is shown in the program's wording (beeping
    // first where the program beeps); a caller that answers without showing overrides it.
    virtual Answer Ask(const EngineQuestion& question);
    // The advance EIC overpayment dialog: true to reduce the payment to the taxes,
    // false to pay it in full, nullopt when the dialog was closed without a choice.
    virtual std::optional<bool> AskEicOverpayment() = 0;
    virtual void Beep() {}
};

// The program's wording of a question: its text, title, buttons and icon.
MessageRequest MessageFor(const EngineQuestion& question);
// The answer of a caller that cannot ask.
Answer SafeAnswer(Question what);

}  // namespace quillary
