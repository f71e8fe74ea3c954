/*
 * Makes and converts zero-terminated UTF-16 arrays and bridges them to byte buffers, byte streams
 * and Qt strings. The copiers that take a length clamp a negative one to zero, allocate one unit
 * more than the text, fill it and write the terminator, so an empty text still yields an array to
 * free. The UTF-8 conversions go through a temporary QString, and their destination buffers get no
 * terminator.
 */
#include "wstrings.h"

#include <QChar>
#include <cstring>
#include <QString>
#include <QStringList>

#include "buffer.h"
#include "bufstream.h"
#include "indifferentbuffer.h"
#include "numbertext.h"
#include "ptrarray.h"
#include "wstring.h"

char16_t* String(const char16_t* s)
{
    if (!s)
        return nullptr;
    return StringN(s, sl_wcslen(s));
}

char16_t* StringN(const char16_t* s, int n)
{
    if (n < 0)
        n = 0;
    char16_t* r = new char16_t[n + 1];
    for (int i = 0; i < n; ++i)
        r[i] = s[i];
    r[n] = 0;
    return r;
}

char16_t* ASCII_StringN(const char* s, int n)
{
    if (n < 0)
        n = 0;
    char16_t* r = new char16_t[n + 1];
    // The cast through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9
    // becomes 0x00E9, not 0xFFE9.
    for (int i = 0; i < n; ++i)
        r[i] = char16_t(static_cast<unsigned char>(s[i]));
    r[n] = 0;
    return r;
}

char16_t* StringFromBuffer(IndifferentBuffer* b)
{
    const long long bytes = b ? b->count * b->atomsize : 0;
    const int units = int(bytes / 2);
    char16_t* r = new char16_t[units + 1];
    if (units > 0)
        std::memcpy(r, b->data, size_t(units) * 2);
    r[units] = 0;
    return r;
}

int sl_wcsicmp(const char16_t* a, const char16_t* b)
{
    for (;; ++a, ++b) {
        const uint fa = QChar::toCaseFolded(uint(*a));
        const uint fb = QChar::toCaseFolded(uint(*b));
        if (fa != fb)
            return fa < fb ? -1 : 1;
        // Testing a alone is enough: the folded units are equal here and only zero folds to zero,
        // so b ends at the same place.
        if (!*a)
            return 0;
    }
}

int sl_wcsncmp(const char16_t* a, const char16_t* b, unsigned n)
{
    for (unsigned i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (!a[i])
            return 0;
    }
    return 0;
}

char16_t* sl_wcscpy(char16_t* dst, const char16_t* src)
{
    char16_t* d = dst;
    while ((*d++ = *src++))
        ;
    return dst;
}

void put_WCHAR_as_byte(BufStream* s, const char16_t* text, int n, int codePage)
{
    if (!s || !text)
        return;
    if (n < 0)
        n = sl_wcslen(text);
    if (n == 0)
        return;
    Buffer<char> bytes(n, 16);
    for (int i = 0; i < n; ++i) {
        const char c = UnitToCodePageByte(text[i], codePage);
        bytes.iAppend(const_cast<char*>(&c), 1);
    }
    // The empty range from Pos() to Pos() makes this an insertion, so no bytes already in the
    // stream are overwritten.
    s->Replace(s->Pos(), s->Pos(), *bytes.pdata, n);
}

void QConvertUTF8toUTF16(const char* src, int n, Buffer<QChar>* dst)
{
    const QString text = QString::fromUtf8(src, n < 0 ? 0 : n);
    dst->Replace(0, int(dst->count), const_cast<QChar*>(text.constData()), text.size());
}

void Additive_QConvertUTF16toUTF8(const QChar* src, int n, Buffer<char>* dst)
{
    const QByteArray bytes = QString(src, n < 0 ? 0 : n).toUtf8();
    if (!bytes.isEmpty())
        dst->iAppend(const_cast<char*>(bytes.constData()), bytes.size());
}

void QListByWList(QStringList* dst, const PtrArray<WString>* src)
{
    for (long long i = 0; i < src->count; ++i) {
        const WString* w = (*src->pdata)[i];
        // A null entry still adds an empty QString, which keeps positions in both lists aligned.
        dst->append(w && w->str ? QString::fromUtf16(w->str) : QString());
    }
}

void WListByQList(PtrArray<WString>* dst, const QStringList* src)
{
    for (const QString& s : *src) {
        WString* w = new WString(reinterpret_cast<const char16_t*>(s.utf16()), s.size());
        dst->iAppend(&w, 1);
    }
}
