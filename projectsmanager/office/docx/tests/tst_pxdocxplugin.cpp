/*
 * Runs the .docx import against real lesson files and against small packages built on the spot,
 * and checks the pages, text, pictures and error codes that come out. The free helpers build
 * markup or read items back in reading order; makePackage zips that markup, import hands the file
 * to a plugin, and the test inspects the returned document. A temporary directory and a projects
 * manager are shared within a test and renewed by init and cleanup around each run. Much of the
 * checking concerns what stays on disk, so the work folder under the manager's path is examined
 * after success and failure alike. Tests that need a document type rewrite the part after
 * makePackage and zip the folder again.
 */
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <QtTest>
#include <algorithm>

#include "items/pixmap/pxgraphicspixmapitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "model/pxdocument.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectsmanager.h"
#include "office/docx/pxdocxplugin.h"
#include "office/pxofficerefusal.h"
#include "pxhostilepictures.h"
#include "pxincompressibletext.h"
#include "pxprojectsziplib.h"
#include "pxunicodepatharchive.h"

namespace {

// PX_SOURCE_DIR is a string literal set by the build, joined to the path at compile time. The
// fixtures are read in place from the source tree, so a test must not write to them.
const QString FixtureDir = QStringLiteral(PX_SOURCE_DIR "/projectsmanager/office/tests/data/");
const double PageWidth = 793.7007874015748;
const double PageHeight = 1122.51968503937;
// The usual form of the picture relationship type. The import takes the Strict form as its equal,
// which relations_data checks with a row of its own.
const QString ImageType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");

// Wraps the body as it stands, so a caller can pass unbalanced markup on purpose. The XML
// declaration comes first and ends at the first '>' of the text; the tests that add a document
// type rely on this when they cut it off with section('>', 1).
QString documentXml(const QString &body)
{
    return QLatin1String(
               "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>"
               "<w:document xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main' "
               "xmlns:wp='http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing' "
               "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' "
               "xmlns:pic='http://schemas.openxmlformats.org/drawingml/2006/picture' "
               "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'><w:body>")
           + body + QLatin1String("</w:body></w:document>");
}

QString relationsXml(const QString &relations)
{
    return QLatin1String("<?xml version='1.0' encoding='UTF-8'?><Relationships "
                         "xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>")
           + relations + QLatin1String("</Relationships>");
}

// Values go into the attributes unescaped and between single quotes, so an id or target must hold
// no quote, '&' or '<'.
QString imageRelation(const QString &id, const QString &target)
{
    return "<Relationship Id='" + id + "' Type='" + ImageType + "' Target='" + target + "'/>";
}

// The text is not escaped: '<' and '&' would be read as markup. The entity tests depend on that,
// passing references such as &water; through here into the part.
QString textParagraph(const QString &text)
{
    return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// The sides are in EMU, 360000 to the centimetre: 1828800 is 5.08 cm and 914400 is 2.54 cm. The id
// has to match a relationship of the package for the picture to be found.
QString pictureRun(const QString &cx, const QString &cy, const QString &id = QStringLiteral("rId1"))
{
    return "<w:r><w:drawing><wp:inline><wp:extent cx='" + cx + "' cy='" + cy
           + "'/><a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed='" + id
           + "'/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

// A paragraph as a word processor writes it: revision marks, paragraph and run
// properties, two runs of ordinary sentences.
QString wordParagraph(int number)
{
    // Makes an eight-digit revision mark: "00" and six hexadecimal digits padded with zeros.
    // Paragraph 0 gives 1000, which is 3E8, so the mark is 000003E8. The marks repeat after 997
    // paragraphs, which does no harm as they serve as bulk.
    const QString id = QString("00%1").arg(number % 997 + 1000, 6, 16, QLatin1Char('0')).toUpper();
    const QString properties = "<w:rPr><w:rFonts w:ascii='Calibri' w:hAnsi='Calibri' w:cs='Arial'/>"
                               "<w:sz w:val='24'/><w:szCs w:val='24'/><w:lang w:val='en-GB'/></w:rPr>";
    // The spacing at the end of the first run and its xml:space attribute matter for reading the
    // sentence as one. The number in the text lets a test find out which paragraph came last.
    return "<w:p w:rsidR='" + id + "' w:rsidRDefault='" + id + "' w:rsidP='" + id
           + "'><w:pPr><w:spacing w:after='120' w:line='276' w:lineRule='auto'/><w:jc w:val='both'/>" + properties
           + "</w:pPr><w:r w:rsidRPr='" + id + "'>" + properties
           + QString("<w:t xml:space='preserve'>Paragraph %1. Water evaporates from seas and lakes, rises as vapour, "
                     "cools and condenses into clouds; </w:t></w:r><w:r w:rsidRPr='")
                 .arg(number)
           + id + "'>" + properties
           + "<w:t>droplets grow until they fall as rain or snow and flow back to the sea in rivers.</w:t></w:r>"
             "<w:bookmarkStart w:id='0' w:name='_GoBack'/><w:bookmarkEnd w:id='0'/></w:p>";
}

// A page as a word processor fills it: a heading and eight paragraphs of some eighty words
// in six runs; every fiftieth page a picture.
QString wordPage(int page)
{
    const QString heading = "<w:p><w:pPr><w:pStyle w:val='Heading2'/><w:jc w:val='left'/></w:pPr><w:r><w:rPr>"
                            "<w:b/><w:sz w:val='32'/></w:rPr><w:t>Section "
                            + QString::number(page) + ": the water cycle</w:t></w:r></w:p>";
    QString text = heading;
    for (int i = 0; i < 8; ++i) {
        // Numbers run on from page to page without a gap: page 1 holds paragraphs 8 to 15, page 2
        // holds 16 to 23, and page 1000 ends with 8007.
        QString paragraph = wordParagraph(page * 8 + i);
        // The blank after "<w:r" keeps the search from stopping at <w:rPr> or <w:rFonts>, which
        // stand earlier in the paragraph's own properties.
        const int runs = paragraph.indexOf("<w:r ");
        const int end = paragraph.lastIndexOf("<w:bookmarkStart");
        // Copies the stretch from the first run up to the bookmark twice more and puts it before
        // the bookmark: two runs and four copies make six, and the paragraph stays well-formed.
        paragraph.insert(end, paragraph.mid(runs, end - runs).repeated(2));
        text += paragraph;
    }
    // The picture takes the default id rId1, so a package built from these pages needs a
    // relationship of that id. A paragraph with a picture and no text adds a picture item but no
    // text item.
    if (page % 50 == 0)
        text += "<w:p>" + pictureRun("1828800", "914400") + "</w:p>";
    return text;
}

// A file that is missing or cannot be opened gives an empty array, the same as an empty file. A
// comparison of two results therefore means something only when one side is known to hold data.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Items of a page in reading order.
QList<QGraphicsItem *> pageItems(PxArchElement *page)
{
    QList<QGraphicsItem *> items;
    for (QGraphicsItem *child : page->childItems()) {
        if (child->type() == PxGtaphicsTextItem::Type || child->type() == PxGraphicsPixmapItem::Type)
            items.append(child);
    }
    std::stable_sort(items.begin(), items.end(),
                     [](QGraphicsItem *a, QGraphicsItem *b) { return a->y() < b->y(); });
    return items;
}

QList<PxArchElement *> pagesOf(PxDocument *doc)
{
    return doc->logicChilds();
}

// The cast is unchecked: the item must be a text item, so callers test its type first or know from
// the document they built what stands at that index.
QTextDocument *textOf(QGraphicsItem *item)
{
    return static_cast<PxGtaphicsTextItem *>(item)->m_textItem->document();
}

// Items of one kind over all pages, in reading order.
template<typename Item>
QList<Item *> itemsOfType(PxDocument *doc)
{
    QList<Item *> result;
    for (PxArchElement *page : pagesOf(doc)) {
        for (QGraphicsItem *item : pageItems(page)) {
            if (item->type() == Item::Type)
                result.append(static_cast<Item *>(item));
        }
    }
    return result;
}

QList<PxGtaphicsTextItem *> textItems(PxDocument *doc)
{
    return itemsOfType<PxGtaphicsTextItem>(doc);
}

QList<PxGraphicsPixmapItem *> pictureItems(PxDocument *doc)
{
    return itemsOfType<PxGraphicsPixmapItem>(doc);
}

// Gives the first match in reading order and compares case, so the text asked for has to be
// distinctive enough not to occur earlier. Null when no item holds it.
PxGtaphicsTextItem *itemWithText(PxDocument *doc, const QString &text)
{
    for (PxGtaphicsTextItem *item : textItems(doc)) {
        if (textOf(item)->toPlainText().contains(text))
            return item;
    }
    return nullptr;
}

// Walks each text item block by block and fragment by fragment, where a fragment is a stretch of
// text in one character format. The format is written only on a match and otherwise keeps what the
// caller had in it.
bool findFragment(PxDocument *doc, const QString &text, bool exact, QTextCharFormat &format)
{
    for (PxGtaphicsTextItem *item : textItems(doc)) {
        for (QTextBlock block = textOf(item)->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QString fragment = it.fragment().text();
                if (exact ? fragment == text : fragment.contains(text)) {
                    format = it.fragment().charFormat();
                    return true;
                }
            }
        }
    }
    return false;
}

// The character format of the text, in any text item: the fragment holding exactly the
// text, else the first holding it (runs of the same look share one fragment).
bool fragmentFormat(PxDocument *doc, const QString &text, QTextCharFormat &format)
{
    return findFragment(doc, text, true, format) || findFragment(doc, text, false, format);
}

} // namespace

// QtTest runs the private slots in the order they are declared and takes the rows for a test from
// the slot of the same name ending in _data. As init and cleanup surround each row, one row cannot
// see the files or documents of another.
class tst_PxDocxPlugin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fixtureLayout_data();
    void fixtureLayout();
    void fixtureRuns_data();
    void fixtureRuns();
    void fixtureParagraphs_data();
    void fixtureParagraphs();
    void fixturePictures_data();
    void fixturePictures();
    void markupInTextIsText_data();
    void markupInTextIsText();
    void writerTableAndBlankRunsKept();

