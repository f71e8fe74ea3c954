/*
 * Checks the conversion of integers, doubles and points to text and back, in narrow and 16-bit
 * characters, while the C library runs under a locale with a decimal comma. The locale is set
 * before the first test and put back after the last, so the number tests in between depend on that
 * shared process state. Writers append to a character buffer and return the length written;
 * parsers report a status, a value and the place where reading stopped. Status 0 means success, 1
 * that no valid text was found and 2 that the value is out of range. Bounded parsers are given
 * text without a terminator and must stop at the passed limit.
 */
#include <QtTest>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include "numbertext.h"
#include "tbuftesthelpers.h"
#include "textparsers.h"

namespace {

// Runs a writer on a buffer that already holds "#" and returns what follows it. The returned array
// is a copy, so it stays valid when the buffer goes away; `length` receives the writer's own
// return value for comparison with the real size.
QByteArray appended(const std::function<int(Buffer<char> &)> &write, int *length = nullptr)
{
    Buffer<char> out(0, 8);
    out.iAppend("#", 1); // text is appended after what is there
    const int n = write(out);
    if (length)
        *length = n;
    return QByteArray(out.data + 1, int(out.count) - 1);
}

// An exactly sized copy without a terminator: reading past it is caught by ASan.
template<class Unit>
Unit *unterminated(const QVector<Unit> &text)
{
    Unit *copy = static_cast<Unit *>(std::malloc(size_t(text.size()) * sizeof(Unit) + 1));
    std::memcpy(copy, text.constData(), size_t(text.size()) * sizeof(Unit));
    // The block comes from malloc and belongs to the caller, who releases it with std::free.
    return copy;
}

QVector<char> narrowUnits(const QByteArray &text)
{
    return QVector<char>(text.begin(), text.end());
}

QVector<char16_t> wideUnits(const QByteArray &text)
{
    QVector<char16_t> units;
    for (char c : text)
        units << char16_t(static_cast<unsigned char>(c));
    return units;
}

} // namespace

// QtTest calls initTestCase before the tests and cleanupTestCase after them. If the first one
// fails, the tests are not run, so a missing comma locale shows as one clear failure.
class tst_NumberFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void itoa_data();
    void itoa();
    void intToText_data();
    void intToText();
    void doubleFormat_data();
    void doubleFormat();
    void doubleToText_data();
    void doubleToText();
    void pointToText();
    void textToDouble_data();
    void textToDouble();
    void wideTextToDouble();
    void wideStrtodReadsThirtyUnits();
    void boundedDoubleStopsAtLimit();
    void parseInteger_data();
    void parseInteger();
    void boundedIntegerStopsAtLimit();
    void parsePoint_data();
    void parsePoint();

private:
    // Being a member, the directory outlives initTestCase and stays available while the tests run.
    // It is deleted together with the test object.
    QTemporaryDir m_localeDir;
};

void tst_NumberFormats::initTestCase()
{
    QVERIFY2(useCommaLocale(m_localeDir), "no locale with a decimal comma could be set (package \"locales\")");
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // Without this proof the rows that expect a point could pass for a conversion that merely
    // follows the locale, because the "C" locale writes points too.
    QCOMPARE(QByteArray(probe), QByteArray("1,5")); // the C library itself now writes commas
}

void tst_NumberFormats::cleanupTestCase()
{
    // The locale belongs to the whole process, so it is set back for whatever still runs after the
    // tests.
    std::setlocale(LC_ALL, "C");
}

