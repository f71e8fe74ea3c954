/*
 * Exercises an untyped growable array of fixed-size atoms, its typed wrapper, the free functions
 * that do the same work on bare heap blocks, and a set of three-argument comparators. Tests build
 * small buffers with a chosen reserve, increment and atom size, apply one or more edits, and
 * compare the resulting bytes, counts and return values. Table slots supply the rows and the test
 * of the same name fetches them by column name. Buffers are local to a test, so the tests share no
 * state and do not depend on one another's order. Refused edits are checked too: the content must
 * come out unchanged.
 */
#include <QtTest>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include "buffer.h"
#include "comparators.h"
#include "tbuftesthelpers.h"

namespace {

// An atom with an identity: compareKeys looks at the key alone, while tag holds the position
// before sorting, so two atoms with equal keys can still be told apart afterwards.
struct Tagged
{
    int key;
    int tag;
};

int compareKeys(void *a, void *b, void *)
{
    const int x = static_cast<Tagged *>(a)->key;
    const int y = static_cast<Tagged *>(b)->key;
    // Gives -1, 0 or 1 without subtracting. With INT_MAX against INT_MIN, x - y would overflow,
    // while this yields 1 - 0 = 1.
    return (x > y) - (x < y);
}

// Removes the duplicate being placed; the sort goes on at the same index.
void dropDuplicate(void *buffer, int *index, void *calls)
{
    static_cast<IndifferentBuffer *>(buffer)->iDelete(*index, 1);
    // The counter arrives through the untyped third argument of iSort, so it must point to an int
    // that outlives the sort.
    ++*static_cast<int *>(calls);
}

// A bare literal streamed into a test row is stored as a QString and would not fit a QByteArray
// column, hence this wrapper. A null pointer stays a null array, which replace() tells apart from
// an empty one.
QByteArray bytesOf(const char *text)
{
    return text ? QByteArray(text) : QByteArray();
}

} // namespace

// QtTest runs the private slots as tests. A slot whose name ends in _data fills a table first, and
// the matching test body then runs once per row. A new slot has to be declared here to be run.
class tst_IndifferentBuffer : public QObject
{
    Q_OBJECT

private slots:
    void growth_data();
    void growth();
    void firstAppendKeepsIncrement();
    void shrinkBack_data();
    void shrinkBack();
    void replace_data();
    void replace();
    void zeroTerminatedSources_data();
    void zeroTerminatedSources();
    void rewriteAt();
    void pushThrough_data();
    void pushThrough();
    void resetAndCompare();
    void makeCopy();
    void move_data();
    void move();
    void swap();
    void atomsizeRoundTrip();
    void appendOwnContent();
    void sortIsStable_data();
    void sortIsStable();
    void sortMergesEqualAtoms();
    void seekInSorted_data();
    void seekInSorted();
    void match_data();
    void match();
    void backwardMatchStaysInsideArray();
    void plainArrays();
    void comparatorsKeepOrder_data();
    void comparatorsKeepOrder();
    void compareIntBuffers_data();
    void compareIntBuffers();
};

void tst_IndifferentBuffer::growth_data()
{
    QTest::addColumn<int>("reserve");
    QTest::addColumn<int>("increment");
    QTest::addColumn<int>("request");
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<int>("newIncrement");
    QTest::newRow("within capacity") << 10 << 5 << 10 << qint64(10) << 5;
    // The new capacity is the request plus the increment held before the call, 100 + 5 = 105. The
    // increment is raised as well, but here no further than the old capacity of 10.
    QTest::newRow("increment from shortfall capped by capacity") << 10 << 5 << 100 << qint64(105) << 10;
    QTest::newRow("increment from shortfall") << 1000 << 5 << 1002 << qint64(1007) << 100;
    // Growing by a single atom still adds the full old increment, 11 + 100 = 111, and the
    // increment stays at 100.
    QTest::newRow("increment never decreases") << 10 << 100 << 11 << qint64(111) << 100;
    QTest::newRow("candidate 65535 kept") << 65535 << 0 << 65535 + 2000 << qint64(65535 + 2000) << 65535;
    // The old capacity of 100000 would allow a larger step, but the increment stops at 65536. The
    // row above ends at 65535, its old capacity, just under that ceiling.
    QTest::newRow("candidate above 65535 capped") << 100000 << 0 << 200000 << qint64(200000) << 65536;
}

