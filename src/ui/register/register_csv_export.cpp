#include "ui/register/register_csv_export.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "core/error.h"
#include "core/product.h"
#include "core/prompt.h"
#include "payroll/payroll.h"
#include "ui/session/data_file_dialogs.h"
#include "ui/session/session.h"

namespace quillary::ui {

namespace {

QString SuggestedPath(const Payroll& payroll, const QString& extension) {
    if (payroll.DataFilePath().empty()) return QDir::home().filePath(QStringLiteral("Register.") + extension);
    const QFileInfo data(QString::fromStdString(payroll.DataFilePath().string()));
    return data.absoluteDir().filePath(data.completeBaseName() + QStringLiteral(".") + extension);
}

}  // namespace

bool WritePaymentsFile(ExportFormat format, const Payroll& payroll, const QString& path, QString* error) {
    try {
        const PaymentExport payments = BuildPaymentExport(payroll.Setup(), payroll.Register(), payroll.Options());
        WriteExportFile(path.toStdString(), payments, format);
        return true;
    } catch (const QuillaryError& e) {
        // The reason is what the system said, after the path.
        const std::string what = e.what();
        const auto colon = what.rfind(": ");
        if (error) *error = QString::fromStdString(colon == std::string::npos ? what : what.substr(colon + 2));
        return false;
    }
}

bool ExportPayments(const ExportCommandDescription& command, const Payroll& payroll, FileDialogs& dialogs,
                    Prompt& prompt, QWidget* parent) {
    const QString extension = QString::fromLatin1(command.extension);
    QString path;
    for (;;) {
        const QString chosen = dialogs.SaveFile(parent, QString::fromLatin1(command.title),
                                                SuggestedPath(payroll, extension), QString::fromLatin1(command.filter));
        if (chosen.isEmpty()) return false;
        if (!QFileInfo(chosen).suffix().isEmpty()) {
            path = chosen;  // the dialog asked before replacing it
            break;
        }
        // The name the dialog asked about is not the one written: ask about that one.
        path = chosen + QStringLiteral(".") + extension;
        if (!QFileInfo::exists(path)) break;
        if (ConfirmReplaceFile(prompt, path)) break;
    }
    QString reason;
    if (WritePaymentsFile(command.format, payroll, path, &reason)) return true;
    const QString text = QStringLiteral("Quillary could not write the file %1: %2").arg(QDir::toNativeSeparators(path), reason);
    prompt.Show({text.toStdString(), kProductName, Buttons::Ok, Icon::Exclamation, true});
    return false;
}

QList<QAction*> CreateExportActions(Session& session, QWidget* parent) {
    QList<QAction*> actions;
    for (const ExportCommandDescription& command : kExportCommands) {
        auto* action = new QAction(QString::fromLatin1(command.menuText), parent);
        action->setObjectName(QString::fromLatin1(command.objectName));
        action->setToolTip(QString::fromLatin1(command.title));
        QObject::connect(action, &QAction::triggered, parent, [&session, parent, &command] {
            ExportPayments(command, session.payroll(), session.files(), session.prompt(), parent);
        });
        actions.push_back(action);
    }
    return actions;
}

}  // namespace quillary::ui
