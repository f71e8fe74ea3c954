/*
 * Checks conversions between narrow bytes, UTF-16 units, UTF-8 and Qt strings, and the C-style
 * functions for char16_t text. WString results are read back through q() and compared as QString,
 * while tests that write into a stream or buffer compare its content and count, which would reveal
 * a stray terminator. The table-driven tests take their rows from the _data function of the same
 * name and fetch the columns by name.
 */
#include <QStringList>
#include <QtTest>

#include "bufstream.h"
#include "ptrarray.h"
#include "wstring.h"
#include "wstrings.h"

namespace {

QString q(const char16_t* s)
{
    // Null and empty QStrings compare equal, so tests that care about the difference look at str
    // itself.
    return s ? QString::fromUtf16(s) : QString();
}

} // namespace

class tst_WStrings : public QObject
{
    Q_OBJECT

private slots:
    void defaultIsNull();
    void copiesOwnTheirText();
    void firstUnitsOnly();
    void narrowTextWidened();
    void codePageConstructor_data();
    void codePageConstructor();
    void codePageOfEmptyTextIsEmptyNotNull();
    void fromBufferReadsUtf16Units();
    void caseInsensitiveCompare_data();
    void caseInsensitiveCompare();
    void boundedCompare_data();
    void boundedCompare();
    void copyIncludesTerminator();
    void bytesInsertedAtPosition();
    void unitsOutsideCodePageBecomeQuestionMarks();
    void wholeTextUpToTerminator();
    void utf8ToUtf16ReplacesContent();
    void utf16ToUtf8Appends();
    void listsConvertInOrder();
};

void tst_WStrings::defaultIsNull()
{
    WString w;
    QVERIFY(!w.str);
}

void tst_WStrings::copiesOwnTheirText()
{
    char16_t text[] = u"abc";
    WString w(text);
    // Changing the source after the copy shows that w holds text of its own.
    text[0] = u'x';
    QCOMPARE(q(w.str), QStringLiteral("abc"));
    QVERIFY(w.str != text);
    QVERIFY(!String(nullptr));
}

void tst_WStrings::firstUnitsOnly()
{
    WString w(u"folder/name", 6);
    QCOMPARE(q(w.str), QStringLiteral("folder"));
    WString none(u"abc", 0);
    // Zero units still give a string, made of the terminator alone, and not null.
    QVERIFY(none.str);
    QCOMPARE(none.str[0], char16_t(0));
}

void tst_WStrings::narrowTextWidened()
{
    WString whole("a.b");
    QCOMPARE(q(whole.str), QStringLiteral("a.b"));
    WString part("abcdef", 2);
    QCOMPARE(q(part.str), QStringLiteral("ab"));
    WString high("\xe9", 1);
    // Where char is signed, 0xE9 is negative; it must widen to 0x00E9 and not to 0xFFE9.
    QCOMPARE(high.str[0], char16_t(0xE9));
}

void tst_WStrings::codePageConstructor_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cp1251 cyrillic") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2") << 1251
                                     << QString::fromUtf8("Привет");
    QTest::newRow("cp866 cyrillic") << QByteArray("\x8f\xe0\xa8") << 866 << QString::fromUtf8("При");
    QTest::newRow("cp437 accents") << QByteArray("\x82\x81") << 437 << QString::fromUtf8("éü");
    QTest::newRow("cp1252 euro") << QByteArray("\x80 5") << 1252 << QString::fromUtf8("€ 5");
    QTest::newRow("cp1250 letters") << QByteArray("\x8a\xb9") << 1250 << QString::fromUtf8("Šą");
    // Page 12345 has no table, so each byte becomes the unit of the same value: 0xE9 gives U+00E9.
    QTest::newRow("unknown page as latin-1") << QByteArray("\xe9t\xe9") << 12345
                                             << QString::fromUtf8("été");
    QTest::newRow("ascii unchanged") << QByteArray("plain") << 1251 << QStringLiteral("plain");
}

void tst_WStrings::codePageConstructor()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, codePage);
    QFETCH(QString, expected);
    WString w(bytes.constData(), bytes.size(), codePage);
    QCOMPARE(q(w.str), expected);
}

void tst_WStrings::codePageOfEmptyTextIsEmptyNotNull()
{
    WString w("", 0, 1251);
    QVERIFY(w.str);
    QCOMPARE(w.str[0], char16_t(0));
}

void tst_WStrings::fromBufferReadsUtf16Units()
{
    BufStream s(16, 16, BS_BINARY);
    const char16_t text[] = u"x/y";
    // Three units of two bytes each; the extra byte makes 7, of which only 6 form whole units.
    s.iAppend(text, 6);
    s.iAppend("!", 1); // an odd byte is not a unit
    WString w(&s);
    QCOMPARE(q(w.str), QStringLiteral("x/y"));
    BufStream empty(0, 16, BS_BINARY);
    WString none(&empty);
    QVERIFY(none.str);
    QCOMPARE(none.str[0], char16_t(0));
}

void tst_WStrings::caseInsensitiveCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("ascii case") << "C:/Data/X" << "c:/data/x" << true;
    // Folding case for ASCII letters alone would fail this row.
    QTest::newRow("cyrillic case") << QString::fromUtf8("Папка") << QString::fromUtf8("пАПКА") << true;
    QTest::newRow("different letter") << "abc" << "abd" << false;
    QTest::newRow("prefix only") << "abc" << "ab" << false;
    QTest::newRow("both empty") << "" << "" << true;
}

