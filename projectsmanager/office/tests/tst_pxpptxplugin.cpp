#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QPainter>
#include <QProcess>
#include <QStyleOptionGraphicsItem>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include "items/pixmap/pxgraphicspixmapitem.h"
#include "pxpicturereader.h"
#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxnecropolis.h"
#include "model/pxprojectsmanager.h"
#include "office/pxofficerefusal.h"
#include "office/pxofficexml.h"
#include "office/pxpptxplugin.h"
#include "pxhostilepictures.h"
#include "pxincompressibletext.h"
#include "pxlessonpages.h"
#include "pxpptxpackage.h"
#include "pxprojectsziplib.h"

// Importing whole presentations: LibreOffice files and small hand-made packages.
class tst_PxPptxPlugin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lessonPagesAndSize();
    void lessonTextRuns();
    void lessonPictureAndGroup();
    void lessonTable();
    void elevenSlidesInOrder();
    void slideOrder_data();
    void slideOrder();
    void brokenSlidesAndMasters();
    void placeholders();
    void pictures();
    void picturesTakenIntoTheDocument();
    void brokenPictureShowsPlaceholderAndKeepsItsBytes();
    void slidesShareTheirMastersParts();
    void tables();
    void failures_data();
    void failures();
    void cancelDuringImport();
    void slideAboveLimitsIsLeftOut();
    void picturesAbovePixelLimit();
    void loadThroughManager();
    void strictFormImportsAsTheUsualForm_data();
    void strictFormImportsAsTheUsualForm();
    void refusedWithTheReason_data();
    void refusedWithTheReason();
    void reasonsInBothLanguages_data();
    void reasonsInBothLanguages();

private:
    PxDocument *import(const QString &file, short *error = nullptr);
    PxDocument *importPackage(const PxPptxPackage &package, short *error = nullptr);
    static QStringList pageNames(PxDocument *document);
    template<class Item>
    static QList<Item *> items(QGraphicsItem *page);
    static QString text(PxGtaphicsTextItem *item);
    // The character format at the start of the first occurrence of fragment.
    static QTextCharFormat formatOf(QTextDocument *document, const QString &fragment);

    QTemporaryDir *m_dir = nullptr;
    PxProjectsManager *m_manager = nullptr;
    int m_packages = 0;
};

namespace {
const QString dataDir = QStringLiteral(PX_TEST_DATA_DIR);

bool near(double a, double b)
{
    return qAbs(a - b) < 0.01;
}

QString paragraph(const QString &text)
{
    return "<a:p><a:r><a:t>" + text + "</a:t></a:r></a:p>";
}

QString picture(const QString &id, int x, int cx)
{
    return "<p:pic><p:nvPicPr><p:cNvPr id=\"3\" name=\"p\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>"
           + (id.isEmpty() ? QString() : "<a:blip r:embed=\"" + id + "\"/>") + "</p:blipFill><p:spPr>"
           + PxPptxPackage::transform(x, 0, cx, 360000) + "</p:spPr></p:pic>";
}

QString tableFrame(const QString &grid, const QString &rows, int cx = 0)
{
    return "<p:graphicFrame><p:nvGraphicFramePr/><p:xfrm><a:off x=\"360000\" y=\"720000\"/><a:ext cx=\""
           + QString::number(cx) + "\" cy=\"0\"/></p:xfrm><a:graphic><a:graphicData><a:tbl>" + grid + rows
           + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

QString cell(const QString &text, const QString &attributes = QString())
{
    return "<a:tc " + attributes + "><a:txBody><a:bodyPr/>" + paragraph(text) + "</a:txBody></a:tc>";
}
} // namespace

void tst_PxPptxPlugin::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_manager = new PxProjectsManager(m_dir->path(), true);
}

