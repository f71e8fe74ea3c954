/*
 * Checks the zip format from both sides: archives made by zip are read at fixed byte offsets, and
 * archives built by buildZip go through unZip, whose result code and written files are compared.
 * Further tests call the helpers directly: the DOS time, the compression bound, the end record
 * search and the name tree. init gives each test a new temporary folder, so no test sees another's
 * files.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "storagezip.h"
#include "tfile.h"
#include "zipformat.h"
#include "ziptesthelpers.h"
#include "zipunfoldnode.h"

using namespace ZipTest;

namespace {

quint16 u16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Lists file paths in the order WalkTree visits them, leaving folders out; the list reaches the
// lambda through the void pointer.
QStringList walkOrder(ZIP_UNFOLD_NODE* root)
{
    QStringList order;
    WalkTree(root, [](ZIP_UNFOLD_NODE* node, void* out) {
        if (!node->isFolder())
            static_cast<QStringList*>(out)->append(QString(node->path->items()));
        return 0;
    }, &order);
    return order;
}

} // namespace

class tst_ZipFormat : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void oneFileLayout();
    void utf8NameAndUnicodeExtra();
    void dosDateTime();
    void extractedFileKeepsEntryTime();
    void compressionBound_data();
    void compressionBound();
    void endRecord_data();
    void endRecord();
    void methods_data();
    void methods();
    void crcZeroIsChecked();
    void dataDescriptorSizesFromCentralRecord();
    void nameTreeOrder();
    void nameTreeConflicts();

private:
    QString extract(const QByteArray& archive, int* result);
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_ZipFormat::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// The target folder is made first because unZip refuses a target that is no folder. Files a test
// has already put under out stay there, which methods relies on.
QString tst_ZipFormat::extract(const QByteArray& archive, int* result)
{
    const QString file = m_dir->filePath("in.zip");
    writeFile(file, archive);
    const QString target = m_dir->filePath("out");
    QDir().mkpath(target);
    *result = unZip(file, target);
    return target;
}

void tst_ZipFormat::oneFileLayout()
{
    QVERIFY(writeFile(m_dir->filePath("src/a.txt"), "hello hello hello"));
    const QString archive = m_dir->filePath("a.zip");
    QCOMPARE(zip(m_dir->filePath("src"), archive, true), 0);
    const QByteArray b = readFile(archive);
    // The deflated size is not fixed by the test: it is read from the local header, and the
    // offsets after the entry data follow from it.
    const quint32 c = u32(b, 18);
    QCOMPARE(u32(b, 0), 0x04034B50u);
    QCOMPARE(u16(b, 4), quint16(0));
    QCOMPARE(u16(b, 6), quint16(0x0800));
    QCOMPARE(u16(b, 8), quint16(8));
    QCOMPARE(u32(b, 14), crcOf("hello hello hello"));
    QCOMPARE(u32(b, 22), 17u);
    QCOMPARE(u16(b, 26), quint16(5));
    // 4 bytes of id and size plus 10 of data; the 10 are 1 for the version, 4 for the CRC and 5
    // for the name.
    QCOMPARE(u16(b, 28), quint16(14));
    QCOMPARE(b.mid(30, 5), QByteArray("a.txt"));
    // Unicode path extra: id, data size 10, version 1, CRC of the name, the name again.
    QCOMPARE(u16(b, 35), quint16(0x7075));
    QCOMPARE(u16(b, 37), quint16(10));
    QCOMPARE(quint8(b[39]), quint8(1));
    QCOMPARE(u32(b, 40), crcOf("a.txt"));
    QCOMPARE(b.mid(44, 5), QByteArray("a.txt"));
    // 30 bytes of fixed header, 5 of name and 14 of extra field make 49; the entry data of c bytes
    // comes next.
    const int central = int(49 + c);
    QCOMPARE(u32(b, central), 0x02014B50u);
    QCOMPARE(u16(b, central + 4), quint16(0x0A3F));
    QCOMPARE(u16(b, central + 6), quint16(20));
    QCOMPARE(u32(b, central + 16), u32(b, 14));
    QCOMPARE(u32(b, central + 42), 0u);
    const int end = central + 65;
    QCOMPARE(b.size(), end + 22);
    QCOMPARE(u32(b, end), 0x06054B50u);
    QCOMPARE(u16(b, end + 8), quint16(1));
    QCOMPARE(u16(b, end + 10), quint16(1));
    QCOMPARE(u32(b, end + 12), 65u);
    QCOMPARE(u32(b, end + 16), 49 + c);
}

void tst_ZipFormat::utf8NameAndUnicodeExtra()
{
    const QString name = QString::fromUtf8("Ünïcödé.txt");
    QVERIFY(writeFile(m_dir->filePath("src/") + name, "x"));
    const QString archive = m_dir->filePath("u.zip");
    QCOMPARE(zip(m_dir->filePath("src"), archive, true), 0);
    const QByteArray b = readFile(archive);
    const QByteArray utf8 = name.toUtf8();
    QCOMPARE(u16(b, 6) & 0x0800, 0x0800);
    QCOMPARE(b.mid(30, utf8.size()), utf8);
    // The extra field begins right after the name, which is counted in UTF-8 bytes: 15 here for 11
    // characters. Its CRC is 5 bytes in, past id, size and version, and its copy of the name 9
    // bytes in.
    const int extra = 30 + utf8.size();
    QCOMPARE(u32(b, extra + 5), crcOf(utf8));
    QCOMPARE(b.mid(extra + 9, utf8.size()), utf8);
}

void tst_ZipFormat::dosDateTime()
{
    const QString path = m_dir->filePath("t.txt");
    QVERIFY(writeFile(path, "t"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // An odd second shows the rounding: DOS time counts in steps of two seconds, so 59 is stored
    // as 29. The time word is 14 * 2048 + 37 * 32 + 29 = 0x74BD; the date word is (2013 - 1980) *
    // 512 + 5 * 32 + 3 = 0x42A3.
    QVERIFY(f.setFileTime(QDateTime(QDate(2013, 5, 3), QTime(14, 37, 59), Qt::LocalTime),
                          QFileDevice::FileModificationTime));
    f.close();
    unsigned short date = 1;
    unsigned short time = 1;
    QVERIFY(GetDosDateTime(reinterpret_cast<const char16_t*>(path.utf16()), &date, &time));
    QCOMPARE(time, quint16(0x74BD));
    QCOMPARE(date, quint16(0x42A3));
    date = time = 7;
    QVERIFY(!GetDosDateTime(u"/no/such/file", &date, &time));
    QCOMPARE(date, quint16(7));
}

void tst_ZipFormat::extractedFileKeepsEntryTime()
{
    int result = -1;
    const QString target = extract(buildZip({ stored("a.txt", "abc") }), &result);
    QCOMPARE(result, 0);
    // buildZip stamps 2013-05-03 14:37:58 (seconds are halved).
    QCOMPARE(QFileInfo(target + "/a.txt").lastModified(),
             QDateTime(QDate(2013, 5, 3), QTime(14, 37, 58), Qt::LocalTime));
}

void tst_ZipFormat::compressionBound_data()
{
    // The expected bound is the size plus a thousandth, rounded up, plus 12. For 1001 that is
    // 1002.001, rounded up to 1003, giving 1015; 1000 gives exactly 1001 and so 1013.
    QTest::addColumn<uint>("size");
    QTest::addColumn<uint>("bound");
    QTest::newRow("empty") << 0u << 12u;
    QTest::newRow("whole product") << 1000u << 1013u;
    QTest::newRow("fraction rounds up") << 1001u << 1015u;
    QTest::newRow("a megabyte") << 1000000u << 1001012u;
}

void tst_ZipFormat::compressionBound()
{
    QFETCH(uint, size);
    QFETCH(uint, bound);
    QCOMPARE(CompressionBound(size), bound);
}

void tst_ZipFormat::endRecord_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<int>("count");
    const QByteArray good = buildZip({ stored("a.txt", "abc"), stored("b.txt", "de") });
    QTest::newRow("plain") << good << 2;
    QTest::newRow("comment of 5 bytes") << buildZip({ stored("a.txt", "abc") }, "12345") << 1;
    QTest::newRow("byte after end record") << good + "x" << -1;
    QTest::newRow("end record cut short") << good.left(good.size() - 3) << -1;
    QByteArray shifted = good;
    // The end record without a comment is 22 bytes and holds the offset at byte 16, so its low
    // byte is the sixth from the end.
    shifted[shifted.size() - 6] = char(shifted[shifted.size() - 6] + 1); // central offset off by one
    QTest::newRow("central offset wrong") << shifted << -1;
    QTest::newRow("not a zip") << QByteArray(200, 'z') << -1;
}

void tst_ZipFormat::endRecord()
{
    QFETCH(QByteArray, archive);
    QFETCH(int, count);
    const QString file = m_dir->filePath("e.zip");
    writeFile(file, archive);
    TFile mapped(reinterpret_cast<const char16_t*>(file.utf16()), 0, TF_MAP, BS_BINARY);
    QVERIFY(mapped.IsValid());
    ZIP_CENTRAL_RECORD* first = nullptr;
    QCOMPARE(FindEndRecord(&mapped, &first), count);
    if (count > 0)
        QCOMPARE(first->signature, 0x02014B50u);
}

void tst_ZipFormat::methods_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("result");
    QTest::newRow("stored") << 0 << 0;
    QTest::newRow("deflated") << 8 << 0;
    QTest::newRow("shrunk") << 1 << 3;
    QTest::newRow("deflate64") << 9 << 3;
    QTest::newRow("bzip2") << 12 << 3;
}

void tst_ZipFormat::methods()
{
    QFETCH(int, method);
    QFETCH(int, result);
    const QByteArray content("method test content, method test content");
    RawZipEntry e = method == 8 ? deflated("m.txt", content) : stored("m.txt", content);
    // Only the label changes: for methods 1, 9 and 12 the data is still plain stored bytes, so the
    // refusal must come from the method number.
    e.method = method;
    QVERIFY(writeFile(m_dir->filePath("out/m.txt"), "before"));
    int got = -1;
    const QString target = extract(buildZip({ e, stored("other.txt", "other") }), &got);
    QCOMPARE(got, result);
    // The other entry is extracted either way; a refused one leaves the old file alone.
    QCOMPARE(readFile(target + "/other.txt"), QByteArray("other"));
    QCOMPARE(readFile(target + "/m.txt"), result == 0 ? content : QByteArray("before"));
}

void tst_ZipFormat::crcZeroIsChecked()
{
    RawZipEntry wrong = stored("a.txt", "not empty");
    wrong.crc = 0;
    int result = -1;
    // An empty file's CRC really is 0, so 0 cannot mean that no CRC was recorded: the empty entry
    // passes and the other, with the same 0, fails.
    const QString target = extract(buildZip({ wrong, stored("empty.txt", "") }), &result);
    QCOMPARE(result, 3);
    QVERIFY(!QFile::exists(target + "/a.txt"));
    QVERIFY(QFile::exists(target + "/empty.txt"));
}

// With a descriptor buildZip writes zeros for CRC and sizes in the local header, so the right
// content can come out only if those zeros are not believed. Both methods are covered, since
// stored data has no end mark of its own.
void tst_ZipFormat::dataDescriptorSizesFromCentralRecord()
{
    const QByteArray content(5000, 'q');
    RawZipEntry e = deflated("d.txt", content);
    e.descriptor = true;
    RawZipEntry s = stored("s.txt", "stored with descriptor");
    s.descriptor = true;
    int result = -1;
    const QString target = extract(buildZip({ e, s }), &result);
    QCOMPARE(result, 0);
    QCOMPARE(readFile(target + "/d.txt"), content);
    QCOMPARE(readFile(target + "/s.txt"), QByteArray("stored with descriptor"));
}

void tst_ZipFormat::nameTreeOrder()
{
    ZIP_UNFOLD_NODE root;
    root.children = new Buffer<ZIP_UNFOLD_NODE*>(10, 10);
    // a/z goes in after b/w but is visited before it: the walk finishes a folder before it goes
    // on, and within a folder children keep the order in which they were inserted.
    for (const char* p : { "a/x", "a/sub/y", "b/w", "a/z" })
        QVERIFY(InsertPath(&root, QString(p).constData(), 0));
    QCOMPARE(walkOrder(&root), QStringList({ "a/x", "a/sub/y", "a/z", "b/w" }));
    // The same path again gives the same node; a folder entry gives its folder node.
    ZIP_UNFOLD_NODE* x = InsertPath(&root, QString("a/x").constData(), 0);
    QCOMPARE(InsertPath(&root, QString("a/x").constData(), 0), x);
    ZIP_UNFOLD_NODE* folder = InsertPath(&root, QString("a/sub/").constData(), 1);
    QVERIFY(folder && folder->isFolder());
    QCOMPARE(QString(folder->name, folder->nameLength()), QString("sub"));
}

void tst_ZipFormat::nameTreeConflicts()
{
    ZIP_UNFOLD_NODE root;
    root.children = new Buffer<ZIP_UNFOLD_NODE*>(10, 10);
    // f is a file from here on, so neither a path through it nor a folder entry of its name is
    // accepted; d is the reverse case. A refused path gives null.
    QVERIFY(InsertPath(&root, QString("f").constData(), 0));
    QVERIFY(!InsertPath(&root, QString("f/inner.txt").constData(), 0));
    QVERIFY(!InsertPath(&root, QString("f/").constData(), 1));
    QVERIFY(InsertPath(&root, QString("d/").constData(), 1));
    QVERIFY(!InsertPath(&root, QString("d").constData(), 0));
    QVERIFY(!InsertPath(&root, QString("").constData(), 0));
}

QTEST_GUILESS_MAIN(tst_ZipFormat)
#include "tst_zipformat.moc"
