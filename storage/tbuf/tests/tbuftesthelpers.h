#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVector>
#include <clocale>
#include <cstring>
#include "bufstream.h"

// The content of a byte buffer.
inline QByteArray contentOf(const IndifferentBuffer &b)
{
    return QByteArray(b.data, int(b.count * b.atomsize));
}

// A stream in the given mode holding the given bytes, positioned at 0.
inline void fillStream(BufStream &s, const QByteArray &bytes)
{
    s.Replace(0, int(s.count), const_cast<char *>(bytes.constData()), bytes.size());
    s.SetPos(0);
}

inline QByteArray utf16Bytes(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// A 32-bit value as the stream stores it in binary.
inline QByteArray le32(int32_t v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 4);
}

// Each byte widened to one 16-bit unit, embedded zero bytes included.
inline QByteArray wide(const QByteArray &latin1)
{
    QString text;
    for (char c : latin1)
        text += QChar(static_cast<unsigned char>(c));
    return utf16Bytes(text);
}

inline QVector<int> intsOf(const Buffer<int> &b)
{
    QVector<int> v;
    for (int i = 0; i < b.count; ++i)
        v << b[i];
    return v;
}

inline void setInts(Buffer<int> &b, const QVector<int> &values)
{
    b.iWrite(values.constData(), values.size());
}

// A stream over an attached array of exactly the content's size, so that ASan
// catches any read past the content.
class ExactStream
{
public:
    ExactStream(const QByteArray &content, BS_READ_WRITE_MODE mode)
        : m_array(new char[size_t(content.size()) + 1]), stream(0, 4, mode)
    {
        std::memcpy(m_array, content.constData(), size_t(content.size()));
        stream.PlugArray(m_array, content.size(), 0, PLUG_BORROWED);
    }
    ~ExactStream()
    {
        stream.UnplugArray();
        delete[] m_array;
    }
    ExactStream(const ExactStream &) = delete;
    ExactStream &operator=(const ExactStream &) = delete;

private:
    char *m_array;

public:
    BufStream stream;
};

// Switches the process to a locale whose decimal separator is a comma, so that tests
// prove numbers are written and read in the C locale's style regardless. Generates a
// German locale with localedef (package "locales") when none is installed.
inline bool useCommaLocale(QTemporaryDir &dir)
{
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "ru_RU.utf8"}) {
        if (std::setlocale(LC_ALL, name))
            return std::localeconv()->decimal_point[0] == ',';
    }
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {"-i", "de_DE", "-f", "UTF-8", dir.filePath(QStringLiteral("de_DE.UTF-8"))});
    localedef.waitForFinished(60000);
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    return std::setlocale(LC_ALL, "de_DE.UTF-8") && std::localeconv()->decimal_point[0] == ',';
}
