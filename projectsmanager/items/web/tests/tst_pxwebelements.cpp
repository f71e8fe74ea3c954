/*
 * Checks how a PxGraphicsWebItem is saved to an XML element and rebuilt from one, for content
 * kinds 0, 1 and 2. A test sets up an item directly or parses a small element, passes it through
 * writtenElement or reconstruct, and compares attributes, geometry, files or the page shown.
 * Functions ending in _data supply the rows for the test of the same name. The test class has no
 * fields, so each test builds its own items, documents and folders. Page content arrives through
 * the event loop, so tests that inspect it wait first.
 */
#include <QDomDocument>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebElement>
#include <QWebFrame>
#include <QtTest>

#include "items/web/pxgraphicswebitem.h"
#include "items/web/pxgraphicswebview.h"
#include "pxitemtesthelpers.h"
#include "pxtesthttpserver.h"
#include "pxwrittenelement.h"

namespace {

// Milliseconds. The waits end as soon as their condition holds, so a generous limit costs time
// only when a test fails.
const int LoadTimeout = 15000;

// The caller supplies the document and keeps it alive, because the returned element is a handle
// into that tree and not a copy.
QDomElement parse(QDomDocument &doc, const QString &xml)
{
    doc.setContent(xml);
    return doc.documentElement();
}

// Searches the current page on each call and gives a null element while there is no iframe, so
// callers can poll it until the page arrives.
QWebElement iframeOf(PxGraphicsWebItem &item)
{
    return item.webView->page()->mainFrame()->findFirstElement("iframe");
}

} // namespace

// Qt Test runs each private slot as a test, except the _data ones, which fill tables. A helper
// added here as a slot would run as a test too, so helpers stay outside the class.
class tst_PxWebElements : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void elementNameFollowsKind_data();
    void elementNameFollowsKind();
    void unknownKindWritesNothing();
    void defaultsWhenAbsent_data();
    void defaultsWhenAbsent();
    void positionsAreWholeNumbers_data();
    void positionsAreWholeNumbers();
    void webObjectKeepsContentKind();
    void otherElementLeavesItemUntouched();
    void mediaUrlKeptAndShown();
    void hostileVideoAddressIsEscaped();
    void videoAddressNeedsWebScheme_data();
    void videoAddressNeedsWebScheme();
    void flashSaveCopiesFile();
    void flashSaveKeepsExistingFile();
    void flashWithoutFileName();
    void flashPlaceholderTakesElementSize();
    void pageSavedWithShownAddress();
    void failedPageSavedWithOwnAddress();
    void loadingPageSavedWithOwnAddress();
};

void tst_PxWebElements::roundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("effect"); // 0 none, 1 blur, 2 shadow
    QTest::newRow("web page") << 0 << 0;
    QTest::newRow("web page with shadow") << 0 << 2;
    QTest::newRow("online video") << 1 << 1;
    QTest::newRow("flash file") << 2 << 2;
}

