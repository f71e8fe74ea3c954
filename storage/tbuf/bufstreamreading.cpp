/*
 * Reads values back from the position, as raw bytes in binary mode and through the text parsers
 * otherwise. A single value moves the position only when it was read, so a caller can try another
 * type at the same place. Arrays come in two kinds: Extract takes a number of elements the caller
 * knows, while the buffer operators read a stored count first and append to the target.
 */
#include "bufstream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include "textparsers.h"

// A position outside the content counts as nothing left, so readers report BS_END instead of using
// it as an index.
int BufStream::remaining() const
{
    return pos >= 0 && pos < count ? int(count - pos) : 0;
}

// A binary value: read only when all its bytes are there.
int BufStream::readRaw(void *target, int size)
{
    if (remaining() < size)
        return BS_END;
    std::memcpy(target, cur(), size_t(size));
    pos += size;
    return BS_OK;
}

template<class T>
int BufStream::readInteger(T &v, long long lowest, long long highest)
{
    const int left = remaining();
    if (!left)
        return BS_END;
    if (mode == BS_BINARY)
        return readRaw(&v, int(sizeof v));
    const bool wide = mode == BS_WIDE_TEXT;
    // The parser counts in units: wide text is passed as half the bytes, and the end it reports is
    // doubled again before it moves the position.
    const PARSED_INTEGER r = wide ? ParseIntegerWN(wcur(), size_t(left / 2)) : ParseIntegerN(cur(), size_t(left));
    // 32-bit targets keep what the parser left (0, or the limit after an overflow).
    const bool keepsParserValue = sizeof(T) == 4;
    if (r.status != 0) {
        v = keepsParserValue ? T(r.value) : T(0);
        return r.status;
    }
    // The text 300 read into an unsigned char exceeds 255: it gives 0 and BS_RANGE, and the
    // position stays before the number.
    if (r.signedValue < lowest || r.signedValue > highest) {
        v = T(0);
        return BS_RANGE;
    }
    v = T(r.value);
    pos += int(wide ? 2 * r.end : r.end);
    return BS_OK;
}

int BufStream::operator>>(char &v)
{
    return readInteger(v, SCHAR_MIN, SCHAR_MAX);
}

int BufStream::operator>>(unsigned char &v)
{
    return readInteger(v, 0, UCHAR_MAX);
}

int BufStream::operator>>(short &v)
{
    return readInteger(v, SHRT_MIN, SHRT_MAX);
}

int BufStream::operator>>(unsigned short &v)
{
    return readInteger(v, 0, USHRT_MAX);
}

int BufStream::operator>>(char16_t &v)
{
    return readInteger(v, 0, USHRT_MAX);
}

int BufStream::operator>>(int &v)
{
    return readInteger(v, INT_MIN, UINT_MAX);
}

// Negative text is accepted because the writer passes unsigned values on as int.
int BufStream::operator>>(unsigned int &v)
{
    return readInteger(v, INT_MIN, UINT_MAX);
}

namespace {

// A double or a point as text at the position, read by the parser of the stream's width.
template<class T, class NarrowParser, class WideParser>
int readParsed(BufStream &s, T &v, NarrowParser narrow, WideParser wide)
{
    const int left = s.pos >= 0 && s.pos < s.count ? int(s.count - s.pos) : 0;
    if (!left)
        return BS_END;
    size_t end = 0;
    const bool isWide = s.mode == BS_WIDE_TEXT;
    const int status = isWide ? wide(s.wcur(), size_t(left / 2), &end, v) : narrow(s.cur(), size_t(left), &end, v);
    if (status == 0)
        s.pos += int(isWide ? 2 * end : end);
    return status;
}

int parsePointNarrow(const char *text, size_t units, size_t *end, point2<int> &p)
{
    return ParsePointN(text, units, end, &p);
}

int parsePointWide(const char16_t *text, size_t units, size_t *end, point2<int> &p)
{
    return ParsePointWN(text, units, end, &p);
}

} // namespace

int BufStream::operator>>(double &v)
{
    if (mode == BS_BINARY)
        return readRaw(&v, int(sizeof v));
    return readParsed(*this, v, AtoTN, AtoTWN);
}

