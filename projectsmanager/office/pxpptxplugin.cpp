/*
 * Imports a presentation package as a PxDocument with one page per slide. loadDocument unpacks the
 * package, reads presentation.xml for slide order and page size, then hands each slide to
 * loadSlide, which follows relations from slide to layout to master before it places any items.
 * Pictures, text shapes, the text of groups and tables are made in that order, and text reaches
 * the items as HTML that takes unset formatting from the shape, the layout and the master. Caches
 * of parsed masters, styles, placeholders and moved pictures are shared by all slides and fill
 * only between beginImport(true) and beginImport(false). The cancel flag travels by reference and
 * is tested where each loading step starts, so a change made during an import takes effect at the
 * next such test.
 */
#include "office/pxpptxplugin.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointF>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <QXmlQuery>
#include <algorithm>
#include "items/pixmap/pxgraphicspixmapitem.h"
#include "items/table/pxgraphicstablecellitem.h"
#include "items/table/pxgraphicstableitem.h"
#include "items/text/pxgtaphicstextitem.h"
#include "items/text/pxgtaphicstextitemprivate.h"
#include "model/pxdocument.h"
#include "model/pxeventpump.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxprojectslog.h"
#include "model/pxprojectsmanager.h"
#include "office/pxofficepicture.h"
#include "office/pxofficerefusal.h"
#include "office/pxofficeworkfolder.h"
#include "office/pxofficexml.h"
#include "pxxmlreadrules.h"

using PxOfficeXml::emuToPixels;

namespace {
// Prefix of the relationship types in their usual form. Parts of the Strict form still match,
// because getRelationsFromType brings both sides to the usual form before it compares them.
const char *const relationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Pixels, not EMU: stands in for whichever page side the presentation does not give.
const double defaultPageSide = 600.0;
// Shown by a text item or cell whose imported HTML leaves no text.
const QString unrecognizedText = QStringLiteral("Unrecognize text!!!");
} // namespace

// The first operand has to be made a QString, since two plain character pointers cannot be added.
const QString PxPptxPlugin::slideLayoutType = QString(relationshipsNamespace) + "/slideLayout";
const QString PxPptxPlugin::slideMasterType = QString(relationshipsNamespace) + "/slideMaster";
const QString PxPptxPlugin::imageType = QString(relationshipsNamespace) + "/image";
const QString PxPptxPlugin::slideType = QString(relationshipsNamespace) + "/slide";

