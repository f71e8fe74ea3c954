/*
 * Tests how lessons are saved, loaded and laid out, against a real PxProjectsManager working in a
 * temporary folder. Lessons come from two sources: built through the manager's create calls, or
 * read from a document.xml written by the test. The reading tests load the same page markup twice,
 * so the first page is the one shown at opening and the second is one not yet seen. Expected
 * values mostly come from a reference item laid out at once, or from a first save, rather than
 * from fixed numbers. Results are then checked on the live items and again in the saved XML and
 * resource files.
 */
#include <QCryptographicHash>
#include <QDomDocument>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>
#include <QtTest>

#include "formats/pxpxfplugin.h"
#include "items/audio/pxgraphicsaudioplayitem.h"
#include "items/formula/pxgraphicsformulaitem.h"
#include "items/pixmap/pxgraphicspixmapitem.h"
#include "items/svg/pxgraphicssvgitem.h"
#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "items/web/pxgraphicswebitem.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxdomtree.h"
#include "pxhostilepictures.h"
#include "pxprojectsziplib.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioeventelement.h"
#include "pxtestworkdir.h"

// A lesson holding every item kind, nested pages, effects and scenarios survives save,
// close and reopen, as a native file and as a folder: the second save writes the same
// "document.xml" tree and the same resource files as the first.
class tst_PxPxfRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around every test function and around every data row of it, so
    // each row starts with an empty folder and a new manager.
    void init();
    void cleanup();

    // A slot whose name ends in _data fills the table for the slot of the same name without the
    // ending; QFETCH there reads the columns by name, so the names and types in both must match.
    void everyKindSurvives_data();
    void everyKindSurvives();
    void sameFileNameOfAnotherDocumentIsRenamed();
    void missingPictureMakesNoItem();
    void rotatedItemKeepsItsPlace_data();
    void rotatedItemKeepsItsPlace();
    void brokenPictureKeepsItemAndFile_data();
    void brokenPictureKeepsItemAndFile();
    void storedTextGrowsAsBefore_data();
    void storedTextGrowsAsBefore();
    void storedTableAsBefore_data();
    void storedTableAsBefore();
    void storedLauncherAndTableAsLaidOutAtOnce_data();
    void storedLauncherAndTableAsLaidOutAtOnce();
    void unseenPagesBuildNoTextDocuments();
    void storedTextsLaidOutWhileIdle();
    void idleLayoutKeepsToTheFirstTexts();

private:
    // Both writers put their files in the "in" folder, which stands for the place outside the
    // lesson that the author's files come from. A second file of the same name replaces the first.
    QString writeFile(const QString &name, const QByteArray &data);
    QString writePicture(const QString &name, const QColor &colour, const QSize &size);
    PxDocument *buildLesson();
    // The saved form as a plain folder: the archive unpacked, or the folder itself.
    QString savedFolder(PxDocument *doc, bool archive, const QString &name);
    static QMap<QString, QByteArray> resourceDigests(const QString &folder);
    static int countItems(PxArchElement *root, int type);
    template<class Item>
    static QList<Item *> itemsOf(PxArchElement *root);
    // Loads a lesson folder holding the given files and a document.xml of two pages,
    // each holding page: the first is shown as the lesson opens, the second is not.
    PxDocument *loadFolder(const QString &page, const QMap<QString, QByteArray> &files = {});
    // A page of a test launcher and a table whose texts are laid out taller than the stored
    // sizes say, and the launcher's and table's elements as laying them out at once saves them.
    QString launcherAndTablePage(QStringList *laidOut);
    static int textDocumentsUnder(QGraphicsItem *item);

    // Owned by the test object and made anew for each row; the destructor of QTemporaryDir removes
    // the folder with all that was saved in it.
    QTemporaryDir *m_dir = nullptr;
    // Owned too. It works in the "work" folder inside m_dir, so it must not outlive m_dir.
    PxProjectsManager *m_manager = nullptr;
};

// The subfolders are made before the manager, which is given the path of one of them. Keeping
// "work" and "in" apart lets a test delete the source files without touching the lesson's own.
void tst_PxPxfRoundTrip::init()
{
    m_dir = new QTemporaryDir;
    QDir(m_dir->path()).mkdir("work");
    QDir(m_dir->path()).mkdir("in");
    m_manager = new PxProjectsManager(m_dir->filePath("work"), true);
}

// The manager goes first because its working folder lies in the temporary one; in the other order
// it would be taken down with its files already gone.
void tst_PxPxfRoundTrip::cleanup()
{
    delete m_manager;
    delete m_dir;
}

// The file is closed when the local QFile is destroyed on return, so the caller gets a path whose
// bytes are already written out.
QString tst_PxPxfRoundTrip::writeFile(const QString &name, const QByteArray &data)
{
    QFile file(m_dir->filePath("in/" + name));
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    return file.fileName();
}

// The format is chosen by the ending of the name, as QImage::save does when it is given none. A
// plain fill in one colour lets a later check tell two pictures apart by a single pixel.
QString tst_PxPxfRoundTrip::writePicture(const QString &name, const QColor &colour, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = m_dir->filePath("in/" + name);
    image.save(path);
    return path;
}

