/*
 * Tests packing and unpacking against real files in a temporary folder. Archives the library
 * writes are read back by the unzip tool and Python's zipfile, so a mistake made alike in its
 * writer and reader still shows. Archives it must refuse are built with libzip, by Python scripts
 * or byte by byte, and unpacked with a check of both the result code and what is left on disk. The
 * later tests send the same archive through three readers, unZip(), PxZipEntryDevice and the
 * storage libraries' one, and expect them to agree.
 */
#include "pxprojectsziplib.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>

#include "pxlargetestfiles.h"
#include "pxlyingentryarchive.h"
#include "pxrepeatednamearchive.h"
#include "pxzipentrydevice.h"
#include "zipentrycheck.h"
#include "pxtestlimits.h"
#include "pxunicodepatharchive.h"
#include "zipoperations.h"

typedef QMap<QString, QString> Listing; // file name -> md5 of its content
typedef QVector<PxLyingEntry> LyingEntries;
// QTest keeps column values as variants, so the type has to be known to Qt's meta-type system
// before addColumn() and QFETCH can use it.
Q_DECLARE_METATYPE(LyingEntries)

namespace {

struct TestEntry {
    QString name;
    QByteArray data;
    quint32 unixMode = 0; // 0: whatever libzip writes
};

// A fixed seed gives the same bytes on each run. The generator fills whole 32-bit words, so the
// size is rounded up first: for 5 bytes, 8 are filled and the last 3 cut off.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes((size + 3) / 4 * 4, Qt::Uninitialized);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    bytes.truncate(size);
    return bytes;
}

// Creates the missing parent folders, so tests can name nested paths directly.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Gives an empty array for a missing file as well as for an empty one; where the difference
// matters, test for existence separately.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString md5(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// Maps the path of each file below folder to its md5, so one QCOMPARE covers names and contents.
// Empty folders do not appear, and a missing folder gives the same empty listing as an empty one.
Listing treeOf(const QString &folder)
{
    Listing listing;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        listing.insert(QDir(folder).relativeFilePath(path), md5(readFile(path)));
    }
    return listing;
}

// Lists the direct children only, folders included, sorted by name as QDir does by default; the
// expected lists are written in that order. A missing folder gives an empty list.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Returns the exit code, or -1 if the program did not start, crashed or ran longer than 30
// seconds, so comparing with 0 catches all of these.
int runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        return -1;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The system's interpreter when there is one: version-manager shims start slowly.
QString python()
{
    // Searches only /usr/bin here; the plain name in the fallback is looked up through PATH by
    // QProcess.
    const QString system = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    return system.isEmpty() ? QStringLiteral("python3") : system;
}

// The archive's files as Python's zipfile reads them; empty on any failure.
Listing pythonListing(const QString &archive)
{
    QByteArray output;
    const QString script = QStringLiteral(PX_TEST_DATA_DIR "/archive_listing.py");
    // The script prints a JSON object of names and md5 sums. As failure and an empty archive look
    // alike here, a caller that derives its expectation from this has to check that it is not
    // empty.
    if (runTool(python(), {script, archive}, &output) != 0)
        return Listing();
    Listing listing;
    const QJsonObject object = QJsonDocument::fromJson(output).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        listing.insert(it.key(), it.value().toString());
    return listing;
}

// Built with libzip directly, which stores whatever names and modes it is given.
bool makeArchive(const QString &path, const QVector<TestEntry> &entries)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const TestEntry &entry : entries) {
        // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees
        // it. The entries therefore have to stay unchanged until zip_close() below has read them.
        zip_source_t *source = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // zip_file_add() takes over the source only when it succeeds, so after a failure it is
        // freed here.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        // The mode belongs in the upper 16 bits of the attributes, and counts as a mode only
        // together with the Unix system id.
        if (entry.unixMode)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, entry.unixMode << 16);
    }
    return zip_close(archive) == 0;
}

