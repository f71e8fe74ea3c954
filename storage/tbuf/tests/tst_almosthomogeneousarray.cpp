/*
 * Checks the compact array form that SaveShortAlmostHomogeneousArray writes and
 * ReadShortAlmostHomogeneousArray reads: the distinct values, the index of the dominant one, and
 * an (element, value) pair for each element that differs from it. Expected forms are put together
 * by hand from 16-bit words, compared with the saved content and then fed to the reader, which
 * returns 1 on success. On malformed input the reader has to return 0 and leave both the target
 * array and the stream position as they were. Each test builds its own arrays and streams, so none
 * depends on another having run.
 */
#include <QtTest>

#include <cstring>
#include "almosthomogeneousarray.h"
#include "tbuftesthelpers.h"

// Lets a data table hold the mode in a column and QFETCH take it out again by type.
Q_DECLARE_METATYPE(BS_READ_WRITE_MODE)

namespace {

// Copies the two bytes as they lie in memory, so the result has the byte order of the machine
// running the test.
QByteArray u16(unsigned short v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 2);
}

// The four words are, in order: element count, number of distinct values, number of exceptions,
// index of the dominant value.
QByteArray head(int n, int m, int k, int d)
{
    return u16(ushort(n)) + u16(ushort(m)) + u16(ushort(k)) + u16(ushort(d));
}

QByteArray saved(IndifferentBuffer &array, BS_READ_WRITE_MODE mode)
{
    BufStream s(0, 64, mode);
    SaveShortAlmostHomogeneousArray(&array, &s);
    return contentOf(s);
}

} // namespace

class tst_AlmostHomogeneousArray : public QObject
{
    Q_OBJECT

private slots:
    void binaryForm_data();
    void binaryForm();
    void textForm();
    void roundTrip_data();
    void roundTrip();
    void onlyTheFirst65535Elements();
    void readStopsAfterTheForm();
    void malformedFormsFailCleanly_data();
    void malformedFormsFailCleanly();
    void malformedTextFails();
};

void tst_AlmostHomogeneousArray::binaryForm_data()
{
    QTest::addColumn<QVector<int>>("values");
    QTest::addColumn<QByteArray>("form");
    // Value 7 (index 0) dominates; the single exception says that element 2 holds value 1, which
    // is 3.
    QTest::newRow("one exception") << QVector<int>{7, 7, 3, 7, 7}
                                   << head(5, 2, 1, 0) + le32(7) + le32(3) + u16(2) + u16(1);
    QTest::newRow("tie goes to the first value") << QVector<int>{1, 2} << head(2, 2, 1, 0) + le32(1) + le32(2) + u16(1) + u16(1);
    // Values are listed in order of first appearance, so 4 has index 0 although 9 dominates with
    // index 1. Elements 0 and 3 are the exceptions, both pointing at value 0.
    QTest::newRow("dominant value not first") << QVector<int>{4, 9, 9, 4, 9}
                                              << head(5, 2, 2, 1) + le32(4) + le32(9) + u16(0) + u16(0) + u16(3) + u16(0);
    QTest::newRow("all equal") << QVector<int>{5, 5, 5} << head(3, 1, 0, 0) + le32(5);
    QTest::newRow("empty") << QVector<int>{} << head(0, 0, 0, 0);
}

void tst_AlmostHomogeneousArray::binaryForm()
{
    QFETCH(QVector<int>, values);
    QFETCH(QByteArray, form);
    Buffer<int> array;
    setInts(array, values);
    QCOMPARE(saved(array, BS_BINARY), form);

    ExactStream exact(form, BS_BINARY);
    Buffer<int> back;
    // Six old elements, more than any row holds, so a reader that appended or left a remainder
    // behind would be noticed, also in the empty row.
    setInts(back, {42, 43, 44, 45, 46, 47});
    QCOMPARE(ReadShortAlmostHomogeneousArray(&back, &exact.stream), 1);
    QCOMPARE(intsOf(back), values);
    QCOMPARE(exact.stream.Pos(), form.size());
}

