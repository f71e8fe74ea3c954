/*
 * Saves pages and single items as template archives, looks inside those archives, then loads them
 * into documents and compares what arrives with what was saved. The helpers build the material (a
 * lesson page, one item of a given kind, an archive around hand-written XML) or turn saved
 * elements into lists of lines that QCOMPARE can match. A round trip runs in a fixed order: build,
 * save, set the current element, load, compare. The current element has to be set because the
 * plugin refuses to load without a current document. Saving and loading share one work folder, so
 * several tests also check what is left in it.
 */
#include <QDomDocument>
#include <QGraphicsRectItem>
#include <QImage>
#include <QProcess>
#include <QTextDocumentFragment>
#include <QTemporaryDir>
#include <QtTest>

#include "../../tests/pxdomtree.h"
#include "formats/pxpxfitemreader.h"
#include "formats/pxpxfplugin.h"
#include "items/audio/pxgraphicsaudioplayitem.h"
#include "items/formula/pxgraphicsformulaitem.h"
#include "items/pixmap/pxgraphicspixmapitem.h"
#include "items/svg/pxgraphicssvgitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "items/text/pxbase64text.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/web/pxgraphicswebitem.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxprojectsziplib.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioeventelement.h"

namespace {
const char TextHtml[] = "<p>Hello <b>world</b></p>";
}

// Page and element templates: writing, the archive's content, and adding them to an
// open document, through the plugin and through the projects manager.
class tst_PxPxfTemplates : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this pair around each test function and each data row, so documents,
    // identifiers and work folders don't carry over from one row to the next.
    void init();
    void cleanup();

    void saveFailures_data();
    void saveFailures();
    void pageTemplateFile();
    void pageTemplateRoundTrip();
    void samePageTemplateTwiceGetsFreshIdentifiers();
    void templateIntoLargeLessonChecksIdentifiersOnce();
    void pageTemplateOpenedAsDocument_data();
    void pageTemplateOpenedAsDocument();
    void staleWorkFilesAreNotPacked();
    void elementTemplate_data();
    void elementTemplate();
    void otherKindGivesEmptyElementTemplate();
    void loadFailures_data();
    void loadFailures();
    void loadWithoutCurrentDocumentTouchesNothing();
    void projectFileAddsItsPages();
    void pageTemplateWinsOverProject();
    void checkPxfTypeOfTemplates();

private:
    PxGraphicsPageItem *lessonPage(PxDocument *doc);
    QGraphicsItem *makeItem(const QString &kind, PxGraphicsPageItem *page);
    QString makeArchive(const QString &name, const QByteArray &xml);
    QStringList archiveNames(const QString &archive);
    QDomDocument archiveDom(const QString &archive);
    static QStringList itemTree(QGraphicsItem *item, const QStringList &ignored);
    static QStringList pageTree(PxGraphicsPageItem *page);
    // Has to name the same folder the plugin works in. If the two drifted apart, the checks that
    // the folder is gone would pass without proving anything, and the planted stale files would
    // lie where no save looks.
    QString work() const { return m_manager->workPath() + "/tmp_path"; }

    // Both are owned by the test: created in init() and deleted in cleanup(), where their order
    // matters.
    QTemporaryDir *m_dir = nullptr;
    PxProjectsManager *m_manager = nullptr;
};

void tst_PxPxfTemplates::init()
{
    // The manager works in a subfolder, made before its path is handed over. The tests' own files,
    // such as pictures and archives, lie one level higher and so stay out of the manager's way.
    m_dir = new QTemporaryDir;
    QDir(m_dir->path()).mkdir("work");
    m_manager = new PxProjectsManager(m_dir->filePath("work"), true);
}

void tst_PxPxfTemplates::cleanup()
{
    // The manager goes first, while the folder it was given still exists; deleting the
    // QTemporaryDir then removes the whole tree from disk.
    delete m_manager;
    delete m_dir;
}

