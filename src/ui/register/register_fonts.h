#pragma once
// The register window's typeface, in the point sizes its parts use.
#include <QFont>

namespace quillary::ui {

inline QFont ArialFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace quillary::ui