// Values are picked to differ from one another and from plain defaults where they can, such as
// offsets of 2 and -3, so that a value lost or swapped in a save shows up in the tree. The caller
// gets the document and deletes it when the test needs it gone.
PxDocument *tst_PxPxfRoundTrip::buildLesson()
{
    PxDocument *doc = m_manager->createDocument("Every kind", false);
    // All three pages are made before the scenarios, because actions refer to their targets by
    // uniqueId. The nested page hangs on the first one, so the order of page names when reopened
    // is First, Nested, Second.
    PxGraphicsPageItem *first = m_manager->createPage(doc, "First", QSizeF(1024, 768), "", true);
    PxGraphicsPageItem *nested = m_manager->createPage(first, "Nested", QSizeF(640, 480), "", true);
    PxGraphicsPageItem *second = m_manager->createPage(doc, "Second", QSizeF(800, 600), "", true);
    first->setVisit(false);
    second->setLock(false);
    nested->setPos(3, 4);
    m_manager->setCurrentElement(first);

    // One action names its target by id and the other names none but applies to all children, so
    // both ways of addressing are written and read back.
    auto *visit = new PxScenarioEventElement("onVisit");
    visit->addAction(new PxScenarioActionElement(second->uniqueId(), "", PxScenarioActionElement::Other, "setUnLock"));
    visit->addAction(new PxScenarioActionElement("", "", PxScenarioActionElement::AllChilds, "setPass"));
    first->addScenarioEvent(visit);

    // The text mixes markup with a letter outside ASCII, and its x position is not whole, so a
    // loss of encoding or of fractions changes the saved tree.
    PxGtaphicsTextItem *text = m_manager->createTextItem(first, "<p>Hello <b>class</b> \u00e9</p>", QPointF(10.5, 20),
                                                         QSizeF(300, 80));
    text->setRotation(15);
    text->setOpacity(0.5);
    text->setZValue(3);
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setColor(QColor("#ff8000"));
    shadow->setOffset(2, -3);
    text->setGraphicsEffect(shadow);

    PxGraphicsTableItem *table = m_manager->createTableItem(first, 3, 2, QPointF(50, 300));
    // The text of each cell carries its index, so cells that come back in a different order make
    // the trees differ.
    for (int i = 0; i < table->cells().size(); ++i)
        table->cells().at(i)->setHtml(QString("<i>cell %1</i>").arg(i));
    m_manager->createFormulaItem(nested, "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>", QPointF(5, 5),
                                 QSizeF(120, 60));

    // From here on five files go into the lesson: photo.png, shape.svg, sound.wav, movie.swf and
    // quiz.pxf. The test that uses this lesson expects exactly these names, so a file added here
    // must be added there too.
    const QString png = writePicture("photo.png", Qt::darkGreen, QSize(64, 48));
    PxGraphicsPixmapItem *pixmap = m_manager->createPixmapItem(second, png, QPointF(100, 100), QSizeF(-1, -1));
    pixmap->setGraphicsEffect(new QGraphicsBlurEffect);
    const QString svg = writeFile("shape.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                                               "<rect width=\"40\" height=\"30\" fill=\"red\"/></svg>");
    m_manager->createSvgItem(second, svg, QPointF(200, 10), QSizeF(0, 0));
    // The length is passed by hand and takes the twelve characters without the closing zero byte.
    // They are no playable sound; the tests only need the file to be carried along unchanged.
    m_manager->createAudioItem(second, writeFile("sound.wav", QByteArray("RIFF....WAVE", 12)), QPointF(300, 10));

    // Three web items follow, differing in what they hold: a page address, an online video and a
    // Flash file. The addresses point at the local machine, so the test depends on no outside
    // server.
    m_manager->createWebItem(second, "http://127.0.0.1:9/page", QPointF(1.25, 2.75), QSizeF(320, 200), QString());
    PxGraphicsWebItem *media = m_manager->createWebItem(second, QString(), QPointF(400, 300), QSizeF(320, 240), QString());
    media->contentKind = PxGraphicsWebItem::OnlineVideo;
    media->mediaUrl = "http://127.0.0.1:9/embed/7";
    // The markup is made from mediaUrl, so the address has to be set on the line before.
    media->setHtml(PxGraphicsWebItem::mediaHtml(media->mediaUrl));
    PxGraphicsWebItem *flash = m_manager->createWebItem(second, QString(), QPointF(0, 400), QSizeF(160, 120), QString());
    flash->setResourceFile(writeFile("movie.swf", "FWS flash bytes"));
    flash->contentKind = PxGraphicsWebItem::FlashFile;

    PxGraphicsTestItem *test = m_manager->createTestItem(second, writeFile("quiz.pxf", "test archive bytes"),
                                                         "<p>Quiz <u>one</u></p>", "Start \u2192", QPointF(500, 50),
                                                         QSizeF(200, 120));
    // This scenario sits on an item rather than on a page and points back to the first page, so
    // reopening has to restore a reference to an element read earlier.
    auto *passed = new PxScenarioEventElement("onTestPassed");
    passed->addAction(new PxScenarioActionElement(first->uniqueId(), "", PxScenarioActionElement::Other, "setPass"));
    test->addScenarioEvent(passed);
    return doc;
}

// The only item of the page, or null.
static PxPageElement *onlyItem(PxArchElement *page)
{
    // A null page gives an empty list and so a null result, as do a page with several children and
    // a child that is not a PxPageElement.
    const QList<QGraphicsItem *> children = page ? page->childItems() : QList<QGraphicsItem *>();
    return children.size() == 1 ? dynamic_cast<PxPageElement *>(children.first()) : nullptr;
}

// Failure is reported as an empty string, because QVERIFY returns without a value and cannot stand
// in a function that returns one; callers check the result with isEmpty. The two forms end up as
// the same kind of folder, so the same comparisons serve both.
QString tst_PxPxfRoundTrip::savedFolder(PxDocument *doc, bool archive, const QString &name)
{
    const QString folder = m_dir->filePath(name);
    if (archive) {
        // The archive stays beside the unpacked folder as name.pxf, and the round-trip test later
        // opens it by that name.
        const QString file = m_dir->filePath(name + ".pxf");
        if (m_manager->saveDocument(doc, file, PxProjectsManager::NativeFile, false) != 0)
            return QString();
        return PxProjectsZipLib::unZip(file, folder) == 0 ? folder : QString();
    }
    // With an empty path the lesson is saved into its own working folder, tmpPath.
    if (m_manager->saveDocument(doc, QString(), PxProjectsManager::NativeFolder, false) != 0)
        return QString();
    // Leftovers are cleared first, since a stale file would otherwise be counted among the
    // resources of this save. The copy then stands apart from the document's own folder, so the
    // document can be changed or deleted afterwards.
    QDir(folder).removeRecursively();
    return PxTestWorkDir::copyTree(doc->tmpPath(), folder) ? folder : QString();
}

