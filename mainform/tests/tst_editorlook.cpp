#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGraphicsEffect>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>
#include <QWindow>

#include "pxgraphicsaudioplayitem.h"
#include "pxgraphicsformulaitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicspixmapitem.h"
#include "pxgraphicsscene.h"
#include "pxgraphicssvgitem.h"
#include "pxgraphicstablecellitem.h"
#include "pxgraphicstableitem.h"
#include "pxgraphicstestitem.h"
#include "pxgraphicsview.h"
#include "pxgraphicswebitem.h"
#include "pxgtaphicstextitem.h"
#include "pxmainformfixture.h"
#include "pxmodaldriver.h"
#include "pxpageelement.h"
#include "pxplurexmainform.h"
#include "pxprojectsmanager.h"
#include "pxscreenshot.h"
#include "pxtoolpanel.h"
#include "pxtoolpanelhorizontal.h"
#include "pxtoolpanelmanager.h"

// What the editor's view shows a teacher: the scene tool panels after the view
// is scrolled, the selection handles of items with effects, the context panel of
// a turned item, and the size of a new web item on a small page.

namespace {

enum Kind { Text, Svg, Raster, Table, Formula, Audio, Web, Launcher };

const char Formula_[] = "<math><mi>x</mi><mo>+</mo><mn>1</mn></math>";
const char SvgText[] = "<?xml version=\"1.0\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                       "<rect width=\"30\" height=\"20\" fill=\"#3a7\"/></svg>\n";

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The pixels of a rectangle that differ between two pictures of the same size.
int differingPixels(const QImage &a, const QImage &b, const QRect &area)
{
    int count = 0;
    const QRect inside = area & a.rect() & b.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
        }
    }
    return count;
}

