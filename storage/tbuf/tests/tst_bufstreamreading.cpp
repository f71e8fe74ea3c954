/*
 * Checks the reading side of BufStream: scalars, points, fixed arrays and buffers, taken from
 * binary, text and wide text content. Each read returns a status, and the tests compare it
 * together with the value stored and the position reached, since a failed read must not consume
 * its input. Most text cases run twice, once with one byte per character and once with two, from
 * the same table. The whole run takes place under a locale with a decimal comma, set in
 * initTestCase and reset in cleanupTestCase, so that number parsing that followed the locale would
 * show up.
 */
#include <QtTest>

#include <climits>
#include <cstring>
#include "bufstream.h"
#include "tbuftesthelpers.h"

// Needed for the tables that have a mode column; QFETCH reads it back as this type.
Q_DECLARE_METATYPE(BS_READ_WRITE_MODE)

namespace {

// Reads one value of the named type; "status value" with untouched targets showing 99.
QString readOne(BufStream &s, const QString &type)
{
    auto show = [](int status, const QString &value) { return QStringLiteral("%1 %2").arg(status).arg(value); };
    if (type == "char") {
        char v = 99;
        const int st = s >> v;
        // The cast makes the character print as a number.
        return show(st, QString::number(int(v)));
    }
    if (type == "uchar") {
        unsigned char v = 99;
        const int st = s >> v;
        return show(st, QString::number(v));
    }
    if (type == "short") {
        short v = 99;
        const int st = s >> v;
        return show(st, QString::number(v));
    }
    if (type == "ushort") {
        unsigned short v = 99;
        const int st = s >> v;
        return show(st, QString::number(v));
    }
    if (type == "wchar") {
        char16_t v = 99;
        const int st = s >> v;
        return show(st, QString::number(int(v)));
    }
    if (type == "int") {
        int v = 99;
        const int st = s >> v;
        return show(st, QString::number(v));
    }
    if (type == "uint") {
        unsigned int v = 99;
        const int st = s >> v;
        return show(st, QString::number(v));
    }
    if (type == "double") {
        double v = 99;
        const int st = s >> v;
        return show(st, QString::number(v));
    }
    point2<int> v{99, 99};
    const int st = s >> v;
    return show(st, QStringLiteral("(%1,%2)").arg(v.x).arg(v.y));
}


} // namespace

// Qt Test runs initTestCase before the other slots and cleanupTestCase after them, so all tests
// share the comma locale.
class tst_BufStreamReading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void textScalars_data();
    void textScalars();
    void binaryScalars_data();
    void binaryScalars();
    void numbersEndAtTheContent();
    void readsAtTheVeryEnd_data();
    void readsAtTheVeryEnd();
    void extract_data();
    void extract();
    void textBuffers_data();
    void textBuffers();
    void rawBuffers_data();
    void rawBuffers();
    void roundTrip_data();
    void roundTrip();

private:
    // A member, because QTemporaryDir removes its directory when destroyed and a local one would
    // be gone before the first test.
    QTemporaryDir m_localeDir;
};

void tst_BufStreamReading::initTestCase()
{
    // If this fails, Qt Test runs none of the other tests.
    QVERIFY2(useCommaLocale(m_localeDir), "no locale with a decimal comma could be set (package \"locales\")");
}

void tst_BufStreamReading::cleanupTestCase()
{
    // The locale belongs to the whole process, so it is put back explicitly.
    std::setlocale(LC_ALL, "C");
}

