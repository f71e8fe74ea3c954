/*
 * Writes small "document.xml" texts into a temporary folder, loads them through the projects
 * manager and inspects the objects that come out. Most tests go through read(), which wraps a
 * fragment in the fixed outer elements and remembers the loaded document in m_doc; page() and
 * firstItem() then pick objects out of it. The encoding test writes its own bytes, and two tests
 * call static helpers of the reader directly. The tables of rows fix the defaults for missing
 * attributes, the handling of odd values and the rules for identifiers, which hold across the
 * documents of one manager.
 */
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "formats/pxpxfidentifiers.h"
#include "formats/pxpxfitemreader.h"
#include "formats/pxpxfplugin.h"
#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "items/web/pxgraphicswebitem.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioeventelement.h"

// The document tree reader: pages, scenarios, identifiers and the item elements,
// read from "document.xml" texts written in the test.
class tst_PxPxfReader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pageAttributes_data();
    void pageAttributes();
    void nestedPagesAndTransparentElements();
    void pageInsideItemMakesNoPage();
    void scenarioEventsAndActions();
    void scenarioOfDocument();
    void takenIdentifiersAreRenewed();
    void repeatedIdentifierInOneFileIsRenewed();
    void elementsNamedInDocumentOrder_data();
    void elementsNamedInDocumentOrder();
    void bareFileName_data();
    void bareFileName();
    void resourceOutsideFolderIsIgnored();
    void textObject_data();
    void textObject();
    void undeclaredEntityStillReads();
    void encodings_data();
    void encodings();
    void effects_data();
    void effects();
    void webPositionsKeepFractions_data();
    void webPositionsKeepFractions();
    void webMedia();
    void tableCellsEmptyAndFilled();

private:
    PxDocument *read(const QByteArray &projectContent);
    PxGraphicsPageItem *page(PxArchElement *parent, int index = 0) const;
    QGraphicsItem *firstItem(int type) const;

    QTemporaryDir *m_dir = nullptr;
    PxProjectsManager *m_manager = nullptr;
    PxDocument *m_doc = nullptr;
};

// Called before each data row, so identifiers registered with the manager by one row can't affect
// the next. The identifier tests depend on starting with none taken.
void tst_PxPxfReader::init()
{
    m_dir = new QTemporaryDir;
    QDir(m_dir->path()).mkdir("work");
    m_manager = new PxProjectsManager(m_dir->filePath("work"), true);
}

// The manager goes before the folder it works in. The document pointer is only cleared here, so
// that a later test can't pick up a document from an earlier one.
void tst_PxPxfReader::cleanup()
{
    delete m_manager;
    delete m_dir;
    m_doc = nullptr;
}

// The content goes directly inside the Project element, so it may hold pages, a scenario or stray
// elements. Each call overwrites the same input file but loads a further document into the same
// manager. m_doc then refers to the newest one, and a test that needs an earlier document must
// keep the returned pointer. Null means that the file couldn't be written or the load gave no
// document.
PxDocument *tst_PxPxfReader::read(const QByteArray &projectContent)
{
    const QString folder = m_dir->filePath("in");
    QDir().mkpath(folder);
    QFile file(folder + "/document.xml");
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write("<!DOCTYPE PlurexProject>\n<Version_20130212><Project name=\"read\">" + projectContent
               + "</Project></Version_20130212>");
    // Closed before loading, so that the buffered text is on disk when the manager opens the file
    // by its path.
    file.close();
    short error = 0;
    bool cancel = false;
    m_doc = m_manager->loadDocument(folder, PxProjectsManager::NativeFolder, error, cancel);
    return m_doc;
}

// The index counts the logical children of the parent. An index past the end and a child that
// isn't a page both give null. Since the parent may itself be a page, calls can be nested to walk
// down: page(page(m_doc)) is the first page inside the first page.
PxGraphicsPageItem *tst_PxPxfReader::page(PxArchElement *parent, int index) const
{
    const QList<PxArchElement *> childs = parent->logicChilds();
    return index < childs.size() ? dynamic_cast<PxGraphicsPageItem *>(childs.at(index)) : nullptr;
}

