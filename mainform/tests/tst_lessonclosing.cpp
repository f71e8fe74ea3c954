// Lessons closed, pages deleted and items deleted or taken back with the mouse on the
// view, as a teacher does it in a classroom without network: web items whose loads
// failed or are still waiting, an online video, and every item kind after its effect was
// changed in the object properties dialog, all at the page's top-left corner. After each,
// the session goes on: a new lesson, the pointer over the same corner, a drag and an undo.

#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QPointer>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QTreeWidget>
#include <malloc.h>

#include "pxdocument.h"
#include "pxgraphicsaudioplayitem.h"
#include "pxgraphicsdocumenttree.h"
#include "pxgraphicsdocumenttreeitem.h"
#include "pxgraphicsformulaitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicspixmapitem.h"
#include "pxgraphicsscene.h"
#include "pxgraphicssvgitem.h"
#include "pxgraphicstableitem.h"
#include "pxgraphicstestitem.h"
#include "pxgraphicsview.h"
#include "pxgraphicswebitem.h"
#include "pxgraphicswebview.h"
#include "pxgtaphicstextitem.h"
#include "pxmainformfixture.h"
#include "pxmodaldriver.h"
#include "pxpageelement.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxtoolpanel.h"
#include "pxtoolpanelhorizontal.h"
#include "pxtoolpanelmanager.h"
#include "pxtreewidget.h"
#include "pxwebitemcontent.h"
#include "pxwindowfit.h"

namespace {

const int LoadTimeout = 30000;
const char Formula[] = "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>";
const char SvgText[] = "<?xml version=\"1.0\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                       "<rect width=\"30\" height=\"20\" fill=\"#3a7\"/></svg>\n";

// The editor's command numbers.
enum Command { DeleteItems = 3, AddWebPage = 100, AddOnlineVideo = 101, ObjectProperties = 121, Undo = 135 };

// What became of a web item's load when its lesson is closed: failed at once (nothing
// listens), failed after the view was drawn blurred while it waited, still waiting, or an
// online video's player shown.
enum WebState { LoadFailed, LoadFailedLater, LoadPending, VideoShown };

// The page item kinds, each made at the page's top-left corner.
enum Kind { Text, Picture, Vector, Table, FormulaKind, Audio, Launcher, WebPage, Video, Flash };

// An effect as the object properties dialog sets it: the effect box's entry (0 shadow,
// 1 blur) and its numbers; all numbers 0 take the effect away.
struct DialogEffect
{
    int entry;
    int radius;
    int offset;
};

// A port that takes connections and never answers: a load from it waits.
class SilentServer : public QTcpServer
{
public:
    SilentServer() { listen(QHostAddress::LocalHost); }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/lesson.html").arg(serverPort()); }
    // Drops every connection without a word, as a network that gives up does.
    void dropAll()
    {
        close();
        while (QTcpSocket *socket = nextPendingConnection()) {
            socket->abort();
            delete socket;
        }
    }
};

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

QString failingAddress(const QString &path)
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(closedPort()).arg(path);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool webLoadFailed(PxGraphicsWebItem *item)
{
    return item->html().contains(QLatin1String("Unable to Load Page!")) && !item->webView->graphicsEffect();
}

} // namespace

class tst_LessonClosing : public QObject, private PxMainFormFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void closeLessonWithWebItem_data();
    void closeLessonWithWebItem();
    void deletePageWithWebItem_data();
    void deletePageWithWebItem();
    void closeLessonAfterEffects_data();
    void closeLessonAfterEffects();
    void webItemDeletedOrTakenBack_data();
    void webItemDeletedOrTakenBack();
    void reopenedLessonClosed();

private:
    PxDocument *newLesson(const QString &name);
    PxGraphicsPageItem *newSlide(PxDocument *doc);
    PxGraphicsWebItem *insertWebItem(int command, const QString &address);
    PxGraphicsWebItem *webItemIn(WebState state, SilentServer &server);
    PxPageElement *make(Kind kind);
    void changeEffect(QGraphicsItem *item, const DialogEffect &effect);
    QWidget *viewport() const { return m_form->view->viewport(); }
    QPoint inTree(QWidget *widget, const QPoint &local) const;
    void clickInTree(QWidget *widget, const QPoint &local);
    void openTree();
    void foldTree();
    void chooseRow(PxArchElement *element);
    void closeLesson(PxDocument *doc);
    void deletePage(PxGraphicsPageItem *page);
    void moveTo(const QPoint &point, Qt::MouseButtons buttons);
    void goOnWorking();
    QList<PxPageElement *> pageItems() const;
};

