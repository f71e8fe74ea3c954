/*
 * Exercises opening, saving and type-checking of lesson files through the projects manager, and in
 * one test through the plugin directly. A typical test writes a document.xml into a folder, packs
 * it into an archive, loads it and compares the returned pointer, the error code and what is left
 * in the manager and on disk. The fixture builds a fresh temporary folder and manager before each
 * test row and destroys both afterwards, so rows share no open documents. Tests about cost read
 * process-wide counters before and after an operation and judge the difference.
 */
#include <QFileSystemWatcher>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "formats/pxpxfplugin.h"
#include "formats/pxreadfailure.h"
#include "items/text/pxgtaphicstextitem.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxnecropolis.h"
#include "model/pxprojectsmanager.h"
#include "pxdomtree.h"
#include "pxlyingentryarchive.h"
#include "pxmeasuredrun.h"
#include "pxprojectsziplib.h"
#include "pxtestworkdir.h"

namespace {
// An element with count attributes, beyond any an editor of ours writes.
QByteArray manyAttributes(const QByteArray &tag, int count)
{
    // The index in each name keeps the attributes distinct, as a repeated name would make the text
    // malformed and hide the limit under test. The values cycle from 0 to 6: a count of 3 gives
    // <tag a0="0" a1="1" a2="2"/>, and a count of 0 gives <tag/>.
    QByteArray element = "<" + tag;
    for (int i = 0; i < count; ++i)
        element += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i % 7) + "\"";
    return element + "/>";
}

// count items, each behind a short comment, as no editor of ours writes them.
QByteArray betweenComments(const QByteArray &item, int count)
{
    // Each item adds two children to the parent, itself and its comment, so count items make 2 *
    // count nodes. The comment numbers vary: 0, 919, 838 for the first three. The product i * 7919
    // fits an int for counts up to 271182.
    QByteArray items;
    for (int i = 0; i < count; ++i)
        items += item + "<!--" + QByteArray::number(i * 7919 % 1000) + "-->";
    return items;
}

// The smallest lesson with a page that the tests share. Some of them compare the name "Lesson", so
// changing it here changes what they must expect.
const char ProjectXml[] = "<!DOCTYPE PlurexProject>\n<Version_20130212>\n <Project name=\"Lesson\">\n"
                          "  <Page name=\"one\" width=\"640\" height=\"480\"/>\n </Project>\n</Version_20130212>\n";
}

// The native file as a container: load and save codes, the dispatch by file type,
// hostile archives, the folder form, file watching and one operation at a time.
class tst_PxPxfPlugin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadFailures_data();
    void loadFailures();
    void hostileArchiveWritesNothingOutside_data();
    void hostileArchiveWritesNothingOutside();
    void loadDispatchByType_data();
    void loadDispatchByType();
    void saveDispatchByType_data();
    void saveDispatchByType();
    void saveFailures();
    void failedSaveKeepsOldFileAndWatcher();
    void savedFileIsWatched();
    void nativeLoadSetsFileAndDestination();
    void serverLoadRecordsServer();
    void emptyDocumentRoundTrip();
    void projectNameDefaults_data();
    void projectNameDefaults();
    void templatesOpenAsDocuments();
    void lessonReadAsTheWholeTreeReadsIt_data();
    void lessonReadAsTheWholeTreeReadsIt();
    void checkPxfType_data();
    void checkPxfType();
    void checkThenOpenUnpacksOnce();
    void lyingEntryRefusedByCheckAsByOpen_data();
    void lyingEntryRefusedByCheckAsByOpen();
    void pagesWithoutIdentifiersCheckedAgainstOneSet_data();
    void pagesWithoutIdentifiersCheckedAgainstOneSet();
    void folderFormRoundTrip();
    void folderFormRefusesTemplates();
    void loadRecordsNoUndo();
    void secondOperationDuringLoadIsRefused();
    void copyFailureIsReported();
    void resourcesGoIntoLoadedDocument();

private:
    // Passing a null xml leaves the folder without a document.xml, which some rows need.
    QString makeFolder(const QString &name, const QByteArray &xml);
    // Returns the path of the archive, or a null string when packing fails; the callers do not
    // test for that, so a failed packing shows up as a failed load.
    QString makeArchive(const QString &name, const QByteArray &xml);
    // The type is a plain int so that rows can pass numbers outside the enumeration, such as -2 or
    // 10.
    PxDocument *load(const QString &path, short &error, int type = PxProjectsManager::NativeFile);

    // Owned by the fixture, made in init() and deleted in cleanup(). The manager's work folder
    // lies inside this directory, so the directory has to outlive the manager.
    QTemporaryDir *m_dir = nullptr;
    PxProjectsManager *m_manager = nullptr;
};

// Qt Test calls this before each test function and again for each data row. The "work" folder is
// made before the manager that is given its path.
void tst_PxPxfPlugin::init()
{
    m_dir = new QTemporaryDir;
    QDir(m_dir->path()).mkdir("work");
    m_manager = new PxProjectsManager(m_dir->filePath("work"), true);
}

// Runs after each row, also when a check in it has failed. The manager goes first, because
// deleting the QTemporaryDir removes the work folder from under it.
void tst_PxPxfPlugin::cleanup()
{
    delete m_manager;
    delete m_dir;
}

QString tst_PxPxfPlugin::makeFolder(const QString &name, const QByteArray &xml)
{
    const QString folder = m_dir->filePath(name);
    QDir().mkpath(folder);
    // Null and empty differ here: QByteArray() writes no file, while an empty but non-null array
    // would create a document.xml of zero bytes.
    if (!xml.isNull()) {
        QFile file(folder + "/document.xml");
        if (file.open(QIODevice::WriteOnly))
            file.write(xml);
    }
    return folder;
}

