#pragma once
// The engine's questions and messages as ordinary message boxes over the program's
// windows; the advance EIC overpayment choice as its dialog.
#include <QPointer>
#include <QWidget>

#include "core/prompt.h"

namespace quillary::ui {

class MessageBoxPrompt : public Prompt {
public:
    explicit MessageBoxPrompt(QWidget* parent = nullptr) : parent_(parent) {}
    // The window the boxes are shown over (the active window when none is set).
    void SetParent(QWidget* parent) { parent_ = parent; }

    Answer Show(const MessageRequest& request) override;
    std::optional<bool> AskEicOverpayment() override;
    void Beep() override;

private:
    QWidget* Owner() const;
    QPointer<QWidget> parent_;
};

}  // namespace quillary::ui
