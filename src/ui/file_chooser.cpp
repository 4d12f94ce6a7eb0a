/*
 * Answers open and save requests with a modal Qt file dialog built anew for each call, giving back
 * the one chosen path or an empty string.
 */
#include "ui/file_chooser.h"

#include <QFileDialog>

namespace quillary::ui {

QString QtFileChooser::OpenFile(QWidget* parent, const FileDialogRequest& r) {
    QFileDialog dialog(parent, r.title, r.startFile, r.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a typed name that does not exist, so without mustExist the path may
    // lead to no file.
    dialog.setFileMode(r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setAccessibleName(r.title.isEmpty() ? QStringLiteral("Open") : r.title);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString QtFileChooser::SaveFile(QWidget* parent, const FileDialogRequest& r) {
    QFileDialog dialog(parent, r.title, r.startFile, r.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added only to a name typed without an extension: payroll becomes payroll.qdf, payroll.txt
    // stays.
    dialog.setDefaultSuffix(QStringLiteral("qdf"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
    dialog.setAccessibleName(r.title.isEmpty() ? QStringLiteral("Save As") : r.title);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace quillary::ui
