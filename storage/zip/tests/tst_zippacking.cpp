/*
 * Tests the blocking calls zip(), zip_Filelist() and unZip() by their result codes and by what
 * they leave on disk. Each test builds its input in a fresh temporary directory made by init(), so
 * apart from the process-wide current directory and signal setting the tests do not affect one
 * another. Packed archives are mostly read back through Python, so a mistake shared by our packer
 * and our extractor would still show. Archives for extraction are built entry by entry, which lets
 * a test damage a single field.
 */
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

#include "storagezip.h"
#include "ziptesthelpers.h"

using namespace ZipTest;

class tst_ZipPacking : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void entryNames_data();
    void entryNames();
    void relativeFolderPath();
    void filesWithoutDotAndHiddenFiles();
    void emptyFileEntry();
    void emptyFolderPacksNothing();
    void archiveExtension_data();
    void archiveExtension();
    void fileListUsesBaseNames();
    void missingListedFileFails();
    void missingFolderIsRefused();
    void archivePathThatIsAFolder();
    void failedSaveKeepsOldArchive();
    void manyLargeFilesInOrder();
    void lateMissingFileLeavesNothing();
    void unzipResults_data();
    void unzipResults();
    void unzipManyEntriesWithFailures();

private:
    QStringList namesIn(const QString& archive);
    QScopedPointer<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and each data row. Resetting the pointer destroys
// the previous QTemporaryDir, which deletes its folder, so nothing carries over from one row to
// the next.
void tst_ZipPacking::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// An archive that Python cannot read gives an empty list. Equal names collapse into one, since
// they pass through a ZipTree.
QStringList tst_ZipPacking::namesIn(const QString& archive)
{
    QStringList names = pythonRead(archive).keys();
    names.sort();
    return names;
}

void tst_ZipPacking::entryNames_data()
{
    QTest::addColumn<QString>("folderSuffix");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("relative") << "" << true << QStringList({ "a.txt", "sub/b.png" });
    QTest::newRow("with folder name") << "" << false << QStringList({ "proj/a.txt", "proj/sub/b.png" });
    // A trailing slash must change nothing. In particular, "proj/" without the relative flag must
    // still give "proj/a.txt", not an empty folder name.
    QTest::newRow("trailing slash, relative") << "/" << true << QStringList({ "a.txt", "sub/b.png" });
    QTest::newRow("trailing slash, folder name") << "/" << false << QStringList({ "proj/a.txt", "proj/sub/b.png" });
}

void tst_ZipPacking::entryNames()
{
    QFETCH(QString, folderSuffix);
    QFETCH(bool, relative);
    QFETCH(QStringList, names);
    QVERIFY(writeTree(m_dir->filePath("proj"), { { "a.txt", "a" }, { "sub/b.png", "b" } }));
    const QString archive = m_dir->filePath("p.zip");
    QCOMPARE(zip(m_dir->filePath("proj") + folderSuffix, archive, relative), 0);
    QCOMPARE(namesIn(archive), names);
}

void tst_ZipPacking::relativeFolderPath()
{
    QVERIFY(writeTree(m_dir->filePath("proj"), { { "a.txt", "a" } }));
    // This changes the current directory of the whole process. The other paths come from m_dir and
    // are absolute, so they are not affected.
    QVERIFY(QDir::setCurrent(m_dir->filePath("proj")));
    // The last part of this path is ".", so the folder name in the entries has to come from the
    // resolved path, which ends in proj.
    QCOMPARE(zip("../proj/.", m_dir->filePath("p.zip"), false), 0);
    QCOMPARE(namesIn(m_dir->filePath("p.zip")), QStringList({ "proj/a.txt" }));
}

