/*
 * Checks tables that map one id to another, the integer-list tags they are filed under, and the
 * sorted id lists beside them. A TAGGED_SET holds mappers itself and id lists in its buffers
 * member, each looked up by tag content. The Get functions create a missing entry, while the Find
 * functions only report an index or -1. Later tests move ids from the mappers into the lists, for
 * the whole set or for tags with a given prefix.
 */
#include <QtTest>

#include "taggedset.h"
#include "tbuftesthelpers.h"

namespace {

// The counter rises with each call, so its value tells how often MapId really asked for a new id.
int nextId(int, void *counter)
{
    return 100 + (*static_cast<int *>(counter))++;
}

QVector<int> insOf(ObjectResource<int, MAPPING> &table)
{
    QVector<int> v;
    for (int i = 0; i < table.count; ++i)
        v << table[i].in;
    return v;
}

// A null list gives an empty vector, so a missing list fails a comparison instead of crashing.
QVector<int> idsOf(const Buffer<int> *b)
{
    return b ? intsOf(*b) : QVector<int>();
}

// A tag built from a list of values.
class Tag
{
public:
    Tag(std::initializer_list<int> values) : m_values(values), tag(m_values.constData(), m_values.size()) {}
    // Overloaded so that &tag on a test object yields the TAG pointer the functions expect.
    TAG *operator&() { return &tag; }

private:
    // Must stay declared before tag: members are initialised in declaration order, and tag is
    // built from this vector's data.
    QVector<int> m_values;
    TAG tag;
};

} // namespace

class tst_IdMappers : public QObject
{
    Q_OBJECT

private slots:
    void mapIdMakesOnce();
    void mappingsStaySorted();
    void tagsCompare();
    void getTaggedMapperFindsByTag();
    void copiesAreDeep();
    void collectMappedIds();
    void moveMappedIds();
    void collectTaggedIdsByPrefix();
    void insertIdSorted();
};

// The callback runs only for an unknown key. Key 2 is added later but sorts before 5, which moves
// 5 to index 1.
void tst_IdMappers::mapIdMakesOnce()
{
    TAGGED_MAPPER table;
    int made = 0;
    QCOMPARE(MapId(&table, 5, nextId, &made), 100);
    QCOMPARE(made, 1);
    QCOMPARE(MapId(&table, 5, nextId, &made), 100);
    QCOMPARE(made, 1);
    QCOMPARE(MapId(&table, 2, nextId, &made), 101);
    int key = 5, pos = -1;
    MAPPING *m = FindMapping(&table, &key, &pos);
    QVERIFY(m);
    QCOMPARE(m->out, 100);
    QCOMPARE(pos, 1);
    key = 3;
    // On a miss pos still receives the place where the key would belong: 3 fits between 2 and 5,
    // at index 1.
    QVERIFY(!FindMapping(&table, &key, &pos));
    QCOMPARE(pos, 1);
}

void tst_IdMappers::mappingsStaySorted()
{
    TAGGED_MAPPER table;
    for (int in : {9, 2, 5})
        QVERIFY(AddMapping(&table, {in, in * 10}));
    QCOMPARE(insOf(table), (QVector<int>{2, 5, 9}));
    MAPPING *existing = AddMapping(&table, {5, 77});
    QCOMPARE(existing->out, 50); // an existing mapping is kept
    QCOMPARE(int(table.count), 3);
    // The smallest int is a hard case for sorting, since comparing keys by subtraction would
    // overflow.
    MAPPING *added = AddMapping(&table, {INT_MIN, 1});
    QCOMPARE(added->in, INT_MIN);
    QCOMPARE(insOf(table).first(), INT_MIN);
}

// Tags are equal by content, and a null tag equals an empty one. StartsWith fails when the tag is
// shorter than the requested length, as with two values against three.
void tst_IdMappers::tagsCompare()
{
    Tag a{1, 2}, b{1, 2}, c{1, 2, 3}, d{2};
    QCOMPARE(TAG::Same(&a, &b), 1);
    QCOMPARE(TAG::Same(&a, &c), 0);
    QCOMPARE(TAG::Same(nullptr, nullptr), 1);
    Tag empty{};
    QCOMPARE(TAG::Same(&empty, nullptr), 1);
    QCOMPARE(TAG::StartsWith(&c, &a, 2), 1);
    QCOMPARE(TAG::StartsWith(&a, &c, 3), 0);
    QCOMPARE(TAG::StartsWith(&d, &a, 1), 0);
}

void tst_IdMappers::getTaggedMapperFindsByTag()
{
    TAGGED_SET set;
    Tag t12{1, 2}, again{1, 2}, t123{1, 2, 3};
    TAGGED_MAPPER *first = GetTaggedMapper(&set, &t12);
    QVERIFY(first);
    QVERIFY(first->tag != &t12); // the mapper keeps its own copy
    QCOMPARE(GetTaggedMapper(&set, &again), first);
    TAGGED_MAPPER *other = GetTaggedMapper(&set, &t123);
    QVERIFY(other != first);
    QCOMPARE(FindTaggedMapper(&set, &t123), 1);
    QCOMPARE(int(set.count), 2);
    Tag missing{4};
    QCOMPARE(FindTaggedMapper(&set, &missing), -1);
    // Mappers and id lists are found separately: t12 already has a mapper but no list until
    // GetTaggedBuffer makes one.
    QCOMPARE(FindTaggedBuffer(&set, &t12), -1);
    TAGGED_BUFFER<int> *ids = GetTaggedBuffer(&set, &t12);
    QCOMPARE(GetTaggedBuffer(&set, &again), ids);
    QCOMPARE(FindTaggedBuffer(&set, &t12), 0);
}

