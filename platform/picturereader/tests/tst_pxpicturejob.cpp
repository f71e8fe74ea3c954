/*
 * Runs picture jobs beside the direct calls of the picture reader and expects the same image or
 * the same refusal from both. Each data row builds its bytes in memory; the test writes them to a
 * temporary folder, starts a job and waits in the event loop for finished() before it looks at the
 * result. The last test deletes a job early and checks that the next one still finishes.
 */
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "pxpicturefixtures.h"
#include "pxpicturejob.h"
#include "pxpicturereader.h"

using namespace PxPictureFixtures;

// Pictures decoded and checked apart from the thread that asks for them.
class tst_PxPictureJob : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void decodesAsTheReaderDoes_data();
    void decodesAsTheReaderDoes();
    void checksAsTheReaderDoes_data();
    void checksAsTheReaderDoes();
    void abandonedJobDeliversNothing();

private:
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_PxPictureJob::init()
{
    // QtTest calls init() before each data row, so every row writes its picture.png into an empty
    // folder of its own.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void tst_PxPictureJob::cleanup()
{
    m_dir.reset();
}

void tst_PxPictureJob::decodesAsTheReaderDoes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("wanted");
    QTest::newRow("grey scan, whole") << png(4960, 7016, 8, 0) << QSize();
    QTest::newRow("grey scan, shown small") << png(4960, 7016, 8, 0) << QSize(300, 420);
    QTest::newRow("colour, shown small") << png(3000, 2000, 8, 2) << QSize(150, 100);
    // A failed decode has to end in finished() too, or the wait below would time out.
    QTest::newRow("not a picture") << QByteArray("text") << QSize();
}

void tst_PxPictureJob::decodesAsTheReaderDoes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, wanted);
    const QString path = m_dir->filePath(QStringLiteral("picture.png"));
    QVERIFY(write(path, bytes));
    const QImage expected = PxPictureReader::readScaledDown(path, wanted);
    for (bool fromFile : {true, false}) {
        QScopedPointer<PxPictureJob> job(fromFile ? PxPictureJob::decode(path, wanted, nullptr)
                                                  : PxPictureJob::decodeData(bytes, wanted, nullptr));
        // The spy exists only once the job has been returned, so this relies on finished() coming
        // later, from the event loop that wait() runs.
        QSignalSpy finished(job.data(), &PxPictureJob::finished);
        QVERIFY(finished.wait(60000));
        QVERIFY(job->isFinished());
        QCOMPARE(job->image(), expected);
    }
}

void tst_PxPictureJob::checksAsTheReaderDoes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("refusal");
    QTest::newRow("whole") << png(400, 300, 4, 3) << int(PxPictureReader::NotRefused);
    // The header claims 300 rows and the data holds 100: the size is acceptable, and only decoding
    // finds the fault.
    QTest::newRow("cut short") << png(400, 300, 4, 3, 100) << int(PxPictureReader::DoesNotDecode);
    // 1.6 billion pixels claimed, two rows stored. TooLarge rather than DoesNotDecode shows that
    // the size is judged first.
    QTest::newRow("too large") << png(40000, 40000, 16, 0, 2) << int(PxPictureReader::TooLarge);
}

void tst_PxPictureJob::checksAsTheReaderDoes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, refusal);
    const QString path = m_dir->filePath(QStringLiteral("picture.png"));
    QVERIFY(write(path, bytes));
    QScopedPointer<PxPictureJob> job(PxPictureJob::check(path, nullptr));
    QSignalSpy finished(job.data(), &PxPictureJob::finished);
    QVERIFY(finished.wait(60000));
    QCOMPARE(int(job->plan().refusal), refusal);
    QCOMPARE(int(PxPictureReader::check(path).refusal), refusal);
}

// A job deleted while its picture decodes delivers nothing, and the next picture is
// decoded after it all the same.
void tst_PxPictureJob::abandonedJobDeliversNothing()
{
    const QString path = m_dir->filePath(QStringLiteral("scan.png"));
    QVERIFY(write(path, png(4960, 7016, 8, 0)));
    QPointer<PxPictureJob> abandoned = PxPictureJob::decode(path, QSize(), nullptr);
    bool delivered = false;
    connect(abandoned, &PxPictureJob::finished, this, [&delivered] { delivered = true; });
    // No event loop has run since the job was started, so nothing can have been delivered yet.
    delete abandoned;
    QScopedPointer<PxPictureJob> next(PxPictureJob::decode(path, QSize(100, 100), nullptr));
    QSignalSpy finished(next.data(), &PxPictureJob::finished);
    QVERIFY(finished.wait(60000));
    QCOMPARE(next->image().size(), QSize(100, 100));
    // Gives a late delivery from the deleted job its chance to arrive before the flag is read.
    QCoreApplication::processEvents();
    QVERIFY(!delivered);
}

QTEST_MAIN(tst_PxPictureJob)

#include "tst_pxpicturejob.moc"
