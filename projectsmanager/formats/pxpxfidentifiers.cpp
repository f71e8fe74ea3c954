#include "formats/pxpxfidentifiers.h"

#include <QSet>
#include "model/pxprojectsmanager.h"

void PxPxfIdentifiers::renewTaken(QDomElement &content, PxProjectsManager *manager, const QString &oldDocumentId,
                                  const QString &newDocumentId)
{
    if (!manager)
        return;
    QHash<QString, QString> renewed;
    if (!oldDocumentId.isEmpty() && oldDocumentId != newDocumentId)
        renewed.insert(oldDocumentId, newDocumentId);
    QSet<QString> seen;
    for (QDomElement &page : elementsNamed(content, QStringLiteral("Page"))) {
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
    retargetActions(content, renewed);
}

void PxPxfIdentifiers::retargetActions(const QDomElement &content, const QHash<QString, QString> &renewed)
{
    if (renewed.isEmpty())
        return;
    for (QDomElement &action : elementsNamed(content, QStringLiteral("action"))) {
        const auto target = renewed.constFind(action.attribute(QStringLiteral("archElementId")));
        if (target != renewed.constEnd())
            action.setAttribute(QStringLiteral("archElementId"), *target);
    }
}

QVector<QDomElement> PxPxfIdentifiers::elementsNamed(const QDomElement &root, const QString &tag)
{
    QVector<QDomElement> found;
    QVector<QDomElement> pending{root};
    while (!pending.isEmpty()) {
        const QDomElement parent = pending.takeLast();
        // Children are pushed last first, so the walk keeps document order.
        for (QDomElement child = parent.lastChildElement(); !child.isNull(); child = child.previousSiblingElement()) {
            pending.append(child);
        }
        if (parent != root && parent.tagName() == tag)
            found.append(parent);
    }
    return found;
}