// A null manager is accepted here; loadDocument tests for it and returns null before anything is
// made.
PxPptxPlugin::PxPptxPlugin(PxProjectsManager *manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
{
}

// Returns null on failure, but writes error only where a code is assigned below. A cancelled
// start, an empty path, a file that does not exist or a package without presentation.xml leave
// error as the caller set it, so the caller should give it a value first. A cancel in mid-import
// is no failure: the document comes back with the pages made so far.
PxDocument *PxPptxPlugin::loadDocument(QString file, short &error, bool &cancel)
{
    if (cancel)
        return nullptr;
    pumpEvents();
    if (file.isEmpty() || !m_manager || !QFileInfo::exists(file))
        return nullptr;

    // Has to live until the last slide is loaded: layouts, masters and media are read from this
    // folder slide by slide, not up front.
    PxOfficeWorkFolder work(m_manager->workPath());
    if (!work.unpack(file)) {
        error = PxOfficeWorkFolder::unpackError(file, UnpackFailed);
        return nullptr;
    }
    const QDir presentation(work.path() + "/ppt");
    QDomDocument settings;
    // Stays NotRefused when presentation.xml is absent or malformed, so error changes only when
    // the bounds on XML parts were the reason.
    short refused = PxOfficeRefusal::NotRefused;
    if (!presentation.exists() || !readPresentation(presentation, settings, &refused)) {
        if (refused != PxOfficeRefusal::NotRefused)
            error = refused;
        return nullptr;
    }
    // Asked before the folder check, so a package with neither a slide list nor a slides folder
    // reports NoSlides instead of a null without a code.
    const QStringList slides = slideFiles(presentation, settings.documentElement());
    if (slides.isEmpty()) {
        error = PxOfficeRefusal::NoSlides;
        return nullptr;
    }
    if (!hasPresentationFolders(presentation))
        return nullptr;
    const QSizeF pageSize = readPageSize(settings.documentElement());

    // baseName stops at the first dot: "lesson.v2.pptx" gives a document named "lesson".
    PxDocument *document = m_manager->createDocument(QFileInfo(file).baseName(), false);
    // Opens the caches only when there is a document to fill. With a null document the same call
    // leaves them empty and switched off.
    beginImport(document != nullptr);
    if (!document) {
        error = CreateFailed;
        return nullptr;
    }
    // One bad slide does not end the import: it is logged, with i counted from 0, and the next one
    // is tried. After a cancel the remaining turns end at the first test in loadSlide.
    for (int i = 0; i < slides.size(); ++i) {
        pumpEvents();
        if (!loadSlide(presentation, slides.at(i), document, cancel, pageSize))
            qCDebug(pxProjects) << "Slide №" << i << " not loaded (internal error)!";
    }
    // The cache keys are paths inside this import's work folder, so the entries must not outlast
    // it.
    beginImport(false);
    // A lesson without pages is no import of the presentation.
    if (document->logicChilds().isEmpty() && !cancel) {
        // Reached only without a cancel. An import cancelled before its first page returns the
        // empty document instead.
        delete document;
        error = PxOfficeRefusal::NoSlideRead;
        return nullptr;
    }
    return document;
}

// Clears the caches both when switching on and when switching off, so no entry passes from one
// import to the next. While off, the style, layout and master readers parse their part on each
// call, and takeMedia leaves files where they are.
void PxPptxPlugin::beginImport(bool on)
{
    m_importing = on;
    m_textStyles.clear();
    m_placeholders.clear();
    m_masters.clear();
    m_takenMedia.clear();
}

// Checks the folders without which no slide can load. slideMasters is not among them, because
// loadSlide goes on with the slide's own shapes when the master's file cannot be loaded.
bool PxPptxPlugin::hasPresentationFolders(const QDir &presentation) const
{
    if (!presentation.exists()) {
        qCDebug(pxProjects) << "\"/ppt\" path not exists! Exiting..." << presentation.absolutePath();
        return false;
    }
    if (!QFileInfo::exists(presentation.absolutePath() + "/slides")) {
        qCDebug(pxProjects) << "\"/ppt/slides\" path not exists! Exiting...";
        return false;
    }
    if (!QFileInfo::exists(presentation.absolutePath() + "/slideLayouts")) {
        qCDebug(pxProjects) << "\"/ppt/slidelayouts\" path not exists! Exiting...";
        return false;
    }
    return true;
}

// Leaves the parsed tree in settings for both the slide list and the page size. refused is passed
// on to readPart alone, so a file that is not there leaves it untouched.
bool PxPptxPlugin::readPresentation(const QDir &presentation, QDomDocument &settings, short *refused) const
{
    const QString path = presentation.absolutePath() + "/presentation.xml";
    QString message;
    if (!QFileInfo(path).isFile()) {
        qCDebug(pxProjects) << "Slide 8!";
        return false;
    }
    if (!PxOfficeXml::readPart(path, settings, &message, refused)) {
        qCDebug(pxProjects) << "Slide 9! " << message;
        return false;
    }
    if (settings.documentElement().isNull()) {
        qCDebug(pxProjects) << "Slide_settings DomDocument incorrect!";
        return false;
    }
    return true;
}

// The sides are independent: one that is missing keeps its default while the other is converted.
// With 9525 EMU to a pixel at 96 dots per inch, cx 12192000 gives 1280 and cy 6858000 gives 720.
QSizeF PxPptxPlugin::readPageSize(const QDomElement &presentation) const
{
    QSizeF size(defaultPageSide, defaultPageSide);
    const QDomElement slideSize = presentation.firstChildElement("p:sldSz");
    if (slideSize.isNull())
        return size;
    const QString cx = slideSize.attribute("cx");
    const QString cy = slideSize.attribute("cy");
    if (!cx.isEmpty())
        size.setWidth(emuToPixels(cx.toInt()));
    if (!cy.isEmpty())
        size.setHeight(emuToPixels(cy.toInt()));
    return size;
}

// The list in presentation.xml holds the order of the show, so it goes first. File numbers are
// used only when that list yields nothing at all, never to add to it.
QStringList PxPptxPlugin::slideFiles(QDir presentationFolder, const QDomElement &presentation)
{
    const QStringList listed = slideFilesByList(presentationFolder, presentation);
    return listed.isEmpty() ? slideFilesByNumber(presentationFolder) : listed;
}

// Each p:sldId names a relation by r:id, and the relation names the file: an entry with r:id
// "rId3" whose relation targets "slides/slide2.xml" yields "slide2.xml". Entries keep the order of
// the list, whatever the file numbers say. An id without a matching relation is passed over.
QStringList PxPptxPlugin::slideFilesByList(QDir presentationFolder, const QDomElement &presentation)
{
    const QDomElement list = presentation.firstChildElement("p:sldIdLst");
    if (list.isNull())
        return QStringList();
    const QList<PxPptxRelation> relations =
        getRelationsFromType(presentationFolder.absolutePath() + "/_rels/presentation.xml.rels", slideType);
    QStringList files;
    for (QDomElement slide = list.firstChildElement("p:sldId"); !slide.isNull();
         slide = slide.nextSiblingElement("p:sldId")) {
        const QString id = slide.attribute("r:id");
        for (const PxPptxRelation &relation : relations) {
            // A file listed twice is taken once, at its first place, so a slide never becomes two
            // pages.
            if (relation.id == id && !relation.target.isEmpty() && !files.contains(relation.target)) {
                files << relation.target;
                break;
            }
        }
    }
    return files;
}

// Sorts by the number as a number, so slide2.xml comes before slide10.xml, which an order by name
// would reverse. Names such as slide01.xml or slide2a.xml do not match the pattern and are left
// out.
QStringList PxPptxPlugin::slideFilesByNumber(QDir presentationFolder) const
{
    const QDir slides(presentationFolder.absolutePath() + "/slides");
    const QRegularExpression form("^slide([1-9][0-9]*)\\.xml$");
    QList<QPair<quint64, QString>> numbered;
    for (const QString &name : slides.entryList({"*.xml"}, QDir::Files, QDir::NoSort)) {
        const QRegularExpressionMatch match = form.match(name);
        if (match.hasMatch())
            numbered.append(qMakePair(match.captured(1).toULongLong(), name));
    }
    // Pairs compare by number first and by name only on a tie. A number too large for 64 bits
    // reads as 0 and so comes first.
    std::sort(numbered.begin(), numbered.end());
    QStringList files;
    for (const auto &entry : numbered)
        files << entry.second;
    return files;
}

// The result tells whether the slide was read through to its shapes, not whether a page exists: a
// return before createPage adds nothing to the document, while a later one leaves the page there.
bool PxPptxPlugin::loadSlide(QDir presentationFolder, QString slideFile, PxDocument *document, bool &cancel,
                             QSizeF pageSize)
{
    if (cancel)
        return false;
    pumpEvents();
    const QString root = presentationFolder.absolutePath();
    const QString slidePath = root + "/slides/" + slideFile;
    const QString slideRels = root + "/slides/_rels/" + slideFile + ".rels";
    if (!presentationFolder.exists() || !QFileInfo::exists(root + "/slides/_rels") || !QFileInfo::exists(slidePath)
        || !QFileInfo::exists(slideRels))
        return false;

    QDomDocument slide;
    if (!PxOfficeXml::readPart(slidePath, slide))
        return false;
    if (slide.documentElement().isNull()) {
        qCDebug(pxProjects) << "Slide DomDocument incorrect!" << slideFile;
        return false;
    }

    // Only the first layout relation counts. Its target has already lost its folders, which is why
    // the folder is put in front again below.
    const QList<PxPptxRelation> layouts = getRelationsFromType(slideRels, slideLayoutType);
    if (layouts.isEmpty() || layouts.first().target.isEmpty()) {
        qCDebug(pxProjects) << "SlideLayout not found! Exiting!" << (layouts.isEmpty() ? QString() : layouts.first().target);
        return false;
    }
    const QString layoutFile = layouts.first().target;
    // Relation ids are local to the part that uses them: rId2 of the slide and rId2 of its master
    // may be different files. These pictures therefore serve the slide's own shapes, and
    // loadSlideMaster reads its own list.
    const QList<PxPptxRelation> pictures = getRelationsFromType(slideRels, imageType);
    const QString layoutPath = root + "/slideLayouts/" + layoutFile;
    if (!QFileInfo::exists(layoutPath) || !QFileInfo::exists(root + "/slideLayouts/_rels")
        || !QFileInfo::exists(root + "/slideLayouts/_rels/" + layoutFile + ".rels"))
        return false;

    // Made only after the slide and its layout have been found, so that a slide failing those
    // tests leaves no blank page behind.
    PxGraphicsPageItem *page = m_manager->createPage(document, slideFile, pageSize, QString(), false);
    const QList<PxPptxRelation> masters =
        getRelationsFromType(root + "/slideLayouts/_rels/" + layoutFile + ".rels", slideMasterType);
    if (masters.isEmpty() || masters.first().target.isEmpty()) {
        qCDebug(pxProjects) << "SlideMaster not found! Exiting!" << (masters.isEmpty() ? QString() : masters.first().target);
        return false;
    }
    const QString masterFile = masters.first().target;
    // Runs before the slide's own shapes so that the master's pictures lie beneath them. A failure
    // costs only those pictures and the slide goes on.
    if (!loadSlideMaster(presentationFolder, masterFile, page, cancel))
        qCDebug(pxProjects) << "Slide Master : not loaded (internal error)!";

    const QDomElement shapes = slide.documentElement().firstChildElement("p:cSld");
    if (shapes.isNull()) {
        qCDebug(pxProjects) << "Slide DomDocument \"p:cSld\" not found!" << slideFile;
        return false;
    }
    const QDomElement tree = shapes.firstChildElement("p:spTree");
    if (tree.isNull()) {
        qCDebug(pxProjects) << "Slide DomDocument \"p:spTree\" not found!" << slideFile;
        return false;
    }
    return loadSlideShapes(presentationFolder, tree, page, cancel, pictures, layoutPath,
                           root + "/slideMasters/" + masterFile);
}

// Hands each loader the first element of its kind, and the loader walks the following siblings of
// the same name itself. Their results are not looked at, so true means that the tree was gone
// through, even when a cancel cut it short.
bool PxPptxPlugin::loadSlideShapes(QDir presentationFolder, const QDomElement &tree, PxGraphicsPageItem *page,
                                   bool &cancel, const QList<PxPptxRelation> &pictures,
                                   const QString &layoutPath, const QString &masterPath)
{
    // Kind by kind, so tables lie above text and text above pictures.
    const QDomElement picture = tree.firstChildElement("p:pic");
    if (!picture.isNull())
        loadPicture(presentationFolder, picture, pictures, page, cancel);
    const QDomElement shape = tree.firstChildElement("p:sp");
    if (!shape.isNull())
        loadTextShapes(presentationFolder, shape, page, cancel, layoutPath, masterPath);
    // Comes after the slide's own text shapes, so text inside groups is made later than all text
    // outside them, whatever their order in the file.
    const QDomElement group = tree.firstChildElement("p:grpSp");
    if (!group.isNull())
        loadShapes(presentationFolder, group, page, cancel, layoutPath);
    const QDomElement frame = tree.firstChildElement("p:graphicFrame");
    if (!frame.isNull())
        loadGraphicFrame(presentationFolder, frame, page, layoutPath, cancel);
    return true;
}

// Returns the matching relations in file order, with targets cut down to bare file names; callers
// supply the folder. An empty list stands alike for no file, an unreadable one and one without a
// match, so callers need a single test.
QList<PxPptxRelation> PxPptxPlugin::getRelationsFromType(QString relsFile, QString type)
{
    QList<PxPptxRelation> relations;
    QDomDocument dom;
    if (relsFile.isEmpty() || type.isEmpty() || !QFileInfo::exists(relsFile) || !PxOfficeXml::readPart(relsFile, dom))
        return relations;
    const QDomElement root = dom.documentElement();
    if (root.isNull()) {
        qCDebug(pxProjects) << "SlideRels DomDocument incorrect!" << relsFile;
        return relations;
    }
    for (QDomElement relation = root.firstChildElement("Relationship"); !relation.isNull();
         relation = relation.nextSiblingElement("Relationship")) {
        pumpEvents();
        // Both sides are converted because the file may use either form. A relation without a Type
        // reads as "none", which matches no type asked for here.
        if (PxOfficeXml::usualRelationshipType(relation.attribute("Type", "none"))
            != PxOfficeXml::usualRelationshipType(type))
            continue;
        const QString target = relation.attribute("Target");
        // "../slideLayouts/slideLayout3.xml" becomes "slideLayout3.xml". Without a slash
        // lastIndexOf gives -1, so mid starts at 0 and keeps the whole target.
        relations.append({target.mid(target.lastIndexOf('/') + 1), relation.attribute("Id")});
    }
    return relations;
}

// ---- masters, layouts and text styles

namespace {
// These matter only to the style query, which matches elements by namespace. The other readers
// compare prefixed tag names such as "p:sp", since parts are parsed without namespace processing.
const char *const presentationNamespace = "http://schemas.openxmlformats.org/presentationml/2006/main";
const char *const drawingNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";
// The same names in the Strict form of the format.
const char *const strictPresentationNamespace = "http://purl.oclc.org/ooxml/presentationml/main";
const char *const strictDrawingNamespace = "http://purl.oclc.org/ooxml/drawingml/main";

// The text styles a master has; only these names ever reach the style query.
bool isKnownTextStyle(const QString &name)
{
    // The name is joined into the query as text, so this list must hold nothing but valid element
    // names with a prefix the query declares.
    static const QStringList known = {"p:titleStyle", "p:bodyStyle", "p:otherStyle"};
    return known.contains(name);
}

// A master of the Strict form names its elements in the Strict namespaces; only the two
// known forms ever reach the query.
QString textStyleQuery(const QString &styleName, const QDomDocument &master)
{
    // Works as a plain attribute lookup because the parser does no namespace processing and so
    // keeps xmlns:p among the attributes. The choice has to fit the file: with the other form's
    // namespaces the same path would select nothing.
    const bool strict = master.documentElement().attribute("xmlns:p") == QLatin1String(strictPresentationNamespace);
    return QString("declare namespace p = \"") + (strict ? strictPresentationNamespace : presentationNamespace)
           + "\"; declare namespace a = \"" + (strict ? strictDrawingNamespace : drawingNamespace)
           + "\"; for $x in doc($myDocument)/p:sldMaster/p:txStyles/" + styleName + " return $x";
}

// The shape tree of a slide, layout or master part; null when the part lacks one.
QDomElement shapeTree(const QDomDocument &part)
{
    // Needs no tests between the steps, since firstChildElement of a null element is again null.
    return part.documentElement().firstChildElement("p:cSld").firstChildElement("p:spTree");
}
} // namespace

// Takes only the master's top-level pictures; its text shapes are not put on the page. Called once
// for every slide, so pictures of a shared master are made anew on each page, while the parsed
// master comes from the cache.
bool PxPptxPlugin::loadSlideMaster(QDir presentationFolder, QString masterFile, PxGraphicsPageItem *page,
                                   bool &cancel)
{
    if (cancel)
        return false;
    pumpEvents();
    if (!presentationFolder.exists() || masterFile.isEmpty() || !page)
        return false;
    const QString root = presentationFolder.absolutePath();
    const QString masterPath = root + "/slideMasters/" + masterFile;
    const QString relsPath = root + "/slideMasters/_rels/" + masterFile + ".rels";
    if (!QFileInfo::exists(masterPath) || !QFileInfo::exists(root + "/slideMasters/_rels")
        || !QFileInfo::exists(relsPath))
        return false;
    const QList<PxPptxRelation> pictures = getRelationsFromType(relsPath, imageType);

    // An unknown path yields a null document, which is the sign to read the file.
    QDomDocument master = m_masters.value(masterPath);
    if (master.isNull()) {
        if (!PxOfficeXml::readPart(masterPath, master))
            return false;
        // Cheap to keep, as copies of a QDomDocument share one tree. A master that failed to parse
        // is not stored, so the next slide tries it again.
        if (m_importing)
            m_masters.insert(masterPath, master);
    }
    const QDomElement element = master.documentElement();
    if (element.isNull()) {
        qCDebug(pxProjects) << "Master DomDocument incorrect!" << masterFile;
        return false;
    }
    if (element.firstChildElement("p:cSld").isNull()) {
        qCDebug(pxProjects) << "Master DomDocument \"p:cSld\" not found!" << masterFile;
        return false;
    }
    const QDomElement tree = shapeTree(master);
    if (tree.isNull()) {
        qCDebug(pxProjects) << "Master DomDocument \"p:spTree\" not found!" << masterFile;
        return false;
    }
    const QDomElement picture = tree.firstChildElement("p:pic");
    if (!picture.isNull())
        loadPicture(presentationFolder, picture, pictures, page, cancel);
    return true;
}

// Caching front of readLayoutPlaceholder, giving the placeholder's list levels and, through rect,
// its frame in EMU. rect is always overwritten, with zeros when nothing is found, so a caller's
// starting value does not survive the call.
QList<PxPptxTextStyle> PxPptxPlugin::loadSlideLayout(QString layoutPath, QString placeholderType,
                                                     QString placeholderIndex, QRectF &rect)
{
    rect = QRectF(0, 0, 0, 0);
    // The line breaks keep the three parts apart; joined directly, type "a" with index "11" and
    // type "a1" with index "1" would share a key.
    const QString key = layoutPath + QLatin1Char('\n') + placeholderType + QLatin1Char('\n') + placeholderIndex;
    const auto known = m_placeholders.constFind(key);
    if (known != m_placeholders.constEnd()) {
        rect = known->rect;
        return known->levels;
    }
    const QList<PxPptxTextStyle> levels = readLayoutPlaceholder(layoutPath, placeholderType, placeholderIndex, rect);
    // Empty results are stored too, so a placeholder the layout lacks is searched for only once in
    // an import.
    if (m_importing)
        m_placeholders.insert(key, {levels, rect});
    return levels;
}

// Looks for the placeholder with exactly this type and idx, where a missing idx equals an empty
// one. The first match with an a:lstStyle ends the search. A match without one still sets rect and
// the search goes on, so the frame may be known while the returned levels are empty.
QList<PxPptxTextStyle> PxPptxPlugin::readLayoutPlaceholder(const QString &layoutPath, const QString &placeholderType,
                                                           const QString &placeholderIndex, QRectF &rect)
{
    QDomDocument layout;
    if (layoutPath.isEmpty() || placeholderType.isEmpty() || !PxOfficeXml::readPart(layoutPath, layout))
        return QList<PxPptxTextStyle>();
    if (layout.documentElement().isNull()) {
        qCDebug(pxProjects) << "Slide layout DomDocument incorrect!" << layoutPath;
        return QList<PxPptxTextStyle>();
    }
    for (QDomElement shape = shapeTree(layout).firstChildElement("p:sp"); !shape.isNull();
         shape = shape.nextSiblingElement("p:sp")) {
        pumpEvents();
        const QDomElement placeholder =
            shape.firstChildElement("p:nvSpPr").firstChildElement("p:nvPr").firstChildElement("p:ph");
        if (placeholder.isNull() || placeholder.attribute("type") != placeholderType
            || placeholder.attribute("idx") != placeholderIndex)
            continue;
        const QDomElement transform = shape.firstChildElement("p:spPr").firstChildElement("a:xfrm");
        const QDomElement offset = transform.firstChildElement("a:off");
        // Position and size are set separately, each keeping the other's values, because either
        // element may be missing.
        if (!offset.isNull())
            rect = QRectF(offset.attribute("x", "0").toInt(), offset.attribute("y", "0").toInt(), rect.width(),
                          rect.height());
        const QDomElement extent = transform.firstChildElement("a:ext");
        if (!extent.isNull())
            rect = QRectF(rect.x(), rect.y(), extent.attribute("cx", "0").toInt(),
                          extent.attribute("cy", "0").toInt());
        const QDomElement listStyle = shape.firstChildElement("p:txBody").firstChildElement("a:lstStyle");
        if (!listStyle.isNull())
            return parseStyleLevels(listStyle);
    }
    return QList<PxPptxTextStyle>();
}

// Caching front of readTextStyles, on the same plan as loadSlideLayout: empty results are kept as
// well, and nothing is stored outside an import.
QList<PxPptxTextStyle> PxPptxPlugin::loadTextStyles(QString masterPath, QString styleName)
{
    const QString key = masterPath + QLatin1Char('\n') + styleName;
    const auto known = m_textStyles.constFind(key);
    if (known != m_textStyles.constEnd())
        return *known;
    const QList<PxPptxTextStyle> levels = readTextStyles(masterPath, styleName);
    if (m_importing)
        m_textStyles.insert(key, levels);
    return levels;
}

// Goes from tree to bytes to query to text and back to a tree, because the query reads from a
// device and hands its result over as a string. Each failure on the way gives an empty list, which
// later lookups take as "the master says nothing".
QList<PxPptxTextStyle> PxPptxPlugin::readTextStyles(const QString &masterPath, const QString &styleName)
{
    // The name comes from the imported file: anything but a known style finds nothing,
    // so no text of the file ever becomes part of the query.
    QDomDocument master;
    // The name is tested first, so an unknown style costs no file access.
    if (!isKnownTextStyle(styleName) || !QFileInfo::exists(masterPath) || !PxOfficeXml::readPart(masterPath, master))
        return QList<PxPptxTextStyle>();
    QByteArray bytes = master.toByteArray(1);
    // The query reads through this buffer and does not own it, so bytes, buffer and the open state
    // must last until evaluateTo has finished.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QXmlQuery query;
    // Must come before setQuery, which compiles the text and would otherwise meet $myDocument as
    // an undeclared variable.
    query.bindVariable("myDocument", &buffer);
    query.setQuery(textStyleQuery(styleName, master), QUrl());
    QString result;
    if (!query.isValid() || !query.evaluateTo(&result))
        return QList<PxPptxTextStyle>();
    QDomDocument style;
    PxXmlReadRules::setContent(style, result);
    // Covers both a result that would not parse and a query that selected nothing, since neither
    // leaves a root element.
    if (style.documentElement().isNull()) {
        qCDebug(pxProjects) << "titleStyle DomDocument incorrect!";
        return QList<PxPptxTextStyle>();
    }
    return parseStyleLevels(style.documentElement());
}

// Makes one record for each child whose name starts with "a:lvl" and passes over all others.
// Records stay in file order, and byLevel later finds them by that position. Values are kept as
// the attribute text, where empty means "not given": inheritance rests on this, so a default
// filled in here would hide the value of the next list.
QList<PxPptxTextStyle> PxPptxPlugin::parseStyleLevels(QDomNode listStyle)
{
    QList<PxPptxTextStyle> levels;
    for (QDomElement element = listStyle.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        pumpEvents();
        const QString name = element.tagName();
        if (!name.startsWith("a:lvl"))
            continue;
        PxPptxTextStyle style;
        style.isSet = true;
        // The digit follows the five characters of "a:lvl", so "a:lvl3pPr" gives 3. Anything but a
        // digit there gives 0.
        style.level = qint16(name.mid(5, 1).toInt());
        style.align = element.attribute("algn");
        style.marginLeft = element.attribute("marL");
        for (QDomElement property = element.firstChildElement(); !property.isNull();
             property = property.nextSiblingElement()) {
            pumpEvents();
            const QString tag = property.tagName();
            if (tag == "a:buFont") {
                style.bulletFont = property.attribute("typeface");
            } else if (tag == "a:buChar") {
                style.bulletChar = property.attribute("char");
            } else if (tag == "a:defRPr") {
                style.bold = property.attribute("b");
                style.italic = property.attribute("i");
                style.underline = property.attribute("u");
                style.fontSize = property.attribute("sz");
                for (QDomElement fill = property.firstChildElement(); !fill.isNull();
                     fill = fill.nextSiblingElement()) {
                    pumpEvents();
                    // Only a colour written as a:srgbClr is read. A fill given in another way
                    // leaves the colour empty, and so open to inheritance.
                    if (fill.tagName() == "a:solidFill")
                        style.color = fill.firstChildElement("a:srgbClr").attribute("val");
                }
            }
        }
        levels.append(style);
    }
    return levels;
}

// ---- text bodies as HTML

namespace {
// Turns the format's short names into values for the align attribute of HTML; a name not listed
// here passes through unchanged.
QString alignment(const QString &algn)
{
    if (algn == "l")
        return "left";
    if (algn == "r")
        return "right";
    if (algn == "ctr")
        return "center";
    return algn;
}

// The record of a level (1-based) in a list read by position; null when the list is shorter.
const PxPptxTextStyle *byLevel(const QList<PxPptxTextStyle> &list, int level)
{
    // The pointer leads into the caller's list and is good only while that list lives unchanged.
    // Level 0 finds nothing, because counting starts at 1.
    return level >= 1 && level <= list.size() ? &list.at(level - 1) : nullptr;
}

// Any underline style but "none" underlines; "1" is kept for files that write it.
bool isUnderlined(const QString &value)
{
    // The format names its line styles, so "sng" and "dbl" both underline. An empty value does
    // not, as it means that no list gave one.
    return !value.isEmpty() && value != "none" && value != "0" && value != "false";
}
} // namespace

// Gathers the three sources of inherited formatting in their order of precedence: the body's own
// list style, then the layout, then the master. Each paragraph adds one block, even an empty
// paragraph, so the result is empty only for a body without any a:p, which callers take as "no
// text to show".
QString PxPptxPlugin::textBodyToHtml(QDomElement body, QList<PxPptxTextStyle> layoutLevels,
                                     QList<PxPptxTextStyle> masterLevels)
{
    Levels levels;
    const QDomElement listStyle = body.firstChildElement("a:lstStyle");
    if (!listStyle.isNull())
        levels.own = parseStyleLevels(listStyle);
    levels.layout = layoutLevels;
    levels.master = masterLevels;
    QString html;
    for (QDomElement paragraph = body.firstChildElement("a:p"); !paragraph.isNull();
         paragraph = paragraph.nextSiblingElement("a:p")) {
        pumpEvents();
        html += paragraphToHtml(paragraph, levels);
    }
    return html;
}

// The paragraph's own properties must be read first: they fix the level and whether a bullet is
// forbidden, and inheritBullet relies on both. The opening tag is held without its closing bracket
// until the end, so that a style can still be added to it.
QString PxPptxPlugin::paragraphToHtml(const QDomElement &paragraph, const Levels &levels)
{
    Paragraph out;
    const QDomElement properties = paragraph.firstChildElement("a:pPr");
    if (!properties.isNull())
        readParagraphProperties(properties, levels, out);
    // A bullet of the paragraph's own or an explicit a:buNone settles the matter; only silence
    // lets the lists decide.
    if (out.bullet.isEmpty() && !out.noBullet)
        inheritBullet(levels, out);
    if (!out.bullet.isEmpty() && !out.noBullet) {
        // The margin is still EMU text here: 342900 becomes 36px. A margin of "0" is left out as
        // it would change nothing.
        if (!out.margin.isEmpty() && out.margin != "0")
            out.style += "margin-left: " + QString::number(emuToPixels(out.margin.toDouble()), 'g', 6) + "px; ";
        // Replaces the p tag set by readParagraphProperties, and its alignment with it. Each
        // bulleted paragraph becomes a list of one item, so neighbouring items are not joined into
        // one list.
        out.opening = "<ul><li";
        out.ending = "</li></ul>";
    }
    for (QDomElement child = paragraph.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        pumpEvents();
        // Other children, such as a:pPr, add nothing to the content.
        if (child.tagName() == "a:r" || child.tagName() == "a:br")
            out.content += runToHtml(child, levels);
    }
    // True only when there was neither a run nor a break, since runToHtml returns at least an
    // empty span. The block is still written, so a blank paragraph is not lost.
    if (out.content.isEmpty()) {
        out.opening = "<p";
        out.ending = "</p>";
        out.content = "<tr> </tr>";
    }
    QString block = out.opening;
    if (!out.style.isEmpty())
        block += " style=\"" + out.style + "\"";
    return block + ">" + out.content + out.ending;
}

// An a:buNone outranks an a:buChar in the same paragraph. The margin is looked up here only for a
// bullet of the paragraph's own, first in the body's list style and then in the layout; an
// inherited bullet gets its margin in inheritBullet.
void PxPptxPlugin::readParagraphProperties(const QDomElement &properties, const Levels &levels,
                                           Paragraph &out) const
{
    out.level = quint16(properties.attribute("lvl").toUInt());
    if (out.level == 0)
        out.level = 1;
    if (!properties.firstChildElement("a:buNone").isNull()) {
        out.noBullet = true;
    } else {
        const QDomElement bullet = properties.firstChildElement("a:buChar");
        if (!bullet.isNull()) {
            out.bullet = bullet.attribute("char");
            if (const PxPptxTextStyle *own = byLevel(levels.own, out.level))
                out.margin = own->marginLeft;
            if (out.margin.isEmpty())
                if (const PxPptxTextStyle *layout = byLevel(levels.layout, out.level))
                    out.margin = layout->marginLeft;
        }
    }
    out.opening = "<p align=\"" + alignment(properties.attribute("algn", "l")) + "\"";
}

// Goes from the nearest list to the farthest and stops at the first bullet. The margin is settled
// on its own, by the first list that gives one: if the body's level has marL 457200 but no bullet
// and the layout's has one, the layout's bullet is shown with the body's margin of 48 pixels.
void PxPptxPlugin::inheritBullet(const Levels &levels, Paragraph &out) const
{
    for (const QList<PxPptxTextStyle> *list : {&levels.own, &levels.layout, &levels.master}) {
        const PxPptxTextStyle *record = byLevel(*list, out.level);
        if (!record)
            continue;
        out.bullet = record->bulletChar;
        if (out.margin.isEmpty())
            out.margin = record->marginLeft;
        if (!out.bullet.isEmpty())
            return;
    }
}

// Inheritance happens inside runStyle, so a run or break without a:rPr becomes a plain span and
// takes no values from the levels. A break is wrapped in a span like text, which lets its own font
// size count.
QString PxPptxPlugin::runToHtml(const QDomElement &run, const Levels &levels)
{
    const QDomElement properties = run.firstChildElement("a:rPr");
    const QString style = properties.isNull() ? QString() : runStyle(properties, levels);
    const QString text = run.tagName() == "a:br" ? QStringLiteral("<br/>") : runText(run);
    QString span = "<span";
    if (!style.isEmpty())
        span += " style =\"" + style + "\"";
    return span + ">" + text + "</span>";
}

// Joins the a:t elements of the run. Only the first child of each is looked at, so one without any
// content adds nothing.
QString PxPptxPlugin::runText(const QDomElement &run)
{
    QString text;
    for (QDomElement t = run.firstChildElement("a:t"); !t.isNull(); t = t.nextSiblingElement("a:t")) {
        pumpEvents();
        const QDomNode node = t.firstChild();
        if (!node.isText())
            continue;
        const QString data = node.toText().data();
        // The file's text is text, never markup: "a<b & c" arrives as written.
        text += data.isEmpty() ? QStringLiteral(" ") : data.toHtmlEscaped();
    }
    return text;
}

// The member pointer lets one lookup serve colour, bold, italic and underline. It asks the first
// record of each list, whatever the paragraph's level, and an empty result tells the caller to use
// its default.
QString PxPptxPlugin::firstRecordValue(const Levels &levels, QString PxPptxTextStyle::*field)
{
    for (const QList<PxPptxTextStyle> *list : {&levels.own, &levels.layout, &levels.master}) {
        if (!list->isEmpty() && !(list->first().*field).isEmpty())
            return list->first().*field;
    }
    return QString();
}

// Each property is taken from the run if given there and only then from the lists. The test is for
// empty text, not for "off": b="0" on a run is a value, so it ends the search and keeps an
// inherited bold from applying.
QString PxPptxPlugin::runStyle(const QDomElement &properties, const Levels &levels) const
{
    QString style;
    const QDomElement complexScript = properties.firstChildElement("a:cs");
    const QString family = complexScript.isNull() ? QStringLiteral("Arial") : complexScript.attribute("typeface", "Arial");
    style += "font-family: " + family + "; ";

    QString size = properties.attribute("sz");
    // The size asks only the layout, not the other two lists. With no layout levels, 2400 stands
    // for 24 points, which comes to 32 pixels; a run's own 1800 gives 18 points and 24 pixels.
    if (size.isEmpty())
        size = levels.layout.isEmpty() ? QStringLiteral("2400") : levels.layout.first().fontSize;
    // Sizes are in hundredths of a point; text is laid out in pixels.
    style += "font-size: " + QString::number(PxOfficeXml::pointsToPixels(size.toInt() / 100.0)) + "px; ";

    QString color = properties.firstChildElement("a:solidFill").firstChildElement("a:srgbClr").attribute("val");
    if (color.isEmpty())
        color = firstRecordValue(levels, &PxPptxTextStyle::color);
    style += "color: #" + (color.isEmpty() ? QStringLiteral("000000") : color) + "; ";

    QString bold = properties.attribute("b");
    if (bold.isEmpty())
        bold = firstRecordValue(levels, &PxPptxTextStyle::bold);
    if (bold == "1")
        style += "font-weight: bold; ";
    QString italic = properties.attribute("i");
    if (italic.isEmpty())
        italic = firstRecordValue(levels, &PxPptxTextStyle::italic);
    if (italic == "1")
        style += "font-style: italic; ";
    QString underline = properties.attribute("u");
    if (underline.isEmpty())
        underline = firstRecordValue(levels, &PxPptxTextStyle::underline);
    if (isUnderlined(underline))
        style += "text-decoration: underline; ";
    return style;
}

// ---- shapes and pictures

namespace {
struct Frame
{
    double x = 0, y = 0, width = 0, height = 0; // EMU
};

// The "a:xfrm" of an element's "p:spPr"; zeros for what is missing.
Frame readFrame(const QDomElement &element)
{
    // Fits shapes and pictures, which keep their transform inside p:spPr. A graphic frame has a
    // p:xfrm of its own, which loadTable reads itself.
    Frame frame;
    const QDomElement transform = element.firstChildElement("p:spPr").firstChildElement("a:xfrm");
    const QDomElement offset = transform.firstChildElement("a:off");
    if (!offset.isNull()) {
        frame.x = offset.attribute("x", "0").toDouble();
        frame.y = offset.attribute("y", "0").toDouble();
    }
    const QDomElement extent = transform.firstChildElement("a:ext");
    if (!extent.isNull()) {
        frame.width = extent.attribute("cx", "0").toDouble();
        frame.height = extent.attribute("cy", "0").toDouble();
    }
    return frame;
}

QPointF pixelPosition(double x, double y)
{
    return QPointF(emuToPixels(x), emuToPixels(y));
}
} // namespace

// Walks from the given shape through its following p:sp siblings, for a slide's tree as well as
// for a group. The flag is tested once before the walk, so a row of shapes that was begun is
// finished.
bool PxPptxPlugin::loadTextShapes(QDir, QDomElement shape, PxGraphicsPageItem *page, bool &cancel,
                                  QString layoutPath, QString masterPath)
{
    if (cancel)
        return false;
    pumpEvents();
    for (; !shape.isNull(); shape = shape.nextSiblingElement("p:sp"))
        loadTextShape(shape, page, layoutPath, masterPath);
    return true;
}

// Takes formatting and, where needed, the frame from the layout's matching placeholder, then turns
// the body into HTML. The item is created last, so a shape without text leaves nothing on the
// page.
void PxPptxPlugin::loadTextShape(const QDomElement &shape, PxGraphicsPageItem *page, const QString &layoutPath,
                                 const QString &masterPath)
{
    pumpEvents();
    Frame frame = readFrame(shape);
    QRectF placeholderFrame(0, 0, -1, -1);
    QList<PxPptxTextStyle> layoutLevels, masterLevels;
    const QDomElement placeholder =
        shape.firstChildElement("p:nvSpPr").firstChildElement("p:nvPr").firstChildElement("p:ph");
    const QString type = placeholder.attribute("type");
    // Also false for a shape that is no placeholder, as a null element has no attributes. Such a
    // shape asks neither layout nor master.
    if (!type.isEmpty()) {
        layoutLevels = loadSlideLayout(layoutPath, type, placeholder.attribute("idx"), placeholderFrame);
        // Type "title" asks for "p:titleStyle" and "body" for "p:bodyStyle". A type such as
        // "ctrTitle" makes a name that is not a known style, and the master then adds nothing.
        masterLevels = loadTextStyles(masterPath, "p:" + type + "Style");
    }
    // Only a shape without any size of its own takes the layout's frame, and then its position
    // too. A layout placeholder at x 838200 with cx 10515600 puts the item at 88 pixels with a
    // width of 1104. The height is not copied, because the item below is created without using it.
    if (frame.width == 0 && frame.height == 0) {
        frame.x = placeholderFrame.x();
        frame.y = placeholderFrame.y();
        frame.width = placeholderFrame.width();
    }
    const QDomElement body = shape.firstChildElement("p:txBody");
    const QString html = body.isNull() ? QString() : textBodyToHtml(body, layoutLevels, masterLevels);
    if (html.isEmpty())
        return;
    PxGtaphicsTextItem *item = m_manager->createTextItem(page, QString(), pixelPosition(frame.x, frame.y),
                                                          QSizeF(emuToPixels(frame.width), 10));
    item->safeSetHtml(html);
    // Can be asked only after the HTML is set, since the built document alone shows whether any
    // text came out of it.
    if (item->m_textItem->document()->toPlainText().isEmpty())
        item->safeSetPlainText(unrecognizedText);
}

bool PxPptxPlugin::loadShapes(QDir presentationFolder, QDomElement group, PxGraphicsPageItem *page, bool &cancel,
                              QString)
{
    if (cancel)
        return false;
    pumpEvents();
    // Only the group's own text shapes, at their child coordinates; nested groups,
    // pictures and frames of a group are not read.
    for (; !group.isNull(); group = group.nextSiblingElement("p:grpSp")) {
        pumpEvents();
        const QDomElement shape = group.firstChildElement("p:sp");
        // The empty paths switch inheritance off: with them the layout and master readers return
        // nothing, so text in a group has only its own formatting and frame.
        if (!shape.isNull())
            loadTextShapes(presentationFolder, shape, page, cancel, QString(), QString());
    }
    return true;
}

// relations must come from the part that holds the picture, slide or master, or r:embed would lead
// to the wrong file. A picture without an id, size or file is passed over and the walk goes on
// with the next.
bool PxPptxPlugin::loadPicture(QDir presentationFolder, QDomElement picture, QList<PxPptxRelation> relations,
                               PxGraphicsPageItem *page, bool &cancel)
{
    if (cancel)
        return false;
    pumpEvents();
    for (; !picture.isNull(); picture = picture.nextSiblingElement("p:pic")) {
        pumpEvents();
        const QString id =
            picture.firstChildElement("p:blipFill").firstChildElement("a:blip").attribute("r:embed");
        const Frame frame = readFrame(picture);
        if (id.isEmpty() || frame.height <= 0 || frame.width <= 0)
            continue;
        QString target;
        for (const PxPptxRelation &relation : relations) {
            if (relation.id == id) {
                target = relation.target;
                break;
            }
        }
        // The unpacked path, used below as the key of m_takenMedia even after the file itself has
        // moved.
        const QString file = presentationFolder.absolutePath() + "/media/" + target;
        // A picture already taken into the document is no longer where it was unpacked.
        const bool taken = m_takenMedia.contains(file);
        // taken has to be part of this test, or the second use of a moved picture would be dropped
        // because its file is gone from the work folder.
        if (target.isEmpty() || (!taken && !QFileInfo(file).isFile()))
            continue;
        const QSizeF size(emuToPixels(frame.width), emuToPixels(frame.height));
        const bool made =
            PxOfficePicture::create(m_manager, page, takeMedia(file, page), pixelPosition(frame.x, frame.y), size);
        // Undone only if this picture did the taking. When an earlier one already uses the file,
        // moving it back would pull it from under that item.
        if (!made && !taken)
            returnMedia(file); // no picture: nothing of it stays in the document
    }
    return true;
}

// Returns the path to make the picture from: the file's place in the document's folder once moved,
// or the given path when it was not. The caller can use either without knowing which it got.
// Nothing is moved outside an import or when the page does not belong to a PxDocument.
QString PxPptxPlugin::takeMedia(const QString &file, PxGraphicsPageItem *page)
{
    const auto known = m_takenMedia.constFind(file);
    if (known != m_takenMedia.constEnd())
        return *known;
    auto *document = page && m_importing ? dynamic_cast<PxDocument *>(page->rootParent()) : nullptr;
    if (!document)
        return file;
    // The work folder goes at the end of the import: a move spares the copy and its sync.
    const QString target = document->tmpPath() + "/" + QFileInfo(file).fileName();
    // The tests run before the rename, which alone changes anything: a file of that name already
    // in the document's folder is not replaced, and the folder is made if needed.
    if (QFileInfo::exists(target) || !QDir().mkpath(document->tmpPath()) || !QFile::rename(file, target))
        return file;
    // Recorded only after a successful move, so an entry always means that the file has left the
    // work folder.
    m_takenMedia.insert(file, target);
    return target;
}

// Undoes takeMedia. Removing the entry matters as much as moving the file, for the next picture
// with the same file must look for it in the work folder again. If nothing was moved, take gives
// an empty path and nothing happens; if the move back fails, the file is deleted.
void PxPptxPlugin::returnMedia(const QString &file)
{
    const QString target = m_takenMedia.take(file);
    if (!target.isEmpty() && !QFile::rename(target, file))
        QFile::remove(target);
}

// ---- tables

namespace {
// Tables beyond this many cells are not made: a few kilobytes of markup could
// otherwise ask for millions of cell items.
const qint64 maxTableCells = 10000;

// A grid width in whole pixels: whole centimetres first, the remainder dropped.
int columnPixels(qint64 emu)
{
    // The integer division drops the part of a centimetre: 914400 EMU is 2.54 cm, counted as 2,
    // and 2 times 37.795 is cut to 75 pixels. A width below 360000 EMU gives 0.
    return int(double(emu / qint64(PxOfficeXml::emuPerCentimetre)) * PxOfficeXml::pixelsPerCentimetre);
}
} // namespace

// Walks the sibling frames; one that holds something other than a table is passed over by
// loadTable.
bool PxPptxPlugin::loadGraphicFrame(QDir, QDomElement frame, PxGraphicsPageItem *page, QString, bool &cancel)
{
    if (cancel)
        return false;
    pumpEvents();
    for (; !frame.isNull(); frame = frame.nextSiblingElement("p:graphicFrame")) {
        pumpEvents();
        loadTable(frame, page);
    }
    return true;
}

// Goes through the rows twice: first to count them, so the size is known and checked before any
// item exists, then to fill the cells that the table item made.
void PxPptxPlugin::loadTable(const QDomElement &frame, PxGraphicsPageItem *page)
{
    const QDomElement transform = frame.firstChildElement("p:xfrm");
    const QDomElement offset = transform.firstChildElement("a:off");
    const QDomElement table =
        frame.firstChildElement("a:graphic").firstChildElement("a:graphicData").firstChildElement("a:tbl");
    if (table.isNull())
        return;
    QList<qint64> widths;
    for (QDomElement column = table.firstChildElement("a:tblGrid").firstChildElement("a:gridCol");
         !column.isNull(); column = column.nextSiblingElement("a:gridCol")) {
        pumpEvents();
        widths << column.attribute("w", "0").toLongLong();
    }
    int rows = 0;
    for (QDomElement row = table.firstChildElement("a:tr"); !row.isNull(); row = row.nextSiblingElement("a:tr")) {
        pumpEvents();
        ++rows;
    }
    // The product is formed in 64 bits so it cannot overflow. Counting at least one column and one
    // row keeps a table without a grid within the limit too: 0 columns and 20000 rows count as
    // 20000 cells and are refused.
    if (qint64(qMax(1, widths.size())) * qMax(1, rows) > maxTableCells) {
        qCDebug(pxProjects) << "Table too large, not imported:" << widths.size() << "columns," << rows << "rows";
        return;
    }
    // A column the grid does not describe takes the width of the whole table.
    const qint64 tableWidth = transform.firstChildElement("a:ext").attribute("cx", "0").toLongLong();
    // The casts to quint16 lose nothing: with the product at most 10000 and each factor counted as
    // at least 1, neither number can exceed 10000.
    PxGraphicsTableItem *item = m_manager->createTableItem(
        page, quint16(widths.size()), quint16(rows),
        pixelPosition(offset.attribute("x", "0").toDouble(), offset.attribute("y", "0").toDouble()));
    const QList<PxGraphicsTableCellItem *> cells = item->cells();
    // Runs on across the rows and is not reset, so the nth a:tc of the file goes to the nth entry
    // of cells.
    int index = 0;
    for (QDomElement row = table.firstChildElement("a:tr"); !row.isNull(); row = row.nextSiblingElement("a:tr")) {
        pumpEvents();
        // Cut to whole pixels: h 370840 is 38.9 and gives 38. It is set as a minimum height on
        // each cell of the row.
        const int height = int(emuToPixels(row.attribute("h", "20").toDouble()));
        for (QDomElement cell = row.firstChildElement("a:tc"); !cell.isNull();
             cell = cell.nextSiblingElement("a:tc"), ++index) {
            pumpEvents();
            // Cells beyond rows x columns have no place in the table.
            if (index >= cells.size())
                continue;
            PxGraphicsTableCellItem *target = cells.at(index);
            const int column = target->columnPos();
            target->setTextWidth(columnPixels(column < widths.size() ? widths.at(column) : tableWidth));
            target->setMinHeight(height);
            // These attributes mark a cell covered by a merged neighbour. It still gets its width
            // and height, but its text is not shown.
            if (cell.attribute("vMerge").isEmpty() && cell.attribute("hMerge").isEmpty())
                setCellText(target, cell.firstChildElement("a:txBody"));
        }
    }
    item->setVisible(true);
}

// A cell has no layout or master to inherit from, so only the list style in its own body can fill
// gaps. A run that has a:rPr but no size therefore comes out at the default 32 pixels. Without a
// body, or with one that has no paragraphs, the cell stays as it was created.
void PxPptxPlugin::setCellText(PxGraphicsTableCellItem *cell, const QDomElement &body)
{
    if (body.isNull())
        return;
    const QString html = textBodyToHtml(body, QList<PxPptxTextStyle>(), QList<PxPptxTextStyle>());
    if (html.isEmpty())
        return;
    cell->setHtml(html);
    if (cell->document()->toPlainText().isEmpty())
        cell->setPlainText(unrecognizedText);
}
