/*
 * Tests the export of a lesson as a SCORM 2004, SCORM 1.2 or HTML5 package from end to end. A
 * typical test builds a lesson of real pages and items, exports it through the plugin or the
 * manager, unpacks the archive and checks the page files, course tree, manifest and media in it.
 * Pages are compared as text where the exact markup matters and read as XML where only its meaning
 * does. init and cleanup give every data row its own folders, manager and document, so no row
 * depends on what another left behind.
 */
#include <QDomDocument>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include "formats/scorm/pxscormplugin.h"
#include "formats/scorm/pxscormscenario.h"
#include "exportfixtures.h"
#include "items/audio/pxgraphicsaudioplayitem.h"
#include "items/formula/pxgraphicsformulaitem.h"
#include "items/pixmap/pxgraphicspixmapitem.h"
#include "pxhostilexml.h"
#include "pxpicturereader.h"
#include "items/svg/pxgraphicssvgitem.h"
#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/web/pxgraphicswebitem.h"
#include "model/pxdocument.h"
#include "model/pxfolderhelpers.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxhostiledrawings.h"
#include "pxhostilepictures.h"
#include "pxlargetestfiles.h"
#include "pxmeasuredrun.h"
#include "pxprojectsziplib.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioeventelement.h"
#include "pxtestlimits.h"
#include "pxtestworkdir.h"

namespace {
const QString Q = "\"";
// The page's scenario stands inside a script comment, so a browser does not run it by itself. The
// expected scripts below close that comment again.
const QString ScriptStart = "<script id = \"idName\" type = \"text/javascript\">/*{fn: {";
// What a page without scenarios still carries: its five events in this order, each with an empty
// function. Tests expecting calls replace one of these entries.
const QString EmptyPageEntries = "onLock: function(){},onPass: function(){},onUnLock: function(){},"
                                 "onUnPass: function(){},onVisit: function(){}";
// Thirty-two lower-case hex digits, a full page identifier. A target in this form is written into
// a call as it stands.
const QString HexA = "0123456789abcdef0123456789abcdef";

// Puts one action on one event of a page or launcher. The event is made on first use and found
// again later, so two calls for onVisit leave one event with two actions in call order. Nothing is
// checked here, which lets a test store actions, events and targets that the export has to skip.
template<typename Element>
void addAction(Element *element, const QString &event, const QString &action,
               PxScenarioActionElement::CastType cast, const QString &target = QString())
{
    PxScenarioEventElement *found = element->scenarioEngine.findEvent(event);
    if (!found) {
        found = new PxScenarioEventElement(event);
        element->addScenarioEvent(found);
    }
    found->addAction(new PxScenarioActionElement(target, QString(), cast, action));
}

// A number of a CSS declaration of an element's style, "name: 12px;".
qreal styleNumber(const QDomElement &element, const QString &name)
{
    // The name must follow the start, a semicolon or a space, so width is not found inside
    // border-width. From "left: 0.5px;" comes 0.5. A missing declaration, or one in another unit,
    // gives NaN, which fails the comparison with any finite number.
    const QRegularExpression declaration("(?:^|[; ])" + name + ":\\s*(-?[0-9.]+)px");
    const QRegularExpressionMatch m = declaration.match(element.attribute("style"));
    return m.hasMatch() ? m.captured(1).toDouble() : qQNaN();
}

// A file that is missing or cannot be opened reads as empty, so comparing with an empty array also
// states that a file is absent.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each _data slot feeds the test of the same name one row at a time. The private helpers build
// into m_doc. Source media and tests lie in the work folder, archives and unpacked packages in
// m_out, so what goes into an export and what comes out stay apart.
class tst_PxScormPlugin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void scriptOfPlainPage();
    void scriptCalls_data();
    void scriptCalls();
    void scriptLaunchersFirst();
    void documentWithoutPages();
    void emptyPageFile();
    void pictureFragmentAndNumbers();
    void manifestFileOrder();
    void courseTree();
    void audioKeepsItsFormat();
    void launcherTakesWholeTest_data();
    void launcherTakesWholeTest();
    void svgBecomesPicture();
    void unsafeIdentifiers();
    void wholeLesson_data();
    void wholeLesson();
    void failures_data();
    void failures();
    void staleWorkFolderIsWiped();
    void missingMediaIsLeftOut_data();
    void missingMediaIsLeftOut();
    void testsBeyondTheLimitsAreLeftOut_data();
    void testsBeyondTheLimitsAreLeftOut();
    void testFilesAreSizedAsTheProgramsReadThem_data();
    void testFilesAreSizedAsTheProgramsReadThem();
    void packageCarriesTheTestLimits();
    void largeTestIsLeftOutWithinBoundedMemory_data();
    void largeTestIsLeftOutWithinBoundedMemory();
    void hugePicturesAreBounded_data();
    void hugePicturesAreBounded();
    void hostileDrawingIsLeftOutWithinBounds();
    void managerDispatch_data();
    void managerDispatch();
    void linksLoseHostileTargets_data();
    void linksLoseHostileTargets();
    void pagesAreTitledWithTheirSlides_data();
    void pagesAreTitledWithTheirSlides();
    void tablesAreAsWideAsDrawn_data();
    void tablesAreAsWideAsDrawn();
    void videoAddressesAsTheBrowserReadsThem_data();
    void videoAddressesAsTheBrowserReadsThem();

private:
    PxGraphicsPageItem *page(PxArchElement *parent, const QString &name);
    PxGraphicsPixmapItem *picture(PxGraphicsPageItem *page, QPointF pos, QSizeF size);
    QString makeTest(const QString &name, bool withMedia,
                     const QByteArray &xml = "<!DOCTYPE PlurexProject><Version_20130212><Project/></Version_20130212>");
    // Exports into a fresh archive and unpacks it; the unpacked folder or empty.
    int exportDocument(PxScormPlugin::FormatType type, QString *unpacked = nullptr);
    QString file(const QString &relative) const;
    // The page file of page in the unpacked package, read as XML.
    QDomDocument pageDocument(const QString &unpacked, PxGraphicsPageItem *page) const;

    // These four are made by init and deleted by cleanup around every row; tests only borrow them.
    PxTestWorkDir *m_work = nullptr;
    PxProjectsManager *m_manager = nullptr;
    PxDocument *m_doc = nullptr;
    QTemporaryDir *m_out = nullptr;
    // Numbers the archives and folders of exportDocument, so a test exporting once per format gets
    // a new pair each time. It is not set back between rows, and need not be, since m_out is new
    // for each.
    int m_exports = 0;
};

// Runs before every row. The work folder comes first because the manager is given a folder inside
// it. If a check fails here, the row itself is not run.
void tst_PxScormPlugin::init()
{
    m_work = new PxTestWorkDir;
    QVERIFY(m_work->isValid());
    QVERIFY(QDir().mkpath(m_work->filePath("work")));
    m_manager = new PxProjectsManager(m_work->filePath("work"), true);
    m_doc = m_manager->createDocument("Lesson", false);
    m_out = new QTemporaryDir;
}

// The document goes before the manager that made it, and the folders go last, after everything
// that was working in them.
void tst_PxScormPlugin::cleanup()
{
    delete m_doc;
    delete m_manager;
    delete m_out;
    delete m_work;
}

QString tst_PxScormPlugin::file(const QString &relative) const
{
    return m_work->filePath(relative);
}

QDomDocument tst_PxScormPlugin::pageDocument(const QString &unpacked, PxGraphicsPageItem *page) const
{
    // A page that is not well-formed gives a warning and no usable document, so it shows up as a
    // wrong element count in the calling test.
    QDomDocument document;
    QString error;
    if (!document.setContent(readAll(unpacked + "/page" + page->uniqueId() + ".html"), &error))
        qWarning() << "page not read as XML:" << error;
    return document;
}

// The parent is the document for a top page or another page for a nested one. The empty identifier
// leaves the choice of one to the manager.
PxGraphicsPageItem *tst_PxScormPlugin::page(PxArchElement *parent, const QString &name)
{
    return m_manager->createPage(parent, name, QSizeF(800, 600), QString(), false);
}

