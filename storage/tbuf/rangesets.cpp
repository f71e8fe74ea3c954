/*
 * Edits, searches and combines sets of ints held as sorted half-open ranges. Most lookups rest on
 * one search for the first range ending above a value, after which a check of that range's start
 * tells whether the value is inside it or in the gap before it. Union and intersection walk both
 * inputs in step and collect into a temporary vector before the result is overwritten, while
 * single-value edits and the removal of a span change the buffer in place.
 */
#include "rangesets.h"

#include <algorithm>
#include <climits>
#include <vector>
#include "comparators.h"

namespace {

// Index of the first range whose end exceeds value (count when there is none).
int firstEndAbove(int value, RANGE *ranges, int count)
{
    return iSeekPosInSortedArray(reinterpret_cast<char *>(ranges), count, int(sizeof(RANGE)),
                                 AsAtomComparator(CompRangeEnd), &value, nullptr, nullptr);
}

int countOf(Buffer<RANGE> *s)
{
    return int(s->count);
}

void setRange(Buffer<RANGE> *s, int i, RANGE r)
{
    s->Replace(i, i + 1, &r, 1);
}

void insertRange(Buffer<RANGE> *s, int i, RANGE r)
{
    s->Replace(i, i, &r, 1);
}

void removeRange(Buffer<RANGE> *s, int i)
{
    s->Replace(i, i + 1, nullptr, 0);
}

// The whole content becomes the ranges computed; the inputs may be the result itself.
void setRanges(Buffer<RANGE> *result, std::vector<RANGE> &ranges)
{
    result->Replace(0, countOf(result), ranges.data(), int(ranges.size()));
}

} // namespace

int CompRangeEnd(int *value, RANGE *range, void *)
{
    // Widened so that 2147483647 + 1 does not overflow. For the range 3..6 (end exclusive), value
    // 5 gives 6 against 6, a match, while value 6 gives 7 and the search moves on.
    const long long next = static_cast<long long>(*value) + 1;
    return (next > range->end) - (next < range->end);
}

int FindRange(int value, RANGE *ranges, int count)
{
    const int b = firstEndAbove(value, ranges, count);
    // With ranges 1..4 and 6..9, both 5 and 7 lead to the second range; 7 is inside and returns 2,
    // but 5 lies in the gap and returns 0.
    return b < count && ranges[b].first <= value ? b + 1 : 0;
}

int FallInRanges(int v, Buffer<RANGE> *s)
{
    return FindRange(v, s->items(), countOf(s));
}

int AddToRanges(int v, Buffer<RANGE> *s)
{
    if (v == INT_MAX)
        return 0; // no end above it can be stored
    RANGE *r = s->items();
    const int count = countOf(s);
    const int b = firstEndAbove(v, r, count);
    if (b < count && r[b].first <= v)
        return 0;
    // v touches the start of the next range. If it also touches the end of the previous one, the
    // two must fuse to stay non-adjacent: adding 4 to 1..4 and 5..8 leaves 1..8.
    if (b < count && r[b].first == v + 1) {
        if (b > 0 && r[b - 1].end == v) {
            setRange(s, b - 1, {r[b - 1].first, r[b].end});
            removeRange(s, b);
        } else {
            setRange(s, b, {v, r[b].end});
        }
        return 1;
    }
    if (b > 0 && r[b - 1].end == v) {
        setRange(s, b - 1, {r[b - 1].first, v + 1});
        return 1;
    }
    // No neighbour touches v, so it becomes a range of its own; b is the place that keeps the
    // order.
    insertRange(s, b, {v, v + 1});
    return 1;
}

void RemoveFromRanges(int v, Buffer<RANGE> *s)
{
    const int i = FallInRanges(v, s) - 1;
    if (i < 0)
        return; // not held: nothing to remove
    const RANGE r = s->items()[i];
    if (v == r.first) {
        if (r.end == v + 1)
            removeRange(s, i);
        else
            setRange(s, i, {v + 1, r.end});
    } else if (v == r.end - 1) {
        setRange(s, i, {r.first, v});
    } else {
        // v is strictly inside, so the range splits: taking 5 out of 3..9 leaves 3..5 and 6..9.
        setRange(s, i, {r.first, v});
        insertRange(s, i + 1, {v + 1, r.end});
    }
}

int CountValuesInRanges(Buffer<RANGE> *s)
{
    // A single range can hold more values than an int can count, so the sum is 64-bit and the
    // result is capped at 2147483647.
    long long total = 0;
    for (int i = 0; i < s->count; ++i)
        total += static_cast<long long>((*s)[i].end) - (*s)[i].first;
    return int(std::min<long long>(total, INT_MAX));
}

int FindFreeId(Buffer<RANGE> *s, int start)
{
    // The range holding start ends on a free value, as ranges are never adjacent.
    const int i = FallInRanges(start, s);
    return i ? (*s)[i - 1].end : start;
}

