/*
 * Tests the web item from the outside: real mouse events sent through a view, pages from a local
 * server, and questions put to the loaded page by script. Most tests follow one pattern: make an
 * item, load something, wait for loadFinished or poll for the result, then compare the state of
 * the item and its view. Tests that need a scene put the item on a stage at ItemPos and aim at
 * InContent. The later tests cover the wording of failures, the scene's index during a blurred
 * load, and creation through the manager.
 */
#include <QGraphicsSceneMouseEvent>
#include <QNetworkReply>
#include <QPainter>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebElement>
#include <QWebFrame>
#include <QWebSettings>
#include <QtTest>

#include "items/web/pxgraphicswebitem.h"
#include "items/web/pxgraphicswebview.h"
#include "items/web/pxwebitemcontent.h"
#include "items/web/pxwebpage.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxitemtesthelpers.h"
#include "pxtesthttpserver.h"
#include "pxplainpageitem.h"
#include "pxtestlanguages.h"
#include "pxtestworkdir.h"
#include "pxwebprobe.h"

namespace {

// In milliseconds, and only an upper limit: the waits return as soon as their condition holds.
const int LoadTimeout = 15000;
const QPointF ItemPos(100, 100);
// With the item at (100, 100) this is (200, 200) in its own coordinates, the middle of the default
// 400 x 400 and so well away from the edges.
const QPointF InContent(300, 300); // scene point over the content of an item at ItemPos

// A page whose single button, filling the view, records clicks in the title.
const char *const clickPage = "<html><body style='margin:0'><button id='b' style='width:400px;height:400px'"
                              " onclick=\"document.title='clicked'\">x</button></body></html>";

// The spy is created before setHtml, and its count is checked before waiting, because the load may
// finish within the call. Waiting alone would then run into the timeout.
bool showHtml(PxGraphicsWebItem &item, const QString &html)
{
    QSignalSpy loaded(item.webView, &QGraphicsWebView::loadFinished);
    item.setHtml(html);
    return loaded.count() > 0 || loaded.wait(LoadTimeout);
}

// True means that a load ended, not that it succeeded: the argument of loadFinished is not looked
// at.
bool loadAndWait(PxGraphicsWebItem &item, const QUrl &url)
{
    QSignalSpy loaded(item.webView, &QGraphicsWebView::loadFinished);
    item.loadPage(url);
    return loaded.wait(LoadTimeout);
}

// The last argument is the set of buttons still held, so it is empty for the release.
void click(QGraphicsView &view, const QPointF &at)
{
    sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// Follows the order in which Qt delivers a double click: press, release, double click, release.
// The full click at the start also selects an item that can be selected.
void doubleClick(QGraphicsView &view, const QPointF &at)
{
    click(view, at);
    sendMouse(view, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// Uses the scene position directly as a pixel position in the rendered image.
QColor pixelAt(QGraphicsScene &scene, const QPointF &at)
{
    return renderScene(scene).pixelColor(at.toPoint());
}

} // namespace

class tst_PxGraphicsWebItem : public QObject
{
    Q_OBJECT
private slots:
    void newItemDefaults();
    void setSizePassesRequestToView();
    void editModeStates_data();
    void editModeStates();
    void clicksReachContent_data();
    void clicksReachContent();
    void dragOutsideEditModeMovesItem();
    void veilOverContent_data();
    void veilOverContent();
    void flashShowsPlaceholderOfEmbedSize();
    void flashResizeKeepsPlaceholder();
    void flashEmptyPathIgnored();
    void flashReplacementPathIsKept();
    void flashNameIsEscaped();
    void pluginsStayOff();
    void followsWebLinks();
    void refusesLinksToOtherSchemes_data();
    void refusesLinksToOtherSchemes();
    void failedLoadShowsFailureText();
    void failedLoadsAreToldInTheLanguage_data();
    void failedLoadsAreToldInTheLanguage();
    void engineErrorsAreTold_data();
    void engineErrorsAreTold();
    void loadBlurLeavesNoStaleFiling();
    void contentMadeInOneStep_data();
    void contentMadeInOneStep();

private:
    void place(PxGraphicsWebItem &item, PxTestStage &stage);

    PxTestWorkDir m_workDir; // the handle icons under ./skins
};

// The scene takes ownership of the item, which is why the tests that call this create it with new
// and do not delete it.
void tst_PxGraphicsWebItem::place(PxGraphicsWebItem &item, PxTestStage &stage)
{
    stage.scene.addItem(&item);
    item.setPos(ItemPos);
}

void tst_PxGraphicsWebItem::newItemDefaults()
{
    PxGraphicsWebItem item;
    // QGraphicsItem::UserType is 65536, and 65536 + 55 = 65591.
    QCOMPARE(item.type(), 65591);
    QCOMPARE(item.size(), QSizeF(400, 400));
    QCOMPARE(item.webView->size(), QSizeF(400, 400));
    // The item adds a margin of 20 on each side: 400 + 2 * 20 = 440, starting at -20.
    QCOMPARE(item.boundingRect(), QRectF(-20, -20, 440, 440));
    QCOMPARE(item.contentKind, 0);
    QVERIFY(item.mediaUrl.isEmpty());
    QVERIFY(item.url().isEmpty());
    QCOMPARE(item.webView->parentItem(), &item);
    QVERIFY(!item.webView->isEditMode());
    QVERIFY(!item.webView->isShowingFrame());
    QVERIFY(!(item.webView->flags() & (QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable
                                       | QGraphicsItem::ItemIsFocusable)));
    QVERIFY(item.webView->settings()->testAttribute(QWebSettings::JavascriptEnabled));
}

void tst_PxGraphicsWebItem::setSizePassesRequestToView()
{
    PxGraphicsWebItem item;
    // Asks for less than the item's smallest width, to show that the view gets the 10 as asked
    // while the item itself stops at 40.
    item.setSize(QSizeF(10, 300), Qt::IgnoreAspectRatio);
    QCOMPARE(item.webView->size(), QSizeF(10, 300));
    QCOMPARE(item.size(), QSizeF(40, 300));
}

void tst_PxGraphicsWebItem::editModeStates_data()
{
    QTest::addColumn<bool>("editable");   // before the event
    QTest::addColumn<bool>("editMode");   // before the event
    QTest::addColumn<bool>("selected");   // before the event
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("editableAfter");
    QTest::addColumn<bool>("editModeAfter");
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<int>("cursor");

    // The cursor tells the two modes apart for the user: an arrow while the content takes the
    // input, an open hand while the item does.
    const int arrow = Qt::ArrowCursor;
    const int hand = Qt::OpenHandCursor;
    QTest::newRow("editable on leaves edit mode off") << false << false << false << "editable" << true << false << true << hand;
    QTest::newRow("editable on leaves edit mode on") << false << true << false << "editable" << true << true << true << arrow;
    QTest::newRow("editable off turns edit mode on") << true << false << false << "shown" << false << true << false << arrow;
    // Losing the selectable flag deselects the item, which turns edit mode off on the way. The row
    // checks that the mode is on again at the end.
    QTest::newRow("editable off on a selected item") << true << false << true << "shown" << false << true << false << arrow;
    QTest::newRow("double click enters edit mode") << true << false << true << "double click" << true << true << true << arrow;
    // The item need not be selected beforehand for the double click to work.
    QTest::newRow("double click on unselected item") << true << false << false << "double click" << true << true << true << arrow;
    QTest::newRow("deselect leaves edit mode") << true << true << true << "deselect" << true << false << true << hand;
    // Deselecting an item that was not in edit mode must change nothing but the selection and the
    // frame.
    QTest::newRow("deselect without edit mode") << true << false << true << "deselect" << true << false << true << hand;
}

void tst_PxGraphicsWebItem::editModeStates()
{
    QFETCH(bool, editable);
    QFETCH(bool, editMode);
    QFETCH(bool, selected);
    QFETCH(QString, event);
    QFETCH(bool, editableAfter);
    QFETCH(bool, editModeAfter);
    QFETCH(bool, selectable);
    QFETCH(int, cursor);

    PxTestStage stage;
    auto *item = new PxGraphicsWebItem;
    place(*item, stage);
    // The order matters. The item must be editable to be selected at all, and
    // setEditableMode(false) turns edit mode on, so the wanted edit mode is set last. The first
    // row needs exactly that: neither editable nor in edit mode.
    item->setEditableMode(true);
    item->setSelected(selected);
    item->setEditableMode(editable);
    item->enableEditMode(editMode);

    if (event == "editable")
        item->setEditableMode(true);
    else if (event == "shown")
        item->setEditableMode(false);
    else if (event == "double click")
        doubleClick(stage.view, InContent);
    else if (event == "deselect")
        item->setSelected(false);

    QCOMPARE(item->isEditableMode(), editableAfter);
    QCOMPARE(item->isEditModeEnabled(), editModeAfter);
    // The item and its view each keep the mode, so both are compared, and the view's focusable
    // flag with them.
    QCOMPARE(item->webView->isEditMode(), editModeAfter);
    QCOMPARE(bool(item->flags() & QGraphicsItem::ItemIsSelectable), selectable);
    QCOMPARE(bool(item->flags() & QGraphicsItem::ItemIsMovable), selectable);
    QCOMPARE(bool(item->webView->flags() & QGraphicsItem::ItemIsFocusable), editModeAfter);
    QCOMPARE(int(item->webView->cursor().shape()), cursor);
    if (event == "deselect")
        QVERIFY(!item->webView->isShowingFrame());
}

void tst_PxGraphicsWebItem::clicksReachContent_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("doubleClickFirst");
    QTest::addColumn<bool>("reached");
    // In a shown lesson the content has the input from the start, so one click is enough. In an
    // editable document the same click belongs to the item until a double click hands the input
    // over.
    QTest::newRow("shown lesson: first click") << false << false << true;
    QTest::newRow("editable: click selects, content untouched") << true << false << false;
    QTest::newRow("editable: after a double click") << true << true << true;
}

void tst_PxGraphicsWebItem::clicksReachContent()
{
    QFETCH(bool, editable);
    QFETCH(bool, doubleClickFirst);
    QFETCH(bool, reached);

    PxTestStage stage;
    auto *item = new PxGraphicsWebItem;
    place(*item, stage);
    QVERIFY(showHtml(*item, clickPage));
    item->setEditableMode(editable);
    // Only an editable item can be selected, so the same value serves for both.
    item->setSelected(editable);
    if (doubleClickFirst) {
        doubleClick(stage.view, InContent);
        // The double click may already have set the title, as its last release comes when edit
        // mode is on. Clearing it makes sure that only the click below counts.
        item->webView->page()->mainFrame()->evaluateJavaScript("document.title=''");
    }
    click(stage.view, InContent);
    QCOMPARE(item->webView->title() == "clicked", reached);
}

void tst_PxGraphicsWebItem::dragOutsideEditModeMovesItem()
{
    PxTestStage stage;
    auto *item = new PxGraphicsWebItem;
    place(*item, stage);
    QVERIFY(showHtml(*item, clickPage));
    item->setEditableMode(true);
    item->setSelected(true);
    // The whole drag must be reported as one change, not one for each mouse move.
    QSignalSpy changed(item, &PxPageElement::pageElementChanged);
    drag(stage.view, InContent, InContent + QPointF(30, 10));
    QCOMPARE(item->pos(), ItemPos + QPointF(30, 10));
    QCOMPARE(changed.count(), 1);
    // The button under the pointer was never clicked, so the content saw nothing of the drag.
    QVERIFY(item->webView->title().isEmpty());

    // In edit mode the same drag goes to the content.
    item->enableEditMode(true);
    // Starts 30, 10 further on because the item has moved by that much; the pointer is again at
    // (200, 200) inside it. The position must stay the same this time.
    drag(stage.view, InContent + QPointF(30, 10), InContent + QPointF(80, 40));
    QCOMPARE(item->pos(), ItemPos + QPointF(30, 10));
}

void tst_PxGraphicsWebItem::veilOverContent_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<bool>("veiled");
    // The veil lies over the content only while the item is selected and its content does not take
    // the input.
    QTest::newRow("idle") << false << false << false;
    QTest::newRow("selected") << true << false << true;
    QTest::newRow("selected in edit mode") << true << true << false;
}

void tst_PxGraphicsWebItem::veilOverContent()
{
    QFETCH(bool, selected);
    QFETCH(bool, editMode);
    QFETCH(bool, veiled);

    PxTestStage stage;
    auto *item = new PxGraphicsWebItem;
    place(*item, stage);
    // A white page gives a known colour, so any difference at the probed point comes from the
    // veil.
    QVERIFY(showHtml(*item, "<html><body style='background:white'></body></html>"));
    item->setEditableMode(true);
    item->setSelected(selected);
    item->enableEditMode(editMode);
    const QColor colour = pixelAt(stage.scene, InContent);
    QCOMPARE(colour != QColor(Qt::white), veiled);
    // White has equal parts of blue and green, so more blue than green shows a tint and not just a
    // grey shade.
    if (veiled)
        QVERIFY(colour.blue() > colour.green());
}

void tst_PxGraphicsWebItem::flashShowsPlaceholderOfEmbedSize()
{
    QTemporaryDir dir;
    PxGraphicsWebItem item;
    QSignalSpy loaded(item.webView, &QGraphicsWebView::loadFinished);
    // The file is never created: the placeholder needs only its name.
    item.setResourceFile(dir.filePath("movie.swf"));
    QVERIFY(loaded.count() > 0 || loaded.wait(LoadTimeout));
    QCOMPARE(item.resFileName(), dir.filePath("movie.swf"));
    QWebFrame *frame = item.webView->page()->mainFrame();
    // The margin makes the item 440 wide, and showFlash takes off 60, which leaves 380. The box
    // uses border-box sizing, so its 1 pixel border lies inside the 380 and offsetWidth does not
    // grow to 382.
    QCOMPARE(frame->evaluateJavaScript("document.getElementById('px-flash').offsetWidth").toInt(), 380);
    QCOMPARE(frame->evaluateJavaScript("document.getElementById('px-flash').offsetHeight").toInt(), 380);
    QVERIFY(frame->toPlainText().contains("movie.swf"));
    // Without an embed element the page asks for no plug-in.
    QVERIFY(frame->findAllElements("embed").count() == 0);
}

void tst_PxGraphicsWebItem::flashResizeKeepsPlaceholder()
{
    PxGraphicsWebItem item;
    QSignalSpy loaded(item.webView, &QGraphicsWebView::loadFinished);
    item.setResourceFile("/tmp/none/movie.swf");
    QVERIFY(loaded.count() > 0 || loaded.wait(LoadTimeout));
    item.setSize(QSizeF(600, 500), Qt::IgnoreAspectRatio);
    QWebFrame *frame = item.webView->page()->mainFrame();
    // Still the width for 400 x 400. A placeholder built anew at 600 wide would measure 600 + 40 -
    // 60 = 580.
    QCOMPARE(frame->evaluateJavaScript("document.getElementById('px-flash').offsetWidth").toInt(), 380);
}

void tst_PxGraphicsWebItem::flashEmptyPathIgnored()
{
    PxGraphicsWebItem item;
    QSignalSpy resource(&item, &PxPageElement::resourceChanged);
    item.setResourceFile(QString());
    // An empty path must not reach the listeners either, or they would handle a file that does not
    // exist.
    QCOMPARE(resource.count(), 0);
    QVERIFY(item.resFileName().isEmpty());
}

void tst_PxGraphicsWebItem::flashReplacementPathIsKept()
{
    PxGraphicsWebItem item;
    QStringList given;
    // The lambda stands in for a listener that copies the file and answers with the path of the
    // copy through the reference.
    connect(&item, &PxPageElement::resourceChanged, this,
            [&given](PxPageElement *, QString oldName, QString name, QString &replacement) {
                given << oldName << name;
                replacement = "/tmp/copies/movie2.swf";
            });
    item.setResourceFile("/tmp/source/movie.swf");
    // Exactly two entries also prove that the signal came once: setting the replacement does not
    // emit it again. The old name is empty because the item had no file before.
    QCOMPARE(given, QStringList({"", "/tmp/source/movie.swf"}));
    QCOMPARE(item.resFileName(), QString("/tmp/copies/movie2.swf"));
    // Two placeholders are loaded one after the other, so the test polls for the second name
    // instead of waiting for a single loadFinished.
    QTRY_VERIFY_WITH_TIMEOUT(item.webView->page()->mainFrame()->toPlainText().contains("movie2.swf"), LoadTimeout);
}

void tst_PxGraphicsWebItem::flashNameIsEscaped()
{
    PxGraphicsWebItem item;
    QSignalSpy loaded(item.webView, &QGraphicsWebView::loadFinished);
    // A file name that would become an image element with a script handler if it were put into the
    // HTML unescaped.
    const QString name = "<img id='evil' src=x onerror=\"document.title='owned'\">.swf";
    item.setResourceFile("/tmp/x/" + name);
    QVERIFY(loaded.count() > 0 || loaded.wait(LoadTimeout));
    QWebFrame *frame = item.webView->page()->mainFrame();
    // No element may come of the name, yet the user must still read it letter for letter. Checking
    // both rules out a name that was merely cut.
    QVERIFY(frame->findFirstElement("#evil").isNull());
    QVERIFY(frame->toPlainText().contains(name));
    // By the time the probe's own image has failed, a handler set off by the name would have
    // changed the title, so the check below cannot pass just by being early.
    QVERIFY(waitForFailedImageHandlers(frame, LoadTimeout));
    QVERIFY(item.webView->title() != "owned");
}

void tst_PxGraphicsWebItem::pluginsStayOff()
{
    PxGraphicsWebItem item;
    // Checked again after a flash file is set, as that is the content that might have called for
    // plug-ins.
    QVERIFY(!item.webView->settings()->testAttribute(QWebSettings::PluginsEnabled));
    item.setResourceFile("/tmp/x/movie.swf");
    QVERIFY(!item.webView->settings()->testAttribute(QWebSettings::PluginsEnabled));
}

void tst_PxGraphicsWebItem::followsWebLinks()
{
    PxTestHttpServer server;
    QVERIFY(server.listen());
    // The link is a block as large as the item, so a click at InContent is sure to hit it.
    server.setPage("/first", "<html><body style='margin:0'><a id='next' href='/second' style='display:block;"
                             "width:400px;height:400px'>next</a></body></html>");
    server.setPage("/second", "<html><head><title>second</title></head><body>2</body></html>");
    PxTestStage stage;
    auto *item = new PxGraphicsWebItem;
    place(*item, stage);
    QVERIFY(loadAndWait(*item, server.url("/first")));
    item->setEditableMode(false); // the content takes the clicks
    // Created only after the first page has loaded, so the one signal it waits for belongs to the
    // linked page.
    QSignalSpy loaded(item->webView, &QGraphicsWebView::loadFinished);
    click(stage.view, InContent);
    QVERIFY(loaded.wait(LoadTimeout));
    QCOMPARE(item->url(), server.url("/second"));
    // url is the view's address and pageAddress the one that save writes. The click bypasses
    // loadPage, so this checks that the item has followed the page.
    QCOMPARE(item->pageAddress(), server.url("/second"));
}

void tst_PxGraphicsWebItem::refusesLinksToOtherSchemes_data()
{
    QTest::addColumn<QString>("href");
    // The three fail isWebAddress in different ways: ftp has a host and fails by its scheme alone,
    // while file and data have neither a host nor a fitting scheme.
    QTest::newRow("file") << "file:///etc/hostname";
    QTest::newRow("ftp") << "ftp://127.0.0.1/x";
    QTest::newRow("data") << "data:text/html,<b>x</b>";
}

void tst_PxGraphicsWebItem::refusesLinksToOtherSchemes()
{
    QFETCH(QString, href);
    PxTestHttpServer server;
    QVERIFY(server.listen());
    server.setPage("/first", QString("<html><body style='margin:0'><a href='%1' style='display:block;"
                                     "width:400px;height:400px'>go</a></body></html>")
                                 .arg(href)
                                 .toUtf8());
    PxTestStage stage;
    auto *item = new PxGraphicsWebItem;
    place(*item, stage);
    QVERIFY(loadAndWait(*item, server.url("/first")));
    item->setEditableMode(false);
    QSignalSpy started(item->webView, &QGraphicsWebView::loadStarted);
    QSignalSpy loaded(item->webView, &QGraphicsWebView::loadFinished);
    click(stage.view, InContent);
    QCOMPARE(item->url(), server.url("/first"));
    // A page's own script load comes after whatever the click set off: once it has
    // finished, a followed link would have started a load of its own before it.
    item->webView->page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("window.location.href = '%1';").arg(server.url("/second").toString()));
    QVERIFY(loaded.wait(LoadTimeout));
    QCOMPARE(item->url(), server.url("/second"));
    // One start, that of the script's own load, means that the click began none.
    QCOMPARE(started.count(), 1);
}

