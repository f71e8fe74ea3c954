/*
 * Unpacks an element template into a temporary folder and rebuilds its page items in a graphics
 * scene. prepare unpacks, checks and keeps the XML as text; showIn parses that text again and
 * creates the items, so it needs a successful prepare first. replace runs both and swaps the
 * caller's pointer only once prepare has succeeded. The items are given the folder's path, so the
 * scene is emptied before a preview is deleted.
 */
#include "pxembeddedobjectpreview.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include "pxgraphicsaudioplayitem.h"
#include "pxgraphicsformulaitem.h"
#include "pxgraphicspixmapitem.h"
#include "pxgraphicssvgitem.h"
#include "pxgraphicswebitem.h"
#include "pxgtaphicstextitem.h"
#include "pxprojectsziplib.h"
#include "pxtesttoolslogging.h"
#include "pxxmlreadrules.h"

namespace {

// A bounded document.xml: an element template holds one item and its attributes.
const qint64 kMaxDocumentSize = 16 * 1024 * 1024;

// Keep these tags in step with isItemTag: one listed only there lets prepare succeed with nothing
// to show, and one listed only here can make prepare turn down a file that could be shown. Null
// means the tag has no item.
PxPageElement *createItem(const QString &tag)
{
    if (tag == QLatin1String("FormulaObject"))
        return new PxGraphicsFormulaItem(nullptr);
    if (tag == QLatin1String("TextObject"))
        return new PxGtaphicsTextItem(nullptr);
    if (tag == QLatin1String("WebObject") || tag == QLatin1String("WebMediaObject")
        || tag == QLatin1String("WebFlashObject"))
        return new PxGraphicsWebItem(nullptr);
    if (tag == QLatin1String("AudioObject"))
        return new PxGraphicsAudioPlayItem(nullptr);
    if (tag == QLatin1String("PixmapObject"))
        return new PxGraphicsPixmapItem(nullptr);
    if (tag == QLatin1String("SvgObject"))
        return new PxGraphicsSvgItem(nullptr);
    return nullptr;
}

bool isItemTag(const QString &tag)
{
    static const char *const tags[] = {"FormulaObject", "TextObject", "WebObject", "WebMediaObject",
                                       "WebFlashObject", "AudioObject", "PixmapObject", "SvgObject"};
    for (const char *known : tags) {
        if (tag == QLatin1String(known))
            return true;
    }
    return false;
}

QDomElement templateElement(const QDomDocument &document)
{
    return document.documentElement().firstChildElement(QStringLiteral("ElementTemplate"));
}

} // namespace

// QTemporaryDir fills in the XXXXXX with random characters and removes the folder when this object
// goes.
PxEmbeddedObjectPreview::PxEmbeddedObjectPreview()
    : m_dir(QDir::tempPath() + QStringLiteral("/pxobject-XXXXXX"))
{
}

PxEmbeddedObjectPreview::~PxEmbeddedObjectPreview() = default;

QString PxEmbeddedObjectPreview::workFolder() const
{
    return m_dir.path();
}

// A failure after unpacking leaves the files in the folder until this object is destroyed;
// m_documentText is set only on success.
bool PxEmbeddedObjectPreview::prepare(const QString &objectFile, const char *diagnosticName)
{
    if (objectFile.isEmpty() || !QFileInfo(objectFile).isFile() || !m_dir.isValid())
        return false;
    const qint16 code = PxProjectsZipLib::unZip(objectFile, m_dir.path());
    if (code != 0) {
        qCDebug(pxTests) << "ZIP ERROR " << code << diagnosticName;
        return false;
    }
    QFile file(m_dir.filePath(QStringLiteral("document.xml")));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxDocumentSize)
        return false;
    QDomDocument document;
    if (!PxXmlReadRules::setContent(document, &file))
        return false;
    const QDomElement templ = templateElement(document);
    if (templ.isNull())
        return false;
    // One known tag is enough to accept the template; showIn skips the unknown ones beside it.
    for (QDomElement child = templ.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (isItemTag(child.tagName())) {
            m_documentText = document.toString();
            return true;
        }
    }
    return false;
}

int PxEmbeddedObjectPreview::showIn(QGraphicsView *view, QGraphicsScene *scene, int side)
{
    QDomDocument document;
    // Parsing comes before the clearing, so a failure here leaves the scene as it was.
    if (!PxXmlReadRules::setContent(document, m_documentText))
        return 0;
    scene->clear();
    view->show();
    scene->setSceneRect(0, 0, side, side);
    int shown = 0;
    const QDomElement templ = templateElement(document);
    for (QDomElement child = templ.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        PxPageElement *item = createItem(child.tagName());
        if (!item)
            continue;
        item->reconstruct(m_dir.path(), child);
        // Set after reconstruct, so that these values win over anything it restores. With a side
        // of 120, each item is asked to be 120 x 120 at the origin, so several items overlap.
        item->setPos(0, 0);
        item->setSize(QSizeF(side, side), Qt::IgnoreAspectRatio);
        item->setEditableMode(false);
        item->setVisible(true);
        scene->addItem(item);
        ++shown;
    }
    return shown;
}

// False has two meanings: prepare failed, and current and the scene are untouched; or the new
// preview is already in place but added no item.
bool PxEmbeddedObjectPreview::replace(PxEmbeddedObjectPreview *&current, const QString &objectFile,
                                      QGraphicsView *view, QGraphicsScene *scene, int side,
                                      const char *diagnosticName)
{
    qCDebug(pxTests) << "adding object" << diagnosticName;
    auto *next = new PxEmbeddedObjectPreview;
    if (!next->prepare(objectFile, diagnosticName)) {
        delete next;
        return false;
    }
    // The old items read from the old folder: they go before it does.
    scene->clear();
    delete current;
    current = next;
    return current->showIn(view, scene, side) > 0;
}

// May be called with a null current, since deleting null does nothing; the pointer is reset so
// that a later replace or clear does not delete it twice.
void PxEmbeddedObjectPreview::clear(PxEmbeddedObjectPreview *&current, QGraphicsScene *scene)
{
    scene->clear();
    delete current;
    current = nullptr;
}
