#include "pxtemplateidentifiers.h"

#include <QDomNodeList>
#include <QHash>
#include "pxprojectsmanager.h"

void PxTemplateIdentifiers::renewAll(QDomElement &content, PxProjectsManager *manager)
{
    if (!manager)
        return;
    QHash<QString, QString> renewed;
    const QDomNodeList pages = content.elementsByTagName(QStringLiteral("Page"));
    for (int i = 0; i < pages.size(); ++i) {
        QDomElement page = pages.at(i).toElement();
        const QString id = page.attribute(QStringLiteral("uniqueId"));
        const QString fresh = manager->generateUniqueId(id.isEmpty() ? page.attribute(QStringLiteral("name")) : id);
        // Actions name the first page that carried the identifier.
        if (!id.isEmpty() && !renewed.contains(id))
            renewed.insert(id, fresh);
        page.setAttribute(QStringLiteral("uniqueId"), fresh);
    }
    const QDomNodeList actions = content.elementsByTagName(QStringLiteral("action"));
    for (int i = 0; i < actions.size(); ++i) {
        QDomElement action = actions.at(i).toElement();
        const auto target = renewed.constFind(action.attribute(QStringLiteral("archElementId")));
        if (target != renewed.constEnd())
            action.setAttribute(QStringLiteral("archElementId"), *target);
    }
}
