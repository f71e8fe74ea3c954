#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QRegularExpression>
#include <QtTest>

#include "pxdrawing.h"
#include "pxhostiledrawings.h"
#include "pxopenwatch.h"
#include "pxpicturefixtures.h"
#include "pxpicturereader.h"
#include "pxtextdocument.h"
#include "pxtextpictures.h"
#include "pxthreadcpu.h"

using namespace PxPictureFixtures;

namespace {

QString dataAddress(const QByteArray &bytes)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QString imageHtml(const QStringList &sources)
{
    QString html = QStringLiteral("<p>Before</p>");
    for (const QString &source : sources)
        html += QStringLiteral("<p><img src=\"%1\"></p>").arg(source.toHtmlEscaped());
    return html + QStringLiteral("<p>After</p>");
}

// The document laid out and drawn, as a text shows it.
void show(QTextDocument &document)
{
    document.setTextWidth(600);
    const QSizeF size = document.size();
    QImage canvas(QSize(600, qMin(4000, int(size.height()) + 1)), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    document.drawContents(&painter);
}

QImage pictureOf(const QTextDocument &document, const QString &source)
{
    const QVariant value = document.resource(QTextDocument::ImageResource, QUrl(source));
    if (value.userType() == QMetaType::QPixmap)
        return value.value<QPixmap>().toImage();
    return value.value<QImage>();
}

} // namespace

// The pictures and style sheets of lesson texts: through the picture reader, from data:
// addresses and the lesson's own folder only.
class tst_PxTextPictures : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void hugeHeaderIsRefusedAtOnce_data();
    void hugeHeaderIsRefusedAtOnce();
    void picturesComeFromDataAndFolder_data();
    void picturesComeFromDataAndFolder();
    void outsideFilesAreNotOpened();
    void styleSheetsFollowTheSameRule_data();
    void styleSheetsFollowTheSameRule();
    void styleSheetsAreReadWithinABound_data();
    void styleSheetsAreReadWithinABound();
    void itemTextsShareOneBound();
    void largePictureIsDecodedApart();
    void drawingsAreReadApart_data();
    void drawingsAreReadApart();
    void hiddenTextsReadTheirDrawingsWhenShown_data();
    void hiddenTextsReadTheirDrawingsWhenShown();
    void showPassesOverWaitingDrawingsOnce();

private:
    QString lessonFolder() const { return m_dir->filePath(QStringLiteral("a/b/lesson")); }
    QSharedPointer<PxTextPictures> lessonPictures() const;

    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_PxTextPictures::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(lessonFolder() + QStringLiteral("/sub")));
}

void tst_PxTextPictures::cleanup()
{
    m_dir.reset();
}

QSharedPointer<PxTextPictures> tst_PxTextPictures::lessonPictures() const
{
    const QString folder = lessonFolder();
    return QSharedPointer<PxTextPictures>::create([folder] { return folder; });
}

void tst_PxTextPictures::hugeHeaderIsRefusedAtOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Under 1 MB, and a few KB in a zipped lesson, for 900 million pixels: 900 MB
    // decoded whole, then 3.6 GB as a pixmap.
    QTest::newRow("30000 x 30000 grey PNG") << png(30000, 30000, 8, 0);
    // Cut short after a few rows: refused by its header before the data is seen.
    QTest::newRow("40000 x 40000 colour PNG, cut short") << png(40000, 40000, 8, 2, 4);
}

