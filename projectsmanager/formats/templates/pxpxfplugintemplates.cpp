// Page and element templates of the native document file: a page with its sub-tree, or
// one page item, kept as a file of its own and added to an open document later.
#include "formats/pxpxfplugin.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include "formats/pxpxfplugincensus.h"
#include "formats/templates/pxtemplateidentifiers.h"
#include "model/pxdocument.h"
#include "model/pxeventpump.h"
#include "model/pxfolderhelpers.h"
#include "model/pxgraphicspageitem.h"
#include "model/pxpageelement.h"
#include "model/pxprojectslog.h"
#include "model/pxprojectsmanager.h"
#include "pxprojectsziplib.h"

namespace {



// Item kinds an element template holds, by type above QGraphicsItem::UserType.
const char *writtenKindName(int type)
{
    switch (type - QGraphicsItem::UserType) {
    case 50: return "Text";
    case 51: return "Pixmap";
    case 53: return "Audio";
    case 54: return "Svg";
    case 55: return "Web";
    case 56: return "Table";
    case 58: return "Test";
    case 59: return "Formula";
    default: return nullptr;
    }
}

// The document of the target: where resource files of the read content belong.
PxDocument *documentOf(PxArchElement *target, PxProjectsManager *manager)
{
    if (auto *document = dynamic_cast<PxDocument *>(target->rootParent()))
        return document;
    return manager->currentDocument();
}

QDomDocument templateDom(QDomElement &content, const QString &tag)
{
    QDomDocument dom(QStringLiteral("PlurexTemplate"));
    QDomElement root = dom.createElement(QStringLiteral("Version_20130212"));
    dom.appendChild(root);
    content = dom.createElement(tag);
    content.setAttribute(QStringLiteral("master"), QStringLiteral("root"));
    root.appendChild(content);
    return dom;
}

// NoError when a template can be written: a file name, something to write, and the
// work folder emptied first, so that files left by another operation stay out of it.
int prepareTemplate(const QString &file, bool hasContent, const QString &work)
{
    if (file.isEmpty())
        return PxPxfPlugin::CreateFailed;
    if (!hasContent)
        return PxPxfPlugin::OpenFailed;
    if (work.isEmpty())
        return PxPxfPlugin::XmlFailed;
    removeWorkFolder(work);
    return QDir().mkpath(work) ? PxPxfPlugin::NoError : PxPxfPlugin::XmlFailed;
}

} // namespace

int PxPxfPlugin::packTemplate(const QDomDocument &dom, const QString &file, const PxPxfPluginCensus &meant)
{
    const QString work = workFolder();
    int result = writeDocumentXml(work + QStringLiteral("/document.xml"), dom);
    if (result == NoError)
        result = packChecked(work, file, meant);
    removeWorkFolder(work);
    return result;
}

int PxPxfPlugin::savePage(PxGraphicsPageItem *page, QString file)
{
    const int ready = prepareTemplate(file, page != nullptr, workFolder());
    if (ready != NoError)
        return ready;
    pumpEvents();
    QDomElement content;
    QDomDocument dom = templateDom(content, QStringLiteral("PageTemplate"));
    content.setAttribute(QStringLiteral("name"), page->name());
    content.setAttribute(QStringLiteral("unicid"), page->uniqueId());
    page->save(workFolder(), dom, content);
    PxPxfPluginCensus meant;
    meant.addPage(page);
    meant.setWritten(content);
    return packTemplate(dom, file, meant);
}

int PxPxfPlugin::saveElement(QGraphicsItem *item, QString file)
{
    const int ready = prepareTemplate(file, item != nullptr, workFolder());
    if (ready != NoError)
        return ready;
    pumpEvents();
    QDomElement content;
    QDomDocument dom = templateDom(content, QStringLiteral("ElementTemplate"));
    // Another kind leaves the element empty.
    const char *kind = writtenKindName(item->type());
    auto *element = kind ? dynamic_cast<PxPageElement *>(item) : nullptr;
    if (element) {
        qCDebug(pxProjects) << kind << "Item is! Saving...";
        element->save(workFolder(), dom, content);
    }
    PxPxfPluginCensus meant;
    meant.addItem(element);
    meant.setWritten(content);
    return packTemplate(dom, file, meant);
}

PxArchElement *PxPxfPlugin::loadPageOrElement(QString file, PxArchElement *target, short &error)
{
    if (!m_manager || file.isEmpty() || !target || !m_manager->currentDocument())
        return nullptr;
    QDomDocument dom;
    error = unpackAndRead(file, "loadPageOrElement", dom);
    if (error != NoError)
        return nullptr;
    const QString work = workFolder();
    const QDomElement root = dom.documentElement();
    QDomElement content = root.firstChildElement(QStringLiteral("PageTemplate"));
    if (content.isNull())
        content = root.firstChildElement(QStringLiteral("ElementTemplate"));
    if (content.isNull())
        content = root.firstChildElement(QStringLiteral("Project"));
    if (!content.isNull()) {
        PxTemplateIdentifiers::renewAll(content, m_manager);
        // Resource files go from the work folder into the document, under free names.
        m_items.setTargetDocument(documentOf(target, m_manager));
        recursiveLoad(work, content, target);
        m_items.setTargetDocument(nullptr);
    }
    removeWorkFolder(work);
    pumpEvents();
    error = NoError;
    return target;
}
