/*
 * Unpacks a .docx file into a work folder, reads the body of its main part and stacks the
 * paragraphs on pages of a new document. loadDocument() unpacks and hands over to readBody(),
 * which checks the totals before it creates anything and then passes the paragraphs to
 * placeParagraph() in order. A Walk carries the current page, the next free height, the running
 * totals and the refusal from one paragraph to the next. recursiveLoadFromDocx() runs the same
 * placement over a body that is already parsed.
 */
#include "office/docx/pxdocxplugin.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include "items/pixmap/pxgraphicspixmapitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "model/pxdocument.h"
#include "model/pxeventpump.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectslog.h"
#include "model/pxprojectsmanager.h"
#include "office/docx/pxdocxbody.h"
#include "office/docx/pxdocxparagraph.h"
#include "office/pxofficepicture.h"
#include "office/pxofficeworkfolder.h"
#include "office/pxofficexml.h"

namespace {

const QSizeF PageSize(793.7007874015748, 1122.51968503937); // A4 at 96 dots per inch
const int LeftEdge = 20;
const int FirstTop = 20;
const int Gap = 10;
// Taken off the page width; with text starting at LeftEdge, 20 stays free on the right.
const int TextMargin = 40;
const int TextHeight = 10;
const QLatin1String PageName("From Docx Page");
const QLatin1String ImageRelationship("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");

// Drawing extents count in whole centimetres.
int emuToWholeCentimetrePixels(qint64 emu)
{
    // Integer division drops the broken centimetre: at 360000 EMU each, 914400 counts as 2, and
    // anything under 360000 as 0.
    const qint64 centimetres = emu / qint64(PxOfficeXml::emuPerCentimetre);
    const double pixels = PxOfficeXml::pixelsPerCentimetre * double(centimetres);
    // The bound comes before the cast, because converting a double outside the range of int is
    // undefined.
    return int(qBound(-1e9, pixels, 1e9));
}

double twipsToCentimetres(double twips)
{
    // A twip is 1/1440 inch, so 11906 twips come to about 21 cm.
    return twips / 1440 * 2.54;
}

// The size is logged and nothing more: pages are made with PageSize whatever the section says.
void logSectionSize(const QDomElement &section)
{
    const QDomElement size = section.firstChildElement(QStringLiteral("w:pgSz"));
    if (size.isNull())
        return;
    const double width = size.attribute(QStringLiteral("w:w"), QStringLiteral("11906")).toDouble();
    const double height = size.attribute(QStringLiteral("w:h"), QStringLiteral("16838")).toDouble();
    qCDebug(pxProjects) << "new page size: " << twipsToCentimetres(width) << ":" << twipsToCentimetres(height);
}

// The refusal of a document whose paragraphs make more items, or hold more text, than
// an import makes; NotRefused when it is within both.
short beyondWhatAnImportMakes(qint64 items, qint64 text)
{
    // Items are tested first, so a document beyond both bounds is reported as too many items. A
    // total equal to a bound still passes.
    if (items > PxOfficeRefusal::MaxItems)
        return PxOfficeRefusal::TooManyItems;
    if (text > PxOfficeRefusal::MaxTextCharacters)
        return PxOfficeRefusal::TooMuchText;
    return PxOfficeRefusal::NotRefused;
}

} // namespace

// The state of one body walk.
struct PxDocxPlugin::Walk
{
    QString wordFolder;
    QList<PxDocxRelation> relations;
    // Null when the given item is no page or a following page could not be made; nothing is placed
    // from then on.
    PxGraphicsPageItem *page = nullptr;
    // Top of the next item, measured on the current page.
    int y = FirstTop;
    int pageNumber = 1;
    qint64 items = 0; // pictures and paragraphs with text met so far
    qint64 text = 0;  // characters of their text
    short refused = PxOfficeRefusal::NotRefused;
};

PxDocxPlugin::PxDocxPlugin(PxProjectsManager *manager, QObject *)
    : QObject(nullptr)
    , m_manager(manager)
{
}

PxDocument *PxDocxPlugin::loadDocument(QString file, short &error, bool &cancel)
{
    // This return and the next leave error untouched, so a null result does not always come with a
    // code.
    if (cancel)
        return nullptr;
    pumpEvents();
    if (file.isEmpty() || !m_manager || !QFileInfo::exists(file))
        return nullptr;
    // The body, its relationships and the pictures are all looked up beneath this folder, so work
    // stays in scope until readBody() has returned.
    PxOfficeWorkFolder work(m_manager->workPath());
    if (!work.unpack(file)) {
        error = PxOfficeWorkFolder::unpackError(file, UnpackFailed);
        return nullptr;
    }
    return readBody(file, work.path(), error);
}