int GetSpannedRanges(RANGE *ranges, int count, int from, int to, int *firstIndex, int *endIndex)
{
    *firstIndex = firstEndAbove(from, ranges, count);
    // A range ending exactly at to lies before e and is counted already; range e itself counts
    // only if it starts before to. For 1..4, 6..9 and 12..15 with the span 3..7, the indexes are 0
    // and 2.
    const int e = firstEndAbove(to, ranges, count);
    *endIndex = e < count && ranges[e].first < to ? e + 1 : e;
    return *endIndex - *firstIndex;
}

int IsSubset(Buffer<RANGE> *a, Buffer<RANGE> *b)
{
    // Ranges of b are never adjacent, so each range of a must fit inside a single one of them.
    // Both sets are sorted, so the search resumes at the last range found, which may hold the next
    // range of a too. An empty a is a subset of anything.
    int from = 0;
    for (int i = 0; i < a->count; ++i) {
        const RANGE ra = (*a)[i];
        const int found = FindRange(ra.first, b->items() + from, countOf(b) - from);
        if (!found)
            return 0;
        from += found - 1;
        if ((*b)[from].end < ra.end)
            return 0;
    }
    return 1;
}

namespace {

// One forward walk over both sets; stops at the first common part when asked to.
bool intersect(Buffer<RANGE> *a, Buffer<RANGE> *b, std::vector<RANGE> *common)
{
    // j is never moved back. With 1..5 and 7..9 in a and 3..8 in b, the walk stays on 3..8 after
    // yielding 3..5, so that it can yield 7..8 next.
    int j = 0;
    for (int i = 0; i < a->count; ++i) {
        const RANGE ra = (*a)[i];
        for (; j < b->count; ++j) {
            const RANGE rb = (*b)[j];
            if (rb.end <= ra.first)
                continue;
            if (rb.first >= ra.end)
                break;
            if (!common)
                return true;
            common->push_back({std::max(ra.first, rb.first), std::min(ra.end, rb.end)});
            if (rb.end > ra.end)
                break; // reaches into the next range of a
        }
    }
    return common && !common->empty();
}

} // namespace

int CheckIntersectionOfRanges(Buffer<RANGE> *a, Buffer<RANGE> *b)
{
    return intersect(a, b, nullptr);
}

void GetIntersectionOfRanges(Buffer<RANGE> *result, Buffer<RANGE> *a, Buffer<RANGE> *b)
{
    std::vector<RANGE> common;
    intersect(a, b, &common);
    setRanges(result, common);
}

void GetUnionOfRanges(Buffer<RANGE> *result, Buffer<RANGE> *a, Buffer<RANGE> *b)
{
    std::vector<RANGE> merged;
    int i = 0;
    int j = 0;
    while (i < a->count || j < b->count) {
        // Takes the range with the lower start, or whatever is left once one set runs out, so
        // merging needs to look only at the last range collected.
        const bool takeA = j >= b->count || (i < a->count && (*a)[i].first <= (*b)[j].first);
        const RANGE next = takeA ? (*a)[i++] : (*b)[j++];
        // Overlapping or adjacent ranges become one.
        if (!merged.empty() && next.first <= merged.back().end)
            merged.back().end = std::max(merged.back().end, next.end);
        else
            merged.push_back(next);
    }
    setRanges(result, merged);
}

void GetComplement(Buffer<RANGE> *s, RANGE *span)
{
    // Copied first, so the edits below cannot alter the bounds even if span points into s.
    const RANGE cut = *span;
    if (cut.first >= cut.end)
        return; // an empty span would split a range into two adjacent ones
    int i = 0;
    while (i < s->count) {
        const RANGE r = (*s)[i];
        if (r.end <= cut.first) {
            ++i;
        } else if (r.first >= cut.end) {
            break;
        } else if (r.first < cut.first) {
            // The part before the cut stays, and a part beyond it becomes a new range: cutting
            // 4..6 from 1..9 leaves 1..4 and 6..9.
            setRange(s, i, {r.first, cut.first});
            if (r.end > cut.end)
                insertRange(s, i + 1, {cut.end, r.end});
            ++i;
        } else if (r.end <= cut.end) {
            // i stays put, because the following range slides into this slot.
            removeRange(s, i);
        } else {
            setRange(s, i, {cut.end, r.end});
            ++i;
        }
    }
}

void GetComplementOfRanges(Buffer<RANGE> *result, Buffer<RANGE> *s, int from, int to)
{
    if (from >= to)
        return; // an empty span has no values to append
    auto append = [result](int first, int end) { insertRange(result, countOf(result), {first, end}); };
    // f is the first value not yet dealt with. For 2..4 and 6..8 over the span 0..7, this appends
    // 0..2 and 4..6, then stops as f reaches 8. Earlier content of result is kept, and result must
    // not be s, which is still being read.
    int f = from;
    for (int i = 0; i < s->count; ++i) {
        const RANGE r = (*s)[i];
        if (r.first >= to)
            break;
        if (r.first > f)
            append(f, r.first);
        f = std::max(f, r.end);
        if (f >= to)
            return;
    }
    append(f, to);
}
