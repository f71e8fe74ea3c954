#include <QtTest>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QTemporaryDir>

#include "pxanswersingleitem.h"
#include "pxhostilepictures.h"
#include "pxpeakmemory.h"
#include "pxpicturereader.h"

// An answer's picture is decoded through the bounded picture reader: a picture of
// 400 million pixels in a few KB neither takes gigabytes nor freezes the preview.
class tst_PxAnswerPicture : public QObject
{
    Q_OBJECT
private slots:
    void hugePictureIsBounded_data();
    void hugePictureIsBounded();
};

void tst_PxAnswerPicture::hugePictureIsBounded_data()
{
    QTest::addColumn<bool>("trueColour");
    QTest::addColumn<bool>("shown");
    // Decoded row by row at the reader's limit, then scaled to the preview.
    QTest::newRow("true colour, read scaled down") << true << true;
    // Qt would decode it whole before scaling: refused, the preview stays empty.
    QTest::newRow("1-bit grey, refused") << false << false;
}

void tst_PxAnswerPicture::hugePictureIsBounded()
{
    QFETCH(bool, trueColour);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.png"));
    QVERIFY(writeBytes(path, blackPng(20000, 20000, trueColour)));
    QVERIFY(QFileInfo(path).size() < 2 * 1024 * 1024);

    PxAnswerSingleItem answer;
    const qint64 before = PxPeakMemory::mebibytes();
    answer.setPicturePath(path);
    answer.showPicture();
    const qint64 rise = PxPeakMemory::mebibytes() - before;
    // Unbounded, the 32-bit picture alone is 1.5 GiB.
    QVERIFY2(rise < 400, qPrintable(QStringLiteral("peak rose by %1 MiB").arg(rise)));
    QList<QGraphicsItem *> items = answer.previewScene->items();
    QCOMPARE(items.size(), shown ? 1 : 0);
    if (shown) {
        const QPixmap preview = static_cast<QGraphicsPixmapItem *>(items.first())->pixmap();
        QVERIFY(!preview.isNull());
        QCOMPARE(preview.toImage().pixelColor(preview.width() / 2, preview.height() / 2), QColor(Qt::black));
    }
}

QTEST_MAIN(tst_PxAnswerPicture)
#include "tst_pxanswerpicture.moc"
