/*
 * Checks typed web addresses, turns video page addresses into player frames for a web item, and
 * sorts picture files into vector, raster or unknown.
 */
#include "pxitemcommandsupport.h"

#include <QFile>
#include <QImageReader>
#include <QUrl>

#include "pxgraphicswebitem.h"
#include "pxwebpage.h"

namespace PxItemCommandSupport {

namespace {
// How much of a file is searched for an SVG root element when no image
// plug-in recognised it.
const qint64 SvgSniffBytes = 64 * 1024;
} // namespace

bool isAcceptedWebAddress(const QString &address)
{
    return !address.isEmpty() && PxWebPage::isWebAddress(QUrl(address));
}

QString embeddedVideoAddress(const QString &address)
{
    // For example, "watch?v=abc&t=5" becomes "embed/abc&t=5"; text without the pattern comes back
    // unchanged.
    return QString(address).replace(QStringLiteral("watch?v="), QStringLiteral("embed/"), Qt::CaseSensitive);
}

void showOnlineVideo(PxGraphicsWebItem *item, const QString &address)
{
    if (!item)
        return;
    const QString player = embeddedVideoAddress(address);
    item->mediaUrl = player;
    item->setHtml(PxGraphicsWebItem::mediaHtml(player));
}

// Asks the image plug-ins first and searches for "<svg" in the first 65536 bytes only when they
// name no format. A file that can't be opened is UnknownPicture.
PictureKind pictureKindOf(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (format == "svg" || format == "svgz")
        return VectorPicture;
    if (!format.isEmpty())
        return RasterPicture;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return UnknownPicture;
    return file.read(SvgSniffBytes).contains("<svg") ? VectorPicture : UnknownPicture;
}

} // namespace PxItemCommandSupport
