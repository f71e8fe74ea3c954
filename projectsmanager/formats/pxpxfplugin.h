#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include "formats/pxpxfitemreader.h"
#include "pxprojectsmanagerlib_export.h"

class QGraphicsItem;
class QIODevice;
class PxArchElement;
class PxScenarioEventElement;
class PxDocument;
class PxGraphicsPageItem;
class PxProjectsManager;
class PxPxfIdentifiers;
class PxPxfPluginCensus;

// The native document file: a zip archive of a document's temporary folder holding
// "document.xml" and the items' resource files; also the same document as a plain
// folder. Made by the projects manager for one call and deleted after it.
class PXPROJECTSMANAGERLIB_EXPORT PxPxfPlugin : public QObject
{
    Q_OBJECT
public:
    enum ErrorCode : short {
        NoError = 0,
        CreateFailed = -1,   // no document could be made; for saving: no target file
        OpenFailed = -2,     // "document.xml" cannot be read; for saving: no document
        ArchiveFailed = -3,  // the archive cannot be unpacked or packed
        XmlFailed = -4,      // "document.xml" is not well-formed, or cannot be written
        NoContent = -5,      // no "Project", "PageTemplate" or "ElementTemplate"
        CopyFailed = -6,     // the unpacked files could not be put into the document
        ReadBackFailed = -7  // what was written does not read back: the old file is kept
    };
    enum PxfKind { ProjectKind = 0, PageTemplateKind = 1, ElementTemplateKind = 2, UnknownKind = 3 };
    // Texts laid out while the editor is idle after an open, those of the first pages: a
    // laid-out text holds some 15 KiB, so a lesson of thousands of pages lays out the
    // others only as they are shown.
    static constexpr int IdleLayoutTexts = 2000;

    PxPxfPlugin(PxProjectsManager *manager, QObject *parent);
    ~PxPxfPlugin() override;

    PxDocument *load(QString file, short &error);
    PxDocument *loadUncompressed(QString folder, short &error);
    int save(PxDocument *document, QString file);
    int saveUncompressed(PxDocument *document);
    // What the file holds (PxfKind), told from its document.xml read in place in the
    // archive: nothing is unpacked.
    int checkPxfType(QString file);
    // Archives unpacked into the work folder in this process, for counting the work of an open.
    static quint64 archivesUnpacked();
    // What writes a document.xml tree to its file, as PxDomWriter does, unless a test puts a
    // faulty writer in its place to see a save keep the old file when what was written reads
    // back as something else. Null restores PxDomWriter.
    using TreeWriter = std::function<bool(const QDomDocument &dom, QIODevice *device)>;
    static void setTreeWriter(const TreeWriter &writer);

    // Page and element templates: one page with its sub-tree, or one page item.
    int savePage(PxGraphicsPageItem *page, QString file);
    int saveElement(QGraphicsItem *item, QString file);
    // Adds the template's page (or a document's pages) under target, or its item on target.
    PxArchElement *loadPageOrElement(QString file, PxArchElement *target, short &error);

    // Reads the child nodes of element into parent: pages, scenarios and page items.
    void recursiveLoad(QString resourceFolder, QDomElement &element, QGraphicsItem *parent);
    // Reads one node, and what it holds, into parent.
    void readNode(const QString &resourceFolder, const QDomNode &node, QGraphicsItem *parent);

    // The work folder that unpacked files pass through.
    QString workFolder() const;

signals:
    void startingLoad(QString filename);
    void progressLoad(QString filename);
    void finishingLoad(QString filename);
    void startingSave(PxDocument *target);
    void progressSave(PxDocument *target);
    void finishingSave(PxDocument *target);

private:
    // A lesson built piece by piece while its "document.xml" is read (see buildByPieces).
    struct Pieces;
    // An action read while page identifiers may still be renewed: added at the end.
    struct PendingAction
    {
        PxScenarioEventElement *event;
        QString archElementId;
        QString pageElementId;
        int castType;
        QString actionName;
    };

