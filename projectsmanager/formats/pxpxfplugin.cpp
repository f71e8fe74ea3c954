/*
 * Reads lessons and saved pages or elements from an archive or a folder into documents, tells
 * which kind an archive holds, and writes documents back. load unpacks into a work folder,
 * buildByPieces makes a leading "Project" from the stream, and what that leaves to the whole
 * reading goes through buildWhole and build; both ways end in readNode, which turns elements into
 * items. Saving writes document.xml, reads back what was written and only then replaces the
 * target. m_identifiers, m_pendingActions and the target document of m_items hold state for one
 * read at a time.
 */
#include "formats/pxpxfplugin.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QScopedPointer>
#include <QTimer>
#include "formats/pxdomwriter.h"
#include "formats/pxpxfidentifiers.h"
#include "formats/pxpxfplugincensus.h"
#include "formats/pxpxfwrittencontent.h"
#include "formats/pxreadfailure.h"
#include "items/text/pxgtaphicstextitem.h"
#include "model/pxdocument.h"
#include "model/pxeventpump.h"
#include "model/pxfolderhelpers.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxpageelement.h"
#include "model/pxprojectslog.h"
#include "model/pxprojectsmanager.h"
#include "pxprojectsziplib.h"
#include "pxutils.h"
#include "pxzipentrydevice.h"
#include "pxscenarioactionelement.h"
#include "pxscenarioeventelement.h"
#include "pxxmlreadrules.h"
#include "zipentryrules.h"

namespace {

const char DocumentXml[] = "document.xml";

// Archives unpacked in this process.
quint64 unpackCount = 0;

// How long reading a tree goes on without letting the event loop run.
const qint64 ReadingPumpPeriodMs = 15;

// Why an archive was not unpacked, in the user's language.
QString unpackFailure(qint16 code)
{
    // The size limit is kept in bytes and shown in GiB: shifting right by 30 divides by
    // 1073741824, so 2147483648 shows as 2 and a fraction is dropped.
    switch (code) {
    case PxProjectsZipLib::ZipTooLarge:
        return PxPxfPlugin::tr("the archive would expand to more than %1 GiB, or to more than %2 times its own size")
            .arg(ZipEntryRules::DefaultMaxTotalSize >> 30)
            .arg(ZipEntryRules::DefaultMaxRatio);
    case PxProjectsZipLib::ZipUnsafeEntry:
        return PxPxfPlugin::tr("the archive holds a file that would land outside its folder");
    case PxProjectsZipLib::ZipSourceUnreadable:
        return PxPxfPlugin::tr("the file cannot be opened");
    case PxProjectsZipLib::ZipTargetUnusable:
        return PxPxfPlugin::tr("the work folder cannot be written");
    default:
        return PxPxfPlugin::tr("it is no archive of a lesson, or the archive is damaged");
    }
}

// Why an archive was refused, unpacked or read in place, kept for the window that asked.
void noteUnpackFailure(qint16 code)
{
    PxReadFailure::set(PxPxfPlugin::tr("The file was not unpacked: %1.").arg(unpackFailure(code)));
}

// Why document.xml was refused, kept for the window that asked for the read.
void noteRefusal(const PxXmlRefusal &refusal)
{
    PxReadFailure::set(PxPxfPlugin::tr("The file's document.xml was not read: %1.").arg(refusal.userText()));
}

bool flagValue(const QDomElement &element, const QString &name)
{
    // Only a stored number equal to 1 counts as set: a missing attribute, "0", "2" or "true"
    // (which toUInt turns into 0) all read as false.
    return element.attribute(name, QStringLiteral("0")).toUInt() == 1;
}

PxPxfPlugin::TreeWriter &substituteWriter()
{
    // One writer for the whole process, empty until setTreeWriter fills it; writeDocumentXml falls
    // back to PxDomWriter while it is empty.
    static PxPxfPlugin::TreeWriter writer;
    return writer;
}

// The kind a child of the document element holds when it is the first of its name.
PxPxfPlugin::PxfKind contentKindOf(const QDomElement &element)
{
    static const char *const tags[] = {"Project", "PageTemplate", "ElementTemplate"};
    for (int i = 0; i < 3; ++i) {
        // A second "Project" yields UnknownKind, which matches contentElement: that takes the
        // first element of a name. The loop index is cast to the kind, so the tag order here must
        // follow the order of the enum values.
        if (element.tagName() == QLatin1String(tags[i]))
            return element.previousSiblingElement(element.tagName()).isNull() ? PxPxfPlugin::PxfKind(i)
                                                                               : PxPxfPlugin::UnknownKind;
    }
    return PxPxfPlugin::UnknownKind;
}

} // namespace