// One row reads several values in sequence from the same text; types, results and positions are
// parallel lists with one entry per read.
void tst_BufStreamReading::textScalars_data()
{
    // Positions are in characters; the wide run doubles them.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QList<int>>("positions");
    // Leading spaces are skipped and counted, 2 + 3 = 5. The third read finds nothing left and
    // keeps the 99.
    QTest::newRow("ints to the end") << QByteArray("  -12 7") << QStringList{"int", "int", "int"}
                                     << QStringList{"0 -12", "0 7", "3 99"} << QList<int>{5, 7, 7};
    // A value outside the type sets the target to 0, and the position stays in front of the
    // number.
    QTest::newRow("unsigned char too large") << QByteArray("300 ") << QStringList{"uchar"} << QStringList{"2 0"} << QList<int>{0};
    QTest::newRow("char too small") << QByteArray("-129 ") << QStringList{"char"} << QStringList{"2 0"} << QList<int>{0};
    QTest::newRow("char in range") << QByteArray("-128 127") << QStringList{"char", "char"} << QStringList{"0 -128", "0 127"}
                                   << QList<int>{4, 8};
    QTest::newRow("unsigned char never negative") << QByteArray("-1 ") << QStringList{"uchar"} << QStringList{"2 0"} << QList<int>{0};
    QTest::newRow("short from letters") << QByteArray("abc") << QStringList{"short"} << QStringList{"1 0"} << QList<int>{0};
    QTest::newRow("unsigned short range") << QByteArray("65535 65536") << QStringList{"ushort", "ushort"}
                                          << QStringList{"0 65535", "2 0"} << QList<int>{5, 5};
    // Text numbers may be hexadecimal: 0x263a is 9786.
    QTest::newRow("16-bit unit") << QByteArray("0x263a") << QStringList{"wchar"} << QStringList{"0 9786"} << QList<int>{6};
    // The input is one above the largest 32-bit value. The result stays at 4294967295, whose bits
    // read as -1 in an int, and the status reports the range error.
    QTest::newRow("int overflow keeps the limit") << QByteArray("4294967296") << QStringList{"int"} << QStringList{"2 -1"}
                                                  << QList<int>{0};
    // -1 wraps to 4294967295 with status 0, unlike the unsigned char above, which refuses it.
    QTest::newRow("unsigned takes every 32-bit value") << QByteArray("4294967295 -1") << QStringList{"uint", "uint"}
                                                       << QStringList{"0 4294967295", "0 4294967295"} << QList<int>{10, 13};
    // Only a point separates decimals, even under the comma locale: "2,5" gives 2 and stops at
    // position 5, and the next read fails on the comma.
    QTest::newRow("doubles with a point") << QByteArray("1.5 2,5") << QStringList{"double", "double", "double"}
                                          << QStringList{"0 1.5", "0 2", "1 0"} << QList<int>{3, 5, 5};
    QTest::newRow("double overflow") << QByteArray("1e999") << QStringList{"double"} << QStringList{"2 inf"} << QList<int>{0};
    // The spaces inside the parentheses are accepted. The second read skips nothing for good: it
    // fails on x, sets both coordinates to 0 and leaves the position at 7.
    QTest::newRow("points") << QByteArray("(3, -4) x") << QStringList{"point", "point"} << QStringList{"0 (3,-4)", "1 (0,0)"}
                            << QList<int>{7, 7};
}

void tst_BufStreamReading::textScalars()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, types);
    QFETCH(QStringList, results);
    QFETCH(QList<int>, positions);
    for (BS_READ_WRITE_MODE mode : {BS_TEXT, BS_WIDE_TEXT}) {
        // The tables count characters, while Pos() counts bytes, two per character in wide text.
        const int unit = mode == BS_WIDE_TEXT ? 2 : 1;
        ExactStream exact(mode == BS_WIDE_TEXT ? wide(text) : text, mode);
        for (int i = 0; i < types.size(); ++i) {
            QCOMPARE(readOne(exact.stream, types[i]), results[i]);
            QCOMPARE(exact.stream.Pos(), positions[i] * unit);
        }
    }
}

// Bytes are listed low byte first, so fe ff is 0xfffe, or -2 as a short. When fewer bytes remain
// than the type needs, the read leaves target and position alone.
void tst_BufStreamReading::binaryScalars_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("pos");
    QTest::newRow("short") << QByteArray::fromHex("feff") << "short" << "0 -2" << 2;
    QTest::newRow("short with one byte left") << QByteArray::fromHex("fe") << "short" << "3 99" << 0;
    QTest::newRow("int") << QByteArray::fromHex("02010000") << "int" << "0 258" << 4;
    QTest::newRow("int with three bytes left") << QByteArray::fromHex("020100") << "int" << "3 99" << 0;
    QTest::newRow("double") << QByteArray::fromHex("000000000000f83f") << "double" << "0 1.5" << 8;
    QTest::newRow("double with seven bytes left") << QByteArray::fromHex("00000000000000") << "double" << "3 99" << 0;
    QTest::newRow("point") << QByteArray::fromHex("01000000feffffff") << "point" << "0 (1,-2)" << 8;
    // The first coordinate is complete, but a point is read whole or not at all.
    QTest::newRow("point with four bytes left") << QByteArray::fromHex("01000000") << "point" << "3 (99,99)" << 0;
    QTest::newRow("byte") << QByteArray::fromHex("c8") << "uchar" << "0 200" << 1;
    QTest::newRow("empty") << QByteArray() << "char" << "3 99" << 0;
}

