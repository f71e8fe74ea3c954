#pragma once

#include "buffer.h"
#include "outputformats.h"
#include "point2.h"
#include "pxprojects_tbuf_export.h"

// How values are written and read: text in 16-bit units, 8-bit text, or
// little-endian binary.
enum BS_READ_WRITE_MODE : int { BS_WIDE_TEXT = 0, BS_TEXT = 1, BS_BINARY = 2 };

// Results of the reading operations and of IncrPos.
enum { BS_OK = 0, BS_NOTHING = 1, BS_RANGE = 2, BS_END = 3 };

// PLUG_COPY copies an outside array into the stream; PLUG_MAPPED (a mapped file) and
// PLUG_BORROWED (a caller's buffer) use it in place without ever reallocating or freeing it.
enum PLUG_ARRAY_FLAG : int { PLUG_COPY = 0, PLUG_MAPPED = 1, PLUG_BORROWED = 2 };

// Stream manipulators.
struct buf_stream_cleaner {};
struct last_wchars_cleaner
{
    explicit last_wchars_cleaner(int bytes) : count(bytes) {}
    int count; // bytes to remove from the end
};
struct end_line_sign {};
struct end_string_sign {};

// The in-memory byte stream of the storage libraries: writing inserts at the position
// and moves it on, reading starts at the position and moves past what it read. No
// reader ever looks beyond the content, whatever the content holds. Packed fields on an
// 8-byte boundary, like IndifferentBuffer.
#pragma pack(push, 1)
class PXPROJECTS_TBUF_EXPORT __attribute__((aligned(8))) BufStream : public Buffer<char>
{
public:
    BufStream(int reserve, int increment, BS_READ_WRITE_MODE mode);
    ~BufStream();
    BufStream(const BufStream &) = delete;

    // Position rule: an edit before the position shifts it with the content; an edit
    // holding it leaves it after the new run; a refused edit leaves it alone.
    int Replace(int from, int to, char *src, int n) override;
    virtual int end();

    // Returns 1 when the array was taken. A stream that holds an attached array never
    // grows past that array's capacity: such a write is refused.
    int PlugArray(char *array, int size, int increment, PLUG_ARRAY_FLAG flag);
    // Puts the own block back with its own capacity and empties the stream. Detaching by
    // hand (data = ownData) would leave the attached array's capacity on the own block.
    void UnplugArray();
    int IsReadOnly() const { return ownData != nullptr; }
    // Defined and exported by the file-storage library: map a file and attach the
    // mapping in place, and take it out again (detaching through UnplugArray).
    int PlugFile(char16_t *path, int size, int flags, int unused);
    void UnplugFile();

    int Pos() const { return pos; }
    void SetPos(int p) { pos = p; }
    int IncrPos(int n);
    void ToEnd() { pos = int(count); }
    char *cur() const { return data + pos; }
    char *icur(int i) const { return data + i; }
    char16_t *wcur() const { return reinterpret_cast<char16_t *>(data + pos); }
    char16_t *wstart() const { return reinterpret_cast<char16_t *>(data); }
    int64_t wlen() const { return count / 2; }

    BufStream &operator=(BufStream &other);
    BufStream &operator+=(BufStream &other);

    void Create_OUTPUT_FORMATS();
    BufStream &operator<<(DOUBLE_FORMAT f);
    BufStream &operator<<(INT_FORMAT f);
    BufStream &operator<<(buf_stream_cleaner);
    BufStream &operator<<(last_wchars_cleaner c);

    // Clusters: length-prefixed blocks of binary data, chained and closed by -1.
    void BeginCluster(point2<int> *cl);
    void EndCluster(point2<int> *cl);
    void CloseClusterChain();
    int cl_firstpos() const { return pos + 4; }
    int cl_size(int p) const;
    int cl_nextpos(int p) const;
    int cl_end(int p) const;

    // Writing.
    BufStream &operator<<(char v);
    BufStream &operator<<(unsigned char v);
    BufStream &operator<<(short v);
    BufStream &operator<<(unsigned short v);
    BufStream &operator<<(char16_t v);
    BufStream &operator<<(int v);
    BufStream &operator<<(unsigned int v);
    BufStream &operator<<(double v);
    BufStream &operator<<(point2<int> v);
    BufStream &Add(char *values, int n);
    BufStream &Add(unsigned char *values, int n);
    BufStream &Add(unsigned int *values, int n);
    BufStream &Add(int *values, int n);
    BufStream &operator<<(char *s);
    BufStream &operator<<(const char *s);
    BufStream &operator<<(char16_t *s);
    BufStream &operator<<(const char16_t *s);
    BufStream &operator<<(end_line_sign);
    BufStream &operator<<(end_string_sign);
    BufStream &operator<<(IndifferentBuffer *b);
    BufStream &operator<<(Buffer<char> &b);
    BufStream &operator<<(Buffer<int> &b);
    int InsertTextAsUnicode(char *text, int n);
    int InsertLetterAsUnicode(char c);
    // Inserts n raw 16-bit units (2n bytes) at the position; used for Qt strings.
    int InsertUnits(const void *units, int n);

    // Reading; each returns BS_OK, BS_NOTHING, BS_RANGE or BS_END.
    int operator>>(char &v);
    int operator>>(unsigned char &v);
    int operator>>(short &v);
    int operator>>(unsigned short &v);
    int operator>>(char16_t &v);
    int operator>>(int &v);
    int operator>>(unsigned int &v);
    int operator>>(double &v);
    int operator>>(point2<int> &v);
    int Extract(char *target, int n);
    int Extract(unsigned char *target, int n);
    int Extract(unsigned int *target, int n);
    int Extract(int *target, int n);
    int operator>>(IndifferentBuffer *b);
    int operator>>(Buffer<char> &b);
    int operator>>(Buffer<int> &b);

    // Scanning of text.
    int eat(int mask, char *stops, char *extra);
    int eat(int mask, char16_t *stops, char16_t *extra);
    int get_until(Buffer<char> *out, char *stops);
    int get_until(Buffer<char16_t> *out, char16_t *stops);
    int get_line(Buffer<char> &line);
    int next_line();
    int get_name(Buffer<char> *out);
    int get_string(Buffer<char> &s);
    int get_string(Buffer<char16_t> &s);

    BS_READ_WRITE_MODE mode;
    int pos;
    char *ownData;           // the own block, kept aside while an outside array is attached
    OUTPUT_FORMATS *formats; // created on first use, owned

private:
    int insertBytes(const void *src, int n);
    void writeNumberText(const Buffer<char> &text);
    template<class T> BufStream &writeInteger(T v, int bytes);
    template<class T> BufStream &writeFormatted(T v);
    template<class T> BufStream &addValues(T *values, int n);
    template<class T> BufStream &writeBuffer(Buffer<T> &b);
    int remaining() const;
    int readRaw(void *target, int size);
    template<class T> int readInteger(T &v, long long lowest, long long highest);
    template<class T> int extractValues(T *target, int n);
    template<class T> int readBuffer(Buffer<T> &b);
    int skipSpacesAndSign(char sign);
    int lineEnd(int *end) const;
};
#pragma pack(pop)

#if defined(QT_CORE_LIB)
#include "bufstreamqt.h"
#endif
