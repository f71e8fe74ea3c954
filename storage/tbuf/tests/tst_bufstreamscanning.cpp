/*
 * Checks how a BufStream skips and takes text from its current position: selected characters, text
 * up to a stop, lines, names and zero-ended strings. A slot ending in _data supplies rows to the
 * slot of the same name, and eat and getUntil run each row on narrow text and again on its 16-bit
 * form. Positions count bytes, so a wide position is twice the narrow one. The status alone does
 * not tell whether text was delivered: get_string answers BS_NOTHING for an unterminated rest but
 * still hands it over, so output and position are compared as well.
 */
#include <QtTest>

#include <cstring>
#include "bufstream.h"
#include "tbuftesthelpers.h"

namespace {

// Widens each stop to one 16-bit unit so that the rows can be written once, as bytes, and serve
// both text widths.
QVector<char16_t> wideStops(const QByteArray &stops)
{
    QVector<char16_t> units;
    // The cast through unsigned char prevents sign extension where char is signed: byte 0xE9 must
    // become 0x00E9, not 0xFFE9, or it would not match the widened text.
    for (char c : stops)
        units << char16_t(static_cast<unsigned char>(c));
    // The stop list is passed without a length, so a zero unit has to close it. QByteArray::data()
    // already ends with a zero byte; a QVector adds nothing of its own.
    units << 0;
    return units;
}


} // namespace

class tst_BufStreamScanning : public QObject
{
    Q_OBJECT

private slots:
    void eat_data();
    void eat();
    void eatWideSpecials();
    void eatAtTheEnd();
    void getUntil_data();
    void getUntil();
    void getLine_data();
    void getLine();
    void nextLine();
    void getName_data();
    void getName();
    void getString();
    void getWideString();
};

// The start and pos columns count characters, not bytes; eat() doubles them for wide text. An
// empty stops column stands for no stop list at all.
void tst_BufStreamScanning::eat_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QByteArray>("stops");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("pos");
    QTest::newRow("spaces line ends tabs") << QByteArray("  \r\n\tx") << 0 << (1 | 2 | 8) << QByteArray() << int(BS_OK) << 5;
    QTest::newRow("nothing to skip") << QByteArray("x") << 0 << (1 | 2 | 8) << QByteArray() << int(BS_NOTHING) << 0;
    // Mask 1 takes the space but not the tab, so the scan halts at 1. The first row shows the tab
    // being skipped under 1 | 2 | 8.
    QTest::newRow("tab not selected") << QByteArray(" \tx") << 0 << 1 << QByteArray() << int(BS_OK) << 1;
    // The comment fills seven characters and the space after it is the eighth, which leaves the
    // position on the 5.
    QTest::newRow("block comment") << QByteArray("/* c */ 5") << 0 << (1 | 2 | 4 | 8) << QByteArray() << int(BS_OK) << 8;
    // Adding 0x20 makes the same text stop at once. Even the slash stays, although bit 4 for
    // punctuation is set.
    QTest::newRow("comments off") << QByteArray("/* c */ 5") << 0 << (1 | 2 | 4 | 8 | 0x20) << QByteArray()
                                  << int(BS_NOTHING) << 0;
    // The CR LF goes with the comment although mask 1 alone is given: seven characters of comment,
    // two of line end and one space make 10.
    QTest::newRow("line comment") << QByteArray("// note\r\n 7") << 0 << 1 << QByteArray() << int(BS_OK) << 10;
    QTest::newRow("comment without end") << QByteArray(" /* open") << 0 << 1 << QByteArray() << int(BS_OK) << 8;
    // A lone LF does not close a line comment, so the scan runs on over the 9 to the end of the
    // text at 6, still with BS_OK.
    QTest::newRow("line comment without end") << QByteArray("// x\n9") << 0 << 1 << QByteArray() << int(BS_OK) << 6;
    QTest::newRow("comment closed by its own star") << QByteArray("/*/ 5") << 0 << 1 << QByteArray() << int(BS_OK) << 4;
    // A slash that starts no comment is skipped too, even though mask 1 selects no other
    // punctuation in these rows.
    QTest::newRow("lone slash") << QByteArray("/ x") << 0 << 1 << QByteArray() << int(BS_OK) << 2;
    // A minus directly before a digit belongs to the number, so the scan stops at 2 for a later
    // read to see -7. The next row has a letter there, and the minus is skipped as punctuation.
    QTest::newRow("minus kept for the number") << QByteArray(", -7") << 0 << (1 | 4) << QByteArray() << int(BS_OK) << 2;
    QTest::newRow("minus before a letter skipped") << QByteArray(", -x") << 0 << (1 | 4) << QByteArray() << int(BS_OK) << 3;
    QTest::newRow("everything but digits") << QByteArray("abc: 42") << 0 << 31 << QByteArray() << int(BS_OK) << 5;
    // Mask 64 takes the letters but not the space, so the scan ends at 2.
    QTest::newRow("letters only with high mask") << QByteArray("ab 5") << 0 << 64 << QByteArray() << int(BS_OK) << 2;
    // A stop wins over the mask: the semicolon is punctuation selected by bit 4, yet the scan
    // halts in front of it.
    QTest::newRow("stop character") << QByteArray(" ,;x") << 0 << (1 | 4) << QByteArray(";") << int(BS_OK) << 2;
    QTest::newRow("stop at once") << QByteArray(";x") << 0 << (1 | 4) << QByteArray(";") << int(BS_NOTHING) << 0;
    QTest::newRow("punctuation not selected") << QByteArray(" ,x") << 0 << 1 << QByteArray() << int(BS_OK) << 1;
    QTest::newRow("from the middle") << QByteArray("ab  c") << 2 << 1 << QByteArray() << int(BS_OK) << 4;
    QTest::newRow("skips to the end") << QByteArray("x   ") << 1 << 1 << QByteArray() << int(BS_OK) << 4;
}

