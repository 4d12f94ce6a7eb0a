#pragma once
// The out-of-date warning: the tax tables are for 1998 and today's year is another.
// A fixed, cyan window of 6375 by 5640 twips, centred, captioned "Quillary 98": the
// heading, "It Is <year>!", the warning, "v. <version>" and "&OK" (the default button).
// OK, Enter and Escape close it.
//
//     if (OutOfDateWarning::IsOutOfDate(CivilFromSerial(Today()).year)) {
//         OutOfDateWarning warning(year);
//         warning.exec();
//     }
#include <QDialog>

class QLabel;
class QPushButton;

namespace quillary::ui {

class OutOfDateWarning : public QDialog {
    Q_OBJECT
public:
    explicit OutOfDateWarning(int currentYear, QWidget* parent = nullptr);
    static bool IsOutOfDate(int currentYear) { return currentYear != 1998; }

    QLabel* yearLabel = nullptr;      // "It Is 2001!"
    QLabel* warningLabel = nullptr;      // the warning
    QLabel* versionLabel = nullptr;  // "v. 1.5.18"
    QPushButton* okButton = nullptr;
};

}  // namespace quillary::ui
