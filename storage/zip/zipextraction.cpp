#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <cstring>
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
#include "zipentrycheck.h"
#include "zlibzip.h"

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString decodedName(const char* name, unsigned int length)
{
    Buffer<QChar> units(100, 100);
    QConvertUTF8toUTF16(name, length, &units);
    return QString(units.items(), int(units.count));
}

// The name the format gives the entry: its Unicode-path field's (version 1) when the
// field's CRC is that of the record's own name, which it then replaces, else the
// record's name. The layout check has already held the record and its fields to the
// directory.
QString nameOf(const ZIP_CENTRAL_RECORD* r)
{
    const char* name = reinterpret_cast<const char*>(r + 1);
    const char* extra = name + r->nameLength;
    for (unsigned int at = 0; at + 4 <= r->extraLength;) {
        unsigned short id = 0;
        unsigned short size = 0;
        std::memcpy(&id, extra + at, 2);
        std::memcpy(&size, extra + at + 2, 2);
        if (at + 4 + size > r->extraLength)
            break;
        const char* field = extra + at + 4;
        if (id == ZIP_UNICODE_PATH_ID && size >= 5 && field[0] == 1) {
            unsigned int crc = 0;
            std::memcpy(&crc, field + 1, 4);
            if (crc == crc32(0, name, r->nameLength))
                return decodedName(field + 5, size - 5u);
        }
        at += 4 + size;
    }
    return decodedName(name, r->nameLength);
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

// One entry as the layout check found it: its record and its data.
struct CheckedEntry
{
    ZIP_CENTRAL_RECORD* record;
    ZIP_ENTRY_DATA data;
};

// The sizes and CRC its central record gives the entry: readers that go by
// the directory read what this reader reads.
bool recordMatches(const ZIP_CENTRAL_RECORD* r, const ZIP_ENTRY_DATA& d)
{
    return r->compressedSize == d.compressedSize && r->uncompressedSize == d.uncompressedSize && r->crc == d.crc;
}

// The layout every read of an archive demands before an entry is weighed:
// every record whole inside the central directory and as many as it holds
// (a 16-bit count that wrapped hides entries), each entry's header and data
// inside the entry area as its record says, and no two entries sharing a byte.
bool readLayout(ZIP_EXTRACTION* x, ZIP_CENTRAL_RECORD* record, int count, unsigned int directoryEnd,
                std::vector<CheckedEntry>* entries)
{
    const char* centralEnd = x->archive->data + directoryEnd;
    QVector<ZipEntryCheck::Span> spans;
    for (int i = 0; i < count; ++i) {
        ZIP_CENTRAL_RECORD* next = NextCentralRecord(record, centralEnd);
        if (!next || record->signature != ZIP_CENTRAL_SIGNATURE)
            return false;
        const ZIP_LOCAL_HEADER* h = LocalHeaderOf(x->archive, record, x->entryAreaEnd);
        CheckedEntry entry{ record, {} };
        if (!h || !EntryDataOf(x->archive, h, record, x->entryAreaEnd, &entry.data)
            || !recordMatches(record, entry.data))
            return false;
        const auto offset = [x](const char* p) { return quint64(p - x->archive->data); };
        spans.append({ offset(reinterpret_cast<const char*>(h)), offset(entry.data.data) + entry.data.compressedSize });
        entries->push_back(entry);
        record = next;
    }
    return reinterpret_cast<const char*>(record) == centralEnd && !ZipEntryCheck::overlap(spans);
}

// Every entry through the guard, as it would land below target; the name tree
// is built from the entries that pass.
ZipEntryCheck::Verdict checkEntries(ZIP_EXTRACTION* x, const std::vector<CheckedEntry>& entries,
                                    const QString& target)
{
    ZipEntryCheck check(target, quint64(x->archive->count));
    const QString base = withSlash(target);
    for (const CheckedEntry& entry : entries) {
        ZIP_CENTRAL_RECORD* r = entry.record;
        ZipEntryCheck::Entry checked;
        checked.name = nameOf(r);
        checked.size = entry.data.uncompressedSize; // what the entry is held to when read
        checked.compressedSize = entry.data.compressedSize;
        checked.opsys = quint8(r->versionMadeBy >> 8);
        checked.attributes = r->externalAttributes;
        const ZipEntryCheck::Verdict verdict = check.add(checked);
        if (verdict != ZipEntryCheck::Sound)
            return verdict;
        const bool folderRecord = isFolderRecord(r, checked.name);
        ZIP_UNFOLD_NODE* node = InsertPath(x->tree, checked.name.constData(), folderRecord ? 1 : 0);
        if (node)
            node->entry = r;
        else if (!folderRecord)
            refuse(addTask(x, r, base + checked.name)); // reported among the failed files
    }
    return check.finish();
}

bool writeBlock(void* context, const char* data, unsigned int length)
{
    return static_cast<QFileDevice*>(context)->write(data, length) == qint64(length);
}

// Streams the entry into an open file; the modification time is set after
// the last write, which would stamp the file again.
bool streamInto(QFileDevice* file, const ZIP_ENTRY_DATA& d, const QDateTime& time, int* verdict)
{
    if (!StreamEntry(&d, writeBlock, file, verdict) || !file->flush())
        return false;
    if (time.isValid())
        file->setFileTime(time, QFileDevice::FileModificationTime);
    return file->error() == QFileDevice::NoError;
}

// Writes a new file in place and removes it again when the entry fails. The
// file is created exclusively, so a name already taken, by a link included,
// is never opened here. 1 written, 0 failed, -1 the name is taken.
int saveNew(const QString& path, const ZIP_ENTRY_DATA& d, const QDateTime& time, int* verdict)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(path) || QFileInfo(path).isSymLink() ? -1 : 0;
    bool ok = streamInto(&file, d, time, verdict);
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok)
        file.remove(); // only ever the file this call created
    return ok ? 1 : 0;
}

