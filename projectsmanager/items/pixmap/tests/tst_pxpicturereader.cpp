#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "pxpicturereader.h"
#include "pxhostilepictures.h"

// Pictures are decoded with bounded memory: those above the pixel limit are scaled down
// while decoding, or refused when their format cannot be read smaller.
class tst_PxPictureReader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void boundedSize_data();
    void boundedSize();
    void hugePngIsDecodedScaledDown();
    void hugeJpegIsDecodedScaledDown();
    void hugeWithoutScaledDecodingIsRefused_data();
    void hugeWithoutScaledDecodingIsRefused();
    void decodes_data();
    void decodes();
    void limit_data();
    void limit();
    void icons();
    void scaledDownInTurn_data();
    void scaledDownInTurn();

private:
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_PxPictureReader::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void tst_PxPictureReader::cleanup()
{
    m_dir.reset();
}

void tst_PxPictureReader::boundedSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QSize>("bounded");
    QTest::newRow("small") << QSize(640, 480) << qint64(1000000) << QSize(640, 480);
    QTest::newRow("at the limit") << QSize(1000, 1000) << qint64(1000000) << QSize(1000, 1000);
    QTest::newRow("square above") << QSize(20000, 20000) << PxPictureReader::MaxPixels << QSize(4096, 4096);
    QTest::newRow("wide above") << QSize(40000, 10) << qint64(1000) << QSize(1000, 1);
    QTest::newRow("wide, both sides kept") << QSize(40000, 100) << qint64(4000) << QSize(1264, 3);
    QTest::newRow("one line") << QSize(1000000, 1) << qint64(1000) << QSize(1000, 1);
    QTest::newRow("empty") << QSize(0, 10) << qint64(1000) << QSize(0, 10);
}

void tst_PxPictureReader::boundedSize()
{
    QFETCH(QSize, size);
    QFETCH(qint64, limit);
    QFETCH(QSize, bounded);
    const QSize result = PxPictureReader::boundedSize(size, limit);
    QVERIFY2(qAbs(result.width() - bounded.width()) <= 1 && qAbs(result.height() - bounded.height()) <= 1,
             qPrintable(QString("%1x%2").arg(result.width()).arg(result.height())));
    QVERIFY(qint64(result.width()) * result.height() <= qMax(limit, qint64(size.width()) * size.height()));
}

// A true-colour PNG of 64 million pixels is decoded row by row at no more pixels than
// the limit.
void tst_PxPictureReader::hugePngIsDecodedScaledDown()
{
    const QString path = m_dir->filePath("huge.png");
    QVERIFY(writeBytes(path, blackPng(8000, 8000, true)));
    QCOMPARE(PxPictureReader::headerSize(path), QSize(8000, 8000));
    const QImage image = PxPictureReader::read(path);
    QVERIFY(!image.isNull());
    QVERIFY(qint64(image.width()) * image.height() <= PxPictureReader::MaxPixels);
    QCOMPARE(image.width(), image.height());
    QCOMPARE(QColor(image.pixel(image.width() / 2, image.height() / 2)), QColor(Qt::black));
    QVERIFY(PxPictureReader::decodes(path));
}

void tst_PxPictureReader::hugeJpegIsDecodedScaledDown()
{
    QImage image(5000, 4000, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = m_dir->filePath("photo.jpg");
    QVERIFY(image.save(path, "JPG", 50));
    image = QImage();
    const QImage read = PxPictureReader::read(path);
    QVERIFY(!read.isNull());
    QVERIFY(qint64(read.width()) * read.height() <= PxPictureReader::MaxPixels);
    QVERIFY(qAbs(read.width() * 4 - read.height() * 5) <= 5); // the aspect ratio is kept
    QCOMPARE(PxPictureReader::headerSize(path), QSize(5000, 4000));
}

void tst_PxPictureReader::hugeWithoutScaledDecodingIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("header");
    // 48 KB that Qt would decode whole (1.6 GB) before scaling it.
    QTest::newRow("1-bit grey PNG") << blackPng(20000, 20000) << QSize(20000, 20000);
    QTest::newRow("BMP without pixels") << emptyBmp(20000, 20000) << QSize();
}

// A picture above the limit whose decoder would need its full size in memory first is
// refused before anything is decoded; its header still tells its size.
void tst_PxPictureReader::hugeWithoutScaledDecodingIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, header);
    const QString path = m_dir->filePath("huge");
    QVERIFY(writeBytes(path, bytes));
    QVERIFY(QFileInfo(path).size() < 100 * 1024);
    QCOMPARE(PxPictureReader::headerSize(path), header);
    QVERIFY(PxPictureReader::read(path).isNull());
    QVERIFY(!PxPictureReader::decodes(path));
}

