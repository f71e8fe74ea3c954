#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QtGlobal>
#include "pxpicturereaderlib_export.h"

// The programs' own pictures (button icons, skins, dialog and toolbar icons), each decoded
// once per run and then shared by every item, dialog and button that shows it: a lesson of
// a thousand sound items reads its play icon from disk once, and a dialog opened again
// reads none of its icons. Keyed by the file's absolute path; a file that could
// not be read is remembered as a null pixmap. Pictures of a lesson's own files never come
// here: they change as the teacher edits. Used from the GUI thread only.
class PXPICTUREREADERLIB_EXPORT PxSharedPixmaps
{
public:
    // The picture at path, bounded by the interface picture size; null when unreadable.
    static QPixmap pixmap(const QString &path);
    // The icon of the file at path (an SVG file stays a vector icon); null when unreadable.
    static QIcon icon(const QString &path);
    // The same picture with its white pixels made transparent.
    static QPixmap whiteMasked(const QString &path);
    // Pictures decoded from disk so far in this process.
    static quint64 decodes();

private:
    static QString keyOf(const QString &path);
};