// Freed memory is filled, so that an item used after it was deleted fails the test at
// once instead of being read as it was left (the address sanitizer, where it runs,
// reports such a use itself).
void tst_LessonClosing::initTestCase()
{
    mallopt(M_PERTURB, 0xa5);
    QVERIFY(openWork());
}

// The window, and a new lesson made with the project tree's "New project" button.
void tst_LessonClosing::init()
{
    m_data = new QTemporaryDir;
    m_files = new QTemporaryDir;
    QVERIFY(m_data->isValid() && m_files->isValid());
    // The window as the lesson editor builds it: toolbars, tool panels, then shown.
    m_form = new PxPlurexMainForm(nullptr, m_data->path());
    const QDir toolbars(QStringLiteral("toolbars"));
    for (const QString &name : toolbars.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        m_form->createToolBar(toolbars.filePath(name));
    m_form->hideContextToolBars(true);
    auto *panels = new PxToolPanelManager(nullptr);
    m_form->toolPanelManager = panels;
    connect(panels, &PxToolPanelManager::panelButtonClick, m_form, &PxPlurexMainForm::onActionById);
    connect(panels, &PxToolPanelManager::panelCreated, m_form, &PxPlurexMainForm::onPanelCreated);
    const QDir panelFiles(QStringLiteral("skins/panels"));
    for (const QString &name : panelFiles.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        panels->addMainToolPanel(panelFiles.filePath(name));
    m_form->setClassicInterface(true);
    PxWindowFit::fitToScreen(m_form, QSize(1280, 800));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QApplication::setActiveWindow(m_form);
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    m_doc = newLesson(QStringLiteral("Weather"));
    QVERIFY(m_doc);
    m_page = m_form->projectsManager->currentPage();
    QVERIFY(m_page);
}

void tst_LessonClosing::cleanup()
{
    closeWindow();
}

QList<PxPageElement *> tst_LessonClosing::pageItems() const
{
    return pxCurrentPageItems(m_form);
}

// "New project" in the tree: the lesson's name, then its first page's size; the page's
// row is chosen then, so the page is shown.
PxDocument *tst_LessonClosing::newLesson(const QString &name)
{
    PxProjectsManager *pm = m_form->projectsManager;
    const int before = pm->documentsCount();
    openTree();
    PxModalDriver driver;
    PxModalDriver sizes;
    driver.onDialog(QStringLiteral("PxSelectDocumentNameDlg"), [&sizes, name](QWidget *dialog) {
        sizes.clickButton(QStringLiteral("PxSelectPageSizeDlg"), QStringLiteral("pushButton"));
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("docNameEdit")))
            edit->setText(name);
        if (QAbstractButton *accept = PxModalDriver::findButton(dialog, QStringLiteral("okBtn")))
            accept->click();
    });
    QToolButton *add = m_form->documentTree->projectButton;
    clickInTree(add, add->rect().center());
    if (!driver.handled() || !sizes.handled() || pm->documentsCount() != before + 1)
        return nullptr;
    PxDocument *doc = pm->documents().last();
    PxGraphicsPageItem *page = nullptr;
    for (PxArchElement *child : doc->logicChilds()) {
        if (!page)
            page = dynamic_cast<PxGraphicsPageItem *>(child);
    }
    if (!page)
        return nullptr;
    chooseRow(page);
    return pm->currentPage() == page ? doc : nullptr;
}

// "New slide" in the tree with the lesson's row chosen.
PxGraphicsPageItem *tst_LessonClosing::newSlide(PxDocument *doc)
{
    const int before = doc->logicChilds().size();
    openTree();
    chooseRow(doc);
    PxModalDriver sizes;
    sizes.clickButton(QStringLiteral("PxSelectPageSizeDlg"), QStringLiteral("pushButton"));
    QToolButton *add = m_form->documentTree->slideButton;
    clickInTree(add, add->rect().center());
    if (!sizes.handled() || doc->logicChilds().size() != before + 1)
        return nullptr;
    return dynamic_cast<PxGraphicsPageItem *>(doc->logicChilds().last());
}

