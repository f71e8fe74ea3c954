// Saving, opening and previewing tests, and the pictures and objects of
// questions and answers.
#include "pxquizsmith3000mainwnd.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>

#include "pxabstractanswer.h"
#include "pxabstractquestion.h"
#include "pxembeddedobjectpreview.h"
#include "pxhistorymanager.h"
#include "pxprogressdlg.h"
#include "pxprojectsziplib.h"
#include "pxquizsmithdialogs.h"
#include "pxquizsmithfiles.h"
#include "pxstylemanager.h"
#include "pxtestitem.h"
#include "pxtestxmlreader.h"
#include "pxtestxmlwriter.h"
#include "pxpicturereader.h"
#include "pxutils.h"
#include "ui_pxquizsmith3000mainwnd.h"
#include "pxquizsmithlogging.h"

namespace {
// QT_TRANSLATE_NOOP only marks the text for translation; the lookup happens when a method passes
// it to tr(). The context named here has to stay the class's own, or tr() finds no translation.
const char kTestFilter[] = QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd", "Plurex Document (*.pxf)");
const char kPictureFilter[] = QT_TRANSLATE_NOOP("PxQuizsmith3000MainWnd",
                                                "Picture Files (*.bmp *.jpg *.jpeg *.png)");
// Side in pixels of the square question preview. The scene rectangle, the picture scaling and the
// embedded object all use it, so they stay in step.
const int kPreviewSide = 55;

// The wait indicator of a long step, hidden however the step ends.
class WaitIndicator
{
public:
    // The dialog is given the address of m_cancel, which nothing here reads back. The buttons are
    // therefore disabled, and the dialog serves as a plain notice.
    WaitIndicator(QWidget *parent, const QString &message)
        : m_dialog(&m_cancel, parent)
    {
        m_dialog.disableButtons(true);
        m_dialog.setMessage(message);
        m_dialog.setModal(true);
        m_dialog.setVisible(true);
    }
    // Covers each early return of the caller. Calling hide() by hand beforehand does no harm,
    // since hiding twice changes nothing.
    ~WaitIndicator() { hide(); }
    void hide() { m_dialog.setVisible(false); }

private:
    // Must stay declared before m_dialog: members are built in declaration order and destroyed in
    // reverse, so the flag outlives the dialog that holds its address.
    bool m_cancel = false;
    PxProgressDlg m_dialog;
};

// Holds the one replacement writer, shared by the whole process. As a local static it is built on
// first use, so it can be set at any time, and it stays empty until setTestWriter() fills it.
PxQuizsmith3000MainWnd::TestWriter &substituteWriter()
{
    static PxQuizsmith3000MainWnd::TestWriter writer;
    return writer;
}

// The single point where a test turns into XML for saving and preview. A set substitute gets
// exactly the same arguments as PxTestXmlWriter::write and its result is treated alike.
bool writeTest(const PxTestItem *test, const QString &fileName, const QString &testFolder, QString *note,
               QString *refusal)
{
    const PxQuizsmith3000MainWnd::TestWriter &writer = substituteWriter();
    return writer ? writer(test, fileName, testFolder, note, refusal)
                  : PxTestXmlWriter::write(test, fileName, testFolder, note, refusal);
}
}

// Applies to later saves and previews of every window, not just one. Passing an empty writer
// brings PxTestXmlWriter back. createXmlTest() calls PxTestXmlWriter directly and is not affected.
void PxQuizsmith3000MainWnd::setTestWriter(const TestWriter &writer)
{
    substituteWriter() = writer;
}

// Writes the bare XML straight to the given name, without the archive, the read-back and the
// replacement step that writeTestFile() goes through.
void PxQuizsmith3000MainWnd::createXmlTest(QString filename)
{
    if (testItem)
        PxTestXmlWriter::write(testItem, filename, workFolder());
}

void PxQuizsmith3000MainWnd::saveTest(QString fileName)
{
    saveTestTo(fileName);
}

