/*
 * Checks the range-set functions on Buffer<RANGE>, where a set of ints is held as ascending
 * half-open [first, end) ranges with a gap between neighbours. Table-driven tests load a buffer
 * with setRanges, call one function and compare the ranges literally through rangesOf, so an
 * unmerged pair fails even when it holds the right values. againstModel repeats the operations on
 * random sets and takes its expected results from std::set. The last two tests cover a result
 * buffer that is also an input, and values next to INT_MIN and INT_MAX.
 */
#include <QtTest>

#include <climits>
#include <set>
#include "rangesets.h"
#include "tbuftesthelpers.h"

namespace {

typedef QVector<QPair<int, int>> Ranges; // (first, end) pairs
typedef std::set<int> Model;

// The values the tests draw from.
const int Low = -3;
// Exclusive: randomModel draws from -3 to 23. The span is kept small so that random ranges often
// touch, merge and split.
const int High = 24;

// Replaces the content of b with the ranges exactly as given. Nothing is sorted or merged here, so
// the caller must pass ascending ranges with gaps between them.
void setRanges(Buffer<RANGE> &b, const Ranges &ranges)
{
    b.iEmpty();
    for (const auto &r : ranges) {
        const RANGE range = {r.first, r.second};
        b.iAppend(&range, 1);
    }
}

Ranges rangesOf(const Buffer<RANGE> &b)
{
    Ranges r;
    for (int i = 0; i < b.count; ++i)
        r << qMakePair(b[i].first, b[i].end);
    return r;
}

// Expands the ranges value by value, so the cost grows with the number of values held; use it only
// on small sets. Overlapping or touching ranges collapse here, which is why callers check
// isValidSet as well.
Model modelOf(const Buffer<RANGE> &b)
{
    Model m;
    for (int i = 0; i < b.count; ++i)
        for (int v = b[i].first; v < b[i].end; ++v)
            m.insert(v);
    return m;
}

// The one valid range form of a set of values.
Ranges rangesOf(const Model &m)
{
    Ranges r;
    // std::set iterates in ascending order, so a value either equals the end of the last range and
    // extends it, or opens a new one: {1, 2, 4} gives (1, 3), (4, 5).
    for (int v : m) {
        if (!r.isEmpty() && r.last().second == v)
            r.last().second = v + 1;
        else
            r << qMakePair(v, v + 1);
    }
    return r;
}

bool isValidSet(const Buffer<RANGE> &b)
{
    for (int i = 0; i < b.count; ++i) {
        // The comparison with the previous end is >=, so touching ranges are rejected too: {1, 3},
        // {3, 5} should have been {1, 5}. An empty buffer passes.
        if (b[i].first >= b[i].end || (i > 0 && b[i - 1].end >= b[i].first))
            return false;
    }
    return true;
}

Model randomModel(QRandomGenerator &random)
{
    Model m;
    // One density from 1 to 99 percent is drawn per set, so the rounds range from nearly empty
    // sets to nearly full ones instead of clustering around half full.
    const int density = random.bounded(1, 100);
    for (int v = Low; v < High; ++v) {
        if (random.bounded(100) < density)
            m.insert(v);
    }
    return m;
}

} // namespace

class tst_RangeSets : public QObject
{
    Q_OBJECT

private slots:
    void add_data();
    void add();
    void remove_data();
    void remove();
    void membershipCountAndFreeId();
    void spannedRanges_data();
    void spannedRanges();
    void setAlgebra_data();
    void setAlgebra();
    void complement_data();
    void complement();
    void complementOfRanges_data();
    void complementOfRanges();
    void againstModel();
    void resultMayBeAnInput();
    void topOfTheIntRange();
};

