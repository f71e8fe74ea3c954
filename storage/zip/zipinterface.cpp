/*
 * Forwards the virtual calls to the free functions of the same names and adds no checks or state
 * of its own. The blocking calls turn QChar pointers into QString here, while the Launch_ calls
 * pass them on raw because zipjobs converts them itself. Lists of WString are first copied into a
 * QStringList and then take the overload for that type.
 */
#include "zipinterface.h"

#include "wstrings.h"
#include "storagezip.h"
#include "zipjobs.h"

namespace {

QString text(QChar const* s)
{
    // A null pointer becomes a null QString; any other must end in a zero unit, as no length is
    // passed.
    return s ? QString::fromUtf16(reinterpret_cast<const char16_t*>(s)) : QString();
}

} // namespace

int ZIPInterface::zip(QChar const* folder, QChar const* archive, int namesRelativeToFolder)
{
    return ::zip(text(folder), text(archive), namesRelativeToFolder != 0);
}

int ZIPInterface::zip_Filelist(QStringList* files, QChar const* archive)
{
    return ::zip_Filelist(files, text(archive));
}

int ZIPInterface::zip_Filelist(PtrArray<WString>* files, QChar const* archive)
{
    QStringList list;
    if (files)
        QListByWList(&list, files);
    return zip_Filelist(&list, archive);
}

int ZIPInterface::unZip(QChar const* archive, QChar const* folder)
{
    return ::unZip(text(archive), text(folder));
}

int ZIPInterface::Launch_zip(QChar const* folder, QChar const* archive, int namesRelativeToFolder, int* jobId)
{
    // Without the leading :: this would call the member itself and recurse without end.
    return ::Launch_zip(folder, archive, namesRelativeToFolder, jobId);
}

int ZIPInterface::Launch_zipfilelist(QStringList const* files, QChar const* archive, int* jobId)
{
    return ::Launch_zipfilelist(files, archive, jobId);
}

int ZIPInterface::Launch_zipfilelist(PtrArray<WString>* files, QChar const* archive, int* jobId)
{
    QStringList list;
    if (files)
        QListByWList(&list, files);
    // The list dies on return, which is fine because PackFileList builds the tasks before a worker
    // starts.
    return Launch_zipfilelist(&list, archive, jobId);
}

int ZIPInterface::Launch_unzip(QChar const* archive, QChar const* folder, int* jobId)
{
    return ::Launch_unzip(archive, folder, jobId);
}

int ZIPInterface::GetProgress_zip(int id, ZIP_STATISTICS* out)
{
    return ::GetProgress_zip(id, out);
}

void ZIPInterface::Cancel_zip(int id)
{
    ::Cancel_zip(id);
}

QStringList* ZIPInterface::GetListOfFailed_zip(int id)
{
    return ::GetListOfFailed_zip(id);
}

void ZIPInterface::WGetListOfFailed_zip(int id, PtrArray<WString>* out)
{
    ::WGetListOfFailed_zip(id, out);
}

void ZIPInterface::End_zip(int id)
{
    ::End_zip(id);
}

int ZIPInterface::IsThereAnyBusy_zip()
{
    return ::IsThereAnyBusy_zip();
}