// The result maps a file name to the digest of its contents, so comparing two maps finds files
// missing, added, renamed or altered. Being a QMap it is sorted by name, which lets a test compare
// its keys with a list written in alphabetical order. Only files directly in the folder are looked
// at.
QMap<QString, QByteArray> tst_PxPxfRoundTrip::resourceDigests(const QString &folder)
{
    QMap<QString, QByteArray> digests;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        // The XML is left out because its text may differ between saves that mean the same; the
        // tests compare it as a tree instead.
        if (info.fileName() != "document.xml" && file.open(QIODevice::ReadOnly))
            digests.insert(info.fileName(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
    }
    return digests;
}

// Counts the direct children of each element in the tree. Items nested inside other items are not
// looked into.
int tst_PxPxfRoundTrip::countItems(PxArchElement *root, int type)
{
    int count = 0;
    const QList<PxArchElement *> elements = root->buildArchList(PxFlags::AllElements);
    for (PxArchElement *element : elements) {
        for (QGraphicsItem *item : element->childItems())
            count += item->type() == type ? 1 : 0;
    }
    return count;
}

// The list follows the order of buildArchList, and the tests rely on it: with the two pages of
// loadFolder, first() is an item of the shown page and last() one of the page not yet shown.
template<class Item>
QList<Item *> tst_PxPxfRoundTrip::itemsOf(PxArchElement *root)
{
    QList<Item *> found;
    for (PxArchElement *element : root->buildArchList(PxFlags::AllElements)) {
        for (QGraphicsItem *item : element->childItems()) {
            // The cast is unchecked and rests on type() alone, so a class used here needs a Type
            // value of its own that no other item class shares.
            if (item->type() == Item::Type)
                found << static_cast<Item *>(item);
        }
    }
    return found;
}

// Null means that a file could not be written or that the lesson did not load. The markup goes
// into both pages as it stands, so a caller may pass items or further nested pages, but it has to
// be well-formed XML.
PxDocument *tst_PxPxfRoundTrip::loadFolder(const QString &page, const QMap<QString, QByteArray> &files)
{
    const QString folder = m_dir->filePath("in");
    QMap<QString, QByteArray> all = files;
    // Put in after the copy of the caller's files, so this document.xml wins over one of that name
    // passed in.
    all.insert("document.xml", "<V><Project name=\"stored\"><Page name=\"first\">" + page.toUtf8()
                                   + "</Page><Page name=\"second\">" + page.toUtf8() + "</Page></Project></V>");
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (!writeBytes(folder + "/" + it.key(), it.value()))
            return nullptr;
    }
    short error = 0;
    bool cancel = false;
    return m_manager->loadDocument(folder, PxProjectsManager::NativeFolder, error, cancel);
}

void tst_PxPxfRoundTrip::everyKindSurvives_data()
{
    QTest::addColumn<bool>("archive");
    // The reader builds a lesson piece by piece as it reads; an element before the lesson
    // makes it read the whole tree first, which must make the same lesson.
    QTest::addColumn<bool>("whole");
    QTest::newRow("native file") << true << false;
    QTest::newRow("folder form") << false << false;
    QTest::newRow("native file, read whole") << true << true;
    QTest::newRow("folder form, read whole") << false << true;
}

void tst_PxPxfRoundTrip::everyKindSurvives()
{
    QFETCH(bool, archive);
    QFETCH(bool, whole);
    PxDocument *doc = buildLesson();
    // The first save is the measure for all that follows. Its tree and digests are kept in memory,
    // because the files themselves may be edited below.
    const QString first = savedFolder(doc, archive, "first");
    QVERIFY(!first.isEmpty());
    const QStringList tree = pxDomTreeOfFile(first + "/document.xml", {"unicid"});
    const QMap<QString, QByteArray> resources = resourceDigests(first);
    QCOMPARE(resources.keys(), QStringList({"movie.swf", "photo.png", "quiz.pxf", "shape.svg", "sound.wav"}));
    // The lesson is closed before it is opened again, so the loaded one is built from the files
    // and not from anything still live.
    delete doc;
    if (whole) {
        QFile xml(first + "/document.xml");
        QVERIFY(xml.open(QIODevice::ReadOnly));
        QByteArray text = xml.readAll();
        xml.close();
        // Without this check a changed root tag would make the replace below do nothing, and the
        // "read whole" rows would pass while testing the same path as the others.
        QVERIFY(text.contains("<Version_20130212>"));
        // The extra element comes right after the root's opening tag, thus before the lesson. The
        // expected tree was taken earlier and lacks it, so the second save must not write it
        // either.
        text.replace("<Version_20130212>", "<Version_20130212><Other/>");
        QVERIFY(writeBytes(first + "/document.xml", text));
        // The archive rows are loaded from first.pxf, so the edited folder has to be packed again
        // for the change to count. The folder rows read the edited file directly and skip the zip.
        QVERIFY(!archive || PxProjectsZipLib::zip(first, m_dir->filePath("first.pxf"), true) == 0);
    }
    QDir(m_dir->filePath("in")).removeRecursively(); // the reopened lesson needs none of the originals

    // Starts at a value that is not success, so the check for 0 below proves that loading set it.
    short error = 99;
    bool cancel = false;
    const QString source = archive ? m_dir->filePath("first.pxf") : first;
    PxDocument *loaded = m_manager->loadDocument(
        source, archive ? PxProjectsManager::NativeFile : PxProjectsManager::NativeFolder, error, cancel);
    QVERIFY(loaded);
    QCOMPARE(int(error), 0);
    const QString second = savedFolder(loaded, archive, "second");
    QVERIFY(!second.isEmpty());
    // The second save has to match the first in full. An item property that is written but not
    // read back would show here as a changed line.
    QCOMPARE(pxDomTreeOfFile(second + "/document.xml", {"unicid"}), tree);
    QCOMPARE(resourceDigests(second), resources);

    QCOMPARE(m_manager->getPageNames(loaded), QStringList({"First", "Nested", "Second"}));
    // The two arrays run in step: counts[i] belongs to the type UserType + types[i], and the loop
    // bound of 8 must follow their length. Type 55 is expected three times, for the page, the
    // video and the Flash item of buildLesson.
    const int types[] = {50, 51, 53, 54, 55, 56, 58, 59};
    const int counts[] = {1, 1, 1, 1, 3, 1, 1, 1};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(countItems(loaded, QGraphicsItem::UserType + types[i]), counts[i]);
    // Every resource the items use lies in the reopened document's own folder.
    const QList<PxArchElement *> elements = loaded->buildArchList(PxFlags::AllElements);
    for (PxArchElement *element : elements) {
        for (QGraphicsItem *item : element->childItems()) {
            auto *pageElement = dynamic_cast<PxPageElement *>(item);
            if (pageElement && !pageElement->resFileName().isEmpty())
                QCOMPARE(QFileInfo(pageElement->resFileName()).absolutePath(), QFileInfo(loaded->tmpPath()).absoluteFilePath());
        }
    }
}

