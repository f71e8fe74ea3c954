#pragma once

#include <QDomElement>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

class PxProjectsManager;

// Keeps identifiers unique across open documents when a document tree is read: a page
// whose identifier is already open, or repeats one earlier in the same tree, gets a fresh
// one, and the scenario actions of the tree that target it follow.
class PxPxfIdentifiers
{
public:
    // oldDocumentId (the stored "unicid") maps to newDocumentId.
    PxPxfIdentifiers(PxProjectsManager *manager, const QString &oldDocumentId, const QString &newDocumentId);

    // Rewrites the "uniqueId" of the "Page" elements below root (root too, when asked),
    // in document order, after those of the pieces renewed before.
    void renewPages(QDomElement &root, bool withRoot);
    // The identifiers renewed so far, each with the one that replaces it.
    const QHash<QString, QString> &renewed() const { return m_renewed; }
    // A new identifier for a page read without one: unique among the open documents and
    // the pages of this tree read so far, checked against the identifiers kept here.
    QString fresh();

    // Points the "archElementId" of every "action" under content from a renewed
    // identifier to its new one.
    static void retargetActions(const QDomElement &content, const QHash<QString, QString> &renewed);
    // Every element named tag below root, in document order. Collected once: a list from
    // elementsByTagName is gathered again after every change to the tree.
    static QVector<QDomElement> elementsNamed(const QDomElement &root, const QString &tag);

private:
    void renewPage(QDomElement &page);

    PxProjectsManager *m_manager;
    QHash<QString, QString> m_renewed;
    QSet<QString> m_seen;
    // The identifiers open when the tree began to be read: every page read since is in
    // m_seen, so each page is checked without walking the open documents again.
    QSet<QString> m_open;
};
