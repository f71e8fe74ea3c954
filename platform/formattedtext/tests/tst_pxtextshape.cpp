#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

#include "pxlinkedsheets.h"
#include "pxmarkuptokenizer.h"
#include "pxqtmodel.h"
#include "pxtextdocument.h"
#include "pxtextshape.h"

// The text shape rule against the shapes that stall Qt's layout and the ways of writing
// them that Qt reads: each text is shown whole or simplified, and what Qt builds of the text
// shown is read from its document model without laying it out (tables inside tables,
// cells, list levels, pictures, every length), never timed.
class tst_PxTextShape : public QObject
{
    Q_OBJECT
private slots:
    void shapes_data();
    void shapes();
    void teachersTextsShowAsWritten_data();
    void teachersTextsShowAsWritten();
    void writtenOneWay_data();
    void writtenOneWay();
    void shapedTwiceStaysAsShaped_data();
    void shapedTwiceStaysAsShaped();
    void everyPictureIsNamed();
    void linesKeepWithinTheBudget_data();
    void linesKeepWithinTheBudget();
    void workIsLinear_data();
    void workIsLinear();
    void linkedSheetIsBounded();
};

namespace {

QString nested(const QString &open, const QString &middle, const QString &close, int depth)
{
    return open.repeated(depth) + middle + close.repeated(depth);
}

QString tables(int depth)
{
    return nested(QStringLiteral("<table border=\"1\"><tr><td>"), QStringLiteral("inner"),
                  QStringLiteral("</td></tr></table>"), depth);
}

} // namespace