// The pointer leads into text's own storage, so it is good only while that string lives unchanged.
const char16_t *unitsOf(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

// What the storage libraries' zip reader makes of archive unpacked into folder: its
// result code and the guard's verdict, the archive's or else the first failed entry's.
QPair<int, int> storageRead(const QString &archive, const QString &folder)
{
    // Creates the folder even for an archive that is refused later, which is why tests find an
    // empty "storage" folder and not a missing one.
    QDir().mkpath(folder);
    ZIP_EXTRACTION extraction;
    int code = PrepareExtraction(unitsOf(archive), unitsOf(folder), &extraction);
    // A refusal of the whole archive is known after the preparation. Only if that went well are
    // the entries extracted and searched for the first verdict other than Sound.
    int verdict = extraction.refusal;
    if (code == 0) {
        code = ExtractTasks(extraction.tasks, extraction.entryAreaEnd, extraction.archive, nullptr, 0);
        for (int i = 0; i < int(extraction.tasks->count) && verdict == ZipEntryCheck::Sound; ++i)
            verdict = (*extraction.tasks)[i].refusal;
    }
    return qMakePair(code, verdict);
}

// The result code of the program's reader for a verdict of the guard.
int codeOfVerdict(int verdict)
{
    // Repeats the mapping of PxZipEntryGuard::codeOf(), so a verdict that gets a code of its own
    // there needs the same case here.
    switch (verdict) {
    case ZipEntryCheck::Sound:
        return PxProjectsZipLib::ZipOk;
    case ZipEntryCheck::Unsafe:
        return PxProjectsZipLib::ZipUnsafeEntry;
    case ZipEntryCheck::TooLarge:
        return PxProjectsZipLib::ZipTooLarge;
    default:
        return PxProjectsZipLib::ZipEntryFailed;
    }
}

// Writes the lowest byte first, as zip headers store numbers: 1000, or 0x3E8, becomes E8 03 00 00.
// The four bytes must already exist in the array.
void putLE32(QByteArray &bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

} // namespace

// QtTest runs each private slot as a test and takes the rows for a slot from the one of the same
// name ending in _data. init() and cleanup() run around each row, so rows share no files.
class tst_PxProjectsZipLib : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void packedFolderReadByOtherTools();
    void roundTripKeepsTree();
    void compressionFollowsContent_data();
    void compressionFollowsContent();
    void entryNames_data();
    void entryNames();
    void emptyFolderGivesEmptyArchive();
    void replacesExistingArchive();
    void failedWriteKeepsExistingArchive();
    void missingSourceKeepsExistingArchive();
    void targetInsidePackedFolder();
    void zipFile_data();
    void zipFile();

    void archivesOfOtherWriters_data();
    void archivesOfOtherWriters();
    void notAnArchive_data();
    void notAnArchive();
    void hostileEntriesRefused_data();
    void hostileEntriesRefused();
    void linkInsideTargetNotFollowed();
    void repeatedNameRefused_data();
    void repeatedNameRefused();
    void expansionBeyondBoundsRefused_data();
    void expansionBeyondBoundsRefused();
    void damagedArchiveFails_data();
    void damagedArchiveFails();
    void forgedLayoutRefused_data();
    void forgedLayoutRefused();
    void refusedArchiveLeavesNoFolder();
    void everyReadPassesOneGuard_data();
    void everyReadPassesOneGuard();
    void longNamesFailInEveryReader_data();
    void longNamesFailInEveryReader();
    void largestTestReadsInEveryReader();
    void unicodePathNamesEntriesInEveryReader_data();
    void unicodePathNamesEntriesInEveryReader();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    void makeSourceFolder(const QString &folder);

    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_PxProjectsZipLib::init()
{
    // Replacing the pointer gives each row a new, empty folder; path() resolves names against it.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void tst_PxProjectsZipLib::cleanup()
{
    // The limits are static and would carry over into the next test. QtTest calls cleanup() after
    // a failed test too, so resetting here is more reliable than at the end of the test that
    // changed them.
    PxProjectsZipLib::resetExpansionLimits();
    m_dir.reset();
}

// Covers names with spaces and non-ASCII letters, a hidden file, an empty file and an empty
// folder. QVERIFY only returns from this helper: after a failure the calling test is marked failed
// but carries on.
void tst_PxProjectsZipLib::makeSourceFolder(const QString &folder)
{
    QVERIFY(writeFile(folder + "/document.xml", "<!DOCTYPE PlurexProject>\n<Version_20130212/>\n"));
    QVERIFY(writeFile(folder + "/media/picture one.png", randomBytes(200 * 1024, 7)));
    // Large files take another path through the packer than small ones.
    QVERIFY(writeFile(folder + "/media/clip.bin", randomBytes(64 * 1024, 8).repeated(6)));
    QVERIFY(writeFile(folder + QString::fromUtf8("/Übung/формула_α.txt"), QString::fromUtf8("Größe ≤ 2π").toUtf8()));
    QVERIFY(writeFile(folder + "/.hidden", "kept too"));
    QVERIFY(writeFile(folder + "/empty.txt", QByteArray()));
    QVERIFY(QDir().mkpath(folder + "/empty folder"));
}

void tst_PxProjectsZipLib::packedFolderReadByOtherTools()
{
    makeSourceFolder(path("doc"));
    QCOMPARE(PxProjectsZipLib::zip(path("doc"), path("doc.pxf"), true), qint16(0));

    // unzip -t unpacks in memory and compares the CRCs, so an exit code of 0 also vouches for the
    // contents.
    QCOMPARE(runTool("unzip", {"-t", "-q", path("doc.pxf")}), 0);
    // Same names (UTF-8 marked) and the same bytes as the folder, as Python sees them.
    QCOMPARE(pythonListing(path("doc.pxf")), treeOf(path("doc")));
}

void tst_PxProjectsZipLib::roundTripKeepsTree()
{
    makeSourceFolder(path("doc"));
    QCOMPARE(PxProjectsZipLib::zip(path("doc"), path("doc.pxf"), true), qint16(0));
    QCOMPARE(PxProjectsZipLib::unZip(path("doc.pxf"), path("out")), qint16(0));

    QCOMPARE(treeOf(path("out")), treeOf(path("doc")));
    // treeOf() lists files only, so the empty folder needs a check of its own.
    QVERIFY(QFileInfo(path("out/empty folder")).isDir());
}

// The rows expect an entry to be stored only if it begins like a known compressed format and its
// content does not shrink either. The first three meet both conditions, the others fail at least
// one.
void tst_PxProjectsZipLib::compressionFollowsContent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("method"); // as zip entries name it: 0 stored, 8 deflated
    // The length is given because the literal is binary data. Only these 8 signature bytes are
    // real; what follows them in the rows is filler.
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QTest::newRow("picture, small") << png + randomBytes(100 * 1024, 1) << 0;
    QTest::newRow("photo, streamed") << QByteArray("\xff\xd8\xff\xe0", 4) + randomBytes(600 * 1024, 2) << 0;
    QTest::newRow("embedded document") << QByteArray("PK\x03\x04", 4) + randomBytes(300 * 1024, 3) << 0;
    // Begins like a picture but goes on with 100 KiB of one letter, so the signature alone must
    // not lead to storing.
    QTest::newRow("picture stored loosely") << png + QByteArray(100 * 1024, 'a') << 8;
    QTest::newRow("photo with a large text header")
        << QByteArray("\xff\xd8\xff\xe1", 4) + QByteArray("Exif text ").repeated(4000) + randomBytes(300 * 1024, 4) << 8;
    // Random bytes do not shrink, yet without a known signature deflating is still expected.
    QTest::newRow("noise of no known kind") << randomBytes(100 * 1024, 5) << 8;
    QTest::newRow("text") << QByteArray("<Question number=\"1\"/>\n").repeated(2000) << 8;
}

// Already compressed files are stored, the rest deflated; every reader takes both.
void tst_PxProjectsZipLib::compressionFollowsContent()
{
    QFETCH(QByteArray, content);
    QFETCH(int, method);
    QVERIFY(writeFile(path("doc/entry"), content));
    QVERIFY(writeFile(path("doc/test.xml"), "<Test/>\n"));
    QCOMPARE(PxProjectsZipLib::zip(path("doc"), path("doc.pxf"), true), qint16(0));

    QByteArray output;
    // Asks Python for the method recorded in the archive, so the choice is checked without relying
    // on the library's own reader.
    QCOMPARE(runTool(python(), {"-c", "import zipfile,sys; print(zipfile.ZipFile(sys.argv[1]).getinfo('entry').compress_type)",
                                path("doc.pxf")}, &output), 0);
    QCOMPARE(output.trimmed().toInt(), method);
    QCOMPARE(runTool("unzip", {"-t", "-q", path("doc.pxf")}), 0);
    QCOMPARE(pythonListing(path("doc.pxf")), treeOf(path("doc")));
    QCOMPARE(PxProjectsZipLib::unZip(path("doc.pxf"), path("out")), qint16(0));
    QCOMPARE(treeOf(path("out")), treeOf(path("doc")));
}

// The folder's name is expected in front of the entry only if relativeNames is false. A trailing
// slash or "/." must not change it: all three spellings have to give "doc/document.xml".
void tst_PxProjectsZipLib::entryNames_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("relativeNames");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative to the folder") << "doc" << true << "document.xml";
    QTest::newRow("under the folder's name") << "doc" << false << "doc/document.xml";
    QTest::newRow("folder given with a slash") << "doc/" << false << "doc/document.xml";
    QTest::newRow("folder given with a dot") << "doc/." << false << "doc/document.xml";
}