// Three pictures are placed: a red pic.png, a blue one of the same name from another folder, and
// the red one again. The blue one must not overwrite the first, and the repeated red one must
// share the file already there instead of adding a copy.
void tst_PxPxfRoundTrip::sameFileNameOfAnotherDocumentIsRenamed()
{
    PxDocument *doc = m_manager->createDocument("a", false);
    PxGraphicsPageItem *page = m_manager->createPage(doc, "p", QSizeF(800, 600), "", true);
    const QString red = writePicture("pic.png", Qt::red, QSize(10, 10));
    PxGraphicsPixmapItem *one = m_manager->createPixmapItem(page, red, QPointF(), QSizeF(-1, -1));
    QDir().mkpath(m_dir->filePath("in/other"));
    QImage blue(QSize(10, 10), QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(blue.save(m_dir->filePath("in/other/pic.png")));
    PxGraphicsPixmapItem *two = m_manager->createPixmapItem(page, m_dir->filePath("in/other/pic.png"), QPointF(),
                                                            QSizeF(-1, -1));
    PxGraphicsPixmapItem *three = m_manager->createPixmapItem(page, red, QPointF(), QSizeF(-1, -1));
    // The first file to arrive keeps its own name in the document's folder.
    QCOMPARE(one->resFileName(), doc->tmpPath() + "/pic.png");
    QCOMPARE(QFileInfo(three->resFileName()).absoluteFilePath(), QFileInfo(one->resFileName()).absoluteFilePath());
    QVERIFY(two->resFileName() != one->resFileName());
    QVERIFY(two->resFileName().startsWith(doc->tmpPath() + "/pic"));
    // A new name alone proves little; reading a pixel back shows that the renamed file holds the
    // blue picture and not a second copy of the red one.
    QCOMPARE(QImage(two->resFileName()).pixelColor(0, 0), QColor(Qt::blue));
}

void tst_PxPxfRoundTrip::missingPictureMakesNoItem()
{
    // Three ways for a picture to fail are tried in one page: a file that does not exist, a file
    // that exists but is no picture, and an element with no file name. The lesson itself must
    // still open.
    const QString folder = m_dir->filePath("in");
    QFile xml(folder + "/document.xml");
    QVERIFY(xml.open(QIODevice::WriteOnly));
    xml.write("<V><Project><Page><PixmapObject file_name=\"gone.png\"><TextObject/></PixmapObject>"
              "<PixmapObject file_name=\"document.xml\"/><PixmapObject/>"
              "<TextObject/></Page></Project></V>");
    // Closed by hand because the loader reads the file while this QFile is still in scope;
    // unwritten data could otherwise remain in its buffer.
    xml.close();
    short error = 0;
    bool cancel = false;
    PxDocument *doc = m_manager->loadDocument(folder, PxProjectsManager::NativeFolder, error, cancel);
    QVERIFY(doc);
    // One of the two texts counted next was written inside the first failed picture and the other
    // directly in the page.
    QCOMPARE(countItems(doc, PxGraphicsPixmapItem::Type), 0);
    // The children of an item not made land on the page.
    QCOMPARE(countItems(doc, PxGtaphicsTextItem::Type), 2);
}

void tst_PxPxfRoundTrip::rotatedItemKeepsItsPlace_data()
{
    // The column holds the full type number, so the test can compare it with item->type(); the
    // switch takes UserType off again, and user + 50 arrives at case 50.
    QTest::addColumn<int>("type");
    QTest::addColumn<qreal>("angle");
    const int user = QGraphicsItem::UserType;
    QTest::newRow("text") << user + 50 << 30.0;
    QTest::newRow("raster picture") << user + 51 << 45.0;
    QTest::newRow("audio") << user + 53 << 90.0;
    QTest::newRow("vector picture") << user + 54 << -20.0;
    QTest::newRow("web page") << user + 55 << 12.5;
    QTest::newRow("formula") << user + 59 << 270.0;
    // Tables and test launchers write no rotation: they always come back upright.
}

// The editor turns an item about its centre; the reopened lesson must show it in the same place.
void tst_PxPxfRoundTrip::rotatedItemKeepsItsPlace()
{
    QFETCH(int, type);
    QFETCH(qreal, angle);
    PxDocument *doc = m_manager->createDocument("Turned", false);
    PxGraphicsPageItem *page = m_manager->createPage(doc, "Page", QSizeF(1024, 768), "", true);
    const QPointF at(200, 150);
    PxPageElement *item = nullptr;
    switch (type - QGraphicsItem::UserType) {
    case 50: item = m_manager->createTextItem(page, "<p>Turned words</p>", at, QSizeF(300, 80)); break;
    case 51:
        item = m_manager->createPixmapItem(page, writePicture("photo.png", Qt::darkGreen, QSize(64, 48)), at,
                                           QSizeF(-1, -1));
        break;
    case 53: item = m_manager->createAudioItem(page, writeFile("sound.wav", QByteArray("RIFF....WAVE", 12)), at); break;
    case 54:
        item = m_manager->createSvgItem(page,
                                        writeFile("shape.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                                                               "height=\"30\"><rect width=\"40\" height=\"30\"/></svg>"),
                                        at, QSizeF(0, 0));
        break;
    case 55: item = m_manager->createWebItem(page, QString(), at, QSizeF(320, 200), QString()); break;
    case 59: item = m_manager->createFormulaItem(page, "<math><mi>x</mi></math>", at, QSizeF(120, 60)); break;
    // A type without a case leaves the item null, and the check below then fails the row instead
    // of letting it pass untested.
    default: break;
    }
    QVERIFY(item);
    QCOMPARE(item->type(), type);
    // The origin has to be the centre before the place is measured. Take a bounding rectangle of
    // 120 by 60 from (0, 0), placed at (200, 150) and turned by 270 degrees: about its centre it
    // covers 60 by 120 from (230, 120), but about its corner it would start at (200, 30). A lost
    // origin therefore shows clearly.
    item->setTransformOriginPoint(item->boundingRect().center());
    item->setRotation(angle);
    // Measured in page coordinates, where position, origin and rotation all take effect; comparing
    // pos() alone would miss a wrong origin.
    const QRectF placed = item->mapRectToParent(item->boundingRect());
    const QString file = m_dir->filePath("turned.pxf");
    QCOMPARE(m_manager->saveDocument(doc, file, PxProjectsManager::NativeFile, false), 0);
    delete doc;

    short error = 99;
    bool cancel = false;
    PxDocument *loaded = m_manager->loadDocument(file, PxProjectsManager::NativeFile, error, cancel);
    QVERIFY(loaded);
    const QList<PxArchElement *> pages = loaded->buildArchList(PxFlags::AllElements);
    PxPageElement *back = nullptr;
    // Keeps the first element that holds a single page item. The page was given just one, so no
    // search by type is needed.
    for (PxArchElement *element : pages)
        back = back ? back : onlyItem(element);
    QVERIFY(back);
    QCOMPARE(back->rotation(), angle);
    const QRectF reopened = back->mapRectToParent(back->boundingRect());
    // Half a unit is allowed on each side for rounding in stored numbers. The message prints both
    // rectangles, since a bare failure would not tell which way the item moved.
    QVERIFY2(qAbs(reopened.left() - placed.left()) < 0.5 && qAbs(reopened.top() - placed.top()) < 0.5
                 && qAbs(reopened.width() - placed.width()) < 0.5 && qAbs(reopened.height() - placed.height()) < 0.5,
             qPrintable(QStringLiteral("saved at %1,%2 %3x%4, reopened at %5,%6 %7x%8")
                            .arg(placed.left()).arg(placed.top()).arg(placed.width()).arg(placed.height())
                            .arg(reopened.left()).arg(reopened.top()).arg(reopened.width()).arg(reopened.height())));
    delete loaded;
}

// A stored picture whose header reads is checked no further when the lesson opens: one
// whose data turns out broken shows the placeholder where it is drawn, and its file goes
// into the next save unchanged, shown or not.
void tst_PxPxfRoundTrip::brokenPictureKeepsItemAndFile_data()
{
    QTest::addColumn<bool>("drawn");
    QTest::newRow("drawn before the save") << true;
    QTest::newRow("never drawn") << false;
}

void tst_PxPxfRoundTrip::brokenPictureKeepsItemAndFile()
{
    QFETCH(bool, drawn);
    // The stored size, 80 by 40, is twice the 40 by 20 that the picture itself reports. The two
    // must stay apart: the first is what the save has to write, the second is read from the file.
    PxDocument *doc = loadFolder("<PixmapObject x=\"7\" y=\"8\" width=\"80\" height=\"40\" file_name=\"broken.png\"/>",
                                 {{"broken.png", brokenPng()}});
    QVERIFY(doc);
    const QList<PxGraphicsPixmapItem *> pictures = itemsOf<PxGraphicsPixmapItem>(doc);
    QCOMPARE(pictures.size(), 2);
    // The copy on the page not yet shown, so nothing but this test can have drawn it.
    PxGraphicsPixmapItem *picture = pictures.last();
    QCOMPARE(picture->pictureSize(), QSize(40, 20));
    if (drawn) {
        picture->setEditableMode(false);
        QImage canvas(120, 60, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QStyleOptionGraphicsItem option;
        // Called through QGraphicsItem, where paint is public, whatever access the subclass gives
        // it. The call is virtual, so the picture's own paint still runs.
        static_cast<QGraphicsItem *>(picture)->paint(&painter, &option, nullptr);
        painter.end();
        QVERIFY(picture->pictureFailed());
        // The canvas was filled with white and the point (40, 20) is the middle of an 80 by 40
        // area starting at its corner, so another colour there means that something was drawn.
        QVERIFY(canvas.pixelColor(40, 20) != QColor(Qt::white)); // the placeholder, not a blank
    }
    const QString saved = savedFolder(doc, true, "saved");
    QVERIFY(!saved.isEmpty());
    QFile file(saved + "/broken.png");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte: a save that decoded the picture and wrote it anew could not give the
    // same broken data.
    QCOMPARE(file.readAll(), brokenPng());
    QDomDocument dom;
    QFile xml(saved + "/document.xml");
    QVERIFY(xml.open(QIODevice::ReadOnly) && dom.setContent(&xml));
    // The last page is the one whose picture was drawn or left undrawn above, so the XML checked
    // belongs to the same item.
    const QDomElement element = dom.documentElement().firstChildElement("Project").lastChildElement("Page")
                                    .firstChildElement("PixmapObject");
    QCOMPARE(element.attribute("file_name"), QString("broken.png"));
    QCOMPARE(element.attribute("width"), QString("80"));
}

// A stored text is laid out when it is first shown, drawn, used or saved, and ends up
// just as when it was laid out while the lesson opened: the text item as the reader
// always made it (empty, sized, then given its text) is the measure.
void tst_PxPxfRoundTrip::storedTextGrowsAsBefore_data()
{
    // The firstUse column names the event that must trigger the layout: "scene", "draw", "text" or
    // "save". The test compares these words literally, and one it does not know would pass through
    // without any trigger before the save.
    QTest::addColumn<QString>("html");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("firstUse");
    // Forty characters repeated six times make 240, far more than fits in a box 120 wide and 10
    // high, so the item has to grow downwards.
    const QString longText = "<p>" + QString("A rather long line of words that wraps. ").repeated(6) + "</p>";
    QTest::newRow("taller than stored, shown") << longText << QSizeF(120, 10) << "scene";
    QTest::newRow("taller than stored, saved unseen") << longText << QSizeF(120, 10) << "save";
    QTest::newRow("taller than stored, its text read") << longText << QSizeF(120, 10) << "text";
    // A 60 pixel letter cannot fit a width of 8, and there is no place to break it, so this row
    // covers an item whose width is too small as well.
    QTest::newRow("narrower than a glyph, drawn") << "<p><span style=\"font-size:60px\">W</span></p>" << QSizeF(8, 50)
                                                  << "draw";
    QTest::newRow("fits, saved unseen") << "<p>short</p>" << QSizeF(300, 90) << "save";
}

void tst_PxPxfRoundTrip::storedTextGrowsAsBefore()
{
    QFETCH(QString, html);
    QFETCH(QSizeF, size);
    QFETCH(QString, firstUse);
    PxDocument *reference = m_manager->createDocument("reference", false);
    PxGraphicsPageItem *referencePage = m_manager->createPage(reference, "p", QSizeF(800, 600), "", true);
    // Built in the order that serves as the measure: empty and sized first, text second. Giving
    // the text at creation would test against another path.
    PxGtaphicsTextItem *expected = m_manager->createTextItem(referencePage, QString(), QPointF(5, 6), size);
    expected->safeSetHtml(html);
    QVERIFY(!expected->isTextDeferred());

    // The reader expects the markup as UTF-8 in Base64, which also keeps its angle brackets from
    // being taken for XML elements.
    const QString element = QString("<TextObject x=\"5\" y=\"6\" text_width=\"%1\" text_height=\"%2\">%3</TextObject>")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(QString::fromLatin1(html.toUtf8().toBase64()));
    PxDocument *doc = loadFolder(element);
    QVERIFY(doc);
    const QList<PxGtaphicsTextItem *> texts = itemsOf<PxGtaphicsTextItem>(doc);
    QCOMPARE(texts.size(), 2);
    // The first page is laid out as it is read; the second waits for its first use.
    QVERIFY(!texts.first()->isTextDeferred());
    QCOMPARE(texts.first()->size(), expected->size());
    PxGtaphicsTextItem *text = texts.last();
    // Has to be checked before anything reads the text or size of this item, since the check shows
    // that the layout is still to come.
    QVERIFY(text->isTextDeferred());
    QGraphicsScene scene;
    QGraphicsItem *page = text->parentItem();
    // The page belongs to its document, not to the scene.
    const auto release = qScopeGuard([&] {
        // The guard is declared after the scene and so runs before the scene is destroyed, also
        // when a failed check returns early. A scene deletes the items it still holds, and the
        // document would then be left with a deleted page.
        if (page->scene())
            scene.removeItem(page);
    });
    if (firstUse == "scene") {
        scene.addItem(page);
        QVERIFY(!text->isTextDeferred());
    } else if (firstUse == "draw") {
        QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        QStyleOptionGraphicsItem option;
        static_cast<QGraphicsItem *>(text)->paint(&painter, &option, nullptr);
        QVERIFY(!text->isTextDeferred());
    } else if (firstUse == "text") {
        // Here reading the text is itself the first use; equal words show that it was filled in by
        // then.
        QCOMPARE(text->m_textItem->toPlainText(), expected->m_textItem->toPlainText());
    }
    // The "save" rows skip these checks so that no question put to the item lays it out before the
    // save does. For them the sizes are checked only in the written XML.
    if (firstUse != "save") {
        QCOMPARE(text->size(), expected->size());
        QCOMPARE(text->boundingRect(), expected->boundingRect());
        QCOMPARE(text->m_textItem->textWidth(), expected->m_textItem->textWidth());
    }
    const QString saved = savedFolder(doc, false, "saved");
    QVERIFY(!saved.isEmpty());
    QDomDocument dom;
    QFile xml(saved + "/document.xml");
    QVERIFY(xml.open(QIODevice::ReadOnly) && dom.setContent(&xml));
    const QDomElement written = dom.documentElement().firstChildElement("Project").lastChildElement("Page")
                                    .firstChildElement("TextObject");
    // The grown size must be written, not the stored one. In the first rows that means a
    // text_height above the 10 that was read.
    QCOMPARE(written.attribute("text_width").toDouble(), expected->size().width());
    QCOMPARE(written.attribute("text_height").toDouble(), expected->size().height());
    // The text stored as it was read: its markup, not Qt's writing of it.
    QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(written.text().toLatin1())), expected->markup());
}

