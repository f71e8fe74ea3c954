/*
 * Turns the bytes of an answer head into status, version, reason and header pairs, and back into
 * text. Parsing resets the object, reads the status line, collects the header lines in a local
 * list and sets m_valid last, so a valid header has passed both steps. Repeated names stay
 * separate entries, and a lookup returns the first.
 */
#include "pxhttpresponseheader.h"

#include <QRegularExpression>

PxHttpResponseHeader::PxHttpResponseHeader() = default;

bool PxHttpResponseHeader::parseStatusLine(const QByteArray &line)
{
    // "HTTP/1.1 404 Not Found" gives 1, 1, 404 and "Not Found"; "HTTP/1.1 200" passes with an
    // empty reason, while a two-digit status is refused.
    static const QRegularExpression pattern(
        QStringLiteral("^HTTP/(\\d)\\.(\\d) (\\d{3})(?: (.*))?$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(line));
    if (!match.hasMatch())
        return false;
    m_major = match.captured(1).toInt();
    m_minor = match.captured(2).toInt();
    m_statusCode = match.captured(3).toInt();
    m_reason = match.captured(4);
    return true;
}

bool PxHttpResponseHeader::parse(const QByteArray &head)
{
    *this = PxHttpResponseHeader();
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    if (lines.isEmpty() || !parseStatusLine(lines.takeFirst()))
        return false;
    QList<QPair<QString, QString>> values;
    for (const QByteArray &line : qAsConst(lines)) {
        if (line.isEmpty())
            continue;
        const int colon = line.indexOf(':');
        // Refuses a line without a colon (-1) and one with an empty name (0). The reset also
        // clears the status fields that parseStatusLine() has already filled.
        if (colon <= 0) {
            *this = PxHttpResponseHeader();
            return false;
        }
        values.append(qMakePair(QString::fromLatin1(line.left(colon).trimmed()),
                                QString::fromLatin1(line.mid(colon + 1).trimmed())));
    }
    m_values = values;
    m_valid = true;
    return true;
}

QString PxHttpResponseHeader::value(const QString &name) const
{
    for (const auto &entry : m_values) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return QString();
}

bool PxHttpResponseHeader::hasKey(const QString &name) const
{
    for (const auto &entry : m_values) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString PxHttpResponseHeader::toString() const
{
    if (!m_valid)
        return QString();
    QString text = QStringLiteral("HTTP/%1.%2 %3 %4\r\n")
                       .arg(m_major)
                       .arg(m_minor)
                       .arg(m_statusCode)
                       .arg(m_reason);
    for (const auto &entry : m_values)
        text += entry.first + QLatin1String(": ") + entry.second + QLatin1String("\r\n");
    text += QLatin1String("\r\n");
    return text;
}