// Adds a picture item showing a red PNG of 40 by 30 pixels. The file is made on the first call in
// a test and shared by later ones, so a test that damages a picture file has to work on a copy.
PxGraphicsPixmapItem *tst_PxScormPlugin::picture(PxGraphicsPageItem *page, QPointF pos, QSizeF size)
{
    const QString path = file("media/pic.png");
    if (!QFile::exists(path)) {
        QDir().mkpath(file("media"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path);
    }
    auto *item = new PxGraphicsPixmapItem(page);
    item->setResourceFile(path);
    item->setPos(pos);
    // Ignoring the ratio gives the item exactly the size asked for, so the width and height on the
    // page can be compared as fixed numbers.
    item->setSize(size, Qt::IgnoreAspectRatio);
    return item;
}

// Packs a test as a launcher refers to it: an archive with test.xml at its top and, with media, a
// picture beside it and a file in a subfolder, which shows whether folders survive the export.
// Returns the archive's path, or an empty string when packing failed.
QString tst_PxScormPlugin::makeTest(const QString &name, bool withMedia, const QByteArray &xml)
{
    const QString folder = file("testsrc/" + name);
    writeBytes(folder + "/test.xml", xml);
    if (withMedia) {
        // Saving an image does not create folders, so this relies on test.xml having been written
        // into the folder first.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(folder + "/q1.png");
        writeBytes(folder + "/objects/answer.pxf", "object");
    }
    const QString archive = file("testsrc/" + name + ".pxf");
    return PxProjectsZipLib::zip(folder, archive, true) == 0 ? archive : QString();
}

// Returns the result of the save unchanged, so callers can compare the error code. Pass unpacked
// to have the package opened as well; it becomes empty when either the export or the unpacking
// fails.
int tst_PxScormPlugin::exportDocument(PxScormPlugin::FormatType type, QString *unpacked)
{
    // Counted up once here and used again for the folder below, so package3.zip is unpacked into
    // unpacked3.
    const QString target = m_out->filePath(QString("package%1.zip").arg(++m_exports));
    const int result = PxScormPlugin(m_manager).save(m_doc, target, type);
    if (unpacked) {
        *unpacked = m_out->filePath(QString("unpacked%1").arg(m_exports));
        if (result != 0 || PxProjectsZipLib::unZip(target, *unpacked) != 0)
            unpacked->clear();
    }
    return result;
}

// A page without scenarios and no page at all differ: the first still writes its five empty
// functions, the second writes nothing, not even the script tags.
void tst_PxScormPlugin::scriptOfPlainPage()
{
    PxGraphicsPageItem *p = page(m_doc, "A");
    QCOMPARE(PxScormPlugin(m_manager).generateScenarioFromElement(p),
             ScriptStart + EmptyPageEntries + "}}*/</script>");
    QCOMPARE(PxScormPlugin(m_manager).generateScenarioFromElement(nullptr), QString());
}

void tst_PxScormPlugin::scriptCalls_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("cast");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("call");
    // The numbers are cast types as stored: 0 the page itself, 1 its children, 2 the next page, 3
    // the previous one, 4 a page named by its identifier. PAGE stands for the file name of the
    // page, known only once the test has made it.
    QTest::newRow("self") << "setLock" << 0 << QString() << "course.setLock();";
    QTest::newRow("children") << "setPass" << 1 << QString() << "course.setPassPageChilds(\"PAGE\");";
    QTest::newRow("next") << "setPass" << 2 << QString() << "course.setPassNext();";
    QTest::newRow("previous") << "setUnPass" << 3 << QString() << "course.setUnPassPrev();";
    QTest::newRow("other") << "setUnLock" << 4 << HexA << "course.setUnLockOther('page" + HexA + ".html');";
    // An action name would become script text, so unknown names are skipped. A target that is no
    // full identifier drops its whole call too, since a quote in it would end the string it is
    // written into.
    QTest::newRow("unknown action skipped") << "alert(1)" << 0 << QString() << QString();
    QTest::newRow("other with path skipped") << "setPass" << 4 << "x');alert('1" << QString();
    QTest::newRow("other with short id skipped") << "setPass" << 4 << "abc" << QString();
}

void tst_PxScormPlugin::scriptCalls()
{
    QFETCH(QString, action);
    QFETCH(int, cast);
    QFETCH(QString, target);
    QFETCH(QString, call);
    PxGraphicsPageItem *p = page(m_doc, "A");
    addAction(p, "onVisit", action, PxScenarioActionElement::castTypeFromValue(cast), target);
    addAction(p, "onVisit", "setVisit", PxScenarioActionElement::Self); // not an action of the player
    addAction(p, "onNothing", "setPass", PxScenarioActionElement::Self); // not an event of a page
    // The replacement minds case, so only the capitals PAGE change and the Page in
    // setPassPageChilds stays.
    call.replace("PAGE", "page" + p->uniqueId() + ".html");
    const QString script = PxScormPlugin(m_manager).generateScenarioFromElement(p);
    // For the skipped rows call is empty, so the script must equal that of a page without any
    // scenario.
    QCOMPARE(script, ScriptStart + QString(EmptyPageEntries).replace("onVisit: function(){}",
                                                                    "onVisit: function(){" + call + "}")
                 + "}}*/</script>");
}

// Launchers are written before the page's own events, in the order they were made, each with a
// passed and a failed function even when it has no actions. Two actions on one event become two
// calls in the order they were added.
void tst_PxScormPlugin::scriptLaunchersFirst()
{
    PxGraphicsPageItem *p = page(m_doc, "A");
    auto *first = new PxGraphicsTestItem(QString(), p);
    auto *second = new PxGraphicsTestItem(QString(), p);
    addAction(second, "onTestPassed", "setPass", PxScenarioActionElement::Next);
    addAction(p, "onVisit", "setPass", PxScenarioActionElement::Next);
    addAction(p, "onVisit", "setLock", PxScenarioActionElement::Self);
    // The key joins test, the launcher's number and xml, which is the name of the exported test
    // file without its dot. The number is asked for here because it is not fixed in advance.
    const QString n1 = PxScormScenario::launcherNumber(first);
    const QString n2 = PxScormScenario::launcherNumber(second);
    const QString expected = ScriptStart + "onTestPassedtest" + n1 + "xml: function(){},onTestFailedtest" + n1
        + "xml: function(){},onTestPassedtest" + n2 + "xml: function(){course.setPassNext();},onTestFailedtest" + n2
        + "xml: function(){}," + QString(EmptyPageEntries).replace("onVisit: function(){}",
                                                                  "onVisit: function(){course.setPassNext();"
                                                                  "course.setLock();}")
        + "}}*/</script>";
    QCOMPARE(PxScormPlugin(m_manager).generateScenarioFromElement(p), expected);
}

// A lesson without pages is no error: the package is complete, with the player, the start page and
// a manifest, and only the course tree and the lesson's file list are empty.
void tst_PxScormPlugin::documentWithoutPages()
{
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::ScormFormat, &unpacked), 0);
    QVERIFY(!unpacked.isEmpty());
    QCOMPARE(readAll(unpacked + "/CourseTree.json"), QByteArray("{ \"courseTree\":[]}"));
    QVERIFY(QFile::exists(unpacked + "/launchfull.html"));
    QVERIFY(QFile::exists(unpacked + "/player/course.js"));
    QDomDocument manifest;
    QVERIFY(manifest.setContent(readAll(unpacked + "/imsmanifest.xml")));
    const QDomElement resources = manifest.documentElement().firstChildElement("resources");
    // The lesson is the last resource of the manifest; those before it, if there are some, come
    // from the template.
    const QDomElement lesson = resources.lastChildElement("resource");
    QCOMPARE(lesson.attribute("identifier"), QString("havingfun_resource"));
    QCOMPARE(lesson.attribute("type"), QString("webcontent"));
    QCOMPARE(lesson.attribute("adlcp:scormType"), QString("sco"));
    QCOMPARE(lesson.attribute("href"), QString("launchfull.html"));
    QVERIFY(lesson.firstChildElement().isNull());
    QVERIFY(!readAll(unpacked + "/imsmanifest.xml").startsWith("<?xml"));
    // The export builds the package in pxf_tmp, which must be gone again once the archive is
    // written.
    QVERIFY(!QFileInfo::exists(m_manager->workPath() + "/pxf_tmp"));
}

// Compares the whole page file, so a change to its head, its spacing or the blank after the script
// must be made here too.
void tst_PxScormPlugin::emptyPageFile()
{
    PxGraphicsPageItem *p = page(m_doc, "A");
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::Html5Format, &unpacked), 0);
    const QString expected =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"><html xmlns=\"http://www.w3.org/1999/xhtml\" "
        "dir=\"ltr\" lang=\"en-US\"><head><meta http-equiv=\"Content-Type\" content=\"text/xhtml+xml; "
        "charset=utf-8\" /><title>A</title></head><body>"
        + ScriptStart + EmptyPageEntries + "}}*/</script> </body></html>";
    QCOMPARE(QString::fromUtf8(readAll(unpacked + "/page" + p->uniqueId() + ".html")), expected);
}

// Two pictures on the first page take 2 and 3, one on the second page 5.
void tst_PxScormPlugin::pictureFragmentAndNumbers()
{
    // Numbers run through the whole lesson and a page takes one before its items: page A has 1,
    // its pictures 2 and 3, page B 4 and its picture 5. Names thus stay distinct although all
    // these pictures lie in one folder.
    PxGraphicsPageItem *a = page(m_doc, "A");
    PxGraphicsPageItem *b = page(m_doc, "B");
    picture(a, QPointF(10, 20), QSizeF(200, 150));
    picture(a, QPointF(0.5, 0), QSizeF(40, 30))->setRotation(22.5);
    picture(b, QPointF(0, 0), QSizeF(40, 30));
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::ScormFormat, &unpacked), 0);
    const QString pageA = QString::fromUtf8(readAll(unpacked + "/page" + a->uniqueId() + ".html"));
    QVERIFY2(pageA.contains("<img src= " + Q + "pixmap2.png" + Q + " style=" + Q + "opacity: 1; left: 10px; top: "
                            "20px; position:absolute; width: 200px; height: 150px;" + Q + " alt= " + Q + "pixmap2"
                            + Q + "/>"),
             qPrintable(pageA));
    // Rotation is written in front of the usual style, where an upright picture has nothing.
    // Fractions are kept: 22.5 degrees and half a pixel arrive unrounded.
    QVERIFY(pageA.contains("src= \"pixmap3.png\" style=\"transform: rotate(22.5deg); opacity: 1; left: 0.5px;"));
    QVERIFY(readAll(unpacked + "/page" + b->uniqueId() + ".html").contains("pixmap5.png"));
    for (const QString name : {"pixmap2.png", "pixmap3.png", "pixmap5.png"})
        QVERIFY2(!QImage(unpacked + "/" + name).isNull(), qPrintable(name));
}