void tst_PxPptxPlugin::cleanup()
{
    delete m_manager;
    m_manager = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

PxDocument *tst_PxPptxPlugin::import(const QString &file, short *error)
{
    short code = 0;
    bool cancel = false;
    PxPptxPlugin plugin(m_manager, nullptr);
    PxDocument *document = plugin.loadDocument(file, code, cancel);
    if (error)
        *error = code;
    return document;
}

PxDocument *tst_PxPptxPlugin::importPackage(const PxPptxPackage &package, short *error)
{
    const QString name = QString("package%1").arg(++m_packages);
    const QString file = m_dir->filePath(name + ".pptx");
    if (!package.write(m_dir->filePath(name), file))
        return nullptr;
    return import(file, error);
}

QStringList tst_PxPptxPlugin::pageNames(PxDocument *document)
{
    QStringList names;
    for (PxGraphicsPageItem *page : pxLessonPages(document))
        names << page->name();
    return names;
}

template<class Item>
QList<Item *> tst_PxPptxPlugin::items(QGraphicsItem *page)
{
    QList<Item *> result;
    for (QGraphicsItem *child : page->childItems()) {
        if (child->type() == Item::Type)
            result << static_cast<Item *>(child);
    }
    return result;
}

QString tst_PxPptxPlugin::text(PxGtaphicsTextItem *item)
{
    return item->m_textItem->document()->toPlainText();
}

QTextCharFormat tst_PxPptxPlugin::formatOf(QTextDocument *document, const QString &fragment)
{
    const QTextCursor found = document->find(fragment);
    if (found.isNull())
        return QTextCharFormat();
    QTextCursor at(document);
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

void tst_PxPptxPlugin::lessonPagesAndSize()
{
    PxDocument *document = import(dataDir + "/impress-lesson.pptx");
    QVERIFY(document);
    QCOMPARE(document->name(), QString("impress-lesson"));
    QCOMPARE(pageNames(document), QStringList({"slide1.xml", "slide2.xml", "slide3.xml", "slide4.xml"}));
    for (PxGraphicsPageItem *page : pxLessonPages(document)) {
        QVERIFY(near(page->rect().width(), 960));
        QVERIFY(near(page->rect().height(), 720));
    }
    QVERIFY(m_manager->documents().contains(document));
    QVERIFY(!QFileInfo::exists(m_manager->workPath() + "/pxf_tmp"));

    const QString renamed = m_dir->filePath("Unit 3.final.pptx");
    QVERIFY(QFile::copy(dataDir + "/impress-lesson.pptx", renamed));
    PxDocument *unit = import(renamed);
    QVERIFY(unit);
    QCOMPARE(unit->name(), QString("Unit 3"));
}

void tst_PxPptxPlugin::lessonTextRuns()
{
    PxDocument *document = import(dataDir + "/impress-lesson.pptx");
    QVERIFY(document);
    const QList<PxGtaphicsTextItem *> first = items<PxGtaphicsTextItem>(pxLessonPages(document).at(0));
    QCOMPARE(first.size(), 2);
    QCOMPARE(text(first.at(0)), QString("Plants & light"));
    QVERIFY(near(first.at(0)->pos().x(), 48) && near(first.at(0)->pos().y(), 28.7244));
    const QTextCharFormat title = formatOf(first.at(0)->m_textItem->document(), "Plants");
    QCOMPARE(title.foreground().color(), QColor("#1f3864"));
    QCOMPARE(title.font().pixelSize(), 53); // 40 pt

    QTextDocument *body = first.at(1)->m_textItem->document();
    for (const QString &line : {"Leaves catch sunlight", "Chlorophyll is green", "It absorbs red and blue",
                                "Stomata let gas in", "Roots take up water", "Signs: a<b & c"})
        QVERIFY2(body->toPlainText().contains(line), qPrintable(line));
    QCOMPARE(formatOf(body, "sunlight").fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(body, "Leaves").fontWeight(), int(QFont::Normal));
    QVERIFY(formatOf(body, "green").fontItalic());
    QVERIFY(!formatOf(body, "Chlorophyll").fontItalic());
    // LibreOffice writes underline as "sng".
    QVERIFY(formatOf(body, "red").fontUnderline());
    QVERIFY(!formatOf(body, "blue").fontUnderline());
    QCOMPARE(formatOf(body, "sunlight").font().pixelSize(), 37); // 28 pt

    const QList<PxGtaphicsTextItem *> last = items<PxGtaphicsTextItem>(pxLessonPages(document).at(3));
    QCOMPARE(last.size(), 2);
    const QTextCharFormat summary = formatOf(last.at(1)->m_textItem->document(), "Light makes food");
    QVERIFY(summary.fontWeight() == QFont::Bold && summary.fontItalic() && summary.fontUnderline());
    QCOMPARE(summary.foreground().color(), QColor("#c9211e"));
    QCOMPARE(last.at(1)->m_textItem->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
}

void tst_PxPptxPlugin::lessonPictureAndGroup()
{
    PxDocument *document = import(dataDir + "/impress-lesson.pptx");
    QVERIFY(document);
    PxGraphicsPageItem *page = pxLessonPages(document).at(1);
    const QList<PxGraphicsPixmapItem *> pictures = items<PxGraphicsPixmapItem>(page);
    QCOMPARE(pictures.size(), 1);
    QVERIFY(near(pictures.first()->pos().x(), 75.5906) && near(pictures.first()->pos().y(), 188.976));
    QVERIFY(near(pictures.first()->size().width(), 302.362) && near(pictures.first()->size().height(), 226.772));
    const QFileInfo resource(pictures.first()->resFileName());
    QCOMPARE(resource.absolutePath(), QFileInfo(document->tmpPath()).absoluteFilePath());
    QVERIFY(resource.isFile());

    const QList<PxGtaphicsTextItem *> texts = items<PxGtaphicsTextItem>(page);
    QCOMPARE(texts.size(), 3);
    QCOMPARE(text(texts.at(1)), QString("The sun is high"));
    QCOMPARE(text(texts.at(2)), QString("The grass is green"));
    QVERIFY(near(texts.at(1)->pos().x(), 453.543) && near(texts.at(1)->pos().y(), 188.976));
    QVERIFY(near(texts.at(2)->pos().y(), 302.362));
    QCOMPARE(formatOf(texts.at(1)->m_textItem->document(), "sun").fontWeight(), int(QFont::Bold));
    // Pictures lie under the text made after them.
    QVERIFY(page->childItems().indexOf(pictures.first()) < page->childItems().indexOf(texts.first()));
}

void tst_PxPptxPlugin::lessonTable()
{
    PxDocument *document = import(dataDir + "/impress-lesson.pptx");
    QVERIFY(document);
    const QList<PxGraphicsTableItem *> tables = items<PxGraphicsTableItem>(pxLessonPages(document).at(2));
    QCOMPARE(tables.size(), 1);
    PxGraphicsTableItem *table = tables.first();
    QCOMPARE(table->columnCount(), quint16(3));
    QCOMPARE(table->rowCount(), quint16(3));
    QVERIFY(near(table->pos().x(), 75.5906) && near(table->pos().y(), 188.976));
    const QStringList expected = {"Hours of light (merged)", "", "Growth", "4", "short day", "slow",
                                  "12", "long day", "fast"};
    const QList<PxGraphicsTableCellItem *> cells = table->cells();
    QCOMPARE(cells.size(), 9);
    for (int i = 0; i < cells.size(); ++i)
        QCOMPARE(cells.at(i)->document()->toPlainText(), expected.at(i));
    QCOMPARE(formatOf(cells.at(0)->document(), "Hours").fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(cells.at(5)->document(), "slow").fontItalic());
    QVERIFY(formatOf(cells.at(8)->document(), "fast").fontUnderline());
    // Whole centimetres: 5, 4.5 and 5 cm give 188, 151 and 188 pixels.
    QVERIFY(cells.at(0)->textWidth() >= 188);
    QCOMPARE(cells.at(4)->minHeight(), qreal(37));
}

void tst_PxPptxPlugin::elevenSlidesInOrder()
{
    PxDocument *document = import(dataDir + "/impress-eleven-slides.pptx");
    QVERIFY(document);
    QStringList expected;
    for (int i = 1; i <= 11; ++i)
        expected << QString("slide%1.xml").arg(i);
    QCOMPARE(pageNames(document), expected);
    const QList<PxGraphicsPageItem *> all = pxLessonPages(document);
    QVERIFY(near(all.first()->rect().width(), 1058.33) && near(all.first()->rect().height(), 595.333));
    for (int i = 0; i < all.size(); ++i) {
        QStringList texts;
        for (PxGtaphicsTextItem *item : items<PxGtaphicsTextItem>(all.at(i)))
            texts << text(item);
        QCOMPARE(texts, QStringList({QString("Slide %1").arg(i + 1), QString("Text of slide %1").arg(i + 1)}));
    }
}

void tst_PxPptxPlugin::slideOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("file numbers, none beyond the count dropped")
        << QStringList({"slide4.xml", "slide2.xml", "slide1.xml", "notes.xml"}) << QString()
        << QStringList({"slide1.xml", "slide2.xml", "slide4.xml"});
    QTest::newRow("file numbers are numeric") << QStringList({"slide10.xml", "slide9.xml", "slide2.xml"})
                                              << QString() << QStringList({"slide2.xml", "slide9.xml", "slide10.xml"});
    QTest::newRow("the slide list decides")
        << QStringList({"slide1.xml", "slide2.xml", "slide3.xml"}) << QString("rId12 rId10 rId11")
        << QStringList({"slide3.xml", "slide1.xml", "slide2.xml"});
    QTest::newRow("list names files of any name")
        << QStringList({"intro.xml", "slide1.xml"}) << QString("rId10 rId13")
        << QStringList({"slide1.xml", "intro.xml"});
    QTest::newRow("list without relationships falls back to numbers")
        << QStringList({"slide2.xml", "slide1.xml"}) << QString("rId99")
        << QStringList({"slide1.xml", "slide2.xml"});
}

void tst_PxPptxPlugin::slideOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QString, list);
    QFETCH(QStringList, order);
    PxPptxPackage package;
    QString relations;
    for (const QString &file : files) {
        package.addSlide(file, PxPptxPackage::textShape(QString(), PxPptxPackage::transform(0, 0, 100, 100),
                                                        paragraph(file)));
        const QString number = file == "intro.xml" ? "13" : QString::number(file.mid(5).split('.').first().toInt() + 9);
        relations += PxPptxPackage::relationship("rId" + number, "slide", "slides/" + file);
    }
    QString ids;
    for (const QString &id : list.split(' ', Qt::SkipEmptyParts))
        ids += "<p:sldId id=\"256\" r:id=\"" + id + "\"/>";
    package.setPresentation((ids.isEmpty() ? QString() : "<p:sldIdLst>" + ids + "</p:sldIdLst>")
                            + "<p:sldSz cx=\"9144000\" cy=\"6858000\"/>");
    package.setPart("ppt/_rels/presentation.xml.rels", PxPptxPackage::relationships(relations));
    PxDocument *document = importPackage(package);
    QVERIFY(document);
    QCOMPARE(pageNames(document), order);
    for (PxGraphicsPageItem *page : pxLessonPages(document))
        QCOMPARE(text(items<PxGtaphicsTextItem>(page).value(0)), page->name());
}

