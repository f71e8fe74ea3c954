/*
 * Compares, pixel by pixel, formulas drawn by QtMmlDirectLayout with the same formulas drawn by
 * Qwt's MathML text engine, and checks the entity table and the row grouping on the way. Both
 * drawings go onto transparent canvases of the same margin, with the same font size and origin, so
 * that the images can be compared whole. Glyph caches are settled before the drawings to be
 * compared are made. Further tests cover texts that only one of the two ways accepts.
 */
#include "qtmmldirectlayout.h"
#include "qtmmlentitytable.h"
#include "qtmmlrowgrouping.h"

#include <QDomDocument>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <qwt_mathml_text_engine.h>

namespace {

// Both ways draw at the engine's base size, as the document does.
const int EngineBasePointSize = 16;
// Room for ink that reaches well past the formula's box, marks above letters among it.
const QPoint Origin(60, 60);
// Keeps each row of the entity test to a moderate width; with more than 1900 entities this makes
// at least ten rows, and a failure names the batch by its first index.
const int EntitiesPerRow = 200;

QImage canvas(const QSizeF &size)
{
    // A formula 100.2 wide gets an image of 101 + 2 * 60 = 221 pixels, so the margin is the same
    // on both sides.
    QImage image(qCeil(size.width()) + 2 * Origin.x(), qCeil(size.height()) + 2 * Origin.y(),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, which would make two equal drawings compare as
    // different.
    image.fill(Qt::transparent);
    return image;
}

void setEngineFont(QPainter &painter)
{
    QFont font = painter.font();
    font.setPointSize(EngineBasePointSize);
    painter.setFont(font);
}

// What the engine's text-engine front end draws for text.
QImage frontEndDrawing(const QString &text, QSizeF *size)
{
    // The size is asked for first because the canvas depends on it; a caller also reads it to
    // learn whether the engine accepted the text, as a refused one gives an empty size.
    QwtMathMLTextEngine engine;
    *size = engine.textSize(QFont(), 0, text);
    QImage image = canvas(*size);
    QPainter painter(&image);
    setEngineFont(painter);
    engine.draw(&painter, QRectF(Origin, *size), Qt::AlignLeft | Qt::AlignTop, text);
    return image;
}

QImage directDrawing(const QtMmlDirectLayout &layout)
{
    QImage image = canvas(layout.size());
    QPainter painter(&image);
    setEngineFont(painter);
    layout.draw(&painter, Origin);
    return image;
}

// Qt draws a combining mark that the font attaches at a fractional position up to a
// pixel apart the first times it meets it there, until its glyph caches settle: the
// front end drawing one formula twice differs from itself. Comparing a first drawing
// with a later one would compare that history, not the two ways.
void settleGlyphCaches(const QtMmlDirectLayout &layout)
{
    // Draws once and then up to eight times more, stopping at the first two successive images that
    // are equal. If none are, it returns all the same and leaves the verdict to the caller's
    // comparison.
    QImage previous = directDrawing(layout);
    for (int i = 0; i < 8; ++i) {
        QImage next = directDrawing(layout);
        if (next == previous)
            return;
        previous = next;
    }
}

// The front end cannot draw this one: its declaration expands to a "<" that the
// engine's parser then takes for markup.
const char *const MarkupEntity = "nvlt";

// The named references of the table from first on, each once, in a text row.
QString entityRow(int first)
{
    QString row = QStringLiteral("<math><mtext>");
    for (int i = first; i < qMin(first + EntitiesPerRow, QtMmlEntityTable::count()); ++i) {
        // Left out because this one reference would make the front end refuse the whole row, and
        // with it the comparison of up to 199 others.
        if (qstrcmp(QtMmlEntityTable::name(i), MarkupEntity) != 0)
            row += QLatin1Char('&') + QLatin1String(QtMmlEntityTable::name(i)) + QLatin1Char(';');
    }
    return row + QStringLiteral("</mtext></math>");
}

} // namespace

class tst_QtMmlDirectLayout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void drawsLikeTheFrontEnd_data();
    void drawsLikeTheFrontEnd();
    void longRowsSplitDrawAsOneRow_data();
    void longRowsSplitDrawAsOneRow();
    void drawsWhatTheFrontEndRefuses();
    void leavesTextsToTheFrontEnd_data();
    void leavesTextsToTheFrontEnd();
    void resolvesReferences_data();
    void resolvesReferences();
    void tableLookup();
};