void tst_PxTextShape::shapes_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("simplified");
    QTest::addColumn<int>("tableDepth");
    QTest::addColumn<int>("listDepth");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QString>("stillShown");

    const int flat = PxTextShape::TablesFlattened;
    const int cut = PxTextShape::LengthsCut;
    const int deep = PxTextShape::ElementsLeftOut;
    const int many = PxTextShape::PicturesLeftOut;
    const QString cell = QStringLiteral("<table><tr><td style=\"%1\">x</td></tr></table>");
    QTest::newRow("tables 3 deep") << tables(3) << 0 << 3 << 0 << 0 << "inner";
    QTest::newRow("tables 8 deep") << tables(8) << flat << 5 << 0 << 0 << "inner";
    QTest::newRow("tables 20 deep") << tables(20) << flat << 5 << 0 << 0 << "inner";
    QTest::newRow("tables 40 deep") << tables(40) << flat << 5 << 0 << 0 << "inner";
    QTest::newRow("tables 300 deep") << tables(300) << flat << 5 << 0 << 0 << "inner";
    QTest::newRow("tables 300 deep, unclosed") << QStringLiteral("<table><tr><td>").repeated(300) + "inner"
                                               << flat << 5 << 0 << 0 << "inner";
    // Qt builds the parts of a table in a script or style element into the document around
    // it, in ways that hang on what closes them: a row closed there marks the paragraph
    // with an indent, a second row closed after it does not.
    QTest::newRow("a bare cell in a style element") << "<style><td>x</style>y" << deep << 1 << 0 << 0 << "x";
    QTest::newRow("a row in a script") << "<script><tr><td>x</script>y" << deep << 1 << 0 << 0 << "x";
    QTest::newRow("text after the table of a bare cell in a style element") << "<style><td></table>e" << deep << 1
                                                                              << 0 << 0 << "";
    QTest::newRow("the table of a bare cell in a style element closed by a bold element's end")
        << "<style><b><td>x</b>y</style>z" << deep << 1 << 0 << 0 << "x";
    QTest::newRow("a bare cell in a style element in the html element") << "<html><style><td" << deep << 1 << 0 << 0
                                                                          << "";
    QTest::newRow("a caption in a style element in the html element") << "<html><style><caption" << deep << 0 << 0
                                                                        << 0 << "";
    QTest::newRow("a style element in a style element") << "<p><style><style>p{color:red}</><p>x" << deep << 0 << 0
                                                          << 0 << "x";
    QTest::newRow("a row closed in a style element") << "<style><table><tr></tr>" << deep << 0 << 0 << 0 << "";
    QTest::newRow("a row closed at once in a style element") << "<style><table><tr</" << deep << 0 << 0 << 0 << "";
    // Past an end tag that closes nothing, text goes on a style element's sheet, which Qt
    // reads again at each end tag.
    QTest::newRow("a sheet's text after an end tag that closes nothing")
        << "<style>*{margin:9</>}</style><ul><li>x</ul>" << deep << 0 << 1 << 0 << "x";
    // Qt takes a weight of more digits than a double holds as an infinite one.
    QTest::newRow("a weight of more digits than a double holds")
        << "<b style=\"font-weight:" + QString(320, QLatin1Char('4')) + "\">x</b>" << cut << 0 << 0 << 0 << "x";
    QTest::newRow("an empty sheet's text after an end tag without a name")
        << "<style></>*{margin:9}</style><ul><li>x</ul>" << deep << 0 << 1 << 0 << "x";
    // Qt shows nothing of a head element but the tables it makes in it, which take in the
    // paragraph after them.
    QTest::newRow("a cell in a head element") << "<head><p><td/><p>x" << deep << 1 << 0 << 0 << "x";
    QTest::newRow("cells in head elements") << QStringLiteral("<head>a<td>b</td>").repeated(3) << deep << 1 << 0 << 0
                                            << "b";
    QTest::newRow("a cell in a head element in another") << "<head><head><td>x" << deep << 1 << 0 << 0 << "x";
    QTest::newRow("a cell in a title element") << "<title><p><td/><p>x" << deep << 1 << 0 << 0 << "x";
    QTest::newRow("a cell in a title element in a head element") << "<head><title><td>x</td><p>y" << deep << 1 << 0
                                                                 << 0 << "y";
    // The place the first of the end tags written leaves keeps the direction Qt gave it in
    // the html element (or the one with a direction), and the element placed takes it.
    QTest::newRow("html elements closed by placing a term") << "<html><html><dt>x" << deep << 0 << 0 << 0 << "x";
    QTest::newRow("html elements closed by placing a row") << "<table><html><html><tr><td>x" << deep << 1 << 0 << 0
                                                           << "x";
    QTest::newRow("a term's end tag closing a description with a list of terms")
        << "<dt><dd><dl></dt></dl>x" << deep << 0 << 0 << 0 << "x";
    QTest::newRow("a void element's end tag after the end tag of what held it")
        << "<td><img></td></img>d" << deep << 1 << 0 << 1 << "d";
    QTest::newRow("a void element's end tag after a text and the end tag of what held them")
        << "<td><table><tr><td><img></td>n</img></td>d" << deep << 2 << 0 << 1 << "d";
    QTest::newRow("a paragraph closed by placing past an html element in a head element")
        << "<head><p><html><p/></head><body>x" << deep << 0 << 0 << 0 << "x";
    QTest::newRow("centers closed by placing a row and a list of terms")
        << "<table><center><center><tr><dl>x" << deep << 0 << 0 << 0 << "x";
    QTest::newRow("a line height of more digits than a double holds")
        << "<p style=\"line-height:" + QString(400, QLatin1Char('9')) + "\">x" << cut << 0 << 0 << 0 << "x";
    QTest::newRow("fonts around a list with a direction closed by placing a head cell")
        << "<font><ol dir=rtl><font><th>x" << deep << 0 << 0 << 0 << "x";
    QTest::newRow("a style element's end and an html element closed by placing a description")
        << "<html><><style><dd>x" << deep << 0 << 0 << 0 << "x";
    QTest::newRow("a term and its description closed by placing in a list of terms in a term")
        << "<dt><dl><dt><dd>x<dt>y" << deep << 0 << 0 << 0 << "y";
    QTest::newRow("a term and its description closed by placing in a list in a description in a term out of a list")
        << "<dt><dl><dd><dl><dt><dd>x<dt>y" << deep << 0 << 0 << 0 << "y";
    QTest::newRow("a term that held a description closed by placing in a list of terms in a term")
        << "<dt><dl><dt><dd/>x<dt>y" << deep << 0 << 0 << 0 << "y";
    QTest::newRow("a term and its description closed by placing in a list in a list in a term")
        << "<dl><dt><d><dl><dd><dl><dt><dd>x<dt>y" << deep << 0 << 0 << 0 << "y";
    // Blocks in a script or style element leave their formats to the blocks around, as the
    // elements open around them decide.
    QTest::newRow("a heading closed at once in a style element") << "<style><h1/>w</style>x" << deep << 0 << 0 << 0
                                                                 << "x";
    QTest::newRow("a paragraph in a style element in an html element in a paragraph")
        << "<p>x<html><style><p>" << deep << 0 << 0 << 0 << "x";
    QTest::newRow("an html element in a script element in a cell")
        << "<div>x<td><script><html><br></div" << deep << 1 << 0 << 0 << "x";
    QTest::newRow("a list in a script element in a cell") << "<ul><td>x<script><ul><dd" << deep << 1 << 0 << 0 << "x";
    QTest::newRow("a paragraph in a script element in a cell")
        << "<p><td>x<script><p><p/></p" << deep << 1 << 0 << 0 << "x";
    QTest::newRow("padding 1e9px") << cell.arg("padding:1e9px") << cut << 1 << 0 << 0 << "x";
    QTest::newRow("padding 1000000000px") << cell.arg("padding:1000000000px") << cut << 1 << 0 << 0 << "x";
    QTest::newRow("padding-left 5e7pt, read by Qt as none") << cell.arg("padding-left:5e7pt") << 0 << 1 << 0 << 0 << "x";
    QTest::newRow("cellpadding") << "<table cellpadding=\"1000000000\"><tr><td>x</td></tr></table>" << cut << 1 << 0
                                 << 0 << "x";
    QTest::newRow("cellspacing") << "<table cellspacing=1000000000><tr><td>x</td></tr></table>" << cut << 1 << 0 << 0
                                 << "x";
    QTest::newRow("border") << "<table border='1000000000'><tr><td>x</td></tr></table>" << cut << 1 << 0 << 0 << "x";
    QTest::newRow("table width") << "<table width=\"99999999\"><tr><td>x</td></tr></table>" << cut << 1 << 0 << 0
                                 << "x";
    QTest::newRow("margins, two paragraphs") << "<p style=\"margin-top:3e7px\">x</p><p style=\"margin-top:3e7px\">y</p>"
                                             << cut << 0 << 0 << 0 << "y";
    QTest::newRow("margin in a style block") << "<style>p { margin-bottom: 30000000px }</style><p>x</p><p>y</p>" << cut
                                             << 0 << 0 << 0 << "y";
    QTest::newRow("text-indent") << "<p style=\"text-indent:100000000px\">x y</p>" << cut << 0 << 0 << 0 << "x y";
    QTest::newRow("font size") << "<p style=\"font-size:100000px\">x y</p>" << cut << 0 << 0 << 0 << "x y";
    QTest::newRow("font size in pt") << "<p style=\"font-size:1e9pt\">x</p>" << cut << 0 << 0 << 0 << "x";
    QTest::newRow("font 500px over 30,000 lines")
        << "<p style=\"font-size:500px\">" + QStringLiteral("x ").repeated(30000) + "</p>" << cut << 0 << 0 << 0 << "x x";
    QTest::newRow("line-height 4000px over 30,000 lines")
        << "<p style=\"line-height:4000px\">" + QStringLiteral("x ").repeated(30000) + "</p>" << cut << 0 << 0 << 0
        << "x x";
    QTest::newRow("letter-spacing") << "<p style=\"letter-spacing:100000000px\">x y</p>" << cut << 0 << 0 << 0
                                    << "x y";
    QTest::newRow("word-spacing") << "<p style=\"word-spacing:1e9px\">x y</p>" << cut << 0 << 0 << 0 << "x y";
    QTest::newRow("line-height") << "<p style=\"line-height:1000000000px\">x y</p>" << cut << 0 << 0 << 0 << "x y";
    QTest::newRow("picture a billion pixels")
        << "<img src=\"data:,\" width=\"1000000000\" height=\"1000000000\">" << cut << 0 << 0 << 1 << "";
    QTest::newRow("lists 5,000 deep") << nested("<ul><li>", "inner", "</li></ul>", 5000) << deep << 0 << 50 << 0
                                      << "inner";
    QTest::newRow("spans 5,000 deep") << nested("<span>", "inner", "</span>", 5000) << deep << 0 << 0 << 0 << "inner";
    QTest::newRow("3,000 pictures") << QStringLiteral("<img src=\"data:,\" width=\"4\" height=\"4\">").repeated(3000)
                                    << many << 0 << 0 << PxTextShape::MaxPictures << "";
    QTest::newRow("200 pictures") << QStringLiteral("<img src=\"data:,\">").repeated(200) << 0 << 0 << 0 << 200 << "";

    // Written as Qt reads them, whatever the rule read before.
    QTest::newRow("tables after a blank, 40 deep") << QStringLiteral("< table>< tr>< td>").repeated(40) + "inner"
                                                   << flat << 5 << 0 << 0 << "inner";
    QTest::newRow("tables in capitals and quoted, 40 deep")
        << QStringLiteral("<TABLE><\"tr\"><t&#100;>").repeated(40) + "inner" << flat << 5 << 0 << 0 << "inner";
    QTest::newRow("5,000 pictures after a blank") << QStringLiteral("< img src=x.png>").repeated(5000) << many << 0
                                                  << 0 << PxTextShape::MaxPictures << "";
    QTest::newRow("5,000 pictures in capitals") << QStringLiteral("<IMG SRC=x.png/>").repeated(5000) << many << 0 << 0
                                                << PxTextShape::MaxPictures << "";
    QTest::newRow("cellpadding 1e9") << "<table cellpadding=\"1e9\"><tr><td>x</td></tr></table>" << cut << 1 << 0
                                     << 0 << "x";
    QTest::newRow("cellspacing +99999999") << "<table cellspacing=\"+99999999\"><tr><td>x</td></tr></table>" << cut
                                           << 1 << 0 << 0 << "x";
    QTest::newRow("border 1E9") << "<table border=\"1E9\"><tr><td>x</td></tr></table>" << cut << 1 << 0 << 0 << "x";
    QTest::newRow("cellpadding inf") << "<table cellpadding=\" inf \"><tr><td>x</td></tr></table>" << cut << 1 << 0
                                     << 0 << "x";
    QTest::newRow("comment before a font size over 4,900 words")
        << "<p style=\"/**/font-size:4000px\">" + QStringLiteral("word ").repeated(4900) + "</p>" << cut << 0 << 0
        << 0 << "word";
    QTest::newRow("font size in pt in capitals") << "<p style=\"FONT-SIZE:1E9PT\">x</p>" << cut << 0 << 0 << 0 << "x";
    QTest::newRow("margin in capitals and exponent") << "<p style=\"margin-top:1E9PX\">x</p>" << cut << 0 << 0 << 0
                                                     << "x";
    QTest::newRow("margin in em") << "<p style=\"margin-top:99999em\">x</p>" << cut << 0 << 0 << 0 << "x";
    QTest::newRow("margin in quotes") << "<p style=\"margin-top:'3e7px'\">x</p>" << cut << 0 << 0 << 0 << "x";
    QTest::newRow("padding in quotes in a style block")
        << "<style>td { padding: \" 1e9px\" }</style><table><tr><td>x</td></tr></table>" << cut << 1 << 0 << 0 << "x";
    QTest::newRow("line height without a unit over 1,900 lines")
        << QStringLiteral("<p style=\"font-size:200px;line-height:200\">line</p>").repeated(1900) << cut << 0 << 0 << 0
        << "line";
    QTest::newRow("margin without a unit on 5,000 paragraphs")
        << QStringLiteral("<p style=\"margin-top:4000\">x</p>").repeated(5000) << cut << 0 << 0 << 0 << "x";
    QTest::newRow("block indent 1,000,000 levels") << "<p style=\"-qt-block-indent:1000000\">x</p>" << cut << 0 << 0
                                                   << 0 << "x";
    QTest::newRow("items inside bold 20,000 times") << "<ul>" + QStringLiteral("<li><b>x").repeated(20000) << deep << 0
                                                    << 1 << 0 << "x";
    QTest::newRow("200 rows of a cell spanning a million columns")
        << "<table>" + QStringLiteral("<tr><td colspan=\"1000000\">x</td></tr>").repeated(200) + "</table>" << flat
        << 1 << 0 << 0 << "x";
    QTest::newRow("a second row's cell spanning a million columns")
        << "<td><td><tr><td colspan=1000000>x" << flat << 1 << 0 << 0 << "x";
    QTest::newRow("padding of four sides on 300 cells")
        << "<table>" + QStringLiteral("<tr><td style=\"padding:4000px\">x</td></tr>").repeated(300) + "</table>" << cut
        << 1 << 0 << 0 << "x";
    QTest::newRow("tables after a row, outside its cells")
        << "<table><tr><td>x</td></tr>" + QStringLiteral("<table><tr><td>x</td></tr></table>").repeated(8) + "</table>"
        << flat << 1 << 0 << 0 << "x";
    QTest::newRow("cells after an html element in a table")
        << "<td></tr><html>" + QStringLiteral("<td>x</tr>").repeated(8) << flat << 1 << 0 << 0 << "x";
    QTest::newRow("20 tables spanning a million rows and columns")
        << QStringLiteral("<table><tr><td rowspan=1000000 colspan=1000000>x</td></tr></table>").repeated(20) << flat
        << 1 << 0 << 0 << "x";
    QTest::newRow("a padded cell in a style block")
        << "<style>td { padding: 1e9px }</style><table><tr><td>words</td></tr></table>" << cut << 1 << 0 << 0
        << "words";
    QTest::newRow("a sheet ending its element")
        << "<style>p{}</style><style>x{}< /style>" + tables(40) << flat << 5 << 0 << 0 << "inner";
    QTest::newRow("a cell after a table in a wide row lands in the row")
        << "<tr><tr><tr><td colspan=10000><table><td" << flat << 1 << 0 << 0 << "";
    QTest::newRow("cells without rows or tables") << QStringLiteral("<td>a<td>b").repeated(3) << 0 << 1 << 0 << 0
                                                  << "b";

    // Read otherwise by the rule than by Qt before.
    QTest::newRow("an @import without an address") << "<style>@import</style><p>text</p>" << 0 << 0 << 0 << 0
                                                   << "text";
    QTest::newRow("16 tables in a caption")
        << "<table><tr><td>x</td></tr><caption>" + QStringLiteral("<table><tr><td>x</td></tr></table>").repeated(16)
               + "</caption></table>"
        << flat << 1 << 0 << 0 << "x";
    QTest::newRow("bare cells with captions") << QStringLiteral("<td><caption><td></tr>x").repeated(16) << flat << 1
                                              << 0 << 0 << "x";
    QTest::newRow("a sheet's margins over 1,000 bare cells")
        << "<style>*{margin:989px}</style>" + QStringLiteral("<td></tr>").repeated(1000) << (cut | flat) << 1 << 0 << 0 << "";
    // Qt gives a block the horizontal margins of the blocks it is in as well as its own.
    QTest::newRow("a sheet's margin on three nested blocks")
        << "<style>.c{margin-left:3000px}</style>" + nested("<div class=c>", "inner", "</div>", 3) << deep << 0 << 0
        << 0 << "inner";
    QTest::newRow("margins of two nested blocks") << nested("<div style=\"margin-left:3000px\">", "inner", "</div>", 2)
                                                  << cut << 0 << 0 << 0 << "inner";
    QTest::newRow("a block's margin given again to 2,000 paragraphs")
        << "<div style=\"margin-left:3000px\">" + QStringLiteral("<p>x</p>").repeated(2000) + "</div>" << deep << 0
        << 0 << 0 << "x";
    QTest::newRow("a block's margin given again to 2,000 preformatted lines")
        << "<div style=\"margin-left:3000px\"><p style=\"white-space:pre\">" + QStringLiteral("x\n").repeated(2000)
               + "</p></div>"
        << deep << 0 << 0 << 0 << "x";
    QTest::newRow("margins in percent, pixels to Qt, on 10,000 paragraphs")
        << QStringLiteral("<p style=\"margin-left:1000%\">x</p>").repeated(10000) << cut << 0 << 0 << 0 << "x";
    QTest::newRow("cells after 99 spans") << QStringLiteral("<span>").repeated(99) + "<td>x" << deep << 0 << 0 << 0
                                          << "x";
    // Qt keeps the table and row it makes for a cell closed at once open: the row after it
    // is placed in them, not in a table of its own.
    QTest::newRow("a cell closed at once under 95 elements, a row after it")
        << QStringLiteral("<span>").repeated(95) + "<td/><b><i><u><tr><b>x" << 0 << 1 << 0 << 0 << "x";
    // Qt gives a tag without a name right in a table a row of its own.
    QTest::newRow("a tag without a name between rows, at the cells' bound")
        << "<table><tr><td colspan=6666>x</td></tr><><tr></tr><tr><td>y" << flat << 1 << 0 << 0 << "y";
    // Qt makes rows of such places right in a table, more for each row group after them: the
    // square of their number. They are left out there.
    QTest::newRow("a tag without a name between rows") << "<table><tr><td>a</td></tr><><tr><td>b" << flat << 1 << 0
                                                      << 0 << "b";
    QTest::newRow("tags without a name in a table and in a row group after them")
        << "<table><tr><td>a</td></tr>" + QStringLiteral("<>").repeated(57) + "<thead>"
               + QStringLiteral("<>").repeated(57) + "<tr><td>b<td>c<td>d<td>e<td>f<td>g<td>h"
        << flat << 1 << 0 << 0 << "b";
    // One closed at once gets a row of its own too, each as wide as the widest row after it.
    QTest::newRow("tags without a name closed at once between rows, a wide row after them")
        << "<table><tr><td>x</td></tr>" + QStringLiteral("<</tr>").repeated(300) + "<tr>"
               + QStringLiteral("<td>y").repeated(100) + "</tr></table>"
        << flat << 1 << 0 << 0 << "y";
    // A table of such a row alone is a cell to Qt, counted among the text's.
    QTest::newRow("a table of a tag without a name in a cell at the cells' bound")
        << "<td colspan=10000><table><></table><tr><td>x" << flat << 1 << 0 << 0 << "x";
    // In a row, one closed at once gets a cell as wide as the next one too.
    QTest::newRow("a tag without a name closed at once in a row before a wide cell")
        << "<table><tr><</tr><td colspan=\"1000000\">x</table>" << flat << 1 << 0 << 0 << "x";
    // In a row, Qt gives it a cell as wide as the next one.
    QTest::newRow("a tag without a name in a row before a wide cell")
        << "<tr></tr><tr><><td colspan=9999>x" << flat << 1 << 0 << 0 << "x";
    QTest::newRow("a title and an empty place in a style element 99 elements deep")
        << QStringLiteral("<span>").repeated(99) + "<style><title>t<b/></span>x" << deep << 0 << 0 << 0 << "x";
    // Qt adds a caption's margins to those of the blocks in it, as a block's.
    QTest::newRow("a sheet's margins over captions holding lists")
        << "<style>*{margin:989px}</style><td></tr><caption>x</caption><caption>x<ul><li><ul><li>y" << deep << 1 << 1
        << 0 << "y";
    // A sheet's line height reaches the blocks inside those its rule names without its type:
    // a number read as pixels there is a hundredfold percentage in a cell of the paragraph.
    QTest::newRow("a sheet's fixed line height reaching a cell")
        << "<style>p{line-height:200;-qt-line-height-type:fixed}</style><p>x<span><td>y</p>" << cut << 1 << 0 << 0
        << "y";
    // Qt indents a table in lists 40 pixels for each, one it makes for a bare cell too.
    QTest::newRow("a bare cell in lists, with a sheet's margins")
        << "<style>*{margin:989px}</style><li><ul><li><ul><td>x" << deep << 0 << 2 << 0 << "x";
    // A paragraph closes the one a table is in, and the table, when it comes right in the
    // table or a row: the tables after it are no deeper.
    QTest::newRow("a paragraph after a cell closed at once, tables after it")
        << "<p><td/><p><td></p>" + tables(5) << 0 << 5 << 0 << 0 << "inner";
    // A paragraph closes the one it is in past an html element.
    QTest::newRow("a paragraph in the row Qt makes for a cell, in an html element")
        << "<p><html><td/><p><td></p>" + tables(5) << 0 << 5 << 0 << 0 << "inner";
    // Qt reads a number too large for a double as an infinite one.
    QTest::newRow("a margin too large for a double") << "<p style=\"margin-top:3e700\">x" << cut << 0 << 0 << 0 << "x";
    // Qt takes the last title's text; one is written.
    QTest::newRow("titles in a style element, 200 times")
        << "<style>p{" + QStringLiteral("<title>x<br>").repeated(200) + "</style><p>x</p>" << deep << 0 << 0 << 0 << "x";
}

