/*
 * Checks the byte layouts, message framing and XML bounds of the classroom protocol against fixed
 * expectations. The layout tests compare packed records, the handshake and message headers with
 * bytes spelled out in hex or written by QDataStream. The framing tests put frames into a Pipe,
 * let PxMessageFraming::readMessages take them out, and look at what was handled, what is pending
 * and what is still unread. The XML tests build documents with small helpers and send them through
 * PxProtocolXml under the request or reply bounds. Each test makes its own device and reading
 * state, so none depends on another having run.
 */
#include <QDataStream>
#include <QDomDocument>
#include <QtTest>

#include "pxmessage.h"
#include "pxmessageframing.h"
#include "pxpack.h"
#include "pxpeerlimits.h"
#include "pxprotocol.h"
#include "pxprotocolxml.h"
#include "pxwelcome.h"

// Qt Test calls the private slots as tests, except that a slot ending in _data only fills the
// table for the slot of the same name without that ending; rename the two together.
class tst_PxProtocol : public QObject
{
    Q_OBJECT
private slots:
    void packExample();
    void packMatchesDataStream_data();
    void packMatchesDataStream();
    void unpackShortInput_data();
    void unpackShortInput();
    void welcomeBytes();
    void messageBytes();
    void framingSplits_data();
    void framingSplits();
    void framingSizeLimit_data();
    void framingSizeLimit();
    void framingStopKeepsMessagePending();
    void framingLargeBodyTakenAsItComes();
    void framingLimitFollowsConversation_data();
    void framingLimitFollowsConversation();
    void peerXmlFixedBounds_data();
    void peerXmlFixedBounds();
};

static QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

void tst_PxProtocol::packExample()
{
    QString name = QStringLiteral("abc");
    QByteArray data = hex("01 02 03");
    QByteArray packed = Pack(name, data);
    // The name goes out as big-endian UTF-16 behind its length in bytes, not characters: "abc"
    // gives 6, then 00 61 00 62 00 63. The data follows behind its own length, here 3.
    QCOMPARE(packed, hex("00 00 00 06 00 61 00 62 00 63 00 00 00 03 01 02 03"));

    QString outName;
    QByteArray outData;
    QCOMPARE(UnPack(packed, outName, outData), 0);
    QCOMPARE(outName, name);
    QCOMPARE(outData, data);
}

// Qt's own data stream of version 12 is the reference for the record.
void tst_PxProtocol::packMatchesDataStream_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("plain") << QStringLiteral("lesson.pxf") << QByteArray("PK\x03\x04 body", 10);
    // QDataStream writes a null string or array as length FF FF FF FF and an empty one as length
    // 0, so this row and the next must give different bytes.
    QTest::newRow("null string and null array") << QString() << QByteArray();
    QTest::newRow("empty, not null") << QStringLiteral("") << QByteArray("");
    QTest::newRow("outside latin-1") << QStringLiteral("урок \u4e2d") << QByteArray(1000, 'x');
    // One character outside the basic plane takes two UTF-16 units, so its length field is 4. The
    // single zero byte of data must survive as data, not end it.
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xF0\x9F\x98\x80") << QByteArray(1, '\0');
}

void tst_PxProtocol::packMatchesDataStream()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QByteArray reference;
    {
        QDataStream stream(&reference, QIODevice::WriteOnly);
        // The version is pinned so that the reference bytes do not move with the default of the Qt
        // in use.
        stream.setVersion(12);
        stream << name << data;
    }
    QCOMPARE(Pack(name, data), reference);

    QString outName;
    QByteArray outData;
    UnPack(reference, outName, outData);
    QCOMPARE(outName, name);
    // QCOMPARE takes a null and an empty string as equal, so whether null came back as null needs
    // a check of its own; the same holds for the array below.
    QCOMPARE(outName.isNull(), name.isNull());
    QCOMPARE(outData, data);
    QCOMPARE(outData.isNull(), data.isNull());
}

