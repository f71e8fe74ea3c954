#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// An archive of two entries, made by Python's zipfile: the first named first, the second
// named second in its header and path in its Unicode-path field (0x7075, version 1), whose
// CRC is that of second's bytes when crcMatches, else another. Each entry holds what its
// item of contents says. True when python3 wrote it.
inline bool pxWriteUnicodePathArchive(const QString &archive, const QString &first, const QString &second,
                                      const QString &path, bool crcMatches, const QStringList &contents)
{
    static const char script[] =
        "import struct, sys, warnings, zipfile, zlib\n"
        "warnings.simplefilter('ignore')\n"
        "out, first, second, path, crc, one, two = sys.argv[1:]\n"
        "with zipfile.ZipFile(out, 'w') as z:\n"
        "    z.writestr(first, one)\n"
        "    entry = zipfile.ZipInfo(second)\n"
        "    field = path.encode()\n"
        "    check = zlib.crc32(second.encode()) ^ (0 if crc == 'true' else 1)\n"
        "    entry.extra = struct.pack('<HHBI', 0x7075, 5 + len(field), 1, check) + field\n"
        "    z.writestr(entry, two)\n";
    if (contents.size() != 2)
        return false;
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral("-c"), QLatin1String(script), archive, first, second, path,
                             crcMatches ? QStringLiteral("true") : QStringLiteral("false")}
                     + contents);
    return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}
