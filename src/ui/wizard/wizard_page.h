#pragma once
// WizardPage: one step of the set-up wizard, built from its row of the steps' table: the
// heading, the paragraphs, the controls of the set-up fields, and the red messages the
// step draws over itself.
#include <QString>
#include <QWidget>
#include <map>

class QButtonGroup;
class QFormLayout;
class QLabel;
class QVBoxLayout;

namespace quillary::ui {

class NumbersOnlyKeyFilter;
class TextBoxFocusWatcher;

namespace wizard {
struct StepDescription;
}

class WizardPage : public QWidget {
    Q_OBJECT
public:
    // The page of step (1 to 19). window: the wizard, whose screen and colours the page
    // takes; the boxes report to the focus watcher and the numeric ones to the filter.
    WizardPage(int step, const wizard::StepDescription& description, QWidget* window,
               TextBoxFocusWatcher* focusWatcher, NumbersOnlyKeyFilter* numbersOnly);

    int Step() const { return step_; }
    // The page's named controls ("txtinfo5", "chkEIC", "cmbState", "cmdSampleFile", ...).
    const std::map<QString, QWidget*>& Controls() const { return controls_; }
    // The first step's welcome text and sample-file box; null on the other pages.
    QLabel* Welcome() const { return welcome_; }
    QWidget* SampleBox() const { return sampleBox_; }

    // A message drawn at a place given in twips, moved below the page's controls where
    // they reach further down; one at a time.
    void Draw(const QString& text, int xTwips, int yTwips, bool bold);
    void ClearDrawing();
    // What is drawn, empty when nothing.
    QString DrawnText() const;

signals:
    void sampleFileRequested();
    void particularEdited();
    void stateChosen();

private:
    void AddField(const char* name);
    void AddStateList(const char* label, const char* name);
    void AddSampleBox(const char* text, const char* name);
    // A labelled box; consecutive boxes share one form.
    void AddRow(const QString& labelText, QWidget* box);
    QLabel* Paragraph(const char* text, bool bold);

    int step_;
    QWidget* window_;
    TextBoxFocusWatcher* focusWatcher_;
    NumbersOnlyKeyFilter* numbersOnly_;
    QVBoxLayout* layout_ = nullptr;
    QFormLayout* form_ = nullptr;
    QButtonGroup* options_ = nullptr;
    std::map<QString, QWidget*> controls_;
    QLabel* welcome_ = nullptr;
    QWidget* sampleBox_ = nullptr;
    QLabel* drawing_ = nullptr;
};

}  // namespace quillary::ui
