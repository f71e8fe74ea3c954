/*
 * Runs the text helpers of the presentation import on small XML fragments and compares what they
 * return, exactly where it is HTML. Inline fragments go through parse() into a QDomDocument, while
 * parts the plugin reads by path go through writePart() into a temporary directory. The builders
 * body(), run(), level() and listStyle() make the input, and span() makes expected output. One
 * plugin and one directory serve all the tests and rows, so a part is replaced when a later row
 * writes the same name.
 */
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "office/pxofficexml.h"
#include "office/pxpptxplugin.h"
#include "pxpptxpackage.h"

// Text bodies, list-style levels, layout placeholders, master text styles and
// relationships: the parts of the presentation import that make no items.
class tst_PxPptxText : public QObject
{
    Q_OBJECT
private slots:
    void init();

    // QtTest pairs a test with its table by name alone: bodyToHtml() takes its rows from
    // bodyToHtml_data(). Rename both together, or QFETCH finds no data.
    void bodyToHtml_data();
    void bodyToHtml();
    void inheritedStyles_data();
    void inheritedStyles();
    void styleLevels();
    void layoutPlaceholder_data();
    void layoutPlaceholder();
    void masterTextStyles_data();
    void masterTextStyles();
    void relations();

private:
    QString writePart(const QString &name, const QString &text);
    // The caller supplies the document so that it outlives the returned element, which points into
    // it.
    static QDomElement parse(QDomDocument &dom, const QString &xml);

    QTemporaryDir m_dir;
    PxPptxPlugin m_plugin{nullptr, nullptr};
};

namespace {
// Style strings end in "; " so that further declarations can be appended directly, as the
// underline rows do.
const QString Q = "\"";
// 24 points, the default size, as 32 pixels (4/3 pixel per point).
const QString arialBlack24 = "font-family: Arial; font-size: 32px; color: #000000; ";

QString body(const QString &content)
{
    // The root declares both prefixes, bound to the short URIs "a" and "p", so the fragments
    // inside can use them without declarations of their own.
    return "<p:txBody xmlns:a=\"a\" xmlns:p=\"p\">" + content + "</p:txBody>";
}

QString run(const QString &properties, const QString &text)
{
    // An empty properties string leaves out a:rPr altogether, which is a different case from an
    // empty a:rPr element: the first expects a bare span, the second a span with all the defaults.
    return "<a:r>" + properties + "<a:t>" + text + "</a:t></a:r>";
}

QString span(const QString &style, const QString &text)
{
    // The space before the equals sign is part of the expected output, since the HTML is compared
    // as a plain string.
    return "<span style =" + Q + style + Q + ">" + text + "</span>";
}

QString level(int n, const QString &attributes, const QString &children)
{
    // arg(n) fills both places of %1, in the start and the end tag. The attributes and children
    // are then put in by a single arg() call, so a percent sign in the attributes is not taken for
    // a place marker.
    return QString("<a:lvl%1pPr %2>%3</a:lvl%1pPr>").arg(n).arg(attributes, children);
}

// A list style with one level: bullet, margin, and run defaults.
QString listStyle(const QString &levels)
{
    // Several level() results may be joined in the argument; the "lvl 3" row passes three.
    return "<a:lstStyle>" + levels + "</a:lstStyle>";
}
} // namespace

void tst_PxPptxText::init()
{
    // QtTest calls init() before each row, and a failure here keeps that row from running.
    QVERIFY(m_dir.isValid());
}

// Returns the path of the written part, or an empty string when the file can't be opened. Opening
// with WriteOnly truncates a file left by an earlier row, and the file is flushed and closed as it
// goes out of scope, before the plugin reads it.
QString tst_PxPptxText::writePart(const QString &name, const QString &text)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text.toUtf8());
    return path;
}

QDomElement tst_PxPptxText::parse(QDomDocument &dom, const QString &xml)
{
    PxOfficeXml::parsePart(xml.toUtf8(), dom);
    return dom.documentElement();
}