// A page with a scenario action aimed at itself, a child page and two text items.
PxGraphicsPageItem *tst_PxPxfTemplates::lessonPage(PxDocument *doc)
{
    PxGraphicsPageItem *page = m_manager->createPage(doc, "Lesson", QSizeF(640, 480), QString(), true);
    // The action carries the page's own identifier, so a load that renewed the page but not its
    // actions would leave the copy's action pointing at the source page.
    auto *event = new PxScenarioEventElement("onPass");
    page->addScenarioEvent(event);
    event->addAction(new PxScenarioActionElement(page->uniqueId(), QString(), PxScenarioActionElement::CastType(1),
                                                 "setLock"));
    // Nested under the page rather than beside it, so a template has to carry a sub-tree: two
    // "Page" elements, one inside the other.
    PxGraphicsPageItem *child = m_manager->createPage(page, "Child", QSizeF(320, 240), QString(), true);
    m_manager->createTextItem(child, "<p>inside</p>", QPointF(5, 5), QSizeF(100, 40));
    m_manager->createTextItem(page, TextHtml, QPointF(20, 30), QSizeF(300, 80));
    return page;
}

// Makes one item of the given kind on the page. Text, web, table and formula return before a file
// is written; for the other kinds the name is also the suffix of the resource file. A kind that
// matches no branch ends as a test launcher, which is how "pxt" gets there. Null means the
// resource file could not be opened for writing.
QGraphicsItem *tst_PxPxfTemplates::makeItem(const QString &kind, PxGraphicsPageItem *page)
{
    const QPointF pos(12, 34);
    if (kind == "text")
        return m_manager->createTextItem(page, TextHtml, pos, QSizeF(200, 60));
    if (kind == "web") {
        PxGraphicsWebItem *web = m_manager->createWebItem(page, QString(), pos, QSizeF(320, 240), QString());
        // The kind and address are set before the HTML, since the HTML is built from the address.
        web->contentKind = PxGraphicsWebItem::OnlineVideo;
        web->mediaUrl = "https://video.example/clip";
        web->setHtml(PxGraphicsWebItem::mediaHtml(web->mediaUrl));
        return web;
    }
    if (kind == "table") {
        auto *table = new PxGraphicsTableItem(3, 2, page);
        table->setPos(pos);
        return table;
    }
    if (kind == "formula") {
        auto *formula = new PxGraphicsFormulaItem(page);
        formula->setPos(pos);
        formula->setMmlCode("<math><mi>x</mi><mo>+</mo><mn>1</mn></math>", QSizeF(120, 50));
        return formula;
    }
    // Gives "picture.png", "picture.svg", "picture.wav" or "picture.pxt", the names that the
    // resource column of elementTemplate_data() expects to find in the archive.
    const QString file = m_dir->filePath("picture." + kind);
    if (kind == "png") {
        // The image is 8 by 4 pixels and the item 80 by 40, so a size lost on the way can be told
        // from one that was stored: the picture's own size would not match.
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(file, "PNG");
        auto *pixmap = new PxGraphicsPixmapItem(page);
        pixmap->setPos(pos);
        pixmap->setResourceFile(file);
        pixmap->setSize(QSizeF(80, 40), Qt::IgnoreAspectRatio);
        return pixmap;
    }
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return nullptr;
    if (kind == "svg") {
        out.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                  "<rect width=\"20\" height=\"10\" fill=\"blue\"/></svg>");
        // Closed before the item gets the path, because bytes still in the buffer would not be on
        // disk if the item reads the file at once.
        out.close();
        auto *svg = new PxGraphicsSvgItem(page);
        svg->setPos(pos);
        svg->setResourceFile(file);
        return svg;
    }
    // Sixteen bytes that merely begin like a sound file serve both remaining kinds. The tests look
    // at whether the resource travels with the item, not at whether it plays or opens.
    out.write("RIFF....WAVEfmt ");
    out.close();
    if (kind == "wav") {
        auto *audio = new PxGraphicsAudioPlayItem(page);
        audio->setPos(pos);
        audio->setResourceFile(file);
        return audio;
    }
    auto *test = new PxGraphicsTestItem(file, page);
    test->setPos(pos);
    test->setSize(QSizeF(240, 220), Qt::IgnoreAspectRatio);
    return test;
}

// Zips a folder holding the XML as document.xml, which allows content that the plugin itself would
// not write. The folder gets ".in" after the name so that it doesn't collide with the archive of
// that name beside it. An empty string comes back when writing or zipping failed.
QString tst_PxPxfTemplates::makeArchive(const QString &name, const QByteArray &xml)
{
    const QString folder = m_dir->filePath(name + ".in");
    QDir().mkpath(folder);
    QFile file(folder + "/document.xml");
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(xml);
    file.close();
    const QString archive = m_dir->filePath(name);
    return PxProjectsZipLib::zip(folder, archive, true) == 0 ? archive : QString();
}