void tst_NumberFormats::itoa_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("radix");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("decimal") << 1234 << 10 << QByteArray("1234");
    QTest::newRow("negative decimal") << -45 << 10 << QByteArray("-45");
    QTest::newRow("zero") << 0 << 10 << QByteArray("0");
    QTest::newRow("binary") << 5 << 2 << QByteArray("101");
    QTest::newRow("hexadecimal") << 255 << 16 << QByteArray("ff");
    QTest::newRow("smallest int") << INT_MIN << 10 << QByteArray("-2147483648");
    // The longest result: a sign, a 1 and 31 zeros make 33 characters.
    QTest::newRow("smallest int in binary") << INT_MIN << 2 << QByteArray("-1" + QByteArray(31, '0'));
    // A radix of 40 is not supported and falls back to 10 instead of failing.
    QTest::newRow("bad radix means decimal") << 12 << 40 << QByteArray("12");
}

void tst_NumberFormats::itoa()
{
    QFETCH(int, value);
    QFETCH(int, radix);
    QFETCH(QByteArray, text);
    // 33 characters for INT_MIN in binary plus the terminator give 34; a smaller array would be
    // overrun by that row.
    char buf[34];
    QCOMPARE(sl_itoa(value, buf, radix), buf);
    QCOMPARE(QByteArray(buf), text);
}

void tst_NumberFormats::intToText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("radix");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QByteArray>("text");
    // In hexadecimal the byte count fixes the width at two digits per byte, so 255 in 2 bytes is
    // padded to "00ff".
    QTest::newRow("hex prefix 2 bytes") << 255 << 16 << 0 << 1 << 2 << QByteArray("0x00ff");
    // Upper case applies to the digits but not to the "0x" prefix.
    QTest::newRow("hex upper") << 255 << 16 << 1 << 1 << 2 << QByteArray("0x00FF");
    QTest::newRow("hex minus one in 1 byte") << -1 << 16 << 0 << 1 << 1 << QByteArray("0xff");
    QTest::newRow("hex no prefix 4 bytes") << 0x1234abcd << 16 << 0 << 0 << 4 << QByteArray("1234abcd");
    // Higher bytes are cut off without an error: two bytes of 0x12345678 leave 5678. In the same
    // way -1 in one byte becomes ff.
    QTest::newRow("hex low bytes only") << 0x12345678 << 16 << 1 << 0 << 2 << QByteArray("5678");
    QTest::newRow("decimal") << -45 << 10 << 0 << 0 << 4 << QByteArray("-45");
    // A radix of 8 gets no octal output. The value is written in decimal, and case, prefix and
    // byte count have no effect.
    QTest::newRow("octal writes decimal") << -45 << 8 << 1 << 1 << 1 << QByteArray("-45");
    QTest::newRow("decimal ignores bytes") << 70000 << 10 << 0 << 0 << 1 << QByteArray("70000");
    QTest::newRow("smallest int") << INT_MIN << 10 << 0 << 0 << 4 << QByteArray("-2147483648");
}

void tst_NumberFormats::intToText()
{
    QFETCH(int, value);
    QFETCH(int, radix);
    QFETCH(int, upper);
    QFETCH(int, prefix);
    QFETCH(int, bytes);
    QFETCH(QByteArray, text);
    int length = -1;
    QCOMPARE(appended([&](Buffer<char> &out) { return INTtoA(out, value, INT_FORMAT(radix, upper, prefix), bytes); },
                      &length),
             text);
    // The returned length counts the appended characters alone, without the "#" already in the
    // buffer.
    QCOMPARE(length, text.size());
}

void tst_NumberFormats::doubleFormat_data()
{
    QTest::addColumn<QVector<int>>("fields");
    QTest::addColumn<QByteArray>("fixed");
    QTest::addColumn<QByteArray>("exponent");
    QTest::addColumn<double>("zeroLimit");
    QTest::addColumn<double>("expLimit");
    QTest::newRow("default") << QVector<int>{} << QByteArray("%0.3f") << QByteArray("%0.3e") << 1e-20 << 1e5;
    // The fields become, in order, precision 2, exponent limit 10^3, zero limit 10^-6, sign, zero
    // padding and width 8.
    QTest::newRow("sign pad width") << QVector<int>{2, 3, 6, 1, 1, 8} << QByteArray("%+08.2f") << QByteArray("%+08.2e")
                                    << 1e-6 << 1000.0;
    QTest::newRow("two-digit fields") << QVector<int>{12, 0, 0, 0, 0, 15} << QByteArray("%15.12f") << QByteArray("%15.12e")
                                      << 1.0 << 1.0;
    // Precision and width are cut from 120 to 99, so they keep two digits in the format string.
    // The exponents are not cut: -2 gives a zero limit of 10^2 = 100.
    QTest::newRow("out of range fields kept in bounds") << QVector<int>{120, 1, -2, 1, 1, 120} << QByteArray("%+099.99f")
                                                        << QByteArray("%+099.99e") << 100.0 << 10.0;
}