void tst_PxTextShape::shapes()
{
    QFETCH(QString, html);
    QFETCH(int, simplified);
    QFETCH(int, tableDepth);
    QFETCH(int, listDepth);
    QFETCH(int, pictures);
    QFETCH(QString, stillShown);

    const PxTextShape::Result shaped = PxTextShape::shape(html);
    QCOMPARE(shaped.simplified, simplified);
    QVERIFY(!PxTextShape::note(shaped.simplified).isEmpty() == (simplified != 0));

    const PxQtModel model = PxQtModel::of(shaped.markup);
    const QString broken = model.brokenBound(shaped.fontBound);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    QCOMPARE(model.tableDepth, tableDepth);
    QVERIFY2(model.listDepth <= qMax(listDepth, 0) && (listDepth == 0 || model.listDepth >= 1),
             qPrintable(QString::number(model.listDepth)));
    QCOMPARE(model.pictures, pictures);
    QVERIFY(model.plain.contains(stillShown));
    QVERIFY(PxQtModel::writtenDepth(shaped.markup) <= PxTextShape::MaxElementDepth);
    // What is written is read one way: shaped again, it stays as it is.
    if (!simplified)
        QCOMPARE(PxTextShape::shape(shaped.markup).markup, shaped.markup);
}

void tst_PxTextShape::teachersTextsShowAsWritten_data()
{
    QTest::addColumn<QString>("html");
    QTextDocument written;
    written.setHtml("<h1>Fractions</h1><p style=\"margin-left:20px\">A <b>half</b> <img src=\"half.png\" width=\"120\">"
                    "</p><table border=\"1\" cellpadding=\"4\"><tr><td><table><tr><td>1/2</td></tr></table></td>"
                    "<td>0.5</td></tr></table><ul><li>one<ul><li>two</li></ul></li></ul>");
    QTest::newRow("the editor's own writing") << written.toHtml();
    QTest::newRow("a link and a style block")
        << "<link rel=\"stylesheet\" href=\"sheet.css\"><style>p.c { color: #1e9e9e; margin: 12px 1.5em }</style>"
           "<p class=\"c\">styled</p>";
    QTest::newRow("angles in texts, quotes and comments")
        << "<p title=\"a > b\">3 < 4 and 5 > 2</p><!-- <table><table> --><p style='font-family:\"Arial 9999999\"'>x</p>";
    QTest::newRow("tables five deep") << tables(5);
    QTest::newRow("20,000 bold spans in colour")
        << QStringLiteral("<span style=\" font-weight:600; color:rgb(200,100,50);\">bold</span> ").repeated(20000)
               + "<p style=\"margin-top:12px\">after</p>";
    QTest::newRow("a table of 2,000 rows without end tags")
        << "<table border=1>" + QStringLiteral("<tr><td>a<td><p>b<p>c").repeated(2000) + "</table>";
    QTest::newRow("lists of 2,000 items without end tags")
        << "<ul>" + QStringLiteral("<li>one<ul><li>two<li>three</ul>").repeated(2000) + "</ul><dl><dt>a<dd>b<dt>c</dl>";
    QTest::newRow("a long text keeps its large heading")
        << "<h1 style=\"font-size:72px; line-height:120%\">Fractions</h1>"
               + QStringLiteral("<p style=\"margin-top:12px\">A half is one of two equal parts.</p>").repeated(500);
    QTest::newRow("plain text") << "no markup at all, 1e9px";
    QString question = "<p>Which of these is <i>larger</i>? " + QStringLiteral("Think about halves and quarters. ").repeated(40)
                       + "</p>";
    for (int k = 0; k < 5; ++k)
        question = "<table border=\"1\" cellpadding=\"2\"><tr><td>" + question + "</td><td>&frac12; &amp; &lt;1&gt;</td></tr></table>";
    QTest::newRow("a 10,000-character question, tables five deep") << question.repeated(3);
    QTest::newRow("a table of cells spanning rows and columns")
        << "<table><tr><td colspan=\"3\" rowspan=\"2\">a</td><td>b</td></tr><tr><td>c</td></tr>"
           "<tr><td>d</td><td>e</td><td>f</td><td>g</td></tr></table>";
}

