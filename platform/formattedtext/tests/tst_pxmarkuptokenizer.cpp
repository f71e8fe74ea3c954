/*
 * Checks the tokenizer against Qt itself instead of against written expectations. For whole
 * markup, rewritten() turns the tokens back into plain markup, and the dumps of the documents Qt
 * builds from both strings must match; for entities, the decoded text is compared with the plain
 * text of Qt's document. A last test needs no document and checks that the tokens lie end to end
 * over the markup.
 */
#include <QtTest>

#include <QTextDocument>

#include "pxdocumentdump.h"
#include "pxmarkuptokenizer.h"

// Markup read piece by piece as Qt's reader reads it: what it takes as a tag, with which
// name and attributes, is one here. Proven on Qt's own reading: the pieces written again
// make the same document.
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

// The markup written again from its pieces as they were read, each in one plain form: Qt
// builds the same document of it as of the markup exactly when the pieces are what it read.
QString rewritten(const QString &markup)
{
    // Kinds are written in the order read, so a token missed, split wrongly or given another name
    // shows up as soon as it changes what Qt builds.
    QString out;
    for (const PxMarkupTokenizer::Token &token : PxMarkupTokenizer::tokens(markup)) {
        const QStringView piece = QStringView(markup).mid(token.from, token.to - token.from);
        switch (token.kind) {
        case PxMarkupTokenizer::Token::Text:
            // The flag tells decoded() whether this text runs to the end of the markup, which
            // matters for an entity with no ';'. In "x&amp<b>y</b>x&amp" the first text ends at 5
            // of 18 and passes false, the last ends at 18 and passes true.
            out += PxMarkupTokenizer::escaped(PxMarkupTokenizer::decoded(piece, token.to == markup.size()));
            break;
        case PxMarkupTokenizer::Token::StartTag:
            // Values always go between double quotes, whatever the markup used, and are escaped so
            // that a quote or ampersand of their own is not read as markup the second time.
            out += QLatin1Char('<') + token.name;
            for (const PxMarkupTokenizer::Attribute &attribute : token.attributes)
                out += QLatin1Char(' ') + attribute.name + QLatin1String("=\"")
                       + PxMarkupTokenizer::escaped(attribute.value) + QLatin1Char('"');
            // The blank keeps the slash from running into the name.
            out += token.selfClosing ? QLatin1String(" />") : QLatin1String(">");
            break;
        case PxMarkupTokenizer::Token::EndTag:
            out += QLatin1String("</") + token.name + QLatin1Char('>');
            break;
        case PxMarkupTokenizer::Token::Comment:
        case PxMarkupTokenizer::Token::Declaration:
            // The contents are dropped: a row such as "a<!-- <b> -->c" passes only if Qt, too,
            // builds nothing of the "<b>".
            out += QLatin1String("<!>");
            break;
        case PxMarkupTokenizer::Token::RawText:
            out += PxMarkupTokenizer::escaped(PxMarkupTokenizer::rawContents(markup, token));
            break;
        }
    }
    return out;
}

} // namespace

