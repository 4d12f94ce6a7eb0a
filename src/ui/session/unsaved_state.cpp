/*
 * Shows on a main window whether its last save was given up, through the caption and a status-bar
 * label made on first need and reused.
 */
#include "ui/session/unsaved_state.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "ui/session/session.h"

namespace quillary::ui {

void ShowSaveState(QMainWindow* window, const Session& session) {
    WriteCaption(window, session);
    const bool unsaved = session.HasUnsavedChanges();
    auto* label = window->findChild<QLabel*>(QStringLiteral("unsavedStateLabel"));
    if (!label && !unsaved) return;  // no status line until one is needed
    if (!label) {
        label = new QLabel(window->statusBar());
        // The lookup above goes by this name; without it each unsaved call would add another
        // label.
        label->setObjectName(QStringLiteral("unsavedStateLabel"));
        label->setTextFormat(Qt::PlainText);  // it names the user's file
        label->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
        window->statusBar()->addWidget(label, 1);
    }
    const QString text =
        QStringLiteral("Not saved: your latest changes are not in '%1'.  Quillary saves them with your next "
                       "change and when you quit; Save As saves them elsewhere.")
            .arg(session.DataFilePath());
    label->setText(text);
    label->setAccessibleName(text);
    // Hides the whole status bar, not just the label, once a save succeeds.
    window->statusBar()->setVisible(unsaved);
}

}  // namespace quillary::ui
