/*
 * Integer geometry on boxes, points, fixed-point coefficients and anchors. Results computed from
 * doubles or thousandths are clamped to the int range, while plain additions and subtractions of
 * coordinates wrap around. The coefficient getters, setters and Apply functions share two
 * accessors that copy bytes in and out of the packed records.
 */
#include "geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Truncates toward zero, kept within the int range.
int truncated(double v)
{
    // NaN has no int value and converting it is undefined, so it becomes 0 before the clamp.
    if (std::isnan(v))
        return 0;
    return int(std::max<double>(INT_MIN, std::min<double>(INT_MAX, std::trunc(v))));
}

// Drops the fraction toward zero and clamps: 1999 gives 1, -1999 gives -1.
int thousandthsToInt(long long thousandths)
{
    return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, thousandths / 1000)));
}

// The coefficients sit at odd offsets in their packed records: copied, never referenced.
int coefAt(const int *coefficients, int i)
{
    int c;
    std::memcpy(&c, reinterpret_cast<const char *>(coefficients) + sizeof(int) * size_t(i), sizeof c);
    return c;
}

// Stores v in thousandths and cuts off what is finer: 1.5 is kept as 1500.
void setCoefAt(int *coefficients, int i, double v)
{
    const int c = truncated(v * 1000.0);
    std::memcpy(reinterpret_cast<char *>(coefficients) + sizeof(int) * size_t(i), &c, sizeof c);
}

// Keeps the low 32 bits, so a sum one above INT_MAX becomes INT_MIN; callers add in 64 bits to
// avoid signed overflow.
int wrapped(long long v)
{
    return int(static_cast<uint32_t>(v));
}

} // namespace

BOX *EmptyBox(BOX *box)
{
    *box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    return box;
}

void UniteBoxes(BOX *box, BOX *other)
{
    box->minX = std::min(box->minX, other->minX);
    box->minY = std::min(box->minY, other->minY);
    box->maxX = std::max(box->maxX, other->maxX);
    box->maxY = std::max(box->maxY, other->maxY);
}

// With n of 0 the result stays the empty box, which leaves another box unchanged when united with
// it.
void BoundingBox(BOX *box, point2<int> *points, int n)
{
    EmptyBox(box);
    for (int i = 0; i < n; ++i) {
        BOX point = {points[i].x, points[i].y, points[i].x, points[i].y};
        UniteBoxes(box, &point);
    }
}

double GetCoef8(COEF8 *r, int i)
{
    return coefAt(r->c, i) / 1000.0;
}

void SetCoef8(COEF8 *r, double v, int i)
{
    setCoefAt(r->c, i, v);
}

// Even coefficients build x and odd ones y; c(0) and c(1) are the constant terms, and t5 enters
// both sums.
void ApplyCoef8(COEF8 *r, int *x, int *y, int t1, int t2, int t3, int t4, int t5)
{
    auto c = [r](int i) { return static_cast<long long>(coefAt(r->c, i)); };
    // Sums of thousandths in 64 bits are exact; the division truncates toward zero.
    *x = thousandthsToInt(c(0) + c(2) * t1 + c(4) * t3 + c(6) * t5);
    *y = thousandthsToInt(c(1) + c(3) * t2 + c(5) * t4 + c(7) * t5);
}

double GetCoef4(COEF4 *r, int i)
{
    return coefAt(r->c, i) / 1000.0;
}

void SetCoef4(COEF4 *r, double v, int i)
{
    setCoefAt(r->c, i, v);
}

// With c(0) = 500, c(2) = 1500 and t = 3, x is (500 + 4500) / 1000 = 5.
void ApplyCoef4(COEF4 *r, int *x, int *y, int t)
{
    auto c = [r](int i) { return static_cast<long long>(coefAt(r->c, i)); };
    *x = thousandthsToInt(c(0) + c(2) * t);
    *y = thousandthsToInt(c(1) + c(3) * t);
}

// The factors a and c map -1..1 onto 0..extent: hExtent 100 with a = 0.5 gives 100 * 1.5 / 2 = 75.
void AlignmentOffset(ANCHOR_BOX *b, int *x, int *y, double a, double c, char flags)
{
    switch (flags & 3) {
    case 1: *x = b->hExtent; break;
    case 2: *x = truncated(b->hExtent / 2.0); break;
    case 3: *x = truncated(b->hExtent * (a + 1) / 2.0); break;
    default: *x = 0; break;
    }
    // The vertical choice sits in bits 2 to 4, so its values go in steps of 4; those not listed
    // give 0.
    switch (flags & 0x1C) {
    case 8: *y = truncated(b->vExtent / 2.0); break;
    case 12: *y = b->vExtent; break;
    case 16: *y = wrapped(static_cast<long long>(b->vExtent) - b->vInset); break;
    case 20: *y = truncated(b->vExtent * (c + 1) / 2.0); break;
    default: *y = 0; break;
    }
}

void TranslatePolylines(Buffer<Buffer<point2<int>> *> *lists, int dx, int dy)
{
    for (int i = 0; i < lists->count; ++i) {
        Buffer<point2<int>> *points = (*lists)[i];
        // Null entries in the list are skipped.
        for (int p = 0; points && p < points->count; ++p) {
            point2<int> &pt = (*points)[p];
            pt.x = wrapped(static_cast<long long>(pt.x) + dx);
            pt.y = wrapped(static_cast<long long>(pt.y) + dy);
        }
    }
}