// Returns true only once the target file has been replaced. loadTest() relies on this to stop
// opening another test when the save was cancelled or failed.
bool PxQuizsmith3000MainWnd::saveTestTo(const QString &fileName)
{
    if (!testItem) {
        showMessage(tr("Some required fields are empty!"));
        return false;
    }
    QString target = fileName;
    // An empty name means the user is asked. Only a name chosen here gets the extension of the
    // selected filter; a name passed in is used as it stands.
    if (target.isEmpty()) {
        QString filter;
        target = PxQuizsmithDialogs::chooseSaveFile(this, lastPath, tr(kTestFilter),
                                                    styleManager->style(), &filter);
        if (!target.isEmpty())
            target = PxQuizsmithFiles::withExtension(target, PxQuizsmithFiles::filterExtension(filter));
    }
    if (target.isEmpty()) {
        showMessage(tr("No file was chosen. The test was not saved."));
        return false;
    }
    testFileName = target;
    rememberFolder(target);
    QString note;
    if (!writeTestFile(target, &note))
        return false;
    // Saved whole; what went unread is told.
    if (!note.isEmpty())
        showMessage(note);
    return true;
}

// Works in stages: the test goes into a staging folder, the folder is zipped to a partial file,
// that file is read back and compared, and only then does it replace the target. A failure before
// the replacement leaves an existing target untouched. Each failure shows its own message, so
// callers just return.
bool PxQuizsmith3000MainWnd::writeTestFile(const QString &fileName, QString *note)
{
    const QString staging = dataPath + QStringLiteral("/tmp_save");
    QString refusal;
    // The writer runs only if the staging folder could be made. If it could not, refusal stays
    // empty and the user sees the general message alone.
    if (!PxQuizsmithFiles::recreateFolder(staging)
            || !writeTest(testItem, staging + QStringLiteral("/test.xml"), workFolder(), note, &refusal)) {
        // A test no reader would open again is told apart, with the question and why.
        showMessage(refusal.isEmpty() ? tr("The test could not be written!")
                                      : tr("The test could not be written!") + QLatin1Char('\n') + refusal);
        return false;
    }
    // Built beside the target under a longer name, so quiz.pxf is first written as quiz.pxf.part.
    // A leftover from an interrupted save is removed first.
    const QString partial = fileName + QStringLiteral(".part");
    QFile::remove(partial);
    const qint16 code = PxProjectsZipLib::zip(QFileInfo(staging).absoluteFilePath(), partial, true);
    // Only a file that reads back, as an open reads it, as the test it was meant to hold
    // takes the old one's place.
    QString why;
    // A failed zip leaves nothing to read back. ReadsBack then merely skips the next branch, so
    // that the check of code further down reports the zip error: with code 5, the first test is
    // false and the second one true.
    const PxTestXmlReader::ReadBack readBack =
        code == 0 ? PxTestXmlReader::readsBack(partial, staging, testItem, workFolder(), &why)
                  : PxTestXmlReader::ReadsBack;
    if (readBack != PxTestXmlReader::ReadsBack) {
        QFile::remove(partial);
        // With an empty reason the first text would end in a bare line break, which trimmed()
        // takes off.
        showMessage(readBack == PxTestXmlReader::NotRead
                        ? tr("The saved test could not be read back, so the file was left as it was.\n%1").arg(why).trimmed()
                        : tr("The saved test reads back as something else, so the file was left as it was.\n%1").arg(why));
        return false;
    }
    // The order matters: replaceFile() is reached only when zipping succeeded. Both failures share
    // one message and remove the partial file.
    if (code != 0 || !PxUtils::replaceFile(partial, fileName)) {
        QFile::remove(partial);
        showMessage(tr("Error in zip function!"));
        return false;
    }
    return true;
}

void PxQuizsmith3000MainWnd::loadTest()
{
    if (testItem) {
        const int answer = PxQuizsmithDialogs::ask(this, tr("Warning"), tr("Do you want to save test?"),
                                                   styleManager->style());
        // Only answer 1 saves, and the empty name makes saveTestTo() ask for a file. If that save
        // does not succeed, opening stops and the current test stays; other answers go on without
        // saving.
        if (answer == 1 && !saveTestTo(QString()))
            return;
    }
    const QString path = PxQuizsmithDialogs::chooseFile(this, lastPath, tr(kTestFilter),
                                                        styleManager->style(), false);
    if (path.isEmpty()) {
        showMessage(tr("No file was chosen. No test was opened."));
        return;
    }
    rememberFolder(path);
    // The name changes only after a successful load, so a failed one keeps the name belonging to
    // the test still open.
    if (loadTestFile(path, "loadTest"))
        testFileName = path;
}

void PxQuizsmith3000MainWnd::loadTestFrom(QString path)
{
    qCDebug(pxQuizsmith) << "Opap OPapa 10";
    if (!path.isEmpty())
        loadTestFile(path, "loadTestFrom");
}