// The entry names as Python's zipfile reads them.
QStringList tst_PxPxfTemplates::archiveNames(const QString &archive)
{
    // A second zip reader is used on purpose: checking with the library that packed the archive
    // could hide a mistake it makes both ways. The names come sorted, so a caller expecting
    // several has to sort its list too.
    QProcess python;
    python.start("/usr/bin/python3", {"-c", "import sys, zipfile; print('\\n'.join(sorted(zipfile.ZipFile(sys.argv[1])"
                                   ".namelist())))",
                             archive});
    // A failure comes back as a list with the error text in it. It can't equal the expected names,
    // and QCOMPARE then has the reason at hand to print.
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return {"python3 failed: " + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QDomDocument tst_PxPxfTemplates::archiveDom(const QString &archive)
{
    // Emptied first, or a document.xml left by an earlier call could be read in place of one this
    // archive lacks. On failure the returned document is null, so the callers' checks of tag names
    // fail rather than crash.
    const QString folder = m_dir->filePath("unpacked");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QDomDocument dom;
    if (PxProjectsZipLib::unZip(archive, folder) == 0) {
        QFile file(folder + "/document.xml");
        if (file.open(QIODevice::ReadOnly))
            dom.setContent(&file);
    }
    return dom;
}

// Text items store their HTML as Base64; rich-text markup is Qt's to choose, so the
// trees compare the text it holds.
static QStringList readableTree(const QDomDocument &dom, const QStringList &ignored)
{
    // The mark "#text " is six characters long, so at + 6 is where the stored text begins. With
    // the mark at position 4, the first 10 characters are kept and the rest is decoded and reduced
    // to plain text. Lines without the mark stay as they are. The loop variable is a reference,
    // which is what makes the change reach the list.
    QStringList lines = pxDomTree(dom, ignored);
    for (QString &line : lines) {
        const int at = line.indexOf("#text ");
        if (at >= 0)
            line = line.left(at + 6)
                   + QTextDocumentFragment::fromHtml(PxBase64Text::decode(line.mid(at + 6), true)).toPlainText();
    }
    return lines;
}

// Lists what the item writes when it saves itself, so two items compare by their stored form.
// Resource files that saving may produce go to a scratch folder that disappears on return, which
// leaves the manager's work folder untouched.
QStringList tst_PxPxfTemplates::itemTree(QGraphicsItem *item, const QStringList &ignored)
{
    QDomDocument dom;
    QDomElement root = dom.createElement("root");
    dom.appendChild(root);
    QTemporaryDir scratch;
    if (auto *element = dynamic_cast<PxPageElement *>(item))
        element->save(scratch.path(), dom, root);
    return readableTree(dom, ignored);
}

// The page's element without identifiers, which templates renew.
QStringList tst_PxPxfTemplates::pageTree(PxGraphicsPageItem *page)
{
    // The targets of actions are left out along with the identifiers, so equal trees say nothing
    // about where an action points. Tests that care compare archElementId() with the page's
    // uniqueId() separately.
    QDomDocument dom;
    QDomElement root = dom.createElement("root");
    dom.appendChild(root);
    QTemporaryDir scratch;
    page->save(scratch.path(), dom, root);
    return readableTree(dom, {"uniqueId", "archElementId"});
}

void tst_PxPxfTemplates::saveFailures_data()
{
    // The plugin tells the two causes apart, -1 for a missing file name and -2 for nothing to
    // save, while the manager answers -1 to both. The columns are separate so that either side can
    // be pinned down by itself.
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<bool>("withObject");
    QTest::addColumn<int>("pluginResult");
    QTest::addColumn<int>("managerResult");
    QTest::newRow("empty file name") << false << true << -1 << -1;
    QTest::newRow("null page or item") << true << false << -2 << -1;
}

void tst_PxPxfTemplates::saveFailures()
{
    QFETCH(bool, withFile);
    QFETCH(bool, withObject);
    QFETCH(int, pluginResult);
    QFETCH(int, managerResult);
    // One row leaves out the file name and the other the object, so a single cause is at work in
    // each and the code returned can be traced to it.
    PxDocument *doc = m_manager->createDocument("doc", false);
    PxGraphicsPageItem *page = withObject ? lessonPage(doc) : nullptr;
    QGraphicsItem *item = withObject ? makeItem("text", page) : nullptr;
    const QString file = withFile ? m_dir->filePath("t.pxf") : QString();
    PxPxfPlugin plugin(m_manager, nullptr);
    QCOMPARE(plugin.savePage(page, file), pluginResult);
    QCOMPARE(plugin.saveElement(item, file), pluginResult);
    QCOMPARE(m_manager->savePage(page, file), managerResult);
    QCOMPARE(m_manager->saveElement(item, file), managerResult);
    QVERIFY(!QFileInfo::exists(m_dir->filePath("t.pxf")));
}

void tst_PxPxfTemplates::pageTemplateFile()
{
    PxDocument *doc = m_manager->createDocument("doc", false);
    PxGraphicsPageItem *page = lessonPage(doc);
    const QString file = m_dir->filePath("page.pxf");
    QCOMPARE(m_manager->savePage(page, file), 0);
    QVERIFY(!QFileInfo::exists(work()));
    // The lesson holds pages and text items but no pictures or other resource files, so the XML is
    // the sole entry.
    QCOMPARE(archiveNames(file), QStringList{"document.xml"});

    const QDomDocument dom = archiveDom(file);
    QCOMPARE(dom.doctype().name(), QString("PlurexTemplate"));
    QCOMPARE(dom.documentElement().tagName(), QString("Version_20130212"));
    const QDomElement content = dom.documentElement().firstChildElement();
    QCOMPARE(content.tagName(), QString("PageTemplate"));
    QCOMPARE(content.attribute("name"), QString("Lesson"));
    QCOMPARE(content.attribute("unicid"), page->uniqueId());
    QCOMPARE(content.attribute("master"), QString("root"));
    // elementsByTagName() searches the whole sub-tree and finds both the lesson and its child;
    // firstChildElement() in the next check looks at direct children and so finds the lesson.
    QCOMPARE(content.elementsByTagName("Page").size(), 2);
    QCOMPARE(content.firstChildElement("Page").attribute("uniqueId"), page->uniqueId());
}

void tst_PxPxfTemplates::pageTemplateRoundTrip()
{
    PxDocument *source = m_manager->createDocument("source", false);
    PxGraphicsPageItem *page = lessonPage(source);
    const QString file = m_dir->filePath("page.pxf");
    QCOMPARE(m_manager->savePage(page, file), 0);

    PxDocument *target = m_manager->createDocument("target", false);
    PxGraphicsPageItem *host = m_manager->createPage(target, "Host", QSizeF(800, 600), QString(), true);
    // The host already has a child, which shows that loading appends: the existing page stays at
    // index 0 and the added one is at index 1.
    m_manager->createPage(host, "Existing", QSizeF(800, 600), QString(), true);
    m_manager->setCurrentElement(host);
    // The expected value is cast because QCOMPARE wants both sides of the same type and the
    // manager returns a short.
    QCOMPARE(m_manager->loadPageOrElement(host, file), short(0));
    QVERIFY(!QFileInfo::exists(work()));

    QCOMPARE(host->logicChilds().size(), 2);
    QCOMPARE(dynamic_cast<PxGraphicsPageItem *>(host->logicChilds().at(0))->name(), QString("Existing"));
    auto *added = dynamic_cast<PxGraphicsPageItem *>(host->logicChilds().at(1));
    QVERIFY(added);
    QCOMPARE(added->name(), QString("Lesson"));
    QCOMPARE(pageTree(added), pageTree(page));
    // The scenario action aimed at the template's own page follows it to its new identifier.
    QCOMPARE(added->scenarioEngine.events().first()->actions().first()->archElementId(), added->uniqueId());
}

void tst_PxPxfTemplates::samePageTemplateTwiceGetsFreshIdentifiers()
{
    // The source page stays open and the template goes into its own document, so the stored
    // identifiers are already in use at the first load. A second load also has to avoid those
    // given out by the first.
    PxDocument *doc = m_manager->createDocument("doc", false);
    PxGraphicsPageItem *page = lessonPage(doc);
    const QString file = m_dir->filePath("page.pxf");
    QCOMPARE(m_manager->savePage(page, file), 0);
    m_manager->setCurrentElement(page);
    QCOMPARE(m_manager->loadPageOrElement(doc, file), short(0));
    QCOMPARE(m_manager->loadPageOrElement(doc, file), short(0));

    QStringList ids;
    for (PxArchElement *element : doc->buildArchList(PxFlags::AllElements))
        ids << element->uniqueId();
    QCOMPARE(ids.size(), 7); // the document, and three times a page with its child
    // A set drops duplicates, so equal sizes mean that no identifier occurs twice.
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    // Index 0 is the original page; the copies follow at 1 and 2.
    for (int i = 1; i <= 2; ++i) {
        auto *copy = dynamic_cast<PxGraphicsPageItem *>(doc->logicChilds().at(i));
        QVERIFY(copy);
        QCOMPARE(pageTree(copy), pageTree(page));
        QCOMPARE(copy->scenarioEngine.events().first()->actions().first()->archElementId(), copy->uniqueId());
    }
}

// A template of many pages inserted into a lesson of many: each new identifier is checked
// against the identifiers taken when the insertion began, not against a list of every
// open element made again for each page; all are fresh and unique.
void tst_PxPxfTemplates::templateIntoLargeLessonChecksIdentifiersOnce()
{
    PxDocument *doc = m_manager->createDocument("doc", false);
    for (int i = 0; i < 200; ++i)
        m_manager->createPage(doc, QString("p%1").arg(i), QSizeF(80, 60), QString(), true);
    QByteArray xml = "<V><PageTemplate>";
    // Odd pages have no identifier and even ones an empty one, 75 of each. Both read as an empty
    // string in renewAll(), which must still give the page a new identifier but must not enter the
    // empty string as one that actions could name.
    for (int i = 0; i < 150; ++i)
        xml += i % 2 ? "<Page name=\"t\"/>" : "<Page name=\"t\" uniqueId=\"\"/>";
    const QString file = makeArchive("many.pxf", xml + "</PageTemplate></V>");
    m_manager->setCurrentElement(doc);
    // Read after the 200 pages exist, so lists built while creating them don't count. The counter
    // belongs to the class rather than to one manager, which is why the test compares a difference
    // and not the value itself.
    const quint64 before = PxProjectsManager::identifierListsBuilt();
    QCOMPARE(m_manager->loadPageOrElement(doc, file), short(0));
    // The limit leaves room for a few lists per insertion. Building one for each inserted page
    // would bring the difference to at least 150.
    QVERIFY2(PxProjectsManager::identifierListsBuilt() - before <= 3,
             qPrintable(QString::number(PxProjectsManager::identifierListsBuilt() - before)));

    QSet<QString> ids;
    for (PxArchElement *element : doc->buildArchList(PxFlags::AllElements)) {
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(element->uniqueId()).hasMatch());
        ids << element->uniqueId();
    }
    // The document, the 200 pages made here and the 150 from the template: 351 identifiers, all
    // different, or the set would be smaller.
    QCOMPARE(ids.size(), 1 + 200 + 150);
}

void tst_PxPxfTemplates::pageTemplateOpenedAsDocument_data()
{
    QTest::addColumn<bool>("originalOpen");
    QTest::newRow("original closed") << false;
    QTest::newRow("original still open") << true;
}

// Opened through the file-open path, a page template's stored "unicid" is its page's
// identifier, not a document's: the page keeps it while it is free, and the action aimed
// at the page stays aimed at the page either way.
void tst_PxPxfTemplates::pageTemplateOpenedAsDocument()
{
    QFETCH(bool, originalOpen);
    PxDocument *source = m_manager->createDocument("source", false);
    PxGraphicsPageItem *page = lessonPage(source);
    // Kept as a string, since the checks below need the identifier after the source document may
    // have been deleted.
    const QString pageId = page->uniqueId();
    const QString file = m_dir->filePath("page.pxf");
    QCOMPARE(m_manager->savePage(page, file), 0);
    // Taken off the manager before it is deleted, so that the manager no longer counts it among
    // the open documents and the page's identifier becomes free.
    if (!originalOpen) {
        m_manager->removeDocument(source);
        delete source;
    }

    short error = 0;
    bool cancel = false;
    PxDocument *opened = m_manager->loadDocument(file, PxProjectsManager::NativeFile, error, cancel);
    QCOMPARE(error, short(0));
    QVERIFY(opened);
    QCOMPARE(opened->logicChilds().size(), 1);
    auto *read = dynamic_cast<PxGraphicsPageItem *>(opened->logicChilds().first());
    QVERIFY(read);
    // The template's "unicid" equals the page's identifier. Had the new document taken it over,
    // document and page would compete for one identifier.
    QVERIFY(opened->uniqueId() != pageId);
    if (originalOpen)
        QVERIFY(read->uniqueId() != pageId);
    else
        QCOMPARE(read->uniqueId(), pageId);
    QCOMPARE(read->scenarioEngine.events().first()->actions().first()->archElementId(), read->uniqueId());
}

void tst_PxPxfTemplates::staleWorkFilesAreNotPacked()
{
    // Files are planted both directly in the work folder and in a subfolder, so clearing just the
    // top level would not be enough to pass.
    QDir().mkpath(work() + "/old");
    QFile stale(work() + "/stale.png");
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    QFile(work() + "/old/left.txt").open(QIODevice::WriteOnly);

    PxDocument *doc = m_manager->createDocument("doc", false);
    PxGraphicsPageItem *page = lessonPage(doc);
    QCOMPARE(m_manager->savePage(page, m_dir->filePath("page.pxf")), 0);
    QCOMPARE(archiveNames(m_dir->filePath("page.pxf")), QStringList{"document.xml"});
    // The save above removed the work folder, so it is made again with a new stray file;
    // saveElement() is tested from the same starting point as savePage().
    QDir().mkpath(work());
    QFile(work() + "/stale.png").open(QIODevice::WriteOnly);
    QCOMPARE(m_manager->saveElement(makeItem("text", page), m_dir->filePath("item.pxf")), 0);
    QCOMPARE(archiveNames(m_dir->filePath("item.pxf")), QStringList{"document.xml"});
}

void tst_PxPxfTemplates::elementTemplate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("resource");
    // The kind goes to makeItem(), the tag is the element expected inside the template, and the
    // resource is the entry expected beside document.xml, empty for kinds that bring no file.
    QTest::newRow("text") << "text" << "TextObject" << "";
    QTest::newRow("web") << "web" << "WebMediaObject" << "";
    QTest::newRow("table") << "table" << "TableObject" << "";
    QTest::newRow("picture") << "png" << "PixmapObject" << "picture.png";
    QTest::newRow("svg") << "svg" << "SvgObject" << "picture.svg";
    QTest::newRow("formula") << "formula" << "FormulaObject" << "";
    QTest::newRow("audio") << "wav" << "AudioObject" << "picture.wav";
    QTest::newRow("test launcher") << "pxt" << "TestObject" << "picture.pxt";
}