void tst_IndifferentBuffer::growth()
{
    // QFETCH looks a column up by variable name and type, so both must agree with the addColumn
    // calls or the test aborts.
    QFETCH(int, reserve);
    QFETCH(int, increment);
    QFETCH(int, request);
    QFETCH(qint64, capacity);
    QFETCH(int, newIncrement);
    IndifferentBuffer b(reserve, increment, 1);
    QCOMPARE(b.Reserve(request), 1);
    QCOMPARE(qint64(b.capacity), capacity);
    QCOMPARE(b.increment, newIncrement);
    // The reserve given at construction is remembered apart from the capacity, because shrinking
    // later returns to it.
    QCOMPARE(qint64(b.initialCapacity), qint64(reserve));
}

// Growth from a capacity of 0 must not recompute the increment. Three atoms plus the increment of
// 7 give a capacity of 10, and the 7 survives.
void tst_IndifferentBuffer::firstAppendKeepsIncrement()
{
    IndifferentBuffer b(0, 7, 2);
    QCOMPARE(qint64(b.capacity), qint64(0));
    const char16_t text[] = u"abc";
    QCOMPARE(b.iAppend(text, 3), 1);
    QCOMPARE(qint64(b.capacity), qint64(10));
    QCOMPARE(b.increment, 7);
    QCOMPARE(contentOf(b), utf16Bytes(QStringLiteral("abc")));
}

void tst_IndifferentBuffer::shrinkBack_data()
{
    QTest::addColumn<int>("reserve");
    QTest::addColumn<int>("grownTo");
    QTest::addColumn<int>("keep");
    QTest::addColumn<qint64>("capacity");
    // Shrinking needs two conditions: a count below the reserve and a capacity of more than twice
    // the reserve. Here 3 < 4 and 20 > 8, so the block goes back to 4 atoms.
    QTest::newRow("more than twice the reserve shrinks") << 4 << 20 << 3 << qint64(4);
    // The capacity of 8 equals twice the reserve and is not above it, so the block is kept.
    QTest::newRow("twice the reserve stays") << 4 << 8 << 3 << qint64(8);
    // With 4 atoms left the count is not below the reserve of 4, so the capacity stays at 20
    // although it is far above 8.
    QTest::newRow("count at the reserve stays") << 4 << 20 << 4 << qint64(20);
    QTest::newRow("reserve 0 never shrinks") << 0 << 20 << 0 << qint64(20);
}

void tst_IndifferentBuffer::shrinkBack()
{
    QFETCH(int, reserve);
    QFETCH(int, grownTo);
    QFETCH(int, keep);
    QFETCH(qint64, capacity);
    // An increment of 0 makes the append allocate just grownTo atoms. That gives the capacity rows
    // an exact starting point, which is checked before the deletion.
    IndifferentBuffer b(reserve, 0, 4);
    QVector<int> values(grownTo);
    // Values start at 1, so an atom that was lost or zeroed during the shrink cannot pass for a
    // kept one.
    std::iota(values.begin(), values.end(), 1);
    b.iAppend(values.constData(), grownTo);
    QCOMPARE(qint64(b.capacity), qint64(grownTo));
    b.iDelete(keep, grownTo - keep);
    QCOMPARE(qint64(b.capacity), capacity);
    QCOMPARE(qint64(b.count), qint64(keep));
    QCOMPARE(contentOf(b), QByteArray(reinterpret_cast<const char *>(values.constData()), 4 * keep));
}

