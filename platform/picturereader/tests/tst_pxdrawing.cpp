#include <QBuffer>
#include <QIcon>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "pxdrawing.h"
#include "pxhostiledrawings.h"
#include "pxisolatedrun.h"
#include "pxpicturefixtures.h"
#include "pxpicturereader.h"

namespace {

using namespace PxHostileDrawings;

QSize rootSizeOf(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return PxDrawing::rootSize(&buffer);
}

bool allOf(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != colour)
                return false;
    return !image.isNull();
}

} // namespace

class tst_PxDrawing : public QObject
{
    Q_OBJECT
private slots:
    void honestDrawingsAreRead_data();
    void honestDrawingsAreRead();
    void hostileDrawingsAreRefused_data();
    void hostileDrawingsAreRefused();
    void smallDrawingSilentOnItsSizeIsMeasured();
    void damagedCompressionIsNotDrawn();
    void sizeComesFromTheOutermostElement_data();
    void sizeComesFromTheOutermostElement();
    void planReadsTheStartAlone();
    void iconsAreMeasured();
};

void tst_PxDrawing::honestDrawingsAreRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("picture"); // Qt's picture reader tells it is a drawing by its content
    QTest::newRow("plain") << honest(10) << true;
    QTest::newRow("compressed") << gzipped(honest(10)) << true;
    QTest::newRow("with a declaration and a comment")
        << "<?xml version='1.0' encoding='UTF-8'?>\n<!-- drawn by hand -->\n" + honest(10) << true;
    QTest::newRow("a document type without declarations of its own")
        << "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' 'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd'>"
               + honest(10)
        << true;
    QTest::newRow("an entity of its own") << "<!DOCTYPE svg [<!ENTITY red '#ff0000'>]>" + opening()
                                                  + "<rect width='40' height='20' fill='&red;'/></svg>"
                                          << true;
    const QString utf16 = QString::fromLatin1(honest(3));
    QTest::newRow("UTF-16") << QByteArray("\xff\xfe", 2)
                                   + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
                            << false;
}

// A drawing within the bounds is given to the renderer as its text and drawn whole.
void tst_PxDrawing::honestDrawingsAreRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, picture);
    PxXmlRefusal why;
    const QByteArray text = PxDrawing::readData(bytes, PxDrawing::MaxBytes, &why);
    QVERIFY2(why.isNull(), qPrintable(why.text()));
    QVERIFY(!text.isEmpty());
    QSvgRenderer renderer;
    QVERIFY(PxDrawing::loadData(&renderer, bytes, QStringLiteral("honest")));
    QCOMPARE(renderer.defaultSize(), QSize(40, 20));
    if (!picture)
        return;
    const QImage drawn = PxPictureReader::readData(bytes);
    QCOMPARE(drawn.size(), QSize(40, 20));
    QVERIFY(allOf(drawn, Qt::red));
}

void tst_PxDrawing::hostileDrawingsAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("most");
    QTest::addColumn<int>("kind");
    QTest::newRow("an element of 1,500 attributes")
        << manyAttributes(1500) << PxDrawing::MaxBytes << int(PxXmlRefusal::TooManyAttributes);
    QTest::newRow("the same, compressed")
        << gzipped(manyAttributes(1500)) << PxDrawing::MaxBytes << int(PxXmlRefusal::TooManyAttributes);
    QTest::newRow("3,000 elements of 999 attributes")
        << spreadAttributes() << PxDrawing::MaxBytes << int(PxXmlRefusal::None);
    QTest::newRow("the same, compressed")
        << gzipped(spreadAttributes()) << PxDrawing::MaxBytes << int(PxXmlRefusal::None);
    QTest::newRow("entities ten times ten times ...") << laughs() << PxDrawing::MaxBytes << int(PxXmlRefusal::None);
    QTest::newRow("nested 300 deep") << nested(300) << PxDrawing::MaxBytes << int(PxXmlRefusal::TooDeep);
    QTest::newRow("larger than its bound") << honest(100) << qint64(1024) << int(PxXmlRefusal::TooLarge);
    QTest::newRow("compressed, larger than its bound")
        << gzipped(honest(100)) << qint64(1024) << int(PxXmlRefusal::TooLarge);
}

