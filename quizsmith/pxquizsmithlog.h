#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

class QMessageLogContext;

// The program's daily log: one file a day under the per-user data folder,
// a banner per start and one time-stamped line per diagnostic message.
class PxQuizsmithLog
{
public:
    // "yyyyMMdd" of a compiler date text such as "Jan 24 2014" or "Jan  4 2014".
    static QString buildDateFrom(const QString &compilerDate);
    static QString buildDate();

    // The per-user data folder of an edition (created by nobody here).
    static QString dataFolder(const QString &productName);
    static QString logFileNameFor(const QDate &day);
    static QString bannerFor(const QDateTime &start, const QString &osTag, const QString &version);
    // The line of one message; empty for a type that is not logged.
    static QByteArray lineFor(QtMsgType type, const QTime &time, const QByteArray &message);
    static QString osTag();

    // Creates the folders, names the log file and appends the banner.
    static void openLogFile(const QString &productName, const QString &version);
    static void logMessageHandler(QtMsgType type, const QMessageLogContext &context,
                                  const QString &message);
    static QString logFilePath();

private:
    static bool appendToLog(const QByteArray &bytes);
};