void tst_RangeSets::add_data()
{
    QTest::addColumn<Ranges>("set");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("result");
    QTest::addColumn<Ranges>("expected");
    const Ranges oneToFive{{1, 5}};
    // 5 is the exclusive end of the first range and sits just below the start of the second, so
    // one insertion has to close the gap and drop a range.
    QTest::newRow("joins two ranges") << Ranges{{1, 5}, {6, 9}} << 5 << 1 << Ranges{{1, 9}};
    QTest::newRow("extends the end") << oneToFive << 5 << 1 << Ranges{{1, 6}};
    QTest::newRow("extends the start") << oneToFive << 0 << 1 << Ranges{{0, 5}};
    // A result of 0 means the set did not change.
    QTest::newRow("already held") << oneToFive << 3 << 0 << oneToFive;
    QTest::newRow("new range after") << oneToFive << 10 << 1 << Ranges{{1, 5}, {10, 11}};
    QTest::newRow("new range before") << oneToFive << -4 << 1 << Ranges{{-4, -3}, {1, 5}};
    QTest::newRow("into the empty set") << Ranges{} << 7 << 1 << Ranges{{7, 8}};
}

void tst_RangeSets::add()
{
    QFETCH(Ranges, set);
    QFETCH(int, value);
    QFETCH(int, result);
    QFETCH(Ranges, expected);
    Buffer<RANGE> s;
    setRanges(s, set);
    QCOMPARE(AddToRanges(value, &s), result);
    QCOMPARE(rangesOf(s), expected);
}

void tst_RangeSets::remove_data()
{
    QTest::addColumn<Ranges>("set");
    QTest::addColumn<int>("value");
    QTest::addColumn<Ranges>("expected");
    // Removing an inner value leaves one range more than before: 3 becomes the exclusive end of
    // the left part, and the right part starts at 4.
    QTest::newRow("splits") << Ranges{{1, 6}} << 3 << Ranges{{1, 3}, {4, 6}};
    QTest::newRow("empties") << Ranges{{1, 2}} << 1 << Ranges{};
    // 5 is the last value of {1, 6}, since the end is exclusive; only the end moves and no empty
    // range may stay behind.
    QTest::newRow("cuts the end") << Ranges{{1, 6}} << 5 << Ranges{{1, 5}};
    QTest::newRow("cuts the start") << Ranges{{1, 6}, {8, 9}} << 1 << Ranges{{2, 6}, {8, 9}};
    QTest::newRow("not held") << Ranges{{1, 6}} << 7 << Ranges{{1, 6}};
    QTest::newRow("empty set") << Ranges{} << 0 << Ranges{};
}

void tst_RangeSets::remove()
{
    QFETCH(Ranges, set);
    QFETCH(int, value);
    QFETCH(Ranges, expected);
    Buffer<RANGE> s;
    setRanges(s, set);
    RemoveFromRanges(value, &s);
    QCOMPARE(rangesOf(s), expected);
}

void tst_RangeSets::membershipCountAndFreeId()
{
    Buffer<RANGE> s;
    setRanges(s, {{1, 4}, {6, 8}});
    // 4 is the exclusive end of the first range and therefore not a member.
    QCOMPARE(FallInRanges(4, &s), 0);
    // The result is the one-based position of the range holding the value, which leaves 0 free to
    // mean that no range holds it.
    QCOMPARE(FallInRanges(6, &s), 2);
    QCOMPARE(FallInRanges(1, &s), 1);
    QCOMPARE(CountValuesInRanges(&s), 5);
    QCOMPARE(FindFreeId(&s, 1), 4);
    QCOMPARE(FindFreeId(&s, 7), 8); // the range holding start is skipped, not the first one
    // 5 lies in the gap between the ranges, so the start value itself is the answer.
    QCOMPARE(FindFreeId(&s, 5), 5);
    setRanges(s, {{3, 4}});
    QCOMPARE(FindFreeId(&s, 1), 1);
    setRanges(s, {});
    QCOMPARE(FindFreeId(&s, 7), 7);
    QCOMPARE(CountValuesInRanges(&s), 0);
    // The first range holds 2^31 values and the second 2^31 - 2, so the sum does not fit an int
    // and the count has to stop at INT_MAX.
    setRanges(s, {{INT_MIN, 0}, {1, INT_MAX}});
    QCOMPARE(CountValuesInRanges(&s), INT_MAX); // more values than an int counts
}

void tst_RangeSets::spannedRanges_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("end");
    // The span [2, 6) meets {1, 3} and {5, 7}, at indexes 0 and 1; the end index is exclusive,
    // hence 2.
    QTest::newRow("two ranges") << 2 << 6 << 0 << 2;
    // [3, 5) touches the end of {1, 3} and the start of {5, 7} but shares no value with either.
    // Both indexes then name the place between them, 1.
    QTest::newRow("in a gap") << 3 << 5 << 1 << 1;
    QTest::newRow("all") << -10 << 100 << 0 << 3;
    QTest::newRow("after all") << 12 << 20 << 3 << 3;
}

