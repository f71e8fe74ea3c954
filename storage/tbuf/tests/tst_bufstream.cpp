/*
 * Exercises BufStream as a growable byte block with a current position. Edits through Replace, <<
 * and += carry the position along, and PlugArray either copies an outside array in or attaches it,
 * while the stream's own block waits in ownData until UnplugArray brings it back. An attached
 * array may be edited within its size, but never grown or freed by the stream. The last tests
 * write chains of size-prefixed clusters and walk them again, including chains that are damaged.
 * Streams are local to each test, so no state passes between them.
 */
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include "bufstream.h"
#include "tbuftesthelpers.h"

class tst_BufStream : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void positionFollowsEdits_data();
    void positionFollowsEdits();
    void incrPos_data();
    void incrPos();
    void copyAndAppend();
    void appendToItself();
    void cleaners();
    void formatsCreatedOnFirstUse();
    void plugCopy();
    void plugSizeWord();
    void plugBorrowedKeepsFirstOwnBlock();
    void plugRefusesUnknownFlag();
    void attachedArrayNeverReallocated();
    void attachedArrayEditedInPlace();
    void unplugRestoresOwnBlock();
    void plugCopyWhileAttached();
    void clusterChain();
    void nestedClusters();
    void damagedChainEnds_data();
    void damagedChainEnds();
};

void tst_BufStream::construction()
{
    BufStream s(10, 5, BS_TEXT);
    QCOMPARE(s.mode, BS_TEXT);
    QCOMPARE(s.Pos(), 0);
    QCOMPARE(s.atomsize, 1);
    QCOMPARE(int(s.capacity), 10);
    QVERIFY(!s.ownData);
    QVERIFY(!s.formats);
    QCOMPARE(s.IsReadOnly(), 0);
    // An empty stream is at its end from the start, as position and count are both 0.
    QCOMPARE(s.end(), 1);
    fillStream(s, "abcd");
    QCOMPARE(s.end(), 0);
    s.SetPos(2);
    QCOMPARE(*s.cur(), 'c');
    // icur takes a position counted from the start of the block, not from the current one: with
    // the position at 2, icur(3) is still 'd'.
    QCOMPARE(*s.icur(3), 'd');
    // What remains behind the position: 4 - 2 = 2.
    QCOMPARE(int(s.wlen()), 2);
    s.ToEnd();
    QCOMPARE(s.Pos(), 4);
}

// The position keeps pointing at the same following byte when the edit lies before it. When the
// replaced range holds it, it moves to the end of the inserted bytes, that is from + inserted
// size.
void tst_BufStream::positionFollowsEdits_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QByteArray>("inserted");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("newPos");
    // An insertion exactly at the position pushes it behind the new bytes, 2 + 3 = 5, so that
    // successive writes follow each other.
    QTest::newRow("write at the position") << QByteArray("abcde") << 2 << 2 << 2 << QByteArray("XYZ")
                                           << QByteArray("abXYZcde") << 5;
    QTest::newRow("delete holding the position") << QByteArray("abcdef") << 2 << 1 << 4 << QByteArray()
                                                 << QByteArray("aef") << 1;
    // Three bytes vanish in front of the position: 5 - 3 = 2.
    QTest::newRow("delete before the position") << QByteArray("abcdef") << 5 << 1 << 4 << QByteArray()
                                                << QByteArray("aef") << 2;
    QTest::newRow("delete after the position") << QByteArray("abcdef") << 0 << 1 << 4 << QByteArray()
                                               << QByteArray("aef") << 0;
    // Position 3 lies inside the range 2 to 4, so it becomes 2 + 1 = 3, just behind the Q.
    QTest::newRow("replace holding the position") << QByteArray("abcdef") << 3 << 2 << 4 << QByteArray("Q")
                                                  << QByteArray("abQef") << 3;
    QTest::newRow("insert before the position") << QByteArray("abc") << 2 << 0 << 0 << QByteArray("xy")
                                                << QByteArray("xyabc") << 4;
    // The range ends at 9 but the content at 3, so the edit is refused as a whole.
    QTest::newRow("refused edit keeps the position") << QByteArray("abc") << 1 << 0 << 9 << QByteArray("x")
                                                     << QByteArray("abc") << 1;
}

