#include <QBuffer>
#include <QElapsedTimer>
#include <QtTest>

#include "pxxmlreadrules.h"

// Every reader builds its tree through these rules, so what they let through is
// what a hostile file can make any reader do.
class tst_PxXmlReadRules : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void accepted_data();
    void accepted();
    void deviceReadsNoMoreThanTheBound();
};

namespace {

QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

QByteArray withEntity(const QByteArray &value, const QByteArray &content)
{
    return "<!DOCTYPE a [<!ENTITY e \"" + value + "\">]><a>" + content + "</a>";
}

} // namespace

void tst_PxXmlReadRules::refused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("30000 deep") << nested(30000) << "deeper than 256";
    QTest::newRow("257 deep") << nested(257) << "deeper than 256";
    QTest::newRow("deep behind a comment") << "<!-- <x> -->" + nested(300) << "deeper than 256";
    QTest::newRow("deep behind quoted >") << "<r x='>'>" + nested(300) + "</r>" << "deeper than 256";
    QTest::newRow("deep inside an entity")
        << withEntity(nested(200).replace('<', "&#60;"), "<b><b><b><b><b><b><b><b><b><b>"
                                                         "<b><b><b><b><b><b><b><b><b><b>"
                                                         "<b><b><b><b><b><b><b><b><b><b>"
                                                         "<b><b><b><b><b><b><b><b><b><b>"
                                                         "<b><b><b><b><b><b><b><b><b><b>"
                                                         "<b><b><b><b><b><b><b><b><b><b>&e;")
        << "deeper than 256";
    QTest::newRow("many elements") << "<a>" + QByteArray("<b/>").repeated(500001) + "</a>"
                                   << "more than 500000";
    QTest::newRow("many attributes") << "<a>" + QByteArray("<b x='1'/>").repeated(250001) + "</a>"
                                     << "more than 500000";
    QTest::newRow("many texts") << "<a>" + QByteArray("x<b/>").repeated(250001) + "</a>" << "more than 500000";
    // 31 KB that a tree builder expands to 1.25 million elements.
    QTest::newRow("entity repeated")
        << withEntity(QByteArray("<b>x</b>").repeated(125), QByteArray("&e;").repeated(10000))
        << "more than 500000";
    QTest::newRow("entity of entities")
        << "<!DOCTYPE a [<!ENTITY e \"<b/><b/><b/><b/><b/><b/><b/><b/><b/><b/>\">"
           "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]><a>"
               + QByteArray("&g;").repeated(600) + "</a>"
        << "more than 500000";
    QTest::newRow("entity text") << withEntity(QByteArray(4000, 'x'), QByteArray("&e;").repeated(5000))
                                 << "larger than 16777216";
    QTest::newRow("entity of itself") << withEntity("x&e;", "&e;") << "refers to itself";
    QTest::newRow("parameter entity")
        << QByteArray("<!DOCTYPE a [<!ENTITY % p '<!ENTITY e \"x\">'> %p;]><a>&e;</a>") << "not understood";
    QTest::newRow("unbalanced entity") << withEntity("<b>", "&e;&e;&e;") << "not understood";
    QTest::newRow("over 16 MiB") << "<a>" + QByteArray(16 * 1024 * 1024, 'x') + "</a>" << "larger than 16777216";
}

// Refused before any tree is built, quickly, with the reason.
void tst_PxXmlReadRules::refused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("XML not read: .*" + QRegularExpression::escape(reason)));
    QDomDocument doc;
    QString message;
    int line = -1;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!PxXmlReadRules::setContent(doc, text, false, &message, &line));
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(message.startsWith("XML not read: ") && message.contains(reason), qPrintable(message));
    QCOMPARE(line, 0);
    QVERIFY(doc.documentElement().isNull());
}

void tst_PxXmlReadRules::accepted_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("256 deep") << nested(256);
    QTest::newRow("500000 elements") << "<a>" + QByteArray("<b/>").repeated(499999) + "</a>";
    QTest::newRow("undeclared entity") << QByteArray("<math><mi>&alpha;</mi></math>");
    QTest::newRow("declared entities") << withEntity("&#60;b>x&#60;/b>", "&e;&e;&amp;&#60;");
    QTest::newRow("ampersands in text") << QByteArray("<a>& &; &&x</a>");
    QTest::newRow("windows-1251") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>\xe0</a>");
    QTest::newRow("utf-16") << QByteArray("\xff\xfe<\0a\0>\0\x30\x04<\0/\0a\0>\0", 18);
    QTest::newRow("not quite utf-8") << QByteArray("<a>\xff\xfe</a>");
    QTest::newRow("control character") << QByteArray("<a>\x01</a>");
    QTest::newRow("version 2.0") << QByteArray("<?xml version=\"2.0\"?><a/>");
    QTest::newRow("doctype with literals") << QByteArray("<!DOCTYPE a PUBLIC \"-//x[\" 'y>'><a/>");
    QTest::newRow("not well-formed") << QByteArray("<a><b></a>");
}

// Within the bounds the tree is the one QDomDocument builds, errors included.
void tst_PxXmlReadRules::accepted()
{
    QFETCH(QByteArray, text);
    QDomDocument expected;
    QString expectedMessage;
    int expectedLine = 0;
    const bool expectedOk = expected.setContent(text, false, &expectedMessage, &expectedLine);
    for (bool viaDevice : {false, true}) {
        QDomDocument doc;
        QString message;
        int line = 0;
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        const bool ok = viaDevice ? PxXmlReadRules::setContent(doc, &buffer, false, &message, &line)
                                  : PxXmlReadRules::setContent(doc, text, false, &message, &line);
        QCOMPARE(ok, expectedOk);
        QCOMPARE(message, expectedMessage);
        QCOMPARE(line, expectedLine);
        QCOMPARE(doc.toString(), expected.toString());
    }
}

// A device is read no further than one byte past the bound.
void tst_PxXmlReadRules::deviceReadsNoMoreThanTheBound()
{
    QByteArray text = "<a>" + QByteArray(20 * 1024 * 1024, 'x') + "</a>";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("XML not read: it is larger than 16777216 bytes"));
    QDomDocument doc;
    QVERIFY(!PxXmlReadRules::setContent(doc, &buffer));
    QCOMPARE(buffer.pos(), PxXmlReadRules::MaxBytes + 1);
}

QTEST_GUILESS_MAIN(tst_PxXmlReadRules)
#include "tst_pxxmlreadrules.moc"