void tst_PxPxfTemplates::elementTemplate()
{
    QFETCH(QString, kind);
    QFETCH(QString, tag);
    QFETCH(QString, resource);
    PxDocument *source = m_manager->createDocument("source", false);
    PxGraphicsPageItem *page = m_manager->createPage(source, "p", QSizeF(800, 600), QString(), true);
    QGraphicsItem *item = makeItem(kind, page);
    QVERIFY(item);
    const QString file = m_dir->filePath("item.pxf");
    QCOMPARE(m_manager->saveElement(item, file), 0);
    QVERIFY(!QFileInfo::exists(work()));

    QStringList expected{"document.xml"};
    if (!resource.isEmpty())
        expected << resource;
    // archiveNames() returns sorted names, so the expected list is put in the same order.
    expected.sort();
    QCOMPARE(archiveNames(file), expected);
    const QDomDocument dom = archiveDom(file);
    QCOMPARE(dom.doctype().name(), QString("PlurexTemplate"));
    const QDomElement content = dom.documentElement().firstChildElement("ElementTemplate");
    // An element template has "master" alone, whereas a page template also carries "name" and
    // "unicid".
    QCOMPARE(content.attributes().size(), 1);
    QCOMPARE(content.attribute("master"), QString("root"));
    QCOMPARE(content.childNodes().size(), 1);
    QCOMPARE(content.firstChildElement().tagName(), tag);
    QCOMPARE(m_manager->checkPxfType(file), 2);

    // Ties the two directions together: the tag just found in the written archive must be one that
    // the reader takes for an item.
    QVERIFY(PxPxfItemReader(m_manager).isItemTag(tag));
    PxDocument *target = m_manager->createDocument("target", false);
    PxGraphicsPageItem *host = m_manager->createPage(target, "Host", QSizeF(800, 600), QString(), true);
    m_manager->setCurrentElement(host);
    QCOMPARE(m_manager->loadPageOrElement(host, file), short(0));
    QCOMPARE(host->childItems().size(), 1);
    QGraphicsItem *copy = host->childItems().first();
    QCOMPARE(copy->type(), item->type());
    // Applies to the next comparison and, with Continue, lets the test go on to the resource
    // check. Should the trees ever match, Qt Test reports an unexpected pass, which fails the test
    // until this line is removed.
    if (kind == "pxt")
        QEXPECT_FAIL("", "a launcher read back takes the height its caption lays out, not the stored one", Continue);
    QCOMPARE(itemTree(copy, {}), itemTree(item, {}));
    // The target document is new, so the name is free there and the file keeps it; with the name
    // taken, it would arrive under another.
    if (!resource.isEmpty())
        QVERIFY(QFileInfo::exists(target->tmpPath() + "/" + resource));
}