// Records that end too early or carry a length that cannot be right. A part that cannot be read
// whole comes back empty, while a name read before the damage is kept.
void tst_PxProtocol::unpackShortInput_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty input") << QByteArray() << QString() << QByteArray();
    QTest::newRow("three length bytes") << hex("00 00 00") << QString() << QByteArray();
    QTest::newRow("string cut short") << hex("00 00 00 06 00 61") << QString() << QByteArray();
    // The length claims 2147483646 bytes where two follow, so it has to be measured against the
    // input before anything is sized by it.
    QTest::newRow("huge string length") << hex("7f ff ff fe 00 61") << QString() << QByteArray();
    // Three bytes cannot hold whole UTF-16 units, so the string is refused although three bytes
    // are there.
    QTest::newRow("odd string length") << hex("00 00 00 03 00 61 00") << QString() << QByteArray();
    QTest::newRow("array length missing") << hex("00 00 00 02 00 61") << QStringLiteral("a") << QByteArray();
    QTest::newRow("array cut short") << hex("00 00 00 02 00 61 00 00 00 05 01 02") << QStringLiteral("a") << QByteArray();
    QTest::newRow("trailing bytes ignored") << hex("00 00 00 02 00 61 00 00 00 01 07 ff ff")
                                            << QStringLiteral("a") << hex("07");
}

void tst_PxProtocol::unpackShortInput()
{
    QFETCH(QByteArray, in);
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    // Both outputs start with old contents, so a row that expects them empty fails if UnPack
    // merely leaves them alone. The return value is 0 for short input too and does not tell it
    // from a whole record.
    QString outName = QStringLiteral("stale");
    QByteArray outData = "stale";
    QCOMPARE(UnPack(in, outName, outData), 0);
    QCOMPARE(outName, name);
    QCOMPARE(outData, data);
}

void tst_PxProtocol::welcomeBytes()
{
    const PxWelcome proposal { PxProtocol::WELCOME_PROPOSAL, PxProtocol::PROTOCOL_VERSION };
    // 20130723 is 0x01332BA3, which goes out low byte first as A3 2B 33 01 after the letter 'U'
    // (55).
    QCOMPARE(proposal.toBytes(), hex("55 A3 2B 33 01"));
    const QByteArray refused = hex("63 00 00 00 00");
    const PxWelcome read = PxWelcome::fromBytes(refused.constData());
    QCOMPARE(read.code, 'c');
    QCOMPARE(read.version, 0u);
}

void tst_PxProtocol::messageBytes()
{
    PxMessage header;
    header.command = PxProtocol::CMD_LAST_MODIFIED;
    header.datasize = 0x01020304;
    header.state = PxProtocol::RES_NO_SUCH_PROJECT;
    const QByteArray bytes = header.toBytes();
    // Three little-endian fields of four bytes: command 25 is 19, the size shows its byte order as
    // 04 03 02 01, and the negative state -1021 is 0xFFFFFC03 in two's complement, so 03 FC FF FF.
    QCOMPARE(bytes, hex("19 00 00 00 04 03 02 01 03 FC FF FF"));
    const PxMessage back = PxMessage::fromBytes(bytes.constData());
    QCOMPARE(back.command, header.command);
    QCOMPARE(back.datasize, header.datasize);
    QCOMPARE(back.state, header.state);
}

namespace {

// A socket stand-in: bytes written to it wait until they are read.
class Pipe : public QIODevice
{
public:
    Pipe() { open(QIODevice::ReadWrite); }
    bool isSequential() const override { return true; }
    // QIODevice may already have drawn bytes into its own read buffer; without adding those,
    // unread bytes would seem to have vanished.
    qint64 bytesAvailable() const override { return m_data.size() + QIODevice::bytesAvailable(); }

protected:
    // Gives what is there, up to maxSize, and drops it from the front so that the next read goes
    // on behind it. An empty pipe returns 0, which for a sequential device means nothing yet, not
    // an end.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, m_data.size());
        memcpy(data, m_data.constData(), size_t(n));
        m_data.remove(0, int(n));
        return n;
    }
    qint64 writeData(const char *data, qint64 size) override
    {
        m_data.append(data, int(size));
        return size;
    }

private:
    QByteArray m_data;
};

// A whole message as it travels: the 12-byte header, whose datasize is the body's length, and the
// body right behind it.
QByteArray frame(quint32 command, const QByteArray &body)
{
    PxMessage header;
    header.command = command;
    header.datasize = quint32(body.size());
    return header.toBytes() + body;
}

// One side's reading state and the messages it has handled.
struct Receiver
{
    quint64 limit = 1000;
    // Body bytes still awaited for the message in header; 0 between messages. It lives here,
    // outside readMessages, so that a message cut anywhere can be continued by the next call.
    quint64 pending = 0;
    PxMessage header;
    QByteArray body;
    QList<QPair<quint32, QByteArray>> handled;
    int shortReads = 0;
    // The handled count never equals -1, so by default the handler always says go on.
    int stopAfter = -1; // handled messages after which the handler says stop

