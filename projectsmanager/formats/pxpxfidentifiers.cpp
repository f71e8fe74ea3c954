/*
 * Gives pages whose identifier is already taken a new one and lets the actions aimed at them
 * follow. The constructor takes one snapshot of the open identifiers; renewing then checks pages
 * against it and against what it has met so far, and fills the map that retargetActions applies.
 * Renewing must therefore come before retargeting, and go through the pieces in document order.
 */
#include "formats/pxpxfidentifiers.h"

#include "model/pxprojectsmanager.h"

PxPxfIdentifiers::PxPxfIdentifiers(PxProjectsManager *manager, const QString &oldDocumentId,
                                   const QString &newDocumentId)
    : m_manager(manager)
{
    if (m_manager)
        m_open = m_manager->openIdentifiers();
    if (!oldDocumentId.isEmpty() && oldDocumentId != newDocumentId)
        m_renewed.insert(oldDocumentId, newDocumentId);
}

void PxPxfIdentifiers::renewPages(QDomElement &root, bool withRoot)
{
    if (!m_manager)
        return;
    if (withRoot && root.tagName() == QLatin1String("Page"))
        renewPage(root);
    for (QDomElement &page : elementsNamed(root, QStringLiteral("Page")))
        renewPage(page);
}

void PxPxfIdentifiers::renewPage(QDomElement &page)
{
    const QString id = page.attribute(QStringLiteral("uniqueId"));
    if (id.isEmpty())
        return; // the reader draws a fresh one
    if (!m_seen.contains(id) && !m_open.contains(id) && !m_renewed.contains(id)) {
        m_seen.insert(id);
        return;
    }
    // Later bearers get a new identifier without entering the map. If "a" stands on two pages and
    // is not open, the first keeps it, the second is renewed, and actions on "a" still reach the
    // first; were "a" open, both would change and actions follow the first.
    const bool first = !m_seen.contains(id) && !m_renewed.contains(id);
    m_seen.insert(id);
    const QString replacement = fresh();
    // Actions name the first page that carried the identifier.
    if (first)
        m_renewed.insert(id, replacement);
    page.setAttribute(QStringLiteral("uniqueId"), replacement);
}

QString PxPxfIdentifiers::fresh()
{
    const QString drawn = PxProjectsManager::generateUniqueId(
        [this](const QString &id) { return m_open.contains(id) || m_seen.contains(id) || m_renewed.contains(id); });
    if (!drawn.isEmpty())
        m_seen.insert(drawn);
    return drawn;
}

void PxPxfIdentifiers::retargetActions(const QDomElement &content, const QHash<QString, QString> &renewed)
{
    if (renewed.isEmpty())
        return;
    for (QDomElement &action : elementsNamed(content, QStringLiteral("action"))) {
        const auto target = renewed.constFind(action.attribute(QStringLiteral("archElementId")));
        // One lookup per action, so a replacement is not itself replaced again.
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
        // root itself is left out; renewPages covers it by withRoot.
        if (parent != root && parent.tagName() == tag)
            found.append(parent);
    }
    return found;
}
