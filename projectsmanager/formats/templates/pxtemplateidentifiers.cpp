#include "formats/templates/pxtemplateidentifiers.h"

#include <QHash>
#include "formats/pxpxfidentifiers.h"
#include "model/pxprojectsmanager.h"

void PxTemplateIdentifiers::renewAll(QDomElement &content, PxProjectsManager *manager)
{
    if (!manager)
        return;
    QHash<QString, QString> renewed;
    for (QDomElement &page : PxPxfIdentifiers::elementsNamed(content, QStringLiteral("Page"))) {
        const QString id = page.attribute(QStringLiteral("uniqueId"));
        const QString fresh = manager->generateUniqueId(id.isEmpty() ? page.attribute(QStringLiteral("name")) : id);
        // Actions name the first page that carried the identifier.
        if (!id.isEmpty() && !renewed.contains(id))
            renewed.insert(id, fresh);
        page.setAttribute(QStringLiteral("uniqueId"), fresh);
    }
    PxPxfIdentifiers::retargetActions(content, renewed);
}
