/*
 * Checks how a text item is stored in a TextObject element and rebuilt from one. Some tests write
 * an item with writtenElement and look at the attributes and children, or hand the element to
 * reconstruct on a fresh item and compare the two. Others build an element by hand, with odd,
 * empty or foreign content, and check what reconstruct makes of it. Each test makes its own items
 * and documents, so the tests share no state and can run in any order.
 */
#include <QDomDocument>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "items/text/pxbase64text.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "pxwrittenelement.h"

class tst_PxTextElement : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void geometryAndEffectRoundTrip();
    void contentIsBase64OfUtf8Html();
    void childOrder_data();
    void childOrder();
    void readContent_data();
    void readContent();
    void emptyContentEmptiesText();
    void missingSizeGivesDefaults();
    void otherKindLeavesItemUntouched();
    void savingDuringDragKeepsGeometryFromBefore();

private:
    // Returns the root element of xml. The caller supplies the document, so that it lives on
    // beside the element while the test uses it.
    static QDomElement parse(QDomDocument &doc, const QString &xml);
    static QStringList fragments(const PxGtaphicsTextItem &item);
};

// Each run of the text with what it looks like: font as resolved, colour and link.
QStringList tst_PxTextElement::fragments(const PxGtaphicsTextItem &item)
{
    // The runs are compared instead of the HTML, because two documents can look the same and still
    // be described by different markup.
    QStringList runs;
    const QTextDocument *document = item.m_textItem->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // A format holds just the properties set on it; resolve fills in the others from the
            // document's default font. A size left unset in one item therefore equals the same
            // size written out in the other.
            const QFont font = format.font().resolve(document->defaultFont());
            runs << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                        .arg(it.fragment().text(), font.family())
                        .arg(font.pixelSize())
                        .arg(font.weight())
                        .arg(font.italic())
                        .arg(font.underline())
                        .arg(format.foreground().color().name(), format.anchorHref());
        }
        // One entry closes each paragraph, so an empty paragraph or a moved paragraph break
        // changes the list too. The number is the Qt::LayoutDirection: 0 for left to right, 1 for
        // right to left, which the Arabic row depends on.
        runs << QStringLiteral("<block %1>").arg(int(block.textDirection()));
    }
    return runs;
}


QDomElement tst_PxTextElement::parse(QDomDocument &doc, const QString &xml)
{
    doc.setContent(xml);
    return doc.documentElement();
}

void tst_PxTextElement::roundTrip_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("latin") << "Plain <b>bold</b> and <i>italic</i>";
    QTest::newRow("cyrillic") << QString::fromUtf8("Привет, <b>мир</b>: урок первый");
    QTest::newRow("greek and cjk") << QString::fromUtf8("<p>Ελληνικά</p><p>中文 日本語 한국어</p>");
    QTest::newRow("arabic and emoji") << QString::fromUtf8("<p dir=\"rtl\">مرحبا</p><p>\U0001F600 ok</p>");
    QTest::newRow("link") << "Go <a href=\"https://example.org/a?b=1&amp;c=2\">there</a> now";
    QTest::newRow("sizes and colours")
        << "<span style=\"font-size:30px; color:#ff0000;\">big</span> <u>under</u>";
}

// Goes through three generations: item is written and read into copy, then copy is written and
// read into third. The first step is compared by text and runs, the second by the exact HTML.
void tst_PxTextElement::roundTrip()
{
    QFETCH(QString, html);
    PxGtaphicsTextItem item;
    item.setSize(QSizeF(300, 120), Qt::IgnoreAspectRatio);
    item.safeSetHtml(html);
    QDomDocument doc;
    QDomElement element = writtenElement(item, doc);

    PxGtaphicsTextItem copy;
    // On success reconstruct returns the item it was called on; otherKindLeavesItemUntouched
    // covers the null it returns for a foreign element.
    QCOMPARE(copy.reconstruct(QString(), element), &copy);
    QCOMPARE(copy.m_textItem->toPlainText(), item.m_textItem->toPlainText());
    QCOMPARE(fragments(copy), fragments(item));

    // Read once, the HTML is stable: a second generation writes the same text.
    QDomDocument again;
    QDomElement second = writtenElement(copy, again);
    PxGtaphicsTextItem third;
    third.reconstruct(QString(), second);
    QCOMPARE(third.m_textItem->toHtml(), copy.m_textItem->toHtml());
}