// The manifest lists later pages first, and a page before its media: page B, page A, then the
// picture of A. wholeLesson compares its longer list without regard to order, apart from the first
// name, so the order is pinned here.
void tst_PxScormPlugin::manifestFileOrder()
{
    PxGraphicsPageItem *a = page(m_doc, "A");
    PxGraphicsPageItem *b = page(m_doc, "B");
    picture(a, QPointF(0, 0), QSizeF(40, 30));
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::ScormFormat, &unpacked), 0);
    QDomDocument manifest;
    QVERIFY(manifest.setContent(readAll(unpacked + "/imsmanifest.xml")));
    const QDomElement lesson = manifest.documentElement().firstChildElement("resources").lastChildElement();
    QStringList files;
    for (QDomElement f = lesson.firstChildElement("file"); !f.isNull(); f = f.nextSiblingElement("file"))
        files << f.attribute("href");
    QCOMPARE(files, QStringList({"page" + b->uniqueId() + ".html", "page" + a->uniqueId() + ".html", "pixmap2.png"}));
}

void tst_PxScormPlugin::courseTree()
{
    PxGraphicsPageItem *a = page(m_doc, "Intro");
    PxGraphicsPageItem *a1 = page(a, "Details \"in depth\" \\ back");
    PxGraphicsPageItem *a2 = page(a, "Second\nline");
    PxGraphicsPageItem *b = page(m_doc, "Summary");
    // The page's flags and the player's words run differently: setLock(false) is exported as
    // access false, but setPass(false) as passed true and setVisit(false) as visited true.
    b->setLock(false);
    a1->setPass(false);
    a2->setVisit(false);
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::ScormFormat, &unpacked), 0);
    const QByteArray text = readAll(unpacked + "/CourseTree.json");
    // The tree is a single line, so the newline in the second child's name must have become an
    // escape.
    QVERIFY(!text.contains('\n'));
    // The opening is compared as text because key order and spacing are lost once the JSON is
    // parsed. It also shows the defaults: access true, passed and visited false.
    QVERIFY(text.startsWith("{ \"courseTree\":[{\"idPage\": \"page" + a->uniqueId().toLatin1()
                            + ".html\",\"name\": \"Intro\",\"objPage\": null,\"parent\": null,\"access\": true,"
                              "\"passed\": false,\"visited\": false,\"childs\":[{"));
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(text, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray top = json.object().value("courseTree").toArray();
    QCOMPARE(top.size(), 2);
    const QJsonArray childs = top.at(0).toObject().value("childs").toArray();
    QCOMPARE(childs.size(), 2);
    // Going through a JSON parser shows that the quotes and backslash of the name were escaped and
    // come back as typed.
    QCOMPARE(childs.at(0).toObject().value("name").toString(), a1->name());
    QCOMPARE(childs.at(0).toObject().value("passed").toBool(), true);
    QCOMPARE(childs.at(1).toObject().value("name").toString(), a2->name());
    QCOMPARE(childs.at(1).toObject().value("visited").toBool(), true);
    QCOMPARE(top.at(1).toObject().value("access").toBool(), false);
    QCOMPARE(top.at(1).toObject().value("idPage").toString(), "page" + b->uniqueId() + ".html");
    for (PxGraphicsPageItem *p : {a, a1, a2, b})
        QVERIFY(QFile::exists(unpacked + "/page" + p->uniqueId() + ".html"));
}

// The sound is copied byte for byte under its own extension, and the source's type follows from
// it. The content need not be playable, as the export does not convert it.
void tst_PxScormPlugin::audioKeepsItsFormat()
{
    PxGraphicsPageItem *a = page(m_doc, "A");
    QVERIFY(writeBytes(file("media/sound.ogg"), "OggS audio"));
    auto *audio = new PxGraphicsAudioPlayItem(a);
    audio->setResourceFile(file("media/sound.ogg"));
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::ScormFormat, &unpacked), 0);
    // The page takes number 1 and the sound 2, hence audio2.
    QCOMPARE(readAll(unpacked + "/audio2.ogg"), QByteArray("OggS audio"));
    QVERIFY(!QFile::exists(unpacked + "/audio2.mp3"));
    const QString pageText = QString::fromUtf8(readAll(unpacked + "/page" + a->uniqueId() + ".html"));
    QVERIFY2(pageText.contains("<audio controls=\"controls\"><source src= \"audio2.ogg\" type=\"audio/ogg\" />"),
             qPrintable(pageText));
}

// A launcher read from a stored lesson lays its caption out when first needed: exported
// unseen, it has the height that laying the caption out gives, as a launcher made here has.
void tst_PxScormPlugin::launcherTakesWholeTest_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("made here") << false;
    QTest::newRow("read from a stored lesson, unseen") << true;
}

void tst_PxScormPlugin::launcherTakesWholeTest()
{
    QFETCH(bool, stored);
    PxGraphicsPageItem *a = page(m_doc, "A");
    const QString caption = "<p>Start &amp; <b>go</b>, when you have read the whole of the text above</p>";
    // Braces are needed here: with round brackets this line would declare a function instead of an
    // item. The item stands on no page and only supplies the height the caption needs when laid
    // out.
    PxGraphicsTestItem laidOut{QString()};
    laidOut.setCaptionText(caption);
    PxGraphicsTestItem *launcher = nullptr;
    if (stored) {
        launcher = PxGraphicsTestItem::withDeferredCaption(makeTest("quiz", true), caption, a);
        // The stored height of 30 must not reach the page: the check below expects the height of
        // the laid-out caption. The width of 200 is kept, as the caption wraps within it.
        launcher->setSize(QSizeF(200, 30), Qt::IgnoreAspectRatio);
    } else {
        launcher = new PxGraphicsTestItem(makeTest("quiz", true), a);
        launcher->setCaptionText(caption);
    }
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::ScormFormat, &unpacked), 0);
    // The launcher's number names both the test file and the folder of its media, so the media of
    // several tests cannot overwrite each other.
    const QString id = "test" + PxScormScenario::launcherNumber(launcher);
    QVERIFY(readAll(unpacked + "/" + id + ".xml").contains("<Project/>"));
    QVERIFY(!QImage(unpacked + "/" + id + "/q1.png").isNull());
    QCOMPARE(readAll(unpacked + "/" + id + "/objects/answer.pxf"), QByteArray("object"));
    const QByteArray manifest = readAll(unpacked + "/imsmanifest.xml");
    for (const QString name : {id + ".xml", id + "/q1.png", id + "/objects/answer.pxf"})
        QVERIFY2(manifest.contains("href=\"" + name.toUtf8() + "\""), qPrintable(name));
    const QString pageText = QString::fromUtf8(readAll(unpacked + "/page" + a->uniqueId() + ".html"));
    // The size in the style is compared with the laid-out item, not with a fixed number, because
    // text height depends on the fonts of the system.
    QVERIFY2(pageText.contains("<a class=\"showBlock\" filename=\"" + id + ".xml\" style=\"left: 0px; top: 0px; "
                               "position:absolute; width: 200px;height: "
                               + QString::number(laidOut.size().height()) + "px;word-wrap: break-word;"),
             qPrintable(pageText));
    // The folder in which the test archive was unpacked during the export is removed again as
    // well.
    QVERIFY(!QFileInfo::exists(m_manager->workPath() + "/tmp_path"));
}

// A drawing goes into the package as a PNG painted at the item's size. It shares the numbering of
// pictures, so it becomes pixmap2 and the real picture pixmap3.
void tst_PxScormPlugin::svgBecomesPicture()
{
    PxGraphicsPageItem *a = page(m_doc, "A");
    QVERIFY(writeBytes(file("media/shape.svg"),
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                      "<rect width=\"10\" height=\"10\" fill=\"#00ff00\"/></svg>"));
    auto *svg = new PxGraphicsSvgItem(a);
    svg->setResourceFile(file("media/shape.svg"));
    svg->setSize(QSizeF(60, 40), Qt::IgnoreAspectRatio);
    svg->setPos(5, 6);
    picture(a, QPointF(0, 0), QSizeF(40, 30));
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::ScormFormat, &unpacked), 0);
    const QImage image(unpacked + "/pixmap2.png");
    // The drawing itself measures 10 by 10, so 60 by 40 can only come from the item. The pixel in
    // the middle shows that the drawing was stretched over it and not left in a corner.
    QCOMPARE(image.size(), QSize(60, 40));
    QCOMPARE(QColor(image.pixel(30, 20)), QColor(Qt::green));
    QVERIFY(readAll(unpacked + "/page" + a->uniqueId() + ".html").contains("left: 5px; top: 6px;"));
    QVERIFY(QFile::exists(unpacked + "/pixmap3.png"));
}

// Identifiers come from document files: a page named outside the plain form still
// lands in the package folder, under a plain name.
void tst_PxScormPlugin::unsafeIdentifiers()
{
    const QString hostile = "../../escape";
    PxGraphicsPageItem *p = m_manager->createPage(m_doc, "A", QSizeF(100, 100), hostile, false);
    // Makes sure the manager kept the identifier as given, or the rest of the test would prove
    // nothing.
    QCOMPARE(p->uniqueId(), hostile);
    const QString name = PxScormScenario::pageFileName(hostile);
    // An unfit identifier is replaced by 32 hex digits. The same name must appear as the file and
    // in the course tree, or the player could not open the page.
    QVERIFY(QRegularExpression("^page[0-9a-f]{32}\\.html$").match(name).hasMatch());
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::ScormFormat, &unpacked), 0);
    QVERIFY(QFile::exists(unpacked + "/" + name));
    QVERIFY(readAll(unpacked + "/CourseTree.json").contains(name.toUtf8()));
    QVERIFY(!QFileInfo::exists(m_manager->workPath() + "/escape.html"));
    QVERIFY(!QFileInfo::exists(m_out->filePath("escape.html")));
}

