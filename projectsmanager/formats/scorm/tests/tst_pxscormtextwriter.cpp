#include <QDomDocument>
#include <QTextDocument>
#include <QtTest>
#include "formats/scorm/pxscormmarkup.h"
#include "formats/scorm/pxscormtextwriter.h"
#include "pxrandommarkup.h"

// A lesson text written for a package page: well-formed, the writer's marks never on the
// page, and the same text as Qt's own writing holds, whatever the text holds. What the
// browser shows of it is checked in Chromium (browser/check-text-styles.js).
class tst_PxScormTextWriter : public QObject
{
    Q_OBJECT
private slots:
    void keepsTheText_data();
    void keepsTheText();
    void randomTexts();
};

namespace {

// The attribute values of the page markup, wrapped for the XML reader; error gets why
// it doesn't parse.
QStringList attributeValues(const QString &inner, QString *error)
{
    QDomDocument page;
    int line = 0;
    int column = 0;
    if (!page.setContent("<div>" + inner + "</div>", error, &line, &column))
        return {};
    QStringList values;
    QList<QDomElement> elements{page.documentElement()};
    while (!elements.isEmpty()) {
        const QDomElement element = elements.takeLast();
        const QDomNamedNodeMap attributes = element.attributes();
        for (int a = 0; a < attributes.size(); ++a)
            values << attributes.item(a).nodeValue();
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            elements << child;
    }
    return values;
}

// What Qt reads of page markup, as characters.
QString readBack(const QString &inner)
{
    QTextDocument document;
    document.setHtml("<style>p, li { white-space: pre-wrap; }</style>" + inner);
    return document.toPlainText().replace(QChar::Nbsp, ' ');
}

void checkWritten(const QTextDocument &document)
{
    const QString written = PxScormTextWriter::bodyInnerXml(&document);
    QString error;
    const QString values = attributeValues(written, &error).join('\n');
    QVERIFY2(error.isEmpty(), qPrintable(error + "\n" + written));
    QVERIFY2(values.contains("padding"), qPrintable(written)); // the styles were read
    QVERIFY2(!values.contains("pxscormrun") && !values.contains("-qt-user-state"), qPrintable(written));
    // the characters Qt's own writing of the document holds
    QCOMPARE(readBack(written), readBack(PxScormMarkup::bodyInnerXml(document.toHtml(), false)));
}

} // namespace

void tst_PxScormTextWriter::keepsTheText_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("families quoted by Qt")
        << "<p><span style=\"font-family:'O&apos;Neil &amp; Co'; letter-spacing:0.2em\">a; b</span>"
           "<span style='font-family:\"x;y\", \"Ab &quot;c&quot;\"; font-size:11pt'>c</span></p>";
    QTest::newRow("the mark's own name in the text")
        << "<p style=\"line-height:150%\">-qt-user-state:0; font-family:'pxscormrun0';</p>";
    QTest::newRow("empty paragraphs and line heights")
        << "<p style=\"line-height:20px; -qt-line-height-type:fixed\"></p><p style=\"line-height:5px; "
           "-qt-line-height-type:line-distance\">x<br/>y</p><p></p>";
    QTest::newRow("lists and tables")
        << "<ul><li style=\"-qt-block-indent:1\">one</li><li>two</li></ul><table border=\"1\"><tr>"
           "<td><p style=\"line-height:130%\">cell</p></td><td>other</td></tr></table>";
    QTest::newRow("raised, lowered and pictured")
        << "<p>x<sup>2</sup> H<sub>2</sub>O <img src=\"missing.png\" width=\"10\" height=\"10\"/> end</p>";
}

void tst_PxScormTextWriter::keepsTheText()
{
    QFETCH(QString, html);
    QTextDocument document;
    document.setDocumentMargin(0); // as a lesson's text item has it
    document.setHtml(html);
    checkWritten(document);
}

// Texts using every property Qt's reader applies.
void tst_PxScormTextWriter::randomTexts()
{
    for (quint32 seed = 1; seed <= 150; ++seed) {
        PxRandomMarkup markup(seed, "picture.png");
        QTextDocument document;
        document.setHtml(markup.text());
        checkWritten(document);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable("seed " + QString::number(seed)));
    }
}

QTEST_MAIN(tst_PxScormTextWriter)
#include "tst_pxscormtextwriter.moc"