// Saves an item, rebuilds a second one from the element, then saves that one as well. Comparing
// the two trees covers what has no check of its own, such as the blur radius or the shadow's
// colour and offset.
void tst_PxWebElements::roundTrip()
{
    QFETCH(int, kind);
    QFETCH(int, effect);
    QTemporaryDir source;
    QTemporaryDir target;
    const QString flash = source.filePath("clip.swf");
    QVERIFY(writeBytes(flash, "FWS"));

    PxGraphicsWebItem item;
    item.contentKind = kind;
    // The values differ from the load defaults, so a lost property cannot pass by luck: opacity
    // 0.25 against 1, for example. The position is whole because a fractional one would be read
    // back as 0.
    item.setPos(12, -7);
    item.setZValue(4);
    item.setSize(QSizeF(321.5, 250), Qt::IgnoreAspectRatio);
    item.setRotation(15);
    item.setOpacity(0.25);
    if (effect == 1) {
        auto *blur = new QGraphicsBlurEffect;
        blur->setBlurRadius(3);
        // The item takes ownership of the effect, so it is not deleted here.
        item.setGraphicsEffect(blur);
    } else if (effect == 2) {
        auto *shadow = new QGraphicsDropShadowEffect;
        shadow->setColor(QColor("#12ab34"));
        shadow->setOffset(2, 5);
        item.setGraphicsEffect(shadow);
    }
    if (kind == 0)
        item.loadPage(QUrl("http://127.0.0.1:9/lesson?a=1&b=2"));
    // The ampersand and quotes are special characters in XML and must come back unchanged.
    if (kind == 1)
        item.mediaUrl = "http://127.0.0.1:9/embed/abc?x=1&y=\"2\"";
    if (kind == 2)
        item.setResourceFile(flash);

    QDomDocument doc;
    QDomElement first = writtenElement(item, doc, target.path());
    PxGraphicsWebItem copy;
    // reconstruct returns the item itself when it accepts the element, and null when the element
    // is of another type.
    QCOMPARE(copy.reconstruct(target.path(), first), &copy);
    QCOMPARE(copy.contentKind, kind);
    QCOMPARE(copy.pos(), QPointF(12, -7));
    QCOMPARE(copy.size(), QSizeF(321.5, 250));
    QCOMPARE(copy.rotation(), 15.0);
    QCOMPARE(copy.opacity(), 0.25);
    QCOMPARE(copy.zValue(), 4.0);
    QCOMPARE(copy.mediaUrl, item.mediaUrl);
    // The item pointed into the source folder, but the copy points into the target: the element
    // holds a bare file name, which loading joins to the folder it is given.
    if (kind == 2)
        QCOMPARE(copy.resFileName(), target.filePath("clip.swf"));

    QDomDocument again;
    QVERIFY(sameTree(writtenElement(copy, again, target.path()), first));
}

void tst_PxWebElements::elementNameFollowsKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasUrl");
    QTest::newRow("page") << 0 << "WebObject" << true;
    QTest::newRow("video") << 1 << "WebMediaObject" << true;
    QTest::newRow("flash") << 2 << "WebFlashObject" << false;
}

void tst_PxWebElements::elementNameFollowsKind()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(bool, hasUrl);
    PxGraphicsWebItem item;
    // Only the kind is set, so the url or file_name attribute has to be written even with no
    // address or file assigned.
    item.contentKind = kind;
    QDomDocument doc;
    const QDomElement e = writtenElement(item, doc);
    QCOMPARE(e.tagName(), name);
    QCOMPARE(e.hasAttribute("url"), hasUrl);
    QCOMPARE(e.hasAttribute("file_name"), !hasUrl);
    for (const char *common : {"x", "y", "z", "width", "height", "rotate", "opacity"})
        QVERIFY2(e.hasAttribute(common), common);
    // The effects element is written last, and stays as an empty element when the item has no
    // effect.
    QCOMPARE(e.lastChildElement().tagName(), QString("effects"));
    QVERIFY(e.lastChildElement().firstChildElement().isNull());
}

void tst_PxWebElements::unknownKindWritesNothing()
{
    PxGraphicsWebItem item;
    // One past the highest kind in use, 2.
    item.contentKind = 3;
    QDomDocument doc;
    QVERIFY(writtenElement(item, doc).isNull());
}

void tst_PxWebElements::defaultsWhenAbsent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("page") << "WebObject" << QSizeF(640, 480);
    QTest::newRow("video") << "WebMediaObject" << QSizeF(320, 240);
    QTest::newRow("flash") << "WebFlashObject" << QSizeF(320, 240);
}

void tst_PxWebElements::defaultsWhenAbsent()
{
    QFETCH(QString, name);
    QFETCH(QSizeF, size);
    PxGraphicsWebItem item;
    // Moved away from the defaults first, to prove that absent attributes reset an item in use
    // rather than leave its old values.
    item.setPos(5, 5);
    item.setOpacity(0.5);
    QDomDocument doc;
    QDomElement e = parse(doc, QString("<%1/>").arg(name));
    QCOMPARE(item.reconstruct("/tmp", e), &item);
    QCOMPARE(item.pos(), QPointF(0, 0));
    QCOMPARE(item.size(), size);
    QCOMPARE(item.opacity(), 1.0);
    QCOMPARE(item.rotation(), 0.0);
}