void tst_PxScormPlugin::wholeLesson_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("scoAttribute");
    // The HTML5 package is checked against the same edition as SCORM 2004. SCORM 1.2 spells the
    // attribute with a small t, and XML names mind case.
    QTest::newRow("SCORM 2004") << int(PxScormPlugin::ScormFormat) << "scorm2004" << "adlcp:scormType";
    QTest::newRow("HTML5") << int(PxScormPlugin::Html5Format) << "scorm2004" << "adlcp:scormType";
    QTest::newRow("SCORM 1.2") << int(PxScormPlugin::Scorm12Format) << "scorm12" << "adlcp:scormtype";
}

// A lesson of every item kind, nested pages and scenarios, checked by Python's zipfile,
// xmllint with the schemas of the edition, and XML and JSON parsers.
void tst_PxScormPlugin::wholeLesson()
{
    QFETCH(int, format);
    QFETCH(QString, edition);
    QFETCH(QString, scoAttribute);
    PxGraphicsPageItem *a = page(m_doc, "Intro <&> \"quoted\"");
    PxGraphicsPageItem *a1 = page(a, "Details");
    PxGraphicsPageItem *b = page(m_doc, "Summary");
    addAction(a, "onVisit", "setPass", PxScenarioActionElement::Self);
    addAction(a, "onPass", "setPass", PxScenarioActionElement::AllChilds);
    addAction(a1, "onVisit", "setUnLock", PxScenarioActionElement::Other, b->uniqueId());
    b->setLock(false);

    // Two blanks in a row, an ampersand and something like a tag: each would change or vanish if
    // the text were written without escaping or without keeping its spaces.
    m_manager->createTextItem(a, QString(), QPointF(10, 10), QSizeF(300, 60))->safeSetPlainText("Two  spaces & <tag>");
    // written as a browser shows it, line heights, spacing and families in its styles
    m_manager->createTextItem(a,
                              "<p style=\"line-height:150%\"><span style=\"font-family:'x;y', 'a&amp;b'; "
                              "letter-spacing:0.2em; font-size:11pt; vertical-align:super\">Styled &amp; "
                              "\"quoted\"</span></p><p style=\"-qt-block-indent:1\">indented</p>",
                              QPointF(10, 400), QSizeF(300, 60));
    // The effect's offset and radius reappear in the page as the shadow's three lengths, 3, 4 and
    // 5 pixels, in that order.
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setOffset(3, 4);
    shadow->setBlurRadius(5);
    shadow->setColor(Qt::black);
    picture(a, QPointF(10, 100), QSizeF(40, 30))->setGraphicsEffect(shadow);
    auto *formula = new PxGraphicsFormulaItem(a);
    formula->setMml("<math><mi>x</mi><mo>+</mo><mn>1</mn></math>");
    QVERIFY(writeBytes(file("media/shape.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>"));
    (new PxGraphicsSvgItem(a))->setResourceFile(file("media/shape.svg"));
    QVERIFY(writeBytes(file("media/voice.mp3"), "ID3"));
    (new PxGraphicsAudioPlayItem(a))->setResourceFile(file("media/voice.mp3"));
    auto *web = new PxGraphicsWebItem(a1);
    web->loadPage(QUrl("http://127.0.0.1:9/page?a=1&b=2"));
    auto *video = new PxGraphicsWebItem(a1);
    video->contentKind = PxGraphicsWebItem::OnlineVideo;
    // The quotes are meant to break out of the src attribute if the address is written unescaped.
    video->mediaUrl = "https://video.invalid/embed?v=1&t=\"2\"";
    // The item stays on the page with a frame that shows nothing; only its address is dropped.
    auto *script = new PxGraphicsWebItem(a1);
    script->loadPage(QUrl("javascript:alert(1)"));
    QVERIFY(writeBytes(file("media/movie.swf"), "FWS"));
    auto *flash = new PxGraphicsWebItem(a1);
    flash->setResourceFile(file("media/movie.swf"));
    flash->contentKind = PxGraphicsWebItem::FlashFile;
    auto *table = new PxGraphicsTableItem(2, 2, b);
    // Cells count row by row, so in this table of two columns cell 1 ends the first row and cell 3
    // is the last. Cell 2 stays empty and is exported as well.
    table->cells().at(0)->setPlainText("a & b < c");
    table->cells().at(3)->setHtml("<p>x<br/>y</p>");
    table->cells().at(1)->setHtml("<p style=\"line-height:20px; -qt-line-height-type:fixed\">"
                                  "<span style=\"letter-spacing:2px\">spaced</span></p>");
    auto *launcher = new PxGraphicsTestItem(makeTest("quiz", true), a);
    addAction(launcher, "onTestPassed", "setUnLock", PxScenarioActionElement::Other, b->uniqueId());

    const QString target = m_out->filePath("lesson.zip");
    QCOMPARE(PxScormPlugin(m_manager).save(m_doc, target, PxScormPlugin::FormatType(format)), 0);

    QProcess check;
    // The script gets the archive, the edition and the schema validator, and prints a JSON summary
    // of the pages and manifest files it found. On failure its output becomes the test's message.
    check.start("python3", {QString(PX_SOURCE_DIR) + "/projectsmanager/formats/scorm/tests/check-package.py", target, edition,
                            QString(PX_SOURCE_DIR) + "/projectsmanager/formats/tests/data/xsd/validate-manifest.sh"});
    QVERIFY(check.waitForFinished(60000));
    const QByteArray out = check.readAllStandardOutput();
    QVERIFY2(check.exitCode() == 0, out.constData());
    const QJsonObject summary = QJsonDocument::fromJson(out).object();
    QCOMPARE(summary.value("pages").toArray().size(), 3);
    QStringList files;
    for (const QJsonValue &f : summary.value("files").toArray())
        files << f.toString();
    // The numbers follow the count through the lesson: page 1, picture 2, formula 3, drawing 4,
    // sound 5, nested page 6, flash film 7. Texts, frames and the launcher take none, so adding an
    // item of a counted kind shifts the names after it.
    const QString id = "test" + PxScormScenario::launcherNumber(launcher);
    const QStringList expected = {"page" + b->uniqueId() + ".html", "page" + a1->uniqueId() + ".html", "flash7.swf",
                                  "page" + a->uniqueId() + ".html", id + "/q1.png", id + "/objects/answer.pxf",
                                  id + ".xml", "audio5.mp3", "pixmap4.png", "pixmap3.png", "pixmap2.png"};
    // The sets below would hide a file listed twice, which this count catches.
    QVERIFY2(files.size() == expected.size(), qPrintable(files.join(' ')));
    QCOMPARE(QSet<QString>(files.begin(), files.end()), QSet<QString>(expected.begin(), expected.end()));
    QCOMPARE(files.first(), expected.first());

    QString unpacked = m_out->filePath("lesson");
    QCOMPARE(PxProjectsZipLib::unZip(target, unpacked), qint16(0));
    const QByteArray manifest = readAll(unpacked + "/imsmanifest.xml");
    QVERIFY(manifest.contains(scoAttribute.toUtf8() + "=\"sco\""));
    const QString pageA = QString::fromUtf8(readAll(unpacked + "/page" + a->uniqueId() + ".html"));
    // every space shown, a line broken at any, as Qt does
    QVERIFY(pageA.contains("white-space:pre-wrap;"));
    // Both blanks stand in the page as typed, which works only together with the white-space rule
    // checked above.
    QVERIFY(pageA.contains("Two  spaces &amp; &lt;tag&gt;"));
    QVERIFY(pageA.contains("box-shadow: 3px 4px 5px #000000; "));
    QVERIFY(pageA.contains("onVisit: function(){course.setPass();}"));
    QVERIFY(pageA.contains("onPass: function(){course.setPassPageChilds(\"page" + a->uniqueId() + ".html\");}"));
    QVERIFY(pageA.contains("onTestPassed" + id + "xml: function(){course.setUnLockOther('page" + b->uniqueId()
                           + ".html');}"));
    const QString pageA1 = QString::fromUtf8(readAll(unpacked + "/page" + a1->uniqueId() + ".html"));
    QVERIFY2(pageA1.contains("src = \"http://127.0.0.1:9/page?a=1&amp;b=2 \""), qPrintable(pageA1));
    // The quotes of the address arrive percent-encoded. Encoded, t="2" becomes t=%222%22, whose
    // last character is the 2 of the second %22, so the pattern ends on 2 right before the closing
    // quote.
    QVERIFY(pageA1.contains(QRegularExpression("src=\"https://video.invalid/embed\\?v=1&amp;t=[^\"]*2\" frameborder=\"0\"")));
    // The frame of the script address is still there, with only a blank as its source.
    QVERIFY(pageA1.contains(" src = \" \"></iframe>"));
    QVERIFY(!pageA1.contains("javascript:"));
    QVERIFY(pageA1.contains("src='flash7.swf' wmode='transparent'></embed>"));
    const QString pageB = QString::fromUtf8(readAll(unpacked + "/page" + b->uniqueId() + ".html"));
    QVERIFY(pageB.contains("a &amp; b &lt; c"));
    // Opening and closing tags are counted apart, so a row left open or closed twice is noticed.
    QCOMPARE(pageB.count("<tr "), 2);
    QCOMPARE(pageB.count("</tr>"), 2);
}

void tst_PxScormPlugin::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("expected");
    // The codes tell the stages apart: -1 no target path, -2 a missing template folder, -3 a
    // manifest that is missing, unreadable or lacks its resources. The format numbers are those of
    // FormatType, so each fault is met by a format that uses the damaged template.
    QTest::newRow("empty path") << "path" << 0 << -1;
    QTest::newRow("HTML5 template missing") << "html5" << 1 << -2;
    QTest::newRow("SCORM 1.2 template missing") << "scorm12" << 2 << -2;
    QTest::newRow("manifest missing") << "manifest" << 0 << -3;
    QTest::newRow("manifest not XML") << "badxml" << 0 << -3;
    QTest::newRow("manifest without resources") << "noresources" << 0 << -3;
}