int BufStream::operator>>(point2<int> &v)
{
    if (mode == BS_BINARY)
        return readRaw(&v, int(sizeof v));
    return readParsed(*this, v, parsePointNarrow, parsePointWide);
}

// Binary data is taken whole or not at all: three ints with 8 bytes left give BS_END and leave
// target alone. Text stops at the first failure, with the earlier elements stored and the position
// after them.
template<class T>
int BufStream::extractValues(T *target, int n)
{
    if (mode == BS_BINARY) {
        if (n <= 0)
            return BS_OK;
        const int64_t bytes = int64_t(n) * int64_t(sizeof(T));
        if (pos < 0 || pos + bytes > count)
            return BS_END;
        std::memcpy(target, cur(), size_t(bytes));
        pos += int(bytes);
        return BS_OK;
    }
    for (int i = 0; i < n; ++i) {
        if (const int status = *this >> target[i])
            return status;
    }
    return BS_OK;
}

int BufStream::Extract(char *target, int n)
{
    return extractValues(target, n);
}

int BufStream::Extract(unsigned char *target, int n)
{
    return extractValues(target, n);
}

int BufStream::Extract(unsigned int *target, int n)
{
    return extractValues(target, n);
}

int BufStream::Extract(int *target, int n)
{
    return extractValues(target, n);
}

// The stored count is in atoms: 3 atoms of 4 bytes take 4 + 12 = 16 bytes. They are appended to
// what b holds. BS_END also comes back after a complete read that used up the stream, so it does
// not by itself mean failure.
int BufStream::operator>>(IndifferentBuffer *b)
{
    const int left = remaining();
    if (!left)
        return BS_END;
    if (left < 4)
        return BS_END;
    int32_t k;
    std::memcpy(&k, cur(), 4);
    if (k < 0)
        return BS_NOTHING;
    const int64_t bytes = int64_t(k) * b->atomsize;
    if (bytes > left - 4)
        return BS_END;
    if (k > 0 && !b->iAppend(cur() + 4, k))
        return BS_RANGE; // the target could not take them
    pos += 4 + int(bytes);
    return remaining() ? BS_OK : BS_END;
}

// Leading spaces are passed even when the sign does not follow. A place past the content reads as
// 0, which ends the loop.
int BufStream::skipSpacesAndSign(char sign)
{
    const int step = mode == BS_WIDE_TEXT ? 2 : 1;
    auto unitAt = [&](int p) -> unsigned {
        if (p < 0 || int64_t(p) + step > count)
            return 0;
        return step == 2 ? TextUnit(reinterpret_cast<const char16_t *>(data + p), 1, 0)
                         : static_cast<unsigned char>(data[p]);
    };
    while (unitAt(pos) == ' ')
        pos += step;
    if (unitAt(pos) != static_cast<unsigned char>(sign))
        return 0;
    pos += step;
    return 1;
}

template<class T>
int BufStream::readBuffer(Buffer<T> &b)
{
    if (mode == BS_BINARY)
        return *this >> static_cast<IndifferentBuffer *>(&b);
    if (!remaining())
        return BS_END;
    int k = 0;
    // An unreadable count gives an empty array; a count of 1000 with 10 narrow bytes left is cut
    // to 10.
    if (*this >> k != BS_OK)
        k = 0;
    // A text element takes at least one character: a count beyond that is damage.
    k = std::max(0, std::min(k, remaining() / (mode == BS_WIDE_TEXT ? 2 : 1)));
    skipSpacesAndSign('{');
    // A failed read does not move the position, so the elements after it fail at the same place
    // and are appended as well.
    for (int i = 0; i < k; ++i) {
        T v = T(0);
        *this >> v; // a failed read still appends what it left in v
        b.Replace(int(b.count), int(b.count), &v, 1);
    }
    skipSpacesAndSign('}');
    return remaining() ? BS_OK : BS_END;
}

int BufStream::operator>>(Buffer<char> &b)
{
    return readBuffer(b);
}

int BufStream::operator>>(Buffer<int> &b)
{
    return readBuffer(b);
}