PxPxfPlugin::PxPxfPlugin(PxProjectsManager *manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_items(manager)
{
}

PxPxfPlugin::~PxPxfPlugin() = default;

// All loads through one manager share this folder, and the next unpacking replaces its contents.
// takeFiles also compares against this path to tell unpacked files, which may be moved, from a
// folder that has to be copied.
QString PxPxfPlugin::workFolder() const
{
    return m_manager ? m_manager->workPath() + "/tmp_path" : QString();
}

bool PxPxfPlugin::unpackToWork(const QString &file, const char *operation)
{
    PxReadFailure::clear();
    const QString work = workFolder();
    // Old contents go first, or files of an earlier archive would end up in this lesson's folder.
    removeWorkFolder(work);
    QDir().mkpath(work);
    // Counted before unpacking, so a failed attempt counts too.
    ++unpackCount;
    const qint16 code = PxProjectsZipLib::unZip(file, work);
    if (code != PxProjectsZipLib::ZipOk) {
        qCDebug(pxProjects) << "ZIP ERROR " << code << operation;
        noteUnpackFailure(code);
        return false;
    }
    return true;
}

short PxPxfPlugin::unpackAndRead(const QString &file, const char *operation, QDomDocument &dom)
{
    if (!unpackToWork(file, operation))
        return ArchiveFailed;
    pumpEvents();
    const short error = readDocumentXml(workFolder(), dom);
    if (error == NoError)
        pumpEvents();
    return error;
}

short PxPxfPlugin::readDocumentXml(const QString &folder, QDomDocument &dom)
{
    QFile file(folder + "/" + DocumentXml);
    if (!file.open(QIODevice::ReadOnly)) {
        PxReadFailure::set(tr("The file holds no document.xml."));
        return OpenFailed;
    }
    return parseDocumentXml(&file, file.fileName(), dom);
}

short PxPxfPlugin::parseDocumentXml(QIODevice *xml, const QString &origin, QDomDocument &dom)
{
    PxXmlRefusal refusal;
    QString message;
    int line = 0;
    // A refusal means that the text broke a reading rule and brings its own wording; without one,
    // the reason names the line and the parser's message instead. Callers get XmlFailed for both.
    if (PxXmlReadRules::readTree(dom, xml, origin, &refusal, &message, &line))
        return NoError;
    if (!refusal.isNull())
        noteRefusal(refusal);
    else
        PxReadFailure::set(tr("The file's document.xml is damaged at line %1: %2.").arg(line).arg(message));
    return XmlFailed;
}

PxPxfPlugin::PxfKind PxPxfPlugin::kindOf(const QStringList &tags)
{
    static const char *const names[] = {"Project", "PageTemplate", "ElementTemplate"};
    for (int i = 0; i < 3; ++i) {
        // The kinds are tried in table order, not in the order of the tags: "ElementTemplate"
        // followed by "Project" gives ProjectKind, just as contentElement chooses it from a tree.
        if (tags.contains(QLatin1String(names[i])))
            return PxfKind(i);
    }
    PxReadFailure::set(tr("The file's document.xml holds no lesson, page or element."));
    return UnknownKind;
}

QDomElement PxPxfPlugin::contentElement(const QDomDocument &dom, PxfKind *kind)
{
    static const char *const tags[] = {"Project", "PageTemplate", "ElementTemplate"};
    const QDomElement root = dom.documentElement();
    // Only direct children of the document element are looked at, and kind is written on both
    // outcomes, so callers may pass it uninitialised.
    for (int i = 0; i < 3; ++i) {
        const QDomElement content = root.firstChildElement(QLatin1String(tags[i]));
        if (!content.isNull()) {
            *kind = PxfKind(i);
            return content;
        }
    }
    *kind = UnknownKind;
    PxReadFailure::set(tr("The file's document.xml holds no lesson, page or element."));
    return QDomElement();
}

// May return null, for UnknownKind or when the manager makes no document; both callers turn that
// into CreateFailed.
PxDocument *PxPxfPlugin::createFor(PxfKind kind, const QDomElement &content)
{
    switch (kind) {
    case ProjectKind:
        return m_manager->createDocument(content.attribute(QStringLiteral("name"), QStringLiteral("New Document")),
                                         QString(), true);
    case PageTemplateKind:
        return m_manager->createDocument(tr("Saved Page"), QString(), true);
    case ElementTemplateKind:
        return m_manager->createDocument(tr("Saved Element"), QString(), true);
    default:
        return nullptr;
    }
}

// On failure the document is left for the caller to delete, with error and the reason set; on
// success error is not touched.
bool PxPxfPlugin::takeFiles(PxDocument *document, const QString &source, short &error)
{
    const QString folder = document->tmpPath();
    QDir old(folder);
    // The folder has to be gone first: QDir::rename does not replace an existing one.
    removeFolder(old);
    // The unpacked work folder is not needed afterwards: moving it saves a copy of every file.
    const bool moved = source == workFolder() && QDir().rename(source, folder);
    // A source other than the work folder is copied, not moved, so it stays with its owner; a
    // rename that fails falls back to the copy too.
    if (!moved && !cpDir(source, folder)) {
        qCDebug(pxProjects) << "Document files not copied from" << source << "to" << folder;
        PxReadFailure::set(tr("The files of the lesson could not be copied into its folder."));
        error = CopyFailed;
        return false;
    }
    return true;
}

// Takes over the document: it is deleted here if its files cannot be brought in. Otherwise the
// order matters: files first, then identifiers, then the walk that makes items from the corrected
// tree.
PxDocument *PxPxfPlugin::build(PxDocument *document, PxfKind kind, const QString &source, QDomElement &content,
                               short &error)
{
    if (!takeFiles(document, source, error)) {
        delete document;
        return nullptr;
    }
    const QString folder = document->tmpPath();
    // Only a project's "unicid" names a document; a page template's names its page, which
    // keeps its identifier (and the actions aimed at it) unless that one is taken.
    const QString storedDocumentId = kind == ProjectKind ? content.attribute(QStringLiteral("unicid")) : QString();
    PxPxfIdentifiers identifiers(m_manager, storedDocumentId, document->uniqueId());
    // Both calls change the tree before recursiveLoad, since readPage and readScenario take
    // identifiers straight from the attributes. An action read earlier would keep the old target.
    identifiers.renewPages(content, false);
    PxPxfIdentifiers::retargetActions(content, identifiers.renewed());
    QGraphicsItem *parent = document;
    // A saved element comes without a page, so a 500 by 500 page is made to hold it; the other
    // kinds hang directly on the document.
    if (kind == ElementTemplateKind)
        parent = m_manager->createPage(document, tr("Saved Element"), QSizeF(500, 500), QString(), true);
    pumpEvents();
    m_items.setTargetDocument(document);
    // Most pages of a lesson just opened are never shown before it is closed: their texts
    // are laid out and their pictures decoded when first shown.
    const bool deferring = m_manager->isDeferringItemContent();
    // The manager's earlier setting is put back after the walk, not simply switched off, in case
    // the caller had deferral on already.
    m_manager->setDeferringItemContent(true);
    m_identifiers = &identifiers;
    recursiveLoad(folder, content, parent);
    // Points to a local object, so it has to be cleared before this method returns.
    m_identifiers = nullptr;
    m_manager->setDeferringItemContent(deferring);
    // First page before the rest: texts built here are no longer deferred, so layOutRestWhenIdle
    // does not spend its limit on them.
    layOutFirstPage(document);
    layOutRestWhenIdle(document);
    m_items.setTargetDocument(nullptr);
    error = NoError;
    return document;
}

// The state of a lesson built piece by piece.
struct PxPxfPlugin::Pieces
{
    // Null until a document has been created for the lesson; takePiece and buildByPieces use that
    // as the sign that nothing was begun.
    PxDocument *document = nullptr;
    QDomElement content;
    QScopedPointer<PxPxfIdentifiers> identifiers;
    // Held back until the end: an action may aim at a page in a later piece, whose new identifier
    // is not known yet.
    QList<PendingAction> actions;
    bool deferring = false; // the manager's own, while the pieces are read
    short error = NoError;
};

// Three outcomes: a finished document; null with error and reason set; or null with readWhole set,
// when the caller must go on with the whole tree. In the last case whole holds that tree if the
// reader kept it, and is null if the caller has to parse document.xml again.
PxDocument *PxPxfPlugin::buildByPieces(const QString &source, short &error, QDomDocument *whole, bool *readWhole)
{
    *readWhole = false;
    QFile file(source + "/" + DocumentXml);
    if (!file.open(QIODevice::ReadOnly)) {
        PxReadFailure::set(tr("The file holds no document.xml."));
        error = OpenFailed;
        return nullptr;
    }
    Pieces pieces;
    QDomDocument rest;
    PxXmlRefusal refusal;
    // Depth 2: the children of the document element's children, "Project" among them.
    const PxXmlStreamTree::Result result = PxXmlReadRules::readPieces(
        &file, 2, [&](const QDomNode &node) { return takePiece(pieces, source, node); }, &rest, &refusal);
    file.close();
    if (result == PxXmlStreamTree::Built && !pieces.document) {
        *whole = rest; // nothing was handed over: what stays is the whole tree
        *readWhole = true;
        error = NoError;
        return nullptr;
    }
    if (result == PxXmlStreamTree::Built) {
        error = NoError;
        return finishPieces(pieces, true);
    }
    // Whatever was built is dropped before the cause is sorted out. A rule refusal or an error
    // noted in pieces is final; for anything else the whole-tree reading gets a try.
    finishPieces(pieces, false);
    if (result == PxXmlStreamTree::Refused) {
        noteRefusal(refusal);
        error = XmlFailed;
    } else if (pieces.error != NoError) {
        error = pieces.error;
    } else {
        *readWhole = true;
    }
    return nullptr;
}

// One child of the document element's child: the first piece of the "Project" that
// comes first makes the document; pieces of other elements are not read, as the whole
// tree's other elements are not.
bool PxPxfPlugin::takePiece(Pieces &pieces, const QString &source, const QDomNode &node)
{
    const QDomElement parent = node.parentNode().toElement();
    if (!pieces.document) {
        // A lesson that does not come first is left to the whole reading: with "ElementTemplate"
        // ahead of "Project", contentElement still finds the lesson.
        if (parent.tagName() != QLatin1String("Project") || !parent.previousSiblingElement().isNull())
            return false;
        pieces.document = createFor(ProjectKind, parent);
        if (!pieces.document) {
            pieces.error = CreateFailed;
            return false;
        }
        if (!takeFiles(pieces.document, source, pieces.error))
            return false;
        pieces.deferring = m_manager->isDeferringItemContent();
        // Set only after the files are in and the old deferral setting is saved: finishPieces
        // takes a non-null content as the sign that there is something to restore.
        pieces.content = parent;
        pieces.identifiers.reset(
            new PxPxfIdentifiers(m_manager, parent.attribute(QStringLiteral("unicid")), pieces.document->uniqueId()));
        m_items.setTargetDocument(pieces.document);
        m_manager->setDeferringItemContent(true);
        m_pendingActions = &pieces.actions;
        m_identifiers = pieces.identifiers.data();
        pumpEvents();
    }
    // Pieces of other elements, those of a second "Project" among them, are passed over while the
    // reading goes on.
    if (parent != pieces.content)
        return true;
    if (node.isElement()) {
        QDomElement element = node.toElement();
        // The piece may itself be a "Page", hence withRoot. This has to run before readNode, which
        // takes the page's identifier from the attribute.
        pieces.identifiers->renewPages(element, true);
    }
    readNode(pieces.document->tmpPath(), node, pieces.document);
    return true;
}

// Completes a lesson built piece by piece (its actions follow renewed identifiers), or
// deletes what was built of one that was not read to its end.
PxDocument *PxPxfPlugin::finishPieces(Pieces &pieces, bool built)
{
    // Both pointers aim into pieces, which ends with buildByPieces, so they are cleared on success
    // and failure alike.
    m_pendingActions = nullptr;
    m_identifiers = nullptr;
    if (!pieces.content.isNull()) {
        m_manager->setDeferringItemContent(pieces.deferring);
        m_items.setTargetDocument(nullptr);
    }
    if (!built) {
        delete pieces.document; // a half-read document never stays behind
        return nullptr;
    }
    const QHash<QString, QString> &renewed = pieces.identifiers->renewed();
    // A target missing from the map stays as it is: with "a" renewed to "b", an action on "a" goes
    // to "b" and one on "c" keeps "c".
    for (const PendingAction &action : qAsConst(pieces.actions)) {
        action.event->addAction(new PxScenarioActionElement(
            renewed.value(action.archElementId, action.archElementId), action.pageElementId,
            PxScenarioActionElement::CastType(action.castType), action.actionName));
    }
    layOutFirstPage(pieces.document);
    layOutRestWhenIdle(pieces.document);
    return pieces.document;
}

PxDocument *PxPxfPlugin::buildWhole(const QDomDocument &dom, const QString &source, short &error)
{
    PxfKind kind;
    QDomElement content = contentElement(dom, &kind);
    if (content.isNull()) {
        error = NoContent;
        return nullptr;
    }
    PxDocument *document = createFor(kind, content);
    pumpEvents();
    if (!document) {
        error = CreateFailed;
        return nullptr;
    }
    return build(document, kind, source, content, error);
}

// The first page is shown as soon as the document opens: its texts are laid out now.
void PxPxfPlugin::layOutFirstPage(PxDocument *document)
{
    // Only the first page is handled, and only its direct children; the return after it ends the
    // search.
    for (PxArchElement *element : document->buildArchList(PxFlags::AllElements)) {
        auto *page = dynamic_cast<PxGraphicsPageItem *>(element);
        if (!page)
            continue;
        for (QGraphicsItem *item : page->childItems()) {
            if (item->type() == PxGtaphicsTextItem::Type)
                static_cast<PxGtaphicsTextItem *>(item)->buildDeferredText();
        }
        return;
    }
}

// The texts of the other pages are laid out in short slices while the editor waits for
// the user, so most are ready when their pages are first shown: those of the first pages,
// up to IdleLayoutTexts; the rest as their pages are shown.
void PxPxfPlugin::layOutRestWhenIdle(PxDocument *document)
{
    // QPointer turns null when a text is deleted before its turn, so the list may outlive the
    // items it names.
    QList<QPointer<PxGtaphicsTextItem>> waiting;
    for (PxArchElement *element : document->buildArchList(PxFlags::AllElements)) {
        if (!dynamic_cast<PxGraphicsPageItem *>(element))
            continue;
        for (QGraphicsItem *item : element->childItems()) {
            if (item->type() == PxGtaphicsTextItem::Type && static_cast<PxGtaphicsTextItem *>(item)->isTextDeferred()
                && waiting.size() < IdleLayoutTexts)
                waiting << static_cast<PxGtaphicsTextItem *>(item);
        }
    }
    if (waiting.isEmpty())
        return;
    // The document owns the timer, so closing the document early ends the work. An interval of 0
    // fires whenever the event loop gets round to it.
    auto *timer = new QTimer(document);
    timer->setInterval(0);
    connect(timer, &QTimer::timeout, timer, [timer, waiting]() mutable {
        QElapsedTimer slice;
        slice.start();
        // The time is checked before each text, so a slice may run past 5 ms by one long text. The
        // list captured by the lambda shrinks from one timeout to the next until it is empty.
        while (!waiting.isEmpty() && slice.elapsed() < 5) {
            // In page order: the pages right after the first are the next ones shown.
            if (PxGtaphicsTextItem *text = waiting.takeFirst())
                text->buildDeferredText();
        }
        if (waiting.isEmpty())
            timer->deleteLater();
    });
    timer->start();
}

PxDocument *PxPxfPlugin::load(QString file, short &error)
{
    if (!m_manager || file.isEmpty())
        return nullptr;
    if (!unpackToWork(file, "load")) {
        error = ArchiveFailed;
        return nullptr;
    }
    pumpEvents();
    const QString work = workFolder();
    bool readWhole = false;
    QDomDocument dom;
    PxDocument *document = buildByPieces(work, error, &dom, &readWhole);
    if (readWhole && dom.isNull()) {
        // The unpacked files went with a document given up half-way: unpacked again.
        error = QFileInfo::exists(work + "/" + DocumentXml) ? readDocumentXml(work, dom)
                                                            : unpackAndRead(file, "load", dom);
    }
    // error is NoError here either from buildByPieces, which handed back the whole tree, or from
    // the second reading; a failure there keeps its code and reason.
    if (readWhole && error == NoError)
        document = buildWhole(dom, work, error);
    // Nothing is left to remove when the folder was moved; after a copy or a failure it may still
    // hold the unpacked files.
    removeWorkFolder(work);
    pumpEvents();
    return document;
}

// The folder is copied, not moved, unless it is the work folder itself. Only a lesson is accepted:
// a page or element template ends in NoContent, unlike in load.
PxDocument *PxPxfPlugin::loadUncompressed(QString folder, short &error)
{
    if (!m_manager)
        return nullptr;
    PxReadFailure::clear();
    bool readWhole = false;
    QDomDocument dom;
    PxDocument *document = buildByPieces(folder, error, &dom, &readWhole);
    if (!readWhole)
        return document;
    if (dom.isNull())
        error = readDocumentXml(folder, dom);
    if (error != NoError)
        return nullptr;
    QDomElement content = dom.documentElement().firstChildElement(QStringLiteral("Project"));
    if (content.isNull()) {
        PxReadFailure::set(tr("The file's document.xml holds no lesson."));
        error = NoContent;
        return nullptr;
    }
    document = m_manager->createDocument(content.attribute(QStringLiteral("name"), QStringLiteral("New Document")),
                                         true);
    if (!document) {
        error = CreateFailed;
        return nullptr;
    }
    return build(document, ProjectKind, folder, content, error);
}

int PxPxfPlugin::checkPxfType(QString file)
{
    if (!m_manager)
        return UnknownKind;
    PxReadFailure::clear();
    // Only document.xml is read, in place in the archive: the open that follows a check
    // unpacks the archive once, not twice. Read in place, it passes the unpacking's guard
    // and is read no further than its declared size, so what the open refuses is refused
    // here as early, holding no more.
    PxZipEntryDevice xml(file, QLatin1String(DocumentXml), workFolder());
    if (!xml.open(QIODevice::ReadOnly)) {
        qCDebug(pxProjects) << "ZIP ERROR " << xml.result() << "checkPxfType";
        if (xml.hasNoSuchEntry())
            PxReadFailure::set(tr("The file holds no document.xml."));
        else
            noteUnpackFailure(xml.result());
        return UnknownKind;
    }
    QStringList tags;
    PxXmlRefusal refusal;
    // Only the names of what the document element holds are read, no tree of them; a
    // lesson's "Project" settles it at once.
    const PxXmlStreamTree::Result result = PxXmlReadRules::readStartTags(&xml, 2,
                                                                         [&tags](const QString &name) {
                                                                             tags << name;
                                                                             // Templates need the full run, since a "Project" may
                                                                             // still follow and would win in kindOf.
                                                                             return name != QLatin1String("Project");
                                                                         },
                                                                         &refusal);
    xml.close();
    // The archive's own result comes first: a failure while unpacking the entry would otherwise be
    // reported as a fault of the XML.
    if (xml.result() != PxProjectsZipLib::ZipOk) {
        noteUnpackFailure(xml.result());
        return UnknownKind;
    }
    if (result == PxXmlStreamTree::Built || result == PxXmlStreamTree::Stopped)
        return kindOf(tags);
    if (result != PxXmlStreamTree::Refused)
        return kindOfWhole(file);
    noteRefusal(refusal);
    return UnknownKind;
}

// A text the stream reader does not settle is read whole, as the open reads it, and
// through the same guard: no further than the entry's declared size.
PxPxfPlugin::PxfKind PxPxfPlugin::kindOfWhole(const QString &file)
{
    // A new device starts from the beginning of the entry; the one in checkPxfType has been read
    // and closed.
    PxZipEntryDevice whole(file, QLatin1String(DocumentXml), workFolder());
    QDomDocument dom;
    PxfKind kind = UnknownKind;
    // The order of the tests matters: parseDocumentXml has already set a reason about the XML when
    // the last test finds that the archive itself failed, and the archive's reason then replaces
    // it.
    if (!whole.open(QIODevice::ReadOnly))
        noteUnpackFailure(whole.result());
    else if (parseDocumentXml(&whole, file, dom) == NoError)
        contentElement(dom, &kind);
    else if (whole.result() != PxProjectsZipLib::ZipOk)
        noteUnpackFailure(whole.result());
    return kind;
}

quint64 PxPxfPlugin::archivesUnpacked()
{
    return unpackCount;
}

void PxPxfPlugin::setTreeWriter(const TreeWriter &writer)
{
    // An empty writer brings PxDomWriter back. The setting holds for later saves of every plugin
    // in the process.
    substituteWriter() = writer;
}

QDomDocument PxPxfPlugin::documentDom(PxDocument *document)
{
    pumpEvents();
    QDomDocument dom(QStringLiteral("PlurexProject"));
    QDomElement root = dom.createElement(QStringLiteral("Version_20130212"));
    dom.appendChild(root);
    QDomElement project = dom.createElement(QStringLiteral("Project"));
    project.setAttribute(QStringLiteral("name"), document->name());
    project.setAttribute(QStringLiteral("unicid"), document->uniqueId());
    project.setAttribute(QStringLiteral("master"), QStringLiteral("root"));
    root.appendChild(project);
    const QList<PxArchElement *> childs = document->logicChilds();
    for (PxArchElement *child : childs) {
        pumpEvents();
        // Only pages are saved; any other child is logged and left out of the tree.
        if (auto *page = dynamic_cast<PxGraphicsPageItem *>(child))
            page->save(document->tmpPath(), dom, project);
        else
            qCDebug(pxProjects) << "PxGraphicsScene::saveDocument() >> Item is not page. This if not Good!";
    }
    return dom;
}

short PxPxfPlugin::writeDocumentXml(const QString &path, const QDomDocument &dom)
{
    // Written whole or not at all: a failed write keeps the previous file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return XmlFailed;
    const TreeWriter &writer = substituteWriter();
    const bool written = writer ? writer(dom, &file) : PxDomWriter(&file, 1).write(dom);
    // flush brings out write errors before commit; cancelWriting makes sure that the half-written
    // file is dropped.
    if (!written || !file.flush()) {
        file.cancelWriting();
        return XmlFailed;
    }
    return file.commit() ? NoError : XmlFailed;
}

short PxPxfPlugin::writeDocument(PxDocument *document, const QString &name, PxPxfPluginCensus *meant)
{
    QDir().mkpath(document->tmpPath());
    // The census is taken from the live document and the tree is made only afterwards, so the
    // later check compares the file with the document itself and not merely with the tree written
    // from it.
    meant->addDocument(document);
    const QDomDocument dom = documentDom(document);
    meant->setWritten(dom.documentElement().firstChildElement(QStringLiteral("Project")));
    return writeDocumentXml(document->tmpPath() + "/" + name, dom);
}

int PxPxfPlugin::save(PxDocument *document, QString file)
{
    if (file.isEmpty())
        return CreateFailed;
    if (!document)
        return OpenFailed;
    PxPxfPluginCensus meant;
    const short written = writeDocument(document, DocumentXml, &meant);
    if (written != NoError)
        return written;
    qCDebug(pxProjects) << document->tmpPath() << "  <>  " << file;
    return packChecked(document->tmpPath(), file, meant);
}

int PxPxfPlugin::saveUncompressed(PxDocument *document)
{
    if (!document)
        return OpenFailed;
    // Written beside the real file as "document.xml.part": the old document.xml stays until the
    // new one has passed the check.
    const QString partial = QStringLiteral("%1.part").arg(DocumentXml);
    PxPxfPluginCensus meant;
    const short written = writeDocument(document, partial, &meant);
    if (written != NoError)
        return written;
    const QString path = document->tmpPath() + "/" + partial;
    // Opens the file anew on each call, as readsBack may ask twice, and hands over the device,
    // which readsBack deletes.
    return replaceChecked(path, document->tmpPath() + "/" + DocumentXml, [path]() -> QIODevice * {
        auto *xml = new QFile(path);
        if (xml->open(QIODevice::ReadOnly))
            return xml;
        delete xml;
        PxReadFailure::set(tr("The file holds no document.xml."));
        return nullptr;
    }, XmlFailed, path, meant);
}

int PxPxfPlugin::packChecked(const QString &folder, const QString &file, const PxPxfPluginCensus &meant)
{
    // For a target "lesson" the archive is built as "lesson.part" beside it; a leftover from an
    // earlier run is removed so that packing starts from nothing.
    const QString partial = file + QStringLiteral(".part");
    QFile::remove(partial);
    const qint16 code = PxProjectsZipLib::zip(folder, partial, true);
    qCDebug(pxProjects) << "ZIP Result: " << code;
    if (code != PxProjectsZipLib::ZipOk) {
        QFile::remove(partial);
        return ArchiveFailed;
    }
    // The tags are read from the packed entry through the archive, while the counts come from the
    // document.xml that it was packed from.
    return replaceChecked(partial, file, [this, partial] { return openInArchive(partial); }, ArchiveFailed,
                          folder + "/" + DocumentXml, meant);
}

// The target is not touched until both checks have passed, and written is removed on each failure.
// ReadBackFailed covers a file that cannot be read as well as one that differs; notPlaced is the
// caller's code for a replacement that fails.
int PxPxfPlugin::replaceChecked(const QString &written, const QString &file,
                                const std::function<QIODevice *()> &open, ErrorCode notPlaced,
                                const QString &writtenXml, const PxPxfPluginCensus &meant)
{
    PxReadFailure::clear();
    QString difference;
    if (!readsBack(open, writtenXml, meant, &difference)) {
        QFile::remove(written);
        // Fetched before the next set overwrites it; trimmed takes off the line break when there
        // was no reason.
        const QString why = PxReadFailure::reason();
        PxReadFailure::set(tr("The saved file could not be read back, so the file was left as it was.\n%1")
                               .arg(why)
                               .trimmed());
        qCWarning(pxProjects) << "Not saved to" << file << ": what was written does not read back";
        return ReadBackFailed;
    }
    if (!difference.isEmpty()) {
        QFile::remove(written);
        PxReadFailure::set(tr("The saved file reads back as something else, so the file was left as it was.\n%1")
                               .arg(difference));
        qCWarning(pxProjects).noquote() << "Not saved to" << file << ": what was written reads back otherwise:"
                                        << difference;
        return ReadBackFailed;
    }
    if (!PxUtils::replaceFile(written, file)) {
        QFile::remove(written);
        return notPlaced;
    }
    return NoError;
}

QIODevice *PxPxfPlugin::openInArchive(const QString &file)
{
    auto *xml = new PxZipEntryDevice(file, QLatin1String(DocumentXml), workFolder());
    if (xml->open(QIODevice::ReadOnly))
        return xml;
    if (xml->hasNoSuchEntry())
        PxReadFailure::set(tr("The file holds no document.xml."));
    else
        noteUnpackFailure(xml->result());
    delete xml;
    return nullptr;
}

// True means that the file could be read and compared, not that it matches: the caller must also
// look at difference.
bool PxPxfPlugin::readsBack(const std::function<QIODevice *()> &open, const QString &writtenXml,
                            const PxPxfPluginCensus &meant, QString *difference)
{
    QScopedPointer<QIODevice> xml(open());
    if (!xml)
        return false;
    // Read through to its end, holding the names of the document element's children only.
    QStringList tags;
    PxXmlRefusal refusal;
    const PxXmlStreamTree::Result result = PxXmlReadRules::readStartTags(xml.data(), 2,
                                                                         [&tags](const QString &name) {
                                                                             if (!tags.contains(name))
                                                                                 tags << name;
                                                                             // Returning true throughout keeps the reading going
                                                                             // past "Project", unlike in checkPxfType, so an
                                                                             // error late in the file is found too.
                                                                             return true;
                                                                         },
                                                                         &refusal);
    PxfKind kind = UnknownKind;
    if (result == PxXmlStreamTree::Built) {
        kind = kindOf(tags);
    } else if (result == PxXmlStreamTree::Refused) {
        noteRefusal(refusal);
        return false;
    } else {
        // A text the stream reader stops at is read whole, as the open reads it then.
        xml.reset(open());
        QDomDocument dom;
        if (xml && parseDocumentXml(xml.data(), QString(), dom) == NoError)
            contentElement(dom, &kind);
    }
    // The steps above have each left a reason when no kind was found.
    if (kind == UnknownKind)
        return false;
    return countsBack(writtenXml, kind, meant, difference);
}

// The document.xml that was packed, or put in place, read a piece at a time as the open
// reads it: each child of the lesson, page or element template is counted and let go, so
// the whole tree is never held.
bool PxPxfPlugin::countsBack(const QString &writtenXml, PxfKind kind, const PxPxfPluginCensus &meant,
                             QString *difference)
{
    QFile xml(writtenXml);
    if (!xml.open(QIODevice::ReadOnly)) {
        PxReadFailure::set(tr("The file holds no document.xml."));
        return false;
    }
    PxPxfPluginCensus read;
    PxPxfWrittenContent written(meant.written());
    PxXmlRefusal refusal;
    QDomDocument rest;
    const PxXmlStreamTree::Result result = PxXmlReadRules::readPieces(
        &xml, 2,
        [&](const QDomNode &node) {
            // Only the element that an open would take is counted; children of others would show
            // up as false differences.
            if (contentKindOf(node.parentNode().toElement()) == kind) {
                read.addPiece(node, m_items);
                written.addPiece(node);
            }
            return true;
        },
        &rest, &refusal);
    if (result == PxXmlStreamTree::Refused) {
        noteRefusal(refusal);
        return false;
    }
    if (result != PxXmlStreamTree::Built) {
        // A text the stream reader stops at is read whole, as the open reads it then.
        xml.seek(0);
        QDomDocument dom;
        if (parseDocumentXml(&xml, QString(), dom) != NoError)
            return false;
        PxfKind whole = UnknownKind;
        const QDomElement content = contentElement(dom, &whole);
        // The pieces counted before the stop are thrown away, or they would count twice: 3 pages
        // with a stop after the second would give 5.
        read = PxPxfPluginCensus();
        written = PxPxfWrittenContent(meant.written());
        for (QDomNode node = content.firstChild(); !node.isNull() && whole == kind; node = node.nextSibling()) {
            read.addPiece(node, m_items);
            written.addPiece(node);
        }
        written.finish(content);
    } else {
        // What stays of the tree holds the content element without its children.
        PxfKind left = UnknownKind;
        written.finish(contentElement(rest, &left));
    }
    *difference = read.differenceFrom(meant);
    if (difference->isEmpty())
        *difference = written.difference();
    return true;
}

// A null parent ends the descent: readElement returns null for "scenario", whose events it has
// already read.
void PxPxfPlugin::recursiveLoad(QString resourceFolder, QDomElement &element, QGraphicsItem *parent)
{
    if (!parent)
        return;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling())
        readNode(resourceFolder, node, parent);
}