void tst_ZipPacking::filesWithoutDotAndHiddenFiles()
{
    const ZipTree tree{ { "README", "r" }, { ".hidden", "h" }, { ".config/settings", "s" }, { "x.txt", "x" } };
    QVERIFY(writeTree(m_dir->filePath("f"), tree));
    QCOMPARE(zip(m_dir->filePath("f"), m_dir->filePath("f.zip"), true), 0);
    QCOMPARE(pythonRead(m_dir->filePath("f.zip")), tree);
}

void tst_ZipPacking::emptyFileEntry()
{
    QVERIFY(writeTree(m_dir->filePath("e"), { { "empty.txt", "" } }));
    QCOMPARE(zip(m_dir->filePath("e"), m_dir->filePath("e.zip"), true), 0);
    // The first local header starts at byte 0, with the CRC at offset 14 and the uncompressed size
    // at 22. The CRC-32 of no data is 0.
    const QByteArray b = readFile(m_dir->filePath("e.zip"));
    QCOMPARE(qFromLittleEndian<quint32>(b.constData() + 14), 0u); // CRC
    QCOMPARE(qFromLittleEndian<quint32>(b.constData() + 22), 0u); // size
    QCOMPARE(pythonRead(m_dir->filePath("e.zip")), ZipTree({ { "empty.txt", "" } }));
}

void tst_ZipPacking::emptyFolderPacksNothing()
{
    // Folders get no entries of their own, so a tree of nested empty folders counts as nothing to
    // pack.
    QVERIFY(QDir().mkpath(m_dir->filePath("empty/only/folders")));
    QCOMPARE(zip(m_dir->filePath("empty"), m_dir->filePath("n.zip"), true), 7);
    QVERIFY(!QFile::exists(m_dir->filePath("n.zip")));
}

void tst_ZipPacking::archiveExtension_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("written");
    // Only a name without an extension gets ".zip" added; a different extension is kept as given.
    QTest::newRow("none") << "out/p" << "out/p.zip";
    QTest::newRow("other") << "out/p.dat" << "out/p.dat";
    QTest::newRow("missing folders made") << "new/deeper/p.zip" << "new/deeper/p.zip";
}

void tst_ZipPacking::archiveExtension()
{
    QFETCH(QString, given);
    QFETCH(QString, written);
    QVERIFY(writeTree(m_dir->filePath("s"), { { "a.txt", "a" } }));
    // Serves the first two rows. The folders new/deeper are deliberately not made, so the packer
    // has to create them.
    QVERIFY(QDir().mkpath(m_dir->filePath("out")));
    QCOMPARE(zip(m_dir->filePath("s"), m_dir->filePath(given), true), 0);
    QVERIFY(QFile::exists(m_dir->filePath(written)));
}

void tst_ZipPacking::fileListUsesBaseNames()
{
    // Both files reduce to x.txt. Neither may be dropped or renamed, so the archive holds two
    // entries of the same name.
    QVERIFY(writeTree(m_dir->path(), { { "a/x.txt", "first" }, { "b/x.txt", "second" } }));
    QStringList files{ m_dir->filePath("a/x.txt"), m_dir->filePath("b/x.txt") };
    const QString archive = m_dir->filePath("l.zip");
    QCOMPARE(zip_Filelist(&files, archive), 0);
    QByteArray out;
    // Prints the raw name list, because a ZipTree from pythonRead() could hold only one of the
    // two.
    QCOMPARE(run(python(), { "-c", "import sys,zipfile; print(zipfile.ZipFile(sys.argv[1]).namelist())", archive },
                 &out), 0);
    QCOMPARE(out.trimmed(), QByteArray("['x.txt', 'x.txt']"));
    QStringList none;
    QCOMPARE(zip_Filelist(&none, archive), 7);
}

void tst_ZipPacking::missingListedFileFails()
{
    // A file that cannot be read is a failure, never an empty entry.
    QVERIFY(writeFile(m_dir->filePath("a.txt"), "a"));
    QStringList files{ m_dir->filePath("a.txt"), m_dir->filePath("gone.txt") };
    QCOMPARE(zip_Filelist(&files, m_dir->filePath("m.zip")), 3);
    QVERIFY(!QFile::exists(m_dir->filePath("m.zip")));
}