// Where two pictures of the same size differ: the bounding rectangle of the differing pixels.
QRect differingArea(const QImage &a, const QImage &b)
{
    QRect area;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y) {
        for (int x = 0; x < qMin(a.width(), b.width()); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

void saveImage(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("PX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class tst_EditorLook : public QObject, private PxMainFormFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scrolledViewShowsPanelsOnce_data();
    void scrolledViewShowsPanelsOnce();
    void effectsLeaveHandlesAlone_data();
    void effectsLeaveHandlesAlone();
    void handlesFollowItem_data();
    void handlesFollowItem();
    void turnedItemPanelWithinView_data();
    void turnedItemPanelWithinView();
    void newItemFitsSmallPage_data();
    void newItemFitsSmallPage();

private:
    void usePanels();
    void showForm();
    PxPageElement *make(Kind kind, const QPointF &pos);
    // Where a click selects the item: on its body, inside a table's first cell.
    QPointF bodyPoint(PxPageElement *item) const;
    QWidget *viewport() const { return m_form->view->viewport(); }
    // What the screen shows of the viewport now, and what a full repaint of it draws.
    QImage onScreen() const;
    QImage repainted() const;
    // Runs the turns of the event loop that carry the scene's changes to the screen.
    void settle();
    void clickAt(const QPoint &at);
    // The object properties dialog on the selected item, its spin boxes set as given.
    void setProperties(int effect, const QMap<QString, int> &spins);
    // The scene area the viewport shows, inside its scroll bars.
    QRectF shownArea() const;
};

void tst_EditorLook::initTestCase()
{
    QVERIFY(openWork());
}

void tst_EditorLook::init()
{
    QVERIFY(openWindow());
}

void tst_EditorLook::cleanup()
{
    closeWindow();
}

// The window as the lesson editor builds it in its panel mode.
void tst_EditorLook::usePanels()
{
    for (const QString &file : QDir(QStringLiteral("toolbars")).entryList({QStringLiteral("*.xml")}, QDir::Files))
        m_form->createToolBar(QStringLiteral("toolbars/") + file);
    m_form->hideContextToolBars(true);
    auto *manager = new PxToolPanelManager(nullptr);
    m_form->toolPanelManager = manager;
    connect(manager, &PxToolPanelManager::panelButtonClick, m_form, &PxPlurexMainForm::onActionById);
    connect(manager, &PxToolPanelManager::panelCreated, m_form, &PxPlurexMainForm::onPanelCreated);
    const QStringList files = QDir(QStringLiteral("skins/panels")).entryList({QStringLiteral("*.xml")}, QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QString &file : files)
        manager->addMainToolPanel(QStringLiteral("skins/panels/") + file);
    m_form->setClassicInterface(false);
}

void tst_EditorLook::showForm()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QApplication::setActiveWindow(m_form);
    settle();
}

PxPageElement *tst_EditorLook::make(Kind kind, const QPointF &pos)
{
    PxProjectsManager *pm = m_form->projectsManager;
    const QString svg = m_files->filePath(QStringLiteral("shape.svg"));
    const QString png = m_files->filePath(QStringLiteral("meadow.png"));
    const QString wav = m_files->filePath(QStringLiteral("bell.wav"));
    const QString quiz = m_files->filePath(QStringLiteral("quiz.pxf"));
    switch (kind) {
    case Text:
        return pm->createTextItem(m_page, QStringLiteral("Clouds bring rain"), pos, QSizeF(220, 90));
    case Svg:
        if (!writeFile(svg, SvgText))
            return nullptr;
        return pm->createSvgItem(m_page, svg, pos, QSizeF(150, 100));
    case Raster: {
        QImage image(150, 100, QImage::Format_RGB32);
        image.fill(QColor(60, 130, 60));
        if (!image.save(png))
            return nullptr;
        return pm->createPixmapItem(m_page, png, pos, QSizeF(-1, -1));
    }
    case Table:
        return pm->createTableItem(m_page, 2, 2, pos);
    case Formula:
        return pm->createFormulaItem(m_page, QString::fromLatin1(Formula_), pos, QSizeF(160, 80));
    case Audio:
        if (!writeFile(wav, QByteArray("RIFF\0\0\0\0WAVE", 12)))
            return nullptr;
        return pm->createAudioItem(m_page, wav, pos);
    case Web: {
        PxGraphicsWebItem *web = pm->createWebItem(m_page, QString(), pos, QSizeF(220, 150), QString());
        web->setHtml(QStringLiteral("<body style=\"background:#fc6\"><h1>Rain</h1></body>"));
        return web;
    }
    case Launcher:
        if (!writeFile(quiz, QByteArray("PK\x05\x06", 4)))
            return nullptr;
        return pm->createTestItem(m_page, quiz, QStringLiteral("Weather"), QStringLiteral("Try"), pos,
                                  QSizeF(200, 120));
    }
    return nullptr;
}

QPointF tst_EditorLook::bodyPoint(PxPageElement *item) const
{
    if (auto *table = dynamic_cast<PxGraphicsTableItem *>(item)) {
        const QGraphicsItem *cell = table->cells().first();
        return cell->pos() + cell->boundingRect().center();
    }
    return QPointF(12, 12);
}

QImage tst_EditorLook::onScreen() const
{
    QWindow *window = m_form->windowHandle();
    const QPoint at = viewport()->mapTo(m_form, QPoint(0, 0));
    const QPixmap shown = window->screen()->grabWindow(m_form->winId(), at.x(), at.y(), viewport()->width(),
                                                       viewport()->height());
    return shown.toImage().convertToFormat(QImage::Format_RGB32);
}

QImage tst_EditorLook::repainted() const
{
    return viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void tst_EditorLook::settle()
{
    // The scene gathers its changes and the view repaints them on later turns of the loop.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    }
    QCoreApplication::processEvents();
}

void tst_EditorLook::clickAt(const QPoint &at)
{
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void tst_EditorLook::setProperties(int effect, const QMap<QString, int> &spins)
{
    PxModalDriver driver;
    bool accepted = false;
    driver.onDialog(QStringLiteral("PxItemEffectsDlg"), [&](QWidget *dialog) {
        auto *box = dialog->findChild<QComboBox *>(QStringLiteral("effectBox"));
        if (box && effect >= 0)
            box->setCurrentIndex(effect);
        for (auto spin = spins.cbegin(); spin != spins.cend(); ++spin) {
            auto *field = dialog->findChild<QSpinBox *>(spin.key());
            if (!field)
                return;
            field->setValue(spin.value());
        }
        if (QAbstractButton *ok = PxModalDriver::findButton(dialog, QStringLiteral("okBtn"))) {
            accepted = true;
            ok->click();
        }
    });
    m_form->onActionById(121);
    QVERIFY2(driver.handled() && accepted, "the object properties dialog was not answered");
}

QRectF tst_EditorLook::shownArea() const
{
    return m_form->view->mapToScene(viewport()->rect()).boundingRect();
}

// ---- Scrolling ---------------------------------------------------------------------

void tst_EditorLook::scrolledViewShowsPanelsOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QPointF>("itemPos");
    QTest::newRow("scroll bar") << "bar" << QPointF(300, 200);
    QTest::newRow("wheel with Alt") << "alt-wheel" << QPointF(300, 200);
    QTest::newRow("wheel sideways") << "wheel" << QPointF(300, 200);
    QTest::newRow("wheel with Alt, item at the left edge") << "alt-wheel" << QPointF(0, 200);
    QTest::newRow("wheel down") << "down" << QPointF(300, 200);
    QTest::newRow("wheel down, item at the top") << "down" << QPointF(300, 20);
}

// After the view is scrolled, what the screen shows is what a full repaint draws: the
// docked panels and the selected item's panel at their new places only, nothing of them
// left where they were.
void tst_EditorLook::scrolledViewShowsPanelsOnce()
{
    QFETCH(QString, how);
    QFETCH(QPointF, itemPos);
    usePanels();
    m_form->resize(900, 640);
    PxPageElement *item = make(Text, itemPos);
    QVERIFY(item);
    showForm();
    for (int step = 0; step < 4; ++step)
        m_form->onActionById(21); // zoom in
    m_form->view->ensureVisible(item, 60, 60);
    clickAt(m_form->view->mapFromScene(item->mapToScene(QPointF(20, 20))));
    QVERIFY(item->isSelected());
    QVERIFY(m_form->getToolPanel(item)->isVisible());
    // The pointer rests on the page, as a teacher's does while turning the wheel.
    const QPoint middle = viewport()->rect().center();
    QTest::mouseMove(viewport(), middle);
    settle();
    const bool down = how == QLatin1String("down");
    QScrollBar *bar = down ? m_form->view->verticalScrollBar() : m_form->view->horizontalScrollBar();
    QVERIFY(bar->maximum() > 200);
    bar->setValue(bar->minimum());
    settle();
    const QImage before = onScreen();
    saveImage(before, QStringLiteral("scroll-%1-before").arg(QTest::currentDataTag()));

    for (int step = 0; step < 3; ++step) {
        if (how == QLatin1String("bar")) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        } else {
            // X delivers the wheel turned with Alt held as a sideways turn.
            const Qt::KeyboardModifiers modifiers = how == QLatin1String("alt-wheel") ? Qt::AltModifier
                                                                                      : Qt::NoModifier;
            QWheelEvent wheel(QPointF(middle), QPointF(viewport()->mapToGlobal(middle)), QPoint(),
                              down ? QPoint(0, -120) : QPoint(-120, 0), Qt::NoButton, modifiers,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport(), &wheel);
        }
        settle();
    }
    QVERIFY2(bar->value() > bar->minimum(), "the view did not scroll");
    const QImage shown = onScreen();
    const QImage expected = repainted();
    saveImage(shown, QStringLiteral("scroll-%1-shown").arg(QTest::currentDataTag()));
    saveImage(expected, QStringLiteral("scroll-%1-repainted").arg(QTest::currentDataTag()));
    QCOMPARE(shown.size(), expected.size());
    const int stale = differingPixels(shown, expected, shown.rect());
    const QRect where = differingArea(shown, expected);
    QVERIFY2(stale == 0, qPrintable(QStringLiteral("%1 pixels differ from a full repaint, within %2,%3 %4x%5")
                                        .arg(stale).arg(where.x()).arg(where.y()).arg(where.width())
                                        .arg(where.height())));
}

// ---- Effects and handles -----------------------------------------------------------

void tst_EditorLook::effectsLeaveHandlesAlone_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("effect"); // 0 shadow, 1 blur, -1 opacity only
    const struct {
        const char *name;
        Kind kind;
    } kinds[] = {{"text", Text},         {"svg picture", Svg}, {"raster picture", Raster}, {"table", Table},
                 {"formula", Formula},   {"audio", Audio},     {"web page", Web},          {"test launcher", Launcher}};
    const struct {
        const char *name;
        int effect;
    } effects[] = {{"shadow", 0}, {"blur", 1}, {"opacity", -1}};
    for (const auto &kind : kinds) {
        for (const auto &effect : effects)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kind.name, effect.name)))
                << int(kind.kind) << effect.effect;
    }
}