void tst_BufStream::positionFollowsEdits()
{
    QFETCH(QByteArray, initial);
    QFETCH(int, pos);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QByteArray, inserted);
    QFETCH(QByteArray, content);
    QFETCH(int, newPos);
    BufStream s(0, 8, BS_BINARY);
    fillStream(s, initial);
    s.SetPos(pos);
    // A null pointer with size 0 makes Replace a pure deletion.
    s.Replace(from, to, inserted.isEmpty() ? nullptr : inserted.data(), inserted.size());
    QCOMPARE(contentOf(s), content);
    QCOMPARE(s.Pos(), newPos);
}

// Moves are clamped to the content: 8 + 5 stops at 10 and 2 - 5 stops at 0. Only arriving at the
// end reports BS_END; being stopped at the start still counts as BS_OK.
void tst_BufStream::incrPos_data()
{
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("newPos");
    QTest::newRow("inside") << 8 << 1 << int(BS_OK) << 9;
    QTest::newRow("onto the end") << 8 << 2 << int(BS_END) << 10;
    QTest::newRow("past the end") << 8 << 5 << int(BS_END) << 10;
    QTest::newRow("back") << 8 << -3 << int(BS_OK) << 5;
    QTest::newRow("before the start") << 2 << -5 << int(BS_OK) << 0;
}

void tst_BufStream::incrPos()
{
    QFETCH(int, pos);
    QFETCH(int, n);
    QFETCH(int, status);
    QFETCH(int, newPos);
    BufStream s(0, 8, BS_BINARY);
    fillStream(s, "0123456789");
    s.SetPos(pos);
    QCOMPARE(s.IncrPos(n), status);
    QCOMPARE(s.Pos(), newPos);
}

void tst_BufStream::copyAndAppend()
{
    BufStream a(0, 8, BS_TEXT), b(0, 8, BS_BINARY);
    fillStream(a, "abc");
    fillStream(b, "XY");
    a.SetPos(1);
    a += b;
    QCOMPARE(contentOf(a), QByteArray("abcXY"));
    QCOMPARE(a.Pos(), 1); // moves only when it was at the end
    a.ToEnd();
    a += b;
    QCOMPARE(a.Pos(), 7);
    a = b;
    QCOMPARE(contentOf(a), QByteArray("XY"));
    // Assignment leaves the position at the end of the copied content, but the target keeps its
    // own mode.
    QCOMPARE(a.Pos(), 2);
    QCOMPARE(a.mode, BS_TEXT);
}

void tst_BufStream::appendToItself()
{
    // "abcd" is as long as the initial capacity of 4, so doubling it needs a larger block. A
    // source pointer taken before the growth would then point into the old one.
    BufStream s(4, 0, BS_BINARY);
    fillStream(s, "abcd");
    s.ToEnd();
    s += s; // the block moves while it grows
    QCOMPARE(contentOf(s), QByteArray("abcdabcd"));
    QCOMPARE(s.Pos(), 8);
    // An assignment that emptied its target before copying would lose the content here.
    s = s;
    QCOMPARE(contentOf(s), QByteArray("abcdabcd"));
}

void tst_BufStream::cleaners()
{
    BufStream s(0, 8, BS_BINARY);
    fillStream(s, "0123456789");
    s.ToEnd();
    s << last_wchars_cleaner(4);
    // 10 - 4 = 6 characters stay, and the position, which was at the old end, comes back with
    // them.
    QCOMPARE(contentOf(s), QByteArray("012345"));
    QCOMPARE(s.Pos(), 6);
    s << last_wchars_cleaner(100); // more than held: nothing happens
    QCOMPARE(contentOf(s), QByteArray("012345"));
    s << buf_stream_cleaner();
    QCOMPARE(int(s.count), 0);
    QCOMPARE(s.Pos(), 0);
}