void tst_PxPxfTemplates::otherKindGivesEmptyElementTemplate()
{
    // A plain rectangle has a type below QGraphicsItem::UserType, so the subtraction in
    // writtenKindName() gives a negative number and no kind matches. Saving still succeeds and
    // writes a template with an empty element.
    QGraphicsRectItem rect(0, 0, 10, 10);
    const QString file = m_dir->filePath("item.pxf");
    QCOMPARE(m_manager->saveElement(&rect, file), 0);
    const QDomElement content = archiveDom(file).documentElement().firstChildElement("ElementTemplate");
    QVERIFY(!content.isNull());
    QVERIFY(!content.hasChildNodes());

    PxDocument *doc = m_manager->createDocument("doc", false);
    PxGraphicsPageItem *host = m_manager->createPage(doc, "Host", QSizeF(800, 600), QString(), true);
    m_manager->setCurrentElement(host);
    // Starts at a value that no result uses, so the 0 checked below must have been set by the
    // plugin.
    short error = 99;
    PxPxfPlugin plugin(m_manager, nullptr);
    QCOMPARE(plugin.loadPageOrElement(file, host, error), static_cast<PxArchElement *>(host));
    QCOMPARE(error, short(0));
    QVERIFY(host->childItems().isEmpty());
}

void tst_PxPxfTemplates::loadFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("error");
    QTest::newRow("not an archive") << "text" << QByteArray("plain words") << -3;
    // This kind matches neither branch in loadFailures(), so no file is made at all.
    QTest::newRow("missing file") << "missing" << QByteArray() << -3;
    QTest::newRow("no document.xml") << "zip" << QByteArray() << -2;
    QTest::newRow("not well-formed") << "zip" << QByteArray("<Version_20130212><PageTemplate") << -4;
    // Well-formed XML without a known element is no failure: the plugin returns the target with
    // error 0 and adds nothing.
    QTest::newRow("nothing known") << "zip" << QByteArray("<Version_20130212><Other/></Version_20130212>") << 0;
}

