#pragma once

#include <QString>

// The properties of one list-style level ("a:lvl1pPr" .. "a:lvl9pPr"), each text
// exactly as written in the part; empty when absent.
struct PxPptxTextStyle
{
    bool isSet = false;
    qint16 level = 0;
    QString bulletFont;
    QString fontSize; // hundredths of a point
    QString color;    // six hexadecimal digits
    QString bulletChar;
    QString align;
    QString marginLeft; // EMU
    QString bold;
    QString italic;
    QString underline;
};
