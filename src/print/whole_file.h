#pragma once
// Writing a finished file in one piece through the core's writer (WriteFileAtomically):
// into a hidden temporary beside it, then renamed over it, so that the file appears
// whole or not at all; readable and writable by its owner only.
#include <QByteArray>
#include <QString>

namespace quillary::print {

// False when the file could not be written whole; the reason goes to *error and any
// earlier file of that name stays as it was.
bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace quillary::print
