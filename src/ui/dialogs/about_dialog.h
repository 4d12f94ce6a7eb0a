#pragma once
// AboutDialog: the program's name, slogan, version and maker. Shown without holding the
// window that opened it; "&OK" or Esc closes it.
#include <QDialog>

namespace quillary::ui {

inline constexpr const char* kAboutSlogan = "Household payroll, plainly done.";
inline constexpr const char* kAboutMaker = "Made by the Quillary developers for the families who employ at home.";

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // Shown through the program's HelpDesk, which keeps one box at a time.
    explicit AboutDialog(QWidget* parent = nullptr);

signals:
    // Emitted when the box closes, so that the register and set-up windows redraw.
    void closed();

protected:
    void done(int r) override;
};

}  // namespace quillary::ui
