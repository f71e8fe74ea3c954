#include <QDomDocument>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QTemporaryDir>
#include <QtTest>

#include "pxgraphicspageitem.h"
#include "pxitemelement.h"
#include "pxtestitem.h"
#include "pxwrittenelement.h"

class tst_PxItemElement : public QObject
{
    Q_OBJECT
private slots:
    void writesCommonAttributes();
    void sizeAttributeNamesFollowForm();
    void blurWrittenAndRead();
    void shadowWrittenAndRead();
    void noEffectWritesEmptyEffects();
    void readEffectChoice_data();
    void readEffectChoice();
    void defaultsWhenAbsent();
    void opacityIsClamped_data();
    void opacityIsClamped();
    void unparsableNumberIsZero();
    void otherKindLeavesItemUntouched();
    void resourceIsTakenFromFolder();
    void savingDuringDragKeepsGeometryFromBefore();
    void resourceCopiedIntoFolder();

private:
    static QDomElement parse(QDomDocument &doc, const QString &xml);
};

QDomElement tst_PxItemElement::parse(QDomDocument &doc, const QString &xml)
{
    doc.setContent(xml);
    return doc.documentElement();
}

void tst_PxItemElement::writesCommonAttributes()
{
    PxTestItem item;
    item.setPos(12.3456789, -4);
    item.setZValue(3);
    item.setSize(QSizeF(1234567, 80), Qt::IgnoreAspectRatio);
    item.setRotation(45);
    item.setOpacity(0.5);
    QDomDocument doc;
    const QDomElement e = writtenElement(item, doc);
    QCOMPARE(e.tagName(), QString("SvgObject"));
    QCOMPARE(e.attribute("x"), QString("12.3457"));
    QCOMPARE(e.attribute("y"), QString("-4"));
    QCOMPARE(e.attribute("z"), QString("3"));
    QCOMPARE(e.attribute("width"), QString("1.23457e+06"));
    QCOMPARE(e.attribute("height"), QString("80"));
    QCOMPARE(e.attribute("rotate"), QString("45"));
    QCOMPARE(e.attribute("opacity"), QString("0.5"));
    QVERIFY(e.hasAttribute("file_name"));
    QCOMPARE(e.lastChildElement().tagName(), QString("effects"));
}

void tst_PxItemElement::sizeAttributeNamesFollowForm()
{
    PxTestItem item;
    item.setSelected(false);
    item.setZValue(2);
    PxItemElement::Form form;
    form.tagName = "TextObject";
    form.widthName = "text_width";
    form.heightName = "text_height";
    form.hasRotateOpacity = false;
    QDomDocument doc;
    const QDomElement e = PxItemElement::createElement(doc, form, &item);
    QCOMPARE(e.attribute("text_width"), QString("200"));
    QCOMPARE(e.attribute("text_height"), QString("100"));
    QVERIFY(!e.hasAttribute("width"));
    QVERIFY(!e.hasAttribute("rotate"));
    QVERIFY(!e.hasAttribute("opacity"));
}

void tst_PxItemElement::blurWrittenAndRead()
{
    PxTestItem item;
    auto *blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(2.5);
    item.setGraphicsEffect(blur);
    QDomDocument doc;
    QDomElement e = writtenElement(item, doc);
    const QDomElement effect = e.firstChildElement("effects").firstChildElement("effect");
    QCOMPARE(effect.attribute("type"), QString("1"));
    QCOMPARE(effect.attribute("radius"), QString("2.5"));

    PxTestItem copy;
    QCOMPARE(copy.reconstruct(QString(), e), &copy);
    auto *read = qobject_cast<QGraphicsBlurEffect *>(copy.graphicsEffect());
    QVERIFY(read);
    QCOMPARE(read->blurRadius(), 2.5);
}