void tst_IndifferentBuffer::replace_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QByteArray>("source"); // a null array stands for a null source
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("result");
    // The range runs from `from` up to but not including `to`, so equal bounds make a pure
    // insertion: at 1, "XY" goes between "a" and "bc".
    QTest::newRow("insert in the middle") << bytesOf("abc") << 1 << 1 << bytesOf("XY") << 2 << bytesOf("aXYbc") << 1;
    QTest::newRow("insert at the end") << bytesOf("abc") << 3 << 3 << bytesOf("de") << 2 << bytesOf("abcde") << 1;
    // Atoms 1 to 3, "bcd", give way to a single "Z" and the tail "ef" moves down by two.
    QTest::newRow("replace by shorter run") << bytesOf("abcdef") << 1 << 4 << bytesOf("Z") << 1 << bytesOf("aZef") << 1;
    QTest::newRow("replace by longer run") << bytesOf("abc") << 0 << 1 << bytesOf("XYZ") << 3 << bytesOf("XYZbc") << 1;
    // A null source with length 0 turns the call into a deletion of atoms 2 and 3.
    QTest::newRow("delete") << bytesOf("abcdef") << 2 << 4 << QByteArray() << 0 << bytesOf("abef") << 1;
    QTest::newRow("delete everything") << bytesOf("abc") << 0 << 3 << QByteArray() << 0 << QByteArray("") << 1;
    // A length of -1 asks for the source to be measured up to its zero terminator. Other negative
    // lengths are refused, as the -5 in the last row shows.
    QTest::newRow("zero-terminated source") << bytesOf("ab") << 2 << 2 << bytesOf("cd") << -1 << bytesOf("abcd") << 1;
    // Nothing to remove and nothing to insert counts as a refusal with result 0, not as a
    // successful edit.
    QTest::newRow("empty edit refused") << bytesOf("abc") << 2 << 2 << bytesOf("x") << 0 << bytesOf("abc") << 0;
    QTest::newRow("start after end refused") << bytesOf("abc") << 3 << 2 << bytesOf("x") << 1 << bytesOf("abc") << 0;
    QTest::newRow("end past content refused") << bytesOf("abc") << 0 << 4 << bytesOf("x") << 1 << bytesOf("abc") << 0;
    QTest::newRow("negative start refused") << bytesOf("abc") << -1 << 1 << bytesOf("x") << 1 << bytesOf("abc") << 0;
    QTest::newRow("negative length refused") << bytesOf("abc") << 0 << 1 << bytesOf("x") << -5 << bytesOf("abc") << 0;
}

void tst_IndifferentBuffer::replace()
{
    QFETCH(QByteArray, initial);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QByteArray, source);
    QFETCH(int, n);
    QFETCH(QByteArray, expected);
    QFETCH(int, result);
    // The reserve of 2 is smaller than the initial texts of three or more atoms, so these edits
    // work on a block that has already grown.
    IndifferentBuffer b(2, 1, 1);
    b.iAppend(initial.constData(), initial.size());
    QCOMPARE(b.iReplace(from, to, source.isNull() ? nullptr : source.constData(), n), result);
    QCOMPARE(contentOf(b), expected);
}

void tst_IndifferentBuffer::zeroTerminatedSources_data()
{
    QTest::addColumn<int>("atomsize");
    QTest::addColumn<int>("atoms");
    QTest::newRow("16-bit units") << 2 << 5;
    QTest::newRow("32-bit words") << 4 << 3;
    QTest::newRow("doubles") << 8 << 2;
    // An atom size of 3 has no natural terminator type, so the scan looks for a 32-bit zero. The
    // words 7, -1, 9 precede it, which gives 3 atoms.
    QTest::newRow("other sizes count 32-bit words") << 3 << 3;
}

void tst_IndifferentBuffer::zeroTerminatedSources()
{
    QFETCH(int, atomsize);
    QFETCH(int, atoms);
    static const char16_t units[] = u"h\u00e9llo";
    // Non-zero values follow the terminator here and in the doubles below, so a scan that ran on
    // would give a larger count. The -1 checks that a word with all bits set does not end the
    // scan.
    static const int32_t words[] = {7, -1, 9, 0, 5};
    static const double doubles[] = {1.5, -2.0, 0.0, 3.0};
    const void *source = atomsize == 2 ? static_cast<const void *>(units)
                         : atomsize == 8 ? static_cast<const void *>(doubles) : static_cast<const void *>(words);
    IndifferentBuffer b(0, 4, atomsize);
    QCOMPARE(b.iAppend(source, -1), 1);
    QCOMPARE(int(b.count), atoms);
}

void tst_IndifferentBuffer::rewriteAt()
{
    IndifferentBuffer b(0, 4, 1);
    b.iAppend("abcd", 4);
    b.iRewriteAt(1, "X", 1);
    QCOMPARE(contentOf(b), QByteArray("aXcd"));
    // Rewriting overwrites in place and extends the content when it runs past the end: three atoms
    // from index 2 turn a count of 4 into 5.
    b.iRewriteAt(2, "YZW", 3);
    QCOMPARE(contentOf(b), QByteArray("aXYZW"));
    // Unlike iRewriteAt, iWrite replaces the whole content, so one atom remains of five.
    b.iWrite("q", 1);
    QCOMPARE(contentOf(b), QByteArray("q"));
    b.iEmpty();
    QCOMPARE(int(b.count), 0);
}

