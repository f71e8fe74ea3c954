#pragma once

#include <QDomElement>

class PxProjectsManager;

// A template is a stamp: every time it is added to a document its pages are new pages,
// so each gets a fresh identifier, and the template's own scenario actions follow them.
class PxTemplateIdentifiers
{
public:
    // Rewrites every "uniqueId" of the "Page" elements under content, and every
    // "archElementId" of its "action" elements that named one of those pages.
    static void renewAll(QDomElement &content, PxProjectsManager *manager);
};