    // Builds the lesson of source's "document.xml" while the text is read: each child of
    // its "Project" is read, built and let go, so the whole tree is never held. *readWhole
    // is set (and null returned) when the tree is to be taken whole instead: it starts
    // with no "Project" (whole gets the tree when nothing was built of it), or the
    // stream reader stops at the text (whole stays null: the text is read again).
    PxDocument *buildByPieces(const QString &source, short &error, QDomDocument *whole, bool *readWhole);
    bool takePiece(Pieces &pieces, const QString &source, const QDomNode &node);
    PxDocument *finishPieces(Pieces &pieces, bool built);
    // Moves (the work folder) or copies source into the document's folder.
    bool takeFiles(PxDocument *document, const QString &source, short &error);
    // Reads the tree the usual way once document.xml is read whole.
    PxDocument *buildWhole(const QDomDocument &dom, const QString &source, short &error);
    void layOutFirstPage(PxDocument *document);
    void layOutRestWhenIdle(PxDocument *document);
    // Empties the work folder and unpacks file into it; false (and a debug line) on failure.
    bool unpackToWork(const QString &file, const char *operation);
    // unpackToWork, then "document.xml" of the work folder into dom; NoError or the failure.
    short unpackAndRead(const QString &file, const char *operation, QDomDocument &dom);
    static short readDocumentXml(const QString &folder, QDomDocument &dom);
    // "document.xml" from xml (origin names it in messages) into dom; NoError or XmlFailed.
    static short parseDocumentXml(QIODevice *xml, const QString &origin, QDomDocument &dom);
    // The first "Project", else "PageTemplate", else "ElementTemplate" under the root.
    static QDomElement contentElement(const QDomDocument &dom, PxfKind *kind);
    // The same choice among the tags of the root's children.
    static PxfKind kindOf(const QStringList &tags);
    // The kind of file's "document.xml" read whole in place.
    PxfKind kindOfWhole(const QString &file);
    PxDocument *createFor(PxfKind kind, const QDomElement &content);
    // Replaces the document's folder by a copy of source and reads content into it.
    PxDocument *build(PxDocument *document, PxfKind kind, const QString &source, QDomElement &content,
                      short &error);
    QDomDocument documentDom(PxDocument *document);
    static short writeDocumentXml(const QString &path, const QDomDocument &dom);
    // Writes the document's tree as name in its folder; meant gets its pages and items and
    // keeps the tree's lesson element, for the read-back to compare.
    short writeDocument(PxDocument *document, const QString &name, PxPxfPluginCensus *meant);
    // Packs folder into a file beside file and puts it in file's place once it reads
    // back as meant (readsBack); otherwise removes it and keeps file as it was.
    int packChecked(const QString &folder, const QString &file, const PxPxfPluginCensus &meant);
    // Puts written in file's place when it reads back as meant, with PxReadFailure told
    // otherwise; removes it when it does not take file's place (notPlaced when it can't be
    // moved there). writtenXml: the document.xml written into it.
    int replaceChecked(const QString &written, const QString &file, const std::function<QIODevice *()> &open,
                       ErrorCode notPlaced, const QString &writtenXml, const PxPxfPluginCensus &meant);
    // Whether the document.xml that open gives (null when it can't, noted) reads back
    // whole as an open reads it, holding a lesson, a page or an element; *difference then
    // gets what the pages and items of writtenXml differ in from meant (countsBack).
    bool readsBack(const std::function<QIODevice *()> &open, const QString &writtenXml, const PxPxfPluginCensus &meant,
                   QString *difference);
    // Whether writtenXml reads back, as an open reads it, holding pages and items of the
    // content of kind; *difference gets what they, or the content written (meant.written()),
    // differ in from meant, for the user (empty: nothing).
    bool countsBack(const QString &writtenXml, PxfKind kind, const PxPxfPluginCensus &meant, QString *difference);
    // document.xml read in place in the archive; null (noted) when it can't be.
    QIODevice *openInArchive(const QString &file);
    // Writes "document.xml" into the work folder, packs it into file and removes the folder.
    int packTemplate(const QDomDocument &dom, const QString &file, const PxPxfPluginCensus &meant);

    QGraphicsItem *readElement(const QString &resourceFolder, QDomElement &element, QGraphicsItem *parent);
    QGraphicsItem *readPage(QDomElement &element, QGraphicsItem *parent);
    void readScenario(const QDomElement &element, QGraphicsItem *parent);
    // Lets the event loop run now and then while a tree is read, not after every node.
    void pumpWhileReading();

    PxProjectsManager *m_manager;
    QElapsedTimer m_sincePump;
    PxPxfItemReader m_items;
    // Where readScenario keeps its actions while identifiers may change; null: added at once.
    QList<PendingAction> *m_pendingActions = nullptr;
    // The identifiers of the tree being read: a page without one draws it here, checked
    // against what is kept, not against a list of every open element made per page.
    PxPxfIdentifiers *m_identifiers = nullptr;
};