void tst_PxTextShape::teachersTextsShowAsWritten()
{
    QFETCH(QString, html);
    const PxTextShape::Result shaped = PxTextShape::shape(html);
    QCOMPARE(shaped.simplified, 0);
    // Qt builds the same of what is written as of the text (a <link> given in place of itself).
    QTextDocument written;
    written.setHtml(shaped.markup);
    QTextDocument read;
    read.setHtml(PxLinkedSheets::inlined(html, {}));
    QCOMPARE(written.toHtml(), read.toHtml());
}

void tst_PxTextShape::writtenOneWay_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("written");
    QTest::newRow("names and attributes") << "< P ALIGN=center Class='a b' onclick=x>t</P>"
                                          << "<p align=\"center\" class=\"a b\">t</p>";
    QTest::newRow("text escaped") << "<b>a</b> &amp; b & c > d &lt;" << "<b>a</b> &amp; b &amp; c &gt; d &lt;";
    QTest::newRow("values escaped") << "<a href='x\"y&z'>l</a>" << "<a href=\"x&quot;y&amp;z\">l</a>";
    QTest::newRow("closed as Qt closes, at one stroke") << "<p><b>Foo<p>Bar" << "<p><b>Foo</p><p>Bar";
    QTest::newRow("items inside bold") << "<ul><li><b>x<li>y" << "<ul><li><b>x<li>y";
    QTest::newRow("a paragraph closed past an html element") << "<p>a<html><e><p>b" << "<p>a<html><e></p><p>b";
    QTest::newRow("a head element closed before a cell in it") << "<head><p><td/><p>x" << "<head><p></head><td /><p>x";
    QTest::newRow("cells closed") << "<table><tr><td>a<td>b<tr><td>c</table>"
                                  << "<table><tr><td>a</td><td>b</tr><tr><td>c</table>";
    QTest::newRow("unknown elements kept, scripts emptied, a name that does not read back as a number")
        << "<x-y>a</x-y><input value=3>b<script>c</script><a:b&x=1>"
        << "<x-y>a</x-y><input value=\"3\">b<script></script><1>";
    QTest::newRow("style values from what was read")
        << "<p style=\"/**/ FONT-SIZE : 12pt ; margin-top:+1e1px; line-height:1.5; color:red; bogus\">t</p>"
        << "<p style=\"font-size:12pt; margin-top:10px; line-height:1.5; color:red;\">t</p>";
    QTest::newRow("style values with a '<', which Qt reads none of")
        << "<p style=\"/**/ FONT-SIZE : 12pt ; margin-top:+1e1px; line-height:1.5; color:red; bogus:<x>\">t</p>"
        << "<p>t</p>";
    // An @import after a rule is to Qt an at-rule it does not know, up to the next '}'.
    QTest::newRow("style block from its rules")
        << "<style>p , li{white-space:pre-wrap}\n@import url(a.css); td{padding:4px} <!-- q{} --></style>x"
        << "<style type=\"text/css\">\np , li { white-space:pre-wrap; }\n</style>x";
    QTest::newRow("parts read apart written apart") << "<p style=\"font-size:20+999999990px;margin:1px+2px\">t</p>"
                                                   << "<p style=\"font-size:20 200px; margin:1px 2px;\">t</p>";
    QTest::newRow("a quoted string with a '<' or '&', no length")
        << "<p style=\"margin-top:'< 12px'; margin-left:'&amp;1e9px'; margin-right:'<inf'\">t</p>"
        << "<p style=\"margin-top:'&lt; 12px'; margin-left:'&amp;1e9px'; margin-right:'&lt;inf';\">t</p>";
    QTest::newRow("a priority after a length left out")
        << "<p style=\"margin-top:3e7px !important; p:'3e7px'!important; n:inf!important\">t</p>" << "<p>t</p>";
    QTest::newRow("a length in quotes read as Qt reads it") << "<p style=\"margin-top:' 12px'; font-family:'1px'\">t</p>"
                                                           << "<p style=\"margin-top:12px; font-family:'1px';\">t</p>";
    QTest::newRow("words Qt reads as numbers") << "<p style=\"margin-top:inf; margin-left:'-INFpx'; color:red\">t</p>"
                                              << "<p style=\"color:red;\">t</p>";
    QTest::newRow("box lengths beyond the bound left out")
        << "<table cellpadding=\"1e9\" border=\"1\"><tr><td style=\"padding:1e9px 2px; margin-top:5000px; color:red\">x"
        << "<table border=\"1\"><tr><td style=\"padding:0px 2px; color:red;\">x";
    QTest::newRow("a sheet in a comment, as Qt reads none of it") << "<style><!-- p{color:red} --></style>x" << "<style type=\"text/css\">\n</style>x";
    QTest::newRow("comments and declarations") << "<!DOCTYPE html>a<!-- b -->c" << "<!>a<!>c";
    QTest::newRow("a line height in percent, read as a percentage")
        << "<div style=\"font-size:200px; line-height:800%\">inner</div>"
        << "<div style=\"font-size:200px; line-height:800%;\">inner</div>";
    QTest::newRow("a line height in percent where a type may read it as pixels")
        << "<style>p{-qt-line-height-type:fixed}</style><p style=\"font-size:200px; line-height:800%\">x</p>"
        << "<style type=\"text/css\">\np { -qt-line-height-type:fixed; }\n</style><p style=\"font-size:200px; "
           "line-height:200%;\">x</p>";
    QTest::newRow("a type split by a comment Qt leaves out of a sheet")
        << "<style>p{-qt-line-he<!--EndFragment-->ight-type:fixed}</style><p style=\"font-size:200px; line-height:800%\">x</p>"
        << "<style type=\"text/css\">\np { -qt-line-height-type:fixed; }\n</style><p style=\"font-size:200px; "
           "line-height:200%;\">x</p>";
    QTest::newRow("a type hidden in a character reference")
        << "<p style=\"font-size:200px; line-height:800%; -qt-line-&#104;eight-type:fixed\">x</p>"
        << "<p style=\"font-size:200px; line-height:200%; -qt-line-height-type:fixed;\">x</p>";
    // Qt writes a fixed line height as a number without a unit, its type beside it.
    QTest::newRow("a number of a typed line height read as it stands")
        << "<p style=\"line-height:30; -qt-line-height-type: fixed;\">x</p>"
        << "<p style=\"line-height:30; -qt-line-height-type:fixed;\">x</p>";
    QTest::newRow("a number of a line height without a type read a hundredfold")
        << "<p style=\"line-height:30; -qt-line-height-type:FIXED\">x</p>"
        << "<p style=\"line-height:10; -qt-line-height-type:FIXED;\">x</p>";
}