// Reads the file into a new test beside the current one; only a test read
// whole replaces the current test and its work folder.
bool PxQuizsmith3000MainWnd::loadTestFile(const QString &path, const char *slotName)
{
    WaitIndicator wait(this, tr("Loading test..."));
    const QString staging = dataPath + QStringLiteral("/tmp_load");
    PxQuizsmithFiles::recreateFolder(staging);
    const qint16 code = PxProjectsZipLib::unZip(path, staging);
    if (code != 0) {
        qCDebug(pxQuizsmith) << "ZIP ERROR " << code << slotName;
        PxQuizsmithFiles::removeFolder(QDir(staging));
        // Hidden by hand before the message, because the modal indicator would otherwise stay up
        // until the function returns.
        wait.hide();
        // Not a test archive, cut short, or refused as unsafe: the user learns why nothing opened.
        showMessage(tr("Document has wrong format or corrupted."));
        return false;
    }
    PxTestItem *test = nullptr;
    QString why;
    const PxTestXmlReader::Status status = PxTestXmlReader::read(staging, workFolder(), &test, &why);
    if (status != PxTestXmlReader::Ok) {
        PxQuizsmithFiles::removeFolder(QDir(staging));
        wait.hide();
        if (status == PxTestXmlReader::UnknownObject)
            showMessage(tr("Unknown object!"));
        else if (status == PxTestXmlReader::NotATest)
            showMessage(tr("Object is not a test!"));
        else if (why.isEmpty())
            showMessage(tr("Document has wrong format or corrupted."));
        else
            showMessage(tr("Document has wrong format or corrupted.") + QLatin1Char('\n') + why);
        return false;
    }
    // No failure return follows from here on, so the current test may now be given up. The old
    // work folder must be gone before the rename, as QDir::rename() fails when the destination
    // exists.
    clearQuestionEditor();
    dropTest();
    PxQuizsmithFiles::removeFolder(QDir(workFolder()));
    if (!QDir().rename(staging, workFolder()))
        qCWarning(pxQuizsmith) << "The loaded test's files stay in" << staging;
    adoptLoadedTest(test, path);
    return true;
}