void tst_IdMappers::copiesAreDeep()
{
    TAGGED_SET src;
    Tag t{3};
    AddMapping(GetTaggedMapper(&src, &t), {1, 11});
    InsertIdSorted(GetTaggedBuffer(&src, &t), 42);
    TAGGED_SET dst;
    Tag stale{9};
    // Content already in the target must be dropped by the copy, so the mapper for tag 9 may not
    // survive.
    GetTaggedMapper(&dst, &stale);
    CopyTaggedSet(&dst, &src);
    QCOMPARE(int(dst.count), 1);
    QCOMPARE(int(dst.buffers->count), 1);
    QVERIFY(dst[0] != src[0]);
    QVERIFY(dst[0]->tag != src[0]->tag);
    QCOMPARE(TAG::Same(dst[0]->tag, &t), 1);
    QCOMPARE(dst[0]->items()[0].out, 11);
    QCOMPARE(idsOf((*dst.buffers)[0]), QVector<int>{42});
    src.Replace(0, int(src.count), nullptr, 0); // deleting the originals leaves the copies whole
    src.buffers->Replace(0, int(src.buffers->count), nullptr, 0);
    QCOMPARE(dst[0]->items()[0].out, 11);
    QCOMPARE(TAG::Same((*dst.buffers)[0]->tag, &t), 1);
    TAGGED_MAPPER copy(*dst[0]);
    QCOMPARE(insOf(copy), QVector<int>{1});
}

// Each mapper's out values go into the list with the same tag, sorted and without duplicates: 30,
// 10, 30 and the existing 20 give 10, 20, 30. A tag without a list gets one, and the mappers are
// removed.
void tst_IdMappers::collectMappedIds()
{
    TAGGED_SET set;
    Tag a{1}, b{2};
    TAGGED_MAPPER *ma = GetTaggedMapper(&set, &a);
    AddMapping(ma, {1, 30});
    AddMapping(ma, {2, 10});
    AddMapping(ma, {3, 30});
    AddMapping(GetTaggedMapper(&set, &b), {7, 5});
    InsertIdSorted(GetTaggedBuffer(&set, &a), 20);
    CollectMappedIds(&set);
    QCOMPARE(int(set.count), 0);
    QCOMPARE(idsOf(GetTaggedBuffer(&set, &a)), (QVector<int>{10, 20, 30}));
    QCOMPARE(idsOf(GetTaggedBuffer(&set, &b)), QVector<int>{5});
}

// Only mappers whose tag starts with the prefix take part. Keys 1 and 3 both map to 50, but one id
// removes one mapping, so 3 stays; 99 is mapped nowhere and changes nothing.
void tst_IdMappers::moveMappedIds()
{
    TAGGED_SET set;
    Tag inside{1, 4}, outside{2}, prefix{1};
    TAGGED_MAPPER *m1 = GetTaggedMapper(&set, &inside);
    AddMapping(m1, {1, 50});
    AddMapping(m1, {2, 60});
    AddMapping(m1, {3, 50});
    AddMapping(GetTaggedMapper(&set, &outside), {1, 50});
    Buffer<int> ids;
    setInts(ids, {50, 99});
    MoveMappedIds(&set, &prefix, 1, &ids);
    QCOMPARE(insOf(*m1), (QVector<int>{2, 3})); // only the first mapping to 50 moves
    QCOMPARE(idsOf(GetTaggedBuffer(&set, &inside)), QVector<int>{50});
    QCOMPARE(int(set[1]->count), 1);
    QCOMPARE(FindTaggedBuffer(&set, &outside), -1);
}

// Ids come from both mappers and lists: 8 from tag 1, then 3 and 5 from tag 1, 7. Tag 2 does not
// match, so neither 100 nor 200 appears.
void tst_IdMappers::collectTaggedIdsByPrefix()
{
    TAGGED_SET set;
    Tag t1{1}, t17{1, 7}, t2{2}, prefix{1};
    AddMapping(GetTaggedMapper(&set, &t1), {0, 8});
    AddMapping(GetTaggedMapper(&set, &t17), {0, 3});
    AddMapping(GetTaggedMapper(&set, &t2), {0, 100});
    InsertIdSorted(GetTaggedBuffer(&set, &t17), 5);
    InsertIdSorted(GetTaggedBuffer(&set, &t2), 200);
    ID_SET *out = NewIdSet();
    CollectTaggedIds(&set, &prefix, 1, out);
    QCOMPARE(intsOf(*out), (QVector<int>{3, 5, 8}));
    // NewIdSet hands ownership to the caller.
    delete out;
}

void tst_IdMappers::insertIdSorted()
{
    ID_SET *ids = NewIdSet();
    int values[] = {5, 1, 9, 5, INT_MIN};
    QVector<int> positions;
    for (int &v : values)
        positions << InsertIdSorted(ids, &v);
    // A duplicate is not inserted again; the index of the existing entry is returned, so the
    // second 5 gives 1 in the list 1, 5, 9.
    QCOMPARE(positions, (QVector<int>{0, 0, 2, 1, 0}));
    QCOMPARE(intsOf(*ids), (QVector<int>{INT_MIN, 1, 5, 9}));
    delete ids;
}

QTEST_APPLESS_MAIN(tst_IdMappers)
#include "tst_idmappers.moc"
