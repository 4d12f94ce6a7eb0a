/*
 * Adjusts a file dialog before it is shown, first its columns and then its width; the height stays
 * as it was.
 */
#include "ui/session/file_dialog_columns.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

#include "ui/widgets/screen_units.h"

namespace quillary::ui {

void FitFileDialogColumns(QFileDialog& dialog) {
    // The view is found by its Qt object name; without it only the width changes.
    if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
    // Wide enough for a name beside the three other columns, within the screen.
    int width = std::max(dialog.width(), Twips(11520, &dialog));  // 8 inches
    if (const QScreen* screen = dialog.screen()) width = std::min(width, screen->availableGeometry().width());
    dialog.resize(width, dialog.height());
}

}  // namespace quillary::ui