    PxMessageFraming::Stop read(QIODevice *device)
    {
        return PxMessageFraming::readMessages(
            device, limit, pending, header, body,
            [this] {
                handled.append(qMakePair(header.command, body));
                return int(handled.size()) != stopAfter;
            },
            [this](PxMessageFraming::ShortRead) { ++shortReads; });
    }
};

} // namespace

// However the bytes arrive, every message is handled once, whole and in order.
void tst_PxProtocol::framingSplits_data()
{
    // With 12-byte headers, chunks of 7 cut the first header in two, and chunks of 13 bring it
    // with one byte of its body.
    QTest::addColumn<int>("chunk");
    QTest::newRow("byte by byte") << 1;
    QTest::newRow("inside a header") << 7;
    QTest::newRow("header and a bit") << 13;
    QTest::newRow("all together") << 100000;
}

void tst_PxProtocol::framingSplits()
{
    QFETCH(int, chunk);
    const QByteArray stream = frame(PxProtocol::CMD_MIRROR, "first") + frame(PxProtocol::CMD_GET_ROJECTS_LIST, {})
        + frame(PxProtocol::CMD_SAVE_ROJECT, QByteArray(300, 'x')) + frame(PxProtocol::CMD_MIRROR, "last");
    Pipe pipe;
    Receiver receiver;
    for (int at = 0; at < stream.size(); at += chunk) {
        pipe.write(stream.mid(at, chunk));
        // NeedMore is the ordinary end of a call: the device ran dry, whether inside a message or
        // exactly after one.
        QCOMPARE(receiver.read(&pipe), PxMessageFraming::Stop::NeedMore);
    }
    QCOMPARE(receiver.handled.size(), 4);
    QCOMPARE(receiver.handled.at(0), qMakePair(quint32(PxProtocol::CMD_MIRROR), QByteArray("first")));
    QCOMPARE(receiver.handled.at(1).first, quint32(PxProtocol::CMD_GET_ROJECTS_LIST));
    // A message without a body is handled too, and must not show the body of the one before it.
    QVERIFY(receiver.handled.at(1).second.isEmpty());
    QCOMPARE(receiver.handled.at(2).second, QByteArray(300, 'x'));
    QCOMPARE(receiver.handled.at(3).second, QByteArray("last"));
    QCOMPARE(receiver.pending, quint64(0));
    QCOMPARE(receiver.shortReads, 0);
    QCOMPARE(pipe.bytesAvailable(), qint64(0));
}

void tst_PxProtocol::framingSizeLimit_data()
{
    QTest::addColumn<quint32>("datasize");
    QTest::addColumn<bool>("accepted");
    // The limit is inclusive: with Receiver's limit of 1000, a datasize of 1000 is taken and 1001
    // refused.
    QTest::newRow("at the limit") << 1000u << true;
    QTest::newRow("one above") << 1001u << false;
    QTest::newRow("largest 32-bit size") << 0xFFFFFFFFu << false;
}

// A header above the limit stops the reading; its body is never read.
void tst_PxProtocol::framingSizeLimit()
{
    QFETCH(quint32, datasize);
    QFETCH(bool, accepted);
    PxMessage header;
    header.command = PxProtocol::CMD_SAVE_ROJECT;
    header.datasize = datasize;
    Pipe pipe;
    pipe.write(header.toBytes() + QByteArray(10, 'b'));
    Receiver receiver;
    const PxMessageFraming::Stop stop = receiver.read(&pipe);
    QCOMPARE(stop, accepted ? PxMessageFraming::Stop::NeedMore : PxMessageFraming::Stop::Oversized);
    // An accepted header leaves its whole datasize pending, a refused one leaves nothing, but
    // header keeps the refused size for the caller to report.
    QCOMPARE(receiver.pending, accepted ? quint64(datasize) : quint64(0));
    QCOMPARE(receiver.header.datasize, datasize);
    // The ten body bytes stay in the device in both cases: a refused body is not touched, and this
    // accepted one is still far short of its 1000 bytes.
    QCOMPARE(pipe.bytesAvailable(), qint64(10));
    QVERIFY(receiver.handled.isEmpty());
}