// Looks on the first page only and gives null if there is no page or no item of the type, so
// callers check the result before using it. The casts that follow in the tests rely on the type
// asked for here.
QGraphicsItem *tst_PxPxfReader::firstItem(int type) const
{
    PxGraphicsPageItem *first = page(m_doc);
    if (!first)
        return nullptr;
    const QList<QGraphicsItem *> items = first->findChildGraphicItems(type);
    return items.isEmpty() ? nullptr : items.first();
}

void tst_PxPxfReader::pageAttributes_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QString>("name");
    // One digit for each state, in this order: "100" would be a page that is visited but neither
    // passed nor locked.
    QTest::addColumn<QString>("flags"); // visited, passed, locked
    QTest::newRow("defaults") << QByteArray("<Page/>") << QRectF(0, 0, 800, 600) << QPointF(0, 0)
                              << "New Page" << "000";
    QTest::newRow("written values")
        << QByteArray("<Page x=\"10.5\" y=\"-3\" width=\"1024\" height=\"768\" name=\"Intro\" visited=\"1\" "
                      "passed=\"1\" locked=\"1\"/>")
        << QRectF(0, 0, 1024, 768) << QPointF(10.5, -3) << "Intro" << "111";
    // Only "1" sets a flag: neither another number nor a word such as "yes" counts as true.
    QTest::newRow("flag values other than 1 clear")
        << QByteArray("<Page visited=\"2\" passed=\"yes\" locked=\"0\"/>") << QRectF(0, 0, 800, 600)
        << QPointF(0, 0) << "New Page" << "000";
    // An unreadable value is not treated like a missing one: the width becomes 0, while the
    // height, which isn't given, still takes its default of 600.
    QTest::newRow("not a number reads 0") << QByteArray("<Page width=\"abc\"/>") << QRectF(0, 0, 0, 600)
                                          << QPointF(0, 0) << "New Page" << "000";
    // Here too missing and empty differ: without the attribute the page is called "New Page", with
    // an empty one it has no name.
    QTest::newRow("empty name stays empty") << QByteArray("<Page name=\"\"/>") << QRectF(0, 0, 800, 600)
                                            << QPointF(0, 0) << "" << "000";
}

void tst_PxPxfReader::pageAttributes()
{
    QFETCH(QByteArray, element);
    QFETCH(QRectF, rect);
    QFETCH(QPointF, pos);
    QFETCH(QString, name);
    QFETCH(QString, flags);
    QVERIFY(read(element));
    PxGraphicsPageItem *p = page(m_doc);
    QVERIFY(p);
    QCOMPARE(p->rect(), rect);
    QCOMPARE(p->pos(), pos);
    QCOMPARE(p->name(), name);
    QCOMPARE(p->zValue(), -1.0);
    // No row gives an identifier, so this shows that a page without one gets a generated one of 32
    // characters.
    QCOMPARE(p->uniqueId().size(), 32);
    // Builds the same three digits as the flags column, so one comparison covers the three states
    // and a failure shows them together.
    const QString state = QString::number(p->isVisited()) + QString::number(p->isPassed())
                          + QString::number(p->isLocked());
    QCOMPARE(state, flags);
}

// Elements the reader doesn't know are passed through: their children are read as if they stood in
// the place of the unknown element. So page "b" inside Wrapper becomes a top page beside "a".
void tst_PxPxfReader::nestedPagesAndTransparentElements()
{
    QVERIFY(read("<Page name=\"a\"><Page name=\"a1\"><Page name=\"a11\"/></Page></Page>"
                 "<Wrapper><Page name=\"b\"/><Other><TextObject/></Other></Wrapper>"));
    // The names come in document order with inner pages straight after their parent, which gives
    // a, a1, a11 and then b.
    QCOMPARE(m_manager->getPageNames(m_doc), QStringList({"a", "a1", "a11", "b"}));
    QCOMPARE(page(page(m_doc))->name(), QString("a1"));
    QCOMPARE(page(page(page(m_doc)))->name(), QString("a11"));
    // An item outside any page is read under the document itself.
    bool underDocument = false;
    // The text object is wrapped twice, in Other and in Wrapper, and neither is a page, so the
    // document is the nearest parent it can get.
    for (QGraphicsItem *item : m_doc->childItems())
        underDocument = underDocument || item->type() == PxGtaphicsTextItem::Type;
    QVERIFY(underDocument);
}