// Markup is written again in one form: each element Qt knows by its lower-case name, with
// the attributes Qt uses quoted and escaped, closed by an end tag (one for the elements Qt
// closes at one stroke); what Qt does not take as an
// element left out, its text kept.
void tst_PxTextShape::writtenOneWay()
{
    QFETCH(QString, html);
    QFETCH(QString, written);
    QCOMPARE(PxTextShape::shown(html), written);
}

void tst_PxTextShape::shapedTwiceStaysAsShaped_data()
{
    QTest::addColumn<QString>("html");
    // The bounds of a text's line heights and font sizes count its characters as Qt reads
    // them: written as entities, they are no more.
    QTest::newRow("a cell in a head element in another") << "<head><head><td>x";
    // An end tag that closes nothing, kept before a line's end that a full list makes a break.
    QTest::newRow("an end tag that closes nothing before the lines of a full list")
        << "<ul><li><pre>" + QString(2000, QLatin1Char('\n')) + "<td></r>\n\nx";
    QTest::newRow("a line height over quotes written as entities")
        << "<p style=\"line-height:20\">" + QStringLiteral("\"").repeated(3000) + "</p>";
    QTest::newRow("a font size over ampersands written as entities")
        << "<p style=\"font-size:200px\">" + QStringLiteral("&").repeated(40000) + "</p>";
    QTest::newRow("a line height after a style sheet written longer")
        << "<style>" + QStringLiteral("p{color:red}").repeated(400) + "</style><p style=\"line-height:20\">x</p>";
    // Qt reads a style element's sheet at any end tag, one whose name closes nothing too.
    QTest::newRow("a sheet read at an end tag of no element") << "<style>p{color:red}</1>x";
    // A row shown flat is none of the blocks whose margins Qt adds to those inside.
    QTest::newRow("margins around a row shown flat")
        << "<style>*{margin:989px}</style><li><ul><td><td colspan=10000><tr><i><ul><li><p";
    // A line height's type named where a tag left out stood between its words.
    QTest::newRow("a line height's type brought together") << "<div style=\"font-size:100px; line-height:1000%\">"
                                                              "a-height-typ</caption>e</div>";
    QTest::newRow("a sheet read at an end tag cut short") << "<style>p{color:red}</";
    // A row or cell left out writes its break or blank where it is closed: after the style
    // element an end tag closes with it, never in it.
    QTest::newRow("a row left out closed with a style element")
        << "<p><td><table><tr><td><table><tr><td><table><tr><td><table><table><tr><style></p";
    QTest::newRow("a cell left out closed with a style element") << "<p><td><caption><td><style></p";
    QTest::newRow("a cell left out below an element, closed with a script") << "<p><td><caption><td><x><script></p";
    // The lines of a preformatted text past a full list are written as breaks: counted as
    // elements before, so that a sheet's lengths over them are cut alike.
    QTest::newRow("lines past a full list, with a sheet's margins")
        << "<style>*{margin:989px}</style><ul><li><pre>" + QStringLiteral("x\n").repeated(2100) + "</pre></ul>";
    // Elements of one name closed together leave a place kept by an element more: the line
    // heights of a long text are bounded as for what is written.
    QTest::newRow("a place kept after elements of one name, a long text's line height")
        << "<p style=\"line-height:20\">" + QStringLiteral("x").repeated(4000)
               + "</p><table><tr><td>x</td></tr><trtd>x</td></tr><trtd>x</td></tr><tr><td>y";
    // A cell left out is none to Qt: the margins of the blocks around it go on into what it holds.
    QTest::newRow("lists in a cell left out, in a caption with a sheet's margins")
        << "<style>*{margin:989px}</style><caption><td><l><li><ul><li><ul>y";
    // Qt takes a '/' before no '>' for a part of an element's name.
    QTest::newRow("a name ending in a '/' before a tag") << "<d/<>t";
    QTest::newRow("a name ending in a '/' before a blank") << "<t/ >n</t/ >x";
    // A tag without a name is counted where Qt places it in what is written: a cell left out
    // at the cells' bound holds it in the text, not in what is written.
    QTest::newRow("a tag without a name after a cell left out at the cells' bound")
        << "<td colspan=10000></tr><><td><";
}