// The cells of a stored table left empty build their text documents when first needed;
// the table is laid out, drawn and saved just as one whose cells were all built at once.
void tst_PxPxfRoundTrip::storedTableAsBefore_data()
{
    QTest::addColumn<QString>("firstUse");
    QTest::newRow("shown") << "scene";
    QTest::newRow("saved unseen") << "save";
    QTest::newRow("drawn") << "draw";
    QTest::newRow("a cell's text set") << "text";
}

void tst_PxPxfRoundTrip::storedTableAsBefore()
{
    QFETCH(QString, firstUse);
    const QString filled = "<p><span style=\"font-size:30px\">Wide words here</span></p>";
    // The three cells cover different cases: an ordinary width, a fractional one whose text needs
    // more room, and a very narrow one. The last also gets a minimum height of 44 against 20 for
    // the others, so it can decide the height of the row.
    const QList<qreal> widths = {50, 70.5, 12};
    PxDocument *reference = m_manager->createDocument("reference", false);
    PxGraphicsPageItem *referencePage = m_manager->createPage(reference, "p", QSizeF(800, 600), "", true);
    PxGraphicsTableItem *expected = m_manager->createTableItem(referencePage, 3, 1, QPointF(5, 6));
    QString cells;
    for (int c = 0; c < widths.size(); ++c) {
        PxGraphicsTableCellItem *cell = expected->cellAt(0, c);
        // The reference cell is set up with the same numbers that go into the XML, in the same
        // pass, so the two tables cannot drift apart when the values are edited.
        cell->setTextWidth(widths.at(c));
        cell->setMinHeight(c == 2 ? 44 : 20);
        // Only the middle cell has words. The outer ones are written with the markup of a fresh
        // cell, which the reader is expected to treat as left empty.
        const QString html = c == 1 ? filled : PxGraphicsTableCellItem::freshHtml();
        if (c == 1)
            cell->setHtml(html);
        cells += QString("<TD minHeight=\"%1\" textWidth=\"%2\">%3</TD>")
                     .arg(cell->minHeight())
                     .arg(widths.at(c))
                     .arg(html.toHtmlEscaped());
    }
    // Lays the reference out once all cells have their text and sizes, so its bounds are final
    // before they are compared.
    expected->onCellsContentsChanged();
    PxDocument *doc = loadFolder("<TableObject x=\"5\" y=\"6\" columns=\"3\" rows=\"1\"><TR>" + cells + "</TR></TableObject>");
    QVERIFY(doc);
    const QList<PxGraphicsTableItem *> tables = itemsOf<PxGraphicsTableItem>(doc);
    QCOMPARE(tables.size(), 2);
    PxGraphicsTableItem *table = tables.last();
    QVERIFY(table->cellAt(0, 0)->isDeferred());
    QVERIFY(!table->cellAt(0, 1)->isDeferred()); // its text was read
    // Checked while the empty cells are still waiting: the table must already know its full size
    // without building their documents.
    QCOMPARE(table->boundingRect(), expected->boundingRect());
    QGraphicsScene scene;
    QGraphicsItem *page = table->parentItem();
    const auto release = qScopeGuard([&] {
        // As with the text item, the page must leave the scene before the scene is destroyed, or
        // the scene would delete it.
        if (page->scene())
            scene.removeItem(page);
    });
    QImage canvas(300, 200, QImage::Format_ARGB32_Premultiplied);
    // Same size and format as the first, which an exact comparison of the images needs. Neither
    // has defined pixels yet; the drawing function fills both with white first.
    QImage expectedCanvas = canvas;
    if (firstUse == "scene") {
        scene.addItem(page);
        QVERIFY(!table->cellAt(0, 0)->isDeferred());
        QVERIFY(!table->cellAt(0, 2)->isDeferred());
    } else if (firstUse == "draw") {
        const auto draw = [](PxGraphicsTableItem *item, QImage *image) {
            image->fill(Qt::white);
            QPainter painter(image);
            QStyleOptionGraphicsItem option;
            item->setEditableMode(false);
            static_cast<QGraphicsItem *>(item)->paint(&painter, &option, nullptr);
            // No scene paints here, so the cells have to be drawn by hand after the table, each
            // moved to its own position. Saving and restoring the painter keeps one cell's shift
            // from adding to the next.
            for (PxGraphicsTableCellItem *cell : item->cells()) {
                painter.save();
                painter.translate(cell->pos());
                static_cast<QGraphicsItem *>(cell)->paint(&painter, &option, nullptr);
                painter.restore();
            }
        };
        draw(expected, &expectedCanvas);
        draw(table, &canvas);
        // Both tables went through the same steps on the same background, so every pixel must
        // agree, with no tolerance.
        QCOMPARE(canvas, expectedCanvas);
    } else if (firstUse == "text") {
        // The last cell is deferred until now. The reference gets the same change, so the
        // comparisons below also cover how the rest of the table moves when a waiting cell
        // receives a wide text.
        table->cellAt(0, 2)->setHtml(filled);
        expected->cellAt(0, 2)->setHtml(filled);
        QVERIFY(!table->cellAt(0, 2)->isDeferred());
    }
    QCOMPARE(table->boundingRect(), expected->boundingRect());
    for (int c = 0; c < widths.size(); ++c) {
        QCOMPARE(table->cellAt(0, c)->pos(), expected->cellAt(0, c)->pos());
        QCOMPARE(table->cellAt(0, c)->boundingRect(), expected->cellAt(0, c)->boundingRect());
        QCOMPARE(table->cellAt(0, c)->textWidth(), expected->cellAt(0, c)->textWidth());
    }
    const QString saved = savedFolder(doc, false, "saved");
    QVERIFY(!saved.isEmpty());
    QDomDocument dom;
    QFile xml(saved + "/document.xml");
    QVERIFY(xml.open(QIODevice::ReadOnly) && dom.setContent(&xml));
    QDomElement data = dom.documentElement().firstChildElement("Project").lastChildElement("Page")
                           .firstChildElement("TableObject").firstChildElement("TR").firstChildElement("TD");
    // The XML cell and the column number advance together. The null check stops the test if fewer
    // cells were written than the table has.
    for (int c = 0; c < widths.size(); ++c, data = data.nextSiblingElement("TD")) {
        QVERIFY(!data.isNull());
        PxGraphicsTableCellItem *cell = expected->cellAt(0, c);
        QCOMPARE(data.attribute("textWidth").toDouble(), cell->textWidth());
        QCOMPARE(data.attribute("minHeight").toDouble(), cell->minHeight());
        QCOMPARE(data.text(), cell->toHtml());
    }
}

