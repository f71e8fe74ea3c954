#include "office/pxofficexml.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlInputSource>
#include <QXmlSimpleReader>
#include "model/pxprojectslog.h"

namespace {

// Elements and attributes of text, counted without building a tree; stops past limit.
qint64 nodeCount(const QByteArray &text, qint64 limit)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    qint64 count = 0;
    while (!reader.atEnd() && count <= limit) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            count += 1 + reader.attributes().size();
    }
    return count;
}

bool refuse(QString *message, bool *tooLarge, const QString &why)
{
    qCWarning(pxProjects).noquote() << why;
    if (message)
        *message = why;
    if (tooLarge)
        *tooLarge = true;
    return false;
}

} // namespace

namespace PxOfficeXml {

double emuToPixels(double emu)
{
    return emu / emuPerCentimetre * pixelsPerCentimetre;
}

int pointsToPixels(double points)
{
    return qRound(qBound(0.0, points, 1e6) * 4.0 / 3.0);
}

bool readPart(const QString &path, QDomDocument &dom, QString *message, bool *tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (message)
            *message = file.errorString();
        return false;
    }
    if (file.size() > maxPartBytes) {
        return refuse(message, tooLarge,
                      QStringLiteral("Office part %1 not read: it holds %2 bytes, more than the %3 read at most")
                          .arg(QFileInfo(path).fileName())
                          .arg(file.size())
                          .arg(maxPartBytes));
    }
    return parsePart(file.readAll(), dom, message, tooLarge);
}

bool parsePart(const QByteArray &text, QDomDocument &dom, QString *message, bool *tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    if (text.size() > maxPartBytes || nodeCount(text, maxPartNodes) > maxPartNodes) {
        return refuse(message, tooLarge,
                      QStringLiteral("Office part not read: more than %1 bytes or %2 elements and attributes")
                          .arg(maxPartBytes)
                          .arg(maxPartNodes));
    }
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


} // namespace PxOfficeXml
