/*
 * Implements an untyped growable array: count atoms of atomsize bytes in one malloc block.
 * Inserts, appends, deletes and overwrites all funnel into iReplace, which calls growTo before
 * moving atoms and shrinkBack afterwards. A block that IsForeignBlock reports as attached is
 * edited in place but not reallocated or freed. Sorting and searching work through a caller's
 * comparator, and the binary search needs sorted content. The functions at the end serve bare
 * arrays made with new[], so their memory must not be mixed with that of iBufferAlloc and
 * BufferFree.
 */
#include "indifferentbuffer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include "foreignblocks.h"

namespace {

// Ceiling for the increment that growTo chooses by itself; SetIncrement may set a larger one.
const int64_t MaxIncrement = 65536;

size_t byteSize(int64_t atoms, int atomsize)
{
    return size_t(atoms) * size_t(atomsize);
}

// memmove that accepts empty spans with null pointers.
void moveBytes(void *dst, const void *src, size_t n)
{
    if (n)
        std::memmove(dst, src, n);
}

// A copy of a source that lies inside the block being edited: the block may move
// or its tail may slide over the source during the edit.
class SourceCopy
{
public:
    SourceCopy(const IndifferentBuffer &buf, const void *src, int n)
    {
        const char *s = static_cast<const char *>(src);
        const char *begin = buf.data;
        const char *end = buf.data ? buf.data + byteSize(buf.capacity, buf.atomsize) : nullptr;
        m_ptr = src;
        // Only a source that starts inside the block, spare capacity included, is copied; others
        // are used directly. std::less orders pointers into different objects consistently, which
        // < does not promise.
        if (!s || !begin || n <= 0 || std::less<const char *>()(s, begin) || !std::less<const char *>()(s, end))
            return;
        const size_t bytes = byteSize(n, buf.atomsize);
        m_copy = static_cast<char *>(std::malloc(bytes));
        if (m_copy)
            std::memcpy(m_copy, s, bytes);
        // Null when the copy failed, so callers test failed() before they use get().
        m_ptr = m_copy;
        m_failed = !m_copy;
    }
    ~SourceCopy() { std::free(m_copy); }
    const void *get() const { return m_ptr; }
    bool failed() const { return m_failed; }

private:
    const void *m_ptr = nullptr;
    char *m_copy = nullptr;
    bool m_failed = false;
};

} // namespace

void *iBufferAlloc(size_t size)
{
    // At least one byte is requested, so null means failure and not an empty block.
    return std::malloc(size ? size : 1);
}

void *iBufferRealloc(size_t size, void *block)
{
    // A realloc to size 0 may free the block and return null; asking for one byte avoids that.
    return std::realloc(block, size ? size : 1);
}

void BufferFree(void *block)
{
    std::free(block);
}

int TerminatedLength(const void *src, int atomsize)
{
    if (!src)
        return 0;
    const char *p = static_cast<const char *>(src);
    int n = 0;
    // Units are read with memcpy because src may be unaligned. Sizes other than 1, 2 and 8 are
    // scanned as 4-byte units, and among doubles -0.0 ends the scan too.
    switch (atomsize) {
    case 1:
        return int(std::strlen(p));
    case 2:
        for (uint16_t u; std::memcpy(&u, p + 2 * size_t(n), 2), u; ++n) {}
        return n;
    case 8:
        for (double d; std::memcpy(&d, p + 8 * size_t(n), 8), d != 0.0; ++n) {}
        return n;
    default:
        for (uint32_t w; std::memcpy(&w, p + 4 * size_t(n), 4), w; ++n) {}
        return n;
    }
}

IndifferentBuffer::IndifferentBuffer(int reserve, int increment, int atomsize)
    : count(0), atomsize(atomsize > 0 ? atomsize : 1), increment(increment), data(nullptr),
      capacity(0), initialCapacity(0)
{
    if (reserve < 0)
        reserve = 0;
    data = static_cast<char *>(iBufferAlloc(byteSize(reserve, this->atomsize)));
    // After a failed allocation the capacity stays 0 and data null; growTo can still recover, as
    // realloc of null allocates.
    if (data)
        capacity = initialCapacity = reserve;
}