void tst_PxPxfTemplates::loadFailures()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, xml);
    QFETCH(int, error);
    QString file = m_dir->filePath("t.pxf");
    if (kind == "text") {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(xml);
    } else if (kind == "zip") {
        const QString folder = m_dir->filePath("in");
        QDir().mkpath(folder);
        if (!xml.isEmpty()) {
            QFile out(folder + "/document.xml");
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(xml);
        } else {
            // Gives the archive some entry other than document.xml, so it unpacks properly and the
            // missing XML is what the load fails on.
            QFile(folder + "/other.txt").open(QIODevice::WriteOnly);
        }
        QCOMPARE(int(PxProjectsZipLib::zip(folder, file, true)), 0);
    }
    PxDocument *doc = m_manager->createDocument("doc", false);
    PxGraphicsPageItem *host = m_manager->createPage(doc, "Host", QSizeF(800, 600), QString(), true);
    m_manager->setCurrentElement(host);
    PxPxfPlugin plugin(m_manager, nullptr);
    short code = 99;
    PxArchElement *result = plugin.loadPageOrElement(file, host, code);
    QCOMPARE(int(code), error);
    // The target comes back when the error is 0, even if nothing was added; any real failure gives
    // null.
    QCOMPARE(result, error == 0 ? static_cast<PxArchElement *>(host) : nullptr);
    QCOMPARE(int(m_manager->loadPageOrElement(host, file)), error);
    QCOMPARE(int(m_manager->loadPageOrElement(nullptr, file)), -1);
    // Holds for the rows with error 0 as well, after one load through the plugin and one through
    // the manager.
    QVERIFY(host->logicChilds().isEmpty());
    QVERIFY(host->childItems().isEmpty());
}