// The effects of the object properties dialog change how the item is drawn, not its
// selection frame and handles: these look the same with and without them.
void tst_EditorLook::effectsLeaveHandlesAlone()
{
    QFETCH(int, kind);
    QFETCH(int, effect);
    PxPageElement *item = make(Kind(kind), QPointF(150, 150));
    QVERIFY(item);
    showForm();
    m_form->scene->clearSelection();
    m_form->view->ensureVisible(item, 60, 60);
    clickAt(m_form->view->mapFromScene(item->mapToScene(bodyPoint(item))));
    QVERIFY(item->isSelected());
    // The pointer leaves the item, so no hover changes what is drawn.
    QTest::mouseMove(viewport(), QPoint(2, viewport()->height() - 2));
    settle();
    const QImage plain = repainted();

    const QMap<QString, int> spins = effect == 0 ? QMap<QString, int>{{QStringLiteral("offsetXSpin"), 6},
                                                                      {QStringLiteral("offsetYSpin"), 6},
                                                                      {QStringLiteral("blurRadSpin"), 3}}
                                     : effect == 1 ? QMap<QString, int>{{QStringLiteral("blurSpin"), 4}}
                                                   : QMap<QString, int>{{QStringLiteral("opacitySpin"), 35}};
    setProperties(effect, spins);
    QVERIFY(item->isSelected());
    QVERIFY(effect < 0 ? item->opacity() < 0.5 : item->graphicsEffect() != nullptr);
    settle();
    const QImage changed = repainted();
    saveImage(plain, QStringLiteral("effect-%1-%2-plain").arg(kind).arg(effect));
    saveImage(changed, QStringLiteral("effect-%1-%2-changed").arg(kind).arg(effect));

    // The item itself is drawn with the effect...
    QVERIFY2(differingPixels(plain, changed, plain.rect()) > 0, "the effect changed nothing");
    // ...but not its handles. Each corner handle is compared where the item's own
    // blur or shadow cannot reach: its outer part, beyond the item by 10 units.
    for (int handle = 1; handle <= 4; ++handle) {
        const QRectF square = item->handleRect(handle);
        const QRectF body = QRectF(QPointF(0, 0), item->size()).adjusted(-10, -10, 10, 10);
        QRectF outer = square;
        if (outer.right() > body.left() && outer.left() < body.left())
            outer.setRight(body.left());
        if (outer.left() < body.right() && outer.right() > body.right())
            outer.setLeft(body.right());
        if (outer.bottom() > body.top() && outer.top() < body.top())
            outer.setBottom(body.top());
        if (outer.top() < body.bottom() && outer.bottom() > body.bottom())
            outer.setTop(body.bottom());
        const QRect shown = m_form->view->mapFromScene(item->mapToScene(outer)).boundingRect();
        const int differing = differingPixels(plain, changed, shown);
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("handle %1: %2 pixels changed").arg(handle).arg(differing)));
    }
}