void tst_PxGraphicsWebItem::failedLoadShowsFailureText()
{
    PxGraphicsWebItem item;
    // Nothing listens on this port, so the connection is refused at once and the test needs no
    // outside network.
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/lesson").arg(PxTestHttpServer::closedPort()));
    item.loadPage(address);
    QTRY_VERIFY_WITH_TIMEOUT(item.html().contains("Unable to Load Page!"), LoadTimeout);
    // The failure text is a load of its own with its own blur, so the view is free of effects only
    // after that has finished as well.
    QTRY_VERIFY_WITH_TIMEOUT(!item.webView->graphicsEffect(), LoadTimeout);
    // The address of the lesson must survive, or saving after a failed load would lose it.
    QCOMPARE(item.pageAddress(), address);
}

void tst_PxGraphicsWebItem::failedLoadsAreToldInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("reason");
    QTest::newRow("en") << "en" << "Unable to Load Page!" << "The server 127.0.0.1 refused the connection.";
    QTest::newRow("ru") << "ru" << QString::fromUtf8("Не удалось загрузить страницу!")
                        << QString::fromUtf8("Сервер 127.0.0.1 отклонил соединение.");
}

// What the items show when their content can't be loaded, a page of their own or the
// player of an online video, says so and why in the language in use, never in the web
// engine's own words.
void tst_PxGraphicsWebItem::failedLoadsAreToldInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, notice);
    QFETCH(QString, reason);
    PxTestLanguages languages;
    // The language is set before anything loads, because the texts are translated at the moment
    // the failure is turned into a page.
    QVERIFY2(languages.use(language), qPrintable(languages.failure()));
    const QString address = QStringLiteral("http://127.0.0.1:%1/lesson").arg(PxTestHttpServer::closedPort());
    // Everything the view shows, the frames inside its page with it.
    const auto shown = [](PxGraphicsWebItem &item) {
        QString text;
        QList<QWebFrame *> frames{item.webView->page()->mainFrame()};
        while (!frames.isEmpty()) {
            QWebFrame *frame = frames.takeFirst();
            text += frame->toPlainText() + QLatin1Char('\n');
            frames += frame->childFrames();
        }
        return text;
    };
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));

    PxGraphicsWebItem page;
    page.loadPage(QUrl(address));
    // Notice and reason are polled together, since the page may for a moment show something else
    // while it changes.
    QTRY_VERIFY_WITH_TIMEOUT(shown(page).contains(notice) && shown(page).contains(reason), LoadTimeout);
    QVERIFY(language == QLatin1String("en") || !shown(page).contains(latin));

    PxGraphicsWebItem video;
    video.setHtml(PxGraphicsWebItem::mediaHtml(address));
    // Here the main frame loads well and only the iframe fails, so the text comes straight from
    // the page's error extension and not from the item's onLoadFinished.
    QTRY_VERIFY_WITH_TIMEOUT(shown(video).contains(reason), LoadTimeout);
    QVERIFY2(language == QLatin1String("en") || !shown(video).contains(latin), qPrintable(shown(video)));
}