void tst_PxProjectsZipLib::entryNames()
{
    QFETCH(QString, folder);
    QFETCH(bool, relativeNames);
    QFETCH(QString, expected);
    QVERIFY(writeFile(path("doc/document.xml"), "<x/>"));
    QCOMPARE(PxProjectsZipLib::zip(path(folder), path("doc.pxf"), relativeNames), qint16(0));
    // Comparing the whole key list also shows that the archive holds no other file.
    QCOMPARE(pythonListing(path("doc.pxf")).keys(), QStringList{expected});
}

void tst_PxProjectsZipLib::emptyFolderGivesEmptyArchive()
{
    QVERIFY(QDir().mkpath(path("empty")));
    QCOMPARE(PxProjectsZipLib::zip(path("empty"), path("empty.pxf"), true), qint16(0));
    QVERIFY(QFileInfo::exists(path("empty.pxf")));
    // The script exits with the number of entries, so 0 means both a readable archive and an empty
    // one. An archive Python cannot read ends in an error code.
    QCOMPARE(runTool(python(), {"-c", "import zipfile,sys; sys.exit(len(zipfile.ZipFile(sys.argv[1]).namelist()))",
                                 path("empty.pxf")}),
             0);
    QCOMPARE(PxProjectsZipLib::unZip(path("empty.pxf"), path("out")), qint16(0));
    QVERIFY(entriesOf(path("out")).isEmpty());
}

void tst_PxProjectsZipLib::replacesExistingArchive()
{
    QVERIFY(writeFile(path("doc/a.txt"), "first"));
    QCOMPARE(PxProjectsZipLib::zip(path("doc"), path("doc.pxf"), true), qint16(0));
    QVERIFY(QFile::remove(path("doc/a.txt")));
    // The folder now holds only b.txt. If the second run added to the old archive instead of
    // replacing it, a.txt would still be listed below.
    QVERIFY(writeFile(path("doc/b.txt"), "second"));
    QCOMPARE(PxProjectsZipLib::zip(path("doc"), path("doc.pxf"), true), qint16(0));

    QCOMPARE(pythonListing(path("doc.pxf")), Listing({{"b.txt", md5("second")}}));
    // The exact list of names also shows that no temporary file stays beside the archive.
    QCOMPARE(entriesOf(m_dir->path()), QStringList({"doc", "doc.pxf"}));
}

void tst_PxProjectsZipLib::failedWriteKeepsExistingArchive()
{
    const QByteArray previous = "a good archive from an earlier save";
    QVERIFY(writeFile(path("target/doc.pxf"), previous));
    // One MiB of random data does not compress, so the archive is sure to exceed the 64 KiB limit
    // set below.
    QVERIFY(writeFile(path("doc/big.bin"), randomBytes(1024 * 1024, 3)));

    // A file size limit makes the write fail even for root; the signal is ignored
    // so the failure comes back as an error from write().
    rlimit old;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit low = old;
    // Only the soft limit is lowered. The hard one stays as it was, so the old value can be set
    // again without privileges.
    low.rlim_cur = 64 * 1024;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &low), 0);
    // No check may stand between setting the limit and restoring it: a failing QCOMPARE returns at
    // once and would leave the limit in force for the following tests. The code is therefore kept
    // and compared afterwards.
    const qint16 code = PxProjectsZipLib::zip(path("doc"), path("target/doc.pxf"), true);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(code != 0);
    QCOMPARE(readFile(path("target/doc.pxf")), previous);
    // Asks that the partly written file is gone as well, not only that the old archive is intact.
    QCOMPARE(entriesOf(path("target")), QStringList{"doc.pxf"});
}

