#pragma once
// The toolbar images and the program icon. Each comes from the desktop's icon theme when
// the theme has a fitting one, else from the program's own drawing (resources/*.svg).
//
//     openAction->setIcon(ToolbarIcon("open"));
//     app.setWindowIcon(ProgramIcon());
//
// Names (case and blanks do not matter, so the toolbar keys work as
// they are): "open", "save" (also "save as", "saveas"), "new", "cut", "copy", "paste",
// "undo", "print", "calculate" (also "pay now"), "delete", "setup" (also "set up"),
// "help", "exit" (also "quit"). An unknown name gives a null QIcon.
#include <QIcon>
#include <QString>

namespace quillary::ui {

QIcon ToolbarIcon(const QString& name);
// Theme "quillary" (the installed icon) with the bundled drawing as fallback.
QIcon ProgramIcon();
// Resource path of the bundled drawing for a name (":/quillary/icons/open.svg"), empty
// when the name is unknown; for tests and for the installed icon's source.
QString BundledIconPath(const QString& name);
// Makes the program's compiled-in resources (icons, splash picture) available. The
// helpers above call it; call it yourself before loading ":/quillary/..." directly.
void InitUiResources();

}  // namespace quillary::ui