void tst_RangeSets::spannedRanges()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, first);
    QFETCH(int, end);
    Buffer<RANGE> s;
    setRanges(s, {{1, 3}, {5, 7}, {9, 12}});
    // No row expects -1, so an output that is left unwritten fails the compares below.
    int firstIndex = -1, endIndex = -1;
    QCOMPARE(GetSpannedRanges(s.items(), int(s.count), from, to, &firstIndex, &endIndex), end - first);
    QCOMPARE(firstIndex, first);
    QCOMPARE(endIndex, end);
}

void tst_RangeSets::setAlgebra_data()
{
    QTest::addColumn<Ranges>("a");
    QTest::addColumn<Ranges>("b");
    QTest::addColumn<Ranges>("unionAB");
    QTest::addColumn<Ranges>("intersection");
    QTest::addColumn<int>("aInB");
    // {1, 3} and {3, 5} share no value, so the intersection is empty, yet the union must join them
    // into {1, 5}.
    QTest::newRow("union with adjacency") << Ranges{{1, 3}, {10, 12}} << Ranges{{3, 5}, {7, 8}}
                                          << Ranges{{1, 5}, {7, 8}, {10, 12}} << Ranges{} << 0;
    QTest::newRow("intersection over two ranges") << Ranges{{1, 5}, {8, 10}} << Ranges{{3, 9}}
                                                  << Ranges{{1, 10}} << Ranges{{3, 5}, {8, 9}} << 0;
    QTest::newRow("subset") << Ranges{{2, 3}} << Ranges{{1, 5}} << Ranges{{1, 5}} << Ranges{{2, 3}} << 1;
    // a holds 5 and b ends before it, so they overlap in 2 to 4 without a being a subset.
    QTest::newRow("runs past the end") << Ranges{{2, 6}} << Ranges{{1, 5}} << Ranges{{1, 6}} << Ranges{{2, 5}} << 0;
    QTest::newRow("starts before") << Ranges{{0, 1}} << Ranges{{1, 5}} << Ranges{{0, 5}} << Ranges{} << 0;
    // The empty set counts as a subset, although it intersects nothing.
    QTest::newRow("empty a") << Ranges{} << Ranges{{1, 2}} << Ranges{{1, 2}} << Ranges{} << 1;
    QTest::newRow("b range over several a ranges") << Ranges{{1, 2}, {4, 5}, {7, 8}} << Ranges{{0, 9}}
                                                   << Ranges{{0, 9}} << Ranges{{1, 2}, {4, 5}, {7, 8}} << 1;
}

void tst_RangeSets::setAlgebra()
{
    QFETCH(Ranges, a);
    QFETCH(Ranges, b);
    QFETCH(Ranges, unionAB);
    QFETCH(Ranges, intersection);
    QFETCH(int, aInB);
    Buffer<RANGE> x, y, result;
    setRanges(x, a);
    setRanges(y, b);
    // A leftover range that must be gone afterwards: union and intersection replace the content of
    // the result, unlike GetComplementOfRanges, which appends.
    setRanges(result, {{100, 101}});
    GetUnionOfRanges(&result, &x, &y);
    QCOMPARE(rangesOf(result), unionAB);
    // The operands are swapped to show that their order does not affect the union.
    GetUnionOfRanges(&result, &y, &x);
    QCOMPARE(rangesOf(result), unionAB);
    GetIntersectionOfRanges(&result, &x, &y);
    QCOMPARE(rangesOf(result), intersection);
    QCOMPARE(CheckIntersectionOfRanges(&x, &y), int(!intersection.isEmpty()));
    QCOMPARE(IsSubset(&x, &y), aInB);
}

