#pragma once

#include <QString>
#include <QtGlobal>
#include "pxprojectsziplib_export.h"

// Packs folders and single files into zip archives and unpacks them.
// Every call blocks until done and returns 0 on success.
class PXPROJECTSZIPLIB_EXPORT PxProjectsZipLib
{
public:
    enum ResultCode : qint16 {
        ZipOk = 0,
        ZipTargetUnusable = 1,   // the archive or target folder cannot be written
        ZipSourceUnreadable = 2, // the folder, file or archive cannot be opened
        ZipEntryFailed = 3,      // an entry failed, or the archive is no zip archive
        ZipUnsafeEntry = 8,      // an entry would land outside the target folder
        ZipTooLarge = 9          // the archive would expand beyond the allowed bounds
    };

    // Names in the archive are relative to folder when relativeNames is set,
    // otherwise they start with the folder's own name.
    static qint16 zip(const QString &folder, const QString &file, bool relativeNames = true);
    static qint16 unZip(const QString &file, const QString &folder);
    // Packs folder + "/" + the archive's name without ".zip" as the archive's only entry.
    static qint16 zipFile(const QString &folder, const QString &archive);

    // Bytes of archive entries inflated in this process, unpacked or read in place
    // (PxZipEntryDevice), by this library or the storage libraries' zip reader: what
    // reading them cost.
    static quint64 entryBytesRead();

    // Bounds on what an archive may expand to, for every zip reader of the process;
    // tests lower them.
    static void setExpansionLimits(quint64 maxTotalSize, quint64 largeEntrySize, quint32 maxRatio);
    static void resetExpansionLimits();
};