// What the rule writes, shaped again, stays as it is: the bounds it keeps to are those of the
// text as Qt reads it, whichever way it is written.
void tst_PxTextShape::shapedTwiceStaysAsShaped()
{
    QFETCH(QString, html);
    const PxTextShape::Result once = PxTextShape::shape(html);
    const PxTextShape::Result twice = PxTextShape::shape(once.markup);
    QCOMPARE(twice.markup, once.markup);
    QCOMPARE(twice.fontBound, once.fontBound);
}

namespace {

// The height a text's lines may take together in Qt's document, whatever the width: each
// character (a line break among them) may start a line of its block's line height.
double linesHeight(const QTextDocument &document)
{
    double height = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat chars = it.fragment().charFormat();
            const double font = std::max({12.0, chars.fontPointSize() * 96 / 72, double(chars.font().pixelSize())});
            double line = font;
            switch (format.lineHeightType()) {
            case QTextBlockFormat::ProportionalHeight:
                line = font * format.lineHeight() / 100;
                break;
            case QTextBlockFormat::FixedHeight:
                line = format.lineHeight();
                break;
            case QTextBlockFormat::MinimumHeight:
                line = std::max(font, format.lineHeight());
                break;
            case QTextBlockFormat::LineDistanceHeight:
                line = font + format.lineHeight();
                break;
            default:
                break;
            }
            height += std::max(font, line) * it.fragment().length();
        }
        height += 12; // the block's own line
    }
    return height;
}