// A picture whose header claims far more than any text shows is refused from its header:
// the text shows it as missing, quickly and without the memory its size would take.
void tst_PxTextPictures::hugeHeaderIsRefusedAtOnce()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(bytes.size() < 1024 * 1024);
    const QString source = dataAddress(bytes);
    qint64 elapsed = -1;
    QImage shown;
    qint64 held = -1;
    const qint64 rise = peakRise([&] {
        QElapsedTimer timer;
        timer.start();
        PxTextDocument document(lessonPictures());
        document.setHtml(imageHtml({source}));
        show(document);
        elapsed = timer.elapsed();
        shown = pictureOf(document, source);
        held = document.pictures()->pixelsHeld();
        return true;
    });
    QVERIFY2(rise >= 0, "the peak of memory cannot be measured here");
    QVERIFY2(rise <= 300, qPrintable(QStringLiteral("peak rose by %1 MiB").arg(rise)));
    QVERIFY2(elapsed <= 2000, qPrintable(QStringLiteral("shown in %1 ms").arg(elapsed)));
    QCOMPARE(shown.size(), PxTextPictures::missingPicture().size());
    QCOMPARE(held, qint64(0));
}

void tst_PxTextPictures::picturesComeFromDataAndFolder_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("shown");
    QTest::newRow("data address") << dataAddress(png(40, 20, 8, 0)) << true;
    QTest::newRow("file in the folder") << "inside.png" << true;
    QTest::newRow("file in a subfolder") << "sub/deeper.png" << true;
    QTest::newRow("climbing back in") << "sub/../inside.png" << true;
    QTest::newRow("missing file") << "gone.png" << false;
    QTest::newRow("climbing out") << "../outside.png" << false;
    QTest::newRow("climbing out, encoded") << "%2e%2e/outside.png" << false;
    QTest::newRow("absolute path") << "@ABS@" << false;
    QTest::newRow("file address") << "file://@ABS@" << false;
    QTest::newRow("link out of the folder") << "link.png" << false;
    QTest::newRow("the folder itself") << "sub" << false;
    QTest::newRow("web address") << "http://127.0.0.1:9/picture.png" << false;
    QTest::newRow("resource address") << "qrc:/qt-project.org/styles/commonstyle/images/file-16.png" << false;
    QTest::newRow("broken data") << dataAddress(QByteArray("not a picture")) << false;
}

void tst_PxTextPictures::picturesComeFromDataAndFolder()
{
    QFETCH(QString, source);
    QFETCH(bool, shown);
    const QString outside = m_dir->filePath(QStringLiteral("a/b/outside.png"));
    QVERIFY(write(outside, png(40, 20, 8, 0)));
    QVERIFY(write(lessonFolder() + QStringLiteral("/inside.png"), png(40, 20, 8, 0)));
    QVERIFY(write(lessonFolder() + QStringLiteral("/sub/deeper.png"), png(40, 20, 8, 0)));
    QVERIFY(QFile::link(outside, lessonFolder() + QStringLiteral("/link.png")));
    source.replace(QStringLiteral("@ABS@"), outside);

    PxTextDocument document(lessonPictures());
    document.setHtml(imageHtml({source}));
    show(document);
    const QImage picture = pictureOf(document, source);
    if (shown) {
        QCOMPARE(picture.size(), QSize(40, 20));
        QVERIFY(darkThenLight(picture));
    } else {
        QCOMPARE(picture, PxTextPictures::missingPicture().convertToFormat(picture.format()));
    }
}