void tst_PxPptxPlugin::brokenSlidesAndMasters()
{
    PxPptxPackage package;
    const QString shape = PxPptxPackage::textShape(QString(), PxPptxPackage::transform(0, 0, 100, 100), paragraph("x"));
    package.addSlide("slide1.xml", shape);
    package.addSlide("slide2.xml", shape);
    package.removePart("ppt/slides/_rels/slide2.xml.rels");
    package.addSlide("slide3.xml", shape);
    package.setPart("ppt/slides/_rels/slide3.xml.rels",
                    PxPptxPackage::relationships(
                        PxPptxPackage::relationship("rId1", "slideLayout", "../slideLayouts/slideLayout2.xml")));
    package.setPart("ppt/slideLayouts/slideLayout2.xml", PxPptxPackage::part("p:sldLayout", "<p:cSld><p:spTree/></p:cSld>"));
    package.setPart("ppt/slideLayouts/_rels/slideLayout2.xml.rels", PxPptxPackage::relationships(QString()));
    package.addSlide("slide4.xml", shape);
    package.setPart("ppt/slides/slide4.xml", "<p:sld");
    PxDocument *document = importPackage(package);
    QVERIFY(document);
    // No relationships or no readable slide: no page; a layout without master: an empty page.
    QCOMPARE(pageNames(document), QStringList({"slide1.xml", "slide3.xml"}));
    QCOMPARE(pxLessonPages(document).at(0)->childItems().size(), 1);
    QCOMPARE(pxLessonPages(document).at(1)->childItems().size(), 0);
}

void tst_PxPptxPlugin::placeholders()
{
    PxPptxPackage package;
    const QString layoutTitle = PxPptxPackage::textShape("<p:ph type=\"title\"/>",
                                                         PxPptxPackage::transform(360000, 720000, 3600000, 100), "<a:p/>");
    const QString layoutBody = PxPptxPackage::textShape("<p:ph type=\"body\" idx=\"1\"/>",
                                                        PxPptxPackage::transform(720000, 1440000, 1800000, 100), "<a:p/>");
    package.setPart("ppt/slideLayouts/slideLayout1.xml",
                    PxPptxPackage::part("p:sldLayout", "<p:cSld><p:spTree>" + layoutTitle + layoutBody + "</p:spTree></p:cSld>"));
    const QString styles = "<p:txStyles><p:titleStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr val=\"ff0000\"/>"
                           "</a:solidFill></a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle><a:lvl1pPr><a:defRPr>"
                           "<a:solidFill><a:srgbClr val=\"00ff00\"/></a:solidFill></a:defRPr></a:lvl1pPr></p:bodyStyle></p:txStyles>";
    package.setPart("ppt/slideMasters/slideMaster1.xml",
                    PxPptxPackage::part("p:sldMaster", "<p:cSld><p:spTree/></p:cSld>" + styles));
    const QString run = "<a:p><a:r><a:rPr/><a:t>%1</a:t></a:r></a:p>";
    package.addSlide("slide1.xml",
                     PxPptxPackage::textShape("<p:ph type=\"title\"/>", QString(), run.arg("title"))
                         + PxPptxPackage::textShape("<p:ph type=\"body\" idx=\"1\"/>", "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></a:xfrm>", run.arg("typed body"))
                         + PxPptxPackage::textShape("<p:ph idx=\"1\"/>", QString(), run.arg("untyped body"))
                         + PxPptxPackage::textShape("<p:ph type=\"title&apos;) | doc(&apos;x\"/>", QString(), run.arg("odd type"))
                         + PxPptxPackage::textShape(QString(), PxPptxPackage::transform(0, 0, 100, 100), "<a:p/>"));
    PxDocument *document = importPackage(package);
    QVERIFY(document);
    const QList<PxGtaphicsTextItem *> texts = items<PxGtaphicsTextItem>(pxLessonPages(document).first());
    QCOMPARE(texts.size(), 5);
    auto colour = [](PxGtaphicsTextItem *item) {
        return formatOf(item->m_textItem->document(), text(item).left(3)).foreground().color();
    };
    // Frame from the layout's placeholder of the same type and idx; colour from the master.
    QVERIFY(near(texts.at(0)->pos().x(), 37.7953) && near(texts.at(0)->pos().y(), 75.5906));
    QCOMPARE(colour(texts.at(0)), QColor("#ff0000"));
    QVERIFY(near(texts.at(1)->pos().x(), 75.5906) && near(texts.at(1)->pos().y(), 151.181));
    QCOMPARE(colour(texts.at(1)), QColor("#00ff00"));
    QCOMPARE(texts.at(2)->pos(), QPointF(0, 0));
    QCOMPARE(colour(texts.at(2)), QColor("#000000"));
    QCOMPARE(text(texts.at(3)), QString("odd type"));
    QCOMPARE(colour(texts.at(3)), QColor("#000000"));
    QCOMPARE(text(texts.at(4)), QString("Unrecognize text!!!"));
}

