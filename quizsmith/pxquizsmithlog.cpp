/*
 * Writes diagnostic messages and a start banner to a log file named after the day. openLogFile has
 * to run first, since it creates the folders and gives the shared QFile its name; until then
 * messages are dropped. After that logMessageHandler turns each Qt message into a line with
 * lineFor and passes it to appendToLog. The file object is shared between threads, so each access
 * to it holds the one mutex.
 */
#include "pxquizsmithlog.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <cstdlib>

namespace {
// Shared by every thread that logs; each write opens, appends and closes.
QFile &logFile()
{
    static QFile file;
    return file;
}

QMutex &logLock()
{
    static QMutex lock;
    return lock;
}
}

QString PxQuizsmithLog::buildDateFrom(const QString &compilerDate)
{
    // simplified() turns the padded "Jan  4 2014" into "Jan 4 2014", which the pattern matches,
    // giving "20140104". The C locale reads the English month names whatever the system language
    // is. A text that does not parse gives an empty string.
    const QDate date = QLocale::c().toDate(compilerDate.simplified(), QStringLiteral("MMM d yyyy"));
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString PxQuizsmithLog::buildDate()
{
    // The date on which this source file was compiled, so rebuilding other files alone does not
    // change it.
    return buildDateFrom(QString::fromLatin1(__DATE__));
}

QString PxQuizsmithLog::dataFolder(const QString &productName)
{
    // The generic location carries no organisation or application name, so the product name is
    // appended here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QLatin1Char('/') + productName;
}

QString PxQuizsmithLog::logFileNameFor(const QDate &day)
{
    // Year first, so names sort by day: 24 January 2014 gives "14.01.24.log".
    return day.toString(QStringLiteral("yy.MM.dd")) + QStringLiteral(".log");
}

QString PxQuizsmithLog::osTag()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("OS_WINDOWS ");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("OS_MACOS ");
#else
    return QStringLiteral("OS_LINUX ");
#endif
}

QString PxQuizsmithLog::bannerFor(const QDateTime &start, const QString &osTag, const QString &version)
{
    return QStringLiteral("\n-------- Program starting at ")
            + start.toString(QStringLiteral("yyyy.MM.dd  hh:mm:ss"))
            + QStringLiteral("  ") + osTag + QStringLiteral("  ")
            + QStringLiteral(" ver. = ") + version + QStringLiteral(" --------\n\n");
}

QByteArray PxQuizsmithLog::lineFor(QtMsgType type, const QTime &time, const QByteArray &message)
{
    // Stays null for a type the switch does not know, which yields the empty line that the handler
    // skips.
    const char *label = nullptr;
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg:
        label = " Debug:";
        break;
    case QtWarningMsg:
        label = " Warning:";
        break;
    case QtCriticalMsg:
        label = " Critical:";
        break;
    case QtFatalMsg:
        label = "! FATAL: ";
        break;
    }
    if (!label)
        return QByteArray();
    return time.toString(QStringLiteral("hh:mm:ss:zzz")).toLatin1() + label + message + '\n';
}

void PxQuizsmithLog::openLogFile(const QString &productName, const QString &version)
{
    const QString base = dataFolder(productName);
    QDir().mkpath(base);
    const QString logs = base + QStringLiteral("/logs");
    QDir().mkpath(logs);
    {
        // The lock is not recursive and appendToLog takes it too, so this block must end before
        // the banner is written. The name is set once per call: a run that passes midnight goes on
        // in the file of its starting day.
        QMutexLocker locker(&logLock());
        logFile().setFileName(logs + QLatin1Char('/') + logFileNameFor(QDate::currentDate()));
    }
    appendToLog(bannerFor(QDateTime::currentDateTime(), osTag(), version).toLatin1());
}

QString PxQuizsmithLog::logFilePath()
{
    QMutexLocker locker(&logLock());
    return logFile().fileName();
}

void PxQuizsmithLog::logMessageHandler(QtMsgType type, const QMessageLogContext &,
                                       const QString &message)
{
    const QByteArray line = lineFor(type, QTime::currentTime(), message.toUtf8());
    if (!line.isEmpty())
        appendToLog(line);
    // Aborting comes last, when appendToLog has already flushed and closed the file, so the fatal
    // message itself is not lost.
    if (type == QtFatalMsg)
        std::abort();
}

bool PxQuizsmithLog::appendToLog(const QByteArray &bytes)
{
    QMutexLocker locker(&logLock());
    QFile &file = logFile();
    // No name means openLogFile has not run yet.
    if (file.fileName().isEmpty())
        return false;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.flush();
    file.close();
    return written;
}