IndifferentBuffer::~IndifferentBuffer()
{
    if (!IsForeignBlock(this))
        BufferFree(data);
}

int IndifferentBuffer::Reserve(int n)
{
    return growTo(n);
}

int IndifferentBuffer::ReserveNext(int n)
{
    // Added in 64 bits, so a sum beyond INT_MAX reaches growTo intact and is refused there.
    return growTo(int64_t(int(count)) + n);
}

void IndifferentBuffer::SetIncrement(int n)
{
    increment = n;
}

// Makes room for n atoms in total and returns 1, or returns 0 with block and capacity unchanged.
// Success may move the block, which invalidates pointers into it.
int IndifferentBuffer::growTo(int64_t n)
{
    if (n <= capacity)
        return 1;
    // Counts are converted to int throughout, so the block may not need to hold more than INT_MAX
    // atoms. An attached block cannot be reallocated and has to do with the capacity it has.
    if (n > INT_MAX || IsForeignBlock(this))
        return 0;
    const int64_t oldCapacity = capacity;
    // The maximum keeps a negative increment from making the block smaller than n.
    const int64_t newCapacity = std::max<int64_t>(n, n + increment);
    void *block = iBufferRealloc(byteSize(newCapacity, atomsize), data);
    if (!block)
        return 0;
    data = static_cast<char *>(block);
    capacity = newCapacity;
    // The increment adapts to the growth: fifty times the shortfall, limited by the old capacity
    // and MaxIncrement, and it is only raised here. With capacity 100, increment 10 and n = 101,
    // the block grows to 111 atoms and the increment becomes min(50 * 1, 100) = 50.
    int64_t candidate = std::min<int64_t>(50 * (n - oldCapacity), oldCapacity);
    if (candidate > MaxIncrement - 1)
        candidate = MaxIncrement;
    if (candidate > increment)
        increment = int(candidate);
    return 1;
}

void IndifferentBuffer::shrinkBack()
{
    // Both conditions together keep a buffer near its initial size from being reallocated back and
    // forth. With an initial capacity of 100, a block of 250 holding 99 atoms shrinks to 100,
    // while one of 200 stays.
    if (count >= initialCapacity || capacity <= 2 * initialCapacity || IsForeignBlock(this))
        return;
    // A failed shrink keeps the larger block, which is still valid.
    if (void *block = iBufferRealloc(byteSize(initialCapacity, atomsize), data)) {
        data = static_cast<char *>(block);
        capacity = initialCapacity;
    }
}

bool IndifferentBuffer::spanInside(int at, int n) const
{
    return at >= 0 && n >= 0 && int64_t(at) + n <= count;
}

// Replaces atoms from..to (to excluded) by n atoms of src; n = -1 measures src up to its zero
// terminator. An invalid range returns 0, and so does a replacement of nothing by nothing, which
// is why emptying an empty buffer returns 0. With 10 atoms, from 2, to 5 and n 1, delta is -2, the
// five tail atoms move from 5 to 3 and the count becomes 8.
int IndifferentBuffer::iReplace(int from, int to, const void *src, int n)
{
    if (n == -1)
        n = TerminatedLength(src, atomsize);
    const int cnt = int(count);
    if (n < 0 || from < 0 || to > cnt || from > to || (from == to && n == 0))
        return 0;
    const int64_t delta = int64_t(from) - to + n;
    // Must come before growTo, which may move the block and leave src dangling.
    SourceCopy source(*this, src, n);
    if (source.failed() || !growTo(cnt + delta))
        return 0;
    // The tail moves first; writing the source first would overwrite it whenever more atoms come
    // in than go out.
    moveBytes(atom(from + n), atom(to), byteSize(cnt - to, atomsize));
    // A null src only opens the gap; its atoms hold whatever bytes were there until the caller
    // fills them.
    if (source.get())
        moveBytes(atom(from), source.get(), byteSize(n, atomsize));
    count += delta;
    shrinkBack();
    return 1;
}

int IndifferentBuffer::iInsertAt(int at, const void *src, int n)
{
    return iReplace(at, at, src, n);
}

int IndifferentBuffer::iAppend(const void *src, int n)
{
    return iReplace(int(count), int(count), src, n);
}

