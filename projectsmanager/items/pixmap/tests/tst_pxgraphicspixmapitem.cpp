/*
 * Drives a page's raster picture item through handle drags, changes of file, saving, reading back
 * and drawing, and judges it by sizes, signals, written files and painted pixels. The pictures are
 * mostly generated on the spot, with contents whose right look is known in advance. A picture
 * passes through two stages: taking a file reads its header, and the first drawing decodes it, so
 * a test has to paint before it can expect decoded pixels or a decoding failure. Drawing into an
 * image decodes at once, while drawing for a view leaves a slow picture to a job whose end the
 * test must wait for.
 */
#include <QDomDocument>
#include <QGraphicsBlurEffect>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "items/pixmap/pxgraphicspixmapitem.h"
#include "items/pixmap/pxstretchedpixmap.h"
#include "pxpicturereader.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxdrawing.h"
#include "pxhostiledrawings.h"
#include "pxhostilepictures.h"
#include "pxpicturefixtures.h"
#include "pxpicturejob.h"
#include "pxpicturetestkit.h"
#include "pxplainpageitem.h"


namespace {

// A picture whose left half is red and right half blue, saved as PNG.
QString writeHalves(const QString &path, const QSize &size = QSize(40, 20))
{
    // The red part is width / 2 columns wide, rounded down: at the default 40 x 20, columns 0 to
    // 19 are red and 20 to 39 blue. An odd width gives the extra column to blue. Tests sample well
    // away from the seam, because smooth scaling blends the two colours there.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    // Painting ends before the image is saved, so the file holds the finished picture and no
    // painter is still active on it.
    painter.end();
    image.save(path);
    return path;
}

// Noise, which shows any pixel decoded wrong or in the wrong place.
QString writeNoise(const QString &path, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed gives the same noise on each run, so a difference found once can be found
    // again.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    image.save(path);
    return path;
}

// One-pixel black and white columns: any copy scaled down and up again turns grey.
QString writeStripes(const QString &path, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // Even columns are black and odd ones white. Halving the width averages each pair to about
    // 128, and no later enlargement can bring the columns back, which tells a picture scaled from
    // the whole from one scaled from a small copy.
    for (int x = 0; x < size.width(); ++x)
        for (int y = 0; y < size.height(); ++y)
            image.setPixel(x, y, x % 2 ? 0xffffffffu : 0xff000000u);
    image.save(path);
    return path;
}

// The largest difference of any colour channel of two pictures of one size.
int largestDifference(const QImage &one, const QImage &other)
{
    // The result runs from 0, no difference in colour, to 255. For example (10, 20, 30) against
    // (12, 20, 25) gives 5, from the blue channel. Alpha is not compared.
    int largest = 0;
    // The loops follow the size of the first picture, so both must have the same size: pixels of a
    // larger second picture would go unseen, and a smaller one would be read outside its bounds.
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            largest = qMax(largest, qMax(qAbs(qRed(a) - qRed(b)),
                                         qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)))));
        }
    }
    return largest;
}

// Counts the warnings that name an unreadable picture while it lives.
class PxPictureWarnings
{
public:
    // Qt's message handler is a plain function without an object, so the count and the previous
    // handler are static. That allows one living instance at a time: a second would save handle()
    // itself as the previous handler, and handle() would then call itself without end.
    PxPictureWarnings() { s_count = 0; s_previous = qInstallMessageHandler(&PxPictureWarnings::handle); }
    // Puts the former handler back, so messages after this object's scope are no longer counted or
    // filtered. Where the object is declared decides which drawings the count covers.
    ~PxPictureWarnings() { qInstallMessageHandler(s_previous); }
    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // The text is the one takeDecoded() logs when an image comes back null; rewording it there
        // makes the count stay at 0. Counted warnings go no further, messages starting with
        // "libpng" are dropped, and the rest reach the previous handler, so they still show up in
        // the test's output.
        if (type == QtWarningMsg && text.contains("Picture not readable"))
            ++s_count;
        else if (!text.startsWith("libpng"))
            s_previous(type, context, text);
    }
    static int s_count;
    static QtMessageHandler s_previous;
};
int PxPictureWarnings::s_count = 0;
QtMessageHandler PxPictureWarnings::s_previous = nullptr;

} // namespace

// Exposes one handle-drag step with chosen pointer positions.
class PxDraggedPixmapItem : public PxGraphicsPixmapItem
{
public:
    using PxGraphicsPixmapItem::PxGraphicsPixmapItem;
    // Goes through mouseMoveEvent() rather than dragHandleStep(), so the conditions for a resize
    // are covered too: left button held, item editable, handle not 0. The handle is set directly,
    // in place of the mouse press that would choose it, and stays set after the step.
    void step(int handle, const QPointF &last, const QPointF &now)
    {
        m_resizeHandle = qint16(handle);
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseMove);
        // The item checks buttons(), the buttons held during the move. Without this the event
        // would go to QGraphicsItem's own handling and nothing would be resized.
        event.setButtons(Qt::LeftButton);
        event.setLastPos(last);
        event.setPos(now);
        mouseMoveEvent(&event);
    }
};

// QtTest runs the private slots in the order they are declared here. A slot whose name ends in
// _data is no test of its own: it fills the table for the slot of the same name without the
// ending, which then runs once for each row.
class tst_PxGraphicsPixmapItem : public PxPictureTestBase
{
    Q_OBJECT
private slots:
    void newItem();
    void handleStep_data();
    void handleStep();
    void ignoredStepStillReportsChange();
    void dragOnSceneReportsResize();
    void moveWithoutHandleMovesItem();
    void paintsPictureStretched();
    void unreadableFileLeavesItemAsItWas();
    void replacementPathIsTaken();
    void unreadableReplacementKeepsFirstFile();
    void roundTrip();
    void saveKeepsExistingFile();
    void saveWritesShownPictureWhenFileIsGone();
    void saveOfNeverShownPictureWhoseFileIsGone();
    void pictureFileSizeFromHeader_data();
    void pictureFileSizeFromHeader();
    void readDefaults();
    void fileNameStaysInFolder();
    void otherKindIsRefused();
    void createTakesOnlyWholePictures_data();
    void createTakesOnlyWholePictures();
    void brokenPictureShowsPlaceholder();
    void brokenPictureShownSmallerShowsPlaceholder();
    void hugePictureIsDrawnScaledDown();
    void largePictureIsDecodedApartForAView();
    void largePictureIsDecodedAtOnceElsewhere();
    void imageDrawnWhileAViewDecodes_data();
    void imageDrawnWhileAViewDecodes();
    void itemGoneWhileDecodingApart();
    void drawingIsReadApartForAView_data();
    void drawingIsReadApartForAView();
    void drawnSmallerLooksAsWholeScaled_data();
    void drawnSmallerLooksAsWholeScaled();
    void resizedAfterSmallDrawingShowsWholePicture_data();
    void resizedAfterSmallDrawingShowsWholePicture();
    void saveWritesShownCopyWhenFileIsGone();
    void stretchedCopyIsKept_data();
    void stretchedCopyIsKept();
};

