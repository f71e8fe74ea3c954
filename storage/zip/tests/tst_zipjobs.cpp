/*
 * Exercises background packing and extraction: a launch function returns a result code and writes
 * a job id, waitFor() polls that id until the job has ended, and End_zip() gives the id up. The
 * jobs belong to the process, not to the test object, so the slots depend on their order, which Qt
 * Test takes from the declarations. The checks for "no job yet" and for ids 1 and 2 must come
 * before any other launch, and severalJobsAtOnce() extracts the j1.zip that idsAndStateWords()
 * packed.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstring>

#include "storagezip.h"
#include "wstring.h"
#include "zipinterface.h"
#include "zipjobs.h"
#include "ziptesthelpers.h"

using namespace ZipTest;

namespace {

// The pointer is good only while the string lives. A temporary passed inside a launch call lives
// until that full expression ends, so it covers the call but not the job's later run.
const QChar* units(const QString& s)
{
    return s.constData();
}

// The record is packed: fields are read by value (int(s.x)), never bound by reference.
// Polls until the job ended (30 s at most); its last progress.
ZIP_STATISTICS waitFor(int id)
{
    ZIP_STATISTICS s;
    // An unknown id leaves the record untouched, so without this the caller would read
    // indeterminate values.
    std::memset(&s, 0, sizeof s);
    QElapsedTimer timer;
    timer.start();
    // The poll comes before the time check, so the call that reports the end has also filled the
    // record, and s needs no further read. After a timeout s holds an unfinished state, which the
    // callers' comparisons then reject.
    while (GetProgress_zip(id, &s) && timer.elapsed() < 30000)
        QThread::msleep(2);
    return s;
}

ZipTree manyFiles(int n, int size)
{
    ZipTree tree;
    QByteArray text;
    while (text.size() < size)
        text += "some text of a lesson page ";
    // The index is added after the cut, so no two files are equal: with size 20000, f0007.txt
    // holds 20000 bytes of text and then "7", 20001 in all.
    for (int i = 0; i < n; ++i)
        tree.insert(QString("f%1.txt").arg(i, 4, 10, QChar('0')), text.left(size) + QByteArray::number(i));
    return tree;
}

} // namespace

class tst_ZipJobs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noJobBeforeTheFirst();
    void idsAndStateWords();
    void failedPreparationMakesNoJob();
    void extractionFailedList();
    void unusableLocalHeaderMakesNoJob();
    void cancelBeforeTheEnd();
    void severalJobsAtOnce();
    void backgroundListUsesBaseNames();
    void longNameKeepsItsTail();
    void idleJobsArePurged();
    void interfaceForwards();

private:
    QTemporaryDir m_dir;
    QString m_source;
    ZipTree m_tree;
};

void tst_ZipJobs::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tree = sampleTree();
    m_source = m_dir.filePath("source");
    QVERIFY(writeTree(m_source, m_tree));
}

void tst_ZipJobs::noJobBeforeTheFirst()
{
    QCOMPARE(IsThereAnyBusy_zip(), 0);
    ZIP_STATISTICS s;
    // A recognisable fill instead of zeros: if the call for an unknown id wrote anything to
    // filesTotal, the 0x5A5A5A5A check below would show it.
    std::memset(&s, 0x5A, sizeof s);
    QCOMPARE(GetProgress_zip(1, &s), 0);
    QCOMPARE(int(s.filesTotal), 0x5A5A5A5A);
    QVERIFY(!GetListOfFailed_zip(1));
    // Cancelling or ending an id that does not exist must simply return.
    Cancel_zip(1);
    End_zip(1);
}

void tst_ZipJobs::idsAndStateWords()
{
    int first = -1;
    QCOMPARE(Launch_zip(units(m_source), units(m_dir.filePath("j1.zip")), 1, &first), 0);
    int second = -1;
    QCOMPARE(Launch_zip(units(m_source), units(m_dir.filePath("j2.zip")), 1, &second), 0);
    QCOMPARE(first, 1);
    QCOMPARE(second, 2);
    ZIP_STATISTICS s = waitFor(second);
    QCOMPARE(int(s.zipState), 0);
    // A packing job leaves the word for the other direction at 6. The extraction further down
    // checks the mirror case.
    QCOMPARE(int(s.unzipState), 6);
    QCOMPARE(int(s.filesTotal), m_tree.size());
    QCOMPARE(int(s.filesDone), m_tree.size());
    QCOMPARE(int(s.filesFailed), 0);
    double total = 0;
    for (const QByteArray& b : m_tree)
        total += b.size();
    QCOMPARE(double(s.bytesTotal), total);
    QCOMPARE(double(s.bytesIn), total);
    // The random pic.png hardly shrinks, but the repetitive text outweighs it, so the total still
    // comes out smaller.
    QVERIFY(double(s.bytesOut) > 0 && double(s.bytesOut) < total);
    waitFor(first);
    QCOMPARE(pythonRead(m_dir.filePath("j2.zip")), m_tree);
    // Gives up id 2 while id 1 stays, which sets up the reuse of 2 checked below. The refused
    // launch in between takes no id.
    End_zip(second);
    int third = -1;
    // The target folder is not there yet. The launch does not create it but returns 1 and sets the
    // id to 0.
    QCOMPARE(Launch_unzip(units(m_dir.filePath("j1.zip")), units(m_dir.filePath("x3")), &third), 1);
    QCOMPARE(third, 0);
    QVERIFY(QDir().mkpath(m_dir.filePath("x3")));
    QCOMPARE(Launch_unzip(units(m_dir.filePath("j1.zip")), units(m_dir.filePath("x3")), &third), 0);
    QCOMPARE(third, 2); // the largest id left is 1
    s = waitFor(third);
    QCOMPARE(int(s.unzipState), 0);
    QCOMPARE(int(s.zipState), 6);
    QCOMPARE(readTree(m_dir.filePath("x3")), m_tree);
    End_zip(first);
    End_zip(third);
    QCOMPARE(IsThereAnyBusy_zip(), 0);
}

void tst_ZipJobs::failedPreparationMakesNoJob()
{
    // Starting from -1 proves that a refused launch itself writes 0 to the id. A missing folder
    // gives 2, an empty list 7.
    int id = -1;
    QCOMPARE(Launch_zip(units(m_dir.filePath("no-such-folder")), units(m_dir.filePath("n.zip")), 1, &id), 2);
    QCOMPARE(id, 0);
    QStringList none;
    id = -1;
    QCOMPARE(Launch_zipfilelist(&none, units(m_dir.filePath("n.zip")), &id), 7);
    QCOMPARE(id, 0);
}

void tst_ZipJobs::extractionFailedList()
{
    RawZipEntry bad = stored("sub/bad.txt", "bad content");
    // One flipped bit in the recorded CRC makes the entry fail its check although its data is
    // intact.
    bad.crc ^= 1;
    RawZipEntry shorter = stored("short.txt", "1234");
    shorter.uncompressedSize = 4000; // the data ends short of its size
    const QByteArray archive = buildZip({ stored("good.txt", "good"), bad, shorter });
    QVERIFY(writeFile(m_dir.filePath("failing.zip"), archive));
    const QString target = m_dir.filePath("failing-out");
    QVERIFY(QDir().mkpath(target));
    int id = 0;
    QCOMPARE(Launch_unzip(units(m_dir.filePath("failing.zip")), units(target), &id), 0);
    const ZIP_STATISTICS s = waitFor(id);
    // One failed entry does not stop the others: good.txt is done, two fail, and 1 + 2 accounts
    // for all three.
    QCOMPARE(int(s.unzipState), 3);
    QCOMPARE(int(s.filesTotal), 3);
    QCOMPARE(int(s.filesDone), 1);
    QCOMPARE(int(s.filesFailed), 2);
    PtrArray<WString> copy;
    // This must come before GetListOfFailed_zip(), which hands the list over: the caller deletes
    // it, and a second call returns null, as checked below.
    WGetListOfFailed_zip(id, &copy);
    QCOMPARE(int(copy.count), 2);
    QScopedPointer<QStringList> failed(GetListOfFailed_zip(id));
    QVERIFY(failed);
    QStringList names = *failed;
    // Sorted so that the check does not depend on the order in which the entries failed.
    names.sort();
    QCOMPARE(names, QStringList({ "short.txt", "sub/bad.txt" }));
    QVERIFY(!GetListOfFailed_zip(id));
    End_zip(id);
}

// An archive the guard refuses is refused before any job starts.
void tst_ZipJobs::unusableLocalHeaderMakesNoJob()
{
    RawZipEntry lost = stored("lost.txt", "lost");
    // Offset 3 lies inside the header at the start of the archive, so no local header begins
    // there.
    lost.localOffset = 3;
    QVERIFY(writeFile(m_dir.filePath("lost.zip"), buildZip({ stored("a.txt", "a"), lost })));
    const QString target = m_dir.filePath("lost-out");
    QVERIFY(QDir().mkpath(target));
    int id = -1;
    QCOMPARE(Launch_unzip(units(m_dir.filePath("lost.zip")), units(target), &id), 3);
    QCOMPARE(id, 0);
    // The sound a.txt must not appear either, because the refusal covers the whole archive.
    QVERIFY(QDir(target).isEmpty());
}

void tst_ZipJobs::cancelBeforeTheEnd()
{
    const QString folder = m_dir.filePath("many");
    // About 30 MB in 1500 files, so that the job still has work left when the cancel arrives right
    // after the launch.
    QVERIFY(writeTree(folder, manyFiles(1500, 20000)));
    const QString archive = m_dir.filePath("cancelled.zip");
    int id = 0;
    QCOMPARE(Launch_zip(units(folder), units(archive), 1, &id), 0);
    Cancel_zip(id);
    const ZIP_STATISTICS s = waitFor(id);
    QCOMPARE(int(s.zipState), 5);
    QVERIFY(int(s.filesDone) < int(s.filesTotal));
    // Passing null asks only whether the job is still running.
    QCOMPARE(GetProgress_zip(id, nullptr), 0);
    // A cancelled job must not leave a partial archive under the final name.
    QVERIFY(!QFile::exists(archive));
    End_zip(id);
}

void tst_ZipJobs::severalJobsAtOnce()
{
    QList<int> ids;
    for (int i = 0; i < 4; ++i) {
        int id = 0;
        QCOMPARE(Launch_zip(units(m_source), units(m_dir.filePath(QString("many%1.zip").arg(i))), 1, &id), 0);
        ids << id;
    }
    QVERIFY(QFile::exists(m_dir.filePath("j1.zip")));
    for (int i = 0; i < 2; ++i) {
        const QString target = m_dir.filePath(QString("many-out%1").arg(i));
        QVERIFY(QDir().mkpath(target));
        int id = 0;
        QCOMPARE(Launch_unzip(units(m_dir.filePath("j1.zip")), units(target), &id), 0);
        ids << id;
    }
    // No job is ended before this point, so all six ids are still taken and must differ.
    QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), 6);
    for (int i = 0; i < ids.size(); ++i) {
        const ZIP_STATISTICS s = waitFor(ids[i]);
        // The first four ids are packing jobs and the last two extractions, so the index picks
        // which state word to read.
        QCOMPARE(i < 4 ? int(s.zipState) : int(s.unzipState), 0);
    }
    QCOMPARE(IsThereAnyBusy_zip(), 0);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(pythonRead(m_dir.filePath(QString("many%1.zip").arg(i))), m_tree);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(readTree(m_dir.filePath(QString("many-out%1").arg(i))), m_tree);
    for (int id : ids)
        End_zip(id);
}

void tst_ZipJobs::backgroundListUsesBaseNames()
{
    // The two files lie at different depths, yet both must end up at the top level:
    // sub/deeper/notes.txt becomes notes.txt.
    QStringList files{ m_source + "/test.xml", m_source + "/sub/deeper/notes.txt" };
    int id = 0;
    QCOMPARE(Launch_zipfilelist(&files, units(m_dir.filePath("list.zip")), &id), 0);
    QCOMPARE(waitFor(id).zipState, 0);
    QCOMPARE(pythonRead(m_dir.filePath("list.zip")).keys(), QStringList({ "notes.txt", "test.xml" }));
    End_zip(id);
}

void tst_ZipJobs::longNameKeepsItsTail()
{
    // 150 characters in all. The progress record keeps the last 100, here 96 times "n" and ".txt",
    // so the extension stays visible.
    const QString name = QString(146, 'n') + ".txt";
    QVERIFY(writeFile(m_dir.filePath("long/") + name, "x"));
    int id = 0;
    QCOMPARE(Launch_zip(units(m_dir.filePath("long")), units(m_dir.filePath("long.zip")), 1, &id), 0);
    const ZIP_STATISTICS s = waitFor(id);
    QCOMPARE(QString::fromUtf16(s.currentName), name.right(100));
    End_zip(id);
}

void tst_ZipJobs::idleJobsArePurged()
{
    // Below zero every finished job counts as idle at once: no clock to wait for.
    SetZipJobIdleMs(-1);
    int old = 0;
    QCOMPARE(Launch_zip(units(m_source), units(m_dir.filePath("idle.zip")), 1, &old), 0);
    // Only a finished job can be purged, so the old one must have ended before the next launch.
    waitFor(old);
    int fresh = 0;
    QCOMPARE(Launch_zip(units(m_source), units(m_dir.filePath("idle2.zip")), 1, &fresh), 0);
    QCOMPARE(fresh, old + 1); // the new id is taken before the purge
    ZIP_STATISTICS s;
    QCOMPARE(GetProgress_zip(old, &s), 0);
    waitFor(fresh);
    End_zip(fresh);
    // The setting outlives this test. Left at -1, a later launch would drop finished jobs before
    // their results had been read.
    SetZipJobIdleMs(10000);
}

void tst_ZipJobs::interfaceForwards()
{
    ZIPInterface zi;
    const QString archive = m_dir.filePath("iface.zip");
    // The direct calls come first: they return the final result themselves and involve no job id.
    QCOMPARE(zi.zip(units(m_source), units(archive), 1), 0);
    const QString target = m_dir.filePath("iface-out");
    QVERIFY(QDir().mkpath(target));
    QCOMPARE(zi.unZip(units(archive), units(target)), 0);
    QCOMPARE(readTree(target), m_tree);
    PtrArray<WString> list;
    WString* one = new WString(reinterpret_cast<const char16_t*>(QString(m_source + "/README").utf16()));
    list.iAppend(&one, 1);
    QCOMPARE(zi.zip_Filelist(&list, units(m_dir.filePath("wlist.zip"))), 0);
    QCOMPARE(pythonRead(m_dir.filePath("wlist.zip")).keys(), QStringList({ "README" }));
    int id = 0;
    QCOMPARE(zi.Launch_zipfilelist(&list, units(m_dir.filePath("wlist2.zip")), &id), 0);
    ZIP_STATISTICS s;
    // Polls through the object instead of waitFor(), so that its own GetProgress_zip() is what
    // gets tested.
    while (zi.GetProgress_zip(id, &s))
        QThread::msleep(2);
    QCOMPARE(int(s.zipState), 0);
    QCOMPARE(zi.IsThereAnyBusy_zip(), 0);
    zi.End_zip(id);
}

QTEST_GUILESS_MAIN(tst_ZipJobs)
#include "tst_zipjobs.moc"
