#include "print/whole_file.h"

#include <QSaveFile>

namespace quillary::print {

bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Unbuffered, so that the count below is what reached the file.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size() &&
        file.commit()) {
        return true;
    }
    if (error) {
        *error = file.error() != QFileDevice::NoError
                     ? file.errorString()
                     : QStringLiteral("the file could not be written whole (is the disk full?)");
    }
    file.cancelWriting();
    return false;
}

}  // namespace quillary::print
