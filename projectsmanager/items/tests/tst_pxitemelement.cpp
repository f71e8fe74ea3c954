/*
 * Checks how page items become XML elements and are read back: position, size, stacking, rotation,
 * opacity, a graphics effect and the name of a resource file. Most tests write a PxTestItem with
 * writtenElement(), or parse a short literal element, and then compare what reconstruct() makes of
 * it. The resource tests work in temporary folders and check that copying leaves existing files
 * alone and that a stored name cannot lead out of the lesson's folder.
 */
#include <QDomDocument>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QTemporaryDir>
#include <QtTest>

#include <QDirIterator>
#include <QImage>
#include "formats/pxpxfitemreader.h"
#include "items/audio/pxgraphicsaudioplayitem.h"
#include "items/pixmap/pxgraphicspixmapitem.h"
#include "items/pxitemelement.h"
#include "items/svg/pxgraphicssvgitem.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "items/web/pxgraphicswebitem.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "pxplainpageitem.h"
#include "pxwrittenelement.h"

// Has no fields, and its helpers are static, so nothing carries over from one test to the next.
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
    void resourceNameStaysInFolder_data();
    void resourceNameStaysInFolder();

private:
    // xml must be well formed, or the returned element is null. The caller supplies doc and keeps
    // it while it uses the element.
    static QDomElement parse(QDomDocument &doc, const QString &xml);
    static QByteArray secretBytes(const QString &suffix);
    // Returns an item that the caller must delete, or null if the item refused the element.
    static PxPageElement *reconstructed(const QString &tag, const QString &folder, QDomElement &element);
};

// A file each kind would take as its resource.
QByteArray tst_PxItemElement::secretBytes(const QString &suffix)
{
    // Encoded as a real PNG so that a picture item can load it. A file refused for its contents
    // would tell nothing about whether its place was checked.
    if (suffix == "png") {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    if (suffix == "svg")
        return "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4'/></svg>";
    // The kinds other than pictures and drawings get plain bytes.
    return "private learner data";
}

// A fresh item of the element's kind, read through the item's own reconstruct.
PxPageElement *tst_PxItemElement::reconstructed(const QString &tag, const QString &folder, QDomElement &element)
{
    PxPageElement *item = nullptr;
    // The tag picks the class. WebFlashObject has no branch of its own and ends up in the last
    // one, as would a tag not listed here.
    if (tag == "PixmapObject")
        item = new PxGraphicsPixmapItem;
    else if (tag == "SvgObject")
        item = new PxGraphicsSvgItem;
    else if (tag == "AudioObject")
        item = new PxGraphicsAudioPlayItem;
    else if (tag == "TestObject")
        item = new PxGraphicsTestItem(QString());
    else
        item = new PxGraphicsWebItem;
    // A null result means that the item refused the element; it has no parent, so it has to be
    // deleted here.
    if (!item->reconstruct(folder, element)) {
        delete item;
        return nullptr;
    }
    return item;
}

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
    // Without IgnoreAspectRatio the item could fit the size to its proportions, and the height of
    // 80 would not be certain.
    item.setSize(QSizeF(1234567, 80), Qt::IgnoreAspectRatio);
    item.setRotation(45);
    item.setOpacity(0.5);
    QDomDocument doc;
    const QDomElement e = writtenElement(item, doc);
    QCOMPARE(e.tagName(), QString("SvgObject"));
    // Numbers are written with six significant digits, so 12.3456789 becomes 12.3457.
    QCOMPARE(e.attribute("x"), QString("12.3457"));
    QCOMPARE(e.attribute("y"), QString("-4"));
    QCOMPARE(e.attribute("z"), QString("3"));
    // The same six digits turn 1234567 into exponent form, which reads back as 1234570. Readers
    // therefore have to accept exponents.
    QCOMPARE(e.attribute("width"), QString("1.23457e+06"));
    QCOMPARE(e.attribute("height"), QString("80"));
    QCOMPARE(e.attribute("rotate"), QString("45"));
    QCOMPARE(e.attribute("opacity"), QString("0.5"));
    // The attribute is written even though this item was given no resource.
    QVERIFY(e.hasAttribute("file_name"));
    QCOMPARE(e.lastChildElement().tagName(), QString("effects"));
}