// The insert command, its address typed into its dialog: the item comes at the page's
// top-left corner.
PxGraphicsWebItem *tst_LessonClosing::insertWebItem(int command, const QString &address)
{
    const int before = pageItems().size();
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxSelectUrlDlg"), [address](QWidget *dialog) {
        auto *line = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        QAbstractButton *accept = PxModalDriver::findButton(dialog, QStringLiteral("pushButton_2"));
        if (!line || !accept)
            return;
        line->setText(address);
        accept->click();
    });
    m_form->onActionById(command);
    const QList<PxPageElement *> items = pageItems();
    if (!driver.handled() || items.size() != before + 1)
        return nullptr;
    return dynamic_cast<PxGraphicsWebItem *>(items.last());
}

PxGraphicsWebItem *tst_LessonClosing::webItemIn(WebState state, SilentServer &server)
{
    PxGraphicsWebItem *item = nullptr;
    switch (state) {
    case LoadFailed:
        item = insertWebItem(AddWebPage, failingAddress(QStringLiteral("/lesson.html")));
        break;
    case LoadFailedLater:
    case LoadPending:
        item = insertWebItem(AddWebPage, server.address());
        if (!item || !QTest::qWaitFor([item, &server] { return item->webView->graphicsEffect()
                                                              && server.hasPendingConnections(); },
                                      LoadTimeout))
            return nullptr;
        // The view is drawn with the loading page blurred.
        viewport()->repaint();
        if (state == LoadPending)
            return item;
        server.dropAll();
        break;
    case VideoShown:
        item = insertWebItem(AddOnlineVideo, failingAddress(QStringLiteral("/watch?v=lesson")));
        if (item && !QTest::qWaitFor([item] { return item->html().contains(QLatin1String("iframe"))
                                                     && !item->webView->graphicsEffect(); },
                                     LoadTimeout))
            return nullptr;
        return item;
    }
    if (item && !QTest::qWaitFor([item] { return webLoadFailed(item); }, LoadTimeout))
        return nullptr;
    return item;
}

PxPageElement *tst_LessonClosing::make(Kind kind)
{
    PxProjectsManager *pm = m_form->projectsManager;
    PxGraphicsPageItem *page = pm->currentPage();
    const QPointF origin(0, 0);
    const QDir files(m_files->path());
    switch (kind) {
    case Text:
        return pm->createTextItem(page, QStringLiteral("Fractions are parts of a whole"), origin, QSizeF(260, 80));
    case Picture: {
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(QColor(60, 130, 60));
        const QString path = files.filePath(QStringLiteral("meadow.png"));
        return picture.save(path) ? pm->createPixmapItem(page, path, origin, QSizeF(120, 90)) : nullptr;
    }
    case Vector: {
        const QString path = files.filePath(QStringLiteral("shape.svg"));
        return writeFile(path, SvgText) ? pm->createSvgItem(page, path, origin, QSizeF(120, 90)) : nullptr;
    }
    case Table:
        return pm->createTableItem(page, 2, 2, origin);
    case FormulaKind:
        return pm->createFormulaItem(page, QString::fromLatin1(Formula), origin, QSizeF(160, 80));
    case Audio: {
        const QString path = files.filePath(QStringLiteral("bell.wav"));
        return writeFile(path, QByteArray("RIFF\0\0\0\0WAVE", 12)) ? pm->createAudioItem(page, path, origin) : nullptr;
    }
    case Launcher: {
        const QString path = files.filePath(QStringLiteral("quiz.pxf"));
        return writeFile(path, QByteArray("PK\x05\x06", 4))
                   ? pm->createTestItem(page, path, QStringLiteral("Fractions"), QStringLiteral("Try"), origin,
                                        QSizeF(200, 120))
                   : nullptr;
    }
    case WebPage: {
        PxGraphicsWebItem *item = PxWebItemContent::page(failingAddress(QStringLiteral("/lesson.html")))
                                      .create(pm, page, origin, QSizeF(320, 240));
        return QTest::qWaitFor([item] { return webLoadFailed(item); }, LoadTimeout) ? item : nullptr;
    }
    case Video: {
        PxGraphicsWebItem *item = PxWebItemContent::onlineVideo(failingAddress(QStringLiteral("/embed/lesson")))
                                      .create(pm, page, origin, QSizeF(320, 240));
        return QTest::qWaitFor([item] { return !item->webView->graphicsEffect(); }, LoadTimeout) ? item : nullptr;
    }
    case Flash: {
        const QString path = files.filePath(QStringLiteral("movie.swf"));
        if (!writeFile(path, QByteArray("FWS\x09", 4)))
            return nullptr;
        PxGraphicsWebItem *item = PxWebItemContent::flashFile(path).create(pm, page, origin, QSizeF(320, 240));
        return QTest::qWaitFor([item] { return !item->webView->graphicsEffect(); }, LoadTimeout) ? item : nullptr;
    }
    }
    return nullptr;
}

