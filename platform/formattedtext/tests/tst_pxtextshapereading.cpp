#include <QtTest>

#include "pxdocumentdump.h"
#include "pxmarkupgenerator.h"
#include "pxtextshape.h"

// The shape rule reads a text as Qt reads it: for a text within the bounds, what Qt builds
// of the rule's markup is what it builds of the text, in every property of every format
// (PxDocumentDump), and the rule writes its own markup again as it is.
class tst_PxTextShapeReading : public QObject
{
    Q_OBJECT
private slots:
    void readsAsQt_data();
    void readsAsQt();
    void generatedTextsReadAsQt();
};

namespace {

// Why Qt's document of the text and of the rule's markup differ; empty when they don't.
QString readingDifference(const QString &html)
{
    const PxTextShape::Result shaped = PxTextShape::shape(html);
    if (shaped.keepsRead())
        return QStringLiteral("shown simplified");
    const QString difference = PxDocumentDump::difference(PxDocumentDump::of(html), PxDocumentDump::of(shaped.markup));
    if (!difference.isEmpty())
        return difference + QStringLiteral("\nwritten: ") + shaped.markup;
    const QString again = PxTextShape::shown(shaped.markup);
    if (again != shaped.markup)
        return QStringLiteral("written again otherwise:\n  %1\n  %2").arg(shaped.markup, again);
    return QString();
}

} // namespace

