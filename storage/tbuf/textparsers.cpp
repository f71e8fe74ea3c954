/*
 * Parses integers, points of the form (x, y) and floating-point numbers from text of bounded
 * length, in 8-bit and 16-bit units. Templates hold the shared integer and point logic, and the
 * functions ending in N or WN expose it with offsets. The variants for terminated text measure the
 * length first and turn the end offset into a pointer. Status 0 means success, 1 that no valid
 * text was found and 2 that the number is out of range.
 */
#include "textparsers.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include "clocalescope.h"
#include "numbertext.h"

namespace {

int digitValue(unsigned c, unsigned radix)
{
    if (IsDecimalDigit(c))
        return int(c - '0');
    if (radix == 16 && c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (radix == 16 && c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

// Skips the space character only; a tab or line break stops it. At the end of the text TextUnit
// gives 0, which ends the loop.
template<class Unit>
size_t skipSpaces(const Unit *text, size_t units, size_t i)
{
    while (TextUnit(text, units, i) == ' ')
        ++i;
    return i;
}

template<class Unit>
PARSED_INTEGER parseInteger(const Unit *text, size_t units, size_t i)
{
    auto at = [&](size_t k) { return TextUnit(text, units, k); };
    i = skipSpaces(text, units, i);
    // Remembered from before the sign, so a failed parse consumes neither sign nor prefix: "  -x"
    // reports end 2.
    const size_t firstNonSpace = i;
    const bool negative = at(i) == '-';
    if (negative || at(i) == '+')
        ++i;
    // The limit applies to the magnitude: -2147483648 and 4294967295 are both accepted.
    const uint64_t limit = negative ? 0x80000000u : 0xFFFFFFFFu;
    if (!IsDecimalDigit(at(i)))
        return {1, firstNonSpace, 0, 0};
    unsigned radix = 10;
    if (at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')) {
        // A prefix without a hexadecimal digit fails as a whole; "0x" is not read as 0 followed by
        // an x.
        if (digitValue(at(i + 2), 16) < 0)
            return {1, firstNonSpace, 0, 0};
        radix = 16;
        i += 2;
    }
    int status = 0;
    uint64_t value = 0;
    for (int d; (d = digitValue(at(i), radix)) >= 0; ++i) {
        // Tested before the digit is stored; value is at most 32 bits wide, so the product fits in
        // 64. For 4294967296 the last digit exceeds the limit, value becomes 4294967295 and i
        // stays on that digit.
        if (value * radix + unsigned(d) > limit) {
            status = 2;
            value = limit;
            break;
        }
        value = value * radix + unsigned(d);
    }
    // Negated in 64 bits, so that -2147483648 needs no special case. The unsigned result wraps: -1
    // becomes 4294967295.
    const long long signedValue = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    return {status, i, static_cast<unsigned>(signedValue), signedValue};
}

template<class Unit>
int parsePoint(const Unit *text, size_t units, size_t *end, point2<int> *p)
{
    auto at = [&](size_t k) { return TextUnit(text, units, k); };
    *p = {0, 0};
    size_t i = skipSpaces(text, units, 0);
    int status = 1;
    point2<int> result = {0, 0};
    // Runs once; each break leads to the common exit with i at the place where parsing stopped and
    // status telling why.
    do {
        if (at(i) != '(')
            break;
        const PARSED_INTEGER x = parseInteger(text, units, i + 1);
        i = x.end;
        if ((status = x.status) != 0)
            break;
        i = skipSpaces(text, units, i);
        // Set back to 1 before testing the character, because the successful number has just left
        // status at 0.
        status = 1;
        if (at(i) != ',')
            break;
        const PARSED_INTEGER y = parseInteger(text, units, i + 1);
        i = y.end;
        if ((status = y.status) != 0)
            break;
        i = skipSpaces(text, units, i);
        status = 1;
        if (at(i) != ')')
            break;
        ++i;
        status = 0;
        // Assigned only after the closing bracket, so a failure at any earlier step yields the
        // point (0, 0).
        result = {int(x.value), int(y.value)};
    } while (false);
    *p = result;
    *end = i;
    return status;
}

// Characters strtod may take in a number: signs, digits, point, exponent, hexadecimal
// digits, "inf", "nan(...)" and the white space it skips first.
bool mayBeInNumber(unsigned c)
{
    // strchr also finds the terminating zero, so this returns true for 0; callers have to test for
    // the end of the text themselves.
    return IsDecimalDigit(c) || IsLetter(c) || std::strchr("+-.()_ \t\n\v\f\r", int(c)) != nullptr;
}

// strtod in the C locale over a bounded piece of 8-bit text, through a terminated copy.
double boundedStrtod(const char *text, size_t units, size_t *consumed)
{
    size_t n = 0;
    while (n < units && text[n] && mayBeInNumber(static_cast<unsigned char>(text[n])))
        ++n;
    char local[128];
    // A number of up to 127 characters fits in local with its terminator; longer text needs the
    // heap. If that fails, nothing is reported as consumed.
    char *copy = n < sizeof local ? local : new (std::nothrow) char[n + 1];
    if (!copy) {
        *consumed = 0;
        return 0.0;
    }
    std::memcpy(copy, text, n);
    copy[n] = '\0';
    char *stop = copy;
    const double value = strtod_l(copy, &stop, CNumericLocale());
    *consumed = size_t(stop - copy);
    if (copy != local)
        delete[] copy;
    return value;
}

// Relies on the caller having set errno to 0 before the conversion. A range error takes precedence
// over the check for an empty match.
int conversionStatus(size_t end, size_t firstNonSpace)
{
    if (errno != 0) {
        errno = 0;
        return 2;
    }
    return end == firstNonSpace ? 1 : 0;
}

} // namespace

unsigned TextUnit(const char16_t *text, size_t units, size_t i)
{
    if (i >= units)
        return 0;
    uint16_t u;
    // Copying the bytes allows text that is not aligned for 16-bit access.
    std::memcpy(&u, reinterpret_cast<const char *>(text) + 2 * i, 2);
    return u;
}

PARSED_INTEGER ParseIntegerN(const char *text, size_t units)
{
    return parseInteger(text, units, 0);
}

PARSED_INTEGER ParseIntegerWN(const char16_t *text, size_t units)
{
    return parseInteger(text, units, 0);
}

int ParsePointN(const char *text, size_t units, size_t *end, point2<int> *p)
{
    return parsePoint(text, units, end, p);
}

int ParsePointWN(const char16_t *text, size_t units, size_t *end, point2<int> *p)
{
    return parsePoint(text, units, end, p);
}

int ParseInteger(char *text, char **end, unsigned int *value)
{
    // value is written on failure too: 0 if there was no number, the clamped limit if it was out
    // of range.
    const PARSED_INTEGER r = ParseIntegerN(text, std::strlen(text));
    *value = r.value;
    if (end)
        *end = text + r.end;
    return r.status;
}

int ParseIntegerW(char16_t *text, char16_t **end, unsigned int *value)
{
    const PARSED_INTEGER r = ParseIntegerWN(text, size_t(sl_wcslen(text)));
    *value = r.value;
    if (end)
        *end = text + r.end;
    return r.status;
}

int ParsePoint(char *text, char **end, point2<int> *p)
{
    size_t e = 0;
    const int status = ParsePointN(text, std::strlen(text), &e, p);
    if (end)
        *end = text + e;
    return status;
}

int ParsePointW(char16_t *text, char16_t **end, point2<int> *p)
{
    size_t e = 0;
    const int status = ParsePointWN(text, size_t(sl_wcslen(text)), &e, p);
    if (end)
        *end = text + e;
    return status;
}

int AtoTN(const char *text, size_t units, size_t *end, double &value)
{
    const size_t start = skipSpaces(text, units, 0);
    // strtod does not clear errno on success, so an older error would otherwise be reported as
    // status 2.
    errno = 0;
    size_t consumed = 0;
    value = boundedStrtod(text + start, units - start, &consumed);
    *end = start + consumed;
    return conversionStatus(*end, start);
}

int AtoTWN(const char16_t *text, size_t units, size_t *end, double &value)
{
    const size_t start = skipSpaces(text, units, 0);
    errno = 0;
    // At most 30 units are narrowed, as sl_wcstod does; a unit above 255 ends the text.
    char narrow[31];
    size_t n = 0;
    // One unit becomes one char, so the consumed count is also a valid offset in the 16-bit text.
    // narrow gets no terminator; the length n bounds it.
    for (unsigned u; n < 30 && (u = TextUnit(text, units, start + n)) != 0 && u <= 0xFF; ++n)
        narrow[n] = char(u);
    size_t consumed = 0;
    value = boundedStrtod(narrow, n, &consumed);
    *end = start + consumed;
    return conversionStatus(*end, start);
}
