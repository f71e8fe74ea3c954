#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "filequeries.h"
#include "pathutils.h"
#include "wstrings.h"
#include "storagezip.h"
#include "zipformat.h"
#include "zipjobs.h"
#include "zipoperations.h"
#include "zipspace.h"
#include "zipentryrules.h"

namespace {

QString nameOf(const ZIP_CENTRAL_RECORD* r)
{
    Buffer<QChar> units(100, 100);
    QConvertUTF8toUTF16(reinterpret_cast<const char*>(r + 1), r->nameLength, &units);
    return QString(units.items(), int(units.count));
}

bool isFolderRecord(const ZIP_CENTRAL_RECORD* r, const QString& name)
{
    return (r->externalAttributes & 0x10) || name.endsWith(QLatin1Char('/'));
}

DECOMPRESSION_TASK* addTask(ZIP_EXTRACTION* x, ZIP_CENTRAL_RECORD* r, const QString& path)
{
    DECOMPRESSION_TASK* task = AppendTask(x->tasks);
    if (!task)
        return nullptr;
    task->entry = r;
    task->targetPath = String(UnitsOf(path));
    return task;
}

void refuse(DECOMPRESSION_TASK* task)
{
    task->state = TASK_FAILED;
    task->localHeader = nullptr;
}

struct TargetWalk
{
    QString folder; // with a final '/'
};

// Folders are made one level at a time below verified folders, and an
// existing link or file in a folder's place refuses everything below it.
int makeTargetPath(ZIP_UNFOLD_NODE* node, void* context)
{
    auto* walk = static_cast<TargetWalk*>(context);
    const QString old = QString(node->path->items(), int(node->path->count) - (node->path->count ? 1 : 0));
    const QString full = old.isEmpty() ? walk->folder : walk->folder + old;
    const int nameLength = node->nameLength();
    node->path->iEmpty();
    const QChar zero(0);
    node->path->iAppend(const_cast<QChar*>(full.constData()), full.size());
    node->path->iAppend(const_cast<QChar*>(&zero), 1);
    node->setNameLength(nameLength);
    if (!node->isFolder() || old.isEmpty())
        return 0;
    if (!node->refused) {
        const QFileInfo info(full);
        if (info.isSymLink() || (info.exists() && !info.isDir()))
            node->refused = 1;
        else if (!info.exists() && !QDir().mkdir(full))
            node->refused = 1;
    }
    if (node->refused)
        for (int i = 0; i < int(node->children->count); ++i)
            (*node->children)[i]->refused = 1;
    return 0;
}

int addExtractionTask(ZIP_UNFOLD_NODE* node, void* context)
{
    if (node->isFolder() || !node->entry)
        return 0;
    auto* x = static_cast<ZIP_EXTRACTION*>(context);
    DECOMPRESSION_TASK* task = AppendTask(x->tasks);
    if (!task)
        return 1;
    task->entry = node->entry;
    task->targetPath = String(reinterpret_cast<const char16_t*>(node->path->items()));
    task->localHeader = node->refused ? nullptr : LocalHeaderOf(x->archive, node->entry, x->entryAreaEnd);
    if (!task->localHeader)
        refuse(task);
    return 0;
}

// The bytes of one entry, header and data, and what it decodes to (0 when
// it cannot be decoded).
struct Span
{
    unsigned long long begin, end, size;
    int index;
};

Span spanOf(TFile* archive, const ZIP_LOCAL_HEADER* h, const ZIP_CENTRAL_RECORD* r, unsigned int entryAreaEnd,
            int index)
{
    const unsigned long long begin = (unsigned long long)(reinterpret_cast<const char*>(h) - archive->data);
    Span span{ begin, begin + sizeof(ZIP_LOCAL_HEADER), 0, index };
    ZIP_ENTRY_DATA d;
    if (GetEntryData(archive, h, r, entryAreaEnd, &d)) {
        span.end = (unsigned long long)(d.data - archive->data) + d.compressedSize;
        span.size = d.uncompressedSize;
    }
    return span;
}

// Marks, by index, the spans that begin inside an earlier one: honest
// archives never share data, bombs do.
std::vector<bool> overlapping(std::vector<Span> spans, int indices)
{
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.index < b.index;
    });
    std::vector<bool> shared(size_t(indices), false);
    unsigned long long reached = 0;
    for (const Span& s : spans) {
        if (s.begin < reached)
            shared[size_t(s.index)] = true;
        else
            reached = s.end;
    }
    return shared;
}

