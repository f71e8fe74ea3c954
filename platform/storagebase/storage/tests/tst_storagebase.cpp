/*
 * Tests how Storage tracks partitions, using a subclass that exposes the stair stack and the
 * protection window. Most tests start from a bare root or from the fixed 20-byte layout of
 * buildOneSubPartition, whose offsets the expected numbers refer to. They then move through the
 * stack or edit the bytes and check sizes, ends and quantities. Stairs are pushed by hand, so a
 * test must give a root and a size word position that match the bytes it wrote.
 */
#include <QtTest>
#include <cstring>

#include "storage.h"

// Opens the protected partition stack and protection window to the tests.
class ProbeStorage : public Storage
{
public:
    explicit ProbeStorage(char partitioned, BS_READ_WRITE_MODE mode = BS_BINARY)
        : Storage(0, 0, partitioned, mode)
    {
    }
    int windowFirst() const { return protectFirst; }
    int windowEnd() const { return protectEnd; }
    // The -1 tells a plain storage from a partitioned one whose stack is empty.
    int stairCount() const { return stairs ? int(stairs->count) : -1; }
    void pushStair(int root, int span)
    {
        STAIR s{root, span};
        stairs->iAppend(&s, 1);
    }
    void appendWord(int v) { iAppend(&v, 4); }
    int word(int at) const
    {
        int v;
        std::memcpy(&v, data + at, 4);
        return v;
    }
};

class tst_StorageBase : public QObject
{
    Q_OBJECT

private slots:
    void plainStorageHasNoPartitions();
    void partitionedStorageStartsAsBareRoot();
    void emptyStackMeasuresWholeContent();
    void upOnEmptyStackOnlyResetsWindow();
    void protectionWindow();
    void subPartitionAccessors();
    void writeInsidePartitionGrowsItsSize_data();
    void writeInsidePartitionGrowsItsSize();
    void emptyReturnsToBareRoot();
    void emptyOfPlainStorage();
    void endFollowsCurrentPartition();
    void partitionEmptiness();
};

void tst_StorageBase::plainStorageHasNoPartitions()
{
    ProbeStorage s(0, BS_TEXT);
    QVERIFY(!s.IsStorageEnabled());
    QCOMPARE(int(s.count), 0);
    QCOMPARE(s.Pos(), 0);
    QCOMPARE(int(s.mode), int(BS_TEXT));
}

void tst_StorageBase::partitionedStorageStartsAsBareRoot()
{
    ProbeStorage s(2);
    QVERIFY(s.IsStorageEnabled());
    // The four bytes are the root's quantity word, which the constructor writes.
    QCOMPARE(int(s.count), 4);
    QCOMPARE(s.Pos(), 0);
    QCOMPARE(s.PartitionsQty(), 0);
    QCOMPARE(s.stairCount(), 0);
}

void tst_StorageBase::emptyStackMeasuresWholeContent()
{
    ProbeStorage s(1);
    s.appendWord(7);
    s.appendWord(9);
    QCOMPARE(s.Root_pos(), 0);
    // The root's quantity word and two appended words make 12. With no stair entered the size is
    // the byte count itself, not a stored word.
    QCOMPARE(s.PartitionSize(), 12);
    QCOMPARE(s.EndPartition_pos(), 12);
    QCOMPARE(static_cast<void*>(s.PartitionMarkers()), static_cast<void*>(s.data + 4));
}

void tst_StorageBase::upOnEmptyStackOnlyResetsWindow()
{
    ProbeStorage s(1);
    s.DisableMemoryProtecton();
    // The window was 0 to 4 before this call, so the -1 values below come from Up even though
    // there was no stair to drop.
    s.Up();
    QCOMPARE(s.stairCount(), 0);
    QCOMPARE(int(s.count), 4);
    QCOMPARE(s.windowFirst(), -1);
    QCOMPARE(s.windowEnd(), -1);
}

void tst_StorageBase::protectionWindow()
{
    ProbeStorage s(1);
    s.appendWord(1);
    s.DisableMemoryProtecton();
    QCOMPARE(s.windowFirst(), 0);
    // The window ends at the byte count: the root word plus one appended word.
    QCOMPARE(s.windowEnd(), 8);
    s.EnableMemoryProtecton();
    QCOMPARE(s.windowFirst(), -1);
    QCOMPARE(s.windowEnd(), -1);
}