int IndifferentBuffer::iDelete(int at, int n)
{
    return iReplace(at, at + n, nullptr, 0);
}

int IndifferentBuffer::iEmpty()
{
    return iReplace(0, int(count), nullptr, 0);
}

int IndifferentBuffer::iWrite(const void *src, int n)
{
    return iReplace(0, int(count), src, n);
}

int IndifferentBuffer::iRewriteAt(int at, const void *src, int n)
{
    if (n == -1)
        n = TerminatedLength(src, atomsize);
    // The replaced range is cut at the end of the content, so the write can extend the buffer:
    // with count 10, at 8 and n 5, two atoms are replaced and the count becomes 13.
    return iReplace(at, int(std::min<int64_t>(int64_t(at) + n, count)), src, n);
}

// Pushes src in at the front and drops as many atoms off the back: {1, 2, 3, 4} with {8, 9}
// becomes {8, 9, 1, 2}. When n exceeds the count, only the first count atoms of src are used.
int IndifferentBuffer::iPushThrough(const void *src, int n)
{
    const int c = int(count);
    if (n < 0)
        return 0;
    if (n == 0 || c == 0)
        return 1;
    SourceCopy source(*this, src, n);
    if (source.failed())
        return 0;
    // Done in place: the count does not change, so the block never has to grow.
    const int kept = std::max(c - n, 0);
    const int taken = std::min(n, c);
    // The kept atoms move up before the front is overwritten, or they would be lost.
    moveBytes(atom(c - kept), atom(0), byteSize(kept, atomsize));
    if (source.get())
        moveBytes(atom(0), source.get(), byteSize(taken, atomsize));
    return 1;
}

void IndifferentBuffer::Reset(int from, int n)
{
    if (spanInside(from, n))
        std::memset(atom(from), 0, byteSize(n, atomsize));
}

// Compares raw bytes, so the atom sizes may differ: four 2-byte atoms can equal two 4-byte ones.
// Empty buffers are equal without memcmp, as their data may be null.
int IndifferentBuffer::operator==(const IndifferentBuffer &other) const
{
    const int64_t bytes = count * atomsize;
    if (bytes != other.count * other.atomsize)
        return 0;
    return bytes == 0 || std::memcmp(data, other.data, size_t(bytes)) == 0;
}

int IndifferentBuffer::operator!=(const IndifferentBuffer &other) const
{
    return !(*this == other);
}

// The copy comes from new[], so the caller releases it with delete[] and not BufferFree. An empty
// buffer and a failed allocation both give null.
char *IndifferentBuffer::iMakeCopy() const
{
    if (count <= 0)
        return nullptr;
    char *copy = new (std::nothrow) char[byteSize(count, atomsize)];
    if (copy)
        std::memcpy(copy, data, byteSize(count, atomsize));
    return copy;
}

// The n atoms end up starting at index to, and those in between close up: Move(1, 3, 2) turns {a,
// b, c, d, e} into {a, d, e, b, c}. Spans not fully inside the content are ignored.
void IndifferentBuffer::Move(int from, int to, int n)
{
    if (from == to || n == 0 || !spanInside(from, n) || !spanInside(to, n))
        return;
    // A rotation of the bytes spanned by both places needs no scratch block.
    if (from < to)
        std::rotate(atom(from), atom(from + n), atom(to + n));
    else
        std::rotate(atom(to), atom(from), atom(from + n));
}

void IndifferentBuffer::Swap(int a, int b)
{
    if (a == b || !spanInside(a, 1) || !spanInside(b, 1))
        return;
    std::swap_ranges(atom(a), atom(a) + atomsize, atom(b));
}

// Views the content as single bytes, scaling counts and increment so that they cover the same
// memory: 3 atoms of 4 bytes become 12 of 1. The returned size is what RestoreAtomsize needs to go
// back.
int IndifferentBuffer::SetAtomsizeOne()
{
    const int old = atomsize;
    const int s = atomsize & 0xFF;
    count *= s;
    capacity *= s;
    initialCapacity *= s;
    increment *= s;
    atomsize = 1;
    return old;
}