    void threeParagraphsStackDown();
    void bodyWithOnlyTableGivesEmptyPage();
    void smallPictureKeepsOwnSize();
    void pictureSkipped_data();
    void pictureSkipped();
    void pictureAboveItsText();
    void brokenPictureIsPlacedAndKeepsItsBytes();
    void failures_data();
    void failures();
    void cancelTouchesNothing();
    void twoImportsLeaveNothingBehind();
    void relations_data();
    void relations();
    void managerOpensDocx_data();
    void managerOpensDocx();
    void partAboveLimitsIsRefused_data();
    void partAboveLimitsIsRefused();
    void longDocumentStillImports();
    void documentTypeIsReadWhole();
    void externalEntityIsNeverRead_data();
    void externalEntityIsNeverRead();
    void entriesGoByTheirUnicodePath_data();
    void entriesGoByTheirUnicodePath();
    void thousandPagesSaveAndReopen();

private:
    // Returns null when the import gives no document. The error is handed out only if the caller
    // passes a place for it.
    PxDocument *import(const QString &file, short *errorOut = nullptr);
    QString makePackage(const QString &name, const QString &body, const QString &relations = QString(),
                        const QByteArray &picture = QByteArray());
    QString workFolder() const;

    // Both pointers are owned by the test object and are valid only between init and cleanup.
    QTemporaryDir *m_dir = nullptr;
    PxProjectsManager *m_manager = nullptr;
};

// The manager gets a subfolder of the temporary directory as its work path. Packages and their
// sources lie beside that folder rather than in it, so a test can demand that the work folder be
// empty without tripping over its own input.
void tst_PxDocxPlugin::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QDir(m_dir->path()).mkdir("work");
    m_manager = new PxProjectsManager(m_dir->path() + "/work", true);
}

// The manager goes before the directory, since its work folder lies inside it. The pointers are
// cleared so that nothing stale is left for the next init.
void tst_PxDocxPlugin::cleanup()
{
    delete m_manager;
    m_manager = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

// The folder the import unpacks into. It is built from the manager's own workPath, so it holds
// wherever the manager places its work.
QString tst_PxDocxPlugin::workFolder() const
{
    return m_manager->workPath() + "/pxf_tmp";
}

// Calls the plugin directly, without the manager's choice of file type. The plugin is gone when
// this returns, so the document it hands back has to stand on its own. The error starts at 0,
// which means a 0 can also be an error the plugin left untouched.
PxDocument *tst_PxDocxPlugin::import(const QString &file, short *errorOut)
{
    short error = 0;
    bool cancel = false;
    PxDocxPlugin plugin(m_manager, nullptr);
    PxDocument *doc = plugin.loadDocument(file, error, cancel);
    if (errorOut)
        *errorOut = error;
    return doc;
}

// A package of document.xml around body, its relationships and picture.png as media/image1.png.
QString tst_PxDocxPlugin::makePackage(const QString &name, const QString &body, const QString &relations,
                                      const QByteArray &picture)
{
    // The source folder stays on disk under this name, and several tests go back to it to change
    // word/document.xml before zipping again. Two packages of one name in a single test would
    // share it.
    const QString folder = m_dir->path() + "/src-" + name;
    writeBytes(folder + "/word/document.xml", documentXml(body).toUtf8());
    // A null string means no relationships file at all, while an empty one writes a file without
    // entries. The row "no relationships file" of pictureSkipped depends on the difference.
    if (!relations.isNull())
        writeBytes(folder + "/word/_rels/document.xml.rels", relationsXml(relations).toUtf8());
    // The picture is packed whether or not a relationship points to it. A null array stands for
    // the fixture's picture.
    writeBytes(folder + "/word/media/image1.png", picture.isNull() ? fileBytes(FixtureDir + "picture.png") : picture);
    const QString file = m_dir->path() + "/" + name + ".docx";
    // A failed zip is only reported as a warning and the path is returned all the same, so the
    // test then fails at the import.
    if (PxProjectsZipLib::zip(folder, file, true) != 0)
        qWarning() << "package not written" << file;
    return file;
}

void tst_PxDocxPlugin::fixtureLayout_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("pictures");
    // The two fixtures differ in what they hold and in their own page size; the same layout rules
    // are expected of both.
    QTest::newRow("python-docx, letter size") << "python-docx-lesson.docx" << 75 << 2;
    QTest::newRow("Writer, A4") << "writer-lesson.docx" << 74 << 2;
}