void tst_PxPptxText::bodyToHtml_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("html");

    QTest::newRow("no paragraph") << body("<a:bodyPr/>") << "";
    // A paragraph without runs still gives a p element, with a fixed filler inside. The next row
    // expects the same for a field: its text "3" does not appear in the output.
    QTest::newRow("paragraph without runs") << body("<a:p><a:endParaRPr/></a:p>") << "<p><tr> </tr></p>";
    QTest::newRow("field only") << body("<a:p><a:fld id=\"x\"><a:t>3</a:t></a:fld></a:p>") << "<p><tr> </tr></p>";
    // Sizes are in hundredths of a point: 1800 is 18 points, times 4/3 gives 24 pixels. The bullet
    // turns the paragraph into a list item, and the centring is dropped. "World" has no a:rPr, so
    // its span carries no style.
    QTest::newRow("worked example")
        << body("<a:p><a:pPr algn=\"ctr\"><a:buChar char=\"*\"/></a:pPr>"
                + run("<a:rPr sz=\"1800\" b=\"1\"/>", "Hello") + "<a:br/>" + run("", "World") + "</a:p>")
        << "<ul><li>" + span("font-family: Arial; font-size: 24px; color: #000000; font-weight: bold; ", "Hello")
               + "<span><br/></span><span>World</span></li></ul>";
    // Only without a bullet does the alignment show: "ctr" is translated to "center", while "just"
    // in the next row passes through as it is.
    QTest::newRow("centred without bullet")
        << body("<a:p><a:pPr algn=\"ctr\"/>" + run("", "Hi") + "</a:p>")
        << "<p align=" + Q + "center" + Q + "><span>Hi</span></p>";
    QTest::newRow("unknown alignment kept") << body("<a:p><a:pPr algn=\"just\"/>" + run("", "x") + "</a:p>")
                                            << "<p align=" + Q + "just" + Q + "><span>x</span></p>";
    // Without a:pPr there is no align attribute. With an a:pPr that lacks algn, the later rows
    // expect align "left".
    QTest::newRow("no pPr, no alignment") << body("<a:p>" + run("", "x") + "</a:p>") << "<p><span>x</span></p>";
    // The XML parser turns the entities into plain characters, so they have to be escaped again on
    // the way to HTML.
    QTest::newRow("markup characters escaped")
        << body("<a:p>" + run("", "a&lt;b &amp; c") + "</a:p>") << "<p><span>a&lt;b &amp; c</span></p>";
    // The run holding a single space must survive parsing, or the words on both sides would be
    // joined.
    QTest::newRow("blank run kept") << body("<a:p>" + run("", "a") + run("", " ") + run("", "b") + "</a:p>")
                                    << "<p><span>a</span><span> </span><span>b</span></p>";
    QTest::newRow("empty a:t gives nothing") << body("<a:p><a:r><a:t/></a:r></a:p>") << "<p><span></span></p>";
    // An empty a:rPr is enough to bring in the defaults. 1050 is 10.5 points and gives exactly 14
    // pixels; 1100 is 11 points, 14.67 pixels, rounded to 15.
    QTest::newRow("size default 24 pt, points as 4/3 pixels")
        << body("<a:p>" + run("<a:rPr/>", "x") + run("<a:rPr sz=\"1050\"/>", "y") + run("<a:rPr sz=\"1100\"/>", "z") + "</a:p>")
        << "<p>" + span(arialBlack24, "x") + span("font-family: Arial; font-size: 14px; color: #000000; ", "y")
               + span("font-family: Arial; font-size: 15px; color: #000000; ", "z")
               + "</p>";
    // The font family comes from the a:cs element. A scheme colour is not looked up here, so the
    // text gets the default black.
    QTest::newRow("complex-script face, theme colour falls back")
        << body("<a:p>" + run("<a:rPr><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill><a:cs typeface=\"David\"/></a:rPr>", "x") + "</a:p>")
        << "<p>" + span("font-family: David; font-size: 32px; color: #000000; ", "x") + "</p>";
    // The order of the declarations matters for the comparison: weight, then style, then
    // decoration.
    QTest::newRow("bold italic underline")
        << body("<a:p>" + run("<a:rPr b=\"1\" i=\"1\" u=\"sng\"><a:solidFill><a:srgbClr val=\"c9211e\"/></a:solidFill></a:rPr>", "x") + "</a:p>")
        << "<p>" + span("font-family: Arial; font-size: 32px; color: #c9211e; font-weight: bold; font-style: italic; text-decoration: underline; ", "x") + "</p>";
    QTest::newRow("underline 1 and dbl underline, none does not")
        << body("<a:p>" + run("<a:rPr u=\"1\"/>", "a") + run("<a:rPr u=\"dbl\"/>", "b") + run("<a:rPr u=\"none\"/>", "c") + "</a:p>")
        << "<p>" + span(arialBlack24 + "text-decoration: underline; ", "a")
               + span(arialBlack24 + "text-decoration: underline; ", "b") + span(arialBlack24, "c") + "</p>";
    // Only the value "1" switches bold on; "true" is not accepted as a synonym.
    QTest::newRow("b and i other than 1 add nothing")
        << body("<a:p>" + run("<a:rPr b=\"true\" i=\"0\"/>", "x") + "</a:p>") << "<p>" + span(arialBlack24, "x") + "</p>";
    // The list style gives level 1 a bullet and a margin, but a:buNone in the paragraph cancels
    // both.
    QTest::newRow("buNone beats every list")
        << body(listStyle(level(1, "marL=\"457200\"", "<a:buChar char=\"-\"/>"))
                + "<a:p><a:pPr><a:buNone/></a:pPr>" + run("", "x") + "</a:p>")
        << "<p align=" + Q + "left" + Q + "><span>x</span></p>";
    // The bullet here comes from the list style inside the same text body. Margins are in EMU,
    // 9525 to a pixel: 457200 / 9525 = 48. The list item carries no alignment, so algn "r"
    // vanishes.
    QTest::newRow("own bullet with own margin, alignment dropped")
        << body(listStyle(level(1, "marL=\"457200\"", "<a:buChar char=\"-\"/>"))
                + "<a:p><a:pPr algn=\"r\"/>" + run("", "x") + "</a:p>")
        << "<ul><li style=" + Q + "margin-left: 48px; " + Q + "><span>x</span></li></ul>";
    // 360000 / 9525 = 37.7953, written with six significant digits. The margin of 1 at level 1
    // would show up if the wrong record were read.
    QTest::newRow("lvl 3 reads the third record")
        << body(listStyle(level(1, "marL=\"1\"", "<a:buChar char=\"-\"/>") + level(2, "", "")
                          + level(3, "marL=\"360000\"", "<a:buChar char=\"+\"/>"))
                + "<a:p><a:pPr lvl=\"3\"/>" + run("", "x") + "</a:p>")
        << "<ul><li style=" + Q + "margin-left: 37.7953px; " + Q + "><span>x</span></li></ul>";
    // There is no second record, and the paragraph doesn't fall back to the bullet of the first
    // one.
    QTest::newRow("level beyond the list: no bullet")
        << body(listStyle(level(1, "", "<a:buChar char=\"-\"/>")) + "<a:p><a:pPr lvl=\"2\"/>" + run("", "x") + "</a:p>")
        << "<p align=" + Q + "left" + Q + "><span>x</span></p>";
    QTest::newRow("margin 0 gives no style")
        << body(listStyle(level(1, "marL=\"0\"", "<a:buChar char=\"-\"/>")) + "<a:p>" + run("", "x") + "</a:p>")
        << "<ul><li><span>x</span></li></ul>";
    // With no runs there is no list item, even though the level has a bullet, but the margin of
    // the level moves to the p element.
    QTest::newRow("empty bulleted paragraph keeps margin")
        << body(listStyle(level(1, "marL=\"457200\"", "<a:buChar char=\"-\"/>")) + "<a:p/>")
        << "<p style=" + Q + "margin-left: 48px; " + Q + "><tr> </tr></p>";
}

