#pragma once
// A window that holds a scrolling panel grows, as far as the screen allows, until the
// panel's whole content shows without scrolling: a frame at the bottom of a panel must
// not sit below the fold where the user never looks. On a screen too small the panel
// still scrolls.
class QScrollArea;

namespace quillary::ui {

// Watches the scroll area's content; whenever it is shown or laid out anew, the scroll
// area's window grows to fit it.
void GrowWindowToShowContent(QScrollArea* scroll);

}  // namespace quillary::ui
