/*
 * Inserts values at the position, as raw memory in binary mode and otherwise as text in the
 * stream's unit width. Numbers are formatted in a small narrow buffer, get a space behind them and
 * are widened if needed. The inserts end in Replace, which moves the position behind them, so
 * successive writes follow one another. The operators return the stream even when a write was
 * refused, so a refusal shows only in the unchanged content.
 */
#include "bufstream.h"

#include <climits>
#include <cstring>
#include "numbertext.h"

int BufStream::insertBytes(const void *src, int n)
{
    // Nothing to insert is a success, a negative length a refusal.
    if (n <= 0)
        return n == 0;
    return Replace(pos, pos, static_cast<char *>(const_cast<void *>(src)), n);
}

void BufStream::writeNumberText(const Buffer<char> &text)
{
    if (mode == BS_WIDE_TEXT)
        InsertTextAsUnicode(text.data, int(text.count));
    else
        insertBytes(text.data, int(text.count));
}

template<class T>
BufStream &BufStream::writeInteger(T v, int bytes)
{
    if (mode == BS_BINARY) {
        insertBytes(&v, int(sizeof v));
        return *this;
    }
    Create_OUTPUT_FORMATS();
    Buffer<char> text(20, 10);
    // int(v) loses the width of the value's type, so bytes carries it to the formatter.
    INTtoA(text, int(v), formats ? formats->intFormat : INT_FORMAT(), bytes);
    // The space keeps neighbours apart: 1 and 2 become 1 2 and not 12.
    text.iAppend(" ", 1);
    writeNumberText(text);
    return *this;
}

BufStream &BufStream::operator<<(char v)
{
    // Plain char is unsigned on some platforms; the cast turns byte 0xFF into -1 on those too,
    // within the range the reader accepts.
    return writeInteger(static_cast<signed char>(v), 1);
}

BufStream &BufStream::operator<<(unsigned char v)
{
    return writeInteger(v, 1);
}

BufStream &BufStream::operator<<(short v)
{
    return writeInteger(v, 2);
}

BufStream &BufStream::operator<<(unsigned short v)
{
    return writeInteger(v, 2);
}

BufStream &BufStream::operator<<(char16_t v)
{
    return writeInteger(v, 2);
}

BufStream &BufStream::operator<<(int v)
{
    return writeInteger(v, 4);
}

BufStream &BufStream::operator<<(unsigned int v)
{
    return writeInteger(v, 4);
}

// Doubles and points: raw bytes in binary, their text with the stream's formats otherwise.
template<class T>
BufStream &BufStream::writeFormatted(T v)
{
    if (mode == BS_BINARY) {
        insertBytes(&v, int(sizeof v));
        return *this;
    }
    Create_OUTPUT_FORMATS();
    Buffer<char> text(20, 10);
    TtoA(text, v, formats);
    text.iAppend(" ", 1);
    writeNumberText(text);
    return *this;
}

BufStream &BufStream::operator<<(double v)
{
    return writeFormatted(v);
}

BufStream &BufStream::operator<<(point2<int> v)
{
    static_assert(sizeof v == 8, "a point is written as x then y, 4 bytes each");
    return writeFormatted(v);
}

// No count is stored, so the reader has to pass the same n to Extract.
template<class T>
BufStream &BufStream::addValues(T *values, int n)
{
    if (n <= 0 || !values)
        return *this;
    if (mode == BS_BINARY) {
        // A total above INT_MAX bytes is dropped whole, before the product could overflow int.
        if (int64_t(n) * int64_t(sizeof(T)) <= INT_MAX)
            insertBytes(values, n * int(sizeof(T)));
        return *this;
    }
    for (int i = 0; i < n; ++i)
        *this << values[i];
    return *this;
}

BufStream &BufStream::Add(char *values, int n)
{
    return addValues(values, n);
}

BufStream &BufStream::Add(unsigned char *values, int n)
{
    return addValues(values, n);
}

BufStream &BufStream::Add(unsigned int *values, int n)
{
    return addValues(values, n);
}

BufStream &BufStream::Add(int *values, int n)
{
    return addValues(values, n);
}

BufStream &BufStream::operator<<(char *s)
{
    return *this << const_cast<const char *>(s);
}