void IndifferentBuffer::RestoreAtomsize(unsigned char size)
{
    if (size <= 1)
        return;
    // Byte edits may have left a partial atom, which is filled up with zeros: at size 4, 10 bytes
    // get 2 more and become 3 atoms. If the append fails, the buffer stays in single bytes.
    const int64_t rest = count % size;
    if (rest) {
        const char zeros[256] = {};
        if (!iAppend(zeros, int(size - rest)))
            return;
    }
    count /= size;
    capacity /= size;
    initialCapacity /= size;
    increment /= size;
    atomsize = size;
}

// Insertion sort with a binary search for the place; atoms already in ascending order cost one
// comparison each. Atoms before i are sorted at the top of each pass. With onEqual set, equal
// atoms are handed to it along with i, and it must advance i or remove an atom, because the loop
// resumes from the state it leaves.
void IndifferentBuffer::iSort(ATOM_COMPARATOR cmp, ON_EQUAL_ATOMS onEqual, void *equalArg, void *cmpArg)
{
    int i = 1;
    while (i < count) {
        const int r = cmp(atom(i), atom(i - 1), cmpArg);
        if (r > 0) {
            ++i;
            continue;
        }
        if (r == 0) {
            if (onEqual)
                onEqual(this, &i, equalArg);
            else
                ++i;
            continue;
        }
        // Atoms up to lo do not exceed the new atom and those from hi on are greater; atom i - 1
        // is already known to be greater. The first probe is atom 0, then the midpoints. Without
        // onEqual, the last atom of {1, 3, 5, 3} ends with lo = 1 and goes to index 2.
        int lo = -1;
        int hi = i - 1;
        int mid = 0;
        bool equalSeen = false;
        while (hi - lo > 1) {
            const int c = cmp(atom(i), atom(mid), cmpArg);
            if (c == 0 && onEqual) {
                equalSeen = true;
                break;
            }
            // Past an equal atom the search goes on to the right, so that the new atom
            // lands after every atom equal to it and the sort stays stable.
            if (c >= 0)
                lo = mid;
            else
                hi = mid;
            mid = (lo + hi) / 2;
        }
        if (equalSeen) {
            // Here the equal atom lies somewhere before i - 1, not next to atom i.
            onEqual(this, &i, equalArg);
            continue;
        }
        // Shifts the greater atoms up by one and drops atom i into the gap, without a scratch
        // atom.
        std::rotate(atom(lo + 1), atom(i), atom(i + 1));
        ++i;
    }
}

int IndifferentBuffer::iSeekPosInSortedBuf(ATOM_COMPARATOR cmp, void *key, unsigned char *found, void *cmpArg)
{
    return iSeekPosInSortedArray(data, int(count), atomsize, cmp, key, found, cmpArg);
}

int IndifferentBuffer::iGetMatch(int start, int direction, const void *pattern, int n, int lowest, int limit)
{
    // The search never looks past the content, whatever limit the caller gives.
    return iGetMatchInArray(data, atomsize, start, direction, pattern, n, std::max(lowest, 0),
                            int(std::min<int64_t>(limit, count)));
}

// Returns the index of an atom equal to key, or the index where key belongs, with found telling
// them apart. Among several equal atoms, any of them may be returned. For key 25 in {10, 20, 30}
// the probes at 0 and 1 raise lo to 1, and hi = 2 is the insertion index.
int iSeekPosInSortedArray(char *data, int count, int atomsize, ATOM_COMPARATOR cmp, void *key,
                          unsigned char *found, void *arg)
{
    if (found)
        *found = 0;
    if (count <= 0)
        return 0;
    auto atomAt = [&](int i) { return data + std::ptrdiff_t(i) * atomsize; };
    // The last atom is tried first, so adding keys in ascending order takes one comparison each.
    // It also establishes that the atom at hi is greater than key.
    const int last = cmp(key, atomAt(count - 1), arg);
    if (last > 0)
        return count;
    if (last == 0) {
        if (found)
            *found = 1;
        return count - 1;
    }
    int lo = -1;
    int hi = count - 1;
    int probe = 0;
    while (hi - lo > 1) {
        const int r = cmp(key, atomAt(probe), arg);
        if (r == 0) {
            if (found)
                *found = 1;
            return probe;
        }
        if (r > 0)
            lo = probe;
        else
            hi = probe;
        probe = (lo + hi) / 2;
    }
    return hi;
}

