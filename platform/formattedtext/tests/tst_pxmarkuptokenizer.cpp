#include <QtTest>

#include "pxmarkuptokenizer.h"

// Markup read piece by piece as Qt's reader reads it: what it takes as a tag, with which
// name and attributes, is one here.
class tst_PxMarkupTokenizer : public QObject
{
    Q_OBJECT
private slots:
    void readsAsQt_data();
    void readsAsQt();
    void entities_data();
    void entities();
    void spansCoverTheMarkup();
};

namespace {
QString described(const QString &markup)
{
    QStringList pieces;
    for (const PxMarkupTokenizer::Token &token : PxMarkupTokenizer::tokens(markup)) {
        static const char *const kinds[] = {"text", "start", "end", "comment", "declaration", "raw"};
        QString piece = QLatin1String(kinds[token.kind]);
        if (!token.name.isEmpty())
            piece += QLatin1Char(' ') + token.name;
        for (const PxMarkupTokenizer::Attribute &attribute : token.attributes)
            piece += QLatin1Char(' ') + attribute.name + QLatin1Char('=') + attribute.value;
        if (token.selfClosing)
            piece += QLatin1String(" /");
        pieces << piece;
    }
    return pieces.join(QLatin1String(" | "));
}
} // namespace

void tst_PxMarkupTokenizer::readsAsQt_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("pieces");
    QTest::newRow("a blank after <") << "< table>< tr>< td>x" << "start table | start tr | start td | text";
    QTest::newRow("any case") << "<TaBlE BORDER=1>" << "start table border=1";
    QTest::newRow("quoted name") << "<\"table\">" << "start table";
    QTest::newRow("entity in a name") << "<t&#97;ble>" << "start table";
    QTest::newRow("end tag after a blank") << "< /style>" << "end style";
    QTest::newRow("end tag with a blank in it") << "</ b>" << "end";
    QTest::newRow("a slash is part of a name") << "<p/style=\"x:1\">q" << "start p/style | text";
    QTest::newRow("attribute kinds") << "<td colspan=3 rowspan='2' title=\"a &amp; b\" nowrap>"
                                     << "start td colspan=3 rowspan=2 title=a & b nowrap=1";
    QTest::newRow("empty value left out") << "<p title=\"\" class=c>" << "start p class=c";
    QTest::newRow("tag ends at the next >") << "<b <i>>x" << "start b | text";
    QTest::newRow("a quoted > stays in its value") << "<p title=\"a>b\">x" << "start p title=a>b | text";
    QTest::newRow("self closing") << "<b/>x<br />" << "start b / | text | start br /";
    QTest::newRow("comment") << "a<!-- <b> -->c" << "text | comment | text";
    QTest::newRow("declaration") << "<!DOCTYPE html><p>" << "declaration | start p";
    QTest::newRow("style is raw up to the next tag") << "<style>p{}<!-- x --></style>"
                                                     << "start style | raw style | end style";
    QTest::newRow("style ends at any tag") << "<style>p{}</p>q" << "start style | raw style | end p | text";
    QTest::newRow("a < and a number") << "3 < 4 and 5 > 2" << "text | start 4 and=1 5=1 | text";
}

void tst_PxMarkupTokenizer::readsAsQt()
{
    QFETCH(QString, markup);
    QFETCH(QString, pieces);
    QCOMPARE(described(markup), pieces);
}

void tst_PxMarkupTokenizer::entities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");
    QTest::newRow("named") << "a &amp; b &lt;c&gt;" << "a & b <c>";
    QTest::newRow("numbers") << "&#65;&#x42;&#X43;" << "ABC";
    QTest::newRow("above U+FFFF") << "&#x1F600;" << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("Windows Latin-1") << "&#150;" << QString(QChar(0x2013));
    QTest::newRow("unknown") << "&nosuch; & x" << "&nosuch; & x";
    QTest::newRow("too long") << "&#00000000065;" << "&#00000000065;";
    QTest::newRow("open at the end") << "&amp" << "&";
}

void tst_PxMarkupTokenizer::entities()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    QCOMPARE(PxMarkupTokenizer::decoded(text), read);
}

void tst_PxMarkupTokenizer::spansCoverTheMarkup()
{
    const QString markup = "<html><body>< p class=a>x &amp; y<!-- c --><style>p{}</style><img src=a.png/>"
                           "</body></html><b";
    int at = 0;
    for (const PxMarkupTokenizer::Token &token : PxMarkupTokenizer::tokens(markup)) {
        QCOMPARE(token.from, at);
        QVERIFY(token.to > token.from);
        at = token.to;
    }
    QCOMPARE(at, markup.size());
}

QTEST_MAIN(tst_PxMarkupTokenizer)
#include "tst_pxmarkuptokenizer.moc"
