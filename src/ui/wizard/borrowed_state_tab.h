#pragma once
// The set-up window's state options tab lent to the wizard as a modal dialog: the tab
// of the chosen state with the window's Back and Next buttons, everything else of the
// window out of reach while it is lent.

namespace quillary::ui {

class SetupWindow;

enum class BorrowedTabExit { Next, Back, NotShown };

// Shows the state options of the state at the list position in the set-up window, as
// a dialog, until the user leaves it by Next (or the close box) or Back. The options
// shown are saved and the window is given back as it was. NotShown when the window
// refused to show the tab.
BorrowedTabExit ShowBorrowedStateTab(SetupWindow& window, int statePosition);

}  // namespace quillary::ui