void tst_AlmostHomogeneousArray::textForm()
{
    IndifferentBuffer bytes(0, 4, 1);
    bytes.iAppend("\xc8\xc8", 2);
    // One-byte atoms are written as signed numbers: 0xc8 is 200, and 200 - 256 = -56. No
    // exceptions follow, as both elements are equal.
    QCOMPARE(saved(bytes, BS_TEXT), QByteArray("2 1 0 0 -56 "));
    BufStream s(0, 8, BS_TEXT);
    fillStream(s, "2 1 0 0 -56 ");
    IndifferentBuffer back(0, 4, 1);
    QCOMPARE(ReadShortAlmostHomogeneousArray(&back, &s), 1);
    QCOMPARE(contentOf(back), QByteArray("\xc8\xc8"));
}

void tst_AlmostHomogeneousArray::roundTrip_data()
{
    QTest::addColumn<BS_READ_WRITE_MODE>("mode");
    QTest::addColumn<int>("atomsize");
    QTest::addColumn<int>("elements");
    QTest::addColumn<int>("distinct");
    for (BS_READ_WRITE_MODE mode : {BS_BINARY, BS_TEXT, BS_WIDE_TEXT}) {
        const char *name = mode == BS_BINARY ? "binary" : (mode == BS_TEXT ? "text" : "wide");
        QTest::addRow("%s bytes", name) << mode << 1 << 300 << 3;
        QTest::addRow("%s three-byte atoms", name) << mode << 3 << 50 << 7;
        QTest::addRow("%s doubles", name) << mode << 8 << 100 << 2;
        // 7 and 40 have no common divisor, so i * 7 % 40 gives each value from 0 to 39 once.
        QTest::addRow("%s all different", name) << mode << 4 << 40 << 40;
    }
}

void tst_AlmostHomogeneousArray::roundTrip()
{
    QFETCH(BS_READ_WRITE_MODE, mode);
    QFETCH(int, atomsize);
    QFETCH(int, elements);
    QFETCH(int, distinct);
    IndifferentBuffer array(0, 16, atomsize);
    QByteArray atom(atomsize, 0);
    for (int i = 0; i < elements; ++i) {
        // Mostly value 0; every fifth element another of the distinct values.
        const int value = (i % 5 == 4 || distinct == elements) ? (i * 7) % distinct : 0;
        atom.fill(char(value * 37));
        // The first byte is the value itself, which keeps atoms of different values distinct at
        // each atom size, one byte included.
        atom[0] = char(value);
        array.iAppend(atom.constData(), 1);
    }
    BufStream s(0, 64, mode);
    SaveShortAlmostHomogeneousArray(&array, &s);
    // Content behind the form means the reader has to find its end from the counts, not from the
    // end of the stream.
    s << "tail";
    s.SetPos(0);
    IndifferentBuffer back(0, 16, atomsize);
    QCOMPARE(ReadShortAlmostHomogeneousArray(&back, &s), 1);
    QCOMPARE(contentOf(back), contentOf(array));
}

void tst_AlmostHomogeneousArray::onlyTheFirst65535Elements()
{
    IndifferentBuffer array(0, 1024, 1);
    QByteArray bytes(65536 + 3, 'a');
    bytes[1] = 'b';
    array.iAppend(bytes.constData(), bytes.size());
    BufStream s(0, 64, BS_BINARY);
    SaveShortAlmostHomogeneousArray(&array, &s);
    // The count word holds 16 bits: 65539 elements leave 65539 - 65536 = 3, so the form covers
    // just "aba", with the b at element 1 as its exception.
    QCOMPARE(contentOf(s), head(3, 2, 1, 0) + "ab" + u16(1) + u16(1));
}

