/*
 * Lets the tests treat folders and archives alike as a ZipTree, a map from relative path to
 * content. writeTree() and readTree() move such a map to and from disk, and pythonRead() builds
 * one from an archive by running a script through run(). A round trip is then a single comparison
 * of two maps.
 */
#include "ziptesthelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace ZipTest {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as failure, as when the disk is full.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened looks the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeTree(const QString& folder, const ZipTree& tree)
{
    for (auto it = tree.begin(); it != tree.end(); ++it)
        if (!writeFile(folder + '/' + it.key(), it.value()))
            return false;
    return true;
}

ZipTree readTree(const QString& folder)
{
    ZipTree tree;
    const QDir base(folder);
    // Without QDir::Hidden, names such as ".hidden" would be missing from the result. Empty
    // folders leave no trace.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(base.relativeFilePath(path), readFile(path));
    }
    return tree;
}

ZipTree sampleTree()
{
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += "Line " + QByteArray::number(i) + " of a lesson text.\n";
    // Noise that does not compress, beside text that compresses well. The fixed seed gives the
    // same bytes in every process.
    QByteArray noise(40000, '\0');
    QRandomGenerator rng(7);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char(rng.generate());
    ZipTree tree;
    tree.insert("test.xml", text);
    tree.insert("pic.png", noise);
    tree.insert("empty.txt", QByteArray());
    tree.insert("README", "no dot in this name\n");
    tree.insert(".hidden", "hidden file\n");
    tree.insert("sub/deeper/notes.txt", text.left(700));
    tree.insert(QString::fromUtf8("sub/Привет мир.txt"), "utf-8 name\n");
    return tree;
}

int run(const QString& program, const QStringList& args, QByteArray* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // -1 stands for no start, a timeout or a crash, so it cannot be mistaken for a program's own
    // exit code.
    if (!p.waitForStarted(10000))
        return -1;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (output)
        *output = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString python()
{
    // /usr/bin is tried first; otherwise the bare name is left for QProcess to find on the PATH.
    const QString system = QStandardPaths::findExecutable("python3", { "/usr/bin" });
    return system.isEmpty() ? QStringLiteral("python3") : system;
}

ZipTree pythonRead(const QString& archive)
{
    // testzip() checks every CRC first, and a bad entry ends the script with 3, which gives the
    // caller an empty tree. Hex keeps spaces and line breaks in names or contents from upsetting
    // the line format.
    const char* script = R"(
import sys, zipfile, binascii
z = zipfile.ZipFile(sys.argv[1])
if z.testzip() is not None: sys.exit(3)
for i in z.infolist():
    if i.is_dir(): continue
    sys.stdout.write(binascii.hexlify(i.filename.encode('utf-8')).decode() + ' ' + binascii.hexlify(z.read(i)).decode() + '\n')
)";
    QByteArray out;
    ZipTree tree;
    if (run(python(), { "-c", script, archive }, &out) != 0)
        return tree;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // Drops the empty piece after the last newline. An empty file is kept: its line ends in a
        // space, so it still splits into two parts.
        if (parts.size() == 2)
            tree.insert(QString::fromUtf8(QByteArray::fromHex(parts[0])), QByteArray::fromHex(parts[1]));
    }
    return tree;
}

} // namespace ZipTest