// The content is gathered in a sibling folder, "lesson.pxf.in" for "lesson.pxf", so the folder
// that is packed does not contain the archive being written.
QString tst_PxPxfPlugin::makeArchive(const QString &name, const QByteArray &xml)
{
    const QString archive = m_dir->filePath(name);
    const QString folder = makeFolder(name + ".in", xml);
    if (PxProjectsZipLib::zip(folder, archive, true) != 0)
        return QString();
    return archive;
}

// Opens a file or folder through the manager and hands back its error code. The cancel flag is
// dropped, as no caller here looks at it.
PxDocument *tst_PxPxfPlugin::load(const QString &path, short &error, int type)
{
    bool cancel = false;
    // A value no test expects, so a comparison with 0 passes only when the loader has really
    // written the code. It also overwrites whatever the caller had put in its variable.
    error = 99;
    return m_manager->loadDocument(path, PxProjectsManager::PxDocumentFileType(type), error, cancel);
}

void tst_PxPxfPlugin::loadFailures_data()
{
    // The kind decides how the next column is read: the raw bytes of the file for "text", the
    // document.xml for "zip", a file name in the test data for "fixture". "missing" matches no
    // branch, so the path is never created.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("error");
    QTest::newRow("not an archive") << "text" << QByteArray("just text") << int(PxPxfPlugin::ArchiveFailed);
    QTest::newRow("missing file") << "missing" << QByteArray() << int(PxPxfPlugin::ArchiveFailed);
    // A null array makes makeFolder() skip the file, so this is a readable archive that lacks
    // document.xml and fails one step later than the rows above.
    QTest::newRow("no document.xml") << "zip" << QByteArray() << int(PxPxfPlugin::OpenFailed);
    QTest::newRow("not well-formed") << "zip" << QByteArray("<Version_20130212><Project")
                                     << int(PxPxfPlugin::XmlFailed);
    // This text is well-formed, every <a> being closed; it is the depth of nesting that must be
    // refused, with the same code as broken XML.
    QTest::newRow("30000 levels deep") << "zip"
                                       << "<Version_20130212><Project>" + QByteArray("<a>").repeated(30000)
                                              + QByteArray("</a>").repeated(30000) + "</Project></Version_20130212>"
                                       << int(PxPxfPlugin::XmlFailed);
    QTest::newRow("no content element") << "zip" << QByteArray("<Version_20130212><Other/></Version_20130212>")
                                        << int(PxPxfPlugin::NoContent);
    // Pages already built when the text turns out broken or beyond the bounds go again.
    QTest::newRow("broken after pages") << "zip"
                                        << QByteArray("<Version_20130212><Project><Page name='a'><TextObject/></Page>"
                                                      "<Page name='b'/><Page name='c'>")
                                        << int(PxPxfPlugin::XmlFailed);
    // Page 'a' is complete before the depth is exceeded inside 'b', so the load has to undo work
    // it has already done, not merely decline to start.
    QTest::newRow("too deep after pages") << "zip"
                                          << "<Version_20130212><Project><Page name='a'/><Page name='b'>"
                                                 + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300)
                                                 + "</Page></Project></Version_20130212>"
                                          << int(PxPxfPlugin::XmlFailed);
    // The excess sits on an item of the second page, so here too one page is finished before the
    // refusal. The check for the file type names 1000 attributes as the bound.
    QTest::newRow("an item of 50000 attributes")
        << "zip"
        << "<Version_20130212><Project><Page name='a'/><Page name='b'>" + manyAttributes("TextObject", 50000)
               + "</Page></Project></Version_20130212>"
        << int(PxPxfPlugin::XmlFailed);
    // 60000 items with a comment behind each make 120000 children of one page, above the 100000
    // parts one element may hold. The comments count as well: the items alone would fit.
    QTest::newRow("a page of 60000 items between comments")
        << "zip"
        << "<Version_20130212><Project><Page name='a'>" + betweenComments("<TextObject/>", 60000)
               + "</Page></Project></Version_20130212>"
        << int(PxPxfPlugin::XmlFailed);
    // Within every element's bound of children and the nodes a text of 10 MB may hold,
    // beyond what one page may hold at once.
    QTest::newRow("a page of 600000 bare elements in groups")
        << "zip"
        << "<Version_20130212><Project><!--" + QByteArray(6 << 20, 'p') + "--><Page name='a'/><Page name='b'>"
               + ("<g>" + betweenComments("<b/>", 500) + "</g>").repeated(600) + "</Page></Project></Version_20130212>"
        << int(PxPxfPlugin::XmlFailed);
    // From here on the xml column holds the name of a ready-made archive. These are refused while
    // unpacking, before any document.xml is looked at, hence ArchiveFailed.
    QTest::newRow("zip slip") << "fixture" << QByteArray("zip-slip.pxf") << int(PxPxfPlugin::ArchiveFailed);
    QTest::newRow("absolute path") << "fixture" << QByteArray("absolute-path.pxf")
                                   << int(PxPxfPlugin::ArchiveFailed);
    QTest::newRow("symbolic link") << "fixture" << QByteArray("symlink.pxf") << int(PxPxfPlugin::ArchiveFailed);
}

void tst_PxPxfPlugin::loadFailures()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, xml);
    QFETCH(int, error);
    QString path = m_dir->filePath("file.pxf");
    if (kind == "text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml);
    } else if (kind == "zip") {
        path = makeArchive("file.pxf", xml);
    } else if (kind == "fixture") {
        path = QStringLiteral(PX_TEST_DATA_DIR "/pxf/") + QString::fromUtf8(xml);
    }
    short code = 0;
    // A failed load returns no document, and the count below shows that none half-built stays
    // registered with the manager.
    QCOMPARE(load(path, code), nullptr);
    QCOMPARE(int(code), error);
    QCOMPARE(m_manager->documentsCount(), 0);
}

void tst_PxPxfPlugin::hostileArchiveWritesNothingOutside_data()
{
    QTest::addColumn<QString>("fixture");
    // A relative name is looked for in the manager's work path, an absolute one exactly where it
    // stands.
    QTest::addColumn<QString>("escaped");
    QTest::newRow("zip slip") << "zip-slip.pxf" << "escaped-by-zip-slip.txt";
    QTest::newRow("absolute path") << "absolute-path.pxf" << "/tmp/escaped-by-absolute-path.txt";
}

