/*
 * Tests the typed buffers: plain Buffer<int>, PtrArray, which deletes its pointees when it owns
 * them, and ObjectArray, which destroys the records it removes. The main concern is ownership:
 * removing an element must destroy it once, while moving it to another buffer must destroy
 * nothing. Tracked and Owner count destructions in static counters that init resets, and the tests
 * compare those counters after each step. The remaining tests cover block growth, range moves, the
 * search for a free id and the filling with consecutive numbers.
 */
#include <QtTest>

#include <climits>
#include <cstring>
#include "bufferids.h"
#include "objectarray.h"
#include "ptrarray.h"
#include "tbuftesthelpers.h"

namespace {

// Counts its destructions; owns a heap block so that a missed destruction leaks.
struct Tracked
{
    static int destroyed;
    explicit Tracked(int v) : value(v), block(new char[16]) {}
    ~Tracked()
    {
        ++destroyed;
        delete[] block;
    }
    int value;
    char *block;
};
int Tracked::destroyed = 0;

// A record that owns a heap block; ObjectArray takes such records by bytes.
struct Owner
{
    static int destroyed;
    char *block;
    ~Owner()
    {
        ++destroyed;
        delete[] block;
    }
};
int Owner::destroyed = 0;

// A destination that takes nothing.
template<class T>
class RefusingBuffer : public Buffer<T>
{
public:
    // Returning 0 reports failure, so a move into this buffer fails at the insertion and the
    // source has to stay as it was.
    int Replace(int, int, T *, int) override { return 0; }
};

// Null entries show up as -1, the counterpart of fillTracked, which stores null for a negative
// value.
QVector<int> valuesOf(const PtrArray<Tracked> &a)
{
    QVector<int> v;
    for (int i = 0; i < a.count; ++i)
        v << (a[i] ? a[i]->value : -1);
    return v;
}

void fillTracked(PtrArray<Tracked> &a, const QVector<int> &values)
{
    for (int v : values)
        a.Append(v < 0 ? nullptr : new Tracked(v));
}

} // namespace

class tst_TypedArrays : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void elementsFollowTheBlock();
    void moveRangeBetweenBuffers();
    void moveRangeWithinOneBuffer();
    void ptrArrayRelease_data();
    void ptrArrayRelease();
    void ptrArrayMoveKeepsPointees();
    void ptrArrayDestructorReleasesWhenOwning();
    void failedMoveKeepsElements();
    void objectArrayDestroysRemoved();
    void objectArrayMoveKeepsRecords();
    void findFreeId_data();
    void findFreeId();
    void standardFill_data();
    void standardFill();
};

// Qt Test calls this before each test function and each data row, so counts from one row do not
// reach the next.
void tst_TypedArrays::init()
{
    Tracked::destroyed = 0;
    Owner::destroyed = 0;
}

void tst_TypedArrays::elementsFollowTheBlock()
{
    Buffer<int> b(1, 0);
    setInts(b, {1});
    int **seen = b.pdata;
    // Inserts at the end, so index k holds k + 1. Growing from one element to 1000 gives the block
    // reason to move.
    for (int i = 2; i <= 1000; ++i)
        b.Replace(int(b.count), int(b.count), &i, 1);
    // pdata itself must not change while the buffer grows; reading through it then reaches the
    // current block.
    QCOMPARE(seen, b.pdata);
    QCOMPARE((*b.pdata)[999], 1000);
    QCOMPARE(b[500], 501);
}

void tst_TypedArrays::moveRangeBetweenBuffers()
{
    Buffer<int> here, there;
    setInts(here, {1, 2, 3, 4});
    // The arguments after the destination are the insertion index there, the first index here and
    // the number of elements: indexes 1 and 2 go to the front of there.
    QCOMPARE(here.MoveRangeTo(&there, 0, 1, 2), 1);
    QCOMPARE(intsOf(here), (QVector<int>{1, 4}));
    QCOMPARE(intsOf(there), (QVector<int>{2, 3}));
    QCOMPARE(here.MoveRangeTo(&there, 1, 1, 1), 1);
    QCOMPARE(intsOf(there), (QVector<int>{2, 4, 3}));
    QCOMPARE(here.MoveRangeTo(&there, 0, 0, 5), 0); // more than held
    QCOMPARE(intsOf(here), (QVector<int>{1}));
}