void tst_PxScormPlugin::failures()
{
    QFETCH(QString, fault);
    QFETCH(int, format);
    QFETCH(int, expected);
    PxGraphicsPageItem *a = page(m_doc, "A");
    // These are relative paths, so they mean the templates in the current folder, which the rows
    // below delete or overwrite.
    QDir html5("HTML5_template");
    QDir scorm12("scorm12_template");
    if (fault == "html5")
        removeFolder(html5);
    if (fault == "scorm12")
        removeFolder(scorm12);
    if (fault == "manifest")
        QVERIFY(QFile::remove("scorm_template/imsmanifest.xml"));
    // This manifest is broken XML, while the one in the next row parses but has no resources to
    // add the lesson to. Both must end in the same code.
    if (fault == "badxml")
        QVERIFY(writeBytes("scorm_template/imsmanifest.xml", "<manifest><resources></manifest>"));
    if (fault == "noresources")
        QVERIFY(writeBytes("scorm_template/imsmanifest.xml", "<manifest><organizations/></manifest>"));
    // A package that cannot be written keeps its earlier file, also with an item in it.
    picture(a, QPointF(0, 0), QSizeF(40, 30));
    // Stands for the package of an earlier export. It must survive every fault, so an export may
    // replace its target only once the new package is complete.
    QVERIFY(writeBytes(m_out->filePath("old.zip"), "earlier"));
    const QString target = fault == "path" ? QString() : m_out->filePath("old.zip");
    QCOMPARE(PxScormPlugin(m_manager).save(m_doc, target, PxScormPlugin::FormatType(format)), expected);
    QCOMPARE(readAll(m_out->filePath("old.zip")), QByteArray("earlier"));
    // A failed export has to clear its work folder just like a successful one.
    QVERIFY(!QFileInfo::exists(m_manager->workPath() + "/pxf_tmp"));
}

void tst_PxScormPlugin::staleWorkFolderIsWiped()
{
    page(m_doc, "A");
    // Stands for the remains of an export that was cut short. Without wiping the folder first, the
    // stray file would be packed with the lesson.
    QVERIFY(writeBytes(m_manager->workPath() + "/pxf_tmp/stale.txt", "left over"));
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::ScormFormat, &unpacked), 0);
    QVERIFY(!unpacked.isEmpty());
    QVERIFY(!QFile::exists(unpacked + "/stale.txt"));
    QVERIFY(!QFileInfo::exists(m_manager->workPath() + "/pxf_tmp"));
}

void tst_PxScormPlugin::missingMediaIsLeftOut_data()
{
    QTest::addColumn<QString>("fault");
    // This test goes through the manager, so the numbers are its document types and not the
    // plugin's formats. The faults are spread over both package types.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("reference"); // the item's markup on the page
    QTest::newRow("audio file gone") << "audio" << int(PxProjectsManager::ScormPackage) << "<audio";
    QTest::newRow("audio file unreadable") << "audiomode" << int(PxProjectsManager::ScormPackage) << "<audio";
    QTest::newRow("flash file gone") << "flash" << int(PxProjectsManager::Html5Package) << "<embed";
    QTest::newRow("test file no archive") << "test" << int(PxProjectsManager::Html5Package) << "showBlock";
    QTest::newRow("test without test.xml") << "notest" << int(PxProjectsManager::ScormPackage) << "showBlock";
    QTest::newRow("picture gone") << "picture" << int(PxProjectsManager::Html5Package) << "<img";
    QTest::newRow("picture does not decode") << "broken" << int(PxProjectsManager::ScormPackage) << "<img";
}

// One item whose media cannot be read no longer sinks the export: the package is
// finished without it, and the caller learns which items were left out.
void tst_PxScormPlugin::missingMediaIsLeftOut()
{
    QFETCH(QString, fault);
    QFETCH(int, type);
    QFETCH(QString, reference);
    PxGraphicsPageItem *a = page(m_doc, "A");
    // A readable picture on the same page shows that only the faulty item is lost.
    PxGraphicsPixmapItem *kept = picture(a, QPointF(0, 0), QSizeF(40, 30));
    PxPageElement *faulty = nullptr;
    if (fault == "audio" || fault == "audiomode") {
        QVERIFY(writeBytes(file("media/voice.mp3"), "ID3"));
        faulty = new PxGraphicsAudioPlayItem(a);
        // The file is intact while the item takes it and is removed or locked only afterwards, as
        // when media vanish between editing and export.
        faulty->setResourceFile(file("media/voice.mp3"));
        if (fault == "audio")
            QVERIFY(QFile::remove(file("media/voice.mp3")));
        else
            QVERIFY(QFile::setPermissions(file("media/voice.mp3"), QFileDevice::WriteOwner));
    }
    if (fault == "flash") {
        QVERIFY(writeBytes(file("media/movie.swf"), "FWS"));
        auto *flash = new PxGraphicsWebItem(a);
        flash->setResourceFile(file("media/movie.swf"));
        flash->contentKind = PxGraphicsWebItem::FlashFile;
        QVERIFY(QFile::remove(file("media/movie.swf")));
        faulty = flash;
    }
    if (fault == "test") {
        // Here the file exists but is no archive, so unpacking it fails. The next fault is the
        // opposite: a proper archive that holds no test.xml.
        QVERIFY(writeBytes(file("media/quiz.pxf"), "no zip"));
        faulty = new PxGraphicsTestItem(file("media/quiz.pxf"), a);
    }
    if (fault == "notest") {
        QVERIFY(writeBytes(file("testsrc/other/readme.txt"), "x"));
        QCOMPARE(PxProjectsZipLib::zip(file("testsrc/other"), file("testsrc/other.pxf"), true), qint16(0));
        faulty = new PxGraphicsTestItem(file("testsrc/other.pxf"), a);
    }
    if (fault == "picture" || fault == "broken") {
        // Works on a copy, because the kept picture still needs its own file. For the broken case
        // the first 60 bytes remain: a PNG has 8 bytes of signature and 25 of header, so its size
        // still reads while its picture data is cut off.
        QVERIFY(writeBytes(file("media/other.png"), readAll(kept->resFileName())));
        auto *item = new PxGraphicsPixmapItem(a);
        item->setResourceFile(file("media/other.png"));
        if (fault == "picture")
            QVERIFY(QFile::remove(file("media/other.png")));
        else // the header still reads; the picture data does not
            QVERIFY(writeBytes(file("media/other.png"), readAll(kept->resFileName()).left(60)));
        faulty = item;
    }
    QVERIFY(faulty);
    // Root may read files whatever their permissions say, so the unreadable sound would be
    // exported normally. In the other rows this file does not exist and the test goes on.
    if (QFileInfo::exists(file("media/voice.mp3")) && QFile(file("media/voice.mp3")).open(QIODevice::ReadOnly))
        QSKIP("files stay readable to this user (running as root)");

    const QString target = m_out->filePath("package.zip");
    // Leaving an item out is no failure: the save reports success, and the caller has to ask for
    // the list.
    QCOMPARE(m_manager->saveDocument(m_doc, target, PxProjectsManager::PxDocumentFileType(type), false), 0);
    QCOMPARE(m_manager->leftOutOfExport(), QList<PxPageElement *>{faulty});
    // The teacher is told which item, by its file where it has one, and why.
    const QStringList reasons = m_manager->leftOutOfExportReasons();
    // One reason per item left out. It begins with the bare file name, without the folder, when
    // the item has a file.
    QCOMPARE(reasons.size(), 1);
    QVERIFY2(reasons.first().contains("can't be read"), qPrintable(reasons.first()));
    if (!faulty->resFileName().isEmpty())
        QVERIFY2(reasons.first().startsWith(QFileInfo(faulty->resFileName()).fileName() + ": "), qPrintable(reasons.first()));
    const QString unpacked = m_out->filePath("unpacked");
    QCOMPARE(PxProjectsZipLib::unZip(target, unpacked), qint16(0));
    const QString html = QString::fromUtf8(readAll(unpacked + "/page" + a->uniqueId() + ".html"));
    // For the picture faults this count is the real check: the kept picture has an img of its own,
    // so the reference column cannot be searched for in those rows.
    QCOMPARE(html.count("<img "), 1); // the readable picture is in the package
    const QRegularExpressionMatch source = QRegularExpression("<img src= \"([^\"]+)\"").match(html);
    QVERIFY(source.hasMatch());
    QCOMPARE(QImage(unpacked + "/" + source.captured(1)).size(), QSize(40, 30));
    if (reference != "<img")
        QVERIFY2(!html.contains(reference), qPrintable(html));
    // The manifest names only files the package holds.
    QDomDocument manifest;
    QVERIFY(manifest.setContent(readAll(unpacked + "/imsmanifest.xml")));
    const QDomNodeList files = manifest.elementsByTagName("file");
    QVERIFY(files.size() > 0);
    // A manifest entry for the item left out would point to a file the package lacks.
    for (int i = 0; i < files.size(); ++i) {
        const QString href = files.at(i).toElement().attribute("href");
        QVERIFY2(QFileInfo::exists(unpacked + "/" + href), qPrintable(href));
    }
    QVERIFY(!QFileInfo::exists(m_manager->workPath() + "/pxf_tmp"));

    // The list is the last export's: one without faults empties it.
    delete faulty;
    // Deleting the item takes it off the page, so this export has nothing to leave out. The
    // earlier list held a pointer to it, which is why that list was compared before the delete.
    QCOMPARE(m_manager->saveDocument(m_doc, target, PxProjectsManager::PxDocumentFileType(type), false), 0);
    QVERIFY(m_manager->leftOutOfExport().isEmpty());
    QVERIFY(m_manager->leftOutOfExportReasons().isEmpty());
}