void tst_PxPptxPlugin::pictures()
{
    PxPptxPackage package;
    QFile source(dataDir + "/picture.png");
    QVERIFY(source.open(QIODevice::ReadOnly));
    package.setBinaryPart("ppt/media/image1.png", source.readAll());
    const QString relations = PxPptxPackage::relationship("rId2", "image", "../media/image1.png")
                              + PxPptxPackage::relationship("rId3", "image", "../media/missing.png");
    package.setPart("ppt/slideMasters/slideMaster1.xml",
                    PxPptxPackage::part("p:sldMaster", "<p:cSld><p:spTree>" + picture("rId2", 0, 360000) + "</p:spTree></p:cSld>"));
    package.setPart("ppt/slideMasters/_rels/slideMaster1.xml.rels", PxPptxPackage::relationships(relations));
    package.addSlide("slide1.xml",
                     PxPptxPackage::textShape(QString(), PxPptxPackage::transform(0, 0, 100, 100), paragraph("over"))
                         + picture("rId2", 360000, 720000) + picture("rId2", 0, 0) + picture(QString(), 0, 360000)
                         + picture("rId3", 0, 360000) + picture("rId9", 0, 360000),
                     relations);
    PxDocument *document = importPackage(package);
    QVERIFY(document);
    // The master's picture, then the slide's one good picture: no size, no id, no
    // media file or an unknown id make nothing.
    PxGraphicsPageItem *page = pxLessonPages(document).first();
    const QList<PxGraphicsPixmapItem *> found = items<PxGraphicsPixmapItem>(page);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.at(0)->pos(), QPointF(0, 0));
    QVERIFY(near(found.at(1)->pos().x(), 37.7953));
    QVERIFY(near(found.at(1)->size().width(), 75.5906));
    const QList<QGraphicsItem *> stack = page->childItems();
    QVERIFY(stack.indexOf(found.at(1)) < stack.indexOf(items<PxGtaphicsTextItem>(page).value(0)));
}

// The unpacked pictures end up in the document's own folder, once each however many
// slides show them; a file with no picture header makes no item and leaves nothing there.
void tst_PxPptxPlugin::picturesTakenIntoTheDocument()
{
    PxPptxPackage package;
    QFile source(dataDir + "/picture.png");
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray logo = source.readAll();
    const QByteArray photo = blackPng(30, 20, true);
    package.setBinaryPart("ppt/media/logo.png", logo);
    package.setBinaryPart("ppt/media/photo.png", photo);
    package.setBinaryPart("ppt/media/broken.png", "no picture at all");
    package.setPart("ppt/slideMasters/slideMaster1.xml",
                    PxPptxPackage::part("p:sldMaster", "<p:cSld><p:spTree>" + picture("rId2", 0, 360000)
                                                           + "</p:spTree></p:cSld>"));
    package.setPart("ppt/slideMasters/_rels/slideMaster1.xml.rels",
                    PxPptxPackage::relationships(PxPptxPackage::relationship("rId2", "image", "../media/logo.png")));
    const QString relations = PxPptxPackage::relationship("rId2", "image", "../media/photo.png")
                              + PxPptxPackage::relationship("rId3", "image", "../media/broken.png");
    package.addSlide("slide1.xml", picture("rId3", 0, 360000) + picture("rId2", 360000, 720000), relations);
    package.addSlide("slide2.xml", picture("rId2", 360000, 720000) + picture("rId3", 0, 360000), relations);
    PxDocument *document = importPackage(package);
    QVERIFY(document);
    const QString folder = QFileInfo(document->tmpPath()).absoluteFilePath();
    QStringList files;
    for (PxGraphicsPageItem *page : pxLessonPages(document)) {
        const QList<PxGraphicsPixmapItem *> found = items<PxGraphicsPixmapItem>(page);
        QCOMPARE(found.size(), 2); // the master's logo and the photo
        for (PxGraphicsPixmapItem *item : found) {
            QCOMPARE(QFileInfo(item->resFileName()).absolutePath(), folder);
            files << QFileInfo(item->resFileName()).fileName();
        }
    }
    QCOMPARE(files, QStringList({"logo.png", "photo.png", "logo.png", "photo.png"}));
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), QStringList({"logo.png", "photo.png"}));
    QFile taken(folder + "/logo.png");
    QVERIFY(taken.open(QIODevice::ReadOnly));
    QCOMPARE(taken.readAll(), logo);
    QVERIFY(!QFileInfo::exists(m_manager->workPath() + "/pxf_tmp"));
}

// Pictures are checked by their headers only while importing, as a stored lesson's are: one
// whose data turns out broken is placed, shows the placeholder where it is drawn, and goes
// into the saved lesson with its bytes unchanged.
void tst_PxPptxPlugin::brokenPictureShowsPlaceholderAndKeepsItsBytes()
{
    PxPptxPackage package;
    package.setBinaryPart("ppt/media/broken.png", brokenPng());
    package.addSlide("slide1.xml", picture("rId2", 360000, 720000),
                     PxPptxPackage::relationship("rId2", "image", "../media/broken.png"));
    PxDocument *document = importPackage(package);
    QVERIFY(document);
    const QList<PxGraphicsPixmapItem *> found = items<PxGraphicsPixmapItem>(pxLessonPages(document).first());
    QCOMPARE(found.size(), 1);
    PxGraphicsPixmapItem *item = found.first();
    QCOMPARE(item->pictureSize(), QSize(40, 20));
    QVERIFY(!item->pictureFailed()); // not decoded yet

    item->setEditableMode(false);
    QImage canvas(120, 60, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    QStyleOptionGraphicsItem option;
    static_cast<QGraphicsItem *>(item)->paint(&painter, &option, nullptr);
    painter.end();
    QVERIFY(item->pictureFailed());
    QVERIFY(canvas.pixelColor(30, 10) != QColor(Qt::white)); // the placeholder, not a blank

    const QString saved = m_dir->filePath("saved.pxf");
    QCOMPARE(m_manager->saveDocument(document, saved, PxProjectsManager::NativeFile, false), 0);
    const QString unpacked = m_dir->filePath("saved");
    QVERIFY(QDir().mkpath(unpacked));
    QCOMPARE(int(PxProjectsZipLib::unZip(saved, unpacked)), 0);
    QFile file(unpacked + "/" + QFileInfo(item->resFileName()).fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), brokenPng());
}