void tst_PxProjectsZipLib::missingSourceKeepsExistingArchive()
{
    QVERIFY(writeFile(path("doc.pxf"), "earlier"));
    // The old content must survive a source folder that does not exist, so the target may not be
    // emptied before the source is known to be there.
    QVERIFY(PxProjectsZipLib::zip(path("no such folder"), path("doc.pxf"), true) != 0);
    QCOMPARE(readFile(path("doc.pxf")), QByteArray("earlier"));
    QCOMPARE(entriesOf(m_dir->path()), QStringList{"doc.pxf"});
}

// The target lies in the folder being packed and already exists. The packer has to leave it out,
// or the archive would hold its own earlier version beside a.txt.
void tst_PxProjectsZipLib::targetInsidePackedFolder()
{
    QVERIFY(writeFile(path("doc/a.txt"), "content"));
    QVERIFY(writeFile(path("doc/doc.pxf"), "an earlier archive, not to be packed into itself"));
    QCOMPARE(PxProjectsZipLib::zip(path("doc"), path("doc/doc.pxf"), true), qint16(0));
    QCOMPARE(pythonListing(path("doc/doc.pxf")).keys(), QStringList{"a.txt"});
}

// The file to pack is named by the archive: "26.12.14.log.zip" stands for "26.12.14.log" in the
// given folder. In the fourth row the archive name is that of the log itself, so anything but a
// refusal would endanger the log.
void tst_PxProjectsZipLib::zipFile_data()
{
    QTest::addColumn<QString>("archiveName");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("log file") << "26.12.14.log.zip" << true;
    QTest::newRow("upper-case suffix") << "26.12.14.log.ZIP" << true;
    QTest::newRow("no such file") << "26.12.13.log.zip" << false;
    QTest::newRow("no zip suffix") << "26.12.14.log" << false;
    QTest::newRow("suffix only") << ".zip" << false;
}

void tst_PxProjectsZipLib::zipFile()
{
    QFETCH(QString, archiveName);
    QFETCH(bool, succeeds);
    const QByteArray log = "26.12.14 08:00:00 start\n";
    QVERIFY(writeFile(path("logs/26.12.14.log"), log));
    QVERIFY(writeFile(path("logs/26.12.15.log"), "another day"));

    const qint16 code = PxProjectsZipLib::zipFile(path("logs"), path("logs/" + archiveName));
    // The second log shows that a single file is packed and not the folder. In the failing rows
    // the folder must hold just the two logs, without a started archive.
    QCOMPARE(code == 0, succeeds);
    if (succeeds)
        QCOMPARE(pythonListing(path("logs/" + archiveName)), Listing({{"26.12.14.log", md5(log)}}));
    else
        QCOMPARE(entriesOf(path("logs")), QStringList({"26.12.14.log", "26.12.15.log"}));
}

void tst_PxProjectsZipLib::archivesOfOtherWriters_data()
{
    QTest::addColumn<QString>("fixture");
    // Python: data descriptors, deflate, UTF-8 names; and stored entries beside deflated ones.
    QTest::newRow("python streamed") << "python_streamed.zip";
    QTest::newRow("python stored and deflated") << "python_mixed.zip";
    // OOXML packages written by LibreOffice (data descriptors, DOS attributes).
    QTest::newRow("word-processor package") << "lo_index.docx";
    QTest::newRow("presentation package") << "lo_focus.pptx";
}

void tst_PxProjectsZipLib::archivesOfOtherWriters()
{
    QFETCH(QString, fixture);
    const QString archive = QStringLiteral(PX_TEST_DATA_DIR "/") + fixture;
    const Listing expected = pythonListing(archive);
    // An empty listing would mean that Python failed, and comparing against it would prove
    // nothing.
    QVERIFY(!expected.isEmpty());

    QCOMPARE(PxProjectsZipLib::unZip(archive, path("out")), qint16(0));
    QCOMPARE(treeOf(path("out")), expected);
}

void tst_PxProjectsZipLib::notAnArchive_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("text file") << QByteArray("<!DOCTYPE PlurexProject>") << true;
    QTest::newRow("empty file") << QByteArray() << true;
    // The length is needed because the bytes contain zeros, at which a plain literal would end.
    // What remains is the beginning of a local header with no end record.
    QTest::newRow("cut archive") << QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) << true;
}

void tst_PxProjectsZipLib::notAnArchive()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    if (exists)
        QVERIFY(writeFile(path("doc.pxf"), content));
    QVERIFY(PxProjectsZipLib::unZip(path("doc.pxf"), path("out")) != 0);
    // Holds for a target folder that was never created as well as for an empty one.
    QVERIFY(entriesOf(path("out")).isEmpty());
}

// Each row is one spelling of a place outside the target, apart from the last, whose name is
// harmless and whose mode makes it a link. Backslashes and drive prefixes are refused on this
// platform too, though they are ordinary characters in its file names.
void tst_PxProjectsZipLib::hostileEntriesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("unixMode");
    // Names are unpacked into "out"; "@ABS@" stands for the test's own folder.
    QTest::newRow("parent folder") << "../outside/evil.txt" << 0u;
    QTest::newRow("parent in the middle") << "a/../../outside/evil.txt" << 0u;
    QTest::newRow("absolute path") << "@ABS@/outside/evil.txt" << 0u;
    QTest::newRow("backslashes") << "..\\outside\\evil.txt" << 0u;
    QTest::newRow("drive prefix") << "C:/outside/evil.txt" << 0u;
    QTest::newRow("drive relative") << "C:evil.txt" << 0u;
    QTest::newRow("symbolic link") << "link" << quint32(S_IFLNK | 0777);
}

