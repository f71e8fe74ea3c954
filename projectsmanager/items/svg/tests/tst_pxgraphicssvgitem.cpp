#include <QDomDocument>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QtTest>

#include "items/svg/pxgraphicssvgitem.h"
#include "items/svg/pxkeptdrawings.h"
#include "pxdrawing.h"
#include "pxhostiledrawings.h"
#include "pxpicturejob.h"
#include "pxpicturetestkit.h"

namespace {

// Left half red, right half blue, drawn in a 40 x 20 view box.
const QByteArray Halves =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' viewBox='0 0 40 20'>"
    "<rect x='0' y='0' width='20' height='20' fill='#ff0000'/>"
    "<rect x='20' y='0' width='20' height='20' fill='#0000ff'/></svg>\n";

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class tst_PxGraphicsSvgItem : public PxPictureTestBase
{
    Q_OBJECT
private slots:
    void newItem();
    void emptyPathChangesNothing();
    void rendersStretchedAndClipped();
    void replacementPathIsTaken();
    void roundTrip();
    void saveRewritesOwnFileWithSameBytes();
    void keptBytesSurviveDeletedFile();
    void unparsableBytesAreStillWritten();
    void unreadablePictureIsNotWrittenEmpty();
    void unwritableFolderKeepsElement();
    void missingFileNameWritesElementNamingNone();
    void readDefaults();
    void otherKindIsRefused();
    void pictureOfHostileShapeIsNotDrawn_data();
    void pictureOfHostileShapeIsNotDrawn();
    void drawingOfMuchTextIsReadApart_data();
    void drawingOfMuchTextIsReadApart();
    void drawingsNoLongerShownAreLetGo();
    void viewReadsDrawingOfMuchTextApart();
};

void tst_PxGraphicsSvgItem::newItem()
{
    PxGraphicsSvgItem item;
    QCOMPARE(item.type(), QGraphicsItem::UserType + 54);
    QCOMPARE(item.size(), QSizeF(50, 50));
    QCOMPARE(item.boundingRect(), QRectF(-20, -20, 90, 90));
    QCOMPARE(item.cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    verifyEditableFlags(item);
}

void tst_PxGraphicsSvgItem::emptyPathChangesNothing()
{
    PxGraphicsSvgItem item;
    const QString path = writeFile(m_dir->filePath("a.svg"), Halves);
    item.setResourceFile(path);
    int emitted = 0;
    connect(&item, &PxPageElement::resourceChanged, this, [&](PxPageElement *, QString, QString, QString &) {
        ++emitted;
    });
    item.setResourceFile(QString());
    QCOMPARE(emitted, 0);
    QCOMPARE(item.resFileName(), path);
}

void tst_PxGraphicsSvgItem::rendersStretchedAndClipped()
{
    PxGraphicsSvgItem item;
    item.setResourceFile(writeFile(m_dir->filePath("a.svg"), Halves));
    item.setSize(QSizeF(100, 40), Qt::IgnoreAspectRatio);
    const QImage image = painted(item, QSize(130, 60));
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(image.pixelColor(45, 35), QColor(Qt::red));
    QCOMPARE(image.pixelColor(55, 5), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(95, 35), QColor(Qt::blue));
    QCOMPARE(qAlpha(image.pixel(110, 20)), 0);
    QCOMPARE(qAlpha(image.pixel(50, 50)), 0);
}

void tst_PxGraphicsSvgItem::replacementPathIsTaken()
{
    PxGraphicsSvgItem item;
    const QString first = writeFile(m_dir->filePath("first.svg"), Halves);
    QByteArray green = Halves;
    green.replace("#ff0000", "#00ff00");
    const QString copy = writeFile(m_dir->filePath("copy.svg"), green);
    QString seenNew;
    connect(&item, &PxPageElement::resourceChanged, this,
            [&](PxPageElement *, QString, QString newName, QString &replacement) {
                seenNew = newName;
                replacement = copy;
            });
    item.setResourceFile(first);
    QCOMPARE(seenNew, first);
    QCOMPARE(item.resFileName(), copy);
    item.setSize(QSizeF(40, 40), Qt::IgnoreAspectRatio);
    QCOMPARE(painted(item, QSize(40, 40)).pixelColor(5, 5), QColor(Qt::green));
}

void tst_PxGraphicsSvgItem::roundTrip()
{
    QVERIFY(QDir(m_dir->path()).mkpath("in") && QDir(m_dir->path()).mkpath("out"));
    PxGraphicsSvgItem item;
    item.setResourceFile(writeFile(m_dir->filePath("in/drawing.svg"), Halves));
    item.setPos(-7, 40.25);
    item.setSize(QSizeF(120, 60), Qt::IgnoreAspectRatio);
    item.setRotation(90);
    item.setOpacity(0.25);
    item.setZValue(2);
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setColor(QColor("#336699"));
    shadow->setOffset(3, 4);
    item.setGraphicsEffect(shadow);

    QDomDocument doc;
    QDomElement element = writtenElement(item, doc, m_dir->filePath("out"));
    QCOMPARE(element.tagName(), QString("SvgObject"));
    QCOMPARE(element.attribute("file_name"), QString("drawing.svg"));
    QCOMPARE(readFile(m_dir->filePath("out/drawing.svg")), Halves);

    PxGraphicsSvgItem back;
    QCOMPARE(back.reconstruct(m_dir->filePath("out"), element), &back);
    QCOMPARE(back.pos(), QPointF(-7, 40.25));
    QCOMPARE(back.size(), QSizeF(120, 60));
    QCOMPARE(back.rotation(), 90.0);
    QCOMPARE(back.opacity(), 0.25);
    QCOMPARE(back.zValue(), 2.0);
    auto *readShadow = qobject_cast<QGraphicsDropShadowEffect *>(back.graphicsEffect());
    QVERIFY(readShadow);
    QCOMPARE(readShadow->color(), QColor("#336699"));
    QCOMPARE(readShadow->offset(), QPointF(3, 4));
    QCOMPARE(back.resFileName(), m_dir->filePath("out") + "/drawing.svg");
    QCOMPARE(painted(back, QSize(130, 70)).pixelColor(100, 30), QColor(Qt::blue));
}

void tst_PxGraphicsSvgItem::saveRewritesOwnFileWithSameBytes()
{
    PxGraphicsSvgItem item;
    const QString path = writeFile(m_dir->filePath("a.svg"), Halves);
    item.setResourceFile(path);
    QDomDocument doc;
    QVERIFY(!writtenElement(item, doc, m_dir->path()).isNull());
    QCOMPARE(readFile(path), Halves);
}

void tst_PxGraphicsSvgItem::keptBytesSurviveDeletedFile()
{
    QVERIFY(QDir(m_dir->path()).mkpath("out"));
    PxGraphicsSvgItem item;
    const QString path = writeFile(m_dir->filePath("a.svg"), Halves);
    item.setResourceFile(path);
    QVERIFY(QFile::remove(path));
    QDomDocument doc;
    QCOMPARE(writtenElement(item, doc, m_dir->filePath("out")).attribute("file_name"), QString("a.svg"));
    QCOMPARE(readFile(m_dir->filePath("out/a.svg")), Halves);
}

void tst_PxGraphicsSvgItem::unparsableBytesAreStillWritten()
{
    QVERIFY(QDir(m_dir->path()).mkpath("out"));
    PxGraphicsSvgItem item;
    const QByteArray broken("<svg xmlns='http://www.w3.org/2000/svg'><rect");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
    item.setResourceFile(writeFile(m_dir->filePath("broken.svg"), broken));
    painted(item, QSize(50, 50)); // read, and not drawable
    QDomDocument doc;
    QVERIFY(!writtenElement(item, doc, m_dir->filePath("out")).isNull());
    QCOMPARE(readFile(m_dir->filePath("out/broken.svg")), broken);
}

// A picture file that could not be read must not be replaced by an empty file, and the
// item keeps its place in the page's element. A folder stands in for the unreadable file
// (permissions do not stop root).
void tst_PxGraphicsSvgItem::unreadablePictureIsNotWrittenEmpty()
{
    QVERIFY(QDir(m_dir->path()).mkpath("in/drawing.svg") && QDir(m_dir->path()).mkpath("out"));
    const QString kept = writeFile(m_dir->filePath("out/drawing.svg"), Halves);
    PxGraphicsSvgItem item;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SVG picture cannot be read"));
    item.setResourceFile(m_dir->filePath("in/drawing.svg"));
    QCOMPARE(item.resFileName(), m_dir->filePath("in/drawing.svg"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SVG picture was not read"));
    QDomDocument doc;
    const QDomElement element = writtenElement(item, doc, m_dir->filePath("out"));
    QCOMPARE(element.tagName(), QString("SvgObject"));
    QCOMPARE(element.attribute("file_name"), QString("drawing.svg"));
    QCOMPARE(readFile(kept), Halves);
}

void tst_PxGraphicsSvgItem::unwritableFolderKeepsElement()
{
    PxGraphicsSvgItem item;
    item.setResourceFile(writeFile(m_dir->filePath("a.svg"), Halves));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SVG picture cannot be written"));
    QDomDocument doc;
    const QDomElement element = writtenElement(item, doc, m_dir->filePath("no/such/folder"));
    QCOMPARE(element.attribute("file_name"), QString("a.svg"));
}

// Read back from what it wrote, it is the same item: a lesson holding it that opened saves.
void tst_PxGraphicsSvgItem::missingFileNameWritesElementNamingNone()
{
    QDomDocument in;
    in.setContent(QString("<SvgObject width='100' height='100'/>"));
    QDomElement element = in.documentElement();
    PxGraphicsSvgItem item;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SVG picture cannot be read"));
    QVERIFY(item.reconstruct(m_dir->path(), element));
    QCOMPARE(item.resFileName(), m_dir->path() + "/");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("without a picture file"));
    QDomDocument doc;
    QDomElement written = writtenElement(item, doc, m_dir->path());
    QCOMPARE(written.tagName(), QString("SvgObject"));
    QVERIFY(!written.hasAttribute("file_name"));
    QCOMPARE(written.attribute("width"), QString("100"));
    PxGraphicsSvgItem back;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SVG picture cannot be read"));
    QCOMPARE(back.reconstruct(m_dir->path(), written), &back);
    QCOMPARE(back.resFileName(), item.resFileName());
    QCOMPARE(back.size(), item.size());
}

void tst_PxGraphicsSvgItem::readDefaults()
{
    writeFile(m_dir->filePath("a.svg"), Halves);
    QDomDocument doc;
    doc.setContent(QString("<SvgObject file_name='a.svg'/>"));
    QDomElement element = doc.documentElement();
    PxGraphicsSvgItem item;
    QVERIFY(item.reconstruct(m_dir->path(), element));
    QCOMPARE(item.size(), QSizeF(60, 80));
    QCOMPARE(item.opacity(), 1.0);
    QVERIFY(!item.graphicsEffect());
}

void tst_PxGraphicsSvgItem::otherKindIsRefused()
{
    QDomDocument doc;
    doc.setContent(QString("<PixmapObject width='300'/>"));
    QDomElement element = doc.documentElement();
    PxGraphicsSvgItem item;
    QVERIFY(!item.reconstruct(m_dir->path(), element));
    QCOMPARE(item.size(), QSizeF(50, 50));
}

void tst_PxGraphicsSvgItem::pictureOfHostileShapeIsNotDrawn_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<int>("attributes");
    QTest::newRow("50000 attributes") << false << 50000;
    QTest::newRow("50000 attributes, compressed") << true << 50000;
    QTest::newRow("a few attributes, compressed") << true << 10;
}

// A picture from elsewhere whose element has more attributes than any drawing program
// writes is not given to the renderer, whose parser would compare each with every
// other for a minute; its bytes are kept and saved. A compressed picture is measured
// as its text; within the bounds it is drawn.
void tst_PxGraphicsSvgItem::pictureOfHostileShapeIsNotDrawn()
{
    QFETCH(bool, compressed);
    QFETCH(int, attributes);
    QByteArray rect = "<rect x='0' y='0' width='40' height='20' fill='#ff0000'";
    for (int i = 0; i < attributes; ++i)
        rect += " data-" + QByteArray::number(i) + "='1'";
    const QByteArray text = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' viewBox='0 0 40 20'>"
                            + rect + "/></svg>";
    const QByteArray bytes = compressed ? PxHostileDrawings::gzipped(text) : text;
    const bool drawn = attributes < 1000;
    if (!drawn)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SVG picture not drawn: .*more than 1000 attributes"));
    QVERIFY(QDir(m_dir->path()).mkpath("out"));
    PxGraphicsSvgItem item;
    const int read = PxDrawing::textsRead();
    const int passed = PxDrawing::textsPassed();
    item.setResourceFile(writeFile(m_dir->filePath("drawing.svg"), bytes));
    QCOMPARE(PxDrawing::textsRead(), read); // read when first drawn
    QVERIFY(item.drawingPending());
    item.setSize(QSizeF(40, 20), Qt::IgnoreAspectRatio);
    const QImage image = painted(item, QSize(40, 20));
    // Read once, and given to the renderer, whose parser would compare each attribute with
    // every other, only within the bounds.
    QCOMPARE(PxDrawing::textsRead() - read, 1);
    QCOMPARE(PxDrawing::textsPassed() - passed, drawn ? 1 : 0);
    QVERIFY(!item.drawingPending());
    QCOMPARE(item.drawingFailed(), !drawn);
    if (drawn)
        QCOMPARE(image.pixelColor(20, 10), QColor(Qt::red));
    else // a note in its place
        QCOMPARE(image.pixelColor(2, 2), QColor(0xf2, 0xf1, 0xf6));
    QDomDocument doc;
    QVERIFY(!writtenElement(item, doc, m_dir->filePath("out")).isNull());
    QCOMPARE(readFile(m_dir->filePath("out/drawing.svg")), bytes);
}

void tst_PxGraphicsSvgItem::drawingOfMuchTextIsReadApart_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("drawn");
    // About 5 MB: the renderer takes a good part of a second of CPU for it.
    QTest::newRow("a drawing of 60,000 elements") << PxHostileDrawings::honest(60000) << true;
    QTest::newRow("3,000 elements of 999 attributes") << PxHostileDrawings::spreadAttributes() << false;
}

// A drawing of much text is read apart, through the XML rules: the window's thread only
// keeps its bytes, and a view shows a note in its place meanwhile. It is then drawn, or
// refused and shown as a note; either way its bytes are saved as they were.
void tst_PxGraphicsSvgItem::drawingOfMuchTextIsReadApart()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, drawn);
    QVERIFY(QDir(m_dir->path()).mkpath("out"));
    const QString path = writeFile(m_dir->filePath("drawing.svg"), bytes);
    const int before = PxDrawing::textsReadHere();
    PxGraphicsSvgItem item;
    item.setResourceFile(path);
    item.setEditableMode(false);
    item.setSize(QSizeF(40, 20), Qt::IgnoreAspectRatio);
    const QImage waiting = paintedForView(item, QSize(40, 20));
    // Taking the file's bytes is the window thread's share; reading the drawing is not.
    QCOMPARE(PxDrawing::textsReadHere() - before, 0);
    QVERIFY(item.drawingLoading());
    QCOMPARE(waiting.pixelColor(2, 2), QColor(0xf2, 0xf1, 0xf6));
    auto *job = item.findChild<PxPictureJob *>();
    QVERIFY(job);
    QSignalSpy finished(job, &PxPictureJob::finished);
    QVERIFY(finished.wait(120000));
    QVERIFY(!item.drawingLoading());
    QCOMPARE(item.drawingFailed(), !drawn);
    const QImage shown = paintedForView(item, QSize(40, 20));
    if (drawn)
        QCOMPARE(shown.pixelColor(20, 10), QColor(Qt::red));
    else
        QCOMPARE(shown.pixelColor(2, 2), QColor(0xf2, 0xf1, 0xf6));
    QDomDocument doc;
    QVERIFY(!writtenElement(item, doc, m_dir->filePath("out")).isNull());
    QVERIFY(readFile(m_dir->filePath("out/drawing.svg")) == bytes);
    // Nor once it is drawn, refused or saved.
    QCOMPARE(PxDrawing::textsReadHere() - before, 0);
}

