/*
 * Exports a lesson as a zipped HTML5 or SCORM package. save() fills a work folder with the
 * template and the player, writes one page file and one CourseTree.json entry for each lesson
 * page, lists the files in the manifest and zips the folder. Items become HTML fragments, and the
 * files they need are written beside the pages and noted in m_packageFiles, so the manifest can
 * only be edited after the pages. A source that can't be read leaves its item out, with a reason,
 * and the export goes on; a failed write into the work folder sets m_failed, and save() gives up.
 */
#include "formats/scorm/pxscormplugin.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>
#include <QVector>
#include <cmath>
#include "formats/scorm/pxscormmarkup.h"
#include "formats/scorm/pxscormscenario.h"
#include "formats/scorm/pxscormtestlimits.h"
#include "formats/scorm/pxscormtextwriter.h"
#include "items/audio/pxgraphicsaudioplayitem.h"
#include "items/formula/pxgraphicsformulaitem.h"
#include "items/pixmap/pxgraphicspixmapitem.h"
#include "pxdrawing.h"
#include "pxlinkaddress.h"
#include "pxpicturereader.h"
#include "items/svg/pxgraphicssvgitem.h"
#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/testlauncher/pxgraphicstestitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "items/web/pxgraphicswebitem.h"
#include "model/pxdocument.h"
#include "model/pxeventpump.h"
#include "model/pxfolderhelpers.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectslog.h"
#include "model/pxprojectsmanager.h"
#include "model/pxxmlnumber.h"
#include "pxprojectsziplib.h"
#include "pxtesttreereader.h"
#include "pxxmlreadrules.h"

namespace {

const char *const ManifestName = "imsmanifest.xml";
// The player's start page and scripts, the same in every package format.
const char *const PlayerFolder = "./package_player";

// Copies every file and folder of source into the existing folder target.
bool copyInto(const QString &source, const QString &target)
{
    const QFileInfoList entries = QDir(source).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString to = target + "/" + entry.fileName();
        // QFile::copy does not overwrite, so a file of the same name must go first. This lets a
        // player file replace one the template brought.
        QFile::remove(to);
        if (!(entry.isDir() ? cpDir(entry.filePath(), to) : QFile::copy(entry.filePath(), to)))
            return false;
    }
    return true;
}

QString num(qreal value)
{
    return PxXmlNumber::toText(value);
}


// The last logic child that is a page: the course tree puts no comma after its entry.
PxArchElement *lastPage(const QList<PxArchElement *> &children)
{
    // Searched from the end, because children that are no pages may follow the last page; taking
    // simply the last child would leave a comma after the final entry. Null when there is no page
    // at all.
    for (int i = children.size() - 1; i >= 0; --i) {
        if (qgraphicsitem_cast<PxGraphicsPageItem *>(children.at(i)))
            return children.at(i);
    }
    return nullptr;
}

// The name the page's title shows: the slide's own.
QString pageName(PxArchElement *element)
{
    auto *page = qgraphicsitem_cast<PxGraphicsPageItem *>(element);
    return page ? page->name() : QString();
}

QString sizeStyle(PxPageElement *item, const QString &afterWidth)
{
    // afterWidth goes between the two declarations, so a caller can separate them with a space or
    // add nothing.
    return "width: " + num(item->size().width()) + "px;" + afterWidth + "height: " + num(item->size().height())
        + "px;";
}

QString positionStyle(QGraphicsItem *item)
{
    // The text ends with a semicolon and a space, so further declarations can follow directly.
    return "left: " + num(item->pos().x()) + "px; top: " + num(item->pos().y()) + "px; position:absolute; ";
}

// Where the editor draws a table's grid lines, in the table's coordinates: the left line
// of every column and the right line of the last, the top line of every row and the
// bottom line of the last (as the table paints them, whole pixels).
struct TableGrid
{
    QVector<int> columns;
    QVector<int> rows;
};

// From a grid line to the cell's text: the line's pixel and the two beside it.
const qreal CellInset = 2;

// Needs at least one row and one column, as the corner cells are used unchecked. Each list has one
// entry more than there are columns or rows: three columns give four lines.
TableGrid tableGrid(PxGraphicsTableItem *table)
{
    TableGrid grid;
    const int lastColumn = table->columnCount() - 1;
    const int lastRow = table->rowCount() - 1;
    for (int c = 0; c <= lastColumn; ++c)
        grid.columns << int(table->cellAt(0, c)->pos().x() - 3);
    const PxGraphicsTableCellItem *right = table->cellAt(0, lastColumn);
    grid.columns << int(right->pos().x() + right->boundingRect().width() + 3);
    for (int r = 0; r <= lastRow; ++r)
        grid.rows << int(table->cellAt(r, 0)->pos().y() - 3);
    const PxGraphicsTableCellItem *bottom = table->cellAt(lastRow, 0);
    grid.rows << int(bottom->pos().y() + bottom->boundingRect().height() + 3);
    return grid;
}