void tst_PxPxfTemplates::loadWithoutCurrentDocumentTouchesNothing()
{
    PxDocument *doc = m_manager->createDocument("doc", false);
    PxGraphicsPageItem *page = lessonPage(doc);
    const QString file = m_dir->filePath("page.pxf");
    QCOMPARE(m_manager->savePage(page, file), 0);
    m_manager->setCurrentElement(nullptr);
    QDir().mkpath(work());
    // A load that gets as far as unpacking removes the work folder when it ends. A marker that
    // survives shows that the calls below returned before touching it.
    QFile(work() + "/marker").open(QIODevice::WriteOnly);

    PxPxfPlugin plugin(m_manager, nullptr);
    short code = 99;
    QCOMPARE(plugin.loadPageOrElement(file, page, code), nullptr);
    // The plugin returns before it assigns the error, so the caller's value stays. Callers
    // therefore have to look at the returned pointer too, not at the error alone.
    QCOMPARE(code, short(99));
    QCOMPARE(plugin.loadPageOrElement(QString(), page, code), nullptr);
    QCOMPARE(code, short(99));
    // The manager reports 0 here although nothing was loaded; the page still has just the child
    // that lessonPage() gave it.
    QCOMPARE(m_manager->loadPageOrElement(page, file), short(0));
    QVERIFY(QFileInfo::exists(work() + "/marker"));
    QCOMPARE(page->logicChilds().size(), 1);
}