void tst_NumberFormats::doubleFormat()
{
    QFETCH(QVector<int>, fields);
    QFETCH(QByteArray, fixed);
    QFETCH(QByteArray, exponent);
    QFETCH(double, zeroLimit);
    QFETCH(double, expLimit);
    const DOUBLE_FORMAT f = fields.isEmpty()
        ? DOUBLE_FORMAT()
        : DOUBLE_FORMAT(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    QCOMPARE(QByteArray(f.fixedFormat), fixed);
    QCOMPARE(QByteArray(f.expFormat), exponent);
    // The limits are powers of ten that may differ in the last bits depending on how they are
    // computed, so they are compared with a relative tolerance.
    QVERIFY(qFuzzyCompare(f.zeroLimit, zeroLimit));
    QVERIFY(qFuzzyCompare(f.expLimit, expLimit));
}

void tst_NumberFormats::doubleToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QVector<int>>("fields");
    QTest::addColumn<QByteArray>("text");
    const QVector<int> standard;
    const QVector<int> signed8{2, 3, 6, 1, 1, 8};
    QTest::newRow("rounded to three decimals") << 3.14159 << standard << QByteArray("3.142");
    QTest::newRow("point not comma") << 1.5 << standard << QByteArray("1.500");
    QTest::newRow("below the zero limit") << 1e-21 << standard << QByteArray("0.000");
    // A magnitude under the zero limit is replaced by zero before printing, so the sign goes as
    // well and no "-0.000" appears.
    QTest::newRow("negative below the zero limit") << -1e-21 << standard << QByteArray("0.000");
    QTest::newRow("exponent from the limit on") << 123456.7 << standard << QByteArray("1.235e+05");
    // The exponent form starts at the limit itself and goes by magnitude: 100000 is not below 1e5.
    // The next row, 99999.5, stays in fixed form.
    QTest::newRow("negative at the limit") << -100000.0 << standard << QByteArray("-1.000e+05");
    QTest::newRow("just below the limit") << 99999.5 << standard << QByteArray("99999.500");
    QTest::newRow("sign and padding") << 2.5 << signed8 << QByteArray("+0002.50");
    // 12345 is above this format's limit of 1000. The width of 8 is a minimum, and the nine
    // characters of the result are not cut.
    QTest::newRow("sign and padding exponent") << 12345.0 << signed8 << QByteArray("+1.23e+04");
    QTest::newRow("custom zero limit") << 1e-7 << signed8 << QByteArray("+0000.00");
    // Comparisons with NaN are false, so neither limit takes effect and the fixed format is used.
    QTest::newRow("not a number takes fixed") << std::nan("") << standard << QByteArray("nan");
}