// The form holds what differs between kinds of item: the tag, the names of the size attributes,
// and whether rotation and opacity are written. The values still come from the item, here 200 by
// 100.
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
    // The item takes ownership of its effect, so the tests do not delete it.
    auto *blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(2.5);
    item.setGraphicsEffect(blur);
    QDomDocument doc;
    QDomElement e = writtenElement(item, doc);
    // The type attribute tells the effects apart: 1 is a blur and 2, in the next test, a shadow. A
    // blur keeps its size in radius, a shadow in blurRadius.
    const QDomElement effect = e.firstChildElement("effects").firstChildElement("effect");
    QCOMPARE(effect.attribute("type"), QString("1"));
    QCOMPARE(effect.attribute("radius"), QString("2.5"));

    PxTestItem copy;
    QCOMPARE(copy.reconstruct(QString(), e), &copy);
    // The cast gives null for any other effect, so the check after it covers the kind as well as
    // the presence.
    auto *read = qobject_cast<QGraphicsBlurEffect *>(copy.graphicsEffect());
    QVERIFY(read);
    QCOMPARE(read->blurRadius(), 2.5);
}

void tst_PxItemElement::shadowWrittenAndRead()
{
    PxTestItem item;
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(6);
    // The alpha of 100 is there to be lost: the colour is written as #ab0cff, without alpha, and
    // is read back fully opaque.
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

// An item without an effect still writes one effects element, with nothing in it.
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
    // An empty effects element means no change, not removal: the very same effect object must
    // still be in place.
    QCOMPARE(keeps.graphicsEffect(), blur);
}

// The first usable effect in document order is taken and the rest ignored. Types other than 1 and
// 2, and effects with no type, are passed over, and a child with another tag does not count even
// if its type is 1.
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
    // The effect comes back without a parent, so the caller owns it and the scoped pointer deletes
    // it.
    QScopedPointer<QGraphicsEffect> effect(PxItemElement::readEffect(e));
    QString found = "none";
    if (qobject_cast<QGraphicsBlurEffect *>(effect.data()))
        found = "blur";
    else if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(effect.data())) {
        found = "shadow";
        // What a shadow gets when its element gives only the type. Offset and radius match Qt's
        // own defaults, but Qt's default colour is a translucent dark grey, so the black must come
        // from the reader.
        QCOMPARE(shadow->offset(), QPointF(8, 8));
        QCOMPARE(shadow->color(), QColor(Qt::black));
        QCOMPARE(shadow->blurRadius(), 1.0);
    }
    QCOMPARE(found, kind);
    if (effect)
        QCOMPARE(effect->parent(), nullptr);
}

// The values set beforehand must not survive. The width of 60 is what an absent attribute gives,
// unlike the 40 that an unreadable one ends up with in unparsableNumberIsZero.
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
    // Out of range, so it is brought down to fully opaque.
    QTest::newRow("above one") << "7" << 1.0;
    // The writer produces this form itself for very small numbers, so it has to be understood on
    // reading.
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

// Text that is not a number counts as 0 and does not fall back to the default. "1,5" is such a
// text, because the decimal sign is a point whatever the locale, so y becomes 0 and not 1 or 1.5.
void tst_PxItemElement::unparsableNumberIsZero()
{
    PxTestItem item;
    QDomDocument doc;
    QDomElement e = parse(doc, "<SvgObject x='abc' y='1,5' width='wide'/>");
    item.reconstruct(QString(), e);
    QCOMPARE(item.pos(), QPointF(0, 0));
    QCOMPARE(item.size(), QSizeF(40, 80)); // 0 wide, raised to the minimum
}

// The tag is compared before any attribute is applied, so a refused element returns null and
// cannot leave the item half changed.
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
    // An empty file is enough here, as only its path is looked at.
    file.close();
    PxTestItem item;
    QDomDocument doc;
    QDomElement e = parse(doc, "<SvgObject file_name='picture.svg'/>");
    item.reconstruct(dir.path(), e);
    QCOMPARE(item.resFileName(), dir.path() + "/picture.svg");
    QDomDocument again;
    // Only the bare name goes back into the document, so that a lesson can be read from another
    // folder.
    QCOMPARE(writtenElement(item, again).attribute("file_name"), QString("picture.svg"));
}

// Writes the item in the middle of a drag on one of its handles, between press and release. The
// item has already moved on the screen, but the document must get the geometry from before the
// press, as the drag is not finished.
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
    // During a move no button changes state, so the first one is NoButton, while the second tells
    // that the left one is held.
    sendMouse(stage.view, QEvent::MouseMove, corner + QPointF(30, 20), Qt::NoButton, Qt::LeftButton);
    // The corner has followed the mouse by 30, 20 from 100, 100, so the item really is in mid-drag
    // when it is written.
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
    // a.png exists only outside the target folder, while b.png exists in both places with
    // different bytes, so the contents show whether it was overwritten.
    write("a.png", "new");
    write("out/b.png", "kept");
    write("b.png", "other");
    const QString out = dir.filePath("out");
    QVERIFY(PxItemElement::copyResource(out, dir.filePath("a.png")));
    // Counts as a success though nothing is copied, since a file of that name is already there.
    QVERIFY(PxItemElement::copyResource(out, dir.filePath("b.png")));
    QVERIFY(PxItemElement::copyResource(out, out + "/b.png")); // already in place
    // A source that does not exist is the case that fails.
    QVERIFY(!PxItemElement::copyResource(out, dir.filePath("missing.png")));
    QFile kept(out + "/b.png");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    QVERIFY(QFile::exists(out + "/a.png"));
}