void tst_IndifferentBuffer::pushThrough_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QByteArray>("pushed");
    QTest::addColumn<QByteArray>("expected");
    // Pushed atoms enter at the front and the count stays fixed, so the last atoms fall off: "xy"
    // before "abc" leaves "xya".
    QTest::newRow("two into three") << QByteArray("abc") << QByteArray("xy") << QByteArray("xya");
    QTest::newRow("as many as held") << QByteArray("abc") << QByteArray("xyz") << QByteArray("xyz");
    // With room for two atoms, the first two pushed ones are kept and "yz" is dropped.
    QTest::newRow("more than held") << QByteArray("ab") << QByteArray("wxyz") << QByteArray("wx");
    // An empty buffer has no places to push through and stays empty, yet the call still reports 1.
    QTest::newRow("into empty") << QByteArray("") << QByteArray("xy") << QByteArray("");
}

void tst_IndifferentBuffer::pushThrough()
{
    QFETCH(QByteArray, initial);
    QFETCH(QByteArray, pushed);
    QFETCH(QByteArray, expected);
    IndifferentBuffer b(0, 4, 1);
    b.iAppend(initial.constData(), initial.size());
    QCOMPARE(b.iPushThrough(pushed.constData(), pushed.size()), 1);
    QCOMPARE(contentOf(b), expected);
}

void tst_IndifferentBuffer::resetAndCompare()
{
    IndifferentBuffer words(0, 4, 4);
    // On a little-endian machine these words lie in memory as the bytes "abcdefgh", which the
    // comparison below relies on.
    const int32_t values[] = {0x64636261, 0x68676665};
    words.iAppend(values, 2);
    IndifferentBuffer bytes(0, 4, 1);
    bytes.iAppend("abcdefgh", 8);
    QCOMPARE(words == bytes, 1); // same bytes, different atoms
    QCOMPARE(words != bytes, 0);
    bytes.Reset(2, 3);
    // The explicit length is needed because the array constructor would otherwise stop at the
    // first zero. Reset(2, 3) clears bytes 2 to 4 and leaves the count at 8.
    QCOMPARE(contentOf(bytes), QByteArray("ab\0\0\0fgh", 8));
    QCOMPARE(words == bytes, 0);
    // 6 + 5 = 11 exceeds the 8 bytes held, and the call clears nothing rather than just bytes 6
    // and 7.
    bytes.Reset(6, 5); // runs past the content: ignored
    QCOMPARE(contentOf(bytes), QByteArray("ab\0\0\0fgh", 8));
    // Atom size and reserve both differ here, so two empty buffers are equal by content alone.
    IndifferentBuffer empty1(0, 1, 1), empty2(3, 1, 4);
    QCOMPARE(empty1 == empty2, 1);
}

void tst_IndifferentBuffer::makeCopy()
{
    IndifferentBuffer b(0, 4, 2);
    // An empty buffer gives a null pointer, so callers must check the result before reading from
    // it.
    QVERIFY(!b.iMakeCopy());
    b.iAppend(u"xy", 2);
    char *copy = b.iMakeCopy();
    QVERIFY(copy);
    QCOMPARE(QByteArray(copy, 4), utf16Bytes(QStringLiteral("xy")));
    // The copy belongs to the caller and is released with delete[]. It holds two atoms of 2 bytes,
    // hence the 4 bytes compared above.
    delete[] copy;
}

void tst_IndifferentBuffer::move_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("expected");
    // `to` is the index the first moved atom has in the result, not a gap in the old order: "a"
    // ends up at index 2 of "bcad".
    QTest::newRow("one atom forward") << 0 << 2 << 1 << QByteArray("bcad");
    QTest::newRow("one atom backward") << 3 << 1 << 1 << QByteArray("adbc");
    // Source and target blocks touch, and the atoms between them slide the other way: "ab" lands
    // at index 2 while "cd" moves to the front.
    QTest::newRow("two atoms forward") << 0 << 2 << 2 << QByteArray("cdab");
    QTest::newRow("two atoms backward") << 2 << 0 << 2 << QByteArray("cdab");
    QTest::newRow("same place") << 1 << 1 << 2 << QByteArray("abcd");
    QTest::newRow("nothing to move") << 0 << 3 << 0 << QByteArray("abcd");
    // Two atoms placed at 3 would need index 4 of a four-atom buffer, so nothing is moved.
    QTest::newRow("target runs past the content") << 0 << 3 << 2 << QByteArray("abcd");
}