PxDocument *PxDocxPlugin::readBody(const QString &file, const QString &workFolder, short &error)
{
    const QString partPath = QDir(workFolder).absolutePath() + QLatin1String("/word/document.xml");
    PxDocxBody body;
    const PxDocxBody::Outcome outcome = body.read(partPath);
    // Only a refusal carries a code; other failures to read the body return null with error
    // unchanged.
    if (outcome == PxDocxBody::Refused)
        error = body.refusal();
    if (outcome != PxDocxBody::Read) {
        qCDebug(pxProjects) << "Document part not read:" << body.message();
        return nullptr;
    }
    qCDebug(pxProjects) << "root found";
    // Checked before the document is created, so this refusal has nothing to undo.
    // placeParagraph() counts again as it goes.
    const short beyond = beyondWhatAnImportMakes(body.itemsFound(), body.textFound());
    if (beyond != PxOfficeRefusal::NotRefused) {
        qCWarning(pxProjects) << "Document not imported:" << body.itemsFound() << "paragraphs and pictures,"
                              << body.textFound() << "characters of text";
        error = beyond;
        return nullptr;
    }
    logSectionSize(body.sectionProperties());
    qCDebug(pxProjects) << "body found";
    const QFileInfo info(file);
    PxDocument *doc = m_manager->createDocument(info.baseName(), info.absoluteFilePath(), true);
    PxGraphicsPageItem *page = m_manager->createPage(doc, PageName, PageSize, QString(), true);
    // The final slash is needed, as the relationship and media paths are made by plain joining.
    Walk walk = startWalk(QFileInfo(partPath).absolutePath() + QLatin1String("/"), page);
    for (int i = 0; i < body.paragraphCount() && walk.refused == PxOfficeRefusal::NotRefused; ++i) {
        const QDomElement paragraph = body.paragraph(i);
        // A paragraph beyond the bounds of a part refuses the document; one that does not
        // build (the part as a whole did) is left out.
        if (!paragraph.isNull())
            placeParagraph(walk, paragraph);
        else
            walk.refused = body.refusal();
    }
    if (walk.refused != PxOfficeRefusal::NotRefused) {
        qCWarning(pxProjects) << "Document not imported, refused:" << walk.refused;
        // The document was created before the walk, so it has to go here: the caller gets a whole
        // import or null.
        delete doc;
        error = walk.refused;
        return nullptr;
    }
    return doc;
}

// An empty argument, an unreadable file and a file without a match all give the same empty list.
QList<PxDocxRelation> PxDocxPlugin::getRelationsFromType(QString relsFile, QString type)
{
    QList<PxDocxRelation> relations;
    if (relsFile.isEmpty() || type.isEmpty())
        return relations;
    QDomDocument dom(QStringLiteral("rels_document"));
    if (!QFileInfo(relsFile).isFile() || !PxOfficeXml::readPart(relsFile, dom))
        return relations;
    const QDomElement root = dom.documentElement();
    if (root.isNull()) {
        qCDebug(pxProjects) << "SlideRels DomDocument incorrect!" << relsFile;
        return relations;
    }
    for (QDomElement rel = root.firstChildElement(QStringLiteral("Relationship")); !rel.isNull();
         rel = rel.nextSiblingElement(QStringLiteral("Relationship"))) {
        // Both sides pass through the same function, so two spellings that it maps to one form
        // count as a match.
        if (PxOfficeXml::usualRelationshipType(rel.attribute(QStringLiteral("Type"), QStringLiteral("none")))
            != PxOfficeXml::usualRelationshipType(type))
            continue;
        const QString target = rel.attribute(QStringLiteral("Target"));
        // "media/image1.png" becomes "image1.png". Without a slash lastIndexOf() gives -1, and
        // mid(0) keeps the whole target.
        relations.append({target.mid(target.lastIndexOf(QLatin1Char('/')) + 1), rel.attribute(QStringLiteral("Id"))});
    }
    return relations;
}

