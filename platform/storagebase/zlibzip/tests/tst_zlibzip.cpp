/*
 * Tests the raw deflate wrappers: whole-buffer compression and expansion, block-wise expansion
 * into a sink, and the checksum. Most tests build repeatable input with sample(), pack it with
 * compressed() and expand it again, either whole or in blocks gathered by a Collector. Plain zlib
 * serves as an independent judge of the packed format. Further tests feed cut, random or oversized
 * streams and expect a nonzero result, and the last one runs the wrappers on several threads at
 * once.
 */
#include <QByteArray>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <thread>
#include <vector>
#include <zlib.h>

#include "zlibzip.h"

namespace {

// Kind 0 gives patterned letters that compress well, kind 1 random bytes that do not, and any
// other kind zeros. The seed depends on kind alone, so equal arguments give equal bytes on each
// call.
QByteArray sample(int kind, int size)
{
    QByteArray b(size, '\0');
    QRandomGenerator rng(1234 + kind);
    for (int i = 0; i < size; ++i)
        b[i] = kind == 0 ? char('a' + (i * 7 + i / 13) % 26) : kind == 1 ? char(rng.generate()) : '\0';
    return b;
}

// Room for the worst case, in which the packed form is larger than the source; even an empty
// source gets 13 bytes, since an empty stream still takes some.
unsigned int bound(unsigned int n)
{
    return unsigned(double(n) * 1.001 + 1) + 12;
}

QByteArray compressed(const QByteArray& src)
{
    QByteArray out(int(bound(unsigned(src.size()))), '\0');
    // len goes in as the room available and comes back as the bytes written, which the resize
    // below relies on.
    unsigned int len = unsigned(out.size());
    if (Qt_compress(out.data(), &len, src.constData(), unsigned(src.size())) != 0)
        return QByteArray("failed");
    out.resize(int(len));
    return out;
}

// zlib's own raw inflate, independent of the code under test.
QByteArray zlibInflate(const QByteArray& raw, int size)
{
    QByteArray out(size, '\0');
    z_stream z{};
    // Negative window bits select a raw stream, without zlib's header and trailing checksum, as
    // the wrappers use.
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    z.avail_in = uInt(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int r = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    // The stream must both end and yield exactly size bytes; otherwise the marker text makes the
    // caller's comparison fail.
    return r == Z_STREAM_END && int(z.total_out) == size ? out : QByteArray("mismatch");
}

// Collects the blocks of Qt_uncompressBlocks; refuses once it holds `limit` bytes.
struct Collector
{
    QByteArray data;
    int blocks = 0;
    unsigned int largest = 0;
    // A negative value means no limit.
    int limit = -1;

    // Static so that it can be passed as a plain function pointer; the Collector itself travels
    // through context.
    static bool take(void* context, const char* bytes, unsigned int length)
    {
        auto* c = static_cast<Collector*>(context);
        // Checked before appending, so a refused block leaves data and the counts untouched.
        if (c->limit >= 0 && c->data.size() + int(length) > c->limit)
            return false;
        c->data.append(bytes, int(length));
        ++c->blocks;
        c->largest = std::max(c->largest, length);
        return true;
    }
};

} // namespace

class tst_ZlibZip : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void rawStreamHasNoZlibHeader();
    void smallOutputRefused();
    void damagedStreamFails();
    void outputLargerThanRoomFails();
    void blocksRoundTrip_data();
    void blocksRoundTrip();
    void blocksOfDamagedStreamFail();
    void blocksStopWhenSinkRefuses();
    void crcOfKnownText();
    void concurrentUse();
};

void tst_ZlibZip::roundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("text") << 0 << 100000;
    QTest::newRow("random, grows") << 1 << 70000;
    QTest::newRow("zeros") << 2 << 1000000;
}