void tst_ZipPacking::missingFolderIsRefused()
{
    QCOMPARE(zip(m_dir->filePath("nothing"), m_dir->filePath("x.zip"), true), 2);
    QVERIFY(writeFile(m_dir->filePath("file.txt"), "f"));
    // A path that exists but is a regular file is refused with the same code as a missing one.
    QCOMPARE(zip(m_dir->filePath("file.txt"), m_dir->filePath("x.zip"), true), 2);
}

void tst_ZipPacking::archivePathThatIsAFolder()
{
    QVERIFY(writeTree(m_dir->filePath("s"), { { "a.txt", "a" } }));
    // A folder already has the archive's name, so the archive cannot be put there.
    QVERIFY(QDir().mkpath(m_dir->filePath("taken.zip")));
    QCOMPARE(zip(m_dir->filePath("s"), m_dir->filePath("taken.zip"), true), 1);
}

void tst_ZipPacking::failedSaveKeepsOldArchive()
{
    // A file-size limit makes the write fail part-way, as a full disk would.
    QByteArray big(200000, '\0');
    QRandomGenerator rng(3);
    // Random bytes do not compress, so the archive stays near 200000 bytes and runs into the 50000
    // limit. The zeros alone would deflate to far less and the save would succeed.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(rng.generate());
    QVERIFY(writeTree(m_dir->filePath("s"), { { "big.bin", big } }));
    const QString archive = m_dir->filePath("old.zip");
    QVERIFY(writeFile(archive, "the old archive"));
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write returns an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    rlimit small = saved;
    small.rlim_cur = 50000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = zip(m_dir->filePath("s"), archive, true);
    // Restored before the result is compared: a failing QCOMPARE returns at once and would leave
    // the limit in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    QCOMPARE(result, 1);
    QCOMPARE(readFile(archive), QByteArray("the old archive"));
    // The listing leaves out the folder s, so a temporary file left beside the archive would show
    // up as a second name.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({ "old.zip" }));
}

namespace {

// More than the bytes the packer deflates ahead of what it has written.
ZipTree largeTree()
{
    ZipTree tree;
    QRandomGenerator rng(11);
    for (int i = 0; i < 24; ++i) {
        // Sizes run from 716800 to 739800 bytes, about 17.5 MB over the 24 files. No two are
        // equal, so swapped contents would be noticed.
        QByteArray content(700 * 1024 + i * 1000, '\0');
        // Only one byte in four is set and the rest stay zero. Odd files get random values and
        // even files a repeating alphabet, so neighbours compress at different rates.
        for (int k = 0; k < content.size(); k += 4)
            content[k] = i % 2 ? char(rng.generate()) : char('a' + (k / 4 + i) % 26);
        // Spreads the files over three folders, for example i = 5 gives part2/file05.bin.
        tree.insert(QString("part%1/file%2.bin").arg(i % 3).arg(i, 2, 10, QChar('0')), content);
    }
    return tree;
}

} // namespace

void tst_ZipPacking::manyLargeFilesInOrder()
{
    // Files written as they are deflated still give a whole archive, read by
    // an independent reader, with every entry in place.
    const ZipTree tree = largeTree();
    QVERIFY(writeTree(m_dir->filePath("s"), tree));
    const QString archive = m_dir->filePath("large.zip");
    QCOMPARE(zip(m_dir->filePath("s"), archive, true), 0);
    if (!python().isEmpty())
        QCOMPARE(pythonRead(archive), tree);
    QVERIFY(QDir().mkpath(m_dir->filePath("back")));
    // The round trip through our own extractor checks the large entries a second time.
    QCOMPARE(unZip(archive, m_dir->filePath("back")), 0);
    QCOMPARE(readTree(m_dir->filePath("back")), tree);
}