// An item can hold items but no pages. The inner page is skipped while its content is still read,
// and so the inner text object ends up as a child of the outer one.
void tst_PxPxfReader::pageInsideItemMakesNoPage()
{
    QVERIFY(read("<Page><TextObject><Page name=\"inner\"><TextObject/></Page></TextObject></Page>"));
    QCOMPARE(m_manager->getPageNames(m_doc), QStringList({"New Page"}));
    QList<QGraphicsItem *> texts;
    // childItems() lists direct children only. A count of one here therefore proves that the inner
    // text didn't land on the page, and the second count finds it under the outer text.
    for (QGraphicsItem *item : page(m_doc)->childItems()) {
        if (item->type() == PxGtaphicsTextItem::Type)
            texts.append(item);
    }
    QCOMPARE(texts.size(), 1);
    int nested = 0;
    for (QGraphicsItem *item : texts.first()->childItems())
        nested += item->type() == PxGtaphicsTextItem::Type ? 1 : 0;
    QCOMPARE(nested, 1);
}

// Four event elements leave two events: the one with an empty name is dropped, and both named
// "onVisit" are joined into one. Of the five actions written under those two, three remain, with
// the one from the first element in front.
void tst_PxPxfReader::scenarioEventsAndActions()
{
    QVERIFY(read("<Page><scenario>"
                 "<event name=\"onVisit\"><action name=\"setLock\" castType=\"2\" archElementId=\"\"/></event>"
                 "<event name=\"\"><action name=\"setPass\" castType=\"0\"/></event>"
                 "<event name=\"onVisit\"><action name=\"setPass\" castType=\"7\"/>"
                 "<action name=\"setUnLock\" castType=\"\"/><action castType=\"1\"/>"
                 "<action name=\"setUnPass\" castType=\"abc\" pageElementId=\"pe\"/></event>"
                 "<event name=\"onPass\"><action name=\"setLock\" castType=\"4\" archElementId=\"target\"/></event>"
                 "</scenario></Page>"));
    PxGraphicsPageItem *p = page(m_doc);
    QCOMPARE(p->scenarioEngine.events().size(), 2);
    PxScenarioEventElement *visit = p->scenarioEngine.findEvent("onVisit");
    QVERIFY(visit);
    QCOMPARE(visit->actionsCount(), 3);
    QCOMPARE(visit->actions().at(0)->actionName(), QString("setLock"));
    // Values in the known range map to their kinds, 2 to Next here and 4 to Other further down.
    QCOMPARE(visit->actions().at(0)->castType(), PxScenarioActionElement::Next);
    QCOMPARE(visit->actions().at(1)->castType(), PxScenarioActionElement::Self);
    // The last action is the one written with castType "abc": a value that isn't a number reads as
    // 0, which is Self, and the action is kept with its other attributes.
    QCOMPARE(visit->actions().at(2)->castType(), PxScenarioActionElement::Self);
    QCOMPARE(visit->actions().at(2)->pageElementId(), QString("pe"));
    PxScenarioEventElement *pass = p->scenarioEngine.findEvent("onPass");
    QCOMPARE(pass->actions().at(0)->castType(), PxScenarioActionElement::Other);
    QCOMPARE(pass->actions().at(0)->archElementId(), QString("target"));
    // Reading fires nothing.
    QVERIFY(!p->isLocked());
}

// A scenario standing directly in the project, outside any page, belongs to the document's own
// engine.
void tst_PxPxfReader::scenarioOfDocument()
{
    QVERIFY(read("<scenario><event name=\"onPass\"><action name=\"setLock\" castType=\"1\"/></event></scenario>"));
    QVERIFY(m_doc->scenarioEngine.findEvent("onPass"));
}

