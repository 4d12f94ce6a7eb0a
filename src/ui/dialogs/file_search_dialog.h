#pragma once
// The "moved or deleted" dialog: the data file named in the settings is gone. A fixed
// dialog of 6210 by 1905 twips (taller when a long path needs more lines), centred,
// captioned "Quillary 98", with the bold message naming the file and the buttons
// "&Find", "&New" and "E&xit".
//
//   Find: the open dialog of ChooseDataFileToOpen (title "Open. . . .", filter
//         "Quillary Data Files (*.qdf)", must exist, the "not a Quillary file" question);
//         the chosen file goes to the open handler. Cancelled, or the handler says false
//         (it reported why): the dialog stays. Otherwise it closes with Outcome::Found.
//   New:  the save dialog of ChooseNewDataFile ("New File . . .", asks before
//         replacing); the name goes to the new-file handler (hourglass meanwhile; it makes
//         the blank pair). Cancel or false: stays. Otherwise closes with Outcome::Created.
//   Exit (also Escape and the close box): closes with Outcome::Exit; the caller ends the
//         program at once, saving nothing.
//
//     QtFileDialogs dialogs;
//     FileSearchDialog search(dataFilePath, dialogs, prompt);
//     search.SetOpenHandler([&](const QString& p) { return LoadReporting(p); });
//     search.SetNewHandler([&](const QString& p) { return CreateBlankPair(p); });
//     search.exec();
//     switch (search.outcome()) { ... search.chosenPath() ... }
// Without handlers every choice is taken as it is (the caller loads chosenPath()).
//
// ShowAsDamaged: the file is there but cannot be read. The message says so, with the
// file's name and the problem, and offers "&Backup" (when there is a backup; its handler
// restores it, Outcome::Backup), "&Find" and "E&xit"; "&New" is not offered.
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace quillary {
class Prompt;
}

namespace quillary::ui {

class FileDialogs;

class FileSearchDialog : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { Exit, Found, Created, Backup };
    using Handler = std::function<bool(const QString& path)>;

    FileSearchDialog(const QString& dataFilePath, FileDialogs& dialogs, Prompt& prompt, QWidget* parent = nullptr);

    void SetOpenHandler(Handler handler) { openHandler_ = std::move(handler); }
    void SetNewHandler(Handler handler) { newHandler_ = std::move(handler); }
    void SetBackupHandler(std::function<bool()> handler) { backupHandler_ = std::move(handler); }
    // problem: the rest of the first sentence after the quoted path, e.g. "is damaged
    // and cannot be read (...)."
    // backupOffer names the backup offered ("the backup copy of 'x.qdf' saved on 6/15/98").
    void ShowAsDamaged(const QString& problem, bool withBackup, const QString& backupOffer = {});
    static QString DamagedMessageFor(const QString& dataFilePath, const QString& problem, bool withBackup,
                                     const QString& backupOffer = {});

    Outcome outcome() const { return outcome_; }
    QString chosenPath() const { return chosenPath_; }
    static QString MessageFor(const QString& dataFilePath);

    QLabel* lblMessage = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdQuit = nullptr;
    QPushButton* cmdBackup = nullptr;

private:
    void SetMessage(const QString& message);
    void FitSize();
    void Find();
    void New();
    void Backup();
    void Finish(Outcome outcome, const QString& path);

    QString dataFilePath_;
    FileDialogs& dialogs_;
    Prompt& prompt_;
    Handler openHandler_;
    Handler newHandler_;
    std::function<bool()> backupHandler_;
    Outcome outcome_ = Outcome::Exit;
    QString chosenPath_;
};

}  // namespace quillary::ui