void tst_TypedArrays::moveRangeWithinOneBuffer()
{
    Buffer<int> b;
    setInts(b, {1, 2, 3, 4, 5});
    QCOMPARE(b.MoveRangeTo(&b, 0, 3, 2), 1);
    QCOMPARE(intsOf(b), (QVector<int>{4, 5, 1, 2, 3}));
    // Index 1 lies within the two elements to be moved, so there is no meaningful target; the call
    // returns 0 and the order stays.
    QCOMPARE(b.MoveRangeTo(&b, 1, 0, 2), 0); // into the moved span itself
    QCOMPARE(intsOf(b), (QVector<int>{4, 5, 1, 2, 3}));
}

void tst_TypedArrays::ptrArrayRelease_data()
{
    QTest::addColumn<bool>("owns");
    QTest::addColumn<QVector<int>>("values");
    QTest::addColumn<int>("deleted");
    QTest::newRow("owning") << true << QVector<int>{1, 2, 3, 4} << 3;
    QTest::newRow("not owning") << false << QVector<int>{1, 2, 3, 4} << 0;
    // Three entries are removed but one is null, so only two destructions are counted.
    QTest::newRow("null entries skipped") << true << QVector<int>{1, -1, 3, 4} << 2;
}

void tst_TypedArrays::ptrArrayRelease()
{
    QFETCH(bool, owns);
    QFETCH(QVector<int>, values);
    QFETCH(int, deleted);
    // Keeps the pointers beyond the life of the array, because in the row without ownership nobody
    // else deletes the four objects.
    QVector<Tracked *> all;
    {
        PtrArray<Tracked> a(0, 4, owns);
        fillTracked(a, values);
        for (int i = 0; i < a.count; ++i)
            all << a[i];
        QCOMPARE(a.Replace(0, 3, nullptr, 0), 1);
        QCOMPARE(Tracked::destroyed, deleted);
        QCOMPARE(valuesOf(a), QVector<int>{4});
    }
    if (!owns)
        qDeleteAll(all);
}

void tst_TypedArrays::ptrArrayMoveKeepsPointees()
{
    PtrArray<Tracked> from, to;
    fillTracked(from, {1, 2, 3, 4});
    QCOMPARE(from.MoveRangeTo(&to, 0, 1, 2), 1);
    QCOMPARE(Tracked::destroyed, 0);
    QCOMPARE(valuesOf(from), (QVector<int>{1, 4}));
    QCOMPARE(valuesOf(to), (QVector<int>{2, 3}));
    // The move must not leave the source without its ownership flag, or its remaining elements
    // would leak.
    QCOMPARE(int(from.owns), 1);
}

void tst_TypedArrays::ptrArrayDestructorReleasesWhenOwning()
{
    {
        PtrArray<Tracked> a;
        fillTracked(a, {1, 2, 3});
    }
    QCOMPARE(Tracked::destroyed, 3);
    Tracked *survivor = new Tracked(7);
    {
        // Both arrays refer to the same object without owning it. After the move b holds the
        // pointer twice, so a single owning array would already break the count below.
        PtrArray<Tracked> a(0, 4, 0);
        a.Append(survivor);
        PtrArray<Tracked> b(0, 4, 0);
        b.Append(survivor);
        QCOMPARE(a.MoveRangeTo(&b, 0, 0, 1), 1);
        QCOMPARE(int(a.owns), 0); // a non-owning array stays non-owning
    }
    // Checked before the delete, which raises the counter to 4.
    QCOMPARE(Tracked::destroyed, 3);
    delete survivor;
}

void tst_TypedArrays::failedMoveKeepsElements()
{
    PtrArray<Tracked> from;
    fillTracked(from, {1, 2, 3});
    RefusingBuffer<Tracked *> to;
    QCOMPARE(from.MoveRangeTo(&to, 0, 0, 2), 0);
    // A failed move must neither drop the elements from the source nor destroy them, since no
    // other buffer has taken them.
    QCOMPARE(valuesOf(from), (QVector<int>{1, 2, 3}));
    QCOMPARE(Tracked::destroyed, 0);
}