// Drawings read for items no longer shown are let go of beyond the budget, least recently
// read first, and read again, to the same picture, when next drawn; a shown item keeps its
// drawing whatever the others cost.
void tst_PxGraphicsSvgItem::drawingsNoLongerShownAreLetGo()
{
    // A third of the budget each: four go beyond it.
    const QByteArray bytes = PxHostileDrawings::honest(int(PxKeptDrawings::Budget / 3 / 80));
    QVERIFY(bytes.size() > PxKeptDrawings::Budget / 4 && bytes.size() < PxKeptDrawings::Budget / 2);
    const QString path = writeFile(m_dir->filePath("drawing.svg"), bytes);
    QGraphicsScene scene;
    PxGraphicsSvgItem items[4];
    scene.addItem(&items[0]);
    for (PxGraphicsSvgItem &item : items) {
        item.setResourceFile(path);
        item.setSize(QSizeF(40, 20), Qt::IgnoreAspectRatio);
        painted(item, QSize(40, 20));
    }
    QVERIFY(!items[0].drawingPending()); // shown
    QVERIFY(items[1].drawingPending());  // the oldest of those not shown
    QVERIFY(!items[2].drawingPending() && !items[3].drawingPending());
    QVERIFY(PxKeptDrawings::keptBytes() <= PxKeptDrawings::Budget);
    const int read = PxDrawing::textsRead();
    QCOMPARE(painted(items[1], QSize(40, 20)).pixelColor(20, 10), QColor(Qt::red));
    QCOMPARE(PxDrawing::textsRead() - read, 1);
    QVERIFY(!items[1].drawingPending() && items[2].drawingPending());
    QVERIFY(!items[1].drawingFailed());
    scene.removeItem(&items[0]);
}

// A view draws the item into its cache of it, without naming itself: a drawing of much
// text is read apart all the same, and drawn once read.
void tst_PxGraphicsSvgItem::viewReadsDrawingOfMuchTextApart()
{
    const QString path = writeFile(m_dir->filePath("drawing.svg"), PxHostileDrawings::honest(60000));
    QGraphicsScene scene;
    QGraphicsView view(&scene);
    auto *item = new PxGraphicsSvgItem;
    item->setResourceFile(path);
    item->setSize(QSizeF(40, 20), Qt::IgnoreAspectRatio);
    scene.addItem(item);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.viewport()->grab();
    QVERIFY(item->drawingLoading());
    QTRY_VERIFY_WITH_TIMEOUT(!item->drawingLoading(), 120000);
    QVERIFY(!item->drawingFailed() && !item->drawingPending());
}

QTEST_MAIN(tst_PxGraphicsSvgItem)
#include "tst_pxgraphicssvgitem.moc"