// A cell of the grid: the editor draws its left and top lines, the last column and row
// close the grid; its text where the editor puts it.
QString tableCell(PxGraphicsTableCellItem *cell, const TableGrid &grid, bool lastColumn, bool lastRow)
{
    const int column = cell->columnPos();
    const int row = cell->rowPos();
    // From line to line, the left line included; the last column also holds the closing line. With
    // lines at 0, 56 and 112 the cells are 56 and 57 wide, together the 113 that tableFragment
    // gives the table.
    const qreal width = grid.columns.at(column + 1) - grid.columns.at(column) + (lastColumn ? 1 : 0);
    const qreal height = grid.rows.at(row + 1) - grid.rows.at(row) + (lastRow ? 1 : 0);
    const qreal right = lastColumn ? 1 : 0;
    // The right padding leaves the text exactly the width it has in the editor, so its lines break
    // alike. For a cell 56 wide with a text of 50 that is 56 - 1 - 0 - 2 - 50 = 3. CSS allows no
    // negative padding, hence the lower bound.
    const qreal inside = qMax<qreal>(0, width - 1 - right - CellInset - cell->boundingRect().width());
    // after the text's own declarations, whose padding is the text's
    return "<td valign=\"top\" style=\"" + PxScormTextWriter::holderStyle(cell->document())
        + "box-sizing: border-box; width: " + num(width) + "px; height: " + num(height)
        + "px; border-style: solid; border-color: #000000; border-width: 1px " + num(right) + "px "
        + (lastRow ? "1" : "0") + "px 1px; padding: " + num(CellInset) + "px " + num(inside) + "px 0px "
        + num(CellInset) + "px;\">" + PxScormTextWriter::bodyInnerXml(cell->document()) + "</td>";
}

