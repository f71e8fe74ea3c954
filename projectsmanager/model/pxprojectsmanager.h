#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include "model/pxdocumentserverinfo.h"
#include "model/pxmodeltypes.h"
#include "pxprojectsmanagerlib_export.h"

class QFileSystemWatcher;
class PxArchElement;
class PxDocument;
class PxGraphicsAudioPlayItem;
class PxGraphicsFormulaItem;
class PxGraphicsPageItem;
class PxGraphicsPixmapItem;
class PxGraphicsSvgItem;
class PxGraphicsTableItem;
class PxGraphicsTestItem;
class PxGraphicsWebItem;
class PxGtaphicsTextItem;
class PxPageElement;
class PxTombSubstance;

// Owner of the open documents, the current element, the work folder and the watcher
// over local document files; creates documents and pages and relays their signals.
class PXPROJECTSMANAGERLIB_EXPORT PxProjectsManager : public QObject
{
    Q_OBJECT
public:
    // File types of loading and saving; callers pass the numbers.
    enum PxDocumentFileType {
        NativeFile = 0,
        PptxFile = 2,
        DocxFile = 3,
        ScormPackage = 5,
        Html5Package = 6,
        PlainTextFile = 7,
        NativeFolder = 8,
        Scorm12Package = 9
    };
    // Codes the manager adds to those of the document formats.
    enum PxFormatError : short {
        FormatUnknown = -1,      // no format object for the type, or a null argument
        FormatBusy = -7,         // another load or save is still running
        FormatNotAvailable = -8  // the type's format is not part of this build yet
    };

    PxProjectsManager(QString workPath, bool editableMode);
    ~PxProjectsManager() override;

    QString workPath() const;
    QFileSystemWatcher *fileWatcher() const;

    // Open documents.
    QList<PxDocument *> documents() const;
    int documentsCount() const;
    PxDocument *firstDocument() const;
    PxDocument *nextDocument(PxDocument *doc) const;
    PxDocument *prevDocument(PxDocument *doc) const;
    // Unlists a document without deleting it; its destructor calls this.
    void removeDocument(PxArchElement *element);

    // Current element.
    PxArchElement *currentElement() const;
    PxDocument *currentDocument() const;
    PxGraphicsPageItem *currentPage() const;
    void setCurrentElement(PxArchElement *element);

    void setEditableMode(bool editable);
    bool editableMode() const;
    void enableSendingChangeEvents(bool enable);
    bool isSendingChangeEvents() const;
    // While on, the text and picture factories leave what only showing an item needs to
    // its first showing, drawing or saving: a text's layout, a picture's full decode. The
    // native reader turns it on for the items it reads.
    void setDeferringItemContent(bool on) { m_deferringItemContent = on; }
    bool isDeferringItemContent() const { return m_deferringItemContent; }
    void sendDocumentSignal(PxDocument *doc, ActionTypes action);
    void sendPageSignal(PxGraphicsPageItem *page, ActionTypes action);
    // Tells logicTreeChanged; the elements call it as their logic children change.
    void noteLogicChange(PxArchElement *parent, PxArchElement *child, bool added);

    // Creation, identifiers and file names.
    PxDocument *createDocument(QString name, QString source, bool flag);
    PxDocument *createDocument(QString name, bool flag);
    PxGraphicsPageItem *createPage(PxArchElement *parent, QString name, QSizeF size, QString id, bool flag);
    QString generateUniqueId(QString seed);
    // A fresh identifier that isTaken refuses not: for a reader that knows what is open.
    static QString generateUniqueId(const std::function<bool(const QString &)> &isTaken);
    bool checkIdForUnique(QString id);
    // The identifiers of the open documents and of all their elements.
    QSet<QString> openIdentifiers() const;
    // How many lists of a document's elements identifiers were looked up in, in this
    // process: a read or insertion makes one per open document, not one per new page.
    static quint64 identifierListsBuilt();
    static QString generateUniqueFilename(QString path);
    QStringList getPageNames(PxDocument *doc);
    void getPageNames(PxGraphicsPageItem *page, QStringList &names);
    PxArchElement *findInCurrentDocument(QString id);

    // Loading and saving through the document formats. Loading records no undo steps;
    // only one load, save or check runs at a time.
    PxDocument *loadDocument(QString path, PxDocumentFileType type, short &error, bool &cancel);
    PxDocument *loadDocument(QString localPath, QString remoteName, PxDocumentServerInfo info,
                             PxDocumentFileType type, short &error, bool &cancel, bool flag);
    int saveDocument(PxDocument *doc, QString path, PxDocumentFileType type, bool flag);
    // The items the last package export (ScormPackage, Html5Package, Scorm12Package) left
    // out because their media file was missing or unreadable, or their test beyond the test
    // limits; the package itself was written. Items deleted since are not listed.
    QList<PxPageElement *> leftOutOfExport() const;
    // Each item the last package export left out, with why, for the teacher.
    QStringList leftOutOfExportReasons() const { return m_leftOutOfExportReasons; }
    int checkPxfType(QString path);
    // Page and element templates of native files; -1 for a null page, item or target.
    int savePage(PxGraphicsPageItem *page, QString path);
    int saveElement(QGraphicsItem *item, QString path);
    short loadPageOrElement(PxArchElement *target, QString path);

