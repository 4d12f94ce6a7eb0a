/*
 * Turns a file dialog's answer into a path the data-file commands can use. The choosing functions
 * work only through the FileDialogs and Prompt they are given and keep no state between calls; an
 * empty string is their one sign of cancelling. Opening checks the extension after the dialog
 * closes and refuses a wrong one, while saving adds the extension and then asks about the file
 * that the longer name would replace.
 */
#include "ui/session/data_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/product.h"
#include "core/error_report.h"
#include "core/prompt.h"
#include "ui/session/file_dialog_columns.h"
#include "ui/messages.h"

namespace quillary::ui {

namespace {

// The file itself need not exist, only its folder: "/data/old/house.qdf" starts in "/data/old"
// while that folder is there, and in the home folder once it is gone or when no path is known.
QString FolderOf(const QString& path) {
    if (path.isEmpty()) return QDir::homePath();
    const QFileInfo info(path);
    return info.absoluteDir().exists() ? info.absolutePath() : QDir::homePath();
}

// Only the text after the last dot counts: "house.backup.QDF" passes and "house.qdf.txt" does not.
bool HasDataFileExtension(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("qdf"), Qt::CaseInsensitive) == 0;
}

// The dialog asked before replacing the name it returned; when ".qdf" had to be added,
// the replaced file is another one, so ask about that one here.
QString ChooseSaveName(QWidget* parent, FileDialogs& dialogs, Prompt& prompt, const QString& title,
                       const QString& currentPath) {
    // A No to the replace question comes back here and shows the dialog again, so only an empty
    // choice cancels the whole step.
    for (;;) {
        const QString chosen = dialogs.SaveFile(parent, title, FolderOf(currentPath), QLatin1String(kDataFileFilter));
        if (chosen.isEmpty()) return {};
        const QString name = WithDataFileExtension(chosen);
        // An unchanged name was already confirmed by the dialog, and asking again would put the
        // same question twice.
        if (name == chosen || !QFileInfo::exists(name)) return name;
        if (ConfirmReplaceFile(prompt, name)) return name;
    }
}

}  // namespace

QString QtFileDialogs::OpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setObjectName(QStringLiteral("QuillaryOpenDialog"));
    FitFileDialogColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString QtFileDialogs::SaveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The extension of the filter's first pattern ("qdf" for data files, "csv" for exports).
    const qsizetype star = filter.indexOf(QLatin1String("*."));
    // For "Quillary Data Files (*.qdf);;All files (*)" star is 21 and end, at the closing bracket,
    // is 26, so mid(23, 3) gives "qdf". With no end mark, the length -1 takes the rest of the
    // filter.
    const qsizetype end = star < 0 ? -1 : filter.indexOf(QRegularExpression(QStringLiteral("[ ;)]")), star);
    // Qt adds the default suffix only to a name that has none; a typed "house.txt" comes back as
    // it is.
    dialog.setDefaultSuffix(star < 0 ? QStringLiteral("qdf") : filter.mid(star + 2, end < 0 ? -1 : end - star - 2));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setObjectName(QStringLiteral("QuillarySaveDialog"));
    FitFileDialogColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString ChooseDataFileToOpen(QWidget* parent, FileDialogs& dialogs, Prompt& prompt, bool sampleMode,
                             const QString& currentPath) {
    const QString title =
        sampleMode ? QStringLiteral("Open File 'SampleFile.qdx'. . . .") : QStringLiteral("Open. . . .");
    // A name that is no data file is refused before anything reads it; Retry chooses again.
    QString chosen;
    RetryingStep choose;
    choose.run = [&] {
        chosen = dialogs.OpenFile(parent, title, FolderOf(currentPath), QLatin1String(kDataFileFilter));
        // An empty choice must not throw: cancelling then ends the step normally and the empty
        // string goes back to the caller.
        if (!chosen.isEmpty() && !HasDataFileExtension(chosen)) throw QuillaryError(kErrUnrecognizedFile);
    };
    choose.ask = [&prompt](const QuillaryError&) {
        return prompt.Show({kNotQuillaryFileMessage, kProductName, Buttons::RetryCancel, Icon::Exclamation, true});
    };
    // After the user gives up, chosen still holds the refused name, so it is dropped here.
    return RunRetrying(prompt, choose) ? chosen : QString();
}

QString ChooseNewDataFile(QWidget* parent, FileDialogs& dialogs, Prompt& prompt, const QString& currentPath) {
    return ChooseSaveName(parent, dialogs, prompt, QStringLiteral("New File . . ."), currentPath);
}

QString ChooseSaveAsFile(QWidget* parent, FileDialogs& dialogs, Prompt& prompt, const QString& currentPath) {
    return ChooseSaveName(parent, dialogs, prompt, QString(), currentPath);
}

QString WithDataFileExtension(const QString& path) {
    // The ending is appended, not swapped: "house" becomes "house.qdf" and "house.txt" becomes
    // "house.txt.qdf".
    if (path.isEmpty() || HasDataFileExtension(path)) return path;
    return path + QStringLiteral(".qdf");
}

bool ConfirmReplaceFile(Prompt& prompt, const QString& path) {
    const QString question = QString::fromLatin1(kReplaceFileQuestion).arg(QDir::toNativeSeparators(path));
    return prompt.Show({question.toStdString(), kProductName, Buttons::YesNo, Icon::Exclamation, true}) ==
           Answer::Yes;
}

}  // namespace quillary::ui