// A transparent picture of the item's size, scaled down to the pixel limit when larger
// (the page shows it at the item's size either way).
QImage itemCanvas(PxPageElement *item)
{
    const QSizeF size = item->size();
    // The lower bound of 1 keeps the picture from being empty: an item without width still gets
    // one column of pixels.
    const QSize pixels(qBound(1, int(std::ceil(size.width())), 1 << 20), qBound(1, int(std::ceil(size.height())), 1 << 20));
    QImage image(PxPictureReader::boundedSize(pixels), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    return image;
}

// Paints an item's content (without frames or handles) at the item's size.
QImage paintedItem(PxPageElement *item)
{
    QImage image = itemCanvas(item);
    QPainter painter(&image);
    const QSizeF size = item->size();
    // The canvas may differ from the item's size, through rounding up or the pixel limit, so the
    // content is scaled to fill it. A width of 100.5 on 101 pixels is scaled by 101 / 100.5. An
    // item without size skips this, as it would divide by zero.
    if (size.width() > 0 && size.height() > 0)
        painter.scale(image.width() / size.width(), image.height() / size.height());
    const qreal b = item->getAdaptedBorderSize();
    // Takes the border off every side of the bounding rectangle and moves the remaining top left
    // corner to the picture's origin. It follows the scaling, so the distance is in the item's own
    // units.
    painter.translate(-item->boundingRect().adjusted(b, b, -b, -b).topLeft());
    QStyleOptionGraphicsItem option;
    static_cast<QGraphicsItem *>(item)->paint(&painter, &option, nullptr);
    return image;
}

// The picture of a picture, formula or SVG item as it is to appear in the package; told
// gets why a drawing was refused, for the teacher.
QImage pictureOf(PxPageElement *item, QString *told)
{
    switch (item->type() - QGraphicsItem::UserType) {
    case 51:
        return PxPictureReader::read(item->resFileName());
    case 59: {
        // A fresh item renders the same picture without the selection frame of the original.
        PxGraphicsFormulaItem copy;
        copy.setMmlCode(static_cast<PxGraphicsFormulaItem *>(item)->mmlCode(), item->size());
        return paintedItem(&copy);
    }
    case 54: {
        // The item writes its own picture bytes, also when its file has gone; they are
        // read as any drawing from elsewhere.
        QTemporaryDir scratch;
        QDomDocument doc;
        QDomElement parent = doc.createElement("Page");
        // The document and its Page element only give save() something to write into and are
        // dropped at the end of this case. What counts is the file it puts into the scratch
        // folder, which goes with the folder.
        item->save(scratch.path(), doc, parent);
        PxXmlRefusal refused;
        const QString file = scratch.path() + "/" + QFileInfo(item->resFileName()).fileName();
        const QByteArray text =
            scratch.isValid() ? PxDrawing::readFile(file, PxDrawing::MaxBytes, &refused) : QByteArray();
        QSvgRenderer renderer;
        if (!refused.isNull()) {
            qCWarning(pxProjects).noquote() << "SVG picture not drawn:" << item->resFileName() << refused.text();
            *told = PxScormPlugin::tr("the drawing was not read: %1").arg(refused.userText());
        }
        // Covers a refused drawing and an unusable scratch folder as well, since both leave the
        // text empty.
        if (text.isEmpty() || !renderer.load(text))
            return QImage();
        QImage image = itemCanvas(item);
        QPainter painter(&image);
        // The drawing is stretched over the whole canvas, so it fills the item's size as the page
        // shows it.
        renderer.render(&painter, QRectF(image.rect()));
        return image;
    }
    default:
        return QImage();
    }
}

// Suffix and MIME type of an audio file in the package: those of its own format.
QPair<QString, QString> audioKind(const QString &file)
{
    static const QHash<QString, QString> types = {
        {"mp3", "audio/mpeg"}, {"ogg", "audio/ogg"}, {"oga", "audio/ogg"}, {"opus", "audio/ogg"},
        {"wav", "audio/wav"},  {"m4a", "audio/mp4"}, {"mp4", "audio/mp4"}, {"aac", "audio/aac"},
        {"flac", "audio/flac"}, {"webm", "audio/webm"}, {"wma", "audio/x-ms-wma"}};
    QString suffix = QFileInfo(file).suffix().toLower();
    // The suffix becomes part of a file name and of a MIME type, so only plain letters and digits
    // stay. "Song.MP3" gives mp3 and audio/mpeg; a suffix the table lacks, such as abc, gives
    // audio/abc.
    suffix.remove(QRegularExpression("[^a-z0-9]"));
    if (suffix.isEmpty() || suffix.size() > 8)
        suffix = "mp3";
    return qMakePair(suffix, types.value(suffix, "audio/" + suffix));
}

// Web addresses reach the package only as http or https, read as a browser reads them.
QString webAddress(const QString &address)
{
    const QUrl url(PxLinkAddress::forPackage(address));
    const QString written = url.toString(QUrl::FullyEncoded);
    // The scheme is taken from the encoded text, the very text that is returned. Any other scheme
    // gives an empty address, and the caller writes its frame with that.
    const QString scheme = PxLinkAddress::scheme(written);
    if (!url.isValid() || (scheme != "http" && scheme != "https"))
        return QString();
    return PxScormMarkup::escape(written);
}

// Why the programs would refuse the test file "path" (a launcher's unpacked "test.xml"),
// for the log; empty when they read it. told gets the reason for the teacher. A test they
// refuse would keep the learner's browser busy as long, so it stays out of the package.
QString testRefusal(const QString &path, QString *told)
{
    QFile file(path);
    *told = PxScormPlugin::tr("the test file can't be read");
    if (!file.open(QIODevice::ReadOnly))
        return "test.xml not readable";
    // The size is checked before parsing, so a file that is too large is not loaded into a
    // document at all.
    const PxTestLimits::Refusal tooLarge = PxTestLimits::fileRefusal(file.size());
    if (!tooLarge.isNull()) {
        *told = tooLarge.message();
        return tooLarge.logText();
    }
    QDomDocument document;
    PxTestTreeReader reader(PxTestTreeReader::testFilePath());
    switch (reader.read(&file, &document)) {
    case PxTestTreeReader::Read:
        // Only a test that was read clears the reason preset above; every other way out leaves one
        // for the teacher.
        told->clear();
        return QString();
    case PxTestTreeReader::Refused:
        *told = reader.refusal().message();
        return reader.errorText();
    case PxTestTreeReader::NotRead:
        if (!reader.xmlRefusal().isNull())
            *told = PxScormPlugin::tr("the test file can't be read: %1").arg(reader.xmlRefusal().userText());
        break;
    }
    // Must not be empty here, because an empty answer means that the test is accepted.
    return reader.errorText().isEmpty() ? QString("test.xml is no readable XML") : reader.errorText();
}

} // namespace

PxScormPlugin::PxScormPlugin(PxProjectsManager *manager) : m_manager(manager) {}