void tst_PxScormPlugin::testsBeyondTheLimitsAreLeftOut_data()
{
    using namespace PxTestLimits;
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("exported");
    // Spreads the answers evenly so that one test meets both limits at once: 2500 answers over 500
    // questions make 5 for each.
    const int answers = MaxTestAnswers / MaxQuestions;
    QTest::newRow("most questions and answers")
        << PxLargeTestFiles::testXml(MaxQuestions, answers) << true;
    // The limits are inclusive: texts of exactly the greatest length are exported, and the row
    // with one character more is left out.
    QTest::newRow("longest texts") << PxLargeTestFiles::testXml(2, 2, MaxTextLength, MaxNameLength) << true;
    QTest::newRow("100,000 questions") << PxLargeTestFiles::testXml(100000, 0, 0) << false;
    QTest::newRow("one question too many") << PxLargeTestFiles::testXml(MaxQuestions + 1, 1) << false;
    QTest::newRow("one answer too many") << PxLargeTestFiles::testXml(1, MaxAnswers + 1) << false;
    QTest::newRow("too long a text") << PxLargeTestFiles::testXml(1, 1, MaxTextLength + 1) << false;
    // Makes a small test whose questions all carry two notifications of the given length. The
    // letter takes two bytes in UTF-8, so counting bytes in place of characters would find the
    // longest allowed text twice too long.
    const auto notified = [](int length) {
        const QByteArray text = QString(length, QChar(0x0436)).toUtf8();
        return PxLargeTestFiles::testXml(2, 2).replace(
            "<Question ", "<Question rightNotification=\"" + text + "\" wrongNotification=\"" + text + "\" ");
    };
    QTest::newRow("longest notifications") << notified(MaxNotificationLength) << true;
    // Unlike the other limits, this one does not cost the test its place: a notification that is
    // too long is exported with the rest, unchanged.
    QTest::newRow("a notification longer than its line") << notified(MaxNotificationLength + 1) << true;
    // The elements are never closed, so this fails in the XML parser and not at a limit.
    QTest::newRow("no XML") << QByteArray("<Version_20130212><Project><TestObjectRow>") << false;
    QTest::newRow("nested past the XML rule") << PxLargeTestFiles::nested(300) << false;
}

// A launcher's test goes into the package only when the programs would read it: a
// test beyond the test limits or the XML rules is left out with its media, like a
// missing file, and the rest of the lesson is exported.
void tst_PxScormPlugin::testsBeyondTheLimitsAreLeftOut()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, exported);
    PxGraphicsPageItem *a = page(m_doc, "A");
    picture(a, QPointF(0, 0), QSizeF(40, 30));
    auto *launcher = new PxGraphicsTestItem(makeTest("quiz", true, xml), a);
    const QString id = "test" + PxScormScenario::launcherNumber(launcher);
    for (const auto type : {PxScormPlugin::ScormFormat, PxScormPlugin::Scorm12Format, PxScormPlugin::Html5Format}) {
        const QString target = m_out->filePath(QString("package%1.zip").arg(type));
        // A new plugin for every format, so the items left out are those of this save alone.
        PxScormPlugin plugin(m_manager);
        QCOMPARE(plugin.save(m_doc, target, type), 0);
        QCOMPARE(plugin.leftOutItems(), exported ? QList<PxPageElement *>() : QList<PxPageElement *>{launcher});
        QCOMPARE(plugin.leftOutReasons().size(), exported ? 0 : 1);
        if (!exported) {
            const QString why = plugin.leftOutReasons().first();
            QVERIFY2(why.startsWith(QFileInfo(launcher->resFileName()).fileName() + ": "), qPrintable(why));
            // A reason is of exactly one kind. Either it names a limit with its number, as in more
            // than 500 questions, or it says that the file can't be read.
            const bool limit = why.contains(QRegularExpression("(more|longer) than \\d+"));
            QVERIFY2(limit != why.contains("can't be read"), qPrintable(why));
        }
        const QString unpacked = m_out->filePath(QString("unpacked%1").arg(type));
        QCOMPARE(PxProjectsZipLib::unZip(target, unpacked), qint16(0));
        // A missing file reads as empty, so for a test left out this states that its file is not
        // in the package. An exported one must arrive byte for byte.
        QCOMPARE(readAll(unpacked + "/" + id + ".xml"), exported ? xml : QByteArray());
        QCOMPARE(QFileInfo::exists(unpacked + "/" + id + "/q1.png"), exported);
        const QString html = QString::fromUtf8(readAll(unpacked + "/page" + a->uniqueId() + ".html"));
        QCOMPARE(html.contains("showBlock"), exported);
        // The picture on the same page is exported in every row, whatever happens to the test.
        QCOMPARE(html.count("<img "), 1);
        const QByteArray manifest = readAll(unpacked + "/imsmanifest.xml");
        // The page, the package folder and the manifest have to agree: a test is in all three or
        // in none.
        QCOMPARE(manifest.contains("href=\"" + id.toUtf8() + ".xml\""), exported);
        QCOMPARE(manifest.contains("href=\"" + id.toUtf8() + "/q1.png\""), exported);
        QVERIFY(!QFileInfo::exists(m_manager->workPath() + "/tmp_path"));
    }
}

void tst_PxScormPlugin::testFilesAreSizedAsTheProgramsReadThem_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("20 MiB") << qint64(20) * 1024 * 1024 << QString();
    // The limit itself is still allowed, so one byte more is the smallest file that must be
    // refused.
    QTest::newRow("one byte more than 64 MiB") << PxTestLimits::MaxTestFileBytes + 1
                                               << "quiz.pxf: The test file is larger than 64 MB.";
}

// A test file goes into the package at any size the programs read, and one
// larger is left out, the teacher told why.
void tst_PxScormPlugin::testFilesAreSizedAsTheProgramsReadThem()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, reason);
    // A comment of letters that pack no better than a teacher's text fills the
    // file without adding to what the other limits count.
    QByteArray xml = PxLargeTestFiles::testXml(1, 1);
    // The 7 are the characters around the padding: four open an XML comment and three close it.
    // With them the file comes to exactly the size asked for, which the check below confirms.
    QByteArray padding(int(bytes - xml.size() - 7), 'x');
    // A fixed seed gives the same file on every run. The unsigned product wraps at 32 bits by
    // definition, and the letter comes from the upper bits: the first step gives 1103527590,
    // shifted right by 16 that is 16838, the remainder by 26 is 16, the letter q. Letters alone
    // also keep double hyphens out, which XML forbids inside a comment.
    quint32 seed = 1;
    for (char &c : padding) {
        seed = seed * 1103515245u + 12345u;
        c = char('a' + (seed >> 16) % 26);
    }
    xml.insert(xml.indexOf("<Project>"), "<!--" + padding + "-->");
    QCOMPARE(qint64(xml.size()), bytes);
    // Frees the second copy of up to 64 MiB before the archive is made and exported.
    padding.clear();
    PxGraphicsPageItem *a = page(m_doc, "A");
    auto *launcher = new PxGraphicsTestItem(makeTest("quiz", false, xml), a);
    const QString id = "test" + PxScormScenario::launcherNumber(launcher);
    PxScormPlugin plugin(m_manager);
    const QString target = m_out->filePath("package.zip");
    QCOMPARE(plugin.save(m_doc, target, PxScormPlugin::Html5Format), 0);
    QCOMPARE(plugin.leftOutReasons(), reason.isEmpty() ? QStringList() : QStringList(reason));
    QCOMPARE(PxProjectsZipLib::unZip(target, m_out->filePath("unpacked")), qint16(0));
    // The size of a missing file is 0, so the second value means that the test was not exported.
    QCOMPARE(QFileInfo(m_out->filePath("unpacked/" + id + ".xml")).size(), reason.isEmpty() ? bytes : qint64(0));
}