// Makes the test the current one and brings the window in line with it. The previous test must
// already have been dropped, since testItem is simply overwritten.
void PxQuizsmith3000MainWnd::adoptLoadedTest(PxTestItem *test, const QString &path)
{
    testItem = test;
    ui->testNameLabel->setText(test->name);
    for (PxAbstractQuestion *question : qAsConst(test->questions))
        connectQuestion(question);
    // The last question read is the one selected: the list shows it, however long the test.
    showNewQuestion(test->questions.isEmpty() ? nullptr : test->questions.last());
    if (!test->questions.isEmpty())
        setCurrentQuestion(test->questions.last());
    else
        updateAnswerList();
    // The entry is one string of three fields separated by tabs: the #F# mark, the path and the
    // day of opening.
    openHistory->addToHistory(QStringLiteral("#F#\t") + path + QLatin1Char('\t')
                              + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    ui->stackedWidget->setCurrentIndex(0);
    updateTotal();
    updateEditorState();
}

// Takes the same route as a save, then unpacks the result and plays it, so the preview shows what
// a saved file would hold. The file goes to the data folder, and testFileName is left alone.
void PxQuizsmith3000MainWnd::testPreview()
{
    if (!testItem)
        return;
    WaitIndicator wait(this, tr("Loading preview..."));
    const QString file = dataPath + QStringLiteral("/tst_tmp.tst");
    if (!writeTestFile(file))
        return;
    const QString folder = dataPath + QStringLiteral("/prev_tmp");
    PxQuizsmithFiles::recreateFolder(folder);
    const qint16 code = PxProjectsZipLib::unZip(file, folder);
    if (code != 0) {
        qCDebug(pxQuizsmith) << "ZIP ERROR " << code << "testPreview";
        wait.hide();
        showMessage(tr("Document has wrong format or corrupted."));
        return;
    }
    // The indicator lives until the function returns, so without this it would stay over the test
    // being played.
    wait.hide();
    PxQuizsmithDialogs::playTest(this, folder, styleManager->style());
}

// ---- pictures and objects ----

QString PxQuizsmith3000MainWnd::chooseMediaFile(const QString &filter)
{
    const QString path = PxQuizsmithDialogs::chooseFile(this, lastPath, filter, styleManager->style(), true);
    if (!path.isEmpty())
        rememberFolder(path);
    return path;
}

void PxQuizsmith3000MainWnd::currentQuestionChoosePicture()
{
    const QString path = chooseMediaFile(tr(kPictureFilter));
    if (!path.isEmpty())
        currentQuestionAddPicture(path);
}

void PxQuizsmith3000MainWnd::currentQuestionChooseObject()
{
    const QString path = chooseMediaFile(tr(kTestFilter));
    if (!path.isEmpty())
        currentQuestionAddObject(path);
}

void PxQuizsmith3000MainWnd::currentAnswerChoosePicture()
{
    const QString path = chooseMediaFile(tr(kPictureFilter));
    if (!path.isEmpty())
        currentAnswerAddPicture(path);
}

void PxQuizsmith3000MainWnd::currentAnswerChooseObject()
{
    const QString path = chooseMediaFile(tr(kTestFilter));
    if (!path.isEmpty())
        currentAnswerAddObject(path);
}

void PxQuizsmith3000MainWnd::currentQuestionAddPicture(QString path)
{
    PxAbstractQuestion *question = currentQuestion();
    if (!question)
        return;
    // A question holds either a picture or an object, so setting one clears the other.
    question->setObjectPath(QString());
    question->setPicturePath(path);
    showQuestionMedia();
}

void PxQuizsmith3000MainWnd::currentQuestionAddObject(QString path)
{
    qCDebug(pxQuizsmith) << "adding object";
    PxAbstractQuestion *question = currentQuestion();
    if (!QFileInfo::exists(path) || !question)
        return;
    // A throwaway preview that tries the file before the question is touched, so a file that
    // cannot be prepared leaves the present picture or object in place. The visible preview is
    // built separately by showQuestionMedia().
    PxEmbeddedObjectPreview probe;
    if (!probe.prepare(path, "currentQuestionAddObject"))
        return;
    question->setPicturePath(QString());
    question->setObjectPath(path);
    showQuestionMedia();
}

void PxQuizsmith3000MainWnd::currentAnswerAddPicture(QString path)
{
    PxAbstractAnswer *answer = currentAnswer();
    if (!answer)
        return;
    answer->setObjectPath(QString());
    answer->setPicturePath(path);
    // Each answer has its own scene, emptied here so that the old preview does not remain with the
    // new picture.
    answer->previewScene->clear();
    answer->showPicture();
}

void PxQuizsmith3000MainWnd::currentAnswerAddObject(QString path)
{
    qCDebug(pxQuizsmith) << "adding object";
    PxAbstractAnswer *answer = currentAnswer();
    if (!QFileInfo::exists(path) || !answer)
        return;
    // Tried first for the same reason as with questions: on failure the answer keeps what it had.
    PxEmbeddedObjectPreview probe;
    if (!probe.prepare(path, "currentAnswerAddObject"))
        return;
    answer->setPicturePath(QString());
    answer->setObjectPath(path);
    answer->showObject();
}

// The window's preview shows the current question's picture or object only.
void PxQuizsmith3000MainWnd::showQuestionMedia()
{
    const PxAbstractQuestion *question = currentQuestion();
    // A picture takes precedence over an object. If the object cannot be shown, control falls
    // through to the clearing below, and as picturePath is empty the view ends up hidden.
    if (question && question->picturePath.isEmpty() && !question->objectPath.isEmpty()) {
        if (PxEmbeddedObjectPreview::replace(m_questionObject, question->objectPath, previewView,
                                             previewScene, kPreviewSide, "showQuestionMedia")) {
            previewView->show();
            return;
        }
    }
    // The object preview is cleared before the scene, because QGraphicsScene::clear() deletes
    // every item still in it.
    PxEmbeddedObjectPreview::clear(m_questionObject, previewScene);
    previewScene->clear();
    if (!question || question->picturePath.isEmpty()) {
        previewView->hide();
        return;
    }
    previewView->show();
    previewScene->setSceneRect(0, 0, kPreviewSide, kPreviewSide);
    QPixmap pixmap(50, 50);
    pixmap.fill(Qt::white);
    pixmap = PxPictureReader::pixmap(question->picturePath);
    // The picture is stretched to fill the square: one of 200 by 100 becomes 55 by 55.
    previewScene->addPixmap(pixmap.scaled(kPreviewSide, kPreviewSide, Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation));
}