// The folders are relative to the current directory, so the program has to run from the folder
// that holds them. Every type but the two named gets the last template.
QString PxScormPlugin::templateFolder(FormatType type)
{
    switch (type) {
    case Html5Format:
        return "./HTML5_template";
    case Scorm12Format:
        return "./scorm12_template";
    default:
        return "./scorm_template";
    }
}

QString PxScormPlugin::workFolder() const
{
    // Empty without a manager; save() returns in that case before it uses the folder.
    return m_manager ? m_manager->workPath() + "/pxf_tmp" : QString();
}

// Returns 0 on success, -1 without a file name, -2 when the template or player folder is missing
// and -3 for every other failure. Items left out do not change the result; leftOutItems() and
// leftOutReasons() tell of them until the next save.
int PxScormPlugin::save(PxDocument *document, QString file, FormatType type)
{
    if (file.isEmpty())
        return -1;
    // Cleared for each run, since one plugin object may save several times; old entries would get
    // into the new manifest and the new list of items left out.
    m_resourceCounter = 0;
    m_packageFiles.clear();
    m_failed = false;
    m_leftOut.clear();
    m_leftOutReasons.clear();
    const QString source = templateFolder(type);
    if (!QDir(source).exists() || !QDir(PlayerFolder).exists()) {
        qCDebug(pxProjects) << "template dir not found!";
        return -2;
    }
    if (!m_manager)
        return -3;
    QDir work(workFolder());
    // Files remaining from an earlier run would be zipped along with the new ones.
    if (work.exists())
        removeFolder(work);
    // The player comes after the template, so its files win where both have the same name. The
    // chain stops at the first step that fails.
    const bool copied = cpDir(source, work.absolutePath()) && copyInto(PlayerFolder, work.absolutePath())
        && PxScormTestLimits::write(work.absolutePath());
    if (!work.exists()) {
        qCDebug(pxProjects) << "SCORM create tmp dir error!";
        return -3;
    }
    bool ok = copied;
    if (ok && !QFile::exists(work.filePath(ManifestName))) {
        qCDebug(pxProjects) << "SCORM manifest file not found!";
        ok = false;
    }
    // m_failed is read after the course tree is written, because writeCourseTree reports only on
    // its own file, while trouble with pages, pictures or tests shows in the flag alone.
    ok = ok && writeCourseTree(document) && !m_failed;
    pumpEvents();
    // Comes after the course tree, which fills m_packageFiles on the way.
    ok = ok && editManifest(type);
    if (!ok) {
        removeFolder(work);
        return -3;
    }
    if (PxProjectsZipLib::zip(work.absolutePath(), file, true) != 0)
        return -3;
    removeFolder(work);
    return 0;
}