void tst_AlmostHomogeneousArray::readStopsAfterTheForm()
{
    const QByteArray form = head(2, 1, 0, 0) + le32(9);
    // The form starts at offset 4 and is 8 + 4 = 12 bytes long, so the position has to end at 16,
    // in front of "rest".
    ExactStream exact(le32(-1) + form + "rest", BS_BINARY);
    exact.stream.SetPos(4);
    Buffer<int> back;
    QCOMPARE(ReadShortAlmostHomogeneousArray(&back, &exact.stream), 1);
    QCOMPARE(intsOf(back), (QVector<int>{9, 9}));
    QCOMPARE(exact.stream.Pos(), 4 + form.size());
}

void tst_AlmostHomogeneousArray::malformedFormsFailCleanly_data()
{
    QTest::addColumn<QByteArray>("form");
    QTest::newRow("head cut short") << head(2, 1, 0, 0).left(6);
    QTest::newRow("nothing") << QByteArray();
    // With one value the only valid index is 0.
    QTest::newRow("dominant index past the values") << head(2, 1, 0, 1) + le32(9);
    QTest::newRow("more values than elements") << head(1, 2, 0, 0) + le32(9) + le32(8);
    // All the bytes the counts ask for are present, so the counts themselves must be checked, not
    // just the length.
    QTest::newRow("more exceptions than elements") << head(1, 1, 2, 0) + le32(9) + u16(0) + u16(0) + u16(0) + u16(0);
    QTest::newRow("values for an empty array") << head(0, 1, 0, 0) + le32(9);
    QTest::newRow("no values for elements") << head(3, 0, 0, 0);
    QTest::newRow("values cut short") << head(2, 2, 1, 0) + le32(9) + QByteArray("\x01\x02", 2);
    QTest::newRow("exceptions cut short") << head(3, 2, 1, 0) + le32(9) + le32(8) + u16(1);
    QTest::newRow("exception element past the end") << head(3, 2, 1, 0) + le32(9) + le32(8) + u16(3) + u16(1);
    QTest::newRow("exception value past the values") << head(3, 2, 1, 0) + le32(9) + le32(8) + u16(1) + u16(2);
    // The values alone would need 65535 * 4 = 262140 bytes, while 4 are there.
    QTest::newRow("huge counts") << head(65535, 65535, 65535, 0) + le32(1);
}

void tst_AlmostHomogeneousArray::malformedFormsFailCleanly()
{
    QFETCH(QByteArray, form);
    ExactStream exact(form, BS_BINARY);
    Buffer<int> array;
    setInts(array, {1, 2, 3});
    QCOMPARE(ReadShortAlmostHomogeneousArray(&array, &exact.stream), 0);
    // The old elements survive, so the reader may not touch the target until the whole form has
    // proved valid.
    QCOMPARE(intsOf(array), (QVector<int>{1, 2, 3}));
    QCOMPARE(exact.stream.Pos(), 0);
}

void tst_AlmostHomogeneousArray::malformedTextFails()
{
    // In turn: 300 does not fit a one-byte atom, the head lacks its fourth number, the value is no
    // number, and the exception names element 5 of 3.
    for (const QByteArray &text : {QByteArray("2 1 0 0 300 "), QByteArray("2 1 0"), QByteArray("2 1 0 0 x"),
                                   QByteArray("3 2 1 0 1 2 5 0 1 0 ")}) {
        ExactStream exact(text, BS_TEXT);
        IndifferentBuffer array(0, 4, 1);
        array.iAppend("q", 1);
        QCOMPARE(ReadShortAlmostHomogeneousArray(&array, &exact.stream), 0);
        QCOMPARE(contentOf(array), QByteArray("q"));
        QCOMPARE(exact.stream.Pos(), 0);
    }
}

// The class is defined in a .cpp file, so its moc output has to be included here; without it the
// Q_OBJECT members would not link.
QTEST_APPLESS_MAIN(tst_AlmostHomogeneousArray)
#include "tst_almosthomogeneousarray.moc"