// Pages of A4 whatever the file says; items at x 20 stacked 10 apart from y 20, and a
// new page only where the next text item would reach the bottom.
void tst_PxDocxPlugin::fixtureLayout()
{
    QFETCH(QString, file);
    QFETCH(int, texts);
    QFETCH(int, pictures);
    short error = -1;
    PxDocument *doc = import(FixtureDir + file, &error);
    QVERIFY(doc);
    QCOMPARE(error, short(0));
    QCOMPARE(doc->name(), QFileInfo(file).baseName());
    QVERIFY(m_manager->documents().contains(doc));
    QCOMPARE(textItems(doc).size(), texts);
    QCOMPARE(pictureItems(doc).size(), pictures);

    const QList<PxArchElement *> pages = pagesOf(doc);
    // With a single page the page-break check below would never run, and the test would pass
    // without having looked at it.
    QVERIFY2(pages.size() >= 2, "enough paragraphs for a second page");
    int previousEnd = -1;
    for (int i = 0; i < pages.size(); ++i) {
        auto *page = qobject_cast<PxGraphicsPageItem *>(pages[i]);
        QVERIFY(page);
        // The first page has the plain name and later ones a suffix counted from 2: "From Docx
        // Page", then "From Docx Page_2".
        QCOMPARE(page->name(), i == 0 ? QString("From Docx Page") : "From Docx Page_" + QString::number(i + 1));
        QCOMPARE(page->rect(), QRectF(0, 0, PageWidth, PageHeight));
        const QList<QGraphicsItem *> items = pageItems(page);
        QVERIFY(!items.isEmpty());
        // previousEnd already includes the gap of 10 under the last item. With an end at 1080 and
        // a first item 40 high, 1080 + 40 + 10 = 1130 is past 1122.52, so the break was due; an
        // item 20 high would give 1110 and should have stayed on the page before.
        if (previousEnd >= 0) {
            // The first item did not fit below the previous page's last one.
            QVERIFY(previousEnd + items.first()->boundingRect().height() + 10 >= PageHeight);
        }
        int y = 20;
        for (QGraphicsItem *item : items) {
            QCOMPARE(item->pos(), QPointF(20, y));
            // The fraction is dropped at each step, not once at the end. Two items 25.6 high put
            // the next ones at 55 and then 90, while a sum cut only at the end would give 91.
            y = int(y + item->boundingRect().height() + 10);
        }
        previousEnd = y;
    }
    // Success too must remove the unpacked package, or the next import would find its files.
    QVERIFY(!QFileInfo::exists(workFolder()));
}

void tst_PxDocxPlugin::fixtureRuns_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("pixelSize"); // the size in points as 4/3 pixels
    QTest::addColumn<QString>("family");

    const QString p = "python-docx-lesson.docx";
    const QString w = "writer-lesson.docx";
    // The texts are fragments of the fixtures, matched by case and with their blanks. Where a
    // row's text shares a fragment with its neighbours, the second pass of fragmentFormat finds
    // it.
    QTest::newRow("python bold") << p << "Bold" << true << false << false << "#000000" << 16 << "Arial";
    QTest::newRow("python italic") << p << "italic" << false << true << false << "#000000" << 16 << "Arial";
    QTest::newRow("python underline") << p << "underlined" << false << false << true << "#000000" << 16 << "Arial";
    // The rows about "off" and "none" expect plain text: a property whose value turns it off must
    // not count as set merely because it is named in the run.
    QTest::newRow("python bold 0") << p << "bold off (0)" << false << false << false << "#000000" << 16 << "Arial";
    QTest::newRow("python italic 0") << p << "italic off (0)" << false << false << false << "#000000" << 16
                                     << "Arial";
    QTest::newRow("python underline none") << p << "underline none" << false << false << false << "#000000" << 16
                                           << "Arial";
    QTest::newRow("python bold false") << p << "bold off (false)" << false << false << false << "#000000" << 16
                                       << "Arial";
    QTest::newRow("python italic false") << p << "italic off (false)" << false << false << false << "#000000"
                                         << 16 << "Arial";
    QTest::newRow("python title") << p << "Water cycle" << true << false << false << "#000000" << 19 << "Tahoma";
    // Sizes go from points to pixels by 4/3: 10.5 * 4 / 3 = 14 here and 18 * 4 / 3 = 24 in the
    // blue row. The blank at the end belongs to the fragment.
    QTest::newRow("python red 10.5 pt") << p << "Red 10.5 pt " << false << false << false << "#c00000" << 14
                                        << "Arial";
    QTest::newRow("python blue 18 pt") << p << "blue 18 pt" << false << false << false << "#1f4e79" << 24
                                       << "Arial";
    QTest::newRow("python Hebrew") << p << QString::fromUtf8("מחזור המים") << false << false << false << "#000000"
                                   << 16 << "David";
    QTest::newRow("python Arabic") << p << QString::fromUtf8("دورة الماء") << false << false << false << "#000000"
                                   << 16 << "Arial Unicode MS";
    QTest::newRow("Writer bold") << w << "Bold" << true << false << false << "#000000" << 16 << "Arial";
    QTest::newRow("Writer underline") << w << "underlined" << false << false << true << "#000000" << 16 << "Arial";
    QTest::newRow("Writer bold false") << w << "bold off" << false << false << false << "#000000" << 16 << "Arial";
    QTest::newRow("Writer italic false") << w << "italic off" << false << false << false << "#000000" << 16
                                         << "Arial";
    QTest::newRow("Writer underline none") << w << "underline off" << false << false << false << "#000000" << 16
                                           << "Arial";
    QTest::newRow("Writer title") << w << "Water cycle" << true << false << false << "#000000" << 19 << "Tahoma";
    QTest::newRow("Writer red") << w << "Red 10.5 pt " << false << false << false << "#c00000" << 14 << "Arial";
    QTest::newRow("Writer Hebrew") << w << QString::fromUtf8("מחזור המים") << false << false << false << "#000000"
                                   << 16 << "David";
}

void tst_PxDocxPlugin::fixtureRuns()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(QString, colour);
    QFETCH(int, pixelSize);
    QFETCH(QString, family);
    PxDocument *doc = import(FixtureDir + file);
    QVERIFY(doc);
    QTextCharFormat format;
    QVERIFY2(fragmentFormat(doc, text, format), qPrintable(text));
    // Weights from bold upwards count as bold, so the test does not insist on one number.
    QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
    QCOMPARE(format.fontItalic(), italic);
    QCOMPARE(format.fontUnderline(), underline);
    // QColor::name gives lower-case #rrggbb. A format with no foreground set has a default brush,
    // whose colour is black, so #000000 fits both text set to black and text given no colour.
    QCOMPARE(format.foreground().color().name(), colour);
    QCOMPARE(format.font().pixelSize(), pixelSize);
    QCOMPARE(format.fontFamily(), family);
}

void tst_PxDocxPlugin::fixtureParagraphs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("listItem");

    const QString p = "python-docx-lesson.docx";
    const QString w = "writer-lesson.docx";
    QTest::newRow("python centred") << p << "Water cycle" << int(Qt::AlignHCenter) << false;
    QTest::newRow("python no properties") << p << "Plain paragraph without properties." << int(Qt::AlignLeft)
                                          << false;
    QTest::newRow("python right") << p << "blue 18 pt" << int(Qt::AlignRight) << false;
    QTest::newRow("python bullet") << p << "Evaporation" << int(Qt::AlignLeft) << true;
    QTest::newRow("python bullet level 1") << p << "from seas" << int(Qt::AlignLeft) << true;
    // A paragraph that gets its list look from a style alone is expected as plain text; a
    // QTextList is made only for the rows marked true.
    QTest::newRow("python list by style only") << p << "Precipitation (list only" << int(Qt::AlignLeft) << false;
    QTest::newRow("python numbered") << p << "Second step" << int(Qt::AlignLeft) << true;
    QTest::newRow("python filler") << p << "Filler paragraph 60:" << int(Qt::AlignLeft) << false;
    QTest::newRow("Writer centred") << w << "Water cycle" << int(Qt::AlignHCenter) << false;
    QTest::newRow("Writer right") << w << "blue 18 pt" << int(Qt::AlignRight) << false;
    QTest::newRow("Writer bullet") << w << "Condensation" << int(Qt::AlignLeft) << true;
    QTest::newRow("Writer after page break") << w << "Last paragraph." << int(Qt::AlignLeft) << false;
}