bool PxScormPlugin::writeCourseTree(PxDocument *document)
{
    QFile file(workFolder() + "/CourseTree.json");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCDebug(pxProjects) << "SCORM create CourseCree file error!";
        return false;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << "{ \"courseTree\":[";
    // A null document, like one without pages, gives an empty list that is still valid JSON.
    if (document) {
        const QList<PxArchElement *> children = document->logicChilds();
        PxArchElement *last = lastPage(children);
        for (PxArchElement *child : children) {
            pumpEvents();
            if (!qgraphicsitem_cast<PxGraphicsPageItem *>(child))
                continue;
            ++m_resourceCounter;
            addToCourseTreeForSCORM(out, PxScormScenario::pageFileName(child->uniqueId()), child == last, child);
        }
    }
    out << "]}";
    out.flush();
    file.close();
    // The stream buffers its text, so a full disk may show only at the flush; the state is
    // therefore judged after it.
    return out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

bool PxScormPlugin::editManifest(FormatType type)
{
    QFile file(workFolder() + "/" + ManifestName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDomDocument doc("scormdocument");
    // The whole manifest is held in memory before the same file is opened again below, which
    // truncates it.
    if (!PxXmlReadRules::setContent(doc, &file)) {
        qCDebug(pxProjects) << "SCORM open manifest error!";
        return false;
    }
    file.close();
    QDomElement resources = doc.documentElement().firstChildElement("resources");
    if (resources.isNull()) {
        qCDebug(pxProjects) << "SCORM in manifest <resources> not found!";
        return false;
    }
    QDomElement resource = doc.createElement("resource");
    resource.setAttribute("identifier", "havingfun_resource");
    resource.setAttribute("type", "webcontent");
    // SCORM 1.2 spells the attribute in lower case; its schema refuses the 2004 spelling.
    resource.setAttribute(type == Scorm12Format ? "adlcp:scormtype" : "adlcp:scormType", "sco");
    resource.setAttribute("href", "launchfull.html");
    resources.appendChild(resource);
    // The order comes from registerFile, the latest file first.
    for (const QString &name : qAsConst(m_packageFiles)) {
        pumpEvents();
        QDomElement entry = doc.createElement("file");
        entry.setAttribute("href", name);
        resource.appendChild(entry);
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCDebug(pxProjects) << "SCORM manifest not writable!";
        return false;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    doc.save(out, 1);
    out.flush();
    file.close();
    return out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

void PxScormPlugin::addToCourseTreeForSCORM(QTextStream &courseTree, QString fileName, bool isLast,
                                            PxArchElement *element)
{
    if (!element)
        return;
    if (!QDir(workFolder()).exists()) {
        qCDebug(pxProjects) << "SCORM find tmp dir error!";
        fail("work folder");
        return;
    }
    // The page file comes before the entry, so a page that could not be written gets no entry in
    // the course tree.
    if (!writePage(fileName, element))
        return;
    auto *page = qgraphicsitem_cast<PxGraphicsPageItem *>(element);
    if (!page)
        return;
    // The entry stays open with an empty child list, which the recursion below fills. A page A
    // holding B, followed by C, comes out as A with B in its list, then a comma, then C.
    courseTree << "{\"idPage\": " << PxScormMarkup::jsonString(fileName)
               << ",\"name\": " << PxScormMarkup::jsonString(page->name()) << ",\"objPage\": null,\"parent\": null"
               << ",\"access\": " << (page->isLocked() ? "false" : "true")
               << ",\"passed\": " << (page->isPassed() ? "true" : "false")
               << ",\"visited\": " << (page->isVisited() ? "true" : "false") << ",\"childs\":[";
    // Registered after the files of the page's items, which writePage has noted by now.
    registerFile(fileName);
    qCDebug(pxProjects) << "addChilds";
    const QList<PxArchElement *> children = page->logicChilds();
    PxArchElement *last = lastPage(children);
    for (PxArchElement *child : children) {
        pumpEvents();
        if (qgraphicsitem_cast<PxGraphicsPageItem *>(child))
            addToCourseTreeForSCORM(courseTree, PxScormScenario::pageFileName(child->uniqueId()), child == last,
                                    child);
    }
    courseTree << "]}";
    // The caller knows whether another page follows among the siblings; JSON allows no comma after
    // the last one.
    if (!isLast)
        courseTree << ",";
}

QString PxScormPlugin::generateScenarioFromElement(PxArchElement *element)
{
    return PxScormScenario::script(element);
}

bool PxScormPlugin::writePage(const QString &fileName, PxArchElement *element)
{
    // The name is a bare file name of the work folder, never a path.
    if (fileName.isEmpty() || QFileInfo(fileName).fileName() != fileName || fileName.startsWith('.')) {
        fail("page name " + fileName);
        return false;
    }
    const QString path = workFolder() + "/" + fileName;
    if (QFile::exists(path))
        QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCDebug(pxProjects) << "SCORM create CourseCree file error!";
        fail("page " + fileName);
        return false;
    }
    QString text = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                   "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
                   "<html xmlns=\"http://www.w3.org/1999/xhtml\" dir=\"ltr\" lang=\"en-US\"><head>"
                   "<meta http-equiv=\"Content-Type\" content=\"text/xhtml+xml; charset=utf-8\" />"
                   "<title>" + PxScormMarkup::escape(pageName(element)) + "</title></head><body>";
    text += generateScenarioFromElement(element) + " ";
    if (qgraphicsitem_cast<PxGraphicsPageItem *>(element)) {
        // childItems() returns the items in stacking order. The fragments are placed absolutely
        // without a z-index, so a browser paints later ones over earlier ones, and this order
        // keeps what lies on top in front.
        const QList<QGraphicsItem *> items = element->childItems();
        for (QGraphicsItem *item : items) {
            pumpEvents();
            text += itemFragment(item);
        }
    }
    text += "</body></html>";
    // Applied to the finished page, so it covers the head and the scenario as well as the item
    // fragments.
    text = PxScormMarkup::closeEmptyElements(text);
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << text;
    out.flush();
    file.close();
    if (out.status() != QTextStream::Ok || file.error() != QFileDevice::NoError) {
        fail("page " + fileName);
        return false;
    }
    return true;
}

QString PxScormPlugin::itemFragment(QGraphicsItem *item)
{
    QGraphicsObject *object = item->toGraphicsObject();
    auto *element = object ? qobject_cast<PxPageElement *>(object) : nullptr;
    // Items that are no page elements add nothing to the page and are not reported as left out.
    if (!element)
        return QString();
    QString s1 = item->rotation() != 0 ? "transform: rotate(" + num(item->rotation()) + "deg); " : QString();
    s1 += "opacity: " + num(item->opacity()) + "; ";
    QString s2;
    QString s3;
    // Offset x, offset y, blur and colour are in the order that both CSS properties take. A text
    // casts the shadow from its letters and uses s3; pictures, sounds and web items use the box
    // shadow in s2.
    if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(element->graphicsEffect())) {
        const QString parts = num(shadow->offset().x()) + "px " + num(shadow->offset().y()) + "px "
            + num(shadow->blurRadius()) + "px " + shadow->color().name() + "; ";
        s2 = "box-shadow: " + parts;
        s3 = "text-shadow: " + parts;
    }
    const QString p = positionStyle(item);
    qCDebug(pxProjects) << QString(79, '#') << ("opacity: " + num(item->opacity()) + "; ");
    // The cases cast without a check, here and in the functions they call, so each number must
    // belong to the class it is cast to. A kind without a case writes nothing.
    switch (item->type() - QGraphicsItem::UserType) {
    case 50: {
        auto *text = static_cast<PxGtaphicsTextItem *>(element);
        const QTextDocument *document = text->m_textItem->document();
        return "<div style=\"" + s1 + s3 + p + sizeStyle(element, QString()) + "word-wrap: break-word;"
            + PxScormTextWriter::holderStyle(document) + "\">" + PxScormTextWriter::bodyInnerXml(document)
            + "</div>";
    }
    case 51:
    case 54:
    case 59:
        return pictureFragment(element, s1 + s2 + p);
    case 53:
        return audioFragment(element, s1 + s2 + p);
    case 55:
        return webFragment(element, s1 + s2 + p);
    case 56:
        return tableFragment(element);
    case 58:
        return testFragment(element);
    default:
        return QString();
    }
}

// SVG pictures are rendered to PNG like formulas, so every picture reaches the package.
QString PxScormPlugin::pictureFragment(PxPageElement *item, const QString &styles)
{
    // The number is used up even if the picture is then left out, so names may skip a number but
    // none comes twice in a save.
    const QString name = "pixmap" + QString::number(++m_resourceCounter);
    QString told = tr("the picture can't be read");
    const QImage picture = pictureOf(item, &told);
    // Checked before the file is registered, so a picture left out does not appear in the
    // manifest.
    if (picture.isNull())
        return leaveOut(item, "picture not readable", told);
    const QString fragment = "<img src= \"" + name + ".png\" style=\"" + styles + sizeStyle(item, " ")
        + "\" alt= \"" + name + "\"/>";
    registerFile(name + ".png");
    // Written as PNG whatever the source was. After a failure the fragment is still returned, but
    // save() discards the whole folder.
    if (!picture.save(workFolder() + "/" + name + ".png", "PNG"))
        fail("picture " + name + " from " + item->resFileName());
    return fragment;
}

QString PxScormPlugin::audioFragment(PxPageElement *item, const QString &styles)
{
    const auto kind = audioKind(item->resFileName());
    const QString name = "audio" + QString::number(++m_resourceCounter) + "." + kind.first;
    const MediaResult copied = copyMedia(item->resFileName(), name);
    // An unreadable source concerns this item alone, which is left out. A copy that can't be
    // written, below, fails the whole export.
    if (copied == MediaUnreadable)
        return leaveOut(item, "audio file not readable", tr("the sound file can't be read"));
    if (copied == MediaNotWritten)
        fail("audio " + item->resFileName());
    const QString fragment = "<div style=\"" + styles + "width: " + num(item->size().width())
        + "px; \"><audio controls=\"controls\"><source src= \"" + name + "\" type=\""
        + PxScormMarkup::escape(kind.second) + "\" /></audio></div>";
    registerFile(name);
    return fragment;
}

QString PxScormPlugin::webFragment(PxPageElement *item, const QString &styles)
{
    auto *web = static_cast<PxGraphicsWebItem *>(item);
    // The tag is left unfinished here; each case adds its source, if it has one, and closes it.
    const QString frame = "<iframe style=\"" + styles + sizeStyle(item, QString()) + "\"";
    switch (web->contentKind) {
    case PxGraphicsWebItem::WebPage:
        return frame + " src = \"" + webAddress(web->pageAddress().toString(QUrl::FullyEncoded)) + " \"></iframe>";
    case PxGraphicsWebItem::OnlineVideo:
        qCDebug(pxProjects) << "PLAYER HTML: " << web->mediaUrl;
        return frame + " src=\"" + webAddress(web->mediaUrl) + "\" frameborder=\"0\"></iframe>";
    // A file of the lesson rather than an address, so it is copied into the package under a
    // numbered name and treated like a sound.
    case PxGraphicsWebItem::FlashFile: {
        const QString name = "flash" + QString::number(++m_resourceCounter) + ".swf";
        const MediaResult copied = copyMedia(item->resFileName(), name);
        if (copied == MediaUnreadable)
            return leaveOut(item, "flash file not readable", tr("the Flash file can't be read"));
        if (copied == MediaNotWritten)
            fail("flash " + item->resFileName());
        registerFile(name);
        return "<embed style=\"" + styles + sizeStyle(item, QString()) + "\" "
            + QString("src='%1' wmode='%2'></embed>").arg(name, "transparent");
    }
    default:
        return frame + " ></iframe>";
    }
}

// The table as the editor draws it: one-pixel grid lines three pixels off every cell,
// each line once, the text of each cell where the editor puts it.
QString PxScormPlugin::tableFragment(PxPageElement *item)
{
    auto *table = static_cast<PxGraphicsTableItem *>(item);
    const TableGrid grid = tableGrid(table);
    // The grid is in the table's coordinates, so the first lines are added to the item's position
    // to place the table's corner on the page.
    const QPointF origin = item->pos() + QPointF(grid.columns.value(0), grid.rows.value(0));
    QString text = "<table style=\"left: " + num(origin.x()) + "px; top: " + num(origin.y())
        + "px; position:absolute; width: " + num(grid.columns.last() - grid.columns.first() + 1)
        + "px; table-layout: fixed; border-collapse: separate; border-spacing: 0px;\">";
    bool rowOpen = false;
    const QList<PxGraphicsTableCellItem *> cells = table->cells();
    // The cells have to come row by row with ascending columns, since column 0 opens a row and the
    // last column closes it. In a table with one column the same cell does both.
    for (PxGraphicsTableCellItem *cell : cells) {
        const int column = cell->columnPos();
        const int row = cell->rowPos();
        const bool lastColumn = column == table->columnCount() - 1;
        const bool lastRow = row == table->rowCount() - 1;
        if (column == 0) {
            if (rowOpen)
                text += "</tr>";
            // The last row is one pixel higher for its bottom line, as tableCell reckons it too.
            text += "<tr style=\"height: " + num(grid.rows.at(row + 1) - grid.rows.at(row) + (lastRow ? 1 : 0))
                + "px;\">";
            rowOpen = true;
        }
        text += tableCell(cell, grid, lastColumn, lastRow);
        if (rowOpen && lastColumn) {
            text += "</tr>";
            rowOpen = false;
        }
    }
    if (rowOpen)
        text += "</tr>";
    return text + "</table>";
}

QString PxScormPlugin::testFragment(PxPageElement *item)
{
    auto *launcher = static_cast<PxGraphicsTestItem *>(item);
    ++m_resourceCounter;
    // One id names all parts of the test: test5 stands for the file test5.xml, the folder test5
    // for its media and the filename attribute of the link.
    const QString id = "test" + PxScormScenario::launcherNumber(launcher);
    qCDebug(pxProjects) << "Text Item is! Saving..." << id;
    // The test's file comes before its media in the package files list.
    registerFile(id + ".xml");
    QString refusal;
    QString told = tr("the test file can't be read");
    const MediaResult copied = copyTest(item->resFileName(), id, &refusal, &told);
    if (copied == MediaUnreadable || copied == MediaRefused) {
        // Takes back the registration made above, or the manifest would list a file the package
        // does not hold.
        m_packageFiles.removeOne(id + ".xml");
        // refusal is worded for the log and told for the teacher; a test that could not be
        // unpacked has no refusal, so a fixed text goes to the log.
        return leaveOut(item, copied == MediaRefused ? refusal : QString("test file not readable"), told);
    }
    if (copied == MediaNotWritten)
        fail("test " + item->resFileName());
    const QString p = positionStyle(item);
    const QTextDocument *caption = launcher->caption()->m_textItem->document();
    return "<a class=\"showBlock\" filename=\"" + id + ".xml\" style=\"" + p + sizeStyle(item, QString())
        + "word-wrap: break-word;" + PxScormTextWriter::holderStyle(caption) + "\">"
        + PxScormTextWriter::bodyInnerXml(caption) + "</a>";
}

PxScormPlugin::MediaResult PxScormPlugin::copyMedia(const QString &source, const QString &name) const
{
    QFile file(source);
    // Opened only to see that the source can be read. If the copy fails after that, it counts as a
    // failure to write, which stops the export instead of leaving the item out.
    if (source.isEmpty() || !QFileInfo(source).isFile() || !file.open(QIODevice::ReadOnly))
        return MediaUnreadable;
    file.close();
    return QFile::copy(source, workFolder() + "/" + name) ? MediaCopied : MediaNotWritten;
}

// The test's pictures and embedded objects go into the folder named like the test, so
// no file of a test can replace a package file or another test's file.
PxScormPlugin::MediaResult PxScormPlugin::copyTest(const QString &testFile, const QString &id, QString *refusal,
                                                   QString *told)
{
    // Every test is unpacked into this same folder, so it is emptied first; media of another test
    // would otherwise be copied along with this one.
    QDir unpacked(m_manager->workPath() + "/tmp_path");
    removeFolder(unpacked);
    QDir().mkpath(unpacked.path());
    QFile source(testFile);
    const bool readable = !testFile.isEmpty() && QFileInfo(testFile).isFile() && source.open(QIODevice::ReadOnly);
    source.close();
    // An unreadable file is not unpacked at all; -1 sends it the same way as a failed unpacking.
    const qint16 result = readable ? PxProjectsZipLib::unZip(testFile, unpacked.path()) : qint16(-1);
    const QString test = unpacked.filePath("test.xml");
    // A test file that is gone, unreadable or no test leaves its launcher out.
    MediaResult outcome = MediaUnreadable;
    if (result != 0) {
        qCDebug(pxProjects) << "ZIP ERROR " + QString::number(result) + " addToCourseTreeForSCORM";
    } else if (QFile::exists(test)) {
        *refusal = testRefusal(test, told);
        // Copied only once the test is accepted, so nothing of a refused test reaches the work
        // folder.
        outcome = refusal->isEmpty() ? copyUnpackedTest(unpacked, id) : MediaRefused;
    }
    removeFolder(unpacked);
    return outcome;
}

// "test.xml" of the unpacked folder as id + ".xml", the rest into the folder id.
PxScormPlugin::MediaResult PxScormPlugin::copyUnpackedTest(const QDir &unpacked, const QString &id)
{
    bool ok = QFile::copy(unpacked.filePath("test.xml"), workFolder() + "/" + id + ".xml");
    // Removed once it is copied, so the folder copy below does not carry the test file a second
    // time.
    QFile::remove(unpacked.filePath("test.xml"));
    // A test without media gets no folder.
    if (ok && !unpacked.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) {
        const QString media = workFolder() + "/" + id;
        ok = cpDir(unpacked.path(), media);
        QDirIterator files(media, QDir::Files, QDirIterator::Subdirectories);
        // Registered with the path inside the package: img/a.png of test5 becomes test5/img/a.png.
        while (files.hasNext())
            registerFile(id + "/" + QDir(media).relativeFilePath(files.next()));
    }
    return ok ? MediaCopied : MediaNotWritten;
}

// why goes to the log, and told goes to the list for the teacher. The empty string it returns
// stands for the item's fragment, so callers can return it as their own result.
QString PxScormPlugin::leaveOut(PxPageElement *item, const QString &why, const QString &told)
{
    qCWarning(pxProjects) << "Left out of the package:" << why << item->resFileName();
    m_leftOut.append(item);
    const QString name = QFileInfo(item->resFileName()).fileName();
    // With a file name the reason reads like "song.mp3: the sound file can't be read". One is
    // added for each item in m_leftOut, so both lists share their indexes.
    m_leftOutReasons.append(name.isEmpty() ? told : name + QStringLiteral(": ") + told);
    return QString();
}

QStringList PxScormPlugin::leftOutReasons() const
{
    return m_leftOutReasons;
}

// Plain pointers to items of the saved lesson, usable only as long as those items exist.
QList<PxPageElement *> PxScormPlugin::leftOutItems() const
{
    return m_leftOut;
}

void PxScormPlugin::registerFile(const QString &name)
{
    // Put in front, so the manifest lists the latest file first: a page, registered after the
    // files of its items, stands ahead of them.
    m_packageFiles.insert(0, name);
}

void PxScormPlugin::fail(const QString &what)
{
    // Only notes the failure and lets the caller go on; save() looks at the flag once the course
    // tree is done. The cause is told in the log alone, as save() answers with a bare code.
    qCDebug(pxProjects) << "SCORM export failed:" << what;
    m_failed = true;
}
