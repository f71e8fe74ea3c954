/*
 * Feeds unZip archives with forged fields, names or data and checks two things: the result code
 * and what is on disk afterwards. The target is a folder inside box, and reading all of box also
 * shows files that escaped one level up. Where an archive holds a harmless entry too, its presence
 * or absence tells whether one entry failed or the archive was refused whole. init starts each
 * test, and each data row, with an empty target.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "pxrepeatednamearchive.h"
#include "storagezip.h"
#include "zipentrycheck.h"
#include "ziptesthelpers.h"

using namespace ZipTest;

// Registers RawZipEntry as a metatype, without which it could not be a column of test data.
Q_DECLARE_METATYPE(RawZipEntry)

// Archives made to hurt: each fails cleanly and writes nothing outside the target.
class tst_ZipHostile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void brokenDirectory_data();
    void brokenDirectory();
    void forgedEntry_data();
    void forgedEntry();
    void zipSlip_data();
    void zipSlip();
    void linkInTargetIsNotFollowed();
    void repeatedNameRefused_data();
    void repeatedNameRefused();
    void overlappingEntriesBomb();
    void manySmallBombs();
    void wrappedEntryCount();
    void largeEntryStreamsWhole();
    void expansionBeyondDeclaredSize_data();
    void expansionBeyondDeclaredSize();
    void corruptEntryKeepsExistingFile_data();
    void corruptEntryKeepsExistingFile();

private:
    int extract(const QByteArray& archive);
    QString target() const { return m_dir->filePath("box/target"); }
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_ZipHostile::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(target()));
}

int tst_ZipHostile::extract(const QByteArray& archive)
{
    writeFile(m_dir->filePath("in.zip"), archive);
    return unZip(m_dir->filePath("in.zip"), target());
}

void tst_ZipHostile::brokenDirectory_data()
{
    QTest::addColumn<QByteArray>("archive");
    const QByteArray good = buildZip({ stored("a.txt", "aaaa"), stored("b.txt", "bbbb") });
    // The end record is the last 22 bytes, as there is no comment. Three rows below change its
    // total count at byte 10, directory size at 12 and directory offset at 16, one at a time,
    // leaving the rest valid.
    const int end = good.size() - 22;
    QTest::newRow("end record truncated") << good.left(good.size() - 10);
    QByteArray count = good;
    qToLittleEndian<quint16>(9, count.data() + end + 10); // more records than the directory holds
    QTest::newRow("entry count too large") << count;
    QByteArray size = good;
    // So close to the 32-bit limit that adding 256 or more wraps round to a small number; a range
    // check done in 32 bits could miss it.
    qToLittleEndian<quint32>(0xFFFFFF00u, size.data() + end + 12);
    QTest::newRow("directory size forged") << size;
    QByteArray offset = good;
    qToLittleEndian<quint32>(0x7FFFFFF0u, offset.data() + end + 16);
    QTest::newRow("directory offset forged") << offset;
    QByteArray name = good;
    const int central = int(qFromLittleEndian<quint32>(good.constData() + end + 16));
    qToLittleEndian<quint16>(0xFFFF, name.data() + central + 28); // name runs past the directory
    QTest::newRow("name length forged") << name;
    QByteArray second = good;
    // 46 bytes of fixed fields and the 5 of a.txt lead to the second record; the first one stays
    // valid, so checking only that one is not enough.
    second[central + 46 + 5] = 'X'; // the second record's signature
    QTest::newRow("second record signature") << second;
}

void tst_ZipHostile::brokenDirectory()
{
    QFETCH(QByteArray, archive);
    QCOMPARE(extract(archive), 3);
    QCOMPARE(readTree(m_dir->filePath("box")), ZipTree());
}

// A layout or size the guard refuses refuses the archive whole; a size that
// shows only as the entry is read fails that entry.
void tst_ZipHostile::forgedEntry_data()
{
    QTest::addColumn<RawZipEntry>("entry");
    QTest::addColumn<bool>("othersWritten");
    RawZipEntry offset = stored("bad.txt", "content");
    offset.localOffset = 0x7FFF0000;
    QTest::newRow("local offset past the archive") << offset << false;
    RawZipEntry onCentral = stored("bad.txt", "content");
    onCentral.localOffset = 5; // inside the first entry, no local signature there
    QTest::newRow("local offset to no header") << onCentral << false;
    RawZipEntry compressed = deflated("bad.txt", QByteArray(3000, 'c'));
    compressed.compressedSize = 0x7FFFFFF0;
    QTest::newRow("compressed size past the archive") << compressed << false;
    RawZipEntry huge = deflated("bad.txt", QByteArray(3000, 'c'));
    // Deflate reaches about 1032 to 1 at best. The few bytes that 3000 equal letters pack into
    // cannot yield nearly 2 GiB, so the claim can be refused without decoding.
    huge.uncompressedSize = 0x7FFFFF00;
    QTest::newRow("uncompressed size beyond any deflate ratio") << huge << false;
    // Here 8 stored bytes are declared as 4, and in the next row 4 bytes as 4000. Neither size
    // breaks the layout, so the mismatch shows only on reading and the good entry is still
    // written.
    RawZipEntry storedLonger = stored("bad.txt", "12345678");
    storedLonger.uncompressedSize = 4;
    QTest::newRow("stored larger than its content") << storedLonger << true;
    RawZipEntry storedShorter = stored("bad.txt", "1234");
    storedShorter.uncompressedSize = 4000;
    QTest::newRow("stored smaller than its content") << storedShorter << true;
}

void tst_ZipHostile::forgedEntry()
{
    QFETCH(RawZipEntry, entry);
    QFETCH(bool, othersWritten);
    // The good entry comes first, so it would already be written if the refusal came only on
    // reaching the bad one.
    QCOMPARE(extract(buildZip({ stored("good.txt", "good"), entry })), 3);
    QCOMPARE(readTree(m_dir->filePath("box")),
             othersWritten ? ZipTree({ { "target/good.txt", "good" } }) : ZipTree());
}

void tst_ZipHostile::zipSlip_data()
{
    // a/.. resolves to the target folder itself. Drive letters and backslashes have a special
    // meaning only on Windows, but the rows expect the refusal on each platform.
    QTest::addColumn<QString>("name");
    QTest::newRow("parent") << "../evil.txt";
    QTest::newRow("parent inside") << "a/../../evil.txt";
    QTest::newRow("parent at the end") << "a/..";
    QTest::newRow("absolute") << m_dir->filePath("box/evil.txt");
    QTest::newRow("drive") << "C:/evil.txt";
    QTest::newRow("drive relative") << "C:evil.txt";
    QTest::newRow("backslash parent") << "..\\evil.txt";
    QTest::newRow("backslash inside") << "a\\..\\..\\evil.txt";
}

// The guard every read of an archive passes refuses the archive whole.
void tst_ZipHostile::zipSlip()
{
    QFETCH(QString, name);
    QCOMPARE(extract(buildZip({ stored("fine/ok.txt", "ok"), stored(name, "evil") })), 3);
    QCOMPARE(readTree(m_dir->filePath("box")), ZipTree());
}

void tst_ZipHostile::linkInTargetIsNotFollowed()
{
    // dir and file.txt in the target become links to a folder and a file outside it. Writing
    // dir/new.txt or file.txt through them would change outside, although both names look
    // harmless.
    const QString outside = m_dir->filePath("box/outside");
    QVERIFY(writeFile(outside + "/kept.txt", "kept"));
    QVERIFY(QFile::link(outside, target() + "/dir"));
    QVERIFY(QFile::link(outside + "/kept.txt", target() + "/file.txt"));
    const QByteArray archive =
        buildZip({ stored("dir/new.txt", "evil"), stored("file.txt", "evil"), stored("ok.txt", "ok") });
    QCOMPARE(extract(archive), 3);
    QCOMPARE(readTree(outside), ZipTree({ { "kept.txt", "kept" } }));
    // Even the entry that meets no link is not written.
    QVERIFY(!QFile::exists(target() + "/ok.txt"));
}

void tst_ZipHostile::repeatedNameRefused_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("same name twice") << QStringList{ "test.xml", "media/a.png", "test.xml" };
    // In this row and the next the names differ as text but lead to one file, so comparing the raw
    // names would not find the repeat.
    QTest::newRow("through a dot folder") << QStringList{ "test.xml", "./test.xml" };
    QTest::newRow("doubled slash") << QStringList{ "media/a.png", "media//a.png" };
}

// Python's zipfile writes a name twice when asked (with a warning); other tools show
// one copy or the other, so the archive is refused whole and nothing is unpacked.
void tst_ZipHostile::repeatedNameRefused()
{
    QFETCH(QStringList, names);
    const QString archive = m_dir->filePath("in.zip");
    QVERIFY(pxWriteRepeatedNameArchive(archive, names));
    QCOMPARE(unZip(archive, target()), 3);
    QCOMPARE(readTree(m_dir->filePath("box")), ZipTree());
}

void tst_ZipHostile::overlappingEntriesBomb()
{
    // Many central records share one local entry: honest archives never do.
    const RawZipEntry shared = deflated("0.bin", QByteArray(1 << 20, '\0'));
    QList<RawZipEntry> entries{ shared };
    for (int i = 1; i < 200; ++i) {
        RawZipEntry copy = shared;
        copy.name = QString::number(i) + ".bin";
        // The copy keeps the sizes and CRC of the shared entry but has no data of its own; its
        // central record points at offset 0, the first local header. The 200 records claim 200 MiB
        // from the one stream of 1 MiB.
        copy.data.clear();
        copy.localOffset = 0;
        entries << copy;
    }
    QCOMPARE(extract(buildZip(entries)), 3);
    QCOMPARE(readTree(m_dir->filePath("box")), ZipTree());
}

void tst_ZipHostile::manySmallBombs()
{
    // Each entry alone is an honest 1000:1 stream of zeros; together 128 MiB
    // come out of an archive of 130 KB. Nothing at all is written.
    const RawZipEntry zeros = deflated("0.bin", QByteArray(16 << 20, '\0'));
    QList<RawZipEntry> entries{ stored("good.txt", "good") };
    // Each copy has its own local header and data, so nothing overlaps; only the sum of the sizes
    // gives the archive away.
    for (int i = 0; i < 8; ++i) {
        RawZipEntry copy = zeros;
        copy.name = QString::number(i) + ".bin";
        entries << copy;
    }
    QCOMPARE(extract(buildZip(entries)), 3);
    QCOMPARE(readTree(m_dir->filePath("box")), ZipTree());
}

void tst_ZipHostile::wrappedEntryCount()
{
    // 70,000 entries: the end record's 16-bit count says 4,464, and a reader
    // that trusts it unpacks the first 4,464 as if they were all.
    QList<RawZipEntry> entries;
    for (int i = 0; i < 70000; ++i)
        entries << stored(QString("f/%1.txt").arg(i, 5, 10, QChar('0')), "x");
    const QByteArray archive = buildZip(entries);
    // Confirms that the builder really wrapped the count: the field is 10 bytes into the 22-byte
    // end record, 12 from the end.
    QCOMPARE(qFromLittleEndian<quint16>(archive.constData() + archive.size() - 12), quint16(70000 & 0xFFFF));
    QCOMPARE(extract(archive), 3);
    QCOMPARE(readTree(m_dir->filePath("box")), ZipTree());
}

void tst_ZipHostile::largeEntryStreamsWhole()
{
    // Many decoding blocks long; damaged in its last block, so earlier blocks
    // are already on disk when the damage shows.
    QByteArray content;
    for (int i = 0; content.size() < (6 << 20); ++i)
        content += QByteArray::number(i) + ' ';
    const RawZipEntry whole = deflated("big.txt", content);
    QCOMPARE(extract(buildZip({ whole })), 0);
    QCOMPARE(readFile(target() + "/big.txt"), content);

    QVERIFY(QFile::remove(target() + "/big.txt"));
    RawZipEntry damaged = whole;
    // Only the recorded CRC is wrong; the stream itself decodes in full, so the failure is known
    // only after the last byte.
    damaged.crc ^= 1;
    QVERIFY(writeFile(target() + "/kept.txt", "precious"));
    RawZipEntry replacing = damaged;
    replacing.name = "kept.txt";
    QCOMPARE(extract(buildZip({ damaged, replacing })), 3);
    QCOMPARE(readTree(target()), ZipTree({ { "kept.txt", "precious" } }));
}

void tst_ZipHostile::expansionBeyondDeclaredSize_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("declared");
    QTest::newRow("deflated, smaller than a block") << 8 << 1000;
    QTest::newRow("deflated, many blocks") << 8 << 1000000;
    QTest::newRow("stored") << 0 << 1000000;
}

// The entry is read no further than one byte beyond its declared size: the
// size the archive was weighed on.
void tst_ZipHostile::expansionBeyondDeclaredSize()
{
    QFETCH(int, method);
    QFETCH(int, declared);
    const QByteArray zeros(4 << 20, '\0');
    RawZipEntry bomb = method ? deflated("bomb.bin", zeros) : stored("bomb.bin", zeros);
    bomb.uncompressedSize = quint32(declared);
    // The CRC fits the first declared bytes, so a reader that stopped there would accept the
    // entry. The one byte more that it may read is what shows the excess.
    bomb.crc = crcOf(QByteArray(declared, '\0'));
    // The counter keeps running between calls, so the difference is taken: with 1000 declared, at
    // most 1001 of the 4194304 bytes may be decoded.
    const quint64 before = ZipEntryCheck::inflatedBytes();
    QCOMPARE(extract(buildZip({ bomb })), 3);
    QVERIFY(!QFile::exists(target() + "/bomb.bin"));
    QVERIFY2(ZipEntryCheck::inflatedBytes() - before <= quint64(declared) + 1,
             qPrintable(QString::number(ZipEntryCheck::inflatedBytes() - before)));
}

void tst_ZipHostile::corruptEntryKeepsExistingFile_data()
{
    QTest::addColumn<RawZipEntry>("entry");
    RawZipEntry crc = stored("keep.txt", "new content");
    crc.crc ^= 1;
    QTest::newRow("CRC mismatch") << crc;
    RawZipEntry data = deflated("keep.txt", QByteArray(5000, 'k'));
    data.data[data.data.size() / 2] = char(data.data[data.data.size() / 2] ^ 0x55);
    data.data.truncate(data.data.size() - 2);
    // The size is set to that of the shortened data, so the layout stays valid and the failure can
    // come only from decoding the entry.
    data.compressedSize = quint32(data.data.size());
    QTest::newRow("damaged deflate data") << data;
}

void tst_ZipHostile::corruptEntryKeepsExistingFile()
{
    QFETCH(RawZipEntry, entry);
    QVERIFY(writeFile(target() + "/keep.txt", "precious"));
    QCOMPARE(extract(buildZip({ entry })), 3);
    QCOMPARE(readFile(target() + "/keep.txt"), QByteArray("precious"));
    // Hidden files are listed too, so that a leftover temporary file with a dot name would show.
    QCOMPARE(QDir(target()).entryList(QDir::Files | QDir::Hidden), QStringList({ "keep.txt" }));
}

QTEST_GUILESS_MAIN(tst_ZipHostile)
#include "tst_ziphostile.moc"