// Root: quantity 1, then a sub-partition's size word at 4 and its quantity word at 8.
static void buildOneSubPartition(ProbeStorage& s)
{
    int* q = s.Qty(0);
    // The bytes are in little-endian order, so the quantity reads as 1.
    std::memcpy(q, "\x01\0\0\0", 4);
    s.appendWord(8);  // size of the sub-partition: its quantity word and one marker word
    s.appendWord(0);  // its quantity
    s.appendWord(42); // its marker
    s.appendWord(99); // a root marker after it
    // Root 8 with its size word at 4: the partition covers bytes 8 to 15, and the word at 16
    // belongs to the root again.
    s.pushStair(8, 4);
}

void tst_StorageBase::subPartitionAccessors()
{
    ProbeStorage s(1);
    buildOneSubPartition(s);
    QCOMPARE(s.Root_pos(), 8);
    QCOMPARE(s.PartitionSize(), 8);
    QCOMPARE(s.EndPartition_pos(), 16);
    QCOMPARE(s.PartitionsQty(), 0);
    QCOMPARE(static_cast<void*>(s.SpanOfStair(0)), static_cast<void*>(s.data + 4));
    QCOMPARE(static_cast<void*>(s.PartitionMarkers()), static_cast<void*>(s.data + 12));
    s.Up();
    // Dropping the only stair makes the root current, so the size becomes all five words, 20
    // bytes.
    QCOMPARE(s.Root_pos(), 0);
    QCOMPARE(s.PartitionsQty(), 1);
    QCOMPARE(s.PartitionSize(), 20);
}

void tst_StorageBase::writeInsidePartitionGrowsItsSize_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("expectedSize");
    // The partition ends at 16, and an insert right there still belongs to it: 8 + 3 = 11.
    QTest::newRow("append at partition end") << 16 << 3 << 11;
    QTest::newRow("insert among its markers") << 12 << 2 << 10;
    // Position 20 lies beyond the partition's end at 16, so its size word stays 8.
    QTest::newRow("after the partition") << 20 << 4 << 8;
}

void tst_StorageBase::writeInsidePartitionGrowsItsSize()
{
    QFETCH(int, at);
    QFETCH(int, bytes);
    QFETCH(int, expectedSize);
    ProbeStorage s(1);
    buildOneSubPartition(s);
    QByteArray fill(bytes, 'x');
    s.Replace(at, at, fill.data(), bytes);
    QCOMPARE(int(s.count), 20 + bytes);
    QCOMPARE(s.word(4), expectedSize);
    QCOMPARE(s.PartitionSize(), expectedSize);
}

void tst_StorageBase::emptyReturnsToBareRoot()
{
    ProbeStorage s(1);
    buildOneSubPartition(s);
    // Moves off the start, so that the zero position below shows that Empty resets it.
    s.SetPos(10);
    s.Empty();
    QCOMPARE(int(s.count), 4);
    QCOMPARE(s.Pos(), 0);
    QCOMPARE(s.stairCount(), 0);
    QCOMPARE(s.PartitionsQty(), 0);
    QVERIFY(s.IsPartitionEmpty());
}

void tst_StorageBase::emptyOfPlainStorage()
{
    ProbeStorage s(0);
    s.appendWord(5);
    s.SetPos(4);
    s.Empty();
    QCOMPARE(int(s.count), 0);
    QCOMPARE(s.Pos(), 0);
    // Without stairs the byte count alone decides.
    QVERIFY(s.IsPartitionEmpty());
}

void tst_StorageBase::endFollowsCurrentPartition()
{
    ProbeStorage s(1);
    buildOneSubPartition(s);
    s.SetPos(15);
    QCOMPARE(s.end(), 0);
    s.SetPos(16);
    QCOMPARE(s.end(), 1);
    // Position 16 ends the sub-partition but not the root. Once Home has cleared the stack, the
    // limit moves from 16 to 20.
    s.Home();
    QCOMPARE(s.end(), 0);
    s.SetPos(20);
    QCOMPARE(s.end(), 1);
}

void tst_StorageBase::partitionEmptiness()
{
    ProbeStorage s(1);
    QVERIFY(s.IsPartitionEmpty());
    s.appendWord(1);
    QVERIFY(!s.IsPartitionEmpty());
    ProbeStorage q(1);
    // The size is still the bare 4 bytes here; the quantity alone makes the partition count as
    // filled.
    std::memcpy(q.Qty(0), "\x02\0\0\0", 4);
    QVERIFY(!q.IsPartitionEmpty());
}

QTEST_APPLESS_MAIN(tst_StorageBase)
#include "tst_storagebase.moc"