// Every package carries the programs' test limits and the ranges of a test's values
// for its player, read by it as the script "player/limits.js" sets them.
void tst_PxScormPlugin::packageCarriesTheTestLimits()
{
    using namespace PxTestLimits;
    page(m_doc, "A");
    for (const auto type : {PxScormPlugin::ScormFormat, PxScormPlugin::Scorm12Format, PxScormPlugin::Html5Format}) {
        QString unpacked;
        QCOMPARE(exportDocument(type, &unpacked), 0);
        const QByteArray script = readAll(unpacked + "/player/limits.js");
        // The object has to stand on one line and be valid JSON as well as JavaScript, since it is
        // cut out by this pattern and parsed on its own.
        const QRegularExpressionMatch found =
            QRegularExpression("\\nvar PxTestLimits = (\\{[^\\n]*\\});\\n").match(QString::fromUtf8(script));
        QVERIFY2(found.hasMatch(), script.constData());
        const QJsonObject limits = QJsonDocument::fromJson(found.captured(1).toUtf8()).object();
        // The comparison is of whole objects, so a limit added to the script or dropped from it
        // fails here until this list follows. The ranges under values are written out as numbers,
        // which makes a change to them deliberate.
        const QJsonObject expected{
            {"questions", MaxQuestions}, {"answers", MaxAnswers}, {"testAnswers", MaxTestAnswers},
            {"textLength", MaxTextLength}, {"nameLength", MaxNameLength},
            {"descriptionLength", MaxDescriptionLength}, {"testText", MaxTestText},
            {"notificationLength", MaxNotificationLength}, {"fileLength", double(MaxTestFileBytes)},
            {"values", QJsonObject{{"answerScore", QJsonArray{-100, 100}}, {"number", QJsonArray{-999999, 999999}},
                                   {"questionScore", QJsonArray{0, 100}}, {"passingScore", QJsonArray{-99, 99}},
                                   {"tries", QJsonArray{0, 99}}, {"accuracy", QJsonArray{0, 100}},
                                   {"timeLimit", QJsonArray{0, 36000}}, {"answerTextLength", 120}}}};
        QCOMPARE(limits, expected);
        // the player's page loads it before the test reader
        const QByteArray launch = readAll(unpacked + "/launchfull.html");
        // A script that is not named gives -1, so the first condition keeps a missing limits file
        // from passing as an early one.
        QVERIFY(launch.indexOf("player/limits.js") > 0 && launch.indexOf("player/limits.js") < launch.indexOf("player/test.js"));
    }
}

void tst_PxScormPlugin::largeTestIsLeftOutWithinBoundedMemory_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reason");
    QTest::newRow("100000 questions") << PxLargeTestFiles::testXml(100000, 1) << "more than 500 questions";
    // The 25th question brings the answers to exactly 2500 and the 26th passes the limit, long
    // before the 500th question, so this test is refused for its answers and not for its
    // questions.
    QTest::newRow("1000 questions of 100 answers") << PxLargeTestFiles::testXml(1000, 100, 1)
                                                   << "have more than 2500 answers together";
    // 20 MB of XML packed into 14 KB: a tree of 2.5 million attributes.
    const QByteArray attributes = PxHostileXml::attributes(999);
    // With 500 questions of 5 answers both counts are just within their limits, so only the rule
    // on attributes can stop this file. 2500 times 999 makes the 2.5 million.
    QTest::newRow("2500 answers of 999 attributes each")
        << PxLargeTestFiles::testXml(500, 5).replace("<Answer ", "<Answer" + attributes + " ")
        << "can't be read: its elements hold too many attributes";
}

// The export leaves out a test file whose whole tree takes half a gigabyte within
// seconds, naming the limit it passed, holding no more than the questions read up to
// that limit.
void tst_PxScormPlugin::largeTestIsLeftOutWithinBoundedMemory()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, reason);
    PxGraphicsPageItem *a = page(m_doc, "A");
    // The archive is made before the measured part, which then holds only the export.
    auto *launcher = new PxGraphicsTestItem(makeTest("quiz", false, xml), a);
    const QString target = m_out->filePath("package.zip");
    QString outcome;
    // The bounds are 60 MiB of memory and 5000 ms of CPU time. The function measured gives a
    // single yes or no, so it prints the details itself when something differs.
    const bool leftOut = PxMeasuredRun::succeeds(
        [this, launcher, &target, &reason] {
            PxScormPlugin plugin(m_manager);
            const bool saved = plugin.save(m_doc, target, PxScormPlugin::ScormFormat) == 0;
            const QStringList why = plugin.leftOutReasons();
            if (!saved || why.size() != 1 || !why.first().contains(reason))
                qWarning() << "saved:" << saved << "left out:" << why;
            return saved && plugin.leftOutItems() == QList<PxPageElement *>{launcher} && why.size() == 1
                   && why.first().contains(reason);
        },
        60, 5000, &outcome);
    // The outcome text tells why the run did not succeed, which a plain false would not.
    QVERIFY2(leftOut, qPrintable(outcome));
}

void tst_PxScormPlugin::hugePicturesAreBounded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("picture of 8000 x 8000 pixels") << "pixmap";
    QTest::newRow("drawing the size of 20000 x 20000 pixels") << "svg";
}

// A picture is written into the package at no more pixels than the limit.
void tst_PxScormPlugin::hugePicturesAreBounded()
{
    QFETCH(QString, kind);
    PxGraphicsPageItem *a = page(m_doc, "A");
    if (kind == "pixmap") {
        // 64 million pixels of one colour make a small file, so it is the decoded size that the
        // export has to bound.
        QVERIFY(writeBytes(file("media/huge.png"), blackPng(8000, 8000, true)));
        auto *item = new PxGraphicsPixmapItem(a);
        item->setResourceFile(file("media/huge.png"));
        item->setSize(QSizeF(400, 400), Qt::IgnoreAspectRatio);
        // Confirms that the item took the large file, so that it is the export which meets it.
        QCOMPARE(item->resFileName(), file("media/huge.png"));
    } else {
        QVERIFY(writeBytes(file("media/shape.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                                                   "<rect width=\"4\" height=\"4\" fill=\"black\"/></svg>"));
        auto *item = new PxGraphicsSvgItem(a);
        item->setResourceFile(file("media/shape.svg"));
        // Here the file is tiny and the item is huge. Painted at the item's size it would come to
        // 400 million pixels, so the limit has to apply to the size painted and not to the file.
        item->setSize(QSizeF(20000, 20000), Qt::IgnoreAspectRatio);
    }
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::Html5Format, &unpacked), 0);
    QVERIFY(!unpacked.isEmpty());
    const QString html = QString::fromUtf8(readAll(unpacked + "/page" + a->uniqueId() + ".html"));
    const QRegularExpressionMatch source = QRegularExpression("<img src= \"([^\"]+)\"").match(html);
    QVERIFY(source.hasMatch());
    const QImage written(unpacked + "/" + source.captured(1));
    QVERIFY(!written.isNull());
    // The product is taken in 64 bits because two int sides can exceed the range of int, as 50000
    // by 50000 would.
    QVERIFY(qint64(written.width()) * written.height() <= PxPictureReader::MaxPixels);
    // Shrinking to the limit must treat both sides alike, so a square stays square.
    QCOMPARE(written.width(), written.height());
    // A black pixel in the middle shows that the picture was really drawn; a failed reading could
    // also leave an empty image within the limit.
    QCOMPARE(QColor(written.pixel(written.width() / 2, written.height() / 2)), QColor(Qt::black));
}

// A lesson's drawing whose text makes its renderer compare names for minutes is left out
// of the package, with the reason, within 300 MiB and 5 s of CPU.
void tst_PxScormPlugin::hostileDrawingIsLeftOutWithinBounds()
{
    PxGraphicsPageItem *a = page(m_doc, "A");
    QVERIFY(writeBytes(file("media/drawing.svg"), PxHostileDrawings::spreadAttributes()));
    auto *svg = new PxGraphicsSvgItem(a);
    svg->setResourceFile(file("media/drawing.svg"));
    svg->setSize(QSizeF(400, 200), Qt::IgnoreAspectRatio);
    // The lesson as the teacher exports it: its drawing read, or refused, apart.
    QTRY_VERIFY_WITH_TIMEOUT(!svg->drawingLoading(), 120000);
    const QString target = m_out->filePath("package.zip");
    QString outcome;
    const bool leftOut = PxMeasuredRun::succeeds(
        [this, svg, &target] {
            PxScormPlugin plugin(m_manager);
            const bool saved = plugin.save(m_doc, target, PxScormPlugin::ScormFormat) == 0;
            const QStringList why = plugin.leftOutReasons();
            // The whole message is compared, since it is what the teacher gets to read: the file's
            // name, then what was wrong with it.
            const bool told = why == QStringList{"drawing.svg: the drawing was not read: its elements hold too many "
                                                 "attributes for a file of its size"};
            if (!saved || !told)
                qWarning() << "saved:" << saved << "left out:" << why;
            return saved && plugin.leftOutItems() == QList<PxPageElement *>{svg} && told;
        },
        300, 5000, &outcome);
    QVERIFY2(leftOut, qPrintable(outcome));
}

void tst_PxScormPlugin::managerDispatch_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("schemaVersion");
    QTest::newRow("5 SCORM") << int(PxProjectsManager::ScormPackage) << "2004 4th Edition";
    // The HTML5 manifest gives no schema version, and a missing element reads as empty text.
    QTest::newRow("6 HTML5") << int(PxProjectsManager::Html5Package) << QString();
}

void tst_PxScormPlugin::managerDispatch()
{
    QFETCH(int, type);
    QFETCH(QString, schemaVersion);
    page(m_doc, "A");
    const QString target = m_out->filePath("dispatched.zip");
    // Goes through the manager's document type, where the other format tests call the plugin
    // directly. The schema version tells which template was taken.
    QCOMPARE(m_manager->saveDocument(m_doc, target, PxProjectsManager::PxDocumentFileType(type), false), 0);
    const QString unpacked = m_out->filePath("dispatched");
    QCOMPARE(PxProjectsZipLib::unZip(target, unpacked), qint16(0));
    QDomDocument manifest;
    QVERIFY(manifest.setContent(readAll(unpacked + "/imsmanifest.xml")));
    const QDomElement metadata = manifest.documentElement().firstChildElement("metadata");
    QCOMPARE(metadata.firstChildElement("schemaversion").text(), schemaVersion);
    // The plugin's code for an empty path must come through the manager unchanged.
    QCOMPARE(m_manager->saveDocument(m_doc, QString(), PxProjectsManager::PxDocumentFileType(type), false), -1);
}

