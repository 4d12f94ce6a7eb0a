#pragma once
// A dialog that asks something shows the normal pointer even while the command that
// opened it has the busy pointer up (QApplication::setOverrideCursor): while the dialog is
// shown, an arrow is pushed over the busy pointer; when it hides, the busy one is back.
//
//     KeepNormalPointer(this);   // in the dialog's constructor
class QWidget;

namespace quillary::ui {

void KeepNormalPointer(QWidget* dialog);

}  // namespace quillary::ui