void tst_BufStream::formatsCreatedOnFirstUse()
{
    BufStream s(0, 8, BS_TEXT);
    s.Create_OUTPUT_FORMATS();
    OUTPUT_FORMATS *first = s.formats;
    QVERIFY(first);
    s.Create_OUTPUT_FORMATS();
    // The second call has to keep the existing object; a new one would lose formats already set
    // and leave held pointers dangling.
    QCOMPARE(s.formats, first);
    QCOMPARE(QByteArray(s.formats->doubleFormat.fixedFormat), QByteArray("%0.3f"));
    s << INT_FORMAT(16, 1, 0);
    QCOMPARE(int(s.formats->intFormat.radix), 16);
    DOUBLE_FORMAT f(1, 2, 3, 1, 0, 5);
    BufStream t(0, 8, BS_TEXT);
    t << f;
    QVERIFY(t.formats);
    // Sign always shown, width at least 5, one decimal: 12.0 would print as +1.2e+01.
    QCOMPARE(QByteArray(t.formats->doubleFormat.expFormat), QByteArray("%+5.1e"));
    const double expLimit = t.formats->doubleFormat.expLimit; // packed: read it by value
    QCOMPARE(expLimit, 100.0);
}

void tst_BufStream::plugCopy()
{
    BufStream s(0, 1, BS_BINARY);
    char array[] = "hello";
    QCOMPARE(s.PlugArray(array, 5, 0, PLUG_COPY), 1);
    QVERIFY(s.data != array);
    QCOMPARE(s.IsReadOnly(), 0);
    QCOMPARE(contentOf(s), QByteArray("hello"));
    QCOMPARE(int(s.capacity), 5);
    // Passing increment 0 makes the stream derive one from the size: 5 bytes give 2 here, 10 bytes
    // give 3 in the borrowed case further down.
    QCOMPARE(s.increment, 2);
    s.ToEnd();
    // The copy fills its capacity of 5 exactly, so this sixth byte makes the block grow.
    s << "!";
    QCOMPARE(contentOf(s), QByteArray("hello!"));
}

void tst_BufStream::plugSizeWord()
{
    const QByteArray array = le32(6) + "abcdefXX";
    BufStream s(0, 0, BS_BINARY);
    s.SetPos(3);
    // Size -1 means that the array starts with its own 4-byte size. The word says 6, so "abcdef"
    // is taken, XX is left out, and the position set before goes back to 0.
    QCOMPARE(s.PlugArray(const_cast<char *>(array.constData()), -1, 0, PLUG_COPY), 1);
    QCOMPARE(contentOf(s), QByteArray("abcdef"));
    QCOMPARE(s.increment, 2);
    QCOMPARE(s.Pos(), 0);
    const QByteArray negative = le32(-3) + "abc";
    // A negative size word is refused before the stream changes, so the earlier content is still
    // there.
    QCOMPARE(s.PlugArray(const_cast<char *>(negative.constData()), -1, 0, PLUG_COPY), 0);
    QCOMPARE(contentOf(s), QByteArray("abcdef"));
}

void tst_BufStream::plugBorrowedKeepsFirstOwnBlock()
{
    BufStream s(16, 4, BS_BINARY);
    char *own = s.data;
    QVector<char> first(100, 'a'), second(10, 'b');
    QCOMPARE(s.PlugArray(first.data(), 100, 50, PLUG_BORROWED), 1);
    QCOMPARE(s.increment, 50);
    QCOMPARE(static_cast<void *>(s.data), static_cast<void *>(first.data()));
    QCOMPARE(static_cast<void *>(s.ownData), static_cast<void *>(own));
    QCOMPARE(s.IsReadOnly(), 1);
    QCOMPARE(s.PlugArray(second.data(), 10, 0, PLUG_MAPPED), 1);
    // Attaching a second array must not store the first one as ownData: the stream's real block
    // would be lost, and an outside array would later be taken for its own.
    QCOMPARE(static_cast<void *>(s.ownData), static_cast<void *>(own));
    QCOMPARE(static_cast<void *>(s.data), static_cast<void *>(second.data()));
    QCOMPARE(int(s.count), 10);
    QCOMPARE(int(s.initialCapacity), 10);
    QCOMPARE(s.increment, 3);
}