// Loading the same text twice brings identifiers that the first document already holds. The second
// document must get new ones, and its actions must follow the change, or they would point at pages
// of the first document.
void tst_PxPxfReader::takenIdentifiersAreRenewed()
{
    const QString a = QString(32, QLatin1Char('a'));
    const QString b = QString(32, QLatin1Char('b'));
    const QByteArray content = "<Page uniqueId=\"" + a.toLatin1() + "\"><scenario><event name=\"onPass\">"
                               "<action name=\"setLock\" castType=\"4\" archElementId=\"" + b.toLatin1()
                               + "\"/></event></scenario></Page><Page uniqueId=\"" + b.toLatin1() + "\"/>";
    PxDocument *first = read(content);
    QVERIFY(first);
    QCOMPARE(page(first, 0)->uniqueId(), a);
    QCOMPARE(page(first, 1)->uniqueId(), b);
    // The first document stays loaded in the same manager, and that is what makes both identifiers
    // taken this time.
    PxDocument *second = read(content);
    QVERIFY(second && second != first);
    const QString renewedA = page(second, 0)->uniqueId();
    const QString renewedB = page(second, 1)->uniqueId();
    QVERIFY(renewedA != a && renewedB != b);
    // An identifier that no page uses still counts as free after both loads, so the check doesn't
    // simply refuse whatever it is asked.
    QVERIFY(m_manager->checkIdForUnique(QString(32, QLatin1Char('c'))));
    // The action stands on the first page but names the second, which comes later in the file. Its
    // target can be translated only once the new identifier of that later page is known: from 32
    // times "b" to renewedB.
    PxScenarioActionElement *action = page(second, 0)->scenarioEngine.findEvent("onPass")->actions().first();
    QCOMPARE(action->archElementId(), renewedB);
    // The first document keeps its own.
    QCOMPARE(page(first, 0)->scenarioEngine.findEvent("onPass")->actions().first()->archElementId(), b);
}

void tst_PxPxfReader::elementsNamedInDocumentOrder_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("names"); // the "n" of every "Page" found, in order
    // The starting element is called Page itself, yet the result is empty: the search covers what
    // lies below the start, not the start.
    QTest::newRow("none") << "<Page n='root'><TextObject/></Page>" << QStringList();
    QTest::newRow("siblings") << "<Project><Page n='1'/><Page n='2'/><Page n='3'/></Project>"
                              << QStringList{"1", "2", "3"};
    // An inner page comes before the next sibling of its parent, so 1.1.1 precedes 1.2, and 2
    // comes last. A search level by level would give 1, 2, 1.1 and so on.
    QTest::newRow("nested before later siblings")
        << "<Project><Page n='1'><Page n='1.1'><Page n='1.1.1'/></Page><Page n='1.2'/></Page><Page n='2'/></Project>"
        << QStringList{"1", "1.1", "1.1.1", "1.2", "2"};
    QTest::newRow("under other elements, root left out")
        << "<Page n='root'><TextObject><Page n='a'/></TextObject><scenario/><Page n='b'/></Page>"
        << QStringList{"a", "b"};
}

void tst_PxPxfReader::elementsNamedInDocumentOrder()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, names);
    QDomDocument doc;
    QVERIFY(doc.setContent(xml));
    QStringList found;
    for (const QDomElement &page : PxPxfIdentifiers::elementsNamed(doc.documentElement(), "Page"))
        found << page.attribute("n");
    QCOMPARE(found, names);
    QStringList expected; // the same as the DOM's own search
    // The written list fixes the order for these examples, and the DOM's own search confirms that
    // the function can stand in for it with the same result, including leaving out the root.
    const QDomNodeList listed = doc.documentElement().elementsByTagName("Page");
    for (int i = 0; i < listed.size(); ++i)
        expected << listed.at(i).toElement().attribute("n");
    QCOMPARE(found, expected);
}