void tst_PxPptxText::bodyToHtml()
{
    QFETCH(QString, xml);
    QFETCH(QString, html);
    QDomDocument dom;
    // The empty lists stand for layout and master levels, so only the body's own list style can
    // supply a bullet or margin.
    QCOMPARE(m_plugin.textBodyToHtml(parse(dom, xml), {}, {}), html);
}

void tst_PxPptxText::inheritedStyles_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("properties");
    QTest::addColumn<QString>("html");

    // The same level serves once as layout and once as master, so the rows differ only in where it
    // is inherited from. 3200 is 32 points, 42.67 pixels, rounded to 43.
    const QString bulleted =
        level(1, "marL=\"457200\"", "<a:buChar char=\"-\"/><a:defRPr sz=\"3200\" b=\"1\" u=\"sng\"><a:solidFill><a:srgbClr val=\"112233\"/></a:solidFill></a:defRPr>");
    QTest::newRow("bullet, margin, size, colour, bold, underline from the layout")
        << bulleted << "" << "<a:rPr/>"
        << "<ul><li style=" + Q + "margin-left: 48px; " + Q + ">"
               + span("font-family: Arial; font-size: 43px; color: #112233; font-weight: bold; text-decoration: underline; ", "x")
               + "</li></ul>";
    // From the master the size of 32 points is ignored, and the default of 24 points, 32 pixels,
    // stays. Bold and underline are inherited all the same.
    QTest::newRow("master gives bullet and colour, not size")
        << "" << bulleted << "<a:rPr/>"
        << "<ul><li style=" + Q + "margin-left: 48px; " + Q + ">"
               + span("font-family: Arial; font-size: 32px; color: #112233; font-weight: bold; text-decoration: underline; ", "x")
               + "</li></ul>";
    // An explicit b "0" and u "none" count as values and switch off what the layout sets; absent
    // attributes would have inherited it. Bullet and margin belong to the paragraph and stay.
    QTest::newRow("run's own values win")
        << bulleted << "" << "<a:rPr sz=\"1200\" b=\"0\" u=\"none\"><a:solidFill><a:srgbClr val=\"aabbcc\"/></a:solidFill></a:rPr>"
        << "<ul><li style=" + Q + "margin-left: 48px; " + Q + ">"
               + span("font-family: Arial; font-size: 16px; color: #aabbcc; ", "x") + "</li></ul>";
}