void tst_PxDocxPlugin::fixtureParagraphs()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(bool, listItem);
    PxDocument *doc = import(FixtureDir + file);
    QVERIFY(doc);
    PxGtaphicsTextItem *item = itemWithText(doc, text);
    QVERIFY2(item, qPrintable(text));
    const QTextBlock block = textOf(item)->firstBlock();
    // The mask keeps the horizontal flags, among them AlignAbsolute, which says how left and right
    // are meant and not which side is used. Clearing it makes 0x12 compare as 0x2, plain
    // AlignRight.
    QCOMPARE(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask) & ~int(Qt::AlignAbsolute), alignment);
    QCOMPARE(block.textList() != nullptr, listItem);
    // The item is as wide as the text area, 754, even for a short line. Centred and right-aligned
    // text needs that width to have something to align within.
    QCOMPARE(item->boundingRect().width() >= 754, true);
}

void tst_PxDocxPlugin::fixturePictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSizeF>("second");
    QTest::addColumn<bool>("captionOnNextPage");
    // 5.08 by 2.54 cm counts as 5 by 2, 3 by 2.25 as 3 by 2.
    QTest::newRow("python-docx") << "python-docx-lesson.docx" << QSizeF(113, 75) << false;
    QTest::newRow("Writer") << "writer-lesson.docx" << QSizeF(113, 75) << true;
}

void tst_PxDocxPlugin::fixturePictures()
{
    QFETCH(QString, file);
    QFETCH(QSizeF, second);
    PxDocument *doc = import(FixtureDir + file);
    QVERIFY(doc);
    const QList<PxGraphicsPixmapItem *> pictures = pictureItems(doc);
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures[0]->size(), QSizeF(188, 75));
    QCOMPARE(pictures[1]->size(), second);
    const QByteArray original = fileBytes(FixtureDir + "picture.png");
    for (PxGraphicsPixmapItem *picture : pictures) {
        // The picture has to be a file in the document's own temporary folder, byte for byte the
        // one from the package. A path into the work folder would point at nothing once the import
        // has cleaned up.
        const QFileInfo resource(picture->resFileName());
        QCOMPARE(resource.absolutePath(), QFileInfo(doc->tmpPath()).absoluteFilePath());
        QCOMPARE(fileBytes(resource.filePath()), original);
    }
    // The caption follows its picture, 10 below it, or starts the next page when it does
    // not fit (a picture never starts a page).
    PxGtaphicsTextItem *caption = itemWithText(doc, "Caption after the picture.");
    QVERIFY(caption);
    QFETCH(bool, captionOnNextPage);
    if (captionOnNextPage) {
        // A caption moved to the next page stands at its top, which also shows that no picture was
        // carried over with it.
        QVERIFY(caption->parentItem() != pictures[1]->parentItem());
        QCOMPARE(caption->pos(), QPointF(20, 20));
    } else {
        QCOMPARE(caption->parentItem(), pictures[1]->parentItem());
        QCOMPARE(caption->y(), qreal(int(pictures[1]->y() + pictures[1]->boundingRect().height() + 10)));
    }
}

void tst_PxDocxPlugin::markupInTextIsText_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("python-docx") << "python-docx-lesson.docx";
    QTest::newRow("Writer") << "writer-lesson.docx";
}

void tst_PxDocxPlugin::markupInTextIsText()
{
    QFETCH(QString, file);
    PxDocument *doc = import(FixtureDir + file);
    QVERIFY(doc);
    // In the file these characters are escaped. If the import passed the text on as rich text, the
    // tags would vanish and the words between them turn italic, so both the plain text and the
    // format are checked.
    const QString text = "Compare: a<b & c, and <i>not italic</i>.";
    PxGtaphicsTextItem *item = itemWithText(doc, text);
    QVERIFY(item);
    QCOMPARE(textOf(item)->toPlainText(), text);
    QTextCharFormat format;
    QVERIFY(fragmentFormat(doc, text, format));
    QVERIFY(!format.fontItalic());
}

void tst_PxDocxPlugin::writerTableAndBlankRunsKept()
{
    PxDocument *doc = import(FixtureDir + "writer-lesson.docx");
    QVERIFY(doc);
    // Text inside a table is left out of the import, so neither of these phrases may turn up in
    // any item.
    QVERIFY(!itemWithText(doc, "Tables"));
    QVERIFY(!itemWithText(doc, "are skipped"));
    // A run holding one space keeps the Hebrew words apart from the next ones.
    QVERIFY(itemWithText(doc, QString::fromUtf8("מחזור המים (the water cycle in Hebrew)")));
    QVERIFY(itemWithText(doc, "Strong note with bold off, italic off and underline off inside."));
}

void tst_PxDocxPlugin::threeParagraphsStackDown()
{
    // The third paragraph has a run without text. It must give no item and no gap, so "Three"
    // follows directly under "Two".
    PxDocument *doc = import(makePackage("three", textParagraph("One") + textParagraph("Two")
                                                      + "<w:p><w:r><w:rPr/></w:r></w:p>" + textParagraph("Three")));
    QVERIFY(doc);
    QCOMPARE(doc->logicNodesCount(), 1);
    const QList<QGraphicsItem *> items = pageItems(doc->logicChilds().first());
    QCOMPARE(items.size(), 3);
    const qreal h1 = items[0]->boundingRect().height();
    const qreal h2 = items[1]->boundingRect().height();
    QCOMPARE(items[0]->pos(), QPointF(20, 20));
    QCOMPARE(items[1]->pos(), QPointF(20, int(20 + h1 + 10)));
    // The inner int is the y of the second item, already cut to a whole number; leaving it out
    // could put the expected place one pixel off.
    QCOMPARE(items[2]->pos(), QPointF(20, int(int(20 + h1 + 10) + h2 + 10)));
    QCOMPARE(textOf(items[2])->toPlainText(), QString("Three"));
    // Text width: the page's bounding width less 40.
    QCOMPARE(static_cast<PxGtaphicsTextItem *>(items[0])->m_textItem->textWidth(), 754.0);
}

void tst_PxDocxPlugin::bodyWithOnlyTableGivesEmptyPage()
{
    // The section asks for 12240 by 15840 twentieths of a point, which is 816 by 1056 pixels. The
    // page is expected as A4 all the same, and one page is made even though the table leaves
    // nothing to put on it.
    PxDocument *doc = import(makePackage("table", "<w:tbl><w:tr><w:tc>" + textParagraph("cell")
                                                      + "</w:tc></w:tr></w:tbl><w:sectPr><w:pgSz w:w='12240' "
                                                        "w:h='15840'/></w:sectPr>"));
    QVERIFY(doc);
    QCOMPARE(doc->logicNodesCount(), 1);
    QVERIFY(pageItems(doc->logicChilds().first()).isEmpty());
    QCOMPARE(doc->logicChilds().first()->rect(), QRectF(0, 0, PageWidth, PageHeight));
}

// Under one centimetre a side counts as 0, and the picture keeps its own pixel size.
void tst_PxDocxPlugin::smallPictureKeepsOwnSize()
{
    QImage image(96, 64, QImage::Format_RGB32);
    image.fill(Qt::green);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    // 300000 EMU is 0.83 cm and counts as 0, while 2000000 is 5.56 cm and counts as 5. One side at
    // 0 is enough for both to be dropped in favour of the picture's 96 by 64 pixels.
    PxDocument *doc = import(makePackage("small", "<w:p>" + pictureRun("300000", "2000000") + "</w:p>",
                                         imageRelation("rId1", "media/image1.png"), png.data()));
    QVERIFY(doc);
    const QList<PxGraphicsPixmapItem *> pictures = pictureItems(doc);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures[0]->size(), QSizeF(96, 64));
    QCOMPARE(pictures[0]->pos(), QPointF(20, 20));
}