// A drawing beyond the bounds is refused, with the bound it crossed (None: any), before the
// renderer sees any of it, within a few seconds of CPU and little memory; its picture is
// refused with the reason in the user's words.
void tst_PxDrawing::hostileDrawingsAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, most);
    QFETCH(int, kind);
    QString outcome;
    const bool refused = PxIsolatedRun::succeeds(
        [&] {
            PxXmlRefusal why;
            const QByteArray text = PxDrawing::readData(bytes, most, &why);
            QSvgRenderer renderer;
            const bool loaded = PxDrawing::loadData(&renderer, bytes, QStringLiteral("hostile"), most);
            if (!text.isEmpty() || why.isNull() || (kind != PxXmlRefusal::None && why.kind() != kind) || loaded)
                qWarning() << "read:" << text.size() << why.text() << loaded;
            return text.isEmpty() && !why.isNull() && (kind == PxXmlRefusal::None || why.kind() == kind) && !loaded;
        },
        5000, &outcome);
    QVERIFY2(refused, qPrintable(outcome));
    if (most < PxDrawing::MaxBytes)
        return;
    const PxPictureReader::Plan checked = PxPictureReader::planData(bytes);
    QVERIFY(checked.drawing);
    QVERIFY(PxPictureReader::readData(bytes).isNull());
}

// A small drawing silent on its size is measured whole to learn it: refused, it is
// planned as refused, with the reason in the user's words, and its size stays unknown.
void tst_PxDrawing::smallDrawingSilentOnItsSizeIsMeasured()
{
    QByteArray silent = manyAttributes(1500);
    silent.replace(opening(), "<svg xmlns='http://www.w3.org/2000/svg'>");
    QVERIFY(silent.size() < PxDrawing::QuickBytes);
    const PxPictureReader::Plan plan = PxPictureReader::planData(silent);
    QCOMPARE(plan.refusal, PxPictureReader::NotRead);
    QVERIFY(!plan.size.isValid());
    QCOMPARE(PxPictureReader::refusalText(plan),
             QStringLiteral("The drawing was not read: one of its elements has more than 1000 attributes."));
}

// A compressed drawing that goes on past the size its stream gives is damaged, and one
// cut short is not drawn either.
void tst_PxDrawing::damagedCompressionIsNotDrawn()
{
    const QByteArray whole = gzipped(honest(50));
    QByteArray longer = whole;
    longer.replace(longer.size() - 4, 4, QByteArray("\x0a\0\0\0", 4)); // its text is 10 bytes long, it says
    PxXmlRefusal why;
    QVERIFY(PxDrawing::readData(longer, PxDrawing::MaxBytes, &why).isEmpty());
    QVERIFY(why.isNull());
    QCOMPARE(PxPictureReader::planData(longer).refusal, PxPictureReader::NotRead);
    QCOMPARE(PxPictureReader::refusalText(PxPictureReader::planData(longer)), PxDrawing::refusalText(why));
    QVERIFY(PxPictureReader::readData(longer).isNull());
    const QByteArray cut = whole.left(whole.size() / 2);
    QVERIFY(PxDrawing::readData(cut, PxDrawing::MaxBytes, &why).isEmpty());
    QVERIFY(PxPictureReader::readData(cut).isNull());
}