void tst_PxPptxText::inheritedStyles()
{
    QFETCH(QString, layout);
    QFETCH(QString, master);
    QFETCH(QString, properties);
    QFETCH(QString, html);
    QDomDocument layoutDom, masterDom, bodyDom;
    // parse() returns the p:txBody root, whose first child element is the a:lstStyle that
    // parseStyleLevels() expects. An empty column gives a list style without levels.
    const auto layoutLevels = m_plugin.parseStyleLevels(parse(layoutDom, body(listStyle(layout))).firstChildElement());
    const auto masterLevels = m_plugin.parseStyleLevels(parse(masterDom, body(listStyle(master))).firstChildElement());
    const QDomElement text = parse(bodyDom, body("<a:p>" + run(properties, "x") + "</a:p>"));
    QCOMPARE(m_plugin.textBodyToHtml(text, layoutLevels, masterLevels), html);
}

void tst_PxPptxText::styleLevels()
{
    QDomDocument dom;
    // Only the level elements may give records: a:defPPr and a:extLst are there to be skipped.
    const QDomElement list = parse(
        dom, "<a:lstStyle xmlns:a=\"a\"><a:defPPr algn=\"r\"/>"
                 + level(1, "algn=\"ctr\" marL=\"100\"",
                         "<a:buFont typeface=\"Symbol\"/><a:buChar char=\"o\"/><a:defRPr sz=\"4400\" b=\"1\" i=\"0\" u=\"sng\"><a:solidFill><a:srgbClr val=\"1f3864\"/></a:solidFill></a:defRPr>")
                 + level(3, "", "<a:defRPr><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:defRPr>")
                 + "<a:extLst/></a:lstStyle>");
    const QList<PxPptxTextStyle> levels = m_plugin.parseStyleLevels(list);
    // The list is dense: level 3 sits at index 1 because level 2 is not declared. The level field,
    // not the index, tells which level a record describes.
    QCOMPARE(levels.size(), 2);
    const PxPptxTextStyle &first = levels.at(0);
    QVERIFY(first.isSet);
    QCOMPARE(first.level, qint16(1));
    QCOMPARE(first.align, QString("ctr"));
    // Values are kept as the raw attribute text, with no conversion to pixels or points at this
    // stage.
    QCOMPARE(first.marginLeft, QString("100"));
    QCOMPARE(first.bulletFont, QString("Symbol"));
    QCOMPARE(first.bulletChar, QString("o"));
    QCOMPARE(first.fontSize, QString("4400"));
    QCOMPARE(first.color, QString("1f3864"));
    QCOMPARE(first.bold, QString("1"));
    QCOMPARE(first.italic, QString("0"));
    QCOMPARE(first.underline, QString("sng"));
    QCOMPARE(levels.at(1).level, qint16(3));
    // A scheme colour leaves the field empty, and a null node gives an empty list.
    QVERIFY(levels.at(1).color.isEmpty());
    QVERIFY(m_plugin.parseStyleLevels(QDomNode()).isEmpty());
}