// Runs each row twice, first on bytes and then on 16-bit units, so both forms of eat must agree on
// status and on position in characters.
void tst_BufStreamScanning::eat()
{
    QFETCH(QByteArray, text);
    QFETCH(int, start);
    QFETCH(int, mask);
    QFETCH(QByteArray, stops);
    QFETCH(int, status);
    QFETCH(int, pos);
    {
        ExactStream exact(text, BS_TEXT);
        exact.stream.SetPos(start);
        QCOMPARE(exact.stream.eat(mask, stops.isEmpty() ? nullptr : stops.data(), nullptr), status);
        QCOMPARE(exact.stream.Pos(), pos);
    }
    {
        ExactStream exact(wide(text), BS_WIDE_TEXT);
        // SetPos takes bytes, so character 2 of the wide text lies at byte 4.
        exact.stream.SetPos(2 * start);
        QVector<char16_t> units = wideStops(stops);
        QCOMPARE(exact.stream.eat(mask, stops.isEmpty() ? nullptr : units.data(), nullptr), status);
        QCOMPARE(exact.stream.Pos(), 2 * pos);
    }
}

void tst_BufStreamScanning::eatWideSpecials()
{
    // A zero unit ends the text.
    ExactStream zero(wide(QByteArray("  \0  x", 6)), BS_WIDE_TEXT);
    // The typed null pointer selects the 16-bit form of eat; a bare nullptr would not say which
    // character type is meant.
    QCOMPARE(zero.stream.eat(1, static_cast<char16_t *>(nullptr), nullptr), int(BS_OK));
    QCOMPARE(zero.stream.Pos(), 4);

    // From the last unit on nothing is skipped; an odd position is rounded down.
    ExactStream last(wide("x "), BS_WIDE_TEXT);
    // Byte 3 is rounded down to 2, where the last unit, a space, begins. Mask 1 would select it,
    // but the last unit is not skipped, so the position stays at 2.
    last.stream.SetPos(3);
    QCOMPARE(last.stream.eat(1, static_cast<char16_t *>(nullptr), nullptr), int(BS_NOTHING));
    QCOMPARE(last.stream.Pos(), 2);

    ExactStream odd(wide("   x"), BS_WIDE_TEXT);
    // Byte 3 lies inside the second space. Scanning starts from 2 and passes two spaces of two
    // bytes each, ending at 6.
    odd.stream.SetPos(3);
    QCOMPARE(odd.stream.eat(1, static_cast<char16_t *>(nullptr), nullptr), int(BS_OK));
    QCOMPARE(odd.stream.Pos(), 6);

    // A comment is skipped through both units of its end.
    ExactStream comment(wide("/*\xe9*/7"), BS_WIDE_TEXT);
    QCOMPARE(comment.stream.eat(1, static_cast<char16_t *>(nullptr), nullptr), int(BS_OK));
    QCOMPARE(comment.stream.Pos(), 10);
}