void tst_PxDocxPlugin::pictureSkipped_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("relations");
    const QString rel = imageRelation("rId1", "media/image1.png");
    // A side given as 0 skips the picture, unlike the 300000 of smallPictureKeepsOwnSize, which is
    // a real size that merely rounds down to 0 cm.
    QTest::newRow("zero side") << pictureRun("0", "914400") << rel;
    QTest::newRow("unknown id") << pictureRun("914400", "914400", "rId7") << rel;
    QTest::newRow("relation of another type")
        << pictureRun("914400", "914400")
        << "<Relationship Id='rId1' Type='http://example.com/other' Target='media/image1.png'/>";
    QTest::newRow("missing file") << pictureRun("914400", "914400") << imageRelation("rId1", "media/none.png");
    QTest::newRow("not a picture") << pictureRun("914400", "914400") << imageRelation("rId1", "document.xml");
    QTest::newRow("target is a folder") << pictureRun("914400", "914400") << imageRelation("rId1", "media/");
    QTest::newRow("no relationships file") << pictureRun("914400", "914400") << QString();
    // Targets lose their folders, so this one is looked up as picture.png among the package's
    // media, where makePackage has put only image1.png.
    QTest::newRow("climbing target stays in media") << pictureRun("914400", "914400")
                                                    << imageRelation("rId1", "../../../../picture.png");
}

// A picture that cannot be made takes no room: the text below starts at the top.
void tst_PxDocxPlugin::pictureSkipped()
{
    QFETCH(QString, run);
    QFETCH(QString, relations);
    // Puts a real picture outside the unpacked package. Without it the row with the climbing
    // target would pass simply because there was nothing to find up there.
    writeBytes(m_dir->path() + "/picture.png", fileBytes(FixtureDir + "picture.png"));
    PxDocument *doc = import(makePackage("skip", "<w:p>" + run + "</w:p>" + textParagraph("After"), relations));
    QVERIFY(doc);
    QVERIFY(pictureItems(doc).isEmpty());
    const QList<QGraphicsItem *> items = pageItems(doc->logicChilds().first());
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0]->pos(), QPointF(20, 20));
}

void tst_PxDocxPlugin::pictureAboveItsText()
{
    // The text run comes first in the paragraph, yet the picture is expected on top, with the text
    // one gap below it.
    PxDocument *doc = import(makePackage("above",
                                         "<w:p><w:r><w:t>Text first in the file</w:t></w:r>"
                                             + pictureRun("1828800", "914400") + "</w:p>",
                                         imageRelation("rId1", "media/image1.png")));
    QVERIFY(doc);
    const QList<QGraphicsItem *> items = pageItems(doc->logicChilds().first());
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->type(), int(PxGraphicsPixmapItem::Type));
    QCOMPARE(items[0]->pos(), QPointF(20, 20));
    QCOMPARE(items[1]->pos(), QPointF(20, int(20 + items[0]->boundingRect().height() + 10)));
}

// Pictures are checked by their headers only while importing: one whose data turns out
// broken takes its place and its room, shows the placeholder where it is drawn and keeps
// its bytes in the document.
void tst_PxDocxPlugin::brokenPictureIsPlacedAndKeepsItsBytes()
{
    PxDocument *doc = import(makePackage("brokenpicture", "<w:p>" + pictureRun("1828800", "914400") + "</w:p>"
                                             + textParagraph("After"),
                                         imageRelation("rId1", "media/image1.png"), brokenPng()));
    QVERIFY(doc);
    const QList<QGraphicsItem *> items = pageItems(doc->logicChilds().first());
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->type(), int(PxGraphicsPixmapItem::Type));
    auto *picture = static_cast<PxGraphicsPixmapItem *>(items[0]);
    // The size comes from the extent in the markup, 5 by 2 cm, so it is right although the
    // picture's data cannot be read.
    QCOMPARE(picture->size(), QSizeF(188, 75));
    QCOMPARE(items[1]->pos(), QPointF(20, int(20 + picture->boundingRect().height() + 10)));
    QCOMPARE(fileBytes(picture->resFileName()), brokenPng());

    picture->setEditableMode(false);
    QImage canvas(200, 80, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    QStyleOptionGraphicsItem option;
    // Painting is what makes the item decode its data, so pictureFailed is asked only afterwards.
    // The call goes through QGraphicsItem, where paint is public whatever access the derived class
    // gives it.
    static_cast<QGraphicsItem *>(picture)->paint(&painter, &option, nullptr);
    // The painter must be finished with the image before its pixels are read.
    painter.end();
    QVERIFY(picture->pictureFailed());
    // The point lies inside the 188 by 75 of the picture on a canvas that was all white, so
    // another colour there means the placeholder was drawn.
    QVERIFY(canvas.pixelColor(90, 30) != QColor(Qt::white));
}

void tst_PxDocxPlugin::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<short>("error");
    // An error of 0 does not mean success: several of these rows give no document and leave the
    // error at 0. A caller has to look at the returned pointer first.
    QTest::newRow("empty name") << "empty" << short(0);
    QTest::newRow("missing file") << "missing" << short(0);
    QTest::newRow("not a zip") << "notzip" << short(-3);
    QTest::newRow("no document part") << "nopart" << short(0);
    QTest::newRow("part not well-formed") << "broken" << short(0);
    QTest::newRow("no body") << "nobody" << short(0);
    QTest::newRow("password-protected") << "protected" << short(PxOfficeRefusal::PasswordProtected);
    QTest::newRow("compound file without an encrypted package") << "compound" << short(-3);
}