void tst_PxPxfPlugin::hostileArchiveWritesNothingOutside()
{
    QFETCH(QString, fixture);
    QFETCH(QString, escaped);
    short code = 0;
    QCOMPARE(load(QStringLiteral(PX_TEST_DATA_DIR "/pxf/") + fixture, code), nullptr);
    QCOMPARE(int(code), int(PxPxfPlugin::ArchiveFailed));
    // "../" from the work folder "tmp_path" lands in the manager's work path.
    const QString landing = QDir::isAbsolutePath(escaped) ? escaped : m_manager->workPath() + "/" + escaped;
    QVERIFY2(!QFileInfo::exists(landing), qPrintable(landing));
    // The file-type check goes through the same archive, so the landing place is looked at again
    // after it.
    QCOMPARE(m_manager->checkPxfType(QStringLiteral(PX_TEST_DATA_DIR "/pxf/") + fixture),
             int(PxPxfPlugin::UnknownKind));
    QVERIFY(!QFileInfo::exists(landing));
}

void tst_PxPxfPlugin::loadDispatchByType_data()
{
    // The archive is a valid lesson in each row, so the type number alone decides the outcome.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("error");
    // The one row without an error code: the load returns no document and yet reports 0, so a
    // caller has to test the pointer and not just the code.
    QTest::newRow("1 no reader") << 1 << 0;
    QTest::newRow("4 none") << 4 << -1;
    QTest::newRow("5 scorm package") << 5 << -1;
    QTest::newRow("6 html5 package") << 6 << -1;
    QTest::newRow("10 above the range") << 10 << -1;
    QTest::newRow("negative") << -2 << -1;
}

void tst_PxPxfPlugin::loadDispatchByType()
{
    QFETCH(int, type);
    QFETCH(int, error);
    const QString path = makeArchive("lesson.pxf", ProjectXml);
    short code = 0;
    QCOMPARE(load(path, code, type), nullptr);
    QCOMPARE(int(code), error);
    QCOMPARE(m_manager->documentsCount(), 0);
}

void tst_PxPxfPlugin::saveDispatchByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("result");
    QTest::newRow("1 no writer") << 1 << -1;
    QTest::newRow("2 pptx") << 2 << -1;
    QTest::newRow("3 docx") << 3 << -1;
    QTest::newRow("4 none") << 4 << -1;
    QTest::newRow("10 above the range") << 10 << -1;
}

void tst_PxPxfPlugin::saveDispatchByType()
{
    QFETCH(int, type);
    QFETCH(int, result);
    // The document is fit to be saved, so a refusal can come from the type alone.
    PxDocument *doc = m_manager->createDocument("doc", false);
    const QString target = m_dir->filePath("out.file");
    QCOMPARE(m_manager->saveDocument(doc, target, PxProjectsManager::PxDocumentFileType(type), false), result);
    QVERIFY(!QFileInfo::exists(target));
    // The refusal has to come before anything is written: neither the target nor the document.xml
    // in the document's own folder may appear.
    QVERIFY(!QFileInfo::exists(doc->tmpPath() + "/document.xml"));
    // A missing document gives -1 for each of these types as well.
    QCOMPARE(m_manager->saveDocument(nullptr, target, PxProjectsManager::PxDocumentFileType(type), false), -1);
}

void tst_PxPxfPlugin::saveFailures()
{
    PxDocument *doc = m_manager->createDocument("doc", false);
    // The plugin is used directly here, so the codes compared are its own and not the manager's.
    PxPxfPlugin plugin(m_manager, nullptr);
    // An empty target is refused before document.xml is written, which the next line proves. That
    // check must stay ahead of the folder made further down, which would make the path exist.
    QCOMPARE(plugin.save(doc, QString()), -1);
    QVERIFY(!QFileInfo::exists(doc->tmpPath() + "/document.xml"));
    QCOMPARE(plugin.save(nullptr, m_dir->filePath("x.pxf")), -2);
    QCOMPARE(plugin.saveUncompressed(nullptr), -2);
    // "document.xml" cannot be written where a folder of that name stands.
    QVERIFY(QDir().mkpath(doc->tmpPath() + "/document.xml"));
    // Writing document.xml is the step before packing, so its failure leaves no archive behind.
    // The folder form reports the same -4, since it shares that step.
    QCOMPARE(plugin.save(doc, m_dir->filePath("x.pxf")), -4);
    QVERIFY(!QFileInfo::exists(m_dir->filePath("x.pxf")));
    QCOMPARE(plugin.saveUncompressed(doc), -4);
}

void tst_PxPxfPlugin::failedSaveKeepsOldFileAndWatcher()
{
    const QString original = makeArchive("lesson.pxf", ProjectXml);
    short code = 0;
    PxDocument *doc = load(original, code);
    QVERIFY(doc);
    // Loading a native file puts it under watch. This is the starting state that the failed saves
    // below must leave unchanged.
    QVERIFY(m_manager->fileWatcher()->files().contains(original));
    QFile before(original);
    QVERIFY(before.open(QIODevice::ReadOnly));
    // The bytes are kept to compare with the file at the end, as the watcher alone would not show
    // that the contents had been touched.
    const QByteArray bytes = before.readAll();
    before.close();

    // Packing into a folder that does not exist fails.
    const QString unreachable = m_dir->filePath("no/such/folder/out.pxf");
    // -3 stands for a failure while packing, after document.xml has been written. The watcher must
    // neither drop the old path nor take up the new one.
    QCOMPARE(m_manager->saveDocument(doc, unreachable, PxProjectsManager::NativeFile, false), -3);
    QVERIFY(m_manager->fileWatcher()->files().contains(original));
    QVERIFY(!m_manager->fileWatcher()->files().contains(unreachable));
    // Packing onto a folder fails too and leaves it as it was.
    QVERIFY(QDir().mkpath(m_dir->filePath("folder.pxf")));
    QCOMPARE(m_manager->saveDocument(doc, m_dir->filePath("folder.pxf"), PxProjectsManager::NativeFile, false), -3);
    QVERIFY(QFileInfo(m_dir->filePath("folder.pxf")).isDir());
    QVERIFY(m_manager->fileWatcher()->files().contains(original));
    QFile after(original);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
}