void tst_IndifferentBuffer::move()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, n);
    QFETCH(QByteArray, expected);
    IndifferentBuffer b(0, 4, 2);
    b.iAppend(u"abcd", 4);
    b.Move(from, to, n);
    QCOMPARE(contentOf(b), utf16Bytes(QString::fromLatin1(expected)));
}

void tst_IndifferentBuffer::swap()
{
    IndifferentBuffer b(0, 4, 4);
    const int32_t values[] = {1, 2, 3};
    b.iAppend(values, 3);
    b.Swap(0, 2);
    // Swapping an atom with itself must leave it intact.
    b.Swap(1, 1);
    b.Swap(1, 3); // past the content: ignored
    const int32_t expected[] = {3, 2, 1};
    QCOMPARE(contentOf(b), QByteArray(reinterpret_cast<const char *>(expected), 12));
}

void tst_IndifferentBuffer::atomsizeRoundTrip()
{
    IndifferentBuffer b(4, 2, 4);
    const int32_t values[] = {1, 2};
    b.iAppend(values, 2);
    // The call returns the former atom size, which the caller needs for RestoreAtomsize. Counts,
    // capacities and the increment are scaled to bytes: 2 * 4 = 8, 4 * 4 = 16 and 2 * 4 = 8.
    QCOMPARE(b.SetAtomsizeOne(), 4);
    QCOMPARE(int(b.count), 8);
    QCOMPARE(int(b.capacity), 16);
    QCOMPARE(int(b.initialCapacity), 16);
    QCOMPARE(b.increment, 8);
    b.iAppend("xy", 2);
    b.RestoreAtomsize(4);
    QCOMPARE(b.atomsize, 4);
    // Ten bytes do not fill whole 4-byte atoms, so the count is rounded up to 3 and the partial
    // atom is kept. The increment returns to 8 / 4 = 2.
    QCOMPARE(int(b.count), 3);
    QCOMPARE(b.increment, 2);
    // Only the ten written bytes are compared, since the last two bytes of the third atom were not
    // set by the append.
    QCOMPARE(QByteArray(b.data, 10), QByteArray(reinterpret_cast<const char *>(values), 8) + "xy");
}

void tst_IndifferentBuffer::appendOwnContent()
{
    // The block moves while it grows: the source must be taken before that.
    IndifferentBuffer b(4, 0, 1);
    // This fills the reserve of 4 with an increment of 0, so the next append has no spare room and
    // must grow the block that its own source lies in.
    b.iAppend("abcd", 4);
    QCOMPARE(b.iAppend(b.data, 4), 1);
    QCOMPARE(contentOf(b), QByteArray("abcdabcd"));
    // The source lies behind the insertion point, so opening the gap would shift it as well. The
    // expected text needs the "abc" that stood at index 4 before the edit.
    QCOMPARE(b.iInsertAt(1, b.data + 4, 3), 1);
    QCOMPARE(contentOf(b), QByteArray("aabcbcdabcd"));
}

void tst_IndifferentBuffer::sortIsStable_data()
{
    QTest::addColumn<QVector<int>>("keys");
    QTest::newRow("sorted") << QVector<int>{1, 2, 3};
    QTest::newRow("reversed") << QVector<int>{5, 4, 3, 2, 1};
    QTest::newRow("duplicate placed by search") << QVector<int>{3, 1, 2, 1};
    QTest::newRow("equal run before the slot") << QVector<int>{1, 1, 3, 1};
    QTest::newRow("many equal keys") << QVector<int>{2, 1, 2, 1, 1, 0, 2, 1, 0, 2, 2, 1};
    // These keys lie so far apart that a comparison by subtraction would overflow.
    QTest::newRow("extreme keys") << QVector<int>{INT_MAX, INT_MIN, 0, INT_MAX, INT_MIN};
    QTest::newRow("one atom") << QVector<int>{4};
    QTest::newRow("empty") << QVector<int>{};
}