void tst_PxItemElement::shadowWrittenAndRead()
{
    PxTestItem item;
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(6);
    shadow->setColor(QColor(0xAB, 0x0C, 0xFF, 100));
    shadow->setOffset(3.5, -2);
    item.setGraphicsEffect(shadow);
    QDomDocument doc;
    QDomElement e = writtenElement(item, doc);
    const QDomElement effect = e.firstChildElement("effects").firstChildElement("effect");
    QCOMPARE(effect.attribute("type"), QString("2"));
    QCOMPARE(effect.attribute("blurRadius"), QString("6"));
    QCOMPARE(effect.attribute("color"), QString("#ab0cff"));
    QCOMPARE(effect.attribute("xoffset"), QString("3.5"));
    QCOMPARE(effect.attribute("yoffset"), QString("-2"));

    PxTestItem copy;
    copy.reconstruct(QString(), e);
    auto *read = qobject_cast<QGraphicsDropShadowEffect *>(copy.graphicsEffect());
    QVERIFY(read);
    QCOMPARE(read->blurRadius(), 6.0);
    QCOMPARE(read->color(), QColor(0xAB, 0x0C, 0xFF));
    QCOMPARE(read->offset(), QPointF(3.5, -2));
}

void tst_PxItemElement::noEffectWritesEmptyEffects()
{
    PxTestItem item;
    QDomDocument doc;
    QDomElement e = writtenElement(item, doc);
    QCOMPARE(e.elementsByTagName("effects").size(), 1);
    QVERIFY(e.firstChildElement("effects").firstChild().isNull());

    PxTestItem keeps;
    auto *blur = new QGraphicsBlurEffect;
    keeps.setGraphicsEffect(blur);
    keeps.reconstruct(QString(), e);
    QCOMPARE(keeps.graphicsEffect(), blur);
}

void tst_PxItemElement::readEffectChoice_data()
{
    QTest::addColumn<QString>("effects");
    QTest::addColumn<QString>("kind");
    QTest::newRow("blur before shadow") << "<effect type='1'/><effect type='2'/>" << "blur";
    QTest::newRow("shadow before blur") << "<effect type='2'/><effect type='1'/>" << "shadow";
    QTest::newRow("type 3 skipped") << "<effect type='3'/><effect type='1'/>" << "blur";
    QTest::newRow("no type skipped") << "<effect radius='2'/><effect type='2'/>" << "shadow";
    QTest::newRow("nothing usable") << "<effect type='7'/><other type='1'/>" << "none";
}

void tst_PxItemElement::readEffectChoice()
{
    QFETCH(QString, effects);
    QFETCH(QString, kind);
    QDomDocument doc;
    const QDomElement e = parse(doc, "<SvgObject><effects>" + effects + "</effects></SvgObject>");
    QScopedPointer<QGraphicsEffect> effect(PxItemElement::readEffect(e));
    QString found = "none";
    if (qobject_cast<QGraphicsBlurEffect *>(effect.data()))
        found = "blur";
    else if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(effect.data())) {
        found = "shadow";
        QCOMPARE(shadow->offset(), QPointF(8, 8));
        QCOMPARE(shadow->color(), QColor(Qt::black));
        QCOMPARE(shadow->blurRadius(), 1.0);
    }
    QCOMPARE(found, kind);
    if (effect)
        QCOMPARE(effect->parent(), nullptr);
}

void tst_PxItemElement::defaultsWhenAbsent()
{
    PxTestItem item;
    item.setPos(5, 5);
    item.setZValue(9);
    QDomDocument doc;
    QDomElement e = parse(doc, "<SvgObject/>");
    item.reconstruct(QString(), e);
    QCOMPARE(item.pos(), QPointF(0, 0));
    QCOMPARE(item.zValue(), 0.0);
    QCOMPARE(item.size(), QSizeF(60, 80));
    QCOMPARE(item.rotation(), 0.0);
    QCOMPARE(item.opacity(), 1.0);
}