void tst_PxPxfPlugin::savedFileIsWatched()
{
    PxDocument *doc = m_manager->createDocument("new", false);
    const QString target = m_dir->filePath("new.pxf");
    QCOMPARE(m_manager->saveDocument(doc, target, PxProjectsManager::NativeFile, false), 0);
    QVERIFY(m_manager->fileWatcher()->files().contains(target));
    QCOMPARE(doc->fileName(), QString()); // the caller sets it
    // Saving through the manager puts the file under watch but does not turn a new document into a
    // local one.
    QCOMPARE(doc->destination(), PxDocument::NewDocument);
}

void tst_PxPxfPlugin::nativeLoadSetsFileAndDestination()
{
    const QString path = makeArchive("lesson.pxf", ProjectXml);
    short code = 99;
    PxDocument *doc = load(path, code);
    QVERIFY(doc);
    QCOMPARE(int(code), 0);
    QCOMPARE(doc->name(), QString("Lesson"));
    QCOMPARE(doc->destination(), PxDocument::LocalDocument);
    QCOMPARE(doc->fileName(), path);
    QCOMPARE(m_manager->findLocalDocumentByFileName(path), doc);
    // The archive is unpacked into "tmp_path" below the work path; after a good load that folder
    // is gone, while the contents live on in the document's own folder.
    QVERIFY(!QFileInfo::exists(m_manager->workPath() + "/tmp_path"));
    QVERIFY(QFileInfo::exists(doc->tmpPath() + "/document.xml"));

    // The first document's own folder serves as the source for the folder form. Such a document
    // counts as new and has no file name, so it is not tied to the folder it came from.
    PxDocument *folderDoc = load(doc->tmpPath(), code, PxProjectsManager::NativeFolder);
    QVERIFY(folderDoc);
    QCOMPARE(folderDoc->destination(), PxDocument::NewDocument);
    QCOMPARE(folderDoc->fileName(), QString());
}

void tst_PxPxfPlugin::serverLoadRecordsServer()
{
    const QString path = makeArchive("lesson.pxf", ProjectXml);
    PxDocumentServerInfo info;
    info.name = "class";
    info.hostname = "127.0.0.1";
    info.port = 4242;
    info.user = "teacher";
    short code = 99;
    bool cancel = false;
    PxDocument *doc = m_manager->loadDocument(path, "remote lesson", info, PxProjectsManager::NativeFile, code,
                                              cancel, false);
    QVERIFY(doc);
    QCOMPARE(int(code), 0);
    QCOMPARE(doc->destination(), PxDocument::ServerDocument);
    // The file name of a server document is the remote name, not the local path it was read from.
    // That is why the lookup for local files must not find it, while the lookup by name and server
    // does.
    QCOMPARE(doc->fileName(), QString("remote lesson"));
    QCOMPARE(m_manager->findRemoteDocument("remote lesson", info), doc);
    QCOMPARE(m_manager->findLocalDocumentByFileName("remote lesson"), nullptr);
}

void tst_PxPxfPlugin::emptyDocumentRoundTrip()
{
    PxDocument *doc = m_manager->createDocument("Empty", false);
    const QString target = m_dir->filePath("empty.pxf");
    QCOMPARE(m_manager->saveDocument(doc, target, PxProjectsManager::NativeFile, false), 0);
    const QStringList tree = pxDomTreeOfFile(doc->tmpPath() + "/document.xml");
    // An empty document comes to three lines: the doctype, the root element and the Project, with
    // one space of indent for depth. A fourth line would mean that something was written for a
    // document without pages.
    QCOMPARE(tree.size(), 3);
    QCOMPARE(tree.at(0), QString("doctype PlurexProject"));
    QCOMPARE(tree.at(1), QString("Version_20130212"));
    QCOMPARE(tree.at(2), QString(" Project master=\"root\" name=\"Empty\" unicid=\"%1\"").arg(doc->uniqueId()));
    short code = 0;
    PxDocument *loaded = load(target, code);
    QVERIFY(loaded);
    QCOMPARE(loaded->name(), QString("Empty"));
    QCOMPARE(loaded->logicNodesCount(), 0);
    // The file carries the identifier of the saved document, which is still open here, so the
    // loaded one has to receive another.
    QVERIFY(loaded->uniqueId() != doc->uniqueId());
}

void tst_PxPxfPlugin::projectNameDefaults_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("name");
    // A missing name and an empty one are kept apart: only the missing attribute gives the
    // default, while name="" stays empty.
    QTest::newRow("no name") << QByteArray("<Version_20130212><Project/></Version_20130212>") << "New Document";
    QTest::newRow("empty name") << QByteArray("<Version_20130212><Project name=\"\"/></Version_20130212>")
                                << "";
    QTest::newRow("other root and doctype")
        << QByteArray("<!DOCTYPE Other><Root><Project name=\"x\"/></Root>") << "x";
    QTest::newRow("project before page template")
        << QByteArray("<R><PageTemplate/><Project name=\"p\"/></R>") << "p";
}

void tst_PxPxfPlugin::projectNameDefaults()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, name);
    const QString path = makeArchive("named.pxf", xml);
    short code = 0;
    PxDocument *doc = load(path, code);
    QVERIFY(doc);
    QCOMPARE(doc->name(), name);
    // Kind 0 means a lesson. The check has to agree with the load on each row, also where the root
    // has another name or a template comes first.
    QCOMPARE(m_manager->checkPxfType(path), 0);
}

