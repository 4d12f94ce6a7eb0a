#pragma once
// Texts that more than one window shows, each written once. A text only one window shows
// stays beside that window; one the engine shows too lives in the engine's header.

namespace quillary::ui {

// After another data file was opened (from the register window or the set-up window): the
// state settings are the new file's now.
inline constexpr const char* kRestoreStateSettings =
    "Before making additional calculations, please restore your state settings (Quillary Set Up Window).";
// The set-up lacks what a calculation needs: the start-up's message box and the set-up
// window's status line.
inline constexpr const char* kSetupIncompleteMessage =
    "Important information, such as your Nanny's Name, Pay Rate, or State designation have not been entered "
    "yet.  Please enter this information before you calculate withholding.";

// Asked before a file the user named is written over (%1: the file's path).
inline constexpr const char* kReplaceFileQuestion = "%1 already exists.  Do you want to replace it?";
// The file dialogs' filter for the PDF exports.
inline constexpr const char* kPdfFileFilter = "PDF files (*.pdf)";

// The Help menu's items, the same in every window that has them.
inline constexpr const char* kGuideMenuText = "&The Quillary Employer's Guide";
inline constexpr const char* kContentsMenuText = "&Contents";
inline constexpr const char* kSearchContentsMenuText = "&Search Contents";
inline constexpr const char* kAboutMenuText = "&About Quillary";
inline constexpr const char* kLicenseMenuText = "Corvane &License";
// The About button's and picture's name.
inline constexpr const char* kAboutButtonName = "About Quillary";

}  // namespace quillary::ui