PxDocxPlugin::Walk PxDocxPlugin::startWalk(const QString &wordFolder, QGraphicsItem *page)
{
    Walk walk;
    walk.wordFolder = wordFolder;
    walk.relations = getRelationsFromType(wordFolder + QLatin1String("_rels/document.xml.rels"), ImageRelationship);
    walk.page = dynamic_cast<PxGraphicsPageItem *>(page);
    qCDebug(pxProjects) << "In recursive";
    return walk;
}

// Only direct "w:p" children are placed; one inside a table, say, is passed over. Unlike in
// readBody(), a refusal just ends the loop, and what was placed before it stays.
void PxDocxPlugin::recursiveLoadFromDocx(QString wordFolder, QDomDocument &, QDomElement &body, QGraphicsItem *page)
{
    Walk walk = startWalk(wordFolder, page);
    for (QDomElement child = body.firstChildElement(); !child.isNull() && walk.refused == PxOfficeRefusal::NotRefused;
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("w:p"))
            placeParagraph(walk, child);
    }
}

void PxDocxPlugin::placeParagraph(Walk &walk, const QDomElement &element)
{
    qCDebug(pxProjects) << "Paragraph found";
    pumpEvents();
    const PxDocxParagraph paragraph(element);
    // Once a page could not be made, nothing further has a place.
    if (!walk.page)
        return;
    // A paragraph with both a picture and text counts as two items. The totals grow before
    // anything is placed, so the paragraph that goes beyond a bound leaves nothing on the page.
    walk.items += int(paragraph.hasPicture()) + int(paragraph.hasText());
    walk.text += paragraph.textLength();
    walk.refused = beyondWhatAnImportMakes(walk.items, walk.text);
    if (walk.refused != PxOfficeRefusal::NotRefused)
        return;
    // The picture goes first because it moves walk.y down, and the text then starts beneath it.
    if (paragraph.hasPicture())
        placePicture(walk, paragraph.pictureId(), paragraph.pictureWidth(), paragraph.pictureHeight());
    if (paragraph.hasText())
        placeText(walk, paragraph.html());
}

void PxDocxPlugin::placePicture(Walk &walk, const QString &pictureId, qint64 width, qint64 height)
{
    QString target;
    // The first relationship with this id wins.
    for (const PxDocxRelation &relation : qAsConst(walk.relations)) {
        if (relation.id == pictureId) {
            target = relation.target;
            break;
        }
    }
    const QSizeF size(emuToWholeCentimetrePixels(width), emuToWholeCentimetrePixels(height));
    const QString file = walk.wordFolder + QLatin1String("media/") + target;
    PxGraphicsPixmapItem *item = PxOfficePicture::create(m_manager, walk.page, file, QPointF(LeftEdge, walk.y), size);
    // The height moves on only when an item was made, so a failed picture leaves no gap. New pages
    // are started by placeText() alone.
    if (item)
        walk.y = int(walk.y + item->boundingRect().height() + Gap);
}

void PxDocxPlugin::placeText(Walk &walk, const QString &html)
{
    const int textWidth = int(walk.page->boundingRect().width() - TextMargin);
    PxGtaphicsTextItem *item =
        m_manager->createTextItem(walk.page, QString(), QPointF(LeftEdge, walk.y), QSizeF(textWidth, TextHeight));
    // The text goes in before the height is measured, since the page break below depends on it.
    item->safeSetHtml(html);
    // On a page 1122.5 high, text at 1000 that is 113 high gives 1123 and moves to a new page; at
    // 112 high it gives 1122 and stays.
    if (walk.y + item->boundingRect().height() + Gap >= walk.page->rect().height()) {
        ++walk.pageNumber;
        // The second page is called "From Docx Page_2"; the first carries no number.
        PxGraphicsPageItem *next = m_manager->createPage(walk.page->logicParent(),
                                                         PageName + QLatin1Char('_') + QString::number(walk.pageNumber),
                                                         PageSize, QString(), true);
        if (!next) {
            // The text has no page to go to and is dropped. The null page makes placeParagraph()
            // skip what follows, but the import itself is not refused.
            delete item;
            walk.page = nullptr;
            return;
        }
        // The item already made is moved rather than built again, so its position has to be reset
        // from the old page to the top of the new one.
        item->setParentItem(next);
        item->setPos(LeftEdge, FirstTop);
        item->setVisible(true);
        walk.page = next;
        walk.y = FirstTop;
    }
    // Serves both cases: after a page change, 20 plus a height of 50 plus the gap of 10 puts the
    // next item at 80. Text taller than a page is not split.
    walk.y = int(walk.y + item->boundingRect().height() + Gap);
}
