// The "moved or deleted" dialog and the choosing of data files: which dialog each button
// opens (title, filter, folder), what a cancel, a wrong file or a failed load does, and
// Qt's own file dialogs as the program shows them.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs_support/scripted.h"
#include "ui/session/data_file_dialogs.h"
#include "ui/session/delivered_files.h"
#include "ui/dialogs/file_search_dialog.h"
#include "ui/widgets/screen_units.h"

using namespace quillary;
using namespace quillary::ui;
using quillary::dialogs_test::OnNextModal;
using quillary::dialogs_test::ScriptedFileDialogs;
using quillary::dialogs_test::ScriptedPrompt;

namespace {

// Checks the dialog that looks for a missing data file, and the functions that choose a file to
// open, create or save. Most tests queue answers for the file dialogs and the prompts, click a
// button, and then read back which dialogs were shown, what was asked and how the search ended.
// Two tests use Qt's real file dialogs instead, and reach into them through a callback set up
// before the blocking call. The last test looks up the folder of the delivered files in three
// folder layouts. The scripts are reset before each test, but the temporary folder is shared by
// the whole run.
const QString kFilter = QStringLiteral("Quillary Data Files (*.qdf)");

// Creates an empty file, or empties one that exists; the QFile closes it on leaving the function.
// A failed QVERIFY marks the running test as failed but returns only from this helper.
void Touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

}  // namespace

// QTest calls init() before each of the other slots and runs those in the order they are declared
// here.
class FileSearchTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void namesTheMissingFile();
    void findCancelledKeepsTheDialogOpen();
    void findRefusesAFileThatIsNotAQuillaryFile();
    void findWithAFailedLoadKeepsTheDialogOpen();
    void newCreatesTheNamedPairWithItsExtension();
    void newAsksBeforeReplacingAFileItsExtensionWouldHit();
    void exitEndsWithoutAChoice();
    void openTitleInSampleMode();
    void qtOpenDialogTakesOnlyExistingDataFiles();
    void qtSaveDialogAsksBeforeReplacing();
    void deliveredFilesAreFoundInTheBuildAndTheInstalledLayout();

private:
    // Made once with the test object and removed with it, so a file made by one test is still
    // there for the later ones. Give each test its own file names.
    QTemporaryDir dir_;
    // A path inside dir_ at which no test creates a file.
    QString missing_;
    // The search dialogs work on this object and on prompt_ themselves, not on copies: tests
    // refill the answers while a dialog is open and read the records afterwards.
    ScriptedFileDialogs dialogs_;
    ScriptedPrompt prompt_;
};

void FileSearchTest::init() {
    // Fresh objects drop unused answers and old records, so the counts the tests compare start
    // from zero.
    dialogs_ = ScriptedFileDialogs();
    prompt_ = ScriptedPrompt();
    missing_ = dir_.filePath(QStringLiteral("Chris Nanny.qdf"));
}

void FileSearchTest::namesTheMissingFile() {
    FileSearchDialog search(missing_, dialogs_, prompt_);
    QCOMPARE(search.windowTitle(), QStringLiteral("Quillary 98"));
    // The full message, path included, is read from the accessible name and not from the label's
    // text.
    QCOMPARE(search.lblMessage->accessibleName(),
             QStringLiteral("Your Quillary data file, '%1' has been moved or deleted.  Click 'Find' to locate your "
                            "file, or 'New' to create a new one.  To end this session, click 'Exit'.")
                 .arg(missing_));
    QVERIFY(search.lblMessage->font().bold());
    QCOMPARE(search.cmdFind->text(), QStringLiteral("&Find"));
    QCOMPARE(search.cmdNew->text(), QStringLiteral("&New"));
    QCOMPARE(search.cmdQuit->text(), QStringLiteral("E&xit"));
    for (QPushButton* b : {search.cmdFind, search.cmdNew, search.cmdQuit}) QVERIFY(!b->accessibleName().isEmpty());
    // The width must match exactly while the height has only a lower bound. Equal minimum and
    // maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(search.width(), Twips(6210, &search));
    QVERIFY(search.height() >= Twips(1905, &search));
    QCOMPARE(search.minimumSize(), search.maximumSize());
}

