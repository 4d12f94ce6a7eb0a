#pragma once
// HistoryDialog: Edit > History... of the register window. Lists every change the journal
// beside the open file holds (date, what, amounts); for a set-up change it shows what was
// before, and a deleted payment can be brought back (posted again as a manual entry).
#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>

#include "core/product.h"
#include "payroll/journal_history.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace quillary {
class Prompt;
}

namespace quillary::ui {

inline constexpr const char* kHistoryTitle = QUILLARY_PRODUCT_NAME ": History";
inline constexpr const char* kNoHistoryMessage =
    "No changes are journalled yet: the journal of this file starts with the next change.";

class Session;

class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the journal beside dataFile; restore posts a deleted payment again (record seq,
    // payment index) and answers whether it was posted.
    using Restore = std::function<bool(const History& history, int seq, int index)>;
    HistoryDialog(std::filesystem::path dataFile, Prompt& prompt, Restore restore, QWidget* parent = nullptr);

    // Reads the journal again.
    void Reload();

    QTreeWidget* ChangeList() const { return list_; }
    QPlainTextEdit* DetailsBox() const { return details_; }
    QPushButton* BringBackButton() const { return bringBack_; }
    QPushButton* CloseButton() const { return close_; }

private:
    void ShowSelected();
    void BringBack();

    std::filesystem::path dataFile_;
    Prompt& prompt_;
    Restore restore_;
    History history_;
    QLabel* problem_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPlainTextEdit* details_ = nullptr;
    QPushButton* bringBack_ = nullptr;
    QPushButton* close_ = nullptr;
};

// Shows the history of the session's open file in a window of its own.
void ShowHistory(Session& session, QWidget* parent);

}  // namespace quillary::ui
