#include "formats/templates/pxtemplateidentifiers.h"

#include <QHash>
#include <QSet>
#include "formats/pxpxfidentifiers.h"
#include "model/pxprojectsmanager.h"

void PxTemplateIdentifiers::renewAll(QDomElement &content, PxProjectsManager *manager)
{
    if (!manager)
        return;
    QHash<QString, QString> renewed;
    // Each new identifier is checked against those open when the insertion began and those
    // drawn since, not against a list of every open element made again for each page.
    QSet<QString> taken = manager->openIdentifiers();
    for (QDomElement &page : PxPxfIdentifiers::elementsNamed(content, QStringLiteral("Page"))) {
        const QString id = page.attribute(QStringLiteral("uniqueId"));
        const QString fresh =
            PxProjectsManager::generateUniqueId([&taken](const QString &drawn) { return taken.contains(drawn); });
        taken.insert(fresh);
        // Actions name the first page that carried the identifier.
        if (!id.isEmpty() && !renewed.contains(id))
            renewed.insert(id, fresh);
        page.setAttribute(QStringLiteral("uniqueId"), fresh);
    }
    PxPxfIdentifiers::retargetActions(content, renewed);
}