void tst_BufStreamReading::binaryScalars()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);
    QFETCH(QString, result);
    QFETCH(int, pos);
    ExactStream exact(bytes, BS_BINARY);
    QCOMPARE(readOne(exact.stream, type), result);
    QCOMPARE(exact.stream.Pos(), pos);
}

void tst_BufStreamReading::numbersEndAtTheContent()
{
    // The block still holds digits past the content; they must not be read.
    BufStream s(0, 4, BS_TEXT);
    fillStream(s, "12345");
    // Shortens the content to "12" while the digits 345 may still lie behind it in the block. A
    // parser that relied on a terminating zero or a non-digit would return 12345.
    s << last_wchars_cleaner(3);
    s.SetPos(0);
    int v = 0;
    QCOMPARE(s >> v, int(BS_OK));
    QCOMPARE(v, 12);
    QCOMPARE(s.Pos(), 2);
    QCOMPARE(s >> v, int(BS_END));

    fillStream(s, "1.25");
    // "1." remains, so the fraction digits 25 must not be picked up and the result is 1.0.
    s << last_wchars_cleaner(2);
    s.SetPos(0);
    double d = 0;
    QCOMPARE(s >> d, int(BS_OK));
    QCOMPARE(d, 1.0);
}

// Here the content ends right where a parser would like to look one character further.
void tst_BufStreamReading::readsAtTheVeryEnd_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("result");
    QTest::newRow("int") << QByteArray("42") << "int" << "0 42";
    // A prefix without digits is no number at all, not a 0 followed by x.
    QTest::newRow("hex int") << QByteArray("0x") << "int" << "1 0";
    // An exponent letter without digits is not part of the number, so 2.5 is still read.
    QTest::newRow("double") << QByteArray("2.5e") << "double" << "0 2.5";
    QTest::newRow("point") << QByteArray("(1,2") << "point" << "1 (0,0)";
    // Spaces are content, so this gives status 1 with the target set to 0, not the status 3 of an
    // empty stream.
    QTest::newRow("spaces") << QByteArray("   ") << "short" << "1 0";
}

void tst_BufStreamReading::readsAtTheVeryEnd()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, type);
    QFETCH(QString, result);
    for (BS_READ_WRITE_MODE mode : {BS_TEXT, BS_WIDE_TEXT}) {
        ExactStream exact(mode == BS_WIDE_TEXT ? wide(text) : text, mode);
        QCOMPARE(readOne(exact.stream, type), result);
    }
}

// Binary arrays are read as a whole, while text arrays go element by element and keep what was
// read before the failure.
void tst_BufStreamReading::extract_data()
{
    QTest::addColumn<BS_READ_WRITE_MODE>("mode");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("pos");
    QTest::newRow("binary three ints") << BS_BINARY << (le32(1) + le32(-2) + le32(3)) << 3 << int(BS_OK)
                                       << QList<int>{1, -2, 3} << 12;
    // Three ints need 12 bytes and 8 are there, so not even the first two are stored.
    QTest::newRow("binary three ints from eight bytes") << BS_BINARY << (le32(1) + le32(2)) << 3 << int(BS_END)
                                                        << QList<int>{0, 0, 0} << 0;
    QTest::newRow("text three ints") << BS_TEXT << QByteArray("1 -2 3 ") << 3 << int(BS_OK) << QList<int>{1, -2, 3} << 6;
    // The 1 is stored, x stops the read, and the position stays at 1, behind the last good number.
    QTest::newRow("text stops at a failure") << BS_TEXT << QByteArray("1 x 3") << 3 << int(BS_NOTHING)
                                             << QList<int>{1, 0, 0} << 1;
    QTest::newRow("text runs into the end") << BS_TEXT << QByteArray("1 2") << 3 << int(BS_END) << QList<int>{1, 2, 0} << 3;
    QTest::newRow("nothing asked") << BS_TEXT << QByteArray("5") << 0 << int(BS_OK) << QList<int>{0, 0, 0} << 0;
}