void tst_PxPxfPlugin::templatesOpenAsDocuments()
{
    const QString pages = makeArchive(
        "page.pxf", "<!DOCTYPE PlurexTemplate><Version_20130212><PageTemplate>"
                    "<Page name=\"a\"/><Page name=\"b\"><Page name=\"c\"/></Page></PageTemplate></Version_20130212>");
    short code = 99;
    PxDocument *doc = load(pages, code);
    QVERIFY(doc);
    QCOMPARE(int(code), 0);
    QCOMPARE(doc->name(), QString("Saved Page"));
    // Page 'c' is nested in 'b'; the names come parent first, so the list is a, b, c.
    QCOMPARE(m_manager->getPageNames(doc), QStringList({"a", "b", "c"}));

    const QString element = makeArchive(
        "element.pxf", "<Version_20130212><ElementTemplate><TextObject x=\"5\"/></ElementTemplate></Version_20130212>");
    PxDocument *elementDoc = load(element, code);
    QVERIFY(elementDoc);
    QCOMPARE(elementDoc->name(), QString("Saved Element"));
    QCOMPARE(elementDoc->logicNodesCount(), 1);
    // A lone element cannot stand directly in a document, so the load wraps it in a page of 500 by
    // 500 that takes the document's name. The text object is then found as a child of that page.
    auto *page = dynamic_cast<PxGraphicsPageItem *>(elementDoc->logicChilds().first());
    QVERIFY(page);
    QCOMPARE(page->name(), QString("Saved Element"));
    QCOMPARE(page->rect(), QRectF(0, 0, 500, 500));
    QCOMPARE(page->findChildGraphicItems(PxGtaphicsTextItem::Type).size(), 1);
}

void tst_PxPxfPlugin::lessonReadAsTheWholeTreeReadsIt_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("pages");
    // XML predefines five entities and nbsp is not among them. The lesson must still open, with
    // page 'a', finished before the entity is met, present once and not twice.
    QTest::newRow("undeclared entity after pages")
        << QByteArray("<Version_20130212><Project><Page name='a'/><Page name='b'><TextObject>x&nbsp;</TextObject>"
                      "</Page></Project></Version_20130212>")
        << QStringList{"a", "b"};
    QTest::newRow("another element before the lesson")
        << QByteArray("<Version_20130212><Other><Page name='x'/></Other><Project><Page name='a'/></Project>"
                      "</Version_20130212>")
        << QStringList{"a"};
    // The first Project alone is the lesson; page 'z' of the second must not be added to it.
    QTest::newRow("a second lesson after the first")
        << QByteArray("<Version_20130212><Project><Page name='a'/></Project><Project><Page name='z'/></Project>"
                      "</Version_20130212>")
        << QStringList{"a"};
    QTest::newRow("an empty lesson") << QByteArray("<Version_20130212><Project name='e'/></Version_20130212>")
                                     << QStringList();
}

// The lesson is built piece by piece as its text is read; where that cannot be done to
// the end, the whole tree is read instead, and either way the lesson is the one the
// whole tree makes, built once.
void tst_PxPxfPlugin::lessonReadAsTheWholeTreeReadsIt()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, pages);
    // The same text is opened packed and as a plain folder, and both have to give the same pages.
    for (bool archive : {true, false}) {
        short code = 99;
        PxDocument *doc = archive ? load(makeArchive("lesson.pxf", xml), code)
                                  : load(makeFolder("lesson", xml), code, PxProjectsManager::NativeFolder);
        QVERIFY(doc);
        QCOMPARE(int(code), 0);
        QCOMPARE(m_manager->getPageNames(doc), pages);
        // A count of 2 would mean that a lesson given up halfway had been left beside the one
        // built from the whole tree.
        QCOMPARE(m_manager->documentsCount(), 1);
        // Deleting the document brings the manager back to none, which the count of 1 in the
        // second pass relies on.
        delete doc;
    }
}

void tst_PxPxfPlugin::checkPxfType_data()
{
    QTest::addColumn<QByteArray>("xml");
    // The kinds are 0 for a lesson, 1 for a page template, 2 for an element template and 3 for
    // none of them.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason"); // what the failure says
    QTest::addColumn<int>("needed");     // the bytes of the text that settle it; -1: all
    QTest::newRow("project") << QByteArray(ProjectXml) << 0 << QString() << -1;
    QTest::newRow("page template") << QByteArray("<V><PageTemplate/></V>") << 1 << QString() << -1;
    QTest::newRow("element template") << QByteArray("<V><ElementTemplate/></V>") << 2 << QString() << -1;
    // A template does not settle the kind, since a Project may still follow and takes precedence;
    // a Project does settle it.
    QTest::newRow("project after a template") << QByteArray("<V><PageTemplate/><Project/></V>") << 0 << QString()
                                              << -1;
    // The opening tags "<V><Project>" are enough for the answer; the 1 taken off is the literal's
    // terminating null, which leaves 12 bytes. The 100001 items behind them would break the bound
    // on children if they were read, yet the kind must still be 0.
    QTest::newRow("project of a hostile page")
        << "<V><Project><Page>" + QByteArray("<TextObject/>").repeated(100001) + "</Page></Project></V>" << 0
        << QString() << int(sizeof("<V><Project>") - 1);
    // Left by the stream reader to the whole tree's reader, through the same guard.
    QTest::newRow("project after a declared entity")
        << QByteArray("<!DOCTYPE V [<!ENTITY e 'x'>]><V><Project name='&e;'/></V>") << 0 << QString() << -1;
    QTest::newRow("none") << QByteArray("<V><Other/></V>") << 3 << "holds no lesson, page or element" << -1;
    QTest::newRow("not well-formed") << QByteArray("<V>") << 3 << "damaged at line" << -1;
    QTest::newRow("no document.xml") << QByteArray() << 3 << "holds no document.xml" << -1;
    // The bound is 1000 attributes, so the 1001st settles the matter; the bytes needed run up to
    // the end of an element of that many.
    QTest::newRow("50000 attributes before the content")
        << "<V>" + manyAttributes("Other", 50000) + "<PageTemplate/></V>" << 3
        << "not read: one of its elements has more than 1000 attributes"
        << int(("<V>" + manyAttributes("Other", 1001)).size());
    // 50000 items with their comments are exactly the 100000 parts allowed. The next item goes
    // beyond that, so the text up to 50001 pairs is enough to refuse it, and the Project at the
    // end is not reached.
    QTest::newRow("60000 items between comments before the content")
        << "<V>" + betweenComments("<Other/>", 60000) + "<Project/></V>" << 3
        << "not read: one of its elements holds more than 100000 parts"
        << int(("<V>" + betweenComments("<Other/>", 50001)).size());
}

