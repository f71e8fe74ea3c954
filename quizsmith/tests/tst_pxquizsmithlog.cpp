/*
 * Checks a Qt message log from the text it builds up to the file on disk. The first tests compare
 * the exact text returned for fixed dates, times and message types. The last two open a log file,
 * install logMessageHandler as the process-wide Qt handler, emit messages, then put the earlier
 * handler back and read the file.
 */
#include <QThread>
#include <QtTest>

#include "pxquizsmithlog.h"

class tst_PxQuizsmithLog : public QObject
{
    Q_OBJECT
private slots:
    void buildDate_data();
    void buildDate();
    void fileName();
    void banner();
    void lines_data();
    void lines();
    void bannerAndMessagesReachTheFile();
    void messagesFromThreadsStayWhole();
};

void tst_PxQuizsmithLog::buildDate_data()
{
    // The input has the layout of the compiler's __DATE__, which pads a one-digit day with a
    // blank, so that blank has to become a zero. Text that is not a date gives an empty string.
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two-digit day") << "Jan 24 2014" << "20140124";
    QTest::newRow("blank-padded day") << "Mar  4 2026" << "20260304";
    QTest::newRow("december") << "Dec 31 1999" << "19991231";
    QTest::newRow("garbage") << "not a date" << "";
}

void tst_PxQuizsmithLog::buildDate()
{
    QFETCH(QString, compiler);
    QFETCH(QString, expected);
    QCOMPARE(PxQuizsmithLog::buildDateFrom(compiler), expected);
    QCOMPARE(PxQuizsmithLog::buildDate().size(), 8);
}

void tst_PxQuizsmithLog::fileName()
{
    QCOMPARE(PxQuizsmithLog::logFileNameFor(QDate(2014, 1, 24)), QStringLiteral("14.01.24.log"));
}

void tst_PxQuizsmithLog::banner()
{
    // The tag brings one trailing blank and the banner adds three more before "ver.", which makes
    // the four expected.
    const QString banner = PxQuizsmithLog::bannerFor(QDateTime(QDate(2014, 1, 24), QTime(10, 11, 12)),
                                                     QStringLiteral("OS_LINUX "), QStringLiteral("20140124"));
    QCOMPARE(banner, QStringLiteral("\n-------- Program starting at 2014.01.24  10:11:12  OS_LINUX    "
                                    "ver. = 20140124 --------\n\n"));
    QCOMPARE(PxQuizsmithLog::osTag(), QStringLiteral("OS_LINUX "));
}

void tst_PxQuizsmithLog::lines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("debug") << int(QtDebugMsg) << QByteArray("10:11:12:345 Debug:No test\n");
    QTest::newRow("info like debug") << int(QtInfoMsg) << QByteArray("10:11:12:345 Debug:No test\n");
    QTest::newRow("warning") << int(QtWarningMsg) << QByteArray("10:11:12:345 Warning:No test\n");
    QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("10:11:12:345 Critical:No test\n");
    QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("10:11:12:345! FATAL: No test\n");
    // The type travels as an int so that a number outside QtMsgType can be a row too; it must
    // yield no text.
    QTest::newRow("unknown type") << 42 << QByteArray();
}

void tst_PxQuizsmithLog::lines()
{
    QFETCH(int, type);
    QFETCH(QByteArray, expected);
    QCOMPARE(PxQuizsmithLog::lineFor(QtMsgType(type), QTime(10, 11, 12, 345), "No test"), expected);
}

void tst_PxQuizsmithLog::bannerAndMessagesReachTheFile()
{
    PxQuizsmithLog::openLogFile(QStringLiteral("PxLogTest"), QStringLiteral("20140124"));
    const QString path = PxQuizsmithLog::logFilePath();
    QVERIFY(path.endsWith(QStringLiteral("/PxLogTest/logs/")
                          + PxQuizsmithLog::logFileNameFor(QDate::currentDate())));
    const QtMessageHandler previous = qInstallMessageHandler(PxQuizsmithLog::logMessageHandler);
    qDebug() << "first" << 1;
    qWarning("Привет");
    // Restored before the content checks, because a failing QVERIFY returns at once and would
    // leave the handler installed.
    qInstallMessageHandler(previous);
    PxQuizsmithLog::openLogFile(QStringLiteral("PxLogTest"), QStringLiteral("20140124"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The banner starts with one newline and ends with two, so item 0 is empty, 1 is the banner, 3
    // and 4 are the messages, and 6 is the banner of the second opening, which must not empty the
    // file.
    const QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY(lines.at(1).startsWith("-------- Program starting at "));
    QVERIFY(lines.at(1).endsWith(" ver. = 20140124 --------"));
    QVERIFY(lines.at(3).endsWith(" Debug:first 1"));
    QVERIFY(lines.at(4).endsWith(QStringLiteral(" Warning:Привет").toUtf8()));
    QVERIFY(lines.at(6).startsWith("-------- Program starting at "));
}

// Messages from several threads must come out as whole lines, none lost.
void tst_PxQuizsmithLog::messagesFromThreadsStayWhole()
{
    PxQuizsmithLog::openLogFile(QStringLiteral("PxLogThreads"), QStringLiteral("1"));
    const QtMessageHandler previous = qInstallMessageHandler(PxQuizsmithLog::logMessageHandler);
    QList<QThread *> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while earlier threads run.
        threads << QThread::create([t]() {
            for (int i = 0; i < 200; ++i)
                qDebug("thread %d message %d", t, i);
        });
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        // A QThread must have finished before it is deleted.
        QVERIFY(thread->wait(30000));
        delete thread;
    }
    qInstallMessageHandler(previous);
    QFile file(PxQuizsmithLog::logFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    int count = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.contains("message")) {
            // The anchors reject a line with another thread's text mixed in, and the count below,
            // 4 threads times 200 messages, reveals lost ones.
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d{3} Debug:thread \\d message \\d+$"))
                     .match(QString::fromUtf8(line)).hasMatch(), line.constData());
            ++count;
        }
    }
    QCOMPARE(count, 800);
}

QTEST_MAIN(tst_PxQuizsmithLog)
#include "tst_pxquizsmithlog.moc"
