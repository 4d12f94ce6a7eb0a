#pragma once
// The file dialogs of the data-file commands, behind a small interface so that tests
// can answer them.
#include <QString>

class QWidget;

namespace quillary::ui {

struct FileDialogRequest {
    QString title;          // empty for the toolkit's default title
    QString filter;         // "Quillary Data Files (*.qdf);;All Files (*)"
    QString startFile;      // the folder or file the dialog starts in
    bool mustExist = false; // open: the chosen file must exist
    bool confirmOverwrite = true;  // save: ask before replacing a file
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path, or an empty text when the user cancelled.
    virtual QString OpenFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString SaveFile(QWidget* parent, const FileDialogRequest& request) = 0;
};

// Qt's file dialogs.
class QtFileChooser : public FileChooser {
public:
    QString OpenFile(QWidget* parent, const FileDialogRequest& request) override;
    QString SaveFile(QWidget* parent, const FileDialogRequest& request) override;
};

inline const QString kDataFileFilter = QStringLiteral("Quillary Data Files (*.qdf);;All Files (*)");

}  // namespace quillary::ui
