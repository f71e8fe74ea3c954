#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QtTest>

#include "pxlinkedsheets.h"
#include "pxtextdocument.h"
#include "pxtextpictures.h"
#include "pxtextshape.h"

// What Qt is given for a text that links style sheets: each <link> out, a style sheet one
// in place as a <style> element, the markup itself untouched.
class tst_PxLinkedSheets : public QObject
{
    Q_OBJECT
private slots:
    void inlined_data();
    void inlined();
    void sheetsOfOneTextAreBounded();
    void shownThroughTheTextsPictures_data();
    void shownThroughTheTextsPictures();
    void linkLeftInTheShapeIsTold();
    void sheetCannotEndItsElement_data();
    void sheetCannotEndItsElement();
};

namespace {
// Sheets by name, each read counted.
struct Sheets
{
    QHash<QString, QString> byName;
    int reads = 0;
    PxLinkedSheets::Reader reader()
    {
        return [this](const QUrl &name) {
            ++reads;
            return byName.value(name.toString());
        };
    }
};
} // namespace

void tst_PxLinkedSheets::inlined_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("links");
    const QString style = QStringLiteral("<style type=\"text/css\">.c { color:red; }\n</style>");
    QTest::newRow("no link") << QStringLiteral("<p class=\"c\">x</p>") << QStringLiteral("<p class=\"c\">x</p>") << 0;
    QTest::newRow("sheet") << QStringLiteral("<link rel=\"stylesheet\" href=\"a.css\"><p>x</p>")
                           << style + QStringLiteral("<p>x</p>") << 1;
    QTest::newRow("unquoted, capitals, self-closing")
        << QStringLiteral("<LINK HREF=a.css REL=StyleSheet /><p>x</p>") << style + QStringLiteral("<p>x</p>") << 1;
    QTest::newRow("'>' in a value") << QStringLiteral("<link title=\"a>b\" rel='stylesheet' href='a.css'>x")
                                    << style + QStringLiteral("x") << 1;
    QTest::newRow("other kind left out") << QStringLiteral("<link rel=\"icon\" href=\"a.css\">x") << QStringLiteral("x")
                                         << 1;
    QTest::newRow("missing sheet left out") << QStringLiteral("<link rel=\"stylesheet\" href=\"none.css\">x")
                                            << QStringLiteral("x") << 1;
    QTest::newRow("linked after the text, given ahead")
        << QStringLiteral("<p>x</p><link rel=\"stylesheet\" href=\"a.css\"><p>y</p>")
        << style + QStringLiteral("<p>x</p><p>y</p>") << 1;
    QTest::newRow("named twice, given once")
        << QStringLiteral("<link rel=\"stylesheet\" href=\"a.css\">x<link rel=\"stylesheet\" href=\"a.css\">y")
        << style + QStringLiteral("xy") << 2;
    QTest::newRow("in a comment") << QStringLiteral("<!-- <link rel=\"stylesheet\" href=\"a.css\"> -->x")
                                  << QStringLiteral("<!-- <link rel=\"stylesheet\" href=\"a.css\"> -->x") << 0;
    QTest::newRow("in a style element")
        << QStringLiteral("<style>/* <link rel=\"stylesheet\" href=\"a.css\"> */</style>x")
        << style + QStringLiteral("<style>/*  */</style>x") << 1; // Qt reads no comment of a sheet's own
    QTest::newRow("imported by a style element")
        << QStringLiteral("<style>@import url(a.css); p{}</style>x")
        << style + QStringLiteral("<style>@import url(a.css); p{}</style>x") << 0;
    QTest::newRow("imported in quotes and in capitals, given once")
        << QStringLiteral("<style>@IMPORT 'a.css';</style>x<style>@import \"a.css\" screen;</style>")
        << style + QStringLiteral("<style>@IMPORT 'a.css';</style>x<style>@import \"a.css\" screen;</style>") << 0;
    QTest::newRow("import in a comment") << QStringLiteral("<style>/* @import url(a.css); */</style>x")
                                         << QStringLiteral("<style>/* @import url(a.css); */</style>x") << 0;
    QTest::newRow("blank after <, unquoted") << QStringLiteral("< link rel=stylesheet href=a.css>x")
                                             << style + QStringLiteral("x") << 1;
}

void tst_PxLinkedSheets::inlined()
{
    QFETCH(QString, markup);
    QFETCH(QString, shown);
    QFETCH(int, links);
    Sheets sheets;
    sheets.byName.insert(QStringLiteral("a.css"), QStringLiteral(".c{color:red}"));
    sheets.byName.insert(QStringLiteral("end.css"), QStringLiteral(".c{}</style><p>y</p>"));
    int found = -1;
    QCOMPARE(PxLinkedSheets::inlined(markup, sheets.reader(), &found), shown);
    QCOMPARE(found, links);
    // Without a reader the links are left out all the same.
    QVERIFY(!PxLinkedSheets::inlined(markup, {}).contains(QStringLiteral("<link"), Qt::CaseInsensitive)
            || links == 0);
}