void FileSearchTest::findCancelledKeepsTheDialogOpen() {
    FileSearchDialog search(missing_, dialogs_, prompt_);
    search.show();
    QTest::mouseClick(search.cmdFind, Qt::LeftButton);  // the open dialog answers with a cancel
    QVERIFY(search.isVisible());
    QCOMPARE(dialogs_.shown.size(), size_t(1));
    const auto& shown = dialogs_.shown.front();
    QVERIFY(!shown.save);
    QCOMPARE(shown.title, QStringLiteral("Open. . . ."));
    // Only the start is compared, so further filters may follow the one for data files.
    QVERIFY(shown.filter.startsWith(kFilter));
    // Comparing QDir objects and not strings keeps a different spelling of the same folder from
    // failing the test.
    QCOMPARE(QDir(shown.folder), QDir(dir_.path()));  // starts where the file was
    // A cancel is no mistake, so it must not bring up a message.
    QVERIFY(prompt_.asked.empty());
}

void FileSearchTest::findRefusesAFileThatIsNotAQuillaryFile() {
    // Retry shows the dialog again; Cancel there gives up and the search stays open.
    const QString good = dir_.filePath(QStringLiteral("moved.QDF"));
    // The answers serve two dialogs in turn. The first click gets notes.txt, is refused, and after
    // Retry gets moved.QDF, whose capital extension must be accepted. The second dialog gets x.qrf
    // and gives up on Cancel. None of these files is created, so the choice is judged by its name.
    dialogs_.answers = {dir_.filePath(QStringLiteral("notes.txt")), good, dir_.filePath(QStringLiteral("x.qrf"))};
    prompt_.answers = {Answer::Retry, Answer::Cancel};
    QString loaded;
    {
        FileSearchDialog search(missing_, dialogs_, prompt_);
        // The handler does the loading; its true lets the dialog close with the outcome Found.
        search.SetOpenHandler([&](const QString& p) {
            loaded = p;
            return true;
        });
        search.show();
        QTest::mouseClick(search.cmdFind, Qt::LeftButton);
        QCOMPARE(prompt_.asked.size(), size_t(1));
        QCOMPARE(prompt_.asked[0].text,
                 std::string("The File you have selected is not a Quillary file!  Please try again."));
        QCOMPARE(prompt_.asked[0].buttons, Buttons::RetryCancel);
        QCOMPARE(prompt_.asked[0].title, std::string("Quillary 98"));
        QCOMPARE(loaded, good);
        QVERIFY(!search.isVisible());
        QCOMPARE(search.outcome(), FileSearchDialog::Outcome::Found);
        QCOMPARE(search.chosenPath(), good);
    }
    FileSearchDialog again(missing_, dialogs_, prompt_);
    again.show();
    QTest::mouseClick(again.cmdFind, Qt::LeftButton);  // x.qrf, then Cancel
    QVERIFY(again.isVisible());
    // Two dialogs for the first click and one for the second make three, so Cancel did not ask for
    // another file.
    QCOMPARE(dialogs_.shown.size(), size_t(3));
}

void FileSearchTest::findWithAFailedLoadKeepsTheDialogOpen() {
    const QString corrupt = dir_.filePath(QStringLiteral("corrupt.qdf"));
    // One answer for each of the two clicks on Find.
    dialogs_.answers = {corrupt, corrupt};
    FileSearchDialog search(missing_, dialogs_, prompt_);
    int calls = 0;
    // The counter reaches 1 on the only click that uses this handler, and 1 > 5 is false, so the
    // load counts as failed.
    search.SetOpenHandler([&](const QString&) { return ++calls > 5; });
    search.show();
    QTest::mouseClick(search.cmdFind, Qt::LeftButton);
    QVERIFY(search.isVisible());
    // An exception from the handler has to be treated like a false: it must not escape through
    // Qt's event handling, and the dialog stays usable, as the click on Exit then shows.
    search.SetOpenHandler([](const QString&) -> bool { throw std::runtime_error("the handler broke"); });
    QTest::mouseClick(search.cmdFind, Qt::LeftButton);
    QVERIFY(search.isVisible());
    QTest::mouseClick(search.cmdQuit, Qt::LeftButton);
    QCOMPARE(search.outcome(), FileSearchDialog::Outcome::Exit);
}

