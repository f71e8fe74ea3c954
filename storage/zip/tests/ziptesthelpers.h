#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// File name -> content, names relative to a folder with '/' separators.
typedef QMap<QString, QByteArray> ZipTree;

namespace ZipTest {

// Writes every file of tree below folder, making folders as needed.
bool writeTree(const QString& folder, const ZipTree& tree);
// Every file below folder (hidden ones included).
ZipTree readTree(const QString& folder);
// A mixed tree: text, incompressible bytes, empty, hidden, no dot, nested, UTF-8 names.
ZipTree sampleTree();
// Runs a program (60 s at most); its exit code, or -1 when it did not run or finish.
int run(const QString& program, const QStringList& args, QByteArray* output = nullptr);
QString python();
// Python's zipfile: testzip, then names and contents; empty when it fails.
ZipTree pythonRead(const QString& archive);
// libzip with its consistency checks; empty when it refuses the archive.
ZipTree libzipRead(const QString& archive);
QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace ZipTest

// One entry of an archive built byte by byte, for archives no tool writes.
struct RawZipEntry
{
    QString name;
    QByteArray data;       // the entry data as stored (already compressed for method 8)
    int method = 0;
    quint32 crc = 0;
    quint32 compressedSize = 0;   // of data unless forged
    quint32 uncompressedSize = 0;
    quint16 flags = 0x0800;
    bool descriptor = false;      // local sizes and CRC 0, a data descriptor after the data
    qint64 localOffset = -1;      // forged offset in the central record; -1 for the true one
    quint32 externalAttributes = 0x80;
};

namespace ZipTest {
// A stored entry of the given content, sizes and CRC true.
RawZipEntry stored(const QString& name, const QByteArray& content);
// A deflated entry of the given content (raw deflate), sizes and CRC true.
RawZipEntry deflated(const QString& name, const QByteArray& content);
QByteArray buildZip(const QList<RawZipEntry>& entries, const QByteArray& comment = QByteArray());
quint32 crcOf(const QByteArray& bytes);
} // namespace ZipTest