// The kind is told from the names of what the document element holds, as soon as a
// "Project" is met; a text beyond the bounds says why as soon as it is met. The check
// reads no further than that, and a piece of reading ahead: it never reads a hostile text
// whole, let alone builds a tree of it.
void tst_PxPxfPlugin::checkPxfType()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, kind);
    QFETCH(QString, reason);
    QFETCH(int, needed);
    const QString archive = makeArchive("check.pxf", xml);
    // The warning has to be announced before the check that prints it. Qt Test fails a test whose
    // announced message does not come, so it is set up just for the rows that expect the refusal.
    if (reason.contains("not read"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("XML not read: "));
    // The counter covers the whole process and is not reset between rows, so the difference is
    // what counts.
    const quint64 before = PxProjectsZipLib::entryBytesRead();
    QCOMPARE(m_manager->checkPxfType(archive), kind);
    const quint64 inflated = PxProjectsZipLib::entryBytesRead() - before;
    // The text is read through the bounds' measure a piece of 64 KiB at a time; a text the
    // stream reader leaves is read once more, whole.
    const quint64 readAhead = 2 * 64 * 1024;
    // For the lesson with the oversized page this allows 12 + 131072 = 131084 bytes out of about
    // 1.3 million. Where the whole text is needed, twice its size leaves room for the second
    // reading.
    const quint64 most = needed < 0 ? 2 * quint64(xml.size()) : quint64(needed) + readAhead;
    QVERIFY2(inflated <= most, qPrintable(QStringLiteral("%1 bytes of %2 read, %3 needed")
                                              .arg(inflated).arg(xml.size()).arg(needed)));
    // A row without a reason passes here whatever the text says, as every string contains the
    // empty one.
    QVERIFY2(PxReadFailure::reason().contains(reason), qPrintable(PxReadFailure::reason()));
    QCOMPARE(m_manager->documentsCount(), 0);
}

// The editor checks what a file holds before opening it: the check reads document.xml in
// place, so the open unpacks the archive once.
void tst_PxPxfPlugin::checkThenOpenUnpacksOnce()
{
    const QString path = makeArchive("lesson.pxf", ProjectXml);
    // Counted from before the check, so an archive unpacked by the check itself would make the
    // difference 2.
    const quint64 before = PxPxfPlugin::archivesUnpacked();
    QCOMPARE(m_manager->checkPxfType(path), 0);
    short code = 99;
    QVERIFY(load(path, code));
    QCOMPARE(PxPxfPlugin::archivesUnpacked() - before, quint64(1));
}

void tst_PxPxfPlugin::lyingEntryRefusedByCheckAsByOpen_data()
{
    QTest::addColumn<bool>("check"); // the file-type check, or the open
    QTest::newRow("file-type check") << true;
    QTest::newRow("open") << false;
}

