/*
 * Writes integers, doubles and points as text at the end of a character buffer, and reads doubles
 * back from narrow or 16-bit text. All output passes through one append helper, which gives the
 * length added or 0, and shared default formats serve callers that pass none. The AtoT readers
 * measure the text, let a length-based parser work on it and turn the offset it reports into an
 * end pointer.
 */
#include "numbertext.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "clocalescope.h"
#include "textparsers.h"

namespace {

int appendText(Buffer<char> &out, const char *text, int length)
{
    if (length <= 0)
        return 0;
    return out.Replace(int(out.count), int(out.count), const_cast<char *>(text), length) ? length : 0;
}

const OUTPUT_FORMATS &defaultFormats()
{
    static const OUTPUT_FORMATS formats;
    return formats;
}

} // namespace

char *sl_itoa(int value, char *buf, int radix)
{
    static const char digits[] = "0123456789abcdef";
    if (radix < 2 || radix > 16)
        radix = 10;
    // Negating as unsigned avoids overflow for the lowest int: -2147483648 gives the magnitude
    // 2147483648.
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    char reversed[33];
    int n = 0;
    do {
        reversed[n++] = digits[magnitude % unsigned(radix)];
        magnitude /= unsigned(radix);
    } while (magnitude);
    char *p = buf;
    if (value < 0)
        *p++ = '-';
    while (n)
        *p++ = reversed[--n];
    *p = '\0';
    return buf;
}

int INTtoA(Buffer<char> &out, int value, INT_FORMAT format, int bytes)
{
    char text[40];
    int length = 0;
    if (format.radix == 16) {
        // Clamped to 1..4 bytes, so 2 to 8 digits; higher bits are dropped, and 0x1234 with one
        // byte gives "34".
        bytes = bytes < 1 ? 1 : (bytes > 4 ? 4 : bytes);
        const char *digits = (format.flags & INT_UPPER) ? "0123456789ABCDEF" : "0123456789abcdef";
        if (format.flags & INT_PREFIX) {
            text[length++] = '0';
            text[length++] = 'x';
        }
        const unsigned bits = unsigned(value);
        for (int shift = 8 * bytes - 4; shift >= 0; shift -= 4)
            text[length++] = digits[(bits >> shift) & 0xF];
        text[length] = '\0';
    } else {
        // Every radix but 16 ends up as decimal, where bytes and flags have no effect.
        length = int(std::strlen(sl_itoa(value, text, 10)));
    }
    return appendText(out, text, length);
}

int TtoA(Buffer<char> &out, double x, OUTPUT_FORMATS *formats)
{
    const DOUBLE_FORMAT &f = formats ? formats->doubleFormat : defaultFormats().doubleFormat;
    const double magnitude = std::fabs(x);
    // Tiny values become plain zero, which also drops the minus sign a rounded negative would
    // show.
    const double value = magnitude < f.zeroLimit ? 0.0 : x;
    char format[sizeof f.fixedFormat];
    std::memcpy(format, magnitude >= f.expLimit ? f.expFormat : f.fixedFormat, sizeof format);
    // A format that fills its whole array may lack a terminator, so the copy is given one.
    format[sizeof format - 1] = '\0';
    char text[512];
    int length;
    {
        CLocaleScope cLocale;
        length = std::snprintf(text, sizeof text, format, value);
    }
    if (length < 0)
        return 0;
    // snprintf returns the length the full text would need; cut text counts as the 511 characters
    // kept.
    if (length >= int(sizeof text))
        length = int(sizeof text) - 1;
    return appendText(out, text, length);
}

int TtoA(Buffer<char> &out, point2<int> p, OUTPUT_FORMATS *formats)
{
    const INT_FORMAT format = formats ? formats->intFormat : defaultFormats().intFormat;
    int length = appendText(out, "(", 1);
    length += INTtoA(out, p.x, format, 4);
    length += appendText(out, ", ", 2);
    // Four bytes keep all 8 digits of a hexadecimal coordinate.
    length += INTtoA(out, p.y, format, 4);
    length += appendText(out, ")", 1);
    return length;
}

int AtoT(char *text, char **end, double &value)
{
    size_t e = 0;
    const int status = AtoTN(text, std::strlen(text), &e, value);
    if (end)
        *end = text + e;
    return status;
}

int AtoT(char16_t *text, char16_t **end, double &value)
{
    size_t e = 0;
    const int status = AtoTWN(text, size_t(sl_wcslen(text)), &e, value);
    if (end)
        *end = text + e;
    return status;
}

double sl_wcstod(const char16_t *text, char16_t **end)
{
    char narrow[31];
    size_t n = 0;
    // Stops at 30 characters or at a unit that does not fit one byte. One unit becomes one char,
    // so the stop offset below also holds for the 16-bit text.
    for (; n < 30 && text[n] && text[n] <= 0xFF; ++n)
        narrow[n] = char(text[n]);
    narrow[n] = '\0';
    char *stop = narrow;
    const double value = strtod_l(narrow, &stop, CNumericLocale());
    if (end)
        *end = const_cast<char16_t *>(text) + (stop - narrow);
    return value;
}

int sl_wcslen(const char16_t *text)
{
    int n = 0;
    while (text[n])
        ++n;
    return n;
}