// Seen from the file system: showing a text that names files outside the lesson's folder
// in every way opens none of them, while the picture inside is read.
void tst_PxTextPictures::outsideFilesAreNotOpened()
{
    const QString parent = m_dir->filePath(QStringLiteral("a"));
    const QString near = m_dir->filePath(QStringLiteral("a/b"));
    const QString far = parent + QStringLiteral("/far.png");
    const QString close = near + QStringLiteral("/close.png");
    for (const QString &path : {far, close, lessonFolder() + QStringLiteral("/inside.png")})
        QVERIFY(write(path, png(40, 20, 8, 0)));
    QVERIFY(QFile::link(close, lessonFolder() + QStringLiteral("/link.png")));
    const QStringList sources = {far,
                                 QUrl::fromLocalFile(close).toString(),
                                 QStringLiteral("../close.png"),
                                 QStringLiteral("../../far.png"),
                                 QStringLiteral("sub/../../close.png"),
                                 QStringLiteral("link.png"),
                                 QStringLiteral("inside.png")};
    QString html = imageHtml(sources);
    html += QStringLiteral("<table background=\"../close.png\"><tr><td>cell</td></tr></table>");
    html += QStringLiteral("<p style=\"background-image: url(../../far.png)\">styled</p>");

    PxOpenWatch watch({parent, near});
    QVERIFY(watch.isValid());
    QSharedPointer<PxTextPictures> pictures = lessonPictures();
    PxTextDocument document(pictures);
    document.setHtml(html);
    show(document);
    PxTextDocument copy(pictures);
    copy.setHtml(document.toHtml());
    show(copy);
    const QStringList opened = watch.opened();
    QVERIFY2(!opened.contains(QStringLiteral("far.png")) && !opened.contains(QStringLiteral("close.png")),
             qPrintable(opened.join(QLatin1Char(' '))));
    QCOMPARE(pictures->filesRead(), 2); // inside.png, once for each document
    QCOMPARE(pictureOf(document, QStringLiteral("inside.png")).size(), QSize(40, 20));
    QCOMPARE(pictureOf(document, far).size(), PxTextPictures::missingPicture().size());
}

void tst_PxTextPictures::styleSheetsFollowTheSameRule_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("applied");
    QTest::newRow("in the folder") << "style.css" << true;
    QTest::newRow("data address") << "data:text/css,p%20%7Bcolor%3A%23ff0000%7D" << true;
    QTest::newRow("climbing out") << "../style.css" << false;
    QTest::newRow("absolute path") << "@ABS@" << false;
}

void tst_PxTextPictures::styleSheetsFollowTheSameRule()
{
    QFETCH(QString, href);
    QFETCH(bool, applied);
    const QByteArray sheet("p { color: #ff0000 }");
    QVERIFY(write(lessonFolder() + QStringLiteral("/style.css"), sheet));
    const QString outside = m_dir->filePath(QStringLiteral("a/b/style.css"));
    QVERIFY(write(outside, sheet));
    href.replace(QStringLiteral("@ABS@"), outside);
    PxTextDocument document(lessonPictures());
    document.setHtml(QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head>"
                                    "<body><p>styled</p></body></html>")
                         .arg(href.toHtmlEscaped()));
    const QColor colour = document.begin().begin().fragment().charFormat().foreground().color();
    QCOMPARE(colour == QColor(Qt::red), applied);
}

void tst_PxTextPictures::styleSheetsAreReadWithinABound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("applied");
    QTest::newRow("at the bound") << PxTextPictures::MaxSheetBytes << true;
    QTest::newRow("one byte more") << PxTextPictures::MaxSheetBytes + 1 << false;
}

// A style sheet a text names is read up to its bound; a larger one is not read at all.
void tst_PxTextPictures::styleSheetsAreReadWithinABound()
{
    QFETCH(qint64, size);
    QFETCH(bool, applied);
    QByteArray sheet("p { color: #ff0000 } /*");
    sheet += QByteArray(int(size) - sheet.size() - 2, 'x') + "*/";
    QCOMPARE(qint64(sheet.size()), size);
    QVERIFY(write(lessonFolder() + QStringLiteral("/style.css"), sheet));
    if (!applied)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("style\\.css not read for a text")));
    PxTextDocument document(lessonPictures());
    document.setHtml(QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\">"
                                    "</head><body><p>styled</p></body></html>"));
    const QColor colour = document.begin().begin().fragment().charFormat().foreground().color();
    QCOMPARE(colour == QColor(Qt::red), applied);
}