// A lesson of about 200 KB whose document.xml declares 50,000 bytes and inflates to
// 200 MiB, behind a type declaration the stream reader leaves to the whole tree's reader:
// the check reads it in place as the open unpacks it, so both refuse it for the same
// reason after inflating no more than the declared size, and neither holds more for it.
void tst_PxPxfPlugin::lyingEntryRefusedByCheckAsByOpen()
{
    QFETCH(bool, check);
    const QString path = m_dir->filePath("lying.pxf");
    // The text opens a comment that the filler of spaces runs on from: 200 << 20 is 209715200
    // bytes of content against the 50000 declared.
    const PxLyingEntry xml{"document.xml", "<!DOCTYPE V [<!ENTITY e 'x'>]>\n<V><Project name='&e;'/><!--",
                           qint64(200) << 20, ' ', 50000};
    QVERIFY(PxLyingEntryArchive::write(path, {xml}));
    // Makes sure the file on disk is small, below 307200 bytes, so that its size gives no hint of
    // what it expands to.
    QVERIFY(QFileInfo(path).size() < 300 * 1024);
    PxMeasuredRun::Cost cost;
    QString outcome;
    // The count is kept in a shared mapping so that it comes back even if the measured code runs
    // in a forked process, where a write to an ordinary captured variable would change the child's
    // copy alone.
    quint64 *told = static_cast<quint64 *>(
        mmap(nullptr, sizeof(quint64), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    QVERIFY(told != MAP_FAILED);
    const bool refused = PxMeasuredRun::measure(
        [&] {
            const quint64 before = PxProjectsZipLib::entryBytesRead();
            short code = 0;
            const bool failed = check ? m_manager->checkPxfType(path) == PxPxfPlugin::UnknownKind
                                      : load(path, code) == nullptr;
            *told = PxProjectsZipLib::entryBytesRead() - before;
            // Failing is not enough: the reason must be the size of the entry, otherwise a refusal
            // for some other cause would pass as well.
            return failed && PxReadFailure::reason().contains("would expand to more than");
        },
        60000, &cost, &outcome);
    // Copied out before the mapping is released, because the pointer may not be read after that.
    const quint64 inflated = *told;
    munmap(told, sizeof(quint64));
    const QString seen = QStringLiteral("%1 bytes inflated, the peak rose by %2 MiB; %3")
                             .arg(inflated)
                             .arg(cost.riseMiB)
                             .arg(outcome);
    QVERIFY2(refused, qPrintable(seen));
    // The declared 50000 bytes and one more: the extra byte is what shows that the entry is longer
    // than it says.
    QVERIFY2(inflated <= 50001, qPrintable(seen));
    QVERIFY2(cost.riseMiB >= 0 && cost.riseMiB <= 16 * PxMeasuredRun::MemoryFactor, qPrintable(seen));
}

void tst_PxPxfPlugin::pagesWithoutIdentifiersCheckedAgainstOneSet_data()
{
    // An element ahead of the lesson leads to the reading of the whole tree, as the row names say,
    // so both ways of reading are tried with identifiers missing and with identifiers empty.
    QTest::addColumn<QByteArray>("before"); // what the document element holds before the lesson
    QTest::addColumn<QByteArray>("identifier");
    QTest::newRow("read by pieces, missing") << QByteArray() << QByteArray();
    QTest::newRow("read by pieces, empty") << QByteArray() << QByteArray(" uniqueId=\"\"");
    QTest::newRow("read whole, missing") << QByteArray("<Other/>") << QByteArray();
    QTest::newRow("read whole, empty") << QByteArray("<Other/>") << QByteArray(" uniqueId=\"\"");
}

// A lesson whose pages carry no identifiers opens beside another lesson: each page gets a
// fresh identifier, unique among both, checked against the identifiers kept for the read
// rather than a list of every open element made again for each page.
void tst_PxPxfPlugin::pagesWithoutIdentifiersCheckedAgainstOneSet()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, identifier);
    PxDocument *other = m_manager->createDocument("other", false);
    // These pages already hold identifiers, so the fresh ones have to be unique across two open
    // documents and not just within the lesson read.
    for (int i = 0; i < 50; ++i)
        m_manager->createPage(other, "o", QSizeF(80, 60), QString(), true);
    QByteArray xml = "<V>" + before + "<Project name=\"bare\">";
    // Each round adds a page with one page inside it, 600 in all.
    for (int i = 0; i < 300; ++i)
        xml += "<Page name=\"p\"" + identifier + "><Page name=\"c\"" + identifier + "/></Page>";
    const QString path = makeArchive("bare.pxf", xml + "</Project></V>");
    const quint64 lists = PxProjectsManager::identifierListsBuilt();
    short code = 99;
    PxDocument *doc = load(path, code);
    QVERIFY(doc);
    // The bound is fixed and does not grow with the lesson: making a list for each page would give
    // some 600 here. The counter is process-wide, so the value from before the load is taken off.
    QVERIFY2(PxProjectsManager::identifierListsBuilt() - lists <= 4,
             qPrintable(QString::number(PxProjectsManager::identifierListsBuilt() - lists)));

    // A set drops repeated identifiers, so its size equals the number of elements only if no two
    // are alike.
    QSet<QString> ids;
    for (PxDocument *open : {other, doc}) {
        for (PxArchElement *element : open->buildArchList(PxFlags::AllElements)) {
            QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(element->uniqueId()).hasMatch());
            ids << element->uniqueId();
        }
    }
    // The other document and its 50 pages, then the lesson and its 600 pages: 652 identifiers.
    QCOMPARE(ids.size(), 1 + 50 + 1 + 600);
}

void tst_PxPxfPlugin::folderFormRoundTrip()
{
    PxDocument *doc = m_manager->createDocument("Folder", false);
    PxGraphicsPageItem *page = m_manager->createPage(doc, "p1", QSizeF(300, 200), "", true);
    m_manager->createPage(page, "p2", QSizeF(30, 20), "", true);
    // The folder form writes into the document's own folder and takes no notice of the file name;
    // the next line makes sure that no file of that name appears.
    QCOMPARE(m_manager->saveDocument(doc, "ignored", PxProjectsManager::NativeFolder, false), 0);
    QVERIFY(!QFileInfo::exists("ignored"));
    const QString folder = m_dir->filePath("copy");
    // The content is copied away because the document is deleted before the copy is loaded.
    QVERIFY(PxTestWorkDir::copyTree(doc->tmpPath(), folder));
    // The identifier of the document is left out of the comparison, since a loaded document gets a
    // new one and the trees would differ by it.
    const QStringList tree = pxDomTreeOfFile(folder + "/document.xml", {"unicid"});
    delete doc;

    short code = 99;
    PxDocument *loaded = load(folder, code, PxProjectsManager::NativeFolder);
    QVERIFY(loaded);
    QCOMPARE(int(code), 0);
    QCOMPARE(loaded->name(), QString("Folder"));
    QCOMPARE(m_manager->saveDocument(loaded, QString(), PxProjectsManager::NativeFolder, false), 0);
    QCOMPARE(pxDomTreeOfFile(loaded->tmpPath() + "/document.xml", {"unicid"}), tree);
}

void tst_PxPxfPlugin::folderFormRefusesTemplates()
{
    short code = 0;
    // A template opens as a document from an archive, but the folder form takes lessons alone and
    // answers -5, the code for content that is not there.
    QCOMPARE(load(makeFolder("tpl", "<V><PageTemplate/></V>"), code, PxProjectsManager::NativeFolder), nullptr);
    QCOMPARE(int(code), -5);
    QCOMPARE(load(makeFolder("none", QByteArray()), code, PxProjectsManager::NativeFolder), nullptr);
    QCOMPARE(int(code), -2);
    QCOMPARE(load(makeFolder("bad", "<V>"), code, PxProjectsManager::NativeFolder), nullptr);
    QCOMPARE(int(code), -4);
    QCOMPARE(m_manager->documentsCount(), 0);
}