// Slides of different masters and layouts each get their own master's text styles and
// their own layout's frames, whichever slide read them first.
void tst_PxPptxPlugin::slidesShareTheirMastersParts()
{
    PxPptxPackage package;
    const QStringList colours = {"00ff00", "0000ff"};
    for (int n = 1; n <= 2; ++n) {
        const QString number = QString::number(n);
        const QString styles = "<p:txStyles><p:bodyStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr val=\""
                               + colours.at(n - 1) + "\"/></a:solidFill></a:defRPr></a:lvl1pPr></p:bodyStyle></p:txStyles>";
        package.setPart("ppt/slideMasters/slideMaster" + number + ".xml",
                        PxPptxPackage::part("p:sldMaster", "<p:cSld><p:spTree/></p:cSld>" + styles));
        package.setPart("ppt/slideMasters/_rels/slideMaster" + number + ".xml.rels", PxPptxPackage::relationships(QString()));
        const QString body = PxPptxPackage::textShape("<p:ph type=\"body\" idx=\"1\"/>",
                                                      PxPptxPackage::transform(n * 360000, 360000, 1800000, 100), "<a:p/>");
        package.setPart("ppt/slideLayouts/slideLayout" + number + ".xml",
                        PxPptxPackage::part("p:sldLayout", "<p:cSld><p:spTree>" + body + "</p:spTree></p:cSld>"));
        package.setPart("ppt/slideLayouts/_rels/slideLayout" + number + ".xml.rels",
                        PxPptxPackage::relationships(PxPptxPackage::relationship(
                            "rId1", "slideMaster", "../slideMasters/slideMaster" + number + ".xml")));
    }
    const QString body = PxPptxPackage::textShape("<p:ph type=\"body\" idx=\"1\"/>", QString(),
                                                  "<a:p><a:r><a:rPr/><a:t>%1</a:t></a:r></a:p>");
    package.addSlide("slide1.xml", body.arg("one"));
    package.addSlide("slide2.xml", body.arg("two"));
    package.setPart("ppt/slides/_rels/slide2.xml.rels",
                    PxPptxPackage::relationships(
                        PxPptxPackage::relationship("rId1", "slideLayout", "../slideLayouts/slideLayout2.xml")));
    package.addSlide("slide3.xml", body.arg("three"));
    PxDocument *document = importPackage(package);
    QVERIFY(document);
    const QList<PxGraphicsPageItem *> read = pxLessonPages(document);
    QCOMPARE(read.size(), 3);
    const QStringList expectedColours = {"#00ff00", "#0000ff", "#00ff00"};
    const double expectedX[] = {37.7953, 75.5906, 37.7953};
    for (int i = 0; i < 3; ++i) {
        const QList<PxGtaphicsTextItem *> texts = items<PxGtaphicsTextItem>(read.at(i));
        QCOMPARE(texts.size(), 1);
        QCOMPARE(formatOf(texts.first()->m_textItem->document(), text(texts.first()).left(3)).foreground().color(),
                 QColor(expectedColours.at(i)));
        QVERIFY2(near(texts.first()->pos().x(), expectedX[i]), qPrintable(QString::number(texts.first()->pos().x())));
    }
}

void tst_PxPptxPlugin::tables()
{
    PxPptxPackage package;
    const QString twoColumns = "<a:tblGrid><a:gridCol w=\"1800000\"/><a:gridCol w=\"1620000\"/></a:tblGrid>";
    QString hugeGrid = "<a:tblGrid>";
    for (int i = 0; i < 200; ++i)
        hugeGrid += "<a:gridCol w=\"360000\"/>";
    hugeGrid += "</a:tblGrid>";
    const QString chart = "<p:graphicFrame><p:xfrm/><a:graphic><a:graphicData><c:chart xmlns:c=\"c\"/></a:graphicData></a:graphic></p:graphicFrame>";
    package.addSlide("slide1.xml",
                     chart
                         + tableFrame(twoColumns, "<a:tr h=\"360000\">" + cell("a") + cell("b") + cell("c") + cell("d") + "</a:tr>")
                         + tableFrame(QString(), "<a:tr>" + cell("only") + "</a:tr>", 1800000)
                         + tableFrame(twoColumns, "<a:tr>" + cell("x") + cell("y", "hMerge=\"1\"") + "</a:tr><a:tr>"
                                                      + cell("z", "vMerge=\"1\"") + "<a:tc/></a:tr>")
                         + tableFrame(hugeGrid, QString("<a:tr/>").repeated(60)));
    PxDocument *document = importPackage(package);
    QVERIFY(document);
    const QList<PxGraphicsTableItem *> found = items<PxGraphicsTableItem>(pxLessonPages(document).first());
    QCOMPARE(found.size(), 3);
    // Cells beyond rows x columns are left out.
    QCOMPARE(found.at(0)->cells().size(), 2);
    QCOMPARE(found.at(0)->cells().at(0)->document()->toPlainText(), QString("a"));
    QCOMPARE(found.at(0)->cells().at(1)->document()->toPlainText(), QString("b"));
    QCOMPARE(found.at(0)->cells().at(0)->minHeight(), qreal(37));
    // Without grid columns the one column is as wide as the table.
    QCOMPARE(found.at(1)->cells().size(), 1);
    QCOMPARE(found.at(1)->cells().at(0)->document()->toPlainText(), QString("only"));
    QVERIFY(found.at(1)->cells().at(0)->textWidth() >= 188);
    // Continuations of merged cells stay empty; a cell without body keeps its text.
    QStringList texts;
    for (PxGraphicsTableCellItem *item : found.at(2)->cells())
        texts << item->document()->toPlainText();
    QCOMPARE(texts, QStringList({"x", "", "", ""}));
}