// The functions defined after this point still belong to the test, because the class declares them
// above and moc works from that declaration.
QTEST_MAIN(tst_PxItemElement)
#include "tst_pxitemelement.moc"

void tst_PxItemElement::resourceNameStaysInFolder_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("stored"); // "SECRET" stands for the outside file's absolute path
    QTest::addColumn<bool>("documentReader");
    // Five kinds of item, four stored names and two ways of reading make 40 rows.
    const QList<QPair<QString, QString>> kinds = {{"PixmapObject", "png"},   {"SvgObject", "svg"},
                                                  {"AudioObject", "wav"},    {"TestObject", "pxt"},
                                                  {"WebFlashObject", "swf"}};
    // Seen from lesson/doc, the first and the last lead to lesson/secret and the second to
    // outside/secret. The last one starts like a path into a subfolder, so looking for ".." only
    // at the front would miss it.
    const QStringList names = {"../secret.", "../../outside/secret.", "SECRET", "doc/../../secret."};
    for (const auto &kind : kinds) {
        for (const QString &name : names) {
            for (bool documentReader : {false, true}) {
                // The suffix is added here, except to SECRET, which the test replaces with a full
                // path once its temporary folder exists.
                const QString stored = name == "SECRET" ? name : name + kind.second;
                QTest::addRow("%s %s %s", qPrintable(kind.first), qPrintable(stored),
                              documentReader ? "document reader" : "reconstruct")
                    << kind.first << kind.second << stored << documentReader;
            }
        }
    }
}

// A lesson from elsewhere names its resources; every kind, through its own reconstruct
// and through the document reader, takes only a file of the lesson's folder, so saving
// the lesson never carries an outside file into it.
void tst_PxItemElement::resourceNameStaysInFolder()
{
    QFETCH(QString, tag);
    QFETCH(QString, suffix);
    QFETCH(QString, stored);
    QFETCH(bool, documentReader);
    QTemporaryDir dir;
    // lesson/doc is the folder the lesson is read from, outside and the files one and two levels
    // up are off limits, and out receives the saved lesson.
    QVERIFY(QDir(dir.path()).mkpath("lesson/doc") && QDir(dir.path()).mkpath("outside")
            && QDir(dir.path()).mkpath("out"));
    const QByteArray secret = secretBytes(suffix);
    QStringList secrets;
    for (const QString &place : {"lesson/secret.", "outside/secret.", "secret."}) {
        QFile file(dir.filePath(place + suffix));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(secret), qint64(secret.size()));
        // Canonical paths have links and ".." resolved, so one file under two spellings compares
        // equal. The file has to exist by now, because the canonical path of a missing file is
        // empty.
        secrets << QFileInfo(file).canonicalFilePath();
    }
    if (stored == "SECRET")
        stored = dir.filePath("outside/secret." + suffix);
    const QString folder = dir.filePath("lesson/doc");

    QDomDocument doc;
    QDomElement element = doc.createElement(tag);
    element.setAttribute("file_name", stored);
    doc.appendChild(element);
    PxProjectsManager manager(dir.filePath("work"), true);
    PxPageElement *item = nullptr;
    if (documentReader) {
        PxDocument *document = manager.createDocument("lesson", false);
        PxGraphicsPageItem *page = manager.createPage(document, "page", QSizeF(800, 600), QString(), true);
        PxPxfItemReader reader(&manager);
        // Gives null both when the reader returns nothing and when the item is not a page element.
        item = dynamic_cast<PxPageElement *>(reader.readItem(folder, element, page));
    } else {
        item = reconstructed(tag, folder, element);
    }
    if (!item)
        return; // no item, nothing taken
    // An item from the document reader belongs to its page, so deleting it here as well would
    // delete it twice; the one from reconstructed() has no other owner.
    QScopedPointer<PxPageElement> owned(documentReader ? nullptr : item);
    // A name that leads to no existing file has an empty canonical path, which is not in the list,
    // so refusing the name that way passes too.
    QVERIFY2(!secrets.contains(QFileInfo(item->resFileName()).canonicalFilePath()), qPrintable(item->resFileName()));

    QDomDocument out;
    QDomElement page = out.createElement("Page");
    out.appendChild(page);
    item->save(dir.filePath("out"), out, page);
    // The second check goes by contents, so it also finds an outside file that was copied under
    // another name or into a subfolder.
    QDirIterator written(dir.filePath("out"), QDir::Files, QDirIterator::Subdirectories);
    while (written.hasNext()) {
        QFile file(written.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll() != secret, qPrintable(file.fileName()));
    }
}