// Returns the page markup to load, with sizes made too small, and fills laidOut with the lines
// expected after a correct save. An empty string means that the reference could not be saved or
// read. It also leaves quiz.pxf in "in" and the saved lesson in "reference", which a caller uses
// later.
QString tst_PxPxfRoundTrip::launcherAndTablePage(QStringList *laidOut)
{
    PxDocument *reference = m_manager->createDocument("reference", false);
    PxGraphicsPageItem *page = m_manager->createPage(reference, "p", QSizeF(800, 600), "", true);
    m_manager->createTestItem(page, writeFile("quiz.pxf", "test archive bytes"),
                              "<p>Read the <b>whole</b> text first, then start the quiz when you are ready</p>",
                              "Start", QPointF(500, 50), QSizeF(200, 120));
    PxGraphicsTableItem *table = m_manager->createTableItem(page, 2, 1, QPointF(5, 6));
    // One cell has large words in a width of only 40, and the other is a default StoredCell
    // without text, so a filled and an empty cell stand side by side.
    PxGraphicsTableItem::StoredCell wide;
    wide.textWidth = 40;
    wide.html = "<p><span style=\"font-size:30px\">Wide words here</span></p>";
    wide.hasText = true;
    table->readCells({wide, PxGraphicsTableItem::StoredCell()});
    const QString saved = savedFolder(reference, false, "reference");
    // Only the saved files are used from here on, so the reference lesson is gone before the
    // lesson under test is loaded.
    delete reference;
    QDomDocument dom;
    QFile xml(saved + "/document.xml");
    if (saved.isEmpty() || !xml.open(QIODevice::ReadOnly) || !dom.setContent(&xml))
        return QString();
    QDomElement stored = dom.documentElement().firstChildElement("Project").firstChildElement("Page");
    QString text;
    QTextStream out(&text);
    for (QDomElement item = stored.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        if (item.tagName() != "TestObject" && item.tagName() != "TableObject")
            continue;
        // The lines are recorded before the attributes are changed below; the other way round, the
        // expected sizes would be the shrunken ones.
        pxDomLines(item, {"uniqueId"}, 0, *laidOut);
        // Stored smaller than laid out: only laying the texts out gives the sizes saved above.
        item.setAttribute("height", "30");
        // A launcher has no TR element, and asking a null element for children gives null again,
        // so the loop does nothing for it. The table has a single row, so its first TR holds all
        // its cells.
        for (QDomElement data = item.firstChildElement("TR").firstChildElement("TD"); !data.isNull();
             data = data.nextSiblingElement("TD"))
            data.setAttribute("minHeight", "20");
        item.save(out, 0);
    }
    return text;
}