void tst_RangeSets::complement_data()
{
    QTest::addColumn<Ranges>("set");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("end");
    QTest::addColumn<Ranges>("expected");
    QTest::newRow("hole in the middle") << Ranges{{1, 10}} << 3 << 5 << Ranges{{1, 3}, {5, 10}};
    QTest::newRow("all of it") << Ranges{{1, 10}} << 0 << 20 << Ranges{};
    QTest::newRow("the tail") << Ranges{{1, 10}} << 5 << 20 << Ranges{{1, 5}};
    QTest::newRow("the head") << Ranges{{1, 10}, {12, 14}} << 0 << 4 << Ranges{{4, 10}, {12, 14}};
    // The span [3, 11) cuts the end of the first range, drops {6, 8} whole and cuts the start of
    // the last one.
    QTest::newRow("across ranges") << Ranges{{1, 4}, {6, 8}, {10, 13}} << 3 << 11
                                   << Ranges{{1, 3}, {11, 13}};
    // An empty span inside a range must not split it into {1, 2}, {2, 4}.
    QTest::newRow("empty span") << Ranges{{1, 4}} << 2 << 2 << Ranges{{1, 4}};
}

void tst_RangeSets::complement()
{
    QFETCH(Ranges, set);
    QFETCH(int, first);
    QFETCH(int, end);
    QFETCH(Ranges, expected);
    Buffer<RANGE> s;
    setRanges(s, set);
    RANGE span = {first, end};
    // Works in place: the values of the span are taken out of s, and the rest of s stays.
    GetComplement(&s, &span);
    QCOMPARE(rangesOf(s), expected);
}

void tst_RangeSets::complementOfRanges_data()
{
    QTest::addColumn<Ranges>("set");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<Ranges>("appended");
    QTest::newRow("gaps and tail") << Ranges{{2, 4}, {6, 7}} << 0 << 10 << Ranges{{0, 2}, {4, 6}, {7, 10}};
    // 2 is held, so the first gap starts at the end of that range, 3, and not at the start of the
    // span.
    QTest::newRow("starting inside a range") << Ranges{{0, 3}, {5, 6}} << 2 << 8 << Ranges{{3, 5}, {6, 8}};
    QTest::newRow("empty set") << Ranges{} << 0 << 10 << Ranges{{0, 10}};
    QTest::newRow("fully covered") << Ranges{{0, 10}} << 2 << 8 << Ranges{};
    QTest::newRow("empty span") << Ranges{} << 5 << 5 << Ranges{};
    QTest::newRow("inverted span") << Ranges{{20, 30}} << 9 << 2 << Ranges{};
}

void tst_RangeSets::complementOfRanges()
{
    QFETCH(Ranges, set);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(Ranges, appended);
    Buffer<RANGE> s, result;
    setRanges(s, set);
    // Content that must survive, because the gaps are appended. It lies below the spans used in
    // the rows, so the combined list stays in ascending order.
    setRanges(result, {{-100, -90}});
    GetComplementOfRanges(&result, &s, from, to);
    // The outer parentheses keep the commas of the braced list from being read as separators of
    // macro arguments.
    QCOMPARE(rangesOf(result), (Ranges{{-100, -90}} + appended));
}

