/*
 * Reads just enough of a compound file to list its streams: the header, the allocation table's
 * sector numbers and the chain of directory sectors. A Reader checks the header and collects the
 * table's sectors first, since each later step from one directory sector to the next is looked up
 * in that table. Anything unreadable on the way ends in an empty list, and the test for an
 * encrypted package is a lookup in that list.
 */
#include "office/pxofficecompoundfile.h"

#include <QFile>
#include <QVector>
#include <QtEndian>

namespace {

const QByteArray Signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const int HeaderBytes = 512;
const int HeaderFatSectors = 109; // sector numbers of the allocation table kept in the header
const int EntryBytes = 128;
// Numbers above this are markers, such as the end of a chain, and name no sector of the file.
const quint32 LastRegularSector = 0xFFFFFFFA;
const quint8 StreamEntry = 2;

// Sector by sector over the file, each read at most once per visit and every chain
// bounded by the sectors the file can hold, so a looping chain ends.
class Reader
{
public:
    explicit Reader(const QString &path)
        : m_file(path)
    {
    }

    // Must succeed before streamNames, which relies on the header, sector size, sector count and
    // table sectors set here.
    bool readHeader()
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return false;
        m_header = m_file.read(HeaderBytes);
        // The size is tested first, so the fixed offsets read here and later lie inside m_header.
        if (m_header.size() != HeaderBytes || !m_header.startsWith(Signature) || word(m_header, 0x1C) != 0xFFFE)
            return false;
        const int shift = word(m_header, 0x1E);
        if (shift != 9 && shift != 12)
            return false;
        m_sectorBytes = 1 << shift;
        // The header takes up the first sector's place, and a partial sector at the end is not
        // counted: 2000 bytes in sectors of 512 give 1488 / 512 = 2.
        m_sectors = quint64(qMax<qint64>(0, m_file.size() - m_sectorBytes)) / quint64(m_sectorBytes);
        return readFatSectors();
    }

    QStringList streamNames()
    {
        QStringList names;
        quint32 sector = number(m_header, 0x30);
        for (quint64 visited = 0; sector <= LastRegularSector && visited < m_sectors; ++visited) {
            const QByteArray bytes = readSector(sector);
            if (bytes.isEmpty())
                return QStringList();
            for (int at = 0; at + EntryBytes <= bytes.size(); at += EntryBytes) {
                const QString name = entryName(bytes.mid(at, EntryBytes));
                if (!name.isEmpty())
                    names << name;
            }
            if (!nextSector(sector, &sector))
                return QStringList();
        }
        return names;
    }

private:
    static quint16 word(const QByteArray &bytes, int at)
    {
        return qFromLittleEndian<quint16>(bytes.constData() + at);
    }

    static quint32 number(const QByteArray &bytes, int at)
    {
        return qFromLittleEndian<quint32>(bytes.constData() + at);
    }

    // A stream's name; empty for a storage, the root or an unused entry.
    static QString entryName(const QByteArray &entry)
    {
        // The length is in bytes and includes the closing null character, so "EncryptionInfo" with
        // 14 characters has length 30, and the loop below stops before the null.
        const int length = word(entry, 0x40);
        if (quint8(entry.at(0x42)) != StreamEntry || length < 2 || length > 64 || length % 2 != 0)
            return QString();
        QString name;
        for (int i = 0; i + 2 < length; i += 2)
            name += QChar(word(entry, i));
        return name;
    }

    QByteArray readSector(quint32 sector)
    {
        // Sector 0 lies directly after the header's place, hence the 1 added. An empty result also
        // stands for a sector cut short.
        if (sector >= m_sectors || !m_file.seek(qint64(sector + 1) * m_sectorBytes))
            return QByteArray();
        const QByteArray bytes = m_file.read(m_sectorBytes);
        return bytes.size() == m_sectorBytes ? bytes : QByteArray();
    }

    // The allocation table's sectors: those the header names, then those of the chain of
    // further lists, whose last number is the next list's sector.
    bool readFatSectors()
    {
        const quint32 count = number(m_header, 0x2C);
        // A table cannot have more sectors than the file, which also bounds how far m_fatSectors
        // grows.
        if (count > m_sectors)
            return false;
        for (int i = 0; i < HeaderFatSectors && quint32(m_fatSectors.size()) < count; ++i)
            m_fatSectors << number(m_header, 0x4C + 4 * i);
        quint32 list = number(m_header, 0x44);
        // With sectors of 512 bytes a list holds 127 table sectors, and its 128th number leads to
        // the next list.
        const int perList = m_sectorBytes / 4 - 1;
        for (quint64 visited = 0; quint32(m_fatSectors.size()) < count; ++visited) {
            if (list > LastRegularSector || visited >= m_sectors)
                return false;
            const QByteArray bytes = readSector(list);
            if (bytes.isEmpty())
                return false;
            for (int i = 0; i < perList && quint32(m_fatSectors.size()) < count; ++i)
                m_fatSectors << number(bytes, 4 * i);
            list = number(bytes, 4 * perList);
        }
        return true;
    }

    // The table holds one number per sector, the sector that follows it. With 128 numbers to a
    // table sector, sector 300 is found in table sector 2 at slot 44, byte 176.
    bool nextSector(quint32 sector, quint32 *next)
    {
        const int perSector = m_sectorBytes / 4;
        const quint32 index = sector / quint32(perSector);
        if (index >= quint32(m_fatSectors.size()))
            return false;
        const QByteArray bytes = readSector(m_fatSectors.at(int(index)));
        if (bytes.isEmpty())
            return false;
        *next = number(bytes, 4 * int(sector % quint32(perSector)));
        return true;
    }

    QFile m_file;
    QByteArray m_header;
    int m_sectorBytes = 0;
    quint64 m_sectors = 0; // whole sectors after the header
    QVector<quint32> m_fatSectors;
};

} // namespace

QStringList PxOfficeCompoundFile::streamNames(const QString &path)
{
    Reader reader(path);
    return reader.readHeader() ? reader.streamNames() : QStringList();
}

bool PxOfficeCompoundFile::holdsEncryptedPackage(const QString &path)
{
    const QStringList names = streamNames(path);
    // Both names are required and compared with case. A file that cannot be read gives no names
    // and so false.
    return names.contains(QLatin1String("EncryptionInfo")) && names.contains(QLatin1String("EncryptedPackage"));
}
