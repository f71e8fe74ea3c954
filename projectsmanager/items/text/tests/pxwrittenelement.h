#pragma once

#include <QDomDocument>
#include "pxpageelement.h"

// The item's element as saved into a page, serialised and parsed again, as a reader meets it.
inline QDomElement writtenElement(PxPageElement &item, QDomDocument &doc)
{
    QDomDocument out;
    QDomElement page = out.createElement("Page");
    out.appendChild(page);
    item.save(QString(), out, page);
    doc.setContent(out.toString());
    return doc.documentElement().firstChildElement();
}
