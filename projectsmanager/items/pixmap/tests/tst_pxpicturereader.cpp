#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "pxhostilepictures.h"
#include "pxpicturefixtures.h"
#include "pxpicturereader.h"


// Pictures are decoded with bounded memory: those above the pixel limit are scaled down
// while decoding, or decoded whole in their own pixels and scaled down from there when
// those are few enough bytes; any other is refused, and the refusal says why.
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
    void everyKindIsDecodedScaledDown_data();
    void everyKindIsDecodedScaledDown();
    void refusalsSayWhy_data();
    void refusalsSayWhy();
    void jpegHeaderClaimingHugeSize_data();
    void jpegHeaderClaimingHugeSize();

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
    // 48 KB for 400 million pixels that Qt decodes only whole: 50 MB in its own pixels,
    // but more than 8 times the limit to scale down.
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

void tst_PxPictureReader::everyKindIsDecodedScaledDown_data()
{
    using namespace PxPictureFixtures;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("way");
    // An A4 page scanned at 600 dpi, in each pixel kind a PNG may hold.
    const int whole = PxPictureReader::ScaledAfterDecoding;
    const int decoder = PxPictureReader::ScaledByDecoder;
    QTest::newRow("grey") << png(4960, 7016, 8, 0) << whole;
    QTest::newRow("grey, 16 bits") << png(4960, 7016, 16, 0) << whole;
    QTest::newRow("grey, 2 bits") << png(4960, 7016, 2, 0) << whole;
    QTest::newRow("black and white") << png(4960, 7016, 1, 0) << whole;
    QTest::newRow("16 colours") << png(4960, 7016, 4, 3) << whole;
    QTest::newRow("256 colours") << png(4960, 7016, 8, 3) << whole;
    QTest::newRow("grey with transparency") << png(4960, 7016, 8, 4) << decoder;
    QTest::newRow("colour") << png(4960, 7016, 8, 2) << decoder;
    QTest::newRow("colour with transparency") << png(4960, 7016, 8, 6) << decoder;
}

// Whatever its pixels, a scan is decoded scaled down to the limit, or to the size it is
// shown at, within one bound of memory: a whole picture in its own pixels at most, besides
// the picture decoded.
void tst_PxPictureReader::everyKindIsDecodedScaledDown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, way);
    const QString path = m_dir->filePath("scan.png");
    QVERIFY(writeBytes(path, bytes));
    const PxPictureReader::Plan plan = PxPictureReader::plan(path);
    QVERIFY2(!plan.isRefused(), qPrintable(PxPictureReader::refusalText(plan)));
    QCOMPARE(int(plan.way), way);
    QCOMPARE(plan.size, QSize(4960, 7016));
    QCOMPARE(plan.decodedSize, PxPictureReader::boundedSize(QSize(4960, 7016)));
    QVERIFY(!plan.isQuick());
    QVERIFY(PxPictureReader::decodes(path));

    const QImage read = PxPictureReader::read(path);
    QCOMPARE(read.size(), plan.decodedSize);
    QVERIFY(PxPictureFixtures::darkThenLight(read));
    const QImage shown = PxPictureReader::readScaledDown(path, QSize(300, 420));
    QCOMPARE(shown.size(), QSize(300, 420));
    QVERIFY(PxPictureFixtures::darkThenLight(shown));

    const qint64 rise = PxPictureFixtures::peakRise([&] { return !PxPictureReader::read(path).isNull(); });
    QVERIFY2(rise >= 0, "the peak of memory cannot be measured here");
    qInfo("peak rose by %lld MiB", rise);
    const qint64 bound = (PxPictureReader::MaxWholeBytes + 4 * PxPictureReader::MaxPixels) / (1024 * 1024) + 32;
    QVERIFY2(rise <= bound, qPrintable(QString("peak rose by %1 MiB").arg(rise)));
}