void tst_TypedArrays::objectArrayDestroysRemoved()
{
    {
        ObjectArray<Owner> a;
        for (int i = 0; i < 4; ++i) {
            Owner o{new char[8]};
            a.iAppend(&o, 1);
            // The record was copied by bytes, so two structs hold the same pointer. Without this
            // line the destructor of o would free the block at the end of each iteration.
            o.block = nullptr; // the array holds the block now
        }
        // The local records were counted too as they went out of scope, four in all, so the
        // counter restarts here.
        Owner::destroyed = 0;
        // The second argument is an exclusive end: indexes 1 and 2 are removed, which gives two
        // destructions.
        QCOMPARE(a.Replace(1, 3, nullptr, 0), 1);
        QCOMPARE(Owner::destroyed, 2);
        QCOMPARE(int(a.count), 2);
        // Nothing to remove and nothing to insert returns 0 and destroys no record.
        QCOMPARE(a.Replace(0, 0, nullptr, 0), 0);
        QCOMPARE(Owner::destroyed, 2);
    }
    // Two records went with Replace and the two left over with the array's destructor.
    QCOMPARE(Owner::destroyed, 4);
}

void tst_TypedArrays::objectArrayMoveKeepsRecords()
{
    ObjectArray<Owner> a, b;
    Owner o{new char[8]};
    a.iAppend(&o, 1);
    o.block = nullptr;
    Owner::destroyed = 0;
    QCOMPARE(a.MoveRangeTo(&b, 0, 0, 1), 1);
    QCOMPARE(Owner::destroyed, 0);
    QCOMPARE(int(a.count), 0);
    QCOMPARE(int(b.count), 1);
    QVERIFY(b[0].block);
}

void tst_TypedArrays::findFreeId_data()
{
    QTest::addColumn<QVector<int>>("ids");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("result");
    QTest::newRow("full run") << QVector<int>{1, 2, 3} << 1 << 0 << 4;
    QTest::newRow("gap") << QVector<int>{1, 2, 4} << 1 << 0 << 3;
    QTest::newRow("unsorted full run with sort") << QVector<int>{3, 1, 2} << 1 << 1 << 4;
    // With 2 as the first id, the sorted list 2, 3, 5 has its first hole at 4. The rows without
    // sort pass ids that are already ascending.
    QTest::newRow("unsorted gap with sort") << QVector<int>{5, 2, 3} << 2 << 1 << 4;
    QTest::newRow("first missing") << QVector<int>{2, 3} << 1 << 0 << 1;
    QTest::newRow("empty") << QVector<int>{} << 7 << 0 << 7;
    // The answer lies directly below INT_MAX, where a search that steps beyond the last id would
    // overflow.
    QTest::newRow("near the top") << QVector<int>{INT_MAX - 2, INT_MAX} << INT_MAX - 2 << 0 << INT_MAX - 1;
}

void tst_TypedArrays::findFreeId()
{
    QFETCH(QVector<int>, ids);
    QFETCH(int, first);
    QFETCH(int, sort);
    QFETCH(int, result);
    Buffer<int> b;
    setInts(b, ids);
    QCOMPARE(FindFreeId_Ex(&b, first, sort), result);
}

void tst_TypedArrays::standardFill_data()
{
    QTest::addColumn<QVector<int>>("initial");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("first");
    QTest::addColumn<QVector<int>>("expected");
    // The old four elements do not survive: the buffer shrinks to n and counts up from first.
    QTest::newRow("replaces content") << QVector<int>{9, 9, 9, 9} << 3 << 5 << QVector<int>{5, 6, 7};
    QTest::newRow("grows") << QVector<int>{} << 4 << -1 << QVector<int>{-1, 0, 1, 2};
    QTest::newRow("zero empties") << QVector<int>{1, 2} << 0 << 5 << QVector<int>{};
}

void tst_TypedArrays::standardFill()
{
    QFETCH(QVector<int>, initial);
    QFETCH(int, n);
    QFETCH(int, first);
    QFETCH(QVector<int>, expected);
    Buffer<int> b;
    setInts(b, initial);
    StandardFillEx(&b, n, first);
    QCOMPARE(intsOf(b), expected);
}

QTEST_APPLESS_MAIN(tst_TypedArrays)
#include "tst_typedarrays.moc"