// Qt Test calls this before each test function, so where the direct layout is not built in, the
// tests of the entity table are skipped too.
void tst_QtMmlDirectLayout::init()
{
    if (!QtMmlDirectLayout::available())
        QSKIP("this build lays formulas out through the engine's front end only");
}

void tst_QtMmlDirectLayout::drawsLikeTheFrontEnd_data()
{
    QTest::addColumn<QString>("mml");
    QTest::newRow("fraction") << "<math><mi>x</mi><mo>=</mo><mfrac><mn>1</mn><mn>2</mn></mfrac></math>";
    QTest::newRow("marked fraction")
        << "<math><mrow><mi mathcolor=\"transparent\">.</mi><mfrac><mi>x</mi><mi>y</mi></mfrac></mrow></math>";
    QTest::newRow("nested fractions") << "<math><mfrac><mfrac><mi>x</mi><mi>y</mi></mfrac><mi>v</mi></mfrac></math>";
    QTest::newRow("no bar") << "<math><mfrac linethickness=\"0\"><mi>x</mi><mi>y</mi></mfrac></math>";
    QTest::newRow("square root") << "<math><msqrt><mi>x</mi><mo>+</mo><mn>1</mn></msqrt></math>";
    QTest::newRow("root with index") << "<math><mroot><mrow><mi>x</mi><mi>v</mi></mrow><mi>n</mi></mroot></math>";
    QTest::newRow("superscript and entity")
        << "<math><msup><mi>e</mi><mrow><mi>i</mi><mi>&pi;</mi></mrow></msup><mo>+</mo><mn>1</mn></math>";
    // Mixes references with letters in one text and puts a predefined one, &amp;, right after a
    // named one, so replacing must neither lose the text between nor touch what XML resolves
    // itself.
    QTest::newRow("entities inside a text")
        << "<math><mi>a&alpha;b</mi><mo>&InvisibleTimes;</mo><mi>&Gamma;&amp;</mi></math>";
    QTest::newRow("namespace and numeric reference")
        << "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>&#x3B1;</mi><mo>&lt;</mo><mn>2</mn></math>";
    QTest::newRow("scripts, fences and a table")
        << "<math><msubsup><mo>&int;</mo><mn>0</mn><mi>&infin;</mi></msubsup><mfenced><mi>a</mi><mi>b</mi></mfenced>"
           "<mtable><mtr><mtd><mn>1</mn></mtd><mtd><mn>0</mn></mtd></mtr>"
           "<mtr><mtd><mn>0</mn></mtd><mtd><mn>1</mn></mtd></mtr></mtable>"
           "<munderover><mo>&sum;</mo><mi>i</mi><mi>n</mi></munderover><mover><mi>x</mi><mo>&macr;</mo></mover></math>";
    QTest::newRow("stretched brackets")
        << "<math><mo>(</mo><mfrac><mn>1</mn><mrow><mn>1</mn><mo>+</mo><mfrac><mn>1</mn><mi>x</mi></mfrac></mrow></mfrac>"
           "<mo>)</mo><mspace width=\"1em\"/><mtext>if </mtext><mi mathvariant=\"bold\">v</mi></math>";
    // The line breaks and indentation become text between the elements, which must not add any
    // space to the formula in one way and not in the other.
    QTest::newRow("spread over lines") << "<math>\n  <mi>x</mi>\n  <mo>+</mo>\n  <mn>1</mn>\n</math>";
    // Marks the font attaches to the letter before them, at fractional positions and
    // well above the formula's box.
    QTest::newRow("combining marks over letters")
        << "<math><mtext>x&tdot;ix&tdot;iix&tdot;iiix&tdot;iiiix&tdot;</mtext>"
           "<mi>x&#x302;ix&#x302;iix&#x302;iiix&#x302;iiiix&#x302;</mi></math>";
    // Every entity the engine declares, so a wrong or missing replacement shows.
    for (int first = 0; first < QtMmlEntityTable::count(); first += EntitiesPerRow)
        QTest::addRow("entities from %d", first) << entityRow(first);
}