void tst_IndifferentBuffer::sortIsStable()
{
    QFETCH(QVector<int>, keys);
    IndifferentBuffer b(0, 8, int(sizeof(Tagged)));
    QVector<Tagged> expected;
    for (int i = 0; i < keys.size(); ++i)
        expected << Tagged{keys[i], i};
    // The atoms have to be appended before the next line sorts `expected`, or the buffer would
    // start out sorted and the test would prove nothing.
    b.iAppend(expected.constData(), expected.size());
    std::stable_sort(expected.begin(), expected.end(), [](const Tagged &a, const Tagged &c) { return a.key < c.key; });
    // With no duplicate handler, equal atoms are kept, which is why the count must still match the
    // number of keys.
    b.iSort(compareKeys, nullptr, nullptr, nullptr);
    QCOMPARE(int(b.count), keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        Tagged t;
        // Copying the bytes out avoids assuming that the raw block is suitably aligned for a
        // Tagged.
        std::memcpy(&t, b.atom(i), sizeof t);
        QCOMPARE(t.key, expected[i].key);
        QCOMPARE(t.tag, expected[i].tag);
    }
}

void tst_IndifferentBuffer::sortMergesEqualAtoms()
{
    Buffer<int> b;
    setInts(b, {5, 3, 5, 1, 3, 3, 9, 1});
    int calls = 0;
    b.iSort(AsAtomComparator(CompInt), dropDuplicate, &calls, nullptr);
    QCOMPARE(intsOf(b), (QVector<int>{1, 3, 5, 9}));
    // Eight values hold four distinct ones, so the handler has to remove 8 - 4 = 4 atoms, one per
    // call.
    QCOMPARE(calls, 4);
}

void tst_IndifferentBuffer::seekInSorted_data()
{
    QTest::addColumn<QVector<int>>("values");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("found");
    const QVector<int> odd{1, 3, 7};
    // Without a match the index is where the key would have to be inserted to keep the order: 5
    // belongs before the 7 at index 2.
    QTest::newRow("between") << odd << 5 << 2 << 0;
    QTest::newRow("after the last") << odd << 9 << 3 << 0;
    QTest::newRow("equal inside") << odd << 3 << 1 << 1;
    QTest::newRow("equal first") << odd << 1 << 0 << 1;
    QTest::newRow("equal last") << odd << 7 << 2 << 1;
    QTest::newRow("before the first") << odd << 0 << 0 << 0;
    QTest::newRow("empty") << QVector<int>{} << 4 << 0 << 0;
    QTest::newRow("far below") << QVector<int>{INT_MAX - 1, INT_MAX} << INT_MIN << 0 << 0;
    QTest::newRow("far above") << QVector<int>{INT_MIN, INT_MIN + 1} << INT_MAX << 2 << 0;
}

void tst_IndifferentBuffer::seekInSorted()
{
    QFETCH(QVector<int>, values);
    QFETCH(int, key);
    QFETCH(int, index);
    QFETCH(int, found);
    Buffer<int> b;
    setInts(b, values);
    // The start value 7 is neither of the two answers, so a flag that was left unwritten would be
    // noticed.
    unsigned char flag = 7;
    QCOMPARE(b.iSeekPosInSortedBuf(AsAtomComparator(CompInt), &key, &flag, nullptr), index);
    QCOMPARE(int(flag), found);
}

void tst_IndifferentBuffer::match_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("result");
    // The indices are a 0, CR 1, b 2, b 3, CR 4, c 5, which makes a length of 6.
    const QByteArray lines("a\rbb\rc");
    QTest::newRow("forward first CR") << lines << 0 << 1 << QByteArray("\r") << 0 << 6 << 1;
    QTest::newRow("forward from inside") << lines << 2 << 1 << QByteArray("\r") << 0 << 6 << 4;
    QTest::newRow("backward last CR") << lines << 5 << -1 << QByteArray("\r") << 0 << 6 << 4;
    // Going down from 3 the search may look at 3 and 2; the CR at 1 lies below the lowest index,
    // so the result is -1.
    QTest::newRow("backward stops at lowest") << lines << 3 << -1 << QByteArray("\r") << 2 << 6 << -1;
    // The "c" at 5 matches, but the two-atom pattern would need index 6, which is the limit.
    QTest::newRow("forward pattern longer than the rest") << lines << 5 << 1 << QByteArray("c\r") << 0 << 6 << -1;
    QTest::newRow("pattern of two") << lines << 0 << 1 << QByteArray("b\r") << 0 << 6 << 3;
    // An empty pattern matches at once, so the start index comes back.
    QTest::newRow("empty pattern") << lines << 3 << 1 << QByteArray("") << 0 << 6 << 3;
    // From 3 up to 6 there are three atoms, fewer than the four in the pattern, so the call fails
    // although the text does begin with it.
    QTest::newRow("span too short") << lines << 0 << 1 << QByteArray("a\rbb") << 3 << 6 << -1;
    // The limit of 100 is reduced to the count of 6, so the comparison after the "c" does not
    // leave the content.
    QTest::newRow("limit past content is cut") << lines << 0 << 1 << QByteArray("cX") << 0 << 100 << -1;
}

