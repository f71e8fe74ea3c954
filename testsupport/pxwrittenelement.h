#pragma once

#include <QDomDocument>
#include "model/pxpageelement.h"

// The item's element as saved into a page (its resources into folder), serialised and
// parsed again, as a reader meets it.
inline QDomElement writtenElement(PxPageElement &item, QDomDocument &doc, const QString &folder = QString())
{
    QDomDocument out;
    QDomElement page = out.createElement("Page");
    out.appendChild(page);
    item.save(folder, out, page);
    doc.setContent(out.toString());
    return doc.documentElement().firstChildElement();
}