// A handler that stops the reading leaves its message pending and the next
// one unread, as a login that waits its turn needs.
void tst_PxProtocol::framingStopKeepsMessagePending()
{
    Pipe pipe;
    pipe.write(frame(PxProtocol::CMD_AUTORIZATION, "<login/>") + frame(PxProtocol::CMD_MIRROR, "next"));
    Receiver receiver;
    receiver.stopAfter = 1;
    QCOMPARE(receiver.read(&pipe), PxMessageFraming::Stop::Handled);
    QCOMPARE(receiver.handled.size(), 1);
    // "<login/>" is 8 bytes. Had the handler let the reading go on, pending would be 0 again, as
    // framingSplits checks.
    QCOMPARE(receiver.pending, quint64(8));
    QCOMPARE(receiver.body, QByteArray("<login/>"));
    QCOMPARE(pipe.bytesAvailable(), qint64(frame(PxProtocol::CMD_MIRROR, "next").size()));

    // Its owner handles it later and reads on.
    receiver.pending = 0;
    receiver.body.clear();
    // stopAfter is still 1, but this message brings the count to 2, so the handler no longer stops
    // and the reading ends for want of bytes.
    QCOMPARE(receiver.read(&pipe), PxMessageFraming::Stop::NeedMore);
    QCOMPARE(receiver.handled.size(), 2);
    QCOMPARE(receiver.handled.at(1).second, QByteArray("next"));
}

// A large body (a project being saved) leaves the device as it arrives, so no
// single read copies all of it; it is handled once whole, as any other.
void tst_PxProtocol::framingLargeBodyTakenAsItComes()
{
    QByteArray project(3 * 1024 * 1024 + 5, '\0');
    // Neighbouring bytes differ, so a body put together a few bytes out of place fails the
    // comparison below.
    for (int i = 0; i < project.size(); ++i)
        project[i] = char(i * 7);
    const QByteArray stream = frame(PxProtocol::CMD_SAVE_ROJECT, project) + frame(PxProtocol::CMD_MIRROR, "after");
    Pipe pipe;
    Receiver receiver;
    receiver.limit = 1000000000;
    const int piece = 1024 * 1024;
    int at = 0;
    // The first frame is 3145745 bytes, so three pieces of 1 MiB go in here and leave its last 17
    // bytes for the write after the loop, together with the second message.
    for (; at + piece < PxMessage::SIZE + project.size(); at += piece) {
        pipe.write(stream.mid(at, piece));
        QCOMPARE(receiver.read(&pipe), PxMessageFraming::Stop::NeedMore);
        // Unlike the short body in framingSizeLimit, an unfinished large one is drained on each
        // call, yet it is not handled until its last byte is there.
        QCOMPARE(pipe.bytesAvailable(), qint64(0));
        QVERIFY(receiver.handled.isEmpty());
    }
    pipe.write(stream.mid(at));
    QCOMPARE(receiver.read(&pipe), PxMessageFraming::Stop::NeedMore);
    QCOMPARE(receiver.handled.size(), 2);
    QCOMPARE(receiver.handled.at(0).first, quint32(PxProtocol::CMD_SAVE_ROJECT));
    QVERIFY(receiver.handled.at(0).second == project);
    QCOMPARE(receiver.handled.at(1).second, QByteArray("after"));
    QCOMPARE(receiver.shortReads, 0);
}

void tst_PxProtocol::framingLimitFollowsConversation_data()
{
    QTest::addColumn<int>("loginSize");
    QTest::addColumn<int>("handled");
    QTest::newRow("login at its limit") << 10 << 2;
    QTest::newRow("login one byte over") << 11 << 0;
}

// The limit is asked for each header anew: a small one until the first
// message has been handled (a login), a larger one after it.
void tst_PxProtocol::framingLimitFollowsConversation()
{
    QFETCH(int, loginSize);
    QFETCH(int, handled);
    Pipe pipe;
    // Both frames are waiting before the first read. The save of 500 bytes passes only under the
    // limit of 1000 that applies once the login has been handled, so a limit fetched once per call
    // would refuse it.
    pipe.write(frame(PxProtocol::CMD_AUTORIZATION, QByteArray(loginSize, 'l'))
               + frame(PxProtocol::CMD_SAVE_ROJECT, QByteArray(500, 's')));
    bool loggedIn = false;
    QList<quint32> commands;
    quint64 pending = 0;
    PxMessage header;
    QByteArray body;
    const PxMessageFraming::Stop stop = PxMessageFraming::readMessages(
        &pipe, [&](const PxMessage &next) { return loggedIn ? 1000 : quint64(next.command == 18 ? 10 : 0); }, pending,
        header, body,
        [&] {
            commands.append(header.command);
            loggedIn = true;
            return true;
        },
        [](PxMessageFraming::ShortRead) {});
    QCOMPARE(commands.size(), handled);
    QCOMPARE(stop, handled ? PxMessageFraming::Stop::NeedMore : PxMessageFraming::Stop::Oversized);
    if (!handled) // the login's body stays unread
        QCOMPARE(pipe.bytesAvailable(), qint64(loginSize + PxMessage::SIZE + 500));
}

