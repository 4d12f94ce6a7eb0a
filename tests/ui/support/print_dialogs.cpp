/*
 * Runs pdftotext as a child process and reads its standard output; a program that cannot start
 * gives empty text.
 */
#include "ui/support/print_dialogs.h"

#include <QProcess>

namespace quillary::test {

QString PdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

}  // namespace quillary::test