void tst_PxProjectsZipLib::hostileEntriesRefused()
{
    QFETCH(QString, name);
    QFETCH(quint32, unixMode);
    // The folder differs on each run, so the data row cannot hold the absolute path and carries a
    // placeholder.
    name.replace("@ABS@", m_dir->path());
    QVERIFY(QDir().mkpath(path("outside")));
    QVERIFY(QDir().mkpath(path("out")));
    // A harmless entry first: nothing at all may be written when a later one is refused.
    const QVector<TestEntry> entries = {{"good.txt", "fine"},
                                        {name, unixMode ? path("outside").toUtf8() : QByteArray("evil"), unixMode}};
    QVERIFY(makeArchive(path("hostile.zip"), entries));

    QCOMPARE(PxProjectsZipLib::unZip(path("hostile.zip"), path("out")), qint16(PxProjectsZipLib::ZipUnsafeEntry));
    QVERIFY(entriesOf(path("outside")).isEmpty());
    QVERIFY(entriesOf(path("out")).isEmpty());
    // Looks one level up as well, where a name with a parent step would have left its file.
    QCOMPARE(entriesOf(m_dir->path()), QStringList({"hostile.zip", "out", "outside"}));
}

// The entry name is harmless here; the danger is a link already in the target. Following out/media
// would write evil.txt into the outside folder, so the unpacking has to look at the disk and not
// just at the name.
void tst_PxProjectsZipLib::linkInsideTargetNotFollowed()
{
    QVERIFY(QDir().mkpath(path("outside")));
    QVERIFY(QDir().mkpath(path("out")));
    QVERIFY(QFile::link(path("outside"), path("out/media")));
    QVERIFY(makeArchive(path("doc.zip"), {{"media/evil.txt", "evil"}}));

    QCOMPARE(PxProjectsZipLib::unZip(path("doc.zip"), path("out")), qint16(PxProjectsZipLib::ZipUnsafeEntry));
    QVERIFY(entriesOf(path("outside")).isEmpty());
}

// In the last two rows the names differ as text but land on the same file, so comparing raw names
// would miss them.
void tst_PxProjectsZipLib::repeatedNameRefused_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("same name twice") << QStringList{"test.xml", "media/a.png", "test.xml"};
    QTest::newRow("through a dot folder") << QStringList{"test.xml", "./test.xml"};
    QTest::newRow("doubled slash") << QStringList{"media/a.png", "media//a.png"};
}

// Python's zipfile writes a name twice when asked (with a warning); other tools show
// one copy or the other, so the archive is refused whole and nothing is unpacked.
void tst_PxProjectsZipLib::repeatedNameRefused()
{
    QFETCH(QStringList, names);
    QVERIFY(pxWriteRepeatedNameArchive(path("test.zip"), names));
    QVERIFY(QDir().mkpath(path("out")));

    QCOMPARE(PxProjectsZipLib::unZip(path("test.zip"), path("out")), qint16(PxProjectsZipLib::ZipEntryFailed));
    QVERIFY(entriesOf(path("out")).isEmpty());
}

void tst_PxProjectsZipLib::expansionBeyondBoundsRefused_data()
{
    QTest::addColumn<int>("entryCount");
    QTest::addColumn<int>("entrySize");
    QTest::addColumn<bool>("randomData");
    QTest::addColumn<quint64>("maxTotal"); // 0: the default bounds
    // 64 MiB of zeros packs to about 64 KiB: a ratio far above 200:1.
    QTest::newRow("one large bomb entry") << 1 << 64 * 1024 * 1024 << false << quint64(0);
    // Three times 50 KiB is 150 KiB, above the bound of 100 KiB. The data are random and hardly
    // shrink, so the ratio stays near 1 and only the bound on the total can cause the refusal.
    QTest::newRow("total above the bound") << 3 << 50 * 1024 << true << quint64(100 * 1024);
}

void tst_PxProjectsZipLib::expansionBeyondBoundsRefused()
{
    QFETCH(int, entryCount);
    QFETCH(int, entrySize);
    QFETCH(bool, randomData);
    QFETCH(quint64, maxTotal);
    QVector<TestEntry> entries;
    for (int i = 0; i < entryCount; ++i)
        entries.append({QString("part%1.bin").arg(i), randomData ? randomBytes(entrySize, i) : QByteArray(entrySize, 0)});
    QVERIFY(makeArchive(path("big.zip"), entries));
    // The archive is written by now, so the buffers, 64 MiB in one row, can be let go before
    // unpacking.
    entries.clear();
    // A zero keeps the default limits. Otherwise the total is lowered for this row, and cleanup()
    // puts it back.
    if (maxTotal)
        PxProjectsZipLib::setExpansionLimits(maxTotal, 32 * 1024 * 1024, 200);

    QCOMPARE(PxProjectsZipLib::unZip(path("big.zip"), path("out")), qint16(PxProjectsZipLib::ZipTooLarge));
    QVERIFY(entriesOf(path("out")).isEmpty());
}

void tst_PxProjectsZipLib::damagedArchiveFails_data()
{
    QTest::addColumn<bool>("lieAboutSize");
    QTest::newRow("declared size smaller than the data") << true;
    QTest::newRow("content does not match its CRC") << false;
}

