#pragma once

#include <QDomDocument>
#include <QDomImplementation>
#include "pxprotocol.h"

// XML bodies of the protocol: a document type line "PxServer", no XML
// declaration, one space of indentation, sent as UTF-8.
namespace PxProtocolXml {

inline QDomDocument newDocument(const QString &doctype = QString::fromLatin1(PxProtocol::XML_DOCTYPE))
{
    return QDomDocument(QDomImplementation().createDocumentType(doctype, QString(), QString()));
}

inline QByteArray toBody(const QDomDocument &doc)
{
    return doc.toString(1).toUtf8();
}

} // namespace PxProtocolXml
