/*
 * Checks bounding boxes, coefficients stored as whole thousandths, the transforms that use them,
 * alignment offsets and the shifting of point lists. The coefficient tests fix the packed layout
 * and the rounding first; the transform tests then build on SetCoef4 and SetCoef8 to fill their
 * records. Expected results lie between whole numbers where possible, so that truncation toward
 * zero can be told from rounding.
 */
#include <QtTest>

#include <climits>
#include <cstring>
#include "geometry.h"

class tst_Geometry : public QObject
{
    Q_OBJECT

private slots:
    void boxes();
    void coefficients_data();
    void coefficients();
    void applyCoef4();
    void applyCoef8();
    void alignmentOffset_data();
    void alignmentOffset();
    void translatePolylines();
};

// An empty box has its minimum at INT_MAX and its maximum at INT_MIN, so the first point always
// replaces both. BoundingBox starts from that state again on each call, which is why zero points
// give an empty box and not the previous one.
void tst_Geometry::boxes()
{
    BOX box;
    QCOMPARE(EmptyBox(&box), &box);
    QCOMPARE(box.minX, INT_MAX);
    QCOMPARE(box.maxY, INT_MIN);
    point2<int> points[] = {{3, 4}, {-1, 9}};
    BoundingBox(&box, points, 2);
    // The outer parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE((QVector<int>{box.minX, box.minY, box.maxX, box.maxY}), (QVector<int>{-1, 4, 3, 9}));
    BoundingBox(&box, points, 0);
    QCOMPARE((QVector<int>{box.minX, box.minY, box.maxX, box.maxY}), (QVector<int>{INT_MAX, INT_MAX, INT_MIN, INT_MIN}));
    BOX other = {0, -5, 2, 20};
    BoundingBox(&box, points, 2);
    // The result goes into the first box, taking the smaller minimum and the larger maximum on
    // each axis: y runs from min(4, -5) = -5 to max(9, 20) = 20.
    UniteBoxes(&box, &other);
    QCOMPARE((QVector<int>{box.minX, box.minY, box.maxX, box.maxY}), (QVector<int>{-1, -5, 3, 20}));
}

void tst_Geometry::coefficients_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("stored");
    QTest::addColumn<double>("read");
    // 1.2345 times 1000 is 1234.5, stored as 1234 and read back as 1.234.
    QTest::newRow("truncated thousandths") << 1.2345 << 1234 << 1.234;
    QTest::newRow("negative toward zero") << -0.0019 << -1 << -0.001;
    QTest::newRow("whole") << 10.0 << 10000 << 10.0;
    // The product does not fit an int, so the limit is stored instead of an overflowed value.
    QTest::newRow("too large is clamped") << 1e12 << INT_MAX << INT_MAX / 1000.0;
}

void tst_Geometry::coefficients()
{
    QFETCH(double, value);
    QFETCH(int, stored);
    QFETCH(double, read);
    COEF4 r4 = {};
    r4.head = 0x5A;
    SetCoef4(&r4, value, 2);
    QCOMPARE(GetCoef4(&r4, 2), read);
    int c2;
    // Coefficient 2 starts at byte 1 + 2 * 4 = 9 because the head takes one byte and there is no
    // padding. That address is not aligned for an int, hence memcpy instead of a pointer read.
    std::memcpy(&c2, reinterpret_cast<char *>(&r4) + 1 + 2 * 4, 4);
    QCOMPARE(c2, stored);
    QCOMPARE(int(r4.head), 0x5A);
    COEF8 r8 = {};
    SetCoef8(&r8, value, 7);
    QCOMPARE(GetCoef8(&r8, 7), read);
    QCOMPARE(GetCoef8(&r8, 6), 0.0);
    QCOMPARE(int(sizeof(COEF8)), 34);
    QCOMPARE(int(sizeof(COEF4)), 17);
}