void tst_PxGraphicsPixmapItem::newItem()
{
    PxGraphicsPixmapItem item;
    // The number is written out instead of taken from Type, so that a change of the enum is
    // noticed here.
    QCOMPARE(item.type(), QGraphicsItem::UserType + 51);
    QCOMPARE(item.size(), QSizeF(200, 200));
    verifyEditableFlags(item);
}

// A 200 x 100 item at (100, 100), handle size 20; positions in item coordinates.
void tst_PxGraphicsPixmapItem::handleStep_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("last");
    QTest::addColumn<QPointF>("now");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("pos");

    // The height drives, since x = 210 is not beyond the item's width plus both borders. It grows
    // by 20 to 120, and the width follows the 2:1 ratio to 240. Handle 4 moves the right and
    // bottom sides, so the position stays.
    QTest::newRow("bottom-right down") << 4 << QPointF(210, 110) << QPointF(210, 130) << QSizeF(240, 120)
                                       << QPointF(100, 100);
    QTest::newRow("bottom-right up") << 4 << QPointF(210, 110) << QPointF(210, 90) << QSizeF(160, 80)
                                     << QPointF(100, 100);
    // Here the pointer is beside the item: y = 50 lies within its height and x = 250 beyond its
    // right border. The width drives, 200 + 20 = 220, and the height follows to 110.
    QTest::newRow("bottom-right, pointer beside: right") << 4 << QPointF(250, 50) << QPointF(270, 50)
                                                         << QSizeF(220, 110) << QPointF(100, 100);
    QTest::newRow("bottom-right, pointer beside: left") << 4 << QPointF(250, 50) << QPointF(230, 50)
                                                        << QSizeF(180, 90) << QPointF(100, 100);
    // Moving up by 20 makes a top handle grow the height, since its vertical side counts as -1: -1
    // * -20 = 20. The size becomes 240 x 120, and the position moves by 200 - 240 = -40 and 100 -
    // 120 = -20, which keeps the bottom-right corner at (300, 220).
    QTest::newRow("top-left up") << 1 << QPointF(-10, -10) << QPointF(-10, -30) << QSizeF(240, 120)
                                 << QPointF(60, 80);
    QTest::newRow("top-left, pointer beside: left") << 1 << QPointF(-30, 50) << QPointF(-50, 50)
                                                    << QSizeF(220, 110) << QPointF(80, 90);
    // At y = 150 the pointer is below the item and its border, so the height drives although x is
    // left of the item. The width grows by 40, all of it to the left: x goes from 100 to 60 while
    // y stays.
    QTest::newRow("bottom-left, pointer below: down") << 3 << QPointF(-10, 150) << QPointF(-10, 170)
                                                     << QSizeF(240, 120) << QPointF(60, 100);
    // The pointer moves by 20 both ways, so the result shows which side drives. It starts at x =
    // -10, left of the item, and y = 110, still within the height plus borders, so the width
    // drives: 220 x 110. Had the height driven, the item would be 240 x 120.
    QTest::newRow("bottom-left, in its square: width drives") << 3 << QPointF(-10, 110) << QPointF(-30, 130)
                                                              << QSizeF(220, 110) << QPointF(80, 100);
    QTest::newRow("bottom-left, pointer beside: left") << 3 << QPointF(-30, 50) << QPointF(-50, 50)
                                                       << QSizeF(220, 110) << QPointF(80, 100);
    QTest::newRow("top-right up") << 2 << QPointF(210, -10) << QPointF(210, -30) << QSizeF(240, 120)
                                  << QPointF(100, 80);
    QTest::newRow("top-right, pointer beside: right grows") << 2 << QPointF(250, 50) << QPointF(270, 50)
                                                            << QSizeF(220, 110) << QPointF(100, 90);
    // A shrinking step moves the position the other way: the height falls from 100 to 90, so the
    // top edge comes down by 10 to y = 110 and the bottom edge stays at 200.
    QTest::newRow("top-right, pointer beside: left shrinks") << 2 << QPointF(250, 50) << QPointF(230, 50)
                                                             << QSizeF(180, 90) << QPointF(100, 110);
    // Being beside needs y above 0, and -5 is not, so the height drives and gives 240 x 120. Had
    // the width driven, the same movement would give 220 x 110.
    QTest::newRow("pointer beside but above: height drives") << 4 << QPointF(250, -5) << QPointF(270, 15)
                                                             << QSizeF(240, 120) << QPointF(100, 100);
    // The height would become 100 - 90 = 10, exactly the limit. The comparison is "less than or
    // equal", so the step is dropped whole, with neither size nor position changed.
    QTest::newRow("driven side 10 or less: ignored") << 4 << QPointF(210, 110) << QPointF(210, 20)
                                                     << QSizeF(200, 100) << QPointF(100, 100);
    // The height falls to 100 - 70 = 30, which is above 10, so the step counts. The expected size
    // is the 2:1 shape fitted into a 40 x 40 square, so the longer side ends at 40 and the shorter
    // at 20.
    QTest::newRow("corner shrinks to fit 40 x 40") << 4 << QPointF(210, 110) << QPointF(210, 40)
                                                   << QSizeF(40, 20) << QPointF(100, 100);
    // The position has to follow the size the item really took, not the one asked for: x = 100 +
    // (200 - 40) = 260 and y = 100 + (100 - 20) = 180. The bottom-right corner is then still at
    // (300, 200).
    QTest::newRow("top-left shrinks to fit 40 x 40") << 1 << QPointF(-10, -10) << QPointF(-10, 60)
                                                     << QSizeF(40, 20) << QPointF(260, 180);
    QTest::newRow("left edge right") << 5 << QPointF(-10, 50) << QPointF(20, 50) << QSizeF(170, 100)
                                     << QPointF(130, 100);
    // The width asked for is 200 - 180 = 20 and is raised to 40 before the position is worked out,
    // so x moves by 160 and not by 180. Moving by the whole drag would push the right edge away
    // from 300.
    QTest::newRow("left edge past 40: right edge stays") << 5 << QPointF(-10, 50) << QPointF(170, 50)
                                                         << QSizeF(40, 100) << QPointF(260, 100);
    QTest::newRow("right edge right") << 6 << QPointF(210, 50) << QPointF(240, 50) << QSizeF(230, 100)
                                      << QPointF(100, 100);
    QTest::newRow("right edge past 40") << 6 << QPointF(210, 50) << QPointF(0, 50) << QSizeF(40, 100)
                                        << QPointF(100, 100);
    QTest::newRow("top edge up") << 7 << QPointF(100, -10) << QPointF(100, -30) << QSizeF(200, 120)
                                 << QPointF(100, 80);
    // The same rule for the height: 100 - 90 = 10 becomes 40, and y moves by 60 to 160, leaving
    // the bottom edge at 200.
    QTest::newRow("top edge past 40: bottom edge stays") << 7 << QPointF(100, -10) << QPointF(100, 80)
                                                         << QSizeF(200, 40) << QPointF(100, 160);
    QTest::newRow("bottom edge down") << 8 << QPointF(100, 110) << QPointF(100, 130) << QSizeF(200, 120)
                                      << QPointF(100, 100);
    // dragEdge() asks for 100 - 110 = -10 here without a lower bound of its own, so the expected
    // 40 depends on setSize() enforcing the smallest side.
    QTest::newRow("bottom edge past 40") << 8 << QPointF(100, 110) << QPointF(100, 0) << QSizeF(200, 40)
                                         << QPointF(100, 100);
}