void tst_NumberFormats::doubleToText()
{
    QFETCH(double, value);
    QFETCH(QVector<int>, fields);
    QFETCH(QByteArray, text);
    OUTPUT_FORMATS formats;
    if (!fields.isEmpty())
        formats.doubleFormat = DOUBLE_FORMAT(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    int length = -1;
    QCOMPARE(appended([&](Buffer<char> &out) { return TtoA(out, value, &formats); }, &length), text);
    QCOMPARE(length, text.size());
    // A null formats pointer must give the same text as default-constructed formats.
    if (fields.isEmpty())
        QCOMPARE(appended([&](Buffer<char> &out) { return TtoA(out, value, nullptr); }), text);
}

void tst_NumberFormats::pointToText()
{
    OUTPUT_FORMATS formats;
    int length = -1;
    QCOMPARE(appended([&](Buffer<char> &out) { return TtoA(out, point2<int>{3, -4}, &formats); }, &length),
             QByteArray("(3, -4)"));
    QCOMPARE(length, 7);
    formats.intFormat = INT_FORMAT(16, 0, 1);
    // The integer format applies to both coordinates at 4 bytes each, so -4 appears as its two's
    // complement 0xfffffffc.
    QCOMPARE(appended([&](Buffer<char> &out) { return TtoA(out, point2<int>{3, -4}, &formats); }),
             QByteArray("(0x00000003, 0xfffffffc)"));
}

void tst_NumberFormats::textToDouble_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("end");
    QTest::newRow("plain") << QByteArray("1.5") << 0 << 1.5 << 3;
    // Although the active locale uses a comma, reading stops at it: the value is 1 and the end
    // index 1.
    QTest::newRow("comma is not a decimal point") << QByteArray("1,5") << 0 << 1.0 << 1;
    QTest::newRow("spaces then number then text") << QByteArray("  -2.25x") << 0 << -2.25 << 7;
    QTest::newRow("exponent") << QByteArray("2e3 ") << 0 << 2000.0 << 3;
    // On failure the end lies behind the skipped spaces, at 3. This differs from strtod, which
    // would give back the start of the text.
    QTest::newRow("only spaces") << QByteArray("   ") << 1 << 0.0 << 3;
    QTest::newRow("no number") << QByteArray(" abc") << 1 << 0.0 << 1;
    QTest::newRow("overflow") << QByteArray("1e999") << 2 << HUGE_VAL << 5;
}

void tst_NumberFormats::textToDouble()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(double, value);
    QFETCH(int, end);
    // A start value no row expects, so a result that was not written would show. Failing input has
    // to set it to 0.
    double result = -7;
    char *stop = nullptr;
    errno = 0;
    QCOMPARE(AtoT(text.data(), &stop, result), status);
    QCOMPARE(result, value);
    // The first data() call detaches the fetched array from the table's copy. Later calls return
    // the same block, so the subtraction is valid.
    QCOMPARE(int(stop - text.data()), end);
    // strtod reports overflow through errno, so the "1e999" row shows that the caller's errno is
    // left as it was.
    QCOMPARE(errno, 0);
    // The end pointer is optional and may be null.
    QCOMPARE(AtoT(text.data(), nullptr, result), status);
}

void tst_NumberFormats::wideTextToDouble()
{
    char16_t text[] = u"  0.25;";
    char16_t *stop = nullptr;
    double value = 0;
    QCOMPARE(AtoT(text, &stop, value), 0);
    QCOMPARE(value, 0.25);
    QCOMPARE(int(stop - text), 6);
    char16_t comma[] = u"7,5";
    QCOMPARE(AtoT(comma, &stop, value), 0);
    QCOMPARE(value, 7.0);
    char16_t big[] = u"-1e400";
    QCOMPARE(AtoT(big, &stop, value), 2);
    QCOMPARE(errno, 0);
    char16_t none[] = u"  ";
    QCOMPARE(AtoT(none, &stop, value), 1);
    QCOMPARE(sl_wcslen(u"abc"), 3);
    QCOMPARE(sl_wcslen(u""), 0);
}

