#pragma once

#include <QDomDocument>
#include <QDomImplementation>
#include <QXmlInputSource>
#include "pxprotocol.h"
#include "pxxmlreadrules.h"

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

// Builds doc of a text a peer sent when it keeps within the fixed bounds
// (PxPeerLimits); why tells what it crossed. doc is empty unless it was built.
inline bool readText(QDomDocument &doc, const QString &text, const PxXmlReadRules::Bounds &bounds,
                     PxXmlRefusal *why = nullptr)
{
    doc.clear();
    const PxXmlRefusal refusal = PxXmlReadRules::refusalOf(text, bounds);
    if (why)
        *why = refusal;
    return refusal.isNull() && doc.setContent(text, false);
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

// The same for a body of bytes: one larger than the bounds allow is refused
// before it is decoded; any other is decoded as the tree builder decodes it.
inline bool readBody(QDomDocument &doc, const QByteArray &body, const PxXmlReadRules::Bounds &bounds,
                     PxXmlRefusal *why = nullptr)
{
    if (body.size() > bounds.maxBytes) {
        doc.clear();
        if (why)
            *why = PxXmlRefusal(PxXmlRefusal::TooLarge, bounds.maxBytes);
        return false;
    }
    QXmlInputSource source;
    source.setData(body);
    return readText(doc, source.data(), bounds, why);
}

QT_WARNING_POP

} // namespace PxProtocolXml
