// Quillary: the desktop payroll program.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "core/product.h"
#include "settings/settings_store.h"
#include "ui/session/data_file_dialogs.h"
#include "ui/widgets/toolbar_icon.h"
#include "ui/session/message_box_prompt.h"

namespace {

// Writes the command line's answer; its exit status.
int Answer(const quillary::app::CommandLineAnswer& answer) {
    std::fputs(answer.out.toLocal8Bit().constData(), stdout);
    std::fputs(answer.err.toLocal8Bit().constData(), stderr);
    return answer.exitCode;
}

bool AsksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "--help", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0) return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (AsksForHelpOrVersion(argc, argv)) {
        // Answered without a display, under the program's own name whatever path started it.
        std::vector<char*> arguments(argv, argv + argc);
        char name[] = "quillary";
        arguments[0] = name;
        int count = argc;
        const QCoreApplication reader(count, arguments.data());
        if (const auto answer = quillary::app::ReadCommandLine(QCoreApplication::arguments())) return Answer(*answer);
    }
    QApplication app(argc, argv);
    // Qt's own options (-platform, -style, ...) are gone from the arguments by now.
    if (const auto answer = quillary::app::ReadCommandLine(QApplication::arguments())) return Answer(*answer);
    quillary::app::SetApplicationNames();
    QApplication::setApplicationVersion(QStringLiteral(QUILLARY_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.quillary.Quillary"));
    QApplication::setWindowIcon(quillary::ui::ProgramIcon());
    // Leaving goes through the Quit command, never through the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);

    quillary::ui::MessageBoxPrompt prompt;
    quillary::ui::QtFileDialogs files;
    quillary::app::Program program(prompt, files, quillary::SettingsStore(quillary::DefaultSettingsPath()));
    if (const auto ended = program.Start()) return *ended;
    return QApplication::exec();
}
