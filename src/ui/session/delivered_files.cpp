/*
 * Finds the folder by probing for SampleFile.qdf alone, so that one file decides which folder
 * serves for all the delivered files.
 */
#include "ui/session/delivered_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quillary::ui {

QString DeliveredFilesFolder(const QString& programFolder) {
    const QString bin = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    // Order matters: when both folders hold the sample, the program's own wins.
    const QString candidates[] = {bin, QDir(bin).filePath(QStringLiteral("../share/quillary"))};
    for (const QString& folder : candidates) {
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("SampleFile.qdf")))) {
            return QDir::cleanPath(QDir(folder).absolutePath());
        }
    }
    return QDir::cleanPath(bin);
}

}  // namespace quillary::ui