void tst_BufStream::plugRefusesUnknownFlag()
{
    BufStream s(0, 4, BS_BINARY);
    fillStream(s, "ab");
    char array[8] = {};
    // The flag value is forced by a cast. An unknown one must be refused before the old block is
    // given up.
    QCOMPARE(s.PlugArray(array, 8, 0, PLUG_ARRAY_FLAG(3)), 0);
    QCOMPARE(contentOf(s), QByteArray("ab"));
    QCOMPARE(int(s.capacity) >= 2, true);
}

void tst_BufStream::attachedArrayNeverReallocated()
{
    // A heap array of exactly its size: handing it to realloc or free would be caught by ASan.
    char *array = new char[6];
    std::memcpy(array, "abcdef", 6);
    {
        // The inner scope destroys the stream while the array still exists, so its destructor is
        // tested too: it must leave the array alone.
        BufStream s(0, 4, BS_BINARY);
        s.PlugArray(array, 6, 0, PLUG_BORROWED);
        s.ToEnd();
        // The array is full, so the four bytes do not fit; the write leaves the content as it was.
        s << int(42);
        QCOMPARE(int(s.count), 6);
        s.SetPos(0);
        s << "x";
        QCOMPARE(contentOf(s), QByteArray("abcdef"));
        QCOMPARE(s.Reserve(7), 0);
        QCOMPARE(s.iAppend("z", 1), 0);
        BufStream other(0, 4, BS_BINARY);
        fillStream(other, le32(2) + "zz");
        // Two more bytes would make 8 in a block of 6. The reading stream reports BS_RANGE and
        // stays at 0, in front of the count word, so nothing is consumed.
        QCOMPARE(other >> static_cast<IndifferentBuffer *>(&s), int(BS_RANGE));
        QCOMPARE(other.Pos(), 0);
        QCOMPARE(static_cast<void *>(s.data), static_cast<void *>(array));
    }
    QCOMPARE(QByteArray(array, 6), QByteArray("abcdef"));
    delete[] array;
}

// Attached streams report IsReadOnly, yet edits that fit go straight into the outside memory.
// Deleting two bytes leaves 4, which makes room for "XY" to fill the 6 again; the owner of the
// array sees the result after the stream is gone.
void tst_BufStream::attachedArrayEditedInPlace()
{
    char *array = new char[6];
    std::memcpy(array, "abcdef", 6);
    {
        BufStream s(0, 4, BS_BINARY);
        s.PlugArray(array, 6, 0, PLUG_BORROWED);
        s.Replace(1, 3, nullptr, 0);
        QCOMPARE(contentOf(s), QByteArray("adef"));
        s.Replace(0, 0, const_cast<char *>("XY"), 2); // fits within the array
        QCOMPARE(contentOf(s), QByteArray("XYadef"));
    }
    QCOMPARE(QByteArray(array, 6), QByteArray("XYadef"));
    delete[] array;
}

void tst_BufStream::unplugRestoresOwnBlock()
{
    QVector<char> outside(1000, 'q');
    BufStream s(4, 2, BS_BINARY);
    fillStream(s, "ab");
    QCOMPARE(s.PlugArray(outside.data(), 1000, 0, PLUG_BORROWED), 1);
    QCOMPARE(int(s.capacity), 1000);
    s.UnplugArray();
    QVERIFY(!s.ownData);
    // The own block returns with its capacity of 4 but empty: the "ab" it held before the array
    // was attached is not brought back.
    QCOMPARE(int(s.capacity), 4);
    QCOMPARE(int(s.count), 0);
    QCOMPARE(s.Pos(), 0);
    const QByteArray big(300, 'z');
    // Growing far beyond 4 shows that the restored block can be reallocated again.
    s << big.constData();
    QCOMPARE(contentOf(s), big);
    s.UnplugArray(); // not attached: nothing happens
    QCOMPARE(contentOf(s), big);
}

void tst_BufStream::plugCopyWhileAttached()
{
    char *array = new char[4];
    std::memcpy(array, "wxyz", 4);
    BufStream s(0, 4, BS_BINARY);
    s.PlugArray(array, 4, 0, PLUG_BORROWED);
    const QByteArray text(64, 'k');
    // Copying has to return to the own block first. Writing 64 bytes into the attached array would
    // overrun its 4 and change memory the stream does not own.
    QCOMPARE(s.PlugArray(const_cast<char *>(text.constData()), text.size(), 0, PLUG_COPY), 1);
    QVERIFY(!s.IsReadOnly());
    QCOMPARE(contentOf(s), text);
    QCOMPARE(QByteArray(array, 4), QByteArray("wxyz"));
    // The stream is still alive here, which is fine only because it no longer refers to the array.
    delete[] array;
}