void tst_PxPictureReader::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<QSize>("header");
    QTest::newRow("whole") << blackPng(40, 20) << true << QSize(40, 20);
    QTest::newRow("body broken") << brokenPng() << false << QSize(40, 20);
    QByteArray cut = blackPng(300, 300);
    cut.chop(cut.size() / 2);
    QTest::newRow("cut short") << cut << false << QSize(300, 300);
    QTest::newRow("no picture") << QByteArray("text") << false << QSize();
}

void tst_PxPictureReader::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, decodes);
    QFETCH(QSize, header);
    const QString path = m_dir->filePath("picture.png");
    QVERIFY(writeBytes(path, bytes));
    QCOMPARE(PxPictureReader::headerSize(path), header);
    QCOMPARE(PxPictureReader::decodes(path), decodes);
    QCOMPARE(PxPictureReader::read(path).isNull(), !decodes);
}

void tst_PxPictureReader::limit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QSize>("read"); // invalid: refused
    const qint64 skin = PxPictureReader::InterfacePixels;
    QTest::newRow("skin within") << blackPng(200, 160) << skin << QSize(200, 160);
    QTest::newRow("skin scaled down") << blackPng(1000, 1000, true) << skin << QSize(256, 256);
    QTest::newRow("at the most scaled down") << blackPng(2000, 2000, true) << skin << QSize(256, 256);
    // Decoding reads every pixel: beyond 64 times the limit the work is refused too.
    QTest::newRow("beyond the most scaled down") << blackPng(2100, 2100, true) << skin << QSize();
    QTest::newRow("skin of 1-bit grey above") << blackPng(1000, 1000) << skin << QSize();
}

void tst_PxPictureReader::limit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, limit);
    QFETCH(QSize, read);
    const QString path = m_dir->filePath("picture.png");
    QVERIFY(writeBytes(path, bytes));
    const QImage image = PxPictureReader::read(path, limit);
    QCOMPARE(image.isNull(), !read.isValid());
    if (read.isValid())
        QCOMPARE(image.size(), read);
    QCOMPARE(PxPictureReader::pixmap(path, limit).size(), image.size());
}

// Icons of the programs' look are bounded like skins; SVG icons stay vector icons.
void tst_PxPictureReader::icons()
{
    const QString big = m_dir->filePath("big.png");
    QVERIFY(writeBytes(big, blackPng(1000, 1000, true)));
    const QIcon bounded = PxPictureReader::icon(big);
    QVERIFY(!bounded.isNull());
    QCOMPARE(bounded.availableSizes(), QList<QSize>{QSize(256, 256)});

    const QString huge = m_dir->filePath("huge.png");
    QVERIFY(writeBytes(huge, blackPng(20000, 20000)));
    QVERIFY(PxPictureReader::icon(huge).isNull());
    QVERIFY(PxPictureReader::icon(m_dir->filePath("missing.png")).isNull());

    const QString svg = m_dir->filePath("vector.svg");
    QVERIFY(writeBytes(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                            "<rect width=\"10\" height=\"10\"/></svg>"));
    const QIcon vector = PxPictureReader::icon(svg);
    QCOMPARE(vector.pixmap(QSize(300, 300)).size(), QSize(300, 300));
}

void tst_PxPictureReader::scaledDownInTurn_data()
{
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("second");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("same size") << QSize(90, 60) << QSize(90, 60) << QSize(45, 30);
    QTest::newRow("other sizes") << QSize(90, 60) << QSize(60, 90) << QSize(40, 40);
    QTest::newRow("first not smaller") << QSize(30, 20) << QSize(90, 60) << QSize(40, 30);
}

// Pictures scaled down one after another, in one turn of the event loop and in the
// next, each look as the whole picture scaled, whatever memory they were decoded in.
void tst_PxPictureReader::scaledDownInTurn()
{
    QFETCH(QSize, first);
    QFETCH(QSize, second);
    QFETCH(QSize, shown);
    const QSize sizes[] = {first, second, first};
    const QColor colours[] = {Qt::red, Qt::blue, Qt::green};
    QList<QImage> read;
    for (int i = 0; i < 3; ++i) {
        QImage picture(sizes[i], QImage::Format_RGB32);
        picture.fill(colours[i]);
        picture.setPixel(0, 0, 0xff000000u); // a mark in the corner
        const QString path = m_dir->filePath(QString("p%1.png").arg(i));
        QVERIFY(picture.save(path));
        read << PxPictureReader::readScaledDown(path, shown);
        if (i == 1)
            QCoreApplication::processEvents(); // the memory is let go between turns
    }
    for (int i = 0; i < 3; ++i) {
        const QSize expected = sizes[i].width() > shown.width() && sizes[i].height() > shown.height() ? shown
                                                                                                       : sizes[i];
        QCOMPARE(read.at(i).size(), expected);
        QCOMPARE(read.at(i).pixelColor(expected.width() - 1, expected.height() - 1), colours[i]);
    }
}

QTEST_MAIN(tst_PxPictureReader)

#include "tst_pxpicturereader.moc"
