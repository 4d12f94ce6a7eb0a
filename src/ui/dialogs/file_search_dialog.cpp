/*
 * Lets the user settle what to do when the data file cannot be used, and keeps the answer for the
 * caller to read after exec(). The constructor words the dialog for a missing file;
 * ShowAsDamaged() rewords it and swaps the buttons for an unreadable one. Find, New and Backup
 * each run their handler, if one is set, and go on to Finish() only when it succeeds, so a failure
 * leaves the user free to choose again. Handlers therefore have to be set before the dialog runs.
 */
#include "ui/dialogs/file_search_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/product.h"
#include "ui/widgets/busy_cursor.h"
#include "ui/session/data_file_dialogs.h"
#include "ui/widgets/normal_pointer.h"
#include "ui/widgets/screen_units.h"

namespace quillary::ui {

namespace {

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setAccessibleName(name);
    // In a dialog push buttons are auto-default unless told otherwise; switched off, none of them
    // becomes the default button that Enter presses.
    button->setAutoDefault(false);
    button->setMinimumWidth(Twips(1215, parent));
    return button;
}

// A handler that fails leaves the dialog open; one that throws is a failure too (it
// must not end the program from inside a button's click).
bool RunHandler(const FileSearchDialog::Handler& handler, const QString& path) {
    // This test has to come first: calling an empty std::function throws, which the catch below
    // would turn into a failure.
    if (!handler) return true;
    try {
        return handler(path);
    } catch (...) {
        return false;
    }
}

}  // namespace