void tst_PxGraphicsPixmapItem::handleStep()
{
    QFETCH(int, handle);
    QFETCH(QPointF, last);
    QFETCH(QPointF, now);
    QFETCH(QSizeF, size);
    QFETCH(QPointF, pos);
    // Each row gets a new item, so no step builds on the size or handle left by the one before.
    PxDraggedPixmapItem item;
    // The aspect ratio is ignored to turn the new item's 200 x 200 square into the 2:1 shape that
    // the table counts on.
    item.setSize(QSizeF(200, 100), Qt::IgnoreAspectRatio);
    item.setPos(100, 100);
    item.step(handle, last, now);
    QCOMPARE(item.size(), size);
    QCOMPARE(item.pos(), pos);
}

void tst_PxGraphicsPixmapItem::ignoredStepStillReportsChange()
{
    PxDraggedPixmapItem item;
    item.setSize(QSizeF(200, 100), Qt::IgnoreAspectRatio);
    QSignalSpy spy(&item, &PxPageElement::itemChanged);
    // The height would drop to 10, so dragCorner() returns early. dragHandleStep() emits the
    // signal after the corner or edge call whatever that call did, and so listeners hear of a step
    // that changed nothing.
    item.step(4, QPointF(210, 110), QPointF(210, 20));
    QCOMPARE(item.size(), QSizeF(200, 100));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(1).value<QGraphicsItem::GraphicsItemChange>(), QGraphicsItem::ItemPositionChange);
}

void tst_PxGraphicsPixmapItem::dragOnSceneReportsResize()
{
    PxTestStage stage;
    auto *page = new PxGraphicsPageItem(nullptr);
    page->setRect(QRectF(0, 0, 800, 600));
    stage.scene.addItem(page);
    auto *item = new PxGraphicsPixmapItem(page);
    item->setSize(QSizeF(200, 100), Qt::IgnoreAspectRatio);
    item->setPos(100, 100);
    item->setSelected(true);
    QSignalSpy spy(item, &PxPageElement::pageElementChanged);
    // The middle of the handle is given in item coordinates and has to be mapped to the scene
    // before the drag can use it. Unlike the table rows, this drag has to take hold of the handle
    // by itself.
    const QPointF from = item->mapToScene(item->handleRect(4).center());
    drag(stage.view, from, from + QPointF(0, 20));
    QCOMPARE(item->size(), QSizeF(240, 120));
    QCOMPARE(item->pos(), QPointF(100, 100));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(1).value<PxNecropolisChanges>(), PxItemResized);
    // The signal carries the rectangle from before the drag, 200 x 100 at (100, 100), while the
    // item itself already has its new size.
    QCOMPARE(spy.first().at(2).toRectF(), QRectF(100, 100, 200, 100));
    // Deletes the item as well, since it is a child of the page, and takes both off the scene. The
    // item and page pointers must not be used after this.
    delete page;
}

void tst_PxGraphicsPixmapItem::moveWithoutHandleMovesItem()
{
    PxTestStage stage;
    auto *item = new PxGraphicsPixmapItem;
    stage.scene.addItem(item);
    item->setSize(QSizeF(200, 100), Qt::IgnoreAspectRatio);
    item->setPos(100, 100);
    item->setSelected(true);
    // The drag starts in the middle of the 200 x 100 item, away from its handles, so the handle
    // stays 0 and mouseMoveEvent() leaves the event to QGraphicsItem. That moves the item by the
    // whole drag, (30, 20), because it is flagged movable while editable.
    drag(stage.view, QPointF(200, 150), QPointF(230, 170));
    QCOMPARE(item->pos(), QPointF(130, 120));
    QCOMPARE(item->size(), QSizeF(200, 100));
}

void tst_PxGraphicsPixmapItem::paintsPictureStretched()
{
    PxGraphicsPixmapItem item;
    item.setResourceFile(writeHalves(m_dir->filePath("halves.png")));
    item.setSize(QSizeF(100, 50), Qt::IgnoreAspectRatio);
    // The canvas is larger than the 100 x 50 item, which lets the last two checks look beyond its
    // edges. Stretched from 40 to 100 columns, the seam between red and blue lies at x = 50, and
    // the samples at 45 and 55 stay clear of the blended columns.
    const QImage image = painted(item, QSize(120, 70));
    QCOMPARE(QColor(image.pixel(10, 25)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(45, 45)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(55, 5)), QColor(Qt::blue));
    QCOMPARE(QColor(image.pixel(99, 49)), QColor(Qt::blue));
    QCOMPARE(qAlpha(image.pixel(105, 25)), 0); // nothing beyond the item's size
    QCOMPARE(qAlpha(image.pixel(50, 55)), 0);
}

