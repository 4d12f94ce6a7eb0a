// Quillary: the desktop payroll program.
#include <QApplication>

#include "app/startup.h"
#include "settings/settings_store.h"
#include "ui/data_file_dialogs.h"
#include "ui/toolbar_icon.h"
#include "ui/message_box_prompt.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quillary::app::SetApplicationNames();
    QApplication::setApplicationVersion(QStringLiteral(QUILLARY_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quillary"));
    QApplication::setWindowIcon(quillary::ui::ProgramIcon());
    // Leaving goes through the Quit command, never through the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);

    quillary::ui::MessageBoxPrompt prompt;
    quillary::ui::QtFileDialogs files;
    quillary::app::Program program(prompt, files, quillary::SettingsStore(quillary::DefaultSettingsPath()));
    if (const auto ended = program.Start()) return *ended;
    return QApplication::exec();
}