void tst_ZipPacking::lateMissingFileLeavesNothing()
{
    // The entries before the missing file were already written: neither they
    // nor a temporary file may stay behind, and an old archive stays as it was.
    const ZipTree tree = largeTree();
    QVERIFY(writeTree(m_dir->filePath("s"), tree));
    QStringList files;
    for (auto it = tree.constBegin(); it != tree.constEnd(); ++it)
        files << m_dir->filePath("s/" + it.key());
    // Goes in at index 22 of 24, so 22 large files come before the missing one and two after it.
    files.insert(files.size() - 2, m_dir->filePath("s/part2/zz_gone.bin"));
    const QString archive = m_dir->filePath("old.zip");
    QVERIFY(writeFile(archive, "the old archive"));
    QCOMPARE(zip_Filelist(&files, archive), 3);
    QCOMPARE(readFile(archive), QByteArray("the old archive"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({ "old.zip" }));
}

void tst_ZipPacking::unzipResults_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("result");
    const QByteArray good = buildZip({ stored("a.txt", "a") });
    // A hundred letters contain no zip structure at all. That and a valid archive without entries
    // both give 3, while a file of zero bytes gives 2.
    QTest::newRow("not a zip") << QByteArray(100, 'n') << "out" << 3;
    QTest::newRow("no entries") << buildZip({}) << "out" << 3;
    QTest::newRow("empty file") << QByteArray() << "out" << 2;
    // unZip() does not create its target folder. The archive is good here, so the 1 can only come
    // from the target.
    QTest::newRow("target missing") << good << "missing/deeper" << 1;
    QTest::newRow("good") << good << "out" << 0;
}

void tst_ZipPacking::unzipResults()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, target);
    QFETCH(int, result);
    QVERIFY(writeFile(m_dir->filePath("in.zip"), archive));
    QVERIFY(QDir().mkpath(m_dir->filePath("out")));
    QCOMPARE(unZip(m_dir->filePath("in.zip"), m_dir->filePath(target)), result);
}

// Entries are written on several threads: every good one must arrive whole
// whatever fails beside it, and a file already there is replaced.
void tst_ZipPacking::unzipManyEntriesWithFailures()
{
    QList<RawZipEntry> entries;
    ZipTree expected;
    QRandomGenerator random(7);
    for (int i = 0; i < 300; ++i) {
        // The upper bound is exclusive, so contents are 1 to 2999 bytes long and never empty. The
        // fixed seed makes each run the same.
        QByteArray content(int(random.bounded(1, 3000)), '\0');
        for (char& c : content)
            c = char('a' + random.bounded(3));
        const QString name = QString("f%1/e%2.txt").arg(i % 12).arg(i);
        // Odd entries are deflated and even ones stored, so both methods run side by side in the
        // twelve folders.
        entries << (i % 2 ? deflated(name, content) : stored(name, content));
        // Hits i = 7, 57, 107, 157, 207 and 257, all odd and so deflated. A wrong CRC shows only
        // once the whole content has been unpacked.
        if (i % 50 == 7)
            entries.last().crc ^= 1; // damaged: must not be left behind
        else
            expected.insert(name, content);
    }
    entries << stored("f0/replaced.txt", "new");
    expected.insert("f0/replaced.txt", "new");
    QVERIFY(writeFile(m_dir->filePath("many.zip"), buildZip(entries)));
    const QString out = m_dir->filePath("out");
    // Also creates out and out/f0, so the target folder exists when unZip() is called.
    QVERIFY(writeFile(out + "/f0/replaced.txt", "old"));

    // Six damaged entries decide the result code although the other 295 are written.
    QCOMPARE(unZip(m_dir->filePath("many.zip"), out), int(ZIP_FILE_FAILED));
    // Compares the whole folder, so a damaged file left behind would count as an extra name.
    QCOMPARE(readTree(out), expected);
}

QTEST_GUILESS_MAIN(tst_ZipPacking)
#include "tst_zippacking.moc"