void FileSearchTest::newCreatesTheNamedPairWithItsExtension() {
    // The chosen name has no extension. The handler and chosenPath() must both get the completed
    // "fresh.qdf", not the name as typed.
    dialogs_.answers = {dir_.filePath(QStringLiteral("fresh"))};
    FileSearchDialog search(missing_, dialogs_, prompt_);
    QString made;
    search.SetNewHandler([&](const QString& p) {
        made = p;
        return true;
    });
    search.show();
    QTest::mouseClick(search.cmdNew, Qt::LeftButton);
    QCOMPARE(dialogs_.shown.size(), size_t(1));
    QVERIFY(dialogs_.shown[0].save);
    QCOMPARE(dialogs_.shown[0].title, QStringLiteral("New File . . ."));
    QVERIFY(dialogs_.shown[0].filter.startsWith(kFilter));
    QCOMPARE(made, dir_.filePath(QStringLiteral("fresh.qdf")));
    QCOMPARE(search.outcome(), FileSearchDialog::Outcome::Created);
    QCOMPARE(search.chosenPath(), made);
    QVERIFY(!search.isVisible());
}

void FileSearchTest::newAsksBeforeReplacingAFileItsExtensionWouldHit() {
    // The dialog asked about "payroll.dat"; the pair would be "payroll.dat.qdf", which exists.
    Touch(dir_.filePath(QStringLiteral("payroll.dat.qdf")));
    // The extension is added after ".dat" and does not replace it. The empty second answer is the
    // cancel of the dialog that comes back after No.
    dialogs_.answers = {dir_.filePath(QStringLiteral("payroll.dat")), QString()};
    prompt_.answers = {Answer::No};
    FileSearchDialog search(missing_, dialogs_, prompt_);
    bool created = false;
    // The assignment also yields true, so the handler reports success whenever it is called.
    search.SetNewHandler([&](const QString&) { return created = true; });
    search.show();
    QTest::mouseClick(search.cmdNew, Qt::LeftButton);
    QCOMPARE(prompt_.asked.size(), size_t(1));
    QVERIFY(QString::fromStdString(prompt_.asked[0].text).contains(QStringLiteral("payroll.dat.qdf")));
    QCOMPARE(prompt_.asked[0].buttons, Buttons::YesNo);
    QCOMPARE(dialogs_.shown.size(), size_t(2));  // No: the dialog again, then cancelled
    QVERIFY(!created);
    QVERIFY(search.isVisible());

    // The same dialog is still open and is given new answers. This time Yes accepts the
    // replacement, and the handler runs without a second file dialog being needed.
    dialogs_.answers = {dir_.filePath(QStringLiteral("payroll.dat"))};
    prompt_.answers = {Answer::Yes};
    QTest::mouseClick(search.cmdNew, Qt::LeftButton);
    QVERIFY(created);
    QCOMPARE(search.chosenPath(), dir_.filePath(QStringLiteral("payroll.dat.qdf")));
}

void FileSearchTest::exitEndsWithoutAChoice() {
    FileSearchDialog search(missing_, dialogs_, prompt_);
    bool handled = false;
    search.SetOpenHandler([&](const QString&) { return handled = true; });
    search.SetNewHandler([&](const QString&) { return handled = true; });
    // exec() does not return until the dialog closes, so the click has to be arranged beforehand
    // and happens inside its event loop.
    OnNextModal([&](QWidget*) { QTest::mouseClick(search.cmdQuit, Qt::LeftButton); });
    QCOMPARE(search.exec(), int(QDialog::Rejected));
    QCOMPARE(search.outcome(), FileSearchDialog::Outcome::Exit);
    QVERIFY(search.chosenPath().isEmpty());
    // Exit must neither call a handler nor open a file dialog, and it leaves the chosen path
    // empty.
    QVERIFY(!handled);
    QVERIFY(dialogs_.shown.empty());
}

