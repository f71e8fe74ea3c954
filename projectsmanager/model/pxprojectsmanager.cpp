#include "pxprojectsmanager.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFont>
#include <QPixmap>
#include <QRandomGenerator>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>
#include <atomic>
#include "pxdocument.h"
#include "pxdocxplugin.h"
#include "pxfolderhelpers.h"
#include "pxgraphicsaudioplayitem.h"
#include "pxgraphicsformulaitem.h"
#include "pxgraphicspageitem.h"
#include "pxgraphicspixmapitem.h"
#include "pxgraphicssvgitem.h"
#include "pxgraphicstableitem.h"
#include "pxgraphicstestitem.h"
#include "pxgraphicswebitem.h"
#include "pxgtaphicstextitem.h"
#include "pxgtaphicstextitemprivate.h"
#include "pxlistneighbour.h"
#include "pxnecropolis.h"
#include "pxpageelement.h"
#include "pxplaintextplugin.h"
#include "pxpptxplugin.h"
#include "pxpxfplugin.h"
#include "pxscenariorunner.h"
#include "pxpicturereader.h"
#include "pxscormplugin.h"
#include "pxtomb.h"
#include "pxtombsubstance.h"
#include "pxutils.h"

namespace {
const int uniqueAttempts = 50;

// Holds a flag set for one call; the shared work folders allow one load or save at a time.
class FlagGuard
{
public:
    explicit FlagGuard(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = m_old; }

private:
    bool &m_flag;
    bool m_old;
};

// Runs one format operation unless another is under way, which answers FormatBusy.
template <typename Work>
int whileFormatRuns(bool &running, Work work)
{
    if (running)
        return PxProjectsManager::FormatBusy;
    FlagGuard guard(running);
    return work();
}
} // namespace

PxProjectsManager::PxProjectsManager(QString workPath, bool editableMode)
    : QObject(nullptr)
    , m_workPath(workPath)
    , m_fileWatcher(new QFileSystemWatcher())
    , m_editableMode(editableMode)
{
    qRegisterMetaType<ActionTypes>("ActionTypes");
    qRegisterMetaType<PxNecropolisChanges>("PxNecropolisChanges");
    qRegisterMetaType<PxArchElement *>();
    qRegisterMetaType<PxDocument *>();
    qRegisterMetaType<PxGraphicsPageItem *>();
    qRegisterMetaType<PxPageElement *>();
    qRegisterMetaType<QGraphicsItem::GraphicsItemChange>("QGraphicsItem::GraphicsItemChange");
    connect(m_fileWatcher, &QFileSystemWatcher::fileChanged, this, &PxProjectsManager::onLocalFileChanged);
}

PxProjectsManager::~PxProjectsManager()
{
    // Documents unwatch their files only while the watcher exists; it goes first.
    delete m_fileWatcher;
    m_fileWatcher = nullptr;
    const QList<PxDocument *> documents = m_documents;
    for (PxDocument *doc : documents) {
        qDebug() << "Deleting document: " << (doc ? doc->fileName() : QString());
        delete doc;
        qDebug() << "Deleted document";
    }
    m_documents.clear();
}

QString PxProjectsManager::workPath() const
{
    return m_workPath;
}

QFileSystemWatcher *PxProjectsManager::fileWatcher() const
{
    return m_fileWatcher;
}

QList<PxDocument *> PxProjectsManager::documents() const
{
    return m_documents;
}

int PxProjectsManager::documentsCount() const
{
    return m_documents.size();
}

PxDocument *PxProjectsManager::firstDocument() const
{
    return m_documents.isEmpty() ? nullptr : m_documents.first();
}

PxDocument *PxProjectsManager::nextDocument(PxDocument *doc) const
{
    return pxListNeighbour(m_documents, doc, 1);
}

PxDocument *PxProjectsManager::prevDocument(PxDocument *doc) const
{
    return pxListNeighbour(m_documents, doc, -1);
}

void PxProjectsManager::removeDocument(PxArchElement *element)
{
    auto *doc = dynamic_cast<PxDocument *>(element);
    if (!doc)
        return;
    m_documents.removeAll(doc);
    if (m_currentElement == doc)
        setCurrentElement(nullptr);
}

PxArchElement *PxProjectsManager::currentElement() const
{
    return m_currentElement;
}

