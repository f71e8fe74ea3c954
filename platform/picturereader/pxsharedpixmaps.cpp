#include "pxsharedpixmaps.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include "pxpicturereader.h"

namespace {

// By key: the decoded pictures and their masked forms. A handful of files for a run.
QHash<QString, QPixmap> &decoded()
{
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

QHash<QString, QPixmap> &masked()
{
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

QHash<QString, QIcon> &icons()
{
    static QHash<QString, QIcon> kept;
    return kept;
}

quint64 decodeCount = 0;

// Pixmaps are let go while the application object still exists.
void forgetAll()
{
    decoded().clear();
    masked().clear();
    icons().clear();
}

// Called before the first picture of an application's run is kept.
void forgetAtExit()
{
    if (decoded().isEmpty() && icons().isEmpty() && QCoreApplication::instance())
        qAddPostRoutine(forgetAll);
}

} // namespace

QString PxSharedPixmaps::keyOf(const QString &path)
{
    // The working folder may change between two items naming the same relative path.
    return QFileInfo(path).absoluteFilePath();
}

QPixmap PxSharedPixmaps::pixmap(const QString &path)
{
    const QString key = keyOf(path);
    auto found = decoded().constFind(key);
    if (found == decoded().constEnd()) {
        ++decodeCount;
        forgetAtExit();
        found = decoded().insert(key, PxPictureReader::pixmap(path, PxPictureReader::InterfacePixels));
    }
    return *found;
}

QIcon PxSharedPixmaps::icon(const QString &path)
{
    const QString key = keyOf(path);
    auto found = icons().constFind(key);
    if (found == icons().constEnd()) {
        ++decodeCount;
        forgetAtExit();
        found = icons().insert(key, PxPictureReader::icon(path));
    }
    return *found;
}

QPixmap PxSharedPixmaps::whiteMasked(const QString &path)
{
    const QString key = keyOf(path);
    auto found = masked().constFind(key);
    if (found == masked().constEnd()) {
        QPixmap picture = pixmap(path);
        if (!picture.isNull())
            picture.setMask(picture.createMaskFromColor(Qt::white));
        found = masked().insert(key, picture);
    }
    return *found;
}

quint64 PxSharedPixmaps::decodes()
{
    return decodeCount;
}