void FileSearchTest::openTitleInSampleMode() {
    // No answers are queued, so both calls end in a cancel; what matters here is the title each
    // one asks for. The true argument selects sample mode.
    ChooseDataFileToOpen(nullptr, dialogs_, prompt_, true, QString());
    QCOMPARE(dialogs_.shown.at(0).title, QStringLiteral("Open File 'SampleFile.qdx'. . . ."));
    ChooseSaveAsFile(nullptr, dialogs_, prompt_, missing_);
    QVERIFY(dialogs_.shown.at(1).save);
    QVERIFY(dialogs_.shown.at(1).title.isEmpty());  // the dialog's own "Save As"
}

void FileSearchTest::qtOpenDialogTakesOnlyExistingDataFiles() {
    const QString existing = dir_.filePath(QStringLiteral("nanny.qdf"));
    // The file has to be on disk, because a dialog in ExistingFile mode does not accept a path
    // that does not exist.
    Touch(existing);
    QtFileDialogs dialogs;
    // Set up before the call below, which blocks until the dialog is closed. The callback checks
    // the dialog, picks the file and accepts it.
    OnNextModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Open. . . ."));
        QCOMPARE(d->nameFilters().value(0), kFilter);
        QCOMPARE(d->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(d->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(QDir(d->directory()), QDir(dir_.path()));
        d->selectFile(existing);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(d, "accept");
    });
    QCOMPARE(ChooseDataFileToOpen(nullptr, dialogs, prompt_, false, missing_), existing);

    // Rejecting the real dialog must come back as an empty path, the sign of a cancel for the
    // callers.
    OnNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    QVERIFY(ChooseDataFileToOpen(nullptr, dialogs, prompt_, false, missing_).isEmpty());
}

void FileSearchTest::qtSaveDialogAsksBeforeReplacing() {
    QtFileDialogs dialogs;
    OnNextModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("New File . . ."));
        QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
        // With this option off, Qt itself asks before an existing file is replaced.
        QVERIFY(!d->testOption(QFileDialog::DontConfirmOverwrite));
        // Qt adds the suffix only to a name that has none: "fresh" becomes "fresh.qdf", but
        // "payroll.dat" comes back as it is. That is why a name completed afterwards needs a
        // question of its own.
        QCOMPARE(d->defaultSuffix(), QStringLiteral("qdf"));
        QCOMPARE(d->nameFilters().value(0), kFilter);
        d->reject();
    });
    QVERIFY(ChooseNewDataFile(nullptr, dialogs, prompt_, missing_).isEmpty());
}

void FileSearchTest::deliveredFilesAreFoundInTheBuildAndTheInstalledLayout() {
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("build"));
    QDir(root.path()).mkpath(QStringLiteral("usr/bin"));
    QDir(root.path()).mkpath(QStringLiteral("usr/share/quillary"));
    QDir(root.path()).mkpath(QStringLiteral("bare/bin"));
    Touch(root.filePath(QStringLiteral("build/SampleFile.qdf")));
    Touch(root.filePath(QStringLiteral("usr/share/quillary/SampleFile.qdf")));
    // A folder that holds the sample file itself is returned unchanged, as in a build folder.
    QCOMPARE(DeliveredFilesFolder(root.filePath(QStringLiteral("build"))), root.filePath(QStringLiteral("build")));
    // From usr/bin the files are found in the neighbouring share/quillary folder.
    QCOMPARE(DeliveredFilesFolder(root.filePath(QStringLiteral("usr/bin"))),
             root.filePath(QStringLiteral("usr/share/quillary")));
    // With the sample file in neither place, the answer falls back to the folder that was passed
    // in and is not empty.
    QCOMPARE(DeliveredFilesFolder(root.filePath(QStringLiteral("bare/bin"))), root.filePath(QStringLiteral("bare/bin")));
}

QTEST_MAIN(FileSearchTest)
#include "file_search_test.moc"