void tst_PxItemElement::opacityIsClamped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("opacity");
    QTest::newRow("half") << "0.5" << 0.5;
    QTest::newRow("above one") << "7" << 1.0;
    QTest::newRow("exponent") << "2.5e-1" << 0.25;
}

void tst_PxItemElement::opacityIsClamped()
{
    QFETCH(QString, text);
    QFETCH(double, opacity);
    PxTestItem item;
    QDomDocument doc;
    QDomElement e = parse(doc, "<SvgObject opacity='" + text + "'/>");
    item.reconstruct(QString(), e);
    QCOMPARE(item.opacity(), opacity);
}

void tst_PxItemElement::unparsableNumberIsZero()
{
    PxTestItem item;
    QDomDocument doc;
    QDomElement e = parse(doc, "<SvgObject x='abc' y='1,5' width='wide'/>");
    item.reconstruct(QString(), e);
    QCOMPARE(item.pos(), QPointF(0, 0));
    QCOMPARE(item.size(), QSizeF(40, 80)); // 0 wide, raised to the minimum
}

void tst_PxItemElement::otherKindLeavesItemUntouched()
{
    PxTestItem item;
    item.setPos(7, 7);
    QDomDocument doc;
    QDomElement e = parse(doc, "<PixmapObject x='1' y='2'/>");
    QCOMPARE(item.reconstruct(QString(), e), nullptr);
    QCOMPARE(item.pos(), QPointF(7, 7));
}

void tst_PxItemElement::resourceIsTakenFromFolder()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("picture.svg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    PxTestItem item;
    QDomDocument doc;
    QDomElement e = parse(doc, "<SvgObject file_name='picture.svg'/>");
    item.reconstruct(dir.path(), e);
    QCOMPARE(item.resFileName(), dir.path() + "/picture.svg");
    QDomDocument again;
    QCOMPARE(writtenElement(item, again).attribute("file_name"), QString("picture.svg"));
}

void tst_PxItemElement::savingDuringDragKeepsGeometryFromBefore()
{
    PxTestStage stage;
    auto *page = new PxGraphicsPageItem(nullptr);
    page->setRect(QRectF(0, 0, 800, 600));
    stage.scene.addItem(page);
    auto *item = new PxTestItem(page);
    item->setPos(100, 100);
    item->setSelected(true);
    const QPointF corner = item->mapToScene(item->handleRect(1).center());
    sendMouse(stage.view, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
    sendMouse(stage.view, QEvent::MouseMove, corner + QPointF(30, 20), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(item->pos(), QPointF(130, 120));
    QDomDocument doc;
    const QDomElement e = writtenElement(*item, doc);
    QCOMPARE(e.attribute("x"), QString("100"));
    QCOMPARE(e.attribute("y"), QString("100"));
    QCOMPARE(e.attribute("width"), QString("200"));
    QCOMPARE(e.attribute("height"), QString("100"));
    QCOMPARE(e.attribute("z"), QString("0")); // the value without the selection raise
    sendMouse(stage.view, QEvent::MouseButtonRelease, corner + QPointF(30, 20), Qt::LeftButton, Qt::NoButton);
}

void tst_PxItemElement::resourceCopiedIntoFolder()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("out");
    auto write = [&dir](const QString &name, const QByteArray &data) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    write("a.png", "new");
    write("out/b.png", "kept");
    write("b.png", "other");
    const QString out = dir.filePath("out");
    QVERIFY(PxItemElement::copyResource(out, dir.filePath("a.png")));
    QVERIFY(PxItemElement::copyResource(out, dir.filePath("b.png")));
    QVERIFY(PxItemElement::copyResource(out, out + "/b.png")); // already in place
    QVERIFY(!PxItemElement::copyResource(out, dir.filePath("missing.png")));
    QFile kept(out + "/b.png");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    QVERIFY(QFile::exists(out + "/a.png"));
}

QTEST_MAIN(tst_PxItemElement)
#include "tst_pxitemelement.moc"
