/*
 * Builds the text of a request head from a method, a path and an ordered list of name and value
 * pairs. Setting and looking up share one case-insensitive search, so a name occurs once and keeps
 * the place and spelling of its first use. The order in which names are first set is therefore the
 * order of the lines on the wire.
 */
#include "pxhttprequestheader.h"

PxHttpRequestHeader::PxHttpRequestHeader(const QString &method, const QString &path,
                                         int majorVersion, int minorVersion)
    : m_method(method), m_path(path), m_major(majorVersion), m_minor(minorVersion)
{
}

int PxHttpRequestHeader::indexOf(const QString &name) const
{
    for (int i = 0; i < m_values.size(); ++i) {
        if (m_values.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void PxHttpRequestHeader::setValue(const QString &name, const QString &value)
{
    const int index = indexOf(name);
    if (index < 0)
        m_values.append(qMakePair(name, value));
    else
        m_values[index].second = value;
}

QString PxHttpRequestHeader::value(const QString &name) const
{
    const int index = indexOf(name);
    // An absent name and a name set to an empty text both give an empty string; hasKey() tells
    // them apart.
    return index < 0 ? QString() : m_values.at(index).second;
}

bool PxHttpRequestHeader::hasKey(const QString &name) const
{
    return indexOf(name) >= 0;
}

void PxHttpRequestHeader::setContentType(const QString &type)
{
    setValue(QStringLiteral("Content-Type"), type);
}

void PxHttpRequestHeader::setContentLength(qint64 length)
{
    setValue(QStringLiteral("Content-Length"), QString::number(length));
}

QString PxHttpRequestHeader::toString() const
{
    QString text = QStringLiteral("%1 %2 HTTP/%3.%4\r\n")
                       .arg(m_method, m_path)
                       .arg(m_major)
                       .arg(m_minor);
    for (const auto &entry : m_values)
        text += entry.first + QLatin1String(": ") + entry.second + QLatin1String("\r\n");
    text += QLatin1String("\r\n");
    return text;
}

QByteArray PxHttpRequestHeader::toBytes() const
{
    return toString().toUtf8();
}
