/*
 * Fills a list row from a file-system entry: icon, font and title are set once, in the
 * constructor, and the entry is kept for whoever handles the row later.
 */
#include "pxfilesystemitem.h"

#include <QFileIconProvider>
#include <QFont>

PxFilesystemItem::PxFilesystemItem(const QFileInfo &info, QListWidget *view)
    : QListWidgetItem(view)
    , m_fileInfo(info)
{
    setData(Qt::DecorationRole, QFileIconProvider().icon(info));
    QFont font(QStringLiteral("Arial"), 10, QFont::Normal, false);
    setData(Qt::FontRole, font);
    setData(Qt::DisplayRole, titleFor(info));
}

PxFilesystemItem::~PxFilesystemItem() = default;

QFileInfo PxFilesystemItem::fileInfo() const
{
    return m_fileInfo;
}

QString PxFilesystemItem::titleFor(const QFileInfo &info)
{
    if (!info.isDir())
        return info.fileName();
    // The name is split at its first dot and joined again: "photos.2.old" gives "photos" and
    // "2.old". A root such as "/" leaves both parts empty.
    const QString base = info.baseName();
    const QString suffix = info.completeSuffix();
    if (base.isEmpty() && suffix.isEmpty())
        return info.absoluteFilePath();
    return suffix.isEmpty() ? base : base + QLatin1Char('.') + suffix;
}
