/*
 * Drives the main form through opening, importing, saving, exporting, creating and reloading
 * lessons as real files in temporary folders. A test prepares a file or a lesson, sets up a script
 * of dialog answers, calls the form, and then checks the return code, the projects manager, the
 * history file and what was written. The script has to exist before the call, because the dialogs
 * come up inside it. Fixtures and read-backs go through separate managers with work folders of
 * their own, so the form's manager holds just what the test put there. The form and both its
 * folders are new for each data row, so no row sees documents or history left by another.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QDomDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTranslator>

#include "pxdocument.h"
#include "pxfilesystemwidget.h"
#include "pxgraphicsdocumenttree.h"
#include "pxtreewidget.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicstestitem.h"
#include "pxgtaphicstextitem.h"
#include "pxlargetestfiles.h"
#include "pxmodaldriver.h"
#include "pxofficerefusal.h"
#include "pxopensavefiledlg.h"
#include "pxscreenshot.h"
#include "pxscripteddialogs.h"
#include "pxfiledialogfills.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxprojectsziplib.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioengine.h"
#include "pxscenarioeventelement.h"
#include "pxtestlimits.h"
#include "pxtestworkdir.h"

// Exposes the protected slots the tests drive.
class DocumentsForm : public PxPlurexMainForm
{
public:
    using PxPlurexMainForm::PxPlurexMainForm;
    using PxPlurexMainForm::onLocalDocumentFileChanged;
};

using DialogSteps = PxScriptedDialogs;

namespace {
// A file that can't be opened reads as an empty string, so a history not yet written simply
// contains no record.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The entry names of a zip file as Python's zipfile lists them.
QStringList zipListing(const QString &path)
{
    // With -c, Python puts the first extra argument in sys.argv[1], here the path. testzip() reads
    // the members and checks their CRCs; a bad one trips the assert, and the exit code is then not
    // zero.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "assert z.testzip() is None\n"
                                 "print('\\n'.join(z.namelist()))"),
                  path});
    // Covers both a Python that doesn't start or finish within 30 seconds and a script that
    // raised. The exit code means something only after the process has finished, so the order of
    // the two conditions matters.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {};
    // print() ends its output with a newline; skipping empty parts keeps that from adding an empty
    // name at the end.
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// One entry of a zip file read by Python's zipfile.
QByteArray zipEntry(const QString &path, const QString &entry)
{
    // The entry goes out through sys.stdout.buffer, as raw bytes with no text encoding in between.
    // A missing entry raises KeyError, so the caller gets an empty array, just as for a broken
    // archive.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
                  path, entry});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {};
    return python.readAllStandardOutput();
}

// Lists the pages directly under the document, in the order of its children. Children of other
// types are passed over, and a page below another page is not listed.
QStringList pageNames(PxDocument *doc)
{
    QStringList names;
    for (PxArchElement *child : doc->logicChilds()) {
        if (auto *page = dynamic_cast<PxGraphicsPageItem *>(child))
            names << page->name();
    }
    return names;
}

// Builds the history record expected for a file opened or saved today: the tag, the path and the
// date, with tabs between. Day and month have two digits.
QString todayRecord(const QString &path)
{
    return QStringLiteral("#F#\t") + path + QLatin1Char('\t')
           + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Qt Test runs the private slots as tests, and calls init() and cleanup() around each row that the
// matching _data slot supplies. The tests can therefore run alone or in another order, with
// nothing carried over in the form.
class tst_PxPlurexMainFormDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadKinds_data();
    void loadKinds();
    void saveNames_data();
    void saveNames();
    void openEachFormat_data();
    void openEachFormat();
    void rtfAndUnknownAreRefused();
    void refusedOfficeFileSaysWhy_data();
    void refusedOfficeFileSaysWhy();
    void protectedFileSaysOnlyWhy();
    void refusedLessonSaysWhy_data();
    void refusedLessonSaysWhy();
    void reopenKeepsOpenCopyUntilLoaded();
    void newDocumentAndPage();
    void cancelledDialogsCreateNothing();
    void saveAsEachType_data();
    void saveAsEachType();
    void packageTellsWhatItLeftOut_data();
    void packageTellsWhatItLeftOut();
    void cancelledSaveChangesNothing();
    void saveWritesLocalDocumentBack();
    void changedFileReload_data();
    void changedFileReload();

private:
    // A lesson with two pages and a text item, written by the manager itself.
    QString makeFixture(const QString &fileName, PxProjectsManager::PxDocumentFileType type);
    PxDocument *makeLesson(PxProjectsManager *manager);
    QString historyText() const;

    // Made once for the whole run, while the three members below are remade for each row.
    PxTestWorkDir *m_work = nullptr;
    // The folder handed to the form at construction; the form keeps its history file usr_open.hsr
    // in it.
    QTemporaryDir *m_data = nullptr;
    // Plays the user's own folder: fixtures are written here and saved files are looked for here.
    QTemporaryDir *m_files = nullptr;
    DocumentsForm *m_form = nullptr;
};

void tst_PxPlurexMainFormDocuments::initTestCase()
{
    // A failure here stops the whole run, since Qt Test skips the test functions when
    // initTestCase() fails.
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
}

void tst_PxPlurexMainFormDocuments::init()
{
    // A new data folder means an empty history, which the checks for a present, absent or single
    // record depend on.
    m_data = new QTemporaryDir;
    m_files = new QTemporaryDir;
    m_form = new DocumentsForm(nullptr, m_data->path());
    m_form->resize(1000, 700);
}

void tst_PxPlurexMainFormDocuments::cleanup()
{
    // The form goes first, while the folders it works in still exist; deleting a QTemporaryDir
    // removes the folder with its content.
    delete m_form;
    m_form = nullptr;
    delete m_files;
    m_files = nullptr;
    delete m_data;
    m_data = nullptr;
}

// Other tests compare the page names "Intro" and "Practice" in this order and look for the text
// "Fractions are parts" in the exported file, so a change here must be made there too. The
// document stays with the manager passed in.
PxDocument *tst_PxPlurexMainFormDocuments::makeLesson(PxProjectsManager *manager)
{
    PxDocument *doc = manager->createDocument(QStringLiteral("Lesson"), false);
    PxGraphicsPageItem *first = manager->createPage(doc, QStringLiteral("Intro"), QSizeF(800, 600), QString(), false);
    manager->createPage(doc, QStringLiteral("Practice"), QSizeF(800, 600), QString(), false);
    manager->createTextItem(first, QStringLiteral("Fractions are parts"), QPointF(20, 20), QSizeF(300, 80));
    return doc;
}

QString tst_PxPlurexMainFormDocuments::makeFixture(const QString &fileName, PxProjectsManager::PxDocumentFileType type)
{
    // Declared before the manager, so it is destroyed after it and the work folder outlives its
    // user.
    QTemporaryDir work;
    const QString path = m_files->filePath(fileName);
    // A manager apart from the form's: the fixture lesson never counts among the form's documents,
    // and opening the file later is a first opening for the form.
    PxProjectsManager manager(work.path(), true);
    PxDocument *doc = makeLesson(&manager);
    const int written = manager.saveDocument(doc, path, type, false);
    // The document is deleted while its manager is still alive. The result of the save is taken
    // beforehand, and a failed save gives an empty path, which callers test with isEmpty().
    delete doc;
    return written == 0 ? path : QString();
}

// Reads the file anew on each call, so a check sees what the form has written up to that moment.
QString tst_PxPlurexMainFormDocuments::historyText() const
{
    return readText(m_data->filePath(QStringLiteral("usr_open.hsr")));
}

void tst_PxPlurexMainFormDocuments::loadKinds_data()
{
    // The expected kinds come from two enums, the manager's file types and the form's own refusal
    // kinds, so the column holds them as int.
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::newRow("native") << "/t/lesson.pxf" << int(PxProjectsManager::NativeFile);
    QTest::newRow("native in capitals") << "/t/LESSON.PXF" << int(PxProjectsManager::NativeFile);
    // Only the part after the last dot decides: "lesson.old.pxf" is native, while "lesson.pxf.bak"
    // further down is unknown.
    QTest::newRow("native after a dotted name") << "/t/lesson.old.pxf" << int(PxProjectsManager::NativeFile);
    QTest::newRow("text") << "/t/notes.txt" << int(PxProjectsManager::PlainTextFile);
    QTest::newRow("text mixed case") << "/t/notes.TxT" << int(PxProjectsManager::PlainTextFile);
    QTest::newRow("docx") << "/t/a.docx" << int(PxProjectsManager::DocxFile);
    QTest::newRow("pptx in capitals") << "/t/a.PPTX" << int(PxProjectsManager::PptxFile);
    QTest::newRow("rtf") << "/t/a.RTF" << int(PxPlurexMainForm::LoadRtfRefused);
    QTest::newRow("no suffix") << "/t/lesson" << int(PxPlurexMainForm::LoadUnknown);
    QTest::newRow("backup of a native file") << "/t/lesson.pxf.bak" << int(PxPlurexMainForm::LoadUnknown);
    // The dot belongs to the folder here. The file name "lesson" has no suffix, so looking for the
    // last dot in the whole path would give the wrong kind.
    QTest::newRow("dotted folder") << "/t/v1.pxf/lesson" << int(PxPlurexMainForm::LoadUnknown);
}

void tst_PxPlurexMainFormDocuments::loadKinds()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    // No file is created for these rows; the kind is worked out from the path alone.
    QCOMPARE(PxPlurexMainForm::loadKindOfPath(path), kind);
}

void tst_PxPlurexMainFormDocuments::saveNames_data()
{
    // Each row gives what the user typed and the chosen filter, then the file name and save kind
    // that must come out of them.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("kind");
    // The tests pass these filter texts to the form word for word. The two SCORM filters and the
    // HTML5 one share the suffix .zip, so the suffix alone can't tell the save kind.
    const QString native = QStringLiteral("Plurex Document (*.pxf)");
    const QString text = QStringLiteral("Text Document(*.txt)");
    const QString scorm12 = QStringLiteral("SCORM 1.2 (*.zip)");
    const QString scorm2004 = QStringLiteral("SCORM 2004 (*.zip)");
    const QString html5 = QStringLiteral("HTML5 (*.zip)");
    QTest::newRow("native gets its suffix") << "/t/lesson" << native << "/t/lesson.pxf" << int(PxPlurexMainForm::SaveNative);
    // A suffix that matches except for case is kept as typed, and no second one is added:
    // "LESSON.PXF" does not become "LESSON.PXF.pxf".
    QTest::newRow("native in capitals kept") << "/t/LESSON.PXF" << native << "/t/LESSON.PXF"
                                             << int(PxPlurexMainForm::SaveNative);
    // ".old" is not the filter's suffix, so it counts as part of the name and ".pxf" is added
    // after it.
    QTest::newRow("dotted name stays native") << "/t/lesson.old" << native << "/t/lesson.old.pxf"
                                              << int(PxPlurexMainForm::SaveNative);
    QTest::newRow("text with suffix") << "/t/notes.txt" << text << "/t/notes.txt" << int(PxPlurexMainForm::SavePlainText);
    QTest::newRow("text without suffix") << "/t/notes" << text << "/t/notes.txt" << int(PxPlurexMainForm::SavePlainText);
    QTest::newRow("scorm 1.2") << "/t/pack.zip" << scorm12 << "/t/pack.zip" << int(PxPlurexMainForm::SaveScorm12);
    QTest::newRow("scorm 2004") << "/t/pack" << scorm2004 << "/t/pack.zip" << int(PxPlurexMainForm::SaveScorm2004);
    QTest::newRow("scorm in capitals") << "/t/PACK.ZIP" << scorm2004 << "/t/PACK.ZIP"
                                       << int(PxPlurexMainForm::SaveScorm2004);
    QTest::newRow("html5") << "/t/pack.zip" << html5 << "/t/pack.zip" << int(PxPlurexMainForm::SaveHtml5);
    // The filter wins over a known suffix of another type: "a.txt" gets ".zip" added and is saved
    // as a package, not as text.
    QTest::newRow("text name under scorm filter") << "/t/a.txt" << scorm12 << "/t/a.txt.zip"
                                                  << int(PxPlurexMainForm::SaveScorm12);
    // The name still gets the suffix found in the filter, ".doc", but the kind reports that the
    // form can't write it.
    QTest::newRow("unknown filter") << "/t/a" << "Word (*.doc)" << "/t/a.doc" << int(PxPlurexMainForm::SaveUnsupported);
}

void tst_PxPlurexMainFormDocuments::saveNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, fileName);
    QFETCH(int, kind);
    // The kind is asked for the finished name, not for the typed one. For "/t/pack" under SCORM
    // 2004 the first call gives "/t/pack.zip", and that goes into the second.
    const QString finalName = PxPlurexMainForm::saveFileNameFor(typed, filter);
    QCOMPARE(finalName, fileName);
    QCOMPARE(int(PxPlurexMainForm::saveKindOf(finalName, filter)), kind);
}

void tst_PxPlurexMainFormDocuments::openEachFormat_data()
{
    // The source is either one of the words "native" and "text", for a fixture made on the spot,
    // or a path below the source folder for an office file to copy.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("local");
    // True where the opened document stays tied to its file. Text and office files are imports:
    // they open as new documents without a file name, so a later save can't overwrite the original
    // with another format.
    QTest::newRow("native") << "native" << "lesson.pxf" << true;
    QTest::newRow("native in capitals") << "native" << "LESSON.PXF" << true;
    QTest::newRow("native, dotted name") << "native" << "lesson.old.pxf" << true;
    QTest::newRow("plain text") << "text" << "notes.txt" << false;
    QTest::newRow("docx") << "projectsmanager/office/tests/data/writer-lesson.docx" << "lesson.docx" << false;
    QTest::newRow("pptx") << "projectsmanager/office/tests/data/impress-lesson.pptx" << "lesson.PPTX" << false;
}

void tst_PxPlurexMainFormDocuments::openEachFormat()
{
    QFETCH(QString, source);
    QFETCH(QString, fileName);
    QFETCH(bool, local);
    QString path;
    if (source == QLatin1String("native")) {
        path = makeFixture(fileName, PxProjectsManager::NativeFile);
    } else if (source == QLatin1String("text")) {
        path = makeFixture(fileName, PxProjectsManager::PlainTextFile);
    } else {
        path = m_files->filePath(fileName);
        // The copy takes the row's file name, so its suffix is the one tested: impress-lesson.pptx
        // is opened as lesson.PPTX.
        QVERIFY(QFile::copy(QStringLiteral(PX_SOURCE_DIR "/") + source, path));
    }
    QVERIFY(!path.isEmpty());

    // An empty script: these loads are expected to finish without a question to the user.
    DialogSteps noDialogs({});
    // The form returns short and QCOMPARE wants the same type on both sides, hence the short(0)
    // here and in the tests below.
    QCOMPARE(m_form->loadDocumentLocal(path), short(0));
    PxProjectsManager *pm = m_form->projectsManager;
    QCOMPARE(pm->documentsCount(), 1);
    PxDocument *doc = pm->firstDocument();
    // Checked before the comparison below, which would also hold if both sides were null.
    QVERIFY(doc->firstLogicChildElement());
    // After a load the first page or element is current, not the document itself.
    QCOMPARE(pm->currentElement(), doc->firstLogicChildElement());
    // Page names are compared for native files alone; the imports only have to yield a first
    // element.
    if (source == QLatin1String("native"))
        QCOMPARE(pageNames(doc), QStringList({QStringLiteral("Intro"), QStringLiteral("Practice")}));
    QCOMPARE(doc->destination(), local ? PxDocument::LocalDocument : PxDocument::NewDocument);
    QCOMPARE(doc->fileName(), local ? path : QString());
    if (local)
        QVERIFY(pm->fileWatcher()->files().contains(path));
    // Imports are recorded in the history too, although they keep no link to their file. On
    // failure the whole history is printed.
    QVERIFY2(historyText().contains(todayRecord(path)), qPrintable(historyText()));
    QCOMPARE(m_form->documentTree->treeWidget->topLevelItemCount(), 1);
}

void tst_PxPlurexMainFormDocuments::rtfAndUnknownAreRefused()
{
    const QString rtf = m_files->filePath(QStringLiteral("letter.Rtf"));
    QFile file(rtf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("{\\rtf1 hello}") > 0);
    file.close();
    {
        // A script step names the dialog class, the button to press, and a function to run on the
        // dialog first, left empty where nothing has to be filled in. The inner block ends the
        // script before the next load.
        DialogSteps steps({{QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"), {}}});
        QCOMPARE(m_form->loadDocumentLocal(rtf), short(-20));
        QVERIFY(steps.done());
        QVERIFY2(steps.texts.first().contains(QStringLiteral("RTF")), qPrintable(steps.texts.first()));
    }
    // The same bytes under a name without a suffix. The code is again -20, but this time no
    // message is shown, so no script is set up.
    QVERIFY(QFile::copy(rtf, m_files->filePath(QStringLiteral("lesson"))));
    QCOMPARE(m_form->loadDocumentLocal(m_files->filePath(QStringLiteral("lesson"))), short(-20));
    QVERIFY(!PxModalDriver::findDialog(QStringLiteral("PxQuestionDlg")));
    QCOMPARE(m_form->projectsManager->documentsCount(), 0);
    // A refused file leaves no record in the history.
    QVERIFY(!historyText().contains(rtf));
}

// A password-protected file is no damaged one: its message names the password alone.
void tst_PxPlurexMainFormDocuments::protectedFileSaysOnlyWhy()
{
    const QString path = m_files->filePath(QStringLiteral("protected.docx"));
    QVERIFY(QFile::copy(QStringLiteral(PX_SOURCE_DIR "/projectsmanager/office/tests/data/protected-lesson.docx"), path));
    DialogSteps steps({{QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"), {}}});
    // The refusal itself comes back as the error code, unlike the general -20 for a suffix the
    // form won't load.
    QCOMPARE(int(m_form->loadDocumentLocal(path)), int(PxOfficeRefusal::PasswordProtected));
    QVERIFY(steps.done());
    const QString shown = steps.texts.first();
    // The recorded text joins the dialog's texts with '|'. Requiring the reason right after a '|'
    // and at the very end means that nothing else stands beside it in the message.
    QVERIFY2(shown.endsWith(QLatin1Char('|') + PxOfficeRefusal::text(PxOfficeRefusal::PasswordProtected)), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("wrong format")), qPrintable(shown));
    QCOMPARE(m_form->projectsManager->documentsCount(), 0);
}

void tst_PxPlurexMainFormDocuments::refusedOfficeFileSaysWhy_data()
{
    // The part is the archive entry that receives the deep XML, and the root is its document
    // element; the two differ between word-processor files and presentations.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("russian");
    QTest::newRow("word-processor text nested 300 deep") << "deep.docx" << "word/document.xml" << "w:document"
                                                         << int(PxOfficeRefusal::PartTooDeep) << false;
    QTest::newRow("presentation nested 300 deep") << "deep.pptx" << "ppt/presentation.xml" << "p:presentation"
                                                  << int(PxOfficeRefusal::PartTooDeep) << false;
    QTest::newRow("presentation nested 300 deep, in Russian") << "deep.pptx" << "ppt/presentation.xml"
                                                              << "p:presentation" << int(PxOfficeRefusal::PartTooDeep)
                                                              << true;
}

// The message of a refused import names the limit the file met; the import leaves
// nothing in the work folder.
void tst_PxPlurexMainFormDocuments::refusedOfficeFileSaysWhy()
{
    QFETCH(QString, fileName);
    QFETCH(QString, part);
    QFETCH(QString, root);
    QFETCH(int, error);
    QFETCH(bool, russian);
    const QString path = m_files->filePath(fileName);
    // 300 openings followed by 300 closings put the innermost element 300 levels down, plus two
    // for the root and w:body around it: 302, well over the 256 that the message must name.
    const QString nested = QStringLiteral("<x>").repeated(300) + QStringLiteral("</x>").repeated(300);
    QProcess python;
    // One script serves both formats: the slide and layout entries go into the .docx as well. The
    // XML travels as an argument, at about 2100 characters short enough for a command line.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                 "    z.writestr(sys.argv[2], sys.argv[3])\n"
                                 "    z.writestr('ppt/slides/slide1.xml', '<p:sld/>')\n"
                                 "    z.writestr('ppt/slideLayouts/slideLayout1.xml', '<p:sldLayout/>')\n"),
                  path, part, "<" + root + "><w:body>" + nested + "</w:body></" + root + ">"});
    QVERIFY(python.waitForFinished(30000) && python.exitCode() == 0);
    // A local object, so a check that fails early can't leave the translation installed for later
    // rows: the destructor removes it.
    QTranslator translator;
    if (russian) {
        QVERIFY(translator.load(QStringLiteral(PX_BINARY_DIR "/langs/PlurexPro_ru.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    const QString reason = PxOfficeRefusal::text(short(error)); // in the language the user sees
    {
        // Each run of spaces, commas and dots becomes one hyphen: "presentation nested 300 deep,
        // in Russian" gives "office-refused-presentation-nested-300-deep-in-Russian".
        const QString shot = QStringLiteral("office-refused-") + QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[ ,.]+"), QStringLiteral("-"));
        // The picture is taken in the fill function, while the dialog is still open and before its
        // button is pressed.
        DialogSteps steps({{QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"), [shot](QWidget *dialog) {
                                pxSaveScreenshot(dialog, shot);
                                return true;
                            }}});
        // Has to be set before the load that logs the warning. It also works as a check, since Qt
        // Test fails the test if no such message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Office part .*nests deeper")));
        QCOMPARE(int(m_form->loadDocumentLocal(path)), error);
        QCoreApplication::removeTranslator(&translator);
        QVERIFY(steps.done());
        // With the translator gone, text() gives the untranslated wording again. It must differ
        // from the reason taken earlier in the Russian row and equal it in the others, which shows
        // that the reason really is translated.
        QCOMPARE(reason != PxOfficeRefusal::text(short(error)), russian);
        QVERIFY2(steps.texts.first().contains(reason), qPrintable(steps.texts.first()));
        // The limit has to appear as a number in both languages.
        QVERIFY2(steps.texts.first().contains(QStringLiteral("256")), qPrintable(steps.texts.first()));
    }
    QCOMPARE(m_form->projectsManager->documentsCount(), 0);
    QVERIFY(!QFileInfo::exists(m_form->projectsManager->workPath() + QStringLiteral("/pxf_tmp")));
}

void tst_PxPlurexMainFormDocuments::refusedLessonSaysWhy_data()
{
    // The document.xml to pack, whether the interface is Russian, and a piece of text the message
    // must contain.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("reason");
    // 300 elements inside the version and Project elements, so 302 levels against a limit of 256.
    const QByteArray deep = "<Version_20130212><Project>" + QByteArray("<a>").repeated(300)
                            + QByteArray("</a>").repeated(300) + "</Project></Version_20130212>";
    const QByteArray broken("<Version_20130212><Project name='x'");
    // Well-formed, but without a Project element, so the parser has no complaint and the refusal
    // must come from the reader finding nothing to open.
    const QByteArray empty("<Version_20130212><Other/></Version_20130212>");
    QTest::newRow("nested too deep") << deep << false << "was not read: it is nested deeper than 256 levels.";
    QTest::newRow("nested too deep, in Russian")
        << deep << true
        << QString::fromUtf8("document.xml \xd1\x8d\xd1\x82\xd0\xbe\xd0\xb3\xd0\xbe \xd1\x84\xd0\xb0\xd0\xb9"
                             "\xd0\xbb\xd0\xb0 \xd0\xbd\xd0\xb5 \xd0\xbf\xd1\x80\xd0\xbe\xd1\x87\xd0\xb8"
                             "\xd1\x82\xd0\xb0\xd0\xbd");
    QTest::newRow("not well-formed") << broken << false << "document.xml is damaged at line 1";
    QTest::newRow("nothing to open") << empty << false << "holds no lesson, page or element.";
    // The empty array tells the test to build its own large content, which keeps 40 MiB out of the
    // data table.
    QTest::newRow("expands too far") << QByteArray() << false << "the archive would expand to more than 4 GiB";
}

// Opening a file the reader refuses tells the user why, in the user's language, after
// the error code.
void tst_PxPlurexMainFormDocuments::refusedLessonSaysWhy()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, russian);
    QFETCH(QString, reason);
    const QString folder = m_files->filePath(QStringLiteral("lesson"));
    QVERIFY(QDir().mkpath(folder));
    QFile document(folder + QStringLiteral("/document.xml"));
    QVERIFY(document.open(QIODevice::WriteOnly));
    // A lesson far larger than its archive, for the archive's own bound.
    const QByteArray content = xml.isEmpty() ? "<Version_20130212>" + QByteArray(40 << 20, ' ') + "</Version_20130212>" : xml;
    // Compares the full count, because a short write would turn the row into a test of damaged
    // XML.
    QCOMPARE(document.write(content), qint64(content.size()));
    // Closed before packing, so that buffered bytes are on disk when the folder is zipped.
    document.close();
    const QString file = m_files->filePath(QStringLiteral("refused.pxf"));
    QCOMPARE(int(PxProjectsZipLib::zip(folder, file, true)), 0);

    QTranslator translator;
    if (russian) {
        QVERIFY(translator.load(QStringLiteral(PX_BINARY_DIR "/langs/PlurexPro_ru.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    m_form->lastPath = m_files->path();
    const QString shot = QStringLiteral("refused-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    // Two steps in the order the user meets them: the file dialog, then the message. In
    // PxOpenSaveFileDlg pushButton_2 accepts and pushButton cancels; in the page size dialog used
    // further down it is the other way round.
    DialogSteps steps({{QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                        chooseFile(m_files->path(), QStringLiteral("refused.pxf"))},
                       {QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"), [shot](QWidget *dialog) {
                            pxSaveScreenshot(dialog, shot);
                            return true;
                        }}});
    // Action 1 is the open command, so this row goes through the file dialog and the error
    // message, not just through loadDocumentLocal().
    m_form->onActionById(1);
    // The texts were recorded while the dialogs were open, so taking the translator out here
    // doesn't change them.
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(steps.done());
    // The first text belongs to the file dialog, the last one to the message.
    const QString shown = steps.texts.last();
    const QString code = russian ? QString::fromUtf8("\xd0\x9a\xd0\xbe\xd0\xb4 \xd0\xbe\xd1\x88\xd0\xb8\xd0\xb1"
                                                     "\xd0\xba\xd0\xb8: -20")
                                 : QStringLiteral("Project can't be loaded. Error code: -20");
    // The code and the reason must stand in the same message: the reason adds to the code and
    // doesn't replace it.
    QVERIFY2(shown.contains(code) && shown.contains(reason), qPrintable(shown));
    QCOMPARE(m_form->projectsManager->documentsCount(), 0);
}

void tst_PxPlurexMainFormDocuments::reopenKeepsOpenCopyUntilLoaded()
{
    const QString path = makeFixture(QStringLiteral("lesson.pxf"), PxProjectsManager::NativeFile);
    QVERIFY(!path.isEmpty());
    PxProjectsManager *pm = m_form->projectsManager;
    // Outside changes are answered elsewhere; here the file is only read again.
    disconnect(pm, &PxProjectsManager::documentLocalFileChanged, m_form, nullptr);
    QCOMPARE(m_form->loadDocumentLocal(path), short(0));
    // A QPointer turns null when its object is deleted, so it shows below whether the first copy
    // is still the one open.
    QPointer<PxDocument> first = pm->firstDocument();

    // No keeps the open copy.
    {
        DialogSteps steps({{QStringLiteral("PxAcceptDlg"), QStringLiteral("noBtn"), {}}});
        // -22 is the answer when the user declines to open the file again; nothing has been read
        // and the open copy stays.
        QCOMPARE(m_form->loadDocumentLocal(path), short(-22));
        QVERIFY(steps.done());
    }
    QVERIFY(first);

    // A file that can no longer be read leaves the open copy open.
    const QByteArray good = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(!good.isEmpty());
    {
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A zip file keeps its directory at the end, so the first third alone can't be read as an
        // archive. The block closes the file before the form reads it.
        QVERIFY(broken.write(good.left(good.size() / 3)) > 0);
    }
    {
        DialogSteps steps({{QStringLiteral("PxAcceptDlg"), QStringLiteral("okBtn"), {}}});
        // Any negative code will do: the point is the fate of the open copy, not the exact error.
        QVERIFY(m_form->loadDocumentLocal(path) < 0);
        QVERIFY(steps.done());
    }
    // The script answers the question alone. Whatever message the failed load leaves is closed
    // here, so the next script starts with no dialog open.
    PxModalDriver::closeAllModals();
    QVERIFY(first);
    QCOMPARE(pm->documentsCount(), 1);
    // The copy must also still be found under its path, or a later opening would not recognise the
    // file as already open.
    QCOMPARE(pm->findLocalDocumentByFileName(path), first.data());

    // A readable file replaces the open copy, and stays watched.
    {
        QFile restored(path);
        QVERIFY(restored.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(restored.write(good), qint64(good.size()));
    }
    {
        DialogSteps steps({{QStringLiteral("PxAcceptDlg"), QStringLiteral("okBtn"), {}}});
        QCOMPARE(m_form->loadDocumentLocal(path), short(0));
        QVERIFY(steps.done());
    }
    // The old copy is gone only now, after the new one was read successfully.
    QVERIFY(!first);
    QCOMPARE(pm->documentsCount(), 1);
    PxDocument *again = pm->findLocalDocumentByFileName(path);
    QVERIFY(again);
    QCOMPARE(pageNames(again), QStringList({QStringLiteral("Intro"), QStringLiteral("Practice")}));
    QVERIFY(pm->fileWatcher()->files().contains(path));
    // The file was loaded successfully twice but stands in the history once, so opening it again
    // doesn't pile up records.
    QCOMPARE(historyText().count(path), 1);
}

void tst_PxPlurexMainFormDocuments::newDocumentAndPage()
{
    // One script spans two calls: the new document command uses up the first two steps, and
    // createPageInteractive() the third. done() is therefore checked only after the second call.
    DialogSteps steps({{QStringLiteral("PxSelectDocumentNameDlg"), QStringLiteral("okBtn"),
                        [](QWidget *dialog) {
                            // Takes the first line edit of the dialog, whatever its object name.
                            // If none were found the step would still go on, and the check of the
                            // document name below would fail.
                            if (auto *edit = dialog->findChild<QLineEdit *>())
                                edit->setText(QStringLiteral("Дроби"));
                            return true;
                        }},
                       {QStringLiteral("PxSelectPageSizeDlg"), QStringLiteral("pushButton"),
                        [](QWidget *dialog) {
                            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
                            if (!edit)
                                return false;
                            edit->setText(QStringLiteral("Intro"));
                            return true;
                        }},
                       {QStringLiteral("PxSelectPageSizeDlg"), QStringLiteral("pushButton"),
                        [](QWidget *dialog) {
                            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
                            if (!edit)
                                return false;
                            edit->setText(QStringLiteral("Child"));
                            return true;
                        }}});
    // Action 33 asks for a document name and then at once for the first page, so a new document
    // doesn't start empty.
    m_form->onActionById(33);
    PxProjectsManager *pm = m_form->projectsManager;
    QCOMPARE(pm->documentsCount(), 1);
    PxDocument *doc = pm->firstDocument();
    QCOMPARE(doc->name(), QStringLiteral("Дроби"));
    QCOMPARE(doc->destination(), PxDocument::NewDocument);
    QCOMPARE(pageNames(doc), QStringList({QStringLiteral("Intro")}));
    auto *intro = static_cast<PxGraphicsPageItem *>(doc->firstLogicChildElement());

    // A page under a page becomes its child.
    PxGraphicsPageItem *child = m_form->createPageInteractive(intro);
    QVERIFY(steps.done());
    QVERIFY(child);
    // The cast gives both sides the type PxArchElement *, which QCOMPARE needs.
    QCOMPARE(child->logicParent(), static_cast<PxArchElement *>(intro));
    QCOMPARE(child->name(), QStringLiteral("Child"));

    // The default scenario: four events, one action each.
    const struct {
        // Each row reads as event, action, target: for example, onPass runs setUnLock on the next
        // element, while onLock runs setLock on all children.
        const char *event;
        const char *action;
        PxScenarioActionElement::CastType cast;
    } expected[] = {{"onVisit", "setPass", PxScenarioActionElement::Self},
                    {"onPass", "setUnLock", PxScenarioActionElement::Next},
                    {"onLock", "setLock", PxScenarioActionElement::AllChilds},
                    {"onUnPass", "setUnPass", PxScenarioActionElement::AllChilds}};
    // Both pages are checked, as the default scenario must not depend on whether a page sits under
    // a document or under another page.
    for (PxGraphicsPageItem *page : {intro, child}) {
        for (const auto &row : expected) {
            PxScenarioEventElement *event = page->scenarioEngine.findEvent(QString::fromLatin1(row.event));
            QVERIFY2(event, row.event);
            // Also guards the first() calls below, which need a list that isn't empty.
            QCOMPARE(event->actions().size(), 1);
            QCOMPARE(event->actions().first()->actionName(), QString::fromLatin1(row.action));
            QCOMPARE(event->actions().first()->castType(), row.cast);
        }
    }
}

void tst_PxPlurexMainFormDocuments::cancelledDialogsCreateNothing()
{
    {
        DialogSteps steps({{QStringLiteral("PxSelectDocumentNameDlg"), QStringLiteral("cancelBtn"), {}}});
        m_form->onActionById(33);
        QVERIFY(steps.done());
    }
    // Cancelling the name ends the whole command; the page dialog must not follow.
    QVERIFY(!PxModalDriver::findDialog(QStringLiteral("PxSelectPageSizeDlg")));
    QCOMPARE(m_form->projectsManager->documentsCount(), 0);
    // Created directly, without a page, so the second part tests the page dialog alone.
    PxDocument *doc = m_form->projectsManager->createDocument(QStringLiteral("Doc"), true);
    {
        DialogSteps steps({{QStringLiteral("PxSelectPageSizeDlg"), QStringLiteral("pushButton_2"), {}}});
        // A cancelled page dialog gives a null pointer, which callers of createPageInteractive()
        // have to expect.
        QVERIFY(!m_form->createPageInteractive(doc));
        QVERIFY(steps.done());
    }
    QVERIFY(doc->logicChilds().isEmpty());
}

void tst_PxPlurexMainFormDocuments::saveAsEachType_data()
{
    // The typed name goes into the dialog and the written one is looked for on disk; they differ
    // where the form has to add the suffix. The schema version is filled in for the SCORM rows.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("schemaVersion");
    QTest::newRow("native") << "Plurex Document (*.pxf)" << "lesson" << "lesson.pxf" << QString();
    QTest::newRow("native, dotted name") << "Plurex Document (*.pxf)" << "lesson.old" << "lesson.old.pxf"
                                         << QString();
    QTest::newRow("plain text") << "Text Document(*.txt)" << "notes.txt" << "notes.txt" << QString();
    QTest::newRow("scorm 1.2") << "SCORM 1.2 (*.zip)" << "pack" << "pack.zip" << "1.2";
    QTest::newRow("scorm 2004") << "SCORM 2004 (*.zip)" << "pack.zip" << "pack.zip" << "2004 4th Edition";
    QTest::newRow("html5") << "HTML5 (*.zip)" << "web" << "web.zip" << QString();
}

void tst_PxPlurexMainFormDocuments::saveAsEachType()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, schemaVersion);
    PxProjectsManager *pm = m_form->projectsManager;
    PxDocument *doc = makeLesson(pm);
    // The save command works from the current element. Here that is a page, so the form has to
    // find the document it belongs to.
    doc->firstLogicChildElement()->setCurrent();
    m_form->lastPath = m_files->path();
    const QString target = m_files->filePath(written);
    {
        DialogSteps steps({{QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"), saveAs(typed, filter)}});
        // Action 2 is the save command that asks for a file name and type.
        m_form->onActionById(2);
        QVERIFY(steps.done());
    }
    // This lesson has nothing a package must leave out, so no message may follow the save.
    QVERIFY(!PxModalDriver::findDialog(QStringLiteral("PxQuestionDlg")));
    QVERIFY2(QFile::exists(target), qPrintable(target));
    const bool native = written.endsWith(QLatin1String(".pxf"));
    // Only a native save ties the document to the file. After an export it is still a new document
    // without a file name, so the user hasn't lost the need to save the lesson itself.
    QCOMPARE(doc->destination(), native ? PxDocument::LocalDocument : PxDocument::NewDocument);
    QCOMPARE(doc->fileName(), native ? target : QString());
    // Works in both directions: a native save must be in the history, and an export must not be.
    QCOMPARE(historyText().contains(todayRecord(target)), native);

    if (native) {
        // Read back by a manager of its own.
        QTemporaryDir work;
        PxProjectsManager reader(work.path(), true);
        // Starts as a failure value, so the check for 0 shows that loadDocument() set it.
        short error = -1;
        bool cancel = false;
        PxDocument *back = reader.loadDocument(target, PxProjectsManager::NativeFile, error, cancel);
        QCOMPARE(error, short(0));
        QVERIFY(back);
        QCOMPARE(pageNames(back), QStringList({QStringLiteral("Intro"), QStringLiteral("Practice")}));
        // Deleted before the block ends and takes the reader and its work folder with it.
        delete back;
    } else if (written.endsWith(QLatin1String(".txt"))) {
        QVERIFY2(readText(target).contains(QStringLiteral("Fractions are parts")), qPrintable(readText(target)));
    } else {
        // The package is read by Python and not by the program's own zip code, so an error shared
        // by its writer and reader would still show.
        const QStringList entries = zipListing(target);
        QVERIFY2(!entries.isEmpty(), "python's zipfile could not read the package");
        QVERIFY(entries.contains(QStringLiteral("CourseTree.json")));
        QDomDocument manifest;
        QVERIFY(manifest.setContent(zipEntry(target, QStringLiteral("imsmanifest.xml"))));
        const QDomElement metadata = manifest.documentElement().firstChildElement(QStringLiteral("metadata"));
        // A missing metadata or schemaversion element gives an empty text and not a crash. That
        // fails the SCORM rows, but it is what the HTML5 row expects.
        QCOMPARE(metadata.firstChildElement(QStringLiteral("schemaversion")).text(), schemaVersion);
    }
}

void tst_PxPlurexMainFormDocuments::packageTellsWhatItLeftOut_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("russian");
    QTest::newRow("scorm 1.2") << "SCORM 1.2 (*.zip)" << false;
    QTest::newRow("scorm 2004") << "SCORM 2004 (*.zip)" << false;
    QTest::newRow("html5") << "HTML5 (*.zip)" << false;
    QTest::newRow("scorm 1.2, Russian") << "SCORM 1.2 (*.zip)" << true;
}

// A package is saved without a test the programs would refuse, and the teacher is told
// which and why, in every edition.
void tst_PxPlurexMainFormDocuments::packageTellsWhatItLeftOut()
{
    QFETCH(QString, filter);
    QFETCH(bool, russian);
    const QString folder = m_files->filePath(QStringLiteral("quiz"));
    QVERIFY(QDir().mkpath(folder));
    QFile xml(folder + QStringLiteral("/test.xml"));
    // One question over the limit, the smallest test that has to be left out.
    const QByteArray content = PxLargeTestFiles::testXml(PxTestLimits::MaxQuestions + 1, 1);
    QVERIFY(xml.open(QIODevice::WriteOnly) && xml.write(content) == content.size());
    xml.close();
    const QString quiz = m_files->filePath(QStringLiteral("quiz.pxf"));
    QCOMPARE(int(PxProjectsZipLib::zip(folder, quiz, true)), 0);
    PxDocument *doc = makeLesson(m_form->projectsManager);
    auto *first = dynamic_cast<PxGraphicsPageItem *>(doc->firstLogicChildElement());
    QVERIFY(first);
    // Given the page as its parent and not deleted here. The item refers to quiz.pxf by path, so
    // that file has to exist before the package is written.
    new PxGraphicsTestItem(quiz, first);
    first->setCurrent();

    QTranslator translator;
    if (russian) {
        QVERIFY(translator.load(QStringLiteral(PX_BINARY_DIR "/langs/PlurexPro_ru.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    m_form->lastPath = m_files->path();
    const QString shot = QStringLiteral("left-out-") + QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[ ,.]+"), QStringLiteral("-"));
    // The save dialog is followed by a message, unlike in saveAsEachType(), where the same kinds
    // of package are written without one.
    DialogSteps steps({{QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton_2"),
                        saveAs(QStringLiteral("pack"), filter)},
                       {QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"), [shot](QWidget *dialog) {
                            pxSaveScreenshot(dialog, shot);
                            return true;
                        }}});
    m_form->onActionById(2);
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(steps.done());
    // Leaving the test out doesn't stop the save: the package is there along with the message.
    QVERIFY(QFile::exists(m_files->filePath(QStringLiteral("pack.zip"))));
    const QString shown = steps.texts.last();
    const QString limit = QString::number(PxTestLimits::MaxQuestions);
    // The message names the file left out, followed by a colon, and the limit it went over.
    QVERIFY2(shown.contains(QStringLiteral("quiz.pxf: ")) && shown.contains(limit), qPrintable(shown));
    // An equality, so the translated word must be present in the Russian row and absent from the
    // others.
    QVERIFY2(russian == shown.contains(QString::fromUtf8("\xd0\x9f\xd0\xb0\xd0\xba\xd0\xb5\xd1\x82")), qPrintable(shown));
}

void tst_PxPlurexMainFormDocuments::cancelledSaveChangesNothing()
{
    PxDocument *doc = makeLesson(m_form->projectsManager);
    doc->setCurrent();
    // A path that no dialog choice in this test would produce, so any change to lastPath shows.
    m_form->lastPath = QStringLiteral("/nonexistent-folder");
    {
        // The name and filter are filled in, but pushButton cancels, so the form has usable values
        // in the dialog and must still ignore them.
        DialogSteps steps({{QStringLiteral("PxOpenSaveFileDlg"), QStringLiteral("pushButton"),
                            saveAs(QStringLiteral("x"), QStringLiteral("Plurex Document (*.pxf)"))}});
        // 1 stands for a cancelled save, apart from 0 for success and the negative codes used for
        // failed loads.
        QCOMPARE(m_form->saveToLocal(), short(1));
        QVERIFY(steps.done());
    }
    QCOMPARE(m_form->lastPath, QStringLiteral("/nonexistent-folder"));
    QCOMPARE(doc->destination(), PxDocument::NewDocument);
    QVERIFY(QDir(m_files->path()).entryList(QDir::Files).isEmpty());
}

void tst_PxPlurexMainFormDocuments::saveWritesLocalDocumentBack()
{
    const QString path = makeFixture(QStringLiteral("lesson.pxf"), PxProjectsManager::NativeFile);
    QVERIFY(!path.isEmpty());
    PxProjectsManager *pm = m_form->projectsManager;
    // Saving writes to the very file the manager watches. Without the connection, that write can't
    // bring up the question about outside changes.
    disconnect(pm, &PxProjectsManager::documentLocalFileChanged, m_form, nullptr);
    QCOMPARE(m_form->loadDocumentLocal(path), short(0));
    PxDocument *doc = pm->firstDocument();
    pm->createPage(doc, QStringLiteral("Homework"), QSizeF(800, 600), QString(), false);
    // The document is tied to its file, so save() writes back to that path, and no dialog script
    // is needed.
    QCOMPARE(m_form->save(), short(0));
    // The form must accept input again once the save is over.
    QVERIFY(m_form->isEnabled());

    QTemporaryDir work;
    // Reads the file with a separate manager, so the pages compared come from disk and not from
    // the document still open in the form.
    PxProjectsManager reader(work.path(), true);
    short error = -1;
    bool cancel = false;
    PxDocument *back = reader.loadDocument(path, PxProjectsManager::NativeFile, error, cancel);
    QVERIFY(back);
    QCOMPARE(pageNames(back),
             QStringList({QStringLiteral("Intro"), QStringLiteral("Practice"), QStringLiteral("Homework")}));
    delete back;
}

void tst_PxPlurexMainFormDocuments::changedFileReload_data()
{
    // The object name of the button pressed in the question, and whether the changed file can
    // still be read.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("readable");
    QTest::newRow("yes reloads") << "okBtn" << true;
    QTest::newRow("no keeps the copy") << "noBtn" << true;
    QTest::newRow("failed reload keeps the copy") << "okBtn" << false;
}

void tst_PxPlurexMainFormDocuments::changedFileReload()
{
    QFETCH(QString, button);
    QFETCH(bool, readable);
    const QString path = makeFixture(QStringLiteral("lesson.pxf"), PxProjectsManager::NativeFile);
    QVERIFY(!path.isEmpty());
    PxProjectsManager *pm = m_form->projectsManager;
    // The test calls the slot itself, once.
    disconnect(pm, &PxProjectsManager::documentLocalFileChanged, m_form, nullptr);
    QCOMPARE(m_form->loadDocumentLocal(path), short(0));
    // Shows later whether this very copy survived, not merely some document with the same path.
    QPointer<PxDocument> open = pm->firstDocument();
    // This page exists in memory only and marks the open copy, while "Added elsewhere" marks the
    // file on disk; the page names at the end tell which of the two the form holds.
    pm->createPage(open, QStringLiteral("Unsaved"), QSizeF(800, 600), QString(), false);

    if (readable) {
        QTemporaryDir work;
        // Plays the other user: a separate manager writes a changed lesson over the same path,
        // behind the form's back.
        PxProjectsManager writer(work.path(), true);
        PxDocument *other = makeLesson(&writer);
        writer.createPage(other, QStringLiteral("Added elsewhere"), QSizeF(800, 600), QString(), false);
        QCOMPARE(writer.saveDocument(other, path, PxProjectsManager::NativeFile, false), 0);
        delete other;
    } else {
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Starts with the signature of a zip entry but has no valid entry or directory after it,
        // so the file looks like an archive and still fails to load.
        QVERIFY(broken.write("PK\x03\x04 half written") > 0);
    }

    QList<DialogSteps::Step> script{{QStringLiteral("PxAcceptDlg"), button, {}}};
    // A reload that fails says so.
    if (!readable)
        script.append({QStringLiteral("PxQuestionDlg"), QStringLiteral("pushButton"), {}});
    DialogSteps steps(script);
    // Called directly, so the reload runs to its end here and doesn't wait for a file system
    // notice from the watcher.
    m_form->onLocalDocumentFileChanged(path);
    QVERIFY(steps.done());
    // The message takes the name from the document, which is "Lesson", and not from the file name
    // lesson.pxf.
    QVERIFY2(steps.texts.first().contains(QStringLiteral("Project \"Lesson\" was changed by another user.")),
             qPrintable(steps.texts.first()));
    if (!readable)
        QVERIFY2(steps.texts.last().contains(QStringLiteral("can't be reloaded")), qPrintable(steps.texts.last()));
    QCOMPARE(pm->documentsCount(), 1);
    if (button == QLatin1String("okBtn") && readable) {
        // The user agreed to the reload, so the old copy is deleted and its unsaved page with it.
        QVERIFY(!open);
        PxDocument *again = pm->findLocalDocumentByFileName(path);
        QVERIFY(again);
        QCOMPARE(pageNames(again), QStringList({QStringLiteral("Intro"), QStringLiteral("Practice"),
                                                QStringLiteral("Added elsewhere")}));
        // The path must be watched after the reload too, or the next outside change would go
        // unnoticed.
        QVERIFY(pm->fileWatcher()->files().contains(path));
    } else {
        // Refusal and failed reload end alike: the same object is still open and keeps its unsaved
        // page.
        QVERIFY(open);
        QCOMPARE(pageNames(open), QStringList({QStringLiteral("Intro"), QStringLiteral("Practice"),
                                               QStringLiteral("Unsaved")}));
    }
    // A file whose document is no longer open asks nothing.
    for (PxDocument *doc : pm->documents())
        delete doc;
    // The file is still on disk; only its document is gone. The slot has to cope with a path for
    // which the manager finds no document.
    m_form->onLocalDocumentFileChanged(path);
    QVERIFY(!PxModalDriver::findDialog(QStringLiteral("PxAcceptDlg")));
}

// Generates main() with an application object, which the widgets need. The .moc include after it
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_PxPlurexMainFormDocuments)
#include "tst_pxplurexmainformdocuments.moc"