void tst_PxPptxPlugin::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");

    QTest::newRow("missing file") << "missing" << 0;
    QTest::newRow("empty path") << "empty" << 0;
    QTest::newRow("not an archive") << "text" << int(PxPptxPlugin::UnpackFailed);
    QTest::newRow("archive without ppt") << "noppt" << 0;
    QTest::newRow("no layouts folder") << "nolayouts" << 0;
    QTest::newRow("no presentation.xml") << "nopresentation" << 0;
    QTest::newRow("broken presentation.xml") << "brokenpresentation" << 0;
    QTest::newRow("presentation.xml above the size limit") << "largepresentation" << int(PxPptxPlugin::PartTooLarge);
    QTest::newRow("presentation.xml above the element limit") << "manypresentation"
                                                              << int(PxOfficeRefusal::PartTooDense);
    QTest::newRow("presentation.xml 30000 levels deep") << "deeppresentation" << int(PxOfficeRefusal::PartTooDeep);
    QTest::newRow("presentation.xml with entities of a billion nodes") << "entitypresentation"
                                                                       << int(PxOfficeRefusal::PartTooDense);
    QTest::newRow("presentation.xml with a parameter entity") << "parameterpresentation"
                                                              << int(PxOfficeRefusal::PartNotUnderstood);
    QTest::newRow("presentation.xml with an element of 50000 attributes") << "attributespresentation"
                                                                           << int(PxOfficeRefusal::PartMisshapen);
}

void tst_PxPptxPlugin::failures()
{
    QFETCH(QString, kind);
    QFETCH(int, error);
    QString file = m_dir->filePath("input.pptx");
    PxPptxPackage package;
    package.addSlide("slide1.xml", QString());
    if (kind == "empty") {
        file.clear();
    } else if (kind == "text") {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("plain text, no archive");
    } else if (kind == "noppt") {
        QVERIFY(QDir().mkpath(m_dir->filePath("noppt/docProps")));
        QFile part(m_dir->filePath("noppt/docProps/app.xml"));
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.write("<Properties/>");
        part.close();
        QCOMPARE(int(PxProjectsZipLib::zip(m_dir->filePath("noppt"), file, true)), 0);
    } else if (kind != "missing") {
        if (kind == "nolayouts") {
            package.removePart("ppt/slideLayouts/slideLayout1.xml");
            package.removePart("ppt/slideLayouts/_rels/slideLayout1.xml.rels");
        } else if (kind == "nopresentation") {
            package.removePart("ppt/presentation.xml");
        } else if (kind == "deeppresentation") {
            package.setPresentation(QString("<p:ext>").repeated(30000) + QString("</p:ext>").repeated(30000));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Office part .*not read: it nests deeper"));
        } else if (kind == "largepresentation" || kind == "manypresentation") {
            // 17 MiB in one attribute, or 600000 elements and attributes in 6 MiB.
            QRandomGenerator random(23);
            QString children = "<p:sldSz cx=\"9144000\" cy=\"6858000\"/><p:extLst>";
            if (kind == "largepresentation") {
                children += "<p:ext uri=\"" + incompressibleText(random, 17 << 20) + "\"/>";
            } else {
                // In groups: no element holds more children than an element of ours.
                for (int i = 0; i < 300000; ++i) {
                    children += "<p:ext uri=\"" + incompressibleText(random, 6) + "\"/>";
                    if (i % 1000 == 999)
                        children += "</p:extLst><p:extLst>";
                }
            }
            package.setPresentation(children + "</p:extLst>");
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Office part .*not read"));
        } else if (kind == "attributespresentation") {
            QString attributes;
            for (int i = 0; i < 50000; ++i)
                attributes += QString(" a%1=\"%2\"").arg(i).arg(i % 7);
            package.setPresentation("<p:extLst><p:ext" + attributes + "/></p:extLst>");
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Office part .*not read: an element holds more"));
        } else if (kind == "entitypresentation" || kind == "parameterpresentation") {
            QString declarations = "<!ENTITY lol \"lol\">";
            for (int level = 1; level <= 9; ++level)
                declarations += QString("<!ENTITY lol%1 \"%2\">").arg(level).arg(QString("&lol%1;").arg(level - 1)
                                                                                   .repeated(10));
            declarations.replace("&lol0;", "&lol;");
            if (kind == "parameterpresentation")
                declarations = "<!ENTITY % outside \"<!ENTITY lol 'lol'>\"> %outside;";
            package.setPart("ppt/presentation.xml",
                            "<!DOCTYPE p:presentation [" + declarations
                                + "]><p:presentation><p:sldSz cx=\"9144000\" cy=\"6858000\"/><p:ext uri=\"&lol9;\"/>"
                                  "</p:presentation>");
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Office part .*not read"));
        } else {
            package.setPart("ppt/presentation.xml", "<p:presentation>");
        }
        QVERIFY(package.write(m_dir->filePath(kind), file));
    }
    const int before = m_manager->documentsCount();
    short code = 0;
    QVERIFY(!import(file, &code));
    QCOMPARE(int(code), error);
    QCOMPARE(m_manager->documentsCount(), before);
    // Nothing of the file stays behind in the work folder, whatever the failure.
    QVERIFY(!QFileInfo::exists(m_manager->workPath() + "/pxf_tmp"));
}