void PxPxfPlugin::readNode(const QString &resourceFolder, const QDomNode &node, QGraphicsItem *parent)
{
    pumpWhileReading();
    if (node.isElement()) {
        QDomElement child = node.toElement();
        QGraphicsItem *next = readElement(resourceFolder, child, parent);
        recursiveLoad(resourceFolder, child, next);
        // The editor turns an item about its centre, known only once its content is read.
        if (next != parent && m_items.isItemTag(child.tagName())) {
            if (auto *element = dynamic_cast<PxPageElement *>(next))
                element->centreTransformOrigin();
            else
                next->setTransformOriginPoint(next->boundingRect().center());
        }
    } else if (node.isText()) {
        PxPxfItemReader::readText(node.toText().data(), parent);
    }
}

void PxPxfPlugin::pumpWhileReading()
{
    if (m_sincePump.isValid() && m_sincePump.elapsed() < ReadingPumpPeriodMs)
        return;
    pumpEvents();
    // Started after the events have run, so time spent in them does not count against the next 15
    // ms. Before the first start the timer is invalid, and the events run at once.
    m_sincePump.start();
}

// The result is the parent for the element's children: a new item, the same parent for an element
// that adds no level, or null when the children must not be walked.
QGraphicsItem *PxPxfPlugin::readElement(const QString &resourceFolder, QDomElement &element, QGraphicsItem *parent)
{
    const QString tag = element.tagName();
    if (tag == QLatin1String("scenario")) {
        readScenario(element, parent);
        return nullptr;
    }
    if (tag == QLatin1String("Page"))
        return readPage(element, parent);
    if (m_items.isItemTag(tag)) {
        QGraphicsItem *item = m_items.readItem(resourceFolder, element, parent);
        return item ? item : parent;
    }
    return parent; // any other element is transparent
}