void tst_BufStreamReading::extract()
{
    QFETCH(BS_READ_WRITE_MODE, mode);
    QFETCH(QByteArray, content);
    QFETCH(int, n);
    QFETCH(int, status);
    QFETCH(QList<int>, values);
    QFETCH(int, pos);
    ExactStream exact(content, mode);
    int target[3] = {0, 0, 0};
    QCOMPARE(exact.stream.Extract(target, n), status);
    QCOMPARE((QList<int>{target[0], target[1], target[2]}), values);
    QCOMPARE(exact.stream.Pos(), pos);

    // This part does not use the row. It shows that an array of bytes is range-checked too: 300
    // stops the read and sets its element to 0 instead of leaving the 9.
    ExactStream bytes(QByteArray("1 300 2"), BS_TEXT);
    unsigned char small[3] = {9, 9, 9};
    QCOMPARE(bytes.stream.Extract(small, 3), int(BS_RANGE));
    QCOMPARE(int(small[0]), 1);
    QCOMPARE(int(small[1]), 0);
}

// The text form is a count followed by the elements in braces. Reading appends to the buffer, and
// a read that finishes at the end of the content returns BS_END even though it succeeded.
void tst_BufStreamReading::textBuffers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ints");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<int>>("appended");
    QTest::addColumn<int>("pos");
    QTest::newRow("chars to the end") << QByteArray("2 {65 66 }") << false << int(BS_END) << QList<int>{65, 66} << 10;
    QTest::newRow("chars with more after") << QByteArray("2 {65 66 } 9") << false << int(BS_OK) << QList<int>{65, 66} << 10;
    QTest::newRow("ints") << QByteArray("3 {1 -2 300000 }") << true << int(BS_END) << QList<int>{1, -2, 300000} << 16;
    // A bad element does not stop the read or change its status; it becomes 0. The position ends
    // at 8, in front of the x.
    QTest::newRow("failed element appended as zero") << QByteArray("3 {1 -2 x }") << true << int(BS_OK)
                                                     << QList<int>{1, -2, 0} << 8;
    // 200 does not fit a signed char, and a failed read does not move on. The second element
    // therefore meets the same 200 and becomes 0 too, and the 1 is never reached.
    QTest::newRow("char out of range appended as zero") << QByteArray("2 {200 1 }") << false << int(BS_OK)
                                                        << QList<int>{0, 0} << 3;
    // The count must not be trusted for the allocation. Five elements are appended, as many as
    // there are characters behind the count, and those without text are 0.
    QTest::newRow("count beyond the text") << QByteArray("2000000000 {1 }") << true << int(BS_END)
                                           << QList<int>{1, 0, 0, 0, 0} << 15;
    // Without a number in front nothing is appended, but the opening brace is consumed.
    QTest::newRow("no count") << QByteArray("{1 }") << true << int(BS_OK) << QList<int>{} << 1;
}

void tst_BufStreamReading::textBuffers()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ints);
    QFETCH(int, status);
    QFETCH(QList<int>, appended);
    QFETCH(int, pos);
    for (BS_READ_WRITE_MODE mode : {BS_TEXT, BS_WIDE_TEXT}) {
        const int unit = mode == BS_WIDE_TEXT ? 2 : 1;
        ExactStream exact(mode == BS_WIDE_TEXT ? wide(text) : text, mode);
        QList<int> got;
        if (ints) {
            Buffer<int> b;
            setInts(b, {-9});
            QCOMPARE(exact.stream >> b, status);
            for (int i = 0; i < b.count; ++i)
                got << b[i];
        } else {
            Buffer<char> b;
            // 0xf7 is -9 as a signed char, the same marker that the int buffer starts with.
            b.iAppend("\xf7", 1);
            QCOMPARE(exact.stream >> b, status);
            for (int i = 0; i < b.count; ++i)
                got << int(b[i]);
        }
        QCOMPARE(got.takeFirst(), -9); // what the buffer held is kept
        QCOMPARE(got, appended);
        QCOMPARE(exact.stream.Pos(), pos * unit);
    }
}