// All the texts of one item (the cells of a table) hold at most one page picture's pixels
// between them: pictures past that show as missing.
void tst_PxTextPictures::itemTextsShareOneBound()
{
    QSharedPointer<PxTextPictures> pictures = lessonPictures();
    QStringList sources;
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("p%1.png").arg(i);
        QVERIFY(write(lessonFolder() + QLatin1Char('/') + name, png(2000, 2000, 8, 2)));
        sources << name;
    }
    PxTextDocument first(pictures);
    first.setHtml(imageHtml(sources.mid(0, 3)));
    show(first);
    PxTextDocument second(pictures);
    second.setHtml(imageHtml(sources.mid(3)));
    show(second);
    QCOMPARE(pictures->pixelsHeld(), qint64(4) * 2000 * 2000);
    QVERIFY(pictures->pixelsHeld() <= PxPictureReader::MaxPixels);
    QCOMPARE(pictureOf(second, sources.at(3)).size(), QSize(2000, 2000));
    QCOMPARE(pictureOf(second, sources.at(4)).size(), PxTextPictures::missingPicture().size());
}

// A picture that takes long to decode holds its place as a blank of its size while it is
// decoded apart; the text is laid out alike before and after.
void tst_PxTextPictures::largePictureIsDecodedApart()
{
    const QByteArray bytes = png(2100, 2100, 8, 2);
    QVERIFY(!PxPictureReader::planData(bytes).isQuick());
    const QString source = dataAddress(bytes);
    PxTextDocument document(lessonPictures());
    document.setHtml(imageHtml({source}));
    show(document);
    const QSizeF laidOut = document.size();
    const QImage blank = pictureOf(document, source);
    QCOMPARE(blank.size(), QSize(2100, 2100));
    QVERIFY(!darkThenLight(blank));
    QTRY_VERIFY_WITH_TIMEOUT(darkThenLight(pictureOf(document, source)), 60000);
    QCOMPARE(pictureOf(document, source).size(), QSize(2100, 2100));
    QCOMPARE(document.size(), laidOut);
}

void tst_PxTextPictures::drawingsAreReadApart_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("data");
    QTest::addColumn<bool>("drawn");
    // About 5 MB: the renderer takes a good part of a second of CPU for it.
    QTest::newRow("a drawing of 60,000 elements, a file of the lesson")
        << PxHostileDrawings::honest(60000) << false << true;
    QTest::newRow("3,000 elements of 999 attributes, a file of the lesson")
        << PxHostileDrawings::spreadAttributes() << false << false;
    QTest::newRow("400 elements of 999 attributes, a data: address")
        << PxHostileDrawings::spreadAttributes(400) << true << false;
}

// A drawing of much text in a text ("<img src=...svg>") holds its place as a blank of the
// size its outermost element gives while it is read apart, through the XML rules: the
// window's thread reads its start alone. It is drawn, or refused and shown as missing.
void tst_PxTextPictures::drawingsAreReadApart()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, data);
    QFETCH(bool, drawn);
    QString source = QStringLiteral("drawing.svg");
    if (data)
        source = QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(bytes.toBase64());
    else
        QVERIFY(write(lessonFolder() + QLatin1Char('/') + source, bytes));
    const PxPictureReader::Plan plan = data ? PxPictureReader::planData(bytes)
                                            : PxPictureReader::plan(lessonFolder() + QLatin1Char('/') + source);
    QVERIFY(plan.drawing && !plan.isQuick());
    const qint64 before = PxThreadCpu::milliseconds();
    PxTextDocument document(lessonPictures());
    document.setHtml(imageHtml({source}));
    show(document);
    const qint64 spent = PxThreadCpu::milliseconds() - before;
    const QImage blank = pictureOf(document, source);
    QCOMPARE(blank.size(), QSize(40, 20));
    QVERIFY(blank.pixelColor(20, 10) != QColor(Qt::red));
    if (drawn) {
        QTRY_COMPARE_WITH_TIMEOUT(pictureOf(document, source).pixelColor(20, 10), QColor(Qt::red), 120000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(pictureOf(document, source).size(), PxTextPictures::missingPicture().size(), 120000);
    }
    // The text's own markup is the window thread's to read; none of the drawing is.
    if (!data)
        QVERIFY2(spent < 200, qPrintable(QStringLiteral("%1 ms of the window's thread").arg(spent)));
}