void tst_PxPxfPlugin::loadRecordsNoUndo()
{
    PxDocument *current = m_manager->createDocument("current", false);
    PxGraphicsPageItem *page = m_manager->createPage(current, "p", QSizeF(800, 600), "", true);
    m_manager->setCurrentElement(page);
    m_manager->createTextItem(page, "<b>mine</b>", QPointF(1, 1), QSizeF(100, 50));
    // Making the text item recorded one undo step; this is the count that the load must leave as
    // it is.
    QCOMPARE(page->undoStack->count(), 1);

    // The file brings three text items on two pages, so a load that recorded its items as user
    // actions would raise the count above 1.
    const QString path = makeArchive(
        "items.pxf", "<V><Project><Page><TextObject/><TextObject/><Page><TextObject/></Page></Page></Project></V>");
    short code = 0;
    PxDocument *doc = load(path, code);
    QVERIFY(doc);
    QCOMPARE(page->undoStack->count(), 1);
    delete doc; // the user's own step still takes back the user's own item
    QVERIFY(m_manager->unDo());
    // The undo took back the item made by hand, so the step on the stack was the user's own and
    // not one left by the load.
    QCOMPARE(page->findChildGraphicItems(PxGtaphicsTextItem::Type).size(), 0);
}

void tst_PxPxfPlugin::secondOperationDuringLoadIsRefused()
{
    const QString path = makeArchive("lesson.pxf", ProjectXml);
    PxDocument *other = m_manager->createDocument("other", false);
    short innerLoad = 0;
    int innerSave = 0;
    int innerCheck = 0;
    // The timer is due as soon as events are processed, which happens while the load below is
    // running. The lambda then tries a load, a save and a check from inside the first operation.
    QTimer::singleShot(0, this, [&]() {
        bool cancel = false;
        // A failing QCOMPARE leaves the lambda alone and not the test; the codes compared after
        // the load would then show that the later calls were not made.
        QCOMPARE(m_manager->loadDocument(path, PxProjectsManager::NativeFile, innerLoad, cancel), nullptr);
        innerSave = m_manager->saveDocument(other, m_dir->filePath("o.pxf"), PxProjectsManager::NativeFile, false);
        innerCheck = m_manager->checkPxfType(path);
    });
    short code = 99;
    QVERIFY(load(path, code));
    QCOMPARE(int(code), 0);
    // The three results start at 0, so they also show whether the timer fired during the load.
    QCOMPARE(int(innerLoad), int(PxProjectsManager::FormatBusy));
    QCOMPARE(innerSave, int(PxProjectsManager::FormatBusy));
    QCOMPARE(innerCheck, int(PxProjectsManager::FormatBusy));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("o.pxf")));
    // The document made by hand and the one from the outer load; the refused load added none.
    QCOMPARE(m_manager->documentsCount(), 2);
    // Once the first is done the next one runs.
    QVERIFY(load(path, code));
}

void tst_PxPxfPlugin::copyFailureIsReported()
{
    // A file nested so deep that its path fits below the source folder but not below
    // the longer path of the document's folder: the copy fails.
    QString folder = makeFolder("s", ProjectXml);
    const QString part(200, QLatin1Char('d'));
    // Each round adds a slash and 200 characters, so the loop ends with a path of 3799 to 3999
    // characters.
    while (folder.size() + part.size() + 1 < 4000)
        folder += "/" + part;
    // Brings the whole path to 4090 characters, just below the 4096 that Linux allows with the
    // closing null. For a folder path of 3900 the name takes 189: 3900 + 1 + 189 = 4090.
    const int room = 4090 - folder.size() - 1;
    QVERIFY(room > 10);
    folder += "/" + QString(room, QLatin1Char('f'));
    // Just the parent folders are made here, as the last part of the path is to be a file.
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    QFile deep(folder);
    QVERIFY2(deep.open(QIODevice::WriteOnly), qPrintable(deep.errorString()));
    deep.close();

    short code = 0;
    // The load starts from the top folder, which holds a valid document.xml; it is the deep file
    // below it that cannot be copied, and no document may remain.
    QCOMPARE(load(m_dir->filePath("s"), code, PxProjectsManager::NativeFolder), nullptr);
    QCOMPARE(int(code), int(PxPxfPlugin::CopyFailed));
    QCOMPARE(m_manager->documentsCount(), 0);
}

void tst_PxPxfPlugin::resourcesGoIntoLoadedDocument()
{
    PxDocument *current = m_manager->createDocument("current", false);
    // Another document is made current on purpose: if the load took the current document as the
    // place for resources, the movie would end up in this one.
    m_manager->setCurrentElement(m_manager->createPage(current, "p", QSizeF(800, 600), "", true));
    const QString folder = makeFolder(
        "flash", "<V><Project><Page><WebFlashObject file_name=\"movie.swf\"/></Page></Project></V>");
    QFile movie(folder + "/movie.swf");
    QVERIFY(movie.open(QIODevice::WriteOnly));
    movie.write("FWS movie");
    movie.close();
    short code = 0;
    PxDocument *doc = load(folder, code, PxProjectsManager::NativeFolder);
    QVERIFY(doc);
    const QList<QGraphicsItem *> items = dynamic_cast<PxGraphicsPageItem *>(doc->logicChilds().first())
                                             ->findChildGraphicItems(QGraphicsItem::UserType + 55);
    QCOMPARE(items.size(), 1);
    // The name "x" need not exist; taking its parent gives the document's folder in the same form
    // as the left side, so the two can be compared as text.
    QCOMPARE(QFileInfo(dynamic_cast<PxPageElement *>(items.first())->resFileName()).absolutePath(),
             QFileInfo(doc->tmpPath() + "/x").absolutePath());
    // The counterpart of the check above: nothing was copied into the document that was current
    // during the load.
    QVERIFY(!QFileInfo::exists(current->tmpPath() + "/movie.swf"));
}

// Makes the main function that runs the test slots. The moc output is included below because a
// class with Q_OBJECT that is declared in a source file needs its generated code in the same file.
QTEST_MAIN(tst_PxPxfPlugin)
#include "tst_pxpxfplugin.moc"