// Each cluster is a 4-byte size followed by its content, and a size of -1 closes the chain: 4 + 3
// + 4 + 4 = 15 bytes. The point carries what EndCluster needs from BeginCluster and can be reused
// once the cluster is ended.
void tst_BufStream::clusterChain()
{
    BufStream s(0, 16, BS_BINARY);
    point2<int> cl;
    s.BeginCluster(&cl);
    s << "abc";
    s.EndCluster(&cl);
    s.BeginCluster(&cl);
    s.EndCluster(&cl);
    s.CloseClusterChain();
    QCOMPARE(contentOf(s), le32(3) + "abc" + le32(0) + le32(-1));
    QCOMPARE(int(s.count), 15);

    s.SetPos(0);
    QVector<QByteArray> contents;
    // Positions name the content, not the size word in front of it. The walk goes to 4, then 4 + 3
    // + 4 = 11 for the empty cluster, then 15, whose size word is -1, and stops.
    for (int p = s.cl_firstpos(); !s.cl_end(p); p = s.cl_nextpos(p))
        contents << QByteArray(s.icur(p), s.cl_size(p));
    QCOMPARE(contents, (QVector<QByteArray>{"abc", ""}));
}

void tst_BufStream::nestedClusters()
{
    BufStream s(0, 16, BS_BINARY);
    point2<int> outer, inner;
    s.BeginCluster(&outer);
    s.BeginCluster(&inner);
    s << int(7);
    s.EndCluster(&inner);
    // The inner chain must be closed before the outer cluster ends, so that its -1 counts as outer
    // content: 4 + 4 + 4 = 12.
    s.CloseClusterChain();
    s.EndCluster(&outer);
    s.CloseClusterChain();
    s << "tail";
    QCOMPARE(contentOf(s), le32(12) + le32(4) + le32(7) + le32(-1) + le32(-1) + "tail");

    s.SetPos(0);
    const int outerContent = s.cl_firstpos();
    QCOMPARE(s.cl_size(outerContent), 12);
    // cl_firstpos starts from the current position, so entering the nested chain means moving to
    // the outer content first.
    s.SetPos(outerContent);
    const int innerContent = s.cl_firstpos();
    int value;
    std::memcpy(&value, s.icur(innerContent), 4);
    QCOMPARE(value, 7);
    QCOMPARE(s.cl_end(s.cl_nextpos(innerContent)), 1);
    QCOMPARE(s.cl_end(s.cl_nextpos(outerContent)), 1);
}

// A walk has to stop at a size word that is negative or incomplete, and after a cluster whose size
// leads beyond the content. A cluster reached before the damage is still visited.
void tst_BufStream::damagedChainEnds_data()
{
    QTest::addColumn<QByteArray>("chain");
    QTest::addColumn<int>("visits");
    QTest::newRow("size beyond the content") << le32(1000) + "ab" << 1;
    QTest::newRow("negative size") << le32(2) + "ab" + le32(-7) + "cd" << 1;
    QTest::newRow("size word cut short") << le32(2) + "ab" + QByteArray("\x01\x00", 2) << 1;
    QTest::newRow("empty") << QByteArray() << 0;
}

void tst_BufStream::damagedChainEnds()
{
    QFETCH(QByteArray, chain);
    QFETCH(int, visits);
    BufStream s(0, 16, BS_BINARY);
    fillStream(s, chain);
    int seen = 0;
    // The limit of 100 lets a walk that never ends fail the comparison instead of hanging the
    // test.
    for (int p = s.cl_firstpos(); !s.cl_end(p) && seen < 100; p = s.cl_nextpos(p))
        ++seen;
    QCOMPARE(seen, visits);
}

QTEST_APPLESS_MAIN(tst_BufStream)
#include "tst_bufstream.moc"
