/*
 * Checks PxDocxParagraph on small XML fragments: the HTML it yields, the style made from run
 * properties and the picture it finds. Each test has a _data() function that fills a table, and Qt
 * Test runs the test once for each row. The helpers ahead of the class wrap a fragment in a "w:p"
 * and spell out the expected spans, so a row holds little more than what differs. Strings are
 * compared exactly, spaces and the order of style entries included.
 */
#include <QDomDocument>
#include <QtTest>

#include "office/docx/pxdocxparagraph.h"
#include "office/pxofficexml.h"

namespace {

// Declares the prefixes used by the fixtures on their root element.
const QString Namespaces = QStringLiteral(
    "xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main' "
    "xmlns:wp='http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing' "
    "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' "
    "xmlns:pic='http://schemas.openxmlformats.org/drawingml/2006/picture' "
    "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'");

// Parses a "w:p" the way the importer reads parts: no namespace processing, blanks kept.
PxDocxParagraph paragraph(const QString &inner)
{
    QDomDocument dom;
    const QString xml = QLatin1String("<w:p ") + Namespaces + QLatin1String(">") + inner + QLatin1String("</w:p>");
    // qFatal() ends the program, so a mistyped fixture cannot pass for a paragraph without text.
    if (!PxOfficeXml::parsePart(xml.toUtf8(), dom))
        qFatal("fixture is not well-formed");
    // The constructor copies strings and numbers out of the tree, so the result may outlive dom.
    return PxDocxParagraph(dom.documentElement());
}

// Repeats the form readRun() writes, down to the space before the equals sign. The text is
// inserted as given, so rows pass it already escaped.
QString span(const QString &style, const QString &text)
{
    return QLatin1String("<span style =\"") + style + QLatin1String("\">") + text + QLatin1String("</span>");
}

// 12 points, the default size, as 16 pixels (4/3 pixel per point).
const QString Plain = QStringLiteral("font-family: Arial; font-size: 16px; color: #000000; ");

// The placement is the element name after "wp:". The nested elements are the chain readDrawing()
// descends, and an empty extent leaves that element out.
QString drawing(const QString &placement, const QString &extent, const QString &embed)
{
    return QLatin1String("<w:r><w:drawing><wp:") + placement + QLatin1String(">") + extent
           + QLatin1String("<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed='") + embed
           + QLatin1String("'/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:") + placement
           + QLatin1String("></w:drawing></w:r>");
}

// Takes strings, so that a row can give a value that is no number.
QString extent(const QString &cx, const QString &cy)
{
    return QLatin1String("<wp:extent cx='") + cx + QLatin1String("' cy='") + cy + QLatin1String("'/>");
}

} // namespace

class tst_PxDocxParagraph : public QObject
{
    Q_OBJECT
private slots:
    void html_data();
    void html();
    void runStyle_data();
    void runStyle();
    void picture_data();
    void picture();
};

