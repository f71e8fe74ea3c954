#include "pxhistorymanager.h"

#include <QSaveFile>

namespace {

const QChar kFieldSeparator(QLatin1Char('\t'));

// The second field names what a record stands for; a record without one
// never counts as a repeat of another.
bool sameSubject(const QString &entry, const QString &record)
{
    const QStringList a = entry.split(kFieldSeparator);
    const QStringList b = record.split(kFieldSeparator);
    return a.size() > 1 && b.size() > 1 && a.at(1) == b.at(1);
}

QString lineFromBytes(QByteArray bytes)
{
    bytes.replace('\n', QByteArray());
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    QString line = QString::fromUtf8(bytes);
    line.remove(QLatin1Char('\r'));
    return line;
}

} // namespace

PxHistoryManager::PxHistoryManager(QString path)
    : m_file(path)
{
}

PxHistoryManager::~PxHistoryManager()
{
    m_file.close();
}

void PxHistoryManager::setFileName(QString path)
{
    if (path.isEmpty())
        return;
    m_file.close();
    m_file.setFileName(path);
}

QStringList PxHistoryManager::getHistory()
{
    QStringList history;
    m_file.close();
    if (!m_file.open(QIODevice::ReadOnly))
        return history;
    while (!m_file.atEnd()) {
        const QString line = lineFromBytes(m_file.readLine());
        if (!line.isEmpty())
            history.append(line);
    }
    m_file.close();
    return history;
}

void PxHistoryManager::addToHistory(QString record)
{
    // A line break inside a record would split it into two on the next read.
    record.remove(QLatin1Char('\r'));
    record.remove(QLatin1Char('\n'));
    if (record.isEmpty())
        return;
    QStringList window = getHistory();
    window.append(record);
    // The window is cut before repeats go, so a full list shrinks by one on a repeat.
    if (window.size() > MaxRecords)
        window = window.mid(window.size() - MaxRecords);

    QByteArray contents;
    const int last = window.size() - 1;
    for (int i = 0; i <= last; ++i) {
        if (i != last && sameSubject(window.at(i), record))
            continue;
        contents += window.at(i).toUtf8() + '\n';
    }

    // Replaced as a whole so a failed write leaves the old records in place.
    QSaveFile out(m_file.fileName());
    if (!out.open(QIODevice::WriteOnly))
        return;
    // A full disk shows only when the buffer goes out: check the write and
    // the flush before the new file may take the old one's place.
    if (out.write(contents) != contents.size() || !out.flush()) {
        out.cancelWriting();
        return;
    }
    out.commit();
}
