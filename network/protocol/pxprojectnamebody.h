#pragma once

#include <QByteArray>
#include <QString>

// A project name as the body of a fetch or delete request. A name Latin-1
// can carry travels as its Latin-1 bytes, as it always has; any other name
// travels as UTF-8. The server takes the Latin-1 reading of the bytes, and
// the UTF-8 reading only where that holds a character outside Latin-1 (no
// client sends other names so) and no project has the Latin-1 reading.
namespace PxProjectNameBody {

inline bool isLatin1(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// False for a name no body can carry: one holding a zero character (the
// server reads up to the first zero byte) or a lone surrogate.
inline bool encode(const QString &name, QByteArray &body)
{
    body.clear();
    if (name.contains(QChar(0)))
        return false;
    if (isLatin1(name)) {
        body = name.toLatin1();
        return true;
    }
    body = name.toUtf8();
    return QString::fromUtf8(body) == name;
}

// The bytes of the name: the body up to its first zero byte.
inline QByteArray nameBytes(const QByteArray &body)
{
    const int zero = body.indexOf('\0');
    return zero < 0 ? body : body.left(zero);
}

inline QString latin1Reading(const QByteArray &body)
{
    return QString::fromLatin1(nameBytes(body));
}

// The name the bytes carry as valid UTF-8 when it holds a character outside
// Latin-1; a null string otherwise.
inline QString utf8Reading(const QByteArray &body)
{
    const QByteArray bytes = nameBytes(body);
    const QString text = QString::fromUtf8(bytes);
    // Invalid, overlong or surrogate sequences decode to U+FFFD, whose own
    // encoding differs from the bytes they came from.
    if (text.toUtf8() != bytes || isLatin1(text))
        return QString();
    return text;
}

} // namespace PxProjectNameBody