// Builds a sound archive and then patches single header fields, so each row has exactly one thing
// wrong with it.
void tst_PxProjectsZipLib::damagedArchiveFails()
{
    QFETCH(bool, lieAboutSize);
    const QByteArray content(100 * 1024, 'a');
    QVERIFY(makeArchive(path("doc.zip"), {{"a.txt", content}}));
    QByteArray bytes = readFile(path("doc.zip"));
    const int local = bytes.indexOf("PK\x03\x04");
    const int central = bytes.indexOf("PK\x01\x02");
    // The archive has one entry, so its local header must be at the very start; the patch offsets
    // below count from these two positions.
    QVERIFY(local == 0 && central > 0);
    if (lieAboutSize) {
        // The declared size sits at byte 22 of the local header and byte 24 of the central record.
        // Both are changed alike, so the lie shows against the data and not as a disagreement
        // between the headers.
        putLE32(bytes, local + 22, 1000);
        putLE32(bytes, central + 24, 1000);
    } else {
        // The same for the CRC, at byte 14 of the local header and byte 16 of the central record.
        putLE32(bytes, local + 14, 0x12345678);
        putLE32(bytes, central + 16, 0x12345678);
    }
    QVERIFY(writeFile(path("doc.zip"), bytes));

    QVERIFY(PxProjectsZipLib::unZip(path("doc.zip"), path("out")) != 0);
    QVERIFY(entriesOf(path("out")).isEmpty());
}

// Archives written byte by byte whose directory lies about where entries are
// or how many there are (see data/make_hostile_archive.py). Each begins with a
// harmless "good.txt", which must not replace the file already in the target.
void tst_PxProjectsZipLib::forgedLayoutRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    // A value has to be of exactly its column's type, so the result codes are turned into int
    // first.
    const int failed = PxProjectsZipLib::ZipEntryFailed;
    QTest::newRow("records sharing one entry's data") << "shared-data" << failed;
    // 127 records on one 1 MiB entry of zeros: 127 MiB from 8 KB.
    QTest::newRow("records sharing one bomb entry") << "shared-bomb" << failed;
    QTest::newRow("an entry inside another's data") << "partial-overlap" << failed;
    // 8 entries of 16 MiB of zeros, each small enough alone: 128 MiB from 130 KB.
    QTest::newRow("many small bombs") << "separate-bomb" << int(PxProjectsZipLib::ZipTooLarge);
    QTest::newRow("data running into the directory") << "past-directory" << failed;
    // 70,000 entries, the end record's 16-bit count wrapped to 4,464.
    QTest::newRow("entry count wrapped") << "wrapped-count" << failed;
    // Nothing in the layout or the declared sizes gives this one away. The fault shows only when
    // the content is read, and even then the target must be left as it was.
    QTest::newRow("last entry damaged") << "bad-crc-last" << failed;
}

void tst_PxProjectsZipLib::forgedLayoutRefused()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    const QString script = QStringLiteral(PX_TEST_DATA_DIR "/make_hostile_archive.py");
    QCOMPARE(runTool(python(), {script, kind, path("hostile.zip")}), 0);
    // The file has the name of the archive's first entry. If unpacking wrote straight into the
    // target, it would be overwritten before a later entry failed.
    QVERIFY(writeFile(path("out/good.txt"), "precious"));

    QCOMPARE(int(PxProjectsZipLib::unZip(path("hostile.zip"), path("out"))), code);
    QCOMPARE(entriesOf(path("out")), QStringList({"good.txt"}));
    QCOMPARE(readFile(path("out/good.txt")), QByteArray("precious"));
}

// Here the target does not exist beforehand. A refused archive must not leave it behind, not even
// empty.
void tst_PxProjectsZipLib::refusedArchiveLeavesNoFolder()
{
    const QString script = QStringLiteral(PX_TEST_DATA_DIR "/make_hostile_archive.py");
    QCOMPARE(runTool(python(), {script, "bad-crc-last", path("hostile.zip")}), 0);
    QVERIFY(PxProjectsZipLib::unZip(path("hostile.zip"), path("new/out")) != 0);
    QVERIFY(!QFileInfo::exists(path("new/out")));
}

void tst_PxProjectsZipLib::everyReadPassesOneGuard_data()
{
    QTest::addColumn<LyingEntries>("entries"); // written byte by byte when given
    QTest::addColumn<QString>("kind");         // of data/make_hostile_archive.py otherwise
    QTest::addColumn<QString>("entry");        // what is read in place
    QTest::addColumn<int>("code");
    // Five bytes of "<doc>" followed by 102,400 times 'a'. No declared size is given, so the entry
    // states its true one.
    const PxLyingEntry doc{"doc.xml", "<doc>", 100 * 1024, 'a'};
    const int ok = PxProjectsZipLib::ZipOk;
    const int failed = PxProjectsZipLib::ZipEntryFailed;
    const int unsafe = PxProjectsZipLib::ZipUnsafeEntry;
    const int tooLarge = PxProjectsZipLib::ZipTooLarge;
    QTest::newRow("honest") << LyingEntries{doc} << QString() << "doc.xml" << ok;
    // 64 MiB from 64 KB, declaring 50,000 bytes: within every bound, until it is read.
    QTest::newRow("data beyond its declared size")
        << LyingEntries{{"doc.xml", "<doc>", 64 << 20, ' ', 50000}} << QString() << "doc.xml" << tooLarge;
    // The content is 1,005 bytes against 5,000 declared, which can be noticed only when the data
    // end.
    QTest::newRow("data short of its declared size")
        << LyingEntries{{"doc.xml", "<doc>", 1000, ' ', 5000}} << QString() << "doc.xml" << failed;
    // The entry read in place is sound here; a neighbour is not. Reading one entry still has to
    // refuse the whole archive, just as unpacking does.
    QTest::newRow("another entry climbing out") << LyingEntries{doc, {"../out.txt", "x"}} << QString() << "doc.xml"
                                                 << unsafe;
    QTest::newRow("another entry by an absolute name") << LyingEntries{{"/tmp/out.txt", "x"}, doc} << QString()
                                                        << "doc.xml" << unsafe;
    QTest::newRow("the entry twice") << LyingEntries{doc, doc} << QString() << "doc.xml" << failed;
    // 40 MiB of zeros from about 40 KB, declared truly: beyond the ratio.
    QTest::newRow("an entry beyond the ratio")
        << LyingEntries{{"doc.xml", "<doc>", 40 << 20, '\0'}} << QString() << "doc.xml" << tooLarge;
    // The script-made archives are described by kind and have no entry list, so their rows leave
    // the first column empty and read good.txt.
    QTest::newRow("many small bombs beside it") << LyingEntries() << "separate-bomb" << "good.txt" << tooLarge;
    QTest::newRow("entry count wrapped") << LyingEntries() << "wrapped-count" << "good.txt" << failed;
    QTest::newRow("records sharing one entry's data") << LyingEntries() << "shared-data" << "good.txt" << failed;
    QTest::newRow("records sharing one bomb entry") << LyingEntries() << "shared-bomb" << "good.txt" << failed;
    QTest::newRow("an entry inside another's data") << LyingEntries() << "partial-overlap" << "good.txt" << failed;
    QTest::newRow("data running into the directory") << LyingEntries() << "past-directory" << "good.txt" << failed;
    QTest::newRow("another entry in a parent folder") << LyingEntries{doc, {"a/../../out.txt", "x"}} << QString()
                                                       << "doc.xml" << unsafe;
    QTest::newRow("another entry by a drive") << LyingEntries{doc, {"C:/out.txt", "x"}} << QString() << "doc.xml"
                                               << unsafe;
    QTest::newRow("the entry through a dot folder") << LyingEntries{doc, {"./doc.xml", "x"}} << QString()
                                                     << "doc.xml" << failed;
    // 64 MiB of zeros declared as 64 MiB: the size is true, the ratio is not.
    QTest::newRow("a bomb declared truly")
        << LyingEntries{doc, {"bomb.bin", QByteArray(), 64 << 20, '\0'}} << QString() << "doc.xml" << tooLarge;
    // Declared small and stored as 4 MiB of zeros: the ratio of the declared size is sane.
    QTest::newRow("a bomb declared small")
        << LyingEntries{{"doc.xml", "<doc>", 4 << 20, '\0', 1000}} << QString() << "doc.xml" << tooLarge;
}