void tst_PxGraphicsPixmapItem::unreadableFileLeavesItemAsItWas()
{
    PxGraphicsPixmapItem item;
    const QString good = writeHalves(m_dir->filePath("good.png"));
    item.setResourceFile(good);
    QFile text(m_dir->filePath("notes.png"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("no picture here");
    text.close();
    int emitted = 0;
    // Connected after the good picture was set, so the signal for that one is not counted. The two
    // files that follow have no readable header, and setResourceFile() returns before it emits.
    connect(&item, &PxPageElement::resourceChanged, this, [&](PxPageElement *, QString, QString, QString &) {
        ++emitted;
    });
    item.setResourceFile(text.fileName());
    item.setResourceFile(m_dir->filePath("missing.png"));
    QCOMPARE(emitted, 0);
    QCOMPARE(item.resFileName(), good);
    item.setSize(QSizeF(60, 40), Qt::IgnoreAspectRatio); // rescaled from the kept picture
    QCOMPARE(QColor(painted(item, QSize(60, 40)).pixel(50, 20)), QColor(Qt::blue));
}

void tst_PxGraphicsPixmapItem::replacementPathIsTaken()
{
    PxGraphicsPixmapItem item;
    const QString first = writeHalves(m_dir->filePath("first.png"));
    QImage green(10, 10, QImage::Format_ARGB32);
    green.fill(Qt::green);
    const QString copy = m_dir->filePath("copy.png");
    green.save(copy);
    QString seenOld = "unset";
    QString seenNew;
    connect(&item, &PxPageElement::resourceChanged, this,
            [&](PxPageElement *, QString oldName, QString newName, QString &replacement) {
                seenOld = oldName;
                seenNew = newName;
                // The last parameter is a reference that setResourceFile() reads as soon as the
                // emit returns. The slot therefore has to run directly, inside the emit: a queued
                // one would fill it too late.
                replacement = copy;
            });
    item.setResourceFile(first);
    QCOMPARE(seenOld, QString(""));
    QCOMPARE(seenNew, first);
    QCOMPARE(item.resFileName(), copy);
    item.setSize(QSizeF(40, 40), Qt::IgnoreAspectRatio);
    // The first picture is red at this point, so green proves that the item draws the replacement
    // and does not merely report its name.
    QCOMPARE(QColor(painted(item, QSize(40, 40)).pixel(5, 5)), QColor(Qt::green));
}

void tst_PxGraphicsPixmapItem::unreadableReplacementKeepsFirstFile()
{
    PxGraphicsPixmapItem item;
    const QString first = writeHalves(m_dir->filePath("first.png"));
    connect(&item, &PxPageElement::resourceChanged, this,
            [&](PxPageElement *, QString, QString, QString &replacement) {
                replacement = m_dir->filePath("missing.png");
            });
    // The first file is loaded before the signal is emitted, and the second loadPicture() fails
    // without touching the item. Name and picture therefore both remain those of the first file.
    item.setResourceFile(first);
    QCOMPARE(item.resFileName(), first);
    item.setSize(QSizeF(40, 40), Qt::IgnoreAspectRatio);
    QCOMPARE(QColor(painted(item, QSize(40, 40)).pixel(5, 5)), QColor(Qt::red));
}

void tst_PxGraphicsPixmapItem::roundTrip()
{
    QVERIFY(QDir(m_dir->path()).mkpath("in") && QDir(m_dir->path()).mkpath("out"));
    PxGraphicsPixmapItem item;
    item.setResourceFile(writeHalves(m_dir->filePath("in/photo.png")));
    item.setPos(12.5, 30);
    item.setSize(QSizeF(150, 75), Qt::IgnoreAspectRatio);
    item.setRotation(15);
    item.setOpacity(0.5);
    item.setZValue(4);
    auto *blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(3);
    item.setGraphicsEffect(blur);

    QDomDocument doc;
    // Saving into a folder other than the picture's own means that the copy found there was made
    // by save().
    QDomElement element = writtenElement(item, doc, m_dir->filePath("out"));
    QCOMPARE(element.tagName(), QString("PixmapObject"));
    QCOMPARE(element.attribute("file_name"), QString("photo.png"));
    QCOMPARE(QImage(m_dir->filePath("out/photo.png")), QImage(m_dir->filePath("in/photo.png")));

    PxGraphicsPixmapItem back;
    QCOMPARE(back.reconstruct(m_dir->filePath("out"), element), &back);
    QCOMPARE(back.pos(), QPointF(12.5, 30));
    QCOMPARE(back.size(), QSizeF(150, 75));
    QCOMPARE(back.rotation(), 15.0);
    QCOMPARE(back.opacity(), 0.5);
    QCOMPARE(back.zValue(), 4.0);
    auto *readBlur = qobject_cast<QGraphicsBlurEffect *>(back.graphicsEffect());
    QVERIFY(readBlur);
    QCOMPARE(readBlur->blurRadius(), 3.0);
    QCOMPARE(back.resFileName(), m_dir->filePath("out") + "/photo.png");
    // Rotation and opacity were compared by value above. They are set back on both items so that
    // the two drawings compare the picture at its plain 150 x 75 size.
    back.setRotation(0);
    back.setOpacity(1);
    item.setRotation(0);
    item.setOpacity(1);
    QCOMPARE(painted(back, QSize(160, 80)), painted(item, QSize(160, 80)));
}

void tst_PxGraphicsPixmapItem::saveKeepsExistingFile()
{
    PxGraphicsPixmapItem item;
    const QString path = writeHalves(m_dir->filePath("photo.png"));
    item.setResourceFile(path);
    QFile::remove(path);
    QImage green(10, 10, QImage::Format_ARGB32);
    green.fill(Qt::green);
    green.save(path); // changed on disk after loading: the copy is not overwritten
    QDomDocument doc;
    // Saves into the folder the picture is already in. The item was not painted, so it holds no
    // decoded pixels, and the green file has to come through the save untouched.
    writtenElement(item, doc, m_dir->path());
    QCOMPARE(QImage(path).pixelColor(1, 1), QColor(Qt::green));
}

void tst_PxGraphicsPixmapItem::saveWritesShownPictureWhenFileIsGone()
{
    QVERIFY(QDir(m_dir->path()).mkpath("out"));
    PxGraphicsPixmapItem item;
    const QString path = writeHalves(m_dir->filePath("photo.png"));
    item.setResourceFile(path);
    // The size given here is that of the canvas; the item is still 200 x 200. As that is larger
    // than the picture, the picture is decoded whole, and so the written file has the full 40 x 20
    // pixels.
    painted(item, QSize(40, 20)); // drawing decodes the picture and keeps it
    QVERIFY(QFile::remove(path));
    QDomDocument doc;
    const QDomElement element = writtenElement(item, doc, m_dir->filePath("out"));
    QCOMPARE(element.attribute("file_name"), QString("photo.png"));
    const QImage written(m_dir->filePath("out/photo.png"));
    QCOMPARE(written.size(), QSize(40, 20));
    QCOMPARE(written.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(written.pixelColor(35, 5), QColor(Qt::blue));
}

// A picture is decoded when first drawn: one whose file went before that is not
// written, and saying so is all the item can do.
void tst_PxGraphicsPixmapItem::saveOfNeverShownPictureWhoseFileIsGone()
{
    QVERIFY(QDir(m_dir->path()).mkpath("out"));
    PxGraphicsPixmapItem item;
    const QString path = writeHalves(m_dir->filePath("photo.png"));
    item.setResourceFile(path);
    QVERIFY(QFile::remove(path));
    // Has to be set before the save that logs the warning. QtTest also fails the test if the
    // announced message does not come, so this line checks the warning as well as hiding it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is gone and could not be written"));
    QDomDocument doc;
    const QDomElement element = writtenElement(item, doc, m_dir->filePath("out"));
    // The element names the file even though nothing could be written, so the saved document still
    // says which picture belongs there.
    QCOMPARE(element.attribute("file_name"), QString("photo.png"));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("out/photo.png")));
}

// Only the header is read when a file is taken: its size and whether Qt can read it.
void tst_PxGraphicsPixmapItem::pictureFileSizeFromHeader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format"); // empty: bytes written as they stand
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::newRow("png") << "a.png" << QByteArray("PNG") << QByteArray() << QSize(40, 20);
    QTest::newRow("jpeg") << "b.jpg" << QByteArray("JPG") << QByteArray() << QSize(40, 20);
    // The bytes are BMP under a PNG name: the picture has to be recognised by its content, not by
    // its ending.
    QTest::newRow("bmp named png") << "c.png" << QByteArray("BMP") << QByteArray() << QSize(40, 20);
    QTest::newRow("text") << "d.png" << QByteArray() << QByteArray("no picture here") << QSize();
    QTest::newRow("empty") << "e.png" << QByteArray() << QByteArray() << QSize();
    // The empty name tells the test to write no file at all. The row above differs from it by
    // having a name and no bytes, which makes a file of length zero.
    QTest::newRow("missing") << "" << QByteArray() << QByteArray() << QSize();
}