// Differs from an identifier taken by another document: here the first page of the file keeps it
// and only the second gets a new one. The action on the second page still names the old
// identifier, which now means the first page, so it must be left as it is.
void tst_PxPxfReader::repeatedIdentifierInOneFileIsRenewed()
{
    const QByteArray id(32, 'e');
    QVERIFY(read("<Page name=\"x\" uniqueId=\"" + id + "\"/><Page name=\"y\" uniqueId=\"" + id
                 + "\"><scenario><event name=\"onPass\"><action name=\"setLock\" castType=\"4\" archElementId=\""
                 + id + "\"/></event></scenario></Page>"));
    QCOMPARE(page(m_doc, 0)->uniqueId(), QString::fromLatin1(id));
    QVERIFY(page(m_doc, 1)->uniqueId() != QString::fromLatin1(id));
    QCOMPARE(page(m_doc, 1)->scenarioEngine.findEvent("onPass")->actions().first()->archElementId(),
             QString::fromLatin1(id));
}

// The function keeps what follows the last separator, where a slash and a backslash both count on
// whatever platform the test runs. A result that names no file, such as a dot or two dots, becomes
// empty.
void tst_PxPxfReader::bareFileName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "pic.png" << "pic.png";
    QTest::newRow("parent folders") << "../../etc/passwd" << "passwd";
    QTest::newRow("absolute") << "/tmp/x.png" << "x.png";
    QTest::newRow("backslashes") << "..\\..\\x.png" << "x.png";
    QTest::newRow("drive") << "C:\\Users\\y.png" << "y.png";
    // Without a separator there is nothing to cut, so the drive letter stays part of the name.
    QTest::newRow("drive without separator") << "C:y.png" << "C:y.png";
    QTest::newRow("dot dot") << ".." << "";
    // The cut alone would leave "..", so the check for dots has to look at the result and not at
    // the stored text.
    QTest::newRow("ends in dot dot") << "a/.." << "";
    QTest::newRow("dot") << "." << "";
    QTest::newRow("folder") << "a/" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_PxPxfReader::bareFileName()
{
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QCOMPARE(PxPxfItemReader::bareFileName(stored), name);
}