// A slide whose part is above the limits is left out, with a warning; the others import.
void tst_PxPptxPlugin::slideAboveLimitsIsLeftOut()
{
    PxPptxPackage package;
    QRandomGenerator random(7);
    QString many;
    for (int i = 0; i < 300000; ++i) {
        many += "<p:sp uri=\"" + incompressibleText(random, 6) + "\"/>";
        if (i % 1000 == 999)
            many += "</p:grpSp><p:grpSp>";
    }
    many = "<p:grpSp>" + many + "</p:grpSp>";
    package.addSlide("slide1.xml", PxPptxPackage::textShape(QString(), PxPptxPackage::transform(0, 0, 100, 100),
                                                            paragraph("first")));
    package.addSlide("slide2.xml", many);
    package.addSlide("slide3.xml", PxPptxPackage::textShape(QString(), PxPptxPackage::transform(0, 0, 100, 100),
                                                            paragraph("third")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Office part .*not read"));
    short error = 0;
    PxDocument *document = importPackage(package, &error);
    QVERIFY(document);
    QCOMPARE(int(error), 0);
    const QList<PxGraphicsPageItem *> read = pxLessonPages(document);
    QStringList texts;
    for (PxGraphicsPageItem *page : read) {
        for (PxGtaphicsTextItem *item : items<PxGtaphicsTextItem>(page))
            texts << text(item);
    }
    QCOMPARE(texts, QStringList({"first", "third"}));
}

// Pictures are decoded within the pixel limit: a huge true-colour PNG is placed and decoded
// smaller when drawn; a huge picture that would have to be decoded whole first is placed
// too, as a stored lesson's is, and shows the placeholder where it is drawn. A picture
// whose header tells no size makes no item.
void tst_PxPptxPlugin::picturesAbovePixelLimit()
{
    PxPptxPackage package;
    package.setBinaryPart("ppt/media/image1.png", blackPng(8000, 8000, true));
    package.setBinaryPart("ppt/media/image2.bmp", emptyBmp(20000, 20000));
    package.setBinaryPart("ppt/media/image3.png", blackPng(20000, 20000));
    const QString relations = PxPptxPackage::relationship("rId2", "image", "../media/image1.png")
                              + PxPptxPackage::relationship("rId3", "image", "../media/image2.bmp")
                              + PxPptxPackage::relationship("rId4", "image", "../media/image3.png");
    package.addSlide("slide1.xml",
                     picture("rId2", 0, 3600000) + picture("rId3", 0, 3600000) + picture("rId4", 0, 3600000),
                     relations);
    PxDocument *document = importPackage(package);
    QVERIFY(document);
    const QList<PxGraphicsPixmapItem *> found = items<PxGraphicsPixmapItem>(pxLessonPages(document).first());
    QCOMPARE(found.size(), 2);
    const QList<QSize> sizes = {QSize(8000, 8000), QSize(20000, 20000)};
    for (int i = 0; i < found.size(); ++i) {
        PxGraphicsPixmapItem *item = found.at(i);
        QCOMPARE(item->pictureSize(), sizes.at(i));
        item->setEditableMode(false);
        QImage canvas(400, 60, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QStyleOptionGraphicsItem option;
        static_cast<QGraphicsItem *>(item)->paint(&painter, &option, nullptr);
        painter.end();
        QCOMPARE(item->pictureFailed(), i > 0);
        if (i == 0)
            QCOMPARE(QColor(canvas.pixel(100, 20)), QColor(Qt::black));
    }
}

void tst_PxPptxPlugin::cancelDuringImport()
{
    const QString work = m_manager->workPath() + "/pxf_tmp";
    QVERIFY(QDir().mkpath(work));
    PxPptxPlugin plugin(m_manager, nullptr);
    short code = 0;
    bool cancel = true;
    QVERIFY(!plugin.loadDocument(dataDir + "/impress-lesson.pptx", code, cancel));
    QCOMPARE(int(code), 0);
    QVERIFY(QFileInfo::exists(work)); // nothing touched when cancelled on entry

    // Cancelled while the events run: the document comes back with the pages made so far.
    cancel = false;
    QTimer::singleShot(0, this, [&cancel]() { cancel = true; });
    PxDocument *document = plugin.loadDocument(dataDir + "/impress-lesson.pptx", code, cancel);
    QVERIFY(document);
    QCOMPARE(int(code), 0);
    QVERIFY(pxLessonPages(document).size() < 4);
}

void tst_PxPptxPlugin::loadThroughManager()
{
    PxDocument *current = m_manager->createDocument("current", false);
    m_manager->setCurrentElement(current);
    const int steps = current->undoStack->count();
    short error = 5;
    bool cancel = false;
    PxDocument *document = m_manager->loadDocument(dataDir + "/impress-lesson.pptx", PxProjectsManager::PptxFile,
                                                   error, cancel);
    QVERIFY(document);
    QCOMPARE(int(error), 0);
    QCOMPARE(pxLessonPages(document).size(), 4);
    QCOMPARE(document->destination(), PxDocument::NewDocument);
    QVERIFY(document->fileName().isEmpty());
    // Items made while importing are no edits of the current element.
    QCOMPARE(current->undoStack->count(), steps);

    error = 5;
    QVERIFY(!m_manager->loadDocument(m_dir->filePath("missing.pptx"), PxProjectsManager::PptxFile, error, cancel));
    QCOMPARE(int(error), 0);
}

namespace {
// Every part of the unpacked presentation under folder rewritten in the names of the
// Strict form, as an office suite saves it in that form.
bool rewriteAsStrict(const QString &folder)
{
    const QList<QPair<QByteArray, QByteArray>> names = {
        {"http://schemas.openxmlformats.org/presentationml/2006/main", "http://purl.oclc.org/ooxml/presentationml/main"},
        {"http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main"},
        {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
         "http://purl.oclc.org/ooxml/officeDocument/relationships"}};
    QDirIterator parts(folder, {"*.xml", "*.rels"}, QDir::Files, QDirIterator::Subdirectories);
    int rewritten = 0;
    while (parts.hasNext()) {
        QFile part(parts.next());
        if (!part.open(QIODevice::ReadOnly))
            return false;
        QByteArray text = part.readAll();
        part.close();
        const QByteArray before = text;
        for (const auto &name : names)
            text.replace(name.first, name.second);
        text.replace("<p:presentation ", "<p:presentation conformance=\"strict\" ");
        if (text == before)
            continue;
        if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate) || part.write(text) != text.size())
            return false;
        ++rewritten;
    }
    return rewritten > 0;
}

// Each page's text items as their HTML, page by page.
QStringList pagesAsHtml(PxDocument *document)
{
    QStringList pages;
    for (PxGraphicsPageItem *page : pxLessonPages(document)) {
        QStringList texts;
        for (QGraphicsItem *child : page->childItems()) {
            if (child->type() == PxGtaphicsTextItem::Type)
                texts << static_cast<PxGtaphicsTextItem *>(child)->m_textItem->document()->toHtml();
        }
        pages << texts.join("\n");
    }
    return pages;
}
} // namespace

void tst_PxPptxPlugin::strictFormImportsAsTheUsualForm_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown"); // in the HTML of the usual form's pages
    QTest::newRow("LibreOffice lesson") << "fixture" << "Plants &amp; light";
    QTest::newRow("title coloured by its master") << "master" << "color:#ff0000";
}