// The unpacking and a read of one entry in place pass one guard: what one refuses the other
// refuses for the same reason, and neither inflates more than the entries declare.
void tst_PxProjectsZipLib::everyReadPassesOneGuard()
{
    QFETCH(LyingEntries, entries);
    QFETCH(QString, kind);
    QFETCH(QString, entry);
    QFETCH(int, code);
    const QString archive = path("guarded.zip");
    if (kind.isEmpty())
        QVERIFY(PxLyingEntryArchive::write(archive, entries));
    else
        QCOMPARE(runTool(python(), {QStringLiteral(PX_TEST_DATA_DIR "/make_hostile_archive.py"), kind, archive}), 0);
    quint64 declared = 0;
    // The most the readers may inflate: each entry's declared size plus one byte, since reading a
    // single byte too many is how surplus data are noticed. An entry declaring 50,000 bytes may
    // cost 50,001, even if 64 MiB lie behind it.
    for (const PxLyingEntry &lying : qAsConst(entries))
        declared += quint64(lying.declared >= 0 ? lying.declared : lying.head.size() + lying.fill) + 1;

    // The counter keeps running through the whole process, so each reader is measured by the
    // difference to its value beforehand.
    quint64 before = PxProjectsZipLib::entryBytesRead();
    QCOMPARE(int(PxProjectsZipLib::unZip(archive, path("out"))), code);
    // Only archives built from the list have sizes known to the test; for the script-made ones
    // declared is still 0.
    if (kind.isEmpty())
        QVERIFY(PxProjectsZipLib::entryBytesRead() - before <= declared);

    before = PxProjectsZipLib::entryBytesRead();
    PxZipEntryDevice device(archive, entry, path("root"));
    // An archive refused by its metadata already fails to open, while false sizes show only during
    // reading. The entry is therefore read to its end, and result() is compared in either case.
    if (device.open(QIODevice::ReadOnly)) {
        char block[64 * 1024];
        while (device.read(block, sizeof block) > 0) {
        }
    }
    QCOMPARE(int(device.result()), code);
    if (kind.isEmpty())
        QVERIFY2(PxProjectsZipLib::entryBytesRead() - before <= declared,
                 qPrintable(QString::number(PxProjectsZipLib::entryBytesRead() - before)));

    // The storage libraries' reader passes the same guard; its codes say only that it failed.
    before = PxProjectsZipLib::entryBytesRead();
    const QPair<int, int> storage = storageRead(archive, path("storage"));
    QCOMPARE(codeOfVerdict(storage.second), code);
    // This reader returns 3 for each of these refusals, so the reason is compared through the
    // verdict in the line before.
    QCOMPARE(storage.first, code == PxProjectsZipLib::ZipOk ? 0 : 3);
    if (kind.isEmpty())
        QVERIFY2(PxProjectsZipLib::entryBytesRead() - before <= declared,
                 qPrintable(QString::number(PxProjectsZipLib::entryBytesRead() - before)));
    if (code != PxProjectsZipLib::ZipOk)
        QCOMPARE(entriesOf(path("storage")), QStringList());
}

// Each name exceeds one limit: 300 bytes against the usual 255 for one name, 600 * 8 + 5 = 4,805
// bytes against 4,096 for a path, and 65,535 as the most a 16-bit name length can express.
void tst_PxProjectsZipLib::longNamesFailInEveryReader_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("a name longer than a file system takes") << QByteArray(300, 'n');
    QTest::newRow("a path longer than a file system takes") << QByteArray("abcdefg/").repeated(600) + "x.txt";
    QTest::newRow("the longest name an archive holds") << QByteArray(65535, 'n');
}