// The raw form is a 4-byte count followed by the elements as they lie in memory. A count that is
// incomplete, negative or larger than the content appends nothing and leaves the position at 0.
void tst_BufStreamReading::rawBuffers_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<int>>("appended");
    QTest::addColumn<int>("pos");
    QTest::newRow("to the end") << (le32(2) + le32(5) + le32(-6)) << int(BS_END) << QList<int>{5, -6} << 12;
    // Two reads can both succeed with different statuses: this one has a byte left behind it and
    // gives BS_OK, where the row above ends the content and gives BS_END.
    QTest::newRow("more after") << (le32(1) + le32(5) + "x") << int(BS_OK) << QList<int>{5} << 8;
    QTest::newRow("count beyond the content") << (le32(3) + le32(5)) << int(BS_END) << QList<int>{} << 0;
    QTest::newRow("count word cut short") << QByteArray("\x01\x00", 2) << int(BS_END) << QList<int>{} << 0;
    QTest::newRow("negative count") << (le32(-1) + le32(5)) << int(BS_NOTHING) << QList<int>{} << 0;
    QTest::newRow("zero count") << (le32(0) + "y") << int(BS_OK) << QList<int>{} << 4;
    QTest::newRow("empty") << QByteArray() << int(BS_END) << QList<int>{} << 0;
}

void tst_BufStreamReading::rawBuffers()
{
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QFETCH(QList<int>, appended);
    QFETCH(int, pos);
    for (BS_READ_WRITE_MODE mode : {BS_BINARY, BS_TEXT}) {
        ExactStream exact(content, mode);
        Buffer<int> b;
        // In binary mode the typed buffer is already read in raw form. In text mode the cast to
        // the untyped base selects the raw reader, so the same bytes must give the same result.
        if (mode == BS_BINARY)
            QCOMPARE(exact.stream >> b, status);
        else
            QCOMPARE(exact.stream >> static_cast<IndifferentBuffer *>(&b), status);
        QCOMPARE(intsOf(b).toList(), appended);
        QCOMPARE(exact.stream.Pos(), pos);
    }
}

void tst_BufStreamReading::roundTrip_data()
{
    QTest::addColumn<BS_READ_WRITE_MODE>("mode");
    QTest::newRow("binary") << BS_BINARY;
    QTest::newRow("text") << BS_TEXT;
    QTest::newRow("wide text") << BS_WIDE_TEXT;
}

void tst_BufStreamReading::roundTrip()
{
    QFETCH(BS_READ_WRITE_MODE, mode);
    BufStream s(0, 16, mode);
    Buffer<char> chars;
    chars.iAppend("hi", 2);
    Buffer<int> ints;
    setInts(ints, {INT_MAX, -6});
    // Several values lie outside a neighbouring type: 60000 exceeds a signed short and 4000000000
    // a signed int, so mixing up signed and unsigned would be seen. -2.5 is exact in binary, so it
    // can be compared after passing through text.
    s << char(-5) << (unsigned char)250 << short(-300) << (unsigned short)60000 << char16_t(0x263A) << INT_MIN
      << 4000000000u << -2.5 << point2<int>{-7, 8} << chars << ints;
    s.SetPos(0);
    // The reads must follow the order of the writes, because the stream holds no type information.
    char c; unsigned char uc; short sh; unsigned short us; char16_t w; int i; unsigned int u; double d; point2<int> p;
    QCOMPARE(s >> c, int(BS_OK));
    QCOMPARE(s >> uc, int(BS_OK));
    QCOMPARE(s >> sh, int(BS_OK));
    QCOMPARE(s >> us, int(BS_OK));
    QCOMPARE(s >> w, int(BS_OK));
    QCOMPARE(s >> i, int(BS_OK));
    QCOMPARE(s >> u, int(BS_OK));
    QCOMPARE(s >> d, int(BS_OK));
    QCOMPARE(s >> p, int(BS_OK));
    Buffer<char> chars2;
    Buffer<int> ints2;
    QCOMPARE(s >> chars2, int(BS_OK));
    // The last buffer uses up the content, so success is reported as BS_END here, while the one
    // before it still gives BS_OK.
    QCOMPARE(s >> ints2, int(BS_END));
    QCOMPARE(int(c), -5);
    QCOMPARE(int(uc), 250);
    QCOMPARE(sh, short(-300));
    QCOMPARE(us, (unsigned short)60000);
    QCOMPARE(int(w), 0x263A);
    QCOMPARE(i, INT_MIN);
    QCOMPARE(u, 4000000000u);
    QCOMPARE(d, -2.5);
    QCOMPARE(p.x, -7);
    QCOMPARE(p.y, 8);
    QCOMPARE(contentOf(chars2), QByteArray("hi"));
    QCOMPARE(intsOf(ints2), intsOf(ints));
}

// Unlike an appless main, this one creates a QCoreApplication before the tests run.
QTEST_GUILESS_MAIN(tst_BufStreamReading)
#include "tst_bufstreamreading.moc"