QGraphicsItem *PxPxfPlugin::readPage(QDomElement &element, QGraphicsItem *parent)
{
    // A page needs an arch element above it; under anything else, or when none is created, its
    // children go to the given parent.
    auto *arch = dynamic_cast<PxArchElement *>(parent);
    if (!arch)
        return parent;
    const QString name = element.attribute(QStringLiteral("name"), QStringLiteral("New Page"));
    QString id = element.attribute(QStringLiteral("uniqueId"));
    // While a document is built, a missing and an empty identifier both get one checked against
    // the pages read so far. Otherwise only a missing attribute draws one, and a stored empty
    // string is passed on.
    if (id.isEmpty() && m_identifiers)
        id = m_identifiers->fresh();
    else if (!element.hasAttribute(QStringLiteral("uniqueId")))
        id = m_manager->generateUniqueId(name);
    const QSizeF size(element.attribute(QStringLiteral("width"), QStringLiteral("800")).toFloat(),
                      element.attribute(QStringLiteral("height"), QStringLiteral("600")).toFloat());
    PxGraphicsPageItem *page = m_manager->createPage(arch, name, size, id, true);
    if (!page)
        return parent;
    page->setPos(element.attribute(QStringLiteral("x"), QStringLiteral("0")).toFloat(),
                 element.attribute(QStringLiteral("y"), QStringLiteral("0")).toFloat());
    // Without events: reading a document runs none of its scenario.
    flagValue(element, QStringLiteral("visited")) ? page->setVisit(false) : page->setUnVisit(false);
    flagValue(element, QStringLiteral("passed")) ? page->setPass(false) : page->setUnPass(false);
    flagValue(element, QStringLiteral("locked")) ? page->setLock(false) : page->setUnLock(false);
    return page;
}