// No reader refuses a long name unread, but none writes any of the archive either.
void tst_PxProjectsZipLib::longNamesFailInEveryReader()
{
    QFETCH(QByteArray, name);
    QVERIFY(PxLyingEntryArchive::write(path("long.zip"), {{"doc.xml", "<doc/>"}, {name, "x"}}));
    QVERIFY(PxProjectsZipLib::unZip(path("long.zip"), path("out")) != PxProjectsZipLib::ZipOk);
    QCOMPARE(storageRead(path("long.zip"), path("storage")).first, 3);
    // "out" is missing from the expected list: unZip() has to leave no target folder, though
    // doc.xml before the long name could have been written. "storage" is there because
    // storageRead() makes it.
    QCOMPARE(entriesOf(m_dir->path()), QStringList({"long.zip", "storage"}));
}

// A test at every limit a teacher may reach, its pictures filling the largest test
// file: both readers unpack what the program packed.
void tst_PxProjectsZipLib::largestTestReadsInEveryReader()
{
    // Spreads the permitted answers evenly over the questions, and the permitted text over each
    // question and its answers, so the generated test comes up to the limits together rather than
    // one at a time.
    const int answers = PxTestLimits::MaxTestAnswers / PxTestLimits::MaxQuestions;
    const int textLength = PxTestLimits::MaxTestText / (PxTestLimits::MaxQuestions * (1 + answers));
    QVERIFY(writeFile(path("test/test.xml"), PxLargeTestFiles::testXml(PxTestLimits::MaxQuestions, answers, textLength)));
    // Three pictures of a quarter each take up three quarters of the permitted file size, as
    // random bytes do not shrink. The last quarter is left for test.xml and the zip headers, which
    // the size check below relies on.
    const int picture = int(PxTestLimits::MaxTestFileBytes / 4);
    // A different seed for each picture gives different md5 sums, so exchanged contents would be
    // noticed.
    for (int i = 0; i < 3; ++i)
        QVERIFY(writeFile(path(QString("test/picture%1.png").arg(i)), randomBytes(picture, quint32(i))));
    QCOMPARE(PxProjectsZipLib::zip(path("test"), path("test.pxf"), true), qint16(0));
    QVERIFY(QFileInfo(path("test.pxf")).size() < PxTestLimits::MaxTestFileBytes);

    QCOMPARE(PxProjectsZipLib::unZip(path("test.pxf"), path("out")), qint16(0));
    QCOMPARE(treeOf(path("out")), treeOf(path("test")));
    QCOMPARE(storageRead(path("test.pxf"), path("storage")), qMakePair(0, int(ZipEntryCheck::Sound)));
    QCOMPARE(treeOf(path("storage")), treeOf(path("test")));
}

// The first entry is called "doc.xml" in all rows. The field counts only if its CRC fits the
// header name, so with a stale CRC the header names decide: two equal ones are refused, and two
// different ones pass although the field would have made them collide.
void tst_PxProjectsZipLib::unicodePathNamesEntriesInEveryReader_data()
{
    QTest::addColumn<QString>("second"); // the second entry's name in its header
    QTest::addColumn<QString>("path");   // and in its Unicode-path field
    QTest::addColumn<bool>("crcMatches");
    QTest::addColumn<QStringList>("names"); // of "one" and "two" once unpacked; empty: refused
    QTest::newRow("second of one name renamed by its field")
        << "doc.xml" << "other.xml" << true << QStringList{"doc.xml", "other.xml"};
    QTest::newRow("second renamed onto the first") << "other.xml" << "doc.xml" << true << QStringList();
    QTest::newRow("field of a stale CRC, two of one name") << "doc.xml" << "other.xml" << false << QStringList();
    QTest::newRow("field of a stale CRC, names apart")
        << "other.xml" << "doc.xml" << false << QStringList{"doc.xml", "other.xml"};
    QTest::newRow("field naming a folder of its own")
        << "doc.xml" << QString::fromUtf8("Übung/other.xml") << true
        << QStringList{"doc.xml", QString::fromUtf8("Übung/other.xml")};
}

// Every reader names an entry as the format does: by its Unicode-path field when the
// field's CRC is that of the header's name. Entries that land at one name refuse the
// archive whole in each, so one is never unpacked over the other.
void tst_PxProjectsZipLib::unicodePathNamesEntriesInEveryReader()
{
    QFETCH(QString, second);
    QFETCH(QString, path);
    QFETCH(bool, crcMatches);
    QFETCH(QStringList, names);
    // The column variable called path hides the member function of that name, hence this->.
    const QString archive = this->path("named.zip");
    QVERIFY(pxWriteUnicodePathArchive(archive, "doc.xml", second, path, crcMatches, {"one", "two"}));
    Listing expected;
    if (!names.isEmpty()) {
        // Names are tied to contents, so the test also fails if both files appear but with each
        // other's data.
        expected.insert(names.at(0), md5("one"));
        expected.insert(names.at(1), md5("two"));
    }
    const int code = names.isEmpty() ? PxProjectsZipLib::ZipEntryFailed : PxProjectsZipLib::ZipOk;
    QCOMPARE(int(PxProjectsZipLib::unZip(archive, this->path("out"))), code);
    // For a refused archive expected is empty, so not even the first entry may have been left
    // behind.
    QCOMPARE(treeOf(this->path("out")), expected);
    const QPair<int, int> storage = storageRead(archive, this->path("storage"));
    QCOMPARE(codeOfVerdict(storage.second), code);
    QCOMPARE(treeOf(this->path("storage")), expected);
}

// Runs the tests with a core application, without needing a display. The moc include below is
// required because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_PxProjectsZipLib)
#include "tst_pxprojectsziplib.moc"
