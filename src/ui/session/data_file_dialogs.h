#pragma once
// Choosing a data file: the open and save dialogs behind a small seam (FileDialogs) so
// that tests can answer them, and the choosing steps of the data-file commands.
//
//     QtFileDialogs dialogs;                        // the program: Qt's file dialogs
//     QString path = ChooseDataFileToOpen(window, dialogs, prompt, sampleMode, currentPath);
//     if (path.isEmpty()) ...                       // cancelled (OpenCancelled)
//     QString created = ChooseNewDataFile(window, dialogs, prompt, currentPath);   // File New
//     QString target  = ChooseSaveAsFile(window, dialogs, prompt, currentPath);    // Save As
//
// Every dialog uses the filter kDataFileFilter; the open dialog takes only existing files;
// the save dialogs ask before replacing a file. A name chosen for saving always ends in
// ".qdf" (one is added when missing), so that Open accepts the file later.
#include <QString>

class QWidget;

namespace quillary {
class Prompt;
}

namespace quillary::ui {

inline constexpr const char* kDataFileFilter = "Quillary Data Files (*.qdf);;All files (*)";
inline constexpr const char* kNotQuillaryFileMessage =
    "The File you have selected is not a Quillary file!  Please try again.";

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen existing file, or empty when the user cancelled.
    virtual QString OpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) = 0;
    // The chosen file name, or empty when cancelled. Asks before replacing an existing
    // file. An empty title means the dialog's default ("Save As").
    virtual QString SaveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) = 0;
};

// Qt's own file dialogs (QFileDialog), modal over the parent.
class QtFileDialogs : public FileDialogs {
public:
    QString OpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    QString SaveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
};

// The open dialog of the Open command and of FileSearchDialog's Find: title "Open. . . ."
// (in sample mode "Open File 'SampleFile.qdx'. . . ."). A file whose extension is not
// "qdf" (any case) brings "The File you have selected is not a Quillary file!  Please try
// again." (Retry and Cancel): Retry shows the dialog again. Returns the chosen file, or
// empty when the user cancelled. currentPath picks the folder the dialog starts in.
QString ChooseDataFileToOpen(QWidget* parent, FileDialogs& dialogs, Prompt& prompt, bool sampleMode,
                             const QString& currentPath);
// The save dialog of File New (title "New File . . .").
QString ChooseNewDataFile(QWidget* parent, FileDialogs& dialogs, Prompt& prompt, const QString& currentPath);
// The save dialog of Save As (the dialog's own title).
QString ChooseSaveAsFile(QWidget* parent, FileDialogs& dialogs, Prompt& prompt, const QString& currentPath);

// "name.qdf" for "name" or "name.txt"; a name ending in ".qdf" (any case) as it is.
QString WithDataFileExtension(const QString& path);

// Asked when a save dialog's name had an extension added, so the dialog asked about
// another file: may the file at path be written over? True for Yes.
bool ConfirmReplaceFile(Prompt& prompt, const QString& path);

}  // namespace quillary::ui