PxDocument *PxProjectsManager::currentDocument() const
{
    if (!m_currentElement)
        return nullptr;
    return dynamic_cast<PxDocument *>(m_currentElement->rootParent());
}

PxGraphicsPageItem *PxProjectsManager::currentPage() const
{
    return dynamic_cast<PxGraphicsPageItem *>(m_currentElement);
}

void PxProjectsManager::setCurrentElement(PxArchElement *element)
{
    if (element == m_currentElement)
        return;
    m_currentElement = element;
    if (element)
        element->stopAllActivities();
    if (m_sendingChangeEvents)
        emit managerAction(element, PxCurrentElementChanged);
}

void PxProjectsManager::setEditableMode(bool editable)
{
    m_editableMode = editable;
    const QList<PxDocument *> documents = m_documents;
    for (PxDocument *doc : documents) {
        if (doc)
            doc->setEditableMode(editable);
    }
}

bool PxProjectsManager::editableMode() const
{
    return m_editableMode;
}

void PxProjectsManager::enableSendingChangeEvents(bool enable)
{
    m_sendingChangeEvents = enable;
}

bool PxProjectsManager::isSendingChangeEvents() const
{
    return m_sendingChangeEvents;
}

void PxProjectsManager::sendDocumentSignal(PxDocument *doc, ActionTypes action)
{
    if (m_sendingChangeEvents)
        emit documentAction(doc, action);
}

void PxProjectsManager::sendPageSignal(PxGraphicsPageItem *page, ActionTypes action)
{
    if (m_sendingChangeEvents)
        emit pageAction(page, action);
}

PxDocument *PxProjectsManager::createDocument(QString name, QString source, bool)
{
    return privateCreateDocument(name, source);
}

PxDocument *PxProjectsManager::createDocument(QString name, bool)
{
    return privateCreateDocument(name, QString());
}

PxDocument *PxProjectsManager::privateCreateDocument(QString name, QString)
{
    qDebug() << "Need to remove doc created0.1";
    auto *doc = new PxDocument(this);
    qDebug() << "Need to remove doc created0.1/1";
    doc->setEditableMode(m_editableMode);
    ++m_createdCount;
    doc->setName(name);
    doc->m_uniqueId = generateUniqueId(name);

    const QString tmpPath = workPath() + "/" + doc->uniqueId() + "TMPT";
    qDebug() << "Need to remove doc created0.2";
    QDir tmp(tmpPath);
    if (tmp.exists())
        removeFolder(tmp);
    QDir().mkpath(tmpPath);
    doc->setTmpPath(tmpPath);
    doc->setDestination(PxDocument::NewDocument);
    doc->setFileName(QLatin1String(""));

    m_documents.append(doc);
    qDebug() << "Need to remove doc created0.3";
    connect(doc, &PxArchElement::itemAction, this, &PxProjectsManager::onArchElementChanged);
    return doc;
}

PxGraphicsPageItem *PxProjectsManager::createPage(PxArchElement *parent, QString name, QSizeF size,
                                                  QString id, bool)
{
    if (!parent)
        return nullptr;
    auto *page = new PxGraphicsPageItem(this);
    page->setName(name);
    page->m_uniqueId = id.isEmpty() ? generateUniqueId(name) : id;
    page->setRect(QRectF(0, 0, size.width(), size.height()));
    page->setZValue(-1);
    parent->addLogicNode(page);
    page->setEditableMode(m_editableMode);
    connect(page, &PxArchElement::itemAction, this, &PxProjectsManager::onArchElementChanged);
    return page;
}

QString PxProjectsManager::drawIdentifier()
{
    // The clock alone repeats within one millisecond; the counter keeps every draw apart.
    static std::atomic<quint64> counter{0};
    const QString text = QString::number(QDateTime::currentMSecsSinceEpoch())
                         + QString::number(QRandomGenerator::global()->bounded(RAND_MAX)) + "-"
                         + QString::number(++counter);
    return PxUtils::calcMD5(text);
}

QString PxProjectsManager::generateUniqueId(QString)
{
    for (int attempt = 0; attempt < uniqueAttempts; ++attempt) {
        const QString id = drawIdentifier();
        if (checkIdForUnique(id))
            return id;
    }
    return QString();
}

