#pragma once

#include "buffer.h"
#include "point2.h"

// Internal to the library: integer-geometry helpers.

// A bounding box; the empty box has its minimums at the top of the int range and its
// maximums at the bottom, so that any point extends it.
struct BOX
{
    int minX;
    int minY;
    int maxX;
    int maxY;
};

#pragma pack(push, 1)
// Fixed-point coefficients, each stored as the coefficient times 1000. The helpers
// never touch the head.
struct COEF8
{
    unsigned char head[2];
    int c[8];
};

struct COEF4
{
    unsigned char head;
    int c[4];
};
#pragma pack(pop)

// An anchor's box; the first two values are not used here.
struct ANCHOR_BOX
{
    int reserved0;
    int reserved1;
    int vExtent;
    int hExtent;
    int vInset;
};

BOX *EmptyBox(BOX *box);
void UniteBoxes(BOX *box, BOX *other);
void BoundingBox(BOX *box, point2<int> *points, int n);

double GetCoef8(COEF8 *r, int i);
void SetCoef8(COEF8 *r, double v, int i);
void ApplyCoef8(COEF8 *r, int *x, int *y, int t1, int t2, int t3, int t4, int t5);
double GetCoef4(COEF4 *r, int i);
void SetCoef4(COEF4 *r, double v, int i);
void ApplyCoef4(COEF4 *r, int *x, int *y, int t);

// Offsets of an anchor in the box: horizontal choice flags & 3, vertical flags & 0x1C.
void AlignmentOffset(ANCHOR_BOX *b, int *x, int *y, double a, double c, char flags);
// Moves every point of every point buffer of the list by (dx, dy).
void TranslatePolylines(Buffer<Buffer<point2<int>> *> *lists, int dx, int dy);