void tst_PxTextElement::geometryAndEffectRoundTrip()
{
    PxGtaphicsTextItem item;
    item.setPos(12.5, -3);
    item.setZValue(4);
    item.setSize(QSizeF(321, 150), Qt::IgnoreAspectRatio);
    item.setRotation(30);
    item.setOpacity(0.25);
    // The item takes ownership of the effect in setGraphicsEffect, so the test must not delete it.
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(5);
    shadow->setColor(QColor("#12ab34"));
    shadow->setOffset(2, 3);
    item.setGraphicsEffect(shadow);
    QDomDocument doc;
    QDomElement element = writtenElement(item, doc);
    // The size goes into text_width and text_height as plain numbers, "321" and not "321.0". The
    // names width and file_name must stay absent from a text element.
    QCOMPARE(element.attribute("text_width"), QString("321"));
    QCOMPARE(element.attribute("text_height"), QString("150"));
    QVERIFY(!element.hasAttribute("width"));
    QVERIFY(!element.hasAttribute("file_name"));

    PxGtaphicsTextItem copy;
    copy.reconstruct(QString(), element);
    QCOMPARE(copy.pos(), QPointF(12.5, -3));
    QCOMPARE(copy.zValue(), 4.0);
    QCOMPARE(copy.size(), QSizeF(321, 150));
    // The stored width has to reach the inner text item as well as the frame, or the lines would
    // wrap at another width than before saving.
    QCOMPARE(copy.m_textItem->textWidth(), 321.0);
    QCOMPARE(copy.rotation(), 30.0);
    QCOMPARE(copy.opacity(), 0.25);
    // The cast gives null if no effect or one of another class was read, and QVERIFY then leaves
    // the test before the pointer is used.
    auto *read = qobject_cast<QGraphicsDropShadowEffect *>(copy.graphicsEffect());
    QVERIFY(read);
    QCOMPARE(read->color(), QColor("#12ab34"));
    QCOMPARE(read->offset(), QPointF(2, 3));
    QCOMPARE(read->blurRadius(), 5.0);
}

// The written content has to satisfy the conditions for reading it back as HTML: base64 without
// breaks, UTF-8 inside, and rich text once decoded. Words without any tag would fail the last one
// and come back as their base64 letters, as the "base64 of plain word" row of readContent shows.
void tst_PxTextElement::contentIsBase64OfUtf8Html()
{
    PxGtaphicsTextItem item;
    item.safeSetHtml(QString::fromUtf8("Жёлтый"));
    QDomDocument doc;
    const QDomElement element = writtenElement(item, doc);
    const QString content = element.firstChild().toText().data();
    QVERIFY(QRegularExpression("^[A-Za-z0-9+/]+=*$").match(content).hasMatch());
    const QString decoded = QString::fromUtf8(QByteArray::fromBase64(content.toLatin1()));
    QCOMPARE(decoded, item.markup());
    // Read back as formatted: the text as set, in the elements Qt reads it in anyway.
    QVERIFY(Qt::mightBeRichText(decoded));
    QVERIFY(decoded.contains(QString::fromUtf8("Жёлтый")));
}

void tst_PxTextElement::childOrder_data()
{
    QTest::addColumn<bool>("withEffect");
    QTest::newRow("no effect") << false;
    QTest::newRow("blur") << true;
}

// Fixes the layout of the element: the text node first, the effects element last. The effects
// element is there without an effect too, only empty, so the count of children is 2 in both rows.
void tst_PxTextElement::childOrder()
{
    QFETCH(bool, withEffect);
    PxGtaphicsTextItem item;
    if (withEffect)
        item.setGraphicsEffect(new QGraphicsBlurEffect);
    QDomDocument doc;
    const QDomElement element = writtenElement(item, doc);
    QCOMPARE(element.tagName(), QString("TextObject"));
    QCOMPARE(element.childNodes().count(), 2);
    QVERIFY(element.firstChild().isText());
    const QDomElement effects = element.lastChild().toElement();
    QCOMPARE(effects.tagName(), QString("effects"));
    QCOMPARE(effects.childNodes().count(), withEffect ? 1 : 0);
}

// Content is decoded only if it is base64, the bytes are valid UTF-8 and the result is rich text.
// If one of these fails, the content itself is taken as the text.
void tst_PxTextElement::readContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("plainText");
    const QString html = QString::fromUtf8("<html><body><p>Сине<b>е</b> море</p></body></html>");
    QTest::newRow("base64 of utf-8 html") << QString::fromLatin1(html.toUtf8().toBase64())
                                          << QString::fromUtf8("Синее море");
    QTest::newRow("raw html") << "<p>Raw <b>html</b> here</p>" << "Raw html here";
    // Passes the base64 test, but decodes to bytes that are no UTF-8 text.
    QTest::newRow("four-letter word") << "Test" << "Test";
    // The letters of "Test" decode to 4D EB 2D, where EB opens a three-byte character that 2D
    // can't continue. "Homework" starts with 1E 89, and 89 can't begin a character. Ordinary words
    // of four or eight letters would otherwise be lost.
    QTest::newRow("eight-letter word") << "Homework" << "Homework";
    // Valid UTF-8 once decoded ("Hello"), yet no rich text: taken as it stands.
    QTest::newRow("base64 of plain word") << "SGVsbG8=" << "SGVsbG8=";
    // The decoded bytes are rich text, but E9 followed by "<" is no UTF-8, so the base64 letters
    // stay as the text.
    QTest::newRow("base64 of latin-1 html") << QString::fromLatin1(QByteArray("<b>caf\xe9</b>").toBase64())
                                            << QString::fromLatin1(QByteArray("<b>caf\xe9</b>").toBase64());
}

