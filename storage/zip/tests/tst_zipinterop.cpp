/*
 * Packs one sample tree with zip() and has three independent readers check the result, then
 * extracts archives made by other tools with unZip(). initTestCase() writes the source folder, our
 * archive and the foreign archives into one temporary directory, and the test slots only read
 * those, extracting into target folders of their own. Results are compared with m_tree, so names
 * and bytes must both match.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "storagezip.h"
#include "ziptesthelpers.h"

using namespace ZipTest;

// Archives we write are read whole by Info-ZIP, Python's zipfile and libzip;
// archives they write are extracted whole by us.
class tst_ZipInterop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oursAcceptedByInfoZip();
    void oursReadByPython();
    void oursReadByLibzip();
    void oursExtractedByInfoZip();
    void foreignExtracted_data();
    void foreignExtracted();
    void foreignStreamedEntriesUseDescriptors();

private:
    QTemporaryDir m_dir;
    ZipTree m_tree;
    QString m_source;
    QString m_ours;
    QString m_foreign;
};

void tst_ZipInterop::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tree = sampleTree();
    m_source = m_dir.filePath("source");
    QVERIFY(writeTree(m_source, m_tree));
    m_ours = m_dir.filePath("ours.zip");
    QCOMPARE(zip(m_source, m_ours, true), 0);
    m_foreign = m_dir.filePath("foreign");
    // A failure here stops the whole run: Qt Test executes no test slot once initTestCase() has
    // failed.
    QCOMPARE(run(python(), { PX_TEST_DATA_DIR "/make_foreign_archives.py", m_source, m_foreign }), 0);
}

void tst_ZipInterop::oursAcceptedByInfoZip()
{
    QByteArray out;
    // With -t, unzip checks each entry's CRC and writes nothing to disk.
    QCOMPARE(run("unzip", { "-t", m_ours }, &out), 0);
    QVERIFY2(out.contains("No errors detected"), out.constData());
}

void tst_ZipInterop::oursReadByPython()
{
    QCOMPARE(pythonRead(m_ours), m_tree);
}

void tst_ZipInterop::oursReadByLibzip()
{
    QCOMPARE(libzipRead(m_ours), m_tree);
}

void tst_ZipInterop::oursExtractedByInfoZip()
{
    const QString target = m_dir.filePath("by-unzip");
    QCOMPARE(run("unzip", { "-q", m_ours, "-d", target }), 0);
    QCOMPARE(readTree(target), m_tree);
}

void tst_ZipInterop::foreignExtracted_data()
{
    QTest::addColumn<QString>("archive");
    for (const char* name : { "infozip_deflated.zip", "infozip_stored.zip", "infozip_streamed.zip",
                              "python_deflated.zip", "python_stored.zip", "python_streamed.zip" })
        QTest::newRow(name) << QString(name);
}

void tst_ZipInterop::foreignExtracted()
{
    QFETCH(QString, archive);
    const QString path = m_foreign + '/' + archive;
    // Tells a fixture that was not made apart from one that unZip() cannot read.
    QVERIFY(QFileInfo::exists(path));
    const QString target = m_dir.filePath("out-" + archive);
    QVERIFY(QDir().mkpath(target));
    QCOMPARE(unZip(path, target), 0);
    QCOMPARE(readTree(target), m_tree);
}

void tst_ZipInterop::foreignStreamedEntriesUseDescriptors()
{
    // The fixture must really hold bit-3 entries, or the rows above prove nothing.
    for (const char* name : { "infozip_streamed.zip", "python_streamed.zip" }) {
        const QByteArray bytes = readFile(m_foreign + '/' + name);
        // The fixed part of a local file header is 30 bytes. Byte 6 is the low byte of its flags,
        // where 0x08 is bit 3. Only the first entry is looked at.
        QVERIFY(bytes.size() > 30);
        QVERIFY2(bytes[6] & 0x08, name);
    }
}

QTEST_GUILESS_MAIN(tst_ZipInterop)
#include "tst_zipinterop.moc"
