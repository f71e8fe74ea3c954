/*
 * Lays an archive out front to back: each deflated task becomes a local header, name, extra field
 * and data, while its central record is gathered in m_central. commit() then writes those records
 * and the end record behind the entries. Calls run open(), add() per entry, commit(), on one
 * thread at a time, since the offset and name buffers are shared without a lock. A failed write or
 * passed limit stays in m_ok, after which put() writes nothing and commit() fails.
 */
#include "ziparchivewriter.h"

#include <cstring>

#include "pathutils.h"
#include "tfile.h"
#include "wstrings.h"
#include "zipformat.h"

namespace {

ZIP_LOCAL_HEADER localTemplate()
{
    ZIP_LOCAL_HEADER h;
    std::memset(&h, 0, sizeof h);
    h.signature = ZIP_LOCAL_SIGNATURE;
    h.versionNeeded = 0;
    h.flags = ZIP_FLAG_UTF8;
    h.method = 8;
    return h;
}

ZIP_CENTRAL_RECORD centralTemplate()
{
    ZIP_CENTRAL_RECORD r;
    std::memset(&r, 0, sizeof r);
    r.signature = ZIP_CENTRAL_SIGNATURE;
    // checkEntries() reads the high byte, 0x0A here, as the entry's opsys.
    r.versionMadeBy = 0x0A3F;
    r.versionNeeded = 20;
    r.flags = ZIP_FLAG_UTF8;
    r.method = 8;
    return r;
}

// The entry name of a task's source: its base name, or the path after prefix
// units; out gets its UTF-8 bytes, the result points at its UTF-16 units.
const char16_t* entryName(const char16_t* source, int namePrefix, int flags, Buffer<char>* out)
{
    const char16_t* start = source;
    if (flags & ZIP_WRITE_BASE_NAMES) {
        const char16_t* sep = find_path_separatorR(source, nullptr);
        if (sep)
            start = sep + 1;
    } else if (namePrefix > 0 && namePrefix <= PathLength(source)) {
        // With a prefix of 8, "C:/data/a.txt" becomes "a.txt"; a prefix longer than the path is
        // ignored and the whole path kept.
        start = source + namePrefix;
    }
    out->iEmpty();
    Additive_QConvertUTF16toUTF8(reinterpret_cast<const QChar*>(start), PathLength(start), out);
    // Points into source, not a copy, so it lives only as long as the task's path.
    return start;
}

// What the 32-bit sizes and offsets of the records can hold.
const unsigned long long kMaxOffset = 0xFFFFFFFFULL;

} // namespace

ZipArchiveWriter::ZipArchiveWriter(const char16_t* path, int namePrefix, int flags)
    : m_file(QPathOf(path)),
      m_central(1000, 1000, BS_BINARY),
      m_extra(100, 100, BS_BINARY),
      m_name(100, 100),
      m_namePrefix(namePrefix),
      m_flags(flags)
{
}

bool ZipArchiveWriter::open()
{
    m_ok = m_file.open(QIODevice::WriteOnly);
    return m_ok;
}

bool ZipArchiveWriter::put(const void* data, qint64 length)
{
    // An earlier failure short-circuits the write, and a partial write counts as failure.
    m_ok = m_ok && (length == 0 || m_file.write(static_cast<const char*>(data), length) == length);
    return m_ok;
}

bool ZipArchiveWriter::add(COMPRESSION_TASK* task)
{
    // Refusing a task here leaves m_ok as it was, so the writer can still take others.
    if (!m_ok || !task->compressed || !task->packed)
        return false;
    ZIP_LOCAL_HEADER local = localTemplate();
    local.crc = task->crc;
    local.uncompressedSize = task->source ? unsigned(task->source->count) : 0;
    local.compressedSize = unsigned(task->packed->count);
    GetDosDateTime(task->path, &local.date, &local.time);
    const char16_t* wname = entryName(task->path, m_namePrefix, m_flags, &m_name);
    m_extra.iEmpty();
    if (m_flags & ZIP_WRITE_UNICODE_EXTRA)
        MakeUnicodePathExtra(&m_extra, &m_name, reinterpret_cast<const QChar*>(wname), PathLength(wname));
    // Summed in 64 bits so it cannot wrap: a 30-byte header, 5-byte name, no extra and 100 data
    // bytes give 135.
    const unsigned long long entrySize =
        sizeof local + (unsigned long long)m_name.count + m_extra.count + local.compressedSize;
    // Tested before anything is written; the 65536th entry is refused because the end record
    // counts in 16 bits.
    if (m_name.count > 0xFFFF || m_extra.count > 0xFFFF || m_entries == 0xFFFF || m_offset + entrySize > kMaxOffset)
        return m_ok = false; // beyond what the record widths can hold
    local.nameLength = static_cast<unsigned short>(m_name.count);
    local.extraLength = static_cast<unsigned short>(m_extra.count);
    ZIP_CENTRAL_RECORD record = centralTemplate();
    record.date = local.date;
    record.time = local.time;
    record.crc = local.crc;
    record.compressedSize = local.compressedSize;
    record.uncompressedSize = local.uncompressedSize;
    record.nameLength = local.nameLength;
    record.extraLength = local.extraLength;
    record.externalAttributes = task->source ? task->source->GetAttr() : 0;
    // Taken before m_offset moves on: 0 for the first entry, 135 for one following the example
    // above.
    record.localHeaderOffset = unsigned(m_offset);
    if (!put(&local, sizeof local) || !put(m_name.data, m_name.count) || !put(m_extra.data, m_extra.count)
        || !put(task->packed->data, task->packed->count))
        return false;
    // Reached only when all four writes succeeded, so the directory never lists a partly written
    // entry.
    m_offset += entrySize;
    m_central.iAppend(&record, sizeof record);
    m_central.iAppend(m_name.data, int(m_name.count));
    m_central.iAppend(m_extra.data, int(m_extra.count));
    ++m_entries;
    // Memory falls as the archive grows.
    delete task->source;
    delete task->packed;
    // With packed null, a repeated add() of this task is refused at the top.
    task->source = nullptr;
    task->packed = nullptr;
    return true;
}

bool ZipArchiveWriter::commit()
{
    ZIP_END_RECORD end;
    std::memset(&end, 0, sizeof end);
    end.signature = ZIP_END_SIGNATURE;
    end.entriesOnDisk = end.totalEntries = static_cast<unsigned short>(m_entries);
    end.centralSize = unsigned(m_central.count);
    end.centralOffset = unsigned(m_offset);
    // add() bounded the entries alone; the directory behind them must fit as well, and clearing
    // m_ok makes the put() below fail.
    if (m_offset + (unsigned long long)m_central.count > kMaxOffset)
        m_ok = false;
    // A full disk may show only when the last buffered bytes go out: the
    // flush is checked before the archive may replace an older one.
    if (!put(m_central.data, m_central.count) || !put(&end, sizeof end) || !m_file.flush())
        return false;
    return m_file.commit();
}