FileSearchDialog::FileSearchDialog(const QString& dataFilePath, FileDialogs& dialogs, Prompt& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      dataFilePath_(dataFilePath),
      dialogs_(dialogs),
      prompt_(prompt) {
    setWindowTitle(QStringLiteral(QUILLARY_PRODUCT_NAME));
    setAccessibleName(windowTitle());
    KeepNormalPointer(this);

    lblMessage = new QLabel(this);
    // Rich text is needed for the break marks SetMessage() puts in, and is why it escapes the
    // message.
    lblMessage->setTextFormat(Qt::RichText);
    lblMessage->setWordWrap(true);
    SetMessage(MessageFor(dataFilePath));
    QFont bold = font();
    bold.setBold(true);
    lblMessage->setFont(bold);

    cmdFind = Button(QStringLiteral("&Find"), QStringLiteral("Find"), this);
    cmdNew = Button(QStringLiteral("&New"), QStringLiteral("New"), this);
    cmdQuit = Button(QStringLiteral("E&xit"), QStringLiteral("Exit"), this);
    cmdBackup = Button(QStringLiteral("&Backup"), QStringLiteral("Backup"), this);
    // Hidden until ShowAsDamaged() is told there is a backup; the layout gives a hidden button no
    // room.
    cmdBackup->hide();
    connect(cmdBackup, &QPushButton::clicked, this, &FileSearchDialog::Backup);
    connect(cmdFind, &QPushButton::clicked, this, &FileSearchDialog::Find);
    connect(cmdNew, &QPushButton::clicked, this, &FileSearchDialog::New);
    connect(cmdQuit, &QPushButton::clicked, this, [this] { Finish(Outcome::Exit, {}); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdBackup);
    buttons->addWidget(cmdFind);
    buttons->addSpacing(Twips(240, this));
    buttons->addWidget(cmdNew);
    buttons->addSpacing(Twips(240, this));
    buttons->addWidget(cmdQuit);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    const int margin = Twips(180, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(lblMessage, 1);
    layout->addLayout(buttons);

    // Measured only now, because FitSize() asks the layout for its height and the bold font
    // changes where the lines wrap.
    FitSize();
    cmdFind->setFocus();
    CenterWindowOnScreen(this);
}

void FileSearchDialog::SetMessage(const QString& message) {
    // Long paths break after their separators rather than run out of the window.
    QString shown = message.toHtmlEscaped();
    // A zero-width space after each slash gives the label a place to wrap. It goes in after the
    // escaping, which would otherwise turn the mark itself into visible text. The accessible name
    // below gets the plain message, without marks.
    shown.replace(QLatin1Char('/'), QStringLiteral("/&#8203;"));
    lblMessage->setText(shown);
    lblMessage->setAccessibleName(message);
}

void FileSearchDialog::FitSize() {
    // Fixed, but never shorter than its text: a long path or a long reason adds lines.
    const QSize twips = TwipsSize(6210, 1905, this);
    // The width comes first because the height of wrapped text depends on it. If 1905 twips come
    // to 127 pixels and the text needs 150, the dialog is 150 high; if it needs 100, it stays at
    // 127.
    setFixedWidth(twips.width());
    const int needed = layout()->totalHeightForWidth(twips.width());
    setFixedHeight(std::max(twips.height(), needed));
}

QString FileSearchDialog::DamagedMessageFor(const QString& dataFilePath, const QString& problem, bool withBackup,
                                            const QString& backupOffer) {
    const QString backup = backupOffer.isEmpty() ? QStringLiteral("the copy saved when Quillary last ended")
                                                 : backupOffer;
    const QString choices = withBackup ? QStringLiteral("Click 'Backup' to restore %1; 'Find' to open another file, "
                                                        "or 'Exit' to end this session.")
                                             .arg(backup)
                                       : QStringLiteral("Click 'Find' to open another file, or 'Exit' to end this "
                                                        "session.");
    // The three values go in with one arg() call, so a path that itself contains "%2" is not taken
    // for a placeholder, as it would be with chained calls.
    return QStringLiteral("Your Quillary data file, '%1' %2  %3").arg(dataFilePath, problem, choices);
}

void FileSearchDialog::ShowAsDamaged(const QString& problem, bool withBackup, const QString& backupOffer) {
    SetMessage(DamagedMessageFor(dataFilePath_, problem, withBackup, backupOffer));
    // Nothing here suggests starting afresh: the file is there and may be mended.
    cmdNew->hide();
    cmdBackup->setVisible(withBackup);
    // Measured again after the text and the buttons have changed, then centred again, since the
    // height may differ from the one the constructor set.
    FitSize();
    CenterWindowOnScreen(this);
}

void FileSearchDialog::Backup() {
    // Without a handler the choice stands as made. The path reported is the one the dialog was
    // opened for, as the user picks no other.
    if (backupHandler_ && !backupHandler_()) return;
    Finish(Outcome::Backup, dataFilePath_);
}

QString FileSearchDialog::MessageFor(const QString& dataFilePath) {
    return QStringLiteral("Your Quillary data file, '%1' has been moved or deleted.  Click 'Find' to locate your "
                          "file, or 'New' to create a new one.  To end this session, click 'Exit'.")
        .arg(dataFilePath);
}

void FileSearchDialog::Find() {
    const QString path = ChooseDataFileToOpen(this, dialogs_, prompt_, false, dataFilePath_);
    if (path.isEmpty()) return;
    if (!RunHandler(openHandler_, path)) return;
    Finish(Outcome::Found, path);
}

void FileSearchDialog::New() {
    const QString path = ChooseNewDataFile(this, dialogs_, prompt_, dataFilePath_);
    if (path.isEmpty()) return;
    // Set up after the file dialog has closed, so it covers the handler alone, and released before
    // Finish() rather than at the end of the scope.
    BusyCursor busy;
    const bool made = RunHandler(newHandler_, path);
    busy.Release();
    if (made) Finish(Outcome::Created, path);
}

// Both results are stored before the dialog closes. Escape and the close box go to reject()
// without passing here; they still read as Exit with an empty path, because those are the members'
// starting values.
void FileSearchDialog::Finish(Outcome outcome, const QString& path) {
    outcome_ = outcome;
    chosenPath_ = path;
    if (outcome == Outcome::Exit) {
        reject();
    } else {
        accept();
    }
}

}  // namespace quillary::ui