// An existing file is replaced through a temporary file, so a failed entry
// never costs the old content; links and folders are left alone.
bool replaceExisting(const QString& path, const ZIP_ENTRY_DATA& d, const QDateTime& time, int* verdict)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (streamInto(&file, d, time, verdict))
        return file.commit();
    file.cancelWriting();
    return false;
}

// Either way the entry passes through memory one block at a time, held to
// its declared size; a refused entry leaves the guard's verdict in its task.
bool saveOutput(DECOMPRESSION_TASK* task, const ZIP_ENTRY_DATA& d)
{
    const QString path = QPathOf(task->targetPath);
    sl_FILETIME written;
    DosDateTimeToFileTime(d.date, d.time, &written);
    const QDateTime time =
        written.dwLowDateTime || written.dwHighDateTime ? FILETIME_to_QDateTime(&written) : QDateTime();
    int verdict = ZipEntryCheck::Sound;
    const int created = saveNew(path, d, time, &verdict);
    const bool saved = created < 0 ? replaceExisting(path, d, time, &verdict) : created == 1;
    task->refusal = static_cast<signed char>(verdict);
    return saved;
}

bool extractOne(DECOMPRESSION_TASK* task, TFile* archive, unsigned int entryAreaEnd)
{
    ZIP_ENTRY_DATA d;
    if (task->state == TASK_FAILED || !task->localHeader
        || !EntryDataOf(archive, task->localHeader, task->entry, entryAreaEnd, &d))
        return false;
    // Sizes that cannot be true show as the entry streams, as they do to every reader.
    if (d.method > 8 || !ZipMethods[d.method]) {
        task->refusal = ZipEntryCheck::Damaged;
        return false;
    }
    if (!saveOutput(task, d))
        return false;
    task->done = 1;
    return true;
}

} // namespace

ZIP_EXTRACTION::ZIP_EXTRACTION()
    : archive(nullptr), tree(nullptr), tasks(nullptr), entryAreaEnd(0), totalBytes(0), refusal(ZipEntryCheck::Sound)
{
}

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
    unsigned int directoryEnd = 0;
    std::vector<CheckedEntry> entries;
    // Entries lie before the directory, records inside it.
    if (count <= 0 || !CentralDirectorySpan(out->archive, &out->entryAreaEnd, &directoryEnd)
        || !readLayout(out, record, count, directoryEnd, &entries)) {
        out->refusal = ZipEntryCheck::Damaged;
        return ZIP_FILE_FAILED;
    }
    out->tree = new ZIP_UNFOLD_NODE;
    out->tree->children = new Buffer<ZIP_UNFOLD_NODE*>(10, 10);
    out->tasks = new ObjectArray<DECOMPRESSION_TASK>(50, 50);
    out->refusal = checkEntries(out, entries, target);
    if (out->refusal != ZipEntryCheck::Sound)
        return ZIP_FILE_FAILED; // nothing is unpacked
    if (!QFileInfo(target).isDir() && !QDir().mkdir(target))
        return ZIP_TARGET_UNUSABLE;
    WalkTree(out->tree, [](ZIP_UNFOLD_NODE* node, void* total) {
        if (!node->isFolder() && node->entry)
            *static_cast<double*>(total) += node->entry->uncompressedSize;
        return 0;
    }, &out->totalBytes);
    if (FreeSpaceAt(UnitsOf(target)) < out->totalBytes + 10000)
        return ZIP_NO_SPACE;
    TargetWalk walk{ withSlash(target) };
    WalkTree(out->tree, makeTargetPath, &walk);
    WalkTree(out->tree, addExtractionTask, out);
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
        return StartExtractionJob(x, withSlash(target).size(), jobId);
    }
    result = ExtractTasks(x->tasks, x->entryAreaEnd, x->archive, nullptr, 0);
    delete x;
    return result;
}

int unZip(QString archive, QString folder)
{
    return UnpackArchive(UnitsOf(archive), UnitsOf(folder), 0, nullptr);
}
