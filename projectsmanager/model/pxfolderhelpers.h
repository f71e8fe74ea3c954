#pragma once

#include <QDir>
#include <QString>
#include "pxprojectsmanagerlib_export.h"

// Folder-tree helpers for work and temporary folders. Symbolic links are removed or
// skipped as links and never followed, so nothing outside the tree is touched.

// Deletes the folder with everything in it; 0 when the folder is gone, 1 when it remains.
PXPROJECTSMANAGERLIB_EXPORT int removeFolder(QDir &dir);

// Replaces destination by a copy of source's visible files and folders; true when
// everything was copied. Fails without copying when destination cannot be created.
PXPROJECTSMANAGERLIB_EXPORT bool cpDir(const QString &source, const QString &destination);

// Removes a work folder left by an earlier run, when there is one.
void removeWorkFolder(const QString &path);