void refuseOverlaps(ZIP_EXTRACTION* x)
{
    std::vector<Span> spans;
    for (int i = 0; i < int(x->tasks->count); ++i) {
        const DECOMPRESSION_TASK& t = (*x->tasks)[i];
        if (t.localHeader)
            spans.push_back(spanOf(x->archive, t.localHeader, t.entry, x->entryAreaEnd, i));
    }
    const std::vector<bool> shared = overlapping(spans, int(x->tasks->count));
    for (int i = 0; i < int(x->tasks->count); ++i)
        if (shared[size_t(i)])
            refuse(&(*x->tasks)[i]);
}

// What the entries that are not refused for sharing data expand to.
unsigned long long expandedSize(const std::vector<Span>& spans, int records)
{
    const std::vector<bool> shared = overlapping(spans, records);
    unsigned long long total = 0;
    for (const Span& s : spans)
        if (!shared[size_t(s.index)])
            total += s.size;
    return total;
}

bool writeBlock(void* context, const char* data, unsigned int length)
{
    return static_cast<QFileDevice*>(context)->write(data, length) == qint64(length);
}

// Streams the entry into an open file; the modification time is set after
// the last write, which would stamp the file again.
bool streamInto(QFileDevice* file, const ZIP_ENTRY_DATA& d, const QDateTime& time)
{
    if (!StreamEntry(&d, writeBlock, file) || !file->flush())
        return false;
    if (time.isValid())
        file->setFileTime(time, QFileDevice::FileModificationTime);
    return file->error() == QFileDevice::NoError;
}

// Writes a new file in place and removes it again when the entry fails. The
// file is created exclusively, so a name already taken, by a link included,
// is never opened here. 1 written, 0 failed, -1 the name is taken.
int saveNew(const QString& path, const ZIP_ENTRY_DATA& d, const QDateTime& time)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(path) || QFileInfo(path).isSymLink() ? -1 : 0;
    bool ok = streamInto(&file, d, time);
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok)
        file.remove(); // only ever the file this call created
    return ok ? 1 : 0;
}

// An existing file is replaced through a temporary file, so a failed entry
// never costs the old content; links and folders are left alone.
bool replaceExisting(const QString& path, const ZIP_ENTRY_DATA& d, const QDateTime& time)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (streamInto(&file, d, time))
        return file.commit();
    file.cancelWriting();
    return false;
}

// Either way the entry passes through memory one block at a time.
bool saveOutput(DECOMPRESSION_TASK* task, const ZIP_ENTRY_DATA& d)
{
    const QString path = QPathOf(task->targetPath);
    sl_FILETIME written;
    DosDateTimeToFileTime(d.date, d.time, &written);
    const QDateTime time =
        written.dwLowDateTime || written.dwHighDateTime ? FILETIME_to_QDateTime(&written) : QDateTime();
    const int created = saveNew(path, d, time);
    return created < 0 ? replaceExisting(path, d, time) : created == 1;
}

bool extractOne(DECOMPRESSION_TASK* task, TFile* archive, unsigned int entryAreaEnd)
{
    ZIP_ENTRY_DATA d;
    if (task->state == TASK_FAILED || !task->localHeader
        || !GetEntryData(archive, task->localHeader, task->entry, entryAreaEnd, &d))
        return false;
    if (d.method > 8 || !ZipMethods[d.method])
        return false;
    if (!saveOutput(task, d))
        return false;
    task->done = 1;
    return true;
}

} // namespace

