#pragma once

#include <QRandomGenerator>
#include <QString>

// Hex digits of a fixed pseudo-random sequence: filler a compressor cannot shrink much,
// so a package holding it stays an ordinary archive and only its part is large.
inline QString incompressibleText(QRandomGenerator &random, int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += QLatin1Char("0123456789abcdef"[random.bounded(16)]);
    return text;
}
