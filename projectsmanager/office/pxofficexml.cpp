#include "office/pxofficexml.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QXmlInputSource>
#include <QXmlSimpleReader>
#include "model/pxprojectslog.h"
#include "pxxmlreadrules.h"

namespace {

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
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlInputSource source;
    if (text.size() <= maxPartBytes)
        source.setData(text);
    const QString why = text.size() > maxPartBytes ? PxXmlReadRules::tooLarge()
                                                   : PxXmlReadRules::refusal(source.data());
    if (!why.isEmpty())
        return refuse(message, tooLarge, QStringLiteral("Office part left unparsed. ") + why);
    // The stream-reader form of setContent drops blank-only text, hence the older reader,
    // set up as setContent sets it up without namespace processing.
    QXmlSimpleReader reader;
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
    reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    reader.setFeature(QStringLiteral("http://qt-project.org/xml/features/report-whitespace-only-CharData"), true);
    const bool parsed = dom.setContent(&source, &reader, message);
    QT_WARNING_POP
    return parsed;
}

} // namespace PxOfficeXml
