/*
 * Checks the exact bytes a BufStream produces in binary, text and wide text mode. Each row of
 * writes_data pairs a mode with a small function that does the writing; writes() runs it on a
 * fresh stream and compares content and position. Further slots cover insertion in the middle, the
 * creation of formats and the widening helpers. The whole run happens under a locale with a
 * decimal comma, set up before the first test, so number output that followed the locale would
 * break the expected points.
 */
#include <QtTest>

#include <climits>
#include <cstring>
#include <functional>
#include "bufstream.h"
#include "tbuftesthelpers.h"

// A table column needs a type known to the Qt meta-type system, which is what the declarations
// below provide. Naming the function type keeps them and the QFETCH calls short.
typedef std::function<void(BufStream &)> Writer;
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(BS_READ_WRITE_MODE)

namespace {

// Lets the expected bytes be written in readable groups; the spaces are removed before decoding.
QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

} // namespace

class tst_BufStreamWriting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void writes_data();
    void writes();
    void writingInsertsAtThePosition();
    void writingCreatesFormats();
    void wideHelpers();

private:
    // Handed to useCommaLocale. As a member it lives as long as the test object, whereas a local
    // QTemporaryDir would remove its directory when initTestCase returned.
    QTemporaryDir m_localeDir;
};

void tst_BufStreamWriting::initTestCase()
{
    // Without a comma locale the decimal point rows would prove nothing, so the run fails here
    // instead of passing for the wrong reason.
    QVERIFY2(useCommaLocale(m_localeDir), "no locale with a decimal comma could be set (package \"locales\")");
}

void tst_BufStreamWriting::cleanupTestCase()
{
    // Puts the process back to the plain C locale, since setlocale changes state shared by the
    // whole program.
    std::setlocale(LC_ALL, "C");
}