    // Open documents by file.
    PxDocument *findLocalDocumentByFileName(QString path) const;
    PxDocument *findRemoteDocument(QString name, PxDocumentServerInfo info) const;

    bool isScenarioInDocument(PxDocument *document);

    // Item factories: each item gets the editable mode, the manager's connections and
    // a creation record in the current element's undo stack.
    PxGtaphicsTextItem *createTextItem(QGraphicsItem *parent, QString html, QPointF pos, QSizeF size);
    PxGraphicsWebItem *createWebItem(QGraphicsItem *parent, QString url, QPointF pos, QSizeF size, QString extra);
    PxGraphicsTableItem *createTableItem(QGraphicsItem *parent, unsigned short columns, unsigned short rows,
                                         QPointF pos);
    // Null when file is missing or is no picture.
    PxGraphicsPixmapItem *createPixmapItem(QGraphicsItem *parent, QString file, QPointF pos, QSizeF size);
    PxGraphicsSvgItem *createSvgItem(QGraphicsItem *parent, QString file, QPointF pos, QSizeF size);
    PxGraphicsAudioPlayItem *createAudioItem(QGraphicsItem *parent, QString file, QPointF pos);
    PxGraphicsFormulaItem *createFormulaItem(QGraphicsItem *parent, QString mml, QPointF pos, QSizeF size);
    PxGraphicsTestItem *createTestItem(QGraphicsItem *parent, QString file, QString caption, QString buttonText,
                                       QPointF pos, QSizeF size);

    // Items. Each item factory connects the resource signal right after constructing
    // the item and ends with registerCreatedItem, which connects the item's change
    // signals and records its creation in the current element's undo stack.
    void connectItemResource(PxPageElement *item);
    void registerCreatedItem(PxPageElement *item, QGraphicsItem *parent);
    // The document of the page holding the item; null for an item not directly on a page.
    PxDocument *getDocument(PxPageElement *item);

    // Takes back the newest step of the current element; false when there was none.
    bool unDo();

signals:
    void documentAction(PxDocument *item, ActionTypes action);
    void pageAction(PxGraphicsPageItem *item, ActionTypes action);
    void managerAction(PxArchElement *item, ActionTypes action);
    // A logic child was added to or taken from parent, or, with parent null, a document
    // was opened or closed. Sent whether or not change events are being sent, so that a
    // view mirroring the documents misses none; a child taken away may be in its
    // destructor and is only to be named.
    void logicTreeChanged(PxArchElement *parent, PxArchElement *child, bool added);
    void itemChanged(QGraphicsItem *item, QGraphicsItem::GraphicsItemChange change);
    void graphicsItemButtonClick(QGraphicsItem *item, char btn_type);
    void documentLocalFileChanged(QString name);
    void pageElementControlSignal(PxPageElement *element);

public slots:
    void onArchElementChanged(PxArchElement *item, ActionTypes action);
    void onPageElementChanged(PxPageElement *item, PxNecropolisChanges change, const QVariant &value);
    // Several items moved by one drag: one step that puts every one of them back.
    void onPageElementsMoved(const QList<PxPageElement *> &items, const QList<QPointF> &oldPositions);
    void onGraphicsItemChanged(QGraphicsItem *item, QGraphicsItem::GraphicsItemChange change);
    void onItemResourceChanged(PxPageElement *item, QString oldFileName, QString fileName,
                               QString &newGenerateName);
    void onScenarioAction(QObject *obj, QString fnName, QList<QVariant> vars);
    void onGraphicsItemButtonClick(QGraphicsItem *item, char btn_type);
    void onLocalFileChanged(const QString &path);
    void onPageElementControlSignal(PxPageElement *element);

private:
    // The load and save operations of a file type, defined with the formats.
    struct FormatOperations;
    // Null for a type no format knows.
    static const FormatOperations *formatOperations(int type);

    PxDocument *privateCreateDocument(QString name, QString source);
    PxDocument *loadDocumentPrivate(QString path, PxDocumentFileType type, short &error, bool &cancel);
    int saveNative(PxDocument *doc, const QString &path);
    int exportPackage(PxDocument *doc, const QString &path, int format);
    // A fresh 32-digit identifier text; never the same twice in one process.
    static QString drawIdentifier();
    // Adds a one-record step to the current element's undo stack; a refused step is deleted.
    void recordChange(PxTombSubstance *substance);
    // Adds one step of these records; a refused step is deleted with them.
    void recordStep(const QList<PxTombSubstance *> &substances);
    void undoRecord(PxArchElement *current, PxTombSubstance *substance);
    void restoreRemovedItem(PxTombSubstance *substance);

    bool m_sendingChangeEvents = true;
    QList<PxDocument *> m_documents;
    int m_createdCount = 0;
    PxArchElement *m_currentElement = nullptr;
    QString m_workPath;
    QFileSystemWatcher *m_fileWatcher = nullptr;
    bool m_editableMode;
    bool m_formatRunning = false; // a load, save or check is under way
    bool m_reading = false;       // a document is being read: nothing is recorded for undo
    bool m_deferringItemContent = false;
    QList<QPointer<PxPageElement>> m_leftOutOfExport;
    QStringList m_leftOutOfExportReasons;
};
