#include "ui/session/message_box_prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include "ui/session/dialog_seams.h"

namespace quillary::ui {

namespace {

QMessageBox::StandardButtons ButtonsFor(Buttons b) {
    switch (b) {
        case Buttons::Ok: return QMessageBox::Ok;
        case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
        case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconFor(Icon i) {
    switch (i) {
        case Icon::None: return QMessageBox::NoIcon;
        case Icon::Exclamation: return QMessageBox::Warning;
        case Icon::Question: return QMessageBox::Question;
        case Icon::Stop: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Every button a box can have, with an access key of its own: no two buttons of one box
// share a letter, so Alt+I is Ignore wherever Ignore is offered.
void GiveAccessKeys(QMessageBox& box) {
    static const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } kKeys[] = {{QMessageBox::Ok, "&OK"},       {QMessageBox::Cancel, "&Cancel"}, {QMessageBox::Yes, "&Yes"},
                 {QMessageBox::No, "&No"},       {QMessageBox::Retry, "&Retry"},   {QMessageBox::Abort, "&Abort"},
                 {QMessageBox::Ignore, "&Ignore"}};
    for (const auto& key : kKeys) {
        if (QAbstractButton* b = box.button(key.button)) {
            b->setText(QString::fromLatin1(key.text));
            b->setAccessibleName(QString::fromLatin1(key.text).remove(QLatin1Char('&')));
        }
    }
}

Answer AnswerFor(int button) {
    switch (button) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Abort: return Answer::Abort;
        case QMessageBox::Ignore: return Answer::Ignore;
        default: return Answer::Closed;
    }
}

}  // namespace

QWidget* MessageBoxPrompt::Owner() const {
    if (parent_ && parent_->isVisible()) return parent_;
    return QApplication::activeWindow();
}

Answer MessageBoxPrompt::Show(const MessageRequest& request) {
    // The box must not open behind a busy pointer.
    int restored = 0;
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
        ++restored;
    }
    QMessageBox box(IconFor(request.icon), QString::fromStdString(request.title),
                    QString::fromStdString(request.text), ButtonsFor(request.buttons), Owner());
    // System-modal boxes block the whole program; Qt's nearest is application-modal.
    box.setWindowModality(request.systemModal ? Qt::ApplicationModal : Qt::WindowModal);
    // A box is one fixed size: under a window manager it offers no minimise or maximise.
    // (Set after the modality, which gives a message box its default flags again.)
    box.setWindowFlags((box.windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The texts name the user's files and people: never read as markup. (Set last: new
    // window flags give a message box its automatic text format again.)
    box.setTextFormat(Qt::PlainText);
    box.setAccessibleName(QString::fromStdString(request.title));
    GiveAccessKeys(box);
    if (request.defaultNo) box.setDefaultButton(QMessageBox::No);
    const Answer answer = AnswerFor(box.exec());
    for (int k = 0; k < restored; ++k) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return answer;
}

std::optional<bool> MessageBoxPrompt::AskEicOverpayment() { return AskEicOverpaymentChoice(Owner()); }

void MessageBoxPrompt::Beep() { QApplication::beep(); }

}  // namespace quillary::ui