void tst_PxDrawing::sizeComesFromTheOutermostElement_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::newRow("width and height") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='80' height='40'/>")
                                      << QSize(80, 40);
    QTest::newRow("view box alone") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 70'/>")
                                    << QSize(30, 70);
    QTest::newRow("in centimetres") << QByteArray("<svg width='10cm' height='5cm'/>") << QSize(354, 177);
    QTest::newRow("after a declaration and a comment")
        << QByteArray("<?xml version='1.0'?>\n<!-- c -->\n<svg width='5' height='6'><rect/></svg>") << QSize(5, 6);
    QTest::newRow("compressed") << gzipped(honest(5)) << QSize(40, 20);
    QTest::newRow("a prefixed element")
        << QByteArray("<svg:svg xmlns:svg='http://www.w3.org/2000/svg' width='7' height='8'/>") << QSize(7, 8);
    QTest::newRow("the size of what it holds") << QByteArray("<svg><rect width='33' height='44'/></svg>") << QSize();
    QTest::newRow("declarations of its own")
        << QByteArray("<!DOCTYPE svg [<!ENTITY w '9'>]><svg width='&w;' height='9'/>") << QSize();
    QTest::newRow("an outermost element longer than the start read")
        << "<svg width='5' height='6' id='" + QByteArray(int(PxDrawing::HeadBytes), 'x') + "'/>" << QSize();
}

// What the outermost element says is the size Qt's own renderer gives the whole drawing.
void tst_PxDrawing::sizeComesFromTheOutermostElement()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QCOMPARE(rootSizeOf(bytes), size);
    if (size.isValid()) {
        QSvgRenderer renderer;
        QVERIFY(PxDrawing::loadData(&renderer, bytes, QStringLiteral("sized")));
        QCOMPARE(renderer.defaultSize(), size);
    }
}

// The plan of a drawing of much text reads its start alone: a hostile one is planned as
// any other, to be read apart, and refused there.
void tst_PxDrawing::planReadsTheStartAlone()
{
    const QByteArray hostile = spreadAttributes();
    const PxPictureReader::Plan plan = PxPictureReader::planData(hostile);
    QVERIFY(plan.drawing);
    QVERIFY(!plan.isRefused());
    QVERIFY(!plan.isQuick());
    QCOMPARE(plan.size, QSize(40, 20));
    QCOMPARE(plan.textBytes, qint64(hostile.size()));
    const PxPictureReader::Plan honestPlan = PxPictureReader::planData(honest(10));
    QVERIFY(honestPlan.isQuick());
    QCOMPARE(honestPlan.decodedSize, QSize(40, 20));
    // A small drawing silent on its size is read whole to learn it; a large one is not.
    const QByteArray silent = "<svg xmlns='http://www.w3.org/2000/svg'><rect width='33' height='44'/></svg>";
    QCOMPARE(PxPictureReader::planData(silent).size, QSize(33, 44));
    QByteArray largeSilent = silent;
    largeSilent.insert(largeSilent.indexOf("<rect"), QByteArray(int(PxDrawing::QuickBytes), ' '));
    QCOMPARE(PxPictureReader::planData(largeSilent).refusal, PxPictureReader::SizeUnknown);
}

// An icon's drawing is measured, once, against the small bound of the programs' own
// pictures; one beyond it gives no icon.
void tst_PxDrawing::iconsAreMeasured()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.svg"));
    const QString many = dir.filePath(QStringLiteral("many.svg"));
    const QString large = dir.filePath(QStringLiteral("large.svg"));
    QVERIFY(write(good, honest(2)));
    QVERIFY(write(many, manyAttributes(1500)));
    QVERIFY(write(large, honest(int(PxDrawing::InterfaceBytes / 60))));
    const QIcon icon = PxPictureReader::icon(good);
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.actualSize(QSize(64, 64)), QSize(64, 32));
    const QImage drawn = icon.pixmap(QSize(64, 64)).toImage();
    QCOMPARE(drawn.size(), QSize(64, 32));
    QCOMPARE(drawn.pixelColor(32, 16), QColor(Qt::red));
    QVERIFY(!icon.pixmap(QSize(64, 64), QIcon::Disabled).isNull());
    // The file changed after the icon was made is not read again.
    QVERIFY(write(good, manyAttributes(1500)));
    QCOMPARE(icon.pixmap(QSize(32, 32)).toImage().pixelColor(16, 8), QColor(Qt::red));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SVG picture not drawn: .*many.svg"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SVG picture not drawn: .*large.svg"));
    QVERIFY(PxPictureReader::icon(many).isNull());
    QVERIFY(PxPictureReader::icon(large).isNull());
}

QTEST_MAIN(tst_PxDrawing)
#include "tst_pxdrawing.moc"