// Neither a length nor a terminator is written; end_string_sign adds the latter where get_string
// is to read the text back.
BufStream &BufStream::operator<<(const char *s)
{
    if (!s)
        return *this;
    const int n = int(std::strlen(s));
    if (mode == BS_WIDE_TEXT)
        InsertTextAsUnicode(const_cast<char *>(s), n);
    else
        insertBytes(s, n);
    return *this;
}

BufStream &BufStream::operator<<(char16_t *s)
{
    return *this << const_cast<const char16_t *>(s);
}

BufStream &BufStream::operator<<(const char16_t *s)
{
    if (s)
        InsertUnits(s, sl_wcslen(s));
    return *this;
}

BufStream &BufStream::operator<<(end_line_sign)
{
    if (mode == BS_WIDE_TEXT) {
        const char16_t crlf[2] = {u'\r', u'\n'};
        InsertUnits(crlf, 2);
    } else {
        insertBytes("\r\n", 2);
    }
    return *this;
}

BufStream &BufStream::operator<<(end_string_sign)
{
    const char zeros[2] = {0, 0};
    insertBytes(zeros, 2);
    return *this;
}

// Whatever the mode, this writes a 4-byte count of atoms and then the raw atoms.
BufStream &BufStream::operator<<(IndifferentBuffer *b)
{
    if (!b)
        return *this;
    const int64_t bytes = b->count * b->atomsize;
    if (bytes + 4 > INT_MAX)
        return *this;
    // Both pieces go in or neither: the room for them is made first.
    if (!ReserveNext(int(bytes) + 4))
        return *this;
    // Count and content are taken before the first insert, which would change both when b is this
    // stream.
    const int32_t word = int32_t(b->count);
    char *copy = b == this ? iMakeCopy() : nullptr;
    if (b == this && bytes && !copy)
        return *this;
    insertBytes(&word, 4);
    insertBytes(copy ? copy : b->data, int(bytes));
    delete[] copy;
    return *this;
}

template<class T>
BufStream &BufStream::writeBuffer(Buffer<T> &b)
{
    if (mode == BS_BINARY)
        return *this << static_cast<IndifferentBuffer *>(&b);
    // Writing a stream into itself reads a copy, as the writes move its content.
    Buffer<T> copy(0, 16);
    Buffer<T> *source = &b;
    if (static_cast<IndifferentBuffer *>(&b) == static_cast<IndifferentBuffer *>(this)) {
        if (!copy.iAppend(b.data, int(b.count)) && b.count)
            return *this;
        source = &copy;
    }
    *this << int(source->count) << "{";
    // In plain decimal the ints 5 and 7 come out as 2 {5 7 }, which readBuffer takes apart again.
    for (int i = 0; i < source->count; ++i)
        *this << (*source)[i];
    return *this << "}";
}

BufStream &BufStream::operator<<(Buffer<char> &b)
{
    return writeBuffer(b);
}

BufStream &BufStream::operator<<(Buffer<int> &b)
{
    return writeBuffer(b);
}

int BufStream::InsertTextAsUnicode(char *text, int n)
{
    if (n <= 0 || !text || n > INT_MAX / 2)
        return 0;
    if (!Replace(pos, pos, nullptr, 2 * n))
        return 0;
    // Replace has put the position behind the gap and may have moved the block, so the start is
    // found backwards: from position 10 with n = 3 the position is now 16 and the gap starts at
    // 10.
    char *units = data + pos - 2 * n;
    for (int i = 0; i < n; ++i) {
        // Bytes widen as Latin-1: the unit takes the byte's unsigned value.
        const uint16_t u = static_cast<unsigned char>(text[i]);
        // An odd position leaves the units unaligned, hence memcpy.
        std::memcpy(units + 2 * i, &u, 2);
    }
    return 1;
}

int BufStream::InsertLetterAsUnicode(char c)
{
    return InsertTextAsUnicode(&c, 1);
}

int BufStream::InsertUnits(const void *units, int n)
{
    // The limit keeps 2 * n within int. An n of 0 succeeds here, unlike in InsertTextAsUnicode.
    if (n < 0 || n > INT_MAX / 2)
        return 0;
    return insertBytes(units, 2 * n);
}
