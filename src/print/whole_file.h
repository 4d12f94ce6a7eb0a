#pragma once
// Writing a finished file in one piece: into a hidden temporary beside it, then renamed
// over it (QSaveFile), so that the file appears whole or not at all. Every byte's write
// is checked: a write that stops short on a full disk reports no error of its own.
#include <QByteArray>
#include <QString>

namespace quillary::print {

// False when the file could not be written whole; the reason goes to *error and any
// earlier file of that name stays as it was.
bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace quillary::print