bool PxProjectsManager::checkIdForUnique(QString id)
{
    for (PxDocument *doc : qAsConst(m_documents)) {
        if (!doc)
            continue;
        if (doc->uniqueId() == id)
            return false;
        const QList<PxArchElement *> elements = doc->buildArchList(PxFlags::AllElements);
        for (PxArchElement *element : elements) {
            if (element->uniqueId() == id)
                return false;
        }
    }
    return true;
}

QString PxProjectsManager::generateUniqueFilename(QString path)
{
    const QFileInfo info(path);
    for (int attempt = 0; attempt < uniqueAttempts; ++attempt) {
        const QString name = drawIdentifier() + "." + info.suffix();
        if (!QFileInfo::exists(info.absolutePath() + "/" + name))
            return name;
    }
    return QString();
}

QStringList PxProjectsManager::getPageNames(PxDocument *doc)
{
    QStringList names;
    if (!doc)
        return names;
    const QList<PxArchElement *> childs = doc->logicChilds();
    for (PxArchElement *child : childs)
        getPageNames(dynamic_cast<PxGraphicsPageItem *>(child), names);
    return names;
}

void PxProjectsManager::getPageNames(PxGraphicsPageItem *page, QStringList &names)
{
    if (!page)
        return;
    names.append(page->name());
    const QList<PxArchElement *> childs = page->logicChilds();
    for (PxArchElement *child : childs)
        getPageNames(dynamic_cast<PxGraphicsPageItem *>(child), names);
}

PxArchElement *PxProjectsManager::findInCurrentDocument(QString id)
{
    PxDocument *doc = currentDocument();
    if (!doc)
        return nullptr;
    const QList<PxArchElement *> elements = doc->buildArchList(PxFlags::AllElements);
    for (PxArchElement *element : elements) {
        if (element->uniqueId() == id)
            return element;
    }
    return nullptr;
}

PxDocument *PxProjectsManager::loadDocumentPrivate(QString path, PxDocumentFileType type, short &error, bool &cancel)
{
    error = 0;
    if (m_formatRunning) {
        error = FormatBusy;
        return nullptr;
    }
    FlagGuard running(m_formatRunning);
    FlagGuard reading(m_reading);
    switch (int(type)) {
    case NativeFile:
    case NativeFolder: {
        PxPxfPlugin plugin(this, nullptr);
        return type == NativeFile ? plugin.load(path, error) : plugin.loadUncompressed(path, error);
    }
    case PlainTextFile:
        return PxPlainTextPlugin(this, nullptr).load(path, error);
    case 1:
        return nullptr; // no reader, and nothing to report
    case DocxFile:
        return PxDocxPlugin(this, nullptr).loadDocument(path, error, cancel);
    case PptxFile:
        return PxPptxPlugin(this, nullptr).loadDocument(path, error, cancel);
    default:
        error = FormatUnknown;
        return nullptr;
    }
}

PxDocument *PxProjectsManager::loadDocument(QString path, PxDocumentFileType type, short &error, bool &cancel)
{
    PxDocument *doc = loadDocumentPrivate(path, type, error, cancel);
    if (!doc)
        return nullptr;
    if (type == NativeFile) {
        doc->setDestination(PxDocument::LocalDocument);
        doc->setFileName(path);
    } else {
        doc->setDestination(PxDocument::NewDocument);
        doc->setFileName(QLatin1String(""));
    }
    return doc;
}

PxDocument *PxProjectsManager::loadDocument(QString localPath, QString remoteName, PxDocumentServerInfo info,
                                            PxDocumentFileType type, short &error, bool &cancel, bool)
{
    PxDocument *doc = loadDocumentPrivate(localPath, type, error, cancel);
    if (!doc)
        return nullptr;
    doc->setServerInfo(info);
    doc->setDestination(PxDocument::ServerDocument);
    doc->setFileName(remoteName);
    return doc;
}

int PxProjectsManager::saveDocument(PxDocument *doc, QString path, PxDocumentFileType type, bool)
{
    if (!doc)
        return FormatUnknown;
    return whileFormatRuns(m_formatRunning, [&] {
        switch (int(type)) {
        case NativeFile:
            return saveNative(doc, path);
        case PlainTextFile:
            return PxPlainTextPlugin(this, nullptr).save(doc, path);
        case NativeFolder:
            return PxPxfPlugin(this, nullptr).saveUncompressed(doc);
        case ScormPackage:
            return exportPackage(doc, path, PxScormPlugin::ScormFormat);
        case Html5Package:
            return exportPackage(doc, path, PxScormPlugin::Html5Format);
        default:
            return int(FormatUnknown);
        }
    });
}