// Coefficients 0 and 1 are the offsets, 2 and 3 the factors for x and y: 10 + 1.5 * 3 = 14.5 and
// 20 - 0.5 * 3 = 18.5. The second call shows that the outputs are overwritten, not added to.
void tst_Geometry::applyCoef4()
{
    COEF4 r = {};
    SetCoef4(&r, 10, 0);
    SetCoef4(&r, 20, 1);
    SetCoef4(&r, 1.5, 2);
    SetCoef4(&r, -0.5, 3);
    int x = 0, y = 0;
    ApplyCoef4(&r, &x, &y, 3);
    QCOMPARE(x, 14);
    QCOMPARE(y, 18);
    ApplyCoef4(&r, &x, &y, -45);
    QCOMPARE(x, -57); // -57.5 toward zero
    QCOMPARE(y, 42);  // 42.5 toward zero
}

// Even-numbered coefficients act on x and odd ones on y; the last argument is shared by both.
void tst_Geometry::applyCoef8()
{
    COEF8 r = {};
    const double c[] = {1, 2, 0.5, -1, 2, 3, 0.25, 0.125};
    for (int i = 0; i < 8; ++i)
        SetCoef8(&r, c[i], i);
    int x = 0, y = 0;
    ApplyCoef8(&r, &x, &y, 3, 5, 7, 11, 9);
    // x = 1 + 0.5*3 + 2*7 + 0.25*9 = 18.75; y = 2 - 5 + 3*11 + 0.125*9 = 31.125
    QCOMPARE(x, 18);
    QCOMPARE(y, 31);
    ApplyCoef8(&r, &x, &y, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    QCOMPARE(x, INT_MAX); // far out of range: kept at the limit
}

// The two low bits choose the horizontal case and the next three the vertical one. In case 3, and
// in vertical case 20, a factor from -1 to 1 runs from no offset to the full extent, so 0 gives
// half of 7, cut to 3.
void tst_Geometry::alignmentOffset_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("c");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("centre and middle") << (2 | 8) << 0.0 << 0.0 << 3 << 5;
    QTest::newRow("factors") << (3 | 20) << 0.0 << 1.0 << 3 << 11;
    QTest::newRow("right and inset") << (1 | 16) << 0.0 << 0.0 << 7 << 9;
    QTest::newRow("left and top") << (0 | 4) << 0.0 << 0.0 << 0 << 0;
    QTest::newRow("bottom") << 12 << 0.0 << 0.0 << 0 << 11;
    QTest::newRow("factor -1 and none") << (3 | 24) << -1.0 << 0.0 << 0 << 0;
    QTest::newRow("factor 1 and none") << (3 | 28) << 1.0 << 0.0 << 7 << 0;
    QTest::newRow("vertical factor -1") << 20 << 0.0 << -1.0 << 0 << 0;
}

void tst_Geometry::alignmentOffset()
{
    QFETCH(int, flags);
    QFETCH(double, a);
    QFETCH(double, c);
    QFETCH(int, x);
    QFETCH(int, y);
    // The extents are 11 vertically and 7 horizontally, and the final 2 is the inset: 11 - 2 = 9
    // in the inset row. The two 99s must not influence the offsets.
    ANCHOR_BOX box = {99, 99, 11, 7, 2};
    int gotX = -1, gotY = -1;
    AlignmentOffset(&box, &gotX, &gotY, a, c, char(flags));
    QCOMPARE(gotX, x);
    QCOMPARE(gotY, y);
}

void tst_Geometry::translatePolylines()
{
    Buffer<point2<int>> line1, line2;
    const point2<int> p1[] = {{0, 0}, {1, 2}};
    const point2<int> p2[] = {{-5, 5}};
    line1.iAppend(p1, 2);
    line2.iAppend(p2, 1);
    Buffer<Buffer<point2<int>> *> lists;
    // The null entry must be skipped without ending the loop, as line2 after it has to move as
    // well.
    Buffer<point2<int>> *entries[] = {&line1, nullptr, &line2};
    lists.iAppend(entries, 3);
    TranslatePolylines(&lists, 10, -1);
    QCOMPARE(line1[1].x, 11);
    QCOMPARE(line1[1].y, 1);
    QCOMPARE(line2[0].x, 5);
    QCOMPARE(line2[0].y, 4);
    QCOMPARE(line1[0].y, -1);
}

QTEST_APPLESS_MAIN(tst_Geometry)
#include "tst_geometry.moc"