void tst_ZlibZip::roundTrip()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    const QByteArray src = sample(kind, size);
    const QByteArray packed = compressed(src);
    QVERIFY(packed != "failed");
    // Expanding with plain zlib first catches a mistake that the two wrappers might share and so
    // hide from each other.
    QCOMPARE(zlibInflate(packed, size), src);
    // Filled with 'x' so that an expansion that wrote nothing could not pass for the zeros sample.
    QByteArray back(size, 'x');
    unsigned int len = unsigned(size);
    QCOMPARE(Qt_uncompress(back.data(), &len, packed.constData(), unsigned(packed.size())), 0);
    QCOMPARE(len, unsigned(size));
    QCOMPARE(back, src);
}

void tst_ZlibZip::rawStreamHasNoZlibHeader()
{
    // A zlib stream of level 6 starts with 78 9C; a raw one never carries it.
    const QByteArray packed = compressed(sample(0, 5000));
    QVERIFY(!packed.startsWith("\x78\x9c"));
    QByteArray out(5000, '\0');
    uLongf len = uLongf(out.size());
    // zlib's uncompress() expects the zlib header, so it must reject a raw stream.
    QVERIFY(::uncompress(reinterpret_cast<Bytef*>(out.data()), &len,
                         reinterpret_cast<const Bytef*>(packed.constData()), uLong(packed.size())) != Z_OK);
}

void tst_ZlibZip::smallOutputRefused()
{
    // Random bytes do not shrink, so 4000 of them cannot fit in 100; deflate stops before the
    // stream's end and the wrapper reports an error.
    const QByteArray src = sample(1, 4000);
    QByteArray out(100, '\0');
    unsigned int len = 100;
    QVERIFY(Qt_compress(out.data(), &len, src.constData(), unsigned(src.size())) != 0);
}

void tst_ZlibZip::damagedStreamFails()
{
    QByteArray packed = compressed(sample(0, 20000));
    // Half the stream leaves inflate with free output room but no more input, which must count as
    // damage and not as a short success.
    packed.truncate(packed.size() / 2);
    QByteArray out(20000, '\0');
    unsigned int len = 20000;
    QVERIFY(Qt_uncompress(out.data(), &len, packed.constData(), unsigned(packed.size())) != 0);
    const QByteArray junk = sample(1, 300);
    len = 20000;
    QVERIFY(Qt_uncompress(out.data(), &len, junk.constData(), unsigned(junk.size())) != 0);
}

void tst_ZlibZip::outputLargerThanRoomFails()
{
    // A stream that expands past its declared size is cut off, never written past.
    const QByteArray packed = compressed(sample(2, 100000));
    // The 16 bytes after the declared 1000 are a guard area. The stream expands to zeros, so a
    // write past the room would change the 0x55 pattern.
    QByteArray out(1000 + 16, '\x55');
    unsigned int len = 1000;
    QVERIFY(Qt_uncompress(out.data(), &len, packed.constData(), unsigned(packed.size())) != 0);
    QCOMPARE(out.right(16), QByteArray(16, '\x55'));
}

void tst_ZlibZip::blocksRoundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("blockLen");
    QTest::newRow("empty") << 0 << 0 << 4096;
    QTest::newRow("text in one block") << 0 << 100000 << 100000;
    // 100000 is 14285 * 7 + 5, so the last of 14286 blocks is a partial one.
    QTest::newRow("text in odd blocks") << 0 << 100000 << 7;
    QTest::newRow("random in 4 KiB blocks") << 1 << 70000 << 4096;
    QTest::newRow("zeros in 64 KiB blocks") << 2 << 1000000 << 65536;
    QTest::newRow("one byte blocks") << 0 << 3000 << 1;
}

void tst_ZlibZip::blocksRoundTrip()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    QFETCH(int, blockLen);
    const QByteArray src = sample(kind, size);
    const QByteArray packed = compressed(src);
    QByteArray block(blockLen, '\0');
    Collector c;
    QCOMPARE(Qt_uncompressBlocks(packed.constData(), unsigned(packed.size()), block.data(), unsigned(blockLen),
                                 Collector::take, &c),
             0);
    QCOMPARE(c.data, src);
    QVERIFY(c.largest <= unsigned(blockLen));
    // The block count is the size divided by blockLen, rounded up: 70000 bytes in 4096-byte blocks
    // make 18. When the data fills its last block exactly, a further inflate call may find only
    // the end of the stream; it yields no bytes, so the sink is not called again.
    QCOMPARE(c.blocks, (size + blockLen - 1) / blockLen);
}