// Text that is not a plain integer gives 0. It is not rounded or evaluated: "12.5" does not become
// 12, nor "1e2" 100.
void tst_PxWebElements::positionsAreWholeNumbers_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<qreal>("expected");
    QTest::newRow("whole") << "12" << qreal(12);
    QTest::newRow("fraction") << "12.5" << qreal(0);
    QTest::newRow("exponent") << "1e2" << qreal(0);
    QTest::newRow("negative") << "-30" << qreal(-30);
}

void tst_PxWebElements::positionsAreWholeNumbers()
{
    QFETCH(QString, x);
    QFETCH(qreal, expected);
    PxGraphicsWebItem item;
    QDomDocument doc;
    // The single arg call fills both x and y. The width is fractional to show that sizes, unlike
    // positions, keep their fraction.
    QDomElement e = parse(doc, QString("<WebMediaObject x='%1' y='%1' width='12.5' height='300'/>").arg(x));
    item.reconstruct(QString(), e);
    QCOMPARE(item.pos(), QPointF(expected, expected));
    QCOMPARE(item.webView->size().width(), 12.5);
}

// Loading a WebObject leaves the kind as it was, 0 on a new item or 1 if set before, whereas the
// video and flash elements set it to 1 and 2.
void tst_PxWebElements::webObjectKeepsContentKind()
{
    PxGraphicsWebItem item;
    QDomDocument doc;
    QDomElement e = parse(doc, "<WebObject url='http://127.0.0.1:9/'/>");
    item.reconstruct(QString(), e);
    QCOMPARE(item.contentKind, 0);
    item.contentKind = 1;
    item.reconstruct(QString(), e);
    QCOMPARE(item.contentKind, 1);
}

void tst_PxWebElements::otherElementLeavesItemUntouched()
{
    PxGraphicsWebItem item;
    item.setPos(3, 4);
    QDomDocument doc;
    // Each attribute differs from the item's state, so applying even one of them would show. A new
    // item measures 400 by 400.
    QDomElement e = parse(doc, "<PixmapObject x='50' y='60' width='100' height='100' url='x'/>");
    QVERIFY(!item.reconstruct(QString(), e));
    QCOMPARE(item.pos(), QPointF(3, 4));
    QCOMPARE(item.size(), QSizeF(400, 400));
    QCOMPARE(item.contentKind, 0);
}

void tst_PxWebElements::mediaUrlKeptAndShown()
{
    const QString address = "http://127.0.0.1:9/embed/abc?list=1&t=2";
    PxGraphicsWebItem item;
    QDomDocument doc;
    // Escaping turns & into &amp; so that the XML parses; the parser then restores the original
    // address.
    QDomElement e = parse(doc, QString("<WebMediaObject url='%1'/>").arg(address.toHtmlEscaped()));
    item.reconstruct(QString(), e);
    QCOMPARE(item.mediaUrl, address);
    QCOMPARE(item.contentKind, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!iframeOf(item).isNull(), LoadTimeout);
    QCOMPARE(iframeOf(item).attribute("src"), address);
    QCOMPARE(iframeOf(item).attribute("frameborder"), QString("0"));
}

