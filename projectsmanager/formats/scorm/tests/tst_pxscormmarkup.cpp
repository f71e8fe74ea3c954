/*
 * Checks the conversion of rich text and plain strings into page markup and JSON, mostly as tables
 * of input and exact expected output. Each _data slot fills the rows its test fetches by column
 * name. The exact rows pin how broken markup is repaired and which addresses survive, while
 * richTextStaysWellFormed sends Qt's own HTML through the conversion, an XML parser and back into
 * a text document.
 */
#include <QDomDocument>
#include <QTextDocument>
#include <QtTest>
#include "formats/scorm/pxscormmarkup.h"

// Rich text becomes page markup that must parse as XML whatever the text holds.
class tst_PxScormMarkup : public QObject
{
    Q_OBJECT
private slots:
    void bodyInnerXml_data();
    void bodyInnerXml();
    void richTextStaysWellFormed_data();
    void richTextStaysWellFormed();
    void escape_data();
    void escape();
    void jsonString_data();
    void jsonString();
    void closeEmptyElements_data();
    void closeEmptyElements();
};

void tst_PxScormMarkup::bodyInnerXml_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("nbsp");
    QTest::addColumn<QString>("expected");
    QTest::newRow("body only") << "<html><head><title>t</title></head><body style=\"x\">\n<p>a b</p></body></html>"
                               << false << "<p>a b</p>";
    // With nbsp set, both spaces of the run become references, while the blanks inside the tag and
    // its style value stay ordinary, since changing those would break the tag.
    QTest::newRow("text spaces") << "<body><p style=\"a:b; c:d\">a  b</p></body>" << true
                                 << "<p style=\"a:b; c:d\">a&#160;&#160;b</p>";
    QTest::newRow("named nbsp") << "<body>a&nbsp;b</body>" << false << QString("a") + QChar(0xA0) + "b";
    QTest::newRow("nbsp entity as reference") << "<body>a&nbsp;b</body>" << true << "a&#160;b";
    QTest::newRow("empty elements") << "<body>a<br>b<img src=\"x.png\"><hr /></body>" << false
                                    << "a<br/>b<img src=\"x.png\"/><hr/>";
    QTest::newRow("escaped text") << "<body>&lt;b&gt; &amp; &quot;q&quot; &copy; &bogus;</body>" << false
                                  << QString("&lt;b&gt; &amp; &quot;q&quot; ") + QChar(0xA9) + " &amp;bogus;";
    QTest::newRow("attribute quoting")
        << "<body><a href='x?a=1&amp;b=\"2\"' title=<z>t</a></body>" << false
        << "<a href=\"x?a=1&amp;b=&quot;2&quot;\" title=\"&lt;z\">t</a>";
    // The open b is closed before the p that holds it, the stray i end tag is dropped, and the
    // span is closed at the end of the body.
    QTest::newRow("unclosed and stray") << "<body><p><b>x</i></p><span>y</body>" << false
                                        << "<p><b>x</b></p><span>y</span>";
    // XML forbids repeated attributes, so the first value wins. The undeclared prefix is dropped,
    // and an attribute without a value gets its own name as value.
    QTest::newRow("duplicate and prefixed attributes") << "<body><p a=\"1\" a=\"2\" x:y=\"3\" b>z</p></body>"
                                                       << false << "<p a=\"1\" b=\"b\">z</p>";
    QTest::newRow("comments and stray less-than") << "<body><!-- c -->1 < 2<!x></body>" << false
                                                  << "1 &lt; 2";
    // Character 1 is not allowed in XML 1.0 even as a reference, so it disappears.
    QTest::newRow("numeric references") << "<body>&#65;&#x42;&#1;</body>" << false << "AB";
    // addresses as a browser reads them once the references are read: only what a lesson means
    QTest::newRow("link kept as read") << "<body><a href=\" http://a.b/?x=1&amp;y=2\">t</a></body>" << false
                                       << "<a href=\"http://a.b/?x=1&amp;y=2\">t</a>";
    // References are resolved before the address is judged: reference 9 is a tab, which browsers
    // skip inside an address, and 58 is the colon, so together they spell a script address.
    QTest::newRow("script link by references") << "<body><a href=\"java&#9;script&#58;alert(1)\">t</a></body>"
                                               << false << "<a>t</a>";
    QTest::newRow("script link after a control reference") << "<body><a href=\"&#1;javascript:x\">t</a></body>"
                                                           << false << "<a>t</a>";
    QTest::newRow("script picture") << "<body><img src=\"JAVASCRIPT:x\"><img src=\"p.png\"></body>" << false
                                    << "<img/><img src=\"p.png\"/>";
    QTest::newRow("picture data") << "<body><img src=\"data:image/png;base64,AA==\"></body>" << false
                                  << "<img src=\"data:image/png;base64,AA==\"/>";
    // Picture data is accepted only as the source of a picture: other data in a picture and
    // picture data in a link both lose the attribute.
    QTest::newRow("markup data") << "<body><img src=\"data:text/html,x\"><a href=\"data:image/png,x\">t</a></body>"
                                 << false << "<img/><a>t</a>";
    QTest::newRow("cell background from the computer") << "<body><td background=\"file:///etc/x.png\">c</td></body>"
                                                        << false << "<td>c</td>";
    QTest::newRow("form and frame addresses") << "<body><form action=\"vbscript:x\"></form><embed srcset=\"a.png\"/></body>"
                                              << false << "<form></form><embed></embed>";
}