// The handles are drawn where the item is after each change a teacher makes, and
// nowhere else: the screen shows what a full repaint draws, and the item's top left
// handle looks at its new place as it did at the old one.
void tst_EditorLook::handlesFollowItem_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("zoom in") << "zoom in";
    QTest::newRow("zoom out") << "zoom out";
    QTest::newRow("arrow key") << "arrow key";
    QTest::newRow("moved and resized by the dialog") << "dialog";
    QTest::newRow("drag, then undo") << "drag and undo";
    QTest::newRow("deleted, then undone") << "delete and undo";
}

void tst_EditorLook::handlesFollowItem()
{
    QFETCH(QString, change);
    PxPageElement *item = make(Svg, QPointF(200, 160));
    QVERIFY(item);
    showForm();
    m_form->scene->clearSelection();
    const QPoint body = m_form->view->mapFromScene(item->mapToScene(bodyPoint(item)));
    const QPoint away(viewport()->width() - 60, viewport()->height() - 30);
    clickAt(body);
    QVERIFY(item->isSelected());
    QTest::mouseMove(viewport(), away);
    settle();
    const QImage plain = repainted();
    const QRect handleBefore = m_form->view->mapFromScene(item->mapToScene(item->handleRect(1))).boundingRect();

    if (change == QLatin1String("zoom in") || change == QLatin1String("zoom out")) {
        for (int step = 0; step < 3; ++step)
            m_form->onActionById(change == QLatin1String("zoom in") ? 21 : 22);
    } else if (change == QLatin1String("arrow key")) {
        for (int step = 0; step < 12; ++step)
            QTest::keyClick(m_form->view, Qt::Key_Right);
    } else if (change == QLatin1String("dialog")) {
        setProperties(-1, {{QStringLiteral("xPosSpin"), 260}, {QStringLiteral("widthSpin"), 220}});
    } else if (change == QLatin1String("drag and undo")) {
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, body);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = body + QPoint(30, 20) * step;
            QMouseEvent move(QEvent::MouseMove, at, viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport(), &move);
        }
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, body + QPoint(120, 80));
        QTest::mouseMove(viewport(), away);
        settle();
        m_form->onActionById(135); // undo
    } else {
        m_form->onActionById(3); // delete
        QVERIFY(pxCurrentPageItems(m_form).isEmpty());
        settle();
        m_form->onActionById(135); // undo
        QCOMPARE(pxCurrentPageItems(m_form).size(), 1);
        item = pxCurrentPageItems(m_form).first();
        m_form->scene->clearSelection();
        item->setSelected(true);
    }
    settle();
    QVERIFY(item->isSelected());
    const QImage shown = onScreen();
    saveImage(shown, QStringLiteral("follow-%1").arg(change).replace(' ', '-'));
    const QImage expected = repainted();
    const int stale = differingPixels(shown, expected, shown.rect());
    const QRect where = differingArea(shown, expected);
    QVERIFY2(stale == 0, qPrintable(QStringLiteral("%1 pixels differ from a full repaint, within %2,%3 %4x%5")
                                        .arg(stale).arg(where.x()).arg(where.y()).arg(where.width())
                                        .arg(where.height())));
    const QRect handleAfter = m_form->view->mapFromScene(item->mapToScene(item->handleRect(1))).boundingRect();
    QCOMPARE(handleAfter.size(), handleBefore.size());
    // The handle's own outline, along the top and left of its square; the frame lines
    // cross the square's middle and are drawn to the page's scale.
    const QSize top(handleAfter.width(), 4);
    const QSize left(4, handleAfter.height());
    QVERIFY(shown.copy(QRect(handleAfter.topLeft(), top)) == plain.copy(QRect(handleBefore.topLeft(), top)));
    QVERIFY(shown.copy(QRect(handleAfter.topLeft(), left)) == plain.copy(QRect(handleBefore.topLeft(), left)));
    // Undone, the page looks as it did before.
    QCOMPARE(differingPixels(plain, shown, shown.rect()) == 0, change.endsWith(QLatin1String("undo")));
}