void tst_BufStreamWriting::writes_data()
{
    QTest::addColumn<BS_READ_WRITE_MODE>("mode");
    QTest::addColumn<Writer>("write");
    QTest::addColumn<QByteArray>("bytes");

    const BS_READ_WRITE_MODE bin = BS_BINARY, text = BS_TEXT, wtext = BS_WIDE_TEXT;
    // The writers capture nothing and run later, from writes(). The arrays must be static both to
    // be usable in such lambdas and to still exist by then.
    static int ints[] = {1, -2, 3};
    static unsigned int uints[] = {7, 0xFFFFFFFFu};
    static char chars[] = {'A', -1};
    static unsigned char uchars[] = {200, 1};

    // Binary values follow one another without separators, each in its own size and low byte
    // first: 258 is 0x0102 and gives 02 01 00 00, then the short adds two bytes.
    QTest::newRow("binary int then short") << bin << Writer([](BufStream &s) { s << 258 << short(5); })
                                           << hex("02 01 00 00 05 00");
    QTest::newRow("binary bytes") << bin << Writer([](BufStream &s) { s << char(-1) << (unsigned char)200; })
                                  << hex("ff c8");
    QTest::newRow("binary 16-bit") << bin << Writer([](BufStream &s) { s << char16_t(0x1234) << (unsigned short)0xBEEF; })
                                   << hex("34 12 ef be");
    QTest::newRow("binary unsigned") << bin << Writer([](BufStream &s) { s << 0xDEADBEEFu; }) << hex("ef be ad de");
    QTest::newRow("binary double") << bin << Writer([](BufStream &s) { s << 1.5; }) << hex("00 00 00 00 00 00 f8 3f");
    QTest::newRow("binary point") << bin << Writer([](BufStream &s) { s << point2<int>{1, -2}; })
                                  << hex("01 00 00 00 fe ff ff ff");
    QTest::newRow("binary add ints") << bin << Writer([](BufStream &s) { s.Add(ints, 2); }) << hex("01 00 00 00 fe ff ff ff");
    // A count of zero or below writes nothing, so the negative count must not be taken as a large
    // unsigned one.
    QTest::newRow("binary add nothing") << bin << Writer([](BufStream &s) { s.Add(ints, 0); s.Add(ints, -4); }) << QByteArray();
    // The literal's own terminator is not written; the two zero bytes come from end_string_sign.
    QTest::newRow("binary string") << bin << Writer([](BufStream &s) { s << "abc" << end_string_sign(); })
                                   << hex("61 62 63 00 00");
    QTest::newRow("binary line end") << bin << Writer([](BufStream &s) { s << end_line_sign(); }) << hex("0d 0a");
    // A buffer in binary form is a four-byte count of elements, not bytes, followed by the raw
    // elements.
    QTest::newRow("binary word buffer") << bin << Writer([](BufStream &s) {
        Buffer<int> b;
        setInts(b, {7, -1});
        s << static_cast<IndifferentBuffer *>(&b);
    }) << hex("02 00 00 00 07 00 00 00 ff ff ff ff");
    QTest::newRow("binary char buffer") << bin << Writer([](BufStream &s) {
        Buffer<char> b;
        b.iAppend("AB", 2);
        s << b;
    }) << hex("02 00 00 00 41 42");

    // In text mode a single number is followed by one space, and a double gets three decimals
    // unless a format is set.
    QTest::newRow("text mixed") << text << Writer([](BufStream &s) { s << (unsigned char)200 << short(-2) << 2.0; })
                                << QByteArray("200 -2 2.000 ");
    // A char is written as its numeric value, not as a letter: 'A' gives 65.
    QTest::newRow("text char as number") << text << Writer([](BufStream &s) { s << 'A' << char(-7); }) << QByteArray("65 -7 ");
    QTest::newRow("text double point") << text << Writer([](BufStream &s) { s << 1.5 << -0.25; })
                                       << QByteArray("1.500 -0.250 ");
    // An unsigned int is printed through its signed value, so 4294967295 appears as -1. The 16-bit
    // unit in the next row keeps its unsigned value.
    QTest::newRow("text unsigned as signed") << text << Writer([](BufStream &s) { s << 4294967295u; }) << QByteArray("-1 ");
    QTest::newRow("text 16-bit unit") << text << Writer([](BufStream &s) { s << char16_t(0xFFFF); }) << QByteArray("65535 ");
    // Hex output is padded to the size of the type: two bytes give four digits, so 171 becomes
    // 0x00AB.
    QTest::newRow("text hex unsigned short") << text << Writer([](BufStream &s) { s << INT_FORMAT(16, 1, 1) << (unsigned short)171; })
                                             << QByteArray("0x00AB ");
    // The format stays in force for both values. The char is one byte and prints as ff without
    // sign extension, while the int 255 is padded to eight digits.
    QTest::newRow("text hex byte and int") << text << Writer([](BufStream &s) { s << INT_FORMAT(16, 0, 0) << char(-1) << 255; })
                                           << QByteArray("ff 000000ff ");
    // Two significant digits are kept. 2.25 is an exact tie and goes to the even digit, +2.2;
    // 250.0 needs three digits before the point and so changes to exponent form.
    QTest::newRow("text double format") << text << Writer([](BufStream &s) { s << DOUBLE_FORMAT(1, 2, 3, 1, 0, 0) << 2.25 << 250.0; })
                                        << QByteArray("+2.2 +2.5e+02 ");
    QTest::newRow("text point") << text << Writer([](BufStream &s) { s << point2<int>{3, -4}; }) << QByteArray("(3, -4) ");
    QTest::newRow("text add") << text << Writer([](BufStream &s) { s.Add(ints, 3).Add(uints, 2); })
                              << QByteArray("1 -2 3 7 -1 ");
    QTest::newRow("text add bytes") << text << Writer([](BufStream &s) { s.Add(chars, 2).Add(uchars, 2); })
                                    << QByteArray("65 -1 200 1 ");
    QTest::newRow("text string") << text << Writer([](BufStream &s) { s << "abc" << end_string_sign(); })
                                 << hex("61 62 63 00 00");
    // A 16-bit literal is written unit by unit even into narrow text; it is not converted to
    // bytes.
    QTest::newRow("text wide string raw") << text << Writer([](BufStream &s) { s << u"ab"; }) << hex("61 00 62 00");
    QTest::newRow("text line end") << text << Writer([](BufStream &s) { s << end_line_sign(); }) << QByteArray("\r\n");
    // Passed by reference in text mode, a buffer is written as its count and the elements in
    // braces. Compare the row that passes a pointer.
    QTest::newRow("text char buffer") << text << Writer([](BufStream &s) {
        Buffer<char> b;
        b.iAppend("AB", 2);
        s << b;
    }) << QByteArray("2 {65 66 }");
    QTest::newRow("text int buffer") << text << Writer([](BufStream &s) {
        Buffer<int> b;
        setInts(b, {1, -2});
        s << b;
    }) << QByteArray("2 {1 -2 }");
    // A pointer to an IndifferentBuffer gives the binary form even in text mode: a four-byte count
    // and the raw elements, with no braces or separators.
    QTest::newRow("text raw buffer") << text << Writer([](BufStream &s) {
        IndifferentBuffer b(0, 2, 4);
        const int32_t v[] = {1, 2};
        b.iAppend(v, 2);
        s << &b;
    }) << hex("02 00 00 00 01 00 00 00 02 00 00 00");
    QTest::newRow("text qstring") << text << Writer([](BufStream &s) { s << QStringLiteral("\u00e9\u20ac"); })
                                  << hex("e9 00 ac 20");
    // A QChar pointer carries no length, so writing ends at the zero unit QString keeps after its
    // data. The string is a named local and thus outlives the pointer.
    QTest::newRow("text qchars") << text << Writer([](BufStream &s) {
        const QString str = QStringLiteral("hi");
        s << str.constData();
    }) << hex("68 00 69 00");

    QTest::newRow("wide int") << wtext << Writer([](BufStream &s) { s << 12; }) << wide("12 ");
    QTest::newRow("wide double") << wtext << Writer([](BufStream &s) { s << 1.5; }) << wide("1.500 ");
    // Narrow text is widened to one unit per byte, and the string end is one zero unit, which
    // makes two bytes just as in the narrow modes.
    QTest::newRow("wide string") << wtext << Writer([](BufStream &s) { s << "abc" << end_string_sign(); })
                                 << hex("61 00 62 00 63 00 00 00");
    QTest::newRow("wide line end") << wtext << Writer([](BufStream &s) { s << end_line_sign(); }) << hex("0d 00 0a 00");
    QTest::newRow("wide char buffer") << wtext << Writer([](BufStream &s) {
        Buffer<char> b;
        b.iAppend("AB", 2);
        s << b;
    }) << wide("2 {65 66 }");
    // The byte must widen to 0x00E9; with sign extension the second byte would be ff.
    QTest::newRow("wide latin-1 byte") << wtext << Writer([](BufStream &s) { s << "\xe9"; }) << hex("e9 00");
    QTest::newRow("wide qstring raw") << wtext << Writer([](BufStream &s) { s << QStringLiteral("ok"); }) << wide("ok");
}