// A failed import leaves nothing behind in the work folder.
void tst_PxDocxPlugin::failures()
{
    // The kind "empty name" has no branch below, so the file name stays an empty string.
    QFETCH(QString, kind);
    QFETCH(short, error);
    QString file;
    if (kind == "missing") {
        file = m_dir->path() + "/none.docx";
    } else if (kind == "notzip") {
        file = m_dir->path() + "/text.docx";
        writeBytes(file, "plain text, no archive");
    } else if (kind == "nopart") {
        file = m_dir->path() + "/nopart.docx";
        writeBytes(m_dir->path() + "/nopart/word/other.xml", "<x/>");
        QCOMPARE(PxProjectsZipLib::zip(m_dir->path() + "/nopart", file, true), qint16(0));
    } else if (kind == "broken") {
        // An opened paragraph that is never closed, so the closing body tag does not match and the
        // part is not well-formed.
        file = makePackage("broken", "<w:p>");
    } else if (kind == "protected") {
        file = FixtureDir + "protected-lesson.docx";
    } else if (kind == "compound") {
        // The same container with the package stream named otherwise (same length), as a
        // compound file of another kind holds streams of other names.
        QByteArray bytes = fileBytes(FixtureDir + "protected-lesson.docx");
        // Gives the bytes of the name as it lies in memory, two for each character. The array
        // copies them, so it does not depend on the string passed in.
        const auto utf16 = [](const QString &name) {
            return QByteArray(reinterpret_cast<const char *>(name.utf16()), name.size() * 2);
        };
        // Without the name in the file the replacement would change nothing, and this row would
        // only repeat the password-protected one. Both names have 16 characters, which keeps every
        // offset in the container as it was.
        QVERIFY(bytes.contains(utf16("EncryptedPackage")));
        bytes.replace(utf16("EncryptedPackage"), utf16("Package contents"));
        file = m_dir->path() + "/compound.docx";
        writeBytes(file, bytes);
    } else if (kind == "nobody") {
        file = m_dir->path() + "/nobody.docx";
        // Well-formed and with the right root, but holding no body element.
        writeBytes(m_dir->path() + "/nobody/word/document.xml", "<w:document xmlns:w='urn:w'><w:x/></w:document>");
        QCOMPARE(PxProjectsZipLib::zip(m_dir->path() + "/nobody", file, true), qint16(0));
    }
    short got = 0;
    QVERIFY(!import(file, &got));
    QCOMPARE(got, error);
    // Hidden entries are listed too, so a leftover of any name shows up here.
    QCOMPARE(QDir(m_manager->workPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QCOMPARE(m_manager->documentsCount(), 0);
}

void tst_PxDocxPlugin::cancelTouchesNothing()
{
    const QString file = makePackage("cancel", textParagraph("x"));
    writeBytes(workFolder() + "/leftover.txt", "kept");
    // An odd starting value shows that the error is not written at all; with 0 a reset could not
    // be told from leaving it alone.
    short error = 5;
    bool cancel = true;
    PxDocxPlugin plugin(m_manager, nullptr);
    QVERIFY(!plugin.loadDocument(file, error, cancel));
    QCOMPARE(error, short(5));
    QVERIFY(cancel);
    // A cancel set beforehand has to take effect before the work folder is cleared, since
    // otherwise the leftover would be gone.
    QVERIFY(QFileInfo::exists(workFolder() + "/leftover.txt"));
    QCOMPARE(m_manager->documentsCount(), 0);
}

void tst_PxDocxPlugin::twoImportsLeaveNothingBehind()
{
    // Stands for what an interrupted import might leave: a picture in the very place where a
    // package's media are unpacked.
    writeBytes(workFolder() + "/word/media/stale.png", fileBytes(FixtureDir + "picture.png"));
    PxDocument *first = import(FixtureDir + "python-docx-lesson.docx");
    QVERIFY(first);
    QVERIFY(!QFileInfo::exists(workFolder()));
    // The second package names a picture only the first one had: it must not be found.
    PxDocument *second = import(makePackage("second", "<w:p>" + pictureRun("914400", "914400", "rId9") + "</w:p>",
                                            imageRelation("rId9", "media/stale.png")));
    QVERIFY(second);
    QVERIFY(pictureItems(second).isEmpty());
    QVERIFY(!QFileInfo::exists(workFolder()));
    QCOMPARE(pictureItems(first).size(), 2);
    // The second import uses the same work folder, so the first document's pictures survive only
    // if they were kept elsewhere.
    for (PxGraphicsPixmapItem *picture : pictureItems(first))
        QVERIFY(QFileInfo::exists(picture->resFileName()));
    QCOMPARE(m_manager->documentsCount(), 2);
}

void tst_PxDocxPlugin::relations_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("expected"); // id=target in order

    QTest::newRow("targets lose their folders")
        << relationsXml(imageRelation("rId2", "media/image1.png") + imageRelation("rId1", "image2.jpeg")
                        + imageRelation("rId3", "../media/sub/a.gif"))
        << ImageType << QStringList{"rId2=image1.png", "rId1=image2.jpeg", "rId3=a.gif"};
    QTest::newRow("other types left out")
        << relationsXml("<Relationship Id='rId1' Type='" + ImageType + "x' Target='a.png'/>"
                        "<Relationship Id='rId2' Target='b.png'/>" + imageRelation("rId3", "c.png"))
        << ImageType << QStringList{"rId3=c.png"};
    QTest::newRow("missing attributes are empty")
        << relationsXml("<Relationship Type='" + ImageType + "'/>") << ImageType << QStringList{"="};
    QTest::newRow("Strict form of the type")
        << relationsXml("<Relationship Id='rId4' Type='http://purl.oclc.org/ooxml/officeDocument/relationships/image' "
                        "Target='media/d.png'/>")
        << ImageType << QStringList{"rId4=d.png"};
    QTest::newRow("empty type") << relationsXml(imageRelation("rId1", "a.png")) << QString() << QStringList();
    QTest::newRow("not well-formed") << QString("<Relationships>") << ImageType << QStringList();
    QTest::newRow("no file") << QString() << ImageType << QStringList();
}

void tst_PxDocxPlugin::relations()
{
    QFETCH(QString, content);
    QFETCH(QString, type);
    QFETCH(QStringList, expected);
    const QString path = m_dir->path() + "/document.xml.rels";
    // A null content leaves the file unwritten, for the row that asks about a path where nothing
    // exists.
    if (!content.isNull())
        writeBytes(path, content.toUtf8());
    PxDocxPlugin plugin(m_manager, nullptr);
    QStringList got;
    for (const PxDocxRelation &relation : plugin.getRelationsFromType(path, type))
        got << relation.id + "=" + relation.target;
    QCOMPARE(got, expected);
    // An empty path gives an empty list as well, so a caller need not check for one first.
    QVERIFY(plugin.getRelationsFromType(QString(), ImageType).isEmpty());
}

void tst_PxDocxPlugin::managerOpensDocx_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<short>("error");
    QTest::newRow("lesson") << FixtureDir + "writer-lesson.docx" << true << short(0);
    QTest::newRow("no archive") << FixtureDir + "README.txt" << false << short(-3);
}

// Type 3 of the manager's load is this import; the result is a new, unsaved document.
void tst_PxDocxPlugin::managerOpensDocx()
{
    QFETCH(QString, file);
    QFETCH(bool, opens);
    QFETCH(short, error);
    short got = 9;
    bool cancel = false;
    // The number 3 is written out here and the name DocxFile is used below; together they hold the
    // two to the same value. The error starts at 9, so the 0 expected for a good file has to be
    // written by the load.
    PxDocument *doc = m_manager->loadDocument(file, PxProjectsManager::PxDocumentFileType(3), got, cancel);
    QCOMPARE(doc != nullptr, opens);
    QCOMPARE(got, error);
    if (!doc)
        return;
    QCOMPARE(doc->name(), QString("writer-lesson"));
    QCOMPARE(doc->destination(), PxDocument::NewDocument);
    QVERIFY(doc->fileName().isEmpty());
    QCOMPARE(textItems(doc).size(), 74);
    cancel = true;
    // With cancel already set the manager returns no document and leaves the 0 from the load
    // before.
    QVERIFY(!m_manager->loadDocument(file, PxProjectsManager::DocxFile, got, cancel));
    QCOMPARE(got, short(0));
}

void tst_PxDocxPlugin::partAboveLimitsIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<short>("error");
    QTest::addColumn<QString>("warning");
    const QString unparsed = "Office part .*not read";
    const QString notImported = "Document not imported";
    QTest::newRow("document text above 64 MiB") << "bytes" << short(PxOfficeRefusal::PartTooLarge) << unparsed;
    QTest::newRow("nested deeper than 256 levels") << "deep" << short(PxOfficeRefusal::PartTooDeep) << unparsed;
    QTest::newRow("entities of a billion nodes") << "entities" << short(PxOfficeRefusal::PartTooDense) << unparsed;
    QTest::newRow("a parameter entity") << "parameter" << short(PxOfficeRefusal::PartNotUnderstood) << unparsed;
    QTest::newRow("one paragraph of 600000 nodes") << "denseparagraph" << short(PxOfficeRefusal::PartTooDense)
                                                   << unparsed;
    QTest::newRow("more paragraphs than an import makes") << "paragraphs" << short(PxOfficeRefusal::TooManyItems)
                                                          << notImported;
    QTest::newRow("more text than an import takes") << "text" << short(PxOfficeRefusal::TooMuchText) << notImported;
}