ZIP_EXTRACTION::ZIP_EXTRACTION() : archive(nullptr), tree(nullptr), tasks(nullptr), entryAreaEnd(0), totalBytes(0) {}

ZIP_EXTRACTION::~ZIP_EXTRACTION()
{
    delete tasks; // before the archive: tasks point into its mapping
    delete tree;
    delete archive;
}

int PrepareExtraction(const char16_t* archive, const char16_t* folder, ZIP_EXTRACTION* out)
{
    out->archive = new TFile(archive, 0, TF_MAP, BS_BINARY);
    if (!out->archive->IsValid())
        return ZIP_SOURCE_UNUSABLE;
    if (!folder || !*folder)
        return ZIP_TARGET_UNUSABLE;
    const QString target = QDir::cleanPath(QFileInfo(QPathOf(folder)).absoluteFilePath());
    const int what = WhatAboutPath(UnitsOf(target));
    if (what != PATH_FOLDER && what != PATH_ROOT_PARENT)
        return ZIP_TARGET_UNUSABLE;
    ZIP_CENTRAL_RECORD* record = nullptr;
    const int count = FindEndRecord(out->archive, &record);
    unsigned int begin = 0;
    if (count <= 0 || !CentralDirectorySpan(out->archive, &begin, &out->entryAreaEnd))
        return ZIP_FILE_FAILED;
    const char* centralEnd = out->archive->data + out->entryAreaEnd;
    out->tree = new ZIP_UNFOLD_NODE;
    out->tree->children = new Buffer<ZIP_UNFOLD_NODE*>(10, 10);
    out->tasks = new ObjectArray<DECOMPRESSION_TASK>(50, 50);
    const QString base = target.endsWith(QLatin1Char('/')) ? target : target + QLatin1Char('/');
    std::vector<Span> spans;
    QSet<QString> names;
    // Every record must lie whole inside the central directory.
    for (int i = 0; i < count; ++i) {
        ZIP_CENTRAL_RECORD* next = NextCentralRecord(record, centralEnd);
        if (!next || record->signature != ZIP_CENTRAL_SIGNATURE)
            return ZIP_FILE_FAILED;
        if (const ZIP_LOCAL_HEADER* h = LocalHeaderOf(out->archive, record, out->entryAreaEnd))
            spans.push_back(spanOf(out->archive, h, record, out->entryAreaEnd, i));
        const QString name = nameOf(record);
        if (ZipEntryRules::isRepeatedName(name, &names))
            return ZIP_FILE_FAILED; // nothing is unpacked: which copy is meant is open
        const bool folderRecord = isFolderRecord(record, name);
        ZIP_UNFOLD_NODE* node =
            ZipEntryRules::isSafeName(name) ? InsertPath(out->tree, name.constData(), folderRecord ? 1 : 0) : nullptr;
        if (node)
            node->entry = record;
        else if (!folderRecord || !ZipEntryRules::isSafeName(name))
            refuse(addTask(out, record, base + name)); // reported among the failed files
        record = next;
    }
    // The records must fill the directory: one that goes on past the end
    // record's count (a 16-bit count that wrapped) hides entries.
    if (reinterpret_cast<const char*>(record) != centralEnd)
        return ZIP_FILE_FAILED;
    // Entries that are each small can still add up to a bomb.
    if (!ZipEntryRules::isSaneExpansion(expandedSize(spans, count), (unsigned long long)out->archive->count))
        return ZIP_FILE_FAILED;
    if (!QFileInfo(target).isDir() && !QDir().mkdir(target))
        return ZIP_TARGET_UNUSABLE;
    WalkTree(out->tree, [](ZIP_UNFOLD_NODE* node, void* total) {
        if (!node->isFolder() && node->entry)
            *static_cast<double*>(total) += node->entry->uncompressedSize;
        return 0;
    }, &out->totalBytes);
    if (FreeSpaceAt(UnitsOf(target)) < out->totalBytes + 10000)
        return ZIP_NO_SPACE;
    TargetWalk walk{ base };
    WalkTree(out->tree, makeTargetPath, &walk);
    WalkTree(out->tree, addExtractionTask, out);
    refuseOverlaps(out);
    return ZIP_OK;
}