void tst_PxDocxParagraph::html_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("html");

    // 28 half points are 14 points, or 18.67 pixels, which come out as 19.
    QTest::newRow("centred bold complex-script run")
        << "<w:pPr><w:jc w:val='center'/></w:pPr><w:r><w:rPr><w:rFonts w:cs='Tahoma'/><w:b/><w:sz w:val='28'/>"
           "</w:rPr><w:t>Water</w:t></w:r>"
        << "<p align=\"center\" margin-top: 20px; >"
               + span("font-family: Tahoma; font-size: 19px; color: #000000; font-weight: bold; ", "Water") + "</p>";
    // Pairs with the next row, where properties exist but name no alignment and the left default
    // appears.
    QTest::newRow("no paragraph properties: no align, run without properties: empty style")
        << "<w:r><w:t>Plain</w:t></w:r>"
        << "<p margin-top: 20px; >" + span("", "Plain") + "</p>";
    QTest::newRow("properties without alignment align left")
        << "<w:pPr><w:pStyle w:val='Normal'/></w:pPr><w:r><w:t>Plain</w:t></w:r>"
        << "<p align=\"left\" margin-top: 20px; >" + span("", "Plain") + "</p>";
    // The numbering values play no part; the presence of "w:numPr" is enough.
    QTest::newRow("numbered paragraph is a list item")
        << "<w:pPr><w:numPr><w:ilvl w:val='0'/><w:numId w:val='1'/></w:numPr></w:pPr><w:r><w:t>Item</w:t></w:r>"
        << "<ul left-margin: 20px;><li align=\"left\" margin-top: 20px; >" + span("", "Item") + "</li></ul>";
    // An absent and an empty "w:rPr" differ here: the first span has no style, the second carries
    // all the defaults.
    QTest::newRow("runs joined in order")
        << "<w:r><w:t>One</w:t></w:r><w:r><w:rPr/><w:t xml:space='preserve'> two</w:t></w:r>"
        << "<p margin-top: 20px; >" + span("", "One") + span(Plain, " two") + "</p>";
    // Rests on a parser that keeps text made only of blanks; if it were dropped, the middle span
    // would vanish and the words would meet as "ab".
    QTest::newRow("run of one blank keeps the words apart")
        << "<w:r><w:t>a</w:t></w:r><w:r><w:t xml:space='preserve'> </w:t></w:r><w:r><w:t>b</w:t></w:r>"
        << "<p margin-top: 20px; >" + span("", "a") + span("", " ") + span("", "b") + "</p>";
    // The fixture is escaped once for XML, so the paragraph receives bare brackets and has to
    // escape them again for HTML. Quotes, bare in the fixture, become entities too.
    QTest::newRow("markup characters are text")
        << "<w:r><w:t>a&lt;b &amp; c, &lt;i&gt;not italic&lt;/i&gt; \"q\"</w:t></w:r>"
        << "<p margin-top: 20px; >" + span("", "a&lt;b &amp; c, &lt;i&gt;not italic&lt;/i&gt; &quot;q&quot;")
               + "</p>";
    // Unescaped, the quote would end the align value and the rest would be read as a second
    // attribute.
    QTest::newRow("quote in alignment stays inside the attribute")
        << "<w:pPr><w:jc w:val='x\" onclick=\"y'/></w:pPr><w:r><w:t>t</w:t></w:r>"
        << "<p align=\"x&quot; onclick=&quot;y\" margin-top: 20px; >" + span("", "t") + "</p>";
    // The tab and the break leave nothing behind, and both pieces of text share one span.
    QTest::newRow("text of several w:t and a tab")
        << "<w:r><w:t>a</w:t><w:tab/><w:br/><w:t>b</w:t></w:r>"
        << "<p margin-top: 20px; >" + span("", "ab") + "</p>";
    // Without content html() gives an empty string, not a pair of empty tags.
    QTest::newRow("empty paragraph") << "" << "";
    // The empty "w:t" has no text node, so it must not be taken for a blank.
    QTest::newRow("runs without text") << "<w:r><w:rPr><w:b/></w:rPr></w:r><w:r><w:t/></w:r>" << "";
    QTest::newRow("runs inside a hyperlink are not read")
        << "<w:hyperlink r:id='rId3'><w:r><w:t>link</w:t></w:r></w:hyperlink>" << "";
}

void tst_PxDocxParagraph::html()
{
    QFETCH(QString, xml);
    QFETCH(QString, html);
    const PxDocxParagraph p = paragraph(xml);
    QCOMPARE(p.html(), html);
    // Both answers depend on the same content, so the expected HTML also tells what hasText() must
    // return.
    QCOMPARE(p.hasText(), !html.isEmpty());
}

void tst_PxDocxParagraph::runStyle_data()
{
    QTest::addColumn<QString>("properties");
    QTest::addColumn<QString>("style");

    // Empty means a "w:rPr" without children, since the test wraps each fragment in one.
    QTest::newRow("empty") << "" << Plain;
    QTest::newRow("10.5 pt as 14 px") << "<w:sz w:val='21'/>"
                                      << "font-family: Arial; font-size: 14px; color: #000000; ";
    // 22 half points are 11 points, or 14.67 pixels, which come out as 15.
    QTest::newRow("11 pt as 15 px") << "<w:sz w:val='22'/>"
                                    << "font-family: Arial; font-size: 15px; color: #000000; ";
    // toInt() gives 0 for a word. The default of 24 applies only when the element or its value is
    // missing.
    QTest::newRow("size no number") << "<w:sz w:val='big'/>"
                                    << "font-family: Arial; font-size: 0px; color: #000000; ";
    QTest::newRow("colour") << "<w:color w:val='C00000'/>"
                            << "font-family: Arial; font-size: 16px; color: #C00000; ";
    QTest::newRow("complex-script font only") << "<w:rFonts w:ascii='Times' w:cs='David'/>"
                                              << "font-family: David; font-size: 16px; color: #000000; ";
    // The element exists but lacks "w:cs", so the fallback comes from the attribute lookup and not
    // from a missing element.
    QTest::newRow("fonts without complex script") << "<w:rFonts w:ascii='Times'/>" << Plain;
    QTest::newRow("quote in font name escaped") << "<w:rFonts w:cs='A\"B'/>"
                                                << "font-family: A&quot;B; font-size: 16px; color: #000000; ";
    // The fixture lists them in reverse, which shows that the order comes from the code.
    QTest::newRow("bold, italic, underline in that order")
        << "<w:u w:val='single'/><w:i/><w:b/>"
        << Plain + "font-weight: bold; font-style: italic; text-decoration: underline; ";
    QTest::newRow("bold true") << "<w:b w:val='true'/>" << Plain + "font-weight: bold; ";
    QTest::newRow("bold 1") << "<w:b w:val='1'/>" << Plain + "font-weight: bold; ";
    QTest::newRow("bold on") << "<w:b w:val='on'/>" << Plain + "font-weight: bold; ";
    // This row and the next two cover the three values that isSwitchedOn() takes as off.
    QTest::newRow("bold 0") << "<w:b w:val='0'/>" << Plain;
    QTest::newRow("bold false") << "<w:b w:val='false'/>" << Plain;
    QTest::newRow("bold off") << "<w:b w:val='off'/>" << Plain;
    QTest::newRow("italic 0") << "<w:i w:val='0'/>" << Plain;
    QTest::newRow("italic false") << "<w:i w:val='false'/>" << Plain;
    QTest::newRow("underline none") << "<w:u w:val='none'/>" << Plain;
    // A missing value is not "none", so the line is drawn.
    QTest::newRow("underline without value") << "<w:u/>" << Plain + "text-decoration: underline; ";
    QTest::newRow("underline double") << "<w:u w:val='double'/>" << Plain + "text-decoration: underline; ";
    // Elements are matched by their whole name, so "w:bCs" does not stand in for "w:b".
    QTest::newRow("complex-script bold is not bold") << "<w:bCs/><w:iCs/>" << Plain;
}