int PxProjectsManager::exportPackage(PxDocument *doc, const QString &path, int format)
{
    PxScormPlugin plugin(this);
    m_leftOutOfExport.clear();
    const int result = plugin.save(doc, path, PxScormPlugin::FormatType(format));
    for (PxPageElement *item : plugin.leftOutItems())
        m_leftOutOfExport.append(item);
    return result;
}

QList<PxPageElement *> PxProjectsManager::leftOutOfExport() const
{
    QList<PxPageElement *> items;
    for (const QPointer<PxPageElement> &item : m_leftOutOfExport) {
        if (item)
            items.append(item);
    }
    return items;
}

int PxProjectsManager::saveNative(PxDocument *doc, const QString &path)
{
    const QString watched = doc->fileName();
    if (!watched.isEmpty())
        m_fileWatcher->removePath(watched);
    const int result = PxPxfPlugin(this, nullptr).save(doc, path);
    // A failed save keeps watching the file the document still belongs to.
    const QString next = result == 0 ? path : watched;
    if (!next.isEmpty() && QFileInfo::exists(next))
        m_fileWatcher->addPath(next);
    return result;
}

int PxProjectsManager::checkPxfType(QString path)
{
    return whileFormatRuns(m_formatRunning, [&] { return PxPxfPlugin(this, nullptr).checkPxfType(path); });
}

int PxProjectsManager::savePage(PxGraphicsPageItem *page, QString path)
{
    if (!page)
        return FormatUnknown;
    return whileFormatRuns(m_formatRunning, [&] { return PxPxfPlugin(this, nullptr).savePage(page, path); });
}

int PxProjectsManager::saveElement(QGraphicsItem *item, QString path)
{
    if (!item)
        return FormatUnknown;
    return whileFormatRuns(m_formatRunning, [&] { return PxPxfPlugin(this, nullptr).saveElement(item, path); });
}

short PxProjectsManager::loadPageOrElement(PxArchElement *target, QString path)
{
    if (!target)
        return FormatUnknown;
    return short(whileFormatRuns(m_formatRunning, [&] {
        FlagGuard reading(m_reading);
        short error = 0;
        PxPxfPlugin(this, nullptr).loadPageOrElement(path, target, error);
        return int(error);
    }));
}

PxDocument *PxProjectsManager::findLocalDocumentByFileName(QString path) const
{
    for (PxDocument *doc : m_documents) {
        if (doc && doc->fileName() == path && doc->destination() != PxDocument::ServerDocument)
            return doc;
    }
    return nullptr;
}

PxDocument *PxProjectsManager::findRemoteDocument(QString name, PxDocumentServerInfo info) const
{
    for (PxDocument *doc : m_documents) {
        if (!doc || doc->fileName() != name || doc->destination() != PxDocument::ServerDocument)
            continue;
        const PxDocumentServerInfo server = doc->serverInfo();
        if (server.hostname == info.hostname && server.port == info.port && server.user == info.user)
            return doc;
    }
    return nullptr;
}

bool PxProjectsManager::isScenarioInDocument(PxDocument *document)
{
    if (!document)
        return false;
    qDebug() << "SCENE TEST 0";
    const QList<PxArchElement *> elements = document->buildArchList(PxFlags::AllElements);
    if (elements.isEmpty())
        return false;
    qDebug() << "SCENE TEST 1";
    for (PxArchElement *element : elements) {
        if (!element->scenarioEngine.events().isEmpty()) {
            qDebug() << "SCENE TEST 2";
            return true;
        }
    }
    qDebug() << "SCENE TEST 3";
    return false;
}

void PxProjectsManager::onArchElementChanged(PxArchElement *item, ActionTypes action)
{
    if (auto *doc = dynamic_cast<PxDocument *>(item))
        emit documentAction(doc, action);
    else if (auto *page = dynamic_cast<PxGraphicsPageItem *>(item))
        emit pageAction(page, action);
}

void PxProjectsManager::onGraphicsItemChanged(QGraphicsItem *item, QGraphicsItem::GraphicsItemChange change)
{
    emit itemChanged(item, change);
}

