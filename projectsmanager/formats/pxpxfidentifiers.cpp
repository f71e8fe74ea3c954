#include "pxpxfidentifiers.h"

#include <QDomNodeList>
#include <QHash>
#include <QSet>
#include "pxprojectsmanager.h"

void PxPxfIdentifiers::renewTaken(QDomElement &content, PxProjectsManager *manager, const QString &oldDocumentId,
                                  const QString &newDocumentId)
{
    if (!manager)
        return;
    QHash<QString, QString> renewed;
    if (!oldDocumentId.isEmpty() && oldDocumentId != newDocumentId)
        renewed.insert(oldDocumentId, newDocumentId);
    QSet<QString> seen;
    const QDomNodeList pages = content.elementsByTagName(QStringLiteral("Page"));
    for (int i = 0; i < pages.size(); ++i) {
        QDomElement page = pages.at(i).toElement();
        const QString id = page.attribute(QStringLiteral("uniqueId"));
        if (id.isEmpty())
            continue; // the reader draws a fresh one
        if (!seen.contains(id) && manager->checkIdForUnique(id) && !renewed.contains(id)) {
            seen.insert(id);
            continue;
        }
        const QString fresh = manager->generateUniqueId(id);
        // Actions name the first page that carried the identifier.
        if (!seen.contains(id) && !renewed.contains(id))
            renewed.insert(id, fresh);
        page.setAttribute(QStringLiteral("uniqueId"), fresh);
        seen.insert(id);
        seen.insert(fresh);
    }
    const QDomNodeList actions = content.elementsByTagName(QStringLiteral("action"));
    for (int i = 0; i < actions.size(); ++i) {
        QDomElement action = actions.at(i).toElement();
        const auto target = renewed.constFind(action.attribute(QStringLiteral("archElementId")));
        if (target != renewed.constEnd())
            action.setAttribute(QStringLiteral("archElementId"), *target);
    }
}
