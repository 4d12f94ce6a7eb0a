#pragma once
// Where the files delivered with the program are: the sample pair (SampleFile.qdf,
// SampleFile.qrf) and the guide (help/). In the build folder they sit beside the program;
// once installed (cmake --install, the Debian package) they are in <prefix>/share/quillary
// next to <prefix>/bin. The folder is read-only once installed: working copies and the
// backup pair belong in the per-user data folder.
//
//     const QString sample = DeliveredFilesFolder() + "/SampleFile.qdf";
#include <QString>

namespace quillary::ui {

// The first of the program's own folder and <program folder>/../share/quillary that holds
// SampleFile.qdf; the program's folder when neither does. Without a QCoreApplication,
// programFolder names the folder to start from.
QString DeliveredFilesFolder(const QString& programFolder = QString());

}  // namespace quillary::ui