void tst_PxGraphicsWebItem::engineErrorsAreTold_data()
{
    QTest::addColumn<int>("domain");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    QTest::newRow("no such host") << int(QWebPage::QtNetwork) << int(QNetworkReply::HostNotFoundError)
                                  << "Host lessons.example not found."
                                  << QString::fromUtf8("Узел lessons.example не найден.");
    QTest::newRow("no answer") << int(QWebPage::QtNetwork) << int(QNetworkReply::TimeoutError)
                               << "The server lessons.example did not answer in time."
                               << QString::fromUtf8("Сервер lessons.example не ответил вовремя.");
    QTest::newRow("no network") << int(QWebPage::QtNetwork) << int(QNetworkReply::TemporaryNetworkFailureError)
                                << "The network is not available." << QString::fromUtf8("Сеть недоступна.");
    QTest::newRow("no page") << int(QWebPage::QtNetwork) << int(QNetworkReply::ContentNotFoundError)
                             << "The page http://lessons.example/a was not found."
                             << QString::fromUtf8("Страница http://lessons.example/a не найдена.");
    // In this domain the number is the HTTP status itself, and the message quotes it.
    QTest::newRow("server error") << int(QWebPage::Http) << 500
                                  << "The server lessons.example answered with error 500."
                                  << QString::fromUtf8("Сервер lessons.example ответил ошибкой 500.");
    // UnknownServerError has no case of its own in errorText, so this row covers the default
    // branch.
    QTest::newRow("any other") << int(QWebPage::QtNetwork) << int(QNetworkReply::UnknownServerError)
                               << "The page http://lessons.example/a could not be loaded."
                               << QString::fromUtf8("Не удалось загрузить страницу http://lessons.example/a.");
    // Errors of the engine's own domain get one general sentence, whatever their number is.
    QTest::newRow("the engine's own") << int(QWebPage::WebKit) << 102
                                      << "The page http://lessons.example/a could not be shown."
                                      << QString::fromUtf8("Не удалось показать страницу http://lessons.example/a.");
}

