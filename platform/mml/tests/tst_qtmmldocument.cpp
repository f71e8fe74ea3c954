/*
 * Exercises QtMmlDocument from the outside: a text goes in through setContent, and the tests look
 * at the reported size, the error message and position, and the pixels that paint leaves on a
 * transparent image. The helpers reduce such an image to a few facts that do not depend on the
 * installed font's exact shapes: whether there is black ink, how many long horizontal bars there
 * are, and which rectangle is painted. Other tests count layouts to show that they are reused, and
 * check that overly deep or large formulas are refused.
 */
#include "qtmmldocument.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

const char *const Fraction =
    "<math><mi>x</mi><mo>=</mo><mfrac><mn>1</mn><mn>2</mn></mfrac></math>";

QImage transparentImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Looks only at fully opaque pixels, since the soft edges of glyphs say little about colour. Red
// below 64 is enough to tell black from the red pen that render sets, whose red channel is 255.
bool hasBlackInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255 && qRed(image.pixel(x, y)) < 64)
                return true;
    return false;
}

// Groups of adjacent rows that hold a run of at least minRun opaque pixels.
int barCount(const QImage &image, int minRun)
{
    // A bar two pixels thick fills two adjacent rows but counts once: with long runs in rows 10,
    // 11 and 20 the result is 2.
    int bars = 0;
    bool previous = false;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < image.width(); ++x) {
            // Half coverage is enough, so a bar that falls between two pixel rows is still found;
            // the first fainter pixel ends the run.
            run = qAlpha(image.pixel(x, y)) >= 128 ? run + 1 : 0;
            longest = qMax(longest, run);
        }
        const bool bar = longest >= minRun;
        if (bar && !previous)
            ++bars;
        previous = bar;
    }
    return bars;
}

// The bounding box of every pixel that is not fully transparent.
QRect paintedRect(const QImage &image)
{
    // Starts as a null rectangle, which a union ignores, so the first painted pixel sets the box;
    // an image without ink returns it as it is, and isEmpty() is then true.
    QRect painted;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                painted |= QRect(x, y, 1, 1);
    return painted;
}

// Lays mml out and paints it on a fresh image. An invalid imageSize, such as QSize(), stands for
// the document's own size, and a refused text gives a null image.
QImage render(const QString &mml, int baseSize, const QSize &imageSize, const QPoint &pos)
{
    QtMmlDocument document;
    document.setBaseFontPointSize(baseSize);
    if (!document.setContent(mml))
        return QImage();
    QImage image = transparentImage(imageSize.isValid() ? imageSize : document.size());
    QPainter painter(&image);
    painter.setPen(Qt::red); // the formula is black whatever the painter held
    document.paint(&painter, pos);
    // Ends painting before the image is handed back, so that no active painter is left on it.
    painter.end();
    return image;
}

} // namespace

class tst_QtMmlDocument : public QObject
{
    Q_OBJECT

private slots:
    void rendersFormula_data();
    void rendersFormula();
    void baseFontSizeScalesLayout();
    void rootSignDrawn();
    void barsOfFractionsAndRoots_data();
    void barsOfFractionsAndRoots();
    void paintsOnlyInsideItsRect_data();
    void paintsOnlyInsideItsRect();
    void malformedTextReportsPosition_data();
    void malformedTextReportsPosition();
    void failedContentClearsPrevious();
    void eachTextLaidOutOnce();
    void nestingIsBounded();
    void largeFormulasBounded_data();
    void largeFormulasBounded();
};

void tst_QtMmlDocument::rendersFormula_data()
{
    QTest::addColumn<QString>("mml");
    QTest::newRow("fraction") << Fraction;
    QTest::newRow("square root") << "<math><msqrt><mi>x</mi><mo>+</mo><mn>1</mn></msqrt></math>";
    QTest::newRow("superscript and entity")
        << "<math><msup><mi>e</mi><mrow><mi>i</mi><mi>&pi;</mi></mrow></msup><mo>+</mo><mn>1</mn></math>";
    QTest::newRow("namespace and numeric reference")
        << "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>&#x3B1;</mi><mo>&lt;</mo><mn>2</mn></math>";
}