void tst_PxScormPlugin::linksLoseHostileTargets_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("written"); // empty: the link keeps its text without a target
    QTest::newRow("web") << "http://example.com/?a=1&b=2" << "http://example.com/?a=1&b=2";
    // Browsers drop blanks around an address, so the package holds it without them.
    QTest::newRow("web with blanks around") << " https://example.com/ " << "https://example.com/";
    QTest::newRow("mail") << "mailto:teacher@school.org" << "mailto:teacher@school.org";
    QTest::newRow("file of the package") << "page2.html" << "page2.html";
    // The characters are taken literally here, as the link's target is a plain string and not
    // markup. The ampersand is escaped in the page and reads back the same, so a browser sees a
    // file name and no scheme.
    QTest::newRow("entity-like colon stays a file name") << "javascript&#58;alert(1)" << "javascript&#58;alert(1)";
    QTest::newRow("javascript") << "javascript:alert(document.domain)" << "";
    QTest::newRow("javascript mixed case after blanks") << " JaVaScRiPt:alert(document.domain)" << "";
    // Browsers remove tabs and newlines from inside an address, so this one and the next would run
    // as script if they were compared as written.
    QTest::newRow("javascript with a tab") << "java\tscript:alert(document.domain)" << "";
    QTest::newRow("javascript with a newline") << "java\nscript:alert(document.domain)" << "";
    QTest::newRow("javascript after a control character") << QString(QChar(1)) + "javascript:alert(1)" << "";
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << "";
    QTest::newRow("vbscript") << "vbscript:msgbox(1)" << "";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    // Has no scheme of its own and would take that of the page, so it does not count as a file of
    // the package.
    QTest::newRow("protocol-relative") << "//evil.example/" << "";
}

// The page carries a link's target only as a browser reads it and only for what a lesson
// means; any other link is left as its text.
void tst_PxScormPlugin::linksLoseHostileTargets()
{
    QFETCH(QString, href);
    QFETCH(QString, written);
    PxGraphicsPageItem *p = page(m_doc, "A");
    // The item starts empty and is given plain text, so the only anchor on the page is the one
    // appended below.
    PxGtaphicsTextItem *text = m_manager->createTextItem(p, QString(), QPointF(10, 10), QSizeF(300, 60));
    text->safeSetPlainText("See ");
    appendLink(text, "the link", href);
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::Html5Format, &unpacked), 0);
    const QDomNodeList anchors = pageDocument(unpacked, p).elementsByTagName("a");
    // The anchor stays even when its target is dropped, so every row finds exactly one.
    QCOMPARE(anchors.size(), 1);
    const QDomElement anchor = anchors.at(0).toElement();
    QCOMPARE(anchor.text(), QString("the link"));
    // The attribute must be absent, not empty, because an empty href is still a link, to the page
    // itself.
    QCOMPARE(anchor.hasAttribute("href"), !written.isEmpty());
    QCOMPARE(anchor.attribute("href"), written);
}

void tst_PxScormPlugin::pagesAreTitledWithTheirSlides_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Fractions";
    QTest::newRow("markup and quotes") << "Intro <&> \"quoted\"";
    // Written without escaping, this name would end the title and start a script in the page's
    // head.
    QTest::newRow("closing the title") << "</title><script>alert(1)</script>";
    QTest::newRow("Cyrillic") << QString::fromUtf8("Дроби");
}

void tst_PxScormPlugin::pagesAreTitledWithTheirSlides()
{
    QFETCH(QString, name);
    PxGraphicsPageItem *first = page(m_doc, name);
    // A nested page with a name of its own shows that each page gets its own title and not that of
    // its parent.
    PxGraphicsPageItem *child = page(first, name + " 2");
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::ScormFormat, &unpacked), 0);
    for (PxGraphicsPageItem *p : {first, child}) {
        // Read through the XML parser, so the name must come back exactly as given, whatever
        // escapes the page uses.
        const QDomNodeList titles = pageDocument(unpacked, p).elementsByTagName("title");
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.at(0).toElement().text(), p->name());
        // A single text node means that nothing in the name was read as an element. The first case
        // serves a row with an empty name, whose title would have no child at all.
        QCOMPARE(titles.at(0).childNodes().size(), name.isEmpty() ? 0 : 1); // text, never markup
    }
}

void tst_PxScormPlugin::tablesAreAsWideAsDrawn_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qreal>("columnWidth"); // 0: as a new table has them
    QTest::addColumn<QPointF>("position");
    QTest::newRow("2x2 of 150") << 2 << 2 << qreal(150) << QPointF(40, 60);
    // Three columns of 80.5 make 241.5, which ends between two pixels, and the position is a
    // fraction as well, so this row shows how the export rounds.
    QTest::newRow("3x1 of 80.5") << 3 << 1 << qreal(80.5) << QPointF(0.5, 0);
    QTest::newRow("1x3 new") << 1 << 3 << qreal(0) << QPointF(100, 100);
}

// The page's table covers the pixels the editor's grid covers, its lines single: each
// cell draws its left and top line, the last column and row close the grid.
void tst_PxScormPlugin::tablesAreAsWideAsDrawn()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(qreal, columnWidth);
    QFETCH(QPointF, position);
    PxGraphicsPageItem *p = page(m_doc, "A");
    auto *table = new PxGraphicsTableItem(columns, rows, p);
    table->setPos(position);
    // The loop does not run for a width of 0, which leaves a new table's own columns in place.
    for (int c = 0; columnWidth > 0 && c < columns; ++c)
        table->setColumnSize(c, columnWidth);
    // Measured after the columns have their widths. Painted lines can lie partly outside the
    // cells, so the result is not simply the sum of the column widths.
    const QRect drawn = drawnGrid(table);
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::Html5Format, &unpacked), 0);
    const QDomNodeList tables = pageDocument(unpacked, p).elementsByTagName("table");
    QCOMPARE(tables.size(), 1);
    const QDomElement written = tables.at(0).toElement();
    // The grid's first pixel need not be the item's origin. The page's table starts where the
    // painted lines start, so that offset is added to the item's position.
    QCOMPARE(styleNumber(written, "left"), position.x() + drawn.left());
    QCOMPARE(styleNumber(written, "top"), position.y() + drawn.top());
    QCOMPARE(styleNumber(written, "width"), qreal(drawn.width()));
    // A border on the table as well would draw the outer lines a second time. With no spacing
    // between cells, their widths can add up to the table's.
    QVERIFY(!written.hasAttribute("border")); // drawn by the cells, once
    QCOMPARE(styleNumber(written, "border-spacing"), qreal(0));
    const QDomNodeList cells = written.elementsByTagName("td");
    QCOMPARE(cells.size(), columns * rows);
    qreal width = 0;
    qreal height = 0;
    // Cells come row by row. The first columns cells are the top row and give the width, and every
    // cell whose index divides by columns begins a row and gives its height: with 2 by 2, cells 0
    // and 1 for the width, 0 and 2 for the height.
    for (int i = 0; i < cells.size(); ++i) {
        const QDomElement cell = cells.at(i).toElement();
        // With this rule a cell's width includes its borders and padding; without it the sums
        // below would miss them.
        QVERIFY(cell.attribute("style").contains("box-sizing: border-box;"));
        if (i < columns)
            width += styleNumber(cell, "width");
        if (i % columns == 0)
            height += styleNumber(cell, "height");
    }
    // The sums must meet the painted extent exactly, so the closing lines at the right and bottom
    // have to be counted in the last column and row.
    QCOMPARE(width, qreal(drawn.width()));
    QCOMPARE(height, qreal(drawn.height()));
}

void tst_PxScormPlugin::videoAddressesAsTheBrowserReadsThem_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("written"); // empty: the frame shows nothing
    QTest::newRow("web") << "https://video.example/embed/1?a=1&b=2" << "https://video.example/embed/1?a=1&b=2";
    QTest::newRow("web with blanks around") << "  https://video.example/embed/1\n" << "https://video.example/embed/1";
    QTest::newRow("script in mixed case after blanks") << " JaVaScRiPt:alert(1)" << "";
    QTest::newRow("script with a tab") << "java\tscript:alert(1)" << "";
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << "";
    QTest::newRow("protocol-relative") << "//evil.example/embed" << "";
    // The rule is narrower than for links: a mail address may be a link's target, but a frame
    // cannot show it.
    QTest::newRow("mail is no page") << "mailto:teacher@school.org" << "";
}

// An online video's frame shows only a web page, whatever its address holds.
void tst_PxScormPlugin::videoAddressesAsTheBrowserReadsThem()
{
    QFETCH(QString, address);
    QFETCH(QString, written);
    PxGraphicsPageItem *p = page(m_doc, "A");
    auto *video = new PxGraphicsWebItem(p);
    video->contentKind = PxGraphicsWebItem::OnlineVideo;
    // Set directly, so the address reaches the export just as a lesson file might hold it, blanks
    // and all.
    video->mediaUrl = address;
    QString unpacked;
    QCOMPARE(exportDocument(PxScormPlugin::Html5Format, &unpacked), 0);
    const QDomNodeList frames = pageDocument(unpacked, p).elementsByTagName("iframe");
    // The frame is written even for a refused address, so the item keeps its place on the page.
    QCOMPARE(frames.size(), 1);
    // An absent attribute and an empty one both read as empty here, and either leaves the frame
    // without a page.
    QCOMPARE(frames.at(0).toElement().attribute("src"), written);
}

// This main makes the application object that graphics items, fonts and pictures need before the
// first test runs. The moc file is included below because the class with its slots is declared in
// this source file and not in a header.
QTEST_MAIN(tst_PxScormPlugin)
#include "tst_pxscormplugin.moc"