namespace {

// Wraps inner in the protocol's document type line; a subset that is not empty goes between its
// brackets and can declare entities.
QByteArray document(const QByteArray &inner, const QByteArray &subset = QByteArray())
{
    return "<!DOCTYPE PxServer" + (subset.isEmpty() ? QByteArray() : " [" + subset + "]") + ">\n" + inner + "\n";
}

QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

QByteArray nameList(int names)
{
    QByteArray items;
    for (int i = 0; i < names; ++i)
        items += " <project name=\"Lesson on fractions and decimals " + QByteArray::number(i) + "\"/>\n";
    return document("<projectlist>\n" + items + "</projectlist>");
}

// The login element is itself a level, so depth - 1 wrappers around it give exactly depth: 16
// means 15 pairs of "a" and the login.
QByteArray nested(int depth)
{
    return document(repeated("<a>", depth - 1) + "<login username=\"u\" password=\"p\"/>" + repeated("</a>", depth - 1));
}

} // namespace

// What a peer sends is measured against bounds of their own, never against
// ones that grow with the text: each refused row is read by the growing bounds.
void tst_PxProtocol::peerXmlFixedBounds_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("reply");
    QTest::addColumn<int>("refusal");
    const int none = PxXmlRefusal::None;
    QTest::newRow("login") << document("<login username=\"visitator\" password=\"80716\"/>") << false << none;
    // The bound is 20000 nodes, and a name takes two: 9999 names leave room for the root, while
    // 10000 use up all of it. Both lists are far below the byte limit, so only the node count
    // decides.
    QTest::newRow("names of ten thousand watched projects") << nameList(9999) << false << none;
    QTest::newRow("a name more") << nameList(10000) << false << int(PxXmlRefusal::TooManyNodes);
    // Four bytes an element make this a body of about 120000 bytes, small in size but well over
    // 20000 nodes.
    QTest::newRow("bare elements in a small request")
        << document("<projectlist>" + repeated("<a/>", 30000) + "</projectlist>") << false
        << int(PxXmlRefusal::TooManyNodes);
    QTest::newRow("request larger than any") << document("<login/>" + QByteArray(PxPeerLimits::REQUEST_SIZE_LIMIT, ' '))
                                            << false << int(PxXmlRefusal::TooLarge);
    // A body of a few thousand bytes whose password expands to 2200 times 1000 characters, 2200000
    // in all, past the 2097152 bytes a request may hold.
    QTest::newRow("entities beyond a request")
        << document("<login password=\"&b;\"/>",
                    "<!ENTITY a \"" + QByteArray(1000, 'a') + "\"><!ENTITY b \"" + repeated("&a;", 2200) + "\">")
        << false << int(PxXmlRefusal::ExpandsTooFar);
    QTest::newRow("as deep as protocol XML may nest") << nested(PxPeerLimits::XML_DEPTH) << false << none;
    QTest::newRow("deeper") << nested(PxPeerLimits::XML_DEPTH + 1) << false << int(PxXmlRefusal::TooDeep);
    QTest::newRow("deeper reply") << nested(PxPeerLimits::XML_DEPTH + 1) << true << int(PxXmlRefusal::TooDeep);
    QTest::newRow("reply larger than any")
        << document("<ProjectProperty name=\"" + QByteArray(int(PxPeerLimits::REPLY_XML_BYTES), 'n') + "\"/>") << true
        << int(PxXmlRefusal::TooLarge);
}

void tst_PxProtocol::peerXmlFixedBounds()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, reply);
    QFETCH(int, refusal);
    QDomDocument doc;
    // Starts as a refusal no row expects, so a row that expects None passes only if readBody
    // really sets it.
    PxXmlRefusal why(PxXmlRefusal::NotUnderstood, 0);
    const bool read = PxProtocolXml::readBody(doc, body, reply ? PxPeerLimits::replyBounds() : PxPeerLimits::requestBounds(),
                                              &why);
    QCOMPARE(int(why.kind()), refusal);
    QCOMPARE(read, refusal == PxXmlRefusal::None);
    // After a refusal doc must be empty, so a caller cannot go on with a part of what was sent.
    QCOMPARE(doc.documentElement().isNull(), !read);
    // The decoded text takes the same way.
    QCOMPARE(PxProtocolXml::readText(doc, QString::fromUtf8(body),
                                     reply ? PxPeerLimits::replyBounds() : PxPeerLimits::requestBounds()),
             read);
}

// No test needs a window system, so a core application is enough. The moc output is included below
// because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(tst_PxProtocol)
#include "tst_pxprotocol.moc"
