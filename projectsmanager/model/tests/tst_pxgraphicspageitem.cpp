/*
 * Checks how PxXmlNumber turns numbers into text and back, what a page writes to XML, and how it
 * paints its sheet. The save tests build a page in memory and pass it to saved(), which writes it
 * below a Project element and hands back the page's element from the parsed text. They then
 * compare attributes, child order and child counts. Tests with a _data partner run once for each
 * row of its table.
 */
#include <QDomDocument>
#include <QGraphicsRectItem>
#include <QtTest>
#include <cmath>

#include "model/pxgraphicspageitem.h"
#include "model/pxxmlnumber.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioeventelement.h"
#include "pxplainpageitem.h"

class tst_PxGraphicsPageItem : public QObject
{
    Q_OBJECT
private slots:
    void numberText_data();
    void numberText();
    void numberRead_data();
    void numberRead();
    void barePageWritesAttributesAndScenario();
    void childrenFollowScenarioInOrder();
    void itemsFollowStackingOrder();
    void otherChildKindsAreSkipped_data();
    void otherChildKindsAreSkipped();
    void paintsWhiteSheet();

private:
    // The result is a handle to nodes of doc, so the caller supplies the document and keeps it as
    // long as it uses the element.
    static QDomElement saved(PxGraphicsPageItem &page, QDomDocument &doc);
};

// Saves the page and parses the written text again, as a reader would see it.
QDomElement tst_PxGraphicsPageItem::saved(PxGraphicsPageItem &page, QDomDocument &doc)
{
    QDomDocument out("PlurexProject");
    QDomElement project = out.createElement("Project");
    out.appendChild(project);
    page.save("/unused", out, project);
    // toString(1) indents the text. setContent drops text nodes made of white space alone, so the
    // childNodes() counts in the tests are counts of elements.
    doc.setContent(out.toString(1));
    return doc.documentElement().firstChildElement();
}

void tst_PxGraphicsPageItem::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << 800.0 << "800";
    QTest::newRow("half") << 0.5 << "0.5";
    // The limit is six significant digits, not six decimals: two before the point leave four after
    // it.
    QTest::newRow("six digits") << 12.3456789 << "12.3457";
    // Seven digits before the point do not fit in six, so the text changes to exponent form and
    // rounds: 1234567 is stored as 1234570.
    QTest::newRow("exponent") << 1234567.0 << "1.23457e+06";
    QTest::newRow("negative") << -3.0 << "-3";
}

void tst_PxGraphicsPageItem::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // German uses a decimal comma. A conversion that followed the default locale would write 0,5
    // for 0.5 and fail here.
    QLocale::setDefault(QLocale(QLocale::German));
    QCOMPARE(PxXmlNumber::toText(value), text);
    QLocale::setDefault(QLocale::c());
}

void tst_PxGraphicsPageItem::numberRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << "800";
    QTest::newRow("negative") << "-3";
    QTest::newRow("negative zero") << "-0";
    QTest::newRow("leading zeros") << "007";
    // Whole numbers up to 2^24 = 16777216 are exact in single precision, so seven digits lose
    // nothing.
    QTest::newRow("seven digits") << "9999999";
    // At this size neighbouring floats are 8 apart, so the expected value is 123456792, not the
    // number as written.
    QTest::newRow("past single precision") << "123456789";
    QTest::newRow("fraction") << "12.3457";
    QTest::newRow("exponent") << "1.23457e+06";
    QTest::newRow("spaces") << " 12 ";
    QTest::newRow("plus") << "+5";
    // toFloat gives 0 for text that is not a number, such as "-", "" and "12px", so read must give
    // 0 as well and not pick the 12 out of "12px".
    QTest::newRow("minus alone") << "-";
    QTest::newRow("empty") << "";
    QTest::newRow("no number") << "12px";
    QTest::newRow("other digits") << QString::fromUtf8("\u0661\u0662");
}

// Whatever way a number is read, it is the single-precision reading of its text.
void tst_PxGraphicsPageItem::numberRead()
{
    QFETCH(QString, text);
    QDomDocument doc;
    QDomElement element = doc.createElement("Page");
    element.setAttribute("x", text);
    const qreal read = PxXmlNumber::read(element, "x", "0");
    const qreal expected = qreal(text.toFloat());
    QCOMPARE(read, expected);
    // QCOMPARE takes -0.0 and 0.0 as equal, so the sign is compared separately. The row "-0"
    // depends on this.
    QCOMPARE(std::signbit(read), std::signbit(expected));
}

void tst_PxGraphicsPageItem::barePageWritesAttributesAndScenario()
{
    PxGraphicsPageItem page(nullptr);
    page.setPos(12.5, -3);
    page.setRect(QRectF(0, 0, 1024, 768));
    // These characters must be escaped in XML. Comparing the name after parsing shows that it
    // survives the round trip.
    page.setName("Intro <1> & \"more\"");
    // The written flags are the reverse of these arguments: false here comes out as visited="1",
    // and likewise for passed.
    page.setVisit(false);
    page.setPass(false);
    QDomDocument doc;
    const QDomElement element = saved(page, doc);
    QCOMPARE(element.tagName(), QString("Page"));
    // The attributes compared below are the full set, so a newly written one fails here until it
    // is added to the test.
    QCOMPARE(element.attributes().size(), 9);
    QCOMPARE(element.attribute("x"), QString("12.5"));
    QCOMPARE(element.attribute("y"), QString("-3"));
    QCOMPARE(element.attribute("width"), QString("1024"));
    QCOMPARE(element.attribute("height"), QString("768"));
    QCOMPARE(element.attribute("name"), QString("Intro <1> & \"more\""));
    QCOMPARE(element.attribute("uniqueId"), page.uniqueId());
    QCOMPARE(element.attribute("visited"), QString("1"));
    QCOMPARE(element.attribute("passed"), QString("1"));
    QCOMPARE(element.attribute("locked"), QString("0"));
    // The scenario element is written even when the page has no events.
    QCOMPARE(element.childNodes().size(), 1);
    QCOMPARE(element.firstChildElement().tagName(), QString("scenario"));
}