void tst_RangeSets::againstModel()
{
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    // Adding or reordering a draw changes the rounds after it.
    QRandomGenerator random(20261214);
    for (int round = 0; round < 300; ++round) {
        const Model ma = randomModel(random), mb = randomModel(random);
        Buffer<RANGE> a, b, result;
        setRanges(a, rangesOf(ma));
        setRanges(b, rangesOf(mb));

        Model both, either = ma;
        either.insert(mb.begin(), mb.end());
        for (int v : ma)
            if (mb.count(v))
                both.insert(v);
        GetUnionOfRanges(&result, &a, &b);
        QCOMPARE(rangesOf(result), rangesOf(either));
        GetIntersectionOfRanges(&result, &a, &b);
        QCOMPARE(rangesOf(result), rangesOf(both));
        QCOMPARE(CheckIntersectionOfRanges(&a, &b), int(!both.empty()));
        // a is a subset exactly when intersecting it with b loses nothing. For an empty a this
        // compares 0 with 0 and expects 1.
        QCOMPARE(IsSubset(&a, &b), int(both.size() == ma.size()));
        QCOMPARE(CountValuesInRanges(&a), int(ma.size()));

        // from is initialised before to uses it. The upper bounds are exclusive, so from is -3 to
        // 23 and to is from + 1 to 25: the span is never empty and can run past the largest value.
        const int from = random.bounded(Low, High), to = random.bounded(from + 1, High + 2);
        Model outside;
        for (int v = from; v < to; ++v)
            if (!ma.count(v))
                outside.insert(v);
        // Needed because GetComplementOfRanges appends; the intersection from above would
        // otherwise stay in front.
        result.iEmpty();
        GetComplementOfRanges(&result, &a, from, to);
        QCOMPARE(rangesOf(result), rangesOf(outside));

        Model cut = ma;
        for (int v = from; v < to; ++v)
            cut.erase(v);
        Buffer<RANGE> c;
        setRanges(c, rangesOf(ma));
        RANGE span = {from, to};
        GetComplement(&c, &span);
        QCOMPARE(rangesOf(c), rangesOf(cut));

        int freeId = from;
        // Ends at 24 at the latest, since the model holds no value from High upwards.
        while (ma.count(freeId))
            ++freeId;
        QCOMPARE(FindFreeId(&a, from), freeId);

        // Draws from -4 to 24, one value beyond the model on either side, so edits also happen
        // outside the outermost ranges.
        const int v = random.bounded(Low - 1, High + 1);
        QCOMPARE(FallInRanges(v, &a) != 0, ma.count(v) == 1);
        Model added = ma, removed = ma;
        added.insert(v);
        removed.erase(v);
        Buffer<RANGE> edit;
        setRanges(edit, rangesOf(ma));
        QCOMPARE(AddToRanges(v, &edit), int(!ma.count(v)));
        // Both checks are needed: modelOf alone would accept {1, 3}, {3, 5}, and isValidSet alone
        // would accept wrong values.
        QVERIFY(isValidSet(edit));
        QCOMPARE(modelOf(edit), added);
        setRanges(edit, rangesOf(ma));
        RemoveFromRanges(v, &edit);
        QVERIFY(isValidSet(edit));
        QCOMPARE(modelOf(edit), removed);

        int firstIndex, endIndex;
        GetSpannedRanges(a.items(), int(a.count), from, to, &firstIndex, &endIndex);
        for (int i = 0; i < a.count; ++i) {
            // Half-open spans overlap only when both comparisons are strict; a range that merely
            // touches from or to does not count. The index interval must hold exactly the ranges
            // that meet the span.
            const bool meets = a[i].first < to && a[i].end > from;
            QCOMPARE(i >= firstIndex && i < endIndex, meets);
        }
    }
}

void tst_RangeSets::resultMayBeAnInput()
{
    Buffer<RANGE> a, b;
    setRanges(a, {{1, 3}, {8, 9}});
    setRanges(b, {{2, 5}});
    // The result is also the first operand, so its ranges must not be overwritten before they have
    // been read.
    GetUnionOfRanges(&a, &a, &b);
    QCOMPARE(rangesOf(a), (Ranges{{1, 5}, {8, 9}}));
    // Here the result is the second operand, and a already holds the union from the step above.
    GetIntersectionOfRanges(&b, &a, &b);
    QCOMPARE(rangesOf(b), (Ranges{{2, 5}}));
}

void tst_RangeSets::topOfTheIntRange()
{
    Buffer<RANGE> s;
    setRanges(s, {{INT_MAX - 2, INT_MAX - 1}});
    // The range grows to the end INT_MAX, the largest end an int can express.
    QCOMPARE(AddToRanges(INT_MAX - 1, &s), 1);
    QCOMPARE(rangesOf(s), (Ranges{{INT_MAX - 2, INT_MAX}}));
    QCOMPARE(AddToRanges(INT_MAX, &s), 0); // has no exclusive end
    QCOMPARE(FallInRanges(INT_MAX, &s), 0);
    // The lowest int can be stored, as its exclusive end INT_MIN + 1 exists; code that looks at
    // value - 1 for a neighbour would overflow here.
    QCOMPARE(AddToRanges(INT_MIN, &s), 1);
    QCOMPARE(FallInRanges(INT_MIN, &s), 1);
    // The search leaves the held range at its end and returns INT_MAX, although AddToRanges
    // refuses that value.
    QCOMPARE(FindFreeId(&s, INT_MAX - 2), INT_MAX);
}

QTEST_APPLESS_MAIN(tst_RangeSets)
#include "tst_rangesets.moc"