void tst_PxTextPictures::hiddenTextsReadTheirDrawingsWhenShown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("an honest drawing") << PxHostileDrawings::honest(50) << true;
    QTest::newRow("one of too many attributes") << PxHostileDrawings::manyAttributes(5000) << false;
}

// A text laid out while hidden knows its drawings by their outermost elements alone: each
// holds its place as a blank of its size, and is read when the text is shown, once, and
// drawn or refused there as it would have been at once.
void tst_PxTextPictures::hiddenTextsReadTheirDrawingsWhenShown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, drawn);
    const QString source = QStringLiteral("drawing.svg");
    QVERIFY(write(lessonFolder() + QLatin1Char('/') + source, bytes));
    const QSharedPointer<PxTextPictures> pictures = lessonPictures();
    pictures->setHidden(true);
    PxTextDocument document(pictures);
    const int read = PxDrawing::textsRead();
    document.setHtml(imageHtml({source, source}));
    show(document);
    show(document);
    QCOMPARE(PxDrawing::textsRead(), read);
    QCOMPARE(pictures->drawingsWaiting(), 1);
    const QSizeF laidOut = document.size();
    QCOMPARE(pictureOf(document, source).size(), QSize(40, 20));
    if (!drawn)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("XML not read: .*more than 1000 attributes"));
    pictures->show(&document);
    QCOMPARE(PxDrawing::textsRead() - read, 1);
    QVERIFY(!pictures->isHidden());
    QCOMPARE(pictures->drawingsWaiting(), 0);
    const QImage shown = pictureOf(document, source);
    if (drawn)
        QCOMPARE(shown.pixelColor(20, 10), QColor(Qt::red));
    else
        QCOMPARE(shown.size(), PxTextPictures::missingPicture().size());
    if (drawn)
        QCOMPARE(document.size(), laidOut); // the blank held the drawing's place
}

// Showing one text of an item reads its drawings and keeps the others' waiting, in one
// pass over what waits: a key for each drawing that still waits, not one for each drawing
// before it too.
void tst_PxTextPictures::showPassesOverWaitingDrawingsOnce()
{
    const int others = 300;
    QStringList sources;
    for (int i = 0; i < others; ++i) {
        sources << QStringLiteral("d%1.svg").arg(i);
        QVERIFY(write(lessonFolder() + QLatin1Char('/') + sources.last(), PxHostileDrawings::honest(1)));
    }
    QVERIFY(write(lessonFolder() + QStringLiteral("/mine.svg"), PxHostileDrawings::honest(1)));
    const QSharedPointer<PxTextPictures> pictures = lessonPictures();
    pictures->setHidden(true);
    PxTextDocument mine(pictures);
    mine.setHtml(imageHtml({QStringLiteral("mine.svg")}));
    show(mine);
    PxTextDocument other(pictures);
    other.setHtml(imageHtml(sources));
    show(other);
    QCOMPARE(pictures->drawingsWaiting(), others + 1);

    const quint64 keys = PxTextPictures::waitingKeysMade();
    pictures->show(&mine);
    QCOMPARE(PxTextPictures::waitingKeysMade() - keys, quint64(others));
    QCOMPARE(pictures->drawingsWaiting(), others);
    QCOMPARE(pictureOf(mine, QStringLiteral("mine.svg")).pixelColor(20, 10), QColor(Qt::red));
    pictures->show(&other);
    QCOMPARE(pictures->drawingsWaiting(), 0);
    QCOMPARE(pictureOf(other, sources.last()).pixelColor(20, 10), QColor(Qt::red));
}

QTEST_MAIN(tst_PxTextPictures)

#include "tst_pxtextpictures.moc"