// With no text left the answer is BS_END rather than BS_NOTHING, both for a stream moved to its
// end and for one that never held content.
void tst_BufStreamScanning::eatAtTheEnd()
{
    ExactStream s(QByteArray("  "), BS_TEXT);
    s.stream.ToEnd();
    QCOMPARE(s.stream.eat(1, static_cast<char *>(nullptr), nullptr), int(BS_END));
    BufStream empty(0, 4, BS_TEXT);
    QCOMPARE(empty.eat(31, static_cast<char *>(nullptr), nullptr), int(BS_END));
}

// The three statuses treat the output differently. BS_OK replaces the earlier content, BS_NOTHING
// empties it, and BS_END leaves it alone, which is why "old" is expected in the row at the end.
void tst_BufStreamScanning::getUntil_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<QByteArray>("stops");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("taken");
    QTest::addColumn<int>("pos");
    QTest::newRow("up to a stop") << QByteArray("ab;c") << 0 << QByteArray(",;") << int(BS_OK) << QByteArray("ab") << 2;
    QTest::newRow("on a stop") << QByteArray("ab;c") << 2 << QByteArray(",;") << int(BS_NOTHING) << QByteArray() << 2;
    QTest::newRow("to the end") << QByteArray("abc") << 1 << QByteArray(";") << int(BS_OK) << QByteArray("bc") << 3;
    QTest::newRow("at the end") << QByteArray("abc") << 3 << QByteArray(";") << int(BS_END) << QByteArray("old") << 3;
    // The zero that closes the stop list must not count as a stop itself, so the zero byte in the
    // text is taken along and the scan ends at the semicolon, position 3.
    QTest::newRow("zero byte is no stop") << QByteArray("a\0b;", 4) << 0 << QByteArray(";") << int(BS_OK)
                                          << QByteArray("a\0b", 3) << 3;
}

void tst_BufStreamScanning::getUntil()
{
    QFETCH(QByteArray, text);
    QFETCH(int, start);
    QFETCH(QByteArray, stops);
    QFETCH(int, status);
    QFETCH(QByteArray, taken);
    QFETCH(int, pos);
    {
        ExactStream exact(text, BS_TEXT);
        exact.stream.SetPos(start);
        Buffer<char> out;
        // Earlier content shows whether the call replaces, empties or keeps the output; an empty
        // buffer could not tell these apart.
        out.iAppend("old", 3);
        QCOMPARE(exact.stream.get_until(&out, stops.data()), status);
        QCOMPARE(contentOf(out), taken);
        QCOMPARE(exact.stream.Pos(), pos);
    }
    {
        ExactStream exact(wide(text), BS_WIDE_TEXT);
        exact.stream.SetPos(2 * start);
        Buffer<char16_t> out;
        out.iAppend(u"old", 3);
        QVector<char16_t> units = wideStops(stops);
        QCOMPARE(exact.stream.get_until(&out, units.data()), status);
        QCOMPARE(contentOf(out), wide(taken));
        QCOMPARE(exact.stream.Pos(), 2 * pos);
    }
}

// A line is delivered with its end. CR LF counts as one end and a lone CR as another, while a lone
// LF is ordinary content.
void tst_BufStreamScanning::getLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QList<QByteArray>{"a\r\n", "b"};
    QTest::newRow("lone LF does not end a line") << QByteArray("a\nb") << QList<QByteArray>{"a\nb"};
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QList<QByteArray>{"a\r", "b\r"};
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QList<QByteArray>{"\r\n", "\r\n"};
}

void tst_BufStreamScanning::getLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, lines);
    ExactStream exact(text, BS_TEXT);
    QList<QByteArray> got;
    Buffer<char> line;
    // A last line without an end still returns BS_OK, so the loop collects it too and stops on the
    // call after it, with the position at the end of the text.
    while (exact.stream.get_line(line) == BS_OK)
        got << contentOf(line);
    QCOMPARE(got, lines);
    QCOMPARE(exact.stream.Pos(), text.size());
}