// ---- The context panel of a turned item ----------------------------------------------

void tst_EditorLook::turnedItemPanelWithinView_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("degrees");
    QTest::newRow("tall text turned across, left edge") << int(Text) << QPointF(0, 40) << QSizeF(60, 420) << 90;
    QTest::newRow("wide text turned upright, top edge") << int(Text) << QPointF(0, 0) << QSizeF(800, 60) << 90;
    QTest::newRow("picture turned, right edge") << int(Svg) << QPointF(700, 200) << QSizeF(100, 100) << 45;
    QTest::newRow("formula turned, bottom edge") << int(Formula) << QPointF(300, 480) << QSizeF(200, 90) << 135;
    QTest::newRow("table turned, top left corner") << int(Table) << QPointF(0, 0) << QSizeF(300, 120) << 30;
}

// The panel of a selected item is shown next to it, and it lies within the view
// whether closed or opened to its full length, however the item is turned.
void tst_EditorLook::turnedItemPanelWithinView()
{
    QFETCH(int, kind);
    QFETCH(QPointF, pos);
    QFETCH(QSizeF, size);
    QFETCH(int, degrees);
    usePanels();
    PxPageElement *item = make(Kind(kind), pos);
    QVERIFY(item);
    m_form->resize(1000, 540);
    showForm();
    m_form->scene->clearSelection();
    m_form->view->ensureVisible(item);
    clickAt(m_form->view->mapFromScene(item->mapToScene(bodyPoint(item))));
    QVERIFY(item->isSelected());
    setProperties(-1, {{QStringLiteral("widthSpin"), int(size.width())},
                       {QStringLiteral("heightSpin"), int(size.height())},
                       {QStringLiteral("rotateSpin"), degrees}});
    QCOMPARE(item->rotation(), qreal(degrees));
    // Selected again, as the teacher clicks the turned item.
    m_form->scene->clearSelection();
    clickAt(m_form->view->mapFromScene(item->mapToScene(bodyPoint(item))));
    QVERIFY(item->isSelected());
    auto *panel = qobject_cast<PxToolPanelHorizontal *>(m_form->getToolPanel(item));
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    settle();
    pxSaveScreenshot(m_form, QStringLiteral("turned-%1-closed").arg(QTest::currentDataTag()).replace(' ', '-'));
    const QRectF area = shownArea();
    QVERIFY2(area.contains(panel->sceneBoundingRect()),
             qPrintable(QStringLiteral("closed panel at %1,%2 %3x%4 outside %5,%6 %7x%8")
                            .arg(panel->sceneBoundingRect().x()).arg(panel->sceneBoundingRect().y())
                            .arg(panel->sceneBoundingRect().width()).arg(panel->sceneBoundingRect().height())
                            .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())));

    // Opened by a click on its head, it still lies within the view.
    QGraphicsItem *head = panel->childItems().first();
    clickAt(m_form->view->mapFromScene(head->mapToScene(head->boundingRect().center())));
    QTRY_COMPARE(panel->panelState(), 1);
    settle();
    pxSaveScreenshot(m_form, QStringLiteral("turned-%1-open").arg(QTest::currentDataTag()).replace(' ', '-'));
    const QRectF open = panel->sceneBoundingRect();
    QVERIFY2(area.contains(open), qPrintable(QStringLiteral("open panel at %1,%2 %3x%4 outside %5,%6 %7x%8")
                                                 .arg(open.x()).arg(open.y()).arg(open.width()).arg(open.height())
                                                 .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())));
}