// A document whose text is beyond the bounds, or would make more than an import makes, is
// refused whole, with its own error, and leaves nothing behind; the limits do not depend
// on how well the package compresses.
void tst_PxDocxPlugin::partAboveLimitsIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(short, error);
    QFETCH(QString, warning);
    // A fixed seed makes the random text the same in every run, so a failure can be repeated.
    QRandomGenerator random(23);
    QString body;
    if (kind == "bytes") {
        // Sixty-five pieces of 1 << 20 characters come to 65 MiB, just over the 64 MiB of the row.
        // The text hardly compresses, so the size itself is what the refusal answers to.
        for (int i = 0; i < 65; ++i)
            body += textParagraph(incompressibleText(random, 1 << 20));
    } else if (kind == "deep") {
        // Three hundred runs nested in one another go past the 256 levels the row names, while the
        // part stays tiny.
        body = "<w:p>" + QString("<w:r>").repeated(300) + QString("</w:r>").repeated(300) + "</w:p>";
    } else if (kind == "entities" || kind == "parameter") {
        QString declarations = "<!ENTITY lol \"lol\">";
        // Each level repeats the one below ten times: lol1 is 10 times "lol", lol2 is 100 and lol9
        // is 10 to the 9th, a billion, from less than a kilobyte of declarations.
        for (int level = 1; level <= 9; ++level) {
            const QString previous = level == 1 ? QString("&lol;") : QString("&lol%1;").arg(level - 1);
            declarations += QString("<!ENTITY lol%1 \"%2\">").arg(level).arg(previous.repeated(10));
        }
        // Replaces the whole ladder by one parameter entity that would declare lol when expanded,
        // so the refusal here is for its kind and not for its size.
        if (kind == "parameter")
            declarations = "<!ENTITY % outside \"<!ENTITY lol 'lol'>\"> %outside;";
        body = textParagraph("&lol9;");
        const QString file = makePackage(kind, body);
        const QString part = m_dir->path() + "/src-" + kind + "/word/document.xml";
        const QString text = QString::fromUtf8(fileBytes(part));
        // Cuts off the XML declaration and puts the document type in front of the root, the only
        // place it may stand. The first package was made just to get the source folder written, so
        // it is removed and the folder zipped anew.
        writeBytes(part, text.section('>', 1).prepend("<!DOCTYPE w:document [" + declarations + "]>").toUtf8());
        QFile::remove(file);
        QCOMPARE(PxProjectsZipLib::zip(m_dir->path() + "/src-" + kind, file, true), qint16(0));
        // An empty body tells the line after the branches that the package is ready; calling
        // makePackage again would overwrite the part that was just changed.
        body.clear();
    } else if (kind == "denseparagraph") {
        // In groups: no element holds more children than an element of ours.
        body = "<w:p>" + ("<w:ins>" + QString("<w:r/>").repeated(1000) + "</w:ins>").repeated(600) + "</w:p>";
    } else if (kind == "paragraphs") {
        // One paragraph more than the limit, so the row also notices if the limit is applied one
        // too late.
        for (int i = 0; i < PxOfficeRefusal::MaxItems + 1; ++i)
            body += textParagraph("x");
    } else if (kind == "text") {
        // Nine pieces of a million characters stay well below the 64 MiB of the first row, so the
        // refusal has to come from the limit on text and not from the size of the part.
        for (int i = 0; i < 9; ++i)
            body += textParagraph(incompressibleText(random, 1000000));
    }
    const QString file = body.isEmpty() ? m_dir->path() + "/" + kind + ".docx" : makePackage(kind, body);
    short got = 0;
    // Has to stand before the import that prints the warning. QtTest also fails the test if no
    // message fits the pattern, so this checks which stage refused the document.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QVERIFY(!import(file, &got));
    QCOMPARE(got, error);
    QCOMPARE(m_manager->documentsCount(), 0);
    QCOMPARE(QDir(m_manager->workPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    // Every refusal code used here must have a message to show, and a new code without one would
    // fail at this line.
    QVERIFY(!PxOfficeRefusal::text(got).isEmpty());
}

// A long document as a word processor writes it (over a hundred A4 pages, several MB of
// markup) stays within the limits and imports whole.
void tst_PxDocxPlugin::longDocumentStillImports()
{
    const int paragraphs = 2400;
    QString body;
    for (int i = 0; i < paragraphs; ++i)
        body += wordParagraph(i);
    const QString file = makePackage("long", body);
    // Makes sure the sample really is long; shorter sentences in wordParagraph would otherwise let
    // this test pass without proving much.
    QVERIFY(QFileInfo(m_dir->path() + "/src-long/word/document.xml").size() > 2 * 1024 * 1024);
    short got = 0;
    PxDocument *doc = import(file, &got);
    QVERIFY(doc);
    QCOMPARE(got, short(0));
    QVERIFY2(pagesOf(doc).size() >= 100, qPrintable(QString::number(pagesOf(doc).size())));
    int texts = 0;
    for (PxArchElement *page : pagesOf(doc))
        texts += pageItems(page).size();
    // One item for each paragraph, none merged, dropped or split at a page's end. Numbers start at
    // 0, so the last one is 2399.
    QCOMPARE(texts, paragraphs);
    const QList<QGraphicsItem *> last = pageItems(pagesOf(doc).last());
    QVERIFY(textOf(last.last())->toPlainText().startsWith(QString("Paragraph %1.").arg(paragraphs - 1)));
}

// A document that declares a document type is read whole, its entities expanded where
// they are used, as before; a paragraph read alone would not know them.
void tst_PxDocxPlugin::documentTypeIsReadWhole()
{
    const QString file = makePackage("doctype", textParagraph("&water; from seas.") + textParagraph("Second"));
    const QString part = m_dir->path() + "/src-doctype/word/document.xml";
    // The document type cannot stand before the XML declaration, so the declaration is dropped.
    // Without one the part is read as UTF-8, which is how it was written.
    const QString text = QString::fromUtf8(fileBytes(part)).section('>', 1);
    writeBytes(part, ("<!DOCTYPE w:document [<!ENTITY water \"Water evaporates\">]>" + text).toUtf8());
    QFile::remove(file);
    QCOMPARE(PxProjectsZipLib::zip(m_dir->path() + "/src-doctype", file, true), qint16(0));
    PxDocument *doc = import(file);
    QVERIFY(doc);
    const QList<PxGtaphicsTextItem *> texts = textItems(doc);
    QCOMPARE(texts.size(), 2);
    QCOMPARE(textOf(texts.at(0))->toPlainText(), QString("Water evaporates from seas."));
    QCOMPARE(textOf(texts.at(1))->toPlainText(), QString("Second"));
}

void tst_PxDocxPlugin::externalEntityIsNeverRead_data()
{
    QTest::addColumn<QString>("doctype"); // %1: the URL of a file beside the test's document
    // The three rows cover the ways a part can point outside: an entity with a file of its own, a
    // subset kept in a file, and both at once. In the second row ext has no declaration in the
    // document at all.
    QTest::newRow("declared in the document")
        << "<!DOCTYPE w:document [<!ENTITY ext SYSTEM \"%1\">]>";
    QTest::newRow("declared in an outside subset")
        << "<!DOCTYPE w:document SYSTEM \"%1\">";
    QTest::newRow("both, the subset naming a public identifier")
        << "<!DOCTYPE w:document PUBLIC \"-//Lesson//Test//EN\" \"%1\" [<!ENTITY ext SYSTEM \"%1\">]>";
}

// Nine words around references to an entity outside the file: the words import as any
// other text; the entity is never fetched, its reference reads as nothing.
void tst_PxDocxPlugin::externalEntityIsNeverRead()
{
    QFETCH(QString, doctype);
    const QString outside = m_dir->path() + "/outside.txt";
    // The word is in none of the paragraphs, so it would show up in the comparison at the end if
    // the file were read.
    writeBytes(outside, "Fetched");
    const QString file = makePackage("external",
                                     textParagraph("One &ext; two three")
                                         + "<w:p><w:r><w:t>&ext;four five</w:t></w:r>"
                                           "<w:r><w:t xml:space='preserve'> six</w:t></w:r></w:p>"
                                         + textParagraph("seven eight nine&ext;"));
    const QString part = m_dir->path() + "/src-external/word/document.xml";
    const QString text = QString::fromUtf8(fileBytes(part)).section('>', 1);
    // arg replaces every %1 at once, so the row that names the file twice gets the same URL in
    // both places.
    writeBytes(part, (doctype.arg(QUrl::fromLocalFile(outside).toString()) + text).toUtf8());
    QFile::remove(file);
    QCOMPARE(PxProjectsZipLib::zip(m_dir->path() + "/src-external", file, true), qint16(0));
    short error = 0;
    PxDocument *doc = import(file, &error);
    QVERIFY(doc);
    QCOMPARE(error, short(0));
    QStringList words;
    // A reference that reads as nothing leaves two blanks side by side in "One  two". Splitting
    // without the empty parts makes the test one of words and not of spacing.
    for (PxGtaphicsTextItem *item : textItems(doc))
        words << textOf(item)->toPlainText().split(' ', Qt::SkipEmptyParts);
    QCOMPARE(words.join(' '), QString("One two three four five six seven eight nine"));
}

void tst_PxDocxPlugin::entriesGoByTheirUnicodePath_data()
{
    QTest::addColumn<QString>("secondName"); // as its header gives it
    QTest::addColumn<QString>("secondPath"); // as its Unicode-path field gives it
    QTest::addColumn<bool>("crcMatches");    // the field's CRC is that of the header's name
    QTest::addColumn<QString>("text");       // imported; empty: refused
    // The first entry is word/document.xml in every row. A field that counts can part two equal
    // names, as here, or bring two different ones together, as in the next row; a stale one is
    // ignored, and the names in the headers decide.
    QTest::newRow("second of one name renamed by its field")
        << "word/document.xml" << "word/other.xml" << true << "1";
    QTest::newRow("second of another name renamed onto the first")
        << "word/other.xml" << "word/document.xml" << true << "";
    QTest::newRow("field of a stale CRC, two of one name")
        << "word/document.xml" << "word/other.xml" << false << "";
    QTest::newRow("field of a stale CRC, names apart")
        << "word/other.xml" << "word/document.xml" << false << "1";
}

// An entry's name is its Unicode-path field's (0x7075) when the field's CRC is that of the
// name in the header, as the format has it; two entries landing at one name refuse the
// archive, so one is never read over the other.
void tst_PxDocxPlugin::entriesGoByTheirUnicodePath()
{
    QFETCH(QString, secondName);
    QFETCH(QString, secondPath);
    QFETCH(bool, crcMatches);
    QFETCH(QString, text);
    // The prefix w is bound here to a namespace other than the usual one. The rows that expect
    // text show that the import reads such a part too.
    const auto part = [](const QString &words) {
        return "<w:document xmlns:w='urn:w'><w:body>" + textParagraph(words) + "</w:body></w:document>";
    };
    const QString file = m_dir->path() + "/named.docx";
    QVERIFY(pxWriteUnicodePathArchive(file, "word/document.xml", secondName, secondPath, crcMatches,
                                      {part("1"), part("2")}));
    short error = 0;
    PxDocument *doc = import(file, &error);
    // An empty text marks a row where the archive as a whole must be refused, not merely the
    // second entry passed over.
    if (text.isEmpty()) {
        QVERIFY(!doc);
        QCOMPARE(error, short(PxDocxPlugin::UnpackFailed));
        QCOMPARE(m_manager->documentsCount(), 0);
        return;
    }
    QVERIFY(doc);
    QCOMPARE(textItems(doc).size(), 1);
    // The text "2" would mean that the second entry had been read in place of the first.
    QCOMPARE(textOf(textItems(doc).first())->toPlainText(), text);
}

// A document of a thousand pages imports whole, and the lesson it makes saves and opens
// again as it was.
void tst_PxDocxPlugin::thousandPagesSaveAndReopen()
{
    const int wordPages = 1000;
    QString body;
    for (int page = 1; page <= wordPages; ++page)
        body += wordPage(page);
    const QString file = makePackage("thousand", body, imageRelation("rId1", "media/image1.png"));
    // Some 14 MiB and over a million nodes: far above the 500,000 nodes a part is held to.
    QVERIFY(QFileInfo(m_dir->path() + "/src-thousand/word/document.xml").size() > 12 * 1024 * 1024);
    short error = 0;
    PxDocument *doc = import(file, &error);
    QVERIFY(doc);
    QCOMPARE(error, short(0));

    // Every page's items as text: kind, place, size and plain text.
    const auto describe = [](PxDocument *document) {
        QStringList pages;
        for (PxArchElement *page : pagesOf(document)) {
            QStringList items;
            for (QGraphicsItem *item : pageItems(page)) {
                // Position and size are taken together in the page's coordinates, so an item that
                // came back shifted or resized changes its line.
                const QRectF box = item->mapRectToParent(item->boundingRect());
                QString line = QString("%1 %2,%3 %4x%5").arg(item->type()).arg(box.x()).arg(box.y())
                                   .arg(box.width()).arg(box.height());
                if (item->type() == PxGtaphicsTextItem::Type)
                    line += " " + textOf(item)->toPlainText();
                items << line;
            }
            pages << static_cast<PxGraphicsPageItem *>(page)->name() + "\n" + items.join('\n');
        }
        return pages;
    };
    const QStringList imported = describe(doc);
    QVERIFY2(imported.size() >= wordPages, qPrintable(QString::number(imported.size())));
    // A heading and eight paragraphs a page make 9000 text items; a picture on every fiftieth page
    // makes 20.
    QCOMPARE(textItems(doc).size(), wordPages * 9);
    QCOMPARE(pictureItems(doc).size(), wordPages / 50);
    // The last paragraph is number 8007, so the import ran to the end of the file.
    QVERIFY(imported.last().contains(QString("Paragraph %1.").arg(wordPages * 8 + 7)));

    const QString saved = m_dir->path() + "/thousand.pxf";
    QCOMPARE(m_manager->saveDocument(doc, saved, PxProjectsManager::NativeFile, false), 0);
    // Deleted before the file is opened, so what is described next can come only from the saved
    // file and not from a document still in memory.
    delete doc;
    bool cancel = false;
    PxDocument *reopened = m_manager->loadDocument(saved, PxProjectsManager::NativeFile, error, cancel);
    QVERIFY(reopened);
    QCOMPARE(error, short(0));
    const QStringList read = describe(reopened);
    // The count is checked first, since the loop reads both lists by the same index. Comparing
    // page by page keeps a failure message down to one page.
    QCOMPARE(read.size(), imported.size());
    for (int i = 0; i < read.size(); ++i)
        QCOMPARE(read.at(i), imported.at(i));
}

// Supplies main with the application object that graphics items and fonts need. The class is
// declared in a source file, so its generated moc code has to be included below it.
QTEST_MAIN(tst_PxDocxPlugin)
#include "tst_pxdocxplugin.moc"
