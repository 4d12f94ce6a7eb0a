#include "print/whole_file.h"

#include <string_view>

#include "core/atomic_file.h"
#include "core/error.h"

namespace quillary::print {

bool SaveWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    // The core's writer: whole or not at all, and owner-only, since stubs and reports
    // carry Social Security and employer identification numbers.
    try {
        WriteFileAtomically(path.toStdString(),
                            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return true;
    } catch (const QuillaryError& e) {
        if (error) *error = QString::fromStdString(e.what());
        return false;
    }
}

}  // namespace quillary::print