void tst_QtMmlDirectLayout::drawsLikeTheFrontEnd()
{
    QFETCH(QString, mml);
    QtMmlDirectLayout layout;
    // The same default font size that frontEndDrawing hands to textSize; the sizes could not be
    // compared otherwise.
    QVERIFY(layout.setContent(mml, QFont().pointSize()));
    settleGlyphCaches(layout);
    QSizeF expectedSize;
    const QImage expected = frontEndDrawing(mml, &expectedSize);
    // An empty size would mean that the front end refused the text, leaving nothing to compare
    // with.
    QVERIFY(!expectedSize.isEmpty());
    // Checked before the images, since a different size also makes a different canvas and would
    // show up only as unequal pixels.
    QCOMPARE(layout.size(), expectedSize);
    QVERIFY(directDrawing(layout) == expected);
}

void tst_QtMmlDirectLayout::longRowsSplitDrawAsOneRow_data()
{
    QTest::addColumn<QString>("mml");
    const auto row = [](const QString &head, const QString &unit, int count, const QString &tail) {
        return "<math>" + head + unit.repeated(count) + tail + "</math>";
    };
    // 81 children make three groups; the first ends with the "+" at place 31, which must stay
    // infix although nothing follows it in its group.
    QTest::newRow("sums") << row("", "<mi>x</mi><mo>+</mo>", 40, "<mi>y</mi>");
    // 143 children: the leading "-" is a prefix and the closing "!" a postfix in the long row,
    // while the "-" at place 32 starts a group and must still be spaced as infix.
    QTest::newRow("signs first and last") << row("<mo>-</mo>", "<mi>x</mi><mo>-</mo>", 70, "<mi>y</mi><mo>!</mo>");
    // 201 children of the mrow; the "(" at place 32 opens the second group, and its bracket is
    // measured against a shorter row than before.
    QTest::newRow("fenced fractions")
        << row("<mrow>", "<mo>(</mo><mfrac><mi>a</mi><mi>b</mi></mfrac><mo>)</mo><mo>&times;</mo>", 50,
               "<mn>1</mn></mrow>");
    QTest::newRow("root of a long row") << row("<msqrt>", "<mn>2</mn><mo>&sdot;</mo>", 45, "<mn>3</mn></msqrt>");
    // 2201 children need two levels of groups, 69 and then 3, so operators at the edges of the
    // outer groups are covered as well.
    QTest::newRow("rows of rows") << row("", "<mi>a</mi><mo>=</mo>", 1100, "<mi>b</mi>");
}

// The engine draws a row split into nested rows as it draws the long row.
void tst_QtMmlDirectLayout::longRowsSplitDrawAsOneRow()
{
    QFETCH(QString, mml);
    QDomDocument dom;
    QVERIFY(dom.setContent(mml));
    // True only if something was split, so a sample that became too short for the limit fails here
    // instead of testing nothing.
    QVERIFY(QtMmlRowGrouping::group(dom));
    // An indent of -1 adds no line breaks or spaces, which would otherwise be extra text in the
    // formula.
    const QString grouped = dom.toString(-1);
    QVERIFY(!grouped.contains(QString("<mi>x</mi>").repeated(QtMmlRowGrouping::MaxRowLength + 1)));
    QtMmlDirectLayout layout;
    QVERIFY(layout.setContent(grouped, QFont().pointSize()));
    settleGlyphCaches(layout);
    QSizeF expectedSize;
    // The front end gets the unsplit text, so this compares the split row with the long one.
    const QImage expected = frontEndDrawing(mml, &expectedSize);
    QCOMPARE(layout.size(), expectedSize);
    QVERIFY(directDrawing(layout) == expected);
}

void tst_QtMmlDirectLayout::drawsWhatTheFrontEndRefuses()
{
    const QString mml = QStringLiteral("<math><mi>a</mi><mo>&%1;</mo><mi>b</mi></math>").arg(MarkupEntity);
    QSizeF frontEndSize;
    frontEndDrawing(mml, &frontEndSize);
    // Confirms that the front end still refuses this text; if it ever accepts it, the entity can
    // rejoin the rows of entityRow.
    QVERIFY(frontEndSize.isEmpty());
    QtMmlDirectLayout layout;
    QVERIFY(layout.setContent(mml, QFont().pointSize()));
    QSizeF plainSize;
    frontEndDrawing(QStringLiteral("<math><mi>a</mi><mo>&lt;</mo><mi>b</mi></math>"), &plainSize);
    // The front end has no drawing of this formula to offer, so one with a plain "<" stands in,
    // and the heights alone are compared.
    QCOMPARE(layout.size().height(), plainSize.height());
}