// The object properties dialog on the selected item: the effect chosen in its box, its
// numbers typed in, then accepted.
void tst_LessonClosing::changeEffect(QGraphicsItem *item, const DialogEffect &effect)
{
    m_form->scene->clearSelection();
    item->setSelected(true);
    PxModalDriver driver;
    bool filled = false;
    driver.onDialog(QStringLiteral("PxItemEffectsDlg"), [&effect, &filled](QWidget *dialog) {
        auto *box = dialog->findChild<QComboBox *>(QStringLiteral("effectBox"));
        const QStringList spinNames = effect.entry == 1
                                          ? QStringList{QStringLiteral("blurSpin")}
                                          : QStringList{QStringLiteral("blurRadSpin"), QStringLiteral("offsetXSpin"),
                                                        QStringLiteral("offsetYSpin")};
        if (!box)
            return;
        box->setCurrentIndex(effect.entry);
        for (const QString &name : spinNames) {
            auto *spin = dialog->findChild<QSpinBox *>(name);
            if (!spin)
                return;
            spin->setValue(name == QLatin1String("blurRadSpin") || name == QLatin1String("blurSpin") ? effect.radius
                                                                                                     : effect.offset);
        }
        if (QAbstractButton *accept = PxModalDriver::findButton(dialog, QStringLiteral("okBtn"))) {
            filled = true;
            accept->click();
        }
    });
    m_form->onActionById(ObjectProperties);
    QVERIFY2(driver.handled() && filled, "the object properties dialog was not answered");
    QGraphicsEffect *now = item->graphicsEffect();
    if (effect.radius == 0 && effect.offset == 0)
        QVERIFY(!now);
    else if (effect.entry == 1)
        QVERIFY(qobject_cast<QGraphicsBlurEffect *>(now));
    else
        QVERIFY(qobject_cast<QGraphicsDropShadowEffect *>(now));
}

// Where a point of a widget in the project tree is shown on the view's viewport.
QPoint tst_LessonClosing::inTree(QWidget *widget, const QPoint &local) const
{
    PxGraphicsDocumentTree *tree = m_form->documentTree;
    const QPointF inPanel = widget->mapTo(tree->widget(), local);
    return m_form->view->mapFromScene(tree->mapToScene(inPanel));
}

void tst_LessonClosing::clickInTree(QWidget *widget, const QPoint &local)
{
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, inTree(widget, local));
}

// A click on the tree's strip slides it open.
void tst_LessonClosing::openTree()
{
    PxGraphicsDocumentTree *tree = m_form->documentTree;
    if (tree->panelState() == 1)
        return;
    clickInTree(tree->borderTreeButton, tree->borderTreeButton->rect().center());
    QTRY_COMPARE(tree->panelState(), 1);
}

// A click on the strip of the open tree slides it closed again.
void tst_LessonClosing::foldTree()
{
    PxGraphicsDocumentTree *tree = m_form->documentTree;
    if (tree->panelState() == 0)
        return;
    clickInTree(tree->borderTreeButton, tree->borderTreeButton->rect().center());
    QTRY_COMPARE(tree->panelState(), 0);
}

void tst_LessonClosing::chooseRow(PxArchElement *element)
{
    PxGraphicsDocumentTree *tree = m_form->documentTree;
    QTreeWidgetItem *row = tree->findItemById(element, nullptr);
    QVERIFY2(row, "no row in the project tree");
    tree->treeWidget->scrollToItem(row);
    const QRect shown = tree->treeWidget->visualItemRect(row);
    QVERIFY2(!shown.isEmpty(), "the row is not shown in the project tree");
    clickInTree(tree->treeWidget->viewport(), shown.center());
    QTRY_COMPARE(m_form->projectsManager->currentElement(), element);
}