void tst_PxTextShapeReading::readsAsQt_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("named entities in text") << "&eacute;&AMP;&percnt;&Prime;&thetasym;&zwnj;x";
    QTest::newRow("a named entity in a picture's address") << "<img src=\"caf&eacute;.png\" width=\"20\">";
    QTest::newRow("a named entity in a link") << "<a href=\"r&eacute;sum&eacute;.html\">l</a>";
    QTest::newRow("a quoted address holding a comment's start")
        << "<p style=\"background-image:url('/*'); color:red\">x</p><p style=\"color:blue\">y</p>";
    QTest::newRow("a colour function in capitals") << "<p style=\"color:RGB(255,0,0)\">x</p>";
    QTest::newRow("a backslash before a single quote") << "<p title='\\'>x</p><p>y</p>";
    QTest::newRow("a backslash and a single quote in a value") << "<span title='a\\'b'>x</span> y";
    QTest::newRow("a letter spacing without its unit") << "<p style=\"letter-spacing:2\">x</p>";
    QTest::newRow("a letter spacing in points or ex") << "<p style=\"letter-spacing:2pt\">x</p><p style=\"letter-spacing:1ex\">y</p>";
    QTest::newRow("a word spacing without its unit or in em")
        << "<p style=\"word-spacing:2\">x y</p><p style=\"word-spacing:1em\">z w</p>";
    QTest::newRow("a comment of one dash") << "<p><!-x>hidden-->shown</p>";
    QTest::newRow("a comment of three dashes") << "a<!--->x-->y";
    QTest::newRow("fragment marks") << "<p>before</p><!--StartFragment--><b>kept</b><!--EndFragment--><p>after</p>";
    QTest::newRow("a script's elements") << "<p>a<script>s<b>t</b>";
    QTest::newRow("a font size with a sign") << "<font size=+2>larger</font><font size=\"-1\">smaller</font>";
    QTest::newRow("a font size without a number") << "<font size=abc>x</font>";
    QTest::newRow("a font size far beyond the largest") << "<font size=999999>x</font><font size=\"-2000000\">y</font>";
    QTest::newRow("an entity without its ; at the end") << "x&amp";
    QTest::newRow("an unclosed style element") << "<style>p{color:red}<p>x</p>";
    QTest::newRow("a style element closed by another end tag") << "<p>a<style>p{color:red}</b></p>r";
    QTest::newRow("an unknown element's end tag") << "<x><b>a</x>c";
    QTest::newRow("important after a blank") << "<p style=\"color:red ! important\">x</p>";
    QTest::newRow("a media rule in another") << "<style>p{color:red} @media screen { b{font-weight:900} @media screen "
                                                "{ i{color:blue} } } u{color:green}</style><p>a<b>b</b><u>u</u></p>";
    QTest::newRow("line height with its type") << "<p style=\"line-height:10;-qt-line-height-type:line-distance\">x</p>";
    QTest::newRow("a break at the end") << "<b>x<br/>";
    QTest::newRow("a dd under a body in a cell") << "<table><tr><td><body><dd>x</dd>y</td></tr></table>z";
    QTest::newRow("a th out of a row") << "<th>a</tr>x";
    QTest::newRow("an end tag closing what a paragraph with a direction holds") << "<p dir=rtl><b>x</p>y";
    QTest::newRow("a term out of its list, out of the html element") << "<html><b><dd>x";
    QTest::newRow("a blank read from an entity after a comment") << "<p><!-- c -->&nbsp;x</p>";
    QTest::newRow("a line break read from an entity at a preformatted start") << "<pre>&#10;x</pre>";
    QTest::newRow("declarations after a piece that is none") << "<p style=\"margin-top:0px; - text-indent:0px\">x";
    QTest::newRow("a first declaration read as none") << "<p style=\"li ne-height:10; -qt-block-indent:2\">x";
    QTest::newRow("declarations with a '<'") << "<p style=\"color:red; x:1 &lt;\">x";
    QTest::newRow("a value ended by a ':'") << "<p style=\"line-height:10;-qt-line-h:ight-type:line-distance\">x";
    QTest::newRow("a paragraph in a style element in a paragraph") << "<p>a<style>p{color:red}<p>b";
    QTest::newRow("a term in a bold element in a style element") << "<style><b><dd>x";
    QTest::newRow("a picture's height that is no number") << "<img src=\"a.png\" width=\"4\" height=t>";
    QTest::newRow("a style element closed with a paragraph with a direction") << "<p dir=rtl><style>p{color:red}</p>x";
    QTest::newRow("a style attribute ending in a brace") << "<p style=\"color:red}  \">x";
    QTest::newRow("a title in a style element") << "<title>a</title><style>p{color:red}</b><title>b<!-- c -->d</style>";
    QTest::newRow("a title closed in a style element, its end next") << "<p><style><title>t</title></p>y";
    QTest::newRow("an element closed in a style element, its end next") << "<style><b>x</b></style>y<i>z</i>";
    QTest::newRow("a void element and a blank in a style element") << "<style><br> </style>y";
    QTest::newRow("a tag without a name") << "<ol><>.";
    QTest::newRow("a tag without a name after a comment") << "b<!-----><> ";
    QTest::newRow("an end tag without a name") << "b<!-----></> ";
    QTest::newRow("a rule the sheet's end leaves open") << "<style>p{color:red}b{color:blue</style><p>x<b>y";
    QTest::newRow("a media rule the sheet's end leaves open") << "<style>@media screen{p{color:red}</style><p>x";
    QTest::newRow("a name that does not read back, in a table") << "<table><f\">>";
    QTest::newRow("a name that does not read back, its end tag closing what it holds") << "<ul><;>a<li>b</;>c";
    QTest::newRow("a tag without a name after an element closed at once") << "<p/><>";
    QTest::newRow("a tag without a name closed at once") << "<p/><</x>";
    QTest::newRow("a tag without a name takes the rules for every element")
        << "<style>*{font-weight:900}</style>a<>b";
    QTest::newRow("a '<' at the end") << "<dl><dt>m</dt><";
    QTest::newRow("elements of one name with a direction, closed where Qt places a head cell")
        << "<font dir=rtl><font><th";
    QTest::newRow("elements of one name with a direction, closed where Qt places a term") << "<b dir=rtl><b><dt>x";
    QTest::newRow("a blank after a comment and an end tag that closes nothing") << "b<!></e> x";
    QTest::newRow("an at-rule named on from media") << "<style>@mediascreen{p{color:red}}</style><p>x";
    QTest::newRow("a stray brace before a sheet's rules") << "<style>}dd{line-height:2}</><dd";
    QTest::newRow("a rule after one Qt stops at") << "<style>p{color:red} {color:blue} p{color:green}</style><p>x";
    QTest::newRow("rules of a sheet Qt stops reading, weighed alike") << "<style>p{color:red} p{color:blue} }</style><p>x";
    QTest::newRow("an import after a rule, up to the next brace")
        << "<style>b{color:blue} @import url(a.css); p{color:red}</style><p>x";
    QTest::newRow("a quote left open in a style attribute") << "<p style=\"margin-top:5px; line-height:'5\">x";
    QTest::newRow("escapes in a style attribute's names and words")
        << "<p style=\"margin-top:5px; line-h\\65ight:2; li\\ne-height:3; color:r\\65d\">x";
    QTest::newRow("escapes in a sheet's names") << "<style>p{m\\61rgin-top:5px; line-\\height:2}</style><p>x";
    QTest::newRow("a character no token starts, in a style attribute") << "<p style=\"margin-top:5px; g?\">x";
    QTest::newRow("a character no token starts, in a sheet")
        << "<style>b{color:red} p{margin-top:5px; a`b; color:blue}</style><p>x<b>y";
    QTest::newRow("a rule written as none keeping its place in its sheet")
        << "<style>p{color:blue}</style><style>p{} p{color:red}</style><p>x";
    QTest::newRow("a sheet's rule for every element, on a last one named with its '/'")
        << "<style>*{line-height:2}</style><body/><b/>";
    QTest::newRow("a sheet's rule for every element, on one named with a '/'")
        << "<style>*{line-height:2}</style><body/><r/x>b";
    QTest::newRow("an unknown at-rule holding a block") << "<style>@font-face{a{b:c} p{color:red}}</style><p>x";
    // A declaration Qt fails to start reading is left out up to its ';'; with none after it,
    // those before are kept, where the block's braces close.
    QTest::newRow("a value Qt can't start, after one it reads") << "<b style=\"color:red;e::''\">x</b>";
    QTest::newRow("a value Qt can't start, between two it reads")
        << "<b style=\"color:red;e::'';font-weight:400\">x</b>";
    QTest::newRow("a brace left open in a declaration's name") << "<b style=\"font-family:'s';f{\">h</b>";
    QTest::newRow("a brace closed in a declaration's name") << "<b style=\"color:red;f{x}\">x</b>";
    // Qt files the rules for an element's name or an id apart from those for every element,
    // where it reads to the end: those after the block's '}' keep it from applying the
    // block's declarations where they stay beside them.
    QTest::newRow("rules after a block's brace") << "<p style=\"margin-top:3px} x{color:red\">a<p style=\"margin-top:3px} .c{color:red\">b"
                                                   "<p style=\"margin-top:3px} x{color:red}\">c<p style=\"margin-top:3px} #c{\">d"
                                                   "<p style=\"margin-top:3px}{\">e<p style=\"margin-top:3px} @x;x{}.c{\">f"
                                                   "<p style=\"margin-top:3px} a, b c{\">g<p style=\"margin-top:3px} x,{\">h"
                                                   "<p style=\"margin-top:3px}b{}d{<\">i";
    QTest::newRow("a block's brace with words after it") << "<p style=margin-top:p}x>y";
    QTest::newRow("a first-line indent without pixels") << "<p style=\"text-indent:20\">x<p style=\"text-indent:2em\">y";
    QTest::newRow("a line height Qt can't read, after one it reads")
        << "<p style=\"line-height:150%;line-height:0p\">x";
    QTest::newRow("a block indent Qt can't read") << "<p style=\"-qt-block-indent:0p\">x";
    // Qt looks for a ';' or the block's '}' past brackets: one closing none stops it.
    QTest::newRow("a bracket closing none after a declaration") << "<y style=\"font-family:'s';o]\">h</y>";
    QTest::newRow("a parenthesis left open in a declaration Qt fails to read")
        << "<p style=\"color:red;e:(1;font-weight:400\">x";
    QTest::newRow("an escaped control character") << "<p style=\"margin-top:3px;\\0\">x<p style=\"margin-top:3px;\\7f\">y"
                                                      "<style>p{margin-bottom:3px;\\1}</style><p>z";
    QTest::newRow("a '%' after a name's digits")
        << "<b style=\"font-size:20px;l0%\">x</b><b style=\"font-size:20px;x:5px2%\">y</b><b style=\"font-size:20px;x:a.5%\">z</b>";
    QTest::newRow("a value started by an operator or a '!'")
        << "<p style=\"margin-top:3px;x:,>\">a<p style=\"margin-top:x;t:/>\">b<p style=\"margin-top:3px;x:!important\">c";
    QTest::newRow("a '!' that makes no priority") << "<p style=\"line-height:0;e:e!\">a<p style=\"margin-top:3px;color:red !important x\">b";
    QTest::newRow("a number's unit that starts no name") << "<style>*{margin:9-9}</style><table><tr><td>x";
    QTest::newRow("a string a line's end breaks")
        << "<p style=\"margin-top:'\n\">a<p style=\"margin-top:3px;font-family:'a\nb;margin-bottom:4px\">b"
           "<p style=\"margin-top:3px;font-family:'a\nb';margin-bottom:4px\">c<p style=\"margin-top:3px;font-family:a 'a\n;x:y\">d"
           "<style>p{margin-top:3px;font-family:'a\f;margin-bottom:4px}</style><p>e";
    QTest::newRow("control characters in a font's family") << "<b style=\"font-family:'\x12'\">x</b>";
    QTest::newRow("a title in a style element, past an end tag that closes nothing")
        << "<style><title>a</x>b</title>c</style><p>d<style><title></>e";
    QTest::newRow("a cell's span given twice, the last no number")
        << "<table><tr><td rowspan=2 rowspan=x colspan=3 colspan=l>a<td>b</td></tr><tr><td>c</td></tr></table>";
    // Qt fails on a declaration with a '{' in its name, and looks for the block's '}' past
    // the braces after it: with none, it reads no more of the sheet.
    QTest::newRow("a brace in a sheet's declaration, closed") << "<style>c{color:red;o{}}.c{color:blue}</style><p class=c>x<c>y";
    QTest::newRow("a brace in a sheet's declaration, left open") << "<style>c{o{}.c{color:blue}</style><p class=c>x";
    QTest::newRow("a first-line indent with a unit that ends in pixels") << "<p style=\"margin-top:0;text-indent:0tpx\">x";
    QTest::newRow("a sign before no number") << "<p style=\"line-height:0;y:d+\">a<b style=\"font-size:20px;t:->\">b</b>";
    QTest::newRow("a function left open") << "<p style=\"line-height:0;e:i(\">x";
    QTest::newRow("an escaped brace in a declaration Qt fails on") << "<b style=\"color:red;e''{\\}\">x</b>";
    QTest::newRow("a weight with a unit") << "<b style=\"font-weight:6E0\">x</b><p style=\"-qt-block-indent:2px\">y";
    QTest::newRow("operators without a part between them, or after one left out")
        << "<p style=\"margin-top:3px;text-indent:0,,5px\">a<p style=\"margin-top:x;text-indent:0/>\">b"
           "<p style=\"margin-top:3px;font-family:a,/b\">c<p style=\"margin-top:x;text-indent:0/x\">d";
    // A paragraph closes the one it is in past an html element, but for an empty place an
    // element's end left last in the html element, which it takes.
    QTest::newRow("a paragraph after an html element in a paragraph")
        << "<p>a<html dir=rtl><p>b<p>c<html><b></b><p>d<p>e<html><br><p>f<p>g<html>h<p>i";
    QTest::newRow("a point after a number's digits")
        << "<table><tr><td style=\"padding:0.\">x</td></tr></table><p style=\"margin-top:1.5.5px\">y"
           "<p style=\"margin-top:1.px\">z";
    QTest::newRow("a point alone as a value") << "<style>.c{color:.}</style><p class=c>x<p style=line-height:.>y";
    QTest::newRow("a font family with a '<' and a '&'") << "<y style=\"font-family:'<&amp;b'\">h</y>";
    QTest::newRow("a font family named by a number") << "<b style=\"font-family:1.50\">n</b>";
    // Qt's reader stops at a character no token starts: after the block's '}', it has read
    // the declarations before it.
    QTest::newRow("a character no token starts after the block's brace")
        << "<b style=\"color:red}<\">z</b><p style=\"margin-top:x}<\">y";
    // "<!--" is a token to Qt's reader of style sheets, not a character it stops at.
    // A no-break space is no blank to Qt's reader of style sheets, and it stops at a character
    // of U+0080 to U+00FF outside strings (but reads one beyond in a name).
    QTest::newRow("a no-break space in declarations")
        << "<table><tr><td style=\"padding:e&nbsp;\">x</td></tr></table><p style=\"margin-top&nbsp;:0\">y"
           "<p style=\"line-height:0&nbsp;\">z";
    QTest::newRow("a Latin-1 letter outside strings") << QStringLiteral(
        "<style>p{margin-top:3px;font-family:a\u00c0b} b.\u00e9{color:red}</style><p>x<b class=\u00e9>y</b>"
        "<p style=\"margin-left:3px;font-family:a\u00c0b\">z<p style=\"margin-left:3px;font-family:'a\u00c0b'\">w"
        "<p style=\"margin-left:3px;font-family:\u041f\u0440\u0438\">v<p style=\"margin-top:3px;\u00c0x\">u");
    QTest::newRow("a comment's start in a declaration's name") << "<b style=\"color:red;e<!--\">x</b>";
    QTest::newRow("a comment's start in a string")
        << "<b style=\"font-family:'/*'\">x</b><style>p{font-family:\"a/*\";color:red}</style><p>y";
    QTest::newRow("a paragraph after an html element and one unknown in a paragraph") << "<p>a<html><e><p>b";
    QTest::newRow("terms closed by placing in a list of terms in a description")
        << "<dl><dt>a<dd><dl><dt>b<dd>c<dt>d</dl></dl>";
    // Qt skips a preformatted line's end right after a start tag, takes the last one off at
    // an end tag, and makes a line of one that ends the text.
    QTest::newRow("a line's end after a start tag, an end tag that closes nothing between")
        << "<pre></e>\nx</pre><p style=\"white-space:pre-wrap\"></e>\ny";
    QTest::newRow("a preformatted text's last line end where an element placed closes it")
        << "<pre>x\n<th>y</th><p style=\"white-space:pre\">z\n<th>w";
    QTest::newRow("a line's end that ends the text before an end tag that closes nothing") << "<pre><hr>\n</x";
    QTest::newRow("an end tag that closes nothing between a block and a line's end, lines kept by a sheet")
        << "<style>p{white-space:pre-wrap}</style><p></x>\ny<p/></x>\nz";
    QTest::newRow("a preformatted line's end in an inline element where an element placed closes it")
        << "<pre><x>\n<th>y";
    QTest::newRow("a preformatted text in a block an element placed closes") << "<center><pre>>\n<th>y";
    QTest::newRow("lines kept in an element the body, a row group or a head cell holds, closed by placing")
        << "<body><t style=\"white-space:pre-wrap\">p\n<th>y</th><tbody><t style=\"white-space:pre-wrap\">q\n<th>z"
           "<th><l style=\"white-space:pre-wrap\">r\n<th>w";
    QTest::newRow("lines kept by no style but white-space, nor in a nobr element")
        << "<h style=\"owhite-space:pre\">;<r></t>\n<h style=\"white-space:pre\"><nobr></r>\n";
    // Qt gives the place of a text of one blank after a block to the element that follows.
    QTest::newRow("a blank after a block closed at once, closed by placing with an element of its name")
        << "<font><font><center/>&nbsp;<th>y";
    QTest::newRow("a comment's end in a value")
        << "<b style=\"font-family:'s';e:0-->\">h</b><p style=\" p:0-->;-qt-block-indent:0\">x"
           "<b style=\"color:red;e:-->;font-weight:600\">y</b><i style=\" n:''-->;font-size:1pt\">z</i>";
    QTest::newRow("an escaped quote in a string")
        << "<b style=\"font-family:'a\\'b';color:red\">h</b><i style=\"font-family:'a\\'/*';color:red\">i</i>"
           "<style>u{font-family:'x\\'y'}</style><u>u</u>";
    QTest::newRow("escaped characters in a name or a unit")
        << "<b style=\"y:'';font-size:1pt;t:0\\;\">=</b><p style=\"margin-top:\\;\">a"
           "<p style=\"margin-top:\\(;color:red\">c<p style=margin-top:\\'";
    // Qt reads a number with an exponent as one with a unit it doesn't know: as a line
    // height, a proportional one of the number.
    QTest::newRow("a line height with an exponent") << "<style>p{line-height:2E0}</style><p>x<p style=\"line-height:3e0\">y";
    QTest::newRow("a first-line indent of two parts, one Qt can't read") << "<p style=\"t:0;text-indent:0px+9\">x";
    // Qt takes a void element's end tag for the end of one of its name right before the
    // element last opened, and closes that one.
    QTest::newRow("a void element's end tag after an element opened right after one")
        << "<img><a></img>g<br><b></br>h<p><img src=a.png><i></img>i<img><b><i></img>j<img><td></img>k"
           "<img><a>l</img>m<img><u>n<b>o</img>p";
    QTest::newRow("a property's name with an escaped character")
        << "<p style=\\-qt-block-indent:0>a<p style=\"c\\olor:red\">b";
    // Qt reads a font's size or weight from the first value alone.
    QTest::newRow("a size or weight whose first value Qt can't read")
        << "<p style=\"font-weight:6d 700\">a<p style=\"font-size:6d 20px\">b<b style=\"font-weight:6d/7\">c</b>"
           "<i style=\"font-family:'s';font-size:1t:\">d</i>";
    QTest::newRow("numbers of more than four places")
        << "<p style=\"margin-top:1.23456789px;line-height:1.23456\">a<table border=\"1E-9\" cellpadding=\"1e-9\"><tr><td>x";
    // A rule after the block's '}' drops it only where Qt reads the rule: its selector
    // names a class, and its block starts with a property's name (past ';').
    QTest::newRow("a rule Qt can't read after the block's brace")
        << "<p style=\"line-height:d}.{\">a<p style=\"line-height:d}.c{:\">b<p style=\"line-height:d}.c{;color:red}\">c";
    QTest::newRow("a rule after the block's brace whose declarations Qt can't read")
        << "<p style=\"line-height:d}.c{r:t:\">a<p style=\"margin-top:9px}.c{r:t:}.d{color:red}\">b"
           "<p style=\"margin-top:9px}.c{r:#0}\">c<p style=\"margin-top:9px}.c{r:t!}\">d";
    // Qt's reader reads no more of a sheet or style attribute from an escape beyond U+FFFF.
    QTest::newRow("an escape beyond U+FFFF")
        << "<p style=n:p;-qt-block-indent:0\\3e700>a<p style=\"margin-bottom:3px;n:'\\10000'\">b"
           "<p style=\"margin-bottom:3px;font-family:a\\\\3e700\">c<p style=\"margin-bottom:3px;font-family:a\\0003e700\">d"
           "<style>p{margin-top:3px} /* \\3e700 */ b{n:\\fffff} p{margin-bottom:4px}</style><p>e";
    QTest::newRow("a string a line's end breaks before the block's brace")
        << "<b style=\"color:#d00;e'\n}<\">a</b><i style=\"color:#d00;e:'\n}<\">b</i>"
           "<u style=\"color:#d00;e:'\n{}\">c</u><p style=\"margin-top:9px;e:'\n}.c{color:red}\">d";
    // Qt reads a font's parts by their places, and resets its style and weight whatever it
    // reads of them.
    QTest::newRow("a font's parts Qt reads nothing from")
        << "<b style=\"font-family:'Sans'; font:3e7px\">a</b><p style=\"font:italic 30.5px Arial\">b"
           "<p style=\"font:bold 3e7 Arial\">c<p style=\"font:12px 3e7px Arial\">d<p style=\"font:inf Arial\">e"
           "<p style=\"font:3em/2 Arial\">f<p style=\"font-size:3e7\">g";
    QTest::newRow("a backslash, a double quote, a '<' or '&' in a string")
        << "<p style=\"font-family:'a&quot;b'\">a<p style=\"font-family:'a\\\\x'\">b"
           "<p style=\"font-family:'a\\\\\\x\\\\'\">c<p style=\"font-family:'a\\\\bc\\\\'\">d"
           "<style>p{font-family:\"a\\\\x\\\\\\\\2\\3c &amp;\"}</style><p>e";
    QTest::newRow("a first-line indent marked important")
        << "<p style=text-indent:0px!important>a<p style=\"text-indent:5px ! important\">b"
           "<p style=\"text-indent:0px 5px !important\">c";
    QTest::newRow("a line height in pixels or percent of more digits than a double holds")
        << "<p style=\"line-height:" + QString(400, QLatin1Char('9')) + "px\">a<p style=\"line-height:"
               + QString(400, QLatin1Char('9')) + "%\">b";
    // Where a sheet may keep a block's lines, a line end before its end written for an
    // element Qt places is kept as Qt keeps it (a line end more is none to Qt elsewhere).
    QTest::newRow("a line's end before a block closed by placing, lines kept by a sheet's rule")
        << "<style>@media screen{p{white-space:pre}}</style><p>a\n<p>b"
           "<style>b{white-space:pre}</style><p><b>c\n</b>\n<p>d<div>e\n<p>f";
    QTest::newRow("a string a line's end breaks in an at-rule Qt doesn't know")
        << "<style>@x { a:'b\n } p{margin-top:9px}</style><p>x";
    QTest::newRow("a function of other arguments than numbers")
        << "<p style=g:0;-qt-line-height-type:l(t)>a<p style=\"color:rgb(a,b,c)\">b"
           "<p style=\"-qt-block-indent:l(t)\">c<p style=\"font:l(t) Arial\">d<p style=\"font-family:l(t)\">e";
    QTest::newRow("a preformatted line's end and a comment before a block closed by placing")
        << "<b style=\"white-space:pre-wrap\"><li>a\n<!><li>b</b><pre>c\n<!-- d --><th>e";
    QTest::newRow("a declaration that starts with a function") << "<p style=\"line-height:0;l()\">a";
    QTest::newRow("an escaped brace in an at-rule Qt doesn't know") << "<style>@x { a\\}b } p{color:red}</style><p>x";
    // Qt reads a '#' part as a colour in any declaration, and fails the declaration where it
    // can't: where it comes first, with those after it.
    QTest::newRow("a hash part that is no colour")
        << "<style>p{n:#0;-qt-line-height-type:fixed;line-height:20}</style><p>a"
           "<p style=\";g:#p;margin-top:9px\">b<p style=\"n:#abcd;margin-top:9px\">c"
           "<p style=\"n:#abcdef123;margin-top:9px\">d<b style=\"color:#12;font-size:20pt\">e</b>";
    QTest::newRow("a comment's start after a value") << "<b style=\"color:red<!--\">x</b><i style=\"color:<!--red\">y";
}