void tst_PxGraphicsPixmapItem::pictureFileSizeFromHeader()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const QString path = m_dir->filePath(name.isEmpty() ? QString("missing.png") : name);
    if (!format.isEmpty()) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path, format.constData()));
    } else if (!name.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QCOMPARE(PxGraphicsPixmapItem::pictureFileSize(path), size);
    PxGraphicsPixmapItem item;
    item.setResourceFile(path);
    // A file without a readable header is not taken, so a new item keeps its empty file name.
    QCOMPARE(item.resFileName(), size.isValid() ? path : QString());
    if (size.isValid()) { // decoded when drawn, whatever its name says
        item.setSize(QSizeF(size), Qt::IgnoreAspectRatio);
        const QColor drawn = painted(item, size).pixelColor(20, 10); // JPEG is near red
        QVERIFY2(drawn.red() > 240 && drawn.green() < 16 && drawn.blue() < 16, qPrintable(drawn.name()));
    }
}

void tst_PxGraphicsPixmapItem::readDefaults()
{
    QDomDocument doc;
    doc.setContent(QString("<PixmapObject/>"));
    QDomElement element = doc.documentElement();
    PxGraphicsPixmapItem item;
    QVERIFY(item.reconstruct(m_dir->path(), element));
    // The size comes from the reading of an element without attributes and replaces the 200 x 200
    // the constructor set.
    QCOMPARE(item.size(), QSizeF(60, 80));
    QCOMPARE(item.pos(), QPointF(0, 0));
    QCOMPARE(item.opacity(), 1.0);
}

// A document names its pictures by base name; a name leading out of its folder is not followed.
void tst_PxGraphicsPixmapItem::fileNameStaysInFolder()
{
    QVERIFY(QDir(m_dir->path()).mkpath("doc"));
    writeHalves(m_dir->filePath("private.png"));
    QDomDocument doc;
    doc.setContent(QString("<PixmapObject file_name='../private.png'/>"));
    QDomElement element = doc.documentElement();
    PxGraphicsPixmapItem item;
    QVERIFY(item.reconstruct(m_dir->filePath("doc"), element));
    QCOMPARE(item.resFileName(), QString(""));
    // With no file taken there is neither a decoding to wait for nor a failed one, so paint()
    // draws no placeholder and the canvas stays empty.
    QCOMPARE(inkRect(painted(item, QSize(60, 80))), QRect());

    writeHalves(m_dir->filePath("doc/private.png"));
    // The same element is read again once a file of that base name is in the document's own
    // folder. Now it is found, which shows that the name is reduced to its last part rather than
    // the whole element being turned down.
    QVERIFY(item.reconstruct(m_dir->filePath("doc"), element));
    QCOMPARE(item.resFileName(), m_dir->filePath("doc") + "/private.png");
}

void tst_PxGraphicsPixmapItem::otherKindIsRefused()
{
    QDomDocument doc;
    doc.setContent(QString("<SvgObject x='5' width='300'/>"));
    QDomElement element = doc.documentElement();
    PxGraphicsPixmapItem item;
    // The tag is not PixmapObject, so the reading gives null. The checks below show that it does
    // so before the element's x and width are applied.
    QVERIFY(!item.reconstruct(m_dir->path(), element));
    QCOMPARE(item.size(), QSizeF(200, 200));
    QCOMPARE(item.pos(), QPointF(0, 0));
}

void tst_PxGraphicsPixmapItem::createTakesOnlyWholePictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("taken");
    QTest::newRow("whole") << blackPng(40, 20) << true;
    QTest::newRow("body broken") << brokenPng() << false;
    QByteArray cut = blackPng(300, 300);
    cut.chop(cut.size() / 2);
    QTest::newRow("cut short") << cut << false;
    // 8000 x 8000 is 64 million pixels, above the limit of 16,777,216, and is taken because it can
    // be decoded scaled down. The next row, 20000 x 20000 or 400 million, cannot be and is
    // refused, although both have readable headers.
    QTest::newRow("huge, decoded smaller") << blackPng(8000, 8000, true) << true;
    QTest::newRow("huge, decoded only whole") << blackPng(20000, 20000) << false;
    QTest::newRow("huge, no pixels") << emptyBmp(20000, 20000) << false;
}

// A picture a user inserts (or an importer or the document reader places) is decoded
// before it is taken: one that does not decode makes no item, no undo step and no copy.
void tst_PxGraphicsPixmapItem::createTakesOnlyWholePictures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, taken);
    QVERIFY(QDir(m_dir->path()).mkpath("work") && QDir(m_dir->path()).mkpath("in"));
    PxProjectsManager manager(m_dir->filePath("work"), true);
    PxDocument *doc = manager.createDocument("doc", false);
    PxGraphicsPageItem *page = manager.createPage(doc, "page", QSizeF(800, 600), QString(), true);
    page->setCurrent();
    // The count is taken after the page is made, so that steps it may already hold do not matter:
    // the insertion has to add one or none.
    const int steps = page->undoStack->count();
    const QString path = m_dir->filePath("in/picture.png");
    QVERIFY(writeBytes(path, bytes));
    PxGraphicsPixmapItem *item = manager.createPixmapItem(page, path, QPointF(10, 10), QSizeF(-1, -1));
    QCOMPARE(item != nullptr, taken);
    QCOMPARE(page->undoStack->count(), steps + (taken ? 1 : 0));
    QCOMPARE(QFileInfo::exists(doc->tmpPath() + "/picture.png"), taken);
    if (item)
        QVERIFY(!painted(*item, QSize(40, 20)).isNull());
}

