/*
 * Turns six formatting fields into two magnitude limits and two printf formats that differ only in
 * their final letter. Both constructors end in Init, which must run again after a field changes,
 * because the derived members do not follow by themselves.
 */
#include "doubleformat.h"

#include <cstring>

namespace {

double powerOfTen(int power)
{
    unsigned magnitude = power < 0 ? unsigned(-power) : unsigned(power);
    double result = 1.0;
    double square = 10.0;
    // Square and multiply over the bits of the exponent: 5 is binary 101, so the result takes 10
    // and 10^4, giving 10^5.
    for (; magnitude; magnitude >>= 1, square *= square) {
        if (magnitude & 1)
            result *= square;
    }
    return power < 0 ? 1.0 / result : result;
}

// Appends the decimal digits of a field kept within 0..99 so the format fits its array.
char *putDigits(char *p, int value)
{
    value = value < 0 ? 0 : (value > 99 ? 99 : value);
    if (value >= 10)
        *p++ = char('0' + value / 10);
    *p++ = char('0' + value % 10);
    return p;
}

} // namespace

DOUBLE_FORMAT::DOUBLE_FORMAT()
    : DOUBLE_FORMAT(3, 5, 20, 0, 0, 0)
{
}

DOUBLE_FORMAT::DOUBLE_FORMAT(int precision, int expPower, int zeroPower, int plusSign, int zeroPad, int width)
    : precision(static_cast<signed char>(precision)), expPower(static_cast<signed char>(expPower)),
      zeroPower(static_cast<short>(zeroPower)), plusSign(static_cast<unsigned char>(plusSign)),
      zeroPad(static_cast<unsigned char>(zeroPad)), width(static_cast<signed char>(width)),
      zeroLimit(0), expLimit(0), fixedFormat(), expFormat()
{
    Init();
}

void DOUBLE_FORMAT::Init()
{
    zeroLimit = powerOfTen(-zeroPower);
    expLimit = powerOfTen(expPower);
    // Exactly enough for the longest format: percent, plus, zero, two width digits, point, two
    // precision digits, then the letter and terminator added below.
    char text[10];
    char *p = text;
    *p++ = '%';
    if (plusSign)
        *p++ = '+';
    if (zeroPad)
        *p++ = '0';
    // A width of 0 still writes a '0', which printf reads as the zero flag without a width: the
    // defaults give "%0.3f".
    p = putDigits(p, width);
    *p++ = '.';
    p = putDigits(p, precision);
    const size_t length = size_t(p - text);
    std::memcpy(fixedFormat, text, length);
    std::memcpy(expFormat, text, length);
    fixedFormat[length] = 'f';
    expFormat[length] = 'e';
    fixedFormat[length + 1] = '\0';
    expFormat[length + 1] = '\0';
}
