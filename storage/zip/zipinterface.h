#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include "ptrarray.h"
#include "pxprojects_zip_export.h"
#include "zipstatistics.h"

class WString;

// Every entry point of the library behind one virtual table, for callers
// that bind to an object rather than to functions. Holds no data.
class PXPROJECTS_ZIP_EXPORT ZIPInterface
{
public:
    virtual int zip(QChar const* folder, QChar const* archive, int namesRelativeToFolder);
    virtual int zip_Filelist(QStringList* files, QChar const* archive);
    virtual int zip_Filelist(PtrArray<WString>* files, QChar const* archive);
    virtual int unZip(QChar const* archive, QChar const* folder);
    virtual int Launch_zip(QChar const* folder, QChar const* archive, int namesRelativeToFolder, int* jobId);
    virtual int Launch_zipfilelist(QStringList const* files, QChar const* archive, int* jobId);
    virtual int Launch_zipfilelist(PtrArray<WString>* files, QChar const* archive, int* jobId);
    virtual int Launch_unzip(QChar const* archive, QChar const* folder, int* jobId);
    virtual int GetProgress_zip(int id, ZIP_STATISTICS* out);
    virtual void Cancel_zip(int id);
    virtual QStringList* GetListOfFailed_zip(int id);
    virtual void WGetListOfFailed_zip(int id, PtrArray<WString>* out);
    virtual void End_zip(int id);
    virtual int IsThereAnyBusy_zip();
};