// Texts that setContent must turn down, leaving the layout empty.
void tst_QtMmlDirectLayout::leavesTextsToTheFrontEnd_data()
{
    QTest::addColumn<QString>("mml");
    QTest::newRow("unknown entity") << "<math><mi>&nosuchentity;</mi></math>";
    // Inside a CDATA section "&pi;" is five plain characters, not a reference, so replacing it
    // there would change the text.
    QTest::newRow("entity beside a section") << "<math><mi>&pi;</mi><mtext><![CDATA[&pi;]]></mtext></math>";
    QTest::newRow("entity beside a comment") << "<math><mi>&pi;</mi><!-- &pi; --></math>";
    // A text that opens with an XML declaration is turned down even though it holds no reference
    // at all.
    QTest::newRow("declaration of its own") << "<?xml version=\"1.0\"?><math><mi>x</mi></math>";
}

void tst_QtMmlDirectLayout::leavesTextsToTheFrontEnd()
{
    QFETCH(QString, mml);
    QtMmlDirectLayout layout;
    QVERIFY(!layout.setContent(mml, QFont().pointSize()));
    QVERIFY(layout.size().isEmpty());
}

// Known names become numeric references, so the result needs no entity declarations to be parsed;
// the expected text of a failing row is left null and not looked at.
void tst_QtMmlDirectLayout::resolvesReferences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("resolved");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "<mi>x</mi>" << true << "<mi>x</mi>";
    QTest::newRow("named") << "<mi>a&pi;b&Gamma;</mi>" << true << "<mi>a&#x003C0;b&#x00393;</mi>";
    QTest::newRow("several characters") << "<mo>&nlE;</mo>" << true << "<mo>&#x02266;&#x00338;</mo>";
    QTest::newRow("predefined and numeric kept")
        << "<mo>&amp;&lt;&gt;&quot;&apos;&#x3B1;&#945;</mo>" << true << "<mo>&amp;&lt;&gt;&quot;&apos;&#x3B1;&#945;</mo>";
    // One unknown name fails the whole text, even when a known one comes before it.
    QTest::newRow("unknown") << "<mi>&pi;&nosuch;</mi>" << false << QString();
    QTest::newRow("comment with a named reference") << "<mi>&pi;</mi><!-- x -->" << false << QString();
    // With no named reference there is nothing to replace, so the comment does no harm and the
    // text comes back as it was.
    QTest::newRow("comment, numeric reference only") << "<mi>&#x3B1;</mi><!-- x -->" << true
                                                     << "<mi>&#x3B1;</mi><!-- x -->";
}

void tst_QtMmlDirectLayout::resolvesReferences()
{
    QFETCH(QString, text);
    QFETCH(bool, resolved);
    QFETCH(QString, expected);
    QString result;
    QCOMPARE(QtMmlEntityTable::resolve(text, &result), resolved);
    if (resolved)
        QCOMPARE(result, expected);
}

void tst_QtMmlDirectLayout::tableLookup()
{
    // Guards the loops below, which would pass on an empty table without checking anything.
    QVERIFY(QtMmlEntityTable::count() > 1900);
    // Strictly ascending by byte value, so no name occurs twice and capitals come before small
    // letters: "Gamma" before "alpha".
    for (int i = 1; i < QtMmlEntityTable::count(); ++i)
        QVERIFY2(qstrcmp(QtMmlEntityTable::name(i - 1), QtMmlEntityTable::name(i)) < 0, QtMmlEntityTable::name(i));
    for (int i = 0; i < QtMmlEntityTable::count(); ++i)
        QVERIFY(QtMmlEntityTable::value(QtMmlEntityTable::name(i)));
    // A value is the text of a numeric reference, not the character itself.
    QCOMPARE(QByteArray(QtMmlEntityTable::value("alpha")), QByteArray("&#x003B1;"));
    QVERIFY(!QtMmlEntityTable::value("nosuch"));
    QVERIFY(!QtMmlEntityTable::value(""));
}

// Creates the application object that fonts and painting need; the moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_QtMmlDirectLayout)
#include "tst_qtmmldirectlayout.moc"
