#pragma once

#include <QChar>
#include <QStringList>

#include "ptrarray.h"
#include "pxprojects_zip_export.h"
#include "zipstatistics.h"

class WString;
struct ZIP_PACKING;
struct ZIP_EXTRACTION;
struct ZIP_STATISTICS_EX;

// Background jobs. Launch_ checks and prepares on the caller's thread and
// returns at once: 0 with the job's id, or the preparation's result with id 0.
// The job functions are called from the thread that starts the jobs.
PXPROJECTS_ZIP_EXPORT int Launch_zip(QChar const* folder, QChar const* archive, int namesRelativeToFolder,
                                     int* jobId);
PXPROJECTS_ZIP_EXPORT int Launch_zipfilelist(QStringList const* files, QChar const* archive, int* jobId);
PXPROJECTS_ZIP_EXPORT int Launch_unzip(QChar const* archive, QChar const* folder, int* jobId);
// Copies the job's progress; 1 while the job runs, 0 once it ended or without such a job.
PXPROJECTS_ZIP_EXPORT int GetProgress_zip(int id, ZIP_STATISTICS* out);
PXPROJECTS_ZIP_EXPORT void Cancel_zip(int id);
// The failed names so far, handed over to the caller (null when none).
PXPROJECTS_ZIP_EXPORT QStringList* GetListOfFailed_zip(int id);
PXPROJECTS_ZIP_EXPORT void WGetListOfFailed_zip(int id, PtrArray<WString>* out);
PXPROJECTS_ZIP_EXPORT void End_zip(int id);
PXPROJECTS_ZIP_EXPORT int IsThereAnyBusy_zip();

// Internal: hand a prepared operation to a new job (which owns it from then on).
int StartPackingJob(ZIP_PACKING* packing, int namePrefix, int flags, int* jobId);
int StartExtractionJob(ZIP_EXTRACTION* extraction, int namePrefix, int* jobId);
// Called by the loops once per file; returns the job's cancel flag.
int ReportFile(ZIP_STATISTICS_EX* job, const char16_t* path, unsigned int produced, unsigned int length,
               bool success);
// Tests shorten the idle time after which a finished job is purged (10 s).
PXPROJECTS_ZIP_EXPORT void SetZipJobIdleMs(int ms);