void tst_PxTextElement::readContent()
{
    QFETCH(QString, content);
    QFETCH(QString, plainText);
    QDomDocument doc;
    QDomElement element = doc.createElement("TextObject");
    element.appendChild(doc.createTextNode(content));
    PxGtaphicsTextItem item;
    QCOMPARE(item.reconstruct(QString(), element), &item);
    QCOMPARE(item.m_textItem->toPlainText(), plainText);
}

// The first child here is the effects element and not a text node, so there is no content to read;
// the result must be an empty text, not an error.
void tst_PxTextElement::emptyContentEmptiesText()
{
    QDomDocument doc;
    QDomElement element = parse(doc, "<TextObject x=\"1\"><effects/></TextObject>");
    PxGtaphicsTextItem item;
    item.reconstruct(QString(), element);
    QVERIFY(item.m_textItem->document()->isEmpty());
}

// Attributes that are missing get fixed defaults instead of leaving what the item had. The
// rotation of 10 set beforehand must go back to 0, and the width must become 600 although a new
// item is 200 wide.
void tst_PxTextElement::missingSizeGivesDefaults()
{
    QDomDocument doc;
    QDomElement element = parse(doc, "<TextObject/>");
    PxGtaphicsTextItem item;
    item.setRotation(10);
    item.reconstruct(QString(), element);
    QCOMPARE(item.size(), QSizeF(600, 100));
    QCOMPARE(item.m_textItem->textWidth(), 600.0);
    QCOMPARE(item.pos(), QPointF(0, 0));
    QCOMPARE(item.rotation(), 0.0);
    QCOMPARE(item.opacity(), 1.0);

    // A text taller than the stored height makes the item as tall as its text.
    QString lines;
    for (int i = 0; i < 30; ++i)
        lines += QStringLiteral("<p>line %1</p>").arg(i);
    QDomElement tall = doc.createElement("TextObject");
    tall.appendChild(doc.createTextNode(lines));
    PxGtaphicsTextItem grown;
    grown.reconstruct(QString(), tall);
    QCOMPARE(grown.size(), QSizeF(600, 100));
    // The stored size stays 600 x 100 while the drawn frame grows to the text, with the border
    // added above and below. The check that the text is over 100 high makes sure the case really
    // arises.
    const qreal textHeight = grown.m_textItem->document()->size().height();
    QVERIFY(textHeight > 100);
    QCOMPARE(grown.boundingRect().height(), textHeight + 2 * grown.getAdaptedBorderSize());
}

// An element of another kind is refused with null before anything is applied: x="50" and
// width="300" must not reach the item, which keeps the position, size and text of a new one.
void tst_PxTextElement::otherKindLeavesItemUntouched()
{
    QDomDocument doc;
    QDomElement element = parse(doc, "<PixmapObject x=\"50\" width=\"300\">PGI+eDwvYj4=</PixmapObject>");
    PxGtaphicsTextItem item;
    const QString before = item.m_textItem->toHtml();
    QVERIFY(!item.reconstruct(QString(), element));
    QCOMPARE(item.m_textItem->toHtml(), before);
    QCOMPARE(item.pos(), QPointF(0, 0));
    QCOMPARE(item.size(), QSizeF(200, 100));
}

// A test item that starts a handle drag without going through the mouse.
class DraggedTextItem : public PxGtaphicsTextItem
{
public:
    // Records the position and size at the moment of the call, so it has to run before the test
    // moves or resizes the item.
    void startDrag()
    {
        m_resizeHandle = 4;
        m_oldPos = pos();
        m_oldSize = size();
    }
};

// A save in the middle of a drag writes the geometry recorded at its start. The item already
// stands at 50, 60 with 400 x 200, yet the element must say 10, 20 and 300 x 100.
void tst_PxTextElement::savingDuringDragKeepsGeometryFromBefore()
{
    DraggedTextItem item;
    item.setPos(10, 20);
    item.setSize(QSizeF(300, 100), Qt::IgnoreAspectRatio);
    item.startDrag();
    item.setPos(50, 60);
    item.setSize(QSizeF(400, 200), Qt::IgnoreAspectRatio);
    QDomDocument doc;
    const QDomElement element = writtenElement(item, doc);
    QCOMPARE(element.attribute("x"), QString("10"));
    QCOMPARE(element.attribute("y"), QString("20"));
    QCOMPARE(element.attribute("text_width"), QString("300"));
    QCOMPARE(element.attribute("text_height"), QString("100"));
}

QTEST_MAIN(tst_PxTextElement)
#include "tst_pxtextelement.moc"