// Type and index must both match, and a missing idx matches only an empty index, not "0". The
// expected rectangle repeats the numbers of the transform unscaled, in EMU.
void tst_PxPptxText::layoutPlaceholder_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QString>("align");

    QTest::newRow("title without idx") << "title" << "" << QRectF(457200, 273600, 8229600, 1144800) << "ctr";
    QTest::newRow("title with idx 0 does not match") << "title" << "0" << QRectF(0, 0, 0, 0) << "";
    // The layout has two body placeholders with idx 1. The first, at (1, 2, 3, 4), has no list
    // style; rectangle and levels are both expected from the second.
    QTest::newRow("second body match holds the list style") << "body" << "1" << QRectF(10, 20, 30, 40) << "l";
    QTest::newRow("other type gets nothing") << "subTitle" << "" << QRectF(0, 0, 0, 0) << "";
    QTest::newRow("empty type gets nothing") << "" << "" << QRectF(0, 0, 0, 0) << "";
}

void tst_PxPptxText::layoutPlaceholder()
{
    QFETCH(QString, type);
    QFETCH(QString, index);
    QFETCH(QRectF, rect);
    QFETCH(QString, align);
    const QString title = PxPptxPackage::textShape("<p:ph type=\"title\"/>", PxPptxPackage::transform(457200, 273600, 8229600, 1144800),
                                                   listStyle(level(1, "algn=\"ctr\"", "")) + "<a:p/>");
    const QString bodyWithout = PxPptxPackage::textShape("<p:ph type=\"body\" idx=\"1\"/>", PxPptxPackage::transform(1, 2, 3, 4), "<a:p/>");
    const QString bodyWith = PxPptxPackage::textShape("<p:ph type=\"body\" idx=\"1\"/>", PxPptxPackage::transform(10, 20, 30, 40),
                                                      listStyle(level(1, "algn=\"l\"", "")) + "<a:p/>");
    const QString path = writePart("layout.xml", PxPptxPackage::part("p:sldLayout", "<p:cSld><p:spTree>" + title
                                                                                        + bodyWithout + bodyWith
                                                                                        + "</p:spTree></p:cSld>"));
    // The start value differs from every expected rectangle, so the rows without a match prove
    // that the call resets it to zeros instead of leaving it untouched.
    QRectF found(1, 1, 1, 1);
    const QList<PxPptxTextStyle> levels = m_plugin.loadSlideLayout(path, type, index, found);
    QCOMPARE(found, rect);
    // first() must not be called on an empty list, so no levels are compared as an empty
    // alignment.
    QCOMPARE(levels.isEmpty() ? QString() : levels.first().align, align);
}

// The name has to equal that of a style element, prefix included. Longer text that merely starts
// with "p:bodyStyle" or "p:titleStyle" yields no levels, although both elements exist in the part.
void tst_PxPptxText::masterTextStyles_data()
{
    QTest::addColumn<QString>("styleName");
    QTest::addColumn<QString>("color");

    QTest::newRow("title") << "p:titleStyle" << "1f3864";
    QTest::newRow("body") << "p:bodyStyle" << "445566";
    QTest::newRow("centred title has no style") << "p:ctrTitleStyle" << "";
    QTest::newRow("empty") << "" << "";
    // Names built from a file's placeholder type never reach the query.
    QTest::newRow("query text in the type") << "p:bodyStyle | doc('/etc/passwd')" << "";
    QTest::newRow("path in the type") << "p:titleStyle/.." << "";
    QTest::newRow("quote in the type") << "p:\"Style" << "";
}

