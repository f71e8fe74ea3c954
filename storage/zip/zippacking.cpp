/*
 * Packs a folder or a list of files in three steps: gather the paths, let PrepareArchive check the
 * target and build one task per file, then let RunPacking deflate and write them. PackFolder and
 * PackFileList meet in packList, which runs the packing on the spot or hands it to a background
 * job. A ZIP_PACKING carries the target path and the tasks between the steps. The first step that
 * does not return ZIP_OK decides the result.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "filequeries.h"
#include "pathutils.h"
#include "wstring.h"
#include "wstrings.h"
#include "storagezip.h"
#include "ziparchivewriter.h"
#include "zipdeflatepool.h"
#include "zipformat.h"
#include "zipjobs.h"
#include "zipoperations.h"
#include "zipspace.h"

namespace {

// Own files first, then sub-folders, both by name. Hidden files and names
// without a dot are files like any other; linked folders are not entered.
void collectFiles(const QString& folder, PtrArray<WString>* out)
{
    // The folder must end in a slash, because names are simply appended to it; CollectFolder and
    // the recursion below see to that.
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : files) {
        const QString path = folder + name;
        WString* w = new WString(reinterpret_cast<const char16_t*>(path.utf16()), path.size());
        out->iAppend(&w, 1);
    }
    const QStringList folders =
        dir.entryList(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : folders)
        collectFiles(folder + name + QLatin1Char('/'), out);
}

int addSourceTask(ObjectArray<COMPRESSION_TASK>* tasks, const char16_t* path)
{
    COMPRESSION_TASK* task = AppendTask(tasks);
    if (!task)
        return 0;
    task->path = String(path);
    return 1;
}

struct TaskWalk
{
    ObjectArray<COMPRESSION_TASK>* tasks;
    double total;
};

int addFileNode(ZIP_UNFOLD_NODE* node, void* context)
{
    if (node->isFolder())
        return 0;
    auto* walk = static_cast<TaskWalk*>(context);
    const char16_t* path = reinterpret_cast<const char16_t*>(node->path->items());
    walk->total += FileSize(path);
    return addSourceTask(walk->tasks, path) ? 0 : 1;
}

// The archive is written beside its final path and renamed over it, so its
// folder must take new files, and the path itself must not be a folder.
bool archiveWritable(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() || (info.exists() && !info.isWritable()))
        return false;
    return QFileInfo(info.absolutePath()).isWritable();
}

void processEventsInForeground(ZIP_STATISTICS_EX* job, int background)
{
    // Only a foreground run without a job pumps events, and only if an application object exists.
    // Event handlers can therefore run between two files of a packing.
    if (!job && !background && QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

ZIP_PACKING::ZIP_PACKING() : archivePath(nullptr), tasks(nullptr), totalBytes(0) {}

ZIP_PACKING::~ZIP_PACKING()
{
    delete tasks;
    delete[] archivePath;
}

int CollectFolder(const char16_t* folder, int namesRelative, PtrArray<WString>* files, int* namePrefix)
{
    if (!folder || !*folder)
        return ZIP_SOURCE_UNUSABLE;
    // Relative paths and "." or ".." components would spoil the entry names.
    const QString clean = QDir::cleanPath(QFileInfo(QPathOf(folder)).absoluteFilePath());
    const int what = WhatAboutPath(UnitsOf(clean));
    if ((what != PATH_FOLDER && what != PATH_ROOT_PARENT) || !QFileInfo(clean).isDir())
        return ZIP_SOURCE_UNUSABLE;
    // A drive or file system root already ends in a slash and gets no second one. For
    // "/data/photos" the prefix below is 13 with relative names, giving "a.jpg", and otherwise 6,
    // giving "photos/a.jpg".
    const QString base = clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
    collectFiles(base, files);
    *namePrefix = namesRelative ? base.size() : clean.lastIndexOf(QLatin1Char('/')) + 1;
    return ZIP_OK;
}

int PrepareArchive(PtrArray<WString>* files, const char16_t* archive, ZIP_PACKING* out)
{
    if (!archive || !*archive || !IsGoodPath(archive))
        return ZIP_TARGET_UNUSABLE;
    if (files->count == 0)
        return ZIP_NOTHING_TO_PACK;
    ZIP_UNFOLD_NODE tree;
    tree.children = new Buffer<ZIP_UNFOLD_NODE*>(10, 10);
    out->tasks = new ObjectArray<COMPRESSION_TASK>(50, 50);
    // The final 0 leaves the strings to files, which still holds them; otherwise they would be
    // freed twice.
    PtrArray<WString> strays(10, 10, 0); // listed paths the tree cannot hold
    for (int i = 0; i < int(files->count); ++i) {
        WString* w = (*files)[i];
        if (!w || !w->str || !InsertPath(&tree, reinterpret_cast<const QChar*>(w->str), 0))
            strays.iAppend(&w, 1);
    }
    TaskWalk walk{ out->tasks, 0 };
    WalkTree(&tree, addFileNode, &walk);
    // Paths the tree refused, and null ones, still become tasks after all others, so they are not
    // dropped silently. Their sizes are not part of totalBytes.
    for (int i = 0; i < int(strays.count); ++i)
        addSourceTask(out->tasks, strays[i] && strays[i]->str ? strays[i]->str : u"");
    out->totalBytes = walk.total;
    // Counts the files at full size, as if nothing shrank, plus 10000 bytes: files of 1,000,000
    // bytes need 1,010,000 free.
    if (FreeSpaceAt(archive) < walk.total + 10000)
        return ZIP_NO_SPACE;
    // Folders are made only after the space check, so a packing refused for lack of space leaves
    // no new folder behind.
    if (WhatAboutPath(archive) == PATH_PARENT_MISSING && !MakeFilePath(archive))
        return ZIP_TARGET_UNUSABLE;
    QString path = QPathOf(archive);
    // "backup" becomes "backup.zip" while "backup.dat" stays. This has to precede archiveWritable,
    // which must test the path really used.
    if (!GetFileExtension(nullptr, archive, -1))
        path += QLatin1String(".zip");
    if (!archiveWritable(path))
        return ZIP_TARGET_UNUSABLE;
    out->archivePath = String(UnitsOf(path));
    return ZIP_OK;
}

int CompressTasks(ObjectArray<COMPRESSION_TASK>* tasks, ZIP_STATISTICS_EX* job, int background,
                  ZipArchiveWriter* writer)
{
    int result = ZIP_OK;
    const int n = int(tasks->count);
    // Files are deflated ahead on helper threads; reports, cancel, writing and
    // the event loop still follow the files one by one, in order.
    ZipDeflatePool pool(tasks);
    for (int i = 0; i < n; ++i) {
        COMPRESSION_TASK& task = (*tasks)[i];
        const bool ok = pool.waitFor(i);
        // A failed file does not end the loop: the files after it are still processed and
        // reported, so the job's failed list covers them too.
        if (!ok) {
            task.state = TASK_FAILED;
            result = ZIP_FILE_FAILED;
        }
        // Both sizes are read now because the report below comes after the streams are deleted.
        const unsigned int produced = ok ? unsigned(task.packed->count) : 0;
        const unsigned int size = task.source ? unsigned(task.source->count) : 0;
        // After a failed file the archive will not be kept: nothing more is written.
        if (result == ZIP_OK && !writer->add(&task))
            result = ZIP_TARGET_UNUSABLE;
        // Freed file by file, so that finished files do not pile up in memory. The pointers are
        // cleared to leave nothing dangling in the task, and the pool is told only afterwards.
        delete task.source;
        delete task.packed;
        task.source = nullptr;
        task.packed = nullptr;
        pool.release(i);
        // The writer refused the entry, so the loop stops without a report for this file.
        if (result == ZIP_TARGET_UNUSABLE)
            break;
        if (job && ReportFile(job, task.path, produced, size, ok)) {
            // An earlier failure outranks a cancel, and a cancel seen after the last file comes
            // too late: of 3 files, one at index 1 gives ZIP_CANCELLED, one at index 2 leaves
            // ZIP_OK and the archive is still committed.
            if (result != ZIP_FILE_FAILED && i != n - 1)
                result = ZIP_CANCELLED;
            break;
        }
        processEventsInForeground(job, background);
    }
    return result;
}

int RunPacking(ZIP_PACKING* packing, int namePrefix, int flags, ZIP_STATISTICS_EX* job, int background)
{
    ZipArchiveWriter writer(packing->archivePath, namePrefix, flags);
    if (!writer.open())
        return ZIP_TARGET_UNUSABLE;
    int result = CompressTasks(packing->tasks, job, background, &writer);
    // commit is what puts the archive in place. After any other result the writer goes out of
    // scope without it, and the final path does not get the new archive.
    if (result == ZIP_OK && !writer.commit())
        result = ZIP_TARGET_UNUSABLE;
    return result;
}

namespace {

int packList(PtrArray<WString>* files, const char16_t* archive, int namePrefix, int flags, int background,
             int* jobId)
{
    // On the heap because a background job outlives this call.
    auto* packing = new ZIP_PACKING;
    int result = PrepareArchive(files, archive, packing);
    if (result != ZIP_OK) {
        delete packing;
        return result;
    }
    // From here on the job owns packing, so this branch must neither delete nor use it.
    if (background)
        return StartPackingJob(packing, namePrefix, flags, jobId);
    result = RunPacking(packing, namePrefix, flags, nullptr, 0);
    delete packing;
    return result;
}

} // namespace

int PackFolder(const char16_t* folder, const char16_t* archive, int namesRelative, int background, int* jobId)
{
    PtrArray<WString> files(800, 100);
    int prefix = 0;
    const int result = CollectFolder(folder, namesRelative, &files, &prefix);
    if (result != ZIP_OK)
        return result;
    return packList(&files, archive, prefix, ZIP_WRITE_UNICODE_EXTRA, background, jobId);
}

int PackFileList(const QStringList* files, const char16_t* archive, int background, int* jobId)
{
    PtrArray<WString> list(800, 100);
    // A null list is treated as an empty one, which PrepareArchive answers with
    // ZIP_NOTHING_TO_PACK if the archive path is usable.
    if (files)
        WListByQList(&list, files);
    // Background and foreground alike name entries by base name.
    return packList(&list, archive, 0, ZIP_WRITE_UNICODE_EXTRA | ZIP_WRITE_BASE_NAMES, background, jobId);
}

// Blocks until the archive is done. There is no job, so neither progress nor cancelling is
// available, and the packing's result is returned directly.
int zip(QString folder, QString archive, bool namesRelativeToFolder)
{
    return PackFolder(UnitsOf(folder), UnitsOf(archive), namesRelativeToFolder ? 1 : 0, 0, nullptr);
}

int zip_Filelist(QStringList* files, QString archive)
{
    return PackFileList(files, UnitsOf(archive), 0, nullptr);
}