// The lesson's row, then the tree's close button, and "No" to saving it.
void tst_LessonClosing::closeLesson(PxDocument *doc)
{
    QPointer<PxDocument> closed = doc;
    const int count = m_form->projectsManager->documentsCount();
    openTree();
    chooseRow(doc);
    if (QTest::currentTestFailed())
        return;
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxAcceptDlg"), QStringLiteral("noBtn"));
    QToolButton *close = m_form->documentTree->deleteButton;
    clickInTree(close, close->rect().center());
    QVERIFY(driver.handled());
    QVERIFY(!closed);
    QCOMPARE(m_form->projectsManager->documentsCount(), count - 1);
}

// The page's row, then the tree's close button, and the deletion accepted.
void tst_LessonClosing::deletePage(PxGraphicsPageItem *page)
{
    QPointer<PxGraphicsPageItem> deleted = page;
    openTree();
    chooseRow(page);
    if (QTest::currentTestFailed())
        return;
    PxModalDriver driver;
    driver.clickButton(QStringLiteral("PxAcceptDlg"), QStringLiteral("okBtn"));
    QToolButton *close = m_form->documentTree->deleteButton;
    clickInTree(close, close->rect().center());
    QVERIFY(driver.handled());
    QVERIFY(!deleted);
}

void tst_LessonClosing::moveTo(const QPoint &point, Qt::MouseButtons buttons)
{
    // QTest::mouseMove moves the system cursor, which the offscreen platform ignores.
    QMouseEvent move(QEvent::MouseMove, point, viewport()->mapToGlobal(point), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport(), &move);
}

// A new lesson; the pointer crosses the corner where the gone items were; a formula there
// is dragged and the drag undone.
void tst_LessonClosing::goOnWorking()
{
    PxProjectsManager *pm = m_form->projectsManager;
    QVERIFY(newLesson(QStringLiteral("Next lesson")));
    PxGraphicsPageItem *page = pm->currentPage();
    PxPageElement *formula = pm->createFormulaItem(page, QString::fromLatin1(Formula), QPointF(0, 0), QSizeF(160, 80));
    QVERIFY(formula);
    m_form->scene->clearSelection();
    foldTree();

    const QPoint body = m_form->view->mapFromScene(formula->mapToScene(QPointF(40, 40)));
    for (int step = 0; step <= 10; ++step)
        moveTo(body * step / 10, Qt::NoButton);
    const QPointF start = formula->pos();
    const QPoint by(60, 40);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, body);
    for (int i = 1; i <= 4; ++i)
        moveTo(body + by * i / 4, Qt::LeftButton);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, body + by);
    QVERIFY(formula->pos() != start);
    m_form->onActionById(Undo);
    QCOMPARE(formula->pos(), start);
    for (int step = 10; step >= 0; --step)
        moveTo(body * step / 10, Qt::NoButton);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, body);
    QVERIFY(formula->isSelected());
}

void tst_LessonClosing::closeLessonWithWebItem_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("web page whose load failed at once") << int(LoadFailed);
    QTest::newRow("web page whose load failed after a wait") << int(LoadFailedLater);
    QTest::newRow("web page still loading") << int(LoadPending);
    QTest::newRow("online video") << int(VideoShown);
}

void tst_LessonClosing::closeLessonWithWebItem()
{
    QFETCH(int, state);
    SilentServer server;
    QVERIFY(server.isListening());
    QPointer<PxGraphicsWebItem> item = webItemIn(WebState(state), server);
    QVERIFY(item);
    QCOMPARE(item->pos(), QPointF(0, 0));

    closeLesson(m_doc);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!item);
    goOnWorking();
}

void tst_LessonClosing::deletePageWithWebItem_data()
{
    closeLessonWithWebItem_data();
}