// Quotes and angle brackets must stay inside the src value and not become attributes or elements
// of the page. The element is built through the DOM, so the address needs no escaping for XML
// here.
void tst_PxWebElements::hostileVideoAddressIsEscaped()
{
    const QString address = "http://127.0.0.1:9/v\" onload=\"document.title='owned'\" x=\"<script>";
    PxGraphicsWebItem item;
    // Connected before reconstruct, so that a load finishing early is still counted.
    QSignalSpy loaded(item.webView, &QGraphicsWebView::loadFinished);
    QDomDocument doc;
    QDomElement e = doc.createElement("WebMediaObject");
    e.setAttribute("url", address);
    item.reconstruct(QString(), e);
    QCOMPARE(item.mediaUrl, address); // the document keeps what it holds
    QTRY_VERIFY_WITH_TIMEOUT(!iframeOf(item).isNull(), LoadTimeout);
    const QWebElement iframe = iframeOf(item);
    QCOMPARE(iframe.attribute("src"), address);
    QVERIFY(!iframe.hasAttribute("onload"));
    // A sixth attribute would mean that part of the address had ended the src value early.
    QCOMPARE(iframe.attributeNames().count(), 5); // width, height, src, frameborder, allowfullscreen
    QVERIFY(item.webView->page()->mainFrame()->findAllElements("script").count() == 0);
    // The page finishes loading only after its frame has: an onload of the frame has run by then.
    QVERIFY(loaded.count() > 0 || loaded.wait(LoadTimeout));
    QVERIFY(item.webView->title() != "owned");
}

void tst_PxWebElements::videoAddressNeedsWebScheme_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("shown");
    QTest::newRow("http") << "http://127.0.0.1:9/embed/x" << true;
    QTest::newRow("https") << "https://127.0.0.1:9/embed/x" << true;
    // The scheme is matched without regard to case, and the address is kept as typed.
    QTest::newRow("upper-case scheme") << "HTTP://127.0.0.1:9/embed/x" << true;
    QTest::newRow("javascript") << "javascript:document.title='owned'" << false;
    QTest::newRow("file") << "file:///etc/hostname" << false;
    QTest::newRow("data") << "data:text/html,<script>top.document.title='owned'</script>" << false;
    QTest::newRow("relative") << "embed/x" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_PxWebElements::videoAddressNeedsWebScheme()
{
    QFETCH(QString, address);
    QFETCH(bool, shown);
    const QString html = PxGraphicsWebItem::mediaHtml(address);
    QVERIFY(html.startsWith("<iframe width=100% height=90% src=\""));
    QVERIFY(html.endsWith("\" frameborder=\"0\" allowfullscreen></iframe>"));
    // Every string contains the empty string, so without the isEmpty test the empty row would
    // count as shown.
    QCOMPARE(html.contains(address.toHtmlEscaped()) && !address.isEmpty(), shown);
    if (!shown)
        QVERIFY(html.contains("src=\"\""));
}