void PxProjectsManager::onScenarioAction(QObject *obj, QString fnName, QList<QVariant> vars)
{
    // Only scenario events and actions may be run by name, never any other method.
    if (vars.size() > 4 || !PxScenarioRunner::isScenarioMethod(obj, fnName))
        return;
    QGenericArgument args[4];
    for (int i = 0; i < vars.size(); ++i)
        args[i] = QGenericArgument(vars.at(i).typeName(), vars.at(i).constData());
    QMetaObject::invokeMethod(obj, fnName.toLatin1().constData(), Qt::DirectConnection, args[0], args[1],
                              args[2], args[3]);
}

void PxProjectsManager::onGraphicsItemButtonClick(QGraphicsItem *item, char btn_type)
{
    emit graphicsItemButtonClick(item, btn_type);
}

void PxProjectsManager::onLocalFileChanged(const QString &path)
{
    if (m_documents.isEmpty())
        return;
    qDebug() << "Lpcal File Changed? try to emit signal....start";
    QString changedName;
    for (PxDocument *doc : qAsConst(m_documents)) {
        if (!doc || doc->fileName() != path)
            continue;
        if (doc->changeState() != PxDocument::ChangeIgnored && doc->isControlChanging()) {
            doc->setChangeState(PxDocument::ChangeReported);
            changedName = doc->fileName();
        }
    }
    if (changedName.isEmpty())
        return;
    qDebug() << "Lpcal File Changed? try to emit signal....";
    emit documentLocalFileChanged(changedName);
}

void PxProjectsManager::onPageElementControlSignal(PxPageElement *element)
{
    emit pageElementControlSignal(element);
}

PxGtaphicsTextItem *PxProjectsManager::createTextItem(QGraphicsItem *parent, QString html, QPointF pos,
                                                      QSizeF size)
{
    auto *item = new PxGtaphicsTextItem(nullptr);
    QFont font = item->m_textItem->font();
    font.setPixelSize(16);
    font.setFamily(QStringLiteral("Arial"));
    item->m_textItem->document()->setDefaultFont(font);
    item->safeSetHtml(html);
    item->setSize(size, Qt::IgnoreAspectRatio);
    item->setPos(pos);
    item->setParentItem(parent);
    item->setEditableMode(m_editableMode);
    item->setVisible(true);
    registerCreatedItem(item, parent);
    return item;
}

PxGraphicsWebItem *PxProjectsManager::createWebItem(QGraphicsItem *parent, QString url, QPointF pos, QSizeF size,
                                                    QString)
{
    auto *item = new PxGraphicsWebItem(parent);
    connectItemResource(item);
    item->setSize(size, Qt::IgnoreAspectRatio);
    item->setPos(pos);
    item->setEditableMode(m_editableMode);
    if (!url.isEmpty())
        item->loadPage(QUrl(url));
    registerCreatedItem(item, parent);
    return item;
}

PxGraphicsTableItem *PxProjectsManager::createTableItem(QGraphicsItem *parent, unsigned short columns,
                                                        unsigned short rows, QPointF pos)
{
    auto *item = new PxGraphicsTableItem(columns, rows, parent);
    item->setPos(pos);
    item->setEditableMode(m_editableMode);
    item->setVisible(true);
    registerCreatedItem(item, parent);
    return item;
}

PxGraphicsPixmapItem *PxProjectsManager::createPixmapItem(QGraphicsItem *parent, QString file, QPointF pos,
                                                          QSizeF size)
{
    // A picture is taken only when it decodes whole: one whose header reads but whose
    // body is broken makes no item, no undo step and no copy. The check decodes at a
    // small size; the item decodes the picture again when it is first drawn.
    if (!QFileInfo::exists(file) || !PxPictureReader::decodes(file))
        return nullptr;
    auto *item = new PxGraphicsPixmapItem(parent);
    connectItemResource(item);
    item->setResourceFile(file);
    if (item->resFileName().isEmpty()) {
        delete item;
        return nullptr;
    }
    item->setPos(pos);
    item->setEditableMode(m_editableMode);
    if (size.width() <= 0 || size.height() <= 0)
        size = item->pictureSize();
    // A picture larger than its page is fitted to the page.
    if (auto *page = dynamic_cast<PxGraphicsPageItem *>(parent)) {
        const QRectF bounds = page->boundingRect();
        if (size.width() > bounds.width() - 20 || size.height() > bounds.height() - 20)
            size = bounds.size();
    }
    item->setSize(size, Qt::IgnoreAspectRatio);
    item->setVisible(true);
    registerCreatedItem(item, parent);
    return item;
}