namespace {

// Helpers that write entries beside the calling thread when nobody follows
// the files one by one: small entries cost mostly file creation, large ones
// inflating, and both spread over cores.
const unsigned kMaxExtractHelpers = 3;

// Extracts all tasks, in no particular order, on the calling thread and a
// few helpers. Every task's path is its own (the tree holds each name once),
// so no two threads ever write the same file.
int extractAll(ObjectArray<DECOMPRESSION_TASK>* tasks, unsigned int entryAreaEnd, TFile* archive, int background)
{
    const int n = int(tasks->count);
    std::atomic<int> next(0);
    std::atomic<bool> failed(false);
    auto work = [&](bool caller) {
        for (int i = next++; i < n; i = next++) {
            DECOMPRESSION_TASK& task = (*tasks)[i];
            if (!extractOne(&task, archive, entryAreaEnd)) {
                task.state = TASK_FAILED;
                failed = true;
            }
            if (caller && !background && QCoreApplication::instance())
                QCoreApplication::processEvents();
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned helpers = std::min<unsigned>({ kMaxExtractHelpers, cores - 1, unsigned(std::max(0, n - 1)) });
    std::vector<std::thread> threads;
    try {
        for (unsigned i = 0; i < helpers; ++i)
            threads.emplace_back(work, false);
    } catch (const std::system_error&) {
        // No more threads to be had: the calling thread takes what is left.
    }
    work(true);
    for (std::thread& t : threads)
        t.join();
    return failed ? ZIP_FILE_FAILED : ZIP_OK;
}

} // namespace

int ExtractTasks(ObjectArray<DECOMPRESSION_TASK>* tasks, unsigned int entryAreaEnd, TFile* archive,
                 ZIP_STATISTICS_EX* job, int background)
{
    // Without a job there are no reports to keep in order and nothing to cancel.
    if (!job)
        return extractAll(tasks, entryAreaEnd, archive, background);
    int result = ZIP_OK;
    const int n = int(tasks->count);
    for (int i = 0; i < n; ++i) {
        DECOMPRESSION_TASK& task = (*tasks)[i];
        const bool ok = extractOne(&task, archive, entryAreaEnd);
        if (!ok) {
            task.state = TASK_FAILED;
            result = ZIP_FILE_FAILED;
        }
        ZIP_ENTRY_DATA d;
        const unsigned int size =
            task.localHeader && GetEntryData(archive, task.localHeader, task.entry, entryAreaEnd, &d)
                ? d.uncompressedSize
                : 0;
        if (ReportFile(job, task.targetPath, ok ? size : 0, size, ok)) {
            if (result != ZIP_FILE_FAILED && i != n - 1)
                result = ZIP_CANCELLED;
            break;
        }
    }
    return result;
}

int UnpackArchive(const char16_t* archive, const char16_t* folder, int background, int* jobId)
{
    auto* x = new ZIP_EXTRACTION;
    int result = PrepareExtraction(archive, folder, x);
    if (result != ZIP_OK) {
        delete x;
        return result;
    }
    if (background) {
        const QString target = QDir::cleanPath(QFileInfo(QPathOf(folder)).absoluteFilePath());
        return StartExtractionJob(x, target.endsWith(QLatin1Char('/')) ? target.size() : target.size() + 1, jobId);
    }
    result = ExtractTasks(x->tasks, x->entryAreaEnd, x->archive, nullptr, 0);
    delete x;
    return result;
}

int unZip(QString archive, QString folder)
{
    return UnpackArchive(UnitsOf(archive), UnitsOf(folder), 0, nullptr);
}