// Walks two trees, because a graphics item need not be a QObject: findChildren covers the QObject
// children of each graphics object, and the recursion covers the child items. The tests only ask
// whether the sum is zero, so its exact size carries no meaning.
int tst_PxPxfRoundTrip::textDocumentsUnder(QGraphicsItem *item)
{
    int count = 0;
    if (QGraphicsObject *object = item->toGraphicsObject())
        count += object->findChildren<QTextDocument *>().size();
    for (QGraphicsItem *child : item->childItems())
        count += textDocumentsUnder(child);
    return count;
}

// A stored test launcher and table lay their texts out when first needed; saved unseen or
// after every page was shown, the lesson writes what laying them out at once writes.
void tst_PxPxfRoundTrip::storedLauncherAndTableAsLaidOutAtOnce_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("saved unseen") << false;
    QTest::newRow("saved after every page was shown") << true;
}

void tst_PxPxfRoundTrip::storedLauncherAndTableAsLaidOutAtOnce()
{
    QFETCH(bool, shown);
    QStringList expected;
    const QString stored = launcherAndTablePage(&expected);
    QVERIFY(!stored.isEmpty());
    // Makes sure that both the launcher and the table were recorded. With a missing entry the
    // comparison below would check less than it claims.
    QCOMPARE(expected.filter(QRegularExpression("^(TestObject|TableObject) ")).size(), 2);
    QVERIFY2(!stored.contains(expected.first()), "the stored sizes differ from the laid-out ones");
    PxDocument *doc = loadFolder(stored, {{"quiz.pxf", "test archive bytes"}});
    QVERIFY(doc);
    QGraphicsScene scene;
    const QList<PxArchElement *> pages = doc->buildArchList(PxFlags::AllElements);
    // Set up before the pages are shown, so a return halfway through the loop cannot leave a page
    // to be deleted by the scene. Pages not in this scene are skipped.
    const auto release = qScopeGuard([&] {
        for (PxArchElement *page : pages) {
            if (page->scene() == &scene)
                scene.removeItem(page);
        }
    });
    if (shown) {
        for (PxArchElement *page : pages) {
            // The list can hold the document itself, which is not a page to show. Taking each page
            // out again at once keeps one page in the scene at a time.
            if (page != doc) {
                scene.addItem(page);
                scene.removeItem(page);
            }
        }
    }
    const QString saved = savedFolder(doc, false, "saved");
    QVERIFY(!saved.isEmpty());
    QDomDocument dom;
    QFile xml(saved + "/document.xml");
    QVERIFY(xml.open(QIODevice::ReadOnly) && dom.setContent(&xml));
    int pagesSeen = 0;
    // Both pages must give the same lines as the reference, the one shown at opening and the one
    // that may never have been shown.
    for (QDomElement page = dom.documentElement().firstChildElement("Project").firstChildElement("Page");
         !page.isNull(); page = page.nextSiblingElement("Page"), ++pagesSeen) {
        QStringList lines;
        for (QDomElement item = page.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
            if (item.tagName() == "TestObject" || item.tagName() == "TableObject")
                pxDomLines(item, {"uniqueId"}, 0, lines);
        }
        QCOMPARE(lines, expected);
    }
    // Without this count a save that wrote no pages would skip the loop and pass.
    QCOMPARE(pagesSeen, 2);
    // The editor turns them about the centres of their laid-out sizes.
    QList<PxPageElement *> items;
    for (PxGraphicsTestItem *launcher : itemsOf<PxGraphicsTestItem>(doc))
        items << launcher;
    for (PxGraphicsTableItem *table : itemsOf<PxGraphicsTableItem>(doc))
        items << table;
    // Two launchers and two tables, one of each on each page; an empty list would leave the next
    // check with nothing to test.
    QCOMPARE(items.size(), 4);
    // The origin has to follow when a late layout changes the size, as an origin left at the
    // centre of the stored size would turn the item about the wrong point.
    for (PxPageElement *item : qAsConst(items))
        QCOMPARE(item->transformOriginPoint(), item->boundingRect().center());
    QCOMPARE(resourceDigests(saved).value("quiz.pxf"), resourceDigests(m_dir->filePath("reference")).value("quiz.pxf"));
}