void tst_PxDocxParagraph::runStyle()
{
    QFETCH(QString, properties);
    QFETCH(QString, style);
    // The style is checked through a whole paragraph, which also covers readRun() passing the
    // properties on. The "x" is needed, as a run without text writes no span.
    const QString xml = "<w:r><w:rPr>" + properties + "</w:rPr><w:t>x</w:t></w:r>";
    QCOMPARE(paragraph(xml).html(), "<p margin-top: 20px; >" + span(style, "x") + "</p>");
}

void tst_PxDocxParagraph::picture_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("hasPicture");
    QTest::addColumn<QString>("id");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");

    // Extents come back in EMU, unconverted; 914400 is one inch.
    QTest::newRow("inline") << drawing("inline", extent("1828800", "914400"), "rId9") << true << "rId9"
                            << qint64(1828800) << qint64(914400);
    QTest::newRow("anchored") << drawing("anchor", extent("360000", "720000"), "rId2") << true << "rId2"
                              << qint64(360000) << qint64(720000);
    // The id is still reported although hasPicture() is false, so callers have to ask hasPicture()
    // first.
    QTest::newRow("zero side") << drawing("inline", extent("0", "914400"), "rId9") << false << "rId9"
                               << qint64(0) << qint64(914400);
    // toLongLong() turns "wide" into 0, which ends like the row above.
    QTest::newRow("extent no number") << drawing("inline", extent("wide", "914400"), "rId9") << false << "rId9"
                                      << qint64(0) << qint64(914400);
    // The sizes keep their initial 0, as nothing is stored without an extent.
    QTest::newRow("no extent") << drawing("inline", "", "rId9") << false << "rId9" << qint64(0) << qint64(0);
    QTest::newRow("no placement") << "<w:r><w:drawing><wp:other/></w:drawing></w:r>" << false << "" << qint64(0)
                                  << qint64(0);
    // Each drawing overwrites the size and id of the one before, so one picture remains per
    // paragraph.
    QTest::newRow("later drawing wins")
        << drawing("inline", extent("360000", "360000"), "rId1") + drawing("inline", extent("720000", "720000"), "rId2")
        << true << "rId2" << qint64(720000) << qint64(720000);
    // The second drawing has an extent but no graphic: its size is stored, then readDrawing()
    // returns before it reaches the id.
    QTest::newRow("extent without picture keeps the earlier id")
        << drawing("inline", extent("360000", "360000"), "rId1")
               + "<w:r><w:drawing><wp:inline>" + extent("720000", "720000") + "</wp:inline></w:drawing></w:r>"
        << true << "rId1" << qint64(720000) << qint64(720000);
    // This width does not fit in 32 bits, so the row holds only while extents are read and kept as
    // 64-bit numbers.
    QTest::newRow("huge extent") << drawing("inline", extent("99999999999999", "914400"), "rId9") << true << "rId9"
                                 << qint64(99999999999999) << qint64(914400);
}

void tst_PxDocxParagraph::picture()
{
    QFETCH(QString, xml);
    QFETCH(bool, hasPicture);
    QFETCH(QString, id);
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    const PxDocxParagraph p = paragraph(xml);
    QCOMPARE(p.hasPicture(), hasPicture);
    QCOMPARE(p.pictureId(), id);
    QCOMPARE(p.pictureWidth(), width);
    QCOMPARE(p.pictureHeight(), height);
    // The fixtures hold no "w:t", and a drawing alone must not count as text.
    QVERIFY(!p.hasText());
}

// Runs without a GUI application, as the tests need only strings and a DOM tree.
QTEST_GUILESS_MAIN(tst_PxDocxParagraph)
#include "tst_pxdocxparagraph.moc"
