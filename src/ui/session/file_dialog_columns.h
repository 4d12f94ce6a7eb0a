#pragma once
// The file dialogs' detail view shows its columns whole: size, type and date at the
// width their texts need, the name taking the rest, in a dialog wide enough for all.
class QFileDialog;

namespace quillary::ui {

void FitFileDialogColumns(QFileDialog& dialog);

}  // namespace quillary::ui