void tst_PxTextShapeReading::readsAsQt()
{
    QFETCH(QString, html);
    const QString difference = readingDifference(html);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Texts made at random of the pieces Qt's reader knows (PxMarkupGenerator): each written
// one way, and read by Qt from the rule's markup as from the text.
void tst_PxTextShapeReading::generatedTextsReadAsQt()
{
    PxMarkupGenerator generator(88);
    int readOtherwise = 0;
    QString first;
    for (int k = 0; k < 3000; ++k) {
        const QString html = generator.next();
        const PxTextShape::Result shaped = PxTextShape::shape(html);
        QVERIFY2(PxTextShape::shown(shaped.markup) == shaped.markup,
                 qPrintable(QStringLiteral("text %1 written otherwise again: %2").arg(k).arg(html)));
        if (shaped.keepsRead())
            continue;
        const QString difference = readingDifference(html);
        if (!difference.isEmpty() && readOtherwise++ == 0)
            first = QStringLiteral("text %1: %2\n%3").arg(k).arg(html, difference);
    }
    QVERIFY2(readOtherwise == 0, qPrintable(QStringLiteral("%1 read otherwise; the first, %2").arg(readOtherwise).arg(first)));
}

QTEST_MAIN(tst_PxTextShapeReading)
#include "tst_pxtextshapereading.moc"
