#include "pxofficexml.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlInputSource>
#include <QXmlSimpleReader>

namespace PxOfficeXml {

double emuToPixels(double emu)
{
    return emu / emuPerCentimetre * pixelsPerCentimetre;
}

bool readPart(const QString &path, QDomDocument &dom, QString *message)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (message)
            *message = file.errorString();
        return false;
    }
    return parsePart(file.readAll(), dom, message);
}

bool parsePart(const QByteArray &text, QDomDocument &dom, QString *message)
{
    // The stream-reader form of setContent drops blank-only text, hence the older reader,
    // set up as setContent sets it up without namespace processing.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source;
    source.setData(text);
    QXmlSimpleReader reader;
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    reader.setFeature(QStringLiteral("http://qt-project.org/xml/features/report-whitespace-only-CharData"), true);
    const bool parsed = dom.setContent(&source, &reader, message);
    QT_WARNING_POP
    return parsed;
}

void pumpEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace PxOfficeXml