// Returns the index of the first match in the search direction, or -1. Matches must lie wholly
// between lowest and limit, limit excluded. A direction of 0 or less searches backward: with limit
// 10, n 3 and start 9, the first candidate is 7.
int iGetMatchInArray(char *data, int atomsize, int start, int direction, const void *pattern, int n,
                     int lowest, int limit)
{
    if (n < 0 || int64_t(lowest) + n > limit)
        return -1;
    if (direction > 0 && int64_t(start) + n > limit)
        return -1;
    // An empty pattern matches at start, without touching the data.
    if (n == 0)
        return start;
    const size_t bytes = byteSize(n, atomsize);
    auto matches = [&](int at) {
        return std::memcmp(data + std::ptrdiff_t(at) * atomsize, pattern, bytes) == 0;
    };
    if (direction > 0) {
        for (int at = std::max(start, lowest); at <= limit - n; ++at)
            if (matches(at))
                return at;
        return -1;
    }
    // A candidate whose pattern would run past the limit cannot match.
    for (int at = std::min(start, limit - n); at >= lowest; --at)
        if (matches(at))
            return at;
    return -1;
}

// Moves the atoms to a new array of newCount atoms and deletes the old one. A newCount of 0 or
// less deletes the old array and returns null. After a failed allocation the result is null too,
// but the old array is untouched and still the caller's.
void *iRealloc(int atomsize, void *old, int oldCount, int newCount, int zeroFill)
{
    char *oldArray = static_cast<char *>(old);
    if (newCount <= 0) {
        delete[] oldArray;
        return nullptr;
    }
    char *fresh = new (std::nothrow) char[byteSize(newCount, atomsize)];
    if (!fresh)
        return nullptr;
    const int kept = std::max(0, std::min(oldCount, newCount));
    if (oldArray && kept)
        std::memcpy(fresh, oldArray, byteSize(kept, atomsize));
    if (newCount > kept && zeroFill)
        std::memset(fresh + byteSize(kept, atomsize), 0, byteSize(newCount - kept, atomsize));
    delete[] oldArray;
    return fresh;
}

// Returns the new count; an unchanged count means nothing was inserted and *array is as before. A
// null src leaves the new atoms uninitialised for the caller to fill.
int iInsertInArray(int atomsize, void **array, int count, int at, int n, const void *src)
{
    if (n == 0)
        return count;
    if (n < 0 || at < 0 || at > count)
        return count;
    char *oldArray = static_cast<char *>(*array);
    char *fresh = new (std::nothrow) char[byteSize(int64_t(count) + n, atomsize)];
    if (!fresh)
        return count;
    moveBytes(fresh, oldArray, byteSize(at, atomsize));
    if (src)
        moveBytes(fresh + byteSize(at, atomsize), src, byteSize(n, atomsize));
    moveBytes(fresh + byteSize(int64_t(at) + n, atomsize), oldArray + byteSize(at, atomsize),
              byteSize(count - at, atomsize));
    // Deleted only after the copies, so src may point into the old array.
    delete[] oldArray;
    *array = fresh;
    return count + n;
}

int iDeleteInArray(int atomsize, void **array, int count, int at, int n)
{
    char *oldArray = static_cast<char *>(*array);
    // Removing everything leaves a null pointer instead of an array of no atoms.
    if (n == count) {
        delete[] oldArray;
        *array = nullptr;
        return 0;
    }
    if (n <= 0 || at < 0 || int64_t(at) + n > count)
        return count;
    char *fresh = new (std::nothrow) char[byteSize(count - n, atomsize)];
    const size_t head = byteSize(at, atomsize);
    const size_t tail = byteSize(count - at - n, atomsize);
    if (!fresh) {
        // Without memory for a smaller copy the old array is closed up in place.
        moveBytes(oldArray + head, oldArray + head + byteSize(n, atomsize), tail);
        return count - n;
    }
    // With {a, b, c, d, e}, at 1 and n 2, the head is one atom and the tail two, giving {a, d, e}.
    moveBytes(fresh, oldArray, head);
    moveBytes(fresh + head, oldArray + head + byteSize(n, atomsize), tail);
    delete[] oldArray;
    *array = fresh;
    return count - n;
}