void tst_IndifferentBuffer::match()
{
    QFETCH(QByteArray, text);
    QFETCH(int, start);
    QFETCH(int, direction);
    QFETCH(QByteArray, pattern);
    QFETCH(int, lowest);
    QFETCH(int, limit);
    QFETCH(int, result);
    IndifferentBuffer b(0, 4, 1);
    b.iAppend(text.constData(), text.size());
    QCOMPARE(b.iGetMatch(start, direction, pattern.constData(), pattern.size(), lowest, limit), result);
}

void tst_IndifferentBuffer::backwardMatchStaysInsideArray()
{
    // An exactly sized heap array: a comparison past its end would be caught by ASan.
    char *text = static_cast<char *>(std::malloc(4));
    std::memcpy(text, "xy\r\n", 4);
    // A match at the start index 3 would need bytes 3 and 4 of a four-byte block. The first place
    // where two bytes fit is 2, and that is where the pair stands.
    QCOMPARE(iGetMatchInArray(text, 1, 3, -1, "\r\n", 2, 0, 4), 2);
    QCOMPARE(iGetMatchInArray(text, 1, 3, -1, "zz", 2, 0, 4), -1);
    std::free(text);
}

void tst_IndifferentBuffer::plainArrays()
{
    int *a = static_cast<int *>(iRealloc(4, nullptr, 0, 3, 1));
    QVERIFY(a);
    // The last argument asks for new atoms to be zeroed, and this holds for a first allocation
    // from null as well as for the growth from 3 to 5 below.
    QCOMPARE(a[0] + a[1] + a[2], 0);
    a[0] = 1; a[1] = 2; a[2] = 3;
    a = static_cast<int *>(iRealloc(4, a, 3, 5, 1));
    QCOMPARE((QVector<int>{a[0], a[1], a[2], a[3], a[4]}), (QVector<int>{1, 2, 3, 0, 0}));
    a = static_cast<int *>(iRealloc(4, a, 5, 2, 0));
    QCOMPARE((QVector<int>{a[0], a[1]}), (QVector<int>{1, 2}));

    // Insertion and deletion take the address of the pointer because the block may move. A copy
    // such as `a` or `b` must be read again from `array` after a call that changes the size.
    void *array = a;
    const int inserted[] = {8, 9};
    QCOMPARE(iInsertInArray(4, &array, 2, 1, 2, inserted), 4);
    // Inserting no atoms returns the old count of 4 and changes nothing.
    QCOMPARE(iInsertInArray(4, &array, 4, 0, 0, inserted), 4);
    int *b = static_cast<int *>(array);
    QCOMPARE((QVector<int>{b[0], b[1], b[2], b[3]}), (QVector<int>{1, 8, 9, 2}));
    QCOMPARE(iDeleteInArray(4, &array, 4, 1, 2), 2);
    b = static_cast<int *>(array);
    QCOMPARE((QVector<int>{b[0], b[1]}), (QVector<int>{1, 2}));
    // Deleting the last atoms releases the block and sets the pointer to null, so there is nothing
    // left to free at the end.
    QCOMPARE(iDeleteInArray(4, &array, 2, 0, 2), 0);
    QVERIFY(!array);
    QVERIFY(!iRealloc(4, nullptr, 0, 0, 0));
}