void tst_PxPxfTemplates::projectFileAddsItsPages()
{
    const QString file = makeArchive("doc.pxf", "<!DOCTYPE PlurexProject>\n<Version_20130212>\n"
                                                " <Project name=\"L\" unicid=\"abc\">\n"
                                                "  <Page name=\"one\" uniqueId=\"p1\"/>\n"
                                                "  <Page name=\"two\" uniqueId=\"p2\"/>\n"
                                                " </Project>\n</Version_20130212>\n");
    PxDocument *doc = m_manager->createDocument("doc", false);
    PxGraphicsPageItem *host = m_manager->createPage(doc, "Host", QSizeF(800, 600), QString(), true);
    m_manager->setCurrentElement(host);
    QCOMPARE(m_manager->loadPageOrElement(host, file), short(0));
    QCOMPARE(m_manager->getPageNames(doc), (QStringList{"Host", "one", "two"}));
    QCOMPARE(host->logicChilds().size(), 2);
    // Nothing open uses "p1", yet the page is renewed: adding content to a document replaces page
    // identifiers whether or not they are free, unlike opening a template as a document.
    QVERIFY(host->logicChilds().at(0)->uniqueId() != "p1");
}

void tst_PxPxfTemplates::pageTemplateWinsOverProject()
{
    // The project stands first in the XML, so the outcome shows that the plugin's order of lookup
    // decides, not the order in the document.
    const QString file = makeArchive("both.pxf", "<Version_20130212>"
                                                 "<Project><Page name=\"from project\"/></Project>"
                                                 "<PageTemplate><Page name=\"from template\"/></PageTemplate>"
                                                 "</Version_20130212>");
    PxDocument *doc = m_manager->createDocument("doc", false);
    PxGraphicsPageItem *host = m_manager->createPage(doc, "Host", QSizeF(800, 600), QString(), true);
    m_manager->setCurrentElement(host);
    QCOMPARE(m_manager->loadPageOrElement(host, file), short(0));
    QCOMPARE(m_manager->getPageNames(doc), (QStringList{"Host", "from template"}));
    // The type check reports 0 for this archive, although the load above took the page template;
    // an archive with a page template alone reports 1.
    QCOMPARE(m_manager->checkPxfType(file), 0);
}

void tst_PxPxfTemplates::checkPxfTypeOfTemplates()
{
    PxDocument *doc = m_manager->createDocument("doc", false);
    PxGraphicsPageItem *page = lessonPage(doc);
    QCOMPARE(m_manager->savePage(page, m_dir->filePath("page.pxf")), 0);
    QCOMPARE(m_manager->checkPxfType(m_dir->filePath("page.pxf")), 1);
    // Finding out the type must leave no work folder behind either.
    QVERIFY(!QFileInfo::exists(work()));
}

// Supplies main() with the application object. The include after it is needed because a class with
// Q_OBJECT declared in a .cpp has its generated code compiled in the same place.
QTEST_MAIN(tst_PxPxfTemplates)
#include "tst_pxpxftemplates.moc"