// How many rules Qt's reader matches against how many elements in markup written by the
// shape rule: its sheets' selectors times its elements.
qint64 styleMatches(const QString &markup)
{
    qint64 selectors = 0;
    qint64 elements = 0;
    for (const PxMarkupTokenizer::Token &token : PxMarkupTokenizer::tokens(markup)) {
        if (token.kind == PxMarkupTokenizer::Token::StartTag)
            ++elements;
        if (token.kind != PxMarkupTokenizer::Token::RawText)
            continue;
        const QString sheet = markup.mid(token.from, token.to - token.from);
        for (const QString &line : sheet.split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1Char('{')) && !line.startsWith(QLatin1String("@media")))
                selectors += 1 + line.left(line.indexOf(QLatin1Char('{'))).count(QLatin1Char(','));
        }
    }
    return selectors * elements;
}

// The work of Qt's reader on the lists of markup: it marks every paragraph of a list anew as
// each joins it, the square of each list's paragraphs.
qint64 listWork(const QString &markup)
{
    QTextDocument document;
    document.setHtml(markup);
    QHash<QTextList *, qint64> paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextList *list = block.textList())
            paragraphs[list] += 1;
    }
    qint64 work = 0;
    for (const qint64 count : qAsConst(paragraphs))
        work += count * count;
    return work;
}

} // namespace