void tst_BufStreamWriting::writes()
{
    QFETCH(BS_READ_WRITE_MODE, mode);
    QFETCH(Writer, write);
    QFETCH(QByteArray, bytes);
    BufStream s(0, 4, mode);
    write(s);
    QCOMPARE(contentOf(s), bytes);
    // The position has to follow the output, otherwise a second << in the same writer would land
    // in front of the first.
    QCOMPARE(s.Pos(), bytes.size());
}

// Writing inserts and never overwrites: the old text moves back and the position ends behind the
// new bytes. "5 " takes two bytes, so position 3 lies between x and y, and the two dashes leave it
// at 5.
void tst_BufStreamWriting::writingInsertsAtThePosition()
{
    BufStream s(0, 4, BS_TEXT);
    fillStream(s, "xyz");
    s << 5;
    QCOMPARE(contentOf(s), QByteArray("5 xyz"));
    QCOMPARE(s.Pos(), 2);
    s.SetPos(3);
    s << "--";
    QCOMPARE(contentOf(s), QByteArray("5 x--yz"));
    QCOMPARE(s.Pos(), 5);
}

// Binary output needs no number formats, so none exist even after a double. A single number in
// text mode is enough to have them present.
void tst_BufStreamWriting::writingCreatesFormats()
{
    BufStream binary(0, 4, BS_BINARY);
    binary << 1 << 2.0;
    QVERIFY(!binary.formats);
    BufStream text(0, 4, BS_TEXT);
    text << 1;
    QVERIFY(text.formats);
}

void tst_BufStreamWriting::wideHelpers()
{
    BufStream s(0, 4, BS_WIDE_TEXT);
    fillStream(s, wide("ad"));
    // Byte 2 lies between the two units a and d.
    s.SetPos(2);
    // The length counts narrow characters. Two of them plus the single letter insert three units,
    // so the position moves from 2 to 8.
    QCOMPARE(s.InsertTextAsUnicode(const_cast<char *>("bc"), 2), 1);
    QCOMPARE(s.InsertLetterAsUnicode('!'), 1);
    QCOMPARE(contentOf(s), wide("abc!d"));
    QCOMPARE(s.Pos(), 8);
    QCOMPARE(s.InsertTextAsUnicode(const_cast<char *>("zz"), 0), 0);
}

// The application object is created before initTestCase runs. On Unix QCoreApplication sets the
// locale from the environment, so the comma locale has to come after it.
QTEST_GUILESS_MAIN(tst_BufStreamWriting)
#include "tst_bufstreamwriting.moc"