// A presentation in the Strict form names its parts' elements and relationships otherwise;
// it imports as the same presentation in the usual form does: slides, pictures, text and
// the text styles of its master.
void tst_PxPptxPlugin::strictFormImportsAsTheUsualForm()
{
    QFETCH(QString, source);
    QFETCH(QString, shown);
    QString usualFile = dataDir + "/impress-lesson.pptx";
    if (source == "master") {
        PxPptxPackage package;
        package.setPart("ppt/slideMasters/slideMaster1.xml",
                        PxPptxPackage::part("p:sldMaster",
                                            "<p:cSld><p:spTree/></p:cSld><p:txStyles><p:titleStyle><a:lvl1pPr>"
                                            "<a:defRPr><a:solidFill><a:srgbClr val=\"ff0000\"/></a:solidFill>"
                                            "</a:defRPr></a:lvl1pPr></p:titleStyle></p:txStyles>"));
        package.addSlide("slide1.xml", PxPptxPackage::textShape("<p:ph type=\"title\"/>",
                                                                PxPptxPackage::transform(0, 0, 3600000, 100),
                                                                "<a:p><a:r><a:rPr/><a:t>Title</a:t></a:r></a:p>"));
        usualFile = m_dir->filePath("usual.pptx");
        QVERIFY(package.write(m_dir->filePath("usual"), usualFile));
    }
    const QString folder = m_dir->filePath("strict");
    const QString strict = m_dir->filePath("strict.pptx");
    QCOMPARE(int(PxProjectsZipLib::unZip(usualFile, folder)), 0);
    QVERIFY(rewriteAsStrict(folder));
    QCOMPARE(int(PxProjectsZipLib::zip(folder, strict, true)), 0);

    PxDocument *usual = import(usualFile);
    QVERIFY(usual);
    QVERIFY2(pagesAsHtml(usual).join(QString()).contains(shown), qPrintable(pagesAsHtml(usual).join("")));
    short error = 5;
    PxDocument *document = import(strict, &error);
    QVERIFY(document);
    QCOMPARE(int(error), 0);
    QCOMPARE(pageNames(document), pageNames(usual));
    for (int i = 0; i < pageNames(usual).size(); ++i)
        QCOMPARE(items<PxGraphicsPixmapItem>(pxLessonPages(document).at(i)).size(),
                 items<PxGraphicsPixmapItem>(pxLessonPages(usual).at(i)).size());
    QCOMPARE(pagesAsHtml(document), pagesAsHtml(usual));
}

void tst_PxPptxPlugin::refusedWithTheReason_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    QTest::newRow("password-protected") << "protected" << int(PxOfficeRefusal::PasswordProtected);
    QTest::newRow("password-protected, in 4096-byte sectors") << "protected4096"
                                                              << int(PxOfficeRefusal::PasswordProtected);
    QTest::newRow("no slide, no slides folder") << "noslides" << int(PxOfficeRefusal::NoSlides);
    QTest::newRow("an empty slide list, no slide file") << "emptylist" << int(PxOfficeRefusal::NoSlides);
    QTest::newRow("slides none of which can be read") << "unreadable" << int(PxOfficeRefusal::NoSlideRead);
}

// What the file is decides the refusal, and no document is left: a lesson of no pages is
// never an import.
void tst_PxPptxPlugin::refusedWithTheReason()
{
    QFETCH(QString, kind);
    QFETCH(int, error);
    QString file = m_dir->filePath(kind + ".pptx");
    PxPptxPackage package;
    if (kind == "protected") {
        QVERIFY(QFile::copy(dataDir + "/protected-lesson.docx", file));
    } else if (kind == "protected4096") {
        QProcess python;
        python.start("python3", {dataDir + "/make_protected.py", file, "4096"});
        QVERIFY(python.waitForFinished(60000) && python.exitCode() == 0);
    } else {
        if (kind == "emptylist") {
            package.setPresentation("<p:sldIdLst/><p:sldSz cx=\"9144000\" cy=\"6858000\"/>");
            package.setPart("ppt/_rels/presentation.xml.rels", PxPptxPackage::relationships(QString()));
        } else if (kind == "unreadable") {
            package.addSlide("slide1.xml", QString());
            package.setPart("ppt/slides/slide1.xml", "<p:sld");
            package.addSlide("slide2.xml", QString());
            package.removePart("ppt/slides/_rels/slide2.xml.rels");
        }
        QVERIFY(package.write(m_dir->filePath(kind), file));
    }
    const int before = m_manager->documentsCount();
    short code = 0;
    QVERIFY(!import(file, &code));
    QCOMPARE(int(code), error);
    QCOMPARE(m_manager->documentsCount(), before);
    QVERIFY(!QFileInfo::exists(m_manager->workPath() + "/pxf_tmp"));
}

void tst_PxPptxPlugin::reasonsInBothLanguages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("whole"); // shown alone, without the notice of a wrong or damaged file
    const int protectedFile = PxOfficeRefusal::PasswordProtected;
    const int noSlides = PxOfficeRefusal::NoSlides;
    const int noSlideRead = PxOfficeRefusal::NoSlideRead;
    QTest::newRow("password") << protectedFile << false << "protected by a password" << true;
    QTest::newRow("password, in Russian") << protectedFile << true << QString::fromUtf8("защищён паролем") << true;
    QTest::newRow("no slides") << noSlides << false << "has no slides" << true;
    QTest::newRow("no slides, in Russian") << noSlides << true << QString::fromUtf8("нет слайдов") << true;
    QTest::newRow("no slide read") << noSlideRead << false << "slides could be read" << false;
    QTest::newRow("no slide read, in Russian") << noSlideRead << true << QString::fromUtf8("ни один слайд") << false;
    QTest::newRow("a part nested too deep") << int(PxOfficeRefusal::PartTooDeep) << false << "nested deeper" << false;
}

// The user reads why in the language of the program; a sound file that cannot be taken as
// it is is not called wrong or damaged.
void tst_PxPptxPlugin::reasonsInBothLanguages()
{
    QFETCH(int, code);
    QFETCH(bool, russian);
    QFETCH(QString, reason);
    QFETCH(bool, whole);
    QTranslator translator;
    if (russian) {
        QVERIFY(translator.load(QStringLiteral(PX_BINARY_DIR "/langs/PlurexPro_ru.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    const QString text = PxOfficeRefusal::text(short(code));
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(text.contains(reason), qPrintable(text));
    QCOMPARE(PxOfficeRefusal::isWholeMessage(short(code)), whole);
}

QTEST_MAIN(tst_PxPptxPlugin)
#include "tst_pxpptxplugin.moc"