// The page deleted while it is shown, its second page made current in its place.
void tst_LessonClosing::deletePageWithWebItem()
{
    QFETCH(int, state);
    SilentServer server;
    QVERIFY(server.isListening());
    QVERIFY(newSlide(m_doc));
    chooseRow(m_page);
    QPointer<PxGraphicsWebItem> item = webItemIn(WebState(state), server);
    QVERIFY(item);

    deletePage(m_page);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!item);
    closeLesson(m_doc);
    if (QTest::currentTestFailed())
        return;
    goOnWorking();
}

void tst_LessonClosing::closeLessonAfterEffects_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("text") << int(Text);
    QTest::newRow("picture") << int(Picture);
    QTest::newRow("vector picture") << int(Vector);
    QTest::newRow("table") << int(Table);
    QTest::newRow("formula") << int(FormulaKind);
    QTest::newRow("audio") << int(Audio);
    QTest::newRow("test launcher") << int(Launcher);
    QTest::newRow("web page, load failed") << int(WebPage);
    QTest::newRow("online video") << int(Video);
    QTest::newRow("flash file") << int(Flash);
}

// A wide blur, replaced by a far shadow, then taken away: the item lost the margins it
// was drawn with twice before its lesson is closed.
void tst_LessonClosing::closeLessonAfterEffects()
{
    QFETCH(int, kind);
    QPointer<PxPageElement> item = make(Kind(kind));
    QVERIFY(item);
    QCOMPARE(item->pos(), QPointF(0, 0));
    for (const DialogEffect &effect : {DialogEffect{1, 100, 0}, DialogEffect{0, 100, 100}, DialogEffect{1, 0, 0}}) {
        changeEffect(item, effect);
        if (QTest::currentTestFailed())
            return;
    }

    closeLesson(m_doc);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!item);
    goOnWorking();
}

void tst_LessonClosing::webItemDeletedOrTakenBack_data()
{
    QTest::addColumn<bool>("byUndo");
    QTest::addColumn<bool>("undoneAgain");
    QTest::newRow("deleted") << false << false;
    QTest::newRow("deleted, then undone") << false << true;
    QTest::newRow("insertion undone") << true << false;
}

// A web page whose load failed leaves its page by the delete command or by undoing its
// insertion; the lesson is closed afterwards.
void tst_LessonClosing::webItemDeletedOrTakenBack()
{
    QFETCH(bool, byUndo);
    QFETCH(bool, undoneAgain);
    SilentServer server;
    QPointer<PxGraphicsWebItem> item = webItemIn(LoadFailed, server);
    QVERIFY(item);
    if (byUndo) {
        m_form->onActionById(Undo);
        QVERIFY(!item);
    } else {
        m_form->scene->clearSelection();
        item->setSelected(true);
        m_form->onActionById(DeleteItems);
        QVERIFY(!pageItems().contains(item.data()));
        if (undoneAgain) {
            m_form->onActionById(Undo);
            QVERIFY(pageItems().contains(item.data()));
        }
    }
    closeLesson(m_doc);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!item);
    goOnWorking();
}

// A lesson whose web page failed to load, saved, closed and opened again: the page fails
// again on opening, and the lesson is closed once more.
void tst_LessonClosing::reopenedLessonClosed()
{
    SilentServer server;
    QVERIFY(webItemIn(LoadFailed, server));
    const QString path = m_files->filePath(QStringLiteral("lesson.pxf"));
    QCOMPARE(m_form->projectsManager->saveDocument(m_doc, path, PxProjectsManager::NativeFile, false), 0);
    closeLesson(m_doc);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(m_form->loadDocumentLocal(path), short(0));
    QCOMPARE(m_form->projectsManager->documentsCount(), 1);
    PxDocument *reopened = m_form->projectsManager->documents().first();
    QList<PxGraphicsWebItem *> webItems;
    QTRY_VERIFY(!pageItems().isEmpty());
    for (PxPageElement *element : pageItems()) {
        if (auto *web = dynamic_cast<PxGraphicsWebItem *>(element))
            webItems << web;
    }
    QCOMPARE(webItems.size(), 1);
    PxGraphicsWebItem *web = webItems.first();
    QTRY_VERIFY_WITH_TIMEOUT(webLoadFailed(web), LoadTimeout);
    closeLesson(reopened);
    if (QTest::currentTestFailed())
        return;
    goOnWorking();
}

QTEST_MAIN(tst_LessonClosing)
#include "tst_lessonclosing.moc"