void PxPxfPlugin::readScenario(const QDomElement &element, QGraphicsItem *parent)
{
    qCDebug(pxProjects) << "scenario found for element" << element.parentNode().toElement().attribute(QStringLiteral("uniqueId"));
    auto *arch = dynamic_cast<PxArchElement *>(parent);
    auto *pageElement = arch ? nullptr : dynamic_cast<PxPageElement *>(parent);
    if (!arch && !pageElement)
        return; // nothing to hold the events
    // Exactly one of arch and pageElement is set from here on; the choices below rely on it.
    PxScenarioEngine &engine = arch ? arch->scenarioEngine : pageElement->m_scenarioEngine;
    for (QDomElement eventElement = element.firstChildElement(QStringLiteral("event")); !eventElement.isNull();
         eventElement = eventElement.nextSiblingElement(QStringLiteral("event"))) {
        pumpWhileReading();
        const QString name = eventElement.attribute(QStringLiteral("name"));
        if (name.isEmpty())
            continue;
        // Elements with the same event name share one event: their actions are added to it instead
        // of making a second.
        PxScenarioEventElement *event = engine.findEvent(name);
        if (!event) {
            event = new PxScenarioEventElement(name);
            arch ? arch->addScenarioEvent(event) : pageElement->addScenarioEvent(event);
        }
        for (QDomElement action = eventElement.firstChildElement(QStringLiteral("action")); !action.isNull();
             action = action.nextSiblingElement(QStringLiteral("action"))) {
            const QString actionName = action.attribute(QStringLiteral("name"));
            const QString castType = action.attribute(QStringLiteral("castType"));
            // An action needs a name and a "castType"; an empty target is let through.
            if (actionName.isEmpty() || castType.isEmpty())
                continue;
            const QString target = action.attribute(QStringLiteral("archElementId"));
            const QString page = action.attribute(QStringLiteral("pageElementId"));
            const PxScenarioActionElement::CastType cast = PxScenarioActionElement::castTypeFromText(castType);
            // Reading by pieces puts the action off until finishPieces knows all renewed
            // identifiers; on a whole tree the targets were corrected beforehand, and the action
            // is added at once.
            if (m_pendingActions)
                m_pendingActions->append({event, target, page, int(cast), actionName});
            else
                event->addAction(new PxScenarioActionElement(target, page, cast, actionName));
        }
    }
}
