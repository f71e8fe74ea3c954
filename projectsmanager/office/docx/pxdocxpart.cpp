/*
 * Parses XML from a device, or from a file it opens first, into a DOM tree.
 */
#include "pxdocxpart.h"

#include <QFile>
#include <QXmlInputSource>
#include <QXmlSimpleReader>

bool PxDocxPart::read(QIODevice *device, QDomDocument &dom)
{
    // The stream-reader form of setContent drops blank-only text, hence the older reader.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source(device);
    QXmlSimpleReader reader;
    // With this off, elements keep prefixed names such as "w:p", and lookups use those.
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    reader.setFeature(QStringLiteral("http://qt-project.org/xml/features/report-whitespace-only-CharData"), true);
    const bool parsed = dom.setContent(&source, &reader);
    QT_WARNING_POP
    return parsed;
}

bool PxDocxPart::read(const QString &path, QDomDocument &dom)
{
    QFile file(path);
    // A failed open returns before parsing, so dom is left as it was.
    return file.open(QIODevice::ReadOnly) && read(&file, dom);
}