// Checks that a formula is accepted and that its ink fits the box it reports. The thresholds are
// loose on purpose, because glyph shapes vary with the font.
void tst_QtMmlDocument::rendersFormula()
{
    QFETCH(QString, mml);
    QtMmlDocument document;
    document.setBaseFontPointSize(30);
    QString message;
    int line = -1;
    int column = -1;
    QVERIFY(document.setContent(mml, &message, &line, &column));
    // The document gives back the text as it was passed in, with its entities still unresolved.
    QCOMPARE(document.content(), mml);
    QVERIFY(!document.size().isEmpty());

    const QImage image = render(mml, 30, QSize(), QPoint(0, 0));
    const QRect painted = paintedRect(image);
    // Glyphs fill most of the laid-out box, and the box is transparent around them.
    QVERIFY2(painted.width() * 2 > image.width(), qPrintable(QString("%1 in %2").arg(painted.width()).arg(image.width())));
    QVERIFY(painted.height() * 2 > image.height());
    QVERIFY(hasBlackInk(image));
    // Two opposite corners have to stay clear, which shows that painting does not fill a
    // background.
    QCOMPARE(qAlpha(image.pixel(image.width() - 1, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(0, image.height() - 1)), 0);
}

// Changes the font size after the content is set, so the size must follow without another call of
// setContent.
void tst_QtMmlDocument::baseFontSizeScalesLayout()
{
    QtMmlDocument document;
    QVERIFY(document.setContent(Fraction));
    QCOMPARE(document.baseFontPointSize(), 16);
    document.setBaseFontPointSize(15);
    const QSize small = document.size();
    document.setBaseFontPointSize(30);
    const QSize large = document.size();
    // Sizes are whole pixels, and doubling the small one doubles its rounding too: if widths of
    // 20.4 and 40.8 were rounded up to 21 and 41, the comparison would be 42 against 41.
    QVERIFY(qAbs(large.width() - 2 * small.width()) <= 2);
    QVERIFY(qAbs(large.height() - 2 * small.height()) <= 2);

    const QRect smallInk = paintedRect(render(Fraction, 15, QSize(), QPoint()));
    const QRect largeInk = paintedRect(render(Fraction, 30, QSize(), QPoint()));
    // Shows that the drawing grows along with the reported size. It asks for half as much again
    // rather than double, as hinting and soft edges shift the ink by a pixel or so.
    QVERIFY(largeInk.width() > smallInk.width() * 3 / 2);
}

// Draws the same letter with and without a root; ink more than half as wide again can only come
// from the sign and its bar.
void tst_QtMmlDocument::rootSignDrawn()
{
    const QRect root = paintedRect(render("<math><msqrt><mi>a</mi></msqrt></math>", 30, QSize(), QPoint()));
    const QRect base = paintedRect(render("<math><mi>a</mi></math>", 30, QSize(), QPoint()));
    QVERIFY(!base.isEmpty());
    QVERIFY2(root.width() > base.width() * 3 / 2, qPrintable(QString("%1 against %2").arg(root.width()).arg(base.width())));
}

void tst_QtMmlDocument::barsOfFractionsAndRoots_data()
{
    QTest::addColumn<QString>("mml");
    // Measured against the width of the ink, not of the image, so empty space at the sides does
    // not matter.
    QTest::addColumn<int>("minRunPercent"); // a bar is a run this long, in % of the formula's width
    QTest::addColumn<int>("bars");
    // Letters without horizontal strokes, so only bars make long runs.
    const QString simple = "<math><mfrac><mi>x</mi><mi>y</mi></mfrac></math>";
    // The outer bar spans nearly the whole width and the inner one less: at 90 % one bar is long
    // enough, at 60 % both are. The two rows together prove that each bar is there and has its own
    // length.
    const QString nested = "<math><mfrac><mfrac><mi>x</mi><mi>y</mi></mfrac><mi>v</mi></mfrac></math>";
    QTest::newRow("simple") << simple << 90 << 1;
    // The threshold is lowered to 60 % here so that a shortened bar would be noticed as well.
    QTest::newRow("no bar") << "<math><mfrac linethickness=\"0\"><mi>x</mi><mi>y</mi></mfrac></math>" << 60 << 0;
    QTest::newRow("nested, outer bar") << nested << 90 << 1;
    QTest::newRow("nested, both bars") << nested << 60 << 2;
    // The letters on both sides take up much of the width, so the bar is a far smaller share of it
    // than in a lone fraction.
    QTest::newRow("between other terms")
        << "<math><mi>v</mi><mfrac><mi>x</mi><mi>y</mi></mfrac><mi>v</mi></math>" << 25 << 1;
    QTest::newRow("square root") << "<math><msqrt><mi>x</mi><mi>v</mi></msqrt></math>" << 60 << 1;
    QTest::newRow("root with index")
        << "<math><mroot><mrow><mi>x</mi><mi>v</mi></mrow><mi>n</mi></mroot></math>" << 50 << 1;
}

void tst_QtMmlDocument::barsOfFractionsAndRoots()
{
    QFETCH(QString, mml);
    QFETCH(int, minRunPercent);
    QFETCH(int, bars);
    const QImage image = render(mml, 30, QSize(), QPoint());
    const int width = paintedRect(image).width();
    // With a width of 0 the minimum run would be 0 as well, and the rows of a blank image would
    // then count as one bar.
    QVERIFY(width > 0);
    // Whole-number division rounds the run down: 60 % of 55 pixels asks for 33.
    QCOMPARE(barCount(image, width * minRunPercent / 100), bars);
}

// The offset of 40, 25 leaves image to the left of the formula and above it, where stray ink can
// be seen; at the origin it would be cut off.
void tst_QtMmlDocument::paintsOnlyInsideItsRect_data()
{
    QTest::addColumn<QString>("mml");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("imageDpi"); // 0: the image's default
    // 0 does not mean no spill at all: the test then allows one pixel.
    QTest::addColumn<int>("slackDivisor"); // allowed spill: the formula's height divided by this
    // On the image's default resolution only anti-aliasing may spill over.
    QTest::newRow("fraction at the origin") << Fraction << QPoint(0, 0) << 0 << 0;
    QTest::newRow("fraction at an offset") << Fraction << QPoint(40, 25) << 0 << 0;
    QTest::newRow("root at an offset") << "<math><msqrt><mi>a</mi></msqrt></math>" << QPoint(40, 25) << 0 << 0;
    // Taller than the margin searched for ink beyond the box: the numerator on top still counts.
    QTest::newRow("tall table of fractions")
        << "<math><mtable>" + QString("<mtr><mtd><mfrac><mi>x</mi><mi>y</mi></mfrac></mtd></mtr>").repeated(5)
               + "</mtable></math>"
        << QPoint(10, 10) << 0 << 0;
    // Font sizes round differently on a denser device; the glyphs keep their size all the same.
    QTest::newRow("device of twice the resolution") << Fraction << QPoint(40, 25) << 192 << 8;
}

// Paints at pos on a larger image and requires that the ink stays within the document's size at
// that place, give or take the slack.
void tst_QtMmlDocument::paintsOnlyInsideItsRect()
{
    QFETCH(QString, mml);
    QFETCH(QPoint, pos);
    QFETCH(int, imageDpi);
    QFETCH(int, slackDivisor);
    QtMmlDocument document;
    document.setBaseFontPointSize(30);
    QVERIFY(document.setContent(mml));
    QImage image = transparentImage(QSize(400, 300));
    if (imageDpi) {
        // QImage counts dots per metre and an inch is 0.0254 m, so 192 dpi becomes 7559. It is set
        // before the painter is opened, which takes its resolution from the image.
        image.setDotsPerMeterX(qRound(imageDpi / 0.0254));
        image.setDotsPerMeterY(qRound(imageDpi / 0.0254));
    }
    QPainter painter(&image);
    document.paint(&painter, pos);
    painter.end();

    const QRect painted = paintedRect(image);
    // Tells a formula that was not drawn at all from one drawn in the wrong place.
    QVERIFY(!painted.isEmpty());
    // With a divisor of 8, a formula 80 pixels high may spill 10 pixels on each side.
    const int slack = slackDivisor ? document.size().height() / slackDivisor : 1;
    const QRect allowed = QRect(pos, document.size()).adjusted(-slack, -slack, slack, slack);
    QVERIFY2(allowed.contains(painted),
             qPrintable(QString("painted %1,%2 %3x%4").arg(painted.x()).arg(painted.y())
                            .arg(painted.width()).arg(painted.height())));
}

// Lines and columns count from 1, and the position is where the parser stopped, not where the
// mistake began.
void tst_QtMmlDocument::malformedTextReportsPosition_data()
{
    QTest::addColumn<QString>("mml");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    // Column 10 is the ">" that ends the wrong closing tag in "<mo>+</mi>".
    QTest::newRow("tag mismatch on line 3") << "<math>\n<mi>x</mi>\n<mo>+</mi>\n</math>" << 3 << 10;
    // The text has 16 characters, so column 17 is the place just after its end.
    QTest::newRow("unterminated") << "<math><mi>x</mi>" << 1 << 17;
    QTest::newRow("empty text") << "" << 1 << 1;
    // Refused with a message but without a position, which is reported as 0, 0.
    QTest::newRow("unknown entity") << "<math><mi>&nosuchentity;</mi></math>" << 0 << 0;
}

void tst_QtMmlDocument::malformedTextReportsPosition()
{
    QFETCH(QString, mml);
    QFETCH(int, line);
    QFETCH(int, column);
    QtMmlDocument document;
    QString message;
    // Starting at -1 makes sure that a reported 0 was written by setContent and not left over from
    // here.
    int errorLine = -1;
    int errorColumn = -1;
    QVERIFY(!document.setContent(mml, &message, &errorLine, &errorColumn));
    QVERIFY(!message.isEmpty());
    QCOMPARE(errorLine, line);
    QCOMPARE(errorColumn, column);
    QVERIFY(document.size().isEmpty());
}

// After a failed setContent the document must be as good as empty: no text, no size and nothing
// painted, instead of still showing the earlier formula.
void tst_QtMmlDocument::failedContentClearsPrevious()
{
    QtMmlDocument document;
    QVERIFY(document.setContent(Fraction));
    QVERIFY(!document.setContent("<math>"));
    QVERIFY(document.content().isEmpty());
    QVERIFY(document.size().isEmpty());
    QImage image = transparentImage(QSize(100, 100));
    QPainter painter(&image);
    document.paint(&painter, QPoint());
    painter.end();
    QVERIFY(paintedRect(image).isEmpty());
}

// The counter belongs to the class and other tests raise it too, so only differences from its
// first reading are compared.
void tst_QtMmlDocument::eachTextLaidOutOnce()
{
    // Texts no other test lays out.
    const QString text = "<math><mfrac><mi>q</mi><msqrt><mi>w</mi></msqrt></mfrac><mo>&sum;</mo></math>";
    // Differs from the first text by a single letter, which is enough to need a layout of its own.
    const QString other = "<math><mfrac><mi>q</mi><msqrt><mi>v</mi></msqrt></mfrac><mo>&sum;</mo></math>";
    const int before = QtMmlDocument::layoutCount();
    const QImage first = render(text, 30, QSize(), QPoint());
    QCOMPARE(QtMmlDocument::layoutCount(), before + 1);

    // The same text again, at another size and then at the first: no new layout, the same drawing.
    QtMmlDocument small;
    // The document that made the first layout is gone by now, so the layout must outlive it and
    // serve other documents and other font sizes.
    small.setBaseFontPointSize(15);
    QVERIFY(small.setContent(text));
    QCOMPARE(small.content(), text);
    QVERIFY(qAbs(first.width() - 2 * small.size().width()) <= 2);
    // Equal to the last pixel, so using the layout at 15 points in between has not altered it.
    QVERIFY(render(text, 30, QSize(), QPoint()) == first);
    QCOMPARE(QtMmlDocument::layoutCount(), before + 1);

    // Proves that the counter still moves; without this, a counter stuck after the first layout
    // would pass.
    QVERIFY(!render(other, 30, QSize(), QPoint()).isNull());
    QCOMPARE(QtMmlDocument::layoutCount(), before + 2);
    // A text that does not parse is never laid out.
    QVERIFY(!small.setContent("<math><mi>q</mi>"));
    QCOMPARE(QtMmlDocument::layoutCount(), before + 2);
}

// The tree builder and the layout recurse once per level: 30,000 levels would
// overflow the stack; the deepest formula read is still laid out.
void tst_QtMmlDocument::nestingIsBounded()
{
    // Wraps one letter in depth nested mrow elements inside a math element.
    const auto nested = [](int depth) {
        return "<math>" + QString("<mrow>").repeated(depth) + "<mi>x</mi>" + QString("</mrow>").repeated(depth)
               + "</math>";
    };
    QtMmlDocument document;
    QString message;
    QVERIFY(!document.setContent(nested(30000), &message));
    // The wording shows that the depth limit refused the text and not some other error, such as
    // one of the parser.
    QVERIFY2(message.contains("deeper than 256"), qPrintable(message));
    // 250 mrow elements with the math and the mi make 252 levels, just within the limit of 256.
    QVERIFY(document.setContent(nested(250), &message));
    QVERIFY(!document.size().isEmpty());
}

// The engine's cost grows with a formula's elements and the pixels it covers; a
// formula beyond what it draws in well under a second is refused, and quickly.
void tst_QtMmlDocument::largeFormulasBounded_data()
{
    QTest::addColumn<QString>("mml");
    QTest::addColumn<QString>("refusal"); // empty: drawn
    // The math and the mrow add two elements to those of the repeated unit.
    const auto row = [](const QString &unit, int count) {
        return "<math><mrow>" + unit.repeated(count) + "</mrow></math>";
    };
    const QString sum = "<mi>x</mi><mo>+</mo>";
    const QString fenced = "<mo>(</mo><mi>x</mi><mo>)</mo>";
    // 1990 units of two elements and the two around them make 3982, just below the limit of 4000.
    QTest::newRow("long sum") << row(sum, 1990) << QString();
    // Flat: as many children as one element may hold in any text.
    QTest::newRow("flat row of 98,000 elements") << row(sum, 49000) << "more than 4000 elements";
    QString attributes;
    // An element may not carry the same attribute twice, so the names are numbered: a0, a1 and so
    // on; otherwise the parser would refuse the text for that reason.
    for (int i = 0; i < 50000; ++i)
        attributes += QString(" a%1=\"%2\"").arg(i).arg(i % 7);
    QTest::newRow("an element of 50,000 attributes") << row("<mi" + attributes + ">x</mi>", 1)
                                                     << "more than 1000 attributes";
    // 230 units hold only 692 elements and are drawn, yet 250 units with 752 are refused by the
    // same limit: brackets must weigh more in that count than letters do.
    QTest::newRow("fenced terms") << row(fenced, 230) << QString();
    QTest::newRow("more fenced terms") << row(fenced, 250) << "more than 4000 elements";
    // About 1000 elements, again refused by the element limit; a "/" marked as stretchy by its
    // attribute has to weigh more too.
    QTest::newRow("stretchy attribute") << row("<mo stretchy=\"true\">/</mo><mi>x</mi>", 500)
                                        << "more than 4000 elements";
    // Five elements per table row, 790 times, plus the two outer ones make 3952: a formula close
    // to the limit without a long mrow.
    QTest::newRow("tall table")
        << "<math><mtable>" + QString("<mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr>").repeated(790)
               + "</mtable></math>"
        << QString();
    // Only 2002 elements, so the count lets it through and the area it covers is what refuses it.
    QTest::newRow("very wide words") << row("<mtext>hello world</mtext>", 2000) << "larger than 2000000 pixels";
}

void tst_QtMmlDocument::largeFormulasBounded()
{
    QFETCH(QString, mml);
    QFETCH(QString, refusal);
    QtMmlDocument document;
    document.setBaseFontPointSize(30);
    QString message;
    // An empty refusal means that the text has to be accepted, so one comparison serves both kinds
    // of row.
    QCOMPARE(document.setContent(mml, &message), refusal.isEmpty());
    if (refusal.isEmpty()) {
        QVERIFY(!document.size().isEmpty());
        return;
    }
    // Matching the text of the message tells which limit was hit; a refusal for another reason
    // fails the test.
    QVERIFY2(message.contains(refusal), qPrintable(message));
    QVERIFY(document.size().isEmpty());
}

QTEST_MAIN(tst_QtMmlDocument)
#include "tst_qtmmldocument.moc"