// ---- New items on a small page -----------------------------------------------------

void tst_EditorLook::newItemFitsSmallPage_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QSizeF>("expected");
    QTest::newRow("web page, A4 upright") << 100 << QSizeF(595, 842) << QSizeF(595, 446.25);
    QTest::newRow("web page, A4 across") << 100 << QSizeF(842, 595) << QSizeF(793.333, 595);
    QTest::newRow("web page, large page") << 100 << QSizeF(1024, 768) << QSizeF(800, 600);
    QTest::newRow("online video, small page") << 101 << QSizeF(300, 200) << QSizeF(266.667, 200);
    QTest::newRow("online video, A4 upright") << 101 << QSizeF(595, 842) << QSizeF(420, 315);
}

// A new web page or video is no larger than its page, in the shape it was made in.
void tst_EditorLook::newItemFitsSmallPage()
{
    QFETCH(int, command);
    QFETCH(QSizeF, page);
    QFETCH(QSizeF, expected);
    m_page->setRect(QRectF(QPointF(0, 0), page));
    showForm();
    PxModalDriver driver;
    driver.onDialog(QStringLiteral("PxSelectUrlDlg"), [](QWidget *dialog) {
        auto *line = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        if (line)
            line->setText(QStringLiteral("http://127.0.0.1:9/weather.html"));
        if (QAbstractButton *ok = PxModalDriver::findButton(dialog, QStringLiteral("pushButton_2")))
            ok->click();
    });
    m_form->onActionById(command);
    QVERIFY(driver.handled());
    const QList<PxPageElement *> items = pxCurrentPageItems(m_form);
    QCOMPARE(items.size(), 1);
    PxPageElement *item = items.first();
    QVERIFY(dynamic_cast<PxGraphicsWebItem *>(item));
    settle();
    pxSaveScreenshot(m_form, QStringLiteral("new-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    QCOMPARE(qRound(item->size().width() * 1000), qRound(expected.width() * 1000));
    QCOMPARE(qRound(item->size().height() * 1000), qRound(expected.height() * 1000));
    QVERIFY(QRectF(QPointF(0, 0), page).contains(item->mapRectToParent(QRectF(QPointF(0, 0), item->size()))));
    QVERIFY(item->isSelected());
}

QTEST_MAIN(tst_EditorLook)
#include "tst_editorlook.moc"