// A picture of a loaded lesson whose file turns out broken when first drawn stays on its
// page as a visible note, warns once, and is saved with its bytes as they are.
void tst_PxGraphicsPixmapItem::brokenPictureShowsPlaceholder()
{
    QVERIFY(QDir(m_dir->path()).mkpath("doc") && QDir(m_dir->path()).mkpath("out"));
    const QByteArray bytes = brokenPng();
    QVERIFY(writeBytes(m_dir->filePath("doc/broken.png"), bytes));
    QDomDocument doc;
    doc.setContent(QString("<PixmapObject file_name='broken.png' width='120' height='60'/>"));
    QDomElement element = doc.documentElement();
    PxGraphicsPixmapItem item;
    QVERIFY(item.reconstruct(m_dir->filePath("doc"), element));
    QCOMPARE(item.resFileName(), m_dir->filePath("doc") + "/broken.png");
    // Reading the document looked at the header alone, which is intact here. The fault in the
    // picture's body can show no sooner than the first drawing.
    QVERIFY(!item.pictureFailed());

    PxPictureWarnings warnings;
    item.setEditableMode(false);
    const QImage first = painted(item, QSize(120, 60));
    QVERIFY(item.pictureFailed());
    QCOMPARE(warnings.count(), 1);
    const QRect ink = inkRect(first);
    QVERIFY2(ink.width() >= 110 && ink.height() >= 50, qPrintable(QString("%1x%2").arg(ink.width()).arg(ink.height())));
    // The note holds text: more than the frame's and the fill's two colours.
    QSet<QRgb> colours;
    // The samples stay 5 pixels inside the 120 x 60 item, away from the dashed frame, so the
    // further colours come from the text drawn over the fill.
    for (int y = 5; y < 55; ++y) {
        for (int x = 5; x < 115; ++x)
            colours.insert(first.pixel(x, y));
    }
    QVERIFY(colours.size() > 2);
    // The first attempt cleared the pending flag and set the failed one, so drawing again shows
    // the placeholder without reading the file or warning a second time.
    painted(item, QSize(120, 60));
    QCOMPARE(warnings.count(), 1);

    QDomDocument saved;
    const QDomElement written = writtenElement(item, saved, m_dir->filePath("out"));
    QCOMPARE(written.attribute("file_name"), QString("broken.png"));
    QFile copy(m_dir->filePath("out/broken.png"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);
}

// Drawn smaller than it is, a broken picture fails as it does drawn whole, and its bytes
// are saved as they are.
void tst_PxGraphicsPixmapItem::brokenPictureShownSmallerShowsPlaceholder()
{
    QVERIFY(QDir(m_dir->path()).mkpath("out"));
    // The header is well formed and says 200 x 100, so the file is taken, while the pixel data is
    // no compressed stream and cannot be decoded.
    const QByteArray bytes = pngHeader(200, 100, 8, 2) + pngChunk("IDAT", QByteArray("not deflated").repeated(8))
                             + pngChunk("IEND", QByteArray());
    QVERIFY(writeBytes(m_dir->filePath("broken.png"), bytes));
    PxGraphicsPixmapItem item;
    item.setResourceFile(m_dir->filePath("broken.png"));
    item.setEditableMode(false);
    // Both sides are smaller than the picture's, which sends the first drawing through the scaled
    // decoding instead of the whole one.
    item.setSize(QSizeF(100, 50), Qt::IgnoreAspectRatio);
    PxPictureWarnings warnings;
    QVERIFY(inkRect(painted(item, QSize(100, 50))).width() >= 95);
    QVERIFY(item.pictureFailed());
    // A failure holds for later sizes too: the item does not try the file again at 200 x 100, and
    // the warning count stays at 1.
    item.setSize(QSizeF(200, 100), Qt::IgnoreAspectRatio);
    painted(item, QSize(200, 100));
    QCOMPARE(warnings.count(), 1);
    QDomDocument saved;
    writtenElement(item, saved, m_dir->filePath("out"));
    QFile copy(m_dir->filePath("out/broken.png"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);
}

void tst_PxGraphicsPixmapItem::drawnSmallerLooksAsWholeScaled_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("half") << QSize(160, 120) << QSize(80, 60);
    // 159 x 119 is the nearest size below the picture that still counts as smaller, where a
    // rounding slip in the scaled decoding would show most readily.
    QTest::newRow("one pixel less") << QSize(160, 120) << QSize(159, 119);
    QTest::newRow("squeezed one way") << QSize(160, 120) << QSize(40, 110);
    // Decoding at the shown size needs both sides to be smaller. 80 is less than 160 but 150 is
    // more than 120, so this row is decoded whole and then stretched, like the last one.
    QTest::newRow("narrower but taller") << QSize(160, 120) << QSize(80, 150);
    QTest::newRow("larger") << QSize(60, 50) << QSize(90, 70);
}

// However the picture is decoded for its first drawing, it looks exactly as the whole
// picture scaled smooth to the item's size.
void tst_PxGraphicsPixmapItem::drawnSmallerLooksAsWholeScaled()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    const QString path = writeNoise(m_dir->filePath("noise.png"), picture);
    PxGraphicsPixmapItem item;
    item.setResourceFile(path);
    item.setEditableMode(false);
    item.setSize(QSizeF(shown), Qt::IgnoreAspectRatio);
    // Both sides are brought to one pixel format, so the comparison is about colours and not about
    // how they are stored.
    const QImage drawn = painted(item, shown).convertToFormat(QImage::Format_RGB32);
    const QImage expected =
        QImage(path).scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(largestDifference(drawn, expected) == 0, qPrintable(QString::number(largestDifference(drawn, expected))));
    QVERIFY(!item.pictureFailed());
}

void tst_PxGraphicsPixmapItem::resizedAfterSmallDrawingShowsWholePicture_data()
{
    QTest::addColumn<QSizeF>("resized");
    QTest::newRow("to the picture's size") << QSizeF(160, 80);
    QTest::newRow("larger") << QSizeF(320, 160);
    // 160.4 x 80.4 rounds to 160 x 80, the picture's own size. The copy is made and compared at
    // rounded sizes, so the columns must come out unscaled here too.
    QTest::newRow("fractional") << QSizeF(160.4, 80.4);
}

// A picture first drawn small is drawn from the whole picture once the item is resized:
// fine columns come back, which a copy of the small drawing would have lost.
void tst_PxGraphicsPixmapItem::resizedAfterSmallDrawingShowsWholePicture()
{
    QFETCH(QSizeF, resized);
    const QString path = writeStripes(m_dir->filePath("stripes.png"), QSize(160, 80));
    PxGraphicsPixmapItem item;
    item.setResourceFile(path);
    item.setEditableMode(false);
    item.setSize(QSizeF(80, 40), Qt::IgnoreAspectRatio);
    // After this drawing the item keeps just the 80 x 40 copy and marks the whole picture as still
    // to be read.
    const QImage small = painted(item, QSize(80, 40));
    QVERIFY(qAbs(qRed(small.pixel(10, 10)) - 128) < 20); // the columns average out
    item.setSize(resized, Qt::IgnoreAspectRatio);
    const QSize shown(qRound(resized.width()), qRound(resized.height()));
    // The copy no longer fits the size, so paint() reads the whole file and drops the copy, and
    // draw() makes a new one from the whole picture. Scaling the old copy up would give grey in
    // place of the stripes.
    const QImage drawn = painted(item, shown).convertToFormat(QImage::Format_RGB32);
    const QImage expected =
        QImage(path).scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(largestDifference(drawn, expected) == 0, qPrintable(QString::number(largestDifference(drawn, expected))));
}