void tst_PxPictureReader::refusalsSayWhy_data()
{
    using namespace PxPictureFixtures;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("16-bit colour scan") << png(4960, 7016, 16, 2) << int(PxPictureReader::TooLarge)
                                        << QStringList{"4960 x 7016 pixels", "PNG, colour, 16 bits a channel",
                                                       "up to 16 million pixels"};
    QTest::newRow("grey beyond 8 times the limit") << png(12000, 12000, 8, 0, 2) << int(PxPictureReader::TooLarge)
                                                   << QStringList{"12000 x 12000 pixels", "PNG, 8-bit grey",
                                                                  "up to 134 million pixels"};
    QTest::newRow("colour beyond 64 times the limit") << png(40000, 40000, 8, 2, 2) << int(PxPictureReader::TooLarge)
                                                      << QStringList{"40000 x 40000 pixels", "PNG, colour, 8 bits"};
    QTest::newRow("cut short") << png(400, 300, 4, 3, 100) << int(PxPictureReader::DoesNotDecode)
                               << QStringList{"PNG, 16 colours", "400 x 300 pixels", "damaged"};
    QTest::newRow("no picture") << QByteArray("plain words") << int(PxPictureReader::NotAPicture)
                                << QStringList{"not a picture"};
    QTest::newRow("BMP without pixels") << emptyBmp(20000, 20000) << int(PxPictureReader::SizeUnknown)
                                        << QStringList{"does not tell its size"};
}

// A refused picture is refused before its pixels are decoded, or once they turn out
// broken, and what the teacher is told names its size and kind.
void tst_PxPictureReader::refusalsSayWhy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, refusal);
    QFETCH(QStringList, told);
    const QString path = m_dir->filePath("picture.png");
    QVERIFY(writeBytes(path, bytes));
    const PxPictureReader::Plan plan = PxPictureReader::check(path);
    QCOMPARE(int(plan.refusal), refusal);
    QVERIFY(PxPictureReader::read(path).isNull());
    QVERIFY(!PxPictureReader::decodes(path));
    const QString text = PxPictureReader::refusalText(plan);
    for (const QString &part : told)
        QVERIFY2(text.contains(part), qPrintable(text));
}

void tst_PxPictureReader::jpegHeaderClaimingHugeSize_data()
{
    QTest::addColumn<QSize>("claimed");
    QTest::addColumn<QSize>("decoded"); // invalid: refused
    QTest::newRow("30000 x 30000") << QSize(30000, 30000) << QSize(3750, 3750);
    QTest::newRow("32000 x 32000") << QSize(32000, 32000) << QSize(4000, 4000);
    QTest::newRow("30001 x 20000, not a whole eighth") << QSize(30001, 20000) << QSize(3750, 2500);
    QTest::newRow("12000 x 9000") << QSize(12000, 9000) << QSize(4500, 3375);
    QTest::newRow("40000 x 40000") << QSize(40000, 40000) << QSize();
}

// A JPEG of 1 KB whose header claims a huge size is decoded at the one libjpeg scale that
// holds the limit, and nothing larger is ever made of it.
void tst_PxPictureReader::jpegHeaderClaimingHugeSize()
{
    QFETCH(QSize, claimed);
    QFETCH(QSize, decoded);
    const QString path = m_dir->filePath("photo.jpg");
    QVERIFY(writeBytes(path, PxPictureFixtures::jpegClaiming(claimed.width(), claimed.height())));
    QVERIFY(QFileInfo(path).size() < 1024);
    const PxPictureReader::Plan plan = PxPictureReader::plan(path);
    QCOMPARE(plan.size, claimed);
    QCOMPARE(plan.isRefused(), !decoded.isValid());
    if (!decoded.isValid()) {
        QCOMPARE(int(plan.refusal), int(PxPictureReader::TooLarge));
        return;
    }
    QCOMPARE(plan.decodedSize, decoded);
    QVERIFY(qint64(decoded.width()) * decoded.height() <= PxPictureReader::MaxPixels);
    QCOMPARE(PxPictureReader::readScaledDown(path, QSize(400, 300)).size(), QSize(400, 300));
    QSize read;
    const qint64 rise = PxPictureFixtures::peakRise([&] {
        read = PxPictureReader::read(path).size();
        return read == decoded;
    });
    QVERIFY2(rise >= 0, qPrintable(QStringLiteral("decoded at %1 x %2").arg(read.width()).arg(read.height())));
    qInfo("peak rose by %lld MiB", rise);
    // Twice the picture at the most: libjpeg's rows rounded up, copied to the size asked for.
    const qint64 bound = 2 * 4 * qint64(decoded.width()) * decoded.height() / (1024 * 1024) + 24;
    QVERIFY2(rise <= bound, qPrintable(QString("peak rose by %1 MiB").arg(rise)));
}

QTEST_MAIN(tst_PxPictureReader)

#include "tst_pxpicturereader.moc"