// The file lies one level above the folder that is loaded, so "../secret.swf" would really reach
// it, and the second element names it by its full path. With a file that exists, an empty result
// can't be put down to a missing one.
void tst_PxPxfReader::resourceOutsideFolderIsIgnored()
{
    QFile secret(m_dir->filePath("secret.swf"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    QVERIFY(read("<Page><WebFlashObject file_name=\"../secret.swf\"/>"
                 "<WebFlashObject file_name=\"" + m_dir->filePath("secret.swf").toUtf8() + "\"/></Page>"));
    const QList<QGraphicsItem *> items = page(m_doc)->findChildGraphicItems(PxGraphicsWebItem::Type);
    // Both items are still made: a file name that can't be used costs the item its resource, not
    // its place on the page.
    QCOMPARE(items.size(), 2);
    for (QGraphicsItem *item : items) {
        const QString file = static_cast<PxGraphicsWebItem *>(item)->resFileName();
        // An item may have no file or one inside the document's working folder. The slash in the
        // comparison matters: without it a neighbouring folder whose name merely begins the same
        // way would pass too.
        QVERIFY2(file.isEmpty() || file.startsWith(m_doc->tmpPath() + "/"), qPrintable(file));
    }
}

void tst_PxPxfReader::textObject_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QRectF>("geometry");
    QTest::addColumn<qreal>("opacity");
    QTest::addColumn<QString>("text");
    const QString html = "<p>Hello <b>world</b> \u00e9</p>";
    QTest::newRow("defaults") << QByteArray("<TextObject/>") << QRectF(0, 0, 600, 100) << 1.0 << "";
    // The text is encoded as UTF-8 and then as base64. The accented letter shows that the decoded
    // bytes are read as UTF-8 again, since another reading would turn it into two characters.
    QTest::newRow("base64 html")
        << QByteArray("<TextObject x=\"5\" y=\"6\" text_width=\"300\" text_height=\"40\" opacity=\"0.5\" rotate=\"0\">"
                      + html.toUtf8().toBase64() + "</TextObject>")
        << QRectF(5, 6, 300, 40) << 0.5 << "Hello world \u00e9";
    // The content may also be the HTML itself, escaped as XML text. The reader has to tell the two
    // apart from the content, as no attribute says which it is.
    QTest::newRow("html itself") << QByteArray("<TextObject>&lt;p&gt;Plain &lt;i&gt;old&lt;/i&gt;&lt;/p&gt;</TextObject>")
                                 << QRectF(0, 0, 600, 100) << 1.0 << "Plain old";
}

void tst_PxPxfReader::textObject()
{
    QFETCH(QByteArray, element);
    QFETCH(QRectF, geometry);
    QFETCH(qreal, opacity);
    QFETCH(QString, text);
    QVERIFY(read("<Page>" + element + "</Page>"));
    auto *item = static_cast<PxGtaphicsTextItem *>(firstItem(PxGtaphicsTextItem::Type));
    QVERIFY(item);
    QCOMPARE(item->pos(), geometry.topLeft());
    QCOMPARE(item->size().width(), geometry.width());
    QCOMPARE(item->opacity(), opacity);
    QCOMPARE(item->rotation(), 0.0);
    QCOMPARE(item->zValue(), 0.0);
    QCOMPARE(item->m_textItem->document()->toPlainText(), text);
}

// A hand-edited file may name an entity it never declares: such a file opened before
// and still opens, with every item of it.
void tst_PxPxfReader::undeclaredEntityStillReads()
{
    // XML knows lt, gt, amp, quot and apos without a declaration, but not nbsp, which a strict
    // parser rejects. The text before it must survive and the item that contains it must still be
    // made, giving two texts.
    QVERIFY(read("<Page name=\"Tom &amp; Jerry\">\r\n<TextObject>&lt;p&gt;Kept&lt;/p&gt;</TextObject>"
                 "<TextObject x=\"40\">&nbsp;</TextObject></Page>"));
    PxGraphicsPageItem *first = page(m_doc);
    QVERIFY(first);
    QCOMPARE(first->name(), QString("Tom & Jerry"));
    const QList<QGraphicsItem *> texts = first->findChildGraphicItems(PxGtaphicsTextItem::Type);
    QCOMPARE(texts.size(), 2);
    QCOMPARE(static_cast<PxGtaphicsTextItem *>(texts.at(0))->m_textItem->document()->toPlainText(), QString("Kept"));
}

void tst_PxPxfReader::encodings_data()
{
    const QString name = QString::fromUtf8("Caf\u00e9 \u0436");
    // The placeholder is filled in as text before the encoding, so each row holds the same
    // document in other bytes. The last row is the exception and puts its bytes in directly.
    const QByteArray body = "<Version_20130212><Project name=\"read\"><Page name=\"%1\"/></Project></Version_20130212>";
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("utf-8") << QString::fromLatin1(body).arg(name).toUtf8() << name;
    QTest::newRow("utf-8 with byte order mark") << "\xef\xbb\xbf" + QString::fromLatin1(body).arg(name).toUtf8()
                                                << name;
    // Uses a shorter name, because the Cyrillic letter of the other rows doesn't exist in Latin-1.
    QTest::newRow("declared latin-1")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + QString::fromLatin1(body).arg("Caf\u00e9").toLatin1()
        << QString::fromUtf8("Caf\u00e9");
    QString utf16 = QString::fromLatin1(body).arg(name);
    QByteArray utf16Bytes("\xff\xfe");
    // utf16() gives the units in the byte order of the machine, two bytes each, while the mark in
    // front announces little endian. The two agree where the machine is little endian.
    utf16Bytes.append(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2);
    QTest::newRow("utf-16 with byte order mark") << utf16Bytes << name;
    // The byte 0xff can't occur in UTF-8. It becomes one replacement character, and the letters
    // around it keep their places, so a damaged byte doesn't cost the rest of the name.
    QTest::newRow("bytes that are no utf-8 keep their place") << QByteArray(body).replace("%1", "a\xff b")
                                                              << QString::fromUtf8("a\ufffd b");
}

// Every encoding a stored file may come in reads as it always did.
void tst_PxPxfReader::encodings()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    const QString folder = m_dir->filePath("in");
    QDir().mkpath(folder);
    // Writes the bytes exactly as given instead of calling read(), whose fixed first line would
    // stand in front of them. A byte order mark or an XML declaration counts only at the very
    // start of a file.
    QFile out(folder + "/document.xml");
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(file), qint64(file.size()));
    out.close();
    short error = 0;
    bool cancel = false;
    m_doc = m_manager->loadDocument(folder, PxProjectsManager::NativeFolder, error, cancel);
    QVERIFY(m_doc);
    QVERIFY(page(m_doc));
    QCOMPARE(page(m_doc)->name(), name);
}

