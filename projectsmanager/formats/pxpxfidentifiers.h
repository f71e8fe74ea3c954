#pragma once

#include <QDomElement>
#include <QHash>
#include <QString>
#include <QVector>

class PxProjectsManager;

// Keeps identifiers unique across open documents when a document tree is read: a page
// whose identifier is already open, or repeats one earlier in the same tree, gets a fresh
// one, and the scenario actions of the tree that target it follow.
class PxPxfIdentifiers
{
public:
    // Rewrites the "uniqueId" of "Page" elements and the "archElementId" of "action"
    // elements under content. oldDocumentId (the stored "unicid") maps to newDocumentId.
    static void renewTaken(QDomElement &content, PxProjectsManager *manager, const QString &oldDocumentId,
                           const QString &newDocumentId);
    // Points the "archElementId" of every "action" under content from a renewed
    // identifier to its new one.
    static void retargetActions(const QDomElement &content, const QHash<QString, QString> &renewed);
    // Every element named tag below root, in document order. Collected once: a list from
    // elementsByTagName is gathered again after every change to the tree.
    static QVector<QDomElement> elementsNamed(const QDomElement &root, const QString &tag);
};