void tst_PxScormMarkup::bodyInnerXml()
{
    QFETCH(QString, html);
    QFETCH(bool, nbsp);
    QFETCH(QString, expected);
    QCOMPARE(PxScormMarkup::bodyInnerXml(html, nbsp), expected);
}

void tst_PxScormMarkup::richTextStaysWellFormed_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");
    // HTML folds a run of blanks into one, so the expected text has a single blank.
    QTest::newRow("plain") << "plain text with  two spaces" << "plain text with two spaces";
    QTest::newRow("markup") << "<p><b>bold</b> &amp; <i>it&lt;al</i><br/>next<a href=\"http://x/?a=1&b=2\">l</a></p>"
                            << "bold & it<al\nnextl";
    QTest::newRow("table and list") << "<table><tr><td>1</td></tr></table><ul><li>a</li><li>b</li></ul>"
                                    << "\n1\n\na\nb";
    QTest::newRow("image") << "<p>x<img src=\"pic.png\" width=\"3\"/>&nbsp;y</p>" << QString("x") + QChar(0xFFFC) + " y";
    QTest::newRow("control characters") << QString("a") + QChar(0x1) + "b" + QChar(0xFFFF) + "c" << "abc";
}

// The HTML of QTextDocument, the input in practice, parses as XML after conversion.
void tst_PxScormMarkup::richTextStaysWellFormed()
{
    QFETCH(QString, html);
    QFETCH(QString, plain);
    QTextDocument doc;
    doc.setHtml(html);
    // Both blank modes must give one line of well-formed XML. The div supplies the single root
    // element that a document needs.
    for (bool nbsp : {false, true}) {
        const QString xml = "<div>" + PxScormMarkup::bodyInnerXml(doc.toHtml(), nbsp) + "</div>";
        QDomDocument parsed;
        QString error;
        QVERIFY2(parsed.setContent(xml, &error), qPrintable(error + ": " + xml));
        QVERIFY(!xml.contains('\n'));
        QTextDocument back;
        back.setHtml(xml);
        // In either mode a no-break space may come back, so it is compared as a plain blank.
        QCOMPARE(back.toPlainText().replace(QChar(0xA0), ' '), plain);
    }
}

void tst_PxScormMarkup::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("markup characters") << "a<b>&\"c'" << "a&lt;b&gt;&amp;&quot;c'";
    QTest::newRow("line breaks") << "a\nb\tc" << "a&#10;b&#9;c";
    QTest::newRow("control characters") << QString("a") + QChar(0x2) + "b" << "ab";
}

void tst_PxScormMarkup::escape()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(PxScormMarkup::escape(text), expected);
}

void tst_PxScormMarkup::jsonString_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quote") << "Details \"in depth\"";
    QTest::newRow("backslash") << "C:\\path\\";
    QTest::newRow("controls") << QString("a\nb\tc") + QChar(0x1);
    // These two separators are legal in JSON but ended a line in older JavaScript.
    QTest::newRow("separators") << QString("a") + QChar(0x2028) + QChar(0x2029);
    QTest::newRow("unicode") << QString::fromUtf8("Урок – 1");
}

void tst_PxScormMarkup::jsonString()
{
    QFETCH(QString, text);
    // The brackets make a whole JSON document, as the parser takes an array or object at the top.
    const QString json = "[" + PxScormMarkup::jsonString(text) + "]";
    QVERIFY(!json.contains('\n'));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(doc.array().at(0).toString(), text);
}

void tst_PxScormMarkup::closeEmptyElements_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("open br") << "a<br>b" << "a<br/>b";
    QTest::newRow("spaced br") << "<br >" << "<br />";
    QTest::newRow("closed img stays") << "<img src= \"p.png\" alt= \"p\"/>" << "<img src= \"p.png\" alt= \"p\"/>";
    // A tag that is already closed must come back unchanged, or it would end in two slashes.
    QTest::newRow("meta with slash stays")
        << "<meta http-equiv=\"Content-Type\" content=\"text/xhtml+xml; charset=utf-8\" />"
        << "<meta http-equiv=\"Content-Type\" content=\"text/xhtml+xml; charset=utf-8\" />";
    // The name begins with col, itself an empty element, so matching only the start of a name
    // would close this tag wrongly.
    QTest::newRow("colgroup untouched") << "<colgroup>" << "<colgroup>";
}

void tst_PxScormMarkup::closeEmptyElements()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(PxScormMarkup::closeEmptyElements(text), expected);
}

QTEST_MAIN(tst_PxScormMarkup)
#include "tst_pxscormmarkup.moc"
