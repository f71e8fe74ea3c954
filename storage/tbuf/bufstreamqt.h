#pragma once

// Qt strings into a stream, for code that uses Qt; the library itself never links Qt
// and reads QString and QChar only through their inline accessors.
#include <QChar>
#include <QString>
#include "bufstream.h"

// The string's UTF-16 code units, its whole length, 2 bytes each, in every mode.
inline BufStream &operator<<(BufStream &s, const QString &text)
{
    s.InsertUnits(text.constData(), text.size());
    return s;
}

// The units before the terminating zero unit.
inline BufStream &operator<<(BufStream &s, const QChar *text)
{
    if (!text)
        return s;
    int n = 0;
    while (!text[n].isNull())
        ++n;
    s.InsertUnits(text, n);
    return s;
}
