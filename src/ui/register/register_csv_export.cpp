/*
 * Exports the payments to a file in one of several formats. Each menu action built from
 * kExportCommands calls ExportPayments, which settles the path with the user, then builds and
 * writes the export in a step that can be retried.
 */
#include "ui/register/register_csv_export.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "core/error.h"
#include "core/error_report.h"
#include "core/product.h"
#include "core/prompt.h"
#include "payroll/payroll.h"
#include "ui/session/data_file_dialogs.h"
#include "ui/session/session.h"

namespace quillary::ui {

namespace {

QString SuggestedPath(const Payroll& payroll, const QString& extension) {
    // Only the last suffix is replaced: Home.2024.qdf suggests Home.2024.csv in the same folder.
    // Without a data file the suggestion is Register.csv in the home folder.
    if (payroll.DataFilePath().empty()) return QDir::home().filePath(QStringLiteral("Register.") + extension);
    const QFileInfo data(QString::fromStdString(payroll.DataFilePath().string()));
    return data.absoluteDir().filePath(data.completeBaseName() + QStringLiteral(".") + extension);
}

// What the system said, after the path.
QString ReasonOf(const QuillaryError& e) {
    // Keeps what follows the last ": ", so "Cannot open /a/b: Permission denied" gives "Permission
    // denied". Text without a separator is kept whole.
    const std::string what = e.what();
    const auto colon = what.rfind(": ");
    return QString::fromStdString(colon == std::string::npos ? what : what.substr(colon + 2));
}

}  // namespace

bool ExportPayments(const ExportCommandDescription& command, const Payroll& payroll, FileDialogs& dialogs,
                    Prompt& prompt, QWidget* parent) {
    const QString extension = QString::fromLatin1(command.extension);
    QString path;
    // Declining to replace a file leads back to the save dialog; cancelling that dialog is the way
    // out.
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
    // The file is written whole or not at all, so Retry (after the user made room, say)
    // writes it afresh; Cancel leaves any earlier file as it was.
    RetryingStep write;
    write.file = path.toStdString();
    write.run = [&] {
        // Built inside the step, so each retry exports the payroll as it stands at that moment.
        const PaymentExport payments = BuildPaymentExport(payroll.Setup(), payroll.Register(), payroll.Options());
        WriteExportFile(path.toStdString(), payments, command.format);
    };
    write.ask = [&](const QuillaryError& e) {
        const QString text =
            QStringLiteral("Quillary could not write the file %1: %2").arg(QDir::toNativeSeparators(path), ReasonOf(e));
        return prompt.Show({text.toStdString(), kProductName, Buttons::RetryCancel, Icon::Exclamation, true});
    };
    return RunRetrying(prompt, write).Done();
}

QList<QAction*> CreateExportActions(Session& session, QWidget* parent) {
    QList<QAction*> actions;
    for (const ExportCommandDescription& command : kExportCommands) {
        auto* action = new QAction(QString::fromLatin1(command.menuText), parent);
        action->setObjectName(QString::fromLatin1(command.objectName));
        action->setToolTip(QString::fromLatin1(command.title));
        // The captured command is an element of kExportCommands, which lives as long as the
        // program. The session is captured by reference too and must outlive these actions. The
        // result is dropped because ExportPayments deals with failures itself.
        QObject::connect(action, &QAction::triggered, parent, [&session, parent, &command] {
            ExportPayments(command, session.payroll(), session.files(), session.prompt(), parent);
        });
        actions.push_back(action);
    }
    return actions;
}

}  // namespace quillary::ui