void tst_PxTextShape::linesKeepWithinTheBudget_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("a fixed line height given as a percentage over 12,000 paragraphs")
        << "<style>p{line-height:1000%;-qt-line-height-type:fixed}</style>" + QStringLiteral("<p>x</p>").repeated(12000);
    QTest::newRow("line breaks at 200 pixels and ten lines each")
        << "<div style=\"font-size:200px; line-height:1000%\">" + QStringLiteral("x<br>").repeated(13000) + "</div>";
    QTest::newRow("a proportional type of a pixel height")
        << "<style>p{-qt-line-height-type:proportional}</style>"
               + QStringLiteral("<p style=\"font-size:200px;line-height:4000px\">x y</p>").repeated(3000);
    QTest::newRow("a typed number of pixels over 13,000 lines")
        << "<p style=\"font-size:200px; line-height:4000; -qt-line-height-type:fixed\">" + QStringLiteral("x<br>").repeated(13000) + "</p>";
    QTest::newRow("a type split by a declaration Qt leaves out of a sheet")
        << "<style>p{line-height:1000%;-qt-line-he<!>ight-type:fixed}</style><p>x";
    QTest::newRow("a number typed proportional elsewhere")
        << "<style>p{-qt-line-height-type:proportional !important}</style>"
               + QStringLiteral("<p style=\"font-size:200px;line-height:4000;-qt-line-height-type:fixed\">x y</p>").repeated(3000);
}

// Every character may start a line: the lines of what Qt builds of the text shown stay
// within the line budget.
void tst_PxTextShape::linesKeepWithinTheBudget()
{
    QFETCH(QString, html);
    const PxTextShape::Result shaped = PxTextShape::shape(html);
    QTextDocument document;
    document.setHtml(shaped.markup);
    const double height = linesHeight(document);
    QVERIFY2(height <= PxTextShape::LineBudget * 1.0001, qPrintable(QString::number(height)));
    const QString broken = PxQtModel::of(document).brokenBound(shaped.fontBound);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

void tst_PxTextShape::workIsLinear_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("n");
    QTest::newRow("nested media rules") << "<style>" << "@media screen {" << "p{color:red}</style><p>x</p>" << "}" << 1800;
    QTest::newRow("bold before cells") << "" << "<b>" << "" << "<td>x" << 2000;
    QTest::newRow("bold before rows") << "" << "<b>" << "<table>" << "<tr><td>x" << 1000;
    QTest::newRow("class rules over paragraphs") << "<style>" << ".c{color:red}" << "</style>" << "<p class=c>x</p>"
                                                 << 550;
    QTest::newRow("spans") << "" << "<span>" << "x" << "</span>" << 5000;
    QTest::newRow("cells") << "<table>" << "<tr><td>x<td>y" << "" << "<td>z" << 2000;
    QTest::newRow("unknown elements before cells") << "" << "<x>" << "" << "<td>x" << 2000;
    QTest::newRow("items of one list") << "<ol>" << "<li>x</li>" << "" << "" << 2000;
    QTest::newRow("items inside bold") << "<ul>" << "<li><b>x" << "" << "" << 2000;
    QTest::newRow("items of a list in a cell") << "<table><tr><td><ul>" << "<li>x" << "" << "" << 2000;
    QTest::newRow("preformatted lines in a list") << "<ul><li><pre>" << "x\n" << "" << "" << 2000;
    QTest::newRow("lines of a list a sheet keeps as paragraphs")
        << "<style>li{white-space:pre}</style><ul><li>" << "x\n" << "" << "" << 2000;
    QTest::newRow("lines of a list its style keeps as paragraphs")
        << "<ul style=\"white-space:pre-wrap\"><li>" << "x\n" << "" << "" << 2000;
}

// The rule's work, and what Qt reads of what it writes (elements, cells, style rules times
// elements, and each list's paragraphs times themselves), grow at most as the text: counted
// at n and 4n.
void tst_PxTextShape::workIsLinear()
{
    QFETCH(QString, open);
    QFETCH(QString, first);
    QFETCH(QString, middle);
    QFETCH(QString, second);
    QFETCH(int, n);
    qint64 steps[2];
    qint64 qtWork[2];
    for (int k = 0; k < 2; ++k) {
        const int count = k == 0 ? n : 4 * n;
        const PxTextShape::Result shaped = PxTextShape::shape(open + first.repeated(count) + middle + second.repeated(count));
        steps[k] = shaped.steps;
        qtWork[k] = styleMatches(shaped.markup) + qint64(PxMarkupTokenizer::tokens(shaped.markup).size())
                    + PxQtModel::of(shaped.markup).tableCells + listWork(shaped.markup);
        QVERIFY2(styleMatches(shaped.markup) <= PxTextShape::MaxStyleMatches,
                 qPrintable(QString::number(styleMatches(shaped.markup))));
    }
    QVERIFY2(steps[1] <= 5 * steps[0], qPrintable(QStringLiteral("%1 steps, then %2").arg(steps[0]).arg(steps[1])));
    QVERIFY2(qtWork[1] <= 5 * qtWork[0], qPrintable(QStringLiteral("%1 read by Qt, then %2").arg(qtWork[0]).arg(qtWork[1])));
}

// Every picture a text names is told, those left out too: a save lists every file.
void tst_PxTextShape::everyPictureIsNamed()
{
    QString html;
    for (int k = 0; k < 300; ++k)
        html += QStringLiteral("< img src=p%1.png>").arg(k);
    html += "<table background=\"b.png\"><tr><td style=\"background-image:url('c.png')\">x</td></tr></table>";
    const PxTextShape::Result shaped = PxTextShape::shape(html);
    QCOMPARE(shaped.pictures, PxTextShape::MaxPictures);
    QCOMPARE(shaped.sources.size(), 302);
    QVERIFY(shaped.sources.contains("p299.png"));
    QVERIFY(shaped.sources.contains("b.png"));
    QVERIFY(shaped.sources.contains("c.png"));
}

void tst_PxTextShape::linkedSheetIsBounded()
{
    const QByteArray sheet = "td { padding: 1e9px } p { margin-top: 20px }";
    auto pictures = QSharedPointer<PxTextPictures>::create();
    PxTextDocument document(pictures);
    document.setHtml(PxTextShape::prepare(&document, "<link rel=\"stylesheet\" href=\"data:text/css;base64,"
                                                         + sheet.toBase64() + "\"><table><tr><td>x</td></tr></table>"));
    const PxQtModel model = PxQtModel::of(document.toHtml());
    QVERIFY2(model.largestLength <= PxTextShape::MaxLength, qPrintable(QString::number(model.largestLength)));
    QVERIFY(PxTextShape::shownSheet("p { margin-top: 20px }", 4).contains("20px"));
}

QTEST_MAIN(tst_PxTextShape)
#include "tst_pxtextshape.moc"