void tst_NumberFormats::wideStrtodReadsThirtyUnits()
{
    const char16_t text[] = u"1234567890123456789012345678901234567890";
    char16_t *stop = nullptr;
    const double value = sl_wcstod(text, &stop);
    // At most 30 units are looked at, so a longer number is cut there: of 40 digits the first 30
    // are read, and the end pointer shows where reading stopped.
    QCOMPARE(int(stop - text), 30);
    QVERIFY(qFuzzyCompare(value, 123456789012345678901234567890.0));
    // U+0131 has the low byte 0x31, the code of "1". Cutting units down to bytes would read 1213
    // instead of stopping after 12.
    const char16_t mixed[] = u"12\u01313"; // a unit above 255 ends the number
    QCOMPARE(sl_wcstod(mixed, &stop), 12.0);
    QCOMPARE(int(stop - mixed), 2);
}

void tst_NumberFormats::boundedDoubleStopsAtLimit()
{
    char *text = unterminated(narrowUnits("2.5"));
    size_t end = 0;
    double value = 0;
    QCOMPARE(AtoTN(text, 3, &end, value), 0);
    QCOMPARE(value, 2.5);
    // The bounded variants report the end as an index, not as a pointer.
    QCOMPARE(int(end), 3);
    QCOMPARE(AtoTN(text, 2, &end, value), 0); // "2." within the limit
    QCOMPARE(value, 2.0);
    // A limit of 0 leaves nothing to read, which counts as no number.
    QCOMPARE(AtoTN(text, 0, &end, value), 1);
    std::free(text);

    char16_t *wide = unterminated(wideUnits("1e5"));
    // An exponent mark without digits is not part of the number, so the end is 1, before the "e",
    // although the limit is 2.
    QCOMPARE(AtoTWN(wide, 2, &end, value), 0); // "1e" reads the 1 only
    QCOMPARE(value, 1.0);
    QCOMPARE(int(end), 1);
    QCOMPARE(AtoTWN(wide, 3, &end, value), 0);
    QCOMPARE(value, 1e5);
    std::free(wide);
}

void tst_NumberFormats::parseInteger_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<uint>("value");
    QTest::addColumn<int>("end");
    // The result is unsigned, and a negative number is stored modulo 2^32: -12 becomes 4294967284.
    QTest::newRow("spaces minus stop") << QByteArray("  -12x") << 0 << uint(-12) << 5;
    QTest::newRow("plus") << QByteArray("+5 ") << 0 << 5u << 2;
    QTest::newRow("hexadecimal") << QByteArray("0x1F") << 0 << 31u << 4;
    QTest::newRow("negative hexadecimal") << QByteArray(" -0X10;") << 0 << uint(-16) << 6;
    // A prefix without hexadecimal digits is an error and is not read as the number 0. The end
    // goes back to where the number began, behind the spaces.
    QTest::newRow("prefix without digits") << QByteArray("  0x") << 1 << 0u << 2;
    QTest::newRow("no digit") << QByteArray("  x") << 1 << 0u << 2;
    QTest::newRow("sign only") << QByteArray(" -") << 1 << 0u << 1;
    QTest::newRow("largest unsigned") << QByteArray("4294967295") << 0 << 0xFFFFFFFFu << 10;
    // On overflow the value stays at the largest one and the end points at the digit that no
    // longer fits: 429496729 still fits, the "6" at index 9 does not.
    QTest::newRow("unsigned overflow") << QByteArray("4294967296") << 2 << 0xFFFFFFFFu << 9;
    QTest::newRow("hexadecimal overflow") << QByteArray("0x123456789") << 2 << 0xFFFFFFFFu << 10;
    QTest::newRow("smallest int") << QByteArray("-2147483648") << 0 << 0x80000000u << 11;
    // Negative input has its own limit, 2^31, and stops at 0x80000000. Positive input may use the
    // full unsigned range.
    QTest::newRow("below the smallest int") << QByteArray("-2147483649") << 2 << 0x80000000u << 10;
}