void tst_PxWebElements::flashSaveCopiesFile()
{
    QTemporaryDir source;
    QTemporaryDir target;
    QVERIFY(writeBytes(source.filePath("clip.swf"), "FWS-original"));
    PxGraphicsWebItem item;
    item.contentKind = 2;
    item.setResourceFile(source.filePath("clip.swf"));
    QDomDocument doc;
    const QDomElement e = writtenElement(item, doc, target.path());
    QCOMPARE(e.attribute("file_name"), QString("clip.swf"));
    // Reads from the target folder, which held nothing before the save, so a match proves that the
    // bytes were copied.
    QFile copy(target.filePath("clip.swf"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("FWS-original"));
}

// Source and destination are the same path here, so saving must leave the contents intact.
void tst_PxWebElements::flashSaveKeepsExistingFile()
{
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("clip.swf"), "in place"));
    QFile file(dir.filePath("clip.swf"));
    PxGraphicsWebItem item;
    item.contentKind = 2;
    item.setResourceFile(file.fileName());
    QDomDocument doc;
    QCOMPARE(writtenElement(item, doc, dir.path()).attribute("file_name"), QString("clip.swf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("in place"));

    // A missing file still writes its name.
    PxGraphicsWebItem missing;
    missing.contentKind = 2;
    missing.setResourceFile(dir.filePath("gone.swf"));
    QDomDocument doc2;
    QCOMPARE(writtenElement(missing, doc2, dir.path()).attribute("file_name"), QString("gone.swf"));
    QVERIFY(!QFile::exists(dir.filePath("gone.swf")));
}

void tst_PxWebElements::flashWithoutFileName()
{
    PxGraphicsWebItem item;
    QDomDocument doc;
    QDomElement e = parse(doc, "<WebFlashObject/>");
    item.reconstruct("/tmp/lesson", e);
    // With no file_name, the path is the folder, a slash and an empty name.
    QCOMPARE(item.resFileName(), QString("/tmp/lesson/"));
    QCOMPARE(item.contentKind, 2);
}

void tst_PxWebElements::flashPlaceholderTakesElementSize()
{
    PxGraphicsWebItem item;
    QSignalSpy loaded(item.webView, &QGraphicsWebView::loadFinished);
    QDomDocument doc;
    QDomElement e = parse(doc, "<WebFlashObject width='400' height='300' file_name='a.swf'/>");
    item.reconstruct("/tmp/lesson", e);
    QVERIFY(loaded.count() > 0 || loaded.wait(LoadTimeout));
    QWebFrame *frame = item.webView->page()->mainFrame();
    // The placeholder is 20 pixels smaller than the element each way: 400 by 300 gives 380 by 280.
    // The offset sizes come from layout, hence the wait for loading.
    QCOMPARE(frame->evaluateJavaScript("document.getElementById('px-flash').offsetWidth").toInt(), 380);
    QCOMPARE(frame->evaluateJavaScript("document.getElementById('px-flash').offsetHeight").toInt(), 280);
}

void tst_PxWebElements::pageSavedWithShownAddress()
{
    PxTestHttpServer server;
    QVERIFY(server.listen());
    server.setPage("/lesson", "<html><body>lesson</body></html>");
    PxGraphicsWebItem item;
    QSignalSpy loaded(item.webView, &QGraphicsWebView::loadFinished);
    QDomDocument in;
    QDomElement e = in.createElement("WebObject");
    e.setAttribute("url", server.url("/lesson").toString());
    item.reconstruct(QString(), e);
    QVERIFY(loaded.wait(LoadTimeout));
    // The signal's one argument tells whether the load succeeded.
    QCOMPARE(loaded.first().first().toBool(), true);
    QDomDocument doc;
    QCOMPARE(writtenElement(item, doc).attribute("url"), server.url("/lesson").toString());
}

void tst_PxWebElements::failedPageSavedWithOwnAddress()
{
    // Nothing listens on this port, so the load fails and the item puts its own failure text in
    // place of the page.
    const QString address = QString("http://127.0.0.1:%1/lesson?page=2").arg(PxTestHttpServer::closedPort());
    PxGraphicsWebItem item;
    QSignalSpy loaded(item.webView, &QGraphicsWebView::loadFinished);
    QDomDocument in;
    QDomElement e = in.createElement("WebObject");
    e.setAttribute("url", address);
    item.reconstruct(QString(), e);
    QTRY_VERIFY_WITH_TIMEOUT(item.html().contains("Unable to Load Page!"), LoadTimeout);
    // The failed page, then the failure text in its place.
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 2, LoadTimeout);
    // The view no longer reports the requested address, so the saved one has to come from what the
    // item remembers.
    QVERIFY(item.url().toString() != address);
    QDomDocument doc;
    QCOMPARE(writtenElement(item, doc).attribute("url"), address);
}

void tst_PxWebElements::loadingPageSavedWithOwnAddress()
{
    const QString address = QString("http://127.0.0.1:%1/slow").arg(PxTestHttpServer::closedPort());
    PxGraphicsWebItem item;
    // The save follows with no wait between, so the address must be known before the page has
    // loaded.
    item.loadPage(QUrl(address));
    QDomDocument doc;
    QCOMPARE(writtenElement(item, doc).attribute("url"), address);
}

// Creates the application object that the graphics items need. The moc output is included below
// because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_PxWebElements)
#include "tst_pxwebelements.moc"
