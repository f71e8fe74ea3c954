#pragma once

#include <QString>
#include <QStringList>

#include "pxprojects_zip_export.h"

// Results of packing and extraction (and of a job's state words).
enum {
    ZIP_OK = 0,
    ZIP_TARGET_UNUSABLE = 1, // packing: archive cannot be created; extracting: target is no folder
    ZIP_SOURCE_UNUSABLE = 2, // packing: source is no folder; extracting: archive cannot be opened
    ZIP_FILE_FAILED = 3,     // a file or entry failed, or the archive is no zip archive
    ZIP_NO_SPACE = 4,
    ZIP_CANCELLED = 5,
    ZIP_RUNNING = 6,
    ZIP_NOTHING_TO_PACK = 7
};

// Packs every file under folder (hidden ones and names without a dot
// included) into archive; names are relative to the folder, or start with
// the folder's own name. An archive path without an extension gets ".zip".
PXPROJECTS_ZIP_EXPORT int zip(QString folder, QString archive, bool namesRelativeToFolder);
// Extracts every file entry into folder, creating sub-folders; an entry that
// would land outside folder fails.
PXPROJECTS_ZIP_EXPORT int unZip(QString archive, QString folder);
// Packs the listed files, each entry named by the file's base name.
PXPROJECTS_ZIP_EXPORT int zip_Filelist(QStringList* files, QString archive);