void tst_PxPxfReader::effects_data()
{
    QTest::addColumn<QByteArray>("effects");
    QTest::addColumn<QString>("kind");
    QTest::newRow("none") << QByteArray("") << "";
    QTest::newRow("empty") << QByteArray("<effects/>") << "";
    // An unknown type is skipped and doesn't end the search, so the blur behind it is used.
    QTest::newRow("other type then blur")
        << QByteArray("<effects><effect type=\"3\"/><effect type=\"1\" radius=\"4\"/></effects>") << "blur 4";
    // An item can have just one graphics effect, and the first one known wins: the shadow stays
    // and the blur after it is ignored. As no values are given, the row also shows the defaults, a
    // radius of 1, black and an offset of 8 both ways.
    QTest::newRow("shadow then blur")
        << QByteArray("<effects><effect type=\"2\"/><effect type=\"1\"/></effects>") << "shadow 1 #000000 8 8";
    QTest::newRow("shadow values")
        << QByteArray("<effects><effect type=\"2\" blurRadius=\"3\" color=\"#ff8000\" xoffset=\"-2\" yoffset=\"5.5\"/>"
                      "</effects>")
        << "shadow 3 #ff8000 -2 5.5";
}

void tst_PxPxfReader::effects()
{
    QFETCH(QByteArray, effects);
    QFETCH(QString, kind);
    QVERIFY(read("<Page><TextObject>" + effects + "</TextObject></Page>"));
    QGraphicsItem *item = firstItem(PxGtaphicsTextItem::Type);
    QVERIFY(item);
    QString found;
    // The effect is written as a short text with its kind and values, to be compared with the row
    // in one go. qobject_cast takes a null pointer, so an item without an effect leaves the text
    // empty.
    if (auto *blur = qobject_cast<QGraphicsBlurEffect *>(item->graphicsEffect()))
        found = QString("blur %1").arg(blur->blurRadius());
    else if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(item->graphicsEffect()))
        found = QString("shadow %1 %2 %3 %4")
                    .arg(shadow->blurRadius())
                    .arg(shadow->color().name())
                    .arg(shadow->xOffset())
                    .arg(shadow->yOffset());
    QCOMPARE(found, kind);
}

void tst_PxPxfReader::webPositionsKeepFractions_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QSizeF>("size");
    // Fractions that a double holds exactly, such as .5 and .25, so a difference can only come
    // from cutting the value to a whole number. The size isn't given and shows the default of a
    // web page, which is larger than that of a flash object below.
    QTest::newRow("page with fractions") << QByteArray("<WebObject x=\"12.5\" y=\"7.25\"/>") << QPointF(12.5, 7.25)
                                         << QSizeF(640, 480);
    QTest::newRow("media whole") << QByteArray("<WebMediaObject x=\"12\" y=\"3\" width=\"200\" height=\"100\"/>")
                                 << QPointF(12, 3) << QSizeF(200, 100);
    QTest::newRow("flash defaults") << QByteArray("<WebFlashObject/>") << QPointF(0, 0) << QSizeF(320, 240);
}

// The three elements are read into the same class, so one cast and one pair of comparisons serve
// them all.
void tst_PxPxfReader::webPositionsKeepFractions()
{
    QFETCH(QByteArray, element);
    QFETCH(QPointF, pos);
    QFETCH(QSizeF, size);
    QVERIFY(read("<Page>" + element + "</Page>"));
    auto *item = static_cast<PxGraphicsWebItem *>(firstItem(PxGraphicsWebItem::Type));
    QVERIFY(item);
    QCOMPARE(item->pos(), pos);
    QCOMPARE(item->size(), size);
}

