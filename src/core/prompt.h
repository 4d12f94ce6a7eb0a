#pragma once
// The questions and messages the engine needs from the user. The desktop program
// answers with message boxes; tests and the command-line tool answer from a script.
#include <optional>
#include <string>

#include "core/product.h"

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
    virtual Answer Show(const MessageRequest& request) = 0;
    // The advance EIC overpayment dialog: true to reduce the payment to the taxes,
    // false to pay it in full, nullopt when the dialog was closed without a choice.
    virtual std::optional<bool> AskEicOverpayment() = 0;
    virtual void Beep() {}
};

}  // namespace quillary