void tst_PxGraphicsPageItem::childrenFollowScenarioInOrder()
{
    PxGraphicsPageItem page(nullptr);
    auto *event = new PxScenarioEventElement("onVisit");
    event->addAction(new PxScenarioActionElement("", "", PxScenarioActionElement::Next, "setPass"));
    page.addScenarioEvent(event);
    auto *item = new PxTestItem(&page);
    item->setPos(5, 6);
    auto *first = new PxGraphicsPageItem(nullptr);
    first->setName("first");
    page.addLogicNode(first);
    auto *second = new PxGraphicsPageItem(nullptr);
    second->setName("second");
    page.addLogicNode(second);
    auto *nested = new PxGraphicsPageItem(nullptr);
    nested->setName("nested");
    first->addLogicNode(nested);

    QDomDocument doc;
    const QDomElement element = saved(page, doc);
    QStringList order;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        order << child.tagName() + (child.hasAttribute("name") ? ":" + child.attribute("name") : QString());
    // The item was created before the pages but is written last: first the scenario, then the
    // logic children in the order they were added, then the items. "nested" is missing because it
    // belongs to "first" and is written inside it.
    QCOMPARE(order.join(','), QString("scenario,Page:first,Page:second,SvgObject"));
    const QDomElement firstPage = element.firstChildElement("Page");
    QCOMPARE(firstPage.firstChildElement().tagName(), QString("scenario"));
    QCOMPARE(firstPage.firstChildElement("Page").attribute("name"), QString("nested"));
    const QDomElement action = element.firstChildElement("scenario").firstChildElement("event").firstChildElement();
    QCOMPARE(action.attribute("name"), QString("setPass"));
    QCOMPARE(element.firstChildElement("SvgObject").attribute("x"), QString("5"));
}

void tst_PxGraphicsPageItem::itemsFollowStackingOrder()
{
    PxGraphicsPageItem page(nullptr);
    auto *low = new PxTestItem(&page);
    low->setPos(1, 0);
    auto *high = new PxTestItem(&page);
    high->setPos(2, 0);
    auto xs = [&page]() {
        QDomDocument doc;
        QStringList out;
        const QDomElement element = saved(page, doc);
        for (QDomElement e = element.firstChildElement("SvgObject"); !e.isNull(); e = e.nextSiblingElement("SvgObject"))
            out << e.attribute("x");
        return out.join(',');
    };
    // With equal z values, siblings stack in the order they were created.
    QCOMPARE(xs(), QString("1,2"));
    // Now low lies on top and is written last, so the file order runs from bottom to top whatever
    // the creation order.
    low->setZValue(5);
    QCOMPARE(xs(), QString("2,1"));
}

void tst_PxGraphicsPageItem::otherChildKindsAreSkipped_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("written");
    // Kinds are offsets from QGraphicsItem::UserType. The written ones are no plain range: 52 and
    // 57 lie among them but are skipped, while 49 and 60 test the values just outside.
    for (int kind : {50, 51, 53, 54, 55, 56, 58, 59})
        QTest::newRow(qPrintable(QString::number(kind))) << kind << true;
    for (int kind : {20, 21, 52, 57, 49, 60, 0})
        QTest::newRow(qPrintable(QString::number(kind))) << kind << false;
}

void tst_PxGraphicsPageItem::otherChildKindsAreSkipped()
{
    QFETCH(int, kind);
    QFETCH(bool, written);
    PxGraphicsPageItem page(nullptr);
    new PxTestItem(&page, QGraphicsItem::UserType + kind);
    new QGraphicsRectItem(&page); // not a page item at all
    QDomDocument doc;
    const QDomElement element = saved(page, doc);
    QCOMPARE(element.elementsByTagName("SvgObject").size(), written ? 1 : 0);
    // The scenario element accounts for one child, so a written item makes two. The plain
    // rectangle adds nothing in either case.
    QCOMPARE(element.childNodes().size(), written ? 2 : 1);
}

void tst_PxGraphicsPageItem::paintsWhiteSheet()
{
    PxGraphicsPageItem page(nullptr);
    page.setRect(QRectF(0, 0, 40, 30));
    QImage image(60, 50, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    page.paint(&painter, nullptr, nullptr);
    painter.end();
    // The sheet is 40 x 30, so (20, 15) is its middle, while (50, 40) lies beyond it and must keep
    // the black fill.
    QCOMPARE(image.pixelColor(20, 15), QColor(Qt::white));
    QCOMPARE(image.pixelColor(50, 40), QColor(Qt::black));
}

QTEST_MAIN(tst_PxGraphicsPageItem)
#include "tst_pxgraphicspageitem.moc"
