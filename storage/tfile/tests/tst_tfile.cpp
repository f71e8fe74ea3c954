/*
 * Checks TFile against real files in a fresh temporary folder, through its different ways of
 * getting content: empty memory, a loaded file, a created file, a mapped file and a borrowed
 * array. Edits change memory only and reach the disk through a save, so tests compare the object's
 * bytes and the file's bytes separately. Tests of mappings also compare MappedFilesCount before
 * and after, to show that a mapping is released. Return values follow the class's convention of 1
 * for success and 0 for refusal.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "associatedqfile.h"
#include "pxsmalldisk.h"
#include "tfile.h"
#include "testhelpers.h"

class tst_TFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void memoryOnly();
    void memoryOnlyReserve();
    void missingFileStaysInvalid();
    void missingFileCreatedEmpty();
    void loadedCapacity_data();
    void loadedCapacity();
    void loadChangeSave();
    void saveToAnotherPath();
    void deleteOnClose();
    void propertiesFromFlags();
    void bareRootSavesEmptyFile();
    void partitionedIsEmpty();
    void reopenSamePathWritesNothing_data();
    void reopenSamePathWritesNothing();
    void reopenWithOtherCaseIsAnotherFile();
    void reopenIntoNewFolder();
    void reopenInDirectory();
    void reopenInDirectoryWithoutSeparator();
    void readOnlyRefusesEverySave();
    void saveAppliesGivenTimes();
    void mappedFileReadsAndUnmaps();
    void mappedFileSavedOverItself();
    void mappedMissingFileIsInvalid();
    void failedSaveKeepsOldFile();
    void fullDiskKeepsOldFile();
    void buffersCallerArrayInPlace();
    void createdFileWithExistingContentIsLoaded();
    void mappedContentRefusesWrites();
    void reloadOfMappedFileUnmapsFirst();
    void saveKeepsPermissions();

private:
    QString makeFile(const QString& name, const QByteArray& bytes);
    static QByteArray contentOf(const QString& path);
    // Copies what the object holds in memory, whereas the overload taking a path reads the disk.
    // The length comes from count, so zero bytes within the content are kept.
    static QByteArray contentOf(TFile& f) { return QByteArray(f.data, int(f.count)); }

    // Replaced by init() before each test function and data row, which also deletes the previous
    // folder.
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_TFile::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QString tst_TFile::makeFile(const QString& name, const QByteArray& bytes)
{
    return WriteTestFile(m_dir->filePath(name), bytes);
}

QByteArray tst_TFile::contentOf(const QString& path)
{
    return ReadTestFile(path);
}

void tst_TFile::memoryOnly()
{
    // A null path means memory only: the object is valid at once and has an empty name.
    TFile f(nullptr, 0, 0, BS_TEXT);
    QCOMPARE(f.IsValid(), 1);
    QCOMPARE(int(f.count), 0);
    QCOMPARE(Q(f.GetName()), QString(""));
    // A reserve of 0 is raised to the minimum block of 500, and so is the growth step.
    QCOMPARE(int(f.capacity), 500);
    QCOMPARE(f.increment, 500);
    QCOMPARE(f.IsEmpty(), 1);
    QCOMPARE(f.GetAttr(), 0x80u);
    QCOMPARE(f.Save(nullptr), 0); // nowhere to go
}

void tst_TFile::memoryOnlyReserve()
{
    TFile f(nullptr, 4000, 0, BS_BINARY);
    QCOMPARE(int(f.capacity), 4000);
    QCOMPARE(int(f.initialCapacity), 4000);
    // A quarter of the reserve: 4000 / 4 = 1000, above the minimum of 500.
    QCOMPARE(f.increment, 1000);
}

void tst_TFile::missingFileStaysInvalid()
{
    const QString path = m_dir->filePath(QStringLiteral("missing.txt"));
    // Without TF_CREATE the constructor does not try to open a missing file, so the object stays
    // invalid, though it still remembers the name.
    TFile f(W(path), 0, 0, BS_TEXT);
    QCOMPARE(f.IsValid(), 0);
    QCOMPARE(int(f.count), 0);
    QCOMPARE(Q(f.GetName()), path);
    // An invalid object refuses to save, otherwise this call would create the file.
    QCOMPARE(f.SaveEx(nullptr, nullptr), 0);
    QVERIFY(!QFile::exists(path));
}

void tst_TFile::missingFileCreatedEmpty()
{
    const QString path = m_dir->filePath(QStringLiteral("new.txt"));
    {
        // The file is created by the constructor itself, before any save.
        TFile f(W(path), 0, TF_CREATE, BS_TEXT);
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFileInfo(path).size(), qint64(0));
        QCOMPARE(f.IsValid(), 1);
        QCOMPARE(f.IsEmpty(), 1);
    }
    // Closing removes a file only if TF_DELETE_ON_CLOSE was given.
    QVERIFY(QFile::exists(path));
}

void tst_TFile::loadedCapacity_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("reserve");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("increment");
    // The larger of file size and reserve decides: max(3000, 1000) = 3000, with a growth step of
    // 3000 / 4 = 750.
    QTest::newRow("file above reserve") << 3000 << 1000 << 3000 << 750;
    QTest::newRow("reserve above file") << 3000 << 10000 << 10000 << 2500;
    // Both results fall below the minimum: 100 and 100 / 4 = 25 are each raised to 500.
    QTest::newRow("small file") << 100 << 0 << 500 << 500;
}

void tst_TFile::loadedCapacity()
{
    QFETCH(int, size);
    QFETCH(int, reserve);
    QFETCH(int, capacity);
    QFETCH(int, increment);
    QByteArray bytes(size, 0);
    // Varying bytes, zeros included, make a shifted or cut load visible.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7);
    const QString path = makeFile(QStringLiteral("f.bin"), bytes);
    TFile f(W(path), unsigned(reserve), 0, BS_BINARY);
    QCOMPARE(f.IsValid(), 1);
    QCOMPARE(contentOf(f), bytes);
    QCOMPARE(int(f.capacity), capacity);
    QCOMPARE(int(f.initialCapacity), capacity);
    QCOMPARE(f.increment, increment);
    QCOMPARE(f.Pos(), 0);
}

void tst_TFile::loadChangeSave()
{
    const QString path = makeFile(QStringLiteral("text.txt"), "line one\r\n");
    {
        TFile f(W(path), 0, 0, BS_TEXT);
        // Loading leaves the position at 0, so appending needs an explicit move to the end.
        f.ToEnd();
        f << "value " << 42 << end_line_sign();
        f.SetPos(0);
        f << "first ";
        QCOMPARE(f.Save(nullptr), 1);
    }
    // The write at position 0 inserted its text before the old line. In text mode the number is
    // followed by a space, hence the one between 42 and the line end.
    QCOMPARE(contentOf(path), QByteArray("first line one\r\nvalue 42 \r\n"));
}

void tst_TFile::saveToAnotherPath()
{
    const QString path = makeFile(QStringLiteral("a.bin"), "abc");
    const QString other = m_dir->filePath(QStringLiteral("b.bin"));
    TFile f(W(path), 0, 0, BS_BINARY);
    // Saving under another path writes a copy only. Changing the name takes ReopenAsCopy.
    QCOMPARE(f.SaveEx(W(other), nullptr), 1);
    QCOMPARE(contentOf(other), QByteArray("abc"));
    QCOMPARE(Q(f.GetName()), path); // the name stays
}

void tst_TFile::deleteOnClose()
{
    const QString path = makeFile(QStringLiteral("temp.bin"), "abc");
    {
        // The flag is stored as property 1, which the destructor checks. Saving in between works
        // normally, and the file goes only when the object does.
        TFile f(W(path), 0, TF_DELETE_ON_CLOSE, BS_BINARY);
        QCOMPARE(f.HasProperty(1), 1);
        f << "x";
        QCOMPARE(f.Save(nullptr), 1);
        QVERIFY(QFile::exists(path));
    }
    QVERIFY(!QFile::exists(path));
}

void tst_TFile::propertiesFromFlags()
{
    TFile f(nullptr, 0, TF_PROPERTY0, BS_BINARY);
    QCOMPARE(f.HasProperty(0), 1);
    QCOMPARE(f.HasProperty(1), 0);
    // The first argument is the wanted state and the second the property number, so (1, 5) sets
    // property 5 and (0, 0) clears property 0.
    f.ToggleProperty(1, 5);
    QCOMPARE(f.HasProperty(5), 1);
    f.ToggleProperty(0, 0);
    QCOMPARE(f.HasProperty(0), 0);
    f.SetAttr(0x02);
    // One matching bit is enough: only 0x02 was set, yet the mask 0x03 matches.
    QCOMPARE(f.HasAttr(0x03), 1);
    f.RemAttr(0x02);
    QCOMPARE(f.HasAttr(0x02), 0);
    f.ResetProperties();
    QCOMPARE(f.HasProperty(5), 0);
}

void tst_TFile::bareRootSavesEmptyFile()
{
    const QString path = makeFile(QStringLiteral("part.bin"), "old content");
    TFile f(nullptr, 0, TF_PARTITIONED, BS_BINARY);
    QVERIFY(f.IsStorageEnabled());
    // A new partitioned storage already holds its 4-byte root. SaveEx treats exactly that size as
    // no content, so the old file ends up with 0 bytes.
    QCOMPARE(int(f.count), 4);
    QCOMPARE(f.SaveEx(W(path), nullptr), 1);
    QCOMPARE(QFileInfo(path).size(), qint64(0));
}

void tst_TFile::partitionedIsEmpty()
{
    const QString path = m_dir->filePath(QStringLiteral("p.bin"));
    TFile f(W(path), 0, TF_CREATE | TF_PARTITIONED, BS_BINARY);
    QCOMPARE(f.IsEmpty(), 1);
    // Content has to go behind the root, which is already there although the storage counts as
    // empty.
    f.ToEnd();
    f << 5;
    QCOMPARE(f.IsEmpty(), 0);
}

void tst_TFile::reopenSamePathWritesNothing_data()
{
    // The separator is part of each spelling, because the text is appended to the folder path.
    // Both spellings must count as the same file.
    QTest::addColumn<QString>("spelling");
    QTest::newRow("same text") << "/same.txt";
    QTest::newRow("backslash") << "\\same.txt";
}

void tst_TFile::reopenSamePathWritesNothing()
{
    QFETCH(QString, spelling);
    const QString path = makeFile(QStringLiteral("same.txt"), "disk");
    TFile f(W(path), 0, 0, BS_TEXT);
    // Memory now differs from the disk, so an unwanted write would show in the final comparison.
    f << "memory ";
    QCOMPARE(f.ReopenAsCopy(W(m_dir->path() + spelling)), 1);
    QCOMPARE(contentOf(path), QByteArray("disk"));
}

void tst_TFile::reopenWithOtherCaseIsAnotherFile()
{
    const QString path = makeFile(QStringLiteral("same.txt"), "disk");
    const QString upper = m_dir->filePath(QStringLiteral("SAME.txt"));
    TFile f(W(path), 0, 0, BS_TEXT);
    // Paths are compared with regard to case, so this counts as a new file: it is saved and the
    // name changes.
    QCOMPARE(f.ReopenAsCopy(W(upper)), 1);
    QCOMPARE(Q(f.GetName()), upper);
    QCOMPARE(contentOf(upper), QByteArray("disk"));
}

void tst_TFile::reopenIntoNewFolder()
{
    const QString path = makeFile(QStringLiteral("doc.txt"), "text");
    // Two folder levels are missing here and must be created before the save.
    const QString moved = m_dir->filePath(QStringLiteral("new/deeper/doc.txt"));
    TFile f(W(path), 0, 0, BS_TEXT);
    QCOMPARE(f.ReopenAsCopy(W(moved)), 1);
    QCOMPARE(Q(f.GetName()), moved);
    QCOMPARE(contentOf(moved), QByteArray("text"));
    // The old file stays where it was: reopening copies, it does not move.
    QVERIFY(QFile::exists(path));
}

void tst_TFile::reopenInDirectory()
{
    const QString path = makeFile(QStringLiteral("doc.txt"), "text");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("other")));
    TFile f(W(path), 0, 0, BS_TEXT);
    // The file name is taken from the last separator of the current name onwards, so "/doc.txt" is
    // joined to a directory given without a trailing separator.
    QCOMPARE(f.ReopenInDirectory(W(m_dir->filePath(QStringLiteral("other")))), 1);
    const QString moved = m_dir->filePath(QStringLiteral("other/doc.txt"));
    QCOMPARE(Q(f.GetName()), moved);
    QCOMPARE(contentOf(moved), QByteArray("text"));
}

void tst_TFile::reopenInDirectoryWithoutSeparator()
{
    // A memory-only object has an empty name, so there is no separator and no file name to carry
    // over.
    TFile f(nullptr, 0, 0, BS_TEXT);
    QCOMPARE(f.ReopenInDirectory(W(m_dir->path())), 0);
}

void tst_TFile::readOnlyRefusesEverySave()
{
    const QString path = makeFile(QStringLiteral("ro.txt"), "keep");
    TFile f(W(path), 0, 0, BS_TEXT);
    // Only the object's attribute is set and the disk file stays writable, so the refusals below
    // come from TFile itself.
    f.SetAttr(0x01);
    QCOMPARE(f.IsOnWriteProtectedMedia(), 1);
    f << "changed ";
    QCOMPARE(f.Save(nullptr), 0);
    const QString other = m_dir->filePath(QStringLiteral("copy.txt"));
    // Reopening saves first, so it is refused for a new path too, and the name changes only after
    // a successful save.
    QCOMPARE(f.ReopenAsCopy(W(other)), 0);
    QVERIFY(!QFile::exists(other));
    QCOMPARE(Q(f.GetName()), path);
    QCOMPARE(contentOf(path), QByteArray("keep"));
}

void tst_TFile::saveAppliesGivenTimes()
{
    const QString path = m_dir->filePath(QStringLiteral("entry.txt"));
    const QDateTime written(QDate(2011, 3, 4), QTime(5, 6, 8), Qt::UTC);
    sl_FILETIME ft;
    QDateTime_to_FILETIME(&written, &ft);
    // Slot 1 is the access time and slot 2 the write time. Null entries are allowed and leave that
    // time alone.
    sl_FILETIME* times[3] = { nullptr, nullptr, &ft };
    TFile f(nullptr, 0, 0, BS_TEXT);
    f << "x";
    QCOMPARE(f.SaveEx(W(path), times), 1);
    QCOMPARE(QFileInfo(path).lastModified().toUTC(), written);
}

void tst_TFile::mappedFileReadsAndUnmaps()
{
    const QString path = makeFile(QStringLiteral("m.bin"), "mapped bytes");
    const int before = MappedFilesCount();
    {
        TFile f(W(path), 0, TF_MAP, BS_BINARY);
        QCOMPARE(f.IsValid(), 1);
        QVERIFY(f.IsReadOnly());
        QCOMPARE(contentOf(f), QByteArray("mapped bytes"));
        QCOMPARE(MappedFilesCount(), before + 1);
    }
    QCOMPARE(MappedFilesCount(), before);
}

void tst_TFile::mappedFileSavedOverItself()
{
    const QString path = makeFile(QStringLiteral("m.bin"), QByteArray(100000, 'm'));
    TFile f(W(path), 0, TF_MAP, BS_BINARY);
    // The bytes being written come from a mapping of the very file being replaced. Truncating it
    // in place would pull the pages away during the save, so the new content goes to a separate
    // file that is renamed over the old one.
    QCOMPARE(f.Save(nullptr), 1);
    QCOMPARE(contentOf(f), QByteArray(100000, 'm')); // the mapping survived the save
    QCOMPARE(contentOf(path), QByteArray(100000, 'm'));
}

void tst_TFile::mappedMissingFileIsInvalid()
{
    const QString path = m_dir->filePath(QStringLiteral("none.bin"));
    // A failed mapping leaves the object neither valid nor read-only, and the missing file is not
    // created.
    TFile f(W(path), 0, TF_MAP, BS_BINARY);
    QCOMPARE(f.IsValid(), 0);
    QVERIFY(!f.IsReadOnly());
    QVERIFY(!QFile::exists(path));
}

void tst_TFile::fullDiskKeepsOldFile()
{
    const QString folder = m_dir->filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(folder));
    const PxSmallDisk disk(folder, 64);
    // Mounting depends on the rights of whoever runs the tests, so a failure to mount skips the
    // test.
    if (!disk.isMounted())
        QSKIP("a small file system needs root and mount");
    const QString path = folder + QStringLiteral("/kept.txt");
    // The old file must be in place before the filler takes the remaining space.
    QCOMPARE(WriteTestFile(path, QByteArray("old contents")), path);
    QVERIFY(PxSmallDisk::fill(folder + QStringLiteral("/filler")));
    // Small enough to sit in the save file's buffer until it is flushed.
    TFile f(nullptr, 0, 0, BS_TEXT);
    f << "new contents that the full disk cannot take";
    QCOMPARE(f.SaveEx(W(path), nullptr), 0);
    QCOMPARE(contentOf(path), QByteArray("old contents"));
}

void tst_TFile::failedSaveKeepsOldFile()
{
    const QString folder = m_dir->filePath(QStringLiteral("target"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("target")));
    TFile f(nullptr, 0, 0, BS_TEXT);
    f << "data";
    QCOMPARE(f.SaveEx(W(folder), nullptr), 0); // a folder is no file
    QVERIFY(QFileInfo(folder).isDir());
}

void tst_TFile::buffersCallerArrayInPlace()
{
    // The array is used in place, so this buffer has to outlive the TFile built on it.
    Buffer<char> buffer(64, 16);
    buffer.iAppend("borrowed", 8);
    const int before = MappedFilesCount();
    {
        TFile f(&buffer, 0, BS_BINARY);
        QCOMPARE(f.IsValid(), 1);
        QVERIFY(f.IsReadOnly());
        // Equal pointers prove that nothing was copied.
        QCOMPARE(static_cast<void*>(f.data), static_cast<void*>(buffer.data));
        QCOMPARE(contentOf(f), QByteArray("borrowed"));
        const QString path = m_dir->filePath(QStringLiteral("from-buffer.bin"));
        QCOMPARE(f.SaveEx(W(path), nullptr), 1);
        QCOMPARE(contentOf(path), QByteArray("borrowed"));
    }
    QCOMPARE(MappedFilesCount(), before);
    // The destructor only lets go of a borrowed array, so the buffer still holds its bytes. It
    // never counted as a mapped file either.
    QCOMPARE(QByteArray(buffer.data, int(buffer.count)), QByteArray("borrowed"));
}

void tst_TFile::createdFileWithExistingContentIsLoaded()
{
    const QString path = makeFile(QStringLiteral("exists.txt"), "already");
    // TF_CREATE matters only for a missing file. An existing one is loaded and not emptied.
    TFile f(W(path), 0, TF_CREATE, BS_TEXT);
    QCOMPARE(contentOf(f), QByteArray("already"));
}

void tst_TFile::mappedContentRefusesWrites()
{
    const QString path = makeFile(QStringLiteral("m.bin"), "mapped");
    TFile f(W(path), 0, TF_MAP, BS_BINARY);
    QCOMPARE(f.IsValid(), 1);
    // The operator reports no failure here, so the refusal shows only in the unchanged content
    // below. Replace and Empty return 0.
    f << 7;
    QCOMPARE(f.Replace(0, 2, const_cast<char*>("xy"), 2), 0);
    QCOMPARE(f.Empty(), 0);
    QCOMPARE(contentOf(f), QByteArray("mapped"));
    QCOMPARE(contentOf(path), QByteArray("mapped"));
}

void tst_TFile::reloadOfMappedFileUnmapsFirst()
{
    const QString path = makeFile(QStringLiteral("m.bin"), "mapped");
    const int before = MappedFilesCount();
    TFile f(W(path), 0, TF_MAP, BS_BINARY);
    // Loading over a mapping first releases it and then reads the file into the object's own
    // memory, after which writes are accepted again.
    f.InitReadWrite(W(path), 0, 0);
    QVERIFY(!f.IsReadOnly());
    QCOMPARE(MappedFilesCount(), before);
    QCOMPARE(contentOf(f), QByteArray("mapped"));
    f << "now ";
    QCOMPARE(contentOf(f), QByteArray("now mapped"));
}

void tst_TFile::saveKeepsPermissions()
{
    const QString path = makeFile(QStringLiteral("perm.txt"), "old");
    // Saving puts a new file in place of the old one, so the permissions have to be carried over
    // to it.
    const QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, perms));
    TFile f(W(path), 0, 0, BS_TEXT);
    f << "new ";
    QCOMPARE(f.Save(nullptr), 1);
    QCOMPARE(contentOf(path), QByteArray("new old"));
    // Qt also reports what the current user may do, in separate bits that were not set here, so
    // they are masked out.
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), perms);
}

QTEST_GUILESS_MAIN(tst_TFile)
#include "tst_tfile.moc"
