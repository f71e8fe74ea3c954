#pragma once

#include "pxprojects_tbuf_export.h"

#pragma pack(push, 1)
// How a stream writes doubles as text: fixed notation for ordinary magnitudes,
// exponent notation from 10^expPower on, zero below 10^-zeroPower.
struct PXPROJECTS_TBUF_EXPORT DOUBLE_FORMAT
{
    DOUBLE_FORMAT();
    DOUBLE_FORMAT(int precision, int expPower, int zeroPower, int plusSign, int zeroPad, int width);

    // Derives the limits and the two printf formats from the six fields above them.
    void Init();

    signed char precision;
    signed char expPower;
    short zeroPower;
    unsigned char plusSign;
    unsigned char zeroPad;
    signed char width;
    double zeroLimit;
    double expLimit;
    char fixedFormat[10];
    char expFormat[10];
};
#pragma pack(pop)