// Reading a lesson builds no text document for the launchers and tables of a page not
// shown: the open costs what its first page needs, not what all of them do.
void tst_PxPxfRoundTrip::unseenPagesBuildNoTextDocuments()
{
    QStringList laidOut;
    const QString stored = launcherAndTablePage(&laidOut);
    QVERIFY(!stored.isEmpty());
    PxDocument *doc = loadFolder(stored, {{"quiz.pxf", "test archive bytes"}});
    QVERIFY(doc);
    const QList<PxGraphicsTestItem *> launchers = itemsOf<PxGraphicsTestItem>(doc);
    const QList<PxGraphicsTableItem *> tables = itemsOf<PxGraphicsTableItem>(doc);
    QCOMPARE(launchers.size(), 2);
    QCOMPARE(tables.size(), 2);
    // The counts must be taken before any text is asked for, since the reads further down build
    // the documents.
    QCOMPARE(textDocumentsUnder(launchers.last()), 0);
    QCOMPARE(textDocumentsUnder(tables.last()), 0);
    // Used, each builds what it shows.
    QVERIFY(launchers.last()->captionText().contains("whole"));
    QVERIFY(textDocumentsUnder(launchers.last()) > 0);
    QVERIFY(tables.last()->cellAt(0, 0)->toHtml().contains("Wide words"));
    QVERIFY(textDocumentsUnder(tables.last()) > 0);
}

// The texts of pages not yet shown are laid out while the event loop waits, and a lesson
// closed before that is done leaves nothing behind that still runs.
void tst_PxPxfRoundTrip::storedTextsLaidOutWhileIdle()
{
    const QString text = "<TextObject x=\"5\" y=\"6\" text_width=\"100\" text_height=\"20\">"
                         + QString::fromLatin1(QByteArray("<p>words</p>").toBase64()) + "</TextObject>";
    // Fifty texts a page leave work undone when the lesson opens. The last one is still waiting
    // here, so the delete below does fall in the middle of that work.
    PxDocument *closed = loadFolder(text.repeated(50));
    QVERIFY(closed);
    QVERIFY(itemsOf<PxGtaphicsTextItem>(closed).last()->isTextDeferred());
    delete closed;
    // Gives anything left over from the closed lesson its chance to run; a callback that still
    // used the deleted items would do its harm here.
    QCoreApplication::processEvents();
    PxDocument *doc = loadFolder(text.repeated(50));
    QVERIFY(doc);
    const QList<PxGtaphicsTextItem *> texts = itemsOf<PxGtaphicsTextItem>(doc);
    QCOMPARE(texts.size(), 100);
    QVERIFY(texts.last()->isTextDeferred());
    // QTRY_VERIFY keeps the event loop running while it waits, and that is what lets the idle work
    // proceed. Nothing in this test uses the texts, so only that work can clear the last of them.
    QTRY_VERIFY(std::none_of(texts.cbegin(), texts.cend(), [](PxGtaphicsTextItem *t) { return t->isTextDeferred(); }));
    QCOMPARE(texts.last()->m_textItem->toPlainText(), QString("words"));
}

// A lesson of more texts than are laid out while idle lays out those of its first pages
// and leaves the others to their first showing, so an idle editor holds no more of them.
void tst_PxPxfRoundTrip::idleLayoutKeepsToTheFirstTexts()
{
    const QString text = "<Page name=\"p\"><TextObject x=\"5\" y=\"6\" text_width=\"100\" text_height=\"20\">"
                         + QString::fromLatin1(QByteArray("<p>words</p>").toBase64()) + "</TextObject></Page>";
    // Below each of the lesson's two pages: one text a page, 50 beyond the bound in all.
    const int pages = PxPxfPlugin::IdleLayoutTexts / 2 + 25;
    PxDocument *doc = loadFolder(text.repeated(pages));
    QVERIFY(doc);
    const QList<PxGtaphicsTextItem *> texts = itemsOf<PxGtaphicsTextItem>(doc);
    QCOMPARE(texts.size(), 2 * pages);
    // Splits the list at the bound. This works because itemsOf lists the texts in page order,
    // which is also the order in which the idle work is expected to take them.
    const auto bound = texts.cbegin() + PxPxfPlugin::IdleLayoutTexts;
    QTRY_VERIFY(std::none_of(texts.cbegin(), bound, [](PxGtaphicsTextItem *t) { return t->isTextDeferred(); }));
    // Nothing is left running that would lay out the others.
    QTRY_VERIFY(doc->findChildren<QTimer *>().isEmpty());
    QVERIFY(std::all_of(bound, texts.cend(), [](PxGtaphicsTextItem *t) { return t->isTextDeferred(); }));
    // A text left waiting is laid out when it is used.
    QCOMPARE(texts.last()->m_textItem->toPlainText(), QString("words"));
}

// Supplies main with an application object, which the fonts, pictures and scenes used here need.
// The moc file is included after it because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_PxPxfRoundTrip)
#include "tst_pxpxfroundtrip.moc"