// Each error the engine reports is told in our own words, translated.
void tst_PxGraphicsWebItem::engineErrorsAreTold()
{
    QFETCH(int, domain);
    QFETCH(int, error);
    QFETCH(QString, english);
    QFETCH(QString, russian);
    const QUrl address(QStringLiteral("http://lessons.example/a"));
    // Called twice with the same error, before and after the change of language, which shows that
    // the text is translated on each call and not kept.
    const auto told = [&] { return PxWebPage::errorText(QWebPage::ErrorDomain(domain), error, address); };
    QCOMPARE(told(), english);
    PxTestLanguages languages;
    QVERIFY2(languages.use(QStringLiteral("ru")), qPrintable(languages.failure()));
    QCOMPARE(told(), russian);
}

// The view is blurred while its page loads. A scene with a spatial index files it with
// the blur's margins; once the load has failed (the blur gone twice, for the page and for
// the failure text) and the item has left the scene, no search of the scene hands the view
// out, as it would, deleted, once its lesson is closed.
void tst_PxGraphicsWebItem::loadBlurLeavesNoStaleFiling()
{
    QGraphicsScene scene(0, 0, 2000, 2000);
    // A fixed depth gives the scene a divided index, where an entry filed under the wrong area can
    // be left behind.
    scene.setBspTreeDepth(10);
    auto *item = new PxGraphicsWebItem;
    scene.addItem(item);
    item->setPos(500, 500);
    QTcpServer silent; // takes the connection and never answers
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    item->loadPage(QUrl(QStringLiteral("http://127.0.0.1:%1/lesson").arg(silent.serverPort())));
    // The server has the connection but sends nothing, so the load hangs and the view can be
    // examined while it is blurred.
    QTRY_VERIFY_WITH_TIMEOUT(item->webView->graphicsEffect() && silent.hasPendingConnections(), LoadTimeout);
    const QRectF everywhere = scene.sceneRect();
    QVERIFY(scene.items(everywhere).contains(item->webView));

    silent.close();
    // Aborting the accepted connections makes the hanging load fail, which starts the failure text
    // and with it the second blur.
    while (QTcpSocket *socket = silent.nextPendingConnection()) {
        socket->abort();
        delete socket;
    }
    QTRY_VERIFY_WITH_TIMEOUT(item->html().contains("Unable to Load Page!"), LoadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!item->webView->graphicsEffect(), LoadTimeout);
    // The view must still be found while it is in the scene, so that the check after removal means
    // something.
    QVERIFY(scene.items(everywhere).contains(item->webView));
    scene.removeItem(item);
    // The item is still alive at this point, so a stale entry would be found as a plain pointer in
    // the list and not through deleted memory. removeItem hands ownership back, hence the delete
    // at the end.
    const QList<QGraphicsItem *> found = scene.items(everywhere);
    QVERIFY(!found.contains(item->webView));
    QVERIFY(!found.contains(item));
    delete item;
}