// Rows hold markup alone, with no expected result: a new case needs only a line here, and Qt's
// reading decides.
void tst_PxMarkupTokenizer::readsAsQt_data()
{
    QTest::addColumn<QString>("markup");
    QTest::newRow("a blank after <") << "< table>< tr>< td>x";
    QTest::newRow("any case") << "<TaBlE BORDER=1><tr><td>x";
    QTest::newRow("quoted name") << "<\"table\"><tr><td>x";
    QTest::newRow("entity in a name") << "<t&#97;ble><tr><td>x";
    QTest::newRow("end tag after a blank") << "<b>x< /b>y";
    QTest::newRow("end tag with a blank in it") << "<b>x</ b>y";
    QTest::newRow("a slash is part of a name") << "<p/style=\"color:red\">q";
    QTest::newRow("attribute kinds") << "<table><tr><td colspan=3 rowspan='2' title=\"a &amp; b\" nowrap>x";
    QTest::newRow("empty value left out") << "<p title=\"\" class=c>x";
    QTest::newRow("tag ends at the next >") << "<b <i>>x";
    QTest::newRow("a quoted > stays in its value") << "<p title=\"a>b\">x";
    QTest::newRow("self closing") << "<b/>x<br />y";
    QTest::newRow("a slash before the last >") << "<b>x<br/>";
    QTest::newRow("comment") << "a<!-- <b> -->c";
    QTest::newRow("comments of one and three dashes") << "a<!-x>hidden-->b<!--->c-->d<!->e";
    QTest::newRow("declaration") << "<!DOCTYPE html><p>x";
    QTest::newRow("style is raw up to the next tag") << "<style>p{color:red}<!-- x --></style><p>x";
    QTest::newRow("style ends at any tag") << "<style>p{color:red}</p>q";
    QTest::newRow("a < and a number") << "3 < 4 and 5 > 2";
    QTest::newRow("named entities") << "&eacute;&AMP;&percnt;&Prime; <a href=\"r&eacute;sum&eacute;\">x</a>";
    QTest::newRow("an entity reading on into a tag") << "x&amp<b>y</b>x&amp";
    QTest::newRow("single quotes read no entity") << "<a href='a&amp;b'>x</a>";
    QTest::newRow("a paragraph separator after <") << QStringLiteral("<\u2029b>x");
}

// Qt builds the same document of the markup and of the pieces read of it.
void tst_PxMarkupTokenizer::readsAsQt()
{
    QFETCH(QString, markup);
    const QString written = rewritten(markup);
    const QString difference = PxDocumentDump::difference(PxDocumentDump::of(markup), PxDocumentDump::of(written));
    // The first differing line of the dumps is shown along with the rewritten markup, which tells
    // what the tokenizer made of the row.
    QVERIFY2(difference.isEmpty(), qPrintable(difference + QStringLiteral("\nwritten: ") + written));
}

// Qt folds runs of blanks in HTML, and toPlainText() turns a no-break space into a plain one, so
// rows keep to single inner blanks and leave "&nbsp;" out; otherwise the comparison would fail
// without any entity being misread.
void tst_PxMarkupTokenizer::entities_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("named") << "a &amp; b &lt;c&gt; &eacute;&AElig;&thetasym;&QUOT;";
    QTest::newRow("numbers") << "&#65;&#x42;&#X43;";
    // One character but two UTF-16 units, D83D and DE00, in a QString.
    QTest::newRow("above U+FFFF") << "&#x1F600;";
    QTest::newRow("Windows Latin-1") << "&#150;";
    QTest::newRow("unknown") << "&nosuch; & x";
    QTest::newRow("too long") << "&#00000000065;";
    QTest::newRow("open at the end") << "&amp";
}

// Text with its entities read as Qt reads them.
void tst_PxMarkupTokenizer::entities()
{
    QFETCH(QString, text);
    QTextDocument document;
    document.setHtml(text);
    QCOMPARE(PxMarkupTokenizer::decoded(text), document.toPlainText());
}

void tst_PxMarkupTokenizer::spansCoverTheMarkup()
{
    // Ends in a tag that is never closed, so the last two characters must be covered as well.
    const QString markup = "<html><body>< p class=a>x &amp; y<!-- c --><style>p{}</style><img src=a.png/>"
                           "</body></html><b";
    int at = 0;
    for (const PxMarkupTokenizer::Token &token : PxMarkupTokenizer::tokens(markup)) {
        QCOMPARE(token.from, at);
        // No token may be empty, and each starts where the one before ended, so gaps and overlaps
        // both fail.
        QVERIFY(token.to > token.from);
        at = token.to;
    }
    // Catches a tail left unread, which the checks in the loop cannot see.
    QCOMPARE(at, markup.size());
}

// QTextDocument needs a GUI application for its fonts, so this main creates an application object.
QTEST_MAIN(tst_PxMarkupTokenizer)
#include "tst_pxmarkuptokenizer.moc"