void tst_IndifferentBuffer::comparatorsKeepOrder_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("min against max") << INT_MIN << INT_MAX << -1;
    QTest::newRow("max against min") << INT_MAX << INT_MIN << 1;
    // INT_MAX - (-1) overflows, and a comparator that subtracts would typically report the wrong
    // sign here.
    QTest::newRow("max against minus one") << INT_MAX << -1 << 1;
    QTest::newRow("min against one") << INT_MIN << 1 << -1;
    QTest::newRow("equal") << 42 << 42 << 0;
}

void tst_IndifferentBuffer::comparatorsKeepOrder()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, sign);
    // Several comparators promise no more than a sign, so their results are reduced to -1, 0 or 1
    // before the comparison.
    auto signOf = [](int r) { return (r > 0) - (r < 0); };
    QCOMPARE(signOf(CompInt(&a, &b, nullptr)), sign);
    // The second pair is the first one reversed. By first member, ma against mb compares a with b;
    // by second member, the order mb against ma is needed to compare a with b again.
    MAPPING ma{a, b}, mb{b, a};
    QCOMPARE(signOf(CompMAPPING(&a, &mb, nullptr)), sign);
    QCOMPARE(signOf(CompMAPPING_by_in(&ma, &mb, nullptr)), sign);
    QCOMPARE(signOf(CompMAPPING_by_out(&mb, &ma, nullptr)), sign);
    double da = a, db = b;
    // CompDouble is checked without signOf, so it has to return exactly -1, 0 or 1; CompVoidAddr
    // below is held to the same.
    QCOMPARE(CompDouble(&da, &db, nullptr), sign);
    short sa = short(a >> 16), sb = short(b >> 16);
    QCOMPARE(signOf(CompShort(&sa, &sb, nullptr)), (sa > sb) - (sa < sb));
    char16_t ua = char16_t(a), ub = char16_t(b);
    QCOMPARE(signOf(CompWCHAR(&ua, &ub, nullptr)), (ua > ub) - (ua < ub));
    // Where pointers have 64 bits, the shift moves the values past 32 bits, so an address
    // difference squeezed into an int would go wrong. Addresses order as unsigned numbers: INT_MIN
    // becomes 0x80000000 and ranks above INT_MAX, unlike in the int checks.
    void *pa = reinterpret_cast<void *>(uintptr_t(unsigned(a)) << 8), *pb = reinterpret_cast<void *>(uintptr_t(unsigned(b)) << 8);
    QCOMPARE(CompVoidAddr(&pa, &pb, nullptr), (unsigned(a) > unsigned(b)) - (unsigned(a) < unsigned(b)));
}

void tst_IndifferentBuffer::compareIntBuffers_data()
{
    QTest::addColumn<QVector<int>>("a");
    QTest::addColumn<QVector<int>>("b");
    QTest::addColumn<int>("result");
    QTest::newRow("equal") << QVector<int>{1, 2} << QVector<int>{1, 2} << 0;
    QTest::newRow("smaller element") << QVector<int>{1, 2} << QVector<int>{1, 3} << -1;
    // The first differing element decides before the length does: 4 > 1, although the other buffer
    // is longer.
    QTest::newRow("larger element") << QVector<int>{4} << QVector<int>{1, 9} << 1;
    QTest::newRow("longer after an equal prefix") << QVector<int>{1, 2, 0} << QVector<int>{1, 2} << 1;
    QTest::newRow("shorter after an equal prefix") << QVector<int>{1} << QVector<int>{1, 2} << -1;
    QTest::newRow("far apart") << QVector<int>{INT_MIN} << QVector<int>{INT_MAX} << -1;
    QTest::newRow("far apart reversed") << QVector<int>{INT_MAX} << QVector<int>{-2} << 1;
}

void tst_IndifferentBuffer::compareIntBuffers()
{
    QFETCH(QVector<int>, a);
    QFETCH(QVector<int>, b);
    QFETCH(int, result);
    Buffer<int> x, y;
    setInts(x, a);
    setInts(y, b);
    // The comparator receives addresses of atoms, and the atoms in question are pointers to
    // buffers, hence the extra level of indirection.
    Buffer<int> *px = &x, *py = &y;
    QCOMPARE(CompBUFINT(&px, &py, nullptr), result);
}

// No application object is created, so tests added here must not need an event loop or other
// application services.
QTEST_APPLESS_MAIN(tst_IndifferentBuffer)
#include "tst_indifferentbuffer.moc"