void tst_PxPptxText::masterTextStyles()
{
    QFETCH(QString, styleName);
    QFETCH(QString, color);
    const QString styles =
        "<p:txStyles><p:titleStyle>"
        + level(1, "algn=\"ctr\"", "<a:defRPr sz=\"4400\"><a:solidFill><a:srgbClr val=\"1f3864\"/></a:solidFill></a:defRPr>")
        + "</p:titleStyle><p:bodyStyle>"
        + level(1, "marL=\"342900\"", "<a:buChar char=\"*\"/><a:defRPr sz=\"3200\"><a:solidFill><a:srgbClr val=\"445566\"/></a:solidFill></a:defRPr>")
        + level(2, "", "") + "</p:bodyStyle><p:otherStyle/></p:txStyles>";
    const QString path =
        writePart("master.xml", PxPptxPackage::part("p:sldMaster", "<p:cSld><p:spTree/></p:cSld>" + styles));
    const QList<PxPptxTextStyle> levels = m_plugin.loadTextStyles(path, styleName);
    QCOMPARE(levels.isEmpty() ? QString() : levels.first().color, color);
    // The rows without a style end with the empty colour checked above. For the others the level
    // counts show that only the asked style was read: one for the title, and two for the body,
    // whose second level is empty but still counts.
    if (styleName == "p:titleStyle") {
        QCOMPARE(levels.size(), 1);
        QCOMPARE(levels.first().level, qint16(1));
        QCOMPARE(levels.first().align, QString("ctr"));
        QCOMPARE(levels.first().fontSize, QString("4400"));
        QVERIFY(levels.first().bulletChar.isEmpty());
    } else if (styleName == "p:bodyStyle") {
        QCOMPARE(levels.size(), 2);
        QCOMPARE(levels.first().bulletChar, QString("*"));
    }
}

void tst_PxPptxText::relations()
{
    // The second relationship has no Id, and the last spells its type with a capital letter: the
    // first case is kept with an empty id, the second is not an image, as types are compared
    // case-sensitively.
    const QString path = writePart(
        "slide.xml.rels",
        PxPptxPackage::relationships(
            PxPptxPackage::relationship("rId1", "image", "../media/image3.png")
            + "<Relationship Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"bare.png\"/>"
            + PxPptxPackage::relationship("rId3", "slideLayout", "../slideLayouts/slideLayout2.xml")
            + PxPptxPackage::relationship("rId4", "Image", "../media/upper.png")));
    const QList<PxPptxRelation> images = m_plugin.getRelationsFromType(path, PxPptxPlugin::imageType);
    // Matches come in the order of the file, and each target is cut down to its file name:
    // "../media/image3.png" becomes "image3.png".
    QCOMPARE(images.size(), 2);
    QCOMPARE(images.at(0).target, QString("image3.png"));
    QCOMPARE(images.at(0).id, QString("rId1"));
    QCOMPARE(images.at(1).target, QString("bare.png"));
    QVERIFY(images.at(1).id.isEmpty());
    const QList<PxPptxRelation> layouts = m_plugin.getRelationsFromType(path, PxPptxPlugin::slideLayoutType);
    QCOMPARE(layouts.size(), 1);
    QCOMPARE(layouts.first().target, QString("slideLayout2.xml"));
    // An empty type, a missing file and a part that isn't well-formed all end in an empty list.
    QVERIFY(m_plugin.getRelationsFromType(path, QString()).isEmpty());
    QVERIFY(m_plugin.getRelationsFromType(m_dir.filePath("missing.rels"), PxPptxPlugin::imageType).isEmpty());
    QVERIFY(m_plugin.getRelationsFromType(writePart("broken.rels", "<Relationships"), PxPptxPlugin::imageType).isEmpty());
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included below,
// after the class is complete.
QTEST_MAIN(tst_PxPptxText)
#include "tst_pxpptxtext.moc"