void tst_BufStreamScanning::nextLine()
{
    ExactStream exact(QByteArray("a\r\nb"), BS_TEXT);
    QCOMPARE(exact.stream.next_line(), int(BS_OK));
    QCOMPARE(exact.stream.Pos(), 3);
    // Only "b" is left and no line end follows it, so next_line reports BS_END and does not move.
    // get_line, in contrast, delivers such a last line.
    QCOMPARE(exact.stream.next_line(), int(BS_END));
    QCOMPARE(exact.stream.Pos(), 3);
    exact.stream.ToEnd();
    QCOMPARE(exact.stream.next_line(), int(BS_END));
}

// A failed get_name leaves the output untouched for BS_NOTHING as well as BS_END, unlike
// get_until, which empties it on BS_NOTHING.
void tst_BufStreamScanning::getName_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("pos");
    QTest::newRow("identifier") << QByteArray("_x1 y") << int(BS_OK) << QByteArray("_x1") << 3;
    QTest::newRow("to the end") << QByteArray("abc") << int(BS_OK) << QByteArray("abc") << 3;
    QTest::newRow("starts with a digit") << QByteArray("1x") << int(BS_NOTHING) << QByteArray("old") << 0;
    // The two bytes are a UTF-8 accented letter. The first is not accepted as the start of a name,
    // so the plain t behind them is never reached.
    QTest::newRow("not a letter") << QByteArray("\xc3\xa9t") << int(BS_NOTHING) << QByteArray("old") << 0;
    QTest::newRow("empty") << QByteArray() << int(BS_END) << QByteArray("old") << 0;
}

void tst_BufStreamScanning::getName()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(QByteArray, name);
    QFETCH(int, pos);
    ExactStream exact(text, BS_TEXT);
    Buffer<char> out;
    out.iAppend("old", 3);
    QCOMPARE(exact.stream.get_name(&out), status);
    QCOMPARE(contentOf(out), name);
    QCOMPARE(exact.stream.Pos(), pos);
}

// A narrow string ends with two zero bytes, the same pair that end_string_sign writes in text and
// binary mode, and both become part of the result. "ab" with its end is therefore four bytes.
void tst_BufStreamScanning::getString()
{
    ExactStream exact(QByteArray::fromHex("6162000063"), BS_TEXT);
    Buffer<char> s;
    QCOMPARE(exact.stream.get_string(s), int(BS_OK));
    QCOMPARE(contentOf(s), QByteArray::fromHex("61620000"));
    QCOMPARE(exact.stream.Pos(), 4);
    // "c" has no zero end: it is delivered and the position moves to 5, but the status is
    // BS_NOTHING. The call after that gives the same status with an empty result, so only the
    // count distinguishes the two.
    QCOMPARE(exact.stream.get_string(s), int(BS_NOTHING));
    QCOMPARE(contentOf(s), QByteArray("c"));
    QCOMPARE(exact.stream.Pos(), 5);
    QCOMPARE(exact.stream.get_string(s), int(BS_NOTHING));
    QCOMPARE(int(s.count), 0);

    // A zero byte that ends the content: only what exists is taken.
    ExactStream last(QByteArray("ab\0", 3), BS_TEXT);
    QCOMPARE(last.stream.get_string(s), int(BS_OK));
    QCOMPARE(contentOf(s), QByteArray("ab\0", 3));
    QCOMPARE(last.stream.Pos(), 3);
}

// A wide string ends with a single zero unit, which is included: three units, six bytes. The odd
// byte at the end is passed over, moving the position to 9, but never reaches the result.
void tst_BufStreamScanning::getWideString()
{
    ExactStream exact(wide(QByteArray("ab\0c", 4)) + "x", BS_WIDE_TEXT);
    Buffer<char16_t> s;
    QCOMPARE(exact.stream.get_string(s), int(BS_OK));
    QCOMPARE(contentOf(s), wide(QByteArray("ab\0", 3)));
    QCOMPARE(exact.stream.Pos(), 6);
    QCOMPARE(exact.stream.get_string(s), int(BS_NOTHING)); // "c" and a stray byte
    QCOMPARE(contentOf(s), wide("c"));
    QCOMPARE(exact.stream.Pos(), 9);
    QCOMPARE(exact.stream.get_string(s), int(BS_NOTHING));
    QCOMPARE(int(s.count), 0);
}

// No application object is created, as the scanning tests need no event loop.
QTEST_APPLESS_MAIN(tst_BufStreamScanning)
#include "tst_bufstreamscanning.moc"