// A text linking many large sheets is given them up to the bound, and no sheet is read
// once one did not fit.
void tst_PxLinkedSheets::sheetsOfOneTextAreBounded()
{
    Sheets sheets;
    QString markup;
    for (int k = 0; k < 50; ++k) {
        const QString name = QStringLiteral("s%1.css").arg(k);
        sheets.byName.insert(name, QString(400000, QLatin1Char(' ')));
        markup += QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">").arg(name);
    }
    const QString shown = PxLinkedSheets::inlined(markup + QStringLiteral("x"), sheets.reader());
    QCOMPARE(sheets.reads, 3);
    QVERIFY(shown.size() < PxTextPictures::MaxSheetBytes + 1000);
    QVERIFY(shown.endsWith(QStringLiteral("</style>x")));
}

void tst_PxLinkedSheets::shownThroughTheTextsPictures_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("coloured");
    QTest::newRow("data: address") << QStringLiteral("data:text/css,.c%7Bcolor:%23c01020%7D") << true;
    QTest::newRow("file with no folder") << QStringLiteral("sheet.css") << false;
    QTest::newRow("absolute path") << QStringLiteral("/etc/hostname") << false;
}

// A link the shape rule meets (none is left through prepare()) is left out and its text
// shown, as a browser shows it; Qt's reader would hide the text in the link: the rule tells
// that the text is not given to Qt as read.
void tst_PxLinkedSheets::linkLeftInTheShapeIsTold()
{
    const PxTextShape::Result shaped = PxTextShape::shape(QStringLiteral("<link>shown<p>too</p>"));
    QCOMPARE(shaped.links, 1);
    QVERIFY(shaped.keepsRead());
    QCOMPARE(shaped.markup, QStringLiteral("shown<p>too</p>"));
}

// Through prepare(), a PxTextDocument's text shows its words in the sheet its pictures
// give, and a plain document's shows them without it; neither is empty.
void tst_PxLinkedSheets::shownThroughTheTextsPictures()
{
    QFETCH(QString, href);
    QFETCH(bool, coloured);
    const QString markup = QStringLiteral("<link rel=\"stylesheet\" href=\"%1\"><p class=\"c\">Styled words</p>").arg(href);
    PxTextDocument text(QSharedPointer<PxTextPictures>::create());
    PxTextShape::Result result;
    text.setHtml(PxTextShape::prepare(&text, markup, &result));
    QCOMPARE(result.links, 1);
    QVERIFY(result.keepsRead());
    QCOMPARE(text.toPlainText(), QStringLiteral("Styled words"));
    QTextCursor at(&text);
    at.setPosition(1);
    QCOMPARE(at.charFormat().foreground().color() == QColor(0xc0, 0x10, 0x20), coloured);

    QTextDocument plain;
    plain.setHtml(PxTextShape::prepare(&plain, markup));
    QCOMPARE(plain.toPlainText(), QStringLiteral("Styled words"));
}

void tst_PxLinkedSheets::sheetCannotEndItsElement_data()
{
    QTest::addColumn<QString>("sheet");
    const QString tables = QStringLiteral("<table><tr><td>").repeated(40) + QStringLiteral("deep");
    QTest::newRow("end tag") << QStringLiteral(".c{color:#c01020}</style><p>leaked</p>") + tables;
    QTest::newRow("end tag after a blank") << QStringLiteral(".c{color:#c01020}< /style><p>leaked</p>") + tables;
    QTest::newRow("end tag in capitals") << QStringLiteral(".c{color:#c01020}</STYLE ><p>leaked</p>") + tables;
    QTest::newRow("in a string") << QStringLiteral(".c{color:#c01020} .d{content:'</style><p>leaked</p>") + tables
                                        + QStringLiteral("'}");
    QTest::newRow("an entity") << QStringLiteral(".c{color:#c01020} &lt;/style&gt;<p>leaked</p>") + tables;
}

// However a linked sheet is written, what Qt reads of it stays inside its style element: none
// of its words show, no element of it is built and its rules still apply.
void tst_PxLinkedSheets::sheetCannotEndItsElement()
{
    QFETCH(QString, sheet);
    Sheets sheets;
    sheets.byName.insert(QStringLiteral("end.css"), sheet);
    const QString markup = QStringLiteral("<link rel=\"stylesheet\" href=\"end.css\"><p class=\"c\">Styled words</p>");
    const QString shown = PxTextShape::shown(PxLinkedSheets::inlined(markup, sheets.reader()));
    QTextDocument document;
    document.setHtml(shown);
    QCOMPARE(document.toPlainText(), QStringLiteral("Styled words"));
    QCOMPARE(document.rootFrame()->childFrames().size(), 0);
    QTextCursor at(&document);
    at.setPosition(1);
    QCOMPARE(at.charFormat().foreground().color(), QColor(0xc0, 0x10, 0x20));
}

QTEST_MAIN(tst_PxLinkedSheets)

#include "tst_pxlinkedsheets.moc"