void tst_WStrings::caseInsensitiveCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    const int r = sl_wcsicmp(reinterpret_cast<const char16_t*>(a.utf16()),
                             reinterpret_cast<const char16_t*>(b.utf16()));
    // Only equal or not equal is checked; the sign of the result is not tested here.
    QCOMPARE(r == 0, equal);
}

void tst_WStrings::boundedCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("equal");
    // Only the first two units count, so the longer path still matches.
    QTest::newRow("dots of a relative path") << "../img" << ".." << 2 << true;
    QTest::newRow("differs within n") << "./img" << ".." << 2 << false;
    // The limit of 10 exceeds both lengths, so the comparison has to end at the terminators.
    QTest::newRow("stops at terminator") << "ab" << "ab" << 10 << true;
    QTest::newRow("shorter string") << "a" << "ab" << 2 << false;
    QTest::newRow("zero units") << "x" << "y" << 0 << true;
}

void tst_WStrings::boundedCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, n);
    QFETCH(bool, equal);
    const int r = sl_wcsncmp(reinterpret_cast<const char16_t*>(a.utf16()),
                             reinterpret_cast<const char16_t*>(b.utf16()), unsigned(n));
    QCOMPARE(r == 0, equal);
}

void tst_WStrings::copyIncludesTerminator()
{
    char16_t dst[8];
    // The filler makes a write past the terminator visible: "abc" takes places 0 to 3, and place 4
    // must keep 0x55.
    std::fill(dst, dst + 8, char16_t(0x55));
    QCOMPARE(sl_wcscpy(dst, u"abc"), dst);
    QCOMPARE(q(dst), QStringLiteral("abc"));
    QCOMPARE(dst[4], char16_t(0x55));
}

void tst_WStrings::bytesInsertedAtPosition()
{
    BufStream s(16, 16, BS_TEXT);
    s.iAppend("abcd", 4);
    s.SetPos(2);
    // The -1 takes the text up to its terminator. Two units become two bytes at position 2, the
    // first being 0xC6 in page 1251, and the position moves on to 4.
    put_WCHAR_as_byte(&s, u"Жx", -1, 1251);
    QCOMPARE(QByteArray(s.data, int(s.count)), QByteArray("ab\xc6xcd"));
    QCOMPARE(s.Pos(), 4);
}

void tst_WStrings::unitsOutsideCodePageBecomeQuestionMarks()
{
    BufStream s(16, 16, BS_TEXT);
    // Neither U+4E2D nor U+00E9 exists in page 1251, so each turns into one '?' and the output
    // keeps one byte per unit.
    put_WCHAR_as_byte(&s, u"a\u4e2d\u00e9", -1, 1251);
    QCOMPARE(QByteArray(s.data, int(s.count)), QByteArray("a??"));
}

void tst_WStrings::wholeTextUpToTerminator()
{
    BufStream s(16, 16, BS_TEXT);
    // An explicit count of 3 cuts the text before its terminator.
    put_WCHAR_as_byte(&s, u"abcdef", 3, 1251);
    QCOMPARE(QByteArray(s.data, int(s.count)), QByteArray("abc"));
    // Empty text adds nothing, not even a terminator, so the count stays at 3.
    put_WCHAR_as_byte(&s, u"", -1, 1251);
    QCOMPARE(int(s.count), 3);
}

void tst_WStrings::utf8ToUtf16ReplacesContent()
{
    Buffer<QChar> units(4, 4);
    const QChar old[] = { QChar('o'), QChar('l'), QChar('d') };
    // Old content is put in first: appending would give 8 units in place of the 5 expected below.
    units.iAppend(old, 3);
    const QByteArray utf8 = QString::fromUtf8("Ёж 😀").toUtf8();
    QConvertUTF8toUTF16(utf8.constData(), utf8.size(), &units);
    QCOMPARE(QString(units.items(), int(units.count)), QString::fromUtf8("Ёж 😀"));
    QCOMPARE(int(units.count), 5); // the emoji is a surrogate pair, no terminator
}

void tst_WStrings::utf16ToUtf8Appends()
{
    Buffer<char> bytes(4, 4);
    bytes.iAppend("pre", 3);
    const QString text = QString::fromUtf8("файл 😀");
    Additive_QConvertUTF16toUTF8(text.constData(), text.size(), &bytes);
    // Three bytes of prefix, four Cyrillic letters of two bytes, a space and four bytes for the
    // emoji make 16.
    const QByteArray expected = "pre" + text.toUtf8();
    QCOMPARE(int(bytes.count), expected.size());
    QCOMPARE(QByteArray(bytes.data, int(bytes.count)), expected);
}

void tst_WStrings::listsConvertInOrder()
{
    // The last name is a null QString; it still takes a place in the list and comes back as an
    // empty string.
    const QStringList names = { QStringLiteral("a/b.txt"), QString::fromUtf8("папка/файл"), QString() };
    PtrArray<WString> wide(2, 2);
    WListByQList(&wide, &names);
    QCOMPARE(int(wide.count), 3);
    QCOMPARE(q(wide[1]->str), names.at(1));
    // The entry already there must survive, which shows that QListByWList appends.
    QStringList back(QStringLiteral("kept"));
    QListByWList(&back, &wide);
    QCOMPARE(back, QStringList() << QStringLiteral("kept") << names.at(0) << names.at(1) << QString(""));
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(tst_WStrings)
#include "tst_wstrings.moc"