// A picture drawn smaller than it is and whose file then went is written as it was shown.
void tst_PxGraphicsPixmapItem::saveWritesShownCopyWhenFileIsGone()
{
    QVERIFY(QDir(m_dir->path()).mkpath("out"));
    PxGraphicsPixmapItem item;
    const QString path = writeHalves(m_dir->filePath("photo.png"), QSize(160, 80));
    item.setResourceFile(path);
    item.setEditableMode(false);
    item.setSize(QSizeF(80, 40), Qt::IgnoreAspectRatio);
    painted(item, QSize(80, 40));
    QVERIFY(QFile::remove(path));
    QDomDocument doc;
    writtenElement(item, doc, m_dir->filePath("out"));
    const QImage written(m_dir->filePath("out/photo.png"));
    // The whole 160 x 80 picture was never kept, so writeShownPicture() falls back to the copy at
    // the drawn size. Half the pixels each way is all that can be saved once the file is gone.
    QCOMPARE(written.size(), QSize(80, 40));
    QCOMPARE(written.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(written.pixelColor(75, 5), QColor(Qt::blue));
}

void tst_PxGraphicsPixmapItem::stretchedCopyIsKept_data()
{
    QTest::addColumn<QRectF>("target");
    QTest::newRow("whole pixels") << QRectF(0, 0, 30, 20);
    // 30.4 x 19.6 rounds to 30 x 20. The offset of the target plays no part in whether a copy
    // fits, since just width and height are compared.
    QTest::newRow("fractional") << QRectF(0.5, 0.25, 30.4, 19.6);
}

// The stretched copy is made once for a size and drawn again as it is.
void tst_PxGraphicsPixmapItem::stretchedCopyIsKept()
{
    QFETCH(QRectF, target);
    QPixmap source(60, 40);
    source.fill(Qt::red);
    QPixmap cache;
    QImage canvas(40, 30, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    PxStretchedPixmap::draw(&painter, cache, source, target);
    // A pixmap's cache key changes when it is replaced by a newly made one. The same key after the
    // second draw() means the picture was not scaled again.
    const qint64 first = cache.cacheKey();
    QCOMPARE(cache.size(), target.size().toSize());
    QVERIFY(PxStretchedPixmap::fits(cache, target));
    PxStretchedPixmap::draw(&painter, cache, source, target);
    QCOMPARE(cache.cacheKey(), first);
}

// Far more pixels than the limit: drawn from a copy decoded at most at the limit, or,
// where that copy cannot be decoded row by row, shown as a placeholder.
void tst_PxGraphicsPixmapItem::hugePictureIsDrawnScaledDown()
{
    const QString mono = m_dir->filePath("mono.png");
    QVERIFY(writeBytes(mono, blackPng(20000, 20000)));
    PxGraphicsPixmapItem refused;
    refused.setResourceFile(mono);
    // The header gives a size, so the file is taken and named although its pixels will be refused.
    // This is how a loaded document keeps a picture that it cannot show.
    QCOMPARE(refused.resFileName(), mono);
    QCOMPARE(refused.pictureSize(), QSize(20000, 20000));
    refused.setSize(QSizeF(200, 200), Qt::IgnoreAspectRatio);
    {
        // The inner braces end the counting here, so messages from the second picture reach the
        // normal handler again.
        PxPictureWarnings warnings;
        QVERIFY(inkRect(painted(refused, QSize(200, 200))).width() > 190);
        QVERIFY(refused.pictureFailed());
        QCOMPARE(warnings.count(), 1);
    }

    const QString path = m_dir->filePath("huge.png");
    QVERIFY(writeBytes(path, blackPng(8000, 8000, true)));
    PxGraphicsPixmapItem item;
    item.setResourceFile(path);
    QCOMPARE(item.resFileName(), path);
    QCOMPARE(item.pictureSize(), QSize(8000, 8000));
    item.setSize(QSizeF(200, 200), Qt::IgnoreAspectRatio);
    // At 200 x 200 the item keeps a copy of that size and no more; the larger size below makes it
    // read the file again.
    const QImage image = painted(item, QSize(200, 200));
    QVERIFY(!item.pictureFailed());
    QCOMPARE(QColor(image.pixel(100, 100)), QColor(Qt::black));
    // A stretched copy larger than the limit is not kept either.
    item.setSize(QSizeF(6000, 6000), Qt::IgnoreAspectRatio);
    // 6000 x 6000 is 36 million pixels, above the limit, so draw() keeps no copy and lets the
    // painter stretch the source directly. The canvas shows the top-left 200 x 200 of it.
    QCOMPARE(QColor(painted(item, QSize(200, 200)).pixel(100, 100)), QColor(Qt::black));
}

// Waits for the picture the item decodes apart.
bool decodedApart(PxGraphicsPixmapItem &item)
{
    // The job is a child of the item while it runs. The item detaches it once it has finished,
    // before its delayed deletion, so a later call finds the next job and not the old one.
    auto *job = item.findChild<PxPictureJob *>();
    // With no decoding under way there is no signal to come, so this fails at once rather than
    // after the full minute's wait.
    if (!job || !item.pictureDecoding())
        return false;
    QSignalSpy finished(job, &PxPictureJob::finished);
    return finished.wait(60000) && !item.pictureDecoding();
}

// A scan of 35 million pixels drawn for a view: the view shows a note while the picture is
// decoded apart, then the picture; drawn larger, the copy it has stands in while the whole
// picture is decoded apart in turn.
void tst_PxGraphicsPixmapItem::largePictureIsDecodedApartForAView()
{
    const QString path = m_dir->filePath("scan.png");
    QVERIFY(writeBytes(path, PxPictureFixtures::png(4960, 7016, 8, 0)));
    PxGraphicsPixmapItem item;
    item.setResourceFile(path);
    item.setEditableMode(false);
    item.setSize(QSizeF(200, 280), Qt::IgnoreAspectRatio);
    const QImage waiting = paintedForView(item, QSize(200, 280));
    // The job reports back through the event loop, which has not run since the drawing, so the
    // decoding still counts as under way here.
    QVERIFY(item.pictureDecoding());
    QVERIFY(!PxPictureFixtures::darkThenLight(waiting));
    QVERIFY(inkRect(waiting).isValid());
    QVERIFY(decodedApart(item));
    QVERIFY(!item.pictureFailed());
    QVERIFY(PxPictureFixtures::darkThenLight(paintedForView(item, QSize(200, 280))));

    item.setSize(QSizeF(600, 840), Qt::IgnoreAspectRatio);
    // The 200 x 280 copy becomes the source for the time being and is stretched to 600 x 840, so
    // the view goes on showing the picture and not a note.
    QVERIFY(PxPictureFixtures::darkThenLight(paintedForView(item, QSize(600, 840))));
    QVERIFY(item.pictureDecoding()); // the whole picture, for sizes to come
    QVERIFY(decodedApart(item));
    const QImage whole = paintedForView(item, QSize(600, 840));
    QVERIFY(PxPictureFixtures::darkThenLight(whole));
    QVERIFY(!item.pictureDecoding());
}

// Drawn into an image, or a small picture drawn for a view, the picture is decoded at once.
void tst_PxGraphicsPixmapItem::largePictureIsDecodedAtOnceElsewhere()
{
    const QString large = m_dir->filePath("scan.png");
    QVERIFY(writeBytes(large, PxPictureFixtures::png(4960, 7016, 4, 3)));
    PxGraphicsPixmapItem scan;
    scan.setResourceFile(large);
    scan.setSize(QSizeF(200, 280), Qt::IgnoreAspectRatio);
    // Without a widget paint() does not decode apart, however slow the picture, so the very first
    // drawing already has to show it.
    QVERIFY(PxPictureFixtures::darkThenLight(painted(scan, QSize(200, 280))));
    QVERIFY(!scan.pictureDecoding());

    const QString small = m_dir->filePath("small.png");
    QVERIFY(writeBytes(small, PxPictureFixtures::png(2000, 2000, 8, 0)));
    PxGraphicsPixmapItem picture;
    picture.setResourceFile(small);
    picture.setEditableMode(false);
    picture.setSize(QSizeF(200, 200), Qt::IgnoreAspectRatio);
    // This one is drawn for a view, but its 4 million pixels are not marked as slow to decode, so
    // no job is started and no note appears.
    QVERIFY(PxPictureFixtures::darkThenLight(paintedForView(picture, QSize(200, 200))));
    QVERIFY(!picture.pictureDecoding());
}

void tst_PxGraphicsPixmapItem::imageDrawnWhileAViewDecodes_data()
{
    QTest::addColumn<QSizeF>("resized");
    // A default QSizeF is not valid, and the test takes that as "do not resize": the image is then
    // drawn while the first decoding is under way.
    QTest::newRow("first drawing") << QSizeF();
    QTest::newRow("drawn larger, the whole picture decoding") << QSizeF(600, 840);
}

// A preview or printout drawn while the view's decoding is under way shows the picture,
// exactly as an item drawn only into images does, not the view's placeholder or its
// stand-in copy.
void tst_PxGraphicsPixmapItem::imageDrawnWhileAViewDecodes()
{
    QFETCH(QSizeF, resized);
    const QString path = m_dir->filePath("scan.png");
    QVERIFY(writeBytes(path, PxPictureFixtures::png(4960, 7016, 8, 0)));
    PxGraphicsPixmapItem item;
    item.setResourceFile(path);
    item.setEditableMode(false);
    item.setSize(QSizeF(200, 280), Qt::IgnoreAspectRatio);
    paintedForView(item, QSize(200, 280));
    if (resized.isValid()) {
        // The first decoding must be finished before the item is enlarged. Otherwise the drawing
        // below would just wait for that one, and the decoding of the whole picture would never
        // start.
        QVERIFY(decodedApart(item));
        item.setSize(resized, Qt::IgnoreAspectRatio);
        paintedForView(item, resized.toSize());
    }
    QVERIFY(item.pictureDecoding());
    const QSize size = item.size().toSize();

    const QImage image = painted(item, size);
    QVERIFY(!item.pictureDecoding());
    QVERIFY(PxPictureFixtures::darkThenLight(image));
    // The same drawings, all into images.
    PxGraphicsPixmapItem eager;
    eager.setResourceFile(path);
    eager.setEditableMode(false);
    // The second item goes through the same sizes in the same order, because what is kept after
    // the first drawing decides how the next one is made.
    eager.setSize(QSizeF(200, 280), Qt::IgnoreAspectRatio);
    painted(eager, QSize(200, 280));
    eager.setSize(QSizeF(size), Qt::IgnoreAspectRatio);
    QCOMPARE(image, painted(eager, size));
}

// An item deleted, or given another picture, while its picture is decoded apart takes
// nothing of it.
void tst_PxGraphicsPixmapItem::itemGoneWhileDecodingApart()
{
    const QString path = m_dir->filePath("scan.png");
    QVERIFY(writeBytes(path, PxPictureFixtures::png(4960, 7016, 8, 0)));
    auto *gone = new PxGraphicsPixmapItem;
    gone->setResourceFile(path);
    gone->setSize(QSizeF(200, 280), Qt::IgnoreAspectRatio);
    paintedForView(*gone, QSize(200, 280));
    QVERIFY(gone->pictureDecoding());
    // The job is the item's child and goes with it, so its result has no deleted item to come back
    // to.
    delete gone;

    PxGraphicsPixmapItem item;
    item.setResourceFile(path);
    item.setEditableMode(false);
    item.setSize(QSizeF(40, 20), Qt::IgnoreAspectRatio);
    paintedForView(item, QSize(40, 20));
    QPointer<PxPictureJob> abandoned = item.findChild<PxPictureJob *>();
    QVERIFY(abandoned);
    item.setResourceFile(writeHalves(m_dir->filePath("halves.png")));
    // loadPicture() deletes the running job directly and not later, so the guarded pointer is null
    // as soon as the call returns. A job left running could put the old picture over the new one.
    QVERIFY(!abandoned);
    QVERIFY(!item.pictureDecoding());
    // The new picture is small and decoded within this drawing. Its colours show that the flags
    // left by the abandoned decoding were reset with the file.
    const QImage image = paintedForView(item, QSize(40, 20));
    QCOMPARE(QColor(image.pixel(5, 10)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(35, 10)), QColor(Qt::blue));
}

void tst_PxGraphicsPixmapItem::drawingIsReadApartForAView_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("drawn");
    // About 5 MB: the renderer takes a good part of a second of CPU for it.
    QTest::newRow("a drawing of 60,000 elements") << PxHostileDrawings::honest(60000) << true;
    QTest::newRow("3,000 elements of 999 attributes") << PxHostileDrawings::spreadAttributes() << false;
}

// A drawing of much text as an item's picture: the lesson's loading reads the size its
// outermost element gives, and a view's drawing its note while the drawing is read apart
// through the XML rules; none of the drawing is read on the window's thread. It is then
// drawn, or refused and shown as a picture that can't be shown.
void tst_PxGraphicsPixmapItem::drawingIsReadApartForAView()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, drawn);
    const QString path = m_dir->filePath("drawing.svg");
    QVERIFY(writeBytes(path, bytes));
    // The count runs on from one row to the next, so the checks compare with its value at the
    // start and not with 0.
    const int before = PxDrawing::textsReadHere();
    PxGraphicsPixmapItem item;
    item.setResourceFile(path);
    item.setEditableMode(false);
    item.setSize(QSizeF(40, 20), Qt::IgnoreAspectRatio);
    const QImage waiting = paintedForView(item, QSize(40, 20));
    QCOMPARE(PxDrawing::textsReadHere() - before, 0);
    QCOMPARE(item.resFileName(), path);
    QCOMPARE(item.pictureSize(), QSize(40, 20));
    QVERIFY(item.pictureDecoding());
    // A drawing that is shown is red at this point, so any other colour means that the note is
    // still in its place.
    QVERIFY(waiting.pixelColor(20, 10) != QColor(Qt::red));
    QVERIFY(decodedApart(item));
    QCOMPARE(item.pictureFailed(), !drawn);
    const QImage shown = paintedForView(item, QSize(40, 20));
    if (drawn)
        QCOMPARE(shown.pixelColor(20, 10), QColor(Qt::red));
    else
        QVERIFY(shown.pixelColor(20, 10) != QColor(Qt::red));
    // Checked again after the result was taken and drawn, since those steps run on this thread and
    // must not read the text either.
    QCOMPARE(PxDrawing::textsReadHere() - before, 0);
}

// Supplies main() with the application object that pixmaps need before they can be made. The
// include below it is needed because a class with Q_OBJECT is declared in a .cpp file: its
// generated code has to be compiled together with it.
QTEST_MAIN(tst_PxGraphicsPixmapItem)
#include "tst_pxgraphicspixmapitem.moc"
