/*
 * Plugs files into a BufStream as memory mappings and checks what the stream shows, when plugging
 * is refused and what UnplugFile releases. PlugFile answers 1 when the file is mapped and 0 when
 * it is not, and a refused stream must not be left read-only. MappedFilesCount() is not tied to
 * one stream, so tests take its value beforehand and compare against that instead of zero. The
 * last test repeats the cycle from several threads to show that the records behind the count stay
 * consistent.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

#include "associatedqfile.h"
#include "tfile.h"
#include "testhelpers.h"

class tst_MappedFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void missingFileIsNotMapped();
    void emptyFileIsNotMapped();
    void mapsWholeFile();
    void mapsOnlyTheGivenSize();
    void neverMapsPastTheEndOfAReadOnlyFile();
    void writableMappingOfNewFile();
    void unplugReleasesRecordAndFile();
    void unplugOfNeverPluggedStream();
    void unplugOfBorrowedArrayTouchesNoFile();
    void threadsMapAtOnce();

private:
    QString makeFile(const QString& name, const QByteArray& bytes);

    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_MappedFiles::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QString tst_MappedFiles::makeFile(const QString& name, const QByteArray& bytes)
{
    return WriteTestFile(m_dir->filePath(name), bytes);
}

// Even with TF_CREATE and a size of 100, TF_MAP does not bring a missing file into being. The
// refusal leaves no record, no file and no read-only mark.
void tst_MappedFiles::missingFileIsNotMapped()
{
    const int before = MappedFilesCount();
    BufStream s(8, 8, BS_BINARY);
    const QString path = m_dir->filePath(QStringLiteral("missing.bin"));
    QCOMPARE(s.PlugFile(W(path), 100, TF_MAP | TF_CREATE, 128), 0);
    QCOMPARE(MappedFilesCount(), before);
    QVERIFY(!s.IsReadOnly());
    QVERIFY(!QFile::exists(path));
}

// A size of 0 asks for the whole file, which here has no bytes to map, so the call is refused.
void tst_MappedFiles::emptyFileIsNotMapped()
{
    const QString path = makeFile(QStringLiteral("empty.bin"), QByteArray());
    BufStream s(8, 8, BS_BINARY);
    QCOMPARE(s.PlugFile(W(path), 0, TF_MAP, 128), 0);
    QVERIFY(!s.IsReadOnly());
}

void tst_MappedFiles::mapsWholeFile()
{
    const QString path = makeFile(QStringLiteral("data.bin"), "0123456789");
    const int before = MappedFilesCount();
    BufStream s(8, 8, BS_BINARY);
    QCOMPARE(s.PlugFile(W(path), 0, TF_MAP, 128), 1);
    QVERIFY(s.IsReadOnly());
    QCOMPARE(MappedFilesCount(), before + 1);
    QVERIFY(MappedFileOf(&s));
    QCOMPARE(QByteArray(s.data, int(s.count)), QByteArray("0123456789"));
    QCOMPARE(s.Pos(), 0);
    // Plugging sets a new growth step from the size, a quarter of it plus one: with integer
    // division 10 / 4 + 1 = 3.
    QCOMPARE(s.increment, 10 / 4 + 1);
    s.UnplugFile();
    QCOMPARE(MappedFilesCount(), before);
}

// A size below the file's length limits the view to the leading bytes, 4 of 10 here.
void tst_MappedFiles::mapsOnlyTheGivenSize()
{
    const QString path = makeFile(QStringLiteral("data.bin"), "0123456789");
    BufStream s(8, 8, BS_BINARY);
    QCOMPARE(s.PlugFile(W(path), 4, TF_MAP, 128), 1);
    QCOMPARE(QByteArray(s.data, int(s.count)), QByteArray("0123"));
    s.UnplugFile();
}

// A size beyond the 3 bytes of the file is refused outright and not cut down to what is there;
// touching mapped pages past a file's end can raise a bus error.
void tst_MappedFiles::neverMapsPastTheEndOfAReadOnlyFile()
{
    const QString path = makeFile(QStringLiteral("short.bin"), "abc");
    BufStream s(8, 8, BS_BINARY);
    QCOMPARE(s.PlugFile(W(path), 5000, TF_MAP, 128), 0);
    QVERIFY(!s.IsReadOnly());
}

// TF_CREATE without TF_MAP creates the file at the requested 6 bytes and maps it for writing. What
// is stored through data must be in the file once the stream is unplugged.
void tst_MappedFiles::writableMappingOfNewFile()
{
    const QString path = m_dir->filePath(QStringLiteral("new.bin"));
    {
        BufStream s(8, 8, BS_BINARY);
        QCOMPARE(s.PlugFile(W(path), 6, TF_CREATE, 128), 1);
        std::memcpy(s.data, "mapped", 6);
        s.UnplugFile();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("mapped"));
}

void tst_MappedFiles::unplugReleasesRecordAndFile()
{
    const QString path = makeFile(QStringLiteral("data.bin"), "xyz");
    BufStream s(8, 8, BS_BINARY);
    QCOMPARE(s.PlugFile(W(path), 0, TF_MAP, 128), 1);
    // QPointer turns null when the QFile is destroyed, which lets the test watch the deletion
    // without owning the object.
    QPointer<QFile> file = MappedFileOf(&s);
    QVERIFY(file);
    s.UnplugFile();
    QVERIFY(!file); // deleted with its record
    QVERIFY(!MappedFileOf(&s));
    QVERIFY(!s.IsReadOnly());
    // The stream is usable again on its own block.
    s.iAppend("ok", 2);
    QCOMPARE(QByteArray(s.data, int(s.count)), QByteArray("ok"));
}

// Unplugging a stream that holds its own block must change neither its content nor the count of
// mappings.
void tst_MappedFiles::unplugOfNeverPluggedStream()
{
    BufStream s(8, 8, BS_BINARY);
    s.iAppend("keep", 4);
    const int before = MappedFilesCount();
    s.UnplugFile();
    QCOMPARE(QByteArray(s.data, int(s.count)), QByteArray("keep"));
    QCOMPARE(MappedFilesCount(), before);
}

// A borrowed array makes the stream read-only just as a mapping does, so that mark alone must not
// lead UnplugFile to release a file. The second stream stays mapped throughout to show that its
// record and bytes are untouched.
void tst_MappedFiles::unplugOfBorrowedArrayTouchesNoFile()
{
    const QString path = makeFile(QStringLiteral("data.bin"), "mapped");
    BufStream mapped(8, 8, BS_BINARY);
    QCOMPARE(mapped.PlugFile(W(path), 0, TF_MAP, 128), 1);
    const int before = MappedFilesCount();

    // Declared before the stream that borrows it, so it outlives that stream.
    char outside[16] = "borrowed";
    BufStream s(8, 8, BS_BINARY);
    s.PlugArray(outside, 8, 0, PLUG_BORROWED);
    QVERIFY(s.IsReadOnly());
    s.UnplugFile();
    QVERIFY(!s.IsReadOnly());
    QCOMPARE(MappedFilesCount(), before);
    QCOMPARE(QByteArray(outside), QByteArray("borrowed"));
    QCOMPARE(QByteArray(mapped.data, int(mapped.count)), QByteArray("mapped"));
    mapped.UnplugFile();
}

// Eight threads map and unmap one file 50 times each, 400 cycles in all, and the count must end
// where it began.
void tst_MappedFiles::threadsMapAtOnce()
{
    const QString path = makeFile(QStringLiteral("shared.bin"), QByteArray(4096, 's'));
    const int before = MappedFilesCount();
    // Threads report through this counter because a failing QCOMPARE would merely return from the
    // lambda and let the test go on.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                BufStream s(8, 8, BS_BINARY);
                // Reading the last of the 4096 bytes shows that the mapping covers the whole file.
                if (s.PlugFile(W(path), 0, TF_MAP, 128) != 1 || s.data[4095] != 's')
                    ++failures;
                s.UnplugFile();
            }
        });
    }
    // The lambdas use path and failures by reference, so all threads must end before the totals
    // are read and these locals go away.
    for (std::thread& t : threads)
        t.join();
    QCOMPARE(failures.load(), 0);
    QCOMPARE(MappedFilesCount(), before);
}

QTEST_GUILESS_MAIN(tst_MappedFiles)
#include "tst_mappedfiles.moc"