void tst_ZlibZip::blocksOfDamagedStreamFail()
{
    QByteArray packed = compressed(sample(0, 200000));
    QByteArray block(4096, '\0');
    // Cut off at the end of a block and in the middle of one.
    for (int keep : { packed.size() / 2, packed.size() - 1 }) {
        Collector c;
        QVERIFY(Qt_uncompressBlocks(packed.constData(), unsigned(keep), block.data(), 4096, Collector::take, &c)
                != 0);
        // Full blocks handed over before the damage is met stay with the sink, so only the return
        // value tells success. With just the last byte missing, the partial final block is held
        // back, leaving at most 48 * 4096 = 196608 bytes.
        QVERIFY(c.data.size() < 200000);
    }
    const QByteArray junk = sample(1, 300);
    Collector c;
    QVERIFY(Qt_uncompressBlocks(junk.constData(), unsigned(junk.size()), block.data(), 4096, Collector::take, &c)
            != 0);
}

void tst_ZlibZip::blocksStopWhenSinkRefuses()
{
    // A bomb stops at the sink's limit: nothing beyond it is ever made.
    const QByteArray packed = compressed(sample(2, 1000000));
    QByteArray block(1024, '\0');
    Collector c;
    c.limit = 5000;
    QVERIFY(Qt_uncompressBlocks(packed.constData(), unsigned(packed.size()), block.data(), 1024, Collector::take, &c)
            != 0);
    // Four blocks of 1024 make 4096; a fifth would make 5120, above the limit of 5000, and is
    // refused whole.
    QCOMPARE(c.data.size(), 5120 - 1024);
}

void tst_ZlibZip::crcOfKnownText()
{
    // The standard check value of CRC-32 for these nine digits. A char pointer converts to const
    // void* but not to zlib's Bytef pointer, so the calls pick the wrapper and not zlib's function
    // of the same name.
    QCOMPARE(crc32(0, "123456789", 9), 0xCBF43926u);
    QCOMPARE(crc32(0, "", 0), 0u);
    // Passing the first part's result as the start value must give the same checksum as one pass
    // over the whole text.
    QCOMPARE(crc32(crc32(0, "1234", 4), "56789", 5), 0xCBF43926u);
}

void tst_ZlibZip::concurrentUse()
{
    std::vector<std::thread> threads;
    // One int per thread: each worker writes only its own element, so no lock is needed, and the
    // test thread reads them after joining.
    std::vector<int> ok(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &ok] {
            for (int i = 0; i < 20; ++i) {
                // Sizes change from round to round, so each thread's reused zlib state must be
                // properly reset between calls; odd and even threads work on different kinds of
                // data.
                const QByteArray src = sample(t % 2, 3000 + 100 * i);
                QByteArray out(int(bound(unsigned(src.size()))), '\0');
                unsigned int len = unsigned(out.size());
                if (Qt_compress(out.data(), &len, src.constData(), unsigned(src.size())) != 0)
                    return;
                QByteArray back(src.size(), '\0');
                unsigned int n = unsigned(src.size());
                if (Qt_uncompress(back.data(), &n, out.constData(), len) != 0 || back != src)
                    return;
            }
            // Reached only when all 20 rounds succeeded; an early return leaves 0, which the final
            // comparison reports.
            ok[size_t(t)] = 1;
        });
    }
    for (auto& th : threads)
        th.join();
    QCOMPARE(std::vector<int>(ok), std::vector<int>(8, 1));
}

QTEST_APPLESS_MAIN(tst_ZlibZip)
#include "tst_zlibzip.moc"