PxGraphicsSvgItem *PxProjectsManager::createSvgItem(QGraphicsItem *parent, QString file, QPointF pos, QSizeF size)
{
    auto *item = new PxGraphicsSvgItem(parent);
    connectItemResource(item);
    item->setPos(pos);
    if (size.width() <= 0 || size.height() <= 0) {
        QSvgRenderer renderer;
        if (renderer.load(file))
            size = renderer.defaultSize();
    }
    item->setSize(size, Qt::IgnoreAspectRatio);
    item->setResourceFile(file);
    item->setEditableMode(m_editableMode);
    item->setVisible(true);
    registerCreatedItem(item, parent);
    return item;
}

PxGraphicsAudioPlayItem *PxProjectsManager::createAudioItem(QGraphicsItem *parent, QString file, QPointF pos)
{
    auto *item = new PxGraphicsAudioPlayItem(parent);
    connectItemResource(item);
    item->setPos(pos);
    item->setResourceFile(file);
    item->setEditableMode(m_editableMode);
    item->setVisible(true);
    registerCreatedItem(item, parent);
    return item;
}

PxGraphicsFormulaItem *PxProjectsManager::createFormulaItem(QGraphicsItem *parent, QString mml, QPointF pos,
                                                            QSizeF size)
{
    auto *item = new PxGraphicsFormulaItem(parent);
    item->setPos(pos);
    item->setEditableMode(m_editableMode);
    item->setMmlCode(mml, size);
    item->setVisible(true);
    registerCreatedItem(item, parent);
    return item;
}

PxGraphicsTestItem *PxProjectsManager::createTestItem(QGraphicsItem *parent, QString file, QString caption,
                                                      QString buttonText, QPointF pos, QSizeF size)
{
    auto *item = new PxGraphicsTestItem(file, parent);
    connectItemResource(item);
    item->setPos(pos);
    item->setSize(size, Qt::IgnoreAspectRatio);
    item->setCaptionText(caption);
    item->setButtonText(buttonText);
    item->setEditableMode(m_editableMode);
    item->setVisible(true);
    connect(item, &PxGraphicsTestItem::OnButtonClick, this, &PxProjectsManager::onGraphicsItemButtonClick);
    registerCreatedItem(item, parent);
    return item;
}

void PxProjectsManager::connectItemResource(PxPageElement *item)
{
    if (item)
        connect(item, &PxPageElement::resourceChanged, this, &PxProjectsManager::onItemResourceChanged);
}

void PxProjectsManager::registerCreatedItem(PxPageElement *item, QGraphicsItem *parent)
{
    if (!item)
        return;
    connect(item, &PxPageElement::itemChanged, this, &PxProjectsManager::onGraphicsItemChanged);
    connect(item, &PxPageElement::pageElementChanged, this, &PxProjectsManager::onPageElementChanged);
    connect(item, &PxPageElement::pageElementEnterEditMode, this, &PxProjectsManager::onPageElementControlSignal);
    recordChange(new PxTombSubstance(QVariant(QRectF(0, 0, 0, 0)), item, PxItemCreated, false, parent));
}

PxDocument *PxProjectsManager::getDocument(PxPageElement *item)
{
    if (!item)
        return nullptr;
    auto *page = dynamic_cast<PxGraphicsPageItem *>(item->parentItem());
    if (!page || page->type() != PxGraphicsPageItem::Type)
        return nullptr;
    return dynamic_cast<PxDocument *>(page->rootParent());
}