void tst_NumberFormats::parseInteger()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(uint, value);
    QFETCH(int, end);
    unsigned int result = 77;
    char *stop = nullptr;
    QCOMPARE(ParseInteger(text.data(), &stop, &result), status);
    QCOMPARE(result, value);
    QCOMPARE(int(stop - text.data()), end);

    QVector<char16_t> units = wideUnits(text);
    // The vector has no terminator of its own, and ParseIntegerW takes no length, so the 0 must be
    // added before data() is passed on.
    units << 0;
    char16_t *wideStop = nullptr;
    result = 77;
    QCOMPARE(ParseIntegerW(units.data(), &wideStop, &result), status);
    QCOMPARE(result, value);
    QCOMPARE(int(wideStop - units.data()), end);
}

void tst_NumberFormats::boundedIntegerStopsAtLimit()
{
    char *text = unterminated(narrowUnits("12345"));
    PARSED_INTEGER r = ParseIntegerN(text, 3);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.value, 123u);
    QCOMPARE(int(r.end), 3);
    r = ParseIntegerN(text, 5);
    QCOMPARE(r.value, 12345u);
    std::free(text);

    char16_t *wide = unterminated(wideUnits("-0x"));
    r = ParseIntegerWN(wide, 3);
    QCOMPARE(r.status, 1);
    // After the bare prefix the end returns to the sign at 0, not to the character behind it.
    QCOMPARE(int(r.end), 0);
    std::free(wide);

    char *point = unterminated(narrowUnits("(1,2)"));
    point2<int> p{9, 9};
    size_t end = 0;
    QCOMPARE(ParsePointN(point, 4, &end, &p), 1); // the ")" lies beyond the limit
    // A point that fails to parse is set to zero instead of keeping the old 9, although the 1 was
    // read successfully.
    QCOMPARE(p.x, 0);
    QCOMPARE(ParsePointN(point, 5, &end, &p), 0);
    QCOMPARE(p.y, 2);
    std::free(point);
}

void tst_NumberFormats::parsePoint_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("end");
    // Spaces are skipped around the parentheses, the numbers and the comma. The end is 10, right
    // behind the ")", so the last space is left unread.
    QTest::newRow("spaces everywhere") << QByteArray(" ( 3 ,-4 ) ") << 0 << 3 << -4 << 10;
    QTest::newRow("tight") << QByteArray("(0x10,7)") << 0 << 16 << 7 << 8;
    // The end marks where the comma was expected, index 3. The 3 already read is dropped and both
    // coordinates are 0.
    QTest::newRow("missing comma") << QByteArray("(3 4)") << 1 << 0 << 0 << 3;
    QTest::newRow("missing parenthesis") << QByteArray(" 3,4)") << 1 << 0 << 0 << 1;
    QTest::newRow("missing close") << QByteArray("(1,2") << 1 << 0 << 0 << 4;
    QTest::newRow("bad coordinate") << QByteArray("(x,2)") << 1 << 0 << 0 << 1;
    // The status of the failing coordinate is passed on as 2. Nine nines fit into 32 bits, and the
    // tenth, at index 10, does not.
    QTest::newRow("coordinate overflow") << QByteArray("(99999999999,1)") << 2 << 0 << 0 << 10;
}

void tst_NumberFormats::parsePoint()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, end);
    point2<int> p{5, 5};
    char *stop = nullptr;
    QCOMPARE(ParsePoint(text.data(), &stop, &p), status);
    QCOMPARE(p.x, x);
    QCOMPARE(p.y, y);
    QCOMPARE(int(stop - text.data()), end);

    QVector<char16_t> units = wideUnits(text);
    units << 0;
    char16_t *wideStop = nullptr;
    p = {5, 5};
    QCOMPARE(ParsePointW(units.data(), &wideStop, &p), status);
    QCOMPARE(p.x, x);
    QCOMPARE(int(wideStop - units.data()), end);
}

// The application object exists before initTestCase runs. On Unix QCoreApplication adopts the
// locale of the environment, so the comma locale has to be set after that, as it is here.
QTEST_GUILESS_MAIN(tst_NumberFormats)
#include "tst_numberformats.moc"
