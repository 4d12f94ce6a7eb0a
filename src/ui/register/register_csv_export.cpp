#include "ui/register/register_csv_export.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "core/product.h"
#include "core/prompt.h"
#include "payroll/payroll.h"
#include "payroll/register_csv.h"
#include "print/whole_file.h"
#include "ui/session/data_file_dialogs.h"
#include "ui/session/session.h"

namespace quillary::ui {

namespace {

QString SuggestedCsvPath(const Payroll& payroll) {
    if (payroll.DataFilePath().empty()) return QDir::home().filePath(QStringLiteral("Register.csv"));
    const QFileInfo data(QString::fromStdString(payroll.DataFilePath().string()));
    return data.absoluteDir().filePath(data.completeBaseName() + QStringLiteral(".csv"));
}

}  // namespace

bool WriteRegisterCsvFile(const Payroll& payroll, const QString& path, QString* error) {
    const std::string csv = RegisterCsv(payroll.Grids());
    return print::SaveWholeFile(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())), error);
}

bool ExportRegisterCsv(const Payroll& payroll, FileDialogs& dialogs, Prompt& prompt, QWidget* parent) {
    QString path;
    for (;;) {
        const QString chosen =
            dialogs.SaveFile(parent, QString::fromLatin1(kExportCsvTitle), SuggestedCsvPath(payroll),
                             QString::fromLatin1(kCsvFilter));
        if (chosen.isEmpty()) return false;
        if (!QFileInfo(chosen).suffix().isEmpty()) {
            path = chosen;  // the dialog asked before replacing it
            break;
        }
        // The name the dialog asked about is not the one written: ask about that one.
        path = chosen + QStringLiteral(".csv");
        if (!QFileInfo::exists(path)) break;
        if (ConfirmReplaceFile(prompt, path)) break;
    }
    QString reason;
    if (WriteRegisterCsvFile(payroll, path, &reason)) return true;
    const QString text = QStringLiteral("Quillary could not write the file %1: %2").arg(QDir::toNativeSeparators(path), reason);
    prompt.Show({text.toStdString(), kProductName, Buttons::Ok, Icon::Exclamation, true});
    return false;
}

QAction* CreateExportCsvAction(Session& session, QWidget* parent) {
    auto* action = new QAction(QString::fromLatin1(kExportCsvText), parent);
    action->setObjectName(QStringLiteral("mnuExportCsv"));
    action->setToolTip(QStringLiteral("Export the registers as comma-separated values"));
    QObject::connect(action, &QAction::triggered, parent,
                     [&session, parent] {
                         ExportRegisterCsv(session.payroll(), session.files(), session.prompt(), parent);
                     });
    return action;
}

}  // namespace quillary::ui
