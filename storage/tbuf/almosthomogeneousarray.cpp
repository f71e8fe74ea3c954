/*
 * Packs an array into a form that is short when most elements hold one value, and unpacks it. The
 * form is four 16-bit numbers n, m, k and d, then the m distinct values, then k exceptions, each
 * an element index and a value index. Elements not listed as exceptions have value d. The elements
 * A B A A become 4, 2, 1, 0, then A, B, then (1, 1). The reader has to take the parts in the order
 * in which the saver writes them.
 */
#include "almosthomogeneousarray.h"

#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "slcoord.h"

static_assert(sizeof(sl_COORD) == 4, "an exception record is two 16-bit values");

namespace {

struct FORM_HEAD
{
    unsigned short n = 0; // elements
    unsigned short m = 0; // distinct values
    unsigned short k = 0; // exceptions
    unsigned short d = 0; // index of the dominant value
};

// Distinct values in order of first appearance, and each element's value index.
struct DISTINCT_VALUES
{
    std::vector<int> firstElement; // where each distinct value first appears
    std::vector<int> occurrences;
    std::vector<unsigned short> valueOf;
};

DISTINCT_VALUES distinctValues(const IndifferentBuffer &array, int n)
{
    DISTINCT_VALUES result;
    std::unordered_map<std::string_view, int> indexOf;
    result.valueOf.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        // The keys view the array's own bytes, so the array must not change while the map is in
        // use. For A B A A the first elements are 0, 1, the occurrences 3, 1 and the value indexes
        // 0, 1, 0, 0.
        const std::string_view bytes(array.atom(i), size_t(array.atomsize));
        auto found = indexOf.emplace(bytes, int(result.firstElement.size()));
        if (found.second) {
            result.firstElement.push_back(i);
            result.occurrences.push_back(0);
        }
        const int j = found.first->second;
        ++result.occurrences[size_t(j)];
        result.valueOf[size_t(i)] = static_cast<unsigned short>(j);
    }
    return result;
}

bool readHead(BufStream &stream, FORM_HEAD &head)
{
    return (stream >> head.n) == BS_OK && (stream >> head.m) == BS_OK && (stream >> head.k) == BS_OK
           && (stream >> head.d) == BS_OK;
}

// Every count and index of the form agrees with the others.
bool headIsSound(const FORM_HEAD &h)
{
    if (h.n == 0)
        return h.m == 0 && h.k == 0 && h.d == 0;
    return h.m >= 1 && h.m <= h.n && h.d < h.m && h.k <= h.n;
}

bool extractBytes(BufStream &stream, Buffer<char> &bytes, int64_t n)
{
    if (n == 0)
        return true;
    // The length is held against stream.count before memory is reserved, so a wrong count in the
    // head does not ask for a huge buffer.
    return n <= stream.count && bytes.Reserve(int(n)) && stream.Extract(bytes.data, int(n)) == BS_OK && bytes.iAppend(nullptr, int(n));
}

} // namespace

void SaveShortAlmostHomogeneousArray(IndifferentBuffer *array, BufStream *stream)
{
    const int n = int(array->count % 65536);
    DISTINCT_VALUES values;
    try {
        values = distinctValues(*array, n);
    } catch (const std::bad_alloc &) {
        return;
    }
    const int m = int(values.firstElement.size());
    int d = 0;
    for (int j = 1; j < m; ++j) {
        // Strictly greater, so of equally frequent values the one that appears first wins. An
        // empty array leaves d at 0, as headIsSound() demands.
        if (values.occurrences[size_t(j)] > values.occurrences[size_t(d)])
            d = j;
    }
    Buffer<char> valueBytes(0, 64);
    for (int first : values.firstElement)
        valueBytes.iAppend(array->atom(first), array->atomsize);
    Buffer<sl_COORD> exceptions(0, 64);
    for (int i = 0; i < n; ++i) {
        if (values.valueOf[size_t(i)] != d) {
            const sl_COORD e = {static_cast<unsigned short>(i), values.valueOf[size_t(i)]};
            exceptions.iAppend(&e, 1);
        }
    }
    const int k = int(exceptions.count);
    *stream << static_cast<unsigned short>(n) << static_cast<unsigned short>(m) << static_cast<unsigned short>(k)
            << static_cast<unsigned short>(d);
    stream->Add(valueBytes.data, int(valueBytes.count));
    stream->Add(reinterpret_cast<char *>(exceptions.data), 4 * k);
}

int ReadShortAlmostHomogeneousArray(IndifferentBuffer *array, BufStream *stream)
{
    const int start = stream->Pos();
    FORM_HEAD h;
    Buffer<char> values(0, 64);
    Buffer<char> exceptions(0, 64);
    const int atomsize = array->atomsize;
    const bool read = readHead(*stream, h) && headIsSound(h)
                      && extractBytes(*stream, values, int64_t(h.m) * atomsize)
                      && extractBytes(*stream, exceptions, 4 * h.k);
    bool sound = read;
    for (int e = 0; sound && e < h.k; ++e) {
        sl_COORD c;
        // Copied out, as the bytes need not be aligned for sl_COORD. Both indexes are checked
        // because they address the array and the value table below.
        std::memcpy(&c, exceptions.data + 4 * e, 4);
        sound = c.X < h.n && c.Y < h.m;
    }
    // The array changes only once the whole form has been read and checked.
    if (!sound || (!array->iReplace(0, int(array->count), nullptr, h.n) && h.n)) {
        // A false result from iReplace() counts as failure only when h.n is not 0. The stream goes
        // back to where the form began.
        stream->SetPos(start);
        return 0;
    }
    // Every element gets the dominant value first and the exceptions then overwrite their own, so
    // the order of the two loops matters.
    for (int i = 0; i < h.n; ++i)
        std::memcpy(array->atom(i), values.data + h.d * atomsize, size_t(atomsize));
    for (int e = 0; e < h.k; ++e) {
        sl_COORD c;
        std::memcpy(&c, exceptions.data + 4 * e, 4);
        std::memcpy(array->atom(c.X), values.data + c.Y * atomsize, size_t(atomsize));
    }
    return 1;
}
