#include <QDataStream>
#include <QtTest>

#include "pxmessage.h"
#include "pxpack.h"
#include "pxprotocol.h"
#include "pxwelcome.h"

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
    QTest::newRow("null string and null array") << QString() << QByteArray();
    QTest::newRow("empty, not null") << QStringLiteral("") << QByteArray("");
    QTest::newRow("outside latin-1") << QStringLiteral("урок \u4e2d") << QByteArray(1000, 'x');
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xF0\x9F\x98\x80") << QByteArray(1, '\0');
}

void tst_PxProtocol::packMatchesDataStream()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QByteArray reference;
    {
        QDataStream stream(&reference, QIODevice::WriteOnly);
        stream.setVersion(12);
        stream << name << data;
    }
    QCOMPARE(Pack(name, data), reference);

    QString outName;
    QByteArray outData;
    UnPack(reference, outName, outData);
    QCOMPARE(outName, name);
    QCOMPARE(outName.isNull(), name.isNull());
    QCOMPARE(outData, data);
    QCOMPARE(outData.isNull(), data.isNull());
}

void tst_PxProtocol::unpackShortInput_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty input") << QByteArray() << QString() << QByteArray();
    QTest::newRow("three length bytes") << hex("00 00 00") << QString() << QByteArray();
    QTest::newRow("string cut short") << hex("00 00 00 06 00 61") << QString() << QByteArray();
    QTest::newRow("huge string length") << hex("7f ff ff fe 00 61") << QString() << QByteArray();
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
    QString outName = QStringLiteral("stale");
    QByteArray outData = "stale";
    QCOMPARE(UnPack(in, outName, outData), 0);
    QCOMPARE(outName, name);
    QCOMPARE(outData, data);
}

void tst_PxProtocol::welcomeBytes()
{
    const PxWelcome proposal { PxProtocol::WELCOME_PROPOSAL, PxProtocol::PROTOCOL_VERSION };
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
    QCOMPARE(bytes, hex("19 00 00 00 04 03 02 01 03 FC FF FF"));
    const PxMessage back = PxMessage::fromBytes(bytes.constData());
    QCOMPARE(back.command, header.command);
    QCOMPARE(back.datasize, header.datasize);
    QCOMPARE(back.state, header.state);
}

QTEST_GUILESS_MAIN(tst_PxProtocol)
#include "tst_pxprotocol.moc"