void PxProjectsManager::onItemResourceChanged(PxPageElement *item, QString, QString fileName,
                                              QString &newGenerateName)
{
    qDebug() << "YOHOOOOO!!!";
    PxDocument *doc = getDocument(item);
    if (!QFileInfo::exists(fileName) || !item || !doc)
        return;
    const QFileInfo source(fileName);
    const QFileInfo dest(doc->tmpPath() + "/" + source.fileName());
    if (source.absoluteFilePath() != dest.absoluteFilePath())
        qDebug() << "aaaaaaaaammmmmmmm!!!!!!!!!!";
    if (!dest.exists()) {
        if (QFile::copy(fileName, dest.filePath()))
            newGenerateName = dest.filePath();
        return;
    }
    // The same content is already there: items showing one file share one copy.
    if (source.absoluteFilePath() == dest.absoluteFilePath()
        || PxUtils::calcFileMD5(dest.absoluteFilePath()) == PxUtils::calcFileMD5(fileName)) {
        newGenerateName = dest.absoluteFilePath();
        return;
    }
    // Another file has the name: the copy takes a free one, so the item never keeps
    // a file outside its document.
    for (int attempt = 0; attempt < uniqueAttempts; ++attempt) {
        const QString renamed = doc->tmpPath() + "/" + source.completeBaseName()
                                + QString::number(QRandomGenerator::global()->bounded(RAND_MAX)) + "."
                                + source.suffix();
        if (QFileInfo::exists(renamed))
            continue;
        if (QFile::copy(fileName, renamed))
            newGenerateName = renamed;
        return;
    }
}

void PxProjectsManager::onPageElementChanged(PxPageElement *item, PxNecropolisChanges change,
                                             const QVariant &value)
{
    if (!item)
        return;
    recordChange(new PxTombSubstance(value, item, change, false, item->parentItem()));
}

void PxProjectsManager::recordChange(PxTombSubstance *substance)
{
    PxArchElement *current = m_currentElement;
    // Items made while a document is read are part of it, not an edit of the current page.
    if (m_reading || !current || !current->undoStack) {
        delete substance;
        return;
    }
    auto *tomb = new PxTomb();
    tomb->toPlace(substance);
    if (!current->undoStack->toBury(tomb))
        delete tomb;
}

bool PxProjectsManager::unDo()
{
    PxArchElement *current = m_currentElement;
    if (!current || !current->undoStack || current->undoStack->isEmpty())
        return false;
    PxTomb *tomb = current->undoStack->toRaise();
    if (!tomb)
        return false;
    for (PxTombSubstance *substance : qAsConst(tomb->m_substances))
        undoRecord(current, substance);
    delete tomb; // records still owning their item delete it
    return true;
}

void PxProjectsManager::undoRecord(PxArchElement *current, PxTombSubstance *substance)
{
    QGraphicsItem *item = substance->item();
    if (!item)
        return; // the item is gone: nothing to take back
    QGraphicsItem *parent = substance->parentItem();
    switch (substance->m_change) {
    case PxItemMoved:
        if (current->isItemInChilds(item))
            item->setPos(substance->m_oldValue.toPointF());
        break;
    case PxItemResized:
        if (current->isItemInChilds(item)) {
            const QRectF old = substance->m_oldValue.toRectF();
            item->setPos(old.topLeft());
            if (auto *element = dynamic_cast<PxPageElement *>(item))
                element->setSize(old.size(), Qt::IgnoreAspectRatio);
        }
        break;
    case PxItemCreated:
        if (parent && current->isItemInChilds(parent)) {
            emit itemChanged(item, QGraphicsItem::ItemParentChange);
            delete item;
            substance->m_owns = false;
        }
        break;
    case PxItemDeleted:
        if (parent && current->isItemInChilds(parent)) {
            restoreRemovedItem(substance);
            substance->m_owns = false;
        } else {
            qDebug() << "Undo: the parent of a removed item is gone; the item is dropped";
        }
        break;
    }
}

void PxProjectsManager::restoreRemovedItem(PxTombSubstance *substance)
{
    QGraphicsItem *item = substance->item();
    auto *page = dynamic_cast<PxGraphicsPageItem *>(item);
    auto *logicParent = dynamic_cast<PxArchElement *>(substance->parentItem());
    if (page && logicParent) {
        // A removed page goes back to its place in the logical tree, not under a graphics parent.
        logicParent->insertLogicNode(substance->logicIndex(), page);
        connect(page, &PxArchElement::itemAction, this, &PxProjectsManager::onArchElementChanged,
                Qt::UniqueConnection);
        page->setVisible(true);
        if (auto *doc = dynamic_cast<PxDocument *>(page->rootParent()))
            sendDocumentSignal(doc, PxStateChanged); // the project tree is rebuilt on this
        return;
    }
    item->setParentItem(substance->parentItem());
    item->setVisible(true);
}