void tst_PxPxfReader::webMedia()
{
    QVERIFY(read("<Page><WebMediaObject url=\"http://127.0.0.1:9/embed/1\"/><WebObject/></Page>"));
    const QList<QGraphicsItem *> items = page(m_doc)->findChildGraphicItems(PxGraphicsWebItem::Type);
    QCOMPARE(items.size(), 2);
    auto *media = static_cast<PxGraphicsWebItem *>(items.at(0));
    auto *web = static_cast<PxGraphicsWebItem *>(items.at(1));
    // The test doesn't rely on the order in which the two items are listed. If neither is a video,
    // the swap changes nothing that matters and the next comparison fails.
    if (media->contentKind != PxGraphicsWebItem::OnlineVideo)
        std::swap(media, web);
    QCOMPARE(media->contentKind, int(PxGraphicsWebItem::OnlineVideo));
    QCOMPARE(media->mediaUrl, QString("http://127.0.0.1:9/embed/1"));
    // The address has to reach the HTML the item shows, not just the field that stores it.
    QVERIFY(media->html().contains("src=\"http://127.0.0.1:9/embed/1\""));
    QCOMPARE(web->contentKind, int(PxGraphicsWebItem::WebPage));
}

// Empty cells (stored as a fresh cell writes itself) and filled ones side by side: the
// stored widths and heights place every cell, and each keeps its own text.
void tst_PxPxfReader::tableCellsEmptyAndFilled()
{
    PxGraphicsTableItem sample(2, 2);
    // Taken from a real fresh cell rather than written by hand, so the text stays in step with
    // what a cell writes for itself.
    const QString empty = sample.cells().first()->toHtml();
    const QString filled = "<p>wide <b>filled</b> cell</p>";
    // The HTML is escaped because it is stored as the text of the TD element. It is filled in
    // last, so a percent sign with a digit inside it can't be taken for one of the other
    // placeholders.
    auto cell = [](const QString &html, int width, int minHeight) {
        return QString("<TD textWidth='%1' minHeight='%2'>%3</TD>").arg(width).arg(minHeight).arg(html.toHtmlEscaped());
    };
    // The wide first column and the tall second row come from cells read after the last filled one.
    const QString table = "<Page><TableObject x='10' y='20' columns='2' rows='2'><TR>" + cell(filled, 60, 20)
                          + cell(empty, 60, 20) + "</TR><TR>" + cell(empty, 150, 90) + cell(empty, 60, 90)
                          + "</TR></TableObject></Page>";
    QVERIFY(read(table.toUtf8()));
    auto *item = static_cast<PxGraphicsTableItem *>(firstItem(PxGraphicsTableItem::Type));
    QVERIFY(item);
    // The cells are listed row by row: 0 and 1 are the first row, 2 and 3 the second. The position
    // checks below depend on this order.
    const QList<PxGraphicsTableCellItem *> cells = item->cells();
    QCOMPARE(cells.size(), 4);
    const QStringList texts{cells[0]->toPlainText(), cells[1]->toPlainText(), cells[2]->toPlainText(),
                            cells[3]->toPlainText()};
    QCOMPARE(texts, (QStringList{"wide filled cell", "", "", ""}));
    // An empty cell must come back with the very HTML it was stored with, not merely with no
    // visible text.
    QCOMPARE(cells[1]->toHtml(), empty);
    // The second column starts after the first one's stored width; the second row after the
    // first row, and its height is the stored one.
    QVERIFY2(cells[1]->pos().x() >= cells[0]->pos().x() + 150, qPrintable(QString::number(cells[1]->pos().x())));
    // The first column has the stored widths 60 and 150, and the larger decides where the second
    // begins. Cells of one column share their left edge, although the 150 stands in the second
    // row.
    QCOMPARE(cells[3]->pos().x(), cells[1]->pos().x());
    QVERIFY(cells[2]->pos().y() > cells[0]->pos().y());
    QCOMPARE(cells[3]->pos().y(), cells[2]->pos().y());
    // The height of 90 was stored for empty cells, so it can't come from their content.
    QVERIFY(cells[3]->boundingRect().height() >= 90);
}

QTEST_MAIN(tst_PxPxfReader)
#include "tst_pxpxfreader.moc"
