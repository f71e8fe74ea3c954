#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A QString's units as the zero-terminated wide text the storage functions take.
inline char16_t* W(const QString& s)
{
    return reinterpret_cast<char16_t*>(const_cast<ushort*>(s.utf16()));
}

inline QString Q(const char16_t* s)
{
    return s ? QString::fromUtf16(s) : QString();
}

// Writes a fixture file; the path, or a null string when it could not be written.
inline QString WriteTestFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

inline QByteArray ReadTestFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