QTEST_MAIN(tst_PxGraphicsWebItem)
void tst_PxGraphicsWebItem::contentMadeInOneStep_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("web page") << int(PxGraphicsWebItem::WebPage);
    QTest::newRow("online video") << int(PxGraphicsWebItem::OnlineVideo);
    QTest::newRow("flash file") << int(PxGraphicsWebItem::FlashFile);
}

// Each content kind comes out of one call whole: placed, editable, showing its content,
// its file copied into the document, and one undo step that takes it back.
void tst_PxGraphicsWebItem::contentMadeInOneStep()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file has to exist, because the manager's listener copies it into the document. Its
    // content does not matter, as nothing plays it.
    QVERIFY(writeBytes(dir.filePath("movie.swf"), "not really flash"));
    // Nothing needs to answer here: only the HTML of the iframe is checked, not what it loads.
    const QString video = QStringLiteral("http://127.0.0.1:9/embed/1");
    PxProjectsManager manager(dir.path(), true);
    PxDocument *doc = manager.createDocument("lesson", false);
    PxGraphicsPageItem *page = manager.createPage(doc, "p", QSizeF(800, 600), QString(), true);
    manager.setCurrentElement(page);

    // An empty address is allowed for a page: the item is made but loads nothing.
    PxWebItemContent content = PxWebItemContent::page(QString());
    if (kind == PxGraphicsWebItem::OnlineVideo)
        content = PxWebItemContent::onlineVideo(video);
    else if (kind == PxGraphicsWebItem::FlashFile)
        content = PxWebItemContent::flashFile(dir.filePath("movie.swf"));
    PxGraphicsWebItem *item = content.create(&manager, page, QPointF(10, 20), QSizeF(320, 240));

    QCOMPARE(item->parentItem(), page);
    QCOMPARE(item->pos(), QPointF(10, 20));
    QCOMPARE(item->size(), QSizeF(320, 240));
    QVERIFY(item->isEditableMode());
    QCOMPARE(item->contentKind, kind);
    if (kind == PxGraphicsWebItem::OnlineVideo) {
        QCOMPARE(item->mediaUrl, video);
        // The address holds no character that needs escaping, so it appears in the HTML unchanged.
        QVERIFY(item->html().contains("src=\"" + video + "\""));
    } else if (kind == PxGraphicsWebItem::FlashFile) {
        // The path lies in the document's folder and not in the source folder, which shows that
        // the manager was connected before the file was set and its replacement path was taken.
        QCOMPARE(item->resFileName(), doc->tmpPath() + "/movie.swf");
        QVERIFY(QFileInfo::exists(item->resFileName()));
    } else {
        QVERIFY(item->mediaUrl.isEmpty());
        QVERIFY(item->resFileName().isEmpty());
    }
    // The first undo removes the item and the second finds nothing left, so creation has recorded
    // exactly one step, with no extra ones for size, position or content.
    QVERIFY(manager.unDo());
    QVERIFY(page->findChildGraphicItems(PxGraphicsWebItem::Type).isEmpty());
    QVERIFY(!manager.unDo());
}

#include "tst_pxgraphicswebitem.moc"
